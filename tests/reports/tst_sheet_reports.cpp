// The sheet reports of the preview: the picture gallery, the inventory
// summary, the calendar's appointments and notes pages and the printed help
// topic, on the canvas and on paper (PDFs read back with pdftotext).

#include "kinds_fixture.h"
#include "pdf_text.h"
#include "rendering_checks.h"
#include "test_env.h"

#include "controls/zel_label.h"
#include "dressing/messages.h"
#include "platform/page_target.h"
#include "platform/picture_cache.h"
#include "platform/rich_text_box.h"
#include "reports/framed_pictures.h"
#include "reports/preview.h"
#include "reports/printer_setup.h"
#include "store/record_pics.h"
#include "store/report_tables.h"
#include "store/sheet_tables.h"
#include "store/state/cal_state.h"
#include "store/state/dressing_state.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"

#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <map>
#include <set>

using namespace kinds_fixture;

namespace {

// Filters the target's record down to one kind of drawing, keeping the order in which things were
// drawn. The appointments test leans on that order when it takes the first, second and last band
// from the list.
QList<Page_Drawn> drawn(const Page_Target &t, Page_Drawn::What what)
{
    QList<Page_Drawn> out;
    for (const Page_Drawn &d : t.Recorded())
        if (d.what == what)
            out << d;
    return out;
}

// Built on drawn(), so it sees just what was drawn while recording was on. The tests switch
// recording on before the page is drawn, or this list would come back empty and the counts taken
// from it would be zero.
QStringList texts(const Page_Target &t)
{
    QStringList out;
    for (const Page_Drawn &d : drawn(t, Page_Drawn::What::Text))
        out << d.text;
    return out;
}

// True as soon as one pixel of the whole page differs from white, so it tells a drawn page from a
// blank one but says nothing of what is on it.
bool shows_ink(const QImage &img)
{
    return Unlike_Ink(img, img.rect(), Qt::white).count > 0;
}

// The same name gives the same path each time, so a test may call this once to print and again to
// read back. Tests that must not overwrite one another's output pass different names.
QString pdf_path(const char *name)
{
    return QDir::home().filePath(QStringLiteral("sheets_%1.pdf").arg(name));
}

// A stamp whose picture and catalogue number carry its number n.
Item_Rec numbered_stamp(int n)
{
    // For n = 7 the picture is p007.jpg and the number Q007. The three digits matter: the range
    // test finds the numbers with a pattern of Q and exactly three digits. The file name is eight
    // characters long, well over the length at which the gallery passes a picture name over.
    Item_Rec r;
    r.Live() = -1;
    r.Main_Pic() = QStringLiteral("p%1.jpg").arg(n, 3, 10, QLatin1Char('0'));
    r.Fields[3] = QStringLiteral("SG");
    r.Fields[4] = QStringLiteral("Q%1").arg(n, 3, 10, QLatin1Char('0'));
    return r;
}

void load_stamps(int count)
{
    G_Records.clear();
    for (int n = 1; n <= count; ++n)
        G_Records << numbered_stamp(n);
    // G_Rec_Last is the index of the last record, not a count: 16 stamps give 15, and a count of 0
    // gives -1 with an empty list, which is how the empty gallery is set up.
    G_Rec_Last = count - 1;
    G_Kind = QStringLiteral("S");
}

// The page's pixel rectangle of a box in percent.
QRect pixels(const QImage &img, double x, double y, double w, double h)
{
    // Positions and sizes are cut down to whole pixels, and one pixel is added to each size so
    // that a very thin box still covers something. On an image 1000 pixels wide, x = 3.5 and w =
    // 17 give a left edge of 35 and a width of 171.
    return QRect(int(img.width() * x / 100), int(img.height() * y / 100),
                 int(img.width() * w / 100) + 1, int(img.height() * h / 100) + 1);
}

// The limits leave out the pale pink edge pixels that smoothing leaves round red letters. They
// also keep this apart from is_dark: red must be above 150 here and below 90 there, so no pixel
// counts as both.
bool is_red(QRgb p)
{
    return qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 90;
}

// Takes black and near-black ink of any hue. Lighter grey edge pixels are not counted, so the
// counts come from the body of the letters.
bool is_dark(QRgb p)
{
    return qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90;
}

QString slot_time(int row) // 1 to 48
{
    const auto t = [](int half) {
        return QStringLiteral("%1:%2")
            .arg(half / 2, 2, 10, QLatin1Char('0'))
            .arg(half % 2 ? 30 : 0, 2, 10, QLatin1Char('0'));
    };
    // Rows count from 1 and are half hours from midnight: row 1 is 00:00-00:30, row 25 is
    // 12:00-12:30, and row 48 ends at 24:00 because the end time is not wrapped back to zero.
    return t(row - 1) + QLatin1Char('-') + t(row);
}

// A photograph with detail at every size: smooth shading under blocks of
// light and dark four pixels wide.
QImage detailed_photo(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    // A fixed seed makes the photograph the same on each run, so the sharpness limits in the test
    // can be plain numbers. The arithmetic is unsigned and wraps round on overflow, which is well
    // defined.
    quint32 seed = 12345;
    // One value for each block of four pixels across, plus one for a last block that is not full.
    // At a width of 2400 there are 601 values and the highest index used is 599.
    QList<int> noise(size.width() / 4 + 1);
    for (int y = 0; y < size.height(); ++y) {
        // New values are drawn on every fourth row and reused on the three rows after it, which
        // makes the blocks four pixels high as well as wide.
        if (y % 4 == 0)
            for (int &n : noise) {
                seed = seed * 1103515245 + 12345;
                // The remainder runs from 0 to 80, so the offset lies between -40 and 40. Added to
                // the shading it leaves red between 20 and 239, so the blocks keep their full
                // contrast and are not flattened at black or white.
                n = int((seed >> 16) % 81) - 40;
            }
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int n = noise[x / 4];
            line[x] =
                qRgb(qBound(0, 60 + x * 140 / size.width() + n, 255),
                     qBound(0, 80 + y * 120 / size.height() + n, 255), qBound(0, 150 + n, 255));
        }
    }
    return img;
}

// How much neighbouring pixels differ in lightness, on average: what a
// softer picture loses. The outer three pixels, where a frame may blend in, are left out.
double detail(const QImage &img)
{
    double sum = 0;
    qint64 n = 0;
    // Stopping four short of the far edges leaves room for the neighbour at x + 1 or y + 1, which
    // then still lies inside the three-pixel border left out. An image too small to have an inside
    // gives 0.
    for (int y = 3; y < img.height() - 4; ++y)
        for (int x = 3; x < img.width() - 4; ++x) {
            const QRgb p = img.pixel(x, y), r = img.pixel(x + 1, y), d = img.pixel(x, y + 1);
            sum += qAbs(qGray(p) - qGray(r)) + qAbs(qGray(p) - qGray(d));
            n += 2;
        }
    return n ? sum / double(n) : 0;
}

// The mean difference of the two pictures' block averages (blocks of block
// pixels), which a shift by part of a pixel does not change.
double mean_difference(const QImage &a, const QImage &b, int block)
{
    // Both pictures are read at the same coordinates while only the first one's size limits the
    // loops, so the caller must pass pictures of equal size. The photo test compares the sizes
    // before it calls this.
    double sum = 0;
    int n = 0;
    for (int by = 3; by + block < a.height() - 3; by += block)
        for (int bx = 3; bx + block < a.width() - 3; bx += block) {
            double ma = 0, mb = 0;
            for (int y = by; y < by + block; ++y)
                for (int x = bx; x < bx + block; ++x) {
                    ma += qGray(a.pixel(x, y));
                    mb += qGray(b.pixel(x, y));
                }
            // The two sums are subtracted before the absolute value is taken, so light and dark
            // pixels that have merely moved within a block cancel out. The division turns the sum
            // into grey levels per pixel; for blocks of 8 it is by 64.
            sum += qAbs(ma - mb) / (block * block);
            ++n;
        }
    // When no whole block fits, the answer is the largest difference there can be, so a picture
    // that came out tiny fails the comparison and does not slip through as equal.
    return n ? sum / n : 255;
}

} // namespace

// Most tests here follow one path: fill the globals that hold records, sums or calendar rows, draw
// a page on a Preview's canvas, then print through the shared printer and read the PDF back. The
// canvas and printer record what is drawn, so positions and colours can be checked without
// searching pixels. Printing is started by the preview's print button, whose questions are
// answered from a queue filled beforehand. The temporary folder lasts for the whole run and is
// shared by the tests that write picture files.
class Tst_Sheet_Reports : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        // An empty list keeps the printers installed on the machine out of the tests.
        G_Stand_Ins.printer_names = [] { return QStringList(); };
        // Never a question where a PDF goes.
        G_Stand_Ins.print_pdf_file = pdf_path("any");
        // Fixed fonts keep text widths and line breaks from depending on a user's settings. The
        // checks on positions, line counts and page counts need that.
        G_Label_Font = QStringLiteral("DejaVu Sans");
        G_Data_Font = QStringLiteral("DejaVu Sans");
        G_Report_Font = QStringLiteral("DejaVu Serif");
        // The default picture folder is one this method does not create. The two photograph tests
        // point the global at a folder of their own before they save files.
        G_Pic_Dir = dir_.path() + QStringLiteral("/nopics/");
    }

    // --- gallery ---------------------------------------------------------------

    void gallery_entries_follow_the_kind_table()
    {
        // The fixture: coin 1 has its reverse only, every kind's record 2 is
        // deleted, videos 3 and 4 are an MP3 and a plain video.
        const QList<Item_Rec> coins = Kind_Records(QStringLiteral("C"));
        const QList<Gallery_Entry> c =
            Gallery_Entries(coins, int(coins.size()) - 1, QStringLiteral("C"));
        // Two pictures from the first coin and one from the second. The deleted third record adds
        // nothing, and the second coin's entry carries its own captions although its first picture
        // is missing.
        QCOMPARE(c.size(), 3);
        QCOMPARE(c[0].picture, QStringLiteral("c0_1.jpg"));
        QCOMPARE(c[1].picture, QStringLiteral("c0_2.jpg"));
        QCOMPARE(c[2], (Gallery_Entry{QStringLiteral("c1_2.jpg"), QStringLiteral("Catalog : C1 f3"),
                                      QStringLiteral("Cat No : C1 f4")}));

        const QList<Item_Rec> videos = Kind_Records(QStringLiteral("V"));
        QStringList uppers;
        // A record with several pictures gives several entries with the same upper caption.
        // Keeping a caption only when it differs from the one before leaves one word per run of
        // entries, so the list shows the order of the records.
        for (const Gallery_Entry &e :
             Gallery_Entries(videos, int(videos.size()) - 1, QStringLiteral("V")))
            if (uppers.isEmpty() || uppers.last() != e.upper)
                uppers << e.upper;
        QCOMPARE(uppers, (QStringList{"Type : Music", "Type : DVD", "Type : MP3", "Type : Video"}));
        // The second argument is the index of the last record to take, so 1 covers records 0 and 1
        // and leaves the rest of the list untouched.
        QVERIFY(Gallery_Entries(videos, 1, QStringLiteral("V")).size() == 8); // 5 + 3, no gaps

        // Trimmed length four is passed over, five makes an entry, blanks kept;
        // an unknown medium has no word, whatever came before it.
        Item_Rec r;
        r.Live() = -1;
        // Eight characters with the blanks but four without, so this name is passed over. It shows
        // that the length is taken after trimming, while the entry that field 27 makes still keeps
        // its leading blank.
        r.Main_Pic() = QStringLiteral("  abcd  ");
        r.Fields[27] = QStringLiteral(" abcde");
        Item_Rec mp3 = r;
        mp3.Media_Type() = 1;
        Item_Rec odd = r;
        odd.Media_Type() = 9;
        // The order of the two records matters. The one with media type 1 comes first and sets a
        // word; the one with type 9 follows and must come out with nothing after the colon, so a
        // word left over from the first would be caught.
        const QList<Gallery_Entry> v = Gallery_Entries({mp3, odd}, 1, QStringLiteral("V"));
        QCOMPARE(v.size(), 2);
        QCOMPARE(v[0].picture, QStringLiteral(" abcde"));
        QCOMPARE(v[0].upper, QStringLiteral("Type : DVD"));
        QCOMPARE(v[1].upper, QStringLiteral("Type : "));

        // This record has a usable picture name, so an empty result can come only from the unknown
        // kind.
        QVERIFY(Gallery_Entries({r}, 0, QStringLiteral("X")).isEmpty());
        QCOMPARE(Gallery_Title(QStringLiteral("MY")), QStringLiteral("My Collection's Gallery"));
        QCOMPARE(Gallery_Title(QStringLiteral("K")),
                 QStringLiteral("The Carival Glass Vantrel's Gallery"));
    }

    // A page holds 15 cells, so 15 entries just fill one page and the sixteenth starts a second
    // page with a single cell.
    void gallery_pages_and_cells_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("cells_on_last");
        QTest::newRow("none: one empty page, never page 1 of 0") << 0 << 1 << 0;
        QTest::newRow("15") << 15 << 1 << 15;
        QTest::newRow("16") << 16 << 2 << 1;
    }
    void gallery_pages_and_cells()
    {
        QFETCH(int, entries);
        QFETCH(int, pages);
        QFETCH(int, cells_on_last);
        load_stamps(entries);
        Preview p;
        Printer_Setup(&p, 2); // as the preview's first show does
        // Draws the last page, since that is the one whose cell count the row gives. For 16
        // entries this is page 2, where one caption is expected.
        G_Page = std::max(1, pages);
        p.Pic->Set_Recording(true);
        p.Gallery(*p.Pic);
        QCOMPARE(G_Pages, pages);
        QCOMPARE(G_Report_Title, QStringLiteral("The Stamp Vantrel's Gallery"));
        // Each filled cell prints one caption with the catalogue number, so counting those texts
        // counts the cells without looking at the pictures.
        int captions = 0;
        for (const QString &t : texts(*p.Pic))
            captions += t.contains(QLatin1String("Cat No"));
        QCOMPARE(captions, cells_on_last);
        QCOMPARE(
            p.ZelLabel1->Caption(),
            QStringLiteral("The Stamp Vantrel's Gallery Page %1 of %2").arg(G_Page).arg(pages));
        // The screen always has the frame.
        QVERIFY(!drawn(*p.Pic, Page_Drawn::What::Box).isEmpty());
    }

    void gallery_prints_a_range_without_background()
    {
        load_stamps(75);
        G_Schema = 2; // white captions on screen
        G_Report_Kind = QStringLiteral("Gallery");
        Preview p;
        Printer_Setup(&p, 2);
        G_Page = 1;
        // The screen pass comes before the print so that the page total is known and white
        // captions have already been used once. The print must then turn them black by itself.
        p.Gallery(*p.Pic);
        QCOMPARE(G_Pages, 5);

        Page_Target &printer = The_Printer();
        printer.Set_Recording(true);
        const QString pdf = pdf_path("gallery");
        const QStringList pages = Print_And_Read_Back(pdf, [&] {
            // The answers are queued before the button is pressed because the handler asks its
            // questions while it runs. They are used in this order: the choice about the
            // background, then the first page, then the last.
            Msg_Script::Queue({"3", "2", "3"}); // no background, pages 2 to 3
            p.ZelButton2_MouseUp();
        });
        QCOMPARE(printer.Last_Job_Pages(), 2);
        QVERIFY(!G_With_Back);
        // Looks for the page frame by its top left corner at 1 and 12.3 percent. Other boxes, such
        // as those round cells, are allowed on paper.
        for (const Page_Drawn &d : drawn(printer, Page_Drawn::What::Box))
            QVERIFY(!(d.x == 1 && d.y == 12.3));
        for (const Page_Drawn &d : drawn(printer, Page_Drawn::What::Text))
            if (d.text.contains(QLatin1String("Q0")))
                QCOMPARE(d.colour, quint32(0));
        VERIFY_PDF_READ(pages, pdf);
        QCOMPARE(pages.size(), 2);
        static const QRegularExpression number(QStringLiteral("Q(\\d{3})"));
        // A set, because a number may be matched more than once and only its presence counts.
        // Comparing whole sets catches a stamp that is missing as well as one from a page outside
        // the range.
        std::set<int> seen;
        for (const QString &page : pages)
            for (const QRegularExpressionMatch &m : number.globalMatch(page))
                seen.insert(m.captured(1).toInt());
        std::set<int> wanted;
        // Pages 2 and 3 at 15 cells each hold stamps 16 to 45: page 2 starts after the first 15,
        // and page 3 ends at 3 times 15.
        for (int n = 16; n <= 45; ++n)
            wanted.insert(n);
        QCOMPARE(seen, wanted);
    }

    void gallery_page_on_a_white_caption_scheme()
    {
        Write_All(dir_.path());
        Load_Kind(QStringLiteral("V"));
        G_Schema = 2;
        Preview p;
        Printer_Setup(&p, 2);
        p.Pic->Set_Recording(true);
        G_Page = 1;
        p.Gallery(*p.Pic);
        QCOMPARE(G_Pages, 2); // 5 + 3 + 5 + 5 pictures
        // Counts the captions that are both of this kind and white. The first page is full, so the
        // total must be 15; one caption in another colour would lower it.
        int white = 0;
        for (const Page_Drawn &d : drawn(*p.Pic, Page_Drawn::What::Text))
            if (d.text.contains(QLatin1String("Type :")))
                white += d.colour == 0xFFFFFF;
        QCOMPARE(white, 15);
        const QImage img = p.Pic->Image();
        img.save(Test_Env::renderings_dir() + "/gallery_white_captions.png");
        // The first cell shows the music disc's first picture.
        QVERIFY(Pixels_Near(img, pixels(img, 3.5, 13.25, 17, 20.5), Picture_Colour(0, 1), 40) > 50);
    }

    void gallery_prints_photos_as_sharp_as_the_printer_shows()
    {
        G_Pic_Dir = dir_.path() + QStringLiteral("/pics/");
        load_stamps(1);
        // Has to follow load_stamps(), which sets both the kind and the record that this path is
        // made from.
        const QString path = Pic_Kind_Folder(G_Kind) + G_Records[0].Main_Pic();
        QVERIFY(QDir().mkpath(Pic_Kind_Folder(G_Kind)));
        // The high JPEG quality keeps the fine blocks that the sharpness measure depends on. The
        // file is far larger than a cell needs, so a decode at the wrong size would show.
        QVERIFY(detailed_photo(QSize(2400, 1800)).save(path, "JPG", 95));
        G_Report_Kind = QStringLiteral("Gallery");
        Preview p;
        Printer_Setup(&p, 2);
        G_Page = 1;
        p.Gallery(*p.Pic);

        Page_Target &printer = The_Printer();
        printer.Set_Recording(true);
        const QString pdf = pdf_path("gallery_photo");
        const QStringList pages = Print_And_Read_Back(pdf, [&] {
            Msg_Script::Queue({"3", "1", "1"}); // no background, page 1
            p.ZelButton2_MouseUp();
        });
        VERIFY_PDF_READ(pages, pdf);
        // The framed photo is the picture placed in the first cell.
        QList<Page_Drawn> placed;
        // Picks the picture by asking whose box covers the middle of cell 1, which lies 9.5 and 13
        // percent from the cell's corner. Those offsets are the same ones the decode-ahead test
        // passes to Print_Picture.
        for (const Page_Drawn &d : drawn(printer, Page_Drawn::What::Picture))
            if (QRectF(d.x, d.y, d.w, d.h)
                    .contains(Gallery_Cell_X(1) + 9.5, Gallery_Cell_Y(1) + 13))
                placed << d;
        QCOMPARE(placed.size(), 1);

        // The framed photo as the PDF holds it: one of its pixels to each of
        // the printer's over the box it was placed in.
        const QString prefix = QDir::home().filePath(QStringLiteral("gallery_photo"));
        QProcess images;
        images.setChildProcessModifier(End_With_Test());
        // pdfimages takes the stored pictures out as they are, without drawing the page. Rendering
        // the page would resample the photograph and hide the resolution it was stored at.
        images.start(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, prefix});
        QVERIFY2(images.waitForFinished(60000) && images.exitCode() == 0,
                 "pdfimages (poppler-utils) did not take the pictures out of the PDF");
        // The largest picture of the page (the page's emblem is another).
        QImage stored;
        for (const QString &name :
             QDir::home().entryList({QStringLiteral("gallery_photo-*.png")})) {
            const QImage img(QDir::home().filePath(name));
            if (img.width() * img.height() > stored.width() * stored.height())
                stored = img;
        }
        QVERIFY(!stored.isNull());
        const Page_Drawn &box = placed[0];
        // There are 1440 twips to an inch, so this is printer dots per twip, and the next two
        // values are dots per percent of the page. At 600 dots per inch a page 11520 twips wide is
        // 4800 dots, or 48 to a percent.
        const double dots = printer.Resolution() / 1440.0;
        const double per_x = printer.Page_Width_Twips() * dots / 100;
        const double per_y = printer.Page_Height_Twips() * dots / 100;
        // The tolerance of one and a half pixels allows for rounding at the edges of the box. A
        // picture stored at screen size or at the file's full size would be far outside it.
        QVERIFY2(qAbs(stored.width() - box.w * per_x) <= 1.5 &&
                     qAbs(stored.height() - box.h * per_y) <= 1.5,
                 qPrintable(QStringLiteral("%1 by %2 pixels for a box of %3 by %4")
                                .arg(stored.width())
                                .arg(stored.height())
                                .arg(box.w * per_x)
                                .arg(box.h * per_y)));

        // Inside its frame bands, the photo has the detail of a decode at
        // that size, and is the same picture.
        const double band = (box.w + box.h) / 20;
        const QRectF inner(stored.width() * band / (box.w + 2 * band),
                           stored.height() * band / (box.h + 2 * band),
                           stored.width() * box.w / (box.w + 2 * band),
                           stored.height() * box.h / (box.h + 2 * band));
        // Rounding outwards can take in a pixel of the frame on a side. The measures below skip
        // the outer three pixels, so that does not disturb them.
        const QImage printed =
            stored.copy(inner.toAlignedRect()).convertToFormat(QImage::Format_RGB32);
        QImageReader reader(path);
        // The scaled size must be set before the read, so the reader decodes to that size as the
        // print is expected to do. This gives the sharpness to aim for.
        reader.setScaledSize(printed.size());
        const QImage reference = reader.read().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(reference.size(), printed.size());
        // Decoded at that size, never whole.
        QVERIFY2(qAbs(p.Picture1.width() - inner.width()) <= 1 &&
                     qAbs(p.Picture1.height() - inner.height()) <= 1,
                 qPrintable(QStringLiteral("decoded at %1 by %2")
                                .arg(p.Picture1.width())
                                .arg(p.Picture1.height())));
        // A decode at half the size, enlarged, is plainly softer: the
        // measure tells them apart.
        QImageReader half_reader(path);
        half_reader.setScaledSize(printed.size() / 2);
        const QImage soft = half_reader.read().scaled(printed.size(), Qt::IgnoreAspectRatio,
                                                      Qt::SmoothTransformation);
        const double want = detail(reference), got = detail(printed), blurred = detail(soft);
        // Tests the measure before relying on it: if a half-size decode scored nearly as high as
        // the full one, the next check could pass on a soft print.
        QVERIFY2(blurred < 0.7 * want, qPrintable(QStringLiteral("%1 %2").arg(blurred).arg(want)));
        QVERIFY2(got > 0.85 * want, qPrintable(QStringLiteral("%1 of %2").arg(got).arg(want)));
        // Sharpness alone could be met by any busy picture. Average block differences below three
        // grey levels show that it is also the same photograph.
        QVERIFY2(mean_difference(printed, reference, 8) < 3,
                 qPrintable(QString::number(mean_difference(printed, reference, 8))));
        stored.save(Test_Env::renderings_dir() + "/gallery_photo_as_printed.png");
    }

    void gallery_prints_each_photo_decoded_ahead_in_its_own_cell()
    {
        // Twenty photographs of colours of their own over two pages, so the
        // decodes ahead reach past a page's end; between them a file that is
        // no picture, a missing one and a cut-off JPEG.
        G_Pic_Dir = dir_.path() + QStringLiteral("/pics/");
        load_stamps(20);
        const QString folder = Pic_Kind_Folder(G_Kind);
        QVERIFY(QDir().mkpath(folder));
        const auto colour = [](int n) {
            // The number's base-four digits set the channels, so no two of the twenty share a
            // colour. Photograph 5 gives 90, 90, 60 and photograph 20 gives 30, 90, 180. The steps
            // of 60 or more are well beyond the tolerance of 24 used when the cells are checked.
            return qRgb(30 + 60 * (n % 4), 30 + 60 * (n / 4 % 4), 60 + 120 * (n / 16 % 2));
        };
        // Chosen by the remainder of n divided by 4, so shapes alternate from cell to cell. A
        // decode kept for the wrong cell would differ in size as well as in colour.
        const QSize sizes[] = {{1200, 900}, {900, 1200}, {2000, 600}, {300, 200}};
        for (int n = 1; n <= 20; ++n) {
            QImage photo(sizes[n % 4], QImage::Format_RGB32);
            photo.fill(colour(n));
            QVERIFY(photo.save(folder + G_Records[n - 1].Main_Pic(), "JPG", 95));
        }
        // Records are indexed from 0 and photographs numbered from 1, so index 11 is photograph
        // 12. In the same way the next two files are photographs 7 and 17, the ones left out of
        // the colour check.
        QFile::remove(folder + G_Records[11].Main_Pic());
        QFile bad(folder + G_Records[6].Main_Pic());
        // Opening for writing alone empties the file first, so no JPEG data remains under the
        // text.
        QVERIFY(bad.open(QIODevice::WriteOnly) && bad.write("no picture at all") > 0);
        bad.close();
        QFile cut(folder + G_Records[16].Main_Pic());
        // Opening for reading and writing keeps the contents, so cutting the file to a third
        // leaves a proper JPEG beginning with its end gone. That fails later in a decode than a
        // file that is no picture at all.
        QVERIFY(cut.open(QIODevice::ReadWrite));
        QVERIFY(cut.resize(cut.size() / 3));
        cut.close();

        G_Report_Kind = QStringLiteral("Gallery");
        Preview p;
        Printer_Setup(&p, 2);
        G_Page = 1;
        p.Gallery(*p.Pic);
        // The screen pass may have left pictures in the cache. Emptying it here means that what is
        // found there after the print was put there by the print.
        Record_Picture_Cache().clear();
        const QString pdf = pdf_path("gallery_ahead");
        const QStringList pages = Print_And_Read_Back(pdf, [&] {
            Msg_Script::Queue({"3", "1", "2"}); // no background, pages 1 to 2
            p.ZelButton2_MouseUp();
        });
        VERIFY_PDF_READ(pages, pdf);
        QCOMPARE(pages.size(), 2);

        // Each cell's centre shows its own record's photograph.
        const QString prefix = QDir::home().filePath(QStringLiteral("gallery_ahead"));
        QProcess render;
        render.setChildProcessModifier(End_With_Test());
        // Thirty dots per inch is plenty for flat colours and keeps the pages quick to search.
        // With two pages the tool numbers its files with a single digit, which the names below
        // rely on.
        render.start(QStringLiteral("pdftoppm"), {"-png", "-r", "30", pdf, prefix});
        QVERIFY2(render.waitForFinished(60000) && render.exitCode() == 0,
                 "pdftoppm (poppler-utils) did not turn the PDF into pictures");
        const QImage sheets[] = {QImage(prefix + QStringLiteral("-1.png")),
                                 QImage(prefix + QStringLiteral("-2.png"))};
        QVERIFY(!sheets[0].isNull() && !sheets[1].isNull());
        for (int n = 1; n <= 20; ++n) {
            if (n == 7 || n == 12 || n == 17)
                continue;
            // Photographs count from 1, so one is taken off before dividing: 15 is cell 15 of the
            // first sheet, 16 is cell 1 of the second, and 20 is cell 5.
            const QImage &sheet = sheets[(n - 1) / k_gallery_cells];
            const int cell = (n - 1) % k_gallery_cells + 1;
            // A box two percent wide and high round the middle of the cell, well inside the frame,
            // so even the wide, low photographs cover part of it.
            const QRect centre =
                pixels(sheet, Gallery_Cell_X(cell) + 8.5, Gallery_Cell_Y(cell) + 12, 2, 2);
            // More matching pixels are asked for than one row of the box holds, so a stray line of
            // the right colour is not enough.
            QVERIFY2(Pixels_Near(sheet, centre, QColor(colour(n)), 24) > centre.width(),
                     qPrintable(QStringLiteral("photograph %1").arg(n)));
        }
        // What was decoded ahead is, pixel for pixel, what the photograph's
        // own print decodes at its place (one of each shape, on both pages).
        const int checked[] = {1, 2, 3, 4, 16, 20};
        // The pictures are taken out of the cache in a loop of their own, because the next loop
        // empties it for each photograph. The map's copies keep the pixels alive after that.
        std::map<int, QImage> ahead;
        for (int n : checked) {
            const QString path = folder + G_Records[n - 1].Main_Pic();
            const auto held = Record_Picture_Cache().find(path, pictureStamp(path), QSize());
            QVERIFY2(held, qPrintable(QStringLiteral("photograph %1 not kept").arg(n)));
            ahead[n] = held->image;
        }
        for (int n : checked) {
            const QString path = folder + G_Records[n - 1].Main_Pic();
            // Without this the single print could reuse a cached picture, and the comparison would
            // set it against itself.
            Record_Picture_Cache().clear();
            Preview alone;
            const int cell = (n - 1) % k_gallery_cells + 1;
            // The cell positions are in percent of the page, so the printer's scale has to be set
            // before the picture is placed.
            The_Printer().Scale_Percent();
            Print_Picture(alone, The_Printer(), path, Gallery_Cell_X(cell) + 9.5,
                          Gallery_Cell_Y(cell) + 13, 17, 20.5);
            // Drops the job opened by the single print, so nothing is sent and the next photograph
            // starts afresh.
            The_Printer().KillDoc();
            QVERIFY2(ahead[n] == alone.Picture1,
                     qPrintable(QStringLiteral("photograph %1: %2 by %3 ahead, %4 by %5 alone")
                                    .arg(n)
                                    .arg(ahead[n].width())
                                    .arg(ahead[n].height())
                                    .arg(alone.Picture1.width())
                                    .arg(alone.Picture1.height())));
        }
        sheets[0].save(Test_Env::renderings_dir() + "/gallery_decoded_ahead.png");
    }

    // --- summary ---------------------------------------------------------------

    void summary_prints_one_page()
    {
        G_Kind = QStringLiteral("S");
        G_Report_Kind = QStringLiteral("Summs");
        G_Sum_Held = 7;
        G_Sum_Bought = 12;
        G_Sum_Sold = 5;
        // The account expected below is sales plus stock value less cost: 1000 + 2000 - 1234.50 =
        // 1765.50. It is above zero, so it must be printed in black.
        G_Sum_Cost = Money_From_Double(1234.5);
        G_Sum_Sales = Money_From_Double(1000);
        G_Sum_Value = Money_From_Double(2000);
        Preview p;
        Page_Target &printer = The_Printer();
        printer.Set_Recording(true);
        const QString pdf = pdf_path("summary");
        const QStringList pages = Print_And_Read_Back(pdf, [&] { p.ZelButton2_MouseUp(); });
        QCOMPARE(printer.Last_Job_Pages(), 1);
        QCOMPARE(G_Orient, 2);
        QMap<QString, quint32> colour;
        for (const Page_Drawn &d : drawn(printer, Page_Drawn::What::Text))
            colour[d.text] = d.colour;
        // The fallback of 1 is neither of the colours looked for, so a text that was never printed
        // fails here and is not taken for black.
        QCOMPARE(colour.value(QStringLiteral("The Stamp Vantrel Summary"), 1), quint32(255));
        for (const char *count : {" 7", " 12", " 5"})
            QVERIFY2(colour.contains(QString::fromLatin1(count)), count);
        QCOMPARE(colour.value(QStringLiteral("1 765.50"), 1), quint32(0)); // the account
        VERIFY_PDF_READ(pages, pdf);
        QCOMPARE(pages.size(), 1);
        for (const char *t : {"The Accounts Summary", "The Stamp Vantrel Summary",
                              "Total No of Stamps Held", "1 234.50", "1 000.00", "2 000.00"})
            QVERIFY2(pages[0].contains(QString::fromLatin1(t)), t);
    }

    void summary_sums_live_records_only()
    {
        // The fixture's stamps: 0 held, 1 sold, 2 deleted.
        const QList<Item_Rec> stamps = Kind_Records(QStringLiteral("S"));
        // Of the three stamps, the sold one still counts as bought and the deleted one does not,
        // which gives 2. The deleted record is last, so the last index passed has to include it
        // for this to be a real check.
        const Report_Sums sums = Sum_Records(stamps, int(stamps.size()) - 1);
        QCOMPARE(sums.bought, 2);
        QCOMPARE(Summary_Amount_Text(sums.cost), QStringLiteral("31.50"));
        QCOMPARE(Summary_Texts(QStringLiteral("MY")).title,
                 QStringLiteral("My Collection's Summary"));
        QCOMPARE(Summary_Texts(QStringLiteral("X")).counts[0], QString());
    }

    void summary_account_colour_data()
    {
        QTest::addColumn<double>("account");
        QTest::addColumn<bool>("red");
        // Zero is on the red side, so the smallest black amount is 0.01. The two rows at 0.00 and
        // 0.01 hold that limit from both sides.
        QTest::newRow("0.00") << 0.0 << true;
        QTest::newRow("-3.00") << -3.0 << true;
        QTest::newRow("0.01") << 0.01 << false;
    }
    void summary_account_colour()
    {
        QFETCH(double, account);
        QFETCH(bool, red);
        G_Kind = QStringLiteral("C");
        G_Back_Design = 999; // no background under the figures
        // The three sums are chosen so that sales plus value less cost leaves exactly the account
        // of the data row: 50.05 + 50.05 + account - 100.10.
        G_Sum_Cost = Money_From_Double(100.1);
        G_Sum_Sales = Money_From_Double(50.05);
        G_Sum_Value = Money_From_Double(50.05 + account);
        // The page size is set by hand because this test draws without calling Printer_Setup. The
        // sheet is wider than it is high, as the summary is printed.
        G_Page_W = 16838;
        G_Page_H = 11906;
        Preview p;
        p.Pic->Set_Recording(true);
        p.Summs_P(*p.Pic);
        const QString value = Summary_Amount_Text(Money_From_Double(account));
        const QImage img = p.Pic->Image();
        for (const Page_Drawn &d : drawn(*p.Pic, Page_Drawn::What::Text)) {
            // The same amount could be printed elsewhere on the sheet, so the row at 75 percent
            // picks out the account.
            if (d.text != value || d.y != 75)
                continue;
            // The figures are lined up on their right edge at 70 percent, so position plus width
            // must reach it however long the amount is.
            QVERIFY(qAbs(d.x + d.w - 70) < 1e-6);
            const QRect box = pixels(img, d.x, d.y, d.w, d.h);
            const int reds = Find_Ink(img, box, is_red).count;
            const int darks = Find_Ink(img, box, is_dark).count;
            // Asks for some ink of the right colour and none of the other. The count of the wrong
            // colour can be zero only because the background was switched off.
            QVERIFY2(red ? reds > 10 && darks == 0 : darks > 10 && reds == 0,
                     qPrintable(QStringLiteral("%1 red, %2 dark").arg(reds).arg(darks)));
            if (account == 0)
                img.save(Test_Env::renderings_dir() + "/summary_sheet.png");
            return;
        }
        // Reached when no text matched, since the loop returns after its first match. Without it a
        // missing figure would pass unnoticed.
        QFAIL("the current account was not printed");
    }

    // --- appointments ------------------------------------------------------------

    void appointments_two_pages()
    {
        G_Cal_Day_Rows.clear();
        for (int r = 1; r <= 48; ++r)
            G_Cal_Day_Rows << QStringList{slot_time(r), QString(), QString()};
        const QString long_text = QStringLiteral("word ").repeated(60).trimmed();
        // Rows count from 0 here, so row 24 is the 12:00 slot, the first on page 2. The long
        // appointment and the long reminder are in different rows so that each column's wrapping
        // is seen alone. The last words serve as markers for where the text is cut.
        G_Cal_Day_Rows[24][1] = long_text + QStringLiteral(" Lastword");
        G_Cal_Day_Rows[25][2] = long_text + QStringLiteral(" Endword");
        G_Cal_Day_Rows[0][1] = QStringLiteral("Dentist");
        G_Cal_Day_Rows[0][2] = QStringLiteral("Ring dentist");
        G_Report_Sub = QStringLiteral("For : 05-Mar-2026");
        // The red and blue parts are equal, so the value means the same colour in either byte
        // order and can be compared directly with pixels of the image.
        G_Alt_Back = 0xE0F0E0;
        G_Page_W = 11520;
        G_Page_H = 16382;
        Preview p;
        p.Pic->Set_Recording(true);
        for (int page : {1, 2}) {
            G_Page = page;
            // The record grows from page to page unless emptied. Here it must hold a single page,
            // or the counts of 24 would double.
            p.Pic->Clear_Recorded();
            p.Apps_P(*p.Pic);
            QCOMPARE(G_Pages, 2);
            const QImage img = p.Pic->Image();
            img.save(Test_Env::renderings_dir() +
                     QStringLiteral("/appointments_page%1.png").arg(page));
            QStringList times;
            // Recognises a slot by its shape, eleven characters with a colon and a dash in fixed
            // places, so headings and notes are left out.
            for (const QString &t : texts(*p.Pic))
                if (t.size() == 11 && t[2] == u':' && t[5] == u'-')
                    times << t;
            QCOMPARE(times.size(), 24);
            QCOMPARE(times.first(),
                     page == 1 ? QStringLiteral("00:00-00:30") : QStringLiteral("12:00-12:30"));
            QCOMPARE(times.last(),
                     page == 1 ? QStringLiteral("11:30-12:00") : QStringLiteral("23:30-24:00"));
            QList<quint32> bands;
            // The bands are the fills that start at 5 percent and are 90 wide. The width is
            // compared with a small tolerance because it may come from a subtraction.
            for (const Page_Drawn &d : drawn(*p.Pic, Page_Drawn::What::Fill))
                if (d.x == 5 && qAbs(d.w - 90) < 1e-6)
                    bands << d.colour;
            QCOMPARE(bands.size(), 24);
            for (int k = 0; k < 24; ++k)
                QCOMPARE(bands[k], k % 2 == 0 ? quint32(0xFFFFFF) : G_Alt_Back);
            // The column headings stand below the header's rule, the bands
            // below them, the last clear of the footer's rule.
            QList<Page_Drawn> fills;
            for (const Page_Drawn &d : drawn(*p.Pic, Page_Drawn::What::Fill))
                if (d.x == 5 && qAbs(d.w - 90) < 1e-6)
                    fills << d;
            for (const char *heading : {"Appointments", "Reminders"}) {
                // Needed because the loop below checks nothing when a heading is missing; the flag
                // turns that into a failure.
                bool seen = false;
                for (const Page_Drawn &d : drawn(*p.Pic, Page_Drawn::What::Text))
                    if (d.text.trimmed() == QLatin1String(heading)) {
                        seen = true;
                        QVERIFY2(d.y >= 10.1, heading);
                        QVERIFY2(d.y + d.h <= fills.first().y, heading);
                    }
                QVERIFY2(seen, heading);
            }
            QVERIFY(fills.last().y + fills.last().h <= 96.8);
            const Page_Drawn &second = fills[1];
            QVERIFY(Pixels_Near(img, pixels(img, 5, second.y, 90, second.h),
                                QColor(0xE0, 0xF0, 0xE0), 6) > 100);
            if (page != 1)
                continue;
            // A one-line appointment and reminder stand on their time's
            // baseline: the foot of their letters (none has a descender) is
            // the foot of the time's digits.
            const auto foot = [&](const QString &word) {
                // Returns the text's recorded top and the lowest row with dark ink in its box.
                // When the word is not found both are -1, which the check on the time rules out
                // first. The lower-case word comes from the reminder, where words are recorded one
                // by one, so the descender in the word before it does not count.
                for (const Page_Drawn &d : drawn(*p.Pic, Page_Drawn::What::Text))
                    if (d.text.trimmed() == word)
                        return std::pair{d.y,
                                         Find_Ink(img, pixels(img, d.x, d.y, d.w, d.h), is_dark)
                                             .bounds.bottom()};
                return std::pair{-1.0, -1};
            };
            const auto time = foot(QStringLiteral("00:00-00:30"));
            QVERIFY(time.second > 0);
            for (const char *word : {"Dentist", "dentist"}) {
                const auto at = foot(QLatin1String(word));
                QVERIFY2(qAbs(at.first - time.first) < 1e-6, word);
                QVERIFY2(qAbs(at.second - time.second) <= 1,
                         qPrintable(QStringLiteral("%1 at %2, time at %3")
                                        .arg(word)
                                        .arg(at.second)
                                        .arg(time.second)));
            }
        }
        // Page 2 holds the over-long appointment (two lines, cut) and the
        // reminder, wrapped inside the band.
        std::set<double> appt_lines;
        // The loop above ended on page 2, so the record still holds that page. Words on one line
        // share a top position, and the set of tops therefore counts lines, not words.
        bool cut = true, reminder_seen = false;
        for (const Page_Drawn &d : drawn(*p.Pic, Page_Drawn::What::Text)) {
            const QString w = d.text.trimmed();
            if (d.x >= 19 && d.x < 65 && w == QLatin1String("word"))
                appt_lines.insert(d.y);
            if (w == QLatin1String("Lastword"))
                cut = false;
            // The reminder column starts at 65 percent. The limit on the height leaves out its
            // heading, which would otherwise count as a reminder.
            if (d.x >= 65 && !w.isEmpty() && d.y > 12) {
                reminder_seen = true;
                QVERIFY2(d.x + d.w <= 95.001, qPrintable(QString::number(d.x + d.w)));
            }
        }
        QCOMPARE(int(appt_lines.size()), 2);
        QVERIFY(cut);
        QVERIFY(reminder_seen);
    }

    void appointments_print_both_pages()
    {
        G_Cal_Day_Rows.clear();
        // Each slot has a short text of its own, so the last one, A48, shows that the second page
        // was filled to its end.
        for (int r = 1; r <= 48; ++r)
            G_Cal_Day_Rows << QStringList{slot_time(r), QStringLiteral("A%1").arg(r), QString()};
        G_Report_Kind = QStringLiteral("Apps");
        Preview p;
        const QStringList pages =
            Print_And_Read_Back(pdf_path("apps"), [&] { p.ZelButton2_MouseUp(); });
        QCOMPARE(The_Printer().Last_Job_Pages(), 2);
        VERIFY_PDF_READ(pages, pdf_path("apps"));
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages[0].contains("00:00-00:30") && pages[0].contains("11:30-12:00"));
        // The noon slot belongs to page 2 alone, so finding it on page 1 would mean the split had
        // moved.
        QVERIFY(!pages[0].contains("12:00-12:30"));
        QVERIFY(pages[1].contains("12:00-12:30") && pages[1].contains("23:30-24:00"));
        QVERIFY(pages[1].contains("A48") && pages[1].contains("My Appointments and Reminders"));
    }

    // --- notes -----------------------------------------------------------------

    void notes_document_labels()
    {
        Preview p;
        // Entries stand for the pages of a notes book: 0 is A, 8 the joined I J and 24 the general
        // text. The first one is rich text and must lose its markup, while the other two are
        // plain.
        G_Cal_Notes = QStringList(27);
        G_Cal_Notes[0] = QStringLiteral("{\\rtf1\\ansi {\\b Alpha} note\\par}");
        G_Cal_Notes[8] = QStringLiteral("Ivy");
        G_Cal_Notes[24] = QStringLiteral("Anything else");
        G_Page_W = 11520;
        G_Page_H = 16382;
        G_Page = 1;
        p.Notes_P(*p.Pic);
        const QString doc = p.RB->Text();
        QVERIFY2(doc.startsWith(QLatin1String("A\t\tAlpha note\r\n")), qPrintable(doc.left(40)));
        QVERIFY(doc.contains(QLatin1String("I J\tIvy\r\n")));
        QVERIFY(doc.contains(QLatin1String("PQ\t\r\n")));
        QVERIFY(doc.contains(QLatin1String("General Text\r\n\tAnything else")));
        QVERIFY(doc.contains(QLatin1String("\r\nB\t\t\r\n")));

        // 25 empty pages: 25 label lines, each with its empty line.
        G_Cal_Notes = QStringList(27);
        p.Notes_P(*p.Pic);
        const QStringList lines = p.RB->Text().split(QStringLiteral("\r\n"));
        int labels = 0;
        // Stops one line early so that the line after a label can be read. That line must be
        // empty, except after the general heading, whose own text line starts with a tab even when
        // the note is empty.
        for (int i = 0; i + 1 < lines.size(); ++i)
            if (!lines[i].trimmed().isEmpty()) {
                ++labels;
                QVERIFY(lines[i + 1].isEmpty() || lines[i] == QLatin1String("General Text"));
            }
        QCOMPARE(labels, 25);
        QVERIFY(G_Pages >= 1);
        QCOMPARE(G_Report_Title, QStringLiteral("My Appointment's Notes"));
    }

    void notes_print_every_page()
    {
        G_Cal_Notes = QStringList(27);
        QStringList many;
        for (int i = 1; i <= 150; ++i)
            many << QStringLiteral("Note line %1").arg(i);
        // The general text comes last in the document, so 150 lines there push the end onto later
        // pages, while the short note in entry 3 stays near the front. The first and last printed
        // pages can then be told apart by their words.
        G_Cal_Notes[24] = many.join(QStringLiteral("\r\n"));
        G_Cal_Notes[3] = QStringLiteral("Dentist at nine");
        G_Report_Kind = QStringLiteral("Notes");
        Preview p;
        Printer_Setup(&p, 1);
        G_Page = 2;
        p.Notes_P(*p.Pic);
        // Kept apart because printing sets the total again. The printed run must arrive at the
        // same number as the canvas did, or the preview's page count would be wrong for the paper.
        const int counted = G_Pages;
        QVERIFY(counted >= 3);
        const QImage page = p.Pic->Image();
        QVERIFY(shows_ink(page));
        // The logo over "... Presents" lets the page through: no dark box,
        // and the words legible under it.
        const QRect logo = pixels(page, 47, 0, 7, 4);
        QCOMPARE(Pixels_Near(page, logo, QColor(30, 40, 80), 40), 0);
        QVERIFY(Find_Ink(page, pixels(page, 40, 3, 20, 1.5), is_dark).count > 30);
        page.save(Test_Env::renderings_dir() + "/notes_page2.png");

        // The preview stands on page 2 here, and the print must still begin with the first page
        // and reach the last.
        const QStringList pages =
            Print_And_Read_Back(pdf_path("notes"), [&] { p.ZelButton2_MouseUp(); });
        QCOMPARE(G_Pages, counted);
        QCOMPARE(The_Printer().Last_Job_Pages(), counted);
        VERIFY_PDF_READ(pages, pdf_path("notes"));
        QCOMPARE(pages.size(), counted);
        for (const QString &page : pages)
            QVERIFY(page.contains(QLatin1String("My Appointment")));
        QVERIFY(pages.first().contains(QLatin1String("Dentist at nine")));
        QVERIFY(pages.last().contains(QLatin1String("Note line 150")));
    }

    // --- help ------------------------------------------------------------------

    void help_topic_pages_data()
    {
        QTest::addColumn<int>("pages");
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
    }
    void help_topic_pages()
    {
        QFETCH(int, pages);
        Preview p;
        Printer_Setup(&p, 1);
        RichTextBox box;
        box.setRightMargin(9216);
        // As many lines as fill the pages wanted.
        QStringList lines;
        int counted = 0;
        // Adds a line and lays the topic out again until the wanted page count appears, with at
        // least five lines. For three pages it stops at the first line that spills onto page 3, so
        // that page holds very little and a lost last page would be noticed.
        while (counted < pages || lines.size() < 5) {
            lines << QStringLiteral("Topic%1 line words").arg(lines.size() + 1);
            box.setText(lines.join(QStringLiteral("\r\n")));
            G_Page = 1;
            p.Help_Print(*p.Pic, box);
            counted = G_Pages;
        }
        // The loop ends at the wanted count or beyond it; this makes sure a single line did not
        // add more than one page.
        QCOMPARE(counted, pages);
        if (pages == 3) {
            G_Page = 3;
            p.Help_Print(*p.Pic, box);
            QVERIFY(shows_ink(p.Pic->Image()));
            p.Pic->Image().save(Test_Env::renderings_dir() + "/help_topic_page3.png");
        }
        const QString last = QStringLiteral("Topic%1").arg(lines.size());
        const QStringList printed =
            Print_And_Read_Back(pdf_path(pages == 1 ? "help1" : "help3"), [&] {
                // Setting up again inside the print makes the layout start from the printer's own
                // measures, after the canvas passes above.
                Printer_Setup(&p, 1);
                p.Help_Print(The_Printer(), box);
            });
        QCOMPARE(The_Printer().Last_Job_Pages(), pages);
        QCOMPARE(G_Page, pages); // the preview is left on the last page
        VERIFY_PDF_READ(printed, pdf_path(pages == 1 ? "help1" : "help3"));
        QCOMPARE(printed.size(), pages);
        for (const QString &page : printed)
            QVERIFY(page.contains(QLatin1String("line words")));
        // The blank after the number keeps this from matching Topic10 and later lines, so it can
        // be found only where the first line was printed.
        QVERIFY(printed.first().contains(QLatin1String("Topic1 ")));
        QVERIFY(printed.last().contains(last));
    }
};

TAVRO_TEST_MAIN(Tst_Sheet_Reports)
#include "tst_sheet_reports.moc"
