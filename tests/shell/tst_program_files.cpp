// What the program leaves on disk and how its process stands: the folders and
// files it makes are the user's alone, a save killed half-way leaves nothing
// behind once the program starts again, and a closed pipe never ends it.

#include "child_process.h"
#include "test_env.h"
#include "test_files.h"
#include "wait_until.h"

#include "platform/safe_file.h"
#include "platform/settings.h"
#include "shell/backup.h"
#include "shell/start_data.h"
#include "store/picture_import.h"
#include "store/record_pics.h"
#include "store/cal_data.h"
#include "store/contact_rec.h"
#include "store/item_rec.h"
#include "store/record_io.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileSystemWatcher>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

mode_t mode_of(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// The temporary files of the safe writer in a folder.
QStringList temp_files(const QString &folder)
{
    static const QRegularExpression pattern("^\\.tavro-[0-9a-z]{10}\\.tmp$");
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(pattern);
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Files of the user's own whose names come close to the temporary files',
// among them the longer form earlier versions gave theirs.
const QStringList k_lookalikes = {".tavro-0123456789.tmp.bak",  ".tavro-ABCDEFGHIJ.tmp",
                                  ".tavro-012345678.tmp",       "tavro-0123456789.tmp",
                                  ".Stamps.zel.tavro-01234",    "Stamps.zel.tavro-0123456789",
                                  ".my notes.tavro-2024backup", ".Stamps.zel.tavro-0123456789"};

// Sets the umask most desktops start programs with, for as long as it lives.
struct Usual_Umask {
    mode_t before = ::umask(022);
    ~Usual_Umask() { ::umask(before); }
};

enum class Saved { Collection, Contacts, Day_Copy, Settings, Picture_Import, Map, Backup };

// A child process that saves without end; the save is stopped where its
// temporary file exists and then killed. Gives the temporary file's name, or
// an empty name when no save was caught, with why in *error.
QString kill_during_a_save(const QString &folder, const std::function<void()> &save, QString *error)
{
    const int watch = ::inotify_init1(IN_CLOEXEC);
    if (watch < 0 ||
        ::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_CREATE) < 0) {
        *error = QStringLiteral("the folder cannot be watched");
        return {};
    }
    const pid_t child = Fork_Test_Child(
        [&] {
            for (;;)
                save();
        },
        k_child_limit_s, error);
    if (child < 0) {
        ::close(watch);
        return {};
    }
    QString caught;
    alignas(inotify_event) char buffer[8192];
    pollfd wait_for{watch, POLLIN, 0};
    // A save takes far less than this; it only ends a test that would hang.
    while (caught.isEmpty() && ::poll(&wait_for, 1, 20000) > 0) {
        const ssize_t n = ::read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + e->len);
            const QString name = e->len ? QFile::decodeName(e->name) : QString();
            if (!caught.isEmpty() || !temp_files(folder).contains(name))
                continue;
            ::kill(child, SIGSTOP);
            int status = 0;
            ::waitpid(child, &status, WUNTRACED);
            // Stopped while its temporary file still stands: mid-save.
            if (QFile::exists(folder + "/" + name))
                caught = name;
            else
                ::kill(child, SIGCONT);
        }
    }
    if (caught.isEmpty())
        *error = QStringLiteral("no save was caught half-way; the saving child was in: ") +
                 What_Child_Does(child);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(watch);
    return caught;
}

} // namespace

Q_DECLARE_METATYPE(Saved)

class Tst_Program_Files : public QObject {
    Q_OBJECT

    QString app;

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        app = Program_Folder();
        QDir(app).removeRecursively();
        QFile::remove(settings::filePath());
        G_App_Dir.clear();
    }

    // The folders and files the program makes are the user's alone, where a
    // folder or a file the user made keeps the mode it has.
    void made_folders_and_files_are_private()
    {
        Usual_Umask umask;
        // The user keeps the backups in a folder of their own.
        const QString own = QDir::homePath() + "/my backups";
        QDir(own).removeRecursively();
        QVERIFY(QDir().mkpath(own));
        QVERIFY(QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadGroup | QFile::ExeGroup));
        QVERIFY(settings::setValue("init", "back", own + "/"));
        Get_StartData();
        for (const char *folder :
             {"", "/data", "/data/Sound", "/pics", "/pics/S", "/pics/MY", "/people"})
            QVERIFY2(mode_of(app + folder) == 0700, folder);
        QCOMPARE(G_Back_Dir, own + "/");
        QCOMPARE(mode_of(own), mode_t(0750));
        QCOMPARE(mode_of(QFileInfo(settings::filePath()).path()), mode_t(0700));
        QCOMPARE(mode_of(settings::filePath()), mode_t(0600));
        QCOMPARE(mode_of(G_Data_Dir + "Help.zel"), mode_t(0600));

        G_Records = QList<Item_Rec>(1);
        G_Records[0].Live() = -1;
        QVERIFY(Save_Records(G_Data_Dir + "Stamps.zel", 0));
        QCOMPARE(mode_of(G_Data_Dir + "Stamps.zel"), mode_t(0600));
        G_Contacts = QList<Contact_Rec>(1);
        G_Contacts[0].Contact_Id = "1";
        G_Adr_Last = 0;
        QVERIFY(Save_Contacts());
        QCOMPARE(mode_of(G_Adr_Dir + "Students.zel"), mode_t(0600));
        // A file the user opened to others stays so when it is saved again.
        QVERIFY(QFile::setPermissions(G_Data_Dir + "Stamps.zel",
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QVERIFY(Save_Records(G_Data_Dir + "Stamps.zel", 0));
        QCOMPARE(mode_of(G_Data_Dir + "Stamps.zel"), mode_t(0640));
        // A backup copy is a new file, in a folder the program makes.
        QVERIFY(makePrivatePath(G_Back_Dir + "2024/01"));
        QCOMPARE(mode_of(G_Back_Dir + "2024"), mode_t(0700));
        QVERIFY(copyFileSafely(G_Data_Dir + "Stamps.zel", G_Back_Dir + "2024/01/Stamps.zel"));
        QCOMPARE(mode_of(G_Back_Dir + "2024/01/Stamps.zel"), mode_t(0600));
    }

    void a_killed_save_leaves_nothing_after_a_start_data()
    {
        QTest::addColumn<Saved>("saved");
        QTest::newRow("collection") << Saved::Collection;
        QTest::newRow("contacts") << Saved::Contacts;
        QTest::newRow("the calendar's copy of its day file") << Saved::Day_Copy;
        QTest::newRow("settings") << Saved::Settings;
        QTest::newRow("picture import") << Saved::Picture_Import;
        QTest::newRow("map") << Saved::Map;
        QTest::newRow("backup") << Saved::Backup;
    }
    // The program is killed in the middle of a save; at its next start the
    // temporary file is gone, while one that is being written stays, and so
    // do the user's own files with names like it.
    void a_killed_save_leaves_nothing_after_a_start()
    {
        QFETCH(Saved, saved);
        // The contacts live in a folder of their own here.
        QVERIFY(settings::setValue("init", "adr", app + "/book/"));
        Get_StartData();
        QCOMPARE(G_Adr_Dir, app + "/book/");
        QString folder;
        std::function<void()> save;
        const QByteArray picture = QByteArray(8 << 20, 'p');
        const QString camera = QDir::homePath() + "/camera";
        switch (saved) {
        case Saved::Collection:
            folder = G_Data_Dir;
            // A save hands the records on: each save gets them afresh.
            save = [] {
                G_Records = QList<Item_Rec>(2000);
                for (Item_Rec &r : G_Records) {
                    r.Live() = -1;
                    r.Fields[30] = QString(500, 'x');
                }
                Save_Records(G_Data_Dir + "Stamps.zel", int(G_Records.size()) - 1);
            };
            break;
        case Saved::Contacts:
            folder = G_Adr_Dir;
            G_Contacts = QList<Contact_Rec>(2000);
            for (int i = 0; i < G_Contacts.size(); ++i) {
                G_Contacts[i].Contact_Id = QString::number(i + 1);
                G_Contacts[i].Remarks = QString(500, 'x');
            }
            G_Adr_Last = int(G_Contacts.size()) - 1;
            save = [] { Save_Contacts(); };
            break;
        case Saved::Day_Copy:
            folder = G_Back_Dir;
            save = [] { Write_File_Safely(Day_Backup_Path(), QByteArray(2000000, 'd')); };
            break;
        case Saved::Settings:
            folder = QFileInfo(settings::filePath()).path();
            save = [] {
                static int n = 0;
                settings::setValue("Look", "big", QString(400000, QChar('a' + ++n % 26)));
            };
            break;
        case Saved::Picture_Import:
            // A picture brought in from a camera, again and again.
            folder = Pic_Kind_Folder("S");
            QVERIFY(QDir().mkpath(camera));
            put(camera + "/big.jpg", picture);
            Point_Import_Listing(camera);
            save = [] {
                QFile::remove(Pic_Kind_Folder("S") + "big.jpg");
                Get_PicFiles("S");
            };
            break;
        case Saved::Map:
            // The map assembly saves its picture as a bitmap among the maps'.
            folder = Pic_Kind_Folder("M");
            save = [] {
                QImage map(1500, 1500, QImage::Format_RGB32);
                map.fill(Qt::darkGreen);
                saveImageSafely(map, Pic_Kind_Folder("M") + "map.bmp", "BMP");
            };
            break;
        case Saved::Backup:
            // The backup's copy of the data folder.
            folder = Backup_Steps()[0].copy;
            QVERIFY(makePrivatePath(folder));
            put(G_Data_Dir + "big.zel", picture);
            save = [folder] { copyFileSafely(G_Data_Dir + "big.zel", folder + "/big.zel"); };
            break;
        }
        for (const QString &name : k_lookalikes)
            put(folder + "/" + name, "mine");
        save(); // the file the killed saves were replacing
        QString why;
        const QString killed = kill_during_a_save(folder, save, &why);
        QVERIFY2(!killed.isEmpty(), qPrintable(why));
        QCOMPARE(temp_files(folder), QStringList{killed});

        // Another save is being written while the program starts.
        SafeFile live(folder + "/Coins.zel");
        QVERIFY(live.open());
        QCOMPARE(live.write("coins"), qint64(5));
        QStringList temps = temp_files(folder);
        QCOMPARE(temps.size(), 2);
        temps.removeOne(killed);

        Reset_Globals();
        Get_StartData();
        QCOMPARE(temp_files(folder), temps);
        for (const QString &name : k_lookalikes)
            QCOMPARE(Read_File(folder + "/" + name), QByteArray("mine"));
        QVERIFY(live.commit());
        QCOMPARE(Read_File(folder + "/Coins.zel"), QByteArray("coins"));
        QCOMPARE(temp_files(folder), QStringList());
        // The file the killed save was to replace is whole.
        switch (saved) {
        case Saved::Collection:
            QCOMPARE(Load_Records(G_Data_Dir + "Stamps.zel"), 1999);
            break;
        case Saved::Contacts:
            QCOMPARE(Load_Contacts(), 1999);
            break;
        case Saved::Day_Copy:
            QCOMPARE(Read_File(Day_Backup_Path()), QByteArray(2000000, 'd'));
            break;
        case Saved::Settings:
            QCOMPARE(settings::value("Look", "big").size(), 400000);
            break;
        case Saved::Picture_Import:
            // Removed before each copy: there, it is whole.
            if (QFile::exists(folder + "big.jpg"))
                QCOMPARE(Read_File(folder + "big.jpg"), picture);
            break;
        case Saved::Map:
            QCOMPARE(QImage(folder + "map.bmp").size(), QSize(1500, 1500));
            break;
        case Saved::Backup:
            QCOMPARE(Read_File(folder + "/big.zel"), picture);
            break;
        }
    }

    // The documents folder is the user's: nothing there is cleaned, not even
    // a file named as the program names its temporary files.
    void the_documents_folder_is_not_cleaned()
    {
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QDir().mkpath(documents));
        const QStringList names = k_lookalikes + QStringList{".tavro-0123456789.tmp"};
        for (const QString &name : names)
            put(documents + "/" + name, "mine");
        Get_StartData();
        for (const QString &name : names)
            QCOMPARE(Read_File(documents + "/" + name), QByteArray("mine"));
    }

    // The program itself, started with SIGPIPE at its default action, ignores
    // it: a SIGPIPE sent to it is dropped, and only the SIGTERM after it ends
    // the program (pending signals arrive lowest number first, so a SIGPIPE
    // that still counted would have ended it first).
    void the_program_survives_sigpipe()
    {
        // The data folder is made beforehand, so that the help file the
        // first start writes there shows when start-up is past main's first
        // steps.
        const QString data = Configured_Data_Folder();
        QVERIFY(QDir().mkpath(data));
        const QString help = data + "Help.zel";
        QFile::remove(help);
        QFileSystemWatcher watcher({QFileInfo(help).path()});
        QProcess program;
        // As a desktop starts it: SIGPIPE at its default action, not blocked
        // (this test process blocks it, see test_env.h).
        program.setChildProcessModifier(End_With_Test(SIGKILL, [] {
            ::signal(SIGPIPE, SIG_DFL);
            sigset_t pipes;
            sigemptyset(&pipes);
            sigaddset(&pipes, SIGPIPE);
            ::sigprocmask(SIG_UNBLOCK, &pipes, nullptr);
        }));
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(TAVRO_PROGRAM), {});
        QVERIFY(program.waitForStarted());
        // The first start takes a second or two; a program that keeps its
        // data elsewhere never writes the file looked for.
        if (!Wait_Until(
                [&] { return QFile::exists(help) || program.state() == QProcess::NotRunning; },
                20000)) {
            QStringList written;
            QDirIterator found(QDir::homePath(), {QStringLiteral("Help.zel")}, QDir::Files,
                               QDirIterator::Subdirectories);
            while (found.hasNext())
                written << found.next();
            QFAIL(
                qPrintable(QStringLiteral("the program's first start wrote no %1 within 20 s "
                                          "(Help.zel written: %2): it keeps its data "
                                          "elsewhere, or its start stopped")
                               .arg(help, written.isEmpty() ? QStringLiteral("none")
                                                            : written.join(QStringLiteral(", ")))));
        }
        QCOMPARE(program.state(), QProcess::Running);
        QFile status(QStringLiteral("/proc/%1/status").arg(program.processId()));
        QVERIFY(status.open(QIODevice::ReadOnly));
        const QByteArray all = status.readAll();
        const qsizetype at = all.indexOf("SigIgn:");
        QVERIFY(at >= 0);
        bool ok = false;
        const quint64 ignored =
            all.mid(at + 7, all.indexOf('\n', at) - at - 7).trimmed().toULongLong(&ok, 16);
        QVERIFY(ok);
        QVERIFY(ignored & (quint64(1) << (SIGPIPE - 1)));

        QCOMPARE(::kill(pid_t(program.processId()), SIGPIPE), 0);
        QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
        const QString hung =
            Wait_For_Finished(program, QStringLiteral("the program's end at SIGTERM"));
        QVERIFY2(hung.isEmpty(), qPrintable(hung));
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
        QCOMPARE(program.exitCode(), int(SIGTERM));
    }
};

TAVRO_TEST_MAIN(Tst_Program_Files)
#include "tst_program_files.moc"
