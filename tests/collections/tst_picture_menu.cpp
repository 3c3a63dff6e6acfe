#include "test_env.h"
#include "test_files.h"

#include "chooser_driver.h"

#include "collections/collection_opener.h"
#include "collections/stamp.h"
#include "controls/zel_zoom.h"
#include "dressing/messages.h"
#include "platform/desktop_wallpaper.h"
#include "store/state/handovers.h"
#include "store/state/reset_globals.h"
#include "store/state/stand_ins.h"
#include "wiring.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "store/item_rec.h"
#include "platform/values.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>

// The picture menu of the forms with one or two pictures a record, driven
// through its menu entries on the stamp form.
class Tst_Picture_Menu : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Turns null by itself when the form is destroyed, so cleanup() can tell whether a form is
    // still there.
    QPointer<Collection_Form_Base> form;
    QList<WallpaperCommand> desktop_ran;

    // Opens the stamp form on one record showing "rose garden.jpg".
    void open_stamp_with_picture(const QString &name = "rose garden.jpg")
    {
        // Opening the form also settles G_Cur_Rec, which the next lines use as an index, so the
        // form has to come first.
        form = static_cast<Collection_Form_Base *>(Show_Collection_Form(QStringLiteral("S")));
        QVERIFY(form);
        G_Records[G_Cur_Rec].Main_Pic() = name;
        form->Get_Record(G_Cur_Rec);
    }
    // Reads the record and not the view, so that a test can check the two separately.
    QString slot() const { return G_Records[G_Cur_Rec].Main_Pic(); }
    void trigger(const char *item)
    {
        // Triggering a disabled QAction does nothing and reports nothing, so a missing or disabled
        // entry is made a failure here, named by its item.
        QAction *a = form->Menu_Item(QLatin1String(item));
        QVERIFY2(a && a->isEnabled(), item);
        a->trigger();
    }

private Q_SLOTS:
    // Runs before every data row, not once per test function. The globals are reset first, because
    // the folders and the runner set below would otherwise be wiped again.
    void init()
    {
        Reset_Globals();
        Wire_Program();
        dir = std::make_unique<QTemporaryDir>();
        G_Data_Dir = dir->path() + "/";
        G_Pic_Dir = dir->path() + "/pics/";
        QDir().mkpath(G_Pic_Dir + "S");
        QImage pic(60, 40, QImage::Format_RGB32);
        pic.fill(Qt::red);
        QVERIFY(pic.save(G_Pic_Dir + "S/rose garden.jpg"));
        desktop_ran.clear();
        // Notes each command and answers with 0 instead of running it, so the desktop of the
        // machine running the tests stays as it is.
        G_Stand_Ins.wallpaper_runner = ([this](const WallpaperCommand &c) {
            desktop_ran.append(c);
            return CommandOutcome{0, {}};
        });
        // Fixes the desktop name this process sees, so that the number of commands counted in
        // wallpaper() does not hang on the session the tests run in.
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    }
    // Runs after a failed test too, when answers may be left over in the script. They are dropped
    // first, and fresh ones queued for whatever the closing asks.
    void cleanup()
    {
        if (form) {
            Msg_Script::Reset();
            Msg_Script::Queue({"4", "4", "4"});
            form->close();
        }
        // If closing has already destroyed the form, the pointer is null here and the delete does
        // nothing.
        delete form;
        Msg_Script::Reset();
    }

    void built_items_are_live()
    {
        open_stamp_with_picture();
        for (const char *live : {"sc", "frontA", "Del_pic", "mnu_Edit_Pic", "mnu_refresh_Pic",
                                 "mnu_Wall", "mnu_ImportDir", "mnu_ICamera", "mnu_PicPrint"})
            QVERIFY2(form->Menu_Item(QLatin1String(live))->isEnabled(), live);
        // The slide show opens over the form on its records, the collection
        // fixed, without storing the screen.
        QVERIFY(form->Menu_Item("mnu_Slideshow")->isEnabled());
        // Static so that the handler can write to it without a capture. A static keeps its value
        // between calls, hence the separate reset on the next line.
        static QWidget *owner;
        owner = nullptr;
        // The handler leaves "X" in G_Kind on purpose: the check after the trigger expects "S", so
        // the entry has to put the form's own kind back once the show returns.
        G_Handovers.slide_show = [](QWidget *o) {
            owner = o;
            QCOMPARE(G_Kind, QString("S"));
            QVERIFY(G_Show_Direct);
            G_Kind = QStringLiteral("X");
        };
        form->Menu_Item("mnu_Slideshow")->trigger();
        QCOMPARE(owner, static_cast<QWidget *>(form));
        QCOMPARE(G_Kind, QString("S"));
    }

    // "Print Picture Only" hands the side's full path to the photo printing;
    // coins and notes store the screen first and refuse an empty side, the
    // stamp form hands its slot over as it stands.
    void print_picture_data()
    {
        // "slot" is the field number, 8 for the front and 20 for the reverse. "handed" is relative
        // to G_Pic_Dir, and empty where the entry refuses to print.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("handed");
        QTest::addColumn<bool>("stores");
        QTest::newRow("stamp") << "S"
                               << "mnu_PicPrint" << 8 << "rose garden.jpg"
                               << "S/rose garden.jpg" << false;
        // With an empty slot the stamp form still prints without a message, and the path handed
        // over is just the folder, "S/".
        QTest::newRow("stamp without picture") << "S"
                                               << "mnu_PicPrint" << 8 << ""
                                               << "S/" << false;
        QTest::newRow("coin front") << "C"
                                    << "mnu_PicPrintA" << 8 << "head.jpg"
                                    << "C/head.jpg" << true;
        // A single blank in the slot counts as no picture.
        QTest::newRow("coin reverse empty") << "C"
                                            << "mnu_PicPrintR" << 20 << " "
                                            << "" << true;
        QTest::newRow("currency reverse") << "N"
                                          << "mnu_PicPrintR" << 20 << "back.jpg"
                                          << "N/back.jpg" << true;
        QTest::newRow("currency front empty") << "N"
                                              << "mnu_PicPrintA" << 8 << ""
                                              << "" << true;
    }
    // Each row makes two checks at once: which path reached the printing, and whether text typed
    // but not yet stored ended up in the record.
    void print_picture()
    {
        QFETCH(QString, kind);
        QFETCH(QString, item);
        QFETCH(int, slot);
        QFETCH(QString, picture);
        QFETCH(QString, handed);
        QFETCH(bool, stores);
        QStringList printed;
        // The path travels in G_Print_Pic and not as an argument, so it is read at the moment of
        // the call.
        G_Handovers.photo_print = [&printed](QWidget *) { printed << G_Print_Pic; };
        QDir().mkpath(G_Pic_Dir + kind);
        form = static_cast<Collection_Form_Base *>(Show_Collection_Form(kind));
        QVERIFY(form);
        G_Records[G_Cur_Rec].Fields[size_t(slot)] = picture;
        form->Get_Record(G_Cur_Rec);
        auto *first_box = qobject_cast<QLineEdit *>(form->Text1(0));
        QVERIFY(first_box);
        // Typed after Get_Record, which fills the boxes from the record. The text is then only on
        // the screen, and reaches the record only if the entry stores the screen.
        first_box->setText("typed-9");
        if (handed.isEmpty())
            Msg_Script::Queue({"4"});
        trigger(item.toLatin1().constData());
        QCOMPARE(printed, handed.isEmpty() ? QStringList{} : QStringList{G_Pic_Dir + handed});
        QCOMPARE(Asked_Texts(), handed.isEmpty() ? QStringList{"Cannot Print - No Picture Loaded"}
                                                 : QStringList{});
        const auto &fields = G_Records[G_Cur_Rec].Fields;
        // Searches all the fields, because the first box need not belong to the same field in each
        // kind.
        QCOMPARE(std::find(fields.begin(), fields.end(), "typed-9") != fields.end(), stores);
    }

    // Add Picture puts the chosen file into the side's slot and view; a
    // picture on show is replaced only after Yes.
    void add_picture_data()
    {
        // "zoom" is the view that belongs to the slot: 1 for the front, 2 for the reverse.
        // "answers" is empty where no question is expected; "1" is Yes and "3" is No.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("stamp") << "S"
                               << "frontA" << 8 << 1 << "" << QStringList{} << true;
        QTest::newRow("coin reverse") << "C"
                                      << "mnu_revers" << 20 << 2 << "" << QStringList{} << true;
        QTest::newRow("currency front") << "N"
                                        << "frontA" << 8 << 1 << "" << QStringList{} << true;
        QTest::newRow("stamp, picture kept on No")
            << "S"
            << "frontA" << 8 << 1 << "old.jpg" << QStringList{"3"} << false;
        QTest::newRow("coin reverse replaced on Yes")
            << "C"
            << "mnu_revers" << 20 << 2 << "old.jpg" << QStringList{"1"} << true;
    }
    void add_picture()
    {
        QFETCH(QString, kind);
        QFETCH(QString, item);
        QFETCH(int, slot);
        QFETCH(int, zoom);
        QFETCH(QString, before);
        QFETCH(QStringList, answers);
        QFETCH(bool, replaced);
        const QString source = dir->path() + "/camera";
        QDir().mkpath(source);
        QDir().mkpath(G_Pic_Dir + kind);
        QImage pic(30, 20, QImage::Format_RGB32);
        pic.fill(Qt::blue);
        QVERIFY(pic.save(source + "/blue.jpg"));
        QVERIFY(pic.save(G_Pic_Dir + kind + "/old.jpg"));

        form = static_cast<Collection_Form_Base *>(Show_Collection_Form(kind));
        QVERIFY(form);
        G_Records[G_Cur_Rec].Fields[size_t(slot)] = before;
        form->Get_Record(G_Cur_Rec);
        Msg_Script::Queue(answers);
        {
            // The driver answers the file chooser only while it lives, so the trigger has to
            // happen inside this block. On No the chooser is never shown: the question comes
            // before it.
            Chooser_Driver chooser({Chooser_Driver::Pick("blue.jpg")}, {source + "/"});
            trigger(item.toLatin1().constData());
            QCOMPARE(chooser.Shown(), replaced ? 1 : 0);
        }
        // One question for a slot already filled, none for an empty one.
        QCOMPARE(Msg_Script::Asked_List().size(), answers.size());
        const QString expected = replaced ? QStringLiteral("blue.jpg") : before;
        QCOMPARE(G_Records[G_Cur_Rec].Fields[size_t(slot)], expected);
        // The view has to follow the slot: "blue.jpg" after a replacement, the earlier name after
        // No.
        QCOMPARE(form->My_Zoom(zoom)->Picture(), G_Pic_Dir + kind + "/" + expected);
        if (replaced)
            QVERIFY(!QImage(G_Pic_Dir + kind + "/blue.jpg").isNull());
    }

    // Refresh Edited Picture reads the file again after it changed outside;
    // the slot keeps its name.
    void refresh_reads_the_file_again()
    {
        open_stamp_with_picture();
        QCOMPARE(form->My_Zoom(1)->Piccy().size(), QSize(60, 40));
        // Only the width differs, 200 against 60, under the same file name. The size of the
        // picture in the view is therefore what proves that the file was read again.
        QImage edited(200, 40, QImage::Format_RGB32);
        edited.fill(Qt::green);
        QVERIFY(edited.save(G_Pic_Dir + "S/rose garden.jpg"));
        trigger("mnu_refresh_Pic");
        QCOMPARE(form->My_Zoom(1)->Piccy().size(), QSize(200, 40));
        QCOMPARE(form->My_Zoom(1)->Picture(), G_Pic_Dir + "S/rose garden.jpg");
        QCOMPARE(slot(), QString("rose garden.jpg"));
    }

    void delete_picture_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("emptied");
        const QString question = "Are you certain you wish to delete this picture ?";
        // Three blanks count as no picture, and the refusal leaves them in the slot as they were.
        QTest::newRow("no picture") << "   " << QStringList{"4"}
                                    << QStringList{"Cannot Delete - No Picture Loaded"} << false;
        QTest::newRow("no") << "rose garden.jpg" << QStringList{"3"} << QStringList{question}
                            << false;
        QTest::newRow("box closed")
            << "rose garden.jpg" << QStringList{"0"} << QStringList{question} << false;
        QTest::newRow("yes") << "rose garden.jpg" << QStringList{"1"} << QStringList{question}
                             << true;
    }
    void delete_picture()
    {
        QFETCH(QString, picture);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, asked);
        QFETCH(bool, emptied);
        open_stamp_with_picture(picture);
        ZELZoom *view = form->My_Zoom(1);
        // Kept to compare with later, since the row without a picture also expects the view
        // unchanged.
        const QString shown = view->Picture();
        // The screen is stored first: what was typed reaches the record.
        auto *reference = qobject_cast<QLineEdit *>(form->Text1(0));
        QVERIFY(reference);
        reference->setText("R-17");
        Msg_Script::Queue(answers);
        trigger("Del_pic");
        QCOMPARE(Asked_Texts(), asked);
        // Holds for all rows: the screen is stored even when the deletion is refused or answered
        // with No.
        QCOMPARE(G_Records[G_Cur_Rec].Reference(), "R-17");
        // The picture file stays on disk even after Yes; only the record lets go of it.
        QVERIFY(QFile::exists(G_Pic_Dir + "S/rose garden.jpg"));
        if (!emptied) {
            QCOMPARE(slot(), picture);
            QCOMPARE(view->Picture(), shown);
            return;
        }
        QCOMPARE(slot(), QString());
        QCOMPARE(view->Picture(), QString());
        // The emptied view also returns to its starting size, worked out from the scale factors,
        // instead of keeping that of the deleted picture.
        QCOMPARE(int(view->Start_SizeX()), Round_Even_Int(2300 * G_Scale_X));
        QCOMPARE(int(view->Start_SizeY()), Round_Even_Int(2300 * G_Scale_Y));
        const auto a = Msg_Script::Asked_List();
        QCOMPARE(a[0].icon, 2);
        QCOMPARE(a[0].layout, 3);
    }

    void edit_refusals_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("message");
        const QString no_editor =
            "Cannot Edit - No Editor Specified\r\nPlease specify in the Set Up section";
        // Both are missing here and the message is about the editor, so the editor is checked
        // before the picture. A setting of blanks counts as none.
        QTest::newRow("no editor, no picture") << "  "
                                               << "" << no_editor;
        QTest::newRow("no editor, picture") << ""
                                            << "rose garden.jpg" << no_editor;
        // A program that does exist, so that the refusal can only come from the blank slot.
        QTest::newRow("editor, no picture") << "/bin/true"
                                            << " "
                                            << "Cannot Edit - No Picture Loaded";
        QTest::newRow("editor not startable")
            << dir->path() + "/no such editor"
            << "rose garden.jpg"
            << "Cannot start the drawing program " + dir->path() +
                   "/no such editor\r\nPlease check it in the Set Up section";
    }
    void edit_refusals()
    {
        QFETCH(QString, program);
        QFETCH(QString, picture);
        QFETCH(QString, message);
        open_stamp_with_picture(picture);
        G_Draw_Prog = program;
        Msg_Script::Queue({"4"});
        trigger("mnu_Edit_Pic");
        QCOMPARE(Asked_Texts(), QStringList{message});
        QCOMPARE(Msg_Script::Asked_List()[0].icon, 1);
        QCOMPARE(slot(), picture);
    }

    // The drawing program receives the picture's path as its one argument,
    // blanks and shell signs included, with nothing run through a shell.
    void edit_hands_the_path_as_one_argument()
    {
        const QString folder = dir->path() + "/my tools";
        QDir().mkpath(folder);
        const QString stub = folder + "/draw prog";
        const QString out = dir->path() + "/args.txt";
        QFile script(stub);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Writes the number of arguments, then each on its own line. The text goes to a ".tmp"
        // file that is renamed when complete, so the wait below, which looks only for the file's
        // existence, cannot catch it half written.
        script.write(
            "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > "
            "\"$STUB_OUT.tmp\"\n"
            "mv \"$STUB_OUT.tmp\" \"$STUB_OUT\"\n");
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
        // The script inherits this variable, which tells it where to write without adding an
        // argument to those being counted.
        qputenv("STUB_OUT", out.toLocal8Bit());
        // A shell would split this name at the blanks, end the command at the semicolon and run
        // the part in $( ).
        const QString name = "old; rose $(id) 'garden'.jpg";
        QFile::copy(G_Pic_Dir + "S/rose garden.jpg", G_Pic_Dir + "S/" + name);
        open_stamp_with_picture(name);
        // The blanks around the setting are ignored, while those inside the path stay part of it:
        // the whole text names one program.
        G_Draw_Prog = " " + stub + " ";
        trigger("mnu_Edit_Pic");
        QVERIFY(Msg_Script::Asked_List().isEmpty());
        // The drawing program runs as a process of its own, so its output may appear only after
        // the trigger has returned.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), "1\n" + G_Pic_Dir + "S/" + name + "\n");
        QCOMPARE(slot(), name);
        // Closed so that the same QFile can be opened again for the second run.
        f.close();

        // A setting with options, as a launcher's command: found on PATH,
        // the options first, the picture last.
        QFile::remove(out);
        const QByteArray path = qgetenv("PATH");
        // The script's folder goes in front of PATH, so that the bare name in the setting can be
        // found.
        qputenv("PATH", folder.toLocal8Bit() + ':' + path);
        // The quotes hold the program's name together across its blank. What follows is split into
        // two options, which with the picture makes the 3 arguments expected below.
        G_Draw_Prog = "\"draw prog\" --new-instance -n";
        trigger("mnu_Edit_Pic");
        // Put back before the checks, because a failing check leaves the function at once and
        // later tests would keep the changed PATH.
        qputenv("PATH", path);
        QVERIFY(Msg_Script::Asked_List().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()),
                 "3\n--new-instance\n-n\n" + G_Pic_Dir + "S/" + name + "\n");
    }

    void wallpaper()
    {
        open_stamp_with_picture("");
        Msg_Script::Queue({"4"});
        trigger("mnu_Wall");
        QCOMPARE(Asked_Texts(), QStringList{"Cannot set as Wallpaper\r\n No Picture loaded"});
        QCOMPARE(Msg_Script::Asked_List()[0].icon, 0);

        // With a picture the wallpaper routine takes over with its question.
        G_Records[G_Cur_Rec].Main_Pic() = "rose garden.jpg";
        // Clears the first message, so that the texts compared below belong to the second trigger
        // alone. Get_Record is not called again: the entry finds the picture through the record.
        Msg_Script::Reset();
        // "3" is No, which by the question's wording means Stretch; "4" answers the closing
        // message.
        Msg_Script::Queue({"3", "4"});
        trigger("mnu_Wall");
        const QStringList asked = Asked_Texts();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0], "Select YES to Tile, No to Stretch, and CANCEL to Center the Picture");
        QCOMPARE(asked[1], "< " + G_Data_Dir + "wallpaper.bmp >\r\nnow set as Stretched Wallpaper");
        QCOMPARE(desktop_ran.size(), 3);
    }
};

// The moc include has to follow, because a class with Q_OBJECT declared in a .cpp file needs its
// generated code in the same file, after the class.
TAVRO_TEST_MAIN(Tst_Picture_Menu)
#include "tst_picture_menu.moc"
