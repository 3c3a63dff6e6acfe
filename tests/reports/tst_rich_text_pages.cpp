// The rich-text page passes on the canvas and on a PDF printer: page counts,
// page ends, the counters they leave and the job they leave open or closed.
#include "pdf_text.h"
#include "print_server.h"
#include "test_env.h"

#include "platform/page_target.h"
#include "platform/printer_width.h"
#include "platform/rich_text_box.h"
#include "platform/settings.h"
#include "reports/printer_setup.h"
#include "reports/rich_text_pages.h"
#include "store/state/details_state.h"
#include "store/state/dressing_state.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <memory>

namespace {

QString lines(int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QStringLiteral("Line %1").arg(i, 3, 10, QLatin1Char('0'));
    return out.join(QStringLiteral("\r\n"));
}

// What of a page's text touches its frame: the frame's inner box is the
// innermost of the long dark rules across and down the page, and no ink may
// lie within `near` pixels inside it. Empty when nothing does.
QString ink_at_frame(const QImage &page, int near)
{
    const QImage g = page.convertToFormat(QImage::Format_Grayscale8);
    const int w = g.width(), h = g.height();
    const auto grey = [&g](int x, int y) { return int(g.constScanLine(y)[x]); };
    int top = -1, bottom = h, left = -1, right = w;
    // A rule is one unbroken dark run (a column of letters is broken
    // between the lines).
    const auto longest_run = [&](int n, const auto &at) {
        int run = 0, longest = 0;
        for (int i = 0; i < n; ++i) {
            run = at(i) < 192 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    };
    for (int y = 0; y < h; ++y) {
        if (longest_run(w, [&](int x) { return grey(x, y); }) > w / 2) {
            if (y < h / 3)
                top = y;
            else if (y > 2 * h / 3 && bottom == h)
                bottom = y;
        }
    }
    for (int x = 0; x < w; ++x) {
        if (longest_run(h, [&](int y) { return grey(x, y); }) > h / 2) {
            if (x < w / 3)
                left = x;
            else if (x > 2 * w / 3 && right == w)
                right = x;
        }
    }
    if (top < 0 || left < 0 || bottom == h || right == w)
        return QStringLiteral("no frame found");
    QStringList touching;
    for (int y = top + 1; y < bottom; ++y)
        for (int x = left + 1; x < right; ++x) {
            const bool by_frame =
                y <= top + near || y >= bottom - near || x <= left + near || x >= right - near;
            if (by_frame && grey(x, y) < 160) {
                touching << QStringLiteral("(%1, %2)").arg(x).arg(y);
                break;
            }
        }
    return touching.isEmpty() ? QString()
                              : QStringLiteral("frame %1..%2 x %3..%4, ink at ")
                                        .arg(left)
                                        .arg(right)
                                        .arg(top)
                                        .arg(bottom) +
                                    touching.mid(0, 5).join(QLatin1Char(' '));
}

} // namespace

class Tst_Rich_Text_Pages : public QObject {
    Q_OBJECT

    std::unique_ptr<RichTextBox> box;
    std::unique_ptr<Page_Target> canvas;
    std::unique_ptr<Page_Target> printer;
    int shows = 0;
    std::function<void()> show = [this] { ++shows; };

    // Fonts pinned, so the layout is the same on every machine.
    void set_lines(int count)
    {
        box->setText(lines(count));
        box->setSelStart(0);
        box->setSelLength(int(box->Text().size()));
        box->setSelFontName(QStringLiteral("DejaVu Sans"));
        box->setSelFontSize(12);
        box->releaseFormatCache();
    }
    // Lines of one page of the pass's rectangle; every line is "Line nnn".
    int lines_per_page(Rich_Pass pass, bool on_printer = false)
    {
        set_lines(400);
        const int next = box->formatRange(
            nullptr, Rich_Page_Rect(pass, on_printer, box->RightMargin(), 12.3, 96), 0, false);
        box->releaseFormatCache();
        return (next + 2) / 10;
    }
    QString pdf(const QString &name)
    {
        const QString path = QDir(Test_Env::renderings_dir()).filePath(name);
        QFile::remove(path);
        printer->Set_Device(QString(), path);
        return path;
    }

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        shows = 0;
        box = std::make_unique<RichTextBox>();
        box->setRightMargin(9216);
        canvas = std::make_unique<Page_Target>(Page_Target::Kind::Canvas);
        printer = std::make_unique<Page_Target>(Page_Target::Kind::Printer);
        G_Page_W = int(printer->Page_Width_Twips());
        G_Page_H = int(printer->Page_Height_Twips());
        canvas->Set_Size_Twips(G_Page_W, G_Page_H);
    }

    // Each routine's rectangle, and the printer line width. The framed
    // pages keep 60 twips inside their inner rule: the help topic's box at
    // 1030 twips from each edge, the record sheet's at 720 from the top
    // left and 840 from the bottom right.
    void rectangles()
    {
        G_Page_W = 11000;
        G_Page_H = 15000;
        QCOMPARE(Rich_Page_Rect(Rich_Pass::Print_RTF_Framed, false, 8000),
                 QRectF(1100, 1500, 8000, 13500 - 1500));
        QCOMPARE(Rich_Page_Rect(Rich_Pass::Print_RTF_Framed, true, 8000).right(), 9209.0);
        QCOMPARE(Rich_Page_Rect(Rich_Pass::Print_RTF_Framed, false, 9216).right(), 9910.0);
        QCOMPARE(Rich_Page_Rect(Rich_Pass::Print_RTF_Framed, true, 9216).right(), 9910.0);
        QCOMPARE(Rich_Page_Rect(Rich_Pass::Print_RTF, false),
                 QRectF(780, 780, 9680 - 780, 14100 - 780));
        QCOMPARE(Rich_Page_Rect(Rich_Pass::Count_Ind_Pages, true),
                 Rich_Page_Rect(Rich_Pass::Print_RTF, true));
        QCOMPARE(Rich_Page_Rect(Rich_Pass::Count_RTF_Pages, false),
                 QRectF(1100, 1500, 8800, 12000));
        QCOMPARE(Rich_Page_Rect(Rich_Pass::Print_AppNotes, false, 0, 12.3, 96),
                 QRectF(1100, 1845, 8800, 14400 - 1845));
        QCOMPARE(Printer_Line_Width(12000), 9120);
        QCOMPARE(Printer_Line_Width(8000), 9024);
    }

    // Two and a half pages' worth of lines: three pages, counted and framed.
    void three_pages_counted_and_framed()
    {
        const int k = lines_per_page(Rich_Pass::Count_RTF_Pages);
        QVERIFY(k > 10);
        set_lines(2 * k + k / 2);
        Count_RTF_Pages(*canvas, *box);
        QCOMPARE(G_Pages, 3);
        QCOMPARE(G_Page_No, 3);
        QVERIFY(canvas->Is_Twips());

        // On the canvas: page 2 on show, framed, only page 2's lines.
        G_Page = 2;
        canvas->Cls();
        canvas->Set_Recording(true);
        Print_RTF_Framed(*canvas, *box, show);
        QCOMPARE(shows, 1);
        QCOMPARE(G_Page_No, 2);
        int boxes = 0;
        for (const Page_Drawn &d : canvas->Recorded())
            boxes += d.what == Page_Drawn::What::Box;
        QCOMPARE(boxes, 2); // the canvas was cleared after page 1

        const QString path = pdf("framed_three_pages.pdf");
        printer->Set_Recording(true);
        Print_RTF_Framed(*printer, *box, show);
        QCOMPARE(shows, 1);
        QVERIFY(!printer->Job_Open());
        QCOMPARE(printer->Last_Job_Pages(), 3);
        QList<int> frames_by_page(3, 0);
        for (const Page_Drawn &d : printer->Recorded())
            if (d.what == Page_Drawn::What::Box)
                ++frames_by_page[d.page];
        QCOMPARE(frames_by_page, (QList<int>{2, 2, 2}));
        const QStringList pages = Pdf_Pages_Text(path);
        VERIFY_PDF_READ(pages, path);
        QCOMPARE(pages.size(), 3);
        QVERIFY(pages[0].contains("Line 001"));
        QVERIFY(pages[1].contains(QStringLiteral("Line %1").arg(k + 1, 3, 10, QLatin1Char('0'))));
        QVERIFY(pages[2].contains(lines(2 * k + k / 2).section("\r\n", -1)));
    }

    // Taking every page in one pass gives the pages the framed pass shows one
    // by one, a mark drawn before the pass on the first page only.
    void framed_pages_in_one_pass()
    {
        const int k = lines_per_page(Rich_Pass::Print_RTF_Framed);
        set_lines(2 * k + k / 2);
        const auto mark = [this] { canvas->Fill_Box(5000, 200, 6000, 700, 0xFF); };
        QList<QImage> one_by_one;
        for (G_Page = 1; G_Page <= 3; ++G_Page) {
            canvas->Cls();
            mark();
            Print_RTF_Framed(*canvas, *box, show);
            one_by_one << canvas->Image().copy();
        }
        canvas->Cls();
        mark();
        QList<QImage> in_one_pass;
        Print_RTF_Framed_Pages(*canvas, *box, [&](int page) {
            in_one_pass << canvas->Image().copy();
            return page < 2;
        });
        QCOMPARE(in_one_pass.size(), 2); // ended by its caller
        canvas->Cls();
        mark();
        in_one_pass.clear();
        Print_RTF_Framed_Pages(*canvas, *box, [&](int) {
            in_one_pass << canvas->Image().copy();
            return true;
        });
        QCOMPARE(in_one_pass.size(), 3);
        QCOMPARE(G_Page_No, 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY(in_one_pass[i] == one_by_one[i]);
        QVERIFY(in_one_pass[0] != in_one_pass[1]);
        QVERIFY(in_one_pass[0].pixel(5500 / 15, 400 / 15) != QColor(Qt::white).rgb());
        QCOMPARE(in_one_pass[1].pixel(5500 / 15, 400 / 15), QColor(Qt::white).rgb());
    }

    // G_Page_No -1: the first page goes on the current page; 1: on a new one.
    // "CAT" keeps the job open.
    void print_rtf_on_the_printer()
    {
        const int k = lines_per_page(Rich_Pass::Print_RTF, true);
        set_lines(k + k / 2);
        const QString path = pdf("print_rtf_front.pdf");
        printer->Scale_Twips();
        printer->Print(QStringLiteral("Front Page"));
        G_Page_No = -1;
        Print_RTF(*printer, *box);
        QCOMPARE(G_Page_No, 1);
        QVERIFY(!printer->Job_Open());
        QCOMPARE(printer->Last_Job_Pages(), 2);
        const QStringList front = Pdf_Pages_Text(path);
        VERIFY_PDF_READ(front, path);
        QVERIFY(front[0].contains("Front Page"));
        QVERIFY(front[0].contains("Line 001"));

        pdf("print_rtf_sheet.pdf");
        printer->Scale_Twips();
        printer->Print(QStringLiteral("Sheet"));
        G_Page_No = 1;
        Print_RTF(*printer, *box);
        QCOMPARE(G_Page_No, 3);
        QCOMPARE(printer->Last_Job_Pages(), 3);

        pdf("print_rtf_cat.pdf");
        G_Report_Kind = "CAT";
        printer->Print(QStringLiteral("Front"));
        G_Page_No = -1;
        Print_RTF(*printer, *box);
        QVERIFY(printer->Job_Open());
        printer->KillDoc();
    }

    // The canvas stops at page G_Page; beyond the last page it shows nothing.
    void print_rtf_on_the_canvas()
    {
        const int k = lines_per_page(Rich_Pass::Print_RTF);
        set_lines(k + k / 2);
        G_Page_No = 0;
        G_Page = 2;
        Print_RTF(*canvas, *box, show);
        QCOMPARE(shows, 1);
        QCOMPARE(G_Page_No, 2);
        G_Page_No = 0;
        G_Page = 5;
        Print_RTF(*canvas, *box, show);
        QCOMPARE(shows, 1);
        QCOMPARE(G_Page_No, 2);
    }

    // The total starts from the sheet's pages (1 for contacts), grows by the
    // rich-text pages, and the sheet is drawn again.
    void count_ind_pages_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("sheet_pages");
        QTest::addColumn<bool>("on_printer");
        QTest::addColumn<int>("pages");
        QTest::newRow("ADR canvas") << "ADR" << 5 << false << 3;
        QTest::newRow("A canvas") << "A" << 2 << false << 4;
        QTest::newRow("A printer") << "A" << 2 << true << 4;
        QTest::newRow("P printer") << "P" << 0 << true << 3;
    }
    void count_ind_pages()
    {
        QFETCH(QString, kind);
        QFETCH(int, sheet_pages);
        QFETCH(bool, on_printer);
        QFETCH(int, pages);
        const int k = lines_per_page(Rich_Pass::Count_Ind_Pages, on_printer);
        set_lines(k + k / 2);
        Page_Target &target = on_printer ? *printer : *canvas;
        QList<Page_Target *> drawn_on;
        G_Handovers.individual_sheet = [&](Page_Target &t) { drawn_on << &t; };
        G_Kind = kind;
        G_Page_No = sheet_pages;
        G_Count_Pages = -1;
        if (on_printer)
            target.Print(QStringLiteral("sheet"));
        Count_Ind_Pages(target, *box);
        QCOMPARE(G_Pages, pages);
        QCOMPARE(G_Count_Pages, 0);
        QCOMPARE(drawn_on, QList<Page_Target *>{&target});
        QVERIFY(!target.Job_Open()); // the counting job was dropped
        QCOMPARE(target.Pages_Sent(), 0);
    }

    // While a quotation is prepared the sheet goes onto the editor's canvas.
    void count_ind_pages_for_a_quotation()
    {
        set_lines(3);
        Page_Target editor_canvas;
        QList<Page_Target *> drawn_on;
        G_Handovers.individual_sheet = [&](Page_Target &t) { drawn_on << &t; };
        G_Handovers.quote_canvas = [&] { return &editor_canvas; };
        G_Edit_Quote = true;
        G_Kind = "S";
        G_Page_No = 1;
        Count_Ind_Pages(*canvas, *box);
        QCOMPARE(G_Pages, 2);
        QCOMPARE(drawn_on, QList<Page_Target *>{&editor_canvas});
    }

    void empty_box()
    {
        box->setText(QString());
        // Print_RTF still ends the job, unless for the catalogue.
        const QString path = pdf("empty_rtf.pdf");
        printer->Print(QStringLiteral("Sheet"));
        G_Page_No = 1;
        Print_RTF(*printer, *box);
        QVERIFY(!printer->Job_Open());
        QCOMPARE(printer->Last_Job_Pages(), 1);
        G_Report_Kind = "CAT";
        printer->Print(QStringLiteral("Sheet"));
        Print_RTF(*printer, *box);
        QVERIFY(printer->Job_Open());
        printer->KillDoc();

        Count_RTF_Pages(*canvas, *box);
        QCOMPARE(G_Pages, 0);

        int sheets = 0;
        G_Handovers.individual_sheet = [&](Page_Target &) { ++sheets; };
        G_Kind = "B";
        G_Page_No = 2;
        Count_Ind_Pages(*canvas, *box);
        QCOMPARE(G_Pages, 2);
        QCOMPARE(sheets, 1);

        // The notes' count pass leaves the total and a blank canvas.
        G_Pages = 7;
        canvas->Print(QStringLiteral("old"));
        Print_AppNotes(*canvas, *box, 12.3, 96, false);
        QCOMPARE(G_Pages, 7);
        const QImage page = canvas->Image();
        QCOMPARE(page.convertToFormat(QImage::Format_RGB32).pixel(page.width() / 2, 40),
                 qRgb(255, 255, 255));
        int ink = 0;
        for (int y = 0; y < page.height(); y += 2)
            for (int x = 0; x < page.width(); x += 2)
                ink += page.pixel(x, y) != qRgb(255, 255, 255) && qAlpha(page.pixel(x, y)) != 0;
        QCOMPARE(ink, 0);
    }

    // The notes count their pages on the printer into a job that is dropped,
    // the orientation put back; the draw pass prints them with no blank
    // sheet after the last.
    void app_notes_on_the_printer()
    {
        const int k = lines_per_page(Rich_Pass::Print_AppNotes, true);
        QVERIFY(k > 5);
        set_lines(k + 1);
        G_Orient = 2;
        pdf("notes.pdf");
        Print_AppNotes(*printer, *box, 12.3, 96, false);
        QCOMPARE(G_Pages, 2);
        QVERIFY(!printer->Job_Open());
        QCOMPARE(printer->Pages_Sent(), 0);
        QCOMPARE(printer->Orientation(), 2);
        Print_AppNotes(*printer, *box, 12.3, 96, true);
        QCOMPARE(printer->Last_Job_Pages(), 2);
    }

    // On a printer whose printable area lies inside the sheet (600 dpi,
    // margins of 36 and 54 points) no line of a full rich-text page touches
    // its frame: on the preview's canvas, and on paper as the queue prints it.
    void lines_keep_inside_the_frame_on_a_printer_with_margins()
    {
        Print_Server server;
        TAVRO_NEEDS_SERVICE(server.ok(), server.reason());
        const QString queue = QStringLiteral("Margins_Letter");
        QVERIFY(server.Add_Margins_Queue(queue, 36, 54));
        settings::setValue("Printer", "Printer", queue);
        settings::setValue("Printer", "PaperS", "1");
        settings::setValue("Printer", "Quality", "-4");
        Printer_Setup(nullptr, 1);
        Page_Target &paper = The_Printer();
        QCOMPARE(paper.Printer_Name(), queue);
        QCOMPARE(paper.Resolution(), 600);
        QCOMPARE(G_Page_W, (612 - 72) * 20);
        QCOMPARE(G_Page_H, (792 - 108) * 20);

        const int k = lines_per_page(Rich_Pass::Print_RTF, true);
        set_lines(2 * k + k / 2);
        canvas->Set_Size_Twips(G_Page_W, G_Page_H);
        canvas->Set_Layout_Resolution(paper.Resolution());
        for (int page = 1; page <= 3; ++page) {
            G_Page = page;
            G_Page_No = 0;
            Print_RTF(*canvas, *box, show);
            QCOMPARE(G_Page_No, page);
            const QImage shown = canvas->Image();
            QVERIFY(shown.save(
                QDir(Test_Env::renderings_dir())
                    .filePath(QStringLiteral("rich_text_margins_preview_%1.png").arg(page))));
            const QString touching = ink_at_frame(shown, 2);
            QVERIFY2(touching.isEmpty(),
                     qPrintable(QStringLiteral("preview page %1: ").arg(page) + touching));
        }

        const int before = int(server.Output_Files().size());
        G_Page_No = -1;
        Print_RTF(paper, *box);
        const QString out = server.Job_Output(before);
        QVERIFY2(!out.isEmpty(), "the queue wrote no PDF");
        const QString prefix =
            QDir(Test_Env::renderings_dir()).filePath(QStringLiteral("rich_text_margins_paper"));
        QCOMPARE(QProcess::execute(QStringLiteral("pdftoppm"),
                                   {QStringLiteral("-r"), QStringLiteral("150"),
                                    QStringLiteral("-gray"), QStringLiteral("-png"), out, prefix}),
                 0);
        for (int page = 1; page <= 3; ++page) {
            const QImage printed(prefix + QStringLiteral("-%1.png").arg(page));
            QVERIFY2(!printed.isNull(), qPrintable(QString::number(page)));
            const QString touching = ink_at_frame(printed, 3);
            QVERIFY2(touching.isEmpty(),
                     qPrintable(QStringLiteral("paper page %1: ").arg(page) + touching));
        }
    }

    // A picture taller than a page still ends the pass.
    void tall_picture_ends()
    {
        QImage tall(60, 4000, QImage::Format_RGB32);
        tall.fill(Qt::darkGreen);
        const QString path = QDir(Test_Env::renderings_dir()).filePath("tall.png");
        QVERIFY(tall.save(path));
        box->setText(QStringLiteral("Above\r\n"));
        box->setSelStart(int(box->Text().size()));
        QVERIFY(box->insertPicture(path));
        QFile::remove(path);
        Count_RTF_Pages(*canvas, *box);
        QVERIFY(G_Pages >= 1 && G_Pages <= 3);
        G_Page = 99;
        Print_RTF_Framed(*canvas, *box, show);
        QCOMPARE(shows, 0);
        QCOMPARE(G_Page_No, G_Pages);
    }
};

TAVRO_TEST_MAIN(Tst_Rich_Text_Pages)
#include "tst_rich_text_pages.moc"
