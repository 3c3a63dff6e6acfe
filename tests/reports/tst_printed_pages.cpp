// The pages printed are the pages the preview shows, row for row, for every
// report kind: a range of pages is looked at in the preview and printed
// through a real print queue (a private cupsd with a PDF printer,
// support/print_server.h) or to the PDF of no printer, and each printed page
// read back with pdftotext holds the words the preview drew on that page.
// After the print the preview still shows its page under its caption.

#include "kinds_fixture.h"
#include "report_fixture.h"
#include "pdf_text.h"
#include "print_server.h"
#include "test_env.h"

#include "controls/zel_label.h"
#include "dressing/messages.h"
#include "platform/page_target.h"
#include "platform/rich_text_box.h"
#include "platform/settings.h"
#include "reports/preview.h"
#include "shell/m_help.h"
#include "shell/print_system.h"
#include "store/item_rec.h"
#include "store/state/cal_state.h"
#include "store/state/dressing_state.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "wiring.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// The words of a page as the preview's canvas drew them (recorded since its
// page was cleared), and of a printed page as pdftotext reads them; both
// sorted, so that they compare whatever order the page is read in.
QStringList sorted_words(QString text)
{
    // A ligature the queue's PostScript step leaves without its letters
    // ("Certi?ed") compares as one mark on either side.
    static const QRegularExpression ligatures(
        QStringLiteral("ffi|ffl|ff|fi|fl|[^\\x{20}-\\x{7E}\\x{A0}-\\x{FF}\\s]"));
    text.replace(ligatures, QStringLiteral("?"));
    QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    words.sort();
    return words;
}

// The letters of words, sorted: pdftotext may join two words a narrow blank
// apart ("I J"), so pages are compared letter for letter.
QString letters(const QStringList &words)
{
    QString all = words.join(QString());
    std::sort(all.begin(), all.end());
    return all;
}

// The words of `a` that `b` lacks (counted), for a failure's message.
QString words_missing(QStringList a, const QStringList &b)
{
    for (const QString &w : b)
        a.removeOne(w);
    return a.join(QLatin1Char(' '));
}

QStringList canvas_words(const Page_Target &canvas)
{
    QString text;
    for (const Page_Drawn &d : canvas.Recorded())
        if (d.what == Page_Drawn::What::Text || d.what == Page_Drawn::What::Rich_Text)
            text += QLatin1Char(' ') + d.text;
    return sorted_words(text);
}

// One stamp of the listings that print a record a page or seven: every text
// slot names its record and itself ("S4 f7").
Item_Rec named_stamp(int n)
{
    Item_Rec r;
    for (int i = 0; i <= 50; ++i)
        r.Fields[size_t(i)] = QStringLiteral("S%1 f%2").arg(n).arg(i);
    r.Fields[8].clear(); // no picture
    r.Live() = -1;
    return r;
}

// A table whose cells wrap to one, two or three lines, row by row: the
// second and third columns grow by a word a row, so the rows of a page
// depend on every measure of the text.
void fill_wrapping_table(int rows)
{
    report_fixture::Fill_Listing_Table(rows);
    const QStringList words = {"harbour", "lights", "at",  "dusk", "over", "the",
                               "old",     "quay",   "and", "its",  "boats"};
    for (int r = 0; r < rows; ++r) {
        QStringList cell;
        for (int w = 0; w <= r % 17; ++w)
            cell << words[w % words.size()];
        G_Table(r, 2) = cell.join(QLatin1Char(' '));
        G_Table(r, 3) =
            QStringLiteral("keep %1 ").arg(r) + cell.mid(0, r % 9).join(QLatin1Char(' '));
    }
}

} // namespace

class Tst_Printed_Pages : public QObject {
    Q_OBJECT

    std::unique_ptr<Print_Server> server_;
    QTemporaryDir data_;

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
        if (!server_)
            server_ = std::make_unique<Print_Server>();
        TAVRO_NEEDS_SERVICE(server_->ok(), server_->reason());
    }
    void cleanup() { Msg_Script::Reset(); }

    // The pages printed are the pages the preview shows, row for row: for
    // each report kind the preview's pages first to last (as Go To shows
    // them) and the same pages printed through the queue hold the same words.
    // Kinds that print every page print from 1 to the last.
    void printed_pages_are_the_pages_shown_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");            // 0: the last page
        QTest::addColumn<QStringList>("answers"); // before the range
        QTest::addColumn<bool>("with_printer");
        QTest::newRow("Accounts") << "Accounts" << 10 << 12 << QStringList() << true;
        QTest::newRow("Accounts, PDF of no printer")
            << "Accounts" << 10 << 12 << QStringList() << false;
        QTest::newRow("Loans") << "Loans" << 2 << 3 << QStringList() << true;
        QTest::newRow("Short_ADR") << "Short_ADR" << 6 << 8 << QStringList() << true;
        QTest::newRow("Video") << "Video" << 5 << 7 << QStringList() << true;
        QTest::newRow("Music") << "Music" << 3 << 4 << QStringList() << true;
        QTest::newRow("Review") << "Review" << 2 << 3 << QStringList() << true;
        QTest::newRow("LongList") << "LongList" << 2 << 3 << QStringList() << true;
        QTest::newRow("Gallery") << "Gallery" << 1 << 2 << QStringList{"3"} << true;
        QTest::newRow("Apps") << "Apps" << 1 << 0 << QStringList() << true;
        QTest::newRow("Summs") << "Summs" << 1 << 0 << QStringList() << true;
        QTest::newRow("Individual") << "Individual" << 1 << 0 << QStringList() << true;
        QTest::newRow("Notes") << "Notes" << 1 << 0 << QStringList() << true;
        QTest::newRow("Help") << "Help" << 1 << 0 << QStringList() << true;
    }
    void printed_pages_are_the_pages_shown()
    {
        QFETCH(QString, kind);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QStringList, answers);
        QFETCH(bool, with_printer);
        if (!with_printer)
            G_Stand_Ins.printer_names = [] { return QStringList(); };
        G_Report_Kind = kind;
        G_Kind = QStringLiteral("S");
        M_Help help; // the help topic's viewer
        if (kind == QLatin1String("Accounts") || kind == QLatin1String("Loans")) {
            report_fixture::Fill_Listing_Table(kind == QLatin1String("Accounts") ? 600 : 120);
        } else if (kind == QLatin1String("Short_ADR")) {
            fill_wrapping_table(300);
        } else if (kind == QLatin1String("Video") || kind == QLatin1String("Music")) {
            G_Kind = QStringLiteral("V");
            fill_wrapping_table(kind == QLatin1String("Video") ? 300 : 150);
        } else if (kind == QLatin1String("Review") || kind == QLatin1String("LongList")) {
            G_Sel.clear();
            for (int n = 0; n < 24; ++n)
                G_Sel << named_stamp(n);
            G_Sel_Last = int(G_Sel.size()) - 1;
        } else if (kind == QLatin1String("Gallery")) {
            kinds_fixture::Write_All(data_.path());
            kinds_fixture::Load_Kind(QStringLiteral("V"));
        } else if (kind == QLatin1String("Apps")) {
            G_Cal_Day_Rows.clear();
            for (int r = 1; r <= 48; ++r)
                G_Cal_Day_Rows << QStringList{QStringLiteral("slot%1").arg(r),
                                              QStringLiteral("Appointment A%1").arg(r),
                                              QStringLiteral("Reminder M%1").arg(r)};
            G_Report_Sub = QStringLiteral("For : 01-Mar-2024");
        } else if (kind == QLatin1String("Summs")) {
            G_Sum_Held = 7;
            G_Sum_Bought = 12;
            G_Sum_Sold = 5;
        } else if (kind == QLatin1String("Individual")) {
            kinds_fixture::Write_All(data_.path());
            kinds_fixture::Load_Kind(QStringLiteral("S"));
        } else if (kind == QLatin1String("Notes")) {
            G_Cal_Notes = QStringList(27);
            QStringList lines;
            for (int i = 1; i <= 150; ++i)
                lines << QStringLiteral("Note line N%1 of the day").arg(i);
            G_Cal_Notes[24] = lines.join(QStringLiteral("\r\n"));
        } else if (kind == QLatin1String("Help")) {
            QStringList lines;
            for (int i = 1; i <= 200; ++i)
                lines << QStringLiteral("Help line H%1 on printing").arg(i);
            help.RichTextBox1->setText(lines.join(QStringLiteral("\r\n")));
            help.RichTextBox1->setRightMargin(Printer_Width(nullptr));
        }

        Preview p;
        p.Pic->Set_Recording(true);
        p.show();
        const int pages = G_Pages;
        if (last == 0)
            last = pages;
        QVERIFY2(pages >= last, qPrintable(QString::number(pages)));
        // The preview's pages, each as Go To shows it.
        QList<QStringList> shown;
        for (int page = first; page <= last; ++page) {
            if (page != G_Page) {
                Msg_Script::Queue({QString::number(page)});
                p.Page_Image_MouseUp(Preview::Page_Command::Go_To);
            }
            QCOMPARE(G_Page, page);
            shown << canvas_words(*p.Pic);
            QVERIFY(!shown.last().isEmpty());
        }
        // Page 1 on show while the range prints.
        if (G_Page != 1)
            p.Page_Image_MouseUp(Preview::Page_Command::First);
        const QString caption = p.ZelLabel1->Caption();
        const QImage on_show = p.Pic->Image();
        QVERIFY2(caption.endsWith(QStringLiteral("Page 1 of %1").arg(pages)), qPrintable(caption));

        Msg_Script::Reset();
        static const QStringList every_page = {"Apps", "Summs", "Individual", "Notes", "Help"};
        const bool asks_range = !every_page.contains(kind);
        QStringList script = answers;
        if (asks_range)
            script << QString::number(first) << QString::number(last);
        QStringList printed;
        if (with_printer) {
            const int before = int(server_->Output_Files().size());
            Msg_Script::Queue(script);
            p.ZelButton2_MouseUp();
            const QString out = server_->Job_Output(before);
            QVERIFY2(!out.isEmpty(), "the queue wrote no PDF");
            printed = Pdf_Pages_Text(out);
        } else {
            const QString pdf = data_.filePath(kind + QStringLiteral(".pdf"));
            printed = Print_And_Read_Back(pdf, [&] {
                Msg_Script::Queue(script);
                p.ZelButton2_MouseUp();
            });
            VERIFY_PDF_READ(printed, pdf);
        }
        QCOMPARE(int(printed.size()), last - first + 1);
        for (int i = 0; i < printed.size(); ++i) {
            QStringList paper = sorted_words(printed[i]);
            // The queue's PostScript step makes a picture of the header's
            // see-through emblem and of the words under it ("Tavro
            // Presents"): what is left of those words is not compared.
            if (with_printer) {
                const QString presents = G_Prog_Name + QStringLiteral(" Presents");
                const auto under_emblem = [&](const QString &w) { return presents.contains(w); };
                paper.removeIf(under_emblem);
                shown[i].removeIf(under_emblem);
            }
            QVERIFY2(letters(paper) == letters(shown[i]),
                     qPrintable(QStringLiteral("page %1: paper only %2; "
                                               "preview only %3")
                                    .arg(first + i)
                                    .arg(words_missing(paper, shown[i]))
                                    .arg(words_missing(shown[i], paper))));
        }
        // The status line still names the page on show, and that page shows.
        // The help topic alone shows its last page after printing.
        QCOMPARE(G_Pages, pages);
        if (kind == QLatin1String("Help")) {
            QCOMPARE(G_Page, pages);
            QVERIFY(p.ZelLabel1->Caption().endsWith(QStringLiteral("Page %1 of %1").arg(pages)));
            QCOMPARE(canvas_words(*p.Pic), shown.last());
        } else {
            QCOMPARE(G_Page, 1);
            QCOMPARE(p.ZelLabel1->Caption(), caption);
            QVERIFY(p.Pic->Image() == on_show);
        }
        if (kind == QLatin1String("Accounts") && with_printer)
            QVERIFY(
                p.grab().save(Test_Env::renderings_dir() + "/preview_accounts_after_print.png"));
    }
};

TAVRO_TEST_MAIN(Tst_Printed_Pages)
#include "tst_printed_pages.moc"
