#pragma once

#include <QList>
#include <QString>

// The pages of the shortcut list: for each form that has one, its rows
// (Shift, Key, Action), in the order the list shows them, and the grid row
// at which they start (below the two rows every page has, except where the
// page puts its own rows first).
struct Key_Row_Text {
    QString shift;
    QString key;
    QString action;
};

// True for a page number that names a page.
bool Key_Page_Exists(int page);
// The page's rows with the shared groups spelled out; empty for no page.
QList<Key_Row_Text> Key_Page_Rows(int page);
// Grid row of the page's first row: 3 as a rule, 2 on the help viewer's page
// (its rows stand between F1 and F4), 1 on the map assembly's (both shared
// rows follow its own).
int Key_Page_First_Row(int page);
