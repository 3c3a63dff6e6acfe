#include "test_env.h"

#include "dressing/messages.h"
#include "dressing/res.h"
#include "print_server.h"
#include "shell/prepare_app.h"
#include "store/item_rec.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/store_state.h"
#include "wiring.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

Test_Env::Test_Env()
{
    const QString root = dir_.path();
    const QStringList subs = {"config", "data", "cache", "runtime", "tmp"};
    for (const QString &s : subs)
        QDir(root).mkpath(s);
    QFile::setPermissions(root + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Servers a test starts may run as users of their own (the IMAP server's):
    // they may pass through the home to their folder, not look round in it.
    const auto passable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QFile::setPermissions(root, passable);
    QFile::setPermissions(root + "/tmp", passable);
    qputenv("HOME", root.toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (root + "/cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toUtf8());
    // Temporary files, the test's own and those of the programs it starts,
    // stay in the home too: nothing is left in the shared temporary folder.
    qputenv("TMPDIR", (root + "/tmp").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + TAVRO_TEST_SOURCE_DIR +
                                       "/screen-1280x960.json");
}

Test_Env::~Test_Env()
{
    dir_.remove();
}

QString Test_Env::renderings_dir()
{
    // The run with a default printer writes beside the first run's files,
    // never over them (the two may run at the same time); a test that runs
    // on another screen than the designed one keeps its renderings apart,
    // named by the screen.
    QString dir = qEnvironmentVariableIsEmpty("TAVRO_TEST_DEFAULT_PRINTER")
                      ? QStringLiteral(TAVRO_TEST_OUTPUT_DIR)
                      : QStringLiteral(TAVRO_TEST_OUTPUT_DIR "/with_printer");
    if (const QScreen *screen = QGuiApplication::primaryScreen();
        screen && screen->size() != QSize(1280, 960))
        dir += QStringLiteral("/%1x%2").arg(screen->size().width()).arg(screen->size().height());
    QDir().mkpath(dir);
    return dir;
}

void Test_Env_Init_App()
{
    // The application as the program prepares its own, hook for hook.
    Prepare_App();
    QStandardPaths::setTestModeEnabled(false);
    Reset_Globals();
}

int Test_Env_Exit_Code(int failures)
{
    QStringList skipped = Missing_Services();
    if (failures != 0 || skipped.isEmpty())
        return failures;
    skipped.removeDuplicates();
    std::fprintf(stderr,
                 "Reported as skipped: %lld test function(s) did not run for want of a service "
                 "(under CI they fail):\n",
                 static_cast<long long>(skipped.size()));
    for (const QString &s : std::as_const(skipped))
        std::fprintf(stderr, "  %s\n", qPrintable(s));
    return 77;
}

void Use_Screen_Factors()
{
    QVERIFY(Get_ScreenInfo());
}

void Start_Program_In(const QString &folder)
{
    Reset_Globals();
    Wire_Program();
    G_Data_Dir = folder + "/";
    G_Adr_Dir = folder + "/";
    G_Pic_Dir = folder + "/pics/";
    G_Stand_Ins.splash_tick_ms = 1;
    Msg_Script::Queue({});
}

bool Test_Part(const char *part)
{
    const QByteArray asked = qgetenv("TAVRO_TEST_PART");
    return asked.isEmpty() || asked == part;
}

void Use_One_Empty_Stamp()
{
    G_Kind = QStringLiteral("S");
    G_Records = {Item_Rec{}};
    G_Rec_Last = 0;
    G_Cur_Rec = 0;
    G_Sel = G_Records;
    G_Sel_Last = 0;
    G_Report_Kind = QStringLiteral("Review");
    G_Report_Title = QStringLiteral("The Stamp Vantrel");
}

void Test_Env_Block_Broken_Pipes()
{
    sigset_t pipes;
    sigemptyset(&pipes);
    sigaddset(&pipes, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipes, nullptr);
}

Read_Only_Folder::Read_Only_Folder(const QString &path) : path_(path)
{
    if (geteuid() == 0) {
        immutable_ = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
        ok_ = immutable_;
    } else {
        ok_ = QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
}

Read_Only_Folder::~Read_Only_Folder()
{
    if (immutable_)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path_});
    else
        QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner);
}

QString Read_Only_Folder::Reason() const
{
    const QByteArray probe = QFile::encodeName(path_ + QStringLiteral("/.refused-probe"));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    ::unlink(probe.constData());
    return {};
}

std::shared_ptr<Print_Server> Test_Env_Default_Printer()
{
    if (qEnvironmentVariableIsEmpty("TAVRO_TEST_DEFAULT_PRINTER"))
        return {};
    auto server = std::make_shared<Print_Server>();
    if (server->ok())
        return server;
    // Under CI the run must happen; elsewhere it is skipped (CTest reads 77
    // as skipped) with the reason.
    if (Print_Server::Must_Run())
        qFatal("the default printer of this run could not be set up: %s",
               qPrintable(server->reason()));
    qWarning("skipped: %s", qPrintable(server->reason()));
    std::exit(77);
}
