// The report selections and the accounts tables, run over one fixture
// collection in a German locale (comma decimals, German month names): every
// text must come out the same as anywhere else.

#include "test_env.h"
#include "test_files.h"

#include "shell/collection_form.h"
#include "dressing/messages.h"
#include "platform/settings.h"
#include "platform/busy_pointer.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "store/insurance_report.h"
#include "store/money_text.h"
#include "store/report_select.h"
#include "store/report_tables.h"

#include <clocale>

namespace {

// The C library and the environment take the German locale before Qt starts,
// where the machine has it; QLocale's default is set in initTestCase anyway.
struct German_Environment {
    German_Environment()
    {
        if (std::setlocale(LC_ALL, "de_DE.UTF-8")) {
            qputenv("LC_ALL", "de_DE.UTF-8");
            qputenv("LANG", "de_DE.UTF-8");
        }
    }
} const g_german_environment;

double day(int y, int m, int d)
{
    return Ole_From_Date(QDate(y, m, d));
}

Money money(double amount)
{
    return Money_From_Double(amount);
}

// A collection form whose screen holds one title for the record on show.
class Fake_Form : public QWidget, public Collection_Form {
public:
    QString screen_title;
    QList<int> saved;

    void Get_Record(int) override {}
    bool Save_Record(int index) override
    {
        saved.append(index);
        if (!screen_title.isNull())
            G_Records[index].Fields[7] = screen_title;
        return true;
    }
    QWidget *Widget() override { return this; }
    void Set_Record_Button_Disabled(int, bool) override {}
};

Item_Rec rec(const char *ref, const char *title)
{
    Item_Rec r;
    r.Fields[0] = QString::fromLatin1(ref);
    r.Fields[7] = QString::fromLatin1(title);
    r.Live() = -1;
    return r;
}

// The fixture stamp collection. R3 is marked deleted and R7 has a Live of 1:
// neither may appear anywhere.
void load_fixture()
{
    QList<Item_Rec> recs;

    Item_Rec r0 = rec("R0", "Zebra");
    r0.Fields[10] = "10c";
    r0.Fields[3] = "SG";
    r0.Fields[4] = "12";
    r0.Acquired_From() = "Dealer A";
    r0.Insured_By() = " ACME Ins ";
    r0.Purchase_Date() = day(2003, 3, 5);
    r0.Purchase_Price() = 12345678; // 1234.5678
    r0.Current_Value() = money(7);
    r0.Value_Date() = day(2004, 3, 7);
    r0.Insured_Value() = money(100);
    r0.Insured_Date() = day(2004, 4, 1);
    recs << r0;

    Item_Rec r1 = rec("R1", "apple");
    r1.Fields[10] = "1d";
    r1.Disposed_To() = "Buyer B";
    r1.Purchase_Date() = day(2003, 1, 10);
    r1.Sale_Date() = day(2003, 3, 20);
    r1.Sale_Price() = money(-5.5);
    recs << r1;

    Item_Rec r2 = rec("R2", "Mint");
    r2.Fields[10] = "2d";
    r2.Sale_Date() = day(2003, 3, 15);
    r2.Sale_Price() = money(12);
    recs << r2;

    Item_Rec r3 = rec("R3", "Aardvark");
    r3.Live() = 0;
    r3.Purchase_Date() = day(2003, 3, 2);
    r3.Purchase_Price() = money(999);
    r3.On_Loan() = -1;
    r3.Loan_Date() = day(2004, 1, 1);
    r3.Insured_By() = "Acme Ins";
    recs << r3;

    Item_Rec r4 = rec("R4", "Zebra");
    r4.Fields[10] = "05c";
    r4.Fields[3] = "SG";
    r4.Fields[4] = "5";
    r4.Purchase_Date() = day(2002, 2, 1);
    r4.Purchase_Price() = money(10);
    r4.Insured_By() = "Nobody ";
    r4.On_Loan() = -1;
    r4.Loaned_To() = "Museum";
    r4.Loan_Date() = day(2005, 6, 1);
    recs << r4;

    Item_Rec r5 = rec("R5", "Crow");
    r5.Fields[3] = "SG";
    r5.Fields[4] = "77";
    r5.Acquired_From() = "Fair";
    r5.Purchase_Date() = day(2003, 3, 1);
    r5.Purchase_Price() = money(20.25);
    r5.Insured_By() = "acme ins";
    r5.On_Loan() = -1;
    r5.Loaned_To() = "Friend";
    r5.Loan_Date() = day(2005, 1, 1);
    r5.Return_Date() = day(2100, 1, 1);
    r5.Current_Value() = money(30);
    r5.Value_Date() = day(2006, 1, 1);
    r5.Insured_Value() = money(40);
    r5.Insured_Date() = day(2006, 1, 2);
    recs << r5;

    Item_Rec r6 = rec("R6", "Owl");
    r6.Return_Date() = day(2000, 1, 1); // not on loan: never overdue
    recs << r6;

    Item_Rec r7 = rec("R7", "Ghost");
    r7.Live() = 1;
    r7.Purchase_Date() = day(2003, 3, 3);
    r7.On_Loan() = -1;
    r7.Insured_By() = "Acme Ins";
    recs << r7;

    Item_Rec r8 = rec("R8", "apple");
    r8.Fields[10] = "9";
    r8.Purchase_Date() = day(2001, 1, 1);
    r8.Purchase_Price() = money(1);
    r8.Current_Value() = money(-2.5);
    r8.Insured_By() = "NOBODY";
    recs << r8;

    G_Records = recs;
    G_Rec_Last = int(recs.size()) - 1;
    G_Kind = "S";
}

QStringList sel_refs()
{
    QStringList refs;
    for (const Item_Rec &r : std::as_const(G_Sel))
        refs << r.Fields[0];
    return refs;
}

QStringList table_row(int row, int first = 0, int last = 10)
{
    QStringList cells;
    for (int c = first; c <= last; ++c)
        cells << std::as_const(G_Table)(row, c);
    return cells;
}

QStringList heads()
{
    QStringList h;
    for (int c = 1; c <= 10; ++c)
        h << G_Col_Head[size_t(c)];
    return h;
}

QList<int> xs()
{
    QList<int> x;
    for (int c = 1; c <= 10; ++c)
        x << int(G_Col_X[size_t(c)]);
    return x;
}

// A record whose every text slot names itself ("f7" in Fields(7)).
Item_Rec self_named(int media = 0)
{
    Item_Rec r;
    for (int i = 0; i <= 50; ++i)
        r.Fields[size_t(i)] = QStringLiteral("f%1").arg(i);
    r.Live() = -1;
    r.Purchase_Date() = day(2010, 5, 6);
    r.Numbers[2] = media;
    return r;
}

const QString k_stars(132, u'*');

} // namespace

class Tst_Report_Tables : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The test only means something where the locale would differ.
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
        QVERIFY(QLocale().monthName(3, QLocale::ShortFormat) != QStringLiteral("Mar"));
        if (!qgetenv("LC_ALL").startsWith("de_DE"))
            qInfo("de_DE.UTF-8 is not installed; only Qt's default locale is German");
    }

    void init()
    {
        Reset_Globals();
        Msg_Script::Queue({});
        Normal_Pointer();
        load_fixture();
    }

    void money_patterns_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("total");
        QTest::newRow("zero") << qint64(0) << "$00.00"
                              << "$00.00";
        QTest::newRow("seven") << money(7) << "$07.00"
                               << "$07.00";
        QTest::newRow("5.5") << money(5.5) << "$05.50"
                             << "$05.50";
        QTest::newRow("1234.5678") << qint64(12345678) << "$1234.57"
                                   << "$1234.57";
        QTest::newRow("1234.567") << qint64(12345670) << "$1234.57"
                                  << "$1234.57";
        QTest::newRow("negative") << money(-5.5) << "-$05.50"
                                  << "-$05.50";
        QTest::newRow("negative large") << qint64(-12345678) << "-$1234.57"
                                        << "-$1234.57";
        QTest::newRow("half to even down") << qint64(1250) << "$00.12"
                                           << "$00.12";
        QTest::newRow("half to even up") << qint64(1350) << "$00.14"
                                         << "$00.14";
        QTest::newRow("tiny negative") << qint64(-40) << "$00.00"
                                       << "$00.00";
        QTest::newRow("no grouping") << money(12345678.9) << "$12345678.90"
                                     << "$12345678.90";
        QTest::newRow("most negative")
            << std::numeric_limits<qint64>::min() << "-$922337203685477.58"
            << "-$922337203685477.58";
    }

    void money_patterns()
    {
        QFETCH(qint64, amount);
        QFETCH(QString, row);
        QFETCH(QString, total);
        QCOMPARE(Money_Row_Text(amount), row);
        QCOMPARE(Money_Total_Text(amount), total);
    }

    void dates_are_english_and_zero_is_empty()
    {
        QCOMPARE(Format_Date(day(2003, 3, 5)), QStringLiteral("05-Mar-2003"));
        QCOMPARE(Format_Date(day(2004, 12, 7)), QStringLiteral("07-Dec-2004"));
        QCOMPARE(Format_Date(0), QString());
    }

    void totals_stop_at_the_range()
    {
        const Money top = std::numeric_limits<Money>::max();
        QCOMPARE(Money_Add(top - 1, 5), top);
        QCOMPARE(Money_Add(std::numeric_limits<Money>::min() + 1, -5),
                 std::numeric_limits<Money>::min());
        QCOMPARE(Money_Add(5, -7), Money(-2));
    }

    void select_unsold()
    {
        QCOMPARE(Select_Unsold(), 6);
        QCOMPARE(sel_refs(), QStringList({"R0", "R1", "R2", "R4", "R5", "R6", "R8"}));
        QVERIFY(Pointer_Is_Busy());

        G_Current_Only = true;
        QCOMPARE(Select_Unsold(), 3);
        QCOMPARE(sel_refs(), QStringList({"R0", "R4", "R5", "R8"}));

        // Copies: a change to the selection never reaches the collection.
        G_Sel[0].Fields[7] = "changed";
        QCOMPARE(G_Records[0].Fields[7], QStringLiteral("Zebra"));

        for (Item_Rec &r : G_Records)
            r.Sale_Date() = day(2020, 1, 1);
        QCOMPARE(Select_Unsold(), -1);
        QVERIFY(G_Sel.isEmpty());
    }

    void select_count_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("last");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("rose") << "rose" << 3 << QStringList({"B", "C"});
        QTest::newRow("upper") << "ROSE" << 3 << QStringList({"B", "C"});
        QTest::newRow("german sharp s") << "STRASSE" << 3 << QStringList({"D"});
        QTest::newRow("last limits") << "rose" << 1 << QStringList({"B"});
        QTest::newRow("last beyond") << "rose" << 9 << QStringList({"B", "C"});
        QTest::newRow("no match") << "tulip" << 3 << QStringList();
    }

    void select_count()
    {
        QFETCH(QString, text);
        QFETCH(int, last);
        QFETCH(QStringList, kept);
        G_Sel.clear();
        const char *fields[][2] = {
            {"A", ""}, {"B", "Red Roses"}, {"C", "PRIMROSE"}, {"D", "Straße"}};
        for (auto &f : fields) {
            Item_Rec r = rec(f[0], "");
            r.Fields[9] = QString::fromUtf8(f[1]);
            G_Sel << r;
        }
        G_Found_Recs = {rec("old", "")};
        QCOMPARE(Select_Count(last, 9, text), int(kept.size()) - 1);
        QCOMPARE(sel_refs(), kept);
        QCOMPARE(G_Found_Recs.size(), kept.size());
    }

    void select_traded()
    {
        QCOMPARE(Select_Traded(), 5);
        // Sold without a purchase date sorts first; R3 and R7 are not live.
        QCOMPARE(sel_refs(), QStringList({"R2", "R8", "R4", "R1", "R5", "R0"}));
        QCOMPARE(G_Kind, QStringLiteral("S"));
    }

    void select_on_loan_and_overdue()
    {
        QCOMPARE(Select_OnLoan(), 1);
        QCOMPARE(sel_refs(), QStringList({"R5", "R4"}));

        // R4 has no return date: always overdue; R6 is not on loan.
        QCOMPARE(Select_Overdue(day(2026, 12, 13)), 0);
        QCOMPARE(sel_refs(), QStringList({"R4"}));

        // A return date of today is overdue from the start of the day.
        G_Records[5].Return_Date() = day(2026, 12, 13);
        QCOMPARE(Select_Overdue(day(2026, 12, 13) + 0.01), 1);
        QCOMPARE(sel_refs(), QStringList({"R4", "R5"}));
        QCOMPARE(Select_Overdue(day(2026, 12, 13)), 0);

        for (Item_Rec &r : G_Records)
            r.On_Loan() = 0;
        QCOMPARE(Select_OnLoan(), -1);
        QCOMPARE(Select_Overdue(), -1);
    }

    void select_month_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("refs");
        QTest::addColumn<QStringList>("messages");
        const QString old = "old title";
        const QStringList march = {"R2", "R1", "R5", "R0"};
        QTest::newRow("3") << QStringList{"3", "2003"} << 4 << "Transactions for Mar-2003" << march
                           << QStringList();
        QTest::newRow("03 with blanks") << QStringList{" 03", "2003 "} << 4
                                        << "Transactions for Mar-2003" << march << QStringList();
        QTest::newRow("3.6 is April")
            << QStringList{"3.6", "2003"} << 0 << "Transactions for Apr-2003" << QStringList()
            << QStringList();
        QTest::newRow("year 03 is year 3")
            << QStringList{"3", "03"} << 0 << "Transactions for Mar-3" << QStringList()
            << QStringList();
        QTest::newRow("trailing text") << QStringList{"3x", "2003 AD"} << 4
                                       << "Transactions for Mar-2003" << march << QStringList();
        QTest::newRow("zero date is no month")
            << QStringList{"12", "1899"} << 0 << "Transactions for Dec-1899" << QStringList()
            << QStringList();
        for (const char *bad : {"0", "13", "12.5", "", "abc", "-3"})
            QTest::newRow(qPrintable(QStringLiteral("month '%1'").arg(bad)))
                << QStringList{QString::fromLatin1(bad)} << 0 << old << QStringList{"keep"}
                << QStringList{"Input must be between 01 and 12"};
        QTest::newRow("year asked again")
            << QStringList{"3", "abc", "4", "0", "4", "40000", "4", "2003"} << 4
            << "Transactions for Mar-2003" << march
            << QStringList{"Input must be numeric", "Input must be numeric",
                           "Input must be numeric"};
        QTest::newRow("year cancelled")
            << QStringList{"3", ""} << 0 << old << QStringList{"keep"} << QStringList();
    }

    void select_month()
    {
        QFETCH(QStringList, answers);
        QFETCH(int, result);
        QFETCH(QString, title);
        QFETCH(QStringList, refs);
        QFETCH(QStringList, messages);
        G_Report_Title = "old title";
        G_Sel = {rec("keep", "")};
        Fake_Form form;
        Msg_Script::Queue(answers);

        QCOMPARE(Select_Month(&form), result);
        QCOMPARE(G_Report_Title, title);
        QCOMPARE(sel_refs(), refs);
        QStringList shown;
        for (const auto &a : Msg_Script::Asked_List()) {
            if (a.icon < 0) {
                QVERIFY(a.text == "Please enter the Month\r\nFormat : 03 for March etc" ||
                        a.text == "Please enter the Year\r\nFormat : 2003 for 2003 etc");
            } else {
                QCOMPARE(a.icon, 0);
                QCOMPARE(a.layout, 1);
                shown << a.text;
            }
        }
        QCOMPARE(shown, messages);
        QCOMPARE(G_Kind, QStringLiteral("S"));
    }

    void sort_selection_kind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("refs");
        // Stamps: title, ten blanks, Fields(10); capitals before small letters.
        QTest::newRow("S") << "S" << QStringList({"R5", "R4", "R0", "R8"});
        QTest::newRow("K") << "K" << QStringList({"R5", "R4", "R0", "R8"});
        // Antiques: the title alone, the two Zebras keep their order.
        QTest::newRow("A") << "A" << QStringList({"R5", "R0", "R4", "R8"});
        QTest::newRow("P") << "P" << QStringList({"R0", "R4", "R5", "R8"});
        QTest::newRow("unknown") << "ADR" << QStringList({"R0", "R4", "R5", "R8"});
    }

    void sort_selection_kind()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, refs);
        G_Kind = kind;
        Fake_Form form;
        form.screen_title = "Bird"; // R5 on screen, not yet stored
        G_Cur_Rec = 5;
        QCOMPARE(Sort_Selection_Kind(&form), 3);
        QCOMPARE(form.saved, QList<int>({5}));
        QCOMPARE(sel_refs(), refs);
        QCOMPARE(G_Sel[refs.indexOf("R5")].Fields[7], QStringLiteral("Bird"));
    }

    void report_captions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("cells"); // column 1, column 2, heading 1, heading 2
        QTest::newRow("A") << "A" << QStringList{"f7", "f10", "Category", "Caption"};
        QTest::newRow("R") << "R" << QStringList{"f9", "f7", "Artist", "Title"};
        QTest::newRow("B") << "B" << QStringList{"f3", "f7", "Author", "Title"};
        QTest::newRow("C") << "C"
                           << QStringList{"f7 f10", "f3 f4", "Country & Value", "Cat & Cat No"};
        QTest::newRow("S") << "S"
                           << QStringList{"f7 f10", "f3 f4", "Country & Value", "Cat & Cat No"};
        QTest::newRow("N") << "N"
                           << QStringList{"f7 f10", "f15 f4", "Country & Value", "Cat & Cat No"};
        QTest::newRow("E") << "E" << QStringList{"f9", "f10", "Manufacturer", "Caption"};
        QTest::newRow("K") << "K" << QStringList{"f9", "f10", "Manufacturer", "Title"};
        QTest::newRow("M") << "M" << QStringList{"f12", "f10", "Maker", "Caption"};
        QTest::newRow("MY") << "MY" << QStringList{"f11", "f7", "Collection", "Title"};
        QTest::newRow("P") << "P" << QStringList{"f10", "f7", "Category", "Subject"};
        QTest::newRow("V") << "V" << QStringList{"f10", "f7", "Category", "Title"};
        QTest::newRow("other") << "X" << QStringList{"", "", "h1", "h2"};
    }

    void report_captions()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, cells);
        G_Kind = kind;
        G_Sel = {self_named(), self_named()};
        G_Sel_Last = 2; // one row more than the selection: left empty
        G_Table.Redim(2, 9);
        G_Col_Head[1] = "h1";
        G_Col_Head[2] = "h2";
        Report_Captions();
        QCOMPARE(QStringList({G_Table(1, 1), G_Table(1, 2), G_Col_Head[1], G_Col_Head[2]}), cells);
        QCOMPARE(table_row(2, 0, 9), QStringList(10));
        QCOMPARE(G_Table(0, 0), QString());

        // Kept as stored, blanks included.
        G_Sel[0].Fields[7] = " a ";
        G_Sel[0].Fields[10] = "";
        Report_Captions();
        if (kind == "S")
            QCOMPARE(G_Table(0, 1), QStringLiteral(" a  "));
    }

    void list_purchases()
    {
        QCOMPARE(Select_Traded(), 5);
        G_Sel_Last = 5;
        G_Table.Redim(20, 10);
        G_Table(19, 9) = "stale";
        Fake_Form form;
        List_Purchases(&form);

        QCOMPARE(G_Report_Kind, QStringLiteral("Accounts"));
        QCOMPARE(G_Table.Rows(), 6);
        QCOMPARE(G_Table.Cols(), 10);
        QCOMPARE(std::as_const(G_Table)(19, 9), QString());
        // R2: sold without purchase; R1: bought and sold; R0: the big amount.
        QCOMPARE(table_row(0, 0, 9), QStringList({"", "Mint 2d", " ", "", "", "$00.00", "",
                                                  "15-Mar-2003", "$12.00", ""}));
        QCOMPARE(table_row(3, 0, 9), QStringList({"", "apple 1d", " ", "", "10-Jan-2003", "$00.00",
                                                  "Buyer B", "20-Mar-2003", "-$05.50", ""}));
        QCOMPARE(table_row(5, 0, 9),
                 QStringList({"", "Zebra 10c", "SG 12", "Dealer A", "05-Mar-2003", "$1234.57", "",
                              "", "$00.00", ""}));
        QCOMPARE(heads(), QStringList({"Country & Value", "Cat & Cat No", "Purchased From", "Date",
                                       "At $", "Sold To", "Date", "At $", "", ""}));
        QCOMPARE(xs(), QList<int>({2, 16, 32, 47, 57, 66, 80, 90, 100, 100}));
        QVERIFY(!Pointer_Is_Busy()); // the preview puts the pointer back
    }

    void list_purchases_by_kind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("x2");
        for (auto [k, x] : {std::pair{"A", 11},
                            {"E", 11},
                            {"K", 11},
                            {"M", 11},
                            {"P", 11},
                            {"R", 13},
                            {"MY", 13},
                            {"B", 16},
                            {"S", 16},
                            {"C", 19},
                            {"N", 19},
                            {"V", 32},
                            {"X", 77}})
            QTest::newRow(k) << QString::fromLatin1(k) << x;
    }

    void list_purchases_by_kind()
    {
        QFETCH(QString, kind);
        QFETCH(int, x2);
        G_Kind = kind;
        G_Sel = {self_named()};
        G_Sel_Last = 0;
        G_Col_X[2] = 77;
        List_Purchases(nullptr);
        QCOMPARE(int(G_Col_X[2]), x2);
        if (kind == "V") {
            QCOMPARE(table_row(0, 1, 2), QStringList({"f7", ""}));
            QCOMPARE(heads().mid(0, 2), QStringList({"Title", ""}));
        }
    }

    void list_loans()
    {
        QCOMPARE(Select_OnLoan(), 1);
        G_Sel_Last = 1;
        List_Loans(nullptr);
        QCOMPARE(G_Report_Kind, QStringLiteral("Loans"));
        QCOMPARE(table_row(0, 0, 9), QStringList({"", "Crow ", "SG 77", "Friend", "01-Jan-2005",
                                                  "01-Jan-2100", "", "", "", ""}));
        QCOMPARE(table_row(1, 0, 9), QStringList({"", "Zebra 05c", "SG 5", "Museum", "01-Jun-2005",
                                                  "", "", "", "", ""}));
        QCOMPARE(heads(), QStringList({"Country & Value", "Cat & Cat No", "On Loan To",
                                       "Loan Commenced", "To Be Returned", "", "", "", "", ""}));
        QCOMPARE(xs(), QList<int>({2, 16, 40, 65, 82, 100, 100, 100, 100, 100}));
    }

    void list_loans_by_kind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("x2");
        for (auto [k, x] : {std::pair{"A", 11},
                            {"E", 11},
                            {"K", 11},
                            {"M", 11},
                            {"V", 11},
                            {"R", 13},
                            {"MY", 13},
                            {"P", 15},
                            {"B", 16},
                            {"S", 16},
                            {"N", 18},
                            {"C", 19}})
            QTest::newRow(k) << QString::fromLatin1(k) << x;
    }

    void list_loans_by_kind()
    {
        QFETCH(QString, kind);
        QFETCH(int, x2);
        G_Kind = kind;
        G_Sel = {self_named(), self_named()};
        G_Sel_Last = 1;
        List_Loans(nullptr);
        QCOMPARE(int(G_Col_X[2]), x2);
        if (kind == "V") {
            QCOMPARE(table_row(1, 1, 2), QStringList({"f7", "f10"}));
            QCOMPARE(heads().mid(0, 2), QStringList({"Title", "Category"}));
        }
    }

    void report_value()
    {
        Fake_Form form;
        form.screen_title = "Bird";
        G_Cur_Rec = 5;
        QCOMPARE(Report_Value(&form), 4);
        QCOMPARE(sel_refs(), QStringList({"R5", "R4", "R0", "R8"}));
        QCOMPARE(G_Sel_Last, 13);
        QCOMPARE(G_Kind, QStringLiteral("ACC"));
        QCOMPARE(G_Table.Rows(), 14);
        QCOMPARE(G_Table.Cols(), 11);

        QCOMPARE(table_row(0), QStringList({"", "Bird ", "SG 77", "Fair", "01-Mar-2003", "$20.25",
                                            "01-Jan-2006", "$30.00", "", "", ""}));
        QCOMPARE(table_row(1), QStringList({"", "Zebra 05c", "SG 5", "", "01-Feb-2002", "$10.00",
                                            "", "$00.00", "", "", ""}));
        QCOMPARE(table_row(2), QStringList({"", "Zebra 10c", "SG 12", "Dealer A", "05-Mar-2003",
                                            "$1234.57", "07-Mar-2004", "$07.00", "", "", ""}));
        QCOMPARE(table_row(3), QStringList({"", "apple 9", " ", "", "01-Jan-2001", "$01.00", "",
                                            "-$02.50", "", "", ""}));

        const QStringList empty(11);
        auto totals = [](const QString &c3, const QString &c4) {
            QStringList row(11);
            row[3] = c3;
            row[4] = c4;
            return row;
        };
        QCOMPARE(table_row(4), empty);
        QCOMPARE(table_row(5), empty);
        QCOMPARE(table_row(6), totals(k_stars, k_stars));
        QCOMPARE(table_row(7), empty);
        QCOMPARE(table_row(8), totals("No of Stamps", "4"));
        QCOMPARE(table_row(9), totals("Total Purchase Value", "$1265.82"));
        QCOMPARE(table_row(10), totals("Total Current Value", "$34.50"));
        QCOMPARE(table_row(11), empty);
        QCOMPARE(table_row(12), totals(k_stars, k_stars));
        QCOMPARE(table_row(13), empty);

        QCOMPARE(heads(), QStringList({"Country & Value", "Cat & Cat No", "Purchased From", "Date",
                                       "At $", "Current Date", "Value", "", "", ""}));
        QCOMPARE(xs(), QList<int>({1, 20, 37, 57, 67, 76, 90, 100, 100, 100}));
    }

    void report_value_by_kind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("x2");
        QTest::addColumn<int>("x3");
        QTest::addColumn<QString>("count");
        QTest::newRow("A") << "A" << 10 << 37 << "No of Antiques";
        QTest::newRow("K") << "K" << 10 << 37 << "No of Carnival Glass Items";
        QTest::newRow("M") << "M" << 10 << 37 << "No of Maps";
        QTest::newRow("R") << "R" << 12 << 37 << "No of Art Works";
        QTest::newRow("MY") << "MY" << 12 << 37 << "No of Items in My Collection";
        QTest::newRow("V") << "V" << 12 << 37 << "No of Videos";
        QTest::newRow("B") << "B" << 15 << 37 << "No of Books";
        QTest::newRow("E") << "E" << 15 << 40 << "No of Ceramics";
        QTest::newRow("C") << "C" << 22 << 37 << "No of Coins";
        QTest::newRow("N") << "N" << 18 << 37 << "No of Notes";
        QTest::newRow("P") << "P" << 18 << 42 << "No of Pictures";
        QTest::newRow("S") << "S" << 20 << 37 << "No of Stamps";
        QTest::newRow("other") << "X" << 77 << 37 << "";
    }

    void report_value_by_kind()
    {
        QFETCH(QString, kind);
        QFETCH(int, x2);
        QFETCH(int, x3);
        QFETCH(QString, count);
        G_Kind = kind;
        G_Records = {self_named()};
        G_Rec_Last = 0;
        G_Col_X[2] = 77;
        Fake_Form form;
        QCOMPARE(Report_Value(&form), 1);
        QCOMPARE(G_Sel_Last, 10);
        QCOMPARE(G_Table.Rows(), 11);
        QCOMPARE(int(G_Col_X[2]), x2);
        QCOMPARE(int(G_Col_X[3]), x3);
        QCOMPARE(G_Table(5, 3), count);
        QCOMPARE(G_Table(5, 4), QStringLiteral("1"));
        // No value date: empty date cell, the value still shown.
        QCOMPARE(G_Table(0, 6), QString());
        QCOMPARE(G_Table(0, 7), QStringLiteral("$00.00"));
    }

    void report_value_without_held_items()
    {
        for (Item_Rec &r : G_Records)
            r.Sale_Date() = day(2020, 1, 1);
        G_Table.Redim(2, 2);
        G_Table(1, 1) = "earlier";
        Fake_Form form;
        QCOMPARE(Report_Value(&form), -1);
        QCOMPARE(G_Sel_Last, -1);
        QCOMPARE(G_Table(1, 1), QStringLiteral("earlier"));
        QCOMPARE(G_Kind, QStringLiteral("S"));
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
        QCOMPARE(Msg_Script::Asked_List()[0].text, QStringLiteral("No Records found"));
        QCOMPARE(Msg_Script::Asked_List()[0].icon, 1);
        QCOMPARE(Msg_Script::Asked_List()[0].layout, 1);
        QVERIFY(!Pointer_Is_Busy());
    }

    void sum_values()
    {
        Fake_Form form;
        G_Cur_Rec = 2;
        Sum_Values(&form);
        QCOMPARE(form.saved, QList<int>({2}));
        QCOMPARE(G_Report_Kind, QStringLiteral("Summs"));
        QCOMPARE(G_Sum_Held, 4);   // R0 R4 R5 R8
        QCOMPARE(G_Sum_Bought, 5); // and R1
        QCOMPARE(G_Sum_Sold, 2);   // R1 R2
        QCOMPARE(G_Sum_Cost, Money(12658178));
        QCOMPARE(G_Sum_Sales, money(6.5));
        QCOMPARE(G_Sum_Value, money(34.5));
        QVERIFY(Msg_Script::Asked_List().isEmpty());
    }

    void sum_values_edges_data()
    {
        QTest::addColumn<double>("purchase");
        QTest::addColumn<double>("sale");
        QTest::addColumn<QList<int>>("counts"); // held, bought, sold
        QTest::newRow("bought and sold")
            << day(2001, 1, 1) << day(2002, 1, 1) << QList<int>{0, 1, 1};
        QTest::newRow("sold only") << 0.0 << day(2002, 1, 1) << QList<int>{0, 0, 1};
        QTest::newRow("neither") << 0.0 << 0.0 << QList<int>{0, 0, 0};
        QTest::newRow("negative purchase") << -5.0 << 0.0 << QList<int>{0, 0, 0};
        QTest::newRow("negative sale") << day(2001, 1, 1) << -3.0 << QList<int>{0, 1, 0};
    }

    void sum_values_edges()
    {
        QFETCH(double, purchase);
        QFETCH(double, sale);
        QFETCH(QList<int>, counts);
        Item_Rec r = rec("only", "x");
        r.Purchase_Date() = purchase;
        r.Sale_Date() = sale;
        r.Purchase_Price() = money(3);
        r.Sale_Price() = money(4);
        r.Current_Value() = money(5);
        G_Records = {r};
        G_Rec_Last = 0; // one record is enough for a summary
        Fake_Form form;
        Sum_Values(&form);
        QCOMPARE(QList<int>({G_Sum_Held, G_Sum_Bought, G_Sum_Sold}), counts);
        QCOMPARE(G_Sum_Cost, counts[1] ? money(3) : 0);
        QCOMPARE(G_Sum_Sales, counts[2] ? money(4) : 0);
        QCOMPARE(G_Sum_Value, counts[0] ? money(5) : 0);
        QCOMPARE(G_Report_Kind, QStringLiteral("Summs"));
    }

    void sum_values_of_an_empty_collection()
    {
        G_Records.clear();
        G_Rec_Last = -1;
        G_Sum_Held = 9;
        Fake_Form form;
        Sum_Values(&form);
        QCOMPARE(Asked_Texts(), QStringList({"No Records Found"}));
        QCOMPARE(Msg_Script::Asked_List()[0].icon, 0);
        QCOMPARE(Msg_Script::Asked_List()[0].layout, 1);
        QCOMPARE(G_Sum_Held, 9);
        QCOMPARE(G_Report_Kind, QString());
    }

    void insurance_all()
    {
        Fake_Form form;
        G_Cur_Rec = 5;
        form.screen_title = "Bird";
        QCOMPARE(Report_Insurance(&form, 1), 4);
        QCOMPARE(sel_refs(), QStringList({"R5", "R4", "R0", "R8"}));
        QCOMPARE(G_Sel_Last, 13);
        QCOMPARE(G_Kind, QStringLiteral("S"));
        QCOMPARE(table_row(0), QStringList({"", "Bird", "SG 77", "", "acme ins", "01-Jan-2006",
                                            "$30.00", "02-Jan-2006", "$40.00", "", ""}));
        // "Nobody" with blanks around reads as no insurer; in capitals it is shown.
        QCOMPARE(table_row(1),
                 QStringList({"", "Zebra", "SG 5", "05c", "", "", "$00.00", "", "$00.00", "", ""}));
        QCOMPARE(table_row(2),
                 QStringList({"", "Zebra", "SG 12", "10c", " ACME Ins ", "07-Mar-2004", "$07.00",
                              "01-Apr-2004", "$100.00", "", ""}));
        QCOMPARE(table_row(3, 4, 4), QStringList({"NOBODY"}));
        QCOMPARE(table_row(8, 3, 4), QStringList({"No of Stamps", "4"}));
        QCOMPARE(table_row(9, 3, 4), QStringList({"Total Current Value", "$34.50"}));
        QCOMPARE(table_row(10, 3, 4), QStringList({"Total Insured Value", "$140.00"}));
        QCOMPARE(table_row(6, 3, 4), QStringList({k_stars, k_stars}));
        QCOMPARE(table_row(12, 3, 4), QStringList({k_stars, k_stars}));
        QCOMPARE(heads(),
                 QStringList({"Country", "Cat & No", "Denomination", "Insurer", "Current Date",
                              "Current Value", "Insured Date", "Insured Value", "", ""}));
        QCOMPARE(xs(), QList<int>({2, 11, 21, 46, 60, 70, 80, 90, 99, 0}));
    }

    void insurance_of_one_insurer()
    {
        Fake_Form form;
        G_Answer = " acme INS"; // matches " ACME Ins " and "acme ins", not the deleted ones
        QCOMPARE(Report_Insurance(&form, 2), 2);
        QCOMPARE(G_Report_Title, QStringLiteral("Insured By  acme INS"));
        QCOMPARE(sel_refs(), QStringList({"R5", "R0"}));
        QCOMPARE(G_Sel_Last, 11);
        QCOMPARE(table_row(0), QStringList({"", "Crow", "SG 77", "", "01-Jan-2006", "$30.00",
                                            "02-Jan-2006", "$40.00", "", "", ""}));
        QCOMPARE(table_row(7, 3, 4), QStringList({"Total Current Value", "$37.00"}));
        QCOMPARE(table_row(8, 3, 4), QStringList({"Total Insured Value", "$140.00"}));
        QCOMPARE(heads().mid(3), QStringList({"Current Date", "Current Value", "Insured Date",
                                              "Insured Value", "", "", ""}));
        QCOMPARE(xs(), QList<int>({2, 13, 27, 53, 64, 78, 87, 99, 0, 0}));

        // No match: the message, -1, the table as it was; the title is already set.
        G_Answer = "Lloyds";
        QCOMPARE(Report_Insurance(&form, 2), -1);
        QCOMPARE(G_Sel_Last, -1);
        QCOMPARE(G_Report_Title, QStringLiteral("Insured By Lloyds"));
        QCOMPARE(G_Table(7, 3), QStringLiteral("Total Current Value"));
        QCOMPARE(Asked_Texts(), QStringList({"No Records found"}));
    }

    void insurance_with_empty_name_lists_the_uninsured()
    {
        G_Records[8].Insured_By() = "   ";
        G_Records[4].Insured_By() = "";
        Fake_Form form;
        G_Answer = "";
        QCOMPARE(Report_Insurance(&form, 2), 2);
        QCOMPARE(sel_refs(), QStringList({"R4", "R8"}));
    }

    void insurance_by_kind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("cells"); // columns 1-3 then headings 1-3
        QTest::addColumn<QList<int>>("x");
        const QList<int> all = {2, 11, 21, 46, 60, 70, 80, 90, 99, 0};
        const QList<int> one = {2, 13, 27, 53, 64, 78, 87, 99, 0, 0};
        QTest::newRow("A") << "A" << 1
                           << QStringList{"f7", "f12", "f10", "Category", "Maker", "Caption"}
                           << all;
        QTest::newRow("M") << "M" << 2
                           << QStringList{"f7", "f12", "f10", "Category", "Maker", "Caption"}
                           << one;
        QTest::newRow("E") << "E" << 1
                           << QStringList{"f3", "f4", "f10", "Category", "Item", "Caption"} << all;
        QTest::newRow("K") << "K" << 1
                           << QStringList{"f9", "f4", "f10", "Manufacturer", "Logo", "Title"}
                           << all;
        QTest::newRow("R") << "R" << 1
                           << QStringList{"f11", "f9", "f7", "Collection", "Artist", "Title"}
                           << all;
        QTest::newRow("MY") << "MY" << 1
                            << QStringList{"f10", "f9", "f7", "Label 2", "Label 1", "Title"} << all;
        QTest::newRow("B") << "B" << 1
                           << QStringList{"f4", "f3", "f7", "Publisher", "Author", "Title"} << all;
        QTest::newRow("C 1") << "C" << 1 << QStringList{"f7",      "f3 f4",    "f10",
                                                        "Country", "Cat & No", "Denomination"}
                             << QList<int>{2, 18, 32, 46, 60, 70, 80, 90, 99, 0};
        QTest::newRow("C 2") << "C" << 2 << QStringList{"f7",      "f3 f4",    "f10",
                                                        "Country", "Cat & No", "Denomination"}
                             << QList<int>{2, 18, 32, 53, 64, 78, 87, 99, 0, 0};
        QTest::newRow("N") << "N" << 1 << QStringList{"f7",      "f15 f4",   "f10",
                                                      "Country", "Cat & No", "Denomination"}
                           << all;
        QTest::newRow("P 1") << "P" << 1
                             << QStringList{"f10", "f7", "f3", "Category", "Subject", "Date"}
                             << QList<int>{2, 20, 35, 50, 60, 70, 80, 90, 99, 0};
        QTest::newRow("P 2") << "P" << 2
                             << QStringList{"f10", "f7", "f3", "Category", "Subject", "Date"}
                             << QList<int>{2, 20, 45, 60, 70, 80, 90, 99, 99, 0};
        QTest::newRow("V 1") << "V" << 1
                             << QStringList{"f10", "f7", "DVD", "Category", "Title", "Medium"}
                             << QList<int>{2, 11, 32, 46, 60, 70, 80, 90, 99, 0};
        QTest::newRow("V 2") << "V" << 2
                             << QStringList{"f10", "f7", "DVD", "Category", "Title", "Medium"}
                             << QList<int>{2, 13, 32, 53, 64, 78, 87, 99, 0, 0};
        QTest::newRow("other") << "X" << 1 << QStringList{"", "", "", "h1", "h2", "h3"} << all;
    }

    void insurance_by_kind()
    {
        QFETCH(QString, kind);
        QFETCH(int, mode);
        QFETCH(QStringList, cells);
        QFETCH(QList<int>, x);
        G_Kind = kind;
        G_Records = {self_named(1)};
        G_Records[0].Fields[43] = "f43";
        G_Rec_Last = 0;
        G_Answer = "F43";
        G_Col_Head[1] = "h1";
        G_Col_Head[2] = "h2";
        G_Col_Head[3] = "h3";
        Fake_Form form;
        QCOMPARE(Report_Insurance(&form, mode), 1);
        QCOMPARE(table_row(0, 1, 3) + heads().mid(0, 3), cells);
        QCOMPARE(xs(), x);
        QCOMPARE(G_Table(5, 3),
                 kind == "V" ? QStringLiteral("No of Items") : Item_Count_Caption(kind));
    }

    void insurance_media_words()
    {
        G_Kind = "V";
        const QStringList words = {"Video", "DVD", "Music", "Other", "MP3", "", ""};
        const int media[] = {0, 1, 2, 3, 4, 7, -1};
        G_Records.clear();
        for (int m : media) {
            G_Records << self_named(m);
            G_Records.last().Fields[7] = QStringLiteral("t%1").arg(m + 5);
        }
        G_Rec_Last = int(G_Records.size()) - 1;
        Fake_Form form;
        QCOMPARE(Report_Insurance(&form, 1), 7);
        QStringList shown;
        for (int r = 0; r <= 6; ++r)
            shown << G_Table(r, 3);
        // By title in character order: t12 (kind 7) and t4 (kind -1) first.
        QCOMPARE(shown, QStringList({"", "", "Video", "DVD", "Music", "Other", "MP3"}));
    }

    void insurance_free_form_captions()
    {
        settings::setValue("MyForm", "2", "Maker's mark");
        settings::setValue("MyForm", "1", "Pattern");
        G_Kind = "MY";
        G_Records = {self_named()};
        G_Rec_Last = 0;
        Fake_Form form;
        QCOMPARE(Report_Insurance(&form, 1), 1);
        QCOMPARE(heads().mid(0, 3), QStringList({"Maker's mark", "Pattern", "Title"}));
        settings::remove("MyForm", "2");
        settings::remove("MyForm", "1");
    }

    void photos_of_one_insurer_keep_file_order()
    {
        G_Kind = "P";
        G_Records = {rec("p0", "b"), rec("p1", "a"), rec("p2", "c")};
        for (Item_Rec &r : G_Records) {
            r.Purchase_Date() = day(2001, 1, 1);
            r.Insured_By() = "Acme";
        }
        G_Rec_Last = 2;
        G_Answer = "acme";
        Fake_Form form;
        QCOMPARE(Report_Insurance(&form, 2), 3);
        QCOMPARE(sel_refs(), QStringList({"p0", "p1", "p2"}));
    }

    void ask_insurer_name_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("go_on");
        QTest::addColumn<QString>("answer");
        QTest::newRow("lower") << "acme" << true << "Acme";
        QTest::newRow("capital") << "Acme" << true << "Acme";
        QTest::newRow("accented") << QString::fromUtf8("ørsted") << true
                                  << QString::fromUtf8("Ørsted");
        QTest::newRow("not a letter") << "{x}" << true << "{x}";
        QTest::newRow("digit") << "3m" << true << "3m";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("blanks") << "   " << false << "   ";
    }

    void ask_insurer_name()
    {
        QFETCH(QString, typed);
        QFETCH(bool, go_on);
        QFETCH(QString, answer);
        Msg_Script::Queue({typed});
        QCOMPARE(Ask_Insurer_Name(nullptr), go_on);
        QCOMPARE(G_Answer, answer);
        QCOMPARE(Asked_Texts(), QStringList({"Please input the full name of the Insurance Co"}));
    }
};

TAVRO_TEST_MAIN(Tst_Report_Tables)
#include "tst_report_tables.moc"
