// The map and photo forms' menus: every item at its hand-over (the screen
// stored or not, the report request, the routine or form reached, G_Kind
// afterwards), the loan and transaction listings with and without records,
// the insurer's name, the picture items' messages and effects, the map
// pieces scanned through SANE's test backend, and which items are enabled.

#include "modal_driver.h"
#include "pdf_text.h"
#include "sane_test_config.h"
#include "test_env.h"
#include "test_files.h"
#include "wait_until.h"

#include "collections/collection_form_base.h"
#include "collections/collection_opener.h"
#include "controls/zel_zoom.h"
#include "dressing/messages.h"
#include "platform/values.h"
#include "reports/preview.h"
#include "shell/mail_forms.h"
#include "slideshow/map_make.h"
#include "slideshow/scan_form.h"
#include "store/state/details_state.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "wiring.h"

#include <QAction>
#include <QDir>
#include <QFileSystemWatcher>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

#include <span>

namespace {

// Gives a date as the double that the records' date fields hold, so the fixture can set purchase,
// loan and return dates from plain numbers.
double day(int y, int m, int d)
{
    return Ole_From_Date(QDate(y, m, d));
}

// The slot each kind sorts its records by first.
int name_slot(const QString &code)
{
    // Any code but "M" is taken as the photo form's, here and in record_file, so a third kind
    // would need its own case in both.
    return code == "M" ? 10 : 7;
}

// Just the bare file name: open() puts G_Data_Dir straight in front of it, so that folder has to
// end in a slash.
const char *record_file(const QString &code)
{
    return code == "M" ? "Map.zel" : "Photos.zel";
}

// Loaded in name order: "Apple" (a picture name of blanks), "Harbour" (its
// picture on disk, bought, insured by Acme, lent and overdue), "Zenith" (no
// picture, bought a year later, insured by "3m").
QList<Item_Rec> fixture(const QString &code)
{
    // Flags use -1 for true, as On_Loan does below. Fields[0] stays empty on purpose: a reference
    // found there later can only have come from the form storing its screen.
    auto make = [&](const char *name) {
        Item_Rec r;
        r.Live() = -1;
        r.Fields[size_t(name_slot(code))] = QLatin1String(name);
        return r;
    };
    Item_Rec apple = make("Apple");
    // Blanks rather than an empty name: picture_refusals uses this record to check that such a
    // name counts as no picture.
    apple.Main_Pic() = "   ";
    Item_Rec harbour = make("Harbour");
    harbour.Main_Pic() = "harbour.png";
    // The only purchase in March 2003, so the "3", "2003" answers to the current transactions
    // listing pick out this one record.
    harbour.Purchase_Date() = day(2003, 3, 5);
    harbour.Insured_By() = "Acme";
    harbour.On_Loan() = -1;
    harbour.Loan_Date() = day(2003, 4, 1);
    harbour.Return_Date() = day(2003, 5, 1);
    Item_Rec zenith = make("Zenith");
    // Starts with a digit, for the insurer_name row where there is no letter to turn into a
    // capital.
    zenith.Insured_By() = "3m";
    zenith.Purchase_Date() = day(2004, 6, 1);
    // Handed over in reverse name order, so the tests' fixed indexes (0 Apple, 1 Harbour, 2
    // Zenith) hold only if the records get sorted on loading.
    return {zenith, harbour, apple};
}

// What a hand-over saw when it was reached.
struct Seen {
    QString via;
    QString kind, report_kind, title, sub, layout;
    bool with_back = false;
    int sel_last = -2;
    QString reference; // Fields(0) of the record on show: the screen stored?
    QString folder;
    QString flags; // the editor's mode flags and the slide show's direct start
};

// The fixture never holds this text, so finding it in a record proves that the screen was stored.
const QString k_typed = QStringLiteral("typed on screen");

} // namespace

class Tst_Map_Photo_Menus : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // A QPointer turns null when the form is destroyed, so cleanup() can tell whether there is
    // still one to close.
    QPointer<Collection_Form_Base> form;
    // One entry for each hand-over in the order reached, emptied by init(), so its size also shows
    // a missing or doubled hand-over.
    QList<Seen> seen;

    // Records the hand-over; the forms that may change G_Kind do.
    void reached(const char *via, bool changes_kind)
    {
        // The globals are copied at this moment because the form may set them back as soon as the
        // hand-over returns, and because G_Kind is overwritten at the end of this method.
        Seen s;
        s.via = QLatin1String(via);
        s.kind = G_Kind;
        s.report_kind = G_Report_Kind;
        s.title = G_Report_Title;
        s.sub = G_Report_Sub;
        s.layout = G_Report_Layout;
        s.with_back = G_With_Back;
        s.sel_last = G_Sel_Last;
        // With no valid current record the reference stays empty, which the tests read as "screen
        // not stored".
        if (G_Cur_Rec >= 0 && G_Cur_Rec < G_Records.size())
            s.reference = G_Records[G_Cur_Rec].Fields[0];
        s.folder = G_Folder;
        // Joins the names of the flags that are set: the wish list alone gives "wish", while a
        // notes flag left over would give "wishnotes" and fail the comparison.
        for (auto [flag, name] :
             {std::pair{G_Edit_Front, "front"}, std::pair{G_Edit_Wish, "wish"},
              std::pair{G_Edit_Notes, "notes"}, std::pair{G_Show_Direct, "direct"}})
            if (flag)
                s.flags += QLatin1String(name);
        seen << s;
        // Leaves a foreign code behind, as a called form might. A caller that does not put its own
        // code back is caught by the G_Kind check after the item.
        if (changes_kind)
            G_Kind = "ACC";
    }
    void stand_in_everything()
    {
        // Replaces the entries in the shared hand-over table, so the items run in the real forms
        // but stop at the door of the next one. The lambdas hold this, so they belong to the
        // running test object.
        Handovers &h = G_Handovers;
        h.preview = [this](QWidget *) { reached("preview", true); };
        h.preview_draws = {};
        h.report_options = [this](QWidget *) { reached("options", true); };
        // Does nothing and records nothing. The catalogue rows expect the options form as their
        // one recorded hand-over, so a call here would not show up in seen.
        h.catalog = [] {};
        h.text_search = [this](QWidget *) {
            reached("search", true);
            // The answer the search leaves when it returns; the search rows expect the form to be
            // still on record 1 after it.
            G_Answer = "-1";
        };
        h.editor = [this](QWidget *) { reached("editor", true); };
        h.slide_show = [this](QWidget *) { reached("slide show", true); };
        h.map_make = [this](QWidget *) { reached("map make", true); };
        h.scan_form = [this](QWidget *) {
            reached("scan form", false);
            // An empty answer means that nothing was scanned. The chooser and the folder picker
            // below answer likewise, so these items end without a new picture.
            G_Answer.clear();
        };
        h.picture_chooser = [this](QWidget *) {
            reached("picture chooser", false);
            G_Answer.clear();
        };
        h.folder_picker = [this](QWidget *) {
            reached("folder picker", false);
            G_Answer.clear();
        };
        h.wallpaper = [this](QWidget *, int field) {
            reached("wallpaper", false);
            // Overwrites the copied G_Sel_Last with the argument, so the rows can check it in the
            // sel_last column. They expect 8, the slot of the main picture's name.
            seen.last().sel_last = field;
        };
        h.photo_print = [this](QWidget *) {
            reached("photo print", false);
            // Swaps the copied G_Folder for the path to print; the test then expects the full path
            // of harbour.png, not just its folder.
            seen.last().folder = G_Print_Pic;
        };
    }

    // Writes the records and Harbour's picture, opens the form for the code and moves it to record
    // 1. Returns null if no form came up, so callers wrap it in QVERIFY.
    Collection_Form_Base *open(const QString &code)
    {
        // The files have to be on disk before the form is shown, as it gets its records and
        // picture from there.
        Write_Records(G_Data_Dir + record_file(code), fixture(code));
        Write_Picture(G_Pic_Dir + code + "/harbour.png");
        G_Kind = code;
        form = Show_Collection_Form(code);
        if (form)
            show(1);
        return form;
    }
    void show(int index)
    {
        // The index and the form move together: reached() and the checks look at
        // G_Records[G_Cur_Rec], so changing one alone would compare the wrong record.
        G_Cur_Rec = index;
        form->Get_Record(index);
    }
    // Fires a menu item by name. A failed check returns from this helper only and the calling test
    // runs on, so tests check sizes before they index into results.
    void trigger(const QString &item)
    {
        QAction *action = form->Menu_Item(item);
        QVERIFY2(action, qPrintable(item));
        // Triggering a disabled QAction silently does nothing; without this check the fault would
        // show only as a missing hand-over later on.
        QVERIFY2(action->isEnabled(), qPrintable(item));
        action->trigger();
    }
    void type_reference(const QString &text)
    {
        // Changes the box on screen and not the record. The text gets into Fields[0] only when the
        // form stores its screen, which is what the "stored" checks rest on.
        auto *box = qobject_cast<QLineEdit *>(form->Text1(0));
        QVERIFY(box);
        box->setText(text);
    }

private Q_SLOTS:
    void init()
    {
        // The globals go back to their start values and the program is wired before the folders
        // below are set, so the reset cannot undo them.
        Reset_Globals();
        Wire_Program();
        Msg_Script::Reset();
        // Reset followed by an empty queue starts a fresh list of asked texts. Tests repeat the
        // pair midway when they want to see only the messages that come after it.
        Msg_Script::Queue({});
        // Replacing the pointer deletes the previous row's folder with all its files, so each row
        // starts from an empty disk state.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // Both folder names end in a slash because file names are appended to them directly.
        G_Data_Dir = dir->path() + "/";
        G_Pic_Dir = dir->path() + "/pics/";
        // One picture folder for each kind, made now because open() writes harbour.png into it.
        QDir().mkpath(G_Pic_Dir + "M");
        QDir().mkpath(G_Pic_Dir + "P");
        seen.clear();
    }
    void cleanup()
    {
        if (form) {
            // Queued before close(), so that any question asked while closing finds an answer.
            // Answers left unused go with the Reset below.
            Msg_Script::Queue({"4", "4", "4"});
            form->close();
        }
        // Harmless if closing has already destroyed the form, as the pointer is then null. The
        // temporary folder still exists here, so a form that writes while closing has somewhere to
        // write.
        delete form;
        Msg_Script::Reset();
    }

    // Every item that hands over, on record 1 with its reference typed:
    // whether the screen was stored, what was set at the hand-over and where
    // it went, and G_Kind the form's code afterwards, also when the form it
    // called changed it.
    void items_at_the_hand_over_data()
    {
        // The columns must be added in the same order as the values streamed in the loop at the
        // end; Qt Test matches them by position and type.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("via");
        // At the hand-over: G_Kind, report kind, title, sub-heading, layout.
        QTest::addColumn<QStringList>("want");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("sel_last"); // -2: not looked at
        QTest::addColumn<QString>("flags");
        QTest::addColumn<int>("cur_rec_after");

        // One menu item with its expectations. The last three members have defaults, so most rows
        // stop at "stored"; a row that needs a later one has to spell out those before it.
        struct Row {
            const char *tag, *item;
            QStringList answers;
            const char *via;
            QStringList want;
            bool stored;
            // For listings this is the index of the last record listed. Counting from 0, the one
            // purchase in March 2003 gives 0 and the two dated purchases give 1; the insurer's
            // listing counts from 10, so one match gives 10.
            int sel_last = -2;
            const char *flags = "";
            // The record expected afterwards. The items start on record 1 and stay there, except
            // review and comprehensive, which end on record 0.
            int after = 1;
        };
        const QString map = "The Map Vantrel";
        const QString album = "The Photo Album";
        const QString by_purchase = "All Transactions sorted by Purchase Date";
        const QString by_lent = "Outstanding Loans sorted by Date Lent";
        const QString by_return = "Overdue Loans sorted by Return Date Required";
        // Builds the "want" list for the accounts reports. The order is that of the comparison in
        // the test: G_Kind, report kind, title, sub-heading, layout.
        auto accounts = [](const char *code, const QString &title, const QString &sub,
                           const char *layout = "") {
            return QStringList{code, "Accounts", title, sub, layout};
        };
        // The same list for items that set no title or sub-heading. The empty strings are real
        // expectations, since the test clears those globals before it triggers the item.
        auto plain = [](const char *code, const char *report_kind = "", const char *layout = "") {
            return QStringList{code, report_kind, "", "", layout};
        };
        // clang-format off
        const Row map_rows[] = {
            {"gallery", "mnu_Gallery", {}, "preview", plain("M", "Gallery"), true},
            {"search", "mnuGlobalFind", {"harbour"}, "search", plain("M"), true},
            {"review", "mnu_Review", {}, "options", plain("M", "Review"), true, -2, "", 0},
            {"comprehensive", "mnu_Comprhensive", {}, "options", plain("M", "LongList"), true,
             -2, "", 0},
            {"catalogue", "mnu_Cat_Print", {}, "options", plain("M", "CAT"), true},
            {"front page", "mnu_Cat_Front", {}, "editor", plain("M"), true, -2, "front"},
            {"sheet", "mnu_ind", {}, "preview", plain("M", "Individual"), true},
            {"sheet, background", "mnu_W_Back", {}, "preview", plain("M", "Individual"), true},
            {"current values", "mnu_insurance", {}, "preview",
             accounts("ACC", "The Current Collection", map), true, 11},
            {"insured value", "mnu_InsVal", {}, "preview",
             accounts("M", "The Insured Value Listing", map), true, 11},
            {"insured by", "mnu_InsCo", {"acme"}, "preview",
             accounts("M", "Insured By Acme", map), true, 10},
            {"current transactions", "mnu_CurrentT", {"3", "2003"}, "preview",
             accounts("M", "Transactions for Mar-2003", map, "CURR"), true, 0},
            {"all transactions", "mnu_AllT", {}, "preview",
             accounts("M", "All Map Transactions", by_purchase, "ALL"), true, 1},
            {"summary", "mnu_InventSumm", {}, "preview", plain("M", "Summs"), true},
            {"on loan", "mnu_OnLoan", {}, "preview",
             {"M", "Loans", "Maps On Loan", by_lent, "Loans"}, true, 0},
            {"overdue", "mnu_OverDue", {}, "preview",
             {"M", "Loans", "Maps - Overdue Loans", by_return, "Loans"}, true, 0},
            {"wish list", "mnu_wishlist", {}, "editor", plain("M"), true, -2, "wish"},
            {"notes", "mnu_Notes", {}, "editor", plain("M"), true, -2, "notes"},
            {"scan for assembly", "mnu_SC_Assembly", {}, "scan form", plain("M"), false},
            {"assemble", "mnu_assemble", {}, "map make", plain("M"), false},
            {"import directory", "mnu_ImportDir", {}, "folder picker", plain("M"), false},
            {"camera", "mnu_ICamera", {}, "picture chooser", plain("M"), false},
            {"scan", "sc", {"1"}, "scan form", plain("M"), true},
            {"add", "frontA", {"1"}, "picture chooser", plain("M"), true},
            {"wallpaper", "mnu_Wall", {}, "wallpaper", plain("M"), false, 8},
            {"slide show", "mnu_Slideshow", {}, "slide show", plain("M"), false, -2, "direct"},
        };
        // Item names are not interchangeable between the forms: "mnu_ind" prints the sheet without
        // background on the map form but with it here, where "mnu_indWOut" is the one without. The
        // photo sheets also name a layout of their own.
        const Row photo_rows[] = {
            {"gallery", "mnu_Gallery", {}, "preview", plain("P", "Gallery"), true},
            {"search", "mnu_GlobalFind", {"harbour"}, "search", plain("P"), true},
            {"review", "mnu_Review", {}, "options", plain("P", "Review"), true, -2, "", 0},
            {"comprehensive", "mnu_C", {}, "options", plain("P", "LongList"), true, -2, "", 0},
            {"catalogue", "mnu_Cat_Print", {}, "options", plain("P", "CAT"), true},
            {"front page", "mnu_Cat_Front", {}, "editor", plain("P"), true, -2, "front"},
            {"sheet", "mnu_indWOut", {}, "preview",
             plain("P", "Individual", "Photo_Individual"), true},
            {"sheet, background", "mnu_ind", {}, "preview",
             plain("P", "Individual", "Photo_Individual"), true},
            {"current values", "mnu_insurance", {}, "preview",
             accounts("ACC", "The Current Collection", album), true, 11},
            {"insured value", "mnu_InsVal", {}, "preview",
             accounts("P", "The Insured Value Listing", album), true, 11},
            {"insured by", "mnu_InsCo", {"acme"}, "preview",
             accounts("P", "Insured By Acme", album), true, 10},
            {"current transactions", "mnu_CurrentT", {"3", "2003"}, "preview",
             accounts("P", "Transactions for Mar-2003", album, "CURR"), true, 0},
            {"all transactions", "mnu_AllT", {}, "preview",
             accounts("P", "All Photo Album Transactions", by_purchase, "ALL"), true, 1},
            {"financial summary", "mnu_Fin", {}, "preview", plain("P", "Summs"), true},
            {"on loan", "mnu_OnLoan", {}, "preview",
             {"P", "Loans", "Pictures On Loan", by_lent, "Loans"}, true, 0},
            {"overdue", "mnu_OverDue", {}, "preview",
             {"P", "Loans", "Pictures - Overdue Loans", by_return, "Loans"}, true, 0},
            {"wish list", "mnu_wishlist", {}, "editor", plain("P"), true, -2, "wish"},
            {"notes", "mnu_Notes", {}, "editor", plain("P"), true, -2, "notes"},
            {"import directory", "mnu_AllImport", {}, "folder picker", plain("P"), false},
            {"camera", "mnu_ICamera", {}, "picture chooser", plain("P"), false},
            {"scan", "mnu_scan", {"1"}, "scan form", plain("P"), true},
            {"add", "mnu_Add_pic", {"1"}, "picture chooser", plain("P"), true},
            {"wallpaper", "mnu_Wall", {}, "wallpaper", plain("P"), false, 8},
            {"slide show", "mnu_Slideshow", {}, "slide show", plain("P"), false, -2, "direct"},
            {"print picture", "mnu_PrintPic", {}, "photo print", plain("P"), false},
        };
        // clang-format on
        for (auto [code, rows] : {std::pair{"M", std::span<const Row>(map_rows)},
                                  std::pair{"P", std::span<const Row>(photo_rows)}})
            for (const Row &r : rows)
                QTest::addRow("%s %s", code, r.tag)
                    << QString(code) << QString(r.item) << r.answers << QString(r.via) << r.want
                    << r.stored << r.sel_last << QString(r.flags) << r.after;
    }
    void items_at_the_hand_over()
    {
        QFETCH(QString, code);
        QFETCH(QString, item);
        QFETCH(QStringList, answers);
        QFETCH(QString, via);
        QFETCH(QStringList, want);
        QFETCH(bool, stored);
        QFETCH(int, sel_last);
        QFETCH(QString, flags);
        QFETCH(int, cur_rec_after);
        // In place before the form is opened, so that no item can bring up a real window and wait
        // for a user.
        stand_in_everything();
        QVERIFY(open(code));
        // Typed after open(), because showing a record fills the boxes from it and would wipe out
        // earlier text.
        type_reference(k_typed);
        // Emptied so that whatever is seen at the hand-over was set by this item and not left by
        // opening the form.
        G_Report_Kind.clear();
        G_Report_Title.clear();
        G_Report_Sub.clear();
        G_Report_Layout.clear();
        G_Sel_Last = -2;
        G_Folder.clear();
        // Answers are used in order: "3" then "2003" becomes "Transactions for Mar-2003".
        Msg_Script::Queue(answers);
        trigger(item);
        // Exactly one hand-over; this also guards the seen[0] below, since a failed QCOMPARE
        // leaves the test.
        QCOMPARE(seen.size(), 1);
        const Seen &s = seen[0];
        QCOMPARE(s.via, via);
        QCOMPARE((QStringList{s.kind, s.report_kind, s.title, s.sub, s.layout}), want);
        // Taken at the hand-over itself, so storing the screen only after the called form returns
        // would fail here.
        QCOMPARE(s.reference, stored ? k_typed : QString());
        // Rows left at -2 skip the check, since their items have no listing or field to compare.
        if (sel_last > -2)
            QCOMPARE(s.sel_last, sel_last);
        // The background flag is checked on every row: true for one item on each form, and false
        // for the others, so a flag left set shows up.
        QCOMPARE(s.with_back, item == (code == "M" ? "mnu_W_Back" : "mnu_ind"));
        QCOMPARE(s.flags, flags);
        const QString folder = G_Pic_Dir + code + "/";
        if (via == "scan form" || via == "picture chooser" || via == "folder picker")
            QCOMPARE(s.folder, folder);
        if (via == "photo print")
            QCOMPARE(s.folder, folder + "harbour.png");
        QCOMPARE(G_Kind, code);
        QCOMPARE(G_Cur_Rec, cur_rec_after);
    }

    // "Items On Loan" with one item lent prints a one-row loan list through
    // the preview; with none lent it says so and shows nothing. "All
    // Transactions" with nothing bought or sold says so too.
    void loans_and_transactions_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::newRow("maps") << "M"
                              << "Maps On Loan";
        QTest::newRow("photos") << "P"
                                << "Pictures On Loan";
    }
    void loans_and_transactions()
    {
        QFETCH(QString, code);
        QFETCH(QString, title);
        // An empty printer list keeps the test from depending on the printers set up on the
        // machine.
        G_Stand_Ins.printer_names = [] { return QStringList(); };
        G_Label_Font = "DejaVu Sans";
        G_Report_Font = "DejaVu Serif";
        G_Prog_Name = "Tavro";
        const QString pdf = QDir(Test_Env::renderings_dir())
                                .filePath(code == "M" ? "map_loans.pdf" : "photo_loans.pdf");
        QStringList pages;
        int previews = 0;
        // Runs the real preview inside the hand-over, while the report globals set by the item are
        // still current, and prints it to a PDF whose text is read back page by page.
        G_Handovers.preview = [&](QWidget *owner) {
            ++previews;
            Preview p(owner);
            p.SelCase(*p.Pic, -1);
            pages = Print_And_Read_Back(pdf, [&] {
                // Page range answers for the print, from 1 to the last page. G_Pages is read at
                // this point because SelCase has run by then.
                Msg_Script::Queue({"1", QString::number(G_Pages)});
                p.ZelButton2_MouseUp();
            });
        };
        QVERIFY(open(code));
        trigger("mnu_OnLoan");
        QCOMPARE(previews, 1);
        // Must come before the pages[0] checks, which would read past the end if no page had been
        // printed.
        QCOMPARE(pages.size(), 1);
        QVERIFY2(pages[0].contains(title), qPrintable(pages[0]));
        QVERIFY(pages[0].contains("Harbour"));
        QVERIFY(!pages[0].contains("Apple"));
        QVERIFY(!pages[0].contains("Zenith"));
        QCOMPARE(G_Kind, code);

        // Takes away what made records fit the listings: 0 means not lent, and 0 as a date means
        // never bought or sold. The loop goes by reference, so the live records change.
        for (Item_Rec &r : G_Records) {
            r.On_Loan() = 0;
            r.Purchase_Date() = 0;
            r.Sale_Date() = 0;
        }
        // Drops the questions asked during printing, so the list below holds just the two
        // refusals.
        Msg_Script::Reset();
        Msg_Script::Queue({});
        trigger("mnu_OnLoan");
        trigger("mnu_AllT");
        // Still the one preview from before: an empty listing stops at its message.
        QCOMPARE(previews, 1);
        QCOMPARE(Asked_Texts(), (QStringList{"No Records found", "No Records found"}));
        // Entry 1 is the second message, the one from "mnu_AllT".
        QCOMPARE(Msg_Script::Asked_List()[1].icon, 1);
        QCOMPARE(G_Kind, code);
    }

    // The insurer's name: a small first letter becomes a capital, a capital
    // or a digit stays as typed, an empty answer makes no report.
    void insurer_name_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("title"); // "" for no report
        QTest::addColumn<int>("listed");
        QTest::newRow("small letter") << "acme"
                                      << "Insured By Acme" << 1;
        QTest::newRow("capital") << "Acme"
                                 << "Insured By Acme" << 1;
        QTest::newRow("digit") << "3m"
                               << "Insured By 3m" << 1;
        // Only the first letter is raised, giving "ACME" in the title. The record holds "Acme" and
        // is still listed, so the search pays no heed to case.
        QTest::newRow("rest as typed") << "aCME"
                                       << "Insured By ACME" << 1;
        QTest::newRow("empty") << ""
                               << "" << 0;
    }
    void insurer_name()
    {
        // Answers the name question and checks the title and the number of records found. It runs
        // on the photo form alone.
        QFETCH(QString, answer);
        QFETCH(QString, title);
        QFETCH(int, listed);
        stand_in_everything();
        QVERIFY(open("P"));
        Msg_Script::Queue({answer});
        trigger("mnu_InsCo");
        QCOMPARE(Msg_Script::Asked_List()[0].text,
                 QString("Please input the full name of the Insurance Co"));
        if (title.isEmpty()) {
            QVERIFY(seen.isEmpty());
        } else {
            QCOMPARE(seen.size(), 1);
            QCOMPARE(seen[0].title, title);
            // The insurer's listing starts at index 10, so one record found gives 10 + 1 - 1 = 10.
            QCOMPARE(seen[0].sel_last, 10 + listed - 1);
        }
        // Nothing asked but the name: the empty answer stops before the search.
        QCOMPARE(Asked_Texts().size(), 1);
        QCOMPARE(G_Kind, QString("P"));
    }

    // Delete: No keeps the picture name, Yes empties it and the view but
    // leaves the file; the map's empty view takes its start size.
    void delete_picture_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("map") << "M";
        QTest::newRow("photo") << "P";
    }
    void delete_picture()
    {
        QFETCH(QString, code);
        // Two different factors, so that width and height swapped in the start size would be
        // noticed. They are set before the form opens.
        G_Scale_X = 1.25;
        G_Scale_Y = 1.1;
        QVERIFY(open(code));
        const QString del = code == "M" ? "Del_pic" : "mnu_del_pic";
        const QString file = G_Pic_Dir + code + "/harbour.png";
        // Makes sure the picture was on show to begin with; otherwise the empty view after
        // deleting would prove nothing.
        QCOMPARE(form->Zoom_Picture(1), file);
        type_reference(k_typed);
        // "3" is the answer No and "1", further down, is Yes.
        Msg_Script::Queue({"3"});
        trigger(del);
        QCOMPARE(Asked_Texts(), QStringList{"Are you certain you wish to delete this picture ?"});
        QCOMPARE(Msg_Script::Asked_List()[0].layout, 3);
        QCOMPARE(G_Records[1].Main_Pic(), QString("harbour.png"));
        // The screen is stored even though the answer was No, so it happens whatever the user
        // decides.
        QCOMPARE(G_Records[1].Fields[0], k_typed);
        Msg_Script::Queue({"1"});
        trigger(del);
        QCOMPARE(G_Records[1].Main_Pic(), QString());
        QCOMPARE(form->Zoom_Picture(1), QString());
        QVERIFY(QFile::exists(file));
        if (code == "M") {
            // The start size is 4000 times the scale factor on each axis: 4000 x 1.25 = 5000 and
            // 4000 x 1.1 = 4400.
            QCOMPARE(form->My_Zoom(1)->Start_SizeX(), qint16(5000));
            QCOMPARE(form->My_Zoom(1)->Start_SizeY(), qint16(4400));
        }
        // Nothing left to delete.
        Msg_Script::Reset();
        // A fresh list shows that the third try goes straight to the refusal without asking for
        // confirmation first.
        Msg_Script::Queue({});
        trigger(del);
        QCOMPARE(Asked_Texts(), QStringList{"Cannot Delete - No Picture Loaded"});
    }

    // "Refresh Edited Picture" shows the picture as the drawing program left
    // it on disk.
    void refresh_edited_picture_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("item");
        QTest::newRow("map") << "M"
                             << "mnu_refresh";
        QTest::newRow("photo") << "P"
                               << "mnu_Refresh";
    }
    void refresh_edited_picture()
    {
        QFETCH(QString, code);
        QFETCH(QString, item);
        QVERIFY(open(code));
        ZELZoom *view = form->My_Zoom(1);
        // Multiplying across compares the 40 by 30 shape without relying on the view's units or on
        // a division that rounds.
        QCOMPARE(view->Orig_Width() * 30, view->Orig_Height() * 40);
        // Same path, new content: 80 by 20 is four times as wide as high, so the old 4 to 3 shape
        // on show would mean that the file was not read again.
        Write_Picture(G_Pic_Dir + code + "/harbour.png", QSize(80, 20));
        trigger(item);
        QCOMPARE(form->Zoom_Picture(1), G_Pic_Dir + code + "/harbour.png");
        QCOMPARE(view->Orig_Width(), view->Orig_Height() * 4);
        QCOMPARE(G_Kind, code);
    }

    // The refusals: a wallpaper from a name of blanks, an edit with no
    // drawing program (even without a picture), a photo print without one.
    void picture_refusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("map") << "M";
        QTest::newRow("photo") << "P";
    }
    void picture_refusals()
    {
        QFETCH(QString, code);
        stand_in_everything();
        QVERIFY(open(code));
        show(0); // "Apple", its picture name blanks
        trigger("mnu_Wall");
        QCOMPARE(Asked_Texts(), QStringList{"Cannot set as Wallpaper\r\n No Picture loaded"});
        QCOMPARE(Msg_Script::Asked_List()[0].icon, 0);

        show(2); // "Zenith", no picture
        // Zenith lacks a picture too, so getting the editor message shows that the drawing program
        // is checked first. Blanks count as none.
        G_Draw_Prog = "  ";
        Msg_Script::Reset();
        Msg_Script::Queue({});
        trigger(code == "M" ? "mnu_Edit_Pic" : "mnu_Edit");
        QCOMPARE(Asked_Texts(),
                 QStringList{"Cannot Edit - No Editor Specified\r\nPlease specify in the Set Up "
                             "section"});
        // Any program that exists will do: it gets the item past the first check, and the missing
        // picture stops it before anything is started.
        G_Draw_Prog = "/bin/true";
        Msg_Script::Reset();
        Msg_Script::Queue({});
        trigger(code == "M" ? "mnu_Edit_Pic" : "mnu_Edit");
        QCOMPARE(Asked_Texts(), QStringList{"Cannot Edit - No Picture Loaded"});

        // Only the photo form has a print item.
        if (code == "P") {
            type_reference(k_typed);
            Msg_Script::Reset();
            Msg_Script::Queue({});
            trigger("mnu_PrintPic");
            QCOMPARE(Asked_Texts(), QStringList{"Cannot Print - No Picture Loaded"});
            // The typed reference did not reach the record, so a refused print leaves it alone.
            QCOMPARE(G_Records[2].Fields[0], QString());
        }
        // No refusal may go on to the wallpaper or the print after its message.
        QVERIFY(seen.isEmpty());
    }

    // The map form's edit hands the picture's path to the drawing program as
    // one argument, blanks and all, after storing the screen.
    void edit_picture_path_is_one_argument()
    {
        // The script leaves its report here; the file's existence is the sign that the script has
        // finished.
        const QString out = dir->filePath("args.txt");
        const QString program = dir->filePath("draw.sh");
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes the number of arguments and the first one, then renames the file. A
        // rename puts the whole file in place at once, so the wait below cannot read half of it.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '%1.part'\n"
                                    "mv '%1.part' '%1'\n")
                         .arg(out)
                         .toUtf8());
        // Closed before it is run, so that the whole text is on disk, and made executable next
        // because a new file is not.
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
        QVERIFY(open("M"));
        // A shell would split this name at the blanks and end the command at the semicolon; as a
        // single argument it arrives whole.
        G_Records[1].Main_Pic() = "old map; rm x.png";
        G_Draw_Prog = program;
        type_reference(k_typed);
        // The script's file appearing wakes the wait below.
        QFileSystemWatcher watcher({dir->path()});
        trigger("mnu_Edit_Pic");
        QCOMPARE(G_Records[1].Fields[0], k_typed);
        QVERIFY(Wait_Until([&] { return QFile::exists(out); }));
        // "1" is the argument count, followed by the full path with its blanks and semicolon
        // untouched.
        QCOMPARE(Read_File(out), ("1|" + G_Pic_Dir + "M/old map; rm x.png").toUtf8());
    }

    // "Scan Maps for Map Assembly" opens the real scanning form on the map
    // folder: a sheet scanned from SANE's test backend lands there, and the
    // record is left as it was.
    void scan_maps_for_assembly()
    {
        // Held in a local so that it lasts as long as the test, as the scan happens inside the
        // trigger further down.
        Sane_Test_Config conf(1, {"mode Color", "test-picture \"Color pattern\"", "resolution 20"});
        QVERIFY(open("M"));
        G_Kind = "S"; // whatever another form left
        // A copy and not a reference, otherwise the last check would compare the record with
        // itself.
        const Item_Rec before = G_Records[1];
        Modal_Driver driver;
        // Set up before the trigger, which does not return until the modal form closes; the driver
        // acts on the form from inside that wait.
        driver.Next<Scan_Form>([](Scan_Form &scan) {
            QVERIFY(Wait_Until([&] { return !scan.Scan_Path().isEmpty(); }));
            scan.MBX2_MouseUp();
        });
        // The answer to the file name question. The scan is then kept as "piece1.jpg", with the
        // ending added by the program.
        Msg_Script::Queue({"piece1"});
        trigger("mnu_SC_Assembly");
        QCOMPARE(driver.Acted(), 1);
        QVERIFY(QFile::exists(G_Pic_Dir + "M/piece1.jpg"));
        QCOMPARE(G_Answer, QString("piece1.jpg"));
        QCOMPARE(G_Kind, QString("M"));
        // Slot 8 is where the main picture's name lives, so a piece scanned for assembly must not
        // replace the record's own picture.
        QCOMPARE(G_Records[1].Main_Pic(), before.Fields[8]);
    }

    // "Assemble Map" opens the real assembly, which hands nothing back; the
    // map form's kind is current once it has closed.
    void assemble_map()
    {
        QVERIFY(open("M"));
        QString kind_while_open;
        Modal_Driver driver;
        driver.Next<MapMake>([&](MapMake &make) {
            // Read while the assembly is up, since the code it works under is gone once the map
            // form has taken over again.
            kind_while_open = G_Kind;
            make.MBX1_MouseDown();
        });
        trigger("mnu_assemble");
        QCOMPARE(driver.Acted(), 1);
        // The assembly really changed G_Kind, so the "M" checked next was put back and not simply
        // never touched.
        QCOMPARE(kind_while_open, QString("MAPM"));
        QCOMPARE(G_Kind, QString("M"));
    }

    // The exchange items store the screen and hand over to the record mail:
    // the mail and the quotation reach the contact picker (the quotation
    // flag set only for the quotation, and cleared after it); an import
    // whose sign-on is cancelled still ends on record 0 of the sorted
    // records.
    void record_exchange_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("items"); // import, e-mail, quotation
        QTest::newRow("map") << "M" << QStringList{"mnu_ImportRecord", "mnu_Mail", "mnu_Quote"};
        QTest::newRow("photo") << "P" << QStringList{"mnu_Import", "mnu_email", "mnu_Quote"};
    }
    void record_exchange()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, items);
        QList<bool> quoting;
        // Stands in for the contact picker: notes whether a quotation is under way, changes G_Kind
        // through reached(), and returns with nobody picked, which makes the caller give up with
        // its message.
        G_Handovers.record_picker = [&](QWidget *) {
            reached("picker", true);
            quoting << G_Edit_Quote;
            G_Answer.clear();
        };
        QVERIFY(open(code));
        for (const QString &item : {items[1], items[2]}) {
            // The text differs for each item, so the second check cannot pass on what the first
            // item stored.
            type_reference(k_typed + item);
            trigger(item);
            QCOMPARE(seen.last().reference, k_typed + item);
            QCOMPARE(seen.last().kind, code);
            // Checked after both items, so the flag must be down again even though the quotation
            // was broken off.
            QCOMPARE(G_Edit_Quote, false);
        }
        QCOMPARE(quoting, (QList<bool>{false, true}));
        // One message for the mail and one for the quotation, as no contact was picked in either.
        QCOMPARE(Asked_Texts(),
                 QStringList(2, "Aborting : Please select a receipient before trying again"));

        type_reference(k_typed);
        Modal_Driver driver;
        // Cancels the sign-on, so the import brings in nothing.
        driver.Next<Mail_Sign_On_Form>([](Mail_Sign_On_Form &sign_on) { sign_on.reject(); });
        trigger(items[0]);
        QCOMPARE(driver.Acted(), 1);
        QCOMPARE(G_Cur_Rec, 0);
        // The screen has moved with G_Cur_Rec: it shows Apple, the first in name order.
        QCOMPARE(form->Text1_Text(1), QString("Apple"));
        // Harbour is still at index 1 and holds the text typed before the import, so the screen
        // was stored before the form moved to record 0.
        QCOMPARE(G_Records[1].Fields[0], k_typed);
    }

    // With the program's own registrations: what exists is enabled, what has
    // not landed stays disabled.
    void items_enabled_data()
    {
        // "on" lists items that must be enabled, "off" those that must be disabled. Both rows have
        // an empty "off" list, so its loop has nothing to check until a name is added.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("on");
        QTest::addColumn<QStringList>("off");
        // clang-format off
        const QStringList shared_on = {
            "mnu_Gallery", "mnu_Review", "mnu_insurance", "mnu_InsVal", "mnu_InsCo",
            "mnu_CurrentT", "mnu_AllT", "mnu_OnLoan", "mnu_OverDue", "mnu_wishlist", "mnu_Notes",
            "mnu_Cat_Front", "mnu_Bugs", "mnu_ICamera", "mnu_Wall", "mnu_ind", "mnu_Quote",
            "mnu_Slideshow"};
        QTest::newRow("map")
            << "M"
            << shared_on + QStringList{"mnuGlobalFind", "mnu_W_Back", "mnu_InventSumm", "sc",
                                       "frontA", "Del_pic", "mnu_Edit_Pic", "mnu_refresh",
                                       "mnu_ImportDir", "mnu_SC_Assembly", "mnu_assemble",
                                       "mnu_ImportRecord", "mnu_Mail", "mnu_Comprhensive",
                                       "mnu_Cat_Print"}
            << QStringList{};
        QTest::newRow("photo")
            << "P"
            << shared_on + QStringList{"mnu_GlobalFind", "mnu_indWOut", "mnu_Fin", "mnu_scan",
                                       "mnu_Add_pic", "mnu_del_pic", "mnu_Edit", "mnu_Refresh",
                                       "mnu_AllImport", "mnu_PrintPic", "mnu_Import",
                                       "mnu_email", "mnu_C", "mnu_Cat_Print"}
            << QStringList{};
        // clang-format on
    }
    void items_enabled()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, on);
        QFETCH(QStringList, off);
        // Opened without stand_in_everything(), because the state of the items has to come from
        // what Wire_Program registered.
        QVERIFY(open(code));
        for (const QString &item : on) {
            QAction *action = form->Menu_Item(item);
            // The null test comes first, so a misspelt or missing item fails with its name instead
            // of crashing.
            QVERIFY2(action && action->isEnabled(), qPrintable(item));
        }
        for (const QString &item : off) {
            QAction *action = form->Menu_Item(item);
            // A disabled item still has to exist; leaving it out of the menu altogether fails as
            // well.
            QVERIFY2(action && !action->isEnabled(), qPrintable(item));
        }
    }
};

// The test class has Q_OBJECT inside a .cpp file, so moc's output for it has to be included here,
// after the class is complete.
TAVRO_TEST_MAIN(Tst_Map_Photo_Menus)
#include "tst_map_photo_menus.moc"
