/*
 * Drives the report options dialog with simulated clicks and key presses, then checks what it
 * leaves behind: the selected records, the report title and sub-heading, the messages asked and
 * which hand-over was called. Qt Test runs init() before each test function and each data row, so
 * every case starts from reset globals, zeroed counters and the same five records. A case then
 * calls open() to set the globals and build the dialog, click() to press toggles, and
 * MBX1_MouseUp() to ask for the report. Results come back through shared globals such as G_Sel and
 * G_Report_Sub, and through the counters that the hand-over lambdas raise.
 */
#include "rendering_checks.h"
#include "test_env.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "controls/zel_toggle.h"
#include "dressing/messages.h"
#include "dressing/picture_stores.h"
#include "platform/settings.h"
#include "reports/options.h"
#include "store/item_rec.h"
#include "store/report_options.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "wiring.h"

#include <QLineEdit>
#include <memory>

namespace {

// The gold of the star on a chosen toggle's face, which neither the empty
// face nor the dialog's ground carries.
bool is_star(QRgb p)
{
    // A pixel of (255, 200, 40) gives 215 and counts; white or any grey gives 0 and does not.
    return qRed(p) - qBlue(p) > 90;
}

// Live() is the same for every record, so cases differ only by country, value and dates. In these
// tests a record counts as current stock when bought is not 0 and sold is 0.
Item_Rec record(const QString &ref, const QString &country, const QString &value, double bought,
                double sold)
{
    Item_Rec r;
    r.Live() = -1;
    r.Reference() = ref;
    r.Fields[7] = country;
    r.Fields[10] = value;
    r.Purchase_Date() = bought;
    r.Sale_Date() = sold;
    return r;
}

// G_Sel_Last is an inclusive index, with -1 for an empty selection; the loop then never runs and
// the joined result is an empty string.
QStringList refs_of_sel()
{
    QStringList out;
    for (int i = 0; i <= G_Sel_Last; ++i)
        out << G_Sel[i].Reference();
    return out;
}

} // namespace

class Tst_Report_Options : public QObject {
    Q_OBJECT

    std::unique_ptr<Options> box;
    // Raised by the hand-over lambdas and zeroed in init(), so each counts the calls of one case
    // only.
    int previews = 0;
    int catalogues = 0;

    // Both globals are written before the dialog is built, so its constructor already finds them.
    // When a case opens a second dialog, the new one is constructed while the old one still
    // exists, and the old one goes only on assignment. A window that is not exposed in time does
    // not fail the case here.
    Options &open(const QString &kind, const QString &report = QStringLiteral("Review"))
    {
        G_Kind = kind;
        G_Report_Kind = report;
        box = std::make_unique<Options>();
        box->show();
        box->activateWindow();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(box.get());
        return *box;
    }
    // Sends a mouse event to the toggle, so its own handling runs; a second click on a chosen
    // toggle un-chooses it. 0 switches between sorting and "Select In", 1 limits the report to
    // current stock, and 2 to 9 are the fields.
    void click(int toggle)
    {
        ZELToggle *t = box->ZELToggle1[size_t(toggle)];
        QTest::mouseClick(t, Qt::LeftButton, {}, t->rect().center());
    }
    // Gives an empty string when nothing was asked, because last() must not be called on an empty
    // list.
    QString last_message() const
    {
        const auto asked = Msg_Script::Asked_List();
        return asked.isEmpty() ? QString() : asked.last().text;
    }

private Q_SLOTS:
    // The reset comes first, so it cannot undo the hand-overs and records set after it.
    // empty_collections() also calls this directly to start afresh halfway through.
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        Msg_Script::Queue({});
        previews = catalogues = 0;
        G_Handovers.preview = [this](QWidget *) { ++previews; };
        G_Handovers.catalog = [this] { ++catalogues; };
        // Stamps: Fields(7) country, Fields(10) value; 2, 4 and 5 are held.
        G_Records = {record("R1", "Wales", "5p", 0, 0), record("R2", "France", "1F", 36000, 0),
                     record("R3", "england", "2p", 36000, 36100),
                     record("R4", "New England", "9p", 36000, 0),
                     record("R5", "Brazil", "3c", 36500, 0)};
        // The index of the last record, not the count: five records give 4, and an empty
        // collection is -1.
        G_Rec_Last = 4;
    }
    // Qt Test calls this even after a failed check, so no dialog stays open into the next case.
    void cleanup()
    {
        box.reset();
        Msg_Script::Reset();
    }

    // Every kind's field toggles, their captions and the report title.
    void toggles_and_titles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("captions"); // "toggle=caption" of the shown field toggles
        QTest::addColumn<QString>("title");
        QTest::newRow("S") << "S"
                           << "2=Value|3=Country|4=Issue Date|5=Variety|6=Location|9=Reference"
                           << "The Stamp Vantrel";
        QTest::newRow("C") << "C"
                           << "2=Denom.|3=Country|4=Mint Date|5=Variety|6=Location|9=Reference"
                           << "The Coin Vantrel";
        QTest::newRow("N") << "N"
                           << "2=Denom.|3=Country|4=Issue Date|5=Variety|6=Location|9=Reference"
                           << "The Currency Vantrel";
        QTest::newRow("R") << "R"
                           << "2=Title|3=Artist|4=Style|5=Collection|6=Location|9=Reference"
                           << "The Art Vantrel";
        // Country and the report title come from the settings written in toggles_and_titles();
        // "Label 2" is what toggle 4 shows when its setting is absent.
        QTest::newRow("MY") << "MY"
                            << "2=Title|3=Country|4=Label 2|5=Collection|6=Location|9=Reference"
                            << "Coins of Old";
        QTest::newRow("B") << "B"
                           << "2=Title|3=Author|4=Publisher|5=Subject|6=ISBN|7=Location|"
                              "8=Year Published|9=Reference"
                           << "The Book Vantrel";
        QTest::newRow("E") << "E"
                           << "2=Artist|3=Designer|4=Manufacturer|5=Body|6=Category|7=Caption|"
                              "9=Reference"
                           << "The Ceramics Vantrel";
        QTest::newRow("K") << "K"
                           << "2=Creator|3=Logo|4=Manufacturer|5=Function|6=Pattern|7=Title|"
                              "9=Reference"
                           << "The Carnival Glass Vantrel";
        // Here and for "M" the Reference field sits on toggle 7, and toggles 8 and 9 are hidden.
        QTest::newRow("A") << "A"
                           << "2=Category|3=Maker|4=Caption|5=Style|6=Period|7=Reference"
                           << "The Antiques Vantrel";
        QTest::newRow("M") << "M"
                           << "2=Category|3=Maker|4=Caption|5=Style|6=Period|7=Reference"
                           << "The Map Vantrel";
        QTest::newRow("P") << "P"
                           << "2=Subject|3=Category|4=Date|9=Reference"
                           << "The Photo Album";
    }
    void toggles_and_titles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, captions);
        QFETCH(QString, title);
        // Setting "1" names toggle 3 and "2" names toggle 4. The remove() matters because
        // headings() stores a value under "2", which could otherwise replace the expected fallback
        // caption.
        settings::setValue("MyForm", "1", "Country");
        settings::remove("MyForm", "2");
        settings::setValue("MyForm", "Title", "Coins of Old");
        open(kind);
        QStringList shown;
        // Joining every shown toggle into one string makes a missing, extra or wrongly captioned
        // toggle fail the same comparison.
        for (int t = 2; t <= 9; ++t)
            if (box->ZELToggle1[size_t(t)]->isVisibleTo(box.get())) {
                // Toggle and caption share an index, and a shown toggle must have its caption
                // shown too.
                QVERIFY(box->UC[size_t(t)]->isVisibleTo(box.get()));
                shown << QString::number(t) + "=" + box->UC[size_t(t)]->Caption();
            }
        QCOMPARE(shown.join('|'), captions);
        QVERIFY(box->ZELToggle1[0]->isVisibleTo(box.get()));
        QVERIFY(box->ZELToggle1[1]->isVisibleTo(box.get()));
        QCOMPARE(box->UC[11]->Caption(), QStringLiteral("Sort By :"));
        // The dialog opens in sorting mode, where there is no text to search for.
        QVERIFY(!box->Text1->isEnabled());
        QCOMPARE(Option_Report_Title(kind), title);
    }

    // The sub-heading in the four modes, with the phrases' own blanks.
    void headings_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("toggle");
        QTest::addColumn<bool>("select_in");
        QTest::addColumn<bool>("current");
        QTest::addColumn<QString>("sub");
        QTest::newRow("sort all") << "S" << 3 << false << false << " All Records Country sorted";
        QTest::newRow("sort current")
            << "S" << 3 << false << true << " Current Stocks ONLY, Country sorted";
        QTest::newRow("select all")
            << "S" << 3 << true << false << "Countries containing - LAND - ONLY -";
        QTest::newRow("select current")
            << "S" << 3 << true << true << "Current Stocks of Countries containing  - LAND - ONLY";
        // Blanks and dashes are compared exactly, and they differ between phrases: stamps have no
        // blank before the first dash here, while the coin row below has one.
        QTest::newRow("stamp variety")
            << "S" << 5 << true << false << "Varieties containing- LAND - ONLY -";
        QTest::newRow("coin variety")
            << "C" << 5 << true << false << "Varieties containing - LAND - ONLY -";
        QTest::newRow("book subject current")
            << "B" << 5 << true << true << "Current Stocks of Subjects containing - LAND - ONLY";
        // The heading has its own wording: the toggle's caption is "Mint Date", but the heading
        // says "Date Minted".
        QTest::newRow("coin mint date")
            << "C" << 4 << false << false << " All Records Date Minted sorted";
        QTest::newRow("note issue date")
            << "N" << 4 << true << false << "Issue Years containing - LAND - ONLY -";
        // A label ending in a small y takes "ies", so Country becomes Countries; the row below
        // ends in a capital Y and only gains an "s", giving COUNTRYs.
        QTest::newRow("free-form y")
            << "MY" << 3 << true << false << "Countries containing - LAND - ONLY -";
        QTest::newRow("free-form Y")
            << "MY" << 4 << true << false << "COUNTRYs containing - LAND - ONLY -";
        QTest::newRow("free-form sort")
            << "MY" << 4 << false << false << " All Records COUNTRY sorted";
    }
    void headings()
    {
        QFETCH(QString, kind);
        QFETCH(int, toggle);
        QFETCH(bool, select_in);
        QFETCH(bool, current);
        QFETCH(QString, sub);
        settings::setValue("MyForm", "1", "Country");
        settings::setValue("MyForm", "2", "COUNTRY");
        // Every record matches in every searched slot.
        for (Item_Rec &r : G_Records) {
            for (QString &f : r.Fields)
                f = "England";
            // Bought and not sold makes all five records current stock, so the rows limited to
            // current stock also end with G_Sel_Last at 4. With the dates from init(), R1 and R3
            // would drop out.
            r.Purchase_Date() = 1;
            r.Sale_Date() = 0;
        }
        open(kind);
        if (select_in)
            click(0);
        if (current)
            click(1);
        click(toggle);
        // Typed in small letters, while the expected headings carry LAND in capitals.
        if (select_in)
            box->Text1->setText("land");
        box->MBX1_MouseUp();
        QCOMPARE(G_Report_Sub, sub);
        QCOMPARE(previews, 1);
        QCOMPARE(G_Sel_Last, 4);
    }

    // "Select In" ignores case, keeps record order before the sort, and the
    // sort runs in both modes; current stock only; nothing found.
    void selection_data()
    {
        QTest::addColumn<bool>("select_in");
        QTest::addColumn<bool>("current");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refs");
        // Sorting ignores case: Brazil, england, France, New England, Wales. A case-sensitive sort
        // would put england, and so R3, last.
        QTest::newRow("sort all by country") << false << false << ""
                                             << "R5,R3,R2,R4,R1";
        // R1 was never bought and R3 has been sold, which leaves Brazil, France and New England.
        QTest::newRow("sort held") << false << true << ""
                                   << "R5,R2,R4";
        // The text may stand anywhere in the field: it opens "england" but comes after "New " in
        // R4.
        QTest::newRow("select any case") << true << false << "ENG"
                                         << "R3,R4";
        // R3 matches as well, but has been sold.
        QTest::newRow("select held") << true << true << "eng"
                                     << "R4";
        // All five countries contain an "a", so the order can only come from the sort; record
        // order would be R1 to R5.
        QTest::newRow("select everything") << true << false << "a"
                                           << "R5,R3,R2,R4,R1";
        // The empty list of references also tells selection() to expect the message and no
        // preview.
        QTest::newRow("nothing found") << true << false << "zz"
                                       << "";
    }
    void selection()
    {
        QFETCH(bool, select_in);
        QFETCH(bool, current);
        QFETCH(QString, text);
        QFETCH(QString, refs);
        open("S");
        if (select_in)
            click(0);
        if (current)
            click(1);
        click(3); // Country, then the value
        box->Text1->setText(text);
        box->MBX1_MouseUp();
        QCOMPARE(refs_of_sel().join(','), refs);
        QCOMPARE(previews, refs.isEmpty() ? 0 : 1);
        // Holds even when nothing was found: the dialog is still accepted, unlike the refusals in
        // field_group_and_messages(), which leave it open.
        QCOMPARE(box->result(), int(QDialog::Accepted));
        if (refs.isEmpty()) {
            QCOMPARE(G_Sel_Last, -1);
            QCOMPARE(last_message(), QStringLiteral("No Records Found !"));
            QCOMPARE(Msg_Script::Asked_List().last().icon, 1);
        } else {
            // The search text is kept in capitals, so "eng" is stored as "ENG"; in the sorting
            // rows it is empty.
            QCOMPARE(G_Search_Text, text.toUpper());
        }
    }

    // An empty collection stays empty; an empty current stock finds nothing.
    void empty_collections()
    {
        // The list and its last index are separate globals and must be changed together.
        G_Records.clear();
        G_Rec_Last = -1;
        open("S");
        click(2);
        box->MBX1_MouseUp();
        QCOMPARE(G_Rec_Last, -1);
        QCOMPARE(G_Sel_Last, -1);
        QCOMPARE(last_message(), QStringLiteral("No Records Found !"));
        QCOMPARE(previews, 0);

        // Brings back the five records and clears the message list and counters, so the second
        // half does not see the first half's message.
        init();
        // With no purchase date no record is current stock, so toggle 1 filters out all five
        // although the collection is not empty.
        for (Item_Rec &r : G_Records)
            r.Purchase_Date() = 0;
        open("S");
        click(1);
        click(2);
        box->MBX1_MouseUp();
        QCOMPARE(last_message(), QStringLiteral("No Records Found !"));
        QCOMPARE(previews, 0);
    }

    // The field toggles form one group; un-choosing leaves none, and Show
    // then asks for a field in the mode's words; an empty text is refused.
    void field_group_and_messages()
    {
        open("S");
        box->MBX1_MouseUp();
        QCOMPARE(last_message(), QStringLiteral("Please Select a Sorting Option"));
        click(2);
        click(3);
        QCOMPARE(box->ZELToggle1[2]->Value(), 0);
        QCOMPARE(box->ZELToggle1[3]->Value(), 1);
        QCOMPARE(box->Sel_Field(), 3);
        // A second click on the chosen field empties the group, and Sel_Field() reports that as
        // -1.
        click(3);
        QCOMPARE(box->ZELToggle1[3]->Value(), 0);
        QCOMPARE(box->Sel_Field(), -1);
        click(0);
        QCOMPARE(box->UC[11]->Caption(), QStringLiteral("Select In :"));
        QVERIFY(box->Text1->isEnabled());
        box->MBX1_MouseUp();
        QCOMPARE(last_message(), QStringLiteral("Please Select a Search Field"));
        // A field is now chosen but the text box has never been filled, so the refusal moves on to
        // the missing text.
        click(6);
        box->MBX1_MouseUp();
        QCOMPARE(last_message(), QStringLiteral("Please Enter a Selection Criteria"));
        // One message for each of the three refused attempts; none of them closed the dialog or
        // started a preview.
        QCOMPARE(Msg_Script::Asked_List().size(), 3);
        QVERIFY(box->isVisible());
        QCOMPARE(previews, 0);
        click(0);
        QVERIFY(!box->Text1->isEnabled());
        QCOMPARE(G_Select_In, false);
    }

    // "CAT" goes to the catalogue print, after the dialog has gone.
    void catalogue_hand_over()
    {
        bool hidden_when_printed = false;
        // Replaces the counter from init(), so it has to raise catalogues itself. It holds a
        // reference to a local variable and must not be called after this function returns; the
        // next init() replaces it.
        G_Handovers.catalog = [this, &hidden_when_printed] {
            ++catalogues;
            // The dialog must be hidden but not yet destroyed at this point, since box is still
            // read.
            hidden_when_printed = !box->isVisible();
        };
        open("S", "CAT");
        click(2);
        box->MBX1_MouseUp();
        QCOMPARE(catalogues, 1);
        QCOMPARE(previews, 0);
        QVERIFY(hidden_when_printed);
        QCOMPARE(G_Sel_Last, 4);
    }

    void keys()
    {
        open("S");
        QTest::keyClick(box.get(), Qt::Key_F1);
        QCOMPARE(G_Help_Topic, 11);
        QTest::keyClick(box.get(), Qt::Key_F4);
        QCOMPARE(G_Keys_Page, 31);
        // Return acts like Show: with no field chosen it brings the same refusal.
        QTest::keyClick(box.get(), Qt::Key_Return);
        QCOMPARE(last_message(), QStringLiteral("Please Select a Sorting Option"));
        click(2);
        QTest::keyClick(box.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(previews, 1);

        // The report just shown has finished the previous dialog, so a fresh one is needed for the
        // cancelling keys.
        open("S");
        // C cancels only together with Ctrl; with Shift the dialog must stay open.
        QTest::keyClick(box.get(), Qt::Key_C, Qt::ShiftModifier);
        QVERIFY(box->isVisible());
        QTest::keyClick(box.get(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(!box->isVisible());
        QCOMPARE(box->result(), int(QDialog::Rejected));
        open("S");
        QTest::keyClick(box.get(), Qt::Key_Escape);
        QVERIFY(!box->isVisible());
        // Still 1 from Ctrl+S: neither way of cancelling started a report.
        QCOMPARE(previews, 1);
    }

    void wiring_registers_the_dialog()
    {
        // Empties the hand-over first, so that finding it set afterwards proves Wire_Program()
        // filled it. The hand-over itself is not called.
        Reset_Globals();
        QVERIFY(!G_Handovers.report_options);
        Wire_Program();
        QVERIFY(G_Handovers.report_options);
    }

    void rendering()
    {
        // Books are the one kind that shows all the field toggles from 2 to 9, so every star
        // position can be checked in one picture.
        open("B");
        click(0);
        click(1);
        click(4);
        box->Text1->setText("Penguin");
        const QImage shot = box->grab().toImage();
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/report_options.png"));
        // Chosen toggles wear the star, as set-up shows its chosen alignment;
        // the others the empty face.
        const auto stars = [&](int t) {
            return Find_Ink(shot, Rect_In(box.get(), box->ZELToggle1[size_t(t)]), is_star).count;
        };
        for (int t : {0, 1, 4}) {
            QVERIFY(box->ZELToggle1[size_t(t)]->Down_Shown());
            // Both pictures are brought to one format, since images stored in different formats
            // would compare as unequal even with the same pixels.
            QCOMPARE(box->ZELToggle1[size_t(t)]->Down_Picture().toImage().convertToFormat(
                         QImage::Format_RGB32),
                     Store_Start::IL3(2).convertToFormat(QImage::Format_RGB32));
            // Asks for a clear patch of gold rather than an exact count; the toggle's number is
            // printed on failure.
            QVERIFY2(stars(t) > 20, qPrintable(QString::number(t)));
        }
        // Must be exactly zero, which relies on is_star() rejecting both the empty face and the
        // ground.
        for (int t : {2, 3, 5, 6, 7, 8, 9})
            QCOMPARE(stars(t), 0);
        QVERIFY(!box->ZELToggle1[8]->isHidden());
        QCOMPARE(box->UC[8]->Caption(), QStringLiteral("Year Published"));
        QVERIFY(Title_Shown(box.get(), Rect_In(box.get(), box->ZELToggle1[0]).top()));
        const QRect text = Rect_In(box.get(), box->Text1);
        QVERIFY(Unlike_Ink(shot, text, qRgb(255, 255, 255), 200).count > 10);
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in this source
// file rather than in a header.
TAVRO_TEST_MAIN(Tst_Report_Options)
#include "tst_report_options.moc"
