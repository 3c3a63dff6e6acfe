// The "Reports" menus of the stamp, coin, currency, carnival glass, antiques,
// art, ceramics, book and free-form forms: every item over the nine forms
// with recording stand-ins for the preview, the options dialog, the search
// window and the editor; the empty selections, the search, a refused screen;
// then the sheets, the gallery and the summary printed through the real
// preview and read back with pdftotext.

#include "modal_driver.h"
#include "pdf_text.h"
#include "test_env.h"
#include "test_files.h"

#include "collections/collection_form_base.h"
#include "collections/collection_opener.h"
#include "controls/zel_toggle.h"
#include "dressing/dialog.h"
#include "dressing/messages.h"
#include "platform/settings.h"
#include "platform/values.h"
#include "reports/options.h"
#include "reports/preview.h"
#include "store/kinds.h"
#include "store/record_io.h"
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
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

double day(int y, int m, int d)
{
    return Ole_From_Date(QDate(y, m, d));
}

// The sort keys of every form (4, 7, 10) carry the name, so the three load
// in this order on each: Alpha (held, insured, lent and overdue, bought in
// March 2003), Beta (bought in March 2003, sold), Gamma (never traded).
QList<Item_Rec> fixture()
{
    QList<Item_Rec> recs;
    for (const char *name : {"Alpha", "Beta", "Gamma"}) {
        Item_Rec r;
        r.Live() = -1;
        for (int slot : {4, 7, 10})
            r.Fields[size_t(slot)] = QLatin1String(name);
        recs << r;
    }
    recs[0].Purchase_Date() = day(2003, 3, 5);
    recs[0].Current_Value() = Money_From_Double(20);
    recs[0].Insured_By() = "ACME INSURANCE";
    recs[0].On_Loan() = -1;
    recs[0].Loan_Date() = day(2003, 4, 1);
    recs[0].Return_Date() = day(2003, 5, 1);
    recs[1].Purchase_Date() = day(2003, 3, 20);
    recs[1].Sale_Date() = day(2004, 1, 1);
    return recs;
}

QStringList asked_texts()
{
    QStringList texts;
    for (const Msg_Asked &a : Msg_Script::Asked_List())
        texts << a.text;
    return texts;
}

// What a form's report items say, per form.
struct Form_Words {
    const char *code;
    const char *title;
    const char *on_loan;
    const char *overdue;
    const char *overdue_sub;
    const char *all_transactions;
};

constexpr const char *k_overdue_sub = "Overdue Loans sorted by Return Date Required";
constexpr const char *k_outstanding_sub = "Outstanding Loans sorted by Return Date Required";

// The free-form collection is named "Coin" for the table.
constexpr Form_Words k_forms[] = {
    {"S", "The Stamp Vantrel", "Stamps On Loan", "Stamps - Overdue Loans", k_overdue_sub,
     "All Stamp Transactions"},
    {"C", "The Coin Vantrel", "Coins On Loan", "Coins - Overdue Loans", k_overdue_sub,
     "All Coin Transactions"},
    {"N", "The Currency Vantrel", "Bank Notes On Loan", "Bank Notes - Overdue Loans", k_overdue_sub,
     "Currency Transactions"},
    {"K", "The Carnival Glass Vantrel", "Carnival Glass Items On Loan",
     "Carnival Glass Items - Overdue Loans", k_overdue_sub, "All Carnival Glass Transactions"},
    {"A", "The Antiques Vantrel", "Antiques On Loan", "Antiques - Overdue Loans", k_overdue_sub,
     "All Antiques Transactions"},
    {"R", "The Art Vantrel", "Art Objects On Loan", "Art Objects - Overdue Loans",
     k_outstanding_sub, "All Art Transactions"},
    {"E", "The Ceramics Vantrel", "Ceramics On Loan", "Ceramics - Overdue Loans", k_overdue_sub,
     "All Ceramics Transactions"},
    {"B", "The Book Vantrel", "Books On Loan", "Books - Overdue Loans", k_overdue_sub,
     "All Book Transactions"},
    {"MY", "Coin", "Coins On Loan", "Coins - Overdue Loans", k_outstanding_sub,
     "Coin's Transactions"},
};

// What the preview, the options dialog or the editor found when shown.
struct Seen {
    QString shown_by, report_kind, title, sub, layout, kind;
    int sel_last = -2;
    bool with_back = false;
    bool edit_front = false;
};

// The screen's text box that holds a record slot on a form.
QLineEdit *box_of_slot(Collection_Form_Base &form, int slot)
{
    for (const Field_Spec &f : form.Kind().fields)
        if (f.slot == slot && f.control == Field_Control::Text)
            return qobject_cast<QLineEdit *>(form.Text1(f.index));
    return nullptr;
}

} // namespace

class Tst_Report_Menus : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QPointer<Collection_Form_Base> form;
    QList<Seen> seen;
    QString search_answer;

    void record(const char *by)
    {
        Seen s{QLatin1String(by), G_Report_Kind,   G_Report_Title,
               G_Report_Sub,      G_Report_Layout, G_Kind};
        s.sel_last = G_Sel_Last;
        s.with_back = G_With_Back;
        s.edit_front = G_Edit_Front;
        seen << s;
    }
    // Stand-ins that record what they were handed and leave G_Kind as a
    // closing preview leaves it (its return kind), here a kind of its own so
    // that the items that put theirs back show.
    void record_hand_overs()
    {
        G_Handovers.preview = [this](QWidget *) {
            record("preview");
            G_Kind = "PREV";
        };
        G_Handovers.preview_draws = {};
        G_Handovers.report_options = [this](QWidget *) {
            record("options");
            G_Kind = "PREV";
        };
        G_Handovers.editor = [this](QWidget *) {
            record("editor");
            G_Edit_Front = false;
        };
        G_Handovers.text_search = [this](QWidget *) {
            record("search");
            G_Answer = search_answer;
        };
    }
    Collection_Form_Base *open(const QString &code, const QList<Item_Rec> &recs = fixture())
    {
        const Collection_Kind *kind = Find_Kind(code);
        if (!kind)
            return nullptr;
        Write_Records(G_Data_Dir + QLatin1String(kind->file), recs);
        form = Show_Collection_Form(code);
        return form;
    }
    void trigger(const QString &item)
    {
        QAction *action = form->Menu_Item(item);
        QVERIFY2(action, qPrintable(item));
        QVERIFY2(action->isEnabled(), qPrintable(item));
        action->trigger();
    }
    void show(int index)
    {
        G_Cur_Rec = index;
        form->Get_Record(index);
    }
    void close_form()
    {
        if (form) {
            Msg_Script::Queue({"3", "3", "3"});
            form->close();
            delete form;
        }
    }

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Wire_Program();
        Msg_Script::Reset();
        Msg_Script::Queue({});
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        G_Data_Dir = dir->path() + "/";
        G_Pic_Dir = dir->path() + "/pics/";
        for (const char *code : {"S", "C", "N", "K", "A", "R", "E", "B", "MY"})
            QDir().mkpath(G_Pic_Dir + code);
        settings::setValue("MyForm", "Title", "Coin");
        seen.clear();
        search_answer.clear();
    }
    void cleanup()
    {
        close_form();
        Msg_Script::Reset();
    }

    // Every item of every form: what reaches the preview, the options dialog
    // or the editor, and G_Kind and the record on show afterwards.
    void items_data()
    {
        QTest::addColumn<int>("form_row");
        for (int i = 0; i < int(std::size(k_forms)); ++i)
            QTest::newRow(k_forms[i].code) << i;
    }
    void items()
    {
        QFETCH(int, form_row);
        const Form_Words &w = k_forms[form_row];
        const QString code = QLatin1String(w.code);
        const QString title = QLatin1String(w.title);
        record_hand_overs();
        QVERIFY(open(code));

        struct Row {
            const char *item;
            QStringList answers;
            // by, report kind, title, sub, G_Kind at the hand-over; layout
            QStringList want;
            const char *layout;
            int sel_last; // -2: not looked at
        };
        const QString c = code;
        const QString all_sub = "All Transactions sorted by Purchase Date";
        const QString loan_sub = "Outstanding Loans sorted by Date Lent";
        const QList<Row> rows = {
            {"mnu_Gallery", {}, {"preview", "Gallery", "", "", c}, "", -2},
            {"mnu_ind", {}, {"preview", "Individual", "", "", c}, "", -2},
            {"mnu_W_Back", {}, {"preview", "Individual", "", "", c}, "", -2},
            {"mnu_insurance",
             {},
             {"preview", "Accounts", "The Current Collection", title, "ACC"},
             "",
             10},
            {"mnu_InsVal",
             {},
             {"preview", "Accounts", "The Insured Value Listing", title, c},
             "",
             10},
            {"mnu_InsCo",
             {"acme insurance"},
             {"preview", "Accounts", "Insured By Acme insurance", title, c},
             "",
             10},
            {"mnu_CurrentT",
             {"3", "2003"},
             {"preview", "Accounts", "Transactions for Mar-2003", title, c},
             "CURR",
             1},
            {"mnu_AllT",
             {},
             {"preview", "Accounts", QLatin1String(w.all_transactions), all_sub, c},
             "ALL",
             1},
            {"mnu_InventSumm", {}, {"preview", "Summs", "", "", c}, "", -2},
            {"mnu_OnLoan", {}, {"preview", "Loans", QLatin1String(w.on_loan), loan_sub, c}, "", 0},
            {"mnu_OverDue",
             {},
             {"preview", "Loans", QLatin1String(w.overdue), QLatin1String(w.overdue_sub), c},
             "",
             0},
            {"mnu_Review", {}, {"options", "Review", "", "", c}, "", -2},
            {form->Kind().comprehensive_item, {}, {"options", "LongList", "", "", c}, "", -2},
            {"mnu_Cat_Print", {}, {"options", "CAT", "", "", c}, "", -2},
            {"mnu_Cat_Front", {}, {"editor", "", "", "", c}, "", -2},
        };
        for (const Row &row : rows) {
            const QString item = QLatin1String(row.item);
            show(2);
            seen.clear();
            G_Report_Kind.clear();
            G_Report_Title.clear();
            G_Report_Sub.clear();
            G_Report_Layout.clear();
            G_Sel_Last = -2;
            G_With_Back = false;
            Msg_Script::Reset();
            Msg_Script::Queue(row.answers);
            trigger(item);
            QVERIFY2(seen.size() == 1, qPrintable(item));
            const Seen &s = seen[0];
            QCOMPARE((QStringList{s.shown_by, s.report_kind, s.title, s.sub, s.kind}), row.want);
            if (*row.layout)
                QCOMPARE(s.layout, QLatin1String(row.layout));
            if (row.sel_last > -2)
                QCOMPARE(s.sel_last, row.sel_last);
            QCOMPARE(s.with_back, item == "mnu_W_Back");
            QCOMPARE(s.edit_front, item == "mnu_Cat_Front");
            // The form's kind is back whatever the preview or the options
            // dialog left in it.
            QCOMPARE(G_Kind, c);
            // Only the review and the listing move the form to its first record.
            const bool to_first = s.report_kind == "Review" || s.report_kind == "LongList";
            QCOMPARE(G_Cur_Rec, to_first ? 0 : 2);
        }
    }

    // Nothing to list: "No Records found" and no preview, and the form's
    // kind afterwards; "13" as the month is refused first; an empty insurer
    // makes no report.
    void nothing_found_data() { items_data(); }
    void nothing_found()
    {
        QFETCH(int, form_row);
        const QString code = QLatin1String(k_forms[form_row].code);
        record_hand_overs();
        QList<Item_Rec> recs = fixture();
        for (Item_Rec &r : recs) {
            r.Purchase_Date() = 0;
            r.Sale_Date() = 0;
            r.On_Loan() = 0;
        }
        QVERIFY(open(code, recs));
        const struct {
            const char *item;
            QStringList answers;
            QStringList said;
        } rows[] = {
            {"mnu_OnLoan", {}, {"No Records found"}},
            {"mnu_OverDue", {}, {"No Records found"}},
            {"mnu_AllT", {}, {"No Records found"}},
            {"mnu_CurrentT",
             {"13"},
             {"Please enter the Month\r\nFormat : 03 for March etc",
              "Input must be between 01 and 12", "No Records found"}},
            {"mnu_CurrentT",
             {"3", "2003"},
             {"Please enter the Month\r\nFormat : 03 for March etc",
              "Please enter the Year\r\nFormat : 2003 for 2003 etc", "No Records found"}},
            {"mnu_insurance", {}, {"No Records found"}},
            {"mnu_InsVal", {}, {"No Records found"}},
            {"mnu_InsCo", {""}, {"Please input the full name of the Insurance Co"}},
        };
        for (const auto &row : rows) {
            Msg_Script::Reset();
            Msg_Script::Queue(row.answers);
            G_Sel_Last = 5;
            trigger(QLatin1String(row.item));
            QVERIFY2(seen.isEmpty(), row.item);
            QCOMPARE(asked_texts(), row.said);
            QCOMPARE(G_Kind, code);
            if (QByteArray(row.item) != "mnu_InsCo")
                QCOMPARE(G_Sel_Last, -1);
        }
    }

    // The search shows the record chosen; blanks open no window, "-1" and a
    // window left without a choice keep the record on show.
    // The short review's options dialog is the form's, and so is its "No
    // Records Found !" when the selection finds nothing.
    void options_dialog_and_its_message_belong_to_the_form()
    {
        Msg_Script::Reset(); // the real dialogs
        QVERIFY(open("S"));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QWidget *dialog_owner = nullptr, *message_owner = nullptr;
        QString message;
        Modal_Driver driver;
        driver.Next<Options>([&](Options &box) {
            dialog_owner = box.parentWidget();
            for (int toggle : {0, 3}) { // "Selection", then "Country"
                ZELToggle *t = box.ZELToggle1[size_t(toggle)];
                QTest::mouseClick(t, Qt::LeftButton, {}, t->rect().center());
            }
            box.Text1->setText(QStringLiteral("no such country"));
            box.MBX1_MouseUp();
        });
        driver.Next<Dialog>([&](Dialog &box) {
            message_owner = box.parentWidget();
            message = box.D_Msg;
            QTest::keyClick(&box, Qt::Key_Return);
        });
        trigger("mnu_Review");
        QCOMPARE(driver.Acted(), 2);
        QCOMPARE(dialog_owner, static_cast<QWidget *>(form.data()));
        QCOMPARE(message, QStringLiteral("No Records Found !"));
        QCOMPARE(message_owner, static_cast<QWidget *>(form.data()));
        QCOMPARE(G_Sel_Last, -1);
    }

    void global_search_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("stamp") << "S";
        QTest::newRow("ceramics") << "E";
        QTest::newRow("free-form") << "MY";
    }
    void global_search()
    {
        QFETCH(QString, code);
        record_hand_overs();
        QVERIFY(open(code));
        const QString item = QLatin1String(form->Kind().global_search_item);
        show(1);
        Msg_Script::Queue({"   "});
        trigger(item);
        QVERIFY(seen.isEmpty());
        for (const char *answer : {"-1", ""}) {
            search_answer = QLatin1String(answer);
            Msg_Script::Queue({"beta"});
            trigger(item);
            QCOMPARE(seen.last().shown_by, QString("search"));
            QCOMPARE(seen.last().kind, code);
            QCOMPARE(G_Cur_Rec, 1);
        }
        search_answer = "2";
        Msg_Script::Queue({"gamma"});
        trigger(item);
        QCOMPARE(seen.size(), 3);
        QCOMPARE(G_Cur_Rec, 2);
        QCOMPARE(G_Kind, code);
        QCOMPARE(box_of_slot(*form, 7) ? box_of_slot(*form, 7)->text()
                                       : box_of_slot(*form, 10)->text(),
                 QString("Gamma"));
    }

    // A year the book form refuses: the items that show a record afterwards
    // stop at the form's message, so the typing stays on screen; the others
    // go on.
    void refused_screen()
    {
        record_hand_overs();
        QVERIFY(open("B"));
        show(1);
        // Text1(4) the year, Text1(0) the title.
        const auto type = [this](int box, const char *text) {
            form->Set_Text1_Text(box, QLatin1String(text));
        };
        for (const char *item :
             {"mnu_Review", "mnu_Comprehensive", "mnu_Gallery", "mnu_GlobalFind"}) {
            type(4, "abc");
            type(0, "Typed Title");
            Msg_Script::Reset();
            Msg_Script::Queue({"", "needle"});
            trigger(QLatin1String(item));
            QVERIFY2(seen.isEmpty(), item);
            QCOMPARE(asked_texts().first(), QString("Please enter a valid Year ( e.g: 1994 )"));
            QCOMPARE(G_Cur_Rec, 1);
            QCOMPARE(form->Text1_Text(0), QString("Typed Title"));
            QCOMPARE(G_Records[1].Fields[7], QString("Beta"));
        }
        type(4, "abc");
        Msg_Script::Reset();
        Msg_Script::Queue({""});
        trigger("mnu_AllT");
        type(4, "abc");
        Msg_Script::Queue({""});
        trigger("mnu_Cat_Front");
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0].report_kind, QString("Accounts"));
        QCOMPARE(seen[1].shown_by, QString("editor"));
        QCOMPARE(G_Kind, QString("B"));
    }

    // Printed through the real preview: "With Background" stores what is
    // typed on the ceramics form first and prints it, the art form prints the
    // record as last stored; the gallery and the summary print from their
    // items.
    void printed_reports_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("typed_slot");
        // Answers of the print run ("P": the page count); what the pages
        // show and what they must not.
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("shows");
        QTest::addColumn<QString>("not_shown");
        QTest::newRow("ceramics sheet, typed title")
            << "E"
            << "mnu_W_Back" << 10 << QStringList{} << QStringList{"Typed Vase"} << "";
        QTest::newRow("art sheet, stored title")
            << "R"
            << "mnu_W_Back" << 7 << QStringList{} << QStringList{"Alpha"} << "Typed Vase";
        QTest::newRow("stamp gallery")
            << "S"
            << "mnu_Gallery" << -1 << QStringList{"3", "1", "P"}
            << QStringList{"The Stamp Vantrel's Gallery", "Page 1"} << "";
        QTest::newRow("book summary")
            << "B"
            << "mnu_InventSumm" << -1 << QStringList{}
            << QStringList{"The Accounts Summary", "Inventory Value"} << "";
    }
    void printed_reports()
    {
        QFETCH(QString, code);
        QFETCH(QString, item);
        QFETCH(int, typed_slot);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, shows);
        QFETCH(QString, not_shown);
        G_Stand_Ins.printer_names = [] { return QStringList(); };
        G_Label_Font = "DejaVu Sans";
        G_Report_Font = "DejaVu Serif";
        G_Prog_Name = "Tavro";
        const QString pdf = QDir(Test_Env::renderings_dir())
                                .filePath(QStringLiteral("report_menu_%1_%2.pdf").arg(code, item));
        QStringList pages;
        G_Handovers.preview = [&](QWidget *owner) {
            Preview p(owner);
            p.SelCase(*p.Pic, -1);
            pages = Print_And_Read_Back(pdf, [&] {
                QStringList run = answers;
                run.replaceInStrings(QRegularExpression("^P$"), QString::number(G_Pages));
                Msg_Script::Queue(run);
                p.ZelButton2_MouseUp();
            });
        };
        QVERIFY(open(code));
        show(0);
        if (typed_slot >= 0) {
            QLineEdit *box = box_of_slot(*form, typed_slot);
            QVERIFY(box);
            box->setText("Typed Vase");
        }
        trigger(item);
        QVERIFY(!pages.isEmpty());
        const QString all = pages.join('\n');
        for (const QString &text : shows)
            QVERIFY2(all.contains(text), qPrintable(text));
        if (!not_shown.isEmpty())
            QVERIFY2(!pages[0].contains(not_shown), qPrintable(not_shown));
        QCOMPARE(G_Kind, code);
    }

    // The free-form titles read the settings at each request: with none set,
    // "My Collection".
    void free_form_title_unset()
    {
        record_hand_overs();
        settings::remove("MyForm", "Title");
        QVERIFY(open("MY"));
        trigger("mnu_AllT");
        trigger("mnu_OnLoan");
        trigger("mnu_OverDue");
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen[0].title, QString("My Collection's Transactions"));
        QCOMPARE(seen[1].title, QString("My Collections On Loan"));
        QCOMPARE(seen[2].title, QString("My Collections - Overdue Loans"));
        settings::setValue("MyForm", "Title", "Shells");
        trigger("mnu_insurance");
        QCOMPARE(seen[3].sub, QString("Shells"));
    }

    // With the program's wiring every item is on, the comprehensive listing
    // once the preview draws it; "Create Front Page" opens the editor once.
    void items_enabled_data() { items_data(); }
    void items_enabled()
    {
        QFETCH(int, form_row);
        QVERIFY(open(QLatin1String(k_forms[form_row].code)));
        const QString comprehensive = QLatin1String(form->Kind().comprehensive_item);
        for (const QString &item :
             {QStringLiteral("mnu_Gallery"), QString::fromLatin1(form->Kind().global_search_item),
              QStringLiteral("mnu_Review"), comprehensive, QStringLiteral("mnu_Cat_Front"),
              QStringLiteral("mnu_Cat_Print"), QStringLiteral("mnu_ind"),
              QStringLiteral("mnu_W_Back"), QStringLiteral("mnu_insurance"),
              QStringLiteral("mnu_InsVal"), QStringLiteral("mnu_InsCo"),
              QStringLiteral("mnu_CurrentT"), QStringLiteral("mnu_AllT"),
              QStringLiteral("mnu_InventSumm"), QStringLiteral("mnu_OnLoan"),
              QStringLiteral("mnu_OverDue"), QStringLiteral("mnu_wishlist"),
              QStringLiteral("mnu_Notes")}) {
            QAction *action = form->Menu_Item(item);
            QVERIFY2(action, qPrintable(item));
            const bool on = item != comprehensive || Preview_Draws("LongList");
            QVERIFY2(action->isEnabled() == on, qPrintable(item));
        }
        int edits = 0;
        G_Handovers.editor = [&](QWidget *) {
            ++edits;
            QVERIFY(G_Edit_Front);
            G_Edit_Front = false;
        };
        trigger("mnu_Cat_Front");
        QCOMPARE(edits, 1);
    }
};

TAVRO_TEST_MAIN(Tst_Report_Menus)
#include "tst_report_menus.moc"
