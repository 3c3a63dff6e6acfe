// The contacts, music-track and day files read in part or not at all: what
// their loaders report, that their writers wait for the safety copy, and the
// copy itself; and a data file that another program changes while it is
// read.

#include "child_process.h"
#include "cut_points.h"
#include "test_env.h"
#include "test_ends.h"
#include "test_files.h"

#include "record_damage.h"
#include "shell/damaged_file.h"

#include "store/cal_data.h"
#include "store/day_rec.h"
#include "store/pick_list_file.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "store/contact_rec.h"
#include "store/damaged_files.h"
#include "store/item_rec.h"
#include "store/record_io.h"
#include "store/track_rec.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>

namespace {

void write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// One kind of data file: three good records, where the first length of a
// record stands, and its loader and writer.
struct File_Kind {
    const char *name;
    std::function<QString()> path;
    std::function<QByteArray(int)> record; // record i of the three
    qsizetype first_length;
    std::function<Load_Report()> load;
    std::function<bool()> save;
};

QByteArray contact_bytes(int i)
{
    Contact_Rec c;
    c.Contact_Id = QString::number(i);
    c.Surname = QStringLiteral("Surname %1").arg(i);
    Record_Writer w;
    Write_Contact(w, c);
    return w.bytes();
}

QByteArray track_bytes(int i)
{
    Track_Rec t;
    t.Disc_Name = QStringLiteral("Disc");
    t.Track_Title = QStringLiteral("Track %1").arg(i);
    t.Track_No = qint16(i + 1);
    Record_Writer w;
    Write_Track(w, t);
    return w.bytes();
}

QByteArray day_bytes(int i)
{
    Day_Rec d;
    d.Day = Day_Serial(QDate(2026, 12, 13).addDays(i));
    d.Cells(20, Day_Rec::k_reminder) = QStringLiteral("Call %1").arg(i);
    return Days_To_Bytes({d});
}

const QList<File_Kind> &kinds()
{
    static const QList<File_Kind> all{
        {"contacts", [] { return Contacts_Path(); }, contact_bytes, 0,
         [] {
             Load_Report r;
             Load_Contacts(&r);
             return r;
         },
         [] {
             G_Adr_Last = int(G_Contacts.size()) - 1;
             return Save_Contacts();
         }},
        {"tracks", [] { return Tracks_Path(); }, track_bytes, 0,
         [] {
             Load_Report r;
             Load_Tracks(QStringLiteral("Disc"), &r);
             return r;
         },
         [] {
             // Another disc on show: the file's own tracks are written back.
             Item_Rec other;
             other.Fields[7] = QStringLiteral("Other");
             G_Records = {other};
             G_Cur_Rec = 0;
             G_Cd_Tracks = 0;
             return Save_Tracks();
         }},
        {"days", [] { return Day_File_Path(); }, day_bytes, 4,
         [] {
             Load_Report r;
             QList<Day_Rec> days;
             // False exactly when the file could not be read at all.
             const bool read = Load_Days(Day_File_Path(), &days, &r);
             [&] { QCOMPARE(read, r.state != Load_Report::State::Unreadable); }();
             return r;
         },
         [] {
             QList<Day_Rec> days;
             Load_Days(Day_File_Path(), &days);
             return Save_Days(Day_File_Path(), days);
         }},
    };
    return all;
}

const File_Kind &kind_named(const QByteArray &name)
{
    for (const File_Kind &k : kinds())
        if (name == k.name)
            return k;
    qFatal("no such kind");
}

// The first n of the three records.
QByteArray first_of(const File_Kind &k, int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += k.record(i);
    return b;
}

// The child of the test of a file changed while it is read: loads the
// file (TAVRO_CHANGE_FILE) as the form of its kind (TAVRO_CHANGED_CHILD) does
// while the preloaded library changes it, tells the collector what it found
// and tries the save a Quit makes; prints the load's state, whether the file
// may be written and whether the save wrote, then the message, then why the
// save was refused.
[[noreturn]] void run_changed_child_and_exit(const QByteArray &kind)
{
    const QString path = qEnvironmentVariable("TAVRO_CHANGE_FILE");
    G_Back_Dir = qEnvironmentVariable("TAVRO_CHANGED_BACK");
    G_Data_Dir = G_Adr_Dir = QFileInfo(path).absolutePath() + "/";
    Load_Report report;
    if (kind == "collection")
        Load_Records(path, &report);
    else
        Load_Contacts(&report);
    bool kept = false;
    const QString message = Keep_Damaged_File_Quietly(path, report, &kept);
    QString why;
    const bool saved =
        kind == "collection" ? Save_Records(path, G_Rec_Last, &why) : Save_Contacts(&why);
    std::printf("%d %d %d\n%s\n%s\n", int(report.state), int(kept), int(saved), qPrintable(message),
                qPrintable(why));
    std::fflush(stdout);
    std::_Exit(0);
}

Item_Rec live_rec(const QString &ref)
{
    Item_Rec r;
    r.Reference() = ref;
    r.Live() = -1;
    return r;
}

struct stat stat_of(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

// Until a file made now has a later change time than the file at path:
// the file system's clock moves in ticks of some milliseconds, and a change
// within the tick of the program's last write would leave the times as they
// were.
void wait_for_a_new_change_time(const QString &path)
{
    const struct stat then = stat_of(path);
    const QString probe = path + ".tick";
    for (;;) {
        write_file(probe, "tick");
        const struct stat now = stat_of(probe);
        if (now.st_ctim.tv_sec > then.st_ctim.tv_sec ||
            (now.st_ctim.tv_sec == then.st_ctim.tv_sec &&
             now.st_ctim.tv_nsec > then.st_ctim.tv_nsec))
            break;
    }
    QFile::remove(probe);
}

QStringList files_in(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class Tst_Damaged_Files : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    QString back() const { return dir->path() + "/back"; }

    // A file for the child to load while the preloaded library changes it:
    // two hundred records (60 to 100 KB), damaged near the start where asked.
    // to tells how it is changed; left is what the change leaves of it.
    struct Changed_File {
        QString path;
        QByteArray bytes; // as loaded
        QByteArray left;
        QByteArray to; // for TAVRO_CHANGE_TO
    };

    Changed_File changed_file(const QByteArray &kind, bool damaged, const QByteArray &to)
    {
        record_damage::Source source(1087);
        record_damage::Shape shape;
        shape.records = 200;
        const record_damage::Record_File file =
            record_damage::Make_File(kind == "collection" ? record_damage::File_Kind::Collection
                                                          : record_damage::File_Kind::Contacts,
                                     source, shape);
        Changed_File f;
        f.bytes = file.bytes;
        if (damaged)
            f.bytes.replace(file.starts[3], 2, "\xFF\xFF");
        f.path = kind == "collection" ? dir->path() + "/Stamps.zel" : dir->path() + "/Students.zel";
        write_file(f.path, f.bytes);
        f.to = to;
        f.left = f.bytes;
        if (to.startsWith("bytes")) {
            f.left.replace(0, 7, "changed");
        } else if (to == "rename" || to == "cp") {
            // A copy of the file from before its last record and its damage,
            // put back.
            f.left = file.bytes.left(file.starts.last());
            write_file(replacement(), f.left);
        } else if (to == "grow") {
            f.left += QByteArray(4096, 'g');
        } else if (to == "half") {
            f.to = QByteArray::number(f.bytes.size() / 2);
            f.left.truncate(f.bytes.size() / 2);
        } else if (to.toLongLong() > 0) {
            f.left.truncate(to.toLongLong());
        }
        return f;
    }

    QString replacement() const { return dir->path() + "/replacement.zel"; }

    // Runs the child (run_changed_child_and_exit) on the file at path, the
    // preloaded library changing it at the moment at, as to tells, and gives
    // what it printed.
    QString run_changed_child(const QByteArray &kind, const QString &path, const QByteArray &at,
                              const QByteArray &to)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LD_PRELOAD", TAVRO_CHANGE_READ_FILE);
        env.insert("TAVRO_CHANGED_CHILD", kind);
        env.insert("TAVRO_CHANGE_FILE", path);
        env.insert("TAVRO_CHANGE_AT", at);
        env.insert("TAVRO_CHANGE_TO", to);
        env.insert("TAVRO_CHANGE_FROM", replacement());
        env.insert("TAVRO_CHANGED_BACK", back());
        child.setProcessEnvironment(env);
        child.setChildProcessModifier(End_With_Test());
        child.start(QCoreApplication::applicationFilePath(), {"-o", "/dev/null,txt"});
        const QString hung =
            Wait_For_Finished(child, QStringLiteral("the load of a file changed while read"));
        if (!hung.isEmpty())
            return hung;
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            return QStringLiteral("the load ended the program (signal or code %1): %2")
                .arg(child.exitCode())
                .arg(out);
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QByteArray child = qgetenv("TAVRO_CHANGED_CHILD");
        if (!child.isEmpty())
            run_changed_child_and_exit(child);
    }

    void init()
    {
        Reset_Globals();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        G_Data_Dir = dir->path() + "/";
        G_Adr_Dir = dir->path() + "/";
    }

    void loaders_report_what_they_read_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("records");
        using S = Load_Report::State;
        const struct {
            const char *damage;
            S state;
            int records;
        } cases[] = {
            {"whole", S::Whole, 3},
            {"zero bytes", S::Whole, 0},
            {"random bytes", S::Damaged, 0},
            // Bytes that read as no record before the first record's first
            // length (inside the day's record): the records after them are read.
            {"huge length at the start", S::Damaged, -1},
            {"length past the end in the middle", S::Damaged, 2},
            {"truncated last record", S::Damaged, 2},
            {"a folder", S::Unreadable, 0},
            {"a pipe", S::Unreadable, 0},
        };
        for (const File_Kind &k : kinds())
            for (const auto &c : cases)
                QTest::addRow("%s, %s", k.name, c.damage)
                    << QByteArray(k.name) << QString(c.damage) << int(c.state)
                    << (c.records >= 0        ? c.records
                        : k.first_length == 0 ? 3
                                              : 2);
    }

    void loaders_report_what_they_read()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QString, damage);
        QFETCH(int, state);
        QFETCH(int, records);
        const File_Kind &k = kind_named(kind);
        const QString path = k.path();
        const QByteArray whole = first_of(k, 3);
        QByteArray bytes = whole;
        if (damage == "zero bytes") {
            bytes.clear();
        } else if (damage == "random bytes") {
            bytes = QByteArray(4096, '\0');
            QRandomGenerator random(20261213);
            for (char &c : bytes)
                c = char(random.bounded(256));
        } else if (damage == "huge length at the start") {
            bytes.insert(k.first_length, QByteArray("\xFF\xFF\xF0\xFF\xFF\x7F", 6));
        } else if (damage == "length past the end in the middle") {
            const qsizetype third = first_of(k, 2).size() + k.first_length;
            bytes[third] = '\xF0';
            bytes[third + 1] = '\xFF';
        } else if (damage == "truncated last record") {
            bytes.chop(3);
        }
        if (damage == "a folder")
            QVERIFY(QDir().mkpath(path));
        else if (damage == "a pipe")
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            write_file(path, bytes);

        const Load_Report r = k.load();
        QCOMPARE(int(r.state), state);
        QCOMPARE(r.records, records);
        // The records kept: the first ones, or the last ones after damage at
        // the start; and the stretch of bytes that could not be read.
        const int first_kept = damage == "huge length at the start" ? 3 - records : 0;
        QByteArray kept;
        for (int i = first_kept; i < first_kept + records; ++i)
            kept += k.record(i);
        QList<Damage_Stretch> stretches;
        if (damage == "random bytes")
            stretches = {{0, 4096}};
        else if (damage == "huge length at the start")
            stretches = {{0, k.record(0).size() * first_kept + 6}};
        else if (damage == "length past the end in the middle" || damage == "truncated last record")
            stretches = {{first_of(k, 2).size(), bytes.size() - first_of(k, 2).size()}};
        if (state != int(Load_Report::State::Unreadable))
            QCOMPARE(r.stretches, stretches);
        // What could be read is there to work with.
        if (kind == "contacts")
            QCOMPARE(G_Contacts.size(), records);
        else if (kind == "tracks")
            QCOMPARE(G_Tracks.size() - 1, records);

        // The writer leaves a damaged or unreadable file alone until it has
        // its copy (a folder or a pipe never gets one).
        QCOMPARE(k.save(), state == int(Load_Report::State::Whole));
        if (state == int(Load_Report::State::Whole))
            return;
        if (state == int(Load_Report::State::Unreadable)) {
            QVERIFY(Make_Safety_Copy(path, back(), QDateTime::currentDateTime()).isEmpty());
            QVERIFY(!QFileInfo(path).isFile());
            QVERIFY(files_in(back()).isEmpty());
            return;
        }
        QCOMPARE(Read_File(path), bytes);
        const QString copy = Make_Safety_Copy(path, back(), QDateTime::currentDateTime());
        QVERIFY(!copy.isEmpty());
        QVERIFY(k.save());
        QCOMPARE(Read_File(path), kept);
        QCOMPARE(Read_File(copy), bytes);
    }

    // A record holding a text of half a megabyte without a NUL (a picture
    // pasted into a contact's remarks, RTF in hex) with 4 KB of zeros over
    // its start: the scan for where records read again passes every place
    // of that text without decoding it, and the records around are read.
    void a_long_text_after_damage_is_scanned_without_decoding_it_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("contacts") << "contacts";
        QTest::newRow("tracks") << "tracks";
        QTest::newRow("days") << "days";
    }

    void a_long_text_after_damage_is_scanned_without_decoding_it()
    {
        QFETCH(QString, kind);
        // "{\\pict\\pngblip 89504e47..." as a rich-text box stores a picture.
        QByteArray hex = "{\\rtf1{\\pict\\pngblip ";
        QRandomGenerator random(20261214);
        while (hex.size() < 500 * 1024)
            hex += QByteArray::number(random.generate(), 16).rightJustified(8, '0');
        const QString picture = QString::fromLatin1(hex + "}}");

        constexpr int n = 9;
        constexpr int hit = 4;
        QList<QByteArray> records;
        for (int i = 0; i < n; ++i) {
            Record_Writer out;
            const QString key = QStringLiteral("Record %1").arg(i);
            if (kind == "contacts") {
                Contact_Rec c;
                c.Contact_Id = QString::number(i + 1);
                c.Surname = key;
                c.Is_Female = -1;
                if (i == hit)
                    c.Remarks = picture;
                Write_Contact(out, c);
            } else if (kind == "tracks") {
                Track_Rec t;
                t.Disc_Name = QStringLiteral("Disc");
                t.Track_Title = key;
                t.Track_No = qint16(i + 1);
                if (i == hit)
                    t.Composer = picture;
                Write_Track(out, t);
            } else {
                Day_Rec d;
                d.Day = float(45000 + i);
                d.Cells(20, Day_Rec::k_reminder) = key;
                if (i == hit)
                    d.Cells(30, Day_Rec::k_appointment) = picture;
                Write_Day_Rec(out, d);
            }
            records << out.bytes();
        }
        QByteArray bytes = records.join();
        // Inside the first text (the day: its date), so that the record
        // reads as damage.
        const qsizetype at = records.mid(0, hit).join().size() + 2;
        bytes.replace(at, 4096, QByteArray(4096, '\0'));

        const qint64 decoded_before = Record_Reader::decoded_here();
        // Each record read, as its bytes.
        QList<QByteArray> read_back;
        const auto add = [&read_back](const auto &write, const auto &rec) {
            Record_Writer out;
            write(out, rec);
            read_back << out.bytes();
        };
        Load_Report report;
        if (kind == "contacts") {
            write_file(Contacts_Path(), bytes);
            Load_Contacts(&report);
            for (const Contact_Rec &c : std::as_const(G_Contacts))
                add(Write_Contact, c);
        } else if (kind == "tracks") {
            write_file(Tracks_Path(), bytes);
            for (const Track_Rec &t : Load_All_Tracks(&report))
                add(Write_Track, t);
        } else {
            write_file(Day_File_Path(), bytes);
            QList<Day_Rec> days;
            QVERIFY(Load_Days(Day_File_Path(), &days, &report));
            for (const Day_Rec &d : std::as_const(days))
                add([](Record_Writer &out, const Day_Rec &rec) { Write_Day_Rec(out, rec); }, d);
        }
        const qint64 decoded = Record_Reader::decoded_here() - decoded_before;
        QCOMPARE(int(report.state), int(Load_Report::State::Damaged));
        // Every record but the one hit, whole and in order; of the one hit,
        // what could be read of its end may show.
        QList<QByteArray> wanted = records;
        wanted.removeAt(hit);
        QList<QByteArray> known = read_back;
        known.removeIf([&](const QByteArray &r) { return !records.contains(r); });
        QCOMPARE(known, wanted);
        QVERIFY(read_back.size() <= n);
        QCOMPARE(report.records, int(read_back.size()));
        // Each byte decoded once at most: a decoding at every place tried
        // would be hundreds of gigabytes.
        QVERIFY2(decoded <= bytes.size(), qPrintable(QString::number(decoded)));
    }

    // A collection whose records end in empty texts: a reading that starts
    // six bytes early (three empty texts made of the zero flags ending the
    // record before) meets the memo colour's low half where Live lies. It
    // must not take up there: every record after the damage reads whole, in
    // every member.
    void a_reading_shifted_by_empty_texts_is_not_taken_up_data()
    {
        QTest::addColumn<qint32>("memo");
        QTest::addColumn<bool>("dated");
        QTest::newRow("white memo") << qint32(0xFFFFFF) << false;
        QTest::newRow("pale memo") << qint32(0xF8FFFF) << false;
        // Live -1 and a flag 0 there: the dates, half read, tell.
        QTest::newRow("yellow memo, dated") << qint32(0x00FFFF) << true;
    }
    void a_reading_shifted_by_empty_texts_is_not_taken_up()
    {
        QFETCH(qint32, memo);
        QFETCH(bool, dated);
        QList<QByteArray> records;
        for (int i = 0; i < 40; ++i) {
            Item_Rec r;
            r.Live() = -1;
            r.Fields[0] = QStringLiteral("REF%1").arg(i, 4, 10, QChar('0'));
            r.Fields[3] = QStringLiteral("Penny Black %1").arg(i);
            r.Amounts[1] = 1500000 + i;
            r.Memo_Color() = memo;
            if (dated) {
                r.Purchase_Date() = 36526 + i;
                r.Entered_Date() = 45000.4375 + i;
            }
            records << Item_To_Bytes(r);
        }
        QByteArray bytes = records.join();
        bytes.replace(records.mid(0, 5).join().size() + 100, 512, QByteArray(512, '\0'));

        QList<Item_Rec> read;
        QVERIFY(!Parse_Items(bytes, &read));
        QList<QByteArray> got;
        for (const Item_Rec &r : std::as_const(read))
            got << Item_To_Bytes(r);
        QCOMPARE(got.mid(0, 5), records.mid(0, 5));
        // The records after the damage, whole; before them perhaps what
        // could be read of those the damage touched.
        QVERIFY(got.size() >= 35);
        QCOMPARE(got.mid(got.size() - 32), records.mid(8));
    }

    // A record the loading skips (a collection record deleted or not live, a
    // contact marked deleted) is passed over as the loading always has: a
    // file holding one reads whole; with damage elsewhere it is not named.
    // Right after damage a collection record's bytes are the damage's (read
    // a few bytes late, a record finds a zero Live flag by chance); a
    // contact's "*" is no byte found by chance: it is passed over in place
    // and the damage ends where it starts.
    void records_the_loading_skips_are_no_damage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("where");
        for (const char *kind : {"collection", "contacts"})
            for (const char *where :
                 {"in a whole file", "with damage at the end", "right after damage"})
                QTest::addRow("%s, %s", kind, where) << kind << where;
    }

    void records_the_loading_skips_are_no_damage()
    {
        QFETCH(QString, kind);
        QFETCH(QString, where);
        const bool items = kind == "collection";
        // Records 0, 2 and 3 are kept, record 1 is skipped.
        const auto record = [&](int i) {
            Record_Writer w;
            if (items) {
                Item_Rec r;
                r.Live() = i == 1 ? 0 : -1;
                r.Fields[7] = QStringLiteral("Country %1").arg(i);
                Write_Item(w, r);
            } else {
                Contact_Rec c;
                c.Contact_Id = i == 1 ? QStringLiteral("*") : QString::number(i);
                c.Surname = QStringLiteral("Surname %1").arg(i);
                Write_Contact(w, c);
            }
            return w.bytes();
        };
        const QByteArray junk(30, '\xEE');
        QByteArray bytes = record(0);
        if (where == "right after damage")
            bytes += junk;
        bytes += record(1) + record(2) + record(3);
        if (where == "with damage at the end")
            bytes += junk.left(7);
        const QString path = items ? dir->path() + "/Stamps.zel" : Contacts_Path();
        write_file(path, bytes);

        Load_Report report;
        QStringList read;
        if (items) {
            Load_Records(path, &report);
            for (const Item_Rec &r : std::as_const(G_Records))
                read << r.Fields[7];
        } else {
            Load_Contacts(&report);
            for (const Contact_Rec &c : std::as_const(G_Contacts))
                read << c.Surname;
        }
        const QString name = items ? "Country %1" : "Surname %1";
        QCOMPARE(read, QStringList({name.arg(0), name.arg(2), name.arg(3)}));
        QCOMPARE(report.records, 3);
        QList<Damage_Stretch> unread;
        if (where == "with damage at the end")
            unread = {{bytes.size() - 7, 7}};
        else if (where == "right after damage")
            unread = {{record(0).size(), junk.size() + (items ? record(1).size() : 0)}};
        QCOMPARE(report.stretches, unread);
        QCOMPARE(int(report.state),
                 int(unread.isEmpty() ? Load_Report::State::Whole : Load_Report::State::Damaged));
    }

    void safety_copy_is_named_by_the_date_and_never_overwrites()
    {
        const QString path = dir->path() + "/Stamps.zel";
        write_file(path, "first");
        const QDateTime when(QDate(2026, 12, 13), QTime(17, 45, 2));
        const QString folder = back() + "/deeper"; // made when missing
        const QString one = Make_Safety_Copy(path, folder, when);
        QCOMPARE(one, folder + "/Stamps 2026-12-13 17-45-02.zel");
        QCOMPARE(Read_File(one), QByteArray("first"));

        // Changed and loaded again: a copy of the file as it is now.
        write_file(path, "second");
        Load_Records(path);
        const QString two = Make_Safety_Copy(path, folder, when);
        QCOMPARE(two, folder + "/Stamps 2026-12-13 17-45-02 (2).zel");
        QCOMPARE(Read_File(two), QByteArray("second"));
        QCOMPARE(Read_File(one), QByteArray("first"));

        QVERIFY(Make_Safety_Copy(path, QString(), when).isEmpty());
        QVERIFY(Make_Safety_Copy(dir->path() + "/none.zel", folder, when).isEmpty());
        QCOMPARE(files_in(folder).size(), 2);

        // A file whose name is as long as a name may be: its copies' names
        // give up the end of its own name to the date and the number.
        const QString longest = dir->path() + "/" + QString(251, 'n') + ".zel";
        write_file(longest, "long");
        QCOMPARE(Make_Safety_Copy(longest, folder, when),
                 folder + "/" + QString(231, 'n') + " 2026-12-13 17-45-02.zel");
        QCOMPARE(Make_Safety_Copy(longest, folder, when),
                 folder + "/" + QString(227, 'n') + " 2026-12-13 17-45-02 (2).zel");
    }

    // A file that another program cuts short, writes over or replaces while
    // the program reads it (a copy or a sync program), damaged or not: the
    // load ends as it should, tells the collector the file changed while it
    // was read, makes no copy and writes nothing over it. A damaged
    // collection is weighed in a mapping of the file, whose pages past a new
    // end cannot be read at all.
    void a_file_changed_while_it_is_read_is_left_as_it_is_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QByteArray>("at");
        QTest::addColumn<QByteArray>("to");
        const struct {
            const char *name;
            const char *kind;
            bool damaged;
            const char *at;
            const char *to;
        } rows[] = {
            {"damaged collection, cut short once mapped", "collection", true, "map", "4096"},
            {"damaged collection, written over once mapped", "collection", true, "map", "bytes"},
            {"damaged collection, cut short once read", "collection", true, "read", "4096"},
            {"collection, cut short once read", "collection", false, "read", "4096"},
            {"collection, grown once read", "collection", false, "read", "grow"},
            {"collection, replaced by rename once read", "collection", false, "read", "rename"},
            {"damaged contacts, cut short once read", "contacts", true, "read", "4096"},
            {"contacts, written over once read", "contacts", false, "read", "bytes"},
            {"contacts, grown once read", "contacts", false, "read", "grow"},
            {"contacts, replaced by rename once read", "contacts", false, "read", "rename"},
            // Only ctime tells that much: the bytes read are compared.
            {"collection, written over, its time set back, once read", "collection", false, "read",
             "bytes-old-time"},
            {"damaged collection, written over, its time set back, once mapped", "collection", true,
             "map", "bytes-old-time"},
            {"contacts, written over, its time set back, once read", "contacts", false, "read",
             "bytes-old-time"},
        };
        for (const auto &r : rows)
            QTest::newRow(r.name) << QByteArray(r.kind) << r.damaged << QByteArray(r.at)
                                  << QByteArray(r.to);
    }

    void a_file_changed_while_it_is_read_is_left_as_it_is()
    {
        QFETCH(QByteArray, kind);
        QFETCH(bool, damaged);
        QFETCH(QByteArray, at);
        QFETCH(QByteArray, to);
        const Changed_File f = changed_file(kind, damaged, to);
        const QString out = run_changed_child(kind, f.path, at, to);
        QCOMPARE(out.section('\n', 0, 0),
                 QStringLiteral("%1 0 0").arg(int(Load_Report::State::Changed)));
        QVERIFY2(out.contains(QDir::toNativeSeparators(f.path) +
                              "\r\nchanged while it was read: another program wrote to it. It "
                              "is left as it is and nothing is written over it."),
                 qPrintable(out));
        QVERIFY2(Read_File(f.path) == f.left, "the file was written over");
        QVERIFY(files_in(back()).isEmpty());
        // Opened again, it is read as it is now.
        Load_Report again;
        if (kind == "collection")
            Load_Records(f.path, &again);
        else
            Load_Contacts(&again);
        QVERIFY(again.state == Load_Report::State::Whole ||
                again.state == Load_Report::State::Damaged);
        QVERIFY(again.records > 0);
    }

    // A damaged file that another program replaces or cuts short after the
    // load has read it, before or while its copy is made (a restore from a
    // backup, by a copy put in its place or by cp over it): the copy would
    // hold another file than the one read, or the path would, and the first
    // save would write over what the damage left unread. No copy is kept,
    // the collector is told that the file changed after it was read, and
    // nothing is written.
    void a_damaged_file_changed_before_its_copy_gets_none_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QByteArray>("at");
        QTest::addColumn<QByteArray>("to");
        for (const char *kind : {"collection", "contacts"}) {
            for (const char *to : {"rename", "cp", "half"})
                QTest::addRow("%s, %s after its load", kind, to)
                    << QByteArray(kind) << QByteArray("close") << QByteArray(to);
            QTest::addRow("%s, cp while it is copied", kind)
                << QByteArray(kind) << QByteArray("reread") << QByteArray("cp");
        }
    }

    void a_damaged_file_changed_before_its_copy_gets_none()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QByteArray, at);
        QFETCH(QByteArray, to);
        const Changed_File f = changed_file(kind, true, to);
        const QString out = run_changed_child(kind, f.path, at, f.to);
        QCOMPARE(out.section('\n', 0, 0),
                 QStringLiteral("%1 0 0").arg(int(Load_Report::State::Damaged)));
        QVERIFY2(out.contains("changed after it was read: another program wrote to it"),
                 qPrintable(out));
        QVERIFY2(!out.contains("is kept in"), qPrintable(out));
        QVERIFY2(out.contains(QDir::toNativeSeparators(f.path) +
                              " changed while or after it was read: another program wrote to it"),
                 qPrintable(out));
        QVERIFY2(Read_File(f.path) == f.left, "the file was written over");
        QVERIFY(files_in(back()).isEmpty());
    }

    // What changes only what is said of a file, not its bytes, while it is
    // read or before its copy is made: a hard link made and removed (a backup
    // that keeps its earlier copies as links), its mode set again, an
    // extended attribute. The load stands: the records are read, a damaged
    // file gets its copy (the bytes read), and the save is made.
    void a_change_of_what_is_said_of_a_file_leaves_its_load_standing_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QByteArray>("at");
        QTest::addColumn<QByteArray>("to");
        for (const char *to : {"link", "mode", "xattr"}) {
            QTest::addRow("collection, %s once read", to)
                << QByteArray("collection") << false << QByteArray("read") << QByteArray(to);
            QTest::addRow("damaged collection, %s once mapped", to)
                << QByteArray("collection") << true << QByteArray("map") << QByteArray(to);
            QTest::addRow("damaged contacts, %s once read", to)
                << QByteArray("contacts") << true << QByteArray("read") << QByteArray(to);
            for (const char *kind : {"collection", "contacts"})
                QTest::addRow("damaged %s, %s after its load", kind, to)
                    << QByteArray(kind) << true << QByteArray("close") << QByteArray(to);
        }
    }

    void a_change_of_what_is_said_of_a_file_leaves_its_load_standing()
    {
        QFETCH(QByteArray, kind);
        QFETCH(bool, damaged);
        QFETCH(QByteArray, at);
        QFETCH(QByteArray, to);
        const Changed_File f = changed_file(kind, damaged, to);
        if (to == "xattr") {
            const QByteArray name = QFile::encodeName(f.path);
            if (::setxattr(name.constData(), "user.tavro.probe", "1", 1, 0) != 0)
                QSKIP(qPrintable(QStringLiteral("the test's file system takes no extended "
                                                "attributes of the user's: %1")
                                     .arg(QString::fromLocal8Bit(std::strerror(errno)))));
            QCOMPARE(::removexattr(name.constData(), "user.tavro.probe"), 0);
        }
        const QString out = run_changed_child(kind, f.path, at, to);
        const auto state = damaged ? Load_Report::State::Damaged : Load_Report::State::Whole;
        QCOMPARE(out.section('\n', 0, 0), QStringLiteral("%1 1 1").arg(int(state)));
        QVERIFY2(!out.contains("changed"), qPrintable(out));
        // The copy before the save (of a damaged file, or of one holding
        // records the save drops): the bytes read.
        const QStringList copies = files_in(back());
        QVERIFY(copies.size() <= 1);
        QVERIFY(!damaged || copies.size() == 1);
        for (const QString &copy : copies)
            QVERIFY2(Read_File(back() + "/" + copy) == f.bytes, "the copy is another file");
    }

    // A whole file another program changes between its load and the next
    // save (a copy put over it, a sync tool, a file put back by hand): the
    // save keeps that version in the backup folder byte for byte, says so
    // once, naming both, and is made. A save straight after it, and one
    // after the program's own save, keep nothing.
    void a_file_changed_after_its_load_is_kept_before_the_save_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QByteArray>("how");
        for (const char *kind :
             {"collection", "contacts", "tracks", "days", "notes pages", "pick list"})
            for (const char *how : {"renamed over it", "written over it", "mtime set back"})
                QTest::addRow("%s, %s", kind, how) << QByteArray(kind) << QByteArray(how);
        // A file that was not there at the load, made meanwhile.
        QTest::addRow("collection, made where there was none")
            << QByteArray("collection") << QByteArray("made");
    }

    void a_file_changed_after_its_load_is_kept_before_the_save()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QByteArray, how);
        G_Back_Dir = back() + "/";
        QVERIFY(QDir().mkpath(back())); // as every start makes it
        // Each file as the program loads and saves it from its form, and
        // another program's version of it: another whole file, and one of
        // the same size (a text's letter changed).
        struct Whole_File {
            QString path;
            QByteArray start; // as the file first holds it
            std::function<void()> load;
            std::function<bool()> save;
            QByteArray other;
            std::pair<QByteArray, QByteArray> same_size; // text replaced
        };
        QStringList entries;
        QList<Day_Rec> days;
        const QString stamps = dir->path() + "/Stamps.zel";
        const QString list = dir->path() + "/SCat.zel";
        const File_Kind &contacts = kind_named("contacts");
        const File_Kind &tracks = kind_named("tracks");
        const File_Kind &day_file = kind_named("days");
        const QHash<QByteArray, Whole_File> files = {
            {"collection",
             {stamps,
              Item_To_Bytes(live_rec("S1")) + Item_To_Bytes(live_rec("S2")),
              [&] { Load_Records(stamps); },
              [&] {
                  // As Save All: the records saved are loaded again.
                  const bool saved = Save_Records(stamps, G_Rec_Last);
                  Load_Records(stamps);
                  return saved;
              },
              Item_To_Bytes(live_rec("S3")),
              {"S2", "S7"}}},
            {"contacts",
             {Contacts_Path(),
              first_of(contacts, 3),
              [&] { contacts.load(); },
              contacts.save,
              first_of(contacts, 2),
              {"Surname 2", "Surname 7"}}},
            {"tracks",
             {Tracks_Path(),
              first_of(tracks, 3),
              [] {
                  // The music form on the disc's record.
                  Item_Rec disc;
                  disc.Fields[7] = QStringLiteral("Disc");
                  G_Records = {disc};
                  G_Cur_Rec = 0;
                  G_Cd_Tracks = Load_Tracks(QStringLiteral("Disc"));
              },
              [] { return Save_Tracks(); },
              first_of(tracks, 2),
              {"Track 2", "Track 7"}}},
            {"days",
             {Day_File_Path(),
              first_of(day_file, 3),
              [&] { Load_Days(Day_File_Path(), &days); },
              [&] { return Save_Days(Day_File_Path(), days); },
              first_of(day_file, 2),
              {"Call 2", "Call 7"}}},
            {"notes pages",
             {Notes_File_Path(),
              Notes_To_Bytes({"first page", "second page"}),
              [] { Cal_Get_Data(); },
              [] {
                  QStringList why;
                  const bool saved = Cal_Save_Data(&why).isEmpty();
                  [&] { QVERIFY2(saved, qPrintable(why.join(" | "))); }();
                  return saved;
              },
              Notes_To_Bytes({"the other page"}),
              {"second", "secxnd"}}},
            {"pick list",
             {list,
              "None\r\nAirmail\r\nDefinitives\r\n",
              [&] { Read_Pick_List(list, &entries); },
              [&] { return Write_Pick_List(list, entries); },
              "None\r\nOther\r\n",
              {"Airmail", "Airmaix"}}},
        };
        const Whole_File &f = files[kind];
        const QString base = QFileInfo(f.path).completeBaseName();
        const auto copies = [&] {
            return QDir(back()).entryList({base + " 2*"}, QDir::Files, QDir::Name);
        };

        // The program's own version: loaded, written, loaded again as a form
        // opening on it does.
        // (A file that is not there is loaded as none, and the program's
        // version is what its save of nothing writes.)
        QByteArray ours;
        if (how != "made") {
            write_file(f.path, f.start);
            f.load();
            QVERIFY(f.save());
            ours = Read_File(f.path);
            f.load();
            QVERIFY(f.save()); // its own write is no other program's
            QCOMPARE(Read_File(f.path), ours);
        } else {
            f.load();
            QVERIFY(!QFileInfo::exists(f.path));
        }
        QVERIFY(copies().isEmpty());
        QVERIFY(G_File_Notices.isEmpty());

        // Another program's version: another file, or one of the same size
        // with the modification time it had put back (only the change time
        // moves, so the bytes must tell).
        QByteArray theirs = f.other;
        if (how == "mtime set back") {
            theirs = ours;
            QVERIFY(theirs.contains(f.same_size.first));
            theirs.replace(f.same_size.first, f.same_size.second);
        }
        const struct stat before = stat_of(f.path);
        // The file system's clock moves on before the change, so that the
        // change time says something happened (it moves in ticks).
        wait_for_a_new_change_time(f.path);
        if (how == "renamed over it" || how == "made") {
            write_file(replacement(), theirs);
            QCOMPARE(::rename(QFile::encodeName(replacement()).constData(),
                              QFile::encodeName(f.path).constData()),
                     0);
        } else {
            write_file(f.path, theirs); // the same file, written over
        }
        if (how == "mtime set back") {
            const struct timespec times[2] = {before.st_atim, before.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(f.path).constData(), times, 0), 0);
            QCOMPARE(stat_of(f.path).st_ino, before.st_ino);
            QCOMPARE(stat_of(f.path).st_size, before.st_size);
        }

        QVERIFY(f.save());
        QCOMPARE(Read_File(f.path), ours);
        const QStringList kept = copies();
        QCOMPARE(kept.size(), 1);
        const QString copy = back() + "/" + kept[0];
        QCOMPARE(Read_File(copy), theirs);
        QCOMPARE(G_File_Notices.size(), 1);
        QVERIFY2(G_File_Notices[0].contains(QDir::toNativeSeparators(f.path)) &&
                     G_File_Notices[0].contains(QDir::toNativeSeparators(copy)) &&
                     G_File_Notices[0].contains("changed by another program"),
                 qPrintable(G_File_Notices[0]));

        // Once told and written, the file is the program's again.
        QVERIFY(f.save());
        QCOMPARE(copies(), kept);
        QCOMPARE(G_File_Notices.size(), 1);

        // Changed once more at once, most often within the second of the
        // first copy, whose time names the copies: that version is kept
        // too, beside the first, each byte for byte.
        QByteArray again = ours;
        if (how == "mtime set back")
            again = f.other;
        else if (how == "made")
            again = f.start;
        else
            again.replace(f.same_size.first, f.same_size.second);
        QVERIFY(again != ours && again != theirs);
        wait_for_a_new_change_time(f.path);
        write_file(f.path, again);
        QVERIFY(f.save());
        QCOMPARE(Read_File(f.path), ours);
        const QStringList both = copies();
        QCOMPARE(both.size(), 2);
        QByteArrayList versions = {Read_File(back() + "/" + both[0]),
                                   Read_File(back() + "/" + both[1])};
        QVERIFY2(versions.contains(theirs) && versions.contains(again),
                 qPrintable(both.join(" | ")));
        QCOMPARE(G_File_Notices.size(), 2);
    }

    // A save whose file is there but was never read by this run of the
    // program (a folder set-up named since, a file put there meanwhile)
    // keeps that file in the backup folder first, as a changed one is kept,
    // and says so without blaming another program; the save then goes on.
    // Once written, the file is the program's, and the next save says
    // nothing. A save where no file is makes it without a word.
    void a_save_over_a_file_never_read_keeps_it_first_data()
    {
        QTest::addColumn<QByteArray>("kind");
        for (const char *kind : {"collection", "contacts", "tracks", "days", "pick list"})
            QTest::newRow(kind) << QByteArray(kind);
    }
    void a_save_over_a_file_never_read_keeps_it_first()
    {
        QFETCH(QByteArray, kind);
        G_Back_Dir = back() + "/";
        QVERIFY(QDir().mkpath(back()));
        const QString list = dir->path() + "/SCat.zel";
        struct Never_Read {
            QString path;
            QByteArray theirs;
            std::function<bool()> save; // what the program holds, not read from the file
        };
        const QHash<QByteArray, Never_Read> files = {
            {"collection",
             {dir->path() + "/Stamps.zel", Item_To_Bytes(live_rec("THEIRS")),
              [&] {
                  G_Records = {live_rec("OURS")};
                  return Save_Records(dir->path() + "/Stamps.zel", 0);
              }}},
            {"contacts",
             {Contacts_Path(), first_of(kind_named("contacts"), 2),
              [] {
                  G_Contacts = {Contact_Rec()};
                  G_Contacts[0].Contact_Id = QStringLiteral("0");
                  G_Contacts[0].Surname = QStringLiteral("Ours");
                  G_Adr_Last = 0;
                  return Save_Contacts();
              }}},
            {"tracks",
             {Tracks_Path(), first_of(kind_named("tracks"), 2),
              [] { return kind_named("tracks").save(); }}},
            {"days",
             {Day_File_Path(), first_of(kind_named("days"), 2),
              [] { return Save_Days(Day_File_Path(), {}); }}},
            {"pick list",
             {list, "None\r\nTheirs\r\n",
              [&] {
                  return Write_Pick_List(list, {"None", "Ours"});
              }}},
        };
        const Never_Read &f = files[kind];
        const QString base = QFileInfo(f.path).completeBaseName();
        const auto copies = [&] {
            return QDir(back()).entryList({base + " 2*"}, QDir::Files, QDir::Name);
        };
        // No file: made without a word, and the program's own from then on.
        QVERIFY(f.save());
        QVERIFY(f.save());
        QVERIFY(copies().isEmpty());
        QVERIFY(G_File_Notices.isEmpty());
        // Another run's, never read by this one.
        Reset_Globals();
        G_Data_Dir = dir->path() + "/";
        G_Adr_Dir = dir->path() + "/";
        G_Back_Dir = back() + "/";
        write_file(f.path, f.theirs);
        QVERIFY(f.save());
        const QStringList kept = copies();
        QCOMPARE(kept.size(), 1);
        const QString copy = back() + "/" + kept[0];
        QCOMPARE(Read_File(copy), f.theirs);
        QCOMPARE(G_File_Notices.size(), 1);
        QVERIFY2(G_File_Notices[0].contains(QDir::toNativeSeparators(f.path)) &&
                     G_File_Notices[0].contains(QDir::toNativeSeparators(copy)) &&
                     G_File_Notices[0].contains("was there already, and this program had not "
                                                "read it") &&
                     !G_File_Notices[0].contains("another program"),
                 qPrintable(G_File_Notices[0]));
        QVERIFY(f.save());
        QCOMPARE(copies(), kept);
        QCOMPARE(G_File_Notices.size(), 1);
    }

    // A file the program saved, of which only what is said changed since (a
    // hard link added, as a backup that keeps its earlier copies as links
    // does, or its mode set again): the change time moved, so the bytes
    // decide, against the digest the save noted of what it wrote. They are
    // the same: the next save keeps no copy and says nothing, in every
    // build (a save that noted no digest would see another program's
    // change in every such file).
    void a_file_saved_whose_entry_alone_changed_is_saved_without_a_copy_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QByteArray>("change");
        for (const char *kind : {"collection", "pick list"})
            for (const char *change : {"hard link added", "mode set again"})
                QTest::addRow("%s, %s", kind, change) << QByteArray(kind) << QByteArray(change);
    }
    void a_file_saved_whose_entry_alone_changed_is_saved_without_a_copy()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QByteArray, change);
        G_Back_Dir = back() + "/";
        QVERIFY(QDir().mkpath(back()));
        QString path;
        std::function<bool()> save;
        if (kind == "collection") {
            // A record file is the program's once it wrote it, read or not.
            // (A save hands its records on: they are given again.)
            path = dir->path() + "/Stamps.zel";
            save = [&path] {
                G_Records = {live_rec("S1"), live_rec("S2")};
                return Save_Records(path, 1);
            };
        } else {
            // Another file is followed once the program read it.
            path = dir->path() + "/SCat.zel";
            write_file(path, "None\r\nAirmail\r\n");
            QStringList entries;
            Read_Pick_List(path, &entries);
            save = [&path] { return Write_Pick_List(path, {"None", "Airmail", "Definitives"}); };
        }
        QVERIFY(save());
        const QByteArray ours = Read_File(path);
        QVERIFY(!ours.isEmpty());

        const struct stat before = stat_of(path);
        wait_for_a_new_change_time(path);
        if (change == "hard link added")
            QCOMPARE(::link(QFile::encodeName(path).constData(),
                            QFile::encodeName(path + ".link").constData()),
                     0);
        else
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), before.st_mode & 07777), 0);
        // Only the change time moved.
        const struct stat after = stat_of(path);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_size, before.st_size);
        QVERIFY(after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
                after.st_mtim.tv_nsec == before.st_mtim.tv_nsec);
        QVERIFY(after.st_ctim.tv_sec != before.st_ctim.tv_sec ||
                after.st_ctim.tv_nsec != before.st_ctim.tv_nsec);

        QVERIFY(save());
        QCOMPARE(Read_File(path), ours);
        QVERIFY2(files_in(back()).isEmpty(),
                 qPrintable(QStringLiteral("kept in the backup folder: ") +
                            files_in(back()).join(QStringLiteral(", "))));
        QVERIFY2(G_File_Notices.isEmpty(), qPrintable(G_File_Notices.join(QStringLiteral(" | "))));
    }

    // The program ended at every point of a save over a file another
    // program changed (its copy made and put in place, the file written and
    // put in place): that program's version is never lost, and the file is
    // always one version or the other, whole.
    void a_program_end_in_that_save_loses_neither_version()
    {
        G_Back_Dir = back() + "/";
        const QString path = dir->path() + "/Stamps.zel";
        const QByteArray ours = Item_To_Bytes(live_rec("S1")) + Item_To_Bytes(live_rec("S2"));
        const QByteArray theirs = Item_To_Bytes(live_rec("S3"));
        int cuts = 0;
        for (int point = 1;; ++point) {
            QDir(back()).removeRecursively();
            write_file(path, ours);
            write_file(replacement(), theirs);
            const Child_Answer cut = Run_In_Child([&, point] {
                Load_Records(path);
                if (::rename(QFile::encodeName(replacement()).constData(),
                             QFile::encodeName(path).constData()) != 0)
                    return QStringLiteral("the other program's version could not be put");
                Cut_At_Point(point);
                return Save_Records(path, G_Rec_Last) ? QStringLiteral("ended")
                                                      : QStringLiteral("not saved");
            });
            QVERIFY2(cut.ran, qPrintable(cut.text));
            if (cut.text == QStringLiteral("ended"))
                break;
            QVERIFY2(WIFSIGNALED(cut.status) && WTERMSIG(cut.status) == SIGKILL,
                     qPrintable(QStringLiteral("point %1: %2").arg(point).arg(cut.text)));
            ++cuts;
            const QByteArray now = Read_File(path);
            QVERIFY2(now == ours || now == theirs, qPrintable(QString::number(point)));
            bool kept = now == theirs;
            for (const QString &copy : files_in(back()))
                kept = kept || Read_File(back() + "/" + copy) == theirs;
            QVERIFY2(kept,
                     qPrintable(QStringLiteral("point %1: their version is lost").arg(point)));
        }
        QVERIFY(cuts >= 4); // the copy and the file, each synced and put in place
    }

    // Where the other version cannot be kept, nothing is written over it.
    void a_changed_file_that_cannot_be_kept_is_not_written()
    {
        const QString path = dir->path() + "/Stamps.zel";
        write_file(path, Item_To_Bytes(live_rec("S1")));
        Load_Records(path);
        G_Back_Dir = dir->path() + "/back-is-a-file/";
        write_file(dir->path() + "/back-is-a-file", "not a folder");
        const QByteArray theirs = Item_To_Bytes(live_rec("S1")) + Item_To_Bytes(live_rec("S2"));
        write_file(path, theirs);
        QString why;
        QVERIFY(!Save_Records(path, G_Rec_Last, &why));
        QVERIFY2(why.contains(path) && why.contains("changed by another program") &&
                     why.contains("nothing was written"),
                 qPrintable(why));
        QCOMPARE(Read_File(path), theirs);
        QVERIFY(G_File_Notices.isEmpty());
    }

    // A damaged file loaded again unchanged keeps its copy; changed, it is
    // refused until it has a new one.
    void the_copy_belongs_to_the_file_as_it_was()
    {
        const QString path = dir->path() + "/Coins.zel";
        const QByteArray cut = Item_To_Bytes(Item_Rec()).left(40);
        write_file(path, cut);
        Load_Report r;
        Load_Records(path, &r);
        QCOMPARE(r.state, Load_Report::State::Damaged);
        QVERIFY(!Write_Allowed(path));
        QVERIFY(Safety_Copy_Of(path).isEmpty());
        const QString copy = Make_Safety_Copy(path, back(), QDateTime::currentDateTime());
        QVERIFY(!copy.isEmpty());
        Load_Records(path);
        QCOMPARE(Safety_Copy_Of(path), copy);
        QVERIFY(Write_Allowed(path));

        write_file(path, cut + "more");
        QVERIFY(Safety_Copy_Of(path).isEmpty());
        Load_Records(path);
        QVERIFY(!Write_Allowed(path));
        // Read whole again, the file is free.
        write_file(path, QByteArray());
        Load_Records(path);
        QVERIFY(Write_Allowed(path));
    }
};

TAVRO_TEST_MAIN(Tst_Damaged_Files)
#include "tst_damaged_files.moc"
