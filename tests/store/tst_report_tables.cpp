// The report selections and the accounts tables, built by the store's pure
// functions from one fixture collection in a German locale (comma decimals,
// German month names): every text must come out the same as anywhere else.

#include "report_fixture.h"
#include "test_env.h"
#include "test_files.h"

#include "platform/busy_pointer.h"
#include "platform/settings.h"
#include "store/insurance_report.h"
#include "store/money_text.h"
#include "store/report_select.h"
#include "store/report_tables.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/store_state.h"

using namespace report_fixture;

namespace {

// Built during static initialisation, so its constructor has run before main starts and before a
// test can ask for a locale.
const German_Environment g_german_environment;

// The default range covers the eleven columns of the value and insurance tables; tests of the
// ten-column tables pass 9 as the last column. The qualified name is needed to reach the fixture's
// function, which this one hides.
QStringList table_row(const Report_Table &t, int row, int first = 0, int last = 10)
{
    return report_fixture::table_row(t.cells, row, first, last);
}

// The list starts with head[1], so its entry 0 is the heading of column 1; column 0 has no entry.
QStringList heads(const Report_Table &t)
{
    return report_fixture::heads(t.columns.head);
}

// Starts with x[1] in the same way: the second entry of the list is the x[2] that the tests by
// kind check.
QList<int> xs(const Report_Table &t)
{
    return report_fixture::xs(t.columns.x);
}

} // namespace

// The fixture records R0 to R8 are loaded anew for each test. The select functions return the
// index of the last record kept, so -1 means none, and the table functions turn such a list into
// cells, headings and column positions. The tests compare whole rows, so a shifted column or a
// text formatted by the locale shows up at once.
class Tst_Report_Tables : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all other tests. If the German locale did not take effect the whole run
    // fails here, since the later checks would pass without proving anything.
    void initTestCase()
    {
        Use_German_Locale();
        // The test only means something where the locale would differ.
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
        // March is the month whose German short name differs from the English one, and the
        // fixture's dates use it.
        QVERIFY(QLocale().monthName(3, QLocale::ShortFormat) != QStringLiteral("Mar"));
    }

    // The order counts: the reset has to come before the fixture is loaded, or it would wipe the
    // records.
    void init()
    {
        Reset_Globals();
        // Puts the pointer back to normal, so that the busy check in select_unsold sees what that
        // selection did and not what an earlier test left behind.
        Normal_Pointer();
        load_fixture();
    }

    // Amounts are whole numbers of ten-thousandths, so 12345678 is 1234.5678. The text has two
    // decimals, at least two digits before the point, and a minus in front of the dollar sign.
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
        // 1250 is 0.125, exactly between 0.12 and 0.13, and goes to the even 0.12. The next row is
        // 0.135 and goes to the even 0.14. Ordinary rounding up would give 0.13 in the first case.
        QTest::newRow("half to even down") << qint64(1250) << "$00.12"
                                           << "$00.12";
        QTest::newRow("half to even up") << qint64(1350) << "$00.14"
                                         << "$00.14";
        // -40 is -0.004, which rounds to zero; the minus must disappear with it.
        QTest::newRow("tiny negative") << qint64(-40) << "$00.00"
                                       << "$00.00";
        QTest::newRow("no grouping") << money(12345678.9) << "$12345678.90"
                                     << "$12345678.90";
        // The lowest qint64 has no positive counterpart, so a formatter that simply negates the
        // amount would overflow on this row.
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

    // The month names must be English even under the German locale, and a date of 0 means that
    // none was entered.
    void dates_are_english_and_zero_is_empty()
    {
        QCOMPARE(Format_Date(day(2003, 3, 5)), QStringLiteral("05-Mar-2003"));
        QCOMPARE(Format_Date(day(2004, 12, 7)), QStringLiteral("07-Dec-2004"));
        QCOMPARE(Format_Date(0), QString());
    }

    // Adding past either end of the 64-bit range must stop at the limit. A plain + would be signed
    // overflow, which is undefined in C++ and in practice often turns a huge total negative.
    void totals_stop_at_the_range()
    {
        const Money top = std::numeric_limits<Money>::max();
        QCOMPARE(Money_Add(top - 1, 5), top);
        QCOMPARE(Money_Add(std::numeric_limits<Money>::min() + 1, -5),
                 std::numeric_limits<Money>::min());
        QCOMPARE(Money_Add(5, -7), Money(-2));
    }

    // Seven records are kept, so the result is 6, their last index. R3 and R7 are left out.
    void select_unsold()
    {
        QCOMPARE(Select_Unsold(), 6);
        QCOMPARE(sel_refs(), QStringList({"R0", "R1", "R2", "R4", "R5", "R6", "R8"}));
        // The selection leaves the pointer busy when it returns; setting it back is up to the
        // caller.
        QVERIFY(Pointer_Is_Busy());

        // With this flag set the selection narrows further and R1, R2 and R6 drop out as well.
        G_Current_Only = true;
        QCOMPARE(Select_Unsold(), 3);
        QCOMPARE(sel_refs(), QStringList({"R0", "R4", "R5", "R8"}));

        // Copies: a change to the selection never reaches the collection.
        G_Sel[0].Fields[7] = "changed";
        QCOMPARE(G_Records[0].Fields[7], QStringLiteral("Zebra"));

        // Once every record has a sale date nothing is left to select; the result is -1 and the
        // old selection must be gone too, not left standing.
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
        // One letter in the stored word stands against two in the search text. Comparing letter by
        // letter without regard to case would miss it; converting both to upper case turns the
        // sharp s into SS.
        QTest::newRow("german sharp s") << "STRASSE" << 3 << QStringList({"D"});
        // The last index is inclusive: 1 looks at A and B, so C is not found although it matches.
        QTest::newRow("last limits") << "rose" << 1 << QStringList({"B"});
        // An index past the end of the list is cut back to the last record and must not read
        // beyond it.
        QTest::newRow("last beyond") << "rose" << 9 << QStringList({"B", "C"});
        QTest::newRow("no match") << "tulip" << 3 << QStringList();
    }

    // Select_Count narrows G_Sel in place, so the test builds its own selection of four records
    // and puts the text to search in field 9.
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
        // A leftover from an earlier search, which must be replaced and not added to, even when
        // nothing matches.
        G_Found_Recs = {rec("old", "")};
        // Two hits give 1 and no hit gives -1, the same last-index rule as in the other
        // selections.
        QCOMPARE(Select_Count(last, 9, text), int(kept.size()) - 1);
        QCOMPARE(sel_refs(), kept);
        QCOMPARE(G_Found_Recs.size(), kept.size());
    }

    void select_traded()
    {
        // Six records in order of purchase date. A missing date is 0 and so comes before every
        // real one.
        QCOMPARE(Select_Traded(), 5);
        // Sold without a purchase date sorts first; R3 and R7 are not live.
        QCOMPARE(sel_refs(), QStringList({"R2", "R8", "R4", "R1", "R5", "R0"}));
        QCOMPARE(G_Kind, QStringLiteral("S"));
    }

    void select_on_loan_and_overdue()
    {
        // R5 comes before R4, so the list is sorted and not in file order.
        QCOMPARE(Select_OnLoan(), 1);
        QCOMPARE(sel_refs(), QStringList({"R5", "R4"}));

        // R4 has no return date: always overdue; R6 is not on loan.
        QCOMPARE(Select_Overdue(day(2026, 12, 13)), 0);
        QCOMPARE(sel_refs(), QStringList({"R4"}));

        // A return date of today is overdue from the start of the day.
        G_Records[5].Return_Date() = day(2026, 12, 13);
        // Dates are day numbers with the time as a fraction. The return date means the start of
        // its day, so 0.01 of a day later it is overdue, while at exactly that moment, in the
        // check further down, it is not yet.
        QCOMPARE(Select_Overdue(day(2026, 12, 13) + 0.01), 1);
        QCOMPARE(sel_refs(), QStringList({"R4", "R5"}));
        QCOMPARE(Select_Overdue(day(2026, 12, 13)), 0);

        for (Item_Rec &r : G_Records)
            r.On_Loan() = 0;
        QCOMPARE(Select_OnLoan(), -1);
        // Called without a date this time; with nothing on loan the result is -1 whatever the day.
        QCOMPARE(Select_Overdue(), -1);
    }

    void report_captions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("cells"); // column 1, column 2, heading 1, heading 2
        QTest::newRow("A") << "A" << QStringList{"f7", "f10", "Category", "Caption"};
        QTest::newRow("R") << "R" << QStringList{"f9", "f7", "Artist", "Title"};
        QTest::newRow("B") << "B" << QStringList{"f3", "f7", "Author", "Title"};
        // Two fields in one cell are joined by a single blank, here field 7 with field 10 and
        // field 3 with field 4.
        QTest::newRow("C") << "C"
                           << QStringList{"f7 f10", "f3 f4", "Country & Value", "Cat & Cat No"};
        QTest::newRow("S") << "S"
                           << QStringList{"f7 f10", "f3 f4", "Country & Value", "Cat & Cat No"};
        // Notes differ from coins and stamps in the second cell alone, which begins with field 15
        // in place of field 3.
        QTest::newRow("N") << "N"
                           << QStringList{"f7 f10", "f15 f4", "Country & Value", "Cat & Cat No"};
        QTest::newRow("E") << "E" << QStringList{"f9", "f10", "Manufacturer", "Caption"};
        QTest::newRow("K") << "K" << QStringList{"f9", "f10", "Manufacturer", "Title"};
        QTest::newRow("M") << "M" << QStringList{"f12", "f10", "Maker", "Caption"};
        QTest::newRow("MY") << "MY" << QStringList{"f11", "f7", "Collection", "Title"};
        QTest::newRow("P") << "P" << QStringList{"f10", "f7", "Category", "Subject"};
        QTest::newRow("V") << "V" << QStringList{"f10", "f7", "Category", "Title"};
        // An unknown kind writes no cells and leaves the headings that the caller had set.
        QTest::newRow("other") << "X" << QStringList{"", "", "h1", "h2"};
    }

    // Each field of a self_named record holds its own number as text, f7 in field 7, so a cell
    // shows directly which field it was taken from.
    void report_captions()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, cells);
        QList<Item_Rec> sel = {self_named(), self_named()};
        Report_Table t;
        // Redim takes the highest row and column index, so rows 0 to 2 and columns 0 to 9 exist.
        t.cells.Redim(2, 9);
        t.columns.head[1] = "h1";
        t.columns.head[2] = "h2";
        Report_Captions(t, sel, 2, kind); // one row more than the selection: left empty
        QCOMPARE(QStringList({t.cells(1, 1), t.cells(1, 2), t.columns.head[1], t.columns.head[2]}),
                 cells);
        QCOMPARE(table_row(t, 2, 0, 9), QStringList(10));
        QCOMPARE(t.cells(0, 0), QString());

        // Kept as stored, blanks included.
        sel[0].Fields[7] = " a ";
        sel[0].Fields[10] = "";
        Report_Captions(t, sel, 2, kind);
        if (kind == "S")
            QCOMPARE(t.cells(0, 1), QStringLiteral(" a  "));
    }

    // Checks the finished table for rows with and without a purchase, with a negative price and
    // with a large one. The 5 passed in is the last index of the six traded records.
    void purchases_table()
    {
        const QList<Item_Rec> traded = Traded_Records(G_Records, G_Rec_Last);
        const Report_Table t = Purchases_Table(traded, 5, "S", {});

        QCOMPARE(t.cells.Rows(), 6);
        // The third cell is a single blank because both catalogue fields are empty and the joining
        // blank remains. A missing date gives an empty cell, but a missing price still reads
        // $00.00.
        QCOMPARE(t.cells.Cols(), 10);
        // R2: sold without purchase; R1: bought and sold; R0: the big amount.
        QCOMPARE(table_row(t, 0, 0, 9), QStringList({"", "Mint 2d", " ", "", "", "$00.00", "",
                                                     "15-Mar-2003", "$12.00", ""}));
        QCOMPARE(table_row(t, 3, 0, 9),
                 QStringList({"", "apple 1d", " ", "", "10-Jan-2003", "$00.00", "Buyer B",
                              "20-Mar-2003", "-$05.50", ""}));
        QCOMPARE(table_row(t, 5, 0, 9),
                 QStringList({"", "Zebra 10c", "SG 12", "Dealer A", "05-Mar-2003", "$1234.57", "",
                              "", "$00.00", ""}));
        QCOMPARE(heads(t), QStringList({"Country & Value", "Cat & Cat No", "Purchased From", "Date",
                                        "At $", "Sold To", "Date", "At $", "", ""}));
        // Positions rise from left to right, and the columns without a heading are all pushed to
        // 100.
        QCOMPARE(xs(t), QList<int>({2, 16, 32, 47, 57, 66, 80, 90, 100, 100}));
    }

    // Lists where column 2 starts for each kind. The last row is an unknown kind, which must keep
    // the 77 passed in.
    void purchases_table_by_kind_data()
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

    void purchases_table_by_kind()
    {
        QFETCH(QString, kind);
        QFETCH(int, x2);
        // The columns from the caller are the starting point of the table, and 77 is a value that
        // no known kind sets, so it shows up when x[2] was left alone.
        Report_Columns before;
        before.x[2] = 77;
        const Report_Table t = Purchases_Table({self_named()}, 0, kind, before);
        QCOMPARE(int(t.columns.x[2]), x2);
        // A video uses one column for its title and leaves the second empty, cell and heading
        // alike, which is why its column 2 starts as far right as 32.
        if (kind == "V") {
            QCOMPARE(table_row(t, 0, 1, 2), QStringList({"f7", ""}));
            QCOMPARE(heads(t).mid(0, 2), QStringList({"Title", ""}));
        }
    }

    // The two loans come in the order R5, R4. R4 has no return date, so its cell stays empty, and
    // the columns after the fifth are unused.
    void loans_table()
    {
        const QList<Item_Rec> on_loan = On_Loan_Records(G_Records, G_Rec_Last);
        const Report_Table t = Loans_Table(on_loan, 1, "S", {});
        // "Crow " ends in a blank because its second field is empty and the joining blank is
        // written anyway.
        QCOMPARE(table_row(t, 0, 0, 9), QStringList({"", "Crow ", "SG 77", "Friend", "01-Jan-2005",
                                                     "01-Jan-2100", "", "", "", ""}));
        QCOMPARE(table_row(t, 1, 0, 9), QStringList({"", "Zebra 05c", "SG 5", "Museum",
                                                     "01-Jun-2005", "", "", "", "", ""}));
        QCOMPARE(heads(t), QStringList({"Country & Value", "Cat & Cat No", "On Loan To",
                                        "Loan Commenced", "To Be Returned", "", "", "", "", ""}));
        QCOMPARE(xs(t), QList<int>({2, 16, 40, 65, 82, 100, 100, 100, 100, 100}));
    }

    // Some positions differ from the purchases table: videos start at 11 and not 32, pictures at
    // 15 and not 11, notes at 18 and not 19.
    void loans_table_by_kind_data()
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

    void loans_table_by_kind()
    {
        QFETCH(QString, kind);
        QFETCH(int, x2);
        const Report_Table t = Loans_Table({self_named(), self_named()}, 1, kind, {});
        QCOMPARE(int(t.columns.x[2]), x2);
        // Here the video row does fill its second column, with the category, unlike in the
        // purchases table.
        if (kind == "V") {
            QCOMPARE(table_row(t, 1, 1, 2), QStringList({"f7", "f10"}));
            QCOMPARE(heads(t).mid(0, 2), QStringList({"Title", "Category"}));
        }
    }

    void value_table()
    {
        G_Records[5].Fields[7] = "Bird"; // R5's screen, stored
        // Sorted by character order, so capitals come first and "apple" follows "Zebra". The key
        // goes on past the title: R4 with 05c stands before R0 with 10c, although R0 comes first
        // in the file.
        const QList<Item_Rec> held = Held_By_Title_Key(G_Records, G_Rec_Last, "S");
        QCOMPARE(sel_refs(held), QStringList({"R5", "R4", "R0", "R8"}));
        const Report_Table t = Value_Table(held, "S", {});
        // Four records and ten closing rows make fourteen: two blank, stars, blank, the count, two
        // totals, blank, stars, blank.
        QCOMPARE(t.cells.Rows(), 14);
        QCOMPARE(t.cells.Cols(), 11);

        QCOMPARE(table_row(t, 0), QStringList({"", "Bird ", "SG 77", "Fair", "01-Mar-2003",
                                               "$20.25", "01-Jan-2006", "$30.00", "", "", ""}));
        QCOMPARE(table_row(t, 1), QStringList({"", "Zebra 05c", "SG 5", "", "01-Feb-2002", "$10.00",
                                               "", "$00.00", "", "", ""}));
        QCOMPARE(table_row(t, 2), QStringList({"", "Zebra 10c", "SG 12", "Dealer A", "05-Mar-2003",
                                               "$1234.57", "07-Mar-2004", "$07.00", "", "", ""}));
        // No value date, yet the negative value is shown and also goes into the total below.
        QCOMPARE(table_row(t, 3), QStringList({"", "apple 9", " ", "", "01-Jan-2001", "$01.00", "",
                                               "-$02.50", "", "", ""}));

        const QStringList empty(11);
        // Builds the expected text of a closing row, in which just columns 3 and 4 are filled.
        auto totals = [](const QString &c3, const QString &c4) {
            QStringList row(11);
            row[3] = c3;
            row[4] = c4;
            return row;
        };
        QCOMPARE(table_row(t, 4), empty);
        QCOMPARE(table_row(t, 5), empty);
        QCOMPARE(table_row(t, 6), totals(k_stars, k_stars));
        QCOMPARE(table_row(t, 7), empty);
        QCOMPARE(table_row(t, 8), totals("No of Stamps", "4"));
        // 20.25 + 10.00 + 1234.57 + 1.00 = 1265.82, the purchase prices of the four rows above.
        QCOMPARE(table_row(t, 9), totals("Total Purchase Value", "$1265.82"));
        // 30.00 + 0.00 + 7.00 - 2.50 = 34.50, so a negative value lowers the sum.
        QCOMPARE(table_row(t, 10), totals("Total Current Value", "$34.50"));
        QCOMPARE(table_row(t, 11), empty);
        QCOMPARE(table_row(t, 12), totals(k_stars, k_stars));
        QCOMPARE(table_row(t, 13), empty);

        QCOMPARE(heads(t), QStringList({"Country & Value", "Cat & Cat No", "Purchased From", "Date",
                                        "At $", "Current Date", "Value", "", "", ""}));
        QCOMPARE(xs(t), QList<int>({1, 20, 37, 57, 67, 76, 90, 100, 100, 100}));
    }

    // Besides column 2, also column 3 and the wording of the count depend on the kind. An unknown
    // kind keeps the 77 from the caller and has an empty caption.
    void value_table_by_kind_data()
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

    void value_table_by_kind()
    {
        QFETCH(QString, kind);
        QFETCH(int, x2);
        QFETCH(int, x3);
        QFETCH(QString, count);
        const QList<Item_Rec> held = Held_By_Title_Key({self_named()}, 0, kind);
        QCOMPARE(held.size(), 1);
        Report_Columns before;
        before.x[2] = 77;
        const Report_Table t = Value_Table(held, kind, before);
        // With one record in row 0 the ten closing rows end at index 10.
        QCOMPARE(t.cells.Rows() - 1, 10); // the last row the report names
        QCOMPARE(t.cells.Rows(), 11);
        QCOMPARE(int(t.columns.x[2]), x2);
        QCOMPARE(int(t.columns.x[3]), x3);
        // The count stands four rows after the last record's successor at most simply put in row n
        // + 4: row 5 for one record, row 8 for the four in value_table.
        QCOMPARE(t.cells(5, 3), count);
        QCOMPARE(t.cells(5, 4), QStringLiteral("1"));
        // No value date: empty date cell, the value still shown.
        QCOMPARE(t.cells(0, 6), QString());
        QCOMPARE(t.cells(0, 7), QStringLiteral("$00.00"));
    }

    // A date counts when it is above zero: bought needs a purchase date and sold a sale date, and
    // one record can be both.
    void sums_data()
    {
        QTest::addColumn<double>("purchase");
        QTest::addColumn<double>("sale");
        QTest::addColumn<QList<int>>("counts"); // held, bought, sold
        QTest::newRow("bought and sold")
            << day(2001, 1, 1) << day(2002, 1, 1) << QList<int>{0, 1, 1};
        QTest::newRow("sold only") << 0.0 << day(2002, 1, 1) << QList<int>{0, 0, 1};
        QTest::newRow("neither") << 0.0 << 0.0 << QList<int>{0, 0, 0};
        QTest::newRow("negative purchase") << -5.0 << 0.0 << QList<int>{0, 0, 0};
        // A negative sale date is no sale, but it does not make the record count as held either.
        QTest::newRow("negative sale") << day(2001, 1, 1) << -3.0 << QList<int>{0, 1, 0};
    }

    void sums()
    {
        QFETCH(double, purchase);
        QFETCH(double, sale);
        QFETCH(QList<int>, counts);
        Item_Rec r = rec("only", "x");
        r.Purchase_Date() = purchase;
        r.Sale_Date() = sale;
        r.Purchase_Price() = money(3);
        r.Sale_Price() = money(4);
        // None of the rows expects a held record, so this current value must stay out of the sums
        // in each of them.
        r.Current_Value() = money(5);
        // One record is enough for a summary.
        const Report_Sums s = Sum_Records({r}, 0);
        QCOMPARE(QList<int>({s.held, s.bought, s.sold}), counts);
        // Each amount is added along with its own count, so a record sold without a purchase
        // brings in its sale price and no cost.
        QCOMPARE(s.cost, counts[1] ? money(3) : 0);
        QCOMPARE(s.sales, counts[2] ? money(4) : 0);
        QCOMPARE(s.value, counts[0] ? money(5) : 0);
    }

    // The list of all insurers has an insurer column, and the title, catalogue number and
    // denomination each get a cell of their own instead of the joined cells of the value table.
    void insurance_all()
    {
        G_Records[5].Fields[7] = "Bird"; // R5's screen, stored
        const QList<Item_Rec> held = Held_By_Title_Key(G_Records, G_Rec_Last, "S");
        QCOMPARE(held.size(), 4);
        QCOMPARE(sel_refs(held), QStringList({"R5", "R4", "R0", "R8"}));
        const Report_Table t = Insurance_Table(held, "S", true, {});
        QCOMPARE(t.cells.Rows() - 1, 13);
        QCOMPARE(table_row(t, 0), QStringList({"", "Bird", "SG 77", "", "acme ins", "01-Jan-2006",
                                               "$30.00", "02-Jan-2006", "$40.00", "", ""}));
        // "Nobody" with blanks around reads as no insurer; in capitals it is shown.
        QCOMPARE(table_row(t, 1),
                 QStringList({"", "Zebra", "SG 5", "05c", "", "", "$00.00", "", "$00.00", "", ""}));
        QCOMPARE(table_row(t, 2),
                 QStringList({"", "Zebra", "SG 12", "10c", " ACME Ins ", "07-Mar-2004", "$07.00",
                              "01-Apr-2004", "$100.00", "", ""}));
        QCOMPARE(table_row(t, 3, 4, 4), QStringList({"NOBODY"}));
        QCOMPARE(table_row(t, 8, 3, 4), QStringList({"No of Stamps", "4"}));
        QCOMPARE(table_row(t, 9, 3, 4), QStringList({"Total Current Value", "$34.50"}));
        // 40.00 for R5 and 100.00 for R0 make 140.00; the other two records add nothing.
        QCOMPARE(table_row(t, 10, 3, 4), QStringList({"Total Insured Value", "$140.00"}));
        QCOMPARE(table_row(t, 6, 3, 4), QStringList({k_stars, k_stars}));
        QCOMPARE(table_row(t, 12, 3, 4), QStringList({k_stars, k_stars}));
        QCOMPARE(heads(t),
                 QStringList({"Country", "Cat & No", "Denomination", "Insurer", "Current Date",
                              "Current Value", "Insured Date", "Insured Value", "", ""}));
        QCOMPARE(xs(t), QList<int>({2, 11, 21, 46, 60, 70, 80, 90, 99, 0}));
    }

    // The insurer's name is compared without outer blanks and without regard to case. The result
    // is sorted by title, so R5 (Crow) comes before R0 (Zebra).
    void insurance_of_one_insurer()
    {
        // Matches " ACME Ins " and "acme ins", not the deleted ones.
        const QList<Item_Rec> sel = Insured_Records(G_Records, G_Rec_Last, " acme INS", "S");
        QCOMPARE(sel.size(), 2);
        QCOMPARE(sel_refs(sel), QStringList({"R5", "R0"}));
        const Report_Table t = Insurance_Table(sel, "S", false, {});
        // Two records and ten closing rows end at index 11. Current and insured value stand in
        // rows n + 5 and n + 6, which gives 7 and 8.
        QCOMPARE(t.cells.Rows() - 1, 11);
        // As all rows belong to the same insurer that column is left out, and the dates and values
        // move one place to the left.
        QCOMPARE(table_row(t, 0), QStringList({"", "Crow", "SG 77", "", "01-Jan-2006", "$30.00",
                                               "02-Jan-2006", "$40.00", "", "", ""}));
        // 30.00 + 7.00 = 37.00. The -2.50 of R8 is missing from this list, which is why it differs
        // from the 34.50 over all records.
        QCOMPARE(table_row(t, 7, 3, 4), QStringList({"Total Current Value", "$37.00"}));
        QCOMPARE(table_row(t, 8, 3, 4), QStringList({"Total Insured Value", "$140.00"}));
        QCOMPARE(heads(t).mid(3), QStringList({"Current Date", "Current Value", "Insured Date",
                                               "Insured Value", "", "", ""}));
        QCOMPARE(xs(t), QList<int>({2, 13, 27, 53, 64, 78, 87, 99, 0, 0}));

        QVERIFY(Insured_Records(G_Records, G_Rec_Last, "Lloyds", "S").isEmpty());
    }

    // An empty search name picks the records without an insurer. A field of blanks counts as
    // empty, like one with no text at all.
    void insurance_with_empty_name_lists_the_uninsured()
    {
        G_Records[8].Insured_By() = "   ";
        G_Records[4].Insured_By() = "";
        const QList<Item_Rec> sel = Insured_Records(G_Records, G_Rec_Last, "", "S");
        QCOMPARE(sel.size(), 2);
        QCOMPARE(sel_refs(sel), QStringList({"R4", "R8"}));
    }

    // Mode 1 is the table of everything held, with the insurer column, and mode 2 the table for
    // one insurer, without it.
    void insurance_by_kind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("cells"); // columns 1-3 then headings 1-3
        QTest::addColumn<QList<int>>("x");
        // The two usual sets of positions, one for each mode. Coins, pictures and videos have sets
        // of their own because their first columns differ in width.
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
        // The third cell is not field text but the word for the medium; the record is made with
        // medium 1, which reads DVD.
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
        QList<Item_Rec> records = {self_named(1)};
        records[0].Fields[43] = "f43";
        // Both ways to a selection are used, each with its own mode. Searching for F43 also shows
        // that the insurer is read from field 43 and that case does not matter.
        const QList<Item_Rec> sel = mode == 1 ? Held_By_Title_Key(records, 0, kind)
                                              : Insured_Records(records, 0, "F43", kind);
        QCOMPARE(sel.size(), 1);
        Report_Columns before;
        before.head[1] = "h1";
        before.head[2] = "h2";
        before.head[3] = "h3";
        const Report_Table t = Insurance_Table(sel, kind, mode == 1, before);
        QCOMPARE(table_row(t, 0, 1, 3) + heads(t).mid(0, 3), cells);
        QCOMPARE(xs(t), x);
        // The insurance table calls videos "Items", whereas the value table has "No of Videos" for
        // them; the other kinds share the common caption.
        QCOMPARE(t.cells(5, 3),
                 kind == "V" ? QStringLiteral("No of Items") : Item_Count_Caption(kind));
    }

    void insurance_media_words()
    {
        const QStringList words = {"Video", "DVD", "Music", "Other", "MP3", "", ""};
        // Media 0 to 4 have words. 7 and -1 lie outside on either side and must give an empty
        // cell, not a read past the list.
        const int media[] = {0, 1, 2, 3, 4, 7, -1};
        QList<Item_Rec> records;
        for (int m : media) {
            records << self_named(m);
            // Makes the titles t5 to t9, t12 and t4, so the sorted order is known and every medium
            // can be found again by its row.
            records.last().Fields[7] = QStringLiteral("t%1").arg(m + 5);
        }
        const QList<Item_Rec> held = Held_By_Title_Key(records, int(records.size()) - 1, "V");
        QCOMPARE(held.size(), 7);
        const Report_Table t = Insurance_Table(held, "V", true, {});
        QStringList shown;
        for (int r = 0; r <= 6; ++r)
            shown << t.cells(r, 3);
        // By title in character order: t12 (kind 7) and t4 (kind -1) first.
        QCOMPARE(shown, QStringList({"", "", "Video", "DVD", "Music", "Other", "MP3"}));
    }

    // The free-form kind takes its headings from the settings: key 2 goes to the first column and
    // key 1 to the second. Without them insurance_by_kind expects "Label 2" and "Label 1".
    void insurance_free_form_captions()
    {
        settings::setValue("MyForm", "2", "Maker's mark");
        settings::setValue("MyForm", "1", "Pattern");
        const QList<Item_Rec> held = Held_By_Title_Key({self_named()}, 0, "MY");
        QCOMPARE(held.size(), 1);
        const Report_Table t = Insurance_Table(held, "MY", true, {});
        QCOMPARE(heads(t).mid(0, 3), QStringList({"Maker's mark", "Pattern", "Title"}));
        // Taken out again, because the stored captions would replace the default labels wherever
        // this kind is tested.
        settings::remove("MyForm", "2");
        settings::remove("MyForm", "1");
    }

    // The second arguments b, a, c would sort as p1, p0, p2. For pictures the list of one insurer
    // is not sorted, so the file order must come back unchanged.
    void photos_of_one_insurer_keep_file_order()
    {
        QList<Item_Rec> records = {rec("p0", "b"), rec("p1", "a"), rec("p2", "c")};
        for (Item_Rec &r : records) {
            r.Purchase_Date() = day(2001, 1, 1);
            r.Insured_By() = "Acme";
        }
        const QList<Item_Rec> sel = Insured_Records(records, 2, "acme", "P");
        QCOMPARE(sel.size(), 3);
        QCOMPARE(sel_refs(sel), QStringList({"p0", "p1", "p2"}));
    }
};

TAVRO_TEST_MAIN(Tst_Report_Tables)
#include "tst_report_tables.moc"
