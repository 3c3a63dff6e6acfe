// Backup and recovery of a temporary data tree, file for file.

#include "child_process.h"
#include "cut_points.h"
#include "full_disk.h"
#include "test_env.h"
#include "test_files.h"

#include "dressing/dialog.h"
#include "dressing/messages.h"
#include "platform/safe_file.h"
#include "shell/backup.h"
#include "store/contact_rec.h"
#include "store/item_rec.h"
#include "store/record_io.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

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

// The folders in folder, in byte order.
QStringList folders_in(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end());
    return names;
}

const QStringList k_kinds = {"A", "R", "B", "C", "E", "K", "M", "MY", "N", "P", "S", "V"};

// Bytes of every file below the folders.
qint64 bytes_in(const QStringList &folders)
{
    qint64 total = 0;
    for (const QString &folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            total += it.nextFileInfo().size();
    }
    return total;
}

// The folders of the backup that hold a file, each as its first field in
// the record.
QStringList copies_not_in_the_record(const QString &back)
{
    const QByteArray record = get(back + "Folders.txt");
    QStringList unnamed;
    for (const QString &name : folders_in(back))
        if (bytes_in({back + name}) > 0 && !record.startsWith(name.toUtf8() + '\t') &&
            !record.contains('\n' + name.toUtf8() + '\t'))
            unnamed << name;
    return unnamed;
}

// An address book of n contacts, as the program writes one.
QByteArray book_of(int n)
{
    Record_Writer out;
    for (int i = 0; i < n; ++i) {
        Contact_Rec contact;
        contact.Contact_Id = QString::number(i);
        contact.Surname = QStringLiteral("Contact %1").arg(i);
        Write_Contact(out, contact);
    }
    return out.bytes();
}

// The contacts the program reads from the address book folder.
int contacts_read()
{
    return Load_Contacts() + 1;
}

// The files at the top of a folder that bear the address book's name in
// any case.
QStringList books_in(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files);
    names.removeIf([](const QString &n) { return n.compare("Students.zel", Qt::CaseInsensitive); });
    std::sort(names.begin(), names.end());
    return names;
}

// Every file below a folder, by its path below it.
QStringList files_below(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    std::sort(files.begin(), files.end());
    return files;
}

// The files below a folder (the temporary files of writes not finished,
// hidden, left out), by path, with their bytes.
using Files = QMap<QString, QByteArray>;
Files files_in(const QString &folder)
{
    Files files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        files[file] = get(file);
    }
    return files;
}

// The files below folder as they were, the temporary files a program end
// left removed as a start removes them.
void put_back(const Files &files, const QString &folder)
{
    for (auto f = files.cbegin(); f != files.cend(); ++f)
        if (get(f.key()) != f.value())
            put(f.key(), f.value());
    removeStaleTemporaryFiles(folder, 3);
}

// What a power cut could undo of a run that ended, from the points it
// passed (Cut_Points_Recorded): a file put in place before its bytes were
// synced, a folder left unsynced after a rename or removal in it. And where
// the syncs of the files do not go together: a folder synced more than once
// (once), or as many times as it got files.
QStringList power_cut_risks(const QStringList &points, bool once)
{
    QStringList risks;
    QSet<QString> synced;
    QSet<QString> unsynced_folders;
    QHash<QString, int> folder_syncs;
    QHash<QString, int> files_put;
    for (const QString &point : points) {
        const QStringList f = point.split('\t');
        if (f[0] == "sync file") {
            synced << f[1];
        } else if (f[0] == "sync folder") {
            unsynced_folders.remove(f[1]);
            ++folder_syncs[f[1]];
        } else if (f[0] == "rename" || f[0] == "link") {
            if (!synced.contains(f[1]))
                risks << f[2] + " was put in place before its bytes were synced";
            const QString folder = QFileInfo(f[2]).path();
            unsynced_folders << folder << QFileInfo(f[1]).path();
            ++files_put[folder];
        } else if (f[0] == "remove") {
            unsynced_folders << QFileInfo(f[1]).path();
        }
    }
    for (const QString &folder : std::as_const(unsynced_folders))
        risks << folder + " was not synced after the last file put in it";
    for (auto s = folder_syncs.cbegin(); s != folder_syncs.cend(); ++s)
        if (once ? s.value() > 1 : s.value() > 1 && s.value() >= files_put.value(s.key()))
            risks << QStringLiteral("%1 was synced %2 times for %3 file(s) put in it")
                         .arg(s.key())
                         .arg(s.value())
                         .arg(files_put.value(s.key()));
    return risks;
}

// The runs ended at every write run as parts of their own, each taking every
// third point at which a run is ended: a Back Up's as "backup cuts",
// "backup cuts 2" and "backup cuts 3", a Recover's as the "recovery cuts"
// ones.
constexpr int k_cut_parts = 3;

// Which of the parts that end a Back Up (recovery: a Recover) this run of
// the test is: 1 to k_cut_parts; 0 when it runs them all (run by hand); -1
// when it is another part.
int cut_part(bool recovery)
{
    const QByteArray asked = qgetenv("TAVRO_TEST_PART");
    if (asked.isEmpty())
        return 0;
    const QByteArray kind = recovery ? "recovery cuts" : "backup cuts";
    if (asked == kind)
        return 1;
    for (int part = 2; part <= k_cut_parts; ++part)
        if (asked == kind + ' ' + QByteArray::number(part))
            return part;
    return -1;
}

} // namespace

Q_DECLARE_METATYPE(Full_Disk::Method)

class Tst_Backup : public QObject {
    Q_OBJECT

    QTemporaryDir *root = nullptr;
    QString r;

private Q_SLOTS:
    void init()
    {
        // The runs ended at every write are most of the test's time: they
        // run as parts of their own, beside the rest.
        root = nullptr;
        const bool cuts = QByteArray(QTest::currentTestFunction())
                              == "a_run_ended_at_any_write_leaves_each_file_old_or_new";
        const bool recovery = QByteArray(QTest::currentDataTag()).startsWith("recovery");
        if (cuts ? cut_part(recovery) < 0 : !Test_Part("backup"))
            QSKIP("run by another part");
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
        // The picture folders' copy is the backup's "Pics", whatever its case:
        // no second, empty one beside it.
        QCOMPARE(folders_in(G_Back_Dir), (QStringList{"data", "people", "pics"}));
        QCOMPARE(get(G_Back_Dir + "data/Stamps.zel"), QByteArray("stamps"));
        QCOMPARE(get(G_Back_Dir + "data/Sound/a.wav"), QByteArray("wave"));
        QCOMPARE(get(G_Back_Dir + "people/ann.jpg"), QByteArray("ann"));
        QCOMPARE(get(G_Back_Dir + "pics/MY/my.jpg"), QByteArray("MY"));
        QVERIFY(!QDir(G_Back_Dir + "pics/M").exists());
        // The shared data and contacts folder is measured once and copied
        // once, so the track ends full.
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

        // Copies missing for several kinds: each is an error, told in one box.
        QVERIFY(QDir(G_Back_Dir + "pics/A").removeRecursively());
        QVERIFY(QDir(G_Back_Dir + "pics/V").removeRecursively());
        Msg_Script::Reset();
        Msg_Script::Queue({"1"});
        QCOMPARE(Restore_Data(nullptr, again).errors, 3);
        const QStringList told = Asked_Texts();
        QCOMPARE(told.size(), 3); // the question, the missing copies, the end
        for (const char *kind : {"/pics/A", "/pics/M", "/pics/V"})
            QVERIFY2(told[1].contains(G_Back_Dir.chopped(1) + kind), qPrintable(told[1]));
    }

    // A record file the program read, then put back by a recovery, and
    // saved from what the program held without being read again: the
    // version the recovery put there is kept first, and the words name the
    // recovery, never another program.
    void a_file_a_recovery_put_back_is_told_as_such()
    {
        const QString stamps = G_Data_Dir + "Stamps.zel";
        Item_Rec rec;
        rec.Live() = -1;
        rec.Fields[0] = "RECOVERED";
        Write_Records(stamps, {rec});
        QCOMPARE(Load_Records(stamps), 0);
        Fake_Display display;
        Msg_Script::Queue({});
        QVERIFY(Backup_Data(nullptr, display).ran);
        G_Records[0].Fields[0] = "HELD";
        QVERIFY(Save_Records(stamps, 0));
        G_Records = {rec};
        G_Records[0].Fields[0] = "HELD";
        Msg_Script::Reset();
        Msg_Script::Queue({"1"});
        Fake_Display again;
        QVERIFY(Restore_Data(nullptr, again).ran);
        const QByteArray recovered = get(stamps);
        QVERIFY(recovered.contains("RECOVERED"));
        QVERIFY(Save_Records(stamps, 0));
        QVERIFY(get(stamps).contains("HELD"));
        const QStringList kept = QDir(G_Back_Dir).entryList({"Stamps 2*"}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(get(G_Back_Dir + kept[0]), recovered);
        QCOMPARE(G_File_Notices.size(), 1);
        QVERIFY2(G_File_Notices[0].contains("was put back by the recovery of a backup") &&
                     !G_File_Notices[0].contains("another program"),
                 qPrintable(G_File_Notices[0]));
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
        for (const QString &folder : {G_Back_Dir, G_Back_Dir + "data", G_Back_Dir + "data/Sound",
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

    // The data folder moved to a disk of its own as the README's "Moving"
    // says, the address book left in the old "data" with the old
    // collection: two folders of one name. Each has a copy of its own, and
    // the recovery puts each back where it came from: the live collection
    // stays whole. With a backup of the old folders before, and without.
    void two_folders_of_one_name_keep_copies_of_their_own_data()
    {
        QTest::addColumn<bool>("earlier");
        QTest::newRow("first backup") << false;
        QTest::newRow("after a backup of the old folders") << true;
    }
    void two_folders_of_one_name_keep_copies_of_their_own()
    {
        QFETCH(bool, earlier);
        put(G_Pic_Dir + "M/m.jpg", "M");
        const QString old_data = G_Data_Dir;
        put(old_data + "Students.zel", "contacts");
        Fake_Display d;
        if (earlier) {
            Msg_Script::Queue({});
            QCOMPARE(Backup_Data(nullptr, d).errors, 0);
        }
        G_Data_Dir = r + "/usb/data/";
        put(G_Data_Dir + "Stamps.zel", "30 stamps");
        put(G_Data_Dir + "Sound/a.wav", "wave");

        Msg_Script::Reset();
        Msg_Script::Queue({"1"});
        QCOMPARE(Backup_Data(nullptr, d).errors, 0);
        const QList<Backup_Step> steps = Recovery_Steps();
        QVERIFY(steps[0].copy != steps[1].copy);
        QCOMPARE(get(steps[0].copy + "/Stamps.zel"), QByteArray("30 stamps"));
        QCOMPARE(get(steps[1].copy + "/Stamps.zel"), QByteArray("stamps"));

        // Straight back, and after a change of each.
        for (const bool changed : {false, true}) {
            if (changed) {
                put(G_Data_Dir + "Stamps.zel", "lost since");
                put(old_data + "Students.zel", "changed since");
            }
            Msg_Script::Reset();
            Msg_Script::Queue({"1"});
            const Backup_Result back = Restore_Data(nullptr, d);
            QVERIFY(back.ran);
            QCOMPARE(back.errors, 0);
            QCOMPARE(get(G_Data_Dir + "Stamps.zel"), QByteArray("30 stamps"));
            QCOMPARE(get(G_Data_Dir + "Sound/a.wav"), QByteArray("wave"));
            QCOMPARE(get(old_data + "Stamps.zel"), QByteArray("stamps"));
            QCOMPARE(get(old_data + "Students.zel"), QByteArray("contacts"));
            QVERIFY(!QFileInfo::exists(G_Data_Dir + "Students.zel"));
        }
    }

    // The data folder moved to a folder of another name between a backup
    // and its recovery: its copy goes into the data folder of today, and
    // the address book's folder (unmoved) gets only its own folder's copy.
    void a_data_folder_renamed_since_the_backup_gets_its_copy()
    {
        put(G_Pic_Dir + "M/m.jpg", "M");
        Fake_Display d;
        Msg_Script::Queue({});
        QCOMPARE(Backup_Data(nullptr, d).errors, 0);
        G_Data_Dir = r + "/live/shared/";
        put(G_Data_Dir + "Stamps.zel", "lost since");
        Msg_Script::Reset();
        Msg_Script::Queue({"1"});
        const Backup_Result back = Restore_Data(nullptr, d);
        QCOMPARE(back.errors, 0);
        QCOMPARE(get(G_Data_Dir + "Stamps.zel"), QByteArray("stamps"));
        QCOMPARE(get(G_Data_Dir + "Sound/a.wav"), QByteArray("wave"));
        QCOMPARE(get(G_Adr_Dir + "Stamps.zel"), QByteArray("stamps"));
        QVERIFY(!QDir(G_Back_Dir + "shared").exists());
    }

    // A backup made before the backup kept a record of its folders (one
    // copy a folder name): recovered as it always was where each folder's
    // name tells its copy; where two of today's folders share the name,
    // the copy is neither's, and each is told.
    void a_backup_without_its_record_data()
    {
        QTest::addColumn<bool>("two_of_one_name");
        QTest::newRow("default folders") << false;
        QTest::newRow("two folders named data") << true;
    }
    void a_backup_without_its_record()
    {
        QFETCH(bool, two_of_one_name);
        put(G_Back_Dir + "data/Stamps.zel", "backed up");
        put(G_Back_Dir + "people/ann.jpg", "backed up ann");
        for (const QString &k : k_kinds)
            put(G_Back_Dir + "pics/" + k + "/" + k.toLower() + ".jpg", "backed up " + k.toUtf8());
        if (two_of_one_name) {
            G_Data_Dir = r + "/usb/data/";
            put(G_Data_Dir + "Stamps.zel", "30 stamps");
        }
        Fake_Display d;
        Msg_Script::Queue({"1"});
        const Backup_Result back = Restore_Data(nullptr, d);
        QVERIFY(back.ran);
        QCOMPARE(get(G_People_Dir + "ann.jpg"), QByteArray("backed up ann"));
        QCOMPARE(get(G_Pic_Dir + "MY/my.jpg"), QByteArray("backed up MY"));
        if (!two_of_one_name) {
            QCOMPARE(back.errors, 0);
            QCOMPARE(get(G_Data_Dir + "Stamps.zel"), QByteArray("backed up"));
            return;
        }
        QCOMPARE(back.errors, 2);
        QCOMPARE(get(G_Data_Dir + "Stamps.zel"), QByteArray("30 stamps"));
        QCOMPARE(get(G_Adr_Dir + "Stamps.zel"), QByteArray("stamps"));
        const QStringList asked = Asked_Texts();
        for (const char *folder : {"data folder", "address book folder"})
            QVERIFY2(std::any_of(asked.cbegin(), asked.cend(),
                                 [&](const QString &t) {
                                     return t.contains("may be of either of two folders") &&
                                            t.contains(folder);
                                 }),
                     qPrintable(asked.join(" | ")));
    }

    // A picture root of another name: its copy keeps that name, and the
    // backup's "Pics" is made beside it, empty, as it always was.
    void pics_beside_a_picture_copy_of_another_name()
    {
        G_Pic_Dir = r + "/live/images/";
        for (const QString &k : k_kinds)
            put(G_Pic_Dir + k + "/" + k.toLower() + ".jpg", k.toUtf8());
        Fake_Display d;
        Msg_Script::Queue({});
        QCOMPARE(Backup_Data(nullptr, d).errors, 0);
        QCOMPARE(folders_in(G_Back_Dir), (QStringList{"Pics", "data", "images", "people"}));
        QCOMPARE(get(G_Back_Dir + "images/S/s.jpg"), QByteArray("S"));
    }

    // The record of which copy holds which folder: one that is there but
    // cannot be read stops both runs before anything is copied, and is left
    // as it is; lines it holds that read as no copy are kept and told.
    void the_record_of_the_copies_data()
    {
        QTest::addColumn<QString>("shape");
        for (const char *shape : {"a folder", "a dangling link", "a link to itself"})
            QTest::newRow(shape) << QString(shape);
    }
    void the_record_of_the_copies()
    {
        QFETCH(QString, shape);
        put(G_Pic_Dir + "M/m.jpg", "M");
        const QString record = G_Back_Dir + "Folders.txt";
        QVERIFY(QDir().mkpath(G_Back_Dir));
        if (shape == "a folder")
            QVERIFY(QDir().mkpath(record));
        else
            QVERIFY(
                QFile::link(shape == "a dangling link" ? r + "/away/Folders.txt" : record, record));
        for (const bool restore : {false, true}) {
            put(G_Back_Dir + "data/Stamps.zel", "backed up");
            Fake_Display d;
            Msg_Script::Reset();
            Msg_Script::Queue({"1"});
            const Backup_Result run = restore ? Restore_Data(nullptr, d) : Backup_Data(nullptr, d);
            QVERIFY(!run.ran);
            QVERIFY2(Asked_Texts().join("|").contains("cannot be read"),
                     qPrintable(Asked_Texts().join(" | ")));
            QCOMPARE(get(G_Data_Dir + "Stamps.zel"), QByteArray("stamps"));
            QCOMPARE(get(G_Back_Dir + "data/Stamps.zel"), QByteArray("backed up"));
        }
        QCOMPARE(QFileInfo(record).isDir(), shape == "a folder");
        QCOMPARE(QFileInfo(record).isSymLink(), shape != "a folder");
    }

    void lines_of_the_record_that_read_as_no_copy_are_kept()
    {
        put(G_Pic_Dir + "M/m.jpg", "M");
        // The last line names a copy that is not there: no new copy takes
        // its name all the same.
        const QByteArray odd = "a line\twith no setting\tnone\r\n\xEF\xBB\xBF\n%zz\t/x\t\n"
                               "people\t/elsewhere/people\tnosuch\n";
        put(G_Back_Dir + "Folders.txt", "\xEF\xBB\xBF" + odd);
        Fake_Display d;
        Msg_Script::Queue({});
        QCOMPARE(Backup_Data(nullptr, d).errors, 0);
        QVERIFY2(Asked_Texts().join("|").contains("holds 4 line(s) this program cannot read"),
                 qPrintable(Asked_Texts().join(" | ")));
        const QByteArray kept = get(G_Back_Dir + "Folders.txt");
        QVERIFY2(kept.endsWith(odd), kept.constData());
        const QByteArray live = QFile::encodeName(QDir(r).canonicalPath()) + "/live/";
        QVERIFY(kept.contains("data\t" + live + "data\tdbase,adr\n"));
        QVERIFY2(kept.contains("people (2)\t" + live + "people\tpeoplepics\n"), kept.constData());
        QVERIFY(!QFileInfo::exists(G_Back_Dir + "people"));
        QCOMPARE(get(G_Back_Dir + "people (2)/ann.jpg"), QByteArray("ann"));
        QCOMPARE(get(G_Back_Dir + "data/Stamps.zel"), QByteArray("stamps"));

        // A line that cannot be read naming a copy a readable line names:
        // the copy is used as the readable line says, and the words say so.
        put(G_Back_Dir + "Folders.txt",
            "data\t" + QFile::encodeName(QDir(r).canonicalPath()) +
                "/live/data\tdbase,adr\ndata\t/elsewhere\tnosuch\n");
        put(G_Data_Dir + "Stamps.zel", "again");
        Msg_Script::Reset();
        Msg_Script::Queue({"1"});
        QCOMPARE(Backup_Data(nullptr, d).errors, 0);
        QVERIFY2(Asked_Texts().join("|").contains("They also name data, which a line that can be "
                                                  "read names as well"),
                 qPrintable(Asked_Texts().join(" | ")));
        QCOMPARE(get(G_Back_Dir + "data/Stamps.zel"), QByteArray("again"));
    }

    // The default folders, the data and contacts settings naming one: each
    // file is copied once each way, and the track never runs past its end,
    // though a file copied last grows after the run has measured it: it
    // stands at its end when the run is done.
    void a_folder_of_two_settings_is_copied_once()
    {
        struct Growing : Fake_Display {
            QString file;
            bool grown = false;
            void Set_Done(double f) override
            {
                Fake_Display::Set_Done(f);
                QFile out(file);
                if (f > 0 && !grown && out.open(QIODevice::Append))
                    grown = out.write(QByteArray(4096, 'x')) == 4096;
            }
        };
        put(G_Pic_Dir + "M/m.jpg", "M");
        for (const bool restore : {false, true}) {
            const qint64 all = bytes_in({G_Data_Dir, G_People_Dir, G_Pic_Dir});
            Growing d;
            d.file = restore ? G_Back_Dir + "pics/V/v.jpg" : G_Pic_Dir + "V/v.jpg";
            Msg_Script::Reset();
            Msg_Script::Queue({"1"});
            const Backup_Result run = restore ? Restore_Data(nullptr, d) : Backup_Data(nullptr, d);
            QVERIFY(run.ran);
            QCOMPARE(run.errors, 0);
            QVERIFY(d.grown);
            QCOMPARE(run.copied, all + 4096);
            QVERIFY2(*std::max_element(d.done.cbegin(), d.done.cend()) <= 1.0,
                     qPrintable(QString::number(*std::max_element(d.done.cbegin(), d.done.cend()))));
            QCOMPARE(d.done.last(), 1.0);
        }
    }

    // The program ended at each write of a run (each sync, rename and
    // removal; tests/support/cut_points.h), a first backup there and every
    // live file changed since: each file the run copies is then old or new,
    // whole. And the run writes in the order that keeps that through a power
    // cut too, which an end of the program cannot show: each file's bytes
    // synced before the rename that puts it in place, each folder synced
    // after the last rename into it, before the run ends; the files' syncs
    // together, so that a folder is synced once (or once a batch, where few
    // files may be open at once: then fewer times than it gets files).
    void a_run_ended_at_any_write_leaves_each_file_old_or_new_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<int>("descriptors"); // the process's limit; 0: as it is
        QTest::addRow("backup") << false << 0;
        QTest::addRow("recovery") << true << 0;
        QTest::addRow("backup, few files open at once") << false << 64;
        QTest::addRow("recovery, few files open at once") << true << 64;
    }
    void a_run_ended_at_any_write_leaves_each_file_old_or_new()
    {
        QFETCH(bool, restore);
        QFETCH(int, descriptors);
        put(G_Pic_Dir + "M/m.jpg", "M");
        put(G_Data_Dir + "Coins.zel", "coins");
        for (int i = 0; i < 20; ++i)
            put(G_Pic_Dir + QString("S/t%1.jpg").arg(i), "T" + QByteArray::number(i));
        Fake_Display first;
        Msg_Script::Queue({});
        QCOMPARE(Backup_Data(nullptr, first).errors, 0);
        const QString live = r + "/live/";
        for (const QString &file : files_in(live).keys())
            put(file, get(file) + " changed");
        const QString target = restore ? live : G_Back_Dir;
        const Files old = files_in(target);

        // The whole run, in a child as the cut ones are; its points come back.
        const auto run = [&](int cut) -> QString {
            Msg_Script::Reset();
            Msg_Script::Queue({"1"});
            if (descriptors > 0) {
                struct rlimit few = {rlim_t(descriptors), rlim_t(descriptors)};
                if (::setrlimit(RLIMIT_NOFILE, &few) != 0)
                    return QStringLiteral("the limit could not be set");
            }
            if (cut > 0)
                Cut_At_Point(cut);
            else
                Record_Cut_Points();
            Fake_Display d;
            const Backup_Result result = restore ? Restore_Data(nullptr, d) : Backup_Data(nullptr, d);
            if (!result.ran || result.errors != 0)
                return "failed: " + Asked_Texts().join(" | ");
            return "ended\n" + Cut_Points_Recorded().join('\n');
        };
        const Child_Answer whole = Run_In_Child([&] { return run(0); });
        QVERIFY2(whole.ran && whole.text.startsWith("ended\n"), qPrintable(whole.text));
        const Files now = files_in(target);
        QVERIFY(now != old);
        for (const QString &risk : power_cut_risks(whole.text.split('\n').mid(1), descriptors == 0))
            QFAIL(qPrintable(risk));

        // This part's points (all of them, run by hand).
        const int part = cut_part(restore);
        const auto mine = [part](int point) {
            return part == 0 || point % k_cut_parts == part - 1;
        };
        int cuts = 0;
        for (int point = 1;; ++point) {
            if (!mine(point))
                continue;
            put_back(old, target);
            const Child_Answer cut = Run_In_Child([&, point] { return run(point); });
            QVERIFY2(cut.ran, qPrintable(cut.text));
            if (cut.text.startsWith("ended"))
                break;
            QVERIFY2(WIFSIGNALED(cut.status) && WTERMSIG(cut.status) == SIGKILL,
                     qPrintable(QStringLiteral("point %1: %2").arg(point).arg(cut.text)));
            ++cuts;
            const Files then = files_in(target);
            QCOMPARE(then.keys(), old.keys());
            for (auto f = then.cbegin(); f != then.cend(); ++f)
                QVERIFY2(f.value() == old[f.key()] || f.value() == now[f.key()],
                         qPrintable(QStringLiteral("point %1: %2 is neither old nor new: %3")
                                        .arg(point)
                                        .arg(f.key(), QString::fromUtf8(f.value()))));
        }
        // At least two points a file, this part's share of them.
        int wanted = 0;
        for (int point = 1; point <= 2 * old.size(); ++point)
            wanted += mine(point) ? 1 : 0;
        QVERIFY2(cuts >= wanted, qPrintable(QStringLiteral("%1 of %2").arg(cuts).arg(wanted)));
        put_back(old, target);
    }

    // Two settings that had folders of their own at the backup name one
    // folder today, each with its copy in the backup: the address book back
    // in the data folder (its old file left there, as after copying a
    // folder), or the portraits moved into it. The run is decided before
    // anything is written: the address book comes from its own copy and
    // the collection from the data folder's, never the stale book the data
    // folder's copy holds; of the portraits and the collection it cannot be
    // told which files are whose, and neither is put there.
    void two_settings_now_naming_one_folder_data()
    {
        QTest::addColumn<bool>("portraits");
        QTest::newRow("address book back in the data folder") << false;
        QTest::newRow("portraits moved into the data folder") << true;
    }
    void two_settings_now_naming_one_folder()
    {
        QFETCH(bool, portraits);
        put(G_Pic_Dir + "M/m.jpg", "M");
        put(G_Data_Dir + "Students.zel", "5 contacts");
        put(G_Data_Dir + "Stamps.zel", "10 stamps");
        G_Adr_Dir = r + "/live/contacts/";
        put(G_Adr_Dir + "Students.zel", "8 contacts");
        put(G_Adr_Dir + "Stamps.zel", "stale stamps");
        Fake_Display d;
        Msg_Script::Queue({});
        QCOMPARE(Backup_Data(nullptr, d).errors, 0);
        const QByteArray record = get(G_Back_Dir + "Folders.txt");
        QVERIFY2(record.contains("\tdbase\n") && record.contains("contacts\t"), record.constData());

        G_Adr_Dir = G_Data_Dir;
        if (portraits)
            G_People_Dir = G_Data_Dir;
        put(G_Data_Dir + "Students.zel", "9 contacts");
        put(G_Data_Dir + "Stamps.zel", "changed since");
        Msg_Script::Reset();
        Msg_Script::Queue({"1"});
        const Backup_Result back = Restore_Data(nullptr, d);
        QVERIFY(back.ran);
        const QStringList asked = Asked_Texts();
        QCOMPARE(get(G_Pic_Dir + "S/s.jpg"), QByteArray("S"));
        if (!portraits) {
            QCOMPARE(back.errors, 0);
            QCOMPARE(get(G_Data_Dir + "Students.zel"), QByteArray("8 contacts"));
            QCOMPARE(get(G_Data_Dir + "Stamps.zel"), QByteArray("10 stamps"));
            QVERIFY2(asked[0].contains("The address book Students.zel there is replaced by the "
                                       "one of the copy\r\n" +
                                       G_Back_Dir + "contacts\r\n") &&
                         asked[0].contains(G_Back_Dir + "data\r\nwhose own Students.zel"),
                     qPrintable(asked[0]));
            return;
        }
        QCOMPARE(back.errors, 1);
        QCOMPARE(get(G_Data_Dir + "Students.zel"), QByteArray("9 contacts"));
        QCOMPARE(get(G_Data_Dir + "Stamps.zel"), QByteArray("changed since"));
        QVERIFY(!QFileInfo::exists(G_Data_Dir + "ann.jpg"));
        QVERIFY2(asked.size() == 3 && asked[1].contains("one folder today") &&
                     asked[1].contains(G_Back_Dir + "people") &&
                     asked[1].contains("Copy from them by hand"),
                 qPrintable(asked.join(" | ")));
    }

    // A backup made before there was a record whose only copy may be of
    // either of two folders of that name: told so, by Recover and by the
    // question of Back Up, and never taken for no backup.
    void a_copy_of_either_of_two_folders_is_a_backup()
    {
        QVERIFY(QDir(G_Pic_Dir).removeRecursively());
        QVERIFY(QDir(G_People_Dir).removeRecursively());
        put(G_Back_Dir + "data/Stamps.zel", "backed up");
        G_Data_Dir = r + "/usb/data/";
        put(G_Data_Dir + "Stamps.zel", "30 stamps");
        Fake_Display d;
        Msg_Script::Queue({});
        QVERIFY(!Restore_Data(nullptr, d).ran);
        QVERIFY2(Asked_Texts().size() == 1 &&
                     Asked_Texts()[0].contains("may be of either of two folders"),
                 qPrintable(Asked_Texts().join(" | ")));
        QCOMPARE(get(G_Data_Dir + "Stamps.zel"), QByteArray("30 stamps"));
        QCOMPARE(get(G_Adr_Dir + "Stamps.zel"), QByteArray("stamps"));

        Msg_Script::Reset();
        Msg_Script::Queue({"3"});
        QVERIFY(!Backup_Data(nullptr, d).ran);
        QVERIFY2(Asked_Texts()[0].contains("exists\r\nReplace it"),
                 qPrintable(Asked_Texts().join(" | ")));
        QCOMPARE(get(G_Back_Dir + "data/Stamps.zel"), QByteArray("backed up"));
    }

    // Before there was a record, the backup made an empty "Pics" beside its
    // copies: a picture folder named "Pics" now takes the copy of "pics"
    // that holds its pictures, never the empty one; and a backup over such
    // a backup (or over one where another folder is named "Pics") keeps
    // every copy there named in the record.
    void an_old_backup_beside_an_empty_pics_data()
    {
        QTest::addColumn<QString>("pictures");
        QTest::addColumn<QString>("portraits");
        QTest::newRow("pictures now in Pics") << "Pics" << "people";
        QTest::newRow("portraits in Pics, pictures in pics") << "pics" << "Pics";
    }
    void an_old_backup_beside_an_empty_pics()
    {
        QFETCH(QString, pictures);
        QFETCH(QString, portraits);
        put(G_Back_Dir + "data/Stamps.zel", "backed up");
        for (const QString &k : k_kinds)
            put(G_Back_Dir + "pics/" + k + "/" + k.toLower() + ".jpg", "backed up " + k.toUtf8());
        QVERIFY(QDir().mkpath(G_Back_Dir + "Pics"));
        put(G_Back_Dir + portraits + "/ann.jpg", "backed up ann");
        G_Pic_Dir = r + "/live/" + pictures + "/";
        G_People_Dir = r + "/live/" + portraits + "/";
        put(G_People_Dir + "ann.jpg", "ann");

        Fake_Display d;
        Msg_Script::Queue({"1"});
        const Backup_Result back = Restore_Data(nullptr, d);
        QVERIFY2(back.ran && back.errors == 0, qPrintable(Asked_Texts().join(" | ")));
        QCOMPARE(get(G_Pic_Dir + "S/s.jpg"), QByteArray("backed up S"));
        QCOMPARE(get(G_People_Dir + "ann.jpg"), QByteArray("backed up ann"));

        put(G_Pic_Dir + "S/s.jpg", "today's S");
        Msg_Script::Reset();
        Msg_Script::Queue({"1"});
        QCOMPARE(Backup_Data(nullptr, d).errors, 0);
        QCOMPARE(copies_not_in_the_record(G_Back_Dir), QStringList{});
        QCOMPARE(get(G_Back_Dir + "pics/S/s.jpg"), QByteArray("today's S"));
        QVERIFY(!QDir(G_Back_Dir + "pics (2)").exists());
    }

    // The address book's file in another case than the program spells it
    // (files carried over from an older system are named "STUDENTS.ZEL"):
    // the address book back in the data folder gets the file the program
    // reads there from its own copy, under the name it reads, and no other
    // file of that name in another case; the data folder's copy gives none
    // of its own, and the question names each file as it is.
    void the_address_book_in_another_case_data()
    {
        QTest::addColumn<QString>("book");  // the address book's at the backup; "": none
        QTest::addColumn<QString>("stale"); // left in the data folder at the backup
        QTest::addColumn<QString>("live");  // the address book back in the data folder
        QTest::addColumn<int>("contacts");  // read after the recovery
        QTest::addColumn<QString>("words");
        QTest::newRow("the book STUDENTS.ZEL, a stale Students.zel in the data copy")
            << "STUDENTS.ZEL" << "Students.zel" << "STUDENTS.ZEL" << 8
            << "The address book STUDENTS.ZEL there is replaced by the one of the copy\r\n"
               "%back%contacts\r\n|%back%data\r\nwhose own Students.zel is left out.";
        QTest::newRow("the copy's STUDENTS.ZEL, the live Students.zel")
            << "STUDENTS.ZEL" << "Students.zel" << "Students.zel" << 8
            << "The address book Students.zel there is replaced by STUDENTS.ZEL of the copy\r\n"
               "%back%contacts\r\n|%back%data\r\nwhose own Students.zel is left out.";
        QTest::newRow("no book in its copy, a stale students.zel in the data copy")
            << "" << "students.zel" << "Students.zel" << 9
            << "%back%contacts\r\nholds no Students.zel, so the Students.zel there is left as "
               "it is|%back%data\r\nwhose own students.zel is left out.";
    }
    void the_address_book_in_another_case()
    {
        QFETCH(QString, book);
        QFETCH(QString, stale);
        QFETCH(QString, live);
        QFETCH(int, contacts);
        QFETCH(QString, words);
        put(G_Pic_Dir + "M/m.jpg", "M");
        put(G_Data_Dir + stale, book_of(5));
        G_Adr_Dir = r + "/live/contacts/";
        QVERIFY(QDir().mkpath(G_Adr_Dir));
        if (!book.isEmpty())
            put(G_Adr_Dir + book, book_of(8));
        Fake_Display d;
        Msg_Script::Queue({});
        QCOMPARE(Backup_Data(nullptr, d).errors, 0);

        // The address book moves back into the data folder, its stale book gone.
        QVERIFY(QFile::remove(G_Data_Dir + stale));
        G_Adr_Dir = G_Data_Dir;
        put(G_Data_Dir + live, book_of(9));
        Msg_Script::Reset();
        Msg_Script::Queue({"1"});
        const Backup_Result back = Restore_Data(nullptr, d);
        QVERIFY(back.ran);
        QCOMPARE(back.errors, 0);
        QCOMPARE(contacts_read(), contacts);
        QCOMPARE(books_in(G_Data_Dir), QStringList{live});
        QCOMPARE(get(G_Data_Dir + "Stamps.zel"), QByteArray("stamps"));
        const QString asked = Asked_Texts().value(0);
        for (const QString &part : words.split('|'))
            QVERIFY2(asked.contains(QString(part).replace("%back%", G_Back_Dir)),
                     qPrintable(asked));
    }

    // Back Up writes the address book the program reads onto the one its
    // copy holds, in whatever case, never a second beside it.
    void a_backup_keeps_one_address_book_in_its_copy()
    {
        put(G_Pic_Dir + "M/m.jpg", "M");
        put(G_Data_Dir + "Students.zel", book_of(5));
        Fake_Display d;
        Msg_Script::Queue({});
        QCOMPARE(Backup_Data(nullptr, d).errors, 0);
        // A book carried over from an older system takes the stale one's place.
        QVERIFY(QFile::remove(G_Data_Dir + "Students.zel"));
        put(G_Data_Dir + "STUDENTS.ZEL", book_of(9));
        Msg_Script::Reset();
        Msg_Script::Queue({"1"});
        QCOMPARE(Backup_Data(nullptr, d).errors, 0);
        QCOMPARE(books_in(G_Back_Dir + "data"), QStringList{"Students.zel"});
        QCOMPARE(get(G_Back_Dir + "data/Students.zel"), book_of(9));
    }

    // A backup made before there was a record, made while the address
    // book had a folder of its own and the data folder still held a stale
    // book; the address book then moved back into the data folder. Which
    // copy's book is the address book cannot be told: the live one is left
    // as it is, the question names both and says to copy by hand, and the
    // rest is recovered.
    void an_old_backup_with_two_address_books()
    {
        put(G_Back_Dir + "data/Stamps.zel", "backed up");
        put(G_Back_Dir + "data/Students.zel", book_of(5));
        put(G_Back_Dir + "contacts/Students.zel", book_of(8));
        put(G_Back_Dir + "people/ann.jpg", "backed up ann");
        for (const QString &k : k_kinds)
            put(G_Back_Dir + "pics/" + k + "/" + k.toLower() + ".jpg", "backed up " + k.toUtf8());
        put(G_Data_Dir + "Students.zel", book_of(9));
        Fake_Display d;
        Msg_Script::Queue({"1"});
        const Backup_Result back = Restore_Data(nullptr, d);
        QVERIFY(back.ran);
        QCOMPARE(back.errors, 0);
        QCOMPARE(contacts_read(), 9);
        QCOMPARE(books_in(G_Data_Dir), QStringList{"Students.zel"});
        QCOMPARE(get(G_Data_Dir + "Stamps.zel"), QByteArray("backed up"));
        QCOMPARE(get(G_People_Dir + "ann.jpg"), QByteArray("backed up ann"));
        const QString asked = Asked_Texts().value(0);
        for (const QString &part : {G_Back_Dir + "contacts/Students.zel",
                                    G_Back_Dir + "data/Students.zel", QString("Copy by hand")})
            QVERIFY2(asked.contains(part), qPrintable(asked));
    }

    // The same old backup after the address book moved to a folder named as
    // the portraits' is: the copy "people" may be of either, so Back Up
    // names it by no setting, says so, and gives each folder a copy of its
    // own; the recovery after it puts each folder's files into it alone.
    void an_old_copy_of_two_folders_is_adopted_by_neither()
    {
        put(G_Pic_Dir + "M/m.jpg", "M");
        put(G_Back_Dir + "data/Stamps.zel", "backed up");
        put(G_Back_Dir + "people/ann.jpg", "backed up ann");
        for (const QString &k : k_kinds)
            put(G_Back_Dir + "pics/" + k + "/" + k.toLower() + ".jpg", "backed up " + k.toUtf8());
        G_Adr_Dir = r + "/home/people/";
        put(G_Adr_Dir + "Students.zel", book_of(9));
        Fake_Display d;
        Msg_Script::Queue({"1"});
        QCOMPARE(Backup_Data(nullptr, d).errors, 0);
        const QString asked = Asked_Texts().value(0);
        QVERIFY2(asked.contains("Replace it") &&
                     asked.contains("\"people\" may be of either of two folders") &&
                     asked.contains("named by no setting"),
                 qPrintable(asked));
        QCOMPARE(files_below(G_Back_Dir + "people"), QStringList{"ann.jpg"});
        QCOMPARE(get(G_Back_Dir + "people/ann.jpg"), QByteArray("backed up ann"));
        QCOMPARE(copies_not_in_the_record(G_Back_Dir), QStringList{"people"});

        QVERIFY(QFile::remove(G_People_Dir + "ann.jpg"));
        put(G_Adr_Dir + "Students.zel", book_of(3));
        Msg_Script::Reset();
        Msg_Script::Queue({"1"});
        QCOMPARE(Restore_Data(nullptr, d).errors, 0);
        QCOMPARE(files_below(G_People_Dir), QStringList{"ann.jpg"});
        QCOMPARE(get(G_People_Dir + "ann.jpg"), QByteArray("ann"));
        QCOMPARE(files_below(G_Adr_Dir), QStringList{"Students.zel"});
        QCOMPARE(contacts_read(), 9);
    }

    // One copy served the data folder and the address book at the backup
    // (the default folders); the address book has a folder of its own
    // since. Each folder gets only the files its setting owns: the address
    // book's folder its book alone, the data folder the rest; and the next
    // backup's copy of the address book's folder holds the book alone.
    void one_copy_of_two_settings_now_two_folders()
    {
        put(G_Pic_Dir + "M/m.jpg", "M");
        put(G_Data_Dir + "Students.zel", book_of(8));
        Fake_Display d;
        Msg_Script::Queue({});
        QCOMPARE(Backup_Data(nullptr, d).errors, 0);

        G_Adr_Dir = r + "/live/contacts/";
        QVERIFY(QDir().mkpath(G_Adr_Dir));
        QVERIFY(QFile::rename(G_Data_Dir + "Students.zel", G_Adr_Dir + "Students.zel"));
        put(G_Adr_Dir + "Students.zel", book_of(9));
        put(G_Data_Dir + "Stamps.zel", "changed since");
        Msg_Script::Reset();
        Msg_Script::Queue({"1"});
        QCOMPARE(Restore_Data(nullptr, d).errors, 0);
        QCOMPARE(contacts_read(), 8);
        QCOMPARE(files_below(G_Adr_Dir), QStringList{"Students.zel"});
        QCOMPARE(files_below(G_Data_Dir), (QStringList{"Sound/a.wav", "Stamps.zel"}));
        QCOMPARE(get(G_Data_Dir + "Stamps.zel"), QByteArray("stamps"));

        Msg_Script::Reset();
        Msg_Script::Queue({"1"});
        QCOMPARE(Backup_Data(nullptr, d).errors, 0);
        const QList<Backup_Step> steps = Recovery_Steps();
        QCOMPARE(files_below(steps[1].copy), QStringList{"Students.zel"});
        QCOMPARE(get(steps[1].copy + "/Students.zel"), book_of(8));
    }

    // The picture folders inside the data folder: each picture is copied
    // once each way, by the picture folders' steps, and the track never
    // runs past its end; a copy of the data folder that holds them (as
    // earlier backups made it) gives none of them again.
    void a_folder_inside_another_is_copied_once()
    {
        QVERIFY(QDir(G_Pic_Dir).removeRecursively());
        G_Pic_Dir = G_Data_Dir + "pics/";
        for (const QString &k : k_kinds)
            put(G_Pic_Dir + k + "/" + k.toLower() + ".jpg", k.toUtf8());
        const qint64 all = bytes_in({G_Data_Dir, G_People_Dir});
        Fake_Display d;
        Msg_Script::Queue({});
        const Backup_Result backup = Backup_Data(nullptr, d);
        QCOMPARE(backup.errors, 0);
        QCOMPARE(backup.copied, all);
        QCOMPARE(files_below(G_Back_Dir + "data"), (QStringList{"Sound/a.wav", "Stamps.zel"}));
        QCOMPARE(get(G_Back_Dir + "pics/S/s.jpg"), QByteArray("S"));

        put(G_Back_Dir + "data/pics/S/s.jpg", "old S");
        put(G_Pic_Dir + "S/s.jpg", "today's S");
        Fake_Display again;
        Msg_Script::Reset();
        Msg_Script::Queue({"1"});
        const Backup_Result back = Restore_Data(nullptr, again);
        QCOMPARE(back.errors, 0);
        QCOMPARE(back.copied, all);
        QCOMPARE(get(G_Pic_Dir + "S/s.jpg"), QByteArray("S"));
        QCOMPARE(*std::max_element(again.done.cbegin(), again.done.cend()), 1.0);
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
