#pragma once

class Collection_Form;
class QWidget;

// The report requests of the collection forms and the report options. Each
// asks the user what it needs, puts the store's selection and table into the
// report state (G_Sel, G_Sel_Last, G_Table, G_Col_Head, G_Col_X, G_Report_...)
// and, where the report is shown at once, hands over to the preview. A table
// starts from the headings and left edges of the report before.

// Puts the normal pointer back and shows the preview (G_Handovers.preview)
// modally to owner for the report state; with no preview registered nothing
// is shown.
void Request_Preview(QWidget *owner);

// The contacts book's "Personal Report": the individual sheet of the
// contact on show (G_Contacts(G_Cur_Adr)), with or without the background
// design, modal to owner; G_Kind is "ADR" again afterwards. The caller has
// stored its screen first.
void Request_Personal_Report(QWidget *owner, bool with_back);

// Asks month and year (owned by owner) and puts the records bought or sold in
// that month, by purchase date, into G_Sel. Number chosen; 0 for none, for a
// refused month or a cancelled year. Sets G_Report_Title once both are
// accepted.
int Select_Month(QWidget *owner);

// Has frm store its screen, then puts the held stock in the order of the
// kind's title key (G_Kind) into G_Sel. Last index, -1 for none.
int Sort_Selection_Kind(Collection_Form *frm);

// The transaction listing of G_Sel(0..G_Sel_Last) (report kind "Accounts"),
// then the preview, modal to owner.
void List_Purchases(QWidget *owner);

// The loan listing of G_Sel(0..G_Sel_Last) (report kind "Loans"), then the
// preview, modal to owner.
void List_Loans(QWidget *owner);

// The valuation table of the held stock with its totals block: G_Sel_Last
// names the table's last row and G_Kind becomes "ACC". The number of items
// listed, or -1 after telling the user that none is held.
int Report_Value(Collection_Form *frm);

// The inventory summary (G_Sum_...) of the live records, then the preview of
// report kind "Summs". An empty collection only gets a message.
void Sum_Values(Collection_Form *frm);

// The insurance table: mode 1 lists every held item with its insurer, any
// other mode the held items of the insurer named in G_Answer (and sets
// G_Report_Title to "Insured By " and the name); G_Sel_Last names the table's
// last row. The number of items listed, or -1 after telling the user that
// none qualified. G_Kind is left as it was.
int Report_Insurance(Collection_Form *frm, int mode);

// The accounts menu's question for the insurer: the typed name, its first
// character upper-cased, is left in G_Answer. False when the answer is empty
// (the question was cancelled or left blank): the report is then not made.
bool Ask_Insurer_Name(QWidget *owner);
