// The picture import: a folder's pictures copied into the kind's folder,
// records made and paired front with back, the file written and read back.

#include "chooser_driver.h"
#include "child_process.h"
#include "dressing/messages.h"
#include "fake_collection_form.h"
#include "wiring.h"
#include "store/state/handovers.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "store/damaged_files.h"
#include "store/item_rec.h"
#include "collections/picture_import.h"
#include "test_env.h"
#include "test_files.h"

#include <QImageReader>

#include <malloc.h>
#include <new>

namespace {

void write_text(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The records read back from the collection file, as "main|back|field".
QStringList records_on_file(int field)
{
    QStringList out;
    for (int i = 0; i <= G_Rec_Last; ++i)
        out << G_Records[i].Fields[8] + "|" + G_Records[i].Fields[20] + "|" +
                   G_Records[i].Fields[field];
    out.sort();
    return out;
}

} // namespace

class Tst_Picture_Import : public QObject {
    Q_OBJECT

    QString pics;
    QString source;

    // One existing record on show, kept in the file too.
    void one_record(const QString &main_pic)
    {
        G_Records = QList<Item_Rec>(1);
        G_Records[0].Live() = -1;
        G_Records[0].Fields[4] = "Old";
        G_Records[0].Main_Pic() = main_pic;
        G_Rec_Last = 0;
        G_Cur_Rec = 0;
    }

private slots:
    void init()
    {
        Reset_Globals();
        Wire_Program();
        const QString root = QDir::home().filePath(QTest::currentTestFunction());
        QDir(root).removeRecursively();
        pics = root + "/pics/";
        source = root + "/camera";
        QDir().mkpath(source);
        QDir().mkpath(root + "/data");
        G_Pic_Dir = pics;
        G_Data_Dir = root + "/data/";
    }

    void reverse_picture_names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("front"); // "" for a front picture
        QTest::newRow("[1]") << "Penny[1].jpg"
                             << "Penny.jpg";
        QTest::newRow("(R)") << "Farthing(R).jpg"
                             << "Farthing.jpg";
        QTest::newRow("R") << "PennyR.jpg"
                           << "Penny.jpg";
        QTest::newRow("EUR is the back of EU") << "EUR.jpg"
                                               << "EU.jpg";
        QTest::newRow("exactly 7 characters") << "[1].jpg"
                                              << "";
        QTest::newRow("lower-case r") << "Star.jpg"
                                      << "";
        QTest::newRow("suffix case counts") << "Penny[r].jpg"
                                            << "";
        QTest::newRow("plain") << "Penny.jpg"
                               << "";
        QTest::newRow("short") << "R.jp"
                               << "";
    }
    void reverse_picture_names()
    {
        QFETCH(QString, name);
        QFETCH(QString, front);
        QString got;
        QCOMPARE(Is_Back_Picture(name, &got), !front.isEmpty());
        if (!front.isEmpty())
            QCOMPARE(got, front);
    }

    void coin_fronts_and_backs_are_paired()
    {
        G_Kind = "C";
        one_record("");
        for (const char *n : {"Penny.jpg", "Penny[1].jpg", "Farthing(R).jpg"})
            Write_Picture(source + "/" + n, QSize(20, 10), QColor(30, 90, 160));
        Fake_Collection_Form form;
        // What is typed on the record on show reaches the file.
        form.on_save = [](int i) { G_Records[i].Fields[3] = "typed"; };
        Msg_Script::Queue({"4", "1", "4", "4", "3", "4"});
        Chooser_Driver picker({}, {source + "/"});
        Import_Pictures(form, 1);
        QCOMPARE(Asked_Texts().at(3).left(40),
                 QStringLiteral("Pictures, whose filename - before the ex"));
        QCOMPARE(Asked_Texts().last(), QStringLiteral("2 Records Created"));
        QCOMPARE(Msg_Script::Asked_List().last().icon, 3);
        QCOMPARE(QDir(pics + "C").entryList(QDir::Files).size(), 3);
        QCOMPARE(records_on_file(3),
                 sorted({"|Farthing(R).jpg|", "||typed", "Penny.jpg|Penny[1].jpg|"}));
        QVERIFY(!G_Group_On);
        QCOMPARE(form.calls, (QStringList{"Save 0", "Get 0", "Show"}));
        QCOMPARE(G_Cur_Rec, 0);
    }

    void coin_import_without_records_only_pairs()
    {
        G_Kind = "C";
        one_record("EU.jpg");
        for (const char *n : {"EUR.jpg", "Lone[2].jpg", "X.jpg"})
            Write_Picture(source + "/" + n, QSize(20, 10), QColor(30, 90, 160));
        write_text(source + "/notes.txt", "not a picture");
        Fake_Collection_Form form;
        Msg_Script::Queue({"4", "3", "4", "4", "4"});
        Chooser_Driver picker({}, {source + "/"});
        Import_Pictures(form, 1);
        QCOMPARE(Asked_Texts().last(), QStringLiteral("3 Pictures Imported"));
        // No new record, not even for the lone reverse; EU gets its back.
        QCOMPARE(records_on_file(4), QStringList{"EU.jpg|EUR.jpg|Old"});
        QCOMPARE(QDir(pics + "C").entryList(QDir::Files),
                 (QStringList{"EUR.jpg", "Lone[2].jpg", "X.jpg"}));
    }

    void only_new_pictures_become_records()
    {
        G_Kind = "S";
        one_record("old.jpg");
        QDir().mkpath(pics + "S");
        Write_Picture(pics + "S/old.jpg", QSize(20, 10), QColor(30, 90, 160));
        write_text(pics + "S/Thumbs.db", "not a picture");
        Write_Picture(source + "/new.jpg", QSize(20, 10), QColor(30, 90, 160));
        Write_Picture(source + "/a.bmp", QSize(20, 10), QColor(30, 90, 160));
        Write_Picture(source + "/a.jpg", QSize(20, 10), QColor(30, 90, 160));
        write_text(source + "/broken.gif", "GIF89a but not really");
        write_text(source + "/old.jpg", "never copied over the picture there");
        Fake_Collection_Form form;
        // Records; a common value: Yes, the country, typed with blanks.
        Msg_Script::Queue({"4", "1", "4", "1", "1", " France ", "4"});
        Chooser_Driver picker({}, {source + "/"});
        Import_Pictures(form, 0);
        // The picture that could not be read is named with the reader's reason.
        QImageReader broken(source + "/broken.gif");
        broken.setDecideFormatFromContent(true);
        QVERIFY(broken.read().isNull());
        QCOMPARE(Asked_Texts().last(), "2 Records Created\r\n1 could not be copied: broken.gif (" +
                                           broken.errorString() + ")");
        QCOMPARE(Msg_Script::Asked_List()[4].text,
                 QStringLiteral("Select yes to input a Country, No to input a Type"));
        QCOMPARE(Msg_Script::Asked_List()[5].text, QStringLiteral("Please enter the Country"));
        QCOMPARE(Msg_Script::Asked_List()[5].icon, -1);
        QCOMPARE(records_on_file(7),
                 (QStringList{"a.jpg||France", "new.jpg||France", "old.jpg||"}));
        QVERIFY(G_Group_On);
        QCOMPARE(G_Group_Field, 7);
        // The picture already there was not overwritten.
        QVERIFY(!QImage(pics + "S/old.jpg").isNull());
        QCOMPARE(QImage(pics + "S/a.jpg").size(), QSize(20, 10));
        QVERIFY(!QFile::exists(pics + "S/broken.jpg"));
    }

    // The form's own kind decides, not the code another window left in
    // G_Kind (the slide show's chosen coins): the stamp pictures go to the
    // stamp folder, the records to "Stamps.zel", and "Coins.zel" is untouched.
    void the_forms_own_collection_is_written()
    {
        Item_Rec coin;
        coin.Live() = -1;
        coin.Fields[4] = "C-1";
        const QByteArray coins = Item_To_Bytes(coin);
        write_text(G_Data_Dir + "Coins.zel", coins);
        one_record("");
        G_Kind = "C";
        Write_Picture(source + "/penny.jpg", QSize(20, 10), QColor(30, 90, 160));
        struct Stamp_Form : Fake_Collection_Form {
            QString Kind_Code() const override { return QStringLiteral("S"); }
        } form;
        Msg_Script::Queue({"4", "1", "4", "3", "4"});
        Chooser_Driver picker({}, {source + "/"});
        Import_Pictures(form, 0);
        QCOMPARE(Asked_Texts().last(), QStringLiteral("1 Records Created"));
        QVERIFY(QFile::exists(pics + "S/penny.jpg"));
        QVERIFY(!QFile::exists(pics + "C/penny.jpg"));
        QCOMPARE(records_on_file(4), (QStringList{"penny.jpg||", "||Old"}));
        QVERIFY(QFile::exists(G_Data_Dir + "Stamps.zel"));
        QCOMPARE(Read_File(G_Data_Dir + "Coins.zel"), coins);
        QCOMPARE(G_Kind, QStringLiteral("S"));
    }

    // The import writes the collection with its new records and reads it
    // back. Where the reading back runs out of memory, the collector is told
    // which file and why, as when a collection too large is opened, and
    // nothing is written over the file, which the import wrote whole: not the
    // blank record the form is given for want of any. The collection holds a
    // record with a text of 48 MB (96 MB once read), opened as its form opens
    // it and kept by a second holder too. The child's memory is held
    // strictly (Hold_Memory), however earlier tests left its heap, to 225 MB:
    // room for the import and its save (which fail below some 200 MB), not
    // for the reading back (which succeeds from some 250 MB).
    void reading_back_what_memory_cannot_hold_is_told()
    {
        G_Back_Dir = QDir::home().filePath(QTest::currentTestFunction()) + "/back/";
        const QString file = G_Data_Dir + "Stamps.zel";
        const QString big_text(qsizetype(48) << 20, QLatin1Char('b'));
        {
            Item_Rec big;
            big.Live() = -1;
            big.Fields[4] = "Old";
            big.Fields[40] = big_text;
            Write_Records(file, {big});
        }
        G_Kind = "S";
        Write_Picture(source + "/penny.jpg", QSize(20, 10), QColor(30, 90, 160));
        const QString told = Child_Text(
            [&] {
                if (Load_Records(file) != 0)
                    return QStringLiteral("the stamps did not open whole");
                G_Cur_Rec = 0;
                Fake_Collection_Form form;
                Msg_Script::Queue({"4", "1", "4", "3", "4", "4"});
                Chooser_Driver picker({}, {source + "/"});
                const QList<Item_Rec> held = G_Records;
                // The import's threads allocate from the one heap: a heap of
                // their own each would take 64 MB of address space at once.
                mallopt(M_ARENA_MAX, 1);
                if (!Hold_Memory(qint64(225) << 20))
                    return QStringLiteral("the address space could not be held");
                try {
                    Import_Pictures(form, 0);
                } catch (const std::bad_alloc &) {
                    return QStringLiteral("memory ran out outside the reading back");
                }
                Child_Checks check;
                // The file left alone first: the reading back did run out.
                check(!Write_Allowed(file), "the file was read back whole");
                const QStringList asked = Asked_Texts();
                check(asked.size() >= 2 && asked[asked.size() - 2] == "1 Records Created" &&
                          asked.last().contains(QDir::toNativeSeparators(file)) &&
                          asked.last().contains("not enough memory") &&
                          !asked.last().contains("damaged"),
                      "told: " + asked.join(" | "));
                check(G_Rec_Last == 0 && G_Records.size() == 1,
                      "the form has not its blank record");
                check(!QFileInfo::exists(G_Back_Dir), "a copy was made");
                return check.result();
            },
            QStringLiteral("the child ended without a word"));
        QCOMPARE(told, Child_Checks::done);
        QCOMPARE(Load_Records(file), 1);
        QCOMPARE(records_on_file(4), (QStringList{"penny.jpg||", "||Old"}));
        const int old = G_Records[0].Fields[4] == "Old" ? 0 : 1;
        QVERIFY2(G_Records[old].Fields[40] == big_text, "the long text was not written whole");
    }

    void cancels_end_before_anything_is_copied()
    {
        G_Kind = "N";
        one_record("");
        Write_Picture(source + "/note.jpg", QSize(20, 10), QColor(30, 90, 160));
        {
            // The reverse-picture hint cancelled.
            Fake_Collection_Form form;
            Msg_Script::Queue({"4", "1", "4", "2"});
            Chooser_Driver picker({}, {source + "/"});
            Import_Pictures(form, 1);
            QVERIFY(form.calls.isEmpty());
        }
        {
            // The folder picker cancelled.
            Fake_Collection_Form form;
            Msg_Script::Reset();
            Msg_Script::Queue({"4", "1", "4"});
            Chooser_Driver picker({}, {""});
            Import_Pictures(form, 0);
            QVERIFY(form.calls.isEmpty());
        }
        QVERIFY(!QFile::exists(pics + "N/note.jpg"));
        QVERIFY(!QFile::exists(G_Data_Dir + "Notes.zel"));
        QCOMPARE(G_Records[0].Fields[4], QStringLiteral("Old"));
    }

    void camera_copy_copies_into_the_kind_folder()
    {
        G_Kind = "S";
        one_record("");
        Write_Picture(source + "/cam.bmp", QSize(20, 10), QColor(30, 90, 160));
        QDir().mkpath(pics + "S");
        Msg_Script::Queue({"4", "4", "4"});
        Chooser_Driver chooser({Chooser_Driver::Pick("cam.bmp")}, {source + "/"});
        Camera_Copy(nullptr);
        QCOMPARE(chooser.Shown(), 1);
        QCOMPARE(Msg_Script::Asked_List().size(), 3);
        QCOMPARE(Msg_Script::Asked_List()[0].icon, 2);
        QCOMPARE(Msg_Script::Asked_List()[1].text,
                 QStringLiteral("Please use the Dir button to select the camera directory"));
        QImageReader jpeg(pics + "S/cam.jpg");
        jpeg.setDecideFormatFromContent(true);
        QCOMPARE(jpeg.format(), QByteArray("jpeg"));
        QCOMPARE(G_Records[0].Main_Pic(), QString());
    }
};

TAVRO_TEST_MAIN(Tst_Picture_Import)
#include "tst_picture_import.moc"
