// The video label sheets: the measures file, the check of the eight boxes,
// the Print button's questions and the labels on the report printer, read
// back from the PDF it writes.

#include "dressing_checks.h"
#include "modal_driver.h"
#include "pdf_text.h"
#include "rendering_checks.h"
#include "test_env.h"
#include "test_files.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "dressing/messages.h"
#include "platform/twips.h"
#include "platform/page_target.h"
#include "printtools/label_print.h"
#include "store/item_rec.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/store_state.h"
#include "wiring.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

constexpr double k_pt_per_mm = 72 / 25.4;

Item_Rec video(int number, const QString &title, bool live = true)
{
    Item_Rec r;
    r.Live() = live ? -1 : 0;
    r.Video_No() = number;
    r.Fields[7] = title;
    return r;
}

void open_videos(const QList<Item_Rec> &recs)
{
    G_Kind = "V";
    G_Records = recs;
    G_Rec_Last = int(recs.size()) - 1;
}

void type_measures(Label_Print &form, const QStringList &texts)
{
    for (int i = 0; i < 8; ++i)
        form.Text1(i)->setText(texts[i]);
}

struct Word {
    QString text;
    double x, y; // top left, points
};

// The words of a PDF page with their boxes, and the page's size.
QList<Word> bbox_words(const QString &pdf, int page, QSizeF *page_size)
{
    QProcess p;
    p.setChildProcessModifier(End_With_Test());
    p.start("pdftotext",
            {"-bbox", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    if (!p.waitForFinished(60000))
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpression size_re(R"re(<page width="([\d.]+)" height="([\d.]+)")re");
    const auto m = size_re.match(html);
    if (m.hasMatch())
        *page_size = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    QList<Word> words;
    const QRegularExpression word_re(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re");
    for (auto it = word_re.globalMatch(html); it.hasNext();) {
        const auto w = it.next();
        words << Word{w.captured(3), w.captured(1).toDouble(), w.captured(2).toDouble()};
    }
    return words;
}

QStringList words_of(const QString &page)
{
    return page.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

} // namespace

class Tst_Label_Print : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    QString pdf() const { return dir->path() + "/labels.pdf"; }

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Wire_Program();
        // No printer: the pages go to the test's PDF, whatever the machine has.
        G_Stand_Ins.printer_names = [] { return QStringList(); };
        dir = std::make_unique<QTemporaryDir>();
        G_Data_Dir = dir->path() + "/";
        Msg_Script::Reset();
    }
    void cleanup()
    {
        Msg_Script::Reset();
        QLocale::setDefault(QLocale::c());
    }

    // Numbers 1 to 25 on sheets of 3 by 8: 24 labels on the first page, the
    // 25th on a second; each label carries the titles of the videos with its
    // number, two to a line, and number 4 stands where its row puts it.
    void sheets_of_labels()
    {
        open_videos({video(12, "Alpha Twelve"), video(4, "Four Title"), video(12, "Beta Twelve"),
                     video(4, "Gone Away", false), video(12, "Gamma Twelve"),
                     video(25, "Last Label")});
        Label_Print form;
        form.Form_Load();
        // Three labels of 60 mm fit across the page.
        const double m[8] = {5, 10, 3, 0, 3, 8, 60, 33};
        type_measures(form, {"5", "10", "3", "0", "3", "8", "60", "33"});
        form.Set_Range(1, 25);
        const QStringList pages = Print_And_Read_Back(pdf(), [&] { form.LabelPrint(G_Rec_Last); });
        QCOMPARE(pages.size(), 2);
        const QStringList first = words_of(pages[0]), second = words_of(pages[1]);
        for (int n = 1; n <= 24; ++n)
            QVERIFY2(first.contains(QString::number(n)), qPrintable(QString::number(n)));
        QVERIFY(!first.contains("25"));
        QVERIFY(second.contains("25") && second.contains("Last") && !second.contains("24"));
        // The first two videos numbered 12 share a line; the third starts the next.
        const QStringList lines = pages[0].split('\n');
        int alpha = -1, gamma = -1;
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].contains("Alpha Twelve"))
                alpha = i;
            if (lines[i].contains("Gamma Twelve"))
                gamma = i;
        }
        QVERIFY(alpha >= 0 && gamma > alpha);
        QVERIFY(lines[alpha].contains("Beta Twelve"));
        QVERIFY(lines[alpha].indexOf("Alpha") < lines[alpha].indexOf("Beta"));
        QVERIFY(first.contains("Four") && !first.contains("Gone"));

        // Number 4: row 2, column 1, in millimetres from the printable area's
        // corner (centred on the paper), after the blank that stands for its sign.
        QSizeF paper;
        const QList<Word> words = bbox_words(pdf(), 1, &paper);
        QVERIFY(!paper.isEmpty());
        const double off_x = (paper.width() - G_Page_W / 20.0) / 2;
        const double off_y = (paper.height() - G_Page_H / 20.0) / 2;
        QFont number_font("Arial");
        number_font.setPointSizeF(32);
        number_font.setBold(true);
        QImage points(1, 1, QImage::Format_RGB32);
        points.setDotsPerMeterX(qRound(72 / 0.0254));
        points.setDotsPerMeterY(qRound(72 / 0.0254));
        const double blank = QFontMetricsF(number_font, &points).horizontalAdvance(' ');
        const auto four =
            std::find_if(words.begin(), words.end(), [](const Word &w) { return w.text == "4"; });
        QVERIFY(four != words.end());
        QVERIFY2(qAbs(four->x - (off_x + (m[0] + 7) * k_pt_per_mm + blank)) < 1.5,
                 qPrintable(QString::number(four->x)));
        QVERIFY2(qAbs(four->y - (off_y + (m[1] + m[7] + m[3] + 1) * k_pt_per_mm)) < 1.5,
                 qPrintable(QString::number(four->y)));

        // A person looks at the first sheet: red numbers in orange boxes.
        const QString png = Test_Env::renderings_dir() + "/label_sheet";
        QProcess::execute("pdftoppm",
                          {"-r", "60", "-f", "1", "-l", "1", "-singlefile", "-png", pdf(), png});
        const QImage sheet(png + ".png");
        QVERIFY(!sheet.isNull());
        QVERIFY(Pixels_Near(sheet, sheet.rect(), QColor(255, 0, 0), 60) > 200);
        QVERIFY(Pixels_Near(sheet, sheet.rect(), QColor(192, 64, 0), 40) > 200);
    }

    // With no printer the labels go to a PDF in the documents folder named
    // after them, not after the last report run.
    void labels_without_a_printer_are_saved_under_their_own_name()
    {
        open_videos({video(5, "Five")});
        G_Stand_Ins.printer_names = [] { return QStringList(); };
        G_Stand_Ins.print_pdf_file.clear();
        G_Report_Title = "The Music Listing";
        Label_Print form;
        form.Form_Load();
        type_measures(form, {"10", "15", "3", "0", "3", "8", "148", "34"});
        form.Set_Range(5, 5);
        Msg_Script::Queue({"4"});
        form.LabelPrint(G_Rec_Last);
        const QString prefix = "No printer is installed.\r\nThe report is saved as ";
        QCOMPARE(Asked_Texts().size(), 1);
        QVERIFY(Asked_Texts()[0].startsWith(prefix));
        const QFileInfo saved(Asked_Texts()[0].mid(prefix.size()));
        QVERIFY2(saved.fileName().startsWith("Video Labels "), qPrintable(saved.fileName()));
        QCOMPARE(saved.absolutePath(),
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        const QStringList pages = Pdf_Pages_Text(saved.filePath());
        QCOMPARE(pages.size(), 1);
        QVERIFY(words_of(pages[0]).contains("Five"));
        QVERIFY(QFile::remove(saved.filePath()));
    }

    // The Print button asks for the first and the last number; a last 0 or
    // one below the first prints nothing; the form closes either way.
    void print_button_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("pages");
        QTest::newRow("one label") << QStringList{"5", "5"} << 1;
        QTest::newRow("last 0") << QStringList{"0", "0"} << 0;
        QTest::newRow("last below first") << QStringList{"7", "3"} << 0;
        QTest::newRow("typed with words") << QStringList{"3 to go", "4th"} << 1;
    }
    void print_button()
    {
        QFETCH(QStringList, answers);
        QFETCH(int, pages);
        open_videos({video(5, "Five")});
        Label_Print form;
        form.Form_Load();
        type_measures(form, {"10", "15", "3", "0", "3", "8", "148", "34"});
        Msg_Script::Queue(answers);
        const QStringList read = Print_And_Read_Back(pdf(), [&] { form.MBX1_MouseUp(0); });
        QCOMPARE(read.size(), pages);
        QCOMPARE(Asked_Texts(), (QStringList{"Enter the first Video No to print",
                                             "Enter the last Video No to print"}));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        if (pages)
            QVERIFY(words_of(read[0]).contains(answers[0].left(1)));
    }

    // A box that is empty, not a number, or a sheet without a whole label is
    // refused with "Invalid Value" on that box, and the file keeps its content.
    void refused_measures_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << 0 << "";
        QTest::newRow("letters") << 2 << "abc";
        QTest::newRow("across 0") << 4 << "0";
        QTest::newRow("across below one") << 4 << "0.6";
        QTest::newRow("down rounds to 0") << 5 << "0.4";
        QTest::newRow("width 0") << 6 << "0";
        QTest::newRow("height below 0") << 7 << "-2";
    }
    void refused_measures()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        const QByteArray before =
            "\"1\"\r\n\"2\"\r\n\"3\"\r\n\"4\"\r\n\"5\"\r\n\"6\"\r\n\"7\"\r\n\"8\"\r\n";
        QFile file(G_Data_Dir + "Labels.ZEL");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
        file.close();
        Label_Print form;
        form.Form_Load();
        type_measures(form, {"10", "15", "3", "0", "3", "8", "148", "34"});
        form.Text1(box)->setText(text);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        form.MBX1(1)->setFocus();
        Msg_Script::Queue({"4"});
        QVERIFY(!form.Validate());
        QCOMPARE(Asked_Texts(), QStringList{"Invalid Value"});
        QCOMPARE(form.focusWidget(), form.Text1(box));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    // The measures go to "Labels.ZEL" as eight quoted lines, byte for byte as
    // typed, and come back at the next load whatever the file name's case; a
    // short file fills the rest with its last value.
    void measures_file()
    {
        {
            Label_Print form;
            form.Form_Load();
            type_measures(form, {"10", "15", "3", "0", "2", "8", "148", "34"});
            QVERIFY(form.Validate());
        }
        QCOMPARE(QDir(G_Data_Dir).entryList(QDir::Files), QStringList{"Labels.ZEL"});
        QFile file(G_Data_Dir + "Labels.ZEL");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(
            file.readAll(),
            QByteArray(
                "\"10\"\r\n\"15\"\r\n\"3\"\r\n\"0\"\r\n\"2\"\r\n\"8\"\r\n\"148\"\r\n\"34\"\r\n"));
        file.close();
        {
            Label_Print form;
            form.Form_Load();
            QStringList shown;
            for (int i = 0; i < 8; ++i)
                shown << form.Text1(i)->text();
            QCOMPARE(shown, (QStringList{"10", "15", "3", "0", "2", "8", "148", "34"}));
        }
        QVERIFY(QFile::remove(G_Data_Dir + "Labels.ZEL"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\"12.5\",\"7\"\r\n");
        file.close();
        Label_Print form;
        form.Form_Load();
        QCOMPARE(form.Text1(0)->text(), QString("12.5"));
        QCOMPARE(form.Text1(7)->text(), QString("7"));
    }

    // A pipe in place of the measures file: the form loads at once with
    // empty boxes instead of waiting for a writer that never comes.
    void a_pipe_as_the_measures_file()
    {
        QCOMPARE(mkfifo(QFile::encodeName(G_Data_Dir + "Labels.zel").constData(), 0600), 0);
        Label_Print form;
        form.Form_Load();
        for (int i = 0; i < 8; ++i)
            QCOMPARE(form.Text1(i)->text(), QString());
    }

    // A German user types a decimal comma: it is read as a number and kept
    // in the file as typed; a decimal point still reads.
    void decimal_comma()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        double v = 0;
        QVERIFY(Label_Print::Read_Measure("12,5", &v));
        QCOMPARE(v, 12.5);
        QVERIFY(Label_Print::Read_Measure("12.5", &v));
        QCOMPARE(v, 12.5);
        Label_Print form;
        type_measures(form, {"12,5", "15", "3", "0", "2", "8", "148,5", "34"});
        QVERIFY(form.Validate());
        QFile file(G_Data_Dir + "Labels.ZEL");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("\"12,5\"\r\n"));
    }

    // Leaving the width box below 140 mm warns; the value stays.
    void width_warning_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<bool>("warned");
        QTest::newRow("139") << "139" << true;
        QTest::newRow("140") << "140" << false;
        QTest::newRow("letters") << "wide" << true;
    }
    void width_warning()
    {
        QFETCH(QString, width);
        QFETCH(bool, warned);
        Label_Print form;
        form.Text1(6)->setText(width);
        Msg_Script::Queue({"4"});
        form.Text1_LostFocus(6);
        form.Text1_LostFocus(5);
        QCOMPARE(Asked_Texts(),
                 warned ? QStringList{"Incorrect Video Label - must be at least 140 mm long"}
                        : QStringList{});
        QCOMPARE(form.Text1(6)->text(), width);
    }

    // The last number sets the number field (four, five or six digits) and
    // how much of each title shows in the left and right column.
    void field_widths_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<int>("left_chars");
        QTest::addColumn<int>("right_chars");
        QTest::newRow("999") << 999 << "0000" << 40 << 35;
        QTest::newRow("1000") << 1000 << "00000" << 35 << 40;
        QTest::newRow("10000") << 10000 << "000000" << 35 << 40;
    }
    void field_widths()
    {
        QFETCH(int, number);
        QFETCH(QString, digits);
        QFETCH(int, left_chars);
        QFETCH(int, right_chars);
        const QString title = QString("abcdefghij").repeated(5);
        open_videos({video(number, "L" + title), video(number, "R" + title)});
        G_Stand_Ins.print_pdf_file = pdf();
        Label_Print form;
        type_measures(form, {"10", "15", "3", "0", "3", "8", "148", "34"});
        form.Set_Range(number, number);
        G_Handovers.printer_setup(nullptr, 1);
        G_Printer->Set_Recording(true);
        form.LabelPrint(G_Rec_Last);
        QList<Page_Drawn> titles;
        for (const Page_Drawn &d : G_Printer->Recorded())
            if (d.what == Page_Drawn::What::Text && d.font_size == 8)
                titles << d;
        QCOMPARE(titles.size(), 2);
        QCOMPARE(titles[0].text, ("L" + title).left(left_chars));
        QCOMPARE(titles[1].text, ("R" + title).left(right_chars));
        G_Printer->Set_FontSize(32);
        G_Printer->Set_FontBold(true);
        const double field = G_Printer->TextWidth(digits);
        QVERIFY(qAbs(titles[0].x - (10 + 7 + field)) < 0.01);
        QVERIFY(qAbs(titles[1].x - (titles[0].x + (10 + 7 + 148 - titles[0].x) / 2)) < 0.01);
        QCOMPARE(titles[0].y, titles[1].y);
    }

    // Ctrl+C closes without printing; F1 and F4 name the help topic and the
    // shortcut page. The form as a person sees it.
    void keys_and_rendering()
    {
        G_Handovers.help = {};
        G_Handovers.keys = {};
        Label_Print form;
        form.Form_Load();
        type_measures(form, {"10", "15", "3", "0", "3", "8", "148", "34"});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::keyClick(form.Text1(0), Qt::Key_F1);
        QTest::keyClick(form.Text1(0), Qt::Key_F4);
        QCOMPARE(G_Help_Topic, 30);
        QCOMPARE(G_Keys_Page, 23);
        QVERIFY(Title_Shown(&form, Twips_To_Pixels(2000)));
        const QImage shot = form.grab().toImage();
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/label_print.png"));
        const QString fault = Emblem_Fault(&form, shot);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The red hint under the boxes.
        QVERIFY(Pixels_Near(shot, Rect_In(&form, form.ZelLabel1(8)), QColor(255, 0, 0), 80) > 20);
        QTest::keyClick(form.Text1(0), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(pdf()));
    }
};

TAVRO_TEST_MAIN(Tst_Label_Print)
#include "tst_label_print.moc"
