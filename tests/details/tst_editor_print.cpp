// The editor's printing to the PDF printer (pages read back as pictures with
// pdftoppm, and as text with pdftotext: the text prints as text), the wish
// list's page picture and the quotation's pictures on exit.

#include "pdf_text.h"
#include "test_env.h"

#include "controls/zel_button.h"
#include "details/editor.h"
#include "dressing/messages.h"
#include "platform/page_target.h"
#include "platform/rich_text_box.h"
#include "platform/settings.h"
#include "reports/rich_text_pages.h"
#include "store/state/details_state.h"
#include "store/state/dressing_state.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "wiring.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace {

// QVERIFY returns from this helper alone, so after a failed open the calling test runs on, already
// marked as failed. The file is closed, and its bytes written out, when f goes out of scope.
void write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Paragraphs "Line 001" ... at 12 points in a pinned font.
QByteArray lines_rtf(int count)
{
    // \fs counts half points, so 24 is 12 points. Naming the font keeps the page breaks from
    // depending on a default font.
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\pard\\f0\\fs24 ";
    for (int i = 1; i <= count; ++i)
        rtf += "Line " + QByteArray::number(i).rightJustified(3, '0') + "\\par ";
    return rtf + "}";
}

// The pages of a PDF rendered at dpi.
QList<QImage> render_pdf(const QString &pdf, int dpi)
{
    // The folder and its files go when the function returns, so the pictures are loaded into
    // memory before that.
    QTemporaryDir out;
    QProcess p;
    // Has to be set before start(), as it acts on the child process while it is being started.
    p.setChildProcessModifier(End_With_Test());
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf,
             out.filePath(QStringLiteral("page"))});
    // A missing tool, a run of over a minute or an error code gives an empty list, which then
    // fails the callers' checks on the number of pages.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QList<QImage> pages;
    // pdftoppm pads its page numbers with zeros, so sorting by name gives the pages in order.
    for (const QString &name :
         QDir(out.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name))
        pages << QImage(out.filePath(name)).convertToFormat(QImage::Format_RGB32);
    return pages;
}

// The limits are wide so that smoothed and JPEG-blurred red still counts, while black and white do
// not: black fails on red, white on green and blue.
bool is_heading_red(QRgb p)
{
    return qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110;
}

// qGray weighs red by 11/32, so pure red comes out at 87 and counts as dark as well.
bool is_dark(QRgb p)
{
    return qGray(p) < 110;
}

// A printed page and where the printable area (G_Page_W by G_Page_H twips)
// lies on it: the area is centred on the paper.
struct Printed_Page {
    QImage image;
    double dpi = 0;
    // Pixels from the paper's corner to the corner of the printable area. They stay 0 for a
    // picture that shows the area alone.
    double x0 = 0, y0 = 0;
    // There are 1440 twips to the inch, so 1000 twips at 288 dpi are 200 pixels from x0.
    int px_x(double twips) const { return int(x0 + twips * dpi / 1440); }
    int px_y(double twips) const { return int(y0 + twips * dpi / 1440); }
    QRect rect(double l, double t, double r, double b) const
    {
        // A QRect made of two points includes both corner pixels.
        return QRect(QPoint(px_x(l), px_y(t)), QPoint(px_x(r), px_y(b)));
    }
    int count(const QRect &area, bool (*is)(QRgb)) const
    {
        int n = 0;
        // Cutting the area to the picture keeps pixel() within its range; an area wholly outside
        // counts 0.
        const QRect r = area.intersected(image.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += is(image.pixel(x, y)) ? 1 : 0;
        return n;
    }
    QRect bounds(const QRect &area, bool (*is)(QRgb)) const
    {
        // Starts as a null rectangle and grows by one pixel at a time, so it stays null if no
        // pixel matches.
        QRect b;
        const QRect r = area.intersected(image.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (is(image.pixel(x, y)))
                    b |= QRect(x, y, 1, 1);
        return b;
    }
    // Separate dark runs along row y (twips) between x0 and x1 (twips).
    int dark_runs(double y, double from, double to) const
    {
        // A run is counted where light turns to dark, so a line several pixels thick counts once
        // and a double frame gives 2. The range is not cut to the picture, so it has to lie on the
        // page.
        int runs = 0;
        bool in = false;
        for (int x = px_x(from); x <= px_x(to); ++x) {
            const bool dark = is_dark(image.pixel(x, px_y(y)));
            if (dark && !in)
                ++runs;
            in = dark;
        }
        return runs;
    }
};

QList<Printed_Page> printed_pages(const QString &pdf, int dpi)
{
    QList<Printed_Page> out;
    for (const QImage &img : render_pdf(pdf, dpi)) {
        Printed_Page p{img, double(dpi)};
        // The paper is larger than the printable area and the difference is shared equally. For
        // example, paper 816 pixels wide with an area of 768 gives an x0 of 24.
        p.x0 = (img.width() - G_Page_W * dpi / 1440.0) / 2;
        p.y0 = (img.height() - G_Page_H * dpi / 1440.0) / 2;
        out << p;
    }
    return out;
}

} // namespace

// Tests printing from end to end: a test sets the globals for an editor mode, loads the editor,
// names the output with pdf() and then prints by button, key, toolbar or a direct call. The PDF is
// read back as pictures, where Printed_Page turns twips into pixels, or as text. The last two
// tests check the pictures written into the data folder instead, by GetRTF() and by leaving a
// quotation. The mode flags and document files have to be in place before load(), and pdf() has to
// be called before the print it belongs to.
class Tst_Editor_Print : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    std::unique_ptr<Editor> load()
    {
        auto e = std::make_unique<Editor>();
        e->Form_Load();
        return e;
    }
    // Deletes the file of an earlier run first, so a file found afterwards was written by this
    // print. The renderings folder stays between runs, unlike the data folder.
    QString pdf(const QString &name)
    {
        const QString path = QDir(Test_Env::renderings_dir()).filePath(name);
        QFile::remove(path);
        G_Stand_Ins.print_pdf_file = path;
        return path;
    }

private slots:
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        G_Data_Dir = dir->path() + "/";
        G_Stand_Ins.online = [] { return false; };
        // With no printer names and no PDF file set, a print takes the way of a computer without a
        // printer, as no_printer_and_failed_jobs_are_told() needs.
        G_Stand_Ins.printer_names = [] { return QStringList(); };
        settings::remove("MyForm", "Title");
        // Comes after Reset_Globals(), so that the reset cannot undo the wiring.
        Wire_Program();
    }

    void wish_list_prints_its_pages_with_the_heading_on_the_first()
    {
        G_Kind = "S";
        G_Edit_Wish = true;
        // The wish list is read from a file named after the kind, here S, so it has to exist
        // before load().
        write_bytes(G_Data_Dir + "SWish.zel", lines_rtf(70));
        auto e = load();
        // Kept to show that printing leaves the document in the editor unchanged.
        const QString before = e->Text1()->TextRTF();
        const QString first = pdf("editor_print_wish_list.pdf");
        // Sends the button's signal directly, so the test does not depend on the window being
        // shown.
        emit e->MBX(1)->MouseUp(1, 0, 0, 0);
        // 70 lines at 12 points take two pages, and the page counter is left on the last one.
        QCOMPARE(G_Pages, 2);
        QCOMPARE(G_Page, 2);
        QCOMPARE(G_Orient, 1);
        QCOMPARE(e->Text1()->TextRTF(), before);
        QVERIFY(Msg_Script::Asked_List().isEmpty());

        // At 288 dpi a pixel is 5 twips, fine enough to tell the lines of the double frame apart.
        const QList<Printed_Page> pages = printed_pages(first, 288);
        QCOMPARE(pages.size(), 2);
        QVERIFY(
            pages[0].image.save(Test_Env::renderings_dir() + "/editor_print_wish_list_page1.png"));
        const double w = G_Page_W, h = G_Page_H;
        // The heading: red ink above the frame, centred, as wide as the text
        // in the report font at 24 points; none on page 2.
        Page_Target measure;
        // The same font, size and weight as the heading, so the measured width can be compared
        // with the printed one.
        measure.Set_FontName(G_Report_Font);
        measure.Set_FontSize(24);
        measure.Set_FontBold(G_Report_Bold);
        const double heading_px = measure.TextWidth("My Stamps Wish List") * 288 / 1440;
        // A band across the whole width from 100 to 950 twips, which holds the heading at 200.
        const QRect band = pages[0].rect(0, 100, w, 950);
        const QRect heading = pages[0].bounds(band, is_heading_red);
        QVERIFY(pages[0].count(band, is_heading_red) > 500);
        // The bounds cover the ink while TextWidth() also counts the space around the letters, so
        // the two agree only roughly; 8 percent is allowed.
        QVERIFY(qAbs(heading.width() - heading_px) < heading_px * 0.08);
        // 12 pixels at this resolution are 60 twips.
        QVERIFY(qAbs(heading.center().x() - pages[0].px_x(w / 2)) < 12);
        QVERIFY(heading.top() >= pages[0].px_y(200) - 4);
        QCOMPARE(pages[1].count(band, is_heading_red), 0);
        // The heading and the document's lines are text on the page.
        const QStringList texts = Pdf_Pages_Text(first);
        // Finding the words with pdftotext shows that they went out as text; a page printed as a
        // picture would look the same but give none.
        QCOMPARE(texts.size(), 2);
        QVERIFY(texts[0].contains("My Stamps Wish List"));
        QVERIFY(texts[0].contains("Line 001"));
        // Shows that page 2 goes on where page 1 ended and does not begin again.
        QVERIFY(!texts[1].contains("Line 001"));
        QVERIFY(texts[1].contains("Line 070"));
        for (const Printed_Page &page : pages) {
            // The double frame on both sides, and the text inside it.
            QCOMPARE(page.dark_runs(h / 2, 900, 1150), 2);
            QCOMPARE(page.dark_runs(h / 2, w - 1150, w - 900), 2);
            QVERIFY(page.count(page.rect(0.1 * w, 0.1 * h, 0.5 * w, 0.9 * h), is_dark) > 2000);
        }

        // A second print gives the same pages.
        const QString second = pdf("editor_print_wish_list_again.pdf");
        // Prints the same editor again by a direct call. The pictures must be equal pixel for
        // pixel, so anything the first job left behind in the page counters or the printer would
        // show here.
        e->F_Print();
        const QList<Printed_Page> again = printed_pages(second, 288);
        QCOMPARE(again.size(), 2);
        QVERIFY(again[0].image == pages[0].image);
        QVERIFY(again[1].image == pages[1].image);
        e->F_Exit();
    }

    // how names the way the print is started, so that the button, the key and the toolbar are all
    // used. An empty heading means that none may be drawn.
    void each_mode_prints_its_heading_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("heading");
        QTest::newRow("currency notes") << "notes"
                                        << "N"
                                        << "toolbar"
                                        << "My Notes Notes";
        QTest::newRow("free-form notes") << "notes"
                                         << "MY"
                                         << "button"
                                         << "My My Collection Notes";
        QTest::newRow("coin wish list") << "wish"
                                        << "C"
                                        << "key"
                                        << "My Coins Wish List";
        QTest::newRow("help page") << "help"
                                   << "Help"
                                   << "key"
                                   << "Tavro presents - The Help File -";
        QTest::newRow("field edit") << "field"
                                    << "ADR"
                                    << "button"
                                    << "";
        // The quotation rows use the key and the toolbar, because button 1 is hidden in that mode.
        QTest::newRow("quotation, key") << "quote"
                                        << "S"
                                        << "key"
                                        << "";
        QTest::newRow("quotation, toolbar") << "quote"
                                            << "S"
                                            << "toolbar"
                                            << "";
        QTest::newRow("landscape front page") << "front"
                                              << "S"
                                              << "toolbar"
                                              << "";
    }
    // Prints one page in the mode of the row and checks the heading twice: as drawing calls
    // recorded on the printer, with exact font and place, and as red ink in the finished PDF.
    void each_mode_prints_its_heading()
    {
        QFETCH(QString, mode);
        QFETCH(QString, kind);
        QFETCH(QString, how);
        QFETCH(QString, heading);
        G_Kind = kind;
        G_Edit_Title = "Remarks";
        const QByteArray rtf = "{\\rtf1\\ansi One page of text.\\par}";
        G_Edit_Text = QString::fromLatin1(rtf);
        // At most one of the five flags is set; the field row sets none, which leaves the plain
        // edit of G_Edit_Text.
        G_Edit_Help = mode == "help";
        G_Edit_Wish = mode == "wish";
        G_Edit_Notes = mode == "notes";
        G_Edit_Quote = mode == "quote";
        G_Edit_Front = mode == "front";
        // The files are written for every row, whether or not its mode reads them, so one body
        // serves all modes.
        write_bytes(G_Data_Dir + kind + (mode == "wish" ? "Wish.zel" : "Notes.zel"), rtf);
        write_bytes(G_Data_Dir + kind + "CompCat.rtf", rtf);
        if (mode == "front")
            Msg_Script::Queue({"2"}); // the comprehensive catalogue's, landscape
        auto e = load();
        QCOMPARE(e->MBX(1)->isHidden(), mode == "quote");
        if (mode == "front")
            QCOMPARE(G_Orient, 2);
        if (mode == "quote")
            e->Text1()->setTextRTF(QString::fromLatin1(rtf));
        e->show();
        Page_Target &printer = G_Handovers.report_printer();
        // Recording has to be on before the print starts, and the list is read before it is
        // cleared further down.
        printer.Set_Recording(true);
        const QString path = pdf("editor_print_mode.pdf");
        if (how == "toolbar")
            e->Button("print")->trigger();
        else if (how == "key")
            QTest::keyClick(e->Text1(), Qt::Key_P, Qt::ControlModifier);
        else
            emit e->MBX(1)->MouseUp(1, 0, 0, 0);

        // Page 1 on the printer: the heading drawn in the report font at 24
        // points, centred, 200 twips from the top.
        QList<Page_Drawn> texts;
        // Only drawn texts are kept. The document's own line does not appear among them, so one
        // entry means the heading alone.
        for (const Page_Drawn &d : printer.Recorded())
            if (d.what == Page_Drawn::What::Text)
                texts << d;
        printer.Set_Recording(false);
        printer.Clear_Recorded();
        if (heading.isEmpty()) {
            QVERIFY(texts.isEmpty());
        } else {
            QCOMPARE(texts.size(), 1);
            QCOMPARE(texts[0].text, heading);
            QCOMPARE(texts[0].font_name, G_Report_Font);
            QCOMPARE(texts[0].font_size, 24.0);
            QCOMPARE(texts[0].bold, G_Report_Bold);
            QCOMPARE(texts[0].colour, G_Report_Col);
            QCOMPARE(texts[0].y, 200.0);
            // Centred means that the space left of the text is half of what the page width leaves
            // over.
            QVERIFY(qAbs(texts[0].x - (G_Page_W - texts[0].w) / 2) < 1);
        }
        const QList<Printed_Page> pages = printed_pages(path, 96);
        QCOMPARE(pages.size(), 1);
        // Portrait, even for a front page set up for landscape.
        QVERIFY(pages[0].image.height() > pages[0].image.width());
        QCOMPARE(G_Orient, 1);
        // Compares two truth values: red ink must be there when a heading is expected and missing
        // when it is not.
        QCOMPARE(pages[0].count(pages[0].rect(0, 100, G_Page_W, 950), is_heading_red) > 100,
                 !heading.isEmpty());
        // A quotation is not left through F_Exit() here, as that would also write its page
        // pictures, which have a test of their own.
        if (mode != "quote")
            e->F_Exit();
    }

    // Without a wish list file the editor is empty. Since pdf() removed any older file, a missing
    // file proves that no job was started.
    void empty_document_prints_nothing()
    {
        G_Kind = "S";
        G_Edit_Wish = true; // no wish list yet
        auto e = load();
        const QString path = pdf("editor_print_empty.pdf");
        e->F_Print();
        QCOMPARE(G_Pages, 0);
        QVERIFY(!QFile::exists(path));
        QVERIFY(Msg_Script::Asked_List().isEmpty());
        e->F_Exit();
    }

    void no_printer_and_failed_jobs_are_told()
    {
        G_Kind = "S";
        G_Edit_Notes = true;
        write_bytes(G_Data_Dir + "SNotes.zel", lines_rtf(3));
        auto e = load();
        // No printer: the PDF goes to the documents folder, named after the
        // document (not the last report run), and the user is told where.
        G_Stand_Ins.print_pdf_file.clear();
        // A title left from another report, which must not turn up in the file name.
        G_Report_Title = "The Music Listing";
        Msg_Script::Queue({"4"});
        e->F_Print();
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
        const QString told = Msg_Script::Asked_List()[0].text;
        const QString prefix = "No printer is installed.\r\nThe report is saved as ";
        QVERIFY(told.startsWith(prefix));
        const QFileInfo saved(told.mid(prefix.size()));
        // The document's name is followed by a blank and something more, so only the beginning is
        // compared.
        QVERIFY2(saved.fileName().startsWith("My Stamps Notes "), qPrintable(saved.fileName()));
        QCOMPARE(saved.absolutePath(),
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        // Rendering the saved file shows that it is a complete PDF of one page; 48 dpi is enough
        // for counting.
        QCOMPARE(render_pdf(saved.filePath(), 48).size(), 1);
        // A field edit is named after what it edits.
        {
            // With every mode flag off the editor takes its text from G_Edit_Text and its file
            // name from G_Edit_Title. The first editor stays open meanwhile.
            G_Edit_Notes = false;
            G_Edit_Source = 6;
            G_Edit_Title = "The Coin Vantrel's Provenance";
            G_Edit_Text = "{\\rtf1\\ansi A coin's story\\par}";
            auto field = load();
            // Clears the messages of the first print, so that entry 0 below belongs to this one.
            Msg_Script::Reset();
            Msg_Script::Queue({"4"});
            field->F_Print();
            // value(0) gives an empty entry if nothing was asked, so the check fails without
            // reading past the list.
            QVERIFY(QFileInfo(Msg_Script::Asked_List().value(0).text.mid(prefix.size()))
                        .fileName()
                        .startsWith("The Coin Vantrel's Provenance "));
            field->F_Exit();
            // Put back because the first editor, which holds the notes, prints again below.
            G_Edit_Notes = true;
        }

        Msg_Script::Reset();
        // The folder does not exist, so the file cannot be created and the save has to fail.
        G_Stand_Ins.print_pdf_file = G_Data_Dir + "no such folder/notes.pdf";
        Msg_Script::Queue({"4"});
        e->F_Print();
        const QList<Msg_Asked> asked = Msg_Script::Asked_List();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].text.startsWith("The report could not be saved as " +
                                          QDir::toNativeSeparators(G_Stand_Ins.print_pdf_file) +
                                          "\r\n"),
                 qPrintable(asked[0].text));
        QVERIFY(!QFile::exists(G_Stand_Ins.print_pdf_file));
        // The failed job is gone: the next print carries no page of it.
        const QString path = pdf("editor_print_after_failure.pdf");
        // If the failed job were still waiting, its page would come out with this one and the PDF
        // would have two pages.
        e->F_Print();
        QCOMPARE(printed_pages(path, 48).size(), 1);
        e->F_Exit();
    }

    void print_and_mail_commands_without_their_layers()
    {
        // Has to happen before load(), so that the editor finds the print and mail functions unset
        // when it sets up its buttons.
        G_Handovers = {};
        G_Kind = "S";
        G_Edit_Wish = true;
        write_bytes(G_Data_Dir + "SWish.zel", lines_rtf(3));
        auto e = load();
        e->show();
        QVERIFY(e->MBX(1)->Disabled());
        QVERIFY(!e->Button("print")->isEnabled());
        // E-Mail shows in wish-list mode, disabled, and Ctrl+M does nothing.
        QVERIFY(!e->MBX(3)->isHidden());
        QVERIFY(e->MBX(3)->Disabled());
        const QString path = pdf("editor_print_unwired.pdf");
        const QString before = e->Text1()->TextRTF();
        // Keys do not pass through the disabled buttons, so the shortcuts have to check for the
        // missing functions themselves: no file, no changed text and no closed editor.
        QTest::keyClick(e->Text1(), Qt::Key_P, Qt::ControlModifier);
        QTest::keyClick(e->Text1(), Qt::Key_M, Qt::ControlModifier);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(e->Text1()->TextRTF(), before);
        QVERIFY(!e->Unloaded());
        e->F_Exit();
    }

    void wish_list_page_picture()
    {
        G_Kind = "S";
        G_Edit_Wish = true;
        // 90 lines are more than a page holds, so the first page is full to the bottom.
        write_bytes(G_Data_Dir + "SWish.zel", lines_rtf(90));
        auto e = load();
        // Stale counters must not decide which page is drawn; the picture shows the first, and
        // G_Page_No is 1 afterwards.
        G_Page_No = 7; // left over from an earlier report
        G_Page = 2;
        QVERIFY(e->GetRTF());
        // Only the JPEG may be left behind, no bitmap.
        QVERIFY(!QFile::exists(G_Data_Dir + "Q.bmp"));
        QImageReader reader(G_Data_Dir + "Q.jpg");
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage q = reader.read().convertToFormat(QImage::Format_RGB32);
        // At 96 dpi a pixel is 15 twips.
        QCOMPARE(q.size(), QSize(qRound(G_Page_W / 15.0), qRound(G_Page_H / 15.0)));
        // The first page: its text fills the page from the top down.
        Printed_Page page{q, 96};
        const double w = G_Page_W, h = G_Page_H;
        QVERIFY(page.count(page.rect(0.07 * w, 0.05 * h, 0.5 * w, 0.15 * h), is_dark) > 200);
        // Dark pixels near the bottom as well as the top show that the page is filled from end to
        // end.
        QVERIFY(page.count(page.rect(0.07 * w, 0.8 * h, 0.5 * w, 0.94 * h), is_dark) > 200);
        QVERIFY(q.save(Test_Env::renderings_dir() + "/editor_wish_list_q_picture.png"));
        QCOMPARE(G_Page_No, 1);
        e->F_Exit();
    }

    void quotation_exit_leaves_the_pictures_of_text_and_sheet()
    {
        G_Kind = "S";
        G_Edit_Quote = true;
        // The record's sheet: one page of its own and two memo pages, counted
        // through the engine's counter, which draws it again on the editor's
        // surface; each page then marks its own place.
        RichTextBox memo;
        memo.setTextRTF(QString::fromLatin1(lines_rtf(90)));
        // Collects every surface the sheet is drawn on, so that the end of the test can check that
        // it was always the editor's own.
        QList<Page_Target *> targets;
        int drawn = 0;
        G_Handovers.individual_sheet = [&](Page_Target &t) {
            targets << &t;
            // -1 marks the call that only counts. The sheet's own page is set as 1 and the memo
            // adds two, which gives the 3 expected in G_Pages. Returning here keeps this call out
            // of drawn.
            if (G_Count_Pages == -1) {
                G_Page_No = 1;
                Count_Ind_Pages(t, memo);
                return;
            }
            ++drawn;
            t.Scale_Twips();
            t.Set_Size_Twips(G_Page_W, G_Page_H);
            t.Cls();
            // The black square moves 2000 twips to the right with each page: page 2 has it from
            // 4000 to 5000. That tells which page a picture shows.
            t.Fill_Box(2000 * G_Page, 2000, 2000 * G_Page + 1000, 3000, 0);
        };
        auto e = load();
        e->Text1()->setTextRTF("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 "
                               "Our offer: 120 Euro\\par}");
        Page_Target *surface = &e->Picture5();
        // The canvas handed over for quotations has to be the editor's own picture surface, the
        // one that individual_sheet is later given.
        QCOMPARE(G_Handovers.quote_canvas(), surface);
        e->F_Exit();
        QVERIFY(e->Unloaded());
        // The flag is still set after leaving, so the code that follows can tell that a quotation
        // was made.
        QVERIFY(G_Edit_Quote);
        QCOMPARE(G_Pages, 3);
        QCOMPARE(G_Page, 3);
        QCOMPARE(drawn, 4); // once after counting, then pages 1 to 3
        for (Page_Target *t : targets)
            QCOMPARE(t, surface);
        QCOMPARE(QDir(G_Data_Dir).entryList({"*.bmp"}, QDir::Files), QStringList());
        QStringList jpgs = QDir(G_Data_Dir).entryList({"*.jpg"}, QDir::Files, QDir::Name);
        // The sheet's pages are numbered with a blank before the number, and Q.jpg holds the
        // quotation's text. The blank sorts before the letter, which fixes this order.
        QCOMPARE(jpgs, QStringList({" 1.jpg", " 2.jpg", " 3.jpg", "Q.jpg"}));
        for (int n = 1; n <= 3; ++n) {
            Printed_Page page{QImage(G_Data_Dir + " " + QString::number(n) + ".jpg")
                                  .convertToFormat(QImage::Format_RGB32),
                              96};
            // Looks at all three places on every page, so a square must be in its own place and
            // missing from the other two. The area is 100 twips smaller on each side, which keeps
            // the blurred JPEG edges out of the count.
            for (int m = 1; m <= 3; ++m)
                QCOMPARE(page.count(page.rect(2000 * m + 100, 2100, 2000 * m + 900, 2900),
                                    is_dark) > 500,
                         m == n);
        }
        Printed_Page q{QImage(G_Data_Dir + "Q.jpg").convertToFormat(QImage::Format_RGB32), 96};
        // The offer is one line of 24 points, so its ink is looked for in a strip near the top.
        QVERIFY(q.count(q.rect(0.07 * G_Page_W, 0.05 * G_Page_H, 0.88 * G_Page_W, 0.15 * G_Page_H),
                        is_dark) > 300);
        // Leaving the quotation also empties the text box, after its picture has been taken.
        QVERIFY(e->Text1()->toPlainText().isEmpty());
    }
};

TAVRO_TEST_MAIN(Tst_Editor_Print)
#include "tst_editor_print.moc"
