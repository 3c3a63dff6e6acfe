// The individual record sheets of antiques, art, ceramics, carnival glass,
// books, the free-form collection, photos, maps, videos and music discs:
// rows found on the printed page at their places, the detail sections as
// RB holds them, empty records, the free-form captions, the book's words,
// the picture page, the video's rating and the disc's track pages.

#include "kinds_fixture.h"
#include "pdf_text.h"
#include "test_env.h"

#include "platform/page_target.h"
#include "platform/rich_text_box.h"
#include "platform/settings.h"
#include "reports/preview.h"
#include "reports/printer_setup.h"
#include "reports/sheet_rows.h"
#include "store/record_io.h"
#include "store/state/dressing_state.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "store/track_rec.h"
#include "wiring.h"

#include <QDir>
#include <QFile>

using namespace kinds_fixture;

namespace {

// RB ends its lines with the CR LF pair, and the tests compare its text exactly, so expected text
// built with a bare line feed would not match.
const QString k_crlf = QStringLiteral("\r\n");

// A rich-text member whose formatting the sheet drops.
const QString k_rich = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Rich "
                                      "{\\b bold} words\\par}");

// Keeps the drawing order, which several tests compare. Blank texts are dropped, but the texts
// that stay are not trimmed, so a leading blank is still there for the caller.
QList<Page_Drawn> texts_of(const QList<Page_Drawn> &drawn)
{
    QList<Page_Drawn> out;
    for (const Page_Drawn &d : drawn)
        if (d.what == Page_Drawn::What::Text && !d.text.trimmed().isEmpty())
            out << d;
    return out;
}

// The bar marks where one drawn piece ends and the next begins. Wrapped text is drawn word by word
// with its leading blank, so "Further Music" comes out as "Further| Music". A text drawn in one
// piece holds no bar and can be searched for as a whole.
QString text_of(const QList<Page_Drawn> &drawn)
{
    QStringList parts;
    for (const Page_Drawn &d : texts_of(drawn))
        parts << d.text;
    return parts.join(QLatin1Char('|'));
}

// The drawn text equal to text once trimmed, or a text of nothing.
Page_Drawn drawn_text(const QList<Page_Drawn> &drawn, const QString &text)
{
    // The first match in drawing order wins, so a word that stands on the page twice is reported
    // at its earlier place.
    for (const Page_Drawn &d : texts_of(drawn))
        if (d.text.trimmed() == text)
            return d;
    // The Fill kind marks a miss. A caller that wants to know whether the text was drawn has to
    // compare what with Text.
    return Page_Drawn{Page_Drawn::What::Fill};
}

// Counts the pictures copied as they are and narrower than 90 in page units, the scale on which
// the caption columns lie at 8 and 51. Wider pictures and those drawn with another raster
// operation are left out.
int framed_pictures(const QList<Page_Drawn> &drawn)
{
    int n = 0;
    for (const Page_Drawn &d : drawn)
        n += d.what == Page_Drawn::What::Picture && d.rop == Rop::Src_Copy && d.w < 90;
    return n;
}

// Replaces the whole track file. The tests call it before the preview is shown, because the track
// count and the number of pages are checked straight after that. A failed check leaves this helper
// alone; the calling test runs on, though it is already marked as failed.
void write_tracks(const QList<Track_Rec> &tracks)
{
    Record_Writer out;
    for (const Track_Rec &t : tracks)
        Write_Track(out, t);
    QFile f(Tracks_Path());
    QVERIFY(f.open(QIODevice::WriteOnly));
    // write() returns the number of bytes taken, or -1 on an error, so this comparison catches a
    // short write as well as a failed one.
    QCOMPARE(f.write(out.bytes()), out.bytes().size());
}

// n tracks of the fixture's disc, numbered backwards so that file order and
// number order differ; track i of the file is titled "Song<i>".
QList<Track_Rec> disc_tracks(int n)
{
    QList<Track_Rec> t;
    for (int i = 1; i <= n; ++i) {
        Track_Rec r;
        r.Disc_Name = QString::fromLatin1(k_disc_name);
        // With n = 20, Song1 gets number 20 and Song20 gets number 1. A list sorted by number
        // would therefore start with Song20, and the position checks would notice it.
        r.Track_No = qint16(n + 1 - i);
        r.Track_Title = QStringLiteral("Song%1").arg(i);
        r.Artist = QStringLiteral("Singer%1").arg(i);
        r.Composer = QStringLiteral("Writer%1").arg(i);
        t << r;
    }
    return t;
}

void save_rendering(const QImage &img, const QString &name)
{
    QVERIFY(img.save(QDir(Test_Env::renderings_dir()).filePath(name)));
}

// Looks at every second pixel in both directions, about a quarter of the image, so thresholds for
// the result must be set on that scale. Each comparison adds 0 or 1.
int dark_pixels(const QImage &img)
{
    int dark = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            dark += qGray(img.pixel(x, y)) < 100;
    return dark;
}

// The sections of each kind: caption, member (a negative n: the citation of
// book n), closing line.
struct Section {
    const char *caption;
    // An index into Item_Rec::Fields when it is zero or more. The sign has to be tested before the
    // value is used as an index, since a negative number cast to size_t becomes a huge one.
    int field;
    const char *closing;
};
// The order of the entries is the order in which RB must hold the sections. The first entry of
// each list must name a real member, not a citation, because printed_rows_and_sections writes its
// rich text into that member.
const QList<Section> k_art_sections = {
    {"Description : ", 42, "End of Description"}, {"Marks : ", 4, "End of Marks"},
    {"Materials : ", 3, "End of Materials"},      {"Provenance : ", 6, "End of Provenance"},
    {"Remarks : ", 5, "End of Remarks"},          {"History", 19, "End of History"},
};
// Reads the same members as the art list; member 5 differs in being headed Memo instead of
// Remarks.
const QList<Section> k_map_sections = {
    {"Description : ", 42, "End of Description"},
    {"Marks : ", 4, "End of Marks"},
    {"Materials : ", 3, "End of Materials"},
    {"Provenance : ", 6, "End of Provenance"},
    {"Memo : ", 5, "End of Memo"},
    {"History", 19, "End of History"},
};
// Captions and closing lines are compared character by character, so the blank at the end of "End
// of Condition " belongs to the expected text. Member 11 feeds both the Condition section here and
// the Condition row of the field block.
const QList<Section> k_ceramic_sections = {
    {"Description : ", 42, "End of Description"},
    {"Notes : ", 13, "End of Notes"},
    {"Condition : ", 11, "End of Condition "},
    {"Marks - Impressed : ", 14, "End of Marks - Impressed"},
    {"Marks - Printed : ", 15, "End of Marks - Printed"},
    {"Marks - Other : ", 16, "End of Marks - Other"},
    {"Reference 1 : ", -1, "End of Reference 1"},
    {"Reference 2 : ", -2, "End of Reference 2"},
    {"Reference 3 : ", -3, "End of Reference 3"},
};
const QList<Section> k_book_sections = {
    {"Contents : ", 12, "End of Contents"},   {"Description : ", 13, "End of Description"},
    {"Condition : ", 15, "End of Condition"}, {"Memo : ", 16, "End of Memo"},
    {"History", 19, "End of History"},
};
const QList<Section> k_photo_sections = {{"Story : ", 5, "End of Story"}};
// "Memo :" has no blank after its colon, unlike the other two captions, and the exact comparison
// depends on that.
const QList<Section> k_video_sections = {
    {"Memo :", 5, "End of Memo"},
    {"Plot : ", 19, "End of Plot"},
    {"Actors etc : ", 20, "End of Actors etc"},
};

// Any kind not named in a branch falls through to the video's sections. A new kind needs its own
// branch before a test asks for its sections; "S", "C" and "N", which the colon test uses, have
// none.
QList<Section> sections_of(const QString &kind)
{
    if (kind == "A" || kind == "R" || kind == "MY")
        return k_art_sections;
    if (kind == "M")
        return k_map_sections;
    if (kind == "E" || kind == "K")
        return k_ceramic_sections;
    if (kind == "B")
        return k_book_sections;
    if (kind == "P")
        return k_photo_sections;
    return k_video_sections;
}

// What RB holds as plain text: each caption, the member (rich_plain for the
// k_rich member), the closing line, an empty line between two sections.
QString expected_sections(const QList<Section> &sections, const Item_Rec &rec,
                          const QString &rich_plain)
{
    QString out;
    for (int i = 0; i < sections.size(); ++i) {
        const Section &s = sections[i];
        QString member;
        if (s.field < 0) {
            // The three parts of a citation lie three members apart. For book 2, field is -2 and n
            // is 2, which gives the title in member 32, the page in 35 and the plate in 38.
            const int n = -s.field;
            member = "Book : " + rec.Fields[size_t(30 + n)] +
                     "\tPage : " + rec.Fields[size_t(33 + n)] +
                     "\t\tPlate : " + rec.Fields[size_t(36 + n)];
        } else {
            member = rec.Fields[size_t(s.field)];
            // Just a member equal to the whole k_rich text is replaced; any other member is
            // expected in RB as it stands. An empty member still leaves its own empty line between
            // caption and closing line.
            if (member == k_rich)
                member = rich_plain;
        }
        out += QString::fromLatin1(s.caption) + k_crlf + member + k_crlf +
               QString::fromLatin1(s.closing) + k_crlf;
        // The empty line separates sections, so none follows the last one: two sections give one
        // empty line, a single section gives none.
        if (i + 1 < sections.size())
            out += k_crlf;
    }
    return out;
}

} // namespace

// The tests share one pattern: load a kind, change the record or the globals, show the preview,
// then look at RB, the recorded drawing, the canvas image or a printed PDF. Changes to the record
// have to come before show_sheet, because RB's text and G_Pages are taken as ready once it
// returns. The temporary directory lives as long as the test object, and init writes the fixture
// into it again before each run.
class Tst_Kind_Sheets : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    std::unique_ptr<Preview> show_sheet()
    {
        // The report kind is set before the Preview is made, so that both its construction and
        // show() already see an individual sheet.
        G_Report_Kind = QStringLiteral("Individual");
        auto p = std::make_unique<Preview>();
        p->show();
        return p;
    }

    // Draws one page of the sheet again and returns what was put on it. Clearing first keeps an
    // earlier page out of the list. The list is returned by value, so a test can keep it while it
    // draws another page. G_Page stays at the page asked for, and the canvas image that tests read
    // afterwards is that of this page.
    QList<Page_Drawn> page_drawn(Preview &p, int page)
    {
        p.Pic->Clear_Recorded();
        p.Pic->Set_Recording(true);
        // Both page globals are set for every call, so the result does not depend on the page or
        // the count that an earlier run left behind.
        G_Page = page;
        G_Count_Pages = 0;
        p.ind(*p.Pic);
        p.Pic->Set_Recording(false);
        return p.Pic->Recorded();
    }

    // The record of a kind these tests print: the plain video for "V".
    void load(const QString &kind)
    {
        Load_Kind(kind);
        // Record 0 of this kind is the music disc, which has a track panel and a single Memo
        // section. Record 4 carries the three sections that sections_of expects for "V".
        if (kind == QLatin1String("V"))
            G_Cur_Rec = 4;
    }

private Q_SLOTS:
    // Qt Test runs this before every test function and again before each of its data rows.
    // Reset_Globals comes first so that the printer stub and the fonts set below it stay in force.
    void init()
    {
        Reset_Globals();
        // An empty printer list keeps the page setup independent of the printers installed on the
        // machine that runs the tests.
        G_Stand_Ins.printer_names = [] { return QStringList(); };
        // Fixed fonts matter because several tests depend on text widths: where words wrap, where
        // cells are cut and where a caption ends before its colon.
        G_Label_Font = QStringLiteral("DejaVu Sans");
        G_Report_Font = QStringLiteral("DejaVu Serif");
        Wire_Program();
        Write_All(dir_.path());
        // The free-form captions live in the settings, not in the globals, so captions written by
        // free_form_captions would otherwise still be there for the next test.
        for (int n = 1; n <= 9; ++n)
            settings::remove(QStringLiteral("MyForm"), QString::number(n));
    }

    // A few rows of each block at their places on paper (caption x, value
    // x, row y), and RB's sections with the members' plain text.
    void printed_rows_and_sections_data()
    {
        QTest::addColumn<QString>("kind");
        // Fixture members read like "V0 f5": kind and record, then the member's number.
        // "Period|f17|51|68|57" thus asks for the word Period at x 51 and member 17 to the right
        // of x 68, both on row 57. Each word is a single one because the PDF is searched word by
        // word.
        QTest::addColumn<QStringList>(
            "rows"); // caption word | value word | caption x | value x | y
        QTest::newRow("antiques") << "A"
                                  << QStringList{"Reference|f0|8|27|53", "Period|f17|51|68|57",
                                                 "Condition|f14|8|27|63", "Location|f15|8|27|65"};
        QTest::newRow("art") << "R"
                             << QStringList{"Collection|f11|8|27|57", "Artist|f9|51|68|57",
                                            "Crated|f16|51|68|65", "Signature|f18|8|27|67"};
        // The condition row shows the plain text of its rich text.
        QTest::newRow("ceramics") << "E"
                                  << QStringList{"Category|f3|8|27|53", "Designer|f7|51|68|59",
                                                 "Size|Width/Dia|8|27|63", "Condition|Rich|8|27|67",
                                                 "Glaze/Deco|f26|8|27|69"};
        QTest::newRow("carnival glass")
            << "K"
            << QStringList{"Reference|f26|8|27|53", "Country|f7|51|68|53", "Location|f12|8|27|65"};
        QTest::newRow("books") << "B"
                               << QStringList{"ISBN|f9|8|27|53", "Author|f3|51|68|57",
                                              "Printing|f31|8|27|69"};
        // The last two rows leave the caption empty, so just the value's place is checked. With no
        // captions in the settings the sheet prints "Label 1" to "Label 9" there.
        QTest::newRow("free-form")
            << "MY"
            << QStringList{"Reference|f0|8|27|53", "Collection|f11|8|27|57",
                           "Location|f13|51|68|63", "|f9|51|68|57", "|f18|8|27|67"};
        QTest::newRow("photos") << "P"
                                << QStringList{"Reference|f0|8|27|55", "Apperture|f17|51|68|63",
                                               "Category|f10|8|27|61"};
        QTest::newRow("maps") << "M"
                              << QStringList{"Reference|f0|8|27|53", "Scale|f13|51|68|61",
                                             "Location|f15|8|27|65"};
        QTest::newRow("videos") << "V"
                                << QStringList{"Reference|f0|8|27|57", "Medium|Video|51|68|61",
                                               "Category|f10|8|27|77", "Start|f3|51|68|65"};
    }

    void printed_rows_and_sections()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, rows);
        load(kind);
        Item_Rec &rec = G_Records[G_Cur_Rec];
        const QList<Section> sections = sections_of(kind);
        rec.Fields[size_t(sections[0].field)] = k_rich;
        // Member 11 is also shown in the Condition row, and the expected value word there is
        // "Rich", the first word of the plain text.
        if (kind == "E")
            rec.Fields[11] = k_rich;
        // Citation lines of the ceramics: book 2 has a title only.
        rec.Fields[32] = "Pottery Marks";
        // Members 35 and 38 are the page and the plate of book 2. Their labels and tabs must still
        // appear in RB with nothing after them, which the expected text spells out.
        rec.Fields[35].clear();
        rec.Fields[38].clear();
        auto p = show_sheet();
        // The whole text is compared, so the order of the sections, the empty lines and the
        // dropped formatting are checked at once. The closing \par of the rich text must not add a
        // line.
        QCOMPARE(p->RB->Text(), expected_sections(sections, rec, "Rich bold words"));

        const QString pdf =
            QDir(Test_Env::renderings_dir()).filePath("sheet_rows_" + kind + ".pdf");
        // Printing goes through the button's mouse handler, as it does for a user, and the words
        // are then read back from the PDF.
        Print_And_Read_Back(pdf, [&] { p->ZelButton2_MouseUp(); });
        const QList<Pdf_Page_Words> words = Pdf_Words(pdf);
        VERIFY_PDF_READ(words, pdf);
        QCOMPARE(words.size(), G_Pages);
        const Pdf_Page_Words &page = words[0];
        // Page sizes are held in twips, 20 to the point, while the PDF is measured in points.
        const double area_w = G_Page_W / 20.0, area_h = G_Page_H / 20.0;
        // The drawn area is centred on the paper, so half the difference is the margin on each
        // side. With paper 600 points wide and an area of 560, mx is 20, and a word whose left
        // edge is at 300 lies at (300 - 20) * 100 / 560 = 50.
        const double mx = (page.width - area_w) / 2, my = (page.height - area_h) / 2;
        const auto place = [&](const Pdf_Word &w) {
            return QPointF((w.box.left() - mx) * 100 / area_w, (w.box.top() - my) * 100 / area_h);
        };
        for (const QString &spec : rows) {
            const QStringList r = spec.split('|');
            const QString caption = r[0];
            const QString value_word = r[1];
            const double cx = r[2].toDouble(), vx = r[3].toDouble(), y = r[4].toDouble();
            // A value in the left column must start before 51, where the right-hand captions
            // begin; a value in the right column must start before 90.
            const double right = vx < 60 ? 51 : 90;
            if (!caption.isEmpty()) {
                bool found = false;
                // The same word can stand in several places on the page, so one occurrence at the
                // right spot is enough.
                for (const Pdf_Word &w : page.find(caption)) {
                    const QPointF at = place(w);
                    // The top of a word's box is not exactly the row's y, hence the window. Row 53
                    // accepts tops between 52.7 and 54.2, and a row at 55 starts its own window at
                    // 54.7, so a word one row off by 2 is not taken for this one.
                    found |= qAbs(at.x() - cx) < 0.6 && at.y() > y - 0.3 && at.y() < y + 1.2;
                }
                QVERIFY2(found, qPrintable(spec));
            }
            // The value on the row's line, inside its column.
            bool found = false;
            for (const Pdf_Word &w : page.find(value_word)) {
                const QPointF at = place(w);
                found |= at.x() > vx && at.x() < right && at.y() > y - 0.3 && at.y() < y + 1.2;
            }
            QVERIFY2(found, qPrintable(spec + " value " + value_word));
        }
        // Every item kind but the videos ends its block with the value block.
        QCOMPARE(page.find("Historical").size(), kind == "V" ? 0 : 1);
    }

    // An empty record prints every caption with its colon and every section.
    void empty_record_data()
    {
        QTest::addColumn<QString>("kind");
        // Captions are compared with whole drawn texts, so "Date Code" has to be drawn in one
        // piece. The spelling here is the one the sheet prints, such as "Manufact." and
        // "Apperture"; a change on either side has to be made on both.
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("A") << "A"
                           << QStringList{"Reference", "Category", "Period",   "Style",    "Maker",
                                          "Size",      "Function", "Location", "Condition"};
        QTest::newRow("R") << "R"
                           << QStringList{"Reference", "Collection",    "Artist",      "Style",
                                          "Condition", "Medium",        "Size",        "Function",
                                          "Location",  "Created Place", "Crated Date", "Signature"};
        QTest::newRow("E") << "E" << QStringList{"Category",  "Item",      "Body",   "Shape",
                                                 "Date Code", "Color",     "Artist", "Designer",
                                                 "Manufact.", "Year",      "Size",   "Location",
                                                 "Condition", "Glaze/Deco"};
        QTest::newRow("K") << "K" << QStringList{"Reference", "Country",  "Logo",      "Pattern",
                                                 "Year",      "Function", "Manufact.", "Creator",
                                                 "Color",     "Shape",    "Size",      "Location"};
        QTest::newRow("B") << "B"
                           << QStringList{
                                  "ISBN",        "Author",         "Publisher",       "Subject",
                                  "Genre",       "Book Condition", "Cover Condition", "Location",
                                  "Series Info", "Published",      "Signature",       "Pages",
                                  "Edition",     "Printing"};
        QTest::newRow("MY") << "MY"
                            << QStringList{"Reference", "Collection", "Location", "Label 1",
                                           "Label 2",   "Label 3",    "Label 4",  "Label 5",
                                           "Label 6",   "Label 7",    "Label 8",  "Label 9"};
        QTest::newRow("P") << "P" << QStringList{"Reference", "Date",  "Time",     "Category",
                                                 "Location",  "Speed", "Apperture"};
        QTest::newRow("M") << "M"
                           << QStringList{"Reference", "Category", "Period",    "Style",   "Maker",
                                          "Size",      "Scale",    "Condition", "Location"};
        QTest::newRow("V") << "V"
                           << QStringList{"Reference", "Video No", "Medium", "Year",        "Start",
                                          "Rating",    "Category", "Color",  "On Shortlist"};
    }

    void empty_record()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, captions);
        Load_Kind(kind);
        // The blank record replaces record 0 for the videos too. Without the music disc's data it
        // prints as a plain video, so the three video sections are expected.
        G_Records[0] = Item_Rec();
        auto p = show_sheet();
        const QList<Page_Drawn> drawn = page_drawn(*p, 1);
        const QList<Page_Drawn> texts = texts_of(drawn);
        for (const QString &caption : captions) {
            const Page_Drawn d = drawn_text(drawn, caption);
            // Checking what tells a missing caption from a found one, and bold tells a caption
            // from a value with the same words.
            QVERIFY2(d.what == Page_Drawn::What::Text && d.bold, qPrintable(caption));
            // Its colon 2 before the value column, on the caption's line.
            bool colon = false;
            for (const Page_Drawn &c : texts)
                colon |= c.text == ":" && qAbs(c.y - d.y) < 0.01 && c.x > d.x;
            QVERIFY2(colon, qPrintable(caption));
        }
        // Nothing stands in for an empty value: between the title and the
        // value block only captions and the decoded words are printed.
        const QStringList decoded{"0",      "Video",     "No",     "Jacket",  "NOT",
                                  "Held",   "Paperback", "Normal", "Edition", "Width/Dia",
                                  "Height", "Depth",     ":"};
        for (const Page_Drawn &d : texts)
            QVERIFY2(d.bold || d.y < 50 || d.y >= 74 || decoded.contains(d.text.trimmed()),
                     qPrintable(d.text));
        const QList<Section> sections = sections_of(kind);
        // No member of a blank record equals the rich text, so the last argument is not used. Each
        // section keeps its caption and closing line around an empty line.
        QCOMPARE(p->RB->Text(), expected_sections(sections, G_Records[0], QString()));
    }

    void free_form_captions()
    {
        Load_Kind("MY");
        // Caption 3 is the one with text, padded with blanks on both sides; the others are set to
        // an empty string. That is not the same as having no setting, which gives the "Label n"
        // captions.
        for (int n = 1; n <= 9; ++n)
            settings::setValue("MyForm", QString::number(n), n == 3 ? "  Glaze  " : "");
        // A caption made of blanks must count as empty, so that its row is dropped like the rest.
        settings::setValue("MyForm", "9", "   ");
        auto p = show_sheet();
        const QList<Page_Drawn> drawn = page_drawn(*p, 1);
        const QList<Page_Drawn> texts = texts_of(drawn);
        // The caption with its blanks, its colon still at 66.
        const Page_Drawn glaze = drawn_text(drawn, "Glaze");
        // drawn_text finds the caption by its trimmed form but returns it as drawn, so this shows
        // that the blanks reach the page.
        QCOMPARE(glaze.text, QStringLiteral("  Glaze  "));
        QCOMPARE(glaze.x, 51.0);
        QCOMPARE(glaze.y, 59.0);
        // Everything else between the title and the value block is the fixed
        // rows and the values of the one user row.
        QStringList left;
        // Keeps the bold captions between the title and the value block, without their colons. The
        // list is compared in drawing order, so both the places and the sequence of the rows are
        // fixed here.
        for (const Page_Drawn &d : texts)
            if (d.y > 50 && d.y < 74 && d.bold && d.text != ":")
                left << QStringLiteral("%1@%2,%3").arg(d.text.trimmed()).arg(d.x).arg(d.y);
        QCOMPARE(left, (QStringList{"Reference@8,53", "Collection@8,57", "Glaze@51,59",
                                    "Location@51,63"}));
        // All nine blank: the three fixed rows in their places, gaps kept,
        // and no value of a user field.
        settings::setValue("MyForm", "3", "");
        // The same preview draws the page again, so the changed setting must take effect without a
        // new Preview.
        const QList<Page_Drawn> bare = page_drawn(*p, 1);
        left.clear();
        for (const Page_Drawn &d : texts_of(bare)) {
            if (d.y <= 50 || d.y >= 74 || d.text == ":")
                continue;
            if (d.bold)
                left << QStringLiteral("%1@%2,%3").arg(d.text.trimmed()).arg(d.x).arg(d.y);
            else
                QVERIFY2(QStringList({"MY0", "f0", "f11", "f13"}).contains(d.text.trimmed()),
                         qPrintable(d.text));
        }
        QCOMPARE(left, (QStringList{"Reference@8,53", "Collection@8,57", "Location@51,63"}));
    }

    void book_words_data()
    {
        QTest::addColumn<QString>("cover");
        QTest::addColumn<int>("flag");
        // One number goes into both flags, the jacket's and the edition's. Just -1 counts as set
        // here: the row with 1 expects the same words as the row with 0.
        QTest::addColumn<QString>("cover_word");
        QTest::addColumn<QString>("jacket");
        QTest::addColumn<QString>("edition");
        QTest::newRow("H, -1") << "H" << -1 << "Hardcover"
                               << "Jacket Held"
                               << "1st Edition";
        QTest::newRow("S, 1") << "S" << 1 << "Soft cover"
                              << "Jacket NOT Held"
                              << "Normal Edition";
        // The cover code is compared with its case: "H" gives Hardcover, while "h" falls to
        // Paperback, as an empty code does.
        QTest::newRow("h, 0") << "h" << 0 << "Paperback"
                              << "Jacket NOT Held"
                              << "Normal Edition";
        QTest::newRow("empty, -1") << "" << -1 << "Paperback"
                                   << "Jacket Held"
                                   << "1st Edition";
    }

    void book_words()
    {
        QFETCH(QString, cover);
        QFETCH(int, flag);
        QFETCH(QString, cover_word);
        QFETCH(QString, jacket);
        QFETCH(QString, edition);
        Load_Kind("B");
        Item_Rec &rec = G_Records[0];
        rec.Fields[18] = cover;
        rec.Flags[3] = qint16(flag);
        rec.Flags[4] = qint16(flag);
        auto p = show_sheet();
        const QList<Page_Drawn> drawn = page_drawn(*p, 1);
        // Each word in its cell at 71: from 22, 46 and 63, red, not bold.
        QStringList words;
        for (const Page_Drawn &d : texts_of(drawn))
            if (qAbs(d.y - 71) < 0.01) {
                // Red is the lowest byte of the colour number, so 255 is pure red. The pixel check
                // below confirms it on the canvas.
                QCOMPARE(d.colour, quint32(255));
                QVERIFY(!d.bold);
                words << d.text.trimmed();
            }
        // The words are joined in drawing order, so this fixes both the text and the order:
        // jacket, cover, edition.
        QCOMPARE(words.join(' '), QString(jacket + " " + cover_word + " " + edition));
        // Just the first word of a phrase is looked up, since each word is drawn by itself and the
        // first one marks where the cell begins.
        QCOMPARE(drawn_text(drawn, jacket.section(' ', 0, 0)).x, 22.0);
        QCOMPARE(drawn_text(drawn, cover_word.section(' ', 0, 0)).x, 46.0);
        QCOMPARE(drawn_text(drawn, edition.section(' ', 0, 0)).x, 63.0);

        // On the canvas every inked pixel of the line is red.
        const QImage img = p->Pic->Image();
        int red = 0;
        // The strip runs from 71 to 72.5 per cent of the height and from 20 to 90 per cent of the
        // width, which takes in the row at 71 and the cells that start at 22, 46 and 63.
        for (int y = int(img.height() * 0.71); y < int(img.height() * 0.725); ++y)
            for (int x = int(img.width() * 0.2); x < int(img.width() * 0.9); ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c == QColor(Qt::white))
                    continue;
                // Smoothed edges blend red with white: the red part stays at 255 while green and
                // blue fall together. Black or grey ink would lower the red part and fail here.
                QVERIFY2(c.red() == 255 && c.green() == c.blue(),
                         qPrintable(QString("%1,%2 %3").arg(x).arg(y).arg(c.name())));
                red += c.green() < 128;
            }
        // Counts the strongly inked pixels, so that a blank strip, which passes the colour check
        // above, still fails the test.
        QVERIFY(red > 50);
    }

    void picture_page_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"A", "B", "R", "E", "V", "K", "MY"})
            QTest::newRow(kind) << kind;
    }

    void picture_page()
    {
        QFETCH(QString, kind);
        load(kind);
        Item_Rec &rec = G_Records[G_Cur_Rec];
        // The two sets differ in the longest name. "abcd" has four characters and brings the
        // picture page; "abc" and "ab ", with its blank counted, have three and do not.
        for (const QStringList &names :
             {QStringList{"ab", "", "abcd", "x"}, QStringList{"abc", "ab ", "", "a"}}) {
            for (int i = 0; i < 4; ++i)
                rec.Fields[size_t(27 + i)] = names[i];
            // A new preview is needed for each set, because the number of pages is settled when
            // the preview is shown.
            auto p = show_sheet();
            int picture_pages = 0;
            // Every page is drawn and counted, so a second picture page, or one in the wrong
            // place, would be noticed. In the first set one name is empty, yet all four frames are
            // expected.
            for (int page = 1; page <= G_Pages; ++page)
                picture_pages += framed_pictures(page_drawn(*p, page)) == 4;
            QCOMPARE(picture_pages, names[2] == "abcd" ? 1 : 0);
            if (picture_pages == 1)
                QCOMPARE(framed_pictures(page_drawn(*p, 2)), 4);
        }
    }

    void video_rows_data()
    {
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("rating");
        QTest::addColumn<QList<int>>("flags");
        QTest::addColumn<QString>("medium");
        QTest::addColumn<double>("rating_x");
        // Zero stands for the body size: the rating is then expected at G_Label_Size.
        QTest::addColumn<double>("rating_size");
        QTest::addColumn<QStringList>("yes_no");
        // "Delete" and "Re-Record" are the words printed in the body size at 68. Any other rating,
        // "delete" in lower case included, is drawn at 20 points from 29. For the two flags every
        // value but zero prints Yes, as the rows with -1, 1 and 3 show.
        QTest::newRow("MP3, Delete")
            << 3 << "Delete" << QList<int>{-1, 0} << "4" << 68.0 << 0.0 << QStringList{"Yes", "No"};
        QTest::newRow("video, stars") << 4 << "***" << QList<int>{0, 3} << "Video" << 29.0 << 20.0
                                      << QStringList{"No", "Yes"};
        QTest::newRow("DVD, delete lower case") << 1 << "delete" << QList<int>{1, -1} << "DVD"
                                                << 29.0 << 20.0 << QStringList{"Yes", "Yes"};
        QTest::newRow("video, Re-Record") << 4 << "Re-Record" << QList<int>{0, 0} << "Video" << 68.0
                                          << 0.0 << QStringList{"No", "No"};
    }

    void video_rows()
    {
        QFETCH(int, record);
        QFETCH(QString, rating);
        QFETCH(QList<int>, flags);
        QFETCH(QString, medium);
        QFETCH(double, rating_x);
        QFETCH(double, rating_size);
        QFETCH(QStringList, yes_no);
        Load_Kind("V");
        G_Cur_Rec = record;
        // Set before the preview is shown, so that the expected body size of the rating is a known
        // number.
        G_Label_Size = 9;
        Item_Rec &rec = G_Records[record];
        rec.Fields[4] = rating;
        rec.Flags[3] = qint16(flags[0]);
        rec.Flags[4] = qint16(flags[1]);
        auto p = show_sheet();
        const QList<Page_Drawn> drawn = page_drawn(*p, 1);
        const Page_Drawn m = drawn_text(drawn, medium);
        QVERIFY2(m.x == 68 && m.y == 61, qPrintable(text_of(drawn)));
        const Page_Drawn r = drawn_text(drawn, rating);
        QCOMPARE(r.x, rating_x);
        QCOMPARE(r.colour, quint32(255));
        QCOMPARE(r.font_size, rating_size > 0 ? rating_size : double(G_Label_Size));
        // The large rating starts half a unit higher than a word in the body size.
        QCOMPARE(r.y, rating_size > 0 ? 72.5 : 73.0);
        // The caption is red with a word and black with stars.
        QCOMPARE(drawn_text(drawn, "Rating").colour, quint32(rating_size > 0 ? 0 : 255));
        QCOMPARE(drawn_text(drawn, "Video No").y, 61.0);
        // Colour and shortlist in their columns at 81.
        QStringList at81;
        // The exact comparison of y works because the recording returns the coordinate the sheet
        // asked for, not one measured from pixels.
        for (const Page_Drawn &d : texts_of(drawn))
            if (d.y == 81 && !d.bold)
                at81 << QStringLiteral("%1@%2").arg(d.text.trimmed()).arg(d.x);
        QCOMPARE(at81, (QStringList{yes_no[0] + "@27", yes_no[1] + "@68"}));
        // Three sections whatever the medium but the music disc's.
        QCOMPARE(p->RB->Text(), expected_sections(k_video_sections, rec, rec.Fields[5]));
    }

    void music_tracks_data()
    {
        QTest::addColumn<int>("tracks");
        QTest::addColumn<int>("more_pages");
        // The counts sit at the page limits. The first page takes 20 tracks and each further page
        // 52, so 21 needs one more page, 72 = 20 + 52 just fills it, and 80 needs a second.
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("20") << 20 << 0;
        QTest::newRow("21") << 21 << 1;
        QTest::newRow("72") << 72 << 1;
        QTest::newRow("80") << 80 << 2;
    }

    void music_tracks()
    {
        QFETCH(int, tracks);
        QFETCH(int, more_pages);
        Load_Kind("V"); // record 0: the music disc, with a picture page
        // Another disc's tracks between them are not listed.
        QList<Track_Rec> file = disc_tracks(tracks);
        // Placing the foreign track in the middle shows that the reader goes on past it.
        // G_Rep_Tracks must still equal the disc's own number.
        file.insert(file.size() / 2, Tracks().first());
        write_tracks(file);
        auto p = show_sheet();
        QCOMPARE(G_Rep_Tracks, tracks);
        QCOMPARE(Music_Continuation_Pages(tracks), more_pages);
        const int extra = more_pages;
        // Field page, picture page, further track pages, the memo alone.
        QCOMPARE(G_Pages, 2 + extra + 1);
        QCOMPARE(p->RB->Text(), QStringLiteral("Memo :\r\nV0 f5\r\nEnd of Memo\r\n"));

        // The first page: file order from 62.5 in steps of 1.5.
        const QList<Page_Drawn> first = page_drawn(*p, 1);
        for (int i = 1; i <= std::min(20, tracks); ++i) {
            const Page_Drawn d = drawn_text(first, QStringLiteral("Song%1").arg(i));
            // Song1 lies at 62.5 and Song20 at 61 + 30 = 91, the last row of the panel.
            QCOMPARE(d.y, 61 + 1.5 * i);
            QCOMPARE(d.x, 14.0);
            // The number beside Song1 is the highest one, 20 for a disc of 20, which shows that
            // the rows follow the file and are not sorted.
            QCOMPARE(drawn_text(first, QString::number(tracks + 1 - i)).x, 9.0);
        }
        QCOMPARE(drawn_text(first, "Music CD No").y, 51.0);
        QCOMPARE(drawn_text(first, "Media Type").x, 51.0);
        QStringList at55; // "Music" also begins the track panel's caption
        for (const Page_Drawn &d : texts_of(first))
            if (d.y == 55 && d.text != ":")
                at55 << QStringLiteral("%1@%2").arg(d.text.trimmed()).arg(d.x);
        // The x of "f10" depends on the width of the word before it, so the entry's own x is put
        // into the expected list and just its text and position in the row are checked. value(2)
        // gives an empty string when the list is too short, so the comparison fails instead of
        // reading past the end.
        QCOMPARE(at55, (QStringList{"Catgory@8", "V0@27", "f10@" + at55.value(2).section('@', 1),
                                    "Media Type@51", "Music@68"}));
        QVERIFY(text_of(first).contains("Record from The Video Vantrel : "));
        QVERIFY(!text_of(first).contains("Current"));
        // The continuation pages: 52 tracks each, from 15, numbers at 8.
        for (int n = 1; n <= extra; ++n) {
            // Page 1 holds the fields and page 2 the pictures, so continuation n is page 2 + n.
            const QList<Page_Drawn> page = page_drawn(*p, 2 + n);
            QCOMPARE(G_Page_No, 2 + n);
            const Page_Drawn caption = drawn_text(page, "Further");
            QVERIFY(caption.y == 9 && caption.x == 8 && caption.bold && caption.colour == 255);
            QVERIFY(text_of(page).contains("Further| Music| Tracks| on| this| CD"));
            // For the second continuation of 80 tracks, from is 21 + 52 = 73 and to is the smaller
            // of 80 and 124, so 80.
            const auto [from, to] = Music_Continuation_Tracks(n, tracks);
            QCOMPARE(from, 21 + 52 * (n - 1));
            QCOMPARE(to, std::min(tracks, from + 51));
            QCOMPARE(drawn_text(page, QStringLiteral("Song%1").arg(from)).y, 15.0);
            QCOMPARE(drawn_text(page, QString::number(tracks + 1 - from)).x, 8.0);
            // The same as 15 + 1.5 * (to - from). A full page from 21 to 72 ends at 12 + 1.5 * 53
            // = 91.5.
            QCOMPARE(drawn_text(page, QStringLiteral("Song%1").arg(to)).y,
                     12 + 1.5 * (to - from + 2));
            // The track after the last one must be missing from this page, whether it belongs to
            // the next page or does not exist at all.
            QVERIFY(drawn_text(page, QStringLiteral("Song%1").arg(to + 1)).what !=
                    Page_Drawn::What::Text);
            if (tracks == 72)
                save_rendering(p->Pic->Image(), "sheet_V_more_tracks.png");
        }

        // One disc is enough for the slower printed check; 80 tracks cover two continuation pages.
        if (tracks != 80)
            return;
        // Printed: every title on paper, in file order.
        const QString pdf = QDir(Test_Env::renderings_dir()).filePath("sheet_V_80_tracks.pdf");
        const QStringList pages = Print_And_Read_Back(pdf, [&] { p->ZelButton2_MouseUp(); });
        VERIFY_PDF_READ(pages, pdf);
        QCOMPARE(pages.size(), G_Pages);
        const QString all = pages.join('\n');
        qsizetype at = 0;
        for (int i = 1; i <= 80; ++i) {
            // The blank after the number keeps "Song1" from matching "Song10". Each search starts
            // at the previous title, so a title printed out of order is not found.
            const qsizetype found = all.indexOf(QStringLiteral("Song%1 ").arg(i), at);
            QVERIFY2(found >= 0, qPrintable(QString::number(i)));
            at = found;
        }
        QVERIFY(pages.last().contains("End of Memo"));
    }

    void music_cells_fit()
    {
        Load_Kind("V");
        // Twenty tracks fill the panel on the first page, so a row pushed down by a larger font
        // would show up as a missing title. The two overlong cells are in the first track.
        QList<Track_Rec> t = disc_tracks(20);
        t[0].Artist = "An artist with a name long enough to reach the composer column and more";
        t[0].Composer = "A composer whose name runs on and on past the edge of the track panel";
        write_tracks(t);
        // 14 points is the size users pick; 16 no longer fits a fixed line
        // of 2.
        for (int size : {9, 14, 16}) {
            G_Label_Size = size;
            auto p = show_sheet();
            const QList<Page_Drawn> drawn = page_drawn(*p, 1);
            // Every title still printed at the larger body size.
            for (int i = 1; i <= 20; ++i)
                QVERIFY2(drawn_text(drawn, QStringLiteral("Song%1").arg(i)).what ==
                             Page_Drawn::What::Text,
                         qPrintable(QString("%1 pt, track %2").arg(size).arg(i)));
            for (const char *h : {"Track", "Title", "Artist(s)", "Composer"})
                QVERIFY(drawn_text(drawn, h).bold);
            // The artist ends before the composer's column, the composer at
            // the panel's edge.
            // (A word is kept while it ends inside; its leading blank may
            // not.)
            double artist_end = 0, composer_end = 0, blank = 0;
            for (const Page_Drawn &d : texts_of(drawn)) {
                // Just the first track's row, at 62.5, holds the overlong cells; the others are
                // too short to reach a column's edge.
                if (qAbs(d.y - 62.5) > 0.01)
                    continue;
                // TextWidth measures with the canvas's current font, so the font of each recorded
                // word is put back first. Without it the ends would be computed for whatever was
                // drawn last.
                p->Pic->Set_FontName(d.font_name);
                p->Pic->Set_FontSize(d.font_size);
                p->Pic->Set_FontBold(d.bold);
                p->Pic->Set_FontItalic(d.italic);
                blank = p->Pic->TextWidth(" ");
                const double end = d.x + p->Pic->TextWidth(d.text);
                // Words from 43 up to 68 belong to the artist and words from 68 on to the
                // composer. The furthest end in each column is kept.
                if (d.x >= 43 && d.x < 68)
                    artist_end = std::max(artist_end, end);
                if (d.x >= 68)
                    composer_end = std::max(composer_end, end);
            }
            // The lower bound shows that the text fills most of its column and was not cut after a
            // word or two; the upper bound keeps it out of the composer's column.
            QVERIFY2(artist_end > 55 && artist_end <= 68 + blank,
                     qPrintable(QString::number(artist_end)));
            QVERIFY2(composer_end > 80 && composer_end <= 92.1 + blank,
                     qPrintable(QString::number(composer_end)));
        }
    }

    // The catalogue's twin takes every row, the disc's tracks and every
    // section from record z, whichever record is on show.
    void catalogue_twin_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"A", "E", "MY", "V"})
            QTest::newRow(kind) << kind;
    }

    void catalogue_twin()
    {
        QFETCH(QString, kind);
        Load_Kind(kind);
        // The selection holds the two records in reverse. Place 1 is record 0 while G_Cur_Rec
        // points at record 1, so any row or section taken from the current record instead of the
        // selected one shows the wrong name.
        G_Sel = {G_Records[1], G_Records[0]};
        G_Sel_Last = 1;
        G_Cur_Rec = 1;
        G_Report_Kind = QStringLiteral("Individual");
        Preview p;
        // This preview is not shown, so the printer setup is called here before anything is drawn.
        Printer_Setup(&p, 1);
        G_Count_Pages = 0;
        G_Page = 1;
        p.Pic->Set_Recording(true);
        p.Ind_2(*p.Pic, 1);
        const QString text = text_of(p.Pic->Recorded());
        // The leading blank and the closing bar frame one drawn word, so " A0|" matches the
        // record's name and not part of a longer word.
        QVERIFY(text.contains(" " + kind + "0|"));
        QVERIFY(!text.contains(" " + kind + "1|"));
        G_Page = 999; // no page stops the run: the sections are gathered
        // The first run supplied the rows of page 1 and the second fills RB. The text compared
        // below was copied before this, so the second run does not change it.
        p.Ind_2(*p.Pic, 1);
        QVERIFY(p.RB->Text().contains(kind + "0 f"));
        QVERIFY(!p.RB->Text().contains(kind + "1 f"));
        if (kind == "V") // the disc's own tracks
            QVERIFY(text.contains("Opening") && text.contains("Finale"));
    }

    // Every caption of the field block stands clear of its colon, the
    // longest ("Post Mark Place", "Gum Condition") too, and the value
    // begins after the colon.
    void captions_stand_clear_of_their_colons_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"S", "C", "N", "A", "R", "E", "K", "B", "MY", "P", "M", "V"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void captions_stand_clear_of_their_colons()
    {
        QFETCH(QString, kind);
        load(kind);
        auto p = show_sheet();
        const QList<Page_Drawn> drawn = page_drawn(*p, 1);
        int colons = 0;
        for (const Page_Drawn &colon : drawn) {
            // The unfiltered list is used and the text must be exactly one colon, so colons inside
            // longer texts are not counted.
            if (colon.what != Page_Drawn::What::Text || colon.text != QLatin1String(":"))
                continue;
            ++colons;
            const Page_Drawn *caption = nullptr, *value = nullptr;
            for (const Page_Drawn &d : drawn) {
                // Texts count as one line when their y agrees to within rounding; comparing
                // addresses leaves out the colon itself.
                if (d.what != Page_Drawn::What::Text || qAbs(d.y - colon.y) > 1e-6 || &d == &colon)
                    continue;
                // A line holds two columns, so the nearest bold text on the left is the colon's
                // caption: for a colon at 66 that is the one at 51, not the one at 8. The value is
                // likewise the nearest plain text on the right.
                if (d.bold && d.x < colon.x && (!caption || d.x > caption->x))
                    caption = &d;
                if (!d.bold && d.x > colon.x && (!value || d.x < value->x))
                    value = &d;
            }
            if (caption)
                QVERIFY2(caption->x + caption->w < colon.x,
                         qPrintable(caption->text + " runs into its colon"));
            // An empty member draws no value, and then there is nothing to compare. A value may
            // begin exactly where the colon ends; the small margin absorbs rounding.
            if (value)
                QVERIFY2(colon.x + colon.w <= value->x + 1e-9,
                         qPrintable(value->text + " starts under the colon"));
        }
        // Without a minimum, a page that drew no colons would pass the loop untested.
        QVERIFY(colons > 5);
        if (kind == QLatin1String("S")) {
            // The longest caption has to be on the page, otherwise the loop above would not have
            // measured it.
            const Page_Drawn *place = nullptr;
            for (const Page_Drawn &d : drawn)
                if (d.text == QLatin1String("Post Mark Place"))
                    place = &d;
            QVERIFY(place);
            save_rendering(p->Pic->Image(), QStringLiteral("sheet_S_captions.png"));
        }
    }

    void renderings_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("record");
        for (const QString &kind : {"A", "R", "E", "K", "B", "MY", "P", "M"})
            QTest::newRow(qPrintable(kind)) << kind << 0;
        QTest::newRow("V video") << "V" << 4;
        QTest::newRow("V music") << "V" << 0;
    }

    void renderings()
    {
        QFETCH(QString, kind);
        QFETCH(int, record);
        Load_Kind(kind);
        G_Cur_Rec = record;
        // Four tracks more than the first page takes, so the rendering shows a full panel.
        if (kind == "V" && record == 0)
            write_tracks(disc_tracks(24));
        auto p = show_sheet();
        const QImage img = p->Pic->Image();
        const QString name = QStringLiteral("sheet_%1%2.png")
                                 .arg(kind, kind == "V" ? (record == 0 ? "_music" : "_video") : "");
        save_rendering(img, name);
        // The main picture at (50, 24) and rows in the field box.
        const QColor pic = img.pixelColor(img.width() / 2, int(img.height() * 0.24));
        // The expected colour is made from the record's number and the picture's, so a picture
        // from another record would be noticed. The margin of 16 in each channel allows for small
        // shifts when the picture is stored and scaled.
        const QColor want = Picture_Colour(record, 1).toRgb();
        QVERIFY2(qAbs(pic.red() - want.red()) < 16 && qAbs(pic.green() - want.green()) < 16 &&
                     qAbs(pic.blue() - want.blue()) < 16,
                 qPrintable(pic.name() + " " + want.name()));
        QVERIFY(dark_pixels(img) > 500);
        const QString text = text_of(page_drawn(*p, 1));
        // The title must be drawn in one piece, because text_of would put a bar between separately
        // drawn words.
        QVERIFY(text.contains("Record from " + Sheet_Report_Title(kind)));
    }
};

// The test class is declared in a .cpp file, so the code moc generates for it has to be included
// after the class.
TAVRO_TEST_MAIN(Tst_Kind_Sheets)
#include "tst_kind_sheets.moc"
