/*
 * Checks how a screen's size and DPI become the global scale factors, and that a screen below the
 * least size is refused. For each screen file, measure() starts this same executable again with an
 * environment variable set and the offscreen platform pointed at that file. In the child,
 * initTestCase() sees the variable and hands over to run_child_and_exit(), which prints the
 * globals as text for measure() to parse into a Child_Result. The design screen and the direct
 * calls of Set_Screen_Factors() are tested in the parent process itself.
 */
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "dressing/res.h"
#include "modal_driver.h"
#include "child_process.h"
#include "test_env.h"

#include <QMessageBox>
#include <QDir>
#include <QProcess>
#include <cstdio>

namespace {

// A child run of this executable measures the screen of the file it is given
// (the screen cannot change within one process) and prints what it found.
const char *const k_child_env = "TAVRO_SCREEN_CHILD";

// The output is two lines that measure() reads back by position, so both must change together:
// eight fields separated by single spaces, then the message. Percent-encoding turns a line break
// inside the message into %0A, which keeps it on the second line.
void run_child_and_exit()
{
    QString message;
    // The screen check's message box is modal: read it and close it.
    Modal_Driver closer;
    closer.Otherwise<QMessageBox>([&](QMessageBox &box) {
        message = box.text() + "|" + box.windowTitle() + "|" + QString::number(int(box.icon()));
        box.done(QMessageBox::Ok);
    });
    // The closer has to be set up before this call, because a modal box would otherwise hold the
    // child here until the parent gives up waiting.
    const bool ok = Get_ScreenInfo();
    // Seven decimals are enough to get these single-precision factors back: 1024/960 prints as
    // 1.0666667, and converting that to float gives the same float again.
    std::printf("%d %d %d %.6f %.7f %.7f %d %.7f\n%s\n", int(ok), G_Start_Width, G_Start_Height,
                G_Dpi_Factor, G_Scale_X, G_Scale_Y, G_Scale_Mode, G_Aspect,
                qPrintable(message.toUtf8().toPercentEncoding(" |")));
    // _Exit() neither flushes stdio nor runs destructors, so without this flush the buffered lines
    // would be lost. The exit code is 0 even for a refused screen; the verdict travels in the
    // first field.
    std::fflush(stdout);
    std::_Exit(0);
}

// The defaults are also what measure() returns when the child hangs: ok is false and mode is -1, a
// value no test here expects.
struct Child_Result {
    bool ok = false;
    int width = 0, height = 0;
    double dpi = 0, sx = 0, sy = 0, aspect = 0;
    int mode = -1;
    QString message;
};

Child_Result measure(const QString &screen_file)
{
    QProcess p;
    p.setChildProcessModifier(End_With_Test());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(k_child_env, "1");
    env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + QStringLiteral(TAVRO_TEST_SOURCE_DIR) +
                                      "/screens/" + screen_file);
    // The child's own temporary home goes inside this one, so it is removed
    // with it even though the child ends without cleaning up.
    const QString tmp = QDir::homePath() + "/tmp";
    QDir().mkpath(tmp);
    env.insert("TMPDIR", tmp);
    p.setProcessEnvironment(env);
    // Only what the child prints reaches the output, not the test log.
    p.start(QCoreApplication::applicationFilePath(), {"-o", "/dev/null,txt"});
    // qFail() records the failure but does not leave the calling test, which goes on with a
    // default result.
    if (const QString hung = Wait_For_Finished(p, QStringLiteral("the start on another screen"));
        !hung.isEmpty()) {
        QTest::qFail(qPrintable(hung), __FILE__, __LINE__);
        return {};
    }
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    Child_Result r;
    const QStringList f = lines.value(0).split(' ');
    // A child that died before printing leaves an empty first line, which splits into one field
    // instead of eight and ends the run here, before the indexing below.
    if (f.size() != 8)
        qFatal("unexpected child output: %s", qPrintable(lines.join("\\n")));
    r.ok = f[0] == "1";
    r.width = f[1].toInt();
    r.height = f[2].toInt();
    r.dpi = f[3].toDouble();
    r.sx = f[4].toDouble();
    r.sy = f[5].toDouble();
    r.mode = f[6].toInt();
    r.aspect = f[7].toDouble();
    r.message = QString::fromUtf8(QByteArray::fromPercentEncoding(lines.value(1).toUtf8()));
    return r;
}

} // namespace

class Tst_Screen_Factors : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the test functions, so a child exits here without running any of
    // them.
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet(k_child_env))
            run_child_and_exit();
    }

    void the_design_screen_needs_no_scaling()
    {
        // This process runs on the tests' own 1280 by 960 screen at 96 DPI.
        G_Scale_Mode = 7;
        // The mode was set to 7 beforehand, so the 0 expected below must have been written by this
        // call.
        QVERIFY(Get_ScreenInfo());
        QCOMPARE(G_Start_Width, 1280);
        QCOMPARE(G_Start_Height, 960);
        QCOMPARE(G_Dpi_Factor, 1.0);
        QCOMPARE(G_Scale_X, 1.0);
        QCOMPARE(G_Scale_Y, 1.0);
        QCOMPARE(G_Scale_Mode, 0);
        QCOMPARE(G_Aspect, 1.0);
    }

    // The expected factors are width / 1280 and height / 960, each divided by the DPI factor. At
    // 1280x960 with 1.25 both come to 1 / 1.25 = 0.8; at 2560x1920 with 2.0 both come to 2 / 2 =
    // 1.
    void factors_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<float>("sx");
        QTest::addColumn<float>("sy");
        QTest::newRow("1024x768") << "1024x768.json" << 1024 << 768 << 1.0 << 0.8f << 0.8f;
        QTest::newRow("1280x1024")
            << "1280x1024.json" << 1280 << 1024 << 1.0 << 1.0f << float(1024.0f / 960.0f);
        QTest::newRow("1280x960 large fonts")
            << "1280x960-120dpi.json" << 1280 << 960 << 1.25 << 0.8f << 0.8f;
        QTest::newRow("1920x1080") << "1920x1080.json" << 1920 << 1080 << 1.0 << 1.5f << 1.125f;
        QTest::newRow("2560x1920 at twice the pixels")
            << "2560x1920-dpr2.json" << 2560 << 1920 << 2.0 << 1.0f << 1.0f;
        QTest::newRow("1024x720, the least")
            << "1024x720.json" << 1024 << 720 << 1.0 << 0.8f << 0.75f;
    }

    void factors()
    {
        QFETCH(QString, file);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, dpi);
        QFETCH(float, sx);
        QFETCH(float, sy);

        const Child_Result r = measure(file);

        QVERIFY(r.ok);
        QVERIFY2(r.message.isEmpty(), qPrintable(r.message));
        QCOMPARE(r.width, width);
        QCOMPARE(r.height, height);
        QCOMPARE(r.dpi, dpi);
        QCOMPARE(float(r.sx), sx);
        QCOMPARE(float(r.sy), sy);
        QCOMPARE(r.mode, 2); // factors of 1 on a screen other than the design still scale
        QCOMPARE(float(r.aspect), sx / sy);
    }

    // The rows fail in different ways against the least size of 1024x720: 800x600 is short on both
    // sides, 1280x700 in height alone and 1000x800 in width alone.
    void a_screen_too_small_is_refused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("size");
        QTest::newRow("800x600") << "800x600.json"
                                 << "800 x 600";
        QTest::newRow("1280x700") << "1280x700.json"
                                  << "1280 x 700";
        QTest::newRow("1000x800") << "1000x800.json"
                                  << "1000 x 800";
    }

    void a_screen_too_small_is_refused()
    {
        QFETCH(QString, file);
        QFETCH(QString, size);

        const Child_Result r = measure(file);

        QVERIFY(!r.ok);
        QCOMPARE(r.message, "Cannot run in " + size + " resolution\nending program now|Tavro|" +
                                QString::number(int(QMessageBox::Critical)));
    }

    void set_factors_keeps_single_precision()
    {
        QVERIFY(Set_Screen_Factors(1280, 1024, 1.0));
        // The expected value is divided in float and then widened. Dividing in double gives a
        // result that differs from about the eighth digit, which a comparison of doubles notices.
        QCOMPARE(G_Scale_Y, double(1024.0f / 960.0f));
        // One pixel under the least width of 1024, with a height that is large enough.
        QVERIFY(!Set_Screen_Factors(1023, 960, 1.0));
        QCOMPARE(G_Screen_Width, 1280); // unchanged by the refused screen
    }
};

TAVRO_TEST_MAIN(Tst_Screen_Factors)
#include "tst_screen_factors.moc"
