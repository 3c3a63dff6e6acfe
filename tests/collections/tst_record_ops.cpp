// New_File, Save_All, Delete_Record and the video orderings, driven through a
// stand-in form and scripted answers.

#include "test_env.h"
#include "test_files.h"

#include "fake_collection_form.h"

#include "dressing/messages.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "store/damaged_files.h"
#include "store/item_rec.h"
#include "store/kinds.h"
#include "collections/record_ops.h"
#include "collections/video_order.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Live() of -1 marks a record as present and 0 marks it deleted. The title goes in slot 7, the
// slot that titles() reads and the video sort is asked for. New_File's text for a stamp goes in
// slot 4 instead, so the blank-record checks read that slot directly.
Item_Rec live(const QString &title, int video_no = 0)
{
    Item_Rec r;
    r.Live() = -1;
    r.Fields[7] = title;
    r.Video_No() = video_no;
    return r;
}

// Compares order and content by slot 7 alone. Deleted records are included, so a list that still
// shows a title says nothing about its Live() mark.
QStringList titles(const QList<Item_Rec> &recs)
{
    QStringList t;
    for (const Item_Rec &r : recs)
        t << r.Fields[7];
    return t;
}

} // namespace

// The functions under test work on shared globals: G_Records, G_Rec_Last (an index, not a count)
// and G_Cur_Rec. Each test sets these up, queues its answers before the call that asks, then
// checks the records, the file and the form's log of calls.
class Tst_Record_Ops : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Rebuilt in init(), so its call log starts empty and a test can compare the whole list, order
    // included.
    std::unique_ptr<Fake_Collection_Form> form;

    // A plain join: G_Data_Dir has to end in a slash, which init() adds.
    QString data_path(const QString &name) const { return G_Data_Dir + name; }

    // A stamp collection of the given titles saved and loaded as a form does.
    void open_collection(const QStringList &names)
    {
        G_Kind = "S";
        G_Records.clear();
        for (const QString &n : names)
            G_Records << live(n);
        // The second argument is the index of the last record, so three titles pass 2.
        QVERIFY(Save_Records(data_path("Stamps.zel"), int(G_Records.size()) - 1));
        // Reading the file back means a test starts from records that have been through the disk,
        // not from the ones built above.
        Load_Records(data_path("Stamps.zel"));
        // The first record is current. A test that needs another one sets G_Cur_Rec after this
        // call.
        G_Cur_Rec = 0;
    }

private Q_SLOTS:
    void init()
    {
        // The reset comes before the folder is set, so that G_Data_Dir below is the value the test
        // runs with.
        Reset_Globals();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        G_Data_Dir = dir->path() + "/";
        form = std::make_unique<Fake_Collection_Form>();
    }
    // Runs after each test and each data row, so messages asked in one do not count in the
    // Asked_List of the next.
    void cleanup() { Msg_Script::Reset(); }

    void new_file_for_every_kind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("memo");
        // slot is the index in Fields where "Blank Record" must land: 4 for stamps, 7 or 10 for
        // the other kinds. memo is the expected Memo_Color, which is non-zero for P and V alone.
        const struct {
            const char *kind, *file;
            int slot, memo;
        } rows[] = {
            {"A", "Antik.zel", 10, 0}, {"E", "Cer.zel", 10, 0},
            {"K", "K.zel", 10, 0},     {"M", "Map.zel", 10, 0},
            {"B", "Books.zel", 7, 0},  {"C", "Coins.zel", 10, 0},
            {"N", "Notes.zel", 10, 0}, {"P", "Photos.zel", 7, 0xF8FFFF},
            {"R", "Art.zel", 7, 0},    {"MY", "My_Coll.zel", 7, 0},
            {"S", "Stamps.zel", 4, 0}, {"V", "Videos.zel", 7, 0xF8FFFF},
        };
        for (const auto &r : rows)
            QTest::newRow(r.kind) << r.kind << r.file << r.slot << r.memo;
    }
    void new_file_for_every_kind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(int, slot);
        QFETCH(int, memo);
        G_Kind = kind;
        // Starts away from 0 so that the check of G_Cur_Rec below shows New_File sets it.
        G_Cur_Rec = 5;
        New_File(*form);

        // One live record of 270 bytes plus "Blank Record".
        const QByteArray bytes = Read_File(data_path(file));
        // "Blank Record" has 12 characters, so 270 + 12 = 282. The same size stands for one blank
        // record in the tests further down.
        QCOMPARE(bytes.size(), 282);
        Item_Rec expected;
        expected.Live() = -1;
        expected.Fields[size_t(slot)] = "Blank Record";
        expected.Memo_Color() = memo;
        // Comparing the bytes of a whole record also catches a field that New_File fills without
        // being expected to.
        QCOMPARE(bytes, Item_To_Bytes(expected));
        QCOMPARE(G_Rec_Last, 0);
        QCOMPARE(G_Cur_Rec, 0);
        QCOMPARE(G_Records.size(), 1);
        QVERIFY(G_Records[0] == expected);
        // No "Save" comes before it: New_File shows the new record without first storing what was
        // on the screen.
        QCOMPARE(form->calls, QStringList{"Get 0"});
        QVERIFY(Msg_Script::Asked_List().isEmpty());
    }

    // A file of deleted records loads as -1, whole: the loading passes over
    // a record marked deleted without a word. New_File replaces it.
    void new_file_replaces_a_file_of_deleted_records()
    {
        Item_Rec dead = live("gone");
        dead.Live() = 0;
        QFile f(data_path("Stamps.zel"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Two records, so the file is not empty: the -1 below comes from their marks and not from
        // a lack of data.
        f.write(Item_To_Bytes(dead) + Item_To_Bytes(dead));
        f.close();
        G_Kind = "S";
        Load_Report report;
        QCOMPARE(Load_Records(data_path("Stamps.zel"), &report), -1);
        QCOMPARE(report.state, Load_Report::State::Whole);
        New_File(*form);
        // The two old records took 270 + 4 bytes each, 548 in all. A size of 282 shows that the
        // file was replaced and not added to.
        QCOMPARE(Read_File(data_path("Stamps.zel")).size(), 282);
        QCOMPARE(G_Records[0].Fields[4], QString("Blank Record"));
    }

    void new_file_that_cannot_be_written_keeps_the_record()
    {
        // The folder has to be read-only before New_File runs, and the guard has to live until the
        // checks are done.
        Read_Only_Folder guard(dir->path());
        if (!guard.ok())
            QSKIP("the folder cannot be made read-only here");
        // Answers the message about the failed write. The successful case above asks nothing.
        Msg_Script::Queue({"4"});
        G_Kind = "C";
        New_File(*form);
        QVERIFY(!QFile::exists(data_path("Coins.zel")));
        // The blank record stays in memory and is shown although no file exists, so the form still
        // has a record to work on.
        QCOMPARE(G_Records.size(), 1);
        QCOMPARE(G_Records[0].Fields[10], QString("Blank Record"));
        QVERIFY(G_Records[0].Is_Live());
        QCOMPARE(form->calls, QStringList{"Get 0"});
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
        QCOMPARE(Msg_Script::Asked_List()[0].icon, 0);
    }

    void save_all_writes_reloads_and_reports()
    {
        open_collection({"b", "a"});
        // Added since the load: stays at the end, not sorted in.
        G_Records << live("0 new");
        // Appending to G_Records does not move the last index, so it is set by hand: three records
        // give 2.
        G_Rec_Last = 2;
        G_Cur_Rec = 1;
        // Plays the part of the form storing its screen. The text changes during the "Save 1"
        // call, so finding it in the file shows that the store came before the write.
        form->on_save = [](int i) { G_Records[i].Fields[7] += " edited"; };
        Msg_Script::Queue({"4"});
        Save_All(*form,
                 "Stamps.ZEL"); // the form spells it this way; the file is found whatever its case

        // The record on show is stored first. After the reload the form goes back to record 0,
        // whichever one was current.
        QCOMPARE(form->calls, (QStringList{"Save 1", "Get 0"}));
        QCOMPARE(G_Cur_Rec, 0);
        QCOMPARE(G_Rec_Last, 2);
        QCOMPARE(titles(G_Records), (QStringList{"b", "a edited", "0 new"}));
        QCOMPARE(Asked_Texts(), QStringList{"All Records Saved"});
        QCOMPARE(Msg_Script::Asked_List()[0].icon, 3);
        QCOMPARE(Msg_Script::Asked_List()[0].layout, 1);
        // Loads once more, so that the same titles are checked from the disk and not just from
        // memory.
        Load_Records(data_path("Stamps.zel"));
        QCOMPARE(titles(G_Records), (QStringList{"b", "a edited", "0 new"}));
    }

    void save_all_on_a_deleted_record_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("Yes undeletes") << "1" << QStringList{"a", "b", "c"};
        QTest::newRow("No drops it") << "3" << QStringList{"a", "c"};
        // A box closed without an answer counts as No, so the record goes.
        QTest::newRow("closed drops it") << "0" << QStringList{"a", "c"};
    }
    void save_all_on_a_deleted_record()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, kept);
        open_collection({"a", "b", "c"});
        G_Cur_Rec = 1;
        G_Records[1].Live() = 0;
        // Answers are used in the order asked: the first goes to the undelete question, "4" to the
        // report after the save.
        Msg_Script::Queue({answer, "4"});
        Save_All(*form, "Stamps.zel");
        QCOMPARE(Asked_Texts(), (QStringList{"Undelete Record ?", "All Records Saved"}));
        QCOMPARE(Msg_Script::Asked_List()[0].icon, 2);
        QCOMPARE(Msg_Script::Asked_List()[0].layout, 3);
        QCOMPARE(titles(G_Records), kept);
        QCOMPARE(form->calls.last(), QString("Get 0"));
        Load_Records(data_path("Stamps.zel"));
        QCOMPARE(titles(G_Records), kept);
    }

    // Deleting the only record and saving leaves the collection its blank record.
    void save_all_of_nothing_live_gives_the_blank_record()
    {
        open_collection({"only"});
        G_Records[0].Live() = 0;
        // "3" declines the undelete, which leaves no live record to write.
        Msg_Script::Queue({"3", "4"});
        Save_All(*form, "Stamps.zel");
        // The last index is 0 and not -1, because a blank record takes the place of the empty
        // collection.
        QCOMPARE(G_Rec_Last, 0);
        QCOMPARE(G_Records[0].Fields[4], QString("Blank Record"));
        QCOMPARE(Read_File(data_path("Stamps.zel")).size(), 282);
        QCOMPARE(Asked_Texts().last(), QString("All Records Saved"));
    }

    void failed_save_keeps_file_and_records()
    {
        open_collection({"a", "b"});
        const QByteArray before = Read_File(data_path("Stamps.zel"));
        // This mark would drop "b" in a save that worked. All three titles must still be there
        // afterwards, so records are not removed before the write succeeds.
        G_Records[1].Live() = 0;
        G_Records << live("c");
        G_Rec_Last = 2;
        // The current record is a live one, so no undelete question comes up and the single queued
        // answer goes to the failure message.
        G_Cur_Rec = 2;
        {
            Read_Only_Folder guard(dir->path());
            if (!guard.ok())
                QSKIP("the folder cannot be made read-only here");
            Msg_Script::Queue({"4"});
            Save_All(*form, "Stamps.zel");
        }
        QCOMPARE(Read_File(data_path("Stamps.zel")), before);
        QCOMPARE(titles(G_Records), (QStringList{"a", "b", "c"}));
        QCOMPARE(G_Rec_Last, 2);
        QCOMPARE(G_Cur_Rec, 2);
        // There is no "Get" after the failed save: the form stays on the record it was showing.
        QCOMPARE(form->calls, QStringList{"Save 2"});
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
        QVERIFY(Msg_Script::Asked_List()[0].text.contains("could not be saved"));
        QCOMPARE(Msg_Script::Asked_List()[0].icon, 0);
    }

    // A screen the form refuses (a field it cannot take) stops Save All before
    // anything is written, and Delete before the mark changes.
    void a_refused_store_stops_save_all_and_delete()
    {
        open_collection({"a", "b"});
        const QByteArray before = Read_File(data_path("Stamps.zel"));
        G_Records << live("c");
        G_Rec_Last = 2;
        G_Cur_Rec = 2;
        // The fake still logs the call when it refuses, which is why "Save 2" appears in both
        // halves of the test.
        form->refuse_save = true;
        Save_All(*form, "Stamps.zel");
        QCOMPARE(Read_File(data_path("Stamps.zel")), before);
        QCOMPARE(titles(G_Records), (QStringList{"a", "b", "c"}));
        QCOMPARE(form->calls, QStringList{"Save 2"});

        // Cleared so that the log for Delete_Record can be compared by itself.
        form->calls.clear();
        Msg_Script::Queue({"1"});
        Delete_Record(*form);
        QVERIFY(G_Records[2].Is_Live());
        QCOMPARE(form->calls, QStringList{"Save 2"});
        // One text for both calls: Save_All stopped without a message, and Delete_Record asked
        // before it tried to store.
        QCOMPARE(Asked_Texts(), QStringList{"Are you certain you wish to delete this record ?"});
    }

    void delete_a_live_record_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("Yes") << "1" << true;
        QTest::newRow("No") << "3" << false;
        QTest::newRow("closed") << "0" << false;
        QTest::newRow("Cancel") << "2" << false;
    }
    void delete_a_live_record()
    {
        QFETCH(QString, answer);
        QFETCH(bool, deleted);
        open_collection({"a", "b"});
        G_Cur_Rec = 1;
        Msg_Script::Queue({answer});
        Delete_Record(*form);
        QCOMPARE(Asked_Texts(), QStringList{"Are you certain you wish to delete this record ?"});
        QCOMPARE(Msg_Script::Asked_List()[0].icon, 2);
        QCOMPARE(Msg_Script::Asked_List()[0].layout, 3);
        // The cast gives both sides of QCOMPARE the same type.
        QCOMPARE(G_Records[1].Live(), qint16(deleted ? 0 : -1));
        // Deleting just marks the record. It stays in the list, and in place, until a save drops
        // it.
        QCOMPARE(G_Records.size(), 2);
        QCOMPARE(G_Cur_Rec, 1);
        const QStringList after_delete = {"Save 1", "Get 1", "Disabled 2 0", "Disabled 4 0"};
        // Any answer but Yes leaves the form untouched, without even a store.
        QCOMPARE(form->calls, deleted ? after_delete : QStringList());
    }

    void undelete_a_deleted_record_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<qint16>("live");
        QTest::newRow("Yes") << "1" << qint16(-1);
        QTest::newRow("No") << "3" << qint16(0);
    }
    void undelete_a_deleted_record()
    {
        QFETCH(QString, answer);
        QFETCH(qint16, live);
        open_collection({"a"});
        // With the current record already deleted, Delete_Record asks the opposite question.
        G_Records[0].Live() = 0;
        Msg_Script::Queue({answer});
        Delete_Record(*form);
        QCOMPARE(Asked_Texts(), QStringList{"Un Delete, Record ?"});
        QCOMPARE(G_Records[0].Live(), live);
        // Unlike a declined delete, a declined undelete still stores and redraws the form, so the
        // expected calls are the same for both rows.
        QCOMPARE(form->calls, (QStringList{"Save 0", "Get 0", "Disabled 2 0", "Disabled 4 0"}));
    }

    void video_sort_orders_a_copy()
    {
        G_Kind = "V";
        G_Records = {live("b"), live("A"), live("c"), live("a")};
        G_Records[2].Live() = 0; // deleted records are listed too
        G_Rec_Last = 3;
        G_Cur_Rec = 2;
        Video_Sort(*form, 7, 7);
        QCOMPARE(titles(form->listed), (QStringList{"A", "a", "b", "c"}));
        // The sort works on the list handed to the form. G_Records keeps its order, so indexes
        // into it stay valid.
        QCOMPARE(titles(G_Records), (QStringList{"b", "A", "c", "a"}));
        QCOMPARE(form->calls, (QStringList{"Save 2", "List", "Get 0"}));
        QCOMPARE(G_Cur_Rec, 0);
        // overrideCursor() is null when no override is set, so a busy cursor left on by the sort
        // would fail here.
        QVERIFY(!QGuiApplication::overrideCursor());

        // Ten spaces between the slots: "A"+"BC" before "AB"+"C".
        G_Records = {live("AB"), live("A")};
        // Joined directly, both records would give the key "ABC" and tie. With the spaces, the
        // second character is a space for "A" and "B" for "AB", so "A" comes first.
        G_Records[0].Fields[10] = "C";
        G_Records[1].Fields[10] = "BC";
        G_Rec_Last = 1;
        Video_Sort(*form, 7, 10);
        QCOMPARE(titles(form->listed), (QStringList{"A", "AB"}));
    }

    void video_renumber_is_numeric()
    {
        // Compared as text, "10" and "100" would come before "2" and "9" would be last. The order
        // expected below holds for numbers alone.
        G_Records = {live("ten", 10), live("nine", 9), live("one hundred", 100), live("two", 2)};
        G_Rec_Last = 3;
        Video_Renumber(*form);
        QCOMPARE(titles(form->listed), (QStringList{"two", "nine", "ten", "one hundred"}));
        QCOMPARE(titles(G_Records), (QStringList{"ten", "nine", "one hundred", "two"}));
        // The record keeps its own number 10 in third place: the listing is ordered by number, and
        // the numbers are not dealt out again.
        QCOMPARE(form->listed[2].Video_No(), 10);
        QCOMPARE(form->calls, (QStringList{"Save 0", "List", "Get 0"}));
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so the moc output has to be included after
// it.
TAVRO_TEST_MAIN(Tst_Record_Ops)
#include "tst_record_ops.moc"
