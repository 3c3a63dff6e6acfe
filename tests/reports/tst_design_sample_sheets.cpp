// The design sample sheets: where each design stands, what the cells show,
// the background store put back, and the OR/AND pairs on paper looking as
// they do on the canvas.

#include "pdf_text.h"
#include "rendering_checks.h"
#include "test_env.h"

#include "dressing/picture_stores.h"
#include "platform/page_target.h"
#include "reports/preview.h"
#include "reports/printer_setup.h"
#include "store/sheet_tables.h"
#include "store/state/dressing_state.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "wiring.h"

#include <QProcess>

namespace {

using Sheet = void (Preview::*)(Page_Target &);

// One design sheet: the code that Design_Sheet_Cells knows it by, the Preview method that paints
// it, the orientation handed to Printer_Setup before painting, and the name its picture is saved
// under.
struct Sheet_Kind {
    const char *code;
    Sheet routine;
    int orientation;
    const char *png;
};

const Sheet_Kind k_sheets[] = {
    {"BackSel", &Preview::Back_Sel_P, 2, "sheet_backgrounds.png"},
    {"FrameSel", &Preview::Frame_Sel_P, 2, "sheet_frames.png"},
    {"BorderSel", &Preview::BorderSel_P, 2, "sheet_borders.png"},
    {"DiaSel", &Preview::DiaSel_P, 2, "sheet_dialog_frames.png"},
    {"DiaColSel", &Preview::DiaColSel_P, 2, "sheet_dialog_backgrounds.png"},
    {"ButtonSel", &Preview::Button_Sel_P, 1, "sheet_buttons.png"},
};

// Turns a rectangle in percent of the page into pixels of img, so one rectangle serves pictures of
// any resolution. Origin and size are each cut down to whole pixels: on a picture 600 pixels wide,
// x 9.3 and width 11.4 give 55 and 68, so the part ends a little short of its exact right edge.
QRect pixels(const QImage &img, const QRectF &r)
{
    return QRect(int(img.width() * r.x() / 100), int(img.height() * r.y() / 100),
                 int(img.width() * r.width() / 100), int(img.height() * r.height() / 100));
}

// The mean colour of a part of a picture.
QColor mean(const QImage &img, const QRect &r)
{
    const QImage part = img.copy(r).convertToFormat(QImage::Format_RGB32);
    double red = 0, green = 0, blue = 0;
    // Taken as a double so the product cannot overflow. It is the divisor below, so r has to cover
    // at least one pixel.
    const double n = double(part.width()) * part.height();
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) {
            const QRgb p = part.pixel(x, y);
            red += qRed(p);
            green += qGreen(p);
            blue += qBlue(p);
        }
    return QColor(int(red / n), int(green / n), int(blue / n));
}

// Sums the differences of the three channels, so the range is 0 for equal colours to 765 for black
// against white. A limit of 30 therefore means about 10 per channel, unlike difference(), which
// averages over the channels.
int distance(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

// The mean absolute difference per channel of a part of the page and a
// picture stretched over it.
double difference(const QImage &page, const QRect &r, const QImage &picture)
{
    const QImage a = page.copy(r).convertToFormat(QImage::Format_RGB32);
    // The picture is brought to the exact size of the cut-out, giving up its proportions, so that
    // the two can be compared pixel by pixel.
    const QImage b = picture.scaled(r.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    // The outermost pixels are left out, which keeps an outline or an edge moved by rounding from
    // weighing on the mean.
    for (int y = 1; y < a.height() - 1; ++y)
        for (int x = 1; x < a.width() - 1; ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum +=
                qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
    // Three channels for each inner pixel, so the result runs from 0 to 255. The part must be more
    // than two pixels wide and high, or nothing is left to divide by.
    return sum / (3.0 * (a.width() - 2) * (a.height() - 2));
}

} // namespace

// The tests start from the state init() sets up. Two of them check the cell table against
// written-out numbers; the painting tests call Printer_Setup, run a sheet routine on the preview's
// own page and measure the resulting image at places given in percent; one goes on to print the
// sheet and measures the paper the same way.
class Tst_Design_Sample_Sheets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The resets come first, so that the values set below them are the ones the test runs
        // with.
        Reset_Globals();
        Reset_Picture_Stores();
        G_Stand_Ins.printer_names = [] { return QStringList(); };
        G_Stand_Ins.print_pdf_file = QDir::home().filePath("sheet_any.pdf");
        G_Label_Font = QStringLiteral("DejaVu Sans");
        G_Report_Font = QStringLiteral("DejaVu Serif");
    }

    void cells_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("design");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        // The frame rows fit a grid numbered down columns of four, with steps of 14 across and 18
        // down. Design 6 is second in the second column: 9 + 14 = 23 and 20 + 18 = 38. Design 24
        // ends the sixth column: 9 + 5 * 14 = 79 and 20 + 3 * 18 = 74.
        QTest::newRow("frame 1") << "FrameSel" << 1 << 9.0 << 20.0;
        QTest::newRow("frame 6") << "FrameSel" << 6 << 23.0 << 38.0;
        QTest::newRow("frame 24") << "FrameSel" << 24 << 79.0 << 74.0;
        QTest::newRow("scheme 1") << "BackSel" << 1 << 9.0 << 19.5;
        QTest::newRow("scheme 24") << "BackSel" << 24 << 79.0 << 73.5;
        // Buttons are numbered across instead, three to a row, with steps of 26 and 8.2. Design 4
        // opens the second row at 18.8 + 8.2 = 27, and design 27 closes the ninth at 18.8 + 8 *
        // 8.2 = 84.4.
        QTest::newRow("button 1") << "ButtonSel" << 1 << 16.0 << 18.8;
        QTest::newRow("button 3") << "ButtonSel" << 3 << 68.0 << 18.8;
        QTest::newRow("button 4") << "ButtonSel" << 4 << 16.0 << 27.0;
        QTest::newRow("button 27") << "ButtonSel" << 27 << 68.0 << 84.4;
        QTest::newRow("border 3") << "BorderSel" << 3 << 15.0 << 70.0;
        QTest::newRow("border 4") << "BorderSel" << 4 << 55.0 << 20.0;
        // Design 3 is out of number order: at steps of 15 from 6.5, x 66.5 is the fifth place in
        // the row. dialog_frames_top_row_order checks the whole row.
        QTest::newRow("dialog frame 3") << "DiaSel" << 3 << 66.5 << 20.0;
        QTest::newRow("dialog frame 7") << "DiaSel" << 7 << 6.5 << 45.0;
        QTest::newRow("dialog frame 8") << "DiaSel" << 8 << 6.5 << 70.0;
        QTest::newRow("dialog frame 18") << "DiaSel" << 18 << 81.5 << 70.0;
        // For this sheet x and y are the middle of the cell, as sheets_on_the_canvas uses them,
        // not its top left corner.
        QTest::newRow("dialog back 25") << "DiaColSel" << 25 << 30.0 << 30.0;
        QTest::newRow("dialog back 30") << "DiaColSel" << 30 << 70.0 << 80.0;
    }
    void cells()
    {
        QFETCH(QString, kind);
        QFETCH(int, design);
        QFETCH(double, x);
        QFETCH(double, y);
        int found = 0;
        for (const Sheet_Cell &c : Design_Sheet_Cells(kind))
            if (c.design == design) {
                ++found;
                QVERIFY(qFuzzyCompare(c.x, x) && qFuzzyCompare(c.y, y));
            }
        // The loop alone would pass if the design were absent. The count catches that as 0 and a
        // design listed twice as 2.
        QCOMPARE(found, 1);
    }

    void dialog_frames_top_row_order()
    {
        // The order in which the table lists its cells does not matter here: the top row is picked
        // by its y and then sorted from left to right.
        QList<Sheet_Cell> top;
        for (const Sheet_Cell &c : Design_Sheet_Cells("DiaSel"))
            if (c.y == 20)
                top << c;
        std::sort(top.begin(), top.end(),
                  [](const Sheet_Cell &a, const Sheet_Cell &b) { return a.x < b.x; });
        QList<int> designs;
        for (const Sheet_Cell &c : top)
            designs << c.design;
        QCOMPARE(designs, (QList<int>{1, 2, 4, 5, 3, 6}));
    }

    // Every sheet: one page, its cells painted where the grid says, a
    // picture for a person to look at.
    void sheets_on_the_canvas()
    {
        G_Schema = 11;
        for (const Sheet_Kind &s : k_sheets) {
            Preview p;
            Printer_Setup(&p, s.orientation);
            // A page number left over from earlier work. The routine has to start again at page 1,
            // which the checks after it confirm.
            G_Page = 3;
            // Recording is on before the routine runs, because the rectangles compared below are
            // gathered from what it draws.
            p.Pic->Set_Recording(true);
            (p.*s.routine)(*p.Pic);
            QCOMPARE(G_Pages, 1);
            QCOMPARE(G_Page, 1);
            const QImage img = p.Pic->Image();
            img.save(Test_Env::renderings_dir() + QLatin1Char('/') + QLatin1String(s.png));
            QList<QRectF> painted;
            for (const Page_Drawn &d : p.Pic->Recorded())
                if (d.what == Page_Drawn::What::Picture)
                    painted << QRectF(d.x, d.y, d.w, d.h);
            for (const Sheet_Cell &c : Design_Sheet_Cells(s.code)) {
                const QRectF box(c.x, c.y, c.w, c.h);
                // The cells of this sheet give a centre, so a box built with x and y as its corner
                // is not looked for among the painted pictures. The ink check below still covers
                // them.
                if (QLatin1String(s.code) != QLatin1String("DiaColSel"))
                    QVERIFY2(painted.contains(box),
                             qPrintable(QString::fromLatin1(s.code) + QString::number(c.design)));
                // Something other than white in every cell.
                const QPointF centre = QString::fromLatin1(s.code) == QLatin1String("DiaColSel")
                                           ? QPointF(c.x, c.y)
                                           : box.center();
                // A patch 2 percent wide and 1 percent high around the centre. For button 1, 15 by
                // 2.5 at 16, 18.8, the centre is 23.5, 20.05 and the patch starts at 22.5, 19.55.
                const QRect probe = pixels(img, QRectF(centre - QPointF(1, 0.5), QSizeF(2, 1)));
                QVERIFY2(Unlike_Ink(img, probe, Qt::white, 6).count > 0, s.code);
            }
        }
    }

    void button_style_27_is_image_55()
    {
        Preview p;
        Printer_Setup(&p, 1);
        p.Button_Sel_P(*p.Pic);
        const QImage img = p.Pic->Image();
        // The corner cells_data gives for design 27. The second check uses that of design 1, which
        // shows image 3, so style and image numbers must not be mixed up.
        const QRect cell = pixels(img, QRectF(68, 84.4, 15, 2.5));
        const double own = difference(img, cell, Store_Start::ButtonL(55));
        QVERIFY2(own < 12, qPrintable(QString::number(own)));
        QVERIFY(difference(img, pixels(img, QRectF(16, 18.8, 15, 2.5)), Store_Start::ButtonL(3)) <
                12);
    }

    void background_sheet_puts_the_scheme_back()
    {
        G_Schema = 5;
        Preview p;
        Printer_Setup(&p, 2);
        p.Back_Sel_P(*p.Pic);
        // Painting the sheet goes through other schemes' pictures, so the store must afterwards
        // hold the picture of G_Schema again, here scheme 5.
        QCOMPARE(Store_G::Back(), Store_G::Image1(5));
        const QImage img = p.Pic->Image();
        // Scheme 1's cell shows scheme 1, outlined in black.
        QVERIFY(difference(img, pixels(img, QRectF(9.3, 19.8, 11.4, 15.4)), Store_G::Image1(1)) <
                25);
    }

    // The border pairs on paper: composed with the ground under them, they
    // look as the canvas's raster operations make them.
    void border_pairs_on_paper_match_the_canvas()
    {
        G_Schema = 3;
        G_Report_Kind = QStringLiteral("BorderSel");
        Preview p;
        Printer_Setup(&p, 2);
        p.BorderSel_P(*p.Pic);
        // A QImage of its own, so the print that follows cannot change what the paper is compared
        // with.
        const QImage canvas = p.Pic->Image();
        canvas.save(Test_Env::renderings_dir() + "/sheet_borders_scheme3.png");
        const QString pdf = QDir::home().filePath("sheet_borders.pdf");
        const QStringList text = Print_And_Read_Back(pdf, [&] { p.ZelButton2_MouseUp(); });
        QCOMPARE(The_Printer().Last_Job_Pages(), 1);
        VERIFY_PDF_READ(text, pdf);
        QVERIFY(text[0].contains(QLatin1String("Border Designs")));
        // No suffix here: with -singlefile, pdftoppm adds .png itself and no page number, which
        // gives the name read back below.
        const QString png = QDir::home().filePath("sheet_borders_paper");
        QProcess r;
        r.setChildProcessModifier(End_With_Test());
        r.start("pdftoppm", {"-png", "-singlefile", "-r", "60", pdf, png});
        // waitForFinished is also false when the program could not be started, so a missing tool
        // fails here and not at the comparison.
        QVERIFY2(r.waitForFinished(60000) && r.exitCode() == 0,
                 "pdftoppm (poppler-utils) did not turn the PDF into a picture");
        const QImage paper(png + ".png");
        QVERIFY(!paper.isNull());
        for (const Sheet_Cell &c : Design_Sheet_Cells("BorderSel")) {
            // The whole cell, and its middle where the ground shows through.
            for (const QRectF &part : {QRectF(c.x + 0.5, c.y + 0.5, c.w - 1, c.h - 1),
                                       QRectF(c.x + 8, c.y + 7, c.w - 16, 6)}) {
                // Canvas and paper differ in resolution, so mean colours are compared over the
                // same percent rectangle, not single pixels. For style 3 at 15, 70 the inner strip
                // starts at 23, 77.
                const QColor on_canvas = mean(canvas, pixels(canvas, part));
                const QColor on_paper = mean(paper, pixels(paper, part));
                QVERIFY2(distance(on_canvas, on_paper) < 30,
                         qPrintable(QStringLiteral("style %1: %2 against %3")
                                        .arg(c.design)
                                        .arg(on_canvas.name(), on_paper.name())));
            }
        }
    }

    // The program's preview draws every sheet report, so the choosers, the
    // calendar and the help viewer offer Print.
    void wired_preview_draws_the_sheet_reports()
    {
        Wire_Program();
        // Makes sure the handover is set before the loop calls it.
        QVERIFY(G_Handovers.preview_draws);
        for (const char *kind : {"Gallery", "Summs", "Apps", "Notes", "Help", "BackSel", "FrameSel",
                                 "BorderSel", "DiaSel", "DiaColSel", "ButtonSel"})
            QVERIFY2(G_Handovers.preview_draws(QString::fromLatin1(kind)), kind);
    }
};

TAVRO_TEST_MAIN(Tst_Design_Sample_Sheets)
#include "tst_design_sample_sheets.moc"
