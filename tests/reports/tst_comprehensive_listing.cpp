// The comprehensive listing: row fitting, pages and printing, the rows of
// every kind and of the contacts on paper and on screen, the music disc's
// tracks, the free-form captions and the pictures of each kind.
#include "kinds_fixture.h"
#include "pdf_text.h"
#include "rendering_checks.h"
#include "test_env.h"

#include "controls/zel_label.h"
#include "dressing/messages.h"
#include "platform/page_target.h"
#include "platform/values.h"
#include "reports/listing_page.h"
#include "reports/preview.h"
#include "reports/printer_setup.h"
#include "store/record_io.h"
#include "store/state/dressing_state.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>

using namespace kinds_fixture;

namespace {

// The words drawn (Print_Wrapped draws word by word), trimmed.
QList<Page_Drawn> words(const QList<Page_Drawn> &drawn)
{
    // Word-by-word drawing leaves blanks around the text and may record blank pieces; both go
    // here, so callers can compare with bare words. Lines and pictures in the recording are passed
    // over.
    QList<Page_Drawn> out;
    // Each record is taken by value because its text is about to be replaced; the caller's
    // recording keeps its blanks.
    for (Page_Drawn d : drawn)
        if (d.what == Page_Drawn::What::Text && !d.text.trimmed().isEmpty()) {
            d.text = d.text.trimmed();
            out << d;
        }
    return out;
}

// Keeps the drawing order and repeated words, so a test can count how often a word was drawn as
// well as ask whether it was.
QStringList word_texts(const QList<Page_Drawn> &drawn)
{
    QStringList out;
    for (const Page_Drawn &d : words(drawn))
        out << d.text;
    return out;
}

// Compares whole trimmed words and answers the earliest one drawn, or nothing when the word is
// absent. A caption of several words has to be looked up by one of them.
std::optional<Page_Drawn> first_word(const QList<Page_Drawn> &drawn, const QString &text)
{
    for (const Page_Drawn &d : words(drawn))
        if (d.text == text)
            return d;
    return std::nullopt;
}

// Centres of the pictures of the listing (not the background or the logo).
QList<QPointF> picture_centres(const QList<Page_Drawn> &drawn)
{
    // Sizes are in percent of the page. A picture 99 or more wide counts as the background, and
    // one whose top edge lies within the upper 5 percent as the logo. Recorded x and y are the top
    // left corner, so half the size is added to get the centre.
    QList<QPointF> out;
    for (const Page_Drawn &d : drawn)
        if (d.what == Page_Drawn::What::Picture && d.w < 99 && d.y > 5)
            out << QPointF(d.x + d.w / 2, d.y + d.h / 2);
    return out;
}

// Compares in drawing order, allowing 0.6 percent of the page on each axis. The size test comes
// first because the loop indexes both lists with the same number.
bool near(const QList<QPointF> &got, const QList<QPointF> &want)
{
    if (got.size() != want.size())
        return false;
    for (int i = 0; i < got.size(); ++i)
        if (qAbs(got[i].x() - want[i].x()) > 0.6 || qAbs(got[i].y() - want[i].y()) > 0.6)
            return false;
    return true;
}

// Puts the centres found into the failure message, as the comparison itself answers just yes or
// no.
QString show(const QList<QPointF> &pts)
{
    QStringList s;
    for (const QPointF &p : pts)
        s << QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
    return s.join(QLatin1Char(' '));
}

// A whole number of days, which is midnight. Tests add a fraction for a time of day: 0.75 is six
// in the evening.
double day(int y, int m, int d)
{
    return Ole_From_Date(QDate(y, m, d));
}

// The blanks around title, artist and composer differ on purpose, so that a listing which forgot
// to trim one of them would fail. Numbers have two digits, so track 1 gives "Song01", "Singer01"
// and "Writer01".
Track_Rec track(const QString &disc, int n)
{
    Track_Rec t;
    t.Disc_Name = disc;
    t.Track_No = qint16(n);
    t.Track_Title = QStringLiteral(" Song%1 ").arg(n, 2, 10, QLatin1Char('0'));
    t.Artist = QStringLiteral("Singer%1 ").arg(n, 2, 10, QLatin1Char('0'));
    t.Composer = QStringLiteral(" Writer%1").arg(n, 2, 10, QLatin1Char('0'));
    return t;
}

} // namespace

// Each test puts records into the global selection, lets a Preview draw the page named by G_Page,
// and checks three things: the filled Listing_Rows, the recorded drawing, and the text of a
// printed PDF. The fixture files are written once into dir_, while the globals are set afresh
// before every test and every data row, so a test may change them freely.
class Tst_Comprehensive_Listing : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // The paths end in a slash. This is a method of its own because the track test moves
    // G_Data_Dir to another folder halfway through and calls it to come back to the fixture.
    void point_folders()
    {
        const QString base = QDir(dir_.path()).absolutePath() + QLatin1Char('/');
        G_Data_Dir = base + QStringLiteral("data/");
        G_Pic_Dir = base + QStringLiteral("pics/");
        G_Adr_Dir = base + QStringLiteral("adr/");
        G_People_Dir = base + QStringLiteral("people/");
    }

    // G_Sel_Last is the index of the last record, not the count: one record gives 0 and an empty
    // list gives -1.
    void select(const QString &kind, const QList<Item_Rec> &recs)
    {
        G_Kind = kind;
        G_Report_Kind = QStringLiteral("LongList");
        G_Sel = recs;
        G_Sel_Last = int(recs.size()) - 1;
    }

    // Contacts go into a list of their own and need their own report kind. G_Sel is left alone,
    // and kind_pages relies on it being empty for contacts.
    void select_contacts(const QList<Contact_Rec> &contacts)
    {
        G_Kind = QStringLiteral("ADR");
        G_Report_Kind = QStringLiteral("Long_ADR");
        G_Adr_Sel = contacts;
        G_Sel_Last = int(contacts.size()) - 1;
    }

    // The page G_Page drawn on the canvas, recorded.
    QList<Page_Drawn> draw(Preview &p)
    {
        // Recording stays on after the call. Clearing just before L_List is what limits the answer
        // to this one drawing, since an earlier draw on the same canvas would otherwise still be
        // in the list.
        p.Pic->Set_Recording(true);
        p.Pic->Clear_Recorded();
        p.L_List(*p.Pic);
        return p.Pic->Recorded();
    }

    // The text of page 1 printed to PDF.
    QString print_page_one(Preview &p, const QString &name)
    {
        // First and last page are both set to 1 so the job holds a single page, and EndDoc closes
        // it before the file is read back.
        const QStringList pages = Print_And_Read_Back(dir_.filePath(name), [&] {
            Printer_Setup(&p, 2);
            G_Page = 1;
            G_Last_Page = 1;
            p.L_List(The_Printer());
            The_Printer().EndDoc();
        });
        // With no page read back this gives an empty string instead of failing on the index;
        // kind_pages tests for that and reports why the PDF could not be read.
        return pages.value(0);
    }

private Q_SLOTS:
    void initTestCase() { Write_All(dir_.path()); }

    // Qt Test runs this before each test function and before each data row, so no row sees the
    // kind, page number or folders left by the one before.
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        point_folders();
        // An empty printer list makes the tests independent of the printers installed on the
        // machine.
        G_Stand_Ins.printer_names = [] { return QStringList(); };
        G_Label_Font = QStringLiteral("DejaVu Sans");
        G_Report_Font = QStringLiteral("DejaVu Serif");
        G_Report_Title = QStringLiteral("Listing");
        G_Report_Sub = QStringLiteral("All records");
        // Twips, 1440 to the inch: 16838 by 11906 is A4 lying on its side, 297 by 210 mm.
        G_Page_W = 16838;
        G_Page_H = 11906;
        G_Orient = 2;
    }

    // Checks the row placing without a Preview: which rows get a line, how many lines each one
    // takes, and where a long value is cut.
    void row_fitting()
    {
        QCOMPARE(Listing_Rows_Left(Listing_Layout::Side_Picture, 2.5), 31);
        QCOMPARE(Listing_Rows_Left(Listing_Layout::Picture_Strip, 2.5), 24);
        QCOMPARE(Listing_Start_Line(Listing_Layout::Picture_Strip, 2.5), 9);

        // Size, percent scale and font are set by hand as there is no Preview to do it. The scale
        // gives the positions checked below their meaning, and the font decides how wide the words
        // are.
        Page_Target X;
        X.Set_Size_Twips(16838, 11906);
        X.Scale_Percent();
        X.Set_FontName(G_Label_Font);
        X.Set_FontSize(8);
        X.Set_Recording(true);
        // The braces leave every row without a caption at first, so row 4, which is not filled in,
        // takes no line.
        Listing_Table t{};
        t[0] = {"Four", "a\r\nb\r\nc\r\nd"}; // allowed 3: takes 4, prints 3
        t[1] = {"Empty", ""};                // its caption's one line
        t[2] = {"", "unlisted"};             // no caption: no row
        t[3] = {"Three", "e\r\nf\r\ng"};
        t[5] = {"Last", "h\r\ni"}; // one line left: cut to it, then the rows end
        t[6] = {"Dropped", "j"};
        const QList<Listing_Placed> placed = Print_Listing_Rows(
            X, t, {Listing_Shape::Stamp, 2.5, Stops_Of(Listing_Layout::Side_Picture), 2, 9});
        const QList<std::array<int, 3>> want = {{0, 2, 4}, {1, 6, 1}, {3, 7, 3}, {5, 10, 2}};
        QCOMPARE(placed.size(), want.size());
        for (int i = 0; i < want.size(); ++i) {
            QCOMPARE(placed[i].row, want[i][0]);
            QCOMPARE(placed[i].line, want[i][1]);
            QCOMPARE(placed[i].lines, want[i][2]);
        }
        const QStringList drawn = word_texts(X.Recorded());
        // The words missing for different reasons: "d" is over the row's allowance of three lines,
        // "unlisted" has no caption, "i" is past the end of the space, and row 6 comes after the
        // space is used up.
        for (const char *gone : {"d", "unlisted", "i", "Dropped", "j"})
            QVERIFY2(!drawn.contains(QLatin1String(gone)), gone);
        for (const char *shown : {"a", "c", "Empty", "g", "h"})
            QVERIFY2(drawn.contains(QLatin1String(shown)), shown);
        QCOMPARE(first_word(X.Recorded(), "Four")->y, 12.3 + 2 * 2.5 + 0.2);
        QCOMPARE(first_word(X.Recorded(), "Last")->y, 12.3 + 10 * 2.5 + 0.2);
        // Captions start at the 30 percent stop and values at 50. The tolerance of 1.5 leaves room
        // for the blank drawn in front of a word.
        QVERIFY(qAbs(first_word(X.Recorded(), "Four")->x - 30) < 1.5);
        QVERIFY(qAbs(first_word(X.Recorded(), "a")->x - 50) < 1.5);

        // The allowances that differ from three lines.
        const struct {
            // Shape, row and the lines that row may take. Stamp row 20 and book row 14 have the
            // ordinary three and stand beside the exceptions to show that the allowance belongs to
            // a single row, not to the whole shape. Music disc row 5 goes the other way, with one
            // line.
            Listing_Shape shape;
            int row, lines;
        } allow[] = {{Listing_Shape::Stamp, 18, 15},    {Listing_Shape::Stamp, 20, 3},
                     {Listing_Shape::Coin, 19, 15},     {Listing_Shape::Book, 13, 5},
                     {Listing_Shape::Book, 14, 3},      {Listing_Shape::Map, 28, 5},
                     {Listing_Shape::Ceramic, 0, 15},   {Listing_Shape::Photo, 16, 37},
                     {Listing_Shape::Video, 15, 10},    {Listing_Shape::Music_Disc, 21, 10},
                     {Listing_Shape::Music_Disc, 5, 1}, {Listing_Shape::Contact, 18, 30}};
        for (const auto &a : allow)
            QCOMPARE(Listing_Allowance(a.shape, a.row), a.lines);
    }

    // Follows one selection of three stamps from the canvas to the printer and back, watching the
    // page number, the label's caption and the rows.
    void pages_print_and_caption()
    {
        select(QStringLiteral("S"), Kind_Records(QStringLiteral("S")));
        Preview p;
        p.SelCase(*p.Pic, -1);
        QCOMPARE(G_Page, 1);
        // One record fills one page, so three stamps make three pages. A fixture value such as "S0
        // f0" names the kind, the record's index and the field.
        QCOMPARE(G_Pages, 3);
        QCOMPARE(p.ZelLabel1->Caption(), QStringLiteral("Listing Page 1 of 3"));
        QCOMPARE(p.Listing_Rows[0][1], QStringLiteral("S0 f0"));

        // The answers for first and last page must be queued before the button is released,
        // because the print asks for them during that call.
        Msg_Script::Queue({QStringLiteral("2"), QStringLiteral("3")});
        const QStringList pages =
            Print_And_Read_Back(dir_.filePath("stamps.pdf"), [&] { p.ZelButton2_MouseUp(); });
        VERIFY_PDF_READ(pages, dir_.filePath("stamps.pdf"));
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages[0].contains(QStringLiteral("Page 2")));
        // The PDF's first page is listing page 2 and so holds the second record, S1; the range
        // shifts the index by one.
        QVERIFY(pages[0].contains(QStringLiteral("S1 f0")));
        QVERIFY(!pages[0].contains(QStringLiteral("Page 3")));
        QVERIFY(pages[1].contains(QStringLiteral("Page 3")));
        QVERIFY(pages[1].contains(QStringLiteral("S2 f0")));
        // The canvas shows the kept page again.
        QCOMPARE(G_Page, 1);
        QCOMPARE(p.ZelLabel1->Caption(), QStringLiteral("Listing Page 1 of 3"));

        // While a page is printed the caption names that page.
        Printer_Setup(&p, 2);
        // Printing straight through L_List leaves the job open, so the caption can be read in the
        // middle of it. It then has a dash before "Page", which the canvas caption lacks.
        G_Page = 2;
        G_Last_Page = 3;
        p.L_List(The_Printer());
        QCOMPARE(p.ZelLabel1->Caption(), QStringLiteral("Listing - Page 2 of 3"));
        // Drops the unfinished job, so that later printing does not start with one still open.
        The_Printer().KillDoc();

        // A page outside the selection has its header and footer only.
        for (int page : {0, 4}) {
            // The selection has pages 1 to 3, so 0 and 4 are the nearest numbers outside it on
            // either side.
            G_Page = page;
            const QStringList drawn = word_texts(draw(p));
            QVERIFY(drawn.contains(QStringLiteral("Listing")));
            QVERIFY(drawn.contains(QStringLiteral("Page %1").arg(page)));
            QVERIFY(!drawn.contains(QStringLiteral("Reference")));
            // Captions and values must both be emptied. Rows left from the page drawn before would
            // otherwise pass for rows of a page that has no record.
            for (const auto &row : p.Listing_Rows)
                QVERIFY(row[0].isEmpty() && row[1].isEmpty());
        }
    }

    // One data row per kind, except that V has two because a video and a music disc list different
    // rows. Nothing after the bar, as in "13|", means that the value must be empty, and blanks at
    // the end of a cell count.
    void kind_pages_data()
    {
        QTest::addColumn<QString>("kind");
        // "row|value" cells the page must hold exactly.
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("S") << "S" << QStringList{"1|S0 f3", "14|S0 f27", "15|S0 f29", "18|S0 f1"};
        QTest::newRow("C") << "C" << QStringList{"1|C0 f3", "12|C0 f15", "15|C0 f1"};
        QTest::newRow("N") << "N" << QStringList{"1|N0 f15", "9|N0 f3", "18|N0 f22"};
        QTest::newRow("A") << "A" << QStringList{"7|A0 f13", "11|05 Mar 2004", "13|", "16|A0 f25"};
        QTest::newRow("M") << "M" << QStringList{"7|M0 f13", "11|05 Mar 2004", "13|"};
        QTest::newRow("E") << "E"
                           << QStringList{"0|E0 f40",
                                          "4|Width/Dia: E0 f17   Height: E0 f18   "
                                          "Depth: E0 f19",
                                          "8|E0 f0", "10|E0 f14 E0 f15 E0 f16", "12|05 Mar 2004"};
        QTest::newRow("K") << "K"
                           << QStringList{"0|K0 f26",
                                          "7|K0 f21  Width/Dia : K0 f17  Height : "
                                          "K0 f18  Depht : K0 f19",
                                          "11|05 Mar 2004", "13|"};
        QTest::newRow("R") << "R" << QStringList{"11|R0 f16", "18|R0 f25", "27|R0 f5"};
        // The edition, cover and jacket words expected here come from the fields kind_pages sets
        // on the record, not from the plain fixture.
        QTest::newRow("B") << "B"
                           << QStringList{"6|B0 f11" + QString(20, ' ') + "Edition : 2nd" +
                                              QString(10, ' ') + "Printing : B0 f31",
                                          "13|Soft cover, Normal Edition", "20|Jacket Held",
                                          "29|B0 f12"};
        QTest::newRow("MY") << "MY" << QStringList{"3|MY0 f9", "11|MY0 f16", "12|MY0 f13"};
        QTest::newRow("V video") << "V"
                                 << QStringList{"1|101", "3|DVD",
                                                "8|V1 f11" + QString(10, ' ') + "Length : V1 f13",
                                                "13|B/W", "16|V1 f19"};
        QTest::newRow("V music") << "V" << QStringList{"3|Music",   "6|V0 f0", "11|Opening",
                                                       "13|Finale", "14|",     "21|V0 f5"};
        QTest::newRow("P") << "P" << QStringList{"5|P0 f0", "8|P0 f3", "16|P0 f5"};
        // Blanks after "Hilltown" and "Married" belong to the value, since the rows are compared
        // exactly and are not trimmed.
        QTest::newRow("ADR") << "ADR"
                             << QStringList{"0|Dr Anna Berg",   "4|555 0101",
                                            "10|1 Hill Street", "11|Hilltown   ",
                                            "14|Female",        "15|Married ",
                                            "16|05 Mar 1960",   "18|Anna collects stamps."};
    }
    void kind_pages()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, cells);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        // Stays in step with the record shown: the fixture's picture colours go by the original
        // position, so it becomes 1 once the first V record is taken out.
        int index = 0; // the record's place in the fixture
        if (kind == QLatin1String("ADR")) {
            QList<Contact_Rec> contacts = Contacts();
            // The contact's birth date is text with dashes; row 16 must show it with blanks, as
            // "05 Mar 1960".
            contacts[0].Birth_Date = QStringLiteral("05-Mar-1960");
            select_contacts(contacts);
        } else {
            QList<Item_Rec> recs = Kind_Records(kind);
            if (tag == QLatin1String("V video")) {
                recs.removeFirst(); // the DVD first
                index = 1;
            }
            // Taken after the removal above, so the reference is to the record that will be on
            // page 1. The changes must also come before select, which hands the list over.
            Item_Rec &r = recs[0];
            r.Purchase_Date() = day(2004, 3, 5) + 0.75; // a time of day changes nothing
            if (kind == QLatin1String("B")) {
                r.Fields[18] = QStringLiteral("S");
                // With a blank page count the "Pages" part drops out of row 6, but the ten blanks
                // after the year stay. "Edition" brings ten more of its own, hence the twenty
                // blanks in the expected cell.
                r.Fields[24] = QStringLiteral("  ");
                r.Fields[26] = QStringLiteral("2nd");
                r.Kind_Flag1() = -1;
                r.Kind_Flag2() = 0;
            }
            select(kind, recs);
        }

        Preview p;
        p.SelCase(*p.Pic, -1);
        for (const QString &cell : cells) {
            // The part before the bar is the row number; everything after it is the value, even if
            // it held another bar.
            const int row = cell.section(QLatin1Char('|'), 0, 0).toInt();
            QCOMPARE(p.Listing_Rows[size_t(row)][1], cell.section(QLatin1Char('|'), 1));
        }
        if (kind == QLatin1String("ADR")) {
            QCOMPARE(p.Listing_Rows[4][0], QStringLiteral("Phone (W )"));
            QCOMPARE(p.Listing_Rows[5][0], QStringLiteral("FAX"));
        }

        // What a person sees: the page with its pictures in their boxes.
        const QImage page = p.Pic->Image();
        // A picture for the eye, with the blank of a data tag turned into an underscore: "V video"
        // is saved as comprehensive_V_video.png.
        QVERIFY(page.save(Test_Env::renderings_dir() + "/comprehensive_" +
                          QString(tag).replace(' ', '_') + ".png"));
        // A contact has no item record, so the shape is asked for with a null pointer. For V the
        // record is needed, as its medium decides between video and music disc.
        const Listing_Shape shape = Listing_Shape_Of(kind, G_Sel.isEmpty() ? nullptr : &G_Sel[0]);
        const QList<Listing_Picture> boxes =
            Listing_Pictures(shape, kind == QLatin1String("ADR") ? nullptr : &G_Sel[0]);
        QVERIFY(!boxes.isEmpty());
        // Field numbers holding the picture names, in the same order as the boxes, so one index
        // serves both lists.
        const QList<int> pic_slots = Picture_Slots(kind);
        for (int i = 0; i < boxes.size(); ++i) {
            const Listing_Picture &b = boxes[i];
            if (!pic_slots.isEmpty() && G_Sel[0].Fields[size_t(pic_slots[i])].isEmpty())
                continue; // a placeholder
            // Boxes are given by centre and size in percent, while pixels need the top left
            // corner. On a page 1000 pixels wide, a box centred at 50 and 20 wide starts at pixel
            // 400 and is 200 wide.
            const QRect area(int((b.x - b.w / 2) * page.width() / 100),
                             int((b.y - b.h / 2) * page.height() / 100),
                             int(b.w * page.width() / 100), int(b.h * page.height() / 100));
            // Every fixture picture of an item has a colour of its own, counted from 1, so a
            // picture in the wrong box is noticed. Contacts are tested for a single fixed colour.
            const QColor colour =
                kind == QLatin1String("ADR") ? QColor(60, 120, 200) : Picture_Colour(index, i + 1);
            // A few hundred matching pixels are enough; the picture is not required to fill its
            // box.
            QVERIFY2(Pixels_Near(page, area, colour) > 200, qPrintable(QString::number(i)));
        }

        // On paper: every captioned row in row order, its value on its line.
        const QString text = print_page_one(p, "kind.pdf");
        QVERIFY2(!text.isEmpty(), qPrintable(Pdf_Read_Failure(dir_.filePath("kind.pdf"))));
        const QStringList lines = text.split(QLatin1Char('\n'));
        // The search for each caption starts at the line where the last one was found, so a row
        // printed above its predecessor is not found and the test fails.
        int at = 0;
        for (int k = 0; k < k_listing_rows; ++k) {
            const QString caption = p.Listing_Rows[size_t(k)][0].trimmed();
            if (caption.isEmpty())
                continue;
            // The caption must follow a blank or the start of the line and be followed by a colon,
            // so that the same word inside a value does not match. It is escaped because captions
            // such as "Phone (W )" contain brackets.
            const QRegularExpression head(QStringLiteral("(^|\\s)") +
                                          QRegularExpression::escape(caption) +
                                          QStringLiteral("\\s*:"));
            int found = -1;
            for (int l = at; l < lines.size() && found < 0; ++l)
                if (lines[l].contains(head))
                    found = l;
            QVERIFY2(found >= 0, qPrintable(caption));
            at = found;
            const QString value = p.Listing_Rows[size_t(k)][1].simplified();
            // Runs of blanks are reduced on both sides, as the text read back from a PDF need not
            // keep their number. Values with line breaks are left out because they spread over
            // several lines.
            if (!value.isEmpty() && !value.contains(QLatin1Char('\r')))
                QVERIFY2(lines[found].simplified().contains(value),
                         qPrintable(caption + " / " + value + " / " + lines[found]));
        }
    }

    // Draws a video, a disc with more tracks than the listing has room for, and a disc with fewer,
    // each as a selection of one record.
    void video_rows_and_music_tracks()
    {
        // A video: rows 10 and 12 take no line, and the rating is red.
        select(QStringLiteral("V"), {Kind_Records(QStringLiteral("V"))[1]});
        Preview p;
        p.SelCase(*p.Pic, -1);
        // The step from "Category" to "Year" serves as the height of one line. "Rating" to "Start"
        // and "Start" to "Color" must be the same step, which shows that the rows between them
        // leave no gap.
        const QList<Page_Drawn> video = draw(p);
        const double category = first_word(video, "Category")->y;
        const double year = first_word(video, "Year")->y;
        const double rating = first_word(video, "Rating")->y;
        const double start = first_word(video, "Start")->y;
        const double colour = first_word(video, "Color")->y;
        QVERIFY(qAbs((start - rating) - (year - category)) < 1e-6);
        QVERIFY(qAbs((colour - start) - (year - category)) < 1e-6);
        // Gathers every word below the header that is not black. Drawing goes word by word, so the
        // rating "V1 f4" appears as two entries, both in 255, which is red.
        QStringList red;
        for (const Page_Drawn &d : words(video))
            if (d.colour != 0 && d.y > 12.3) // the rows, not the header's title
                red << d.text + "/" + QString::number(d.colour);
        QCOMPARE(red, QStringList({"V1/255", "f4/255"}));

        // A disc of fourteen tracks in a track file of its own: the first ten,
        // title, artist and composer in three columns, trimmed.
        QList<Track_Rec> tracks;
        // Track 5 carries blanks around its disc name and must still be counted with the others.
        for (int n = 1; n <= 14; ++n)
            tracks << track(n == 5 ? QStringLiteral(" Big Disc ") : QStringLiteral("Big Disc"), n);
        // Placed between tracks 3 and 4 and differing just in case, so the disc name has to be
        // matched by case and the reading must carry on past a foreign track.
        tracks.insert(3, track(QStringLiteral("big disc"), 99)); // another disc
        Record_Writer out;
        for (const Track_Rec &t : tracks)
            Write_Track(out, t);
        // A folder apart from the fixture's, so its track file is not overwritten and can be used
        // again further down.
        const QString data = dir_.filePath("data14/");
        QVERIFY(QDir().mkpath(data));
        QFile f(data + "musik.zel");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(out.bytes());
        // Closed before the page is drawn, so that all the bytes are on disk when the listing
        // reads the tracks.
        f.close();
        G_Data_Dir = data;
        Item_Rec disc = Kind_Records(QStringLiteral("V"))[0];
        // The title has blanks the track file lacks, so the two names meet after trimming.
        disc.Fields[7] = QStringLiteral("  Big Disc ");
        disc.Media_Type() = 4; // an MP3 lists as a music disc
        select(QStringLiteral("V"), {disc});
        G_Page = 1;
        const QList<Page_Drawn> music = draw(p);
        // All fourteen matching tracks are counted even though ten are listed; the foreign one is
        // not among them.
        QCOMPARE(G_Rep_Tracks, 14);
        QCOMPARE(p.Listing_Rows[3][1], QStringLiteral("Music"));
        QCOMPARE(p.Listing_Rows[10][0], QStringLiteral("First 10 Tracks"));
        for (int n = 1; n <= 10; ++n) {
            const QString no = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            // Track n stands in row 10 + n, under the heading in row 10, so tracks 1 to 10 fill
            // rows 11 to 20. The row itself holds the title, and artist and composer are checked
            // from the drawing.
            QCOMPARE(p.Listing_Rows[size_t(10 + n)][1], "Song" + no);
            const auto title = first_word(music, "Song" + no);
            const auto artist = first_word(music, "Singer" + no);
            const auto composer = first_word(music, "Writer" + no);
            // Tested before the positions are read, as a word that was not drawn has none.
            QVERIFY(title && artist && composer);
            QVERIFY2(qAbs(title->x - 20) < 1.5 && qAbs(artist->x - 50) < 1.5 &&
                         qAbs(composer->x - 80) < 1.5,
                     qPrintable(QString("%1 %2 %3").arg(title->x).arg(artist->x).arg(composer->x)));
            QCOMPARE(artist->y, title->y);
            QCOMPARE(composer->y, title->y);
        }
        const QStringList drawn = word_texts(music);
        for (int n = 11; n <= 14; ++n)
            for (const char *w : {"Song", "Singer", "Writer"})
                QVERIFY(!drawn.contains(QString::fromLatin1(w) + QString::number(n)));
        QVERIFY(!drawn.contains(QStringLiteral("Song99")));
        for (const char *head : {"Title", "Artist", "Composer"}) {
            const auto h = first_word(music, head);
            QVERIFY2(h && h->bold && h->y < first_word(music, "Song01")->y, head);
        }

        // The fixture's disc of three: tracks 4 to 10 keep their captions alone.
        point_folders();
        // Back on the fixture's own track file, with its first V record, the music disc.
        select(QStringLiteral("V"), {Kind_Records(QStringLiteral("V"))[0]});
        const QList<Page_Drawn> three = draw(p);
        QCOMPARE(G_Rep_Tracks, 3);
        QCOMPARE(p.Listing_Rows[13][1], QStringLiteral("Finale"));
        // Rows 14 to 20 belong to tracks 4 to 10, which this disc lacks. They must be empty and
        // not hold songs from the disc drawn before.
        for (int k = 14; k <= 20; ++k)
            QVERIFY(p.Listing_Rows[size_t(k)][1].isEmpty());
        const QStringList three_words = word_texts(three);
        QVERIFY(three_words.contains(QStringLiteral("10")));      // the caption "Track 10"
        QCOMPARE(three_words.count(QStringLiteral("Artist")), 4); // the head and three tracks
    }

    void free_form_captions()
    {
        // Gives the three answers a label can have: a text for label 1, blanks alone for label 2,
        // and nothing for the rest. Label n captions row n + 2.
        G_Handovers.my_form_caption = [](int n) -> std::optional<QString> {
            if (n == 1)
                return QStringLiteral(" Coat of arms ");
            if (n == 2)
                return QStringLiteral("   ");
            return std::nullopt;
        };
        select(QStringLiteral("MY"), {Kind_Records(QStringLiteral("MY"))[0]});
        Preview p;
        p.SelCase(*p.Pic, -1);
        // The designed caption keeps its blanks in the table. A caption of blanks becomes empty,
        // which takes the row off the page, while a label without an answer falls back to "Label"
        // and its number.
        QCOMPARE(p.Listing_Rows[3][0], QStringLiteral(" Coat of arms "));
        QCOMPARE(p.Listing_Rows[4][0], QString());
        QCOMPARE(p.Listing_Rows[4][1], QStringLiteral("MY0 f10")); // filled, not printed
        QCOMPARE(p.Listing_Rows[5][0], QStringLiteral("Label 3")); // never designed
        QCOMPARE(p.Listing_Rows[12][0], QStringLiteral("Location"));
        const QStringList drawn = word_texts(draw(p));
        QVERIFY(drawn.contains(QStringLiteral("arms")));
        // The value of row 4 is "MY0 f10", so its second word would be among the drawn words if
        // the row without a caption were printed.
        QVERIFY(!drawn.contains(QStringLiteral("f10")));
    }

    // Main and back are the names put into fields 8 and 20. The centres are the boxes expected in
    // drawing order, in percent of the page, and a box counts whether it shows a picture or a
    // placeholder.
    void pictures_of_each_kind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("back");
        QTest::addColumn<QList<QPointF>>("centres");
        const QList<QPointF> side{{14.5, 50}};
        // A back name of one blank counts as none, so the obverse stands alone in the middle of
        // the strip.
        QTest::newRow("coin, obverse only") << "C"
                                            << "c0_1.jpg"
                                            << " " << QList<QPointF>{{50, 23}};
        QTest::newRow("coin, both") << "C"
                                    << "c0_1.jpg"
                                    << "c0_2.jpg" << QList<QPointF>{{35.5, 23}, {65, 23}};
        // Without an obverse the coin goes back to two boxes, the same places as with both
        // pictures.
        QTest::newRow("coin, none") << "C"
                                    << ""
                                    << "" << QList<QPointF>{{35.5, 23}, {65, 23}};
        QTest::newRow("coin, short obverse") << "C"
                                             << "x.jp"
                                             << "" // 4 characters: two boxes
                                             << QList<QPointF>{{35.5, 23}, {65, 23}};
        // Unlike a coin, a note keeps both boxes when the back is missing.
        QTest::newRow("note, obverse only") << "N"
                                            << "n0_1.jpg"
                                            << "" << QList<QPointF>{{30, 23}, {70, 23}};
        // Five boxes 18.5 apart, from 12 to 86, though a single picture is named.
        QTest::newRow("antiques") << "A"
                                  << "a0_1.jpg"
                                  << ""
                                  << QList<QPointF>{
                                         {12, 23}, {30.5, 23}, {49, 23}, {67.5, 23}, {86, 23}};
        QTest::newRow("video") << "V"
                               << ""
                               << ""
                               << QList<QPointF>{
                                      {12, 23}, {30.5, 23}, {49, 23}, {67.5, 23}, {86, 23}};
        QTest::newRow("stamp") << "S"
                               << "s0_1.jpg"
                               << "" << side;
        QTest::newRow("map") << "M"
                             << ""
                             << "" << side;
        QTest::newRow("photo") << "P"
                               << "p0_1.jpg"
                               << "" << side;
        QTest::newRow("contact") << "ADR"
                                 << ""
                                 << "" << side;
    }
    // Also checks the rule that goes with the layout, since the side picture and the strip divide
    // the page differently.
    void pictures_of_each_kind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, main);
        QFETCH(QString, back);
        QFETCH(QList<QPointF>, centres);
        if (kind == QLatin1String("ADR")) {
            select_contacts({Contacts()[1]}); // no picture: the placeholder
        } else {
            Item_Rec r = Kind_Records(kind)[0];
            // Both fields are overwritten even with an empty text, so the fixture's own picture
            // names cannot decide the number of boxes.
            r.Fields[8] = main;
            r.Fields[20] = back;
            select(kind, {r});
        }
        Preview p;
        p.SelCase(*p.Pic, -1);
        const QList<Page_Drawn> drawn = draw(p);
        const QList<QPointF> got = picture_centres(drawn);
        QVERIFY2(near(got, centres), qPrintable(show(got)));
        // The rule beside the side picture, or under the strip.
        const bool side = centres.size() == 1 && centres[0].x() == 14.5;
        // A side picture has an upright rule at x 29, from 15 to 95; a strip has a level one at y
        // 33.5, from 2 to 98.
        const QLineF rule = side ? QLineF(29, 15, 29, 95) : QLineF(2, 33.5, 98, 33.5);
        // A recorded line holds its start and its extent, so the end point is the sum of the two.
        // The count must be exactly one, which also catches a rule drawn twice.
        int rules = 0;
        for (const Page_Drawn &d : drawn)
            rules += d.what == Page_Drawn::What::Line && d.colour == 0 &&
                     QLineF(d.x, d.y, d.x + d.w, d.y + d.h) == rule;
        QCOMPARE(rules, 1);
        // A contact without a picture name gets the bare folder as its path.
        if (kind == QLatin1String("ADR"))
            QCOMPARE(p.Listing_Rows[21][1], G_People_Dir);
    }

    void conversions()
    {
        // Month names are English whatever the user's language.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // A failing QCOMPARE leaves the function at once, so the locale is put back by a guard and
        // not by a last statement.
        const auto english_again = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
        QCOMPARE(Listing_Date(day(2004, 12, 5)), QStringLiteral("05 Dec 2004"));
        QCOMPARE(Listing_Date(0), QString());
        // The time of day is cut off, not rounded: a moment before midnight is still the fifth.
        QCOMPARE(Listing_Date(day(2004, 3, 5) + 0.999), QStringLiteral("05 Mar 2004"));
        QCOMPARE(Listing_Date_Text(QStringLiteral("05-Mar-1960")), QStringLiteral("05 Mar 1960"));
        // Text that cannot be read as a date comes back unchanged, so nothing the user typed is
        // lost.
        QCOMPARE(Listing_Date_Text(QStringLiteral("sometime")), QStringLiteral("sometime"));
        QCOMPARE(Listing_Date_Text(QString()), QString());
        // Blanks at the ends go; line breaks and tabs stay.
        QCOMPARE(Listing_Plain(QStringLiteral("{\\rtf1\\ansi  One\\par {\\b Two}\\tab }")),
                 QStringLiteral("One\r\nTwo\t"));
        QCOMPARE(Listing_Plain(QStringLiteral("  plain  ")), QStringLiteral("plain"));
        // A name that is no bare file name never leaves the folder.
        QCOMPARE(Listing_Picture_Path(QStringLiteral("/p/S/"), QStringLiteral("x.jpg")),
                 QStringLiteral("/p/S/x.jpg"));
        QCOMPARE(Listing_Picture_Path(QStringLiteral("/p/S/"), QStringLiteral("../x.jpg")),
                 QStringLiteral("/p/S/"));

        // Book words and the year line.
        const struct {
            // The letter must be a capital: "h" falls through to "Paperback", as an empty cover
            // does. The two flags are read differently. The jacket is held for -1 alone, so 1
            // gives "Jacket NOT Held", while an edition flag of either -1 or 1 makes a first
            // edition.
            const char *cover;
            qint16 jacket, edition;
            const char *type, *jacket_word;
        } books[] = {{"H", -1, -1, "Hardcover 1st Edition", "Jacket Held"},
                     {"S", 0, 0, "Soft cover, Normal Edition", "Jacket NOT Held"},
                     {"h", 1, 1, "Paperback, 1st Edition", "Jacket NOT Held"},
                     {"", 0, 0, "Paperback, Normal Edition", "Jacket NOT Held"}};
        for (const auto &b : books) {
            Item_Rec r;
            r.Fields[18] = QString::fromLatin1(b.cover);
            r.Kind_Flag1() = b.jacket;
            r.Kind_Flag2() = b.edition;
            r.Fields[11] = QStringLiteral("1994");
            r.Fields[24] = QStringLiteral(" 320 ");
            r.Fields[31] = QStringLiteral("2");
            Listing_Table t{};
            Fill_Listing_Values(Listing_Shape::Book, r, QStringLiteral("/p/B/"), t);
            QCOMPARE(t[13][1], QString::fromLatin1(b.type));
            QCOMPARE(t[20][1], QString::fromLatin1(b.jacket_word));
            // The page count keeps its own blanks, hence two before 320. Field 26 is empty here,
            // so there is no "Edition" part between pages and printing.
            QCOMPARE(t[6][1], "1994" + QString(10, ' ') + "Pages :  320 " + QString(10, ' ') +
                                  "Printing : 2");
            QCOMPARE(t[21][1], QStringLiteral("/p/B/"));
        }
        Item_Rec bare;
        Listing_Table t{};
        Fill_Listing_Values(Listing_Shape::Book, bare, QStringLiteral("/p/B/"), t);
        // An empty record still gives the ten blanks that follow the year, so row 6 is not an
        // empty text.
        QCOMPARE(t[6][1], QString(10, ' '));

        // Media words, and the shape of each medium.
        for (qint32 m : {0, 1, 2, 3, 4, 7}) {
            Item_Rec r;
            r.Media_Type() = m;
            const Listing_Shape s = Listing_Shape_Of(QStringLiteral("V"), &r);
            // Media 2 and 4 share the music disc's shape; all the others tested, the unknown 7
            // included, list as a video.
            QCOMPARE(s == Listing_Shape::Music_Disc, m == 2 || m == 4);
            Listing_Table v{};
            Fill_Listing_Values(s, r, QString(), v);
            // Indexed by the medium number. Places 5 and 6 are fillers that the loop does not
            // visit, and a number without a word of its own, such as 7, is shown as its digits.
            const char *word[] = {"Video", "DVD", "Music", "Other", "Music", "", "", "7"};
            QCOMPARE(v[3][1], QString::fromLatin1(word[m]));
        }

        // The contact's sex and marital words.
        const struct {
            // A flag counts when it is -1; with 1 everywhere both words are "Unknown". Where two
            // are set, female wins over male, married over single and widowed over divorced. The
            // marital words end in a blank, but "Unknown" does not.
            qint16 male, female, single, married, divorced, widowed;
            const char *sex, *status;
        } people[] = {{-1, -1, -1, -1, 0, 0, "Female", "Married "},
                      {-1, 0, 0, 0, -1, -1, "Male", "Widowed "},
                      {0, 0, 0, 0, 0, 0, "Unknown", "Unknown"},
                      {1, 1, 1, 0, 0, 0, "Unknown", "Unknown"}};
        for (const auto &w : people) {
            Contact_Rec c;
            c.Is_Male = w.male;
            c.Is_Female = w.female;
            c.Is_Single = w.single;
            c.Is_Married = w.married;
            c.Is_Divorced = w.divorced;
            c.Is_Widowed = w.widowed;
            Listing_Table ct{};
            Fill_Contact_Values(c, QStringLiteral("/people/"), ct);
            QCOMPARE(ct[14][1], QString::fromLatin1(w.sex));
            QCOMPARE(ct[15][1], QString::fromLatin1(w.status));
            QCOMPARE(ct[0][1], QStringLiteral("  ")); // three empty parts, two blanks
            QCOMPARE(ct[16][1], QString());
        }
    }
};

// The class with Q_OBJECT lives in this source file, so its generated moc code has to be included
// below, after the class is complete.
TAVRO_TEST_MAIN(Tst_Comprehensive_Listing)
#include "tst_comprehensive_listing.moc"
