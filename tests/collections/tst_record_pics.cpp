// The record pictures: a picture chosen in the real chooser filed in the
// record on show, the toggle slots and the refresh.

#include "chooser_driver.h"
#include "collections/record_pics.h"
#include "dressing/messages.h"
#include "fake_collection_form.h"
#include "store/state/reset_globals.h"
#include "wiring.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "test_env.h"
#include "test_files.h"

#include <QImageReader>

namespace {

// Reads the format from the bytes, so a BMP merely renamed to .jpg would not pass as a JPEG. A
// file that cannot be read gives an empty string.
QString format_of(const QString &path)
{
    QImageReader r(path);
    r.setDecideFormatFromContent(true);
    return QString::fromLatin1(r.format());
}

} // namespace

// Tests start with two records, the second one current, and one contact. Contacts (kind "ADR")
// keep their picture name in Picture and their files in the people folder. The other kinds use a
// slot in Fields and a subfolder of pics named after the kind.
class Tst_Record_Pics : public QObject {
    Q_OBJECT

    QString pics;
    // Ends in a slash, like pics, because file names are joined straight on to it.
    QString people;
    // Has no slash at the end, so the tests add one.
    QString source;

private slots:
    void init()
    {
        Reset_Globals();
        Wire_Program();
        const QString root = QDir::home().filePath(QTest::currentTestFunction());
        // The folder is named after the test function, which is the same for all of its data rows
        // and for later runs. Files left by an earlier row have to go, or a picture of the same
        // name would already be there.
        QDir(root).removeRecursively();
        pics = root + "/pics/";
        people = root + "/people/";
        source = root + "/camera";
        for (const char *k : {"S", "A", "C"})
            QDir().mkpath(pics + k);
        QDir().mkpath(people);
        QDir().mkpath(source);
        G_Pic_Dir = pics;
        G_People_Dir = people;
        G_Records = QList<Item_Rec>(2);
        G_Rec_Last = 1;
        // Record 1 is current so that a picture stored in record 0 by mistake would show up.
        G_Cur_Rec = 1;
        G_Contacts = QList<Contact_Rec>(1);
        G_Adr_Last = 0;
        G_Cur_Adr = 0;
        // The contacts book's screen was filled from that contact.
        Note_Contact_On_Show(G_Cur_Adr);
    }

    void add_pic_files_the_chosen_picture_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("file"); // in the camera folder
        QTest::addColumn<int>("field");    // -1: the contact's picture
        QTest::addColumn<QString>("name"); // what the record gets
        // %1 stands for the pics folder and %2 for the people folder. Both are filled in by the
        // test, since the folders are not known when the rows are built.
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("stamp, JPEG copied")
            << "S" << 1 << 5 << "Penny Black.jpg" << 8 << "Penny Black.jpg"
            << QStringList{"Save 1", "Zoom 1 %1S/Penny Black.jpg", "Show"};
        // Zoom 2 is the back of the coin and goes to field 20, where zoom 1 of a stamp goes to
        // field 8. The stored name takes the .jpg ending of the converted file.
        QTest::newRow("coin back, BMP converted")
            << "C" << 2 << 5 << "rev.bmp" << 20 << "rev.jpg"
            << QStringList{"Save 1", "Zoom 2 %1C/rev.jpg", "Show"};
        // Slot 3 maps to field 29, as slot 2 maps to 28 in the tests below. This kind also gets a
        // "Toggle" call before the picture is shown.
        QTest::newRow("antique slot 3, GIF converted")
            << "A" << 1 << 3 << "vase.GIF" << 29 << "vase.jpg"
            << QStringList{"Save 1", "Toggle 3 1", "Zoom 1 %1A/vase.jpg", "Show"};
        QTest::newRow("contact") << "ADR" << 1 << 5 << "me.jpg" << -1 << "me.jpg"
                                 << QStringList{"Save 0", "Zoom 1 %2me.jpg", "Show"};
    }
    void add_pic_files_the_chosen_picture()
    {
        QFETCH(QString, kind);
        QFETCH(int, zoom);
        QFETCH(int, slot);
        QFETCH(QString, file);
        QFETCH(int, field);
        QFETCH(QString, name);
        QFETCH(QStringList, calls);
        G_Kind = kind;
        // A second file in the folder, so the chooser has to pick the right one by name.
        Write_Picture(source + "/other.jpg");
        Write_Picture(source + "/" + file, QSize(64, 48));
        Fake_Collection_Form form;
        // Set up before Add_Pic, because the chooser opens and is answered inside that call.
        Chooser_Driver chooser({Chooser_Driver::Pick(file)}, {source + "/"});
        Add_Pic(form, zoom, slot);
        QCOMPARE(chooser.Shown(), 1);
        // For a stamp, "Zoom 1 %1S/Penny Black.jpg" becomes "Zoom 1 ", the pics folder and then
        // "S/Penny Black.jpg".
        for (QString &c : calls)
            c = c.replace("%1", pics).replace("%2", people);
        QCOMPARE(form.calls, calls);
        QCOMPARE(G_Pic_File, name);
        const QString folder = field < 0 ? people : pics + kind + "/";
        QCOMPARE(G_Folder, folder);
        if (field < 0)
            QCOMPARE(G_Contacts[0].Picture, name);
        else
            QCOMPARE(G_Records[1].Fields[field], name);
        // The record that is not current must stay without a picture.
        QCOMPARE(G_Records[0].Fields[8], QString());
        // The file in the folder is a real JPEG of the chosen picture.
        QCOMPARE(format_of(folder + name), QStringLiteral("jpeg"));
        // Copying or converting must keep the dimensions in pixels.
        QCOMPARE(QImage(folder + name).size(), QImage(source + "/" + file).size());
    }

    void add_pic_keeps_the_picture_unless_told()
    {
        G_Kind = "S";
        G_Records[1].Fields[8] = "old.jpg";
        Write_Picture(source + "/new.jpg");
        // No, or a box closed without an answer: nothing stored, nothing shown.
        for (const char *answer : {"3", "0"}) {
            Fake_Collection_Form form;
            // The question is about the picture shown on the side being changed, so the new form
            // is given one.
            form.zoom[1] = pics + "S/old.jpg";
            // Clears the messages of the previous round, so that first() below is the question of
            // this one.
            Msg_Script::Reset();
            Msg_Script::Queue({answer});
            Chooser_Driver chooser({Chooser_Driver::Pick("new.jpg")}, {source + "/"});
            Add_Pic(form, 1, 5);
            QCOMPARE(Msg_Script::Asked_List().first().text,
                     QStringLiteral("Do you wish to delete the current picture ?"));
            QCOMPARE(chooser.Shown(), 0);
            // The question comes before the screen is stored, so a refusal leaves the form without
            // a single call.
            QVERIFY(form.calls.isEmpty());
            QCOMPARE(G_Records[1].Fields[8], QStringLiteral("old.jpg"));
        }
        // Cancel in the chooser: the screen was stored, nothing else changes.
        {
            Fake_Collection_Form form;
            form.zoom[1] = pics + "S/old.jpg";
            Msg_Script::Reset();
            Msg_Script::Queue({"1"});
            Chooser_Driver chooser({&Chooser_Driver::Cancel});
            Add_Pic(form, 1, 5);
            QCOMPARE(chooser.Shown(), 1);
            QCOMPARE(form.calls, QStringList{"Save 1"});
            // Yes was already answered to the delete question, yet the old name stays: it is
            // replaced once a picture has been chosen, not before.
            QCOMPARE(G_Records[1].Fields[8], QStringLiteral("old.jpg"));
            QCOMPARE(G_Pic_File, QString());
        }
        // A screen the form refuses to store: no chooser, nothing changes.
        {
            Fake_Collection_Form form;
            form.refuse_save = true;
            Msg_Script::Reset();
            Chooser_Driver chooser({Chooser_Driver::Pick("new.jpg")}, {source + "/"});
            Add_Pic(form, 1, 5);
            // The store comes between the question and the chooser, so a refusal there means the
            // chooser is never opened.
            QCOMPARE(chooser.Shown(), 0);
            QCOMPARE(form.calls, QStringList{"Save 1"});
            QCOMPARE(G_Records[1].Fields[8], QStringLiteral("old.jpg"));
        }
        // The coin form asks about the side the menu is for.
        {
            G_Kind = "C";
            Fake_Collection_Form form;
            // A picture on side 1 while side 2 is asked for: no question may come, and this path
            // must still be there afterwards.
            form.zoom[1] = pics + "C/front.jpg";
            Msg_Script::Reset();
            Chooser_Driver chooser({Chooser_Driver::Pick("new.jpg")}, {source + "/"});
            Add_Pic(form, 2, 5);
            QVERIFY(Msg_Script::Asked_List().isEmpty());
            QCOMPARE(G_Records[1].Fields[20], QStringLiteral("new.jpg"));
            QCOMPARE(form.zoom[1], pics + "C/front.jpg");
        }
    }

    void toggle_pic_takes_the_selected_slot()
    {
        G_Kind = "A";
        Write_Picture(source + "/a.jpg");
        {
            // None selected: the first is.
            Fake_Collection_Form form;
            Chooser_Driver chooser({Chooser_Driver::Pick("a.jpg")}, {source + "/"});
            Toggle_Pic(form);
            // With nothing selected, slot 0 is switched on first and the picture goes to field 8.
            QCOMPARE(form.calls.first(), QStringLiteral("Toggle 0 1"));
            QCOMPARE(G_Records[1].Fields[8], QStringLiteral("a.jpg"));
        }
        {
            Fake_Collection_Form form;
            // Two slots are selected at once. The lower one wins: slot 2 fills field 28, and field
            // 30 stays empty.
            form.toggle[2] = 1;
            form.toggle[4] = 1;
            Msg_Script::Queue({"3"}); // a.jpg is there already: keep it
            Chooser_Driver chooser({Chooser_Driver::Pick("a.jpg")}, {source + "/"});
            Toggle_Pic(form);
            // The block above left an a.jpg in the folder of this kind. Keeping that file does not
            // stop its name from being stored in the record.
            QCOMPARE(G_Records[1].Fields[28], QStringLiteral("a.jpg"));
            QCOMPARE(G_Records[1].Fields[30], QString());
        }
    }

    void refresh_pic_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QStringList>("calls");
        // The coin passes both names in one "Get_Pic" call and stores afterwards, while the other
        // kinds store first.
        QTest::newRow("coin: both sides")
            << "C" << 1 << QStringList{"Get_Pic f.jpg b.jpg", "Save 1"};
        QTest::newRow("stamp") << "S" << 5 << QStringList{"Save 1", "Zoom 1 %1S/f.jpg", "Save 1"};
        // "Zoom 1 " with nothing after it is an empty path: the old picture is taken down before
        // the one from field 28 is put up.
        QTest::newRow("five pictures, slot 2")
            << "A" << 2 << QStringList{"Save 1", "Zoom 1 ", "Zoom 1 %1A/third.jpg"};
        // Slot 5 means none selected here, so the zoom is emptied and nothing is loaded after it.
        QTest::newRow("five pictures, none selected")
            << "A" << 5 << QStringList{"Save 1", "Zoom 1 "};
        QTest::newRow("contact") << "ADR" << 0
                                 << QStringList{"Save 0", "Zoom 1 ", "Zoom 1 %2me.jpg"};
    }
    void refresh_pic()
    {
        QFETCH(QString, kind);
        QFETCH(int, slot);
        QFETCH(QStringList, calls);
        G_Kind = kind;
        // All these fields are filled for each row, so a refresh that read the wrong one would
        // show another file name.
        G_Records[1].Fields[8] = "f.jpg";
        G_Records[1].Fields[20] = "b.jpg";
        G_Records[1].Fields[28] = "third.jpg";
        G_Contacts[0].Picture = "me.jpg";
        Fake_Collection_Form form;
        Refresh_Pic(form, slot);
        for (QString &c : calls)
            c = c.replace("%1", pics).replace("%2", people);
        QCOMPARE(form.calls, calls);
        // A widget with updates disabled is not repainted, so Refresh_Pic has to leave them on
        // when it returns.
        QVERIFY(form.updatesEnabled());
    }

    void refresh_a_contact_without_picture()
    {
        G_Kind = "ADR";
        Fake_Collection_Form form;
        Msg_Script::Queue({"4"});
        Refresh_Pic(form, 0);
        // The screen is stored before the missing picture is noticed, and the zoom is not emptied
        // as it is for a contact that has one.
        QCOMPARE(form.calls, QStringList{"Save 0"});
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
        QCOMPARE(Msg_Script::Asked_List()[0].text,
                 QStringLiteral("Cannot Refresh - No Picture Loaded"));
        QCOMPARE(Msg_Script::Asked_List()[0].icon, 1);
        // Updates have to be on again on this early way out as well, not just after a full
        // refresh.
        QVERIFY(form.updatesEnabled());
    }
};

// As with any Q_OBJECT class defined in a .cpp file, the moc output is included after the class.
TAVRO_TEST_MAIN(Tst_Record_Pics)
#include "tst_record_pics.moc"
