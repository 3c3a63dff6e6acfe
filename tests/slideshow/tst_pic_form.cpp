// The picture chooser driven as a user would: its import contract (copy,
// convert, overwrite question, results), the list, delete and edit.

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "controls/zel_slider.h"
#include "controls/zel_zoom.h"
#include "dressing/messages.h"
#include "store/state/handovers.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "slideshow/pic_form.h"
#include "test_env.h"
#include "test_files.h"

#include <QImageReader>

namespace {

// The format is judged from the file's content, so a misleading extension does not count: a BMP
// renamed to pic.jpg still answers "bmp". Content that no reader recognises gives an empty string.
QString format_of(const QString &path)
{
    QImageReader r(path);
    r.setDecideFormatFromContent(true);
    return QString::fromLatin1(r.format());
}

// What the folder picker will answer, taken from the front, one entry for each time it opens. An
// empty list plays a cancelled picker.
QStringList folder_answers;
// Stands in for the folder picker through G_Handovers.folder_picker. Like the picker it returns
// its result in G_Answer, and an empty string there means cancelled.
void answer_folder(QWidget *)
{
    G_Answer = folder_answers.isEmpty() ? QString() : folder_answers.takeFirst();
}

} // namespace

// Each test works in its own folder tree under the home directory, with a target folder that
// receives pictures and a camera folder to browse. A test writes its files first, then loads a
// Pic_Form, since the form lists a folder when it opens it. Replies to message boxes are queued in
// Msg_Script before the click that raises them. Results are read back from G_Answer, G_Conv_Path
// and the files on disk.
class Tst_Pic_Form : public QObject {
    Q_OBJECT

    QString target; // G_Folder
    // Held without a trailing slash, while target has one: names are joined to camera with "/" and
    // to target directly.
    QString camera;

    // Opens the chooser on the camera folder at the named file.
    void open_at(Pic_Form &form, const QString &name)
    {
        // The answer ends in a slash, but Source_Folder() is expected to report the folder without
        // it.
        folder_answers = {camera + "/"};
        form.Form_Load();
        form.show();
        // G_Folder is set, so loading the form does not use up the queued answer; this click is
        // what opens the picker and takes it.
        form.MBX3_MouseUp();
        QCOMPARE(form.Source_Folder(), camera);
        const int at = int(form.Files().indexOf(name));
        QVERIFY2(at >= 0, qPrintable(name));
        // The walk starts at the first picture, so the index of the file is also the number of key
        // presses; a file at index 0 needs none.
        for (int i = 0; i < at; ++i)
            QTest::keyClick(&form, Qt::Key_Right);
        QCOMPARE(form.Pic_Path(), camera + "/" + name);
    }

private slots:
    void init()
    {
        // The reset comes first, so that it cannot undo the values set below.
        Reset_Globals();
        G_Handovers.folder_picker = answer_folder;
        folder_answers.clear();
        // The rows of a data-driven test share one function name and therefore one folder. It is
        // removed before each row so that files of the last row cannot raise an overwrite question
        // in the next.
        const QString root = QDir::home().filePath(QTest::currentTestFunction());
        QDir(root).removeRecursively();
        target = root + "/pics/S/";
        camera = root + "/camera";
        QDir().mkpath(target);
        QDir().mkpath(camera);
        G_Folder = target;
        // A marker rather than an empty string, so that a test can tell "left alone" from
        // "cleared".
        G_Conv_Path = "before";
    }

    // With "written" true, the target must hold a JPEG made from the source under "name"; with it
    // false, the name is still returned but no file is put there. An empty "answer" also means
    // that no question may be asked.
    void ok_places_the_picture_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("in_target");   // chosen from the target folder itself
        QTest::addColumn<QString>("existing"); // a file of the result's name there before
        QTest::addColumn<QString>("answer");   // to "File exists - Overwrite ?"
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("written");
        QTest::newRow("JPEG copied, case kept") << "Sea View.JPG" << false << ""
                                                << ""
                                                << "Sea View.JPG" << true;
        QTest::newRow("BMP converted") << "pic.bmp" << false << ""
                                       << ""
                                       << "pic.jpg" << true;
        QTest::newRow("GIF in capitals converted") << "anim.GIF" << false << ""
                                                   << ""
                                                   << "anim.jpg" << true;
        // The result would be pic.jpg, which already lies beside the source. It is taken as it is,
        // without a question and without a new conversion.
        QTest::newRow("BMP beside its JPEG in the target") << "pic.bmp" << true << "pic.jpg"
                                                           << ""
                                                           << "pic.jpg" << false;
        QTest::newRow("JPEG in the target itself") << "here.jpg" << true << "here.jpg"
                                                   << ""
                                                   << "here.jpg" << false;
        // Refusing to overwrite does not cancel the choice: the form still closes with old.jpg as
        // its answer, now meaning the file that was there. The closed box, "0", counts the same as
        // No, "3".
        QTest::newRow("exists elsewhere, No") << "old.jpg" << false << "old.jpg"
                                              << "3"
                                              << "old.jpg" << false;
        QTest::newRow("exists elsewhere, closed box") << "old.jpg" << false << "old.jpg"
                                                      << "0"
                                                      << "old.jpg" << false;
        QTest::newRow("exists elsewhere, Yes") << "old.jpg" << false << "old.jpg"
                                               << "1"
                                               << "old.jpg" << true;
        // The converted name would be OLD.jpg. It is matched against old.jpg without regard to
        // case, and the spelling already on disk is the one returned, so the folder does not end
        // up with two files.
        QTest::newRow("exists in another case, Yes") << "OLD.bmp" << false << "old.jpg"
                                                     << "1"
                                                     << "old.jpg" << true;
    }
    void ok_places_the_picture()
    {
        QFETCH(QString, file);
        QFETCH(bool, in_target);
        QFETCH(QString, existing);
        QFETCH(QString, answer);
        QFETCH(QString, name);
        QFETCH(bool, written);
        const QString from = in_target ? target : camera + "/";
        // A second picture in another colour, so that choosing the wrong file shows up in the
        // pixel checks below.
        Write_Picture(camera + "/another.jpg", QSize(32, 24), Qt::blue);
        Write_Picture(from + file, QSize(32, 24), Qt::green);
        const QByteArray old_bytes = "the old picture";
        // When the source is itself the existing file, as in the here.jpg row, writing the old
        // bytes would destroy the picture to be chosen. For pic.bmp beside pic.jpg the names
        // differ, so the bytes are written.
        if (!existing.isEmpty() && !(in_target && existing == file)) {
            QFile f(target + existing);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(old_bytes);
        }
        if (!answer.isEmpty())
            Msg_Script::Queue({answer});
        Pic_Form form;
        if (in_target) {
            form.Form_Load();
            form.show();
            // Steps by name instead of by count. The file was written to the target above, so it
            // is in the list and the loop reaches it.
            while (form.Files().value(form.Pic_Index()) != file)
                QTest::keyClick(&form, Qt::Key_Right);
        } else {
            open_at(form, file);
        }
        // Ctrl+O is the keyboard way to OK, the button that other tests press through
        // MBX2_MouseUp().
        QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
        QVERIFY(form.Closed());
        QCOMPARE(G_Answer, name);
        QCOMPARE(G_Conv_Path, target + name);
        // Browsing in the camera folder must not move G_Folder, which remains the place where
        // results go.
        QCOMPARE(G_Folder, target);
        const QStringList asked = [] {
            QStringList out;
            for (const auto &a : Msg_Script::Asked_List())
                out << a.text;
            return out;
        }();
        // The whole list is compared, so a question too many fails just as a missing one does.
        QCOMPARE(asked,
                 answer.isEmpty() ? QStringList() : QStringList{"File exists - Overwrite ?"});
        if (written) {
            // Looks at the content: a BMP merely copied under the name pic.jpg would answer "bmp"
            // here.
            QCOMPARE(format_of(target + name), QStringLiteral("jpeg"));
            const QImage in(from + file), out(target + name);
            QCOMPARE(out.size(), in.size());
            // JPEG is lossy, so the colours need only agree within 24 levels. The blue picture
            // would still be caught, as its green value is 0 against 255 in the source.
            QVERIFY(qAbs(out.pixelColor(0, 0).red() - in.pixelColor(0, 0).red()) < 24);
            QVERIFY(qAbs(out.pixelColor(0, 0).green() - in.pixelColor(0, 0).green()) < 24);
        } else if (!existing.isEmpty() && existing != file) {
            // The row with pic.bmp beside pic.jpg comes here: the neighbour must still hold its
            // old bytes.
            QCOMPARE(Read_File(target + name), old_bytes);
        }
        // The source stays where it was.
        QVERIFY(QFile::exists(from + file));
    }

    // The name ends in .bmp, so the file is listed and can be chosen, but its content cannot be
    // decoded. OK then shows one message and closes the form with an empty answer, leaving
    // G_Conv_Path untouched.
    void a_failed_conversion_returns_nothing()
    {
        QFile bad(camera + "/bad.bmp");
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("BM not really a bitmap");
        // The file object lives until the end of the test, so it is closed by hand to get its
        // bytes to disk before the form reads them.
        bad.close();
        Pic_Form form;
        open_at(form, "bad.bmp");
        Msg_Script::Queue({"4"});
        form.MBX2_MouseUp();
        QVERIFY(form.Closed());
        QCOMPARE(G_Answer, QString());
        QCOMPARE(G_Conv_Path, QStringLiteral("before"));
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
        QVERIFY(!QFile::exists(target + "bad.jpg"));
        // Listing the whole folder also catches a half-written file left under some other name.
        QCOMPARE(QDir(target).entryList(QDir::Files), QStringList());
    }

    void cancel_and_the_folder_picker()
    {
        {
            Pic_Form form;
            form.Form_Load();
            form.MBX4_MouseUp();
            QVERIFY(form.Closed());
            QCOMPARE(G_Answer, QString());
            // Cancel empties G_Answer but leaves the earlier path alone, so callers have to look
            // at G_Answer first.
            QCOMPARE(G_Conv_Path, QStringLiteral("before"));
        }
        // No target folder: the picker comes first; cancelled, the chooser
        // ends before it shows.
        G_Folder = "";
        {
            Pic_Form form;
            // A value that is not empty, so that the empty answer below must come from this form.
            G_Answer = "x";
            form.Form_Load();
            QVERIFY(form.Closed());
            QVERIFY(!form.isVisible());
            QCOMPARE(G_Answer, QString());
        }
        Write_Picture(camera + "/one.jpg", QSize(32, 24));
        // G_Folder is still empty, so this one answer is used up by Form_Load(). The click on MBX3
        // further down then finds the list empty, which plays the cancelled picker.
        folder_answers = {camera + "/"};
        Pic_Form form;
        form.Form_Load();
        QVERIFY(!form.Closed());
        QCOMPARE(form.Pic_Path(), camera + "/one.jpg");
        // "&Directory" cancelled closes the chooser.
        form.MBX3_MouseUp();
        QVERIFY(form.Closed());
        QCOMPARE(G_Answer, QString());
    }

    void stepping_through_the_list()
    {
        // The numbers are padded to two digits, p00.jpg to p11.jpg, so that order by name is also
        // order by number; unpadded, p10 would sort before p2.
        for (int i = 0; i < 12; ++i)
            Write_Picture(target + QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')),
                          QSize(32, 24));
        // Not a picture, so it must not be counted: the last index stays 11.
        write_text_file(target + "notes.txt");
        Pic_Form form;
        form.Form_Load();
        form.show();
        QCOMPARE(form.Source_Folder(), target.chopped(1));
        QCOMPARE(form.Pic_Last(), 11);
        QVERIFY(form.Slider2->isVisibleTo(&form));
        QCOMPARE(form.Slider2->MaxVal(), 11);
        QCOMPARE(form.Slider2->LargeChange(), 1);
        QVERIFY(!form.MBX1->Disabled());
        // The steps run on from one another, starting at index 0. Left stops at 0, Up adds ten,
        // Ctrl+Right goes to the last picture, 11, where Right stops, Down takes ten off to give
        // 1, and Ctrl+Down goes to the first.
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers mods;
            int index;
        } steps[] = {{Qt::Key_Left, {}, 0},
                     {Qt::Key_Up, {}, 10},
                     {Qt::Key_Right, Qt::ControlModifier, 11},
                     {Qt::Key_Right, {}, 11},
                     {Qt::Key_Down, {}, 1},
                     {Qt::Key_Down, Qt::ControlModifier, 0}};
        for (const auto &s : steps) {
            // The keys go to a button and not to the form, as they do when a button has the focus;
            // the form has to get them all the same.
            QTest::keyClick(form.MBX2, s.key, s.mods);
            QCOMPARE(form.Pic_Index(), s.index);
            QCOMPARE(form.Pic_Path(),
                     target + QStringLiteral("p%1.jpg").arg(s.index, 2, 10, QLatin1Char('0')));
        }
        QTest::keyClick(&form, Qt::Key_Right);
        // Captions count from one and indexes from zero, so index 1 reads as record 2.
        QCOMPARE(form.UC->Caption(), QStringLiteral("Record 2 of 12"));
        QCOMPARE(form.UC2->Caption(), target + "p01.jpg");
        QCOMPARE(form.My_Zoom1->Picture(), target + "p01.jpg");

        // Typed numbers count from one: "5" gives index 4. What is too small or no number gives
        // the first picture, and "99" is held to the last. "3.5 or so" is read as far as it is a
        // number and cut to 3, hence index 2.
        const struct {
            const char *typed;
            int index;
        } picks[] = {{"5", 4}, {"0", 0}, {"", 0}, {"abc", 0}, {"99", 11}, {"3.5 or so", 2}};
        for (const auto &p : picks) {
            Msg_Script::Queue({p.typed});
            form.Sel();
            QCOMPARE(form.Pic_Index(), p.index);
            // The slider must follow a typed choice, or its next move would start from the wrong
            // picture.
            QCOMPARE(form.Slider2->Val(), p.index);
        }
        QCOMPARE(Msg_Script::Asked_List().first().text,
                 QStringLiteral("Please Input Record\r\n( Total of 12 Records)"));
        form.grab().save(Test_Env::renderings_dir() + "/pic_form.png");
    }

    void one_picture_and_no_pictures()
    {
        Write_Picture(target + "only.gif", QSize(32, 24));
        {
            Pic_Form form;
            form.Form_Load();
            QCOMPARE(form.Pic_Path(), target + "only.gif");
            QCOMPARE(form.UC->Caption(), QStringLiteral("Record 1 of 1"));
            QVERIFY(!form.Slider2->isVisibleTo(&form));
            QVERIFY(form.MBX1->Disabled());
            QVERIFY(!form.ZelButton1->Disabled());
        }
        QFile::remove(target + "only.gif");
        Pic_Form form;
        form.Form_Load();
        QCOMPARE(form.Pic_Path(), QString());
        // Pic_Last() is an index and not a count, so an empty list gives -1 and the caption shows
        // a total of 0.
        QCOMPARE(form.Pic_Last(), -1);
        QCOMPARE(form.UC->Caption(), QStringLiteral("Record 0 of 0"));
        // Nothing on show: nothing to delete, and OK chooses nothing.
        QVERIFY(form.ZelButton1->Disabled());
        form.MBX2_MouseUp();
        QCOMPARE(G_Answer, QString());
        QCOMPARE(QDir(target).entryList(QDir::Files), QStringList());
    }

    void delete_takes_the_file_away()
    {
        for (const char *n : {"a.jpg", "b.jpg", "c.jpg"})
            Write_Picture(target + n, QSize(32, 24));
        Pic_Form form;
        form.Form_Load();
        form.show();
        QTest::keyClick(&form, Qt::Key_Right);
        // "3" is No: the question is asked, but the file and the selection stay.
        Msg_Script::Queue({"3"});
        form.ZelButton1_MouseUp();
        QVERIFY(QFile::exists(target + "b.jpg"));
        QCOMPARE(Msg_Script::Asked_List().first().text,
                 QStringLiteral("Do you want to delete the file\r\n") + target + "b.jpg");
        // Puts the form on index 1, b.jpg, by way of the slider, so that the slider and the
        // picture to be deleted agree.
        form.Slider2->Set_Val(1);
        Msg_Script::Queue({"1"});
        form.ZelButton1_MouseUp();
        QVERIFY(!QFile::exists(target + "b.jpg"));
        // Three pictures become two, so the last index falls from 2 to 1. The position stays at 1,
        // where c.jpg has moved up.
        QCOMPARE(form.Pic_Last(), 1);
        QCOMPARE(form.Pic_Path(), target + "c.jpg");
        // Cancel gives up the choice only; a deletion already made is not taken back.
        form.MBX4_MouseUp();
        QCOMPARE(G_Answer, QString());
        QVERIFY(!QFile::exists(target + "b.jpg"));
    }

    void edit_starts_the_drawing_program_with_the_path()
    {
        const QString spaced = target + "with space.jpg";
        Write_Picture(spaced, QSize(32, 24));
        Write_Picture(target + "zz.jpg", QSize(32, 24));
        Pic_Form form;
        form.Form_Load();
        form.show();
        QCOMPARE(form.Pic_Path(), spaced);
        Msg_Script::Queue({"4"});
        form.MBX1_MouseUp();
        QCOMPARE(Msg_Script::Asked_List().first().text,
                 QStringLiteral("No Drawing program specified, please use the Set Up to specify"));
        // The button's text shows its state. "&Edit" is ready to start the program, while "Edit"
        // and "Refresh" both make the next click show the picture again and restore "&Edit".
        QCOMPARE(form.MBX1->Text(), QStringLiteral("Edit"));

        // The program writes what it was given; the path arrives as one argument.
        const QString seen = QDir::home().filePath("drawing-program-args");
        const QString program = QDir::home().filePath("drawing program.sh");
        {
            QFile f(program);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Writes the number of arguments and then the first one. A path split at its space
            // would give "2|" and a cut-off name instead of "1|" and the full path.
            f.write(("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + seen + "'\n").toUtf8());
        }
        // The script can only be started directly once its owner has the right to execute it.
        QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The outer blanks have to be trimmed, while the one inside "drawing program.sh" belongs
        // to the name and must not split the command.
        G_Draw_Prog = " " + program + " ";
        // After the message the button reads "Edit": its next click refreshes.
        form.MBX1_MouseUp();
        QCOMPARE(form.MBX1->Text(), QStringLiteral("&Edit"));
        form.MBX1_MouseUp();
        QCOMPARE(form.MBX1->Text(), QStringLiteral("Refresh"));
        // The program runs on its own, so its output has to be waited for. The shell creates the
        // file before printf fills it, hence the second condition.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(seen) && !Read_File(seen).isEmpty(), 60000);
        QCOMPARE(QString::fromUtf8(Read_File(seen)), "1|" + spaced);
        // Refresh shows the picture again.
        QTest::keyClick(&form, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(form.MBX1->Text(), QStringLiteral("&Edit"));
        QCOMPARE(form.My_Zoom1->Picture(), spaced);
    }

private:
    // The file is closed on return, so it is in the folder before a form lists it.
    static void write_text_file(const QString &path)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("text");
    }
};

TAVRO_TEST_MAIN(Tst_Pic_Form)
#include "tst_pic_form.moc"
