// The individual record sheet of stamps, coins, bank notes and contacts:
// printed whole and read back, its pictures by the drawing calls, the value
// block's texts and places, the contact's decodings and remarks, paging on
// the canvas, and renderings of the pages.

#include "kinds_fixture.h"
#include "modal_driver.h"
#include "pdf_text.h"
#include "report_fixture.h"
#include "test_env.h"
#include "test_files.h"

#include "controls/zel_label.h"
#include "dressing/messages.h"
#include "platform/page_target.h"
#include "platform/rich_text_box.h"
#include "reports/preview.h"
#include "reports/printer_setup.h"
#include "reports/sheet_rows.h"
#include "shell/report_requests.h"
#include "store/state/dressing_state.h"
#include "store/state/details_state.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "wiring.h"

#include <QDir>
#include <QLabel>
#include <QRegularExpression>

using namespace kinds_fixture;

namespace {

// The sheet's framed pictures as drawn: centre and size, in percent.
struct Drawn_Picture {
    double x, y, w, h;
};

// Only plain copies narrower than 90 percent of the page count, so wider pictures and those drawn
// with another raster operation are left out. The result keeps the drawing order, and the tests
// rely on that when they compare the n-th picture with the n-th expected centre.
QList<Drawn_Picture> framed_pictures(const QList<Page_Drawn> &drawn)
{
    QList<Drawn_Picture> out;
    // A call gives the top left corner, which is turned into a centre here: x 30 with width 40
    // becomes 50.
    for (const Page_Drawn &d : drawn)
        if (d.what == Page_Drawn::What::Picture && d.rop == Rop::Src_Copy && d.w < 90)
            out << Drawn_Picture{d.x + d.w / 2, d.y + d.h / 2, d.w, d.h};
    return out;
}

// The pieces are joined in drawing order with nothing between them, so a phrase is found even when
// the sheet draws it in several calls, as long as they follow one another.
QString text_of(const QList<Page_Drawn> &drawn)
{
    QStringList parts;
    for (const Page_Drawn &d : drawn)
        if (d.what == Page_Drawn::What::Text)
            parts << d.text;
    return parts.join(QString());
}

// "caption : value" on one line of pdftotext's layout.
bool shows_row(const QString &page, const QString &caption, const QString &value)
{
    // Both parts are escaped so that the points in "Mar." or "20.00" match only themselves. The
    // match may start anywhere on the page, and an empty value is met by the caption and its colon
    // alone.
    const QRegularExpression re(QRegularExpression::escape(caption) + QStringLiteral("\\s*:\\s*") +
                                QRegularExpression::escape(value));
    return re.match(page).hasMatch();
}

// Anything that is not pure white counts as ink, a background included. The percentages are cut
// down to a whole pixel and must stay below 100, since 100 would address one column or row past
// the image.
bool ink_at(const QImage &img, double x_percent, double y_percent)
{
    const QColor c =
        img.pixelColor(int(img.width() * x_percent / 100), int(img.height() * y_percent / 100));
    return c != QColor(Qt::white);
}

// Looks at every second pixel both ways, about a quarter of the image, so a limit of 100 in a test
// stands for some 400 dark pixels on the page.
int dark_pixels(const QImage &img)
{
    int dark = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            dark += qGray(img.pixel(x, y)) < 100;
    return dark;
}

// QVERIFY returns from this helper only: a failed save is recorded as a failure, but the calling
// test runs on.
void save_rendering(const QImage &img, const QString &name)
{
    QVERIFY(img.save(QDir(Test_Env::renderings_dir()).filePath(name)));
}

} // namespace

// Each test starts from the globals that init() sets up. It then chooses a kind and changes the
// records, and only after that calls show_sheet(), because the sheet is counted and drawn during
// that call. page_drawn() draws a page of that preview again to get at its calls.
class Tst_Individual_Sheet : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // The preview of the sheet as a report request shows it: counted first,
    // page 1 on show.
    std::unique_ptr<Preview> show_sheet()
    {
        // The caller must have set the kind and the current record or contact before this, since
        // show() already runs the sheet.
        G_Report_Kind = QStringLiteral("Individual");
        auto p = std::make_unique<Preview>();
        p->show();
        return p;
    }

    // The calls of one canvas page of the sheet on show.
    QList<Page_Drawn> page_drawn(Preview &p, int page)
    {
        // Recording is on for this one run only, so the list holds a single page. A zero in
        // G_Count_Pages asks for drawing, where -1 would ask for a count first. G_Page and the
        // canvas stay at the page asked for.
        p.Pic->Set_Recording(true);
        G_Page = page;
        G_Count_Pages = 0;
        p.ind(*p.Pic);
        p.Pic->Set_Recording(false);
        return p.Pic->Recorded();
    }

private Q_SLOTS:
    void init()
    {
        // The reset comes first because everything below writes into the globals it clears. The
        // empty list of printer names keeps the tests independent of the printers installed on the
        // machine, and the fixed fonts keep measured widths from following the program's own
        // choice.
        Reset_Globals();
        Msg_Script::Reset();
        G_Stand_Ins.printer_names = [] { return QStringList(); };
        G_Label_Font = QStringLiteral("DejaVu Sans");
        G_Report_Font = QStringLiteral("DejaVu Serif");
        Wire_Program();
        Write_All(dir_.path());
        G_Contacts = Contacts();
        // The last index, not the count: with no contacts it would be -1.
        G_Adr_Last = int(G_Contacts.size()) - 1;
    }

    void printed_whole_data()
    {
        // The appraiser column is the caption expected in front of field 22, which stamps word
        // differently from coins and bank notes.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("appraiser");
        QTest::newRow("stamp") << "S"
                               << "The Stamp Vantrel : "
                               << "Apraised By";
        QTest::newRow("coin") << "C"
                              << "The Coin Vantrel : "
                              << "Graded By";
        QTest::newRow("note") << "N"
                              << "The Currency Vantrel : "
                              << "Graded By";
    }

    void printed_whole()
    {
        QFETCH(QString, kind);
        QFETCH(QString, heading);
        QFETCH(QString, appraiser);
        Load_Kind(kind);
        // The count re-enters the sheet once, with the flag already cleared.
        const auto sheet = G_Handovers.individual_sheet;
        // The wrapper notes the flag at each re-entry and passes the call on to the saved sheet,
        // so the real drawing still happens. It holds both locals by reference, which is why they
        // are declared before the preview that uses them.
        QList<int> reentries;
        G_Handovers.individual_sheet = [&](Page_Target &t) {
            reentries << G_Count_Pages;
            sheet(t);
        };
        auto p = show_sheet();
        QCOMPARE(reentries, QList<int>{0});
        QCOMPARE(G_Count_Pages, 0);
        QCOMPARE(G_Page, 1);
        // Kept before printing, so that the PDF is measured against the preview's count and not
        // against whatever the print run leaves in G_Pages.
        const int counted = G_Pages;
        QVERIFY(counted >= 2);
        // Long post-mark texts are no reason for a picture page.
        if (kind == QLatin1String("S"))
            QCOMPARE(G_Page_No, 1);

        const QString pdf = QDir(Test_Env::renderings_dir()).filePath("sheet_" + kind + ".pdf");
        const QStringList pages = Print_And_Read_Back(pdf, [&] { p->ZelButton2_MouseUp(); });
        VERIFY_PDF_READ(pages, pdf);
        QCOMPARE(pages.size(), counted);
        QVERIFY(!The_Printer().Job_Open());

        // pdftotext gives the "fi" ligature back as one character.
        const QString first = QString(pages[0]).replace(QChar(0xFB01), QStringLiteral("fi"));
        QVERIFY(first.contains("Tavro Presents"));
        // The heading ends in a blank that text read back from a page need not keep, so it is
        // compared trimmed. The title below is simplified for the same reason.
        QVERIFY2(first.contains("Record from " + heading.trimmed()), qPrintable(first));
        const Item_Rec &rec = G_Records[0];
        QVERIFY(first.contains(Sheet_Title_Text(kind, rec).simplified()));
        const Item_Sheet_Block *block = Item_Sheet_Block_Of(kind);
        QVERIFY(block);
        // The expected rows come from the same block table as the sheet's captions, so a row added
        // there is checked here without a change to the test.
        for (const Item_Sheet_Row &row : block->rows) {
            const QString value = Sheet_Row_Value(rec, row);
            QVERIFY2(shows_row(first, row.caption, value),
                     qPrintable(QString("%1 / %2").arg(row.caption, value)));
        }
        for (const char *word : {"Current", "Historical"})
            QVERIFY(first.contains(word));
        QVERIFY(shows_row(first, appraiser, rec.Fields[22]));
        QVERIFY(shows_row(first, "Certified By", rec.Fields[23]));
        QVERIFY(shows_row(first, "Value", "20.00"));
        QVERIFY(shows_row(first, "Date", "03-Feb-2015"));
        QVERIFY(shows_row(first, "Purchased Date", "04-Mar-2001"));
        QVERIFY(shows_row(first, "Purchased At", "10.50"));
        // Record 0 is unsold, and its amount is still expected as a padded zero rather than a gap.
        QVERIFY(shows_row(first, "Sold At", "00.00"));

        // The detail sections in order on the pages after the first.
        const QString details = QStringList(pages.mid(1)).join("\n");
        const QString prefix = kind + "0 f";
        // The search position moves behind each text found, so the loop checks the order as well
        // as the presence. For a stamp it wants "Defects :", then "S0 f19", then "End of Defects",
        // and the memo with "S0 f18" after that.
        qsizetype at = 0;
        for (const QString &want : {QString("Defects :"), prefix + "19", QString("End of Defects"),
                                    QString("Memo :"), prefix + "18", QString("End of Memo")}) {
            // A missing text gives -1, which is always below the search position, so the one
            // comparison covers both missing and misplaced texts.
            const qsizetype found = details.indexOf(want, at);
            QVERIFY2(found >= at, qPrintable(want));
            at = found + want.size();
        }
        QVERIFY(!first.contains("End of Memo"));
    }

    void long_title_prints_whole()
    {
        Load_Kind("S");
        // Sixty of the widest letters in each of two fields make a title that cannot fit the
        // heading's width at any size the sheet allows.
        G_Records[0].Fields[3] = QString(60, u'W');
        G_Records[0].Fields[4] = QString(60, u'M');
        auto p = show_sheet();
        const QString title = Sheet_Title_Text("S", G_Records[0]);
        for (const Page_Drawn &d : page_drawn(*p, 1))
            if (d.what == Page_Drawn::What::Text && d.text == title) {
                QCOMPARE(d.font_size, 6.0); // as small as a heading goes
                // The canvas gets the heading's font back before measuring. A width above 80
                // percent at size 6 shows that the shrinking stopped at its lower limit and that
                // the title was neither cut nor made smaller to fit.
                p->Pic->Set_FontName(G_Report_Font);
                p->Pic->Set_FontBold(G_Report_Bold);
                p->Pic->Set_FontSize(6);
                QVERIFY(p->Pic->TextWidth(title) > 80);
                return;
            }
        // Reached only when no single text call carried the complete title, since the first match
        // returns above.
        QFAIL("the title was not printed whole");
    }

    void value_texts_data()
    {
        // German writes a decimal comma and other month names, yet the expected texts are the same
        // in both rows: the sheet's amounts and dates must not follow the default locale.
        QTest::addColumn<QString>("locale");
        QTest::newRow("en_US") << "en_US";
        QTest::newRow("de_DE") << "de_DE";
    }

    void value_texts()
    {
        QFETCH(QString, locale);
        // A default-constructed QLocale is a copy of the current default, which is put back at the
        // end for the tests that follow.
        const QLocale kept;
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(Sheet_Amount_Text(Money_From_Double(5)), QStringLiteral("05.00"));
        QCOMPARE(Sheet_Amount_Text(Money_From_Double(1234.5)), QStringLiteral("1234.50"));
        QCOMPARE(Sheet_Amount_Text(Money_From_Double(0.126)), QStringLiteral("00.13"));
        // The raw amount counts ten-thousandths, so 1250 is 0.125, exactly between two cents, and
        // goes to the even 0.12. The 0.126 above lies past the middle and goes up to 0.13.
        QCOMPARE(Sheet_Amount_Text(1250), QStringLiteral("00.12")); // half to even
        QCOMPARE(Sheet_Amount_Text(0), QStringLiteral("00.00"));
        // Zero means that there is no date and gives an empty text, not the calendar's first day.
        QCOMPARE(Sheet_Date_Text(0), QString());
        QCOMPARE(Sheet_Date_Text(report_fixture::day(2004, 3, 5)), QStringLiteral("05-Mar-2004"));
        QCOMPARE(Sheet_Date_Text(report_fixture::day(1850, 12, 1)), QStringLiteral("01-Dec-1850"));
        QLocale::setDefault(kept);
    }

    void value_block_places()
    {
        Load_Kind("E");
        // The blanks around the name are there to show that the value is trimmed: untrimmed, the
        // word would start right of its column.
        G_Records[0].Fields[22] = "  Expert  ";
        G_Records[0].Fields[2] = "Buyer with a name far too long for its little column";
        G_Report_Kind = QStringLiteral("Individual");
        Preview p;
        Printer_Setup(&p, 1);
        Page_Target &printer = The_Printer();
        const QString pdf = QDir(Test_Env::renderings_dir()).filePath("sheet_value_block.pdf");
        printer.Set_Device(QString(), pdf);
        printer.Scale_Percent();
        // PrintCurrent is called directly here and not through the whole sheet, so the test itself
        // supplies the column places and the page number that it draws with.
        p.Sheet_X = {};
        for (int i = 0; i < 26; ++i)
            p.Sheet_X[size_t(i)] = k_sheet_x[i];
        G_Page_No = 1;
        p.PrintCurrent(printer);
        printer.EndDoc();
        const QList<Pdf_Page_Words> words = Pdf_Words(pdf);
        VERIFY_PDF_READ(words, pdf);
        const Pdf_Page_Words &page = words[0];
        // The drawing area is centred on the paper.
        const double area_w = G_Page_W / 20.0, area_h = G_Page_H / 20.0;
        // Dividing by 20 turned the page size into points, the unit of the PDF's own page. On
        // paper 612 points wide, a drawing area of 600 would leave a margin of 6 on each side.
        const double mx = (page.width - area_w) / 2, my = (page.height - area_h) / 2;
        // Turns the top left corner of the nth find of a word into percent of the drawing area,
        // the measure the sheet places its texts in. A word that is not there gives -1, -1, which
        // no expected place comes near.
        const auto place = [&](const QString &word, int nth = 0) {
            const QList<Pdf_Word> found = page.find(word);
            if (found.size() <= nth)
                return QPointF(-1, -1);
            const QRectF b = found[nth].box;
            return QPointF((b.left() - mx) * 100 / area_w, (b.top() - my) * 100 / area_h);
        };
        // The top of a word's box may lie 0.2 above the place or up to 1.2 below it. Rows are 2
        // percent apart, so a word one row off is refused: for row 74 a top at 74.9 passes, and
        // one at 76 does not.
        const auto near = [](QPointF got, double x, double y) {
            return qAbs(got.x() - x) < 1 && got.y() >= y - 0.2 && got.y() < y + 1.2;
        };
        QVERIFY(near(place("Current"), 8, 74));
        QVERIFY(near(place("Historical"), 8, 78));
        QVERIFY(near(place("Purchased"), 8, 80));
        QVERIFY(near(place("Sold"), 51, 80));
        // Ceramics: an appraiser and an authenticator.
        QVERIFY(near(place("Apraised"), 8, 86));
        QVERIFY(near(place("Authenticated"), 8, 88));
        QVERIFY(near(place("Restored"), 8, 90));
        QVERIFY(near(place("Expert"), 27, 86)); // trimmed
        QVERIFY(near(place("Buyer"), 68, 80));
        // "column" is the last word of the long buyer's name. Finding it anywhere would mean that
        // the text had wrapped or run on.
        QVERIFY(page.find("column").isEmpty()); // cut at the right edge, one line
        QVERIFY(near(place("03-Feb-2015"), 27, 76));
        QVERIFY(near(place("20.00"), 68, 76));
    }

    void pictures_data()
    {
        // The centres are a flat list, x then y for each picture, so its length halved is the
        // number of pictures expected. A coin with only a front has one picture in the middle,
        // otherwise two side by side, and with no names at all both places are still drawn.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("front");
        QTest::addColumn<QString>("back");
        QTest::addColumn<QList<double>>("centres"); // x, y per picture
        QTest::newRow("coin, front only") << "C"
                                          << "coin_f.png"
                                          << "" << QList<double>{50, 24};
        QTest::newRow("coin, both") << "C"
                                    << "coin_f.png"
                                    << "coin_b.png" << QList<double>{25, 24, 75, 24};
        // Trimmed, the name has four characters and still counts as a back, so the coin keeps its
        // two places.
        QTest::newRow("coin, trimmed back of four") << "C"
                                                    << "coin_f.png"
                                                    << " ab.j  " << QList<double>{25, 24, 75, 24};
        // A front name of just four characters does not get the single centred place, although
        // there is no back.
        QTest::newRow("coin, front of four") << "C"
                                             << "ab.j"
                                             << "" << QList<double>{25, 24, 75, 24};
        QTest::newRow("coin, none") << "C"
                                    << ""
                                    << "" << QList<double>{25, 24, 75, 24};
        // A bank note has its two places one above the other, and keeps both even when only the
        // front is named.
        QTest::newRow("note, front only") << "N"
                                          << "coin_f.png"
                                          << "" << QList<double>{50, 15.5, 50, 33};
        QTest::newRow("stamp") << "S"
                               << "coin_f.png"
                               << "" << QList<double>{50, 24};
    }

    void pictures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, front);
        QFETCH(QString, back);
        QFETCH(QList<double>, centres);
        Load_Kind(kind);
        // A wide picture: its width is what limits it.
        Write_Picture(QDir(G_Pic_Dir + kind).filePath("coin_f.png"), QSize(400, 40), Qt::red);
        Write_Picture(QDir(G_Pic_Dir + kind).filePath("coin_b.png"), QSize(400, 40), Qt::blue);
        // The names go into the record before the sheet is shown, because the layout is chosen
        // from them.
        G_Records[0].Main_Pic() = front;
        G_Records[0].Back_Pic() = back;
        auto p = show_sheet();
        const QList<Drawn_Picture> drawn = framed_pictures(page_drawn(*p, 1));
        QCOMPARE(drawn.size(), centres.size() / 2);
        // The width allowed to a picture depends on how many there are: a lone coin gets 70 and a
        // lone stamp 80, while a pair gets 60 each on a note, where they are stacked, and 40 each
        // on a coin, where they share the width.
        const double widest = drawn.size() == 1 ? (kind == "C" ? 70 : 80) : (kind == "N" ? 60 : 40);
        for (int i = 0; i < drawn.size(); ++i) {
            QVERIFY2(qAbs(drawn[i].x - centres[2 * i]) < 0.01 &&
                         qAbs(drawn[i].y - centres[2 * i + 1]) < 0.01,
                     qPrintable(QString("%1 %2").arg(drawn[i].x).arg(drawn[i].y)));
            QVERIFY(drawn[i].w <= widest);
        }
        // The real wide picture fills its width.
        if (front == QLatin1String("coin_f.png"))
            QVERIFY2(drawn[0].w > widest * 0.95, qPrintable(QString::number(drawn[0].w)));
    }

    void picture_page_trigger_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("page");
        for (const QString &kind : All_Kinds()) {
            // Only these kinds can have a picture page. For them a name must be longer than three
            // characters, counted with its blanks: "  a " is four long and counts, "ab " is three
            // long and does not.
            const bool five = QStringList{"A", "B", "R", "E", "V", "K", "MY"}.contains(kind);
            QTest::addRow("%s abc", qPrintable(kind)) << kind << "abc" << false;
            QTest::addRow("%s ab blank", qPrintable(kind)) << kind << "ab " << false;
            QTest::addRow("%s abcd", qPrintable(kind)) << kind << "abcd" << five;
            QTest::addRow("%s blanks", qPrintable(kind)) << kind << "  a " << five;
        }
    }

    void picture_page_trigger()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(bool, page);
        // Each slot is filled alone in a fresh record, so any one of the four must be enough to
        // bring the picture page.
        for (int slot = 27; slot <= 30; ++slot) {
            Item_Rec rec;
            rec.Fields[size_t(slot)] = name;
            QCOMPARE(Has_Picture_Page(kind, rec), page);
        }
    }

    void picture_page()
    {
        Load_Kind("A");
        Item_Rec &rec = G_Records[0];
        // All four slots are emptied and only the third is filled again, which shows that one name
        // further along brings the page.
        for (int slot = 27; slot <= 30; ++slot)
            rec.Fields[size_t(slot)].clear();
        rec.Fields[29] = Picture_Name("A", 0, 4);
        auto p = show_sheet();
        QCOMPARE(G_Pages, 3); // field page, picture page, one page of sections
        QVERIFY(p->Image[2]->isVisible());
        const QList<Page_Drawn> drawn = page_drawn(*p, 2);
        QCOMPARE(G_Page_No, 2);
        const QList<Drawn_Picture> pics = framed_pictures(drawn);
        // One name is set but four pictures are expected: the places without a name are drawn as
        // well.
        QCOMPARE(pics.size(), 4);
        const double at[4][2] = {{25, 24}, {74, 24}, {25, 74}, {74, 74}};
        for (int i = 0; i < 4; ++i)
            QVERIFY(qAbs(pics[i].x - at[i][0]) < 0.01 && qAbs(pics[i].y - at[i][1]) < 0.01);
        // No header, title or field box on it.
        QVERIFY(text_of(drawn).isEmpty());
        // The canvas still holds page 2 from the recorded run above, so this saves the picture
        // page and not page 1.
        save_rendering(p->Pic->Image(), "sheet_picture_page.png");
    }

    void contact_decodings_data()
    {
        // A sex flag counts only when it is -1, so the 1 for male in the last row leaves the sex
        // undecided. With both sexes set male wins, while among the marital flags the later one
        // wins: single and married give "Married", divorced and widowed give "Widowed".
        QTest::addColumn<QList<int>>("flags"); // male, female, single, married, divorced, widowed
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("status");
        QTest::newRow("none") << QList<int>{0, 0, 0, 0, 0, 0} << "Unkown"
                              << "Unknown";
        QTest::newRow("both sexes") << QList<int>{-1, -1, 0, 0, 0, 0} << "Male"
                                    << "Unknown";
        QTest::newRow("female") << QList<int>{0, -1, -1, 0, 0, 0} << "Female"
                                << "Single";
        QTest::newRow("single, married") << QList<int>{0, 0, -1, -1, 0, 0} << "Unkown"
                                         << "Married";
        QTest::newRow("divorced, widowed") << QList<int>{1, 0, 0, 0, -1, -1} << "Unkown"
                                           << "Widowed";
    }

    void contact_decodings()
    {
        QFETCH(QList<int>, flags);
        QFETCH(QString, sex);
        QFETCH(QString, status);
        Contact_Rec c;
        // The pointers stand in the order of the flags column. A change to one order needs the
        // same change to the other, or the rows would set the wrong fields.
        qint16 *f[] = {&c.Is_Male,    &c.Is_Female,   &c.Is_Single,
                       &c.Is_Married, &c.Is_Divorced, &c.Is_Widowed};
        for (int i = 0; i < 6; ++i)
            *f[i] = qint16(flags[i]);
        QCOMPARE(Contact_Sex_Text(c), sex);
        QCOMPARE(Contact_Marital_Text(c), status);
    }

    void contact_born_and_joins_data()
    {
        // Date and time each bring their own joining words, and a missing part takes its words
        // with it. Without a place the text therefore starts with the blank of " on the ". A date
        // that cannot be read as one is shown as it was typed.
        QTest::addColumn<QStringList>("born"); // place, date, time
        QTest::addColumn<QString>("text");
        QTest::newRow("all three")
            << QStringList{"Graz", "1970-02-01", "10:15"} << "Graz on the 01-Feb-70 , at 10:15";
        QTest::newRow("no place") << QStringList{"", "1970-02-01", ""} << " on the 01-Feb-70";
        QTest::newRow("no date") << QStringList{"Graz", "", "10:15"} << "Graz , at 10:15";
        QTest::newRow("date not a date") << QStringList{"", "spring", ""} << " on the spring";
        QTest::newRow("nothing") << QStringList{"", "", ""} << "";
    }

    void contact_born_and_joins()
    {
        QFETCH(QStringList, born);
        QFETCH(QString, text);
        Contact_Rec c;
        c.Birth_Place = born[0];
        c.Birth_Date = born[1];
        c.Birth_Time = born[2];
        QCOMPARE(Contact_Born_Text(c), text);

        // Addresses: line, city, state, post code, country, a blank between.
        c.Street_Address = "1 Hill St";
        c.Street_State = "VIC";
        c.More[7] = "AU";
        // Empty parts keep their separating blank: the missing city leaves two blanks before
        // "VIC", and the missing post code two before "AU". The mailing text below ends in four
        // blanks, one for each of its empty parts.
        QCOMPARE(Contact_Street_Text(c), QStringLiteral("1 Hill St  VIC  AU"));
        c.Mail_Address = "PO Box 7";
        QCOMPARE(Contact_Mailing_Text(c), QStringLiteral("PO Box 7    "));
        // No name: the organisation alone.
        c.Organisation = "Berg Stamps";
        // A title without a personal name does not push the organisation aside. Once the first
        // name is set the person replaces it, and the blank at the end belongs to the missing last
        // name.
        c.Contact_Title = "Dr";
        QCOMPARE(Contact_Sheet_Title(c), QStringLiteral("Berg Stamps"));
        c.First_Name = "Anna";
        QCOMPARE(Contact_Sheet_Title(c), QStringLiteral("Dr Anna "));
    }

    void contact_sheet()
    {
        G_Kind = QStringLiteral("ADR");
        G_Cur_Adr = 0; // Anna: bold words in her remarks
        auto p = show_sheet();
        QCOMPARE(G_Pages, 2);
        QVERIFY(p->Image[2]->isVisible());
        QCOMPARE(p->ZelLabel1->Caption(), QStringLiteral("My Contacts :  Page 1 of 2"));
        // indexOf gives -1 when the word is missing. The check for more than 0 also makes sure
        // that plain text stands in front of it, which the second selection needs.
        const int at = int(p->RB->Text().indexOf("collects"));
        QVERIFY(at > 0);
        p->RB->setSelStart(at);
        p->RB->setSelLength(8);
        // The bold state is an optional, compared here with one that holds a value, so a selection
        // without a definite state fails as well.
        QCOMPARE(p->RB->SelBold(), std::optional<bool>(true));
        p->RB->setSelStart(0);
        p->RB->setSelLength(4);
        QCOMPARE(p->RB->SelBold(), std::optional<bool>(false));

        const QList<Page_Drawn> drawn = page_drawn(*p, 1);
        const QString text = text_of(drawn);
        for (const char *want : {"Record from My Contacts : ", "Dr Anna Berg", "Street Address",
                                 " 1 Hill Street Hilltown", "Mar. Status", "Married", "Female",
                                 "Interenet", "BSP", "ABN 12"})
            QVERIFY2(text.contains(want), want);
        // No value block on a contact's sheet.
        QVERIFY(!text.contains("Current"));
        QCOMPARE(framed_pictures(drawn).size(), 1);
    }

    void personal_report_request()
    {
        G_Cur_Adr = 1;
        QStringList shown;
        // Stands in for opening the preview window. The values are noted while the preview is on
        // show, because the request may change the globals once it is closed.
        G_Handovers.preview = [&](QWidget *) {
            Preview p;
            p.show();
            shown << p.ZelLabel1->Caption() << G_Report_Layout << QString::number(int(G_With_Back));
            G_Kind = QStringLiteral("MAIN"); // as the preview's Quit leaves it
        };
        Request_Personal_Report(nullptr, true);
        QCOMPARE(shown, (QStringList{"My Contacts :  Page 1 of 1", "Personal_Report", "1"}));
        QCOMPARE(G_Kind, QStringLiteral("ADR"));
        QCOMPARE(G_Report_Kind, QStringLiteral("Individual"));
    }

    void contact_without_remarks()
    {
        G_Kind = QStringLiteral("ADR");
        G_Cur_Adr = 1; // Otto: no remarks, no picture
        auto p = show_sheet();
        QCOMPARE(G_Pages, 1);
        QCOMPARE(G_Count_Pages, 0);
        // With a single page there is nowhere to go, so all of these images must stay hidden; a
        // contact with remarks shows the one at 2.
        for (int i : {2, 3, 4, 5, 6})
            QVERIFY(!p->Image[size_t(i)]->isVisible());
        QCOMPARE(p->ZelLabel1->Caption(), QStringLiteral("My Contacts :  Page 1 of 1"));
    }

    void index_outside_draws_nothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("index");
        QTest::newRow("record past the end") << "C" << 3;
        QTest::newRow("record below 0") << "S" << -1;
        QTest::newRow("contact past the end") << "ADR" << 2;
    }

    void index_outside_draws_nothing()
    {
        QFETCH(QString, kind);
        QFETCH(int, index);
        if (kind == QLatin1String("ADR")) {
            G_Kind = kind;
            G_Cur_Adr = index;
        } else {
            Load_Kind(kind);
            G_Cur_Rec = index;
        }
        G_Report_Kind = QStringLiteral("Individual");
        Preview p;
        p.Pic->Set_Recording(true);
        // -1 asks the sheet to count its pages. If it is still there afterwards, the index was
        // refused before any counting or drawing began.
        G_Count_Pages = -1;
        p.ind(*p.Pic);
        QVERIFY(p.Pic->Recorded().isEmpty());
        QCOMPARE(G_Count_Pages, -1); // the run ended before counting
        // The catalogue's twin likewise.
        G_Sel = G_Records;
        G_Count_Pages = 0;
        // The size is the first index past the end. Recording has been on since before the first
        // run, so an empty list clears both functions.
        p.Ind_2(*p.Pic, int(G_Sel.size()));
        QVERIFY(p.Pic->Recorded().isEmpty());
    }

    void catalogue_twin_takes_record_z()
    {
        Load_Kind("S");
        G_Sel = {G_Records[0], G_Records[1]};
        G_Sel_Last = 1;
        // The current record stays at 0 while 1 is passed in, so finding the texts of record 1 and
        // none of record 0 proves that the argument decides.
        G_Cur_Rec = 0;
        G_Report_Kind = QStringLiteral("Individual");
        Preview p;
        // This preview is never shown, so the page has to be set up by hand before anything is
        // drawn on it.
        Printer_Setup(&p, 1);
        G_Count_Pages = 0;
        G_Page = 1;
        p.Pic->Set_Recording(true);
        p.Ind_2(*p.Pic, 1);
        const QString text = text_of(p.Pic->Recorded());
        QVERIFY(text.contains("S1 f7"));
        QVERIFY(text.contains("99.25")); // record 1 was sold
        QVERIFY(!text.contains("S0 f7"));
    }

    void quotation_surface()
    {
        // The editor's quotation: no preview open, the sheet counted and
        // drawn on the editor's own page surface.
        Load_Kind("S");
        Page_Target surface;
        G_Edit_Quote = true;
        // The handover gives out the address of a local, so the surface has to live until the last
        // sheet run of the test.
        G_Handovers.quote_canvas = [&] { return &surface; };
        Printer_Setup(nullptr, 1);
        G_Report_Kind = QStringLiteral("Individual");
        G_Page = 1;
        G_Count_Pages = -1;
        surface.Set_Recording(true);
        // One call does both steps: it counts the pages, clears the flag and then draws page 1 on
        // the same surface. The second call below finds the flag at 0 and only draws.
        G_Handovers.individual_sheet(surface);
        QCOMPARE(G_Count_Pages, 0);
        QVERIFY(G_Pages >= 2);
        QCOMPARE(G_Page_No, 1);
        QVERIFY(text_of(surface.Recorded()).contains("Record from The Stamp Vantrel : "));
        // Divided by 15 the page size is in pixels, as dividing by 20 gave points in the value
        // block's test.
        QCOMPARE(surface.Image().size(), QSize(G_Page_W / 15, G_Page_H / 15));
        G_Page = 2;
        G_Handovers.individual_sheet(surface);
        QCOMPARE(G_Page_No, 2);
        QVERIFY(dark_pixels(surface.Image()) > 100);
        QVERIFY(!G_Pic); // the hidden preview is gone
    }

    void canvas_paging()
    {
        Load_Kind("C");
        // Memo enough for several detail pages.
        QString memo;
        for (int i = 0; i < 400; ++i)
            memo += QStringLiteral("Memo line %1 of the coin.\r\n").arg(i);
        G_Records[0].Fields[18] = memo;
        auto p = show_sheet();
        const int pages = G_Pages;
        QVERIFY(pages >= 4);
        QCOMPARE(G_Page_No, 1);

        QImage shown[4]; // by page, 2 and 3 used
        // The pages are visited out of order, so a detail page cannot rely on the one before it
        // having just been drawn. The answer to the page question is queued before each command,
        // because the command asks for it while it runs.
        for (int page : {3, 2, pages}) {
            Msg_Script::Queue({QString::number(page)});
            p->Page_Image_MouseUp(Preview::Page_Command::Go_To);
            QCOMPARE(G_Page, page);
            QCOMPARE(G_Page_No, page);
            QCOMPARE(p->ZelLabel1->Caption(),
                     QStringLiteral("The Coin Vantrel :  Page %1 of %2").arg(page).arg(pages));
            // Only pages 2 and 3 are kept, as the array has no place for the last page. The copy
            // has its own pixels, so drawing on the canvas later cannot change it.
            if (page <= 3)
                shown[page] = p->Pic->Image().copy();
        }
        QVERIFY(shown[2] != shown[3]);
        // Page 3 again, straight from page 1: the same page.
        Msg_Script::Queue({"1"});
        p->Page_Image_MouseUp(Preview::Page_Command::Go_To);
        Msg_Script::Queue({"3"});
        p->Page_Image_MouseUp(Preview::Page_Command::Go_To);
        // Pages 2, the last and 1 were drawn in between, so equal pixels show that nothing of
        // those visits is carried into page 3.
        QCOMPARE(p->Pic->Image(), shown[3]);
        save_rendering(shown[2], "sheet_detail_page.png");
        QVERIFY(dark_pixels(shown[2]) > 200);

        // Printing from page 2 prints the whole sheet.
        Msg_Script::Queue({"2"});
        // The canvas is left on page 2 on purpose: printing has to start at page 1 whatever page
        // is on show, which the heading on the first sheet and the memo's end on the last confirm.
        p->Page_Image_MouseUp(Preview::Page_Command::Go_To);
        const QString pdf = QDir(Test_Env::renderings_dir()).filePath("sheet_from_page_2.pdf");
        const QStringList printed = Print_And_Read_Back(pdf, [&] { p->ZelButton2_MouseUp(); });
        VERIFY_PDF_READ(printed, pdf);
        QCOMPARE(printed.size(), pages);
        QVERIFY(printed[0].contains("Record from The Coin Vantrel"));
        QVERIFY(printed.last().contains("End of Memo"));
    }

    void renderings_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("back");
        for (const char *kind : {"S", "C", "N", "ADR"})
            for (bool back : {false, true})
                QTest::addRow("%s%s", kind, back ? " with background" : "") << kind << back;
    }

    void renderings()
    {
        QFETCH(QString, kind);
        QFETCH(bool, back);
        if (kind == QLatin1String("ADR"))
            G_Kind = kind;
        else
            Load_Kind(kind);
        // Set before the preview is shown, since page 1 is drawn during show().
        G_With_Back = back;
        auto p = show_sheet();
        const QImage img = p->Pic->Image();
        save_rendering(img, QStringLiteral("sheet_%1%2.png").arg(kind, back ? "_back" : ""));
        // The field box is white, the page outside it shows the background
        // only when asked; the picture and the rows leave ink.
        QVERIFY(!ink_at(img, 50, 60.5));
        QCOMPARE(ink_at(img, 3, 30), back);
        // The points are centres of places from the picture test: the left one of a coin's two,
        // the upper one of a note's two, and the middle for a single picture.
        const double pic_x = kind == QLatin1String("C") ? 25 : 50;
        const double pic_y = kind == QLatin1String("N") ? 15.5 : 24;
        QVERIFY(ink_at(img, pic_x, pic_y));
        QVERIFY(dark_pixels(img) > 500);
        // The page is drawn a second time to get its texts. The image was taken before that, so
        // the pixel checks concern the page as first shown.
        const QString text = text_of(page_drawn(*p, 1));
        QVERIFY(text.contains("Record from " + Sheet_Report_Title(kind)));
    }
};

TAVRO_TEST_MAIN(Tst_Individual_Sheet)
#include "tst_individual_sheet.moc"
