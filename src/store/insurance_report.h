#pragma once

#include <QString>

class Collection_Form;
class QWidget;

// Replaces G_Sel with the held live records whose insurer equals insurer,
// blanks around either and case ignored, in the order of the kind's title key.
// Last index, -1 when none matches.
int Sort_Insured(const QString &insurer);

// The insurance table, shaped like the valuation table: mode 1 lists every
// held item with its insurer, any other mode the held items of the insurer
// named in G_Answer (and sets G_Report_Title to "Insured By " and the name).
// The number of items listed, or -1 after telling the user that none
// qualified. G_Kind is left as it was.
int Report_Insurance(Collection_Form *frm, int mode);

// The accounts menu's question for the insurer: the typed name, its first
// character upper-cased, is left in G_Answer. False when the answer is empty
// (the question was cancelled or left blank): the report is then not made.
bool Ask_Insurer_Name(QWidget *owner);
