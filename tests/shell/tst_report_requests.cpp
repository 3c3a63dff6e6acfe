// The report requests: the questions they ask, the screen stored first, the
// store's selection and table put into the report state, the messages when
// nothing qualifies, and the hand-over to the preview (a stand-in here).

#include "report_fixture.h"
#include "test_env.h"
#include "test_files.h"

#include "dressing/messages.h"
#include "platform/busy_pointer.h"
#include "shell/collection_form.h"
#include "shell/report_requests.h"
#include "store/insurance_report.h"
#include "store/report_select.h"
#include "store/report_tables.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

using namespace report_fixture;

namespace {

// A namespace-scope object, so its constructor runs before main and before any test function;
// initTestCase checks the resulting locale.
const German_Environment g_german_environment;

// A collection form whose screen holds one title for the record on show.
class Fake_Form : public QWidget, public Collection_Form {
public:
    // Null means Save_Record leaves the record alone; a string that is empty but not null would
    // still overwrite the title.
    QString screen_title;
    // Indexes in the order of the calls, so a test can check both that the screen was stored and
    // under which record.
    QList<int> saved;

    void Get_Record(int) override {}
    // Writes straight into G_Records, so a request that selects before it saves would pick up the
    // old title and fail the test. It reports success whatever the index, so a refused save is not
    // covered here.
    bool Save_Record(int index) override
    {
        saved.append(index);
        if (!screen_title.isNull())
            G_Records[index].Fields[7] = screen_title;
        return true;
    }
    QWidget *Widget() override { return this; }
    QString Kind_Code() const override { return G_Kind; }
    void Set_Record_Button_Disabled(int, bool) override {}
};

// What the preview was handed: its owner, the report kind, and whether the
// pointer was still busy.
struct Preview_Shown {
    QWidget *owner;
    QString kind;
    bool busy;
};

// Takes the full width of every row, so comparing two results also catches a table of the wrong
// size, not just a wrong cell.
QList<QStringList> rows_of(const Text_Table &table)
{
    QList<QStringList> rows;
    for (int r = 0; r < table.Rows(); ++r)
        rows << table_row(table, r, 0, table.Cols() - 1);
    return rows;
}

QStringList heads()
{
    // The qualifier is needed: inside this namespace the plain name finds this function first,
    // which takes no argument.
    return report_fixture::heads(G_Col_Head);
}

// The report state holds exactly the table the store built.
void compare_with(const Report_Table &expected)
{
    // A failing QCOMPARE returns from this helper alone. The failure is recorded, but the calling
    // test carries on with its next line.
    QCOMPARE(rows_of(G_Table), rows_of(expected.cells));
    QCOMPARE(heads(), report_fixture::heads(expected.columns.head));
    QCOMPARE(xs(G_Col_X), xs(expected.columns.x));
}

} // namespace

// Runs each request against the globals that init() fills afresh. Requests are called directly,
// with questions and messages answered from the Msg_Script queue and the hand-over caught in
// previews. Expected tables come from the store's own builders, so these tests check that requests
// pass on the right selection, kind and table, not how cells are worked out.
class Tst_Report_Requests : public QObject {
    Q_OBJECT

    QList<Preview_Shown> previews;

private Q_SLOTS:
    void initTestCase()
    {
        Use_German_Locale();
        // The test only means something where the locale would differ.
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
        // Report titles are expected with English month names such as "Mar-2003", so the locale
        // has to give something else for March, or a title built with QLocale would pass
        // unnoticed.
        QVERIFY(QLocale().monthName(3, QLocale::ShortFormat) != QStringLiteral("Mar"));
    }

    // Runs before every test function and every data row. The globals are cleared before the
    // fixture is loaded, and the pointer is put back in case an earlier test stopped while it was
    // busy.
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        Msg_Script::Queue({});
        Normal_Pointer();
        load_fixture();
        previews.clear();
        // Kind and pointer state are read at the moment of the call, so the tests also prove the
        // order: the kind is set and the pointer is normal before the preview takes over.
        G_Handovers.preview = [this](QWidget *owner) {
            previews << Preview_Shown{owner, G_Report_Kind, Pointer_Is_Busy()};
        };
    }

    void without_a_preview_nothing_is_shown()
    {
        G_Handovers.preview = nullptr;
        // Made busy first, so that the check below proves Request_Preview restores the pointer
        // even with no preview to call.
        Busy_Pointer();
        Request_Preview(nullptr);
        QVERIFY(!Pointer_Is_Busy());
    }

    void select_month_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("refs");
        QTest::addColumn<QStringList>("messages");
        const QString old = "old title";
        // The expected order matters as well as the content: sel_refs() is compared as a list, and
        // this is not the order of the record numbers.
        const QStringList march = {"R2", "R1", "R5", "R0"};
        QTest::newRow("3") << QStringList{"3", "2003"} << 4 << "Transactions for Mar-2003" << march
                           << QStringList();
        QTest::newRow("03 with blanks") << QStringList{" 03", "2003 "} << 4
                                        << "Transactions for Mar-2003" << march << QStringList();
        // A fraction is rounded, so 3.6 becomes month 4. Nothing qualifies in that month, and the
        // earlier selection is replaced by an empty one, unlike a refused or cancelled request,
        // which keeps it.
        QTest::newRow("3.6 is April")
            << QStringList{"3.6", "2003"} << 0 << "Transactions for Apr-2003" << QStringList()
            << QStringList();
        // No century is added to a short year: 03 is taken as the year 3.
        QTest::newRow("year 03 is year 3")
            << QStringList{"3", "03"} << 0 << "Transactions for Mar-3" << QStringList()
            << QStringList();
        QTest::newRow("trailing text") << QStringList{"3x", "2003 AD"} << 4
                                       << "Transactions for Mar-2003" << march << QStringList();
        QTest::newRow("zero date is no month")
            << QStringList{"12", "1899"} << 0 << "Transactions for Dec-1899" << QStringList()
            << QStringList();
        // A refused month ends the request after one message, with the title and selection
        // untouched and no year asked. 12.5 is refused although 3.6 passes, because it lies above
        // 12. An empty month gets the message too, while an empty year cancels silently.
        for (const char *bad : {"0", "13", "12.5", "", "abc", "-3"})
            QTest::newRow(qPrintable(QStringLiteral("month '%1'").arg(bad)))
                << QStringList{QString::fromLatin1(bad)} << 0 << old << QStringList{"keep"}
                << QStringList{"Input must be between 01 and 12"};
        // The 4s are not months: each one answers the message box that follows a refused year, and
        // the month stays 3, as the title shows. The years 0 and 40000 are numbers, yet get the
        // same message as abc.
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
        // Old values that no request would produce, so a row can tell "left alone" from "set to
        // empty".
        G_Report_Title = "old title";
        G_Sel = {rec("keep", "")};
        Fake_Form form;
        Msg_Script::Queue(answers);

        QCOMPARE(Select_Month(&form), result);
        QCOMPARE(G_Report_Title, title);
        QCOMPARE(sel_refs(), refs);
        QStringList shown;
        for (const auto &a : Msg_Script::Asked_List()) {
            // A negative icon marks an input question, not a message. Questions are checked for
            // their wording but not counted; the messages are collected and compared in order.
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
        // A kind without a sort rule is accepted and leaves the records in rising record order,
        // which is also what P expects.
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
        // The result is the last index of the selection, 3 for four records, whereas Select_Month
        // returns the count.
        QCOMPARE(Sort_Selection_Kind(&form), 3);
        QCOMPARE(form.saved, QList<int>({5}));
        QCOMPARE(sel_refs(), refs);
        // The selection must hold the title just stored; a copy taken before the save would still
        // carry the old one.
        QCOMPARE(G_Sel[refs.indexOf("R5")].Fields[7], QStringLiteral("Bird"));
    }

    void list_purchases()
    {
        QCOMPARE(Select_Traded(), 5);
        G_Sel_Last = 5;
        // Larger than the report needs, with a mark in the last corner, to show that the old table
        // is replaced and not merely written over.
        G_Table.Redim(20, 10);
        G_Table(19, 9) = "stale";
        Fake_Form form;
        List_Purchases(&form);

        QCOMPARE(G_Report_Kind, QStringLiteral("Accounts"));
        QCOMPARE(G_Table.Rows(), 6);
        QCOMPARE(G_Table.Cols(), 10);
        // as_const picks the read-only access, for a cell that now lies outside the 6 by 10 table
        // and must read as empty.
        QCOMPARE(std::as_const(G_Table)(19, 9), QString());
        compare_with(Purchases_Table(G_Sel, 5, "S", {}));
        QVERIFY(!Pointer_Is_Busy()); // the preview puts the pointer back
        QCOMPARE(previews.size(), 1);
        QCOMPARE(previews[0].owner, &form);
        QCOMPARE(previews[0].kind, QStringLiteral("Accounts"));
        QVERIFY(!previews[0].busy);
    }

    void list_loans()
    {
        QCOMPARE(Select_OnLoan(), 1);
        G_Sel_Last = 1;
        // With no form there is no screen to store, and the null owner is passed on to the preview
        // as it is.
        List_Loans(nullptr);
        QCOMPARE(G_Report_Kind, QStringLiteral("Loans"));
        compare_with(Loans_Table(G_Sel, 1, "S", {}));
        QCOMPARE(previews.size(), 1);
        QCOMPARE(previews[0].owner, nullptr);
        QCOMPARE(previews[0].kind, QStringLiteral("Loans"));
    }

    void report_value()
    {
        Fake_Form form;
        form.screen_title = "Bird";
        G_Cur_Rec = 5;
        QCOMPARE(Report_Value(&form), 4);
        QCOMPARE(sel_refs(), QStringList({"R5", "R4", "R0", "R8"}));
        // After a report G_Sel_Last no longer counts records: it is the last table row, 13 for 14
        // rows, though four records were selected.
        QCOMPARE(G_Sel_Last, 13);
        // A successful valuation leaves the kind changed to ACC, while the table itself is built
        // for the kind before it, S. When nothing is found the kind stays S.
        QCOMPARE(G_Kind, QStringLiteral("ACC"));
        QCOMPARE(G_Table.Rows(), 14);
        QCOMPARE(G_Table.Cols(), 11);
        // The screen was stored before the selection was made.
        QCOMPARE(G_Table(0, 1), QStringLiteral("Bird "));
        compare_with(Value_Table(G_Sel, "S", {}));
        // The valuation is shown by its caller, not here.
        QVERIFY(previews.isEmpty());
    }

    void report_value_without_held_items()
    {
        // A sale date on every record means that none is still held.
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
        // screen_title is null here, so the save is noted without changing a record, and the sums
        // come from the fixture as loaded.
        Sum_Values(&form);
        QCOMPARE(form.saved, QList<int>({2}));
        QCOMPARE(G_Report_Kind, QStringLiteral("Summs"));
        QCOMPARE(G_Sum_Held, 4);   // R0 R4 R5 R8
        // R2 counts as sold but not as bought, so held plus sold need not equal bought: 4 + 2
        // against 5.
        QCOMPARE(G_Sum_Bought, 5); // and R1
        QCOMPARE(G_Sum_Sold, 2);   // R1 R2
        QCOMPARE(G_Sum_Cost, Money(12658178));
        QCOMPARE(G_Sum_Sales, money(6.5));
        QCOMPARE(G_Sum_Value, money(34.5));
        QVERIFY(Msg_Script::Asked_List().isEmpty());
        QCOMPARE(previews.size(), 1);
        QCOMPARE(previews[0].owner, &form);
        QCOMPARE(previews[0].kind, QStringLiteral("Summs"));
        QVERIFY(!previews[0].busy);
    }

    void sum_values_of_an_empty_collection()
    {
        G_Records.clear();
        G_Rec_Last = -1;
        // A mark that must survive: with no records the request stops before it touches the sums
        // or the report kind.
        G_Sum_Held = 9;
        Fake_Form form;
        Sum_Values(&form);
        // Compared exactly: this text has a capital F and icon 0, while the reports that select
        // nothing say "No Records found" with icon 1.
        QCOMPARE(Asked_Texts(), QStringList({"No Records Found"}));
        QCOMPARE(Msg_Script::Asked_List()[0].icon, 0);
        QCOMPARE(Msg_Script::Asked_List()[0].layout, 1);
        QCOMPARE(G_Sum_Held, 9);
        QCOMPARE(G_Report_Kind, QString());
        QVERIFY(previews.isEmpty());
    }

    void insurance_all()
    {
        Fake_Form form;
        G_Cur_Rec = 5;
        form.screen_title = "Bird";
        // Mode 1 takes every insurer; mode 2 takes the one named in G_Answer, which must be set
        // before the call.
        QCOMPARE(Report_Insurance(&form, 1), 4);
        QCOMPARE(sel_refs(), QStringList({"R5", "R4", "R0", "R8"}));
        QCOMPARE(G_Sel_Last, 13);
        QCOMPARE(G_Kind, QStringLiteral("S"));
        QCOMPARE(G_Table(0, 1), QStringLiteral("Bird"));
        compare_with(Insurance_Table(G_Sel, "S", true, {}));
    }

    void insurance_of_one_insurer()
    {
        Fake_Form form;
        G_Answer = " acme INS"; // matches " ACME Ins " and "acme ins", not the deleted ones
        QCOMPARE(Report_Insurance(&form, 2), 2);
        // The title repeats the answer as typed, leading blank included, hence the two blanks.
        // Only the matching ignores case and outer blanks.
        QCOMPARE(G_Report_Title, QStringLiteral("Insured By  acme INS"));
        QCOMPARE(sel_refs(), QStringList({"R5", "R0"}));
        QCOMPARE(G_Sel_Last, 11);
        compare_with(Insurance_Table(G_Sel, "S", false, {}));

        // No match: the message, -1, the table as it was; the title is already set.
        G_Answer = "Lloyds";
        QCOMPARE(Report_Insurance(&form, 2), -1);
        QCOMPARE(G_Sel_Last, -1);
        QCOMPARE(G_Report_Title, QStringLiteral("Insured By Lloyds"));
        // Left over from the first report above, so this second half depends on the first having
        // run.
        QCOMPARE(G_Table(7, 3), QStringLiteral("Total Current Value"));
        QCOMPARE(Asked_Texts(), QStringList({"No Records found"}));
        QVERIFY(!Pointer_Is_Busy());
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
        // Guards against raising the first character by plain arithmetic: taking 32 from the code
        // of "{", 123, would give 91, "[".
        QTest::newRow("not a letter") << "{x}" << true << "{x}";
        QTest::newRow("digit") << "3m" << true << "3m";
        QTest::newRow("empty") << "" << false << "";
        // Blanks alone stop the request just as empty input does, but stay in G_Answer untrimmed.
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

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included after it, or
// its meta-object code is not linked.
TAVRO_TEST_MAIN(Tst_Report_Requests)
#include "tst_report_requests.moc"
