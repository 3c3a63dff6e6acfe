#include "test_env.h"

#include "../collections/fake_collection_form.h"
#include "child_process.h"
#include "cut_points.h"
#include "denied_opens.h"
#include "mail_fixture.h"
#include "test_files.h"

#include "dressing/messages.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "store/damaged_files.h"
#include "store/item_rec.h"
#include "store/record_io.h"
#include "store/record_mail.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "store/track_rec.h"
#include "shell/record_mail.h"
#include "shell/start_up.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The importing program ended (SIGKILL, as a crash, a power cut or a logout
// ends it) at each point where its files stand as they will stay: every sync,
// rename and removal of the kinds' files, the track file, the pictures and
// the list of marks not seen, and the collection written before the import.
// The next import then leaves every record in its file once, every picture
// and track once, every message marked read and no file damaged. The
// importing program runs in a child process of the test's own.
// Run as sixteen parts side by side, each taking every sixteenth point.

namespace {

struct Sent_Record {
    QString kind;
    Item_Rec record;
    QByteArray bytes; // the record as mailed, where not as a save writes it
    QList<QPair<QString, QByteArray>> pictures; // name and bytes
    QList<Track_Rec> tracks;
};

Track_Rec track_of(const QString &disc, int no)
{
    Track_Rec t;
    t.Disc_Name = disc;
    t.Track_Title = QStringLiteral("Track %1").arg(no);
    t.Track_No = qint16(no);
    t.Track_Length = 60 * no;
    return t;
}

// The parts, each taking every sixteenth point.
const char *const k_parts[] = {"first",      "second",     "third",      "fourth",
                               "fifth",      "sixth",      "seventh",    "eighth",
                               "ninth",      "tenth",      "eleventh",   "twelfth",
                               "thirteenth", "fourteenth", "fifteenth",  "sixteenth"};
constexpr int k_part_count = 16;

} // namespace

class tst_record_mail_cuts : public QObject, public Mail_Fixture {
    Q_OBJECT

    QList<Sent_Record> sent_;
    QList<QByteArray> mimes_;
    const Item_Rec own_ = Titled_Record(QStringLiteral("Own stamp"));
    // The point of an import where an earlier search found every record in
    // its file and no message marked (cut_with_every_record_saved), tried
    // first; 0: none yet.
    int saved_point_ = 0;

    // The record mails of sent_, each built once.
    void build_mails()
    {
        mimes_.clear();
        int n = 0;
        for (const Sent_Record &s : std::as_const(sent_)) {
            const QString folder = root_.filePath(QStringLiteral("out/%1").arg(++n));
            Write_Bytes(folder + QStringLiteral("/temp_1_.zel"),
                        s.bytes.isEmpty() ? Item_To_Bytes(s.record) : s.bytes);
            Mail_Outgoing m = Record_Mail_From_Bob(s.kind, folder + QStringLiteral("/temp_1_.zel"));
            for (const auto &[name, bytes] : s.pictures) {
                Write_Bytes(folder + QStringLiteral("/p/") + name, bytes);
                m.attachments << folder + QStringLiteral("/p/") + name;
            }
            if (!s.tracks.isEmpty()) {
                Record_Writer out;
                for (const Track_Rec &t : s.tracks)
                    Write_Track(out, t);
                Write_Bytes(folder + QStringLiteral("/temp2_1_.zel"), out.bytes());
                m.attachments << folder + QStringLiteral("/temp2_1_.zel");
            }
            QByteArray mime;
            QString error;
            QVERIFY2(Build_Mail(m, &mime, &error), qPrintable(error));
            mimes_ << mime;
        }
    }

    // The inbox holding every record mail unread, and an installation of
    // its own whose stamp form is open.
    void fresh(const QString &name)
    {
        // What the servers said meanwhile is taken, so that their output
        // never fills while this process waits for a child.
        QCoreApplication::processEvents();
        clear_inbox();
        for (const QByteArray &mime : std::as_const(mimes_))
            QVERIFY(!servers_->Deliver(mime).isEmpty());
        use_installation(name);
        open_collection(QStringLiteral("S"), {own_});
    }

    static QStringList import(Fake_Collection_Form &&form = {})
    {
        Msg_Script::Reset();
        Msg_Script::Queue({QStringLiteral("1")});
        Mail_Import(form);
        return Asked_Texts();
    }

    // What is wrong after the import that followed the cut: empty when
    // every record, picture and track is there once, every file reads
    // whole, every message is marked read but `unread` of them (held by
    // lines kept) and the list holds only kept (lines no reading
    // understands): a list of nothing is no file, or an empty one where the
    // list is a link.
    QString wrong_after_cut(const QByteArray &kept = {}, int unread = 0)
    {
        QStringList wrong;
        QMap<QString, QStringList> titles;
        titles[QStringLiteral("S")] << own_.Fields[3];
        QList<Track_Rec> tracks;
        for (const Sent_Record &s : std::as_const(sent_)) {
            titles[s.kind] << s.record.Fields[3];
            tracks += s.tracks;
            for (const auto &[name, bytes] : s.pictures)
                if (Read_File(G_Pic_Dir + s.kind + QLatin1Char('/') + name) != bytes)
                    wrong << QStringLiteral("picture %1 of %2").arg(name, s.record.Fields[3]);
        }
        for (auto at = titles.begin(); at != titles.end(); ++at) {
            const QString file =
                Path_In(G_Data_Dir, QLatin1String(Mail_Kind_Of_Code(at.key())->file));
            // Read as the loading reads it, on this thread: this process
            // starts no thread, so that its children never wait for one to
            // end before they are forked.
            QByteArray bytes;
            QList<Item_Rec> records;
            if (!Read_Whole_File(file, &bytes) || !Parse_Items(bytes, &records))
                wrong << QStringLiteral("%1 not whole").arg(file);
            QStringList found;
            for (const Item_Rec &r : std::as_const(records))
                found << r.Fields[3];
            found.sort();
            at->sort();
            if (found != *at)
                wrong << QStringLiteral("%1 holds %2").arg(at.key(), found.join(QLatin1Char(',')));
        }
        if (!tracks.isEmpty()) {
            Load_Report report;
            QList<Track_Rec> read = Load_All_Tracks(&report);
            const auto order = [](const Track_Rec &a, const Track_Rec &b) {
                return std::pair(a.Disc_Name, a.Track_No) < std::pair(b.Disc_Name, b.Track_No);
            };
            std::sort(read.begin(), read.end(), order);
            std::sort(tracks.begin(), tracks.end(), order);
            if (report.state != Load_Report::State::Whole || read != tracks)
                wrong << QStringLiteral("the tracks: %1 read").arg(read.size());
        }
        if (const int now = servers_->Unread_Count(); now != unread)
            wrong << QStringLiteral("%1 unread").arg(now);
        const QString list = G_Data_Dir + QStringLiteral("Unmarked_Mail.txt");
        if (kept.isEmpty() && !QFileInfo(list).isSymLink()) {
            if (QFile::exists(list))
                wrong << QStringLiteral("a list left");
        } else if (const QByteArray held = Read_File(list); held != kept) {
            wrong << QStringLiteral("the list holds \"%1\"").arg(QString::fromUtf8(held));
        }
        return wrong.join(QStringLiteral("; "));
    }

    // Ends the importing program at each point in turn (this part's), the
    // next import made by this process; every cut must leave what a whole
    // import leaves.
    void cut_at_every_point(const char *name)
    {
        int part = 0;
        const QByteArray asked = qgetenv("TAVRO_TEST_PART");
        for (int p = 0; p < k_part_count; ++p)
            if (asked == k_parts[p])
                part = p + 1;
        int cuts = 0;
        for (int point = 1;; ++point) {
            const bool mine = part == 0 || point % k_part_count == part - 1;
            if (!mine)
                continue;
            fresh(QStringLiteral("%1-%2").arg(QLatin1String(name)).arg(point));
            if (QTest::currentTestFailed())
                return;
            // Both imports run in children of this process, which itself
            // never imports: a child forked after Qt's pools ran (a transfer
            // window scales its pictures on them) would count on threads it
            // does not have.
            const Child_Answer cut = Run_In_Child([point] {
                Cut_At_Point(point);
                import();
                return QStringLiteral("ended");
            });
            QVERIFY2(cut.ran, qPrintable(cut.text));
            if (cut.text == QStringLiteral("ended"))
                break; // past the import's last point
            QVERIFY2(
                WIFSIGNALED(cut.status) && WTERMSIG(cut.status) == SIGKILL,
                qPrintable(
                    QStringLiteral("point %1: ended with status %2").arg(point).arg(cut.status)));
            ++cuts;
            const Child_Answer next = Run_In_Child([this] {
                // The program started again: the open form shows its file as
                // the cut left it.
                G_Rec_Last = Load_Records(G_Data_Dir + QStringLiteral("Stamps.zel"));
                G_Cur_Rec = 0;
                return import().join(QLatin1String(" | "));
            });
            QVERIFY2(next.ran && WIFEXITED(next.status), qPrintable(next.text));
            const QString &told = next.text;
            const QString wrong = wrong_after_cut();
            QVERIFY2(
                wrong.isEmpty(),
                qPrintable(
                    QStringLiteral("cut at point %1: %2 (told: %3)").arg(point).arg(wrong, told)));
        }
        // Every part ends the program at one point at least, the whole test
        // at more than two.
        QVERIFY(cuts > (part == 0 ? 2 : 0));
    }

    // Record mails of `each` stamps and `each` photos, to Ann.
    void mail_stamps_and_photos(int each)
    {
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        sent_.clear();
        for (const QString &kind : {QStringLiteral("S"), QStringLiteral("P")})
            for (int n = 1; n <= each; ++n)
                sent_ << Sent_Record{
                    kind, Titled_Record(QStringLiteral("%1 %2").arg(kind).arg(n)), {}, {}, {}};
    }

    // The points of a whole import of the mails built, into a fresh
    // installation of that name; 0, with *why, where they were not counted.
    int points_of_a_whole_import(const QString &name, QString *why)
    {
        fresh(name);
        const Child_Answer counted = Run_In_Child([] {
            Count_Cut_Points();
            import();
            return QString::number(Cut_Points_Passed());
        });
        bool counted_ok = false;
        const int points = counted.text.toInt(&counted_ok);
        if (counted.ran && counted_ok && points > 0)
            return points;
        *why = counted.text;
        return 0;
    }

    // An import of the mails built into a fresh installation of that name,
    // cut where every record is in its kind's file, every line of the list
    // still that of a record being saved and every message unread: the list
    // as the cut left it (empty, the test failed, where no point was so).
    QByteArray cut_with_every_record_saved(const QString &name)
    {
        QMap<QString, int> held; // each kind's records, once saved
        held[QStringLiteral("S")] = 1;
        for (const Sent_Record &s : std::as_const(sent_))
            ++held[s.kind];
        const int count = int(sent_.size());
        // The list where the cut at point left it so; empty where not.
        const auto cut_at = [&](int point) {
            fresh(QStringLiteral("%1-%2").arg(name).arg(point));
            if (QTest::currentTestFailed())
                return QByteArray();
            const Child_Answer cut = Run_In_Child([point] {
                Cut_At_Point(point);
                import();
                return QStringLiteral("ended");
            });
            if (!cut.ran || cut.text == QStringLiteral("ended")) {
                QTest::qFail(qPrintable(QStringLiteral("point %1: %2").arg(point).arg(cut.text)),
                             __FILE__, __LINE__);
                return QByteArray();
            }
            const QByteArray now = Read_File(G_Data_Dir + QStringLiteral("Unmarked_Mail.txt"));
            if (now.count("!saving ") != count || now.count('\n') != count ||
                servers_->Unread_Count() != count)
                return QByteArray();
            for (auto at = held.cbegin(); at != held.cend(); ++at)
                if (Records_In(
                        Path_In(G_Data_Dir, QLatin1String(Mail_Kind_Of_Code(at.key())->file)))
                        .size() != *at)
                    return QByteArray();
            return now;
        };
        // The point found for these mails before is tried first.
        if (saved_point_ > 0)
            if (QByteArray list = cut_at(saved_point_); !list.isEmpty())
                return list;
        QString why;
        const int points = points_of_a_whole_import(name + QStringLiteral("-counted"), &why);
        if (points == 0) {
            QTest::qFail(qPrintable(why), __FILE__, __LINE__);
            return {};
        }
        for (int point = points; point >= 1 && !QTest::currentTestFailed(); --point)
            if (QByteArray list = cut_at(point); !list.isEmpty()) {
                saved_point_ = point;
                return list;
            }
        QTest::qFail("no point had every record in its file, every line waiting and every "
                     "message unread",
                     __FILE__, __LINE__);
        return {};
    }

    // The program started again on the installation in use, as the user
    // starts it: its start-up up to the main menu. Empty when it went on.
    static QString start_again()
    {
        settings::setValue(QStringLiteral("init"), QStringLiteral("dbase"), G_Data_Dir);
        settings::setValue(QStringLiteral("init"), QStringLiteral("picdir"), G_Pic_Dir);
        settings::setValue(QStringLiteral("init"), QStringLiteral("adr"), G_Adr_Dir);
        int code = 0;
        if (!Start_Up(&code))
            return QStringLiteral("the start-up ended the program (%1)").arg(code);
        // What the program settles while its splash shows.
        Settle_Record_Mail_Savings();
        return {};
    }

private slots:
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        forget_mail_account();
    }

    void cleanupTestCase() { servers_.reset(); }

    // Fifty record mails of five kinds, one of each kind with a picture,
    // two music discs with their tracks: every point of the import.
    void fifty_record_mails_of_five_kinds()
    {
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        sent_.clear();
        const QStringList kinds = {QStringLiteral("S"), QStringLiteral("C"), QStringLiteral("B"),
                                   QStringLiteral("V"), QStringLiteral("P")};
        for (int n = 0; n < 50; ++n) {
            Sent_Record s;
            s.kind = kinds[n % 5];
            s.record = Titled_Record(QStringLiteral("%1 record %2").arg(s.kind).arg(n));
            if (n < 5) {
                const QString name = QStringLiteral("pic%1.jpg").arg(n);
                s.record.Main_Pic() = name;
                s.pictures << qMakePair(name, QByteArray("picture ") + QByteArray::number(n));
            }
            if (s.kind == QStringLiteral("V") && n % 2 == 1 && n < 25) {
                s.record.Media_Type() = 2;
                for (int t = 1; t <= 3; ++t)
                    s.tracks << track_of(s.record.Fields[3], t);
            }
            sent_ << s;
        }
        build_mails();
        cut_at_every_point("fifty");
    }

    // An import of two stamps and two photos ended (SIGKILL) at each point
    // where a record is in its file and no message marked yet, the list of
    // marks not seen saying that the records are being saved. The program
    // starts again (its start-up, no import), then the collector imports
    // from the stamp form, whose save first writes the first stamp with
    // its note changed, or writes again a received stamp that holds a
    // character outside the code page as "&#0256;" (a save writes
    // "&#256;"). Every record is there once, the changed one as changed,
    // and every message is marked read.
    void changes_after_a_start_that_followed_a_cut_data()
    {
        QTest::addColumn<bool>("odd_bytes");
        // The data folder cannot be written while the program starts: the
        // list it settles is kept for the run's imports.
        QTest::addColumn<bool>("unwritable");
        QTest::addColumn<QByteArray>("part"); // that runs the row
        QTest::newRow("a saved stamp's note changed through its form")
            << false << false << QByteArray("ninth");
        QTest::newRow("the stamp form's import, a stamp a save writes otherwise")
            << true << false << QByteArray("tenth");
        QTest::newRow("a note changed, the settled list not written at the start")
            << false << true << QByteArray("third");
    }
    void changes_after_a_start_that_followed_a_cut()
    {
        QFETCH(bool, odd_bytes);
        QFETCH(bool, unwritable);
        QFETCH(QByteArray, part);
        if (!Test_Part(part.constData()))
            QSKIP("run by another part");
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        mail_stamps_and_photos(2);
        Sent_Record &odd = sent_[1];
        const QString changed_note = QStringLiteral("Changed after the start");
        if (odd_bytes) {
            // "&#256;x" as a save writes it, and read as the same length:
            // "&#0256;" stands for the same character.
            odd.record.Fields[5] = QString(QChar(0x100)) + QLatin1Char('x');
            odd.bytes = Item_To_Bytes(odd.record);
            QCOMPARE(odd.bytes.count("&#256;x"), 1);
            odd.bytes.replace("&#256;x", "&#0256;");
            odd.record.Fields[5] = QString(QChar(0x100));
        }
        build_mails();
        const QString &stamp = sent_[odd_bytes ? 1 : 0].record.Fields[3];
        const auto use_fresh = [&](int point) {
            fresh(QStringLiteral("restart-%1-%2-%3")
                      .arg(int(odd_bytes))
                      .arg(int(unwritable))
                      .arg(point));
        };
        // The points of a whole import, counted; then the program ends at
        // each from the last back to one before the stamp's save.
        QString why;
        const int points = points_of_a_whole_import(
            QStringLiteral("restart-%1-%2-0").arg(int(odd_bytes)).arg(int(unwritable)), &why);
        QVERIFY2(points > 0, qPrintable(why));
        int inside = 0;
        for (int point = points; point >= 1; --point) {
            use_fresh(point);
            if (QTest::currentTestFailed())
                return;
            const Child_Answer cut = Run_In_Child([point] {
                Cut_At_Point(point);
                import();
                return QStringLiteral("ended");
            });
            QVERIFY2(
                cut.ran && cut.text != QStringLiteral("ended"),
                qPrintable(
                    QStringLiteral("point %1 of %2: %3").arg(point).arg(points).arg(cut.text)));
            const QString stamps = G_Data_Dir + QStringLiteral("Stamps.zel");
            const auto held = [&] {
                int n = 0;
                for (const Item_Rec &r : Records_In(stamps))
                    n += r.Fields[3] == stamp;
                return n;
            };
            if (held() == 0)
                break; // before the stamp's save
            if (!Read_File(G_Data_Dir + QStringLiteral("Unmarked_Mail.txt")).contains("!saving ") ||
                held() != 1 || servers_->Unread_Count() != int(sent_.size()))
                continue;
            ++inside;
            const auto start_and_import = [&] {
                const QByteArray data = QFile::encodeName(G_Data_Dir);
                if (unwritable && ::chmod(data.constData(), 0500) != 0)
                    return QStringLiteral("the data folder could not be made read-only");
                if (const QString ended = start_again(); !ended.isEmpty())
                    return ended;
                if (unwritable) {
                    if (!Read_File(G_Data_Dir + QStringLiteral("Unmarked_Mail.txt"))
                             .contains("!saving "))
                        return QStringLiteral("the read-only data folder's list was written");
                    ::chmod(data.constData(), 0700);
                }
                // The stamp form opens on its file, the stamp on show.
                G_Kind = QStringLiteral("S");
                G_Rec_Last = Load_Records(stamps);
                G_Cur_Rec = 0;
                while (G_Cur_Rec < G_Rec_Last && G_Records[G_Cur_Rec].Fields[3] != stamp)
                    ++G_Cur_Rec;
                Fake_Collection_Form form;
                if (!odd_bytes)
                    form.on_save = [&](int index) { G_Records[index].Fields[5] = changed_note; };
                return import(std::move(form)).join(QLatin1String(" | "));
            };
            // A read-only folder holds root back only without its powers.
            const Child_Answer next = unwritable ? Run_In_Child_Without_Override(start_and_import)
                                                 : Run_In_Child(start_and_import);
            QVERIFY2(next.ran && WIFEXITED(next.status), qPrintable(next.text));
            QString wrong = wrong_after_cut();
            if (held() == 1) {
                Item_Rec now;
                for (const Item_Rec &r : Records_In(stamps))
                    if (r.Fields[3] == stamp)
                        now = r;
                const QString note = odd_bytes ? QString(QChar(0x100)) : changed_note;
                if (now.Fields[5] != note)
                    wrong += QStringLiteral("; %1's note is \"%2\"").arg(stamp, now.Fields[5]);
            }
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("cut at point %1: %2 (told: %3)")
                                                     .arg(point)
                                                     .arg(wrong, next.text)));
        }
        qInfo("%d of %d points with the stamp in its file and no message marked", inside, points);
        QVERIFY2(inside > 0, "no point of the import had its records in their files and its "
                             "messages unread");
    }

    // An import of three stamps and three photos ended where both kinds'
    // files hold their records and the list of marks not seen still says
    // that they are being saved. The stamps' file then cannot be read (a
    // folder in its place; a link to itself, as a link to a disk that is
    // away fails): the start settles the photos' lines and keeps the
    // stamps' waiting, the import after it (from the photo form) marks the
    // photos, neither takes nor marks the stamps, keeps their lines as they
    // are and writes nothing where the stamps' file was. Once the file can
    // be read again, the start and the import after it leave every record
    // there once and every message marked read.
    void a_kind_file_that_cannot_be_read_keeps_its_lines_data()
    {
        QTest::addColumn<bool>("link");
        QTest::addColumn<bool>("renumbered"); // the inbox numbered anew before the import
        QTest::addColumn<QByteArray>("part"); // that runs the row
        QTest::newRow("a folder in its place") << false << false << QByteArray("sixth");
        QTest::newRow("a link to itself") << true << false << QByteArray("seventh");
        // Then the messages waiting are known by what they carry, not by
        // their UIDs.
        QTest::newRow("a folder in its place, the inbox numbered anew")
            << false << true << QByteArray("eleventh");
        QTest::newRow("a link to itself, the inbox numbered anew")
            << true << true << QByteArray("first");
    }
    void a_kind_file_that_cannot_be_read_keeps_its_lines()
    {
        QFETCH(bool, link);
        QFETCH(bool, renumbered);
        QFETCH(QByteArray, part);
        if (!Test_Part(part.constData()))
            QSKIP("run by another part");
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        mail_stamps_and_photos(3);
        build_mails();
        const QByteArray cut_list = cut_with_every_record_saved(
            QStringLiteral("unreadable-%1-%2").arg(int(link)).arg(int(renumbered)));
        if (cut_list.isEmpty())
            return;
        const QString list_at = G_Data_Dir + QStringLiteral("Unmarked_Mail.txt");
        const QString stamps_at = G_Data_Dir + QStringLiteral("Stamps.zel");
        const QString photos_at = G_Data_Dir + QStringLiteral("Photos.zel");
        // The stamps' lines: those whose word names the stamps' kind.
        QByteArray waiting;
        for (const QByteArray &line : cut_list.split('\n'))
            if (line.startsWith("!saving S:"))
                waiting += line + '\n';
        QCOMPARE(waiting.count('\n'), 3);

        // The stamps' file made unreadable, the file itself put aside.
        const QString aside = G_Data_Dir + QStringLiteral("Stamps.aside");
        QVERIFY(QFile::rename(stamps_at, aside));
        if (link)
            QVERIFY(QFile::link(QStringLiteral("Stamps.zel"), stamps_at));
        else
            QVERIFY(QDir().mkdir(stamps_at));
        const auto unreadable_as_left = [&] {
            return link ? QFileInfo(stamps_at).isSymLink() &&
                              QFile::symLinkTarget(stamps_at) ==
                                  QFileInfo(stamps_at).absoluteFilePath()
                        : QFileInfo(stamps_at).isDir() && QDir(stamps_at).isEmpty();
        };
        // The program started again, then an import from the form of the
        // kind open on its file.
        const auto start_and_import = [](const char *code, const QString &file) {
            return Run_In_Child([code, file] {
                if (const QString ended = start_again(); !ended.isEmpty())
                    return ended;
                G_Kind = QLatin1String(code);
                G_Rec_Last = Load_Records(file);
                G_Cur_Rec = 0;
                return import().join(QLatin1String(" | "));
            });
        };
        if (renumbered) {
            QString why;
            QVERIFY2(!servers_->Renumber_Inbox(&why).isEmpty(), qPrintable(why));
        }
        const Child_Answer first = start_and_import("P", photos_at);
        QVERIFY2(first.ran && WIFEXITED(first.status), qPrintable(first.text));
        QVERIFY2(unreadable_as_left(), "the import wrote where the stamps' file was");
        QCOMPARE(Read_File(list_at), waiting);
        QCOMPARE(servers_->Unread_Count(), 3); // the stamps'
        // The answer, whole: nothing to import, and the words name the file
        // the stamps' messages wait for, and how many.
        const QStringList told = first.text.split(QStringLiteral(" | "));
        QVERIFY2(told.size() == 3 &&
                     told[0] == QStringLiteral("Import newly received Records Only?") &&
                     told[1].startsWith(QStringLiteral("3 imported message(s) wait until their "
                                                       "records' file can be read (%1")
                                            .arg(QDir::toNativeSeparators(stamps_at))) &&
                     told[2] == QStringLiteral("No Record available to import"),
                 qPrintable(first.text));
        QCOMPARE(Records_In(photos_at).size(), 3);

        // The file back: settled at the start, marked by the import.
        QVERIFY(link ? QFile::remove(stamps_at) : QDir().rmdir(stamps_at));
        QVERIFY(QFile::rename(aside, stamps_at));
        const Child_Answer second = start_and_import("S", stamps_at);
        QVERIFY2(second.ran && WIFEXITED(second.status), qPrintable(second.text));
        const QString wrong = wrong_after_cut();
        QVERIFY2(
            wrong.isEmpty(),
            qPrintable(QStringLiteral("%1 (told: %2 / %3)").arg(wrong, first.text, second.text)));
    }

    // An import of three stamps and three photos cut where every record is
    // in its file and no message marked, then the start, which leaves every
    // line of the list a plain one (records saved, messages still to be
    // marked read). Then the list cannot be read: the user may not read it
    // (a list of root's with mode 0600, which a run as root leaves; the
    // user's own with mode 000), it is a link to a disk that is away or a
    // dangling link, or a pipe stands in its place. The start and an import
    // leave it as it is: the import takes no message, saves and marks
    // nothing, and names the list and why. Once it can be read again, the
    // start and an import leave every record there once and every message
    // marked read.
    void a_list_that_cannot_be_read_is_left_as_it_is_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("reason");  // in the words
        QTest::addColumn<QByteArray>("part"); // that runs the row
        QTest::newRow("the user may not read it")
            << QStringLiteral("denied") << QString::fromLocal8Bit(std::strerror(EACCES))
            << QByteArray("twelfth");
        QTest::newRow("a link to a disk that is away")
            << QStringLiteral("away") << QStringLiteral("which cannot be reached")
            << QByteArray("second");
        QTest::newRow("a dangling link")
            << QStringLiteral("dangling") << QStringLiteral("which cannot be reached")
            << QByteArray("thirteenth");
        QTest::newRow("a pipe in its place")
            << QStringLiteral("pipe") << QStringLiteral("is not a regular file")
            << QByteArray("fourteenth");
    }
    void a_list_that_cannot_be_read_is_left_as_it_is()
    {
        QFETCH(QString, obstacle);
        QFETCH(QString, reason);
        QFETCH(QByteArray, part);
        if (!Test_Part(part.constData()))
            QSKIP("run by another part");
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        mail_stamps_and_photos(3);
        build_mails();
        if (cut_with_every_record_saved(QStringLiteral("list-") + obstacle).isEmpty())
            return;
        const QString list = G_Data_Dir + QStringLiteral("Unmarked_Mail.txt");
        const QString stamps = G_Data_Dir + QStringLiteral("Stamps.zel");
        const Child_Answer started = Run_In_Child([] { return start_again(); });
        QVERIFY2(started.ran && WIFEXITED(started.status) && started.text.isEmpty(),
                 qPrintable(started.text));
        const QByteArray settled = Read_File(list);
        QVERIFY2(settled.count('\n') == 6 && !settled.contains("!saving "), settled.constData());

        // The list made unreadable; where something else takes its place,
        // the list itself is put aside.
        const QString installation = QFileInfo(stamps).absolutePath() + QStringLiteral("/..");
        const QString aside = installation + QStringLiteral("/aside.txt");
        const QString disk = installation + QStringLiteral("/disk");
        const QString target = obstacle == QStringLiteral("away")
                                   ? disk + QStringLiteral("/Unmarked_Mail.txt")
                                   : G_Data_Dir + QStringLiteral("Unmarked_Mail.old");
        const bool link =
            obstacle == QStringLiteral("away") || obstacle == QStringLiteral("dangling");
        if (obstacle != QStringLiteral("denied"))
            QVERIFY(QFile::rename(list, aside));
        if (link)
            QVERIFY(QFile::link(target, list));
        else if (obstacle == QStringLiteral("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(list).constData(), 0600), 0);
        // Empty when the list stands as it was made.
        const auto as_left = [&] {
            struct stat st;
            if (obstacle == QStringLiteral("denied"))
                return Read_File(list) == settled ? QString() : QStringLiteral("the list changed");
            if (obstacle == QStringLiteral("pipe"))
                return ::lstat(QFile::encodeName(list).constData(), &st) == 0 &&
                               S_ISFIFO(st.st_mode)
                           ? QString()
                           : QStringLiteral("the pipe is gone");
            return QFileInfo(list).isSymLink() &&
                           QDir::cleanPath(QFile::symLinkTarget(list)) == QDir::cleanPath(target) &&
                           !QFileInfo::exists(target)
                       ? QString()
                       : QStringLiteral("the link is not as it was");
        };
        // The program started again, then an import from the stamp form.
        const auto start_and_import = [&](bool denied) {
            return Run_In_Child([&] {
                if (denied)
                    Deny_Opens(list);
                if (const QString ended = start_again(); !ended.isEmpty())
                    return ended;
                G_Kind = QStringLiteral("S");
                G_Rec_Last = Load_Records(stamps);
                G_Cur_Rec = 0;
                return import().join(QLatin1String(" | "));
            });
        };
        const Child_Answer first = start_and_import(obstacle == QStringLiteral("denied"));
        QVERIFY2(first.ran && WIFEXITED(first.status), qPrintable(first.text));
        const QString left = as_left();
        QVERIFY2(left.isEmpty(), qPrintable(left));
        QCOMPARE(servers_->Unread_Count(), 6);
        QCOMPARE(Records_In(stamps).size(), 4);
        QCOMPARE(Records_In(G_Data_Dir + QStringLiteral("Photos.zel")).size(), 3);
        QVERIFY2(first.text.contains(QDir::toNativeSeparators(list)) &&
                     first.text.contains(reason) &&
                     !first.text.contains(QStringLiteral("Record(s) now Imported")) &&
                     !first.text.contains(QStringLiteral("No Record available")),
                 qPrintable(first.text));

        // The list readable again.
        if (obstacle == QStringLiteral("pipe"))
            QVERIFY(QFile::remove(list));
        if (obstacle == QStringLiteral("away"))
            QVERIFY(QDir().mkdir(disk));
        if (obstacle != QStringLiteral("denied"))
            QVERIFY(QFile::rename(aside, link ? target : list));
        const Child_Answer second = start_and_import(false);
        QVERIFY2(second.ran && WIFEXITED(second.status), qPrintable(second.text));
        const QString wrong = wrong_after_cut();
        QVERIFY2(
            wrong.isEmpty(),
            qPrintable(QStringLiteral("%1 (told: %2 / %3)").arg(wrong, first.text, second.text)));
        QVERIFY(!link || QFileInfo(list).isSymLink());
    }

    // The list as the cut left it (every record in its file, every line
    // that of a record being saved), then changed by a hand, a disk or
    // another program: a line of a record being saved with one word more, a
    // byte-order mark before the first line (as an editor writes one), a
    // line whose UIDVALIDITY is no number; a stamp's line with a byte in or
    // before its key that no key is written with, with a UID "+5" or a tab
    // for a blank; a stamp's line whose UIDVALIDITY has a leading zero and
    // whose Message-ID is gone; a line of the account that begins with a
    // byte-order mark's bytes in the middle of the list; every line end a
    // lone CR, or a stamp's line joined to the next by one. The start and
    // the import after it read every line alike: every record is there once
    // and every message marked read but those whose line, kept, still
    // names them by their Message-IDs; a line no reading understands is kept
    // byte for byte, and the words say so, and nothing untrue.
    void lines_changed_after_a_cut_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QByteArray>("part"); // that runs the row
        QTest::newRow("a word more") << QStringLiteral("word") << QByteArray("fifteenth");
        QTest::newRow("a byte-order mark") << QStringLiteral("mark") << QByteArray("sixteenth");
        QTest::newRow("a UIDVALIDITY that is no number")
            << QStringLiteral("validity") << QByteArray("eighth");
        QTest::newRow("a NUL before a key") << QStringLiteral("nul key") << QByteArray("third");
        QTest::newRow("a byte 0xFF inside a key")
            << QStringLiteral("0xFF key") << QByteArray("fourth");
        QTest::newRow("a UIDVALIDITY with a leading zero, no Message-ID")
            << QStringLiteral("zero") << QByteArray("fifth");
        QTest::newRow("a line beginning with a byte-order mark's bytes in the middle")
            << QStringLiteral("mark inside") << QByteArray("sixth");
        QTest::newRow("a UID \"+5\"") << QStringLiteral("plus") << QByteArray("seventh");
        QTest::newRow("a tab for a blank") << QStringLiteral("tab") << QByteArray("third");
        QTest::newRow("line ends that are lone CRs")
            << QStringLiteral("cr ends") << QByteArray("ninth");
        QTest::newRow("a stamp's line joined to the next by a lone CR")
            << QStringLiteral("cr joint") << QByteArray("second");
    }
    void lines_changed_after_a_cut()
    {
        QFETCH(QString, change);
        QFETCH(QByteArray, part);
        if (!Test_Part(part.constData()))
            QSKIP("run by another part");
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        mail_stamps_and_photos(3);
        build_mails();
        QByteArray list = cut_with_every_record_saved(QStringLiteral("changed-") + change);
        if (list.isEmpty())
            return;
        const QString path = G_Data_Dir + QStringLiteral("Unmarked_Mail.txt");
        // A stamp's line, and the account's key as the lines give it.
        const qsizetype stamp = list.indexOf("!saving S");
        QVERIFY(stamp >= 0);
        const qsizetype key = list.indexOf(' ', stamp + 8) + 1;
        const QByteArray account = list.mid(key, list.indexOf(' ', key) - key);
        // Its words: "!saving", what tells the record, the key, the
        // UIDVALIDITY, the UID and the Message-ID.
        const qsizetype stamp_end = list.indexOf('\n', stamp);
        QList<QByteArray> words = list.mid(stamp, stamp_end - stamp).split(' ');
        QCOMPARE(words.size(), 6);
        QVERIFY(words[5].startsWith("id%20"));
        QByteArray kept;
        int held = 0; // messages the kept line holds unread
        if (change == QStringLiteral("word")) {
            list.insert(stamp_end, " more");
        } else if (change == QStringLiteral("mark")) {
            list.prepend("\xEF\xBB\xBF");
        } else if (change == QStringLiteral("validity")) {
            kept = account + " ../../etc 5\n";
            list += kept;
        } else if (change == QStringLiteral("cr ends")) {
            // One line that cannot be read, naming every message by its
            // Message-ID.
            list.replace('\n', '\r');
            kept = list;
            held = int(sent_.size());
        } else if (change == QStringLiteral("cr joint")) {
            // One line that cannot be read, naming both messages.
            QVERIFY(stamp_end + 1 < list.size());
            list[stamp_end] = '\r';
            kept = list.mid(stamp, list.indexOf('\n', stamp) + 1 - stamp);
            held = 2;
        } else if (change == QStringLiteral("mark inside")) {
            // Kept behind a byte-order mark of the file's own once it is
            // first: read again it is the same line, never one of the account.
            const QByteArray line = "\xEF\xBB\xBF" + account + ' ' + words[3] + " 999999\n";
            list.insert(list.indexOf('\n') + 1, line);
            kept = "\xEF\xBB\xBF" + line;
        } else {
            if (change == QStringLiteral("nul key"))
                words[2].prepend('\0');
            else if (change == QStringLiteral("0xFF key"))
                words[2].insert(3, '\xFF');
            else if (change == QStringLiteral("zero"))
                words[3].prepend('0');
            else if (change == QStringLiteral("plus"))
                words[4].prepend('+');
            if (change == QStringLiteral("zero"))
                words.removeLast();
            QByteArray line = words.join(' ');
            if (change == QStringLiteral("tab"))
                line[line.lastIndexOf(' ')] = '\t';
            list.replace(stamp, stamp_end - stamp, line);
            if (change != QStringLiteral("zero")) {
                kept = line + '\n';
                held = 1;
            }
        }
        Write_Bytes(path, list);
        const Child_Answer next = Run_In_Child([&] {
            if (const QString ended = start_again(); !ended.isEmpty())
                return ended;
            G_Kind = QStringLiteral("S");
            G_Rec_Last = Load_Records(G_Data_Dir + QStringLiteral("Stamps.zel"));
            G_Cur_Rec = 0;
            return import().join(QLatin1String(" | "));
        });
        QVERIFY2(next.ran && WIFEXITED(next.status), qPrintable(next.text));
        const QString wrong = wrong_after_cut(kept, held);
        QVERIFY2(wrong.isEmpty(),
                 qPrintable(QStringLiteral("%1 (told: %2)").arg(wrong, next.text)));
        const QString cannot_read =
            QStringLiteral("The list of imported messages not yet marked read (%1) holds 1 "
                           "line(s) that cannot be read.")
                .arg(QDir::toNativeSeparators(path));
        QVERIFY2(next.text.contains(cannot_read) == !kept.isEmpty() &&
                     !next.text.contains(QStringLiteral("numbered the inbox anew")) &&
                     next.text.endsWith(QStringLiteral("No Record available to import")),
                 qPrintable(next.text));
    }

    // Three record mails of 2.8 MB, then two small ones: the records held
    // are saved in two groups (the first once they take 8 MB), and the
    // program ends at every point of both and between them.
    void two_groups_of_eight_megabytes()
    {
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        sent_.clear();
        for (int n = 0; n < 5; ++n) {
            Sent_Record s;
            s.kind = QStringLiteral("S");
            s.record = Titled_Record(QStringLiteral("Large %1").arg(n));
            if (n < 3)
                s.record.Fields[30] = QString(2900 * 1024, QLatin1Char('a' + n));
            sent_ << s;
        }
        build_mails();
        cut_at_every_point("groups");
    }
};

TAVRO_TEST_MAIN(tst_record_mail_cuts)
#include "tst_record_mail_cuts.moc"
