// Printing through a real print system: a private cupsd whose default queue
// is a virtual PDF printer (support/print_server.h). A short listing, an
// individual record sheet, a label sheet and an editor page go through the
// queue and are read back from the PDFs it writes; the print system is asked
// the same few questions whatever the job's length; the printer width and the
// printer defaults follow what the queues' drivers offer; a queue that
// refuses jobs is told of with its own reason, a printer gone (chosen and
// deleted, or gone during the run) as such, and a stopped print system in
// those words; a long print shows its progress and can be cancelled with
// nothing left in the queue; Ctrl+P prints once; every job carries its own
// name (a listing after a label sheet too), paper and copies; and a PDF
// without a printer that cannot be written is a failure, not "saved".

#include "kinds_fixture.h"
#include "report_fixture.h"
#include "modal_driver.h"
#include "pdf_text.h"
#include "print_server.h"
#include "test_env.h"
#include "test_files.h"

#include "controls/zel_button.h"
#include "controls/zel_combo.h"
#include "details/editor.h"
#include "dressing/messages.h"
#include "dressing/print_progress.h"
#include "platform/page_target.h"
#include "platform/settings.h"
#include "printtools/label_print.h"
#include "printtools/photo_print.h"
#include "printtools/printer_set_up.h"
#include "reports/preview.h"
#include "reports/printer_setup.h"
#include "reports/rich_text_pages.h"
#include "platform/rich_text_box.h"
#include "shell/print_system.h"
#include "slideshow/map_view.h"
#include "store/item_rec.h"
#include "store/state/details_state.h"
#include "store/state/dressing_state.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "wiring.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QAbstractTextDocumentLayout>
#include <QTimer>

namespace {

const QString k_letter_queue = QStringLiteral("Letter_Only");

// A short listing of exactly `pages` pages on the preview.
void listing_of_pages(Preview &p, int pages)
{
    G_Report_Kind = QStringLiteral("Short_ADR");
    report_fixture::Fill_Listing_Table(1);
    p.SelCase(*p.Pic, -1);
    report_fixture::Fill_Listing_Table(p.List_Rows * pages);
    G_Pages = -1;
    p.SelCase(*p.Pic, -1);
}

// Prints pages first to last of the listing on show with the Print button.
void print_listing(Preview &p, int first, int last)
{
    Msg_Script::Queue({QString::number(first), QString::number(last)});
    p.ZelButton2_MouseUp();
}

QStringList row_refs(const QString &text)
{
    static const QRegularExpression ref(QStringLiteral("R\\d{4}"));
    QStringList refs;
    for (auto m = ref.globalMatch(text); m.hasNext();)
        refs << m.next().captured();
    return refs;
}

// One sheet of labels, its measures typed into the label form's boxes.
void type_label_measures(Label_Print &form)
{
    const QStringList measures = {"10", "15", "3", "0", "2", "8", "148", "34"};
    for (int i = 0; i < 8; ++i)
        form.Text1(i)->setText(measures[i]);
}

Item_Rec video(int number, const QString &title)
{
    Item_Rec r;
    r.Live() = -1;
    r.Video_No() = number;
    r.Fields[7] = title;
    return r;
}

} // namespace

class Tst_Real_Printing : public QObject {
    Q_OBJECT

    std::unique_ptr<Print_Server> server_;
    QTemporaryDir data_;

    bool server_up()
    {
        if (!server_) {
            server_ = std::make_unique<Print_Server>();
            if (server_->ok() && !server_->Add_Letter_Queue(k_letter_queue))
                qWarning("the Letter queue could not be made");
        }
        return server_->ok();
    }

    // A coin's record sheet printed from its preview, the job's end
    // answered with OK: what the user was told.
    QStringList print_coin_sheet()
    {
        Msg_Script::Reset();
        kinds_fixture::Write_All(data_.path());
        kinds_fixture::Load_Kind(QStringLiteral("C"));
        G_Report_Kind = QStringLiteral("Individual");
        Preview sheet;
        sheet.show();
        Msg_Script::Queue({"4"});
        sheet.ZelButton2_MouseUp();
        return Asked_Texts();
    }

    // The stamps wish list holding rtf, printed from the editor through the
    // queue with no question asked; *out is the job's PDF.
    void print_wish_list(const QByteArray &rtf, QString *out)
    {
        G_Kind = QStringLiteral("S");
        G_Edit_Wish = true;
        QFile doc(G_Data_Dir + QStringLiteral("SWish.zel"));
        QVERIFY(doc.open(QIODevice::WriteOnly));
        QCOMPARE(doc.write(rtf), rtf.size());
        doc.close();
        Editor e;
        e.Form_Load();
        const int before = int(server_->Output_Files().size());
        e.F_Print();
        QVERIFY(Asked_Texts().isEmpty());
        *out = server_->Job_Output(before);
        QVERIFY2(!out->isEmpty(), "the queue wrote no PDF");
    }

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        Wire_Program();
        G_Label_Font = QStringLiteral("DejaVu Sans");
        G_Report_Font = QStringLiteral("DejaVu Serif");
        G_Prog_Name = QStringLiteral("Tavro");
        G_Report_Title = QStringLiteral("Contacts");
        G_Report_Sub = QStringLiteral("By surname");
        G_Data_Dir = data_.path() + QStringLiteral("/");
        G_Stand_Ins.online = [] { return false; };
        settings::remove(QStringLiteral("Printer"), QStringLiteral("Printer"));
        settings::remove(QStringLiteral("Printer"), QStringLiteral("PaperS"));
        settings::remove(QStringLiteral("Printer"), QStringLiteral("Quality"));
        TAVRO_NEEDS_SERVICE(server_up(), server_->reason());
    }
    void cleanup() { Msg_Script::Reset(); }

    // A short listing goes to the default queue: no message, and the
    // queue's PDF holds the pages asked for with their rows.
    void short_listing_through_the_queue()
    {
        Preview p;
        listing_of_pages(p, 3);
        const int rows = p.List_Rows;
        const int before = int(server_->Output_Files().size());
        print_listing(p, 2, 3);
        QCOMPARE(Asked_Texts(), (QStringList{"Enter the first page to print\r\ntotal pages : 3",
                                             "Enter the last page to print\r\ntotal pages : 3"}));
        QCOMPARE(The_Printer().Printer_Name(), Print_Server::Queue());
        QVERIFY(The_Printer().Last_Output().isEmpty());
        const QString out = server_->Job_Output(before);
        QVERIFY2(!out.isEmpty(), "the queue wrote no PDF");
        const QStringList pages = Pdf_Pages_Text(out);
        QCOMPARE(pages.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QVERIFY(pages[i].contains(QStringLiteral("Contacts")));
            QVERIFY(pages[i].contains(QStringLiteral("Page %1").arg(i + 2)));
            const QStringList refs = row_refs(pages[i]);
            QCOMPARE(refs.size(), rows);
            QCOMPARE(refs.first(),
                     QStringLiteral("R%1").arg((i + 1) * rows, 4, 10, QLatin1Char('0')));
        }
    }

    // The record sheet, counted and printed whole, as one job of the queue.
    void record_sheet_through_the_queue()
    {
        kinds_fixture::Write_All(data_.path());
        kinds_fixture::Load_Kind(QStringLiteral("S"));
        G_Report_Kind = QStringLiteral("Individual");
        Preview p;
        p.show();
        const int counted = G_Pages;
        QVERIFY(counted >= 2);
        const int before = int(server_->Output_Files().size());
        p.ZelButton2_MouseUp();
        QVERIFY(Asked_Texts().isEmpty());
        const QString out = server_->Job_Output(before);
        QVERIFY2(!out.isEmpty(), "the queue wrote no PDF");
        const QStringList pages = Pdf_Pages_Text(out);
        QCOMPARE(pages.size(), counted);
        QVERIFY(pages[0].contains(QStringLiteral("Tavro Presents")));
        QVERIFY(pages[0].contains(QStringLiteral("Record from")));
        QVERIFY(pages[0].contains(G_Records[0].Fields[0]));
    }

    // A label sheet goes straight to the queue.
    void label_sheet_through_the_queue()
    {
        G_Kind = QStringLiteral("V");
        G_Records = {video(7, QStringLiteral("Harbour Lights")),
                     video(8, QStringLiteral("Rainy Day"))};
        G_Rec_Last = 1;
        Label_Print form;
        type_label_measures(form);
        form.Set_Range(7, 8);
        const int before = int(server_->Output_Files().size());
        form.LabelPrint(G_Rec_Last);
        QVERIFY(Asked_Texts().isEmpty());
        const QString out = server_->Job_Output(before);
        QVERIFY2(!out.isEmpty(), "the queue wrote no PDF");
        const QStringList pages = Pdf_Pages_Text(out);
        QCOMPARE(pages.size(), 1);
        for (const char *text : {"Harbour Lights", "Rainy Day"})
            QVERIFY2(pages[0].contains(QLatin1String(text)), text);
        for (const char *number : {"7", "8"})
            QVERIFY2(pages[0].contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(number))),
                     number);
    }

    // The editor prints its page as text at the printer's resolution: the
    // heading and the document's words come back from the queue's PDF.
    void editor_page_through_the_queue()
    {
        QString out;
        print_wish_list("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 A Penny Black "
                        "in good condition\\par }",
                        &out);
        if (QTest::currentTestFailed())
            return;
        const QStringList pages = Pdf_Pages_Text(out);
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages[0].contains(QStringLiteral("My Stamps Wish List")));
        const QString text = pages[0];
        QVERIFY2(text.simplified().contains(QStringLiteral("A Penny Black in good condition")),
                 qPrintable(text));
    }

    // An editor document whose lines are wider than the printed area by a
    // few twips but fit the page count's: on a queue with margins every line
    // reaches the paper, none is left after the pages counted.
    void editor_prints_every_line_on_a_queue_with_margins()
    {
        const QString queue = QStringLiteral("Margins_Letter");
        QVERIFY(server_->Add_Margins_Queue(queue, 36, 54));
        auto removed = qScopeGuard([&] { server_->Run("lpadmin", {"-x", queue}); });
        settings::setValue("Printer", "Printer", queue);
        settings::setValue("Printer", "PaperS", "1");
        Printer_Setup(nullptr, 1);
        const double printed_w =
            Rich_Page_Rect(Rich_Pass::Print_RTF_Framed, false, Printer_Width(nullptr)).width();
        const double counted_w = Rich_Page_Rect(Rich_Pass::Count_RTF_Pages, false).width();
        QVERIFY2(printed_w < counted_w,
                 qPrintable(QStringLiteral("%1 %2").arg(printed_w).arg(counted_w)));

        // A line that wraps in the printed width and not in the other.
        const auto rtf = [](const QStringList &paragraphs) {
            return "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 " +
                   paragraphs.join(QStringLiteral("\\par ")) + "\\par }";
        };
        RichTextBox probe;
        const auto lines_in = [&](const QString &text, double twips) {
            probe.setTextRTF(rtf({text}));
            std::unique_ptr<QTextDocument> doc(probe.document()->clone());
            doc->setDocumentMargin(0);
            doc->setTextWidth(twips / 15);
            doc->documentLayout()->documentSize();
            return doc->firstBlock().layout()->lineCount();
        };
        QString line = QStringLiteral("L000 ");
        while (lines_in(line + 'm', counted_w) == 1)
            line += 'm';
        const QString chars = QStringLiteral("il.tfrjaeos1");
        QString found;
        const auto fits_between = [&](const QString &t) {
            return lines_in(t, counted_w) == 1 && lines_in(t, printed_w) == 2;
        };
        for (int cut = 1; cut <= 2 && found.isEmpty(); ++cut) {
            QStringList tails = {QString()};
            for (int len = 1; len <= 3 && found.isEmpty(); ++len) {
                QStringList longer;
                for (const QString &t : tails)
                    for (QChar c : chars)
                        longer << t + c;
                tails = longer;
                for (const QString &t : tails)
                    if (fits_between(line.left(line.size() - cut) + t)) {
                        found = line.left(line.size() - cut) + t;
                        break;
                    }
            }
        }
        QVERIFY2(!found.isEmpty(), "no line wraps between the two widths");

        QStringList paragraphs;
        for (int i = 1; i <= 60; ++i)
            paragraphs << QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0')) + found.mid(4);
        QString out;
        print_wish_list(rtf(paragraphs).toLatin1(), &out);
        if (QTest::currentTestFailed())
            return;
        const QString kept =
            QDir(Test_Env::renderings_dir()).filePath(QStringLiteral("editor_margins_queue.pdf"));
        QFile::remove(kept);
        QFile::copy(out, kept);
        const QString text = Pdf_Pages_Text(out).join(QLatin1Char(' '));
        QStringList missing;
        for (int i = 1; i <= 60; ++i)
            if (!text.contains(QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0'))))
                missing << QString::number(i);
        QVERIFY2(missing.isEmpty(), qPrintable("lines not printed: " + missing.join(' ')));
    }

    // One job asks the print system the same few questions whether it has
    // two pages or twenty: nothing is asked per page, measure or drawing.
    void questions_per_job_do_not_grow_with_pages()
    {
        const auto requests_of = [&](int pages) {
            Preview p;
            listing_of_pages(p, pages);
            const int before = server_->Requests();
            print_listing(p, 1, pages);
            const int after = server_->Requests();
            const int asked = before < 0 || after < 0 ? -1 : after - before;
            server_->Wait_Idle();
            return asked;
        };
        const int two = requests_of(2);
        const int twenty = requests_of(20);
        QVERIFY2(two > 0 && two < 20, qPrintable(QString::number(two)));
        QCOMPARE(twenty, two);
    }

    // The printer width follows the chosen printer and its paper: a paper
    // the printer lacks leaves its own.
    void printer_width_follows_printer_and_paper_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<int>("paper_twips");
        QTest::newRow("A4 on the PDF queue") << Print_Server::Queue() << "9" << 11906;
        QTest::newRow("A3 on the PDF queue") << Print_Server::Queue() << "8" << 16838;
        QTest::newRow("Letter on the PDF queue") << Print_Server::Queue() << "1" << 12240;
        QTest::newRow("A3 on the Letter queue") << k_letter_queue << "8" << 12240;
    }
    void printer_width_follows_printer_and_paper()
    {
        QFETCH(QString, printer);
        QFETCH(QString, paper);
        QFETCH(int, paper_twips);
        // Another printer and paper first: the width is measured again.
        settings::setValue("Printer", "Printer", k_letter_queue);
        settings::setValue("Printer", "PaperS", "1");
        QVERIFY(qAbs(Printer_Width(nullptr) - (12240 - 2880)) <= 10);
        settings::setValue("Printer", "Printer", printer);
        settings::setValue("Printer", "PaperS", paper);
        // Papers are measured in whole points: within half a point.
        QVERIFY2(qAbs(Printer_Width(nullptr) - (paper_twips - 2880)) <= 10,
                 qPrintable(QString::number(Printer_Width(nullptr))));
        // And the report printer, once set up, decides.
        Printer_Setup(nullptr, 1);
        QCOMPARE(The_Printer().Printer_Name(), printer);
        QVERIFY(qAbs(Printer_Width(nullptr) - (paper_twips - 2880)) <= 10);
    }

    // The printer defaults ask the chosen queue: a paper its driver does not
    // offer is refused (its own paper is stored), a quality it has no
    // resolution for is refused with the program's message and stored as 0.
    void printer_defaults_ask_the_queue()
    {
        PrinterSetUp form;
        form.Form_Load();
        QVERIFY(form.ZelCombo1()->ListItems() >= 2);
        form.ZelCombo1()->Set_Text(k_letter_queue);
        form.ZelCombo2()->Set_Text("A3      - 297 x 420 mm");
        form.ZelCombo3()->Set_Text("Draft");
        Msg_Script::Queue({"4", "4"});
        form.ZelButton2_MouseUp();
        QCOMPARE(
            Asked_Texts(),
            (QStringList{"The printer Letter_Only does not take the paper size A3 - 297 x 420 mm",
                         "Your printer will not accept the Print Quality setting\r\n"
                         "Please set the Print Quality from the Control Panel"}));
        QCOMPARE(settings::value("Printer", "Printer"), k_letter_queue);
        QCOMPARE(settings::value("Printer", "PaperS"), QString("1"));
        QCOMPARE(settings::value("Printer", "Quality"), QString("0"));

        // What the queue offers is taken as chosen.
        Msg_Script::Reset();
        PrinterSetUp again;
        again.Form_Load();
        again.ZelCombo1()->Set_Text(Print_Server::Queue());
        again.ZelCombo2()->Set_Text("A3      - 297 x 420 mm");
        again.ZelCombo3()->Set_Text("High");
        again.ZelButton2_MouseUp();
        QVERIFY(Asked_Texts().isEmpty());
        QCOMPARE(settings::value("Printer", "PaperS"), QString("8"));
        QCOMPARE(settings::value("Printer", "Quality"), QString("-4"));
        QCOMPARE(G_Printer->Resolution(), 600);
    }

    // A queue that refuses jobs: the listing and the record sheet each tell
    // the user, with the print system's reason, and nothing is sent.
    void refused_jobs_are_told()
    {
        QCOMPARE(server_->Run("cupsreject", {"-r", "Out of paper", Print_Server::Queue()}), 0);
        // The queue takes jobs again however the checks end: the later tests
        // print on it.
        auto accepting =
            qScopeGuard([this] { server_->Run("cupsaccept", {Print_Server::Queue()}); });
        const int accepted = server_->Jobs_Accepted();
        const int before = int(server_->Output_Files().size());
        Preview listing;
        listing_of_pages(listing, 2);
        Msg_Script::Queue({"1", "2", "4"});
        listing.ZelButton2_MouseUp();
        QStringList told = Asked_Texts().mid(2);
        QCOMPARE(told.size(), 1);
        // The queue's own reason, not the library's generic refusal.
        QCOMPARE(told[0], QStringLiteral("The printer PDF_A4 did not take the job:\r\n"
                                         "It is not accepting jobs: Out of paper"));

        told = print_coin_sheet();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].endsWith("Out of paper"), qPrintable(told[0]));
        QCOMPARE(server_->Jobs_Accepted(), accepted);
        QCOMPARE(int(server_->Output_Files().size()), before);
        QVERIFY(!The_Printer().Job_Open());
    }

    // A 40-page print shows its progress and lets queued events run; Cancel
    // at page 3 ends it with no job in the queue and nothing said.
    void long_print_shows_progress_and_cancels()
    {
        Preview p;
        listing_of_pages(p, 40);
        const int accepted = server_->Jobs_Accepted();
        const int before = int(server_->Output_Files().size());
        QStringList shown;
        bool ran_while_printing = false;
        Modal_Driver driver;
        driver.Next<Print_Progress>([&](Print_Progress &w) {
            connect(&w, &Print_Progress::Page_Shown, &w, [&shown, &w](int page) {
                shown << w.Text();
                if (page == 3)
                    emit w.Cancel_Button()->MouseUp(1, 0, 0, 0);
            });
        });
        QTimer::singleShot(0, [&] { ran_while_printing = The_Printer().Job_Open(); });
        print_listing(p, 1, 40);
        QVERIFY(ran_while_printing);
        QVERIFY2(shown.contains("Printing page 3 of 40"), qPrintable(shown.join('|')));
        QVERIFY(!shown.contains("Printing page 4 of 40"));
        QVERIFY(The_Printer().Cancelled());
        QVERIFY(!The_Printer().Job_Open());
        QCOMPARE(Asked_Texts().size(), 2); // the range only
        QVERIFY(server_->Wait_Idle());
        QCOMPARE(server_->Jobs_Accepted(), accepted);
        QCOMPARE(int(server_->Output_Files().size()), before);
        // The next print runs whole.
        print_listing(p, 1, 1);
        QVERIFY(!server_->Job_Output(before).isEmpty());
    }

    // A key runs its command once whichever control has the focus: Ctrl+P
    // from the Print button (inside the bottom bar, under the form) sends one
    // job, Ctrl+Q closes the preview once.
    void keys_run_once_from_a_focused_child()
    {
        G_Report_Kind = QStringLiteral("Short_ADR");
        report_fixture::Fill_Listing_Table(10);
        Preview p;
        p.show();
        p.activateWindow();
        QWidget *child = p.ZelButton2;
        child->setFocus();
        QVERIFY(child->parentWidget() != &p);
        const int accepted = server_->Jobs_Accepted();
        Msg_Script::Queue({"1", "1"});
        QTest::keyClick(child, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(server_->Wait_Idle());
        QCOMPARE(server_->Jobs_Accepted(), accepted + 1);
        QCOMPARE(Asked_Texts().size(), 2); // one range asked

        struct Close_Count : QObject {
            int closes = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                closes += e->type() == QEvent::Close;
                return false;
            }
        } counted;
        p.installEventFilter(&counted);
        QTest::keyClick(child, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(counted.closes, 1);
        QVERIFY(!p.isVisible());
    }

    // Every job goes to the queue under the name of what it prints, with its
    // paper and copies, as the queue's own job attributes read back: a
    // report with the paper of the printer defaults, a photo and a tiled map
    // with what their print dialogs chose.
    void jobs_carry_their_names_paper_and_copies()
    {
        const auto last_job = [this]() -> Print_Server::Job {
            server_->Wait_Idle();
            const QList<Print_Server::Job> jobs = server_->Jobs();
            return jobs.isEmpty() ? Print_Server::Job{} : jobs.last();
        };
        // The queue's own name for US Letter (its driver calls it "AnsiA").
        const std::optional<Printer_Facts> facts = Printer_Facts_Of(Print_Server::Queue());
        QVERIFY(facts && facts->Paper(QPageSize(QPageSize::Letter)));
        const QString letter = facts->Paper(QPageSize(QPageSize::Letter))->size.key();
        QVERIFY(letter != facts->default_paper.key());

        // A report: the last report run names it; Letter from the defaults.
        settings::setValue("Printer", "PaperS", "1");
        Preview listing;
        listing_of_pages(listing, 1);
        print_listing(listing, 1, 1);
        Print_Server::Job job = last_job();
        QCOMPARE(job.name, QStringLiteral("Contacts"));
        QCOMPARE(job.queue, Print_Server::Queue());
        QCOMPARE(job.media, letter);
        QCOMPARE(job.copies, 1);
        const int report_job = job.id;

        // The printers' dialogs choose Letter and copies.
        int copies = 2;
        G_Stand_Ins.print_dialog = [&copies](QWidget *, QPrinter &printer) {
            printer.setPageSize(QPageSize(QPageSize::Letter));
            printer.setCopyCount(copies);
            return true;
        };

        // A photo, after that report.
        QImage photo(120, 80, QImage::Format_RGB32);
        photo.fill(QColor(20, 200, 60));
        G_Print_Pic = data_.filePath(QStringLiteral("harbour.png"));
        QVERIFY(photo.save(G_Print_Pic));
        {
            PhotoPrint2 form;
            QVERIFY(form.Form_Load());
            form.ZelCombo4()->Set_Text(Print_Server::Queue());
            form.ZelButton1_MouseUp();
        }
        job = last_job();
        QVERIFY(job.id > report_job);
        QCOMPARE(job.name, QStringLiteral("Photo harbour.png"));
        QCOMPARE(job.media, letter);
        QCOMPARE(job.copies, 2);
        const int photo_job = job.id;

        // A map in tiles.
        copies = 3;
        G_Pic_Dir = data_.path() + QStringLiteral("/pics/");
        QVERIFY(QDir().mkpath(G_Pic_Dir + QStringLiteral("M")));
        QImage map(400, 300, QImage::Format_RGB32);
        map.fill(QColor(40, 90, 200));
        QVERIFY(map.save(G_Pic_Dir + QStringLiteral("M/map.png")));
        Item_Rec rec;
        rec.Fields[8] = QStringLiteral("map.png");
        rec.Fields[10] = QStringLiteral("Old Town");
        G_Records = {rec};
        G_Rec_Last = 0;
        G_Cur_Rec = 0;
        G_Kind = QStringLiteral("M");
        {
            MapView view;
            view.Form_Load();
            Msg_Script::Queue({"4", "2", "3"});
            view.MBX3_MouseDown();
        }
        QCOMPARE(Asked_Texts().last(), QStringLiteral("Finished printing"));
        job = last_job();
        QVERIFY(job.id > photo_job);
        QCOMPARE(job.name, QStringLiteral("Map Old Town"));
        QCOMPARE(job.media, letter);
        QCOMPARE(job.copies, 3);
    }

    // A printer that went away between its choice and the job's end is named
    // as such.
    void a_printer_gone_is_named()
    {
        const QString gone = QStringLiteral("Gone_Soon");
        QVERIFY(server_->Add_Letter_Queue(gone));
        auto removed = qScopeGuard([&] { server_->Run("lpadmin", {"-x", gone}); });
        Refresh_Print_System();
        Page_Target &printer = The_Printer();
        Choose_Printer(printer, gone, QString());
        QVERIFY(printer.Facts().real);
        printer.Scale_Twips();
        printer.Print(QStringLiteral("A page for nobody"));
        QCOMPARE(server_->Run("lpadmin", {"-x", gone}), 0);
        Msg_Script::Queue({"4"});
        QVERIFY(!printer.EndDoc());
        QCOMPARE(Asked_Texts(), QStringList{"The printer Gone_Soon did not take the job:\r\n"
                                            "No printer of that name is installed."});
    }

    // A printer chosen in the printer defaults and deleted since, with other
    // queues installed: Print names it as not installed, and nothing is
    // printed on another queue or saved as a PDF. The job is refused as it
    // starts, not drawn in full first. The record sheet, which ends its own
    // job, is told the same.
    void a_chosen_printer_deleted_is_named()
    {
        const QString gone = QStringLiteral("Chosen_Gone");
        QVERIFY(server_->Add_Letter_Queue(gone));
        auto removed = qScopeGuard([&] { server_->Run("lpadmin", {"-x", gone}); });
        settings::setValue("Printer", "Printer", gone);
        Preview listing;
        listing_of_pages(listing, 30);
        QCOMPARE(The_Printer().Printer_Name(), gone);
        QCOMPARE(server_->Run("lpadmin", {"-x", gone}), 0);
        const int accepted = server_->Jobs_Accepted();
        const int before = int(server_->Output_Files().size());
        const QDir docs(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        const int saved = int(docs.entryList(QDir::Files).size());
        const QStringList told = {"The printer Chosen_Gone did not take the job:\r\n"
                                  "No printer of that name is installed."};
        const int shown_from = listing.Pic->Drawing_Calls();
        listing.Page_Image_MouseUp(Preview::Page_Command::Next);
        const int a_page = listing.Pic->Drawing_Calls() - shown_from;
        const int drawn_from = The_Printer().Drawing_Calls();
        Msg_Script::Queue({"1", "30", "4"});
        listing.ZelButton2_MouseUp();
        QCOMPARE(Asked_Texts().mid(2), told);
        const int drawn = The_Printer().Drawing_Calls() - drawn_from;
        QVERIFY2(drawn <= a_page * 3 / 2,
                 qPrintable(QStringLiteral("%1 drawing calls, a page %2").arg(drawn).arg(a_page)));

        QCOMPARE(print_coin_sheet(), told);

        QVERIFY(server_->Wait_Idle());
        QCOMPARE(server_->Jobs_Accepted(), accepted);
        QCOMPARE(int(server_->Output_Files().size()), before);
        QCOMPARE(int(docs.entryList(QDir::Files).size()), saved);
        QCOMPARE(The_Printer().Pages_Sent(), 0);
        QVERIFY(!The_Printer().Job_Open());
    }

    // The print system stopped during a run: the job's end says so in those
    // words, and so does the next print while it is stopped, which saves no
    // PDF in its place.
    void a_stopped_print_system_is_told()
    {
        auto running = qScopeGuard([this] { server_->Start_Daemon(); });
        Preview p;
        listing_of_pages(p, 3);
        const QDir docs(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        const int saved = int(docs.entryList(QDir::Files).size());
        Modal_Driver driver;
        driver.Next<Print_Progress>([&](Print_Progress &w) {
            connect(&w, &Print_Progress::Page_Shown, &w, [this](int) { server_->Stop_Daemon(); });
        });
        const QStringList told = {"The printer PDF_A4 did not take the job:\r\n"
                                  "The print system is not running."};
        Msg_Script::Queue({"1", "3", "4"});
        p.ZelButton2_MouseUp();
        QCOMPARE(Asked_Texts().mid(2), told);

        Msg_Script::Reset();
        Msg_Script::Queue({"1", "3", "4"});
        p.ZelButton2_MouseUp();
        QCOMPARE(Asked_Texts().mid(2), told);
        QCOMPARE(int(docs.entryList(QDir::Files).size()), saved);
        QCOMPARE(The_Printer().Pages_Sent(), 0);
        QVERIFY(server_->Start_Daemon());
    }

    // The print system stopped before anything was printed, no printer
    // chosen: Print says it is not running and saves no PDF in its place
    // (a PDF is for a machine without a print system, or one with no
    // printer), for a listing and an editor document alike.
    void a_stopped_print_system_refuses_with_no_printer_chosen()
    {
        auto running = qScopeGuard([this] { server_->Start_Daemon(); });
        server_->Stop_Daemon();
        const QDir docs(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        const int saved = int(docs.entryList(QDir::Files).size());
        const QStringList told = {"The job was not printed:\r\nThe print system is not running."};
        Preview p;
        listing_of_pages(p, 2);
        QVERIFY(Asked_Texts().isEmpty());
        print_listing(p, 1, 2);
        QCOMPARE(Asked_Texts().mid(2), told);
        QCOMPARE(int(docs.entryList(QDir::Files).size()), saved);
        QCOMPARE(The_Printer().Pages_Sent(), 0);
        QVERIFY(!The_Printer().Job_Open());

        Msg_Script::Reset();
        G_Kind = QStringLiteral("S");
        G_Edit_Wish = true;
        Editor editor;
        editor.Form_Load();
        Msg_Script::Queue({"4"});
        editor.F_Print();
        QCOMPARE(Asked_Texts(), told);
        QCOMPARE(int(docs.entryList(QDir::Files).size()), saved);
        QVERIFY(server_->Start_Daemon());
    }

    // Each job is named anew: a listing printed after a label sheet goes to
    // the queue under its own title, not the labels'.
    void a_job_after_a_label_sheet_has_its_own_name()
    {
        G_Kind = QStringLiteral("V");
        G_Records = {video(7, QStringLiteral("Harbour Lights"))};
        G_Rec_Last = 0;
        {
            Label_Print form;
            type_label_measures(form);
            form.Set_Range(7, 7);
            form.LabelPrint(G_Rec_Last);
        }
        G_Kind = QStringLiteral("ADR");
        Preview p;
        listing_of_pages(p, 1);
        print_listing(p, 1, 1);
        QVERIFY(server_->Wait_Idle());
        const QList<Print_Server::Job> jobs = server_->Jobs();
        QVERIFY(jobs.size() >= 2);
        QCOMPARE(jobs[jobs.size() - 2].name, QStringLiteral("Video Labels"));
        QCOMPARE(jobs.last().name, QStringLiteral("Contacts"));
    }

    // With no printer the report goes to the documents folder; a folder that
    // takes no file is a failure told with its reason, never "saved".
    void unwritable_documents_folder()
    {
        G_Stand_Ins.printer_names = [] { return QStringList(); };
        const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QDir().mkpath(docs));
        Preview p;
        listing_of_pages(p, 1);
        {
            Read_Only_Folder locked(docs);
            if (!locked.ok())
                QSKIP("the documents folder cannot be made read-only here");
            Msg_Script::Queue({"1", "1", "4"});
            p.ZelButton2_MouseUp();
        }
        const QStringList told = Asked_Texts().mid(2);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].startsWith("The report could not be saved as " +
                                    QDir::toNativeSeparators(docs)),
                 qPrintable(told[0]));
        QVERIFY(QDir(docs).entryList(QDir::Files).isEmpty());

        // Writable again: saved, and said so.
        Msg_Script::Reset();
        Msg_Script::Queue({"1", "1", "4"});
        p.ZelButton2_MouseUp();
        const QStringList saved = Asked_Texts().mid(2);
        QCOMPARE(saved.size(), 1);
        QVERIFY(saved[0].startsWith("No printer is installed.\r\nThe report is saved as "));
        QCOMPARE(QDir(docs).entryList(QDir::Files).size(), 1);
    }
};

TAVRO_TEST_MAIN(Tst_Real_Printing)
#include "tst_real_printing.moc"
