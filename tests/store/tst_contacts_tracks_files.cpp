// The contacts file and the music-track file, byte for byte.

#include "child_process.h"
#include "test_env.h"
#include "test_files.h"

#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "store/contact_rec.h"
#include "store/damaged_files.h"
#include "store/record_io.h"
#include "store/record_mail.h"
#include "store/track_rec.h"

#include <QDir>
#include <QFile>

#include <sys/wait.h>

namespace {

// A failed QVERIFY returns from this helper alone, so the calling test runs on, already marked as
// failed.
void write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The id decides what happens to a contact: an empty one is skipped by the load, "*" is left out
// by the save as well, and others such as "0" are kept.
Contact_Rec contact(const QString &id, const QString &surname)
{
    Contact_Rec c;
    c.Contact_Id = id;
    c.Surname = surname;
    return c;
}

Track_Rec track(const QString &disc, const QString &title, int no)
{
    Track_Rec t;
    t.Disc_Name = disc;
    t.Track_Title = title;
    t.Track_No = qint16(no);
    t.Track_Length = 200 + no;
    return t;
}

QByteArray track_bytes(const QList<Track_Rec> &tracks)
{
    Record_Writer w;
    for (const Track_Rec &t : tracks)
        Write_Track(w, t);
    return w.bytes();
}

// Gives "disc:title" in file order. Disc names are trimmed, so "Blue " and "Blue" look alike here,
// and reading stops at the first record that fails, which shows up as missing titles.
QStringList titles_in_file(const QString &path)
{
    QStringList out;
    const QByteArray bytes = Read_File(path);
    Record_Reader in(bytes);
    Track_Rec t;
    while (!in.at_end() && Read_Track(in, &t))
        out << t.Disc_Name.trimmed() + ":" + t.Track_Title;
    return out;
}

} // namespace

// The store functions take their folders and records from globals, so init() resets these and then
// points them at a new folder for every test.
class Tst_Contacts_Tracks_Files : public QObject {
    Q_OBJECT

    QString dir;

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        dir = QDir::tempPath() + "/ct-" + QString::number(QRandomGenerator::global()->generate());
        QVERIFY(QDir().mkpath(dir));
        G_Data_Dir = dir + "/";
        G_Adr_Dir = dir + "/";
    }
    void cleanup() { QDir(dir).removeRecursively(); }

    void contact_layout_is_byte_exact()
    {
        Record_Writer w;
        Write_Contact(w, Contact_Rec());
        // Each empty text is a two-byte zero length: 20 head texts take 40 bytes, the flag block
        // 12, the remarks 2 and the 12 texts after them 24, which makes 78.
        QCOMPARE(w.bytes(), QByteArray(78, '\0'));

        // The flags stand between the twenty head texts and the remarks.
        Contact_Rec c;
        c.Contact_Id = "7";
        c.Is_Female = -1;
        c.Remarks = "r";
        c.More[10] = "NZ";
        Record_Writer w2;
        Write_Contact(w2, c);
        // The literals are split because a hex escape takes every hex digit that follows: "\x007"
        // would be one character. The explicit sizes are needed because the bytes contain NULs.
        QByteArray expect("\x01\x00"
                          "7",
                          3);
        expect += QByteArray(38, '\0');
        // Is_Female is the second two-byte flag, and -1 is stored as FF FF.
        expect += QByteArray("\x00\x00\xFF\xFF", 4) + QByteArray(8, '\0');
        expect += QByteArray("\x01\x00"
                             "r"
                             "\x00\x00",
                             5);
        // Eleven empty texts lie between the remarks and More[10]: one ends the literal above, ten
        // are these 20 zeros.
        expect += QByteArray(20, '\0') + QByteArray("\x02\x00"
                                                    "NZ",
                                                    4);
        QCOMPARE(w2.bytes(), expect);
        Record_Reader r(expect);
        Contact_Rec back;
        QVERIFY(Read_Contact(r, &back));
        QCOMPARE(back, c);
    }

    void contacts_load_and_save_skip_unkept()
    {
        Record_Writer w;
        for (const Contact_Rec &c : {contact("0", "Smith"), contact("", "Gone"),
                                     contact("*", "Del"), contact("3", "Adams")})
            Write_Contact(w, c);
        // The tail announces five bytes but has two, so the file counts as read in part. The load
        // has to find it despite the name's letter case.
        write_file(dir + "/students.ZEL", w.bytes() + QByteArray("\x05\x00"
                                                                 "ab",
                                                                 4)); // cut short
        // The result is the index of the last contact, not a count: two of the four are kept, so
        // it is 1.
        QCOMPARE(Load_Contacts(), 1);
        QCOMPARE(G_Contacts[0].Surname, QStringLiteral("Smith"));
        QCOMPARE(G_Contacts[1].Surname, QStringLiteral("Adams"));

        // "*" is left out of the save; "" is written (and skipped at the next load).
        // The file read only in part is written once it has its copy.
        G_Contacts = {contact("0", "Smith"), contact("*", "Del"), contact("", "Blank")};
        G_Adr_Last = 2;
        // Refused while the damaged file has no safety copy, since a save now would lose the
        // unread tail for good.
        QVERIFY(!Save_Contacts());
        QVERIFY(
            !Make_Safety_Copy(dir + "/students.ZEL", dir + "/back", QDateTime::currentDateTime())
                 .isEmpty());
        QVERIFY(Save_Contacts());
        Record_Writer expect;
        Write_Contact(expect, contact("0", "Smith"));
        Write_Contact(expect, contact("", "Blank"));
        QCOMPARE(Read_File(dir + "/students.ZEL"), expect.bytes());
        QCOMPARE(G_Contacts.size(), 3); // the array is left as it was

        // G_Adr_Last, not the array's size, bounds the save: with -1 the three contacts still in
        // the array are ignored and the file comes out empty.
        G_Adr_Last = -1;
        QVERIFY(Save_Contacts());
        QCOMPARE(QFileInfo(dir + "/students.ZEL").size(), 0);
        QCOMPARE(Load_Contacts(), -1);
        QVERIFY(G_Contacts.isEmpty());
    }

    void failed_contact_save_keeps_file()
    {
        G_Contacts = {contact("0", "Keep")};
        G_Adr_Last = 0;
        QVERIFY(Save_Contacts());
        const QByteArray before = Read_File(dir + "/Students.zel");
        G_Contacts[0].Surname = "Changed";
        {
            // The block ends the lock before the file is compared and before cleanup() has to
            // delete the folder.
            Read_Only_Folder lock(dir);
            if (!lock.ok())
                QSKIP("this machine cannot make a folder read-only");
            QVERIFY(!Save_Contacts());
        }
        QCOMPARE(Read_File(dir + "/Students.zel"), before);
    }

    void empty_track_is_16_bytes()
    {
        QCOMPARE(track_bytes({Track_Rec()}), QByteArray(16, '\0'));
        // Two texts of three bytes each, three empty texts, the number in two bytes and the length
        // in four: 200 + 3 = 203, which is CB with the low byte first.
        QCOMPARE(track_bytes({track("D", "t", 3)}), QByteArray("\x01\x00"
                                                               "D"
                                                               "\x01\x00"
                                                               "t",
                                                               6) +
                                                        QByteArray(6, '\0') +
                                                        QByteArray("\x03\x00\xCB\x00\x00\x00", 6));
    }

    void saved_disc_goes_last()
    {
        const QString path = dir + "/musik.zel";
        write_file(path, track_bytes({track("A", "a1", 1), track("B", "b1", 1), track("A", "a2", 2),
                                      track("C", "c1", 1)}));
        G_Records = {Item_Rec()};
        // Save_Tracks() takes the name of the disc to replace from field 7 of the current record,
        // not from the tracks, so this must agree with the disc loaded.
        G_Records[0].Fields[7] = "A";
        G_Cur_Rec = 0;
        QCOMPARE(Load_Tracks("A"), 2);
        G_Tracks.append(track("A", "a3", 3));
        // Slot 0 of G_Tracks is a blank entry, so the two loaded tracks sit at 1 and 2 and the new
        // one at 3. The count has to be raised by hand for the save to include it.
        G_Cd_Tracks = 3;
        QVERIFY(Save_Tracks());
        QCOMPARE(titles_in_file(path), QStringList({"B:b1", "C:c1", "A:a1", "A:a2", "A:a3"}));

        // A later save of B puts B last; track numbers below 1 are never written.
        G_Records[0].Fields[7] = "B";
        QCOMPARE(Load_Tracks("B"), 1);
        G_Tracks.append(track("B", "dropped", 0));
        G_Cd_Tracks = 2;
        QVERIFY(Save_Tracks());
        QCOMPARE(titles_in_file(path), QStringList({"C:c1", "A:a1", "A:a2", "A:a3", "B:b1"}));

        // A disc whose tracks were all removed leaves exactly the others' bytes.
        G_Records[0].Fields[7] = "A";
        Load_Tracks("A");
        // The three tracks are still in G_Tracks; the count of 0 alone makes the save write none
        // of them.
        G_Cd_Tracks = 0;
        QVERIFY(Save_Tracks());
        QCOMPARE(Read_File(path), track_bytes({track("C", "c1", 1), track("B", "b1", 1)}));
    }

    // Discs that came by mail, saved in one writing of the track file, leave
    // it as saving each in turn leaves it: a disc's tracks replace every
    // track of its name (trimmed), in the file or received before it, a
    // received track filed under another name included.
    void received_discs_saved_at_once_as_one_by_one()
    {
        const QString path = dir + "/musik.zel";
        const QByteArray before =
            track_bytes({track("Other", "x", 1), track("Blue", "old", 1), track("Red", "keep", 1)});
        // Turn by turn: Blue drops "old" and brings "one" and the Green "stray"; Red replaces
        // "keep"; " Green" is trimmed and replaces "stray"; the second Blue replaces "one". Each
        // disc moves to the end, which leaves Other, Red, Green, Blue.
        const QList<Received_Disc> discs = {
            {"Blue", track_bytes({track("Blue ", "one", 1), track("Green", "stray", 2)})},
            {"Red", track_bytes({track("Red", "new", 1)})},
            {" Green", track_bytes({track("Green", "g", 1)})},
            {"Blue", track_bytes({track("Blue", "three", 1)})}};
        write_file(path, before);
        G_Records = {Item_Rec()};
        G_Cur_Rec = 0;
        for (const Received_Disc &disc : discs) {
            G_Records[0].Fields[7] = disc.name;
            Load_Tracks(disc.name); // as the music form on the disc's record
            QList<Track_Rec> tracks;
            Record_Reader in(disc.tracks);
            for (Track_Rec t; !in.at_end() && Read_Track(in, &t);)
                tracks << t;
            // The blank entry in front puts the received tracks at 1 and up, as a load does.
            G_Tracks = QList<Track_Rec>(1) + tracks;
            G_Cd_Tracks = int(tracks.size());
            QVERIFY(Save_Tracks());
        }
        const QByteArray one_by_one = Read_File(path);
        QCOMPARE(titles_in_file(path),
                 QStringList({"Other:x", "Red:new", "Green:g", "Blue:three"}));

        write_file(path, before);
        QVERIFY(Save_Received_Tracks(discs));
        QCOMPARE(Read_File(path), one_by_one);
    }

    void disc_names_match_trimmed_and_case_sensitive()
    {
        write_file(dir + "/Musik.zel", track_bytes({track("Blue ", "x", 1), track("blue", "y", 1),
                                                    track("Red", "z", 1)}));
        QCOMPARE(Load_Tracks("Blue"), 1);
        QCOMPARE(G_Tracks[1].Track_Title, QStringLiteral("x"));
        QCOMPARE(G_Tracks[0], Track_Rec());
        QCOMPARE(Load_Tracks_Of(" Blue"), 1);
        QCOMPARE(Load_Tracks("Green"), 0);
        QCOMPARE(G_Tracks.size(), 1);

        G_Records = {Item_Rec()};
        G_Records[0].Fields[7] = "Blue";
        // Needed again because the load of Green left only the blank entry, and slot 1 is changed
        // next.
        Load_Tracks("Blue");
        G_Tracks[1].Track_Title = "new";
        G_Cd_Tracks = 1;
        QVERIFY(Save_Tracks());
        QCOMPARE(titles_in_file(dir + "/Musik.zel"), QStringList({"blue:y", "Red:z", "Blue:new"}));
    }

    // The save runs in a child without root's power over file permissions,
    // so the file is unreadable there when the tests run as root too.
    void unreadable_track_file_is_not_overwritten()
    {
        const QString path = dir + "/musik.zel";
        write_file(path, track_bytes({track("A", "a1", 1)}));
        // Write permission stays, so the file could still be written over; only the refusal to
        // save what could not be read protects A:a1.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        G_Records = {Item_Rec()};
        G_Cd_Tracks = 0;
        const Child_Answer answer = Run_In_Child_Without_Override([&path] {
            // Checks the setup inside the child: if the file can be read after all, the answer is
            // not "refused" and the test fails instead of passing for nothing.
            if (QFile(path).open(QIODevice::ReadOnly))
                return QStringLiteral("the file could be read");
            return Save_Tracks() ? QStringLiteral("saved") : QStringLiteral("refused");
        });
        // Restored before the checks, since a failing one leaves the test and the last one has to
        // read the file.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY2(answer.ran, qPrintable(answer.text));
        QVERIFY(WIFEXITED(answer.status) && WEXITSTATUS(answer.status) == 0);
        QCOMPARE(answer.text, QStringLiteral("refused"));
        QCOMPARE(titles_in_file(path), QStringList({"A:a1"}));
    }

    // A track numbered below 1 (deleted, not yet saved away) is never sent:
    // a receiver takes a track file holding one for damaged.
    void a_deleted_track_is_not_mailed()
    {
        // Four entries for three tracks, as slot 0 is unused; the 3 passed to Mail_Track_Bytes()
        // is the last slot.
        QList<Track_Rec> listed(4);
        for (int i = 1; i <= 3; ++i) {
            listed[i].Disc_Name = QStringLiteral("Disc");
            listed[i].Track_Title = QStringLiteral("Track %1").arg(i);
            listed[i].Track_No = qint16(i == 2 ? 0 : i);
        }
        QList<Track_Rec> back;
        QVERIFY(Parse_Received_Tracks(Mail_Track_Bytes(listed, 3), &back));
        QCOMPARE(back, (QList<Track_Rec>{listed[1], listed[3]}));
        // Mail_Track_Bytes() drops such a record, so it is written directly to show the receiver
        // turning it down.
        Record_Writer deleted;
        Write_Track(deleted, listed[2]);
        QVERIFY(!Parse_Received_Tracks(deleted.bytes(), &back));
    }
};

TAVRO_TEST_MAIN(Tst_Contacts_Tracks_Files)
#include "tst_contacts_tracks_files.moc"
