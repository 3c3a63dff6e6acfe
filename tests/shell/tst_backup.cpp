// Backup and recovery of a temporary data tree, file for file.

#include "full_disk.h"
#include "test_env.h"

#include "dressing/dialog.h"
#include "dressing/messages.h"
#include "shell/backup.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>

namespace {

struct Fake_Display : Backup_Display {
    QStringList texts;
    QList<double> done;
    bool closed = false;
    void Set_Text(const QString &t) override { texts << t; }
    void Set_Done(double f) override { done << f; }
    void Show_Track(bool) override {}
    void Close() override { closed = true; }
};

void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray get(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

mode_t mode_of(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

const QStringList k_kinds = {"A", "R", "B", "C", "E", "K", "M", "MY", "N", "P", "S", "V"};

} // namespace

Q_DECLARE_METATYPE(Full_Disk::Method)

class Tst_Backup : public QObject {
    Q_OBJECT

    QTemporaryDir *root = nullptr;
    QString r;

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        root = new QTemporaryDir;
        r = root->path();
        // The data and contacts settings name one folder, as their defaults do.
        G_Data_Dir = r + "/live/data/";
        G_Adr_Dir = r + "/live/data/";
        G_People_Dir = r + "/live/people/";
        G_Pic_Dir = r + "/live/pics/";
        G_Back_Dir = r + "/back/";
        put(G_Data_Dir + "Stamps.zel", "stamps");
        put(G_Data_Dir + "Sound/a.wav", "wave");
        put(G_People_Dir + "ann.jpg", "ann");
        for (const QString &k : k_kinds)
            if (k != "M") // one kind folder is missing
                put(G_Pic_Dir + k + "/" + k.toLower() + ".jpg", k.toUtf8());
    }
    void cleanup() { delete root; }

    void folder_names_and_steps()
    {
        QCOMPARE(Folder_Name("/home/u/data/"), QStringLiteral("data"));
        QCOMPARE(Folder_Name("/home/u/pics"), QStringLiteral("pics"));
        const auto steps = Backup_Steps();
        QCOMPARE(steps.size(), 15);
        QCOMPARE(steps[0].copy, r + "/back/data");
        QCOMPARE(steps[2].copy, r + "/back/people");
        QCOMPARE(steps[3].live, G_Pic_Dir + "A");
        QCOMPARE(steps[3].copy, r + "/back/pics/A");
        QCOMPARE(steps[10].recover_caption, QStringLiteral("My Vantrel Directory"));
        QCOMPARE(steps[14].backup_caption, QStringLiteral("Video Directory"));
    }

    void backup_and_recover_file_for_file()
    {
        Fake_Display display;
        Msg_Script::Queue({}); // no questions for a first backup; the error gets an OK
        const Backup_Result b = Backup_Data(nullptr, display);
        QVERIFY(b.ran);
        // The missing map folder is one error, reported once; the rest is copied.
        QCOMPARE(b.errors, 1);
        const auto asked = Msg_Script::Asked_List();
        QVERIFY(asked.size() >= 1);
        QVERIFY(asked[0].text.contains("/live/pics/M"));
        QVERIFY(!display.texts.last().contains("completed"));
        QVERIFY(QDir(G_Back_Dir + "Pics").exists());
        QCOMPARE(get(G_Back_Dir + "data/Stamps.zel"), QByteArray("stamps"));
        QCOMPARE(get(G_Back_Dir + "data/Sound/a.wav"), QByteArray("wave"));
        QCOMPARE(get(G_Back_Dir + "people/ann.jpg"), QByteArray("ann"));
        QCOMPARE(get(G_Back_Dir + "pics/MY/my.jpg"), QByteArray("MY"));
        QVERIFY(!QDir(G_Back_Dir + "pics/M").exists());
        // Shared data and contacts folder counts twice, so the track ends full.
        QVERIFY(qAbs(display.done.last() - 1.0) < 1e-9);
        QVERIFY(display.texts.contains("\r\nBacking Up :\r\nCarnival Glass Directory"));

        // Change the live data, then recover: namesakes are replaced, files the
        // backup lacks stay.
        put(G_Data_Dir + "Stamps.zel", "changed");
        put(G_Data_Dir + "Coins.zel", "new since");
        Msg_Script::Reset();
        Msg_Script::Queue({"1"});
        Fake_Display again;
        const Backup_Result rr = Restore_Data(nullptr, again);
        QVERIFY(rr.ran);
        QCOMPARE(Msg_Script::Asked_List()[0].layout, 3); // asked first, with the date
        QVERIFY(Msg_Script::Asked_List()[0].text.contains("Recover the backup made"));
        QCOMPARE(rr.errors, 1); // the missing map copy
        QCOMPARE(get(G_Data_Dir + "Stamps.zel"), QByteArray("stamps"));
        QCOMPARE(get(G_Data_Dir + "Coins.zel"), QByteArray("new since"));
        QCOMPARE(get(G_Pic_Dir + "S/s.jpg"), QByteArray("S"));
    }

    // The backup holds all the user's data: the folders it makes and the
    // copies are the user's alone, under the usual umask too; so are the
    // folders and files a recovery makes again.
    void backup_copies_are_private()
    {
        const mode_t mask = ::umask(022);
        Fake_Display display;
        Msg_Script::Queue({});
        QVERIFY(Backup_Data(nullptr, display).ran);
        QVERIFY(QDir(G_People_Dir).removeRecursively());
        Msg_Script::Reset();
        Msg_Script::Queue({"1"});
        Fake_Display again;
        QVERIFY(Restore_Data(nullptr, again).ran);
        ::umask(mask);
        for (const QString &folder :
             {G_Back_Dir, G_Back_Dir + "Pics", G_Back_Dir + "data", G_Back_Dir + "data/Sound",
              G_Back_Dir + "pics", G_Back_Dir + "pics/MY", G_People_Dir})
            QVERIFY2(mode_of(folder) == 0700, qPrintable(folder));
        for (const QString &file : {G_Back_Dir + "data/Stamps.zel", G_Back_Dir + "pics/MY/my.jpg",
                                    G_People_Dir + "ann.jpg"})
            QVERIFY2(mode_of(file) == 0600, qPrintable(file));
        QCOMPARE(get(G_People_Dir + "ann.jpg"), QByteArray("ann"));
    }

    void questions_decline_and_guard()
    {
        Fake_Display d;
        Msg_Script::Queue({});
        QVERIFY(!Restore_Data(nullptr, d).ran); // no backup yet: told so
        QVERIFY(Msg_Script::Asked_List()[0].text.contains("no backup"));

        put(G_Pic_Dir + "M/m.jpg", "M");
        Msg_Script::Reset();
        Msg_Script::Queue({});
        QCOMPARE(Backup_Data(nullptr, d).errors, 0);
        QVERIFY(d.texts.last().contains("Back Up of all Data Files completed"));
        QVERIFY(d.closed);

        // A second backup over the first asks; No changes nothing.
        put(G_Data_Dir + "Stamps.zel", "second");
        Msg_Script::Reset();
        Msg_Script::Queue({"3"});
        QVERIFY(!Backup_Data(nullptr, d).ran);
        QCOMPARE(get(G_Back_Dir + "data/Stamps.zel"), QByteArray("stamps"));
        // Recovery answered No changes nothing either.
        Msg_Script::Reset();
        Msg_Script::Queue({"3"});
        QVERIFY(!Restore_Data(nullptr, d).ran);
        QCOMPARE(get(G_Data_Dir + "Stamps.zel"), QByteArray("second"));
    }

    void no_second_run_while_one_runs()
    {
        // A menu choice reaching the program while a run lets events through.
        struct Reentrant : Fake_Display {
            Backup_Result inner;
            bool tried = false;
            void Set_Done(double f) override
            {
                Fake_Display::Set_Done(f);
                if (!tried) {
                    tried = true;
                    Fake_Display other;
                    inner = Restore_Data(nullptr, other);
                }
            }
        } d;
        Msg_Script::Queue({});
        QVERIFY(Backup_Data(nullptr, d).ran);
        QVERIFY(d.tried);
        QVERIFY(!d.inner.ran);
        QVERIFY(Msg_Script::Asked_List()[0].text.contains("already running"));
    }

    void progress_in_the_message_dialog()
    {
        put(G_Pic_Dir + "M/m.jpg", "M");
        Msg_Script::Queue({});
        const Backup_Result b = Backup_Data(nullptr);
        QVERIFY(b.ran);
        QCOMPARE(b.errors, 0);
        // The box went up modelessly with the first text, and is gone at the end.
        const auto asked = Msg_Script::Asked_List();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].layout, 6);
        QCOMPARE(asked[0].text, QStringLiteral("\r\nBacking Up Files\r\nPlease stand by"));
        QVERIFY(Dialog_Form() == nullptr);
        QCOMPARE(get(G_Back_Dir + "pics/M/m.jpg"), QByteArray("M"));
    }

    void a_full_disk_keeps_each_file_whole_data()
    {
        QTest::addColumn<Full_Disk::Method>("method");
        QTest::addColumn<bool>("restore");
        for (Full_Disk::Method m : Full_Disk::Methods()) {
            QTest::addRow("recovery, %s", Full_Disk::Name(m)) << m << true;
            QTest::addRow("backup, %s", Full_Disk::Name(m)) << m << false;
        }
    }
    // A run whose writing fails part-way leaves the file it was replacing as
    // it was, and names it.
    void a_full_disk_keeps_each_file_whole()
    {
        QFETCH(Full_Disk::Method, method);
        QFETCH(bool, restore);
        Full_Disk disk(method, 4096);
        QVERIFY(disk.ok());
        put(G_Pic_Dir + "M/m.jpg", "M");
        // The side written to lies on the full disk and holds a small old
        // file; the side read holds a larger one of the same name.
        const QByteArray small = "old stamps";
        const QByteArray large = QByteArray("new stamps ").repeated(1000);
        if (restore) {
            G_Data_Dir = disk.path() + "/data/";
            G_Adr_Dir = G_Data_Dir;
            put(G_Data_Dir + "Stamps.zel", small);
            put(G_Back_Dir + "data/Stamps.zel", large);
        } else {
            G_Back_Dir = disk.path() + "/back/";
            put(G_Back_Dir + "data/Stamps.zel", small);
            put(G_Data_Dir + "Stamps.zel", large);
        }
        const QString kept = restore ? G_Data_Dir + "Stamps.zel" : G_Back_Dir + "data/Stamps.zel";

        const QString failed = disk.Run([&]() -> QString {
            Fake_Display d;
            Msg_Script::Queue({"1"}); // yes, replace
            const Backup_Result result =
                restore ? Restore_Data(nullptr, d) : Backup_Data(nullptr, d);
            const QStringList asked = [] {
                QStringList t;
                for (const Msg_Script::Asked &a : Msg_Script::Asked_List())
                    t << a.text;
                return t;
            }();
            // Other folders may fail too (on the full disk, or missing): each
            // is one error of its own.
            const QString named = "The file\r\n" + kept + "\r\ncould not be written";
            if (!result.ran || result.errors < 1 ||
                !std::any_of(asked.begin(), asked.end(),
                             [&](const QString &t) { return t.startsWith(named); }) ||
                !asked.last().contains(QString("finished with %1 error(s)").arg(result.errors)))
                return "asked: " + asked.join(" | ");
            return {};
        });
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QCOMPARE(get(kept), small);
        // Nothing half-written is left anywhere on the disk.
        QDirIterator it(disk.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QVERIFY2(!it.fileName().startsWith(QLatin1Char('.')), qPrintable(file));
        }
    }

    void backup_inside_a_source_is_refused()
    {
        G_Back_Dir = G_Pic_Dir + "S/back/";
        Fake_Display d;
        Msg_Script::Queue({});
        QVERIFY(!Backup_Data(nullptr, d).ran);
        QVERIFY(Msg_Script::Asked_List()[0].text.contains("lies inside"));
        QVERIFY(!QDir(G_Back_Dir).exists());
    }
};

TAVRO_TEST_MAIN(Tst_Backup)
#include "tst_backup.moc"
