#pragma once

#include <QList>
#include <QString>

// One row of the global text search's results (printtools/text_search.h):
// the record index, its title, the caption of the member holding the text
// and the excerpt around the text.
struct Search_Hit {
    int record = 0;
    QString title;
    QString caption;
    QString excerpt;
};
Q_DECLARE_TYPEINFO(Search_Hit, Q_RELOCATABLE_TYPE);
