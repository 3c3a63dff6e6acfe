#pragma once

#include <QObject>
#include <span>

class Collection_Form_Base;

// The "Reports" menu of the collection forms, driven by the kind's row below:
// each item is a short handler that stores the screen, sets the report
// request and calls the shared selection, listing or form, or the kind's own
// routine. An item is enabled exactly when what it opens exists: the
// preview draws its report kind, or its form is registered.

enum class Report_Action {
    Own,            // the kind's own routine (the row's run)
    Individual,     // the record sheet; arg 1 with background, 0 without
    Current_Values, // insurance: the held stock valued
    Insured_Value,  // insurance: every held item with its insurer
    Insured_By,     // insurance: the items of one insurer, asked for
    Current_Transactions,
    All_Transactions,
    Inventory_Summary,
    On_Loan,
    Overdue_Loans,
    Gallery,
    Global_Search,
    Label_Printing,
    Review,        // the options dialog, then the short review
    Comprehensive, // the options dialog, then the comprehensive listing
    Print_Catalog, // the options dialog, then the catalogue on the printer
    Front_Page,    // the editor on a catalogue front page
};

struct Report_Item {
    const char *item; // the menu entry's name (case ignored)
    Report_Action action;
    int arg = 0;
    // Own: the kind's routine, with the row's arg, and what it needs to be
    // enabled: the preview's report kind (nullptr for none), the video
    // options, the catalogue print.
    void (*run)(Collection_Form_Base &form, int arg) = nullptr;
    const char *report_kind = nullptr;
    bool uses_options = false;
    bool uses_catalogue = false;
    // Own: the collections' report options dialog is what it opens.
    bool uses_report_options = false;
};

// The kind's words in its reports and where its form's items differ; the
// collection's name ("The Video Vantrel") is the kind's title. The defaults
// are the video form's.
struct Report_Menu_Spec {
    std::span<const Report_Item> items;
    const char *all_transactions_title; // "All Video Transactions"
    const char *loans_word;             // "Videos": "Videos On Loan", "Videos - Overdue Loans"
    // "Video_Individual"; nullptr where the sheet needs none (the layout is
    // left as it is).
    const char *individual_layout;
    // The accounts reports' sub-heading where it is not the kind's title
    // (the photo album's "The Photo Album"); nullptr for the title.
    const char *accounts_sub = nullptr;
    const char *overdue_sub = "Overdue Loans sorted by Return Date Required";
    // The free-form collection: its name, read from the settings at each
    // request, stands for the kind's title, and the words above come from
    // it ("Coins On Loan", "Coin's Transactions").
    bool user_title = false;
    // A refused screen stops every item; otherwise only the items that show
    // a record afterwards stop, so the form never drops what is typed.
    bool refusal_stops_all = true;
    // The individual sheets store the screen first (without, with background).
    bool stores_before_sheet = true;
    bool stores_before_backed_sheet = true;
    // The gallery shows the record on show again afterwards.
    bool gallery_shows_record = true;
};

class Report_Menu : public QObject {
    Q_OBJECT
public:
    // Connects the rows' items of form's menus and enables those whose work
    // exists; made by the form.
    Report_Menu(Collection_Form_Base *form, const Report_Menu_Spec &spec);

    // Whether a row's item may be enabled now.
    static bool Available(const Report_Item &item);

    void Run(const Report_Item &item);

private:
    void individual(bool with_background);
    void current_values();
    void insured_value();
    void insured_by();
    void current_transactions();
    void all_transactions();
    void inventory_summary();
    void loans(bool overdue);
    void gallery();
    void global_search();
    void label_printing();
    void options(const char *report_kind, bool shows_first_record);
    void front_page();
    void no_records();
    QString accounts_sub() const;
    // What the item does before its own steps.
    bool stores_first(const Report_Item &item) const;
    bool shows_record_after(const Report_Item &item) const;
    // The collection's name and the words built from it, read now.
    QString collection_name() const;
    QString loans_word() const;
    QString all_transactions_title() const;

    Collection_Form_Base *form_;
    const Report_Menu_Spec &spec_;
};
