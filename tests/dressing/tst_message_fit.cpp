// The message box shows the whole of its message: long folder paths, many
// lines and the question at the end are neither cut off at the bottom nor run
// past the sides. The box grows instead, and its buttons stay below the text.
// Checked on the design screen and, in a child run, on a 1920 by 1080 screen.

#include "modal_driver.h"
#include "rendering_checks.h"
#include "child_process.h"
#include "test_env.h"
#include "test_files.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "dressing/dialog.h"
#include "dressing/messages.h"
#include "dressing/res.h"
#include "dressing/way_out.h"
#include "platform/twips.h"
#include "shell/damaged_file.h"
#include "store/damaged_files.h"
#include "store/item_rec.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTextOption>

namespace {

const char *const k_child_env = "TAVRO_MESSAGE_FIT_CHILD";

// A home folder such as a long user name on a network share gives.
QString long_home()
{
    return QDir::homePath() + "/srv/homes/department-of-philately-and-numismatics/"
                              "margaret-elizabeth-fotheringham-worthington-smythe";
}

// What the message needs at the label's caption width, laid out as a label
// lays out a long word: broken where it must be rather than cut off.
QRectF needed(const ZelLabel &label, const QRect &caption, const QString &text)
{
    QImage surface(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&surface);
    p.setFont(label.Font());
    QTextOption option(Qt::AlignHCenter | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return p.boundingRect(QRectF(0, 0, caption.width(), 1e6), text, option);
}

QRect pixels(const QRectF &twips)
{
    return QRect(Twips_To_Pixels(twips.left()), Twips_To_Pixels(twips.top()),
                 Twips_To_Pixels(twips.width()), Twips_To_Pixels(twips.height()));
}

} // namespace

class Tst_Message_Fit : public QObject {
    Q_OBJECT

    // The box as it is up, checked: the whole message inside the label's
    // caption area, the label inside the box, the buttons below the label,
    // the box on the screen.
    void check_box(Dialog &box, const QString &message, const QString &png)
    {
        ZelLabel *label = box.ZelLabel1;
        QVERIFY(label->Shown_Text().endsWith(message));
        const QRect caption = pixels(label->Caption_Rect());
        const QRectF need = needed(*label, caption, label->Shown_Text());
        QVERIFY2(need.height() <= caption.height() && need.width() <= caption.width(),
                 qPrintable(QStringLiteral("%1 x %2 needed in %3 x %4")
                                .arg(need.width())
                                .arg(need.height())
                                .arg(caption.width())
                                .arg(caption.height())));
        QVERIFY(box.rect().contains(label->geometry()));
        for (ZelButton *b : box.MBX1) {
            if (!b->isVisible())
                continue;
            QVERIFY(b->geometry().top() >= label->geometry().bottom());
            QVERIFY(box.rect().contains(b->geometry()));
        }
        QVERIFY(box.screen()->geometry().contains(box.geometry()));

        // The rendering: the text's ink keeps clear of the label's edges, so
        // no line is cut off below, and it runs down as far as the lines the
        // whole message needs, so no word ran out at the sides instead.
        const QImage shot = box.grab().toImage();
        QVERIFY(shot.save(QDir(Test_Env::renderings_dir()).filePath(png)));
        const QRect area = label->geometry();
        const Ink ink = Find_Ink(shot, area, [](QRgb p) { return qGray(p) < 80; });
        // A short message's blank first line carries no ink.
        QString inked = label->Shown_Text();
        while (inked.startsWith("\r\n"))
            inked.remove(0, 2);
        const double inked_height = needed(*label, caption, inked).height();
        const double line = QFontMetricsF(label->Font()).lineSpacing();
        QVERIFY2(ink.bounds.height() > inked_height - 0.75 * line,
                 qPrintable(QStringLiteral("ink %1 high, %2 needed")
                                .arg(ink.bounds.height())
                                .arg(inked_height)));
        const QRect inner = area.adjusted(1, 1, -2, -2);
        QVERIFY2(inner.contains(ink.bounds),
                 qPrintable(QStringLiteral("ink %1,%2 %3x%4 in %5,%6 %7x%8")
                                .arg(ink.bounds.x())
                                .arg(ink.bounds.y())
                                .arg(ink.bounds.width())
                                .arg(ink.bounds.height())
                                .arg(area.x())
                                .arg(area.y())
                                .arg(area.width())
                                .arg(area.height())));
    }

    QString screen_name() const
    {
        const QSize s = QGuiApplication::primaryScreen()->size();
        return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
    }

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        // The screen's own factors: scaled on any screen but the design one.
        QVERIFY(Get_ScreenInfo());
    }
    void cleanup() { Unload_Dialog(); }

    void whole_text_is_shown_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("png");
        const QString data = long_home() + "/.local/share/Tavro5/data/";
        QTest::newRow("close without saving")
            << "The file\r\n" + data +
                   "Stamps.zel\r\nis left as it is, so the records on screen cannot be "
                   "saved.\r\nClose without saving them ?"
            << 3 << "message_close_without_saving";
        QTest::newRow("the way out of a failed save")
            << "The records could not be saved:\r\n" + data +
                   "Stamps.zel could not be written (write): No space left on device\r\n" +
                   k_close_without_saving
            << 3 << "message_way_out";
        QTest::newRow("another collection open")
            << "The Stamp Vantrel is open.\r\nClose it to open another collection ?" << 3
            << "message_another_collection";
        QTest::newRow("a folder another copy holds")
            << "The folder\r\n" + long_home() +
                   "/shared/data/\r\nis the data folder of another running copy of the "
                   "program.\r\nThe data folder stays\r\n" +
                   data
            << 1 << "message_folder_held";
        QTest::newRow("the backup's reason")
            << "The backup folder\r\n" + data + "back/\r\nlies inside a folder it would copy:\r\n" +
                   data + "\r\nPlease choose another backup folder"
            << 1 << "message_backup_reason";
        QTest::newRow("one long word")
            << QString("Nothing to break at: ") + QString(300, 'W') << 2 << "message_long_word";
    }

    void whole_text_is_shown()
    {
        QFETCH(QString, message);
        QFETCH(int, layout);
        QFETCH(QString, png);
        Modal_Driver driver;
        driver.Next<Dialog>([&](Dialog &box) {
            check_box(box, message, png + "_" + screen_name() + ".png");
            box.MBX1_MouseUp(layout == 3 ? 2 : 0);
        });
        Show_Msg(nullptr, message, 2, layout);
        QCOMPARE(driver.Acted(), 1);
    }

    // The damaged-file message as a load gives it: the file, the live records
    // that could be read (a deleted one is not counted), and where its copy
    // lies, under a long home folder.
    void damaged_file_message_is_shown_whole()
    {
        G_Data_Dir = long_home() + "/.local/share/Tavro5/data/";
        G_Back_Dir = long_home() + "/.local/share/Tavro5/back/";
        QVERIFY(QDir().mkpath(G_Data_Dir));
        QList<Item_Rec> records(6);
        for (int i = 0; i < records.size(); ++i) {
            records[i].Live() = i == 2 ? 0 : -1;
            records[i].Fields[7] = QString::number(i);
        }
        Write_Records(G_Data_Dir + "Stamps.zel", records);
        QFile cut(G_Data_Dir + "Stamps.zel");
        QVERIFY(cut.resize(cut.size() - 20)); // the last record cut short
        Load_Report report;
        QCOMPARE(Load_Records(G_Data_Dir + "Stamps.zel", &report), 3);
        QCOMPARE(report.state, Load_Report::State::Damaged);

        Modal_Driver driver;
        driver.Next<Dialog>([&](Dialog &box) {
            const QString text = box.ZelLabel1->Shown_Text();
            QVERIFY2(text.contains("4 records could be read."), qPrintable(text));
            const QStringList copies = QDir(G_Back_Dir).entryList(QDir::Files);
            QCOMPARE(copies.size(), 1);
            QVERIFY(text.endsWith("kept in\r\n" + G_Back_Dir + copies[0]));
            check_box(box, text.trimmed(), "message_damaged_file_" + screen_name() + ".png");
            box.MBX1_MouseUp(0);
        });
        QVERIFY(Keep_Damaged_File(nullptr, G_Data_Dir + "Stamps.zel", report));
        QCOMPARE(driver.Acted(), 1);
    }

    // A message that fits keeps the box at its designed size.
    void short_message_keeps_the_designed_box()
    {
        Dialog designed;
        if (G_Scale_Mode == 2)
            Scale_Form(&designed);
        const QSize size = designed.size();
        Modal_Driver driver;
        driver.Next<Dialog>([&](Dialog &box) {
            QCOMPARE(box.size(), size);
            box.MBX1_MouseUp(0);
        });
        Show_Msg(nullptr, "All Records Saved", 3, 1);
        QCOMPARE(driver.Acted(), 1);
    }

    // The same checks on a 1920 by 1080 screen, in a child run of this
    // program (a process keeps the screen it started on).
    void on_a_1920_by_1080_screen()
    {
        if (qEnvironmentVariableIsSet(k_child_env)) {
            QCOMPARE(G_Scale_Mode, 2);
            qInfo("checked on a screen of %s", qPrintable(screen_name()));
            return;
        }
        QProcess child;
        child.setChildProcessModifier(End_With_Test());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(k_child_env, "1");
        env.insert("QT_QPA_PLATFORM",
                   "offscreen:configfile=" + QStringLiteral(TAVRO_TEST_SOURCE_DIR) +
                       "/screen-1920x1080.json");
        // The child's temporary home goes inside this one.
        const QString tmp = QDir::homePath() + "/tmp";
        QVERIFY(QDir().mkpath(tmp));
        env.insert("TMPDIR", tmp);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.setChildProcessModifier(End_With_Test());
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        const QString hung = Wait_For_Finished(child, QStringLiteral("the check on a wide screen"));
        QVERIFY2(hung.isEmpty(), qPrintable(hung));
        const QString output = QString::fromUtf8(child.readAll());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 qPrintable(output));
        QVERIFY2(output.contains("checked on a screen of 1920x1080"), qPrintable(output));
    }
};

TAVRO_TEST_MAIN(Tst_Message_Fit)
#include "tst_message_fit.moc"
