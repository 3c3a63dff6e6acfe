// The record pictures: a picture chosen in the real chooser filed in the
// record on show, the toggle slots, the refresh, and the picture frames.

#include "chooser_driver.h"
#include "controls/zel_zoom.h"
#include "dressing/apply_schema.h"
#include "dressing/messages.h"
#include "dressing/picture_stores.h"
#include "fake_collection_form.h"
#include "platform/settings.h"
#include "store/state/reset_globals.h"
#include "wiring.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "store/record_pics.h"
#include "test_env.h"
#include "test_files.h"

#include <QImageReader>
#include <QPainter>

namespace {

// Finds the format by probing the file's bytes and ignores the suffix, so a BMP merely renamed to
// .jpg still reports bmp. An unreadable file gives an empty string, which fails the comparison
// with jpeg.
QString format_of(const QString &path)
{
    QImageReader r(path);
    r.setDecideFormatFromContent(true);
    return QString::fromLatin1(r.format());
}

// A form holding framed pictures, for the frame settings.
struct Zoom_Form {
    // Qt parent of both zooms, so they are deleted together with the form and need no delete of
    // their own.
    QWidget form;
    ZELZoom *zoom1;
    ZELZoom *zoom2;
    // Set_PicFrames receives just the bare widget, so the tests vary this object name (Stamp,
    // Coin, ADR, Antik) to stand for the different forms.
    explicit Zoom_Form(const QString &name)
    {
        form.setObjectName(name);
        zoom1 = new ZELZoom(&form);
        zoom1->setObjectName(QStringLiteral("My_Zoom1"));
        zoom2 = new ZELZoom(&form);
        zoom2->setObjectName(QStringLiteral("My_Zoom2"));
    }
};

} // namespace

// The Add_Pic, Toggle_Pic and Refresh_Pic tests work on a real folder tree and a small collection
// held in globals. Fake_Collection_Form logs what is asked of the form as short texts,
// Chooser_Driver answers the chooser and Msg_Script the message boxes. A test then compares the
// log, the stored field and the files on disk.
class Tst_Record_Pics : public QObject {
    Q_OBJECT

    QString pics;
    // Ends in a slash, like pics, so a file name can be appended directly.
    QString people;
    // Has no slash at the end; the tests add it themselves.
    QString source;

private slots:
    // Qt Test calls this before every test function and again before every data row, so each row
    // starts from fresh globals and empty folders.
    void init()
    {
        Reset_Globals();
        const QString root = QDir::home().filePath(QTest::currentTestFunction());
        // All rows of a data test share the function name and so this folder. A picture left over
        // from an earlier row or run would count as an existing file and bring up a question that
        // the row has not scripted.
        QDir(root).removeRecursively();
        pics = root + "/pics/";
        people = root + "/people/";
        source = root + "/camera";
        // Stamps, antiques and coins are filed in a subfolder named after the kind; contacts go
        // straight into the people folder.
        for (const char *k : {"S", "A", "C"})
            QDir().mkpath(pics + k);
        QDir().mkpath(people);
        QDir().mkpath(source);
        G_Pic_Dir = pics;
        G_People_Dir = people;
        // Two records with the second one current: a write that ignores G_Cur_Rec would land in
        // record 0 and be noticed. G_Rec_Last is the last index, not the count, hence 1 for two
        // records.
        G_Records = QList<Item_Rec>(2);
        G_Rec_Last = 1;
        G_Cur_Rec = 1;
        G_Contacts = QList<Contact_Rec>(1);
        G_Adr_Last = 0;
        G_Cur_Adr = 0;
    }

    void add_pic_files_the_chosen_picture_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("file"); // in the camera folder
        // The field shows where a slot is kept: the first picture in field 8, the coin's back in
        // 20, and antique slot 3 in 29, that is 26 + 3.
        QTest::addColumn<int>("field");    // -1: the contact's picture
        QTest::addColumn<QString>("name"); // what the record gets
        // The log may contain %1 for pics and %2 for people. Qt Test runs the data function before
        // init has set those paths, so the test fills them in later.
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("stamp, JPEG copied")
            << "S" << 1 << 5 << "Penny Black.jpg" << 8 << "Penny Black.jpg"
            << QStringList{"Save 1", "Zoom 1 %1S/Penny Black.jpg", "Show"};
        QTest::newRow("coin back, BMP converted")
            << "C" << 2 << 5 << "rev.bmp" << 20 << "rev.jpg"
            << QStringList{"Save 1", "Zoom 2 %1C/rev.jpg", "Show"};
        // The converted file loses its old suffix whatever its case, so vase.GIF becomes vase.jpg.
        // A slot of the five-picture form is also switched on with Toggle before its picture is
        // shown.
        QTest::newRow("antique slot 3, GIF converted")
            << "A" << 1 << 3 << "vase.GIF" << 29 << "vase.jpg"
            << QStringList{"Save 1", "Toggle 3 1", "Zoom 1 %1A/vase.jpg", "Show"};
        // Save takes index 0 here because the current contact is 0, while the record rows save the
        // current record 1.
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
        // A second picture in the same folder, so that filing just any file from there would be
        // caught by the name and size checks.
        Write_Picture(source + "/other.jpg");
        Write_Picture(source + "/" + file, QSize(64, 48));
        Fake_Collection_Form form;
        // Has to exist before Add_Pic is called, because the chooser opens and is answered inside
        // that call.
        Chooser_Driver chooser({Chooser_Driver::Pick(file)}, {source + "/"});
        Add_Pic(form, zoom, slot);
        QCOMPARE(chooser.shown, 1);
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
        QCOMPARE(G_Records[0].Fields[8], QString());
        // The file in the folder is a real JPEG of the chosen picture.
        QCOMPARE(format_of(folder + name), QStringLiteral("jpeg"));
        // Compares sizes and not pixels, since writing a JPEG is lossy and the converted rows
        // could not match exactly.
        QCOMPARE(QImage(folder + name).size(), QImage(source + "/" + file).size());
    }

    // Walks through the ways out of Add_Pic, which show its order: first the question about the
    // present picture, then Save, then the chooser. Stopping at one step must leave the later ones
    // undone.
    void add_pic_keeps_the_picture_unless_told()
    {
        G_Kind = "S";
        G_Records[1].Fields[8] = "old.jpg";
        Write_Picture(source + "/new.jpg");
        // No, or a box closed without an answer: nothing stored, nothing shown.
        for (const char *answer : {"3", "0"}) {
            Fake_Collection_Form form;
            // A path in zoom 1 means that a picture is on show there, which is what makes Add_Pic
            // ask before replacing it.
            form.zoom[1] = pics + "S/old.jpg";
            // Clears the questions of the previous pass, so that the first one in Asked_List
            // belongs to this Add_Pic.
            Msg_Script::Reset();
            Msg_Script::Queue({answer});
            // A pick is scripted although the chooser must stay closed; a wrong opening would then
            // file new.jpg and be seen below.
            Chooser_Driver chooser({Chooser_Driver::Pick("new.jpg")}, {source + "/"});
            Add_Pic(form, 1, 5);
            QCOMPARE(Msg_Script::Asked_List().first().text,
                     QStringLiteral("Do you wish to delete the current picture ?"));
            QCOMPARE(chooser.shown, 0);
            QVERIFY(form.calls.isEmpty());
            QCOMPARE(G_Records[1].Fields[8], QStringLiteral("old.jpg"));
        }
        // Cancel in the chooser: the screen was stored, nothing else changes.
        {
            Fake_Collection_Form form;
            form.zoom[1] = pics + "S/old.jpg";
            Msg_Script::Reset();
            // Answer 1 agrees to replace the picture, so this time the code gets as far as the
            // chooser.
            Msg_Script::Queue({"1"});
            Chooser_Driver chooser({&Chooser_Driver::Cancel});
            Add_Pic(form, 1, 5);
            QCOMPARE(chooser.shown, 1);
            QCOMPARE(form.calls, QStringList{"Save 1"});
            QCOMPARE(G_Records[1].Fields[8], QStringLiteral("old.jpg"));
            QCOMPARE(G_Pic_File, QString());
        }
        // A screen the form refuses to store: no chooser, nothing changes.
        {
            Fake_Collection_Form form;
            // The log still shows Save 1, because the fake form records the request before it
            // turns it down.
            form.refuse_save = true;
            Msg_Script::Reset();
            Chooser_Driver chooser({Chooser_Driver::Pick("new.jpg")}, {source + "/"});
            Add_Pic(form, 1, 5);
            QCOMPARE(chooser.shown, 0);
            QCOMPARE(form.calls, QStringList{"Save 1"});
            QCOMPARE(G_Records[1].Fields[8], QStringLiteral("old.jpg"));
        }
        // The coin form asks about the side the menu is for.
        {
            G_Kind = "C";
            Fake_Collection_Form form;
            // Zoom 1 is filled but the menu is for zoom 2, which is empty, so no question may
            // appear and the front must stay as it is.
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
            // Switching the slot on comes before everything else, even before Save. Slot 0 uses
            // the first picture's field, 8.
            QCOMPARE(form.calls.first(), QStringLiteral("Toggle 0 1"));
            QCOMPARE(G_Records[1].Fields[8], QStringLiteral("a.jpg"));
        }
        {
            Fake_Collection_Form form;
            // With two slots selected the lower one wins: slot 2 is field 28, while field 30 of
            // slot 4 must stay empty.
            form.toggle[2] = 1;
            form.toggle[4] = 1;
            Msg_Script::Queue({"3"}); // a.jpg is there already: keep it
            Chooser_Driver chooser({Chooser_Driver::Pick("a.jpg")}, {source + "/"});
            Toggle_Pic(form);
            QCOMPARE(G_Records[1].Fields[28], QStringLiteral("a.jpg"));
            QCOMPARE(G_Records[1].Fields[30], QString());
        }
    }

    // The expected logs differ by kind: a coin loads both sides in one Get_Pic, a stamp saves
    // before and after, and antiques and contacts first empty the zoom with a blank path and then
    // load the picture again.
    void refresh_pic_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("coin: both sides")
            << "C" << 1 << QStringList{"Get_Pic f.jpg b.jpg", "Save 1"};
        QTest::newRow("stamp") << "S" << 5 << QStringList{"Save 1", "Zoom 1 %1S/f.jpg", "Save 1"};
        QTest::newRow("five pictures, slot 2")
            << "A" << 2 << QStringList{"Save 1", "Zoom 1 ", "Zoom 1 %1A/third.jpg"};
        // Slot 5 stands for no selection here: the zoom is emptied and nothing is loaded in its
        // place.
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
        // Every field gets a different name, so the log reveals which one was read for the slot.
        G_Records[1].Fields[8] = "f.jpg";
        G_Records[1].Fields[20] = "b.jpg";
        G_Records[1].Fields[28] = "third.jpg";
        G_Contacts[0].Picture = "me.jpg";
        Fake_Collection_Form form;
        Refresh_Pic(form, slot);
        for (QString &c : calls)
            c = c.replace("%1", pics).replace("%2", people);
        QCOMPARE(form.calls, calls);
        // Painting must be switched on again at the end, or the form would stop redrawing itself.
        QVERIFY(form.updatesEnabled());
    }

    // The contact made by init has no picture name, so the refresh ends in one message after Save
    // and no Zoom call follows.
    void refresh_a_contact_without_picture()
    {
        G_Kind = "ADR";
        Fake_Collection_Form form;
        Msg_Script::Queue({"4"});
        Refresh_Pic(form, 0);
        QCOMPARE(form.calls, QStringList{"Save 0"});
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
        QCOMPARE(Msg_Script::Asked_List()[0].text,
                 QStringLiteral("Cannot Refresh - No Picture Loaded"));
        QCOMPARE(Msg_Script::Asked_List()[0].icon, 1);
        // The early way out through the message must leave painting enabled as well.
        QVERIFY(form.updatesEnabled());
    }

    void set_picframes_data()
    {
        QTest::addColumn<QString>("stored"); // "GPics1"; "" for none
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("form");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("design");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("width");
        QTest::newRow("missing: the start-up's design 4")
            << ""
            << "S"
            << "Stamp" << 1.0 << 4 << 300 << 300 << 300;
        QTest::newRow("design 1, antiques") << "1"
                                            << "A"
                                            << "Antik" << 1.0 << 1 << 400 << 1500 << 1500;
        // The stamp form scales the frame to the screen: 0.8 * 240 = 192 for the target and 0.8 *
        // 1600 = 1280 for the height, while the width stays 1600. The coin row has the same design
        // and scale but keeps 240 and 1600.
        QTest::newRow("scaled stamp form") << "20"
                                           << "S"
                                           << "Stamp" << 0.8 << 20 << 192 << 1280 << 1600;
        QTest::newRow("scaled coin form") << "20"
                                          << "C"
                                          << "Coin" << 0.8 << 20 << 240 << 1600 << 1600;
        QTest::newRow("contacts") << "24"
                                  << "ADR"
                                  << "ADR" << 1.0 << 24 << 300 << 550 << 550;
        // Design 25 lies past the last one, 24. The number is still taken over into G_Pic_Frame
        // and height and width become 0, but the picture of the frame is not replaced.
        QTest::newRow("no such design") << "25"
                                        << "S"
                                        << "Stamp" << 1.0 << 25 << 300 << 0 << 0;
    }
    void set_picframes()
    {
        QFETCH(QString, stored);
        QFETCH(QString, kind);
        QFETCH(QString, form);
        QFETCH(double, scale);
        QFETCH(int, design);
        QFETCH(int, target);
        QFETCH(int, height);
        QFETCH(int, width);
        // Removed first, so the row for a missing setting does not read the value stored by
        // another row.
        settings::remove("init", "GPics1");
        if (!stored.isEmpty())
            settings::setValue("init", "GPics1", stored);
        G_Kind = kind;
        G_Scale_X = G_Scale_Y = scale;
        Zoom_Form f(form);
        // A plain green marker that shows whether Set_PicFrames put in a new frame or left the
        // zoom alone.
        QImage before(8, 8, QImage::Format_RGB32);
        before.fill(Qt::green);
        f.zoom1->Set_PicFrame(before);
        f.zoom2->Set_PicFrame(before);
        Set_PicFrames(&f.form);
        QCOMPARE(G_Pic_Frame, design);
        const QImage frame = design <= 24 ? Store_Start::Frames(design) : before;
        // Just the coin form has its second zoom framed; on the others zoom 2 must keep the marker
        // and its sizes of 300, 400 and 400.
        const bool two = form == "Coin";
        for (ZELZoom *z : {f.zoom1, f.zoom2}) {
            const bool framed = z == f.zoom1 || two;
            QCOMPARE(int(z->TargetFrameWidth()), framed ? target : 300);
            QCOMPARE(int(z->FrameHeight()), framed ? height : 400);
            QCOMPARE(z->FrameWidth(), framed ? float(width) : 400.0f);
            QVERIFY(z->PicFrame() == (framed ? frame : before));
        }
    }

    void every_frame_design_is_drawn_and_distinct()
    {
        // Six columns by four rows of 250 pixel tiles; the designs are drawn 240 wide, which
        // leaves a gap of 10.
        QImage sheet(6 * 250, 4 * 250, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter p(&sheet);
        QSet<size_t> seen;
        for (int d = 1; d <= 24; ++d) {
            const QImage f = Store_Start::Frames(d);
            QVERIFY2(!f.isNull(), qPrintable(QString::number(d)));
            // The corners cut out of it hold the whole moulding.
            QVERIFY(f.width() > 2 * Pic_Frame_Slice(d) / 15);
            // Hashes the raw pixels, so two designs with the same picture would fall together and
            // leave fewer than 24 entries in the set.
            seen.insert(qHashBits(f.constBits(), size_t(f.sizeInBytes())));
            // Design 7, for example, goes to column 6 % 6 = 0 and row 6 / 6 = 1, the start of the
            // second row.
            p.drawImage(QRect(((d - 1) % 6) * 250, ((d - 1) / 6) * 250, 240, 240), f);
        }
        QCOMPARE(seen.size(), 24u);
        QVERIFY(Store_Start::Frames(0).isNull() && Store_Start::Frames(25).isNull());
        sheet.save(Test_Env::renderings_dir() + "/picture_frames.png");
    }

    void the_dressing_frames_the_pictures()
    {
        // Must be stored before Apply_Schema runs, as the design is taken from this setting; the
        // last check shows that frame 2 really arrived.
        settings::setValue("init", "GPics1", "2");
        G_Kind = "A";
        Zoom_Form f("Antik");
        Wire_Program(); // the dressing hands the frames to the picture module
        Apply_Schema(&f.form, false);
        QCOMPARE(int(f.zoom1->FrameHeight()), 1200);
        QCOMPARE(int(f.zoom1->TargetFrameWidth()), 400);
        QCOMPARE(f.zoom1->PicFrame(), Store_Start::Frames(2));
    }
};

TAVRO_TEST_MAIN(Tst_Record_Pics)
#include "tst_record_pics.moc"
