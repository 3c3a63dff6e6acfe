// Every data file saved onto a disk that fills up part-way: the save says it
// failed, the old file stays byte for byte and what is in memory is kept.

#include "full_disk.h"
#include "test_env.h"
#include "test_files.h"

#include "store/day_rec.h"
#include "platform/files.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "shell/help_file.h"
#include "store/contact_rec.h"
#include "store/item_rec.h"
#include "store/pick_list_file.h"
#include "store/record_io.h"
#include "store/track_rec.h"

#include <QDir>
#include <QFile>

namespace {

// The value steers three switches: the one in memory(), the set-up in the test and the save under
// test. A new kind of file needs a case in all three as well as a row in the data table.
enum class Data_File { Collection, Contacts, Tracks, Days, Help, Pick_List };

// A text long enough that a few hundred of them outgrow the disk.
QString long_text(int i)
{
    // One text is 480 characters for i from 0 to 9, 540 up to 99 and 600 up to 999. Ten entries
    // thus give 4800 characters and three hundred give 173400, which is what the size checks in
    // the test lean on.
    return QStringLiteral("entry %1 ").arg(i).repeated(60);
}

// What the program holds in memory for the file, as bytes to compare.
QByteArray memory(Data_File file, const QList<Day_Rec> &days, const QStringList &list)
{
    // Used by the first three cases; the other three return bytes made by their own function and
    // leave it empty.
    Record_Writer out;
    switch (file) {
    case Data_File::Collection:
        // The last index goes in ahead of the records, so a save that changed only this counter
        // would still be noticed.
        out.i32(G_Rec_Last);
        for (const Item_Rec &r : std::as_const(G_Records))
            Write_Item(out, r);
        break;
    case Data_File::Contacts:
        out.i32(G_Adr_Last);
        for (const Contact_Rec &c : std::as_const(G_Contacts))
            Write_Contact(out, c);
        break;
    case Data_File::Tracks:
        out.i32(G_Cd_Tracks);
        for (const Track_Rec &t : std::as_const(G_Tracks))
            Write_Track(out, t);
        break;
    case Data_File::Days:
        return Days_To_Bytes(days);
    case Data_File::Help:
        return Help_File_Bytes(G_Help_Pages);
    case Data_File::Pick_List:
        return Pick_List_Bytes(list);
    }
    return out.bytes();
}

} // namespace

// QtTest carries column values in QVariant, so both enums must be known as meta types, and the
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Full_Disk::Method)
Q_DECLARE_METATYPE(Data_File)

class Tst_Full_Disk_Saves : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before every data row, so globals filled for one kind of file do not leak
    // into the next row.
    void init() { Reset_Globals(); }

    // The _data suffix ties this table to the test of the same name. It makes twelve rows per
    // method: six files, with 10 and 300 more entries.
    void a_full_disk_keeps_file_and_memory_data()
    {
        QTest::addColumn<Full_Disk::Method>("method");
        QTest::addColumn<Data_File>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("more");
        const struct {
            const char *row;
            Data_File file;
            const char *name;
        } files[] = {
            {"collection", Data_File::Collection, "Stamps.zel"},
            {"contacts", Data_File::Contacts, "Students.zel"},
            {"tracks", Data_File::Tracks, "musik.zel"},
            {"day file", Data_File::Days, "Nots.zel"},
            {"help file", Data_File::Help, "help.zel"},
            {"pick list", Data_File::Pick_List, "Country.zel"},
        };
        // Ten more entries do not fit the room left, though a buffered writer
        // would hold them until its end; three hundred fill the disk mid-write.
        for (Full_Disk::Method m : Full_Disk::Methods())
            for (const auto &f : files)
                for (int more : {10, 300})
                    QTest::addRow("%s, %d more, %s", f.row, more, Full_Disk::Name(m))
                        << m << f.file << QString::fromLatin1(f.name) << more;
    }
    void a_full_disk_keeps_file_and_memory()
    {
        QFETCH(Full_Disk::Method, method);
        QFETCH(Data_File, file);
        QFETCH(QString, name);
        QFETCH(int, more);
        Full_Disk disk(method, 4096);
        QVERIFY(disk.ok());
        // The slash is needed because the file name is simply appended to the directory.
        G_Data_Dir = disk.path() + "/";
        G_Adr_Dir = G_Data_Dir;
        // Some saves take no path, so the name in the row must be the one they write themselves;
        // otherwise the old file would not be found here.
        const QString path = G_Data_Dir + name;

        // A small old file, written while there is room, then far more in memory.
        QList<Day_Rec> days(1);
        QStringList list = {"Austria", "Belgium"};
        switch (file) {
        case Data_File::Collection:
            G_Records = QList<Item_Rec>(3);
            for (Item_Rec &r : G_Records)
                r.Live() = -1;
            QVERIFY(Save_Records(path, 2));
            // Reading the old file back shows that it is a valid one before it becomes the
            // reference.
            QCOMPARE(Load_Records(path), 2);
            for (int i = 0; i < more; ++i) {
                G_Records.append(Item_Rec());
                G_Records.last().Live() = -1;
                G_Records.last().Fields[0] = long_text(i);
            }
            // The counter is the index of the last record, not the number of records, hence one
            // less than the size.
            G_Rec_Last = int(G_Records.size()) - 1;
            break;
        case Data_File::Contacts:
            G_Contacts = QList<Contact_Rec>(2);
            G_Contacts[0].Contact_Id = "1";
            G_Contacts[1].Contact_Id = "2";
            G_Adr_Last = 1;
            QVERIFY(Save_Contacts());
            for (int i = 0; i < more; ++i) {
                G_Contacts.append(Contact_Rec());
                G_Contacts.last().Contact_Id = QString::number(i + 3);
                G_Contacts.last().Remarks = long_text(i);
            }
            G_Adr_Last = int(G_Contacts.size()) - 1;
            break;
        case Data_File::Tracks:
            G_Records = QList<Item_Rec>(1);
            // The current record and the tracks share the same disc name, so the tracks belong to
            // the disc that is selected.
            G_Records[0].Fields[7] = "Disc";
            G_Cur_Rec = 0;
            G_Tracks = QList<Track_Rec>(2);
            G_Tracks[1].Disc_Name = "Disc";
            G_Tracks[1].Track_No = 1;
            G_Cd_Tracks = 1;
            QVERIFY(Save_Tracks());
            for (int i = 0; i < more; ++i) {
                G_Tracks.append(Track_Rec());
                G_Tracks.last().Disc_Name = "Disc";
                G_Tracks.last().Track_Title = long_text(i);
                // Track 1 is already in the old file, so the added ones run on from 2.
                G_Tracks.last().Track_No = qint16(i + 2);
            }
            G_Cd_Tracks = int(G_Tracks.size()) - 1;
            break;
        case Data_File::Days:
            QVERIFY(Save_Days(path, days));
            days = QList<Day_Rec>(more);
            // The row wraps from 48 back to 1: i = 47 gives 48 and i = 48 gives 1.
            for (int i = 0; i < days.size(); ++i)
                days[i].Cells(i % 48 + 1, Day_Rec::k_appointment) = long_text(i);
            break;
        case Data_File::Help:
            G_Help_Pages[0].Topic_Text = "{\\rtf1 old}";
            QVERIFY(Save_Help_Pages());
            // Pages are overwritten, not added, so the loop stops at the number there are. To make
            // up for that, 300 more repeats the text 300 / 30 = 10 times, while 10 / 30 rounds to
            // 0 and qMax lifts it to 1.
            for (int i = 0; i < qMin(more, int(G_Help_Pages.size())); ++i)
                G_Help_Pages[i].Topic_Text = long_text(i).repeated(qMax(1, more / 30));
            break;
        case Data_File::Pick_List:
            QVERIFY(Write_Pick_List(path, list));
            // Entries are cut to 60 characters, so ten times as many are added: 100 give 6000
            // characters and 3000 give 180000.
            for (int i = 0; i < more * 10; ++i)
                list << long_text(i).left(60);
            break;
        }
        QVERIFY(Resolve_Path(path) == path);
        const QByteArray old = Read_File(path);
        QVERIFY(!old.isEmpty());
        // Taken before the save, as the state that must still be there after it fails.
        const QByteArray held = memory(file, days, list);
        // These two checks keep the rows honest: the small case must lie between 4096 bytes and 16
        // KB, the large one above 128 KB.
        QVERIFY(held.size() > (more > 10 ? 128 * 1024 : 4096));
        QVERIFY(more > 10 || held.size() < 16 * 1024);

        // Failures come back as text, because the QtTest macros by default leave with a plain
        // return, which a lambda returning QString cannot do. An empty string means that all went
        // as expected.
        const QString failed = disk.Run([&]() -> QString {
            bool saved = false;
            switch (file) {
            case Data_File::Collection:
                saved = Save_Records(path, G_Rec_Last);
                break;
            case Data_File::Contacts:
                saved = Save_Contacts();
                break;
            case Data_File::Tracks:
                saved = Save_Tracks();
                break;
            case Data_File::Days:
                saved = Save_Days(path, days);
                break;
            case Data_File::Help:
                saved = Save_Help_Pages();
                break;
            case Data_File::Pick_List:
                saved = Write_Pick_List(path, list);
                break;
            }
            if (saved)
                return QStringLiteral("the save was reported done");
            if (memory(file, days, list) != held)
                return QStringLiteral("what was in memory changed");
            return {};
        });
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QCOMPARE(Read_File(path), old);
        // The data file must be the only one on the disk, so a part-written temporary file left
        // behind fails the test too.
        QCOMPARE(disk.Files(), QStringList{name});
    }
};

// The moc file is included below because the Q_OBJECT class is declared in a .cpp file.
TAVRO_TEST_MAIN(Tst_Full_Disk_Saves)
#include "tst_full_disk_saves.moc"
