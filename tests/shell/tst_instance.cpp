#include "platform/settings.h"
#include "shell/instance.h"
#include "shell/start_up.h"
#include "test_env.h"

#include <QDir>
#include <QProcess>
#include <cstdio>
#include <cstdlib>

namespace {

// Child runs of this executable are the other running copies. They share
// this process's runtime folder, where the lock lives.
const char *const k_child_env = "TAVRO_INSTANCE_CHILD";
const char *const k_runtime_env = "TAVRO_INSTANCE_RUNTIME";

void say(const char *what)
{
    std::printf("%s\n", what);
    std::fflush(stdout);
}

void run_child_and_exit(const QByteArray &what)
{
    qputenv("XDG_RUNTIME_DIR", qgetenv(k_runtime_env));
    if (what == "start") {
        int code = -1;
        const bool go_on = Start_Up(&code);
        std::printf("%d %d %d\n", int(go_on), code, int(QFile::exists(settings::filePath())));
        std::fflush(stdout);
        std::_Exit(0);
    }
    if (what == "end") {
        say(Claim_Single_Instance() ? "claimed" : "refused");
        End_Program(false);
        say("still running");
        End_Program(true);
        say("after the end");
        std::_Exit(3);
    }
    if (what == "crash") {
        say(Claim_Single_Instance() ? "claimed" : "refused");
        std::abort();
    }
    std::_Exit(4);
}

struct Child {
    int exit_code = -1;
    QProcess::ExitStatus status = QProcess::NormalExit;
    QString out;
};

Child run_child(const QString &what)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(k_child_env, what);
    env.insert(k_runtime_env, qEnvironmentVariable("XDG_RUNTIME_DIR"));
    // The child's own temporary home goes inside this one, so it is removed
    // with it even though the child ends without cleaning up.
    const QString tmp = QDir::homePath() + "/tmp";
    QDir().mkpath(tmp);
    env.insert("TMPDIR", tmp);
    p.setProcessEnvironment(env);
    // Only what the child prints reaches the output, not the test log.
    p.start(QCoreApplication::applicationFilePath(), {"-o", "/dev/null,txt"});
    if (!p.waitForFinished(60000))
        qFatal("the child run did not end");
    return {p.exitCode(), p.exitStatus(), QString::fromUtf8(p.readAllStandardOutput())};
}

} // namespace

class Tst_Instance : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QByteArray what = qgetenv(k_child_env);
        if (!what.isEmpty())
            run_child_and_exit(what);
    }

    // These run in order: the lock is free until this process takes it.

    void end_program_ends_at_once_and_frees_the_lock()
    {
        const Child c = run_child("end");
        QCOMPARE(c.status, QProcess::NormalExit);
        QCOMPARE(c.exit_code, 0);
        QCOMPARE(c.out, QString("claimed\nstill running\n"));
        QCOMPARE(run_child("end").out, QString("claimed\nstill running\n"));
    }

    void a_lock_left_by_a_crashed_copy_is_taken_over()
    {
        const Child c = run_child("crash");
        QCOMPARE(c.out, QString("claimed\n"));
        QCOMPARE(c.status, QProcess::CrashExit);
        QVERIFY(QFile::exists(Instance_Lock_Path()));
        QVERIFY(Claim_Single_Instance());
        QVERIFY(Claim_Single_Instance()); // holding it already
    }

    void a_second_copy_ends_before_doing_anything()
    {
        QVERIFY(Claim_Single_Instance());
        const Child c = run_child("start");
        QCOMPARE(c.exit_code, 0);
        // Start_Up said stop, with exit code 0, and no setting was written.
        QCOMPARE(c.out, QString("0 0 0\n"));
    }
};

TAVRO_TEST_MAIN(Tst_Instance)
#include "tst_instance.moc"
