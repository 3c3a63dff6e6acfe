// The scanning form driven as a user would, against SANE's "test" backend.

#include "controls/zel_button.h"
#include "controls/zel_zoom.h"
#include "dressing/help_keys.h"
#include "dressing/messages.h"
#include "sane_test_config.h"
#include "store/state/handovers.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "slideshow/scan_form.h"
#include "test_env.h"
#include "test_files.h"
#include "wait_until.h"

#include <QImageReader>
#include <QProgressBar>

namespace {

// Kept whole because tests compare it exactly and count it to learn how often a name was asked
// for.
const QString k_prompt =
    QStringLiteral("Please Input File Name\r\n 8 Characters long,\r\n(DO NOT INPUT THE EXTENSION)");

// A small colour page: quick to scan, and every turn of it is told apart.
const QStringList k_colour_page = {"mode Color", "test-picture \"Color pattern\"", "resolution 20"};
// A large page delivered in slow pieces, to be cancelled while it comes.
const QStringList k_slow_page = {"resolution 600", "read-delay true", "read-delay-duration 200000"};

// Looks the button up by its object name at any depth below the form; a name that does not exist
// gives a null pointer.
ZelButton *button(Scan_Form &form, const char *name)
{
    return form.findChild<ZelButton *>(QLatin1String(name));
}

// Sends a real press and release to the middle of the button, so the button's own mouse handling
// is tested along with the form's reaction.
void click(Scan_Form &form, const char *name)
{
    ZelButton *b = button(form, name);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

// Goes by content and not by extension, which matters here because every scan is saved under a
// .jpg name: a PNG stored there would answer "png".
QString format_of(const QString &path)
{
    QImageReader r(path);
    r.setDecideFormatFromContent(true);
    return QString::fromLatin1(r.format());
}

// Sizes are compared first, so that no pixel outside b is read. Pixels are compared as colour
// values, so two images that store the same colours in different formats count as equal.
bool same_pixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

} // namespace

// Every test sets up the SANE test backend with a Sane_Test_Config before it loads a form.
// Form_Load() asks for the name at once and starts the scan, so the replies must be queued before
// it. The picture then arrives while events are processed, which is why tests wait with
// Wait_Until(). The outcome is read from the form, from G_Answer and G_Conv_Path, and from the
// folder listing, which must show no stray files.
class Tst_Scan_Form : public QObject {
    Q_OBJECT

    QString pics;
    // Ends in a slash, as pics does, so names are joined to both directly.
    QString people;

    // Opens the form as the record scan does and waits for the picture.
    void scan_as(Scan_Form &form, const QStringList &answers)
    {
        Msg_Script::Queue(answers);
        form.Form_Load();
        QVERIFY(!form.Closed());
        form.show();
        // Scan_Path() stays empty until the picture has been saved, so it serves as the sign that
        // the scan is done.
        QVERIFY(Wait_Until([&] { return !form.Scan_Path().isEmpty(); }));
    }

private slots:
    void init()
    {
        Reset_Globals();
        const QString root = QDir::home().filePath(QTest::currentTestFunction());
        // Data rows share a function name and so a folder; a file left by one row would make the
        // next ask about overwriting.
        QDir(root).removeRecursively();
        pics = root + "/pics/";
        people = root + "/people/";
        QDir().mkpath(pics + "S");
        QDir().mkpath(people);
        G_Pic_Dir = pics;
        G_People_Dir = people;
        G_Kind = "S";
        // Scans are saved in G_Folder, here the S folder below G_Pic_Dir. One test points it at
        // the contacts folder instead.
        G_Folder = pics + "S/";
    }

    void a_scan_leaves_a_jpeg_under_the_typed_name()
    {
        Sane_Test_Config conf(1, k_colour_page);
        Scan_Form form;
        scan_as(form, {"stamp1"});
        const QString path = pics + "S/stamp1.jpg";
        QCOMPARE(form.Scan_Name(), QStringLiteral("stamp1.jpg"));
        QCOMPARE(form.Scan_Path(), path);
        QCOMPARE(format_of(path), QStringLiteral("jpeg"));
        // The uncompressed copy goes to G_Pic_Dir, one level above the JPEG, so listings of the S
        // folder do not show it.
        QCOMPARE(format_of(pics + "Temp.bmp"), QStringLiteral("bmp"));
        QCOMPARE(Msg_Script::Asked_List().first().text, k_prompt);
        QCOMPARE(Msg_Script::Asked_List().first().default_text, QString());
        // The saved file and the picture in memory must not drift apart in size.
        QCOMPARE(QImage(path).size(), form.Working_Picture().size());
        // The framed preview shows the file, within the form's limits.
        auto *preview = form.findChild<ZELZoom *>(QStringLiteral("My_Zoom1"));
        QVERIFY(preview);
        QCOMPARE(preview->Picture(), path);
        QCOMPARE(preview->Piccy().size(), QImage(path).size());
        QCOMPARE(preview->MaxWidth(), qint16(10000));
        QCOMPARE(preview->MaxHeight(), qint16(8500));
        QCOMPARE(preview->CenterX(), qint16(5300));
        form.grab().save(Test_Env::renderings_dir() + "/scan_form.png");

        click(form, "MBX2");
        QVERIFY(form.Closed());
        // OK hands over two results: the bare name in G_Answer and the full path in G_Conv_Path.
        QCOMPARE(G_Answer, QStringLiteral("stamp1.jpg"));
        QCOMPARE(G_Conv_Path, path);
    }

    // Each refused name takes two answers, one for the name and one, "4", for the message about
    // it. The last answer is the name that is accepted.
    void typed_names_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("refusals");
        // Eleven letters are typed and the first eight are kept, without a refusal.
        QTest::newRow("cut to 8") << QStringList{"abcdefghijk"} << "abcdefgh.jpg" << 0;
        // Seven characters fit, and the typed extension is treated as part of the name, so .jpg is
        // added after it.
        QTest::newRow("extension kept") << QStringList{"pic.png"} << "pic.png.jpg" << 0;
        QTest::newRow("separator") << QStringList{"a/b", "4", "ok"} << "ok.jpg" << 1;
        // The backslash counts as a separator here too, even where the system would allow it in a
        // file name.
        QTest::newRow("climbing out") << QStringList{"..\\..\\x", "4", "ok"} << "ok.jpg" << 1;
        QTest::newRow("blank, then dots")
            << QStringList{"   ", "4", "..", "4", "ok"} << "ok.jpg" << 2;
    }
    void typed_names()
    {
        QFETCH(QStringList, answers);
        QFETCH(QString, file);
        QFETCH(int, refusals);
        Sane_Test_Config conf(1, k_colour_page);
        Scan_Form form;
        scan_as(form, answers);
        QCOMPARE(form.Scan_Name(), file);
        QVERIFY(QFile::exists(pics + "S/" + file));
        // Exactly one file may appear, so a refused name must not leave anything in the folder.
        QCOMPARE(QDir(pics + "S").entryList(QDir::Files), QStringList{file});
        QCOMPARE(Asked_Texts().count(k_prompt), refusals + 1);
        // For the blank and then the dots there are 2 refusals: 3 prompts and 2 messages, 5
        // questions in all.
        QCOMPARE(Msg_Script::Asked_List().size(), 2 * refusals + 1);
    }

    void ok_waits_for_the_picture_and_an_empty_name_closes()
    {
        Sane_Test_Config conf(1, k_slow_page);
        {
            Scan_Form form;
            Msg_Script::Queue({"slow"});
            form.Form_Load();
            // Form_Load() returns while the slow page is still being read, so the form can be
            // tested in the middle of a scan.
            QVERIFY(form.Scanning());
            QVERIFY(button(form, "MBX2")->Disabled());
            // Return stands for OK, which is disabled until there is a picture, so the key must
            // not get round the button. Escape works at any time.
            form.Form_KeyDown(Qt::Key_Return, {});
            QVERIFY(!form.Closed());
            form.Form_KeyDown(Qt::Key_Escape, {});
            QVERIFY(form.Closed());
        }
        G_Conv_Path = "kept";
        Scan_Form form;
        // An empty name is the way out of the prompt: the form closes before it scans and does not
        // touch G_Conv_Path.
        Msg_Script::Queue({""});
        form.Form_Load();
        QVERIFY(form.Closed());
        QCOMPARE(G_Answer, QString());
        QCOMPARE(G_Conv_Path, QStringLiteral("kept"));
    }

    void an_existing_name()
    {
        Sane_Test_Config conf(1, k_colour_page);
        const QString path = pics + "S/old.jpg";
        // Not an image at all, so the old file can be told from a new scan by its bytes and by its
        // format.
        const QByteArray old_bytes = "the old picture";
        auto write_old = [&] {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(old_bytes);
        };
        write_old();

        // No: a new name is asked for.
        {
            Scan_Form form;
            // OLD is found to be old.jpg, as case does not count. "3" is No, "4" answers the
            // request for a new name, and "new" is then accepted.
            scan_as(form, {"OLD", "3", "4", "new"});
            QCOMPARE(Asked_Texts(), (QStringList{k_prompt, "File Name exists. Overwrite ?",
                                                 "Please Input a New Name", k_prompt}));
            QCOMPARE(form.Scan_Name(), QStringLiteral("new.jpg"));
            QCOMPARE(Msg_Script::Asked_List()[1].icon, 2);
        }
        // Neither Yes nor No: nothing is scanned and the form stays open.
        Msg_Script::Reset();
        {
            Scan_Form form;
            // "2" is neither Yes, "1", nor No, "3". The form gives the name up without scanning
            // but does not close.
            Msg_Script::Queue({"old", "2"});
            form.Form_Load();
            QVERIFY(!form.Closed());
            QVERIFY(!form.Scanning());
            QCOMPARE(form.Scan_Name(), QString());
        }
        // Yes: the old file stays until the new picture has arrived, whatever
        // the case of its name.
        Msg_Script::Reset();
        {
            Sane_Test_Config slow(1, k_slow_page);
            Scan_Form form;
            Msg_Script::Queue({"Old", "1"});
            form.Form_Load();
            QVERIFY(form.Scanning());
            // Yes alone must not remove anything: the old bytes are there while the scan runs.
            QCOMPARE(Read_All(path), old_bytes);
            // Cancelled while it comes: the old file and nothing else.
            QVERIFY(Wait_Until([&] { return form.findChild<QProgressBar *>()->value() > 0; }));
            click(form, "MBX4");
            QVERIFY(form.Closed());
            QCOMPARE(Read_All(path), old_bytes);
            // new.jpg comes from the first block. A partial picture or a second spelling such as
            // Old.jpg would show up as an extra entry.
            QCOMPARE(QDir(pics + "S").entryList(QDir::Files), QStringList({"new.jpg", "old.jpg"}));
        }
        Msg_Script::Reset();
        {
            Sane_Test_Config colour(1, k_colour_page);
            Scan_Form form;
            scan_as(form, {"old", "1"});
            QCOMPARE(form.Scan_Path(), path);
            // The old bytes were no JPEG, so this format proves that the file was replaced.
            QCOMPARE(format_of(path), QStringLiteral("jpeg"));
        }
    }

    void cancel_while_scanning_leaves_nothing_behind()
    {
        Sane_Test_Config conf(1, k_slow_page);
        Scan_Form form;
        Msg_Script::Queue({"gone"});
        form.Form_Load();
        form.show();
        // Waits until part of the page has come, so that there is something for the cancel to
        // clean up.
        QVERIFY(Wait_Until([&] { return form.findChild<QProgressBar *>()->value() > 0; }));
        QVERIFY(form.findChild<QProgressBar *>()->isVisible());
        click(form, "MBX4");
        QVERIFY(form.Closed());
        QVERIFY(!form.Scanning());
        QCOMPARE(G_Answer, QString());
        QCOMPARE(G_Conv_Path, QString());
        // Events still queued from the scan get their turn here; if one of them saved a picture
        // after the cancel, the checks below would find it.
        QCoreApplication::processEvents();
        QCOMPARE(QDir(pics + "S").entryList(QDir::Files), QStringList());
        QVERIFY(!QFile::exists(pics + "Temp.bmp"));
    }

    void with_no_scanner_the_form_says_so_and_closes()
    {
        // The backend is set up with no devices. The name is asked for first, so the user sees two
        // messages: the prompt and then the one about the scanner.
        Sane_Test_Config conf(0);
        Scan_Form form;
        Msg_Script::Queue({"stamp"});
        form.Form_Load();
        // The form has closed by the time Form_Load() returns, and so it must never have been
        // shown.
        QVERIFY(form.Closed());
        QVERIFY(!form.isVisible());
        QCOMPARE(G_Answer, QString());
        QCOMPARE(Asked_Texts().size(), 2);
        QVERIFY(Asked_Texts()[1].contains("No scanner"));
        QCOMPARE(QDir(pics + "S").entryList(QDir::Files), QStringList());
    }

    void a_device_failure_closes_the_form()
    {
        // The backend reports a jam on reading, after the scan has started. The failure therefore
        // comes after Form_Load() has returned and has to be waited for.
        Sane_Test_Config conf(1, {"read-status-code \"SANE_STATUS_JAMMED\""});
        Scan_Form form;
        Msg_Script::Queue({"jam"});
        form.Form_Load();
        form.show();
        QVERIFY(Wait_Until([&] { return form.Closed(); }));
        QCOMPARE(G_Answer, QString());
        QVERIFY(Asked_Texts().last().startsWith("The scanner stopped"));
        QCOMPARE(QDir(pics + "S").entryList(QDir::Files), QStringList());
    }

    void the_turns()
    {
        Sane_Test_Config conf(1, k_colour_page);
        Scan_Form form;
        scan_as(form, {"turn"});
        // Keeps its own value: later turns change the form's picture but not this copy.
        const QImage first = form.Working_Picture();

        // Four left turns, by button and by key, give the very pixels back.
        click(form, "ZelButton1_0");
        // A quarter turn swaps width and height, in memory and, at once, in the saved file.
        QCOMPARE(form.Working_Picture().size(), first.size().transposed());
        QCOMPARE(QImage(form.Scan_Path()).size(), first.size().transposed());
        QCOMPARE(format_of(form.Scan_Path()), QStringLiteral("jpeg"));
        QVERIFY(!same_pixels(form.Working_Picture(), first));
        click(form, "ZelButton1_0");
        // The third and fourth turns come by key, once sent to the form and once to a button, so
        // the shortcut must work wherever the focus is.
        QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
        QTest::keyClick(button(form, "MBX3"), Qt::Key_L, Qt::ControlModifier);
        // An exact match is possible because turns work on the picture in memory. Reading the JPEG
        // back for each turn would change pixels every time.
        QVERIFY(same_pixels(form.Working_Picture(), first));

        // Right undoes left; flip and mirror undo themselves.
        const struct {
            const char *name;
            const char *undo;
        } pairs[] = {{"ZelButton1_0", "ZelButton1_1"},
                     {"ZelButton1_2", "ZelButton1_2"},
                     {"ZelButton1_3", "ZelButton1_3"}};
        for (const auto &p : pairs) {
            click(form, p.name);
            // The picture must differ after the first click, or a button that did nothing would
            // pass the undo check.
            QVERIFY2(!same_pixels(form.Working_Picture(), first), p.name);
            click(form, p.undo);
            QVERIFY2(same_pixels(form.Working_Picture(), first), p.name);
        }
        // Mirror then flip is half a turn.
        QImage half;
        // The loop above ended with the picture as first scanned, so half a turn of that copy is
        // what the two keys must give.
        Flip_And_Mirror(first, half);
        QTest::keyClick(&form, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
        QVERIFY(same_pixels(form.Working_Picture(), half));
        QCOMPARE(format_of(form.Scan_Path()), QStringLiteral("jpeg"));
    }

    // A picture that cannot be written, scanned or turned, is named with the
    // system's reason; a turn that was not saved leaves the picture as it was.
    void a_picture_that_cannot_be_saved_says_why()
    {
        Sane_Test_Config conf(1, k_colour_page);
        // True when the last message has the expected opening line, names the file in the system's
        // own path style and ends with the reason given by the system.
        const auto told_why = [](const QString &start, const QString &path, const QString &reason) {
            const QStringList asked = Asked_Texts();
            return !asked.isEmpty() && asked.last().startsWith(start + "\r\n") &&
                   asked.last().contains(QDir::toNativeSeparators(path)) &&
                   asked.last().endsWith(": " + reason);
        };
        {
            Scan_Form form;
            scan_as(form, {"turn"});
            const QImage first = form.Working_Picture();
            // Locked only after the scan has been saved, so that the turn is the first write to
            // fail.
            Read_Only_Folder lock(pics + "S");
            if (!lock.ok())
                QSKIP("the folder cannot be made read-only here");
            Msg_Script::Reset();
            Msg_Script::Queue({"4"});
            click(form, "ZelButton1_0");
            QVERIFY2(told_why("The picture could not be saved:", form.Scan_Path(), lock.Reason()),
                     qPrintable(Asked_Texts().join(" | ")));
            // The turn has to be taken back in memory when it cannot be saved, or the form would
            // show something other than the file.
            QVERIFY(same_pixels(form.Working_Picture(), first));
        }
        Scan_Form form;
        // The lock of the block above ended with that block. This one is in place before the scan,
        // so the first save fails.
        Read_Only_Folder lock(pics + "S");
        Msg_Script::Reset();
        Msg_Script::Queue({"locked", "4"});
        form.Form_Load();
        form.show();
        // Scan_Path() stays empty when saving fails, so scan_as() would wait in vain. The second
        // message, after the name prompt, marks the end instead.
        QVERIFY(Wait_Until([] { return Msg_Script::Asked_List().size() == 2; }));
        QVERIFY2(told_why("The scanned picture could not be saved:", pics + "S/locked.jpg",
                          lock.Reason()),
                 qPrintable(Asked_Texts().join(" | ")));
        QVERIFY(form.Scan_Path().isEmpty());
    }

    void edit_then_refresh_takes_the_edited_picture()
    {
        Sane_Test_Config conf(1, k_colour_page);
        Scan_Form form;
        scan_as(form, {"edit"});
        // Clears the name prompt from the record, so the list below holds only what Edit asked.
        Msg_Script::Reset();
        Msg_Script::Queue({"4"});
        click(form, "MBX1");
        QCOMPARE(Asked_Texts(),
                 QStringList{"No Drawing program specified, please use the Set Up to specify"});
        QCOMPARE(button(form, "MBX1")->Text(), QStringLiteral("Edit"));

        // A program that ends at once and changes nothing; the test itself then saves the edited
        // picture. The blanks around the path have to be trimmed. Unlike in the picture chooser,
        // one click on "Edit" starts the program.
        G_Draw_Prog = "  /bin/true  ";
        click(form, "MBX1");
        QCOMPARE(button(form, "MBX1")->Text(), QStringLiteral("Refresh"));
        // What the drawing program saves: a small picture, as a PNG under the name.
        QImage edited(30, 10, QImage::Format_RGB32);
        edited.fill(Qt::red);
        edited.setPixel(0, 0, qRgb(0, 0, 255));
        // PNG keeps every pixel, so an exact comparison is possible after the refresh. As the name
        // still ends in .jpg, the form has to read the file by its content.
        QVERIFY(edited.save(form.Scan_Path(), "PNG"));
        QTest::keyClick(&form, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(button(form, "MBX1")->Text(), QStringLiteral("&Edit"));
        QVERIFY(same_pixels(form.Working_Picture(), edited));
        QCOMPARE(form.findChild<ZELZoom *>(QStringLiteral("My_Zoom1"))->Piccy().size(),
                 QSize(30, 10));
        {
            click(form, "ZelButton1_1");
            QCOMPARE(form.Working_Picture().size(), QSize(10, 30));
            // The single blue pixel shows the direction of the turn. Turning 30 by 10 to the right
            // gives 10 by 30, and the top left corner (0, 0) moves to the top right, (9, 0).
            QCOMPARE(form.Working_Picture().pixel(9, 0), qRgb(0, 0, 255));
        }

        G_Draw_Prog = "/no/such/drawing-program";
        Msg_Script::Reset();
        Msg_Script::Queue({"4"});
        click(form, "MBX1");
        QCOMPARE(Asked_Texts().size(), 1);
        // The program could not be started, so there is nothing to refresh and the button stays
        // ready for another try.
        QCOMPARE(button(form, "MBX1")->Text(), QStringLiteral("&Edit"));
    }

    // F1 opens help topic 4 and F4 page 40 of the key list, over the form.
    void help_and_key_list()
    {
        Sane_Test_Config conf(1, k_colour_page);
        Scan_Form form;
        scan_as(form, {"keys"});
        QStringList opened;
        // Both handlers note the global that tells the window what to open, and check that the
        // form is passed as owner. They refer to local variables, so they must not be called after
        // this test ends.
        G_Handovers.help = ([&](QWidget *owner) {
            opened << QStringLiteral("help %1").arg(G_Help_Topic);
            QCOMPARE(owner, &form);
        });
        G_Handovers.keys = ([&](QWidget *owner) {
            opened << QStringLiteral("keys %1").arg(G_Keys_Page);
            QCOMPARE(owner, &form);
        });
        // Sent to a button, since the form has to answer these keys whichever control has the
        // focus.
        QTest::keyClick(button(form, "MBX3"), Qt::Key_F1);
        QTest::keyClick(button(form, "MBX3"), Qt::Key_F4);
        QCOMPARE(opened, (QStringList{"help 4", "keys 40"}));
        QVERIFY(!form.Closed());
    }

    void scanning_again_and_the_contacts_folder()
    {
        {
            Sane_Test_Config conf(1, k_colour_page);
            Scan_Form form;
            scan_as(form, {"one"});
            Msg_Script::Queue({"two"});
            QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
            // The path of the first scan is still set, so waiting for any path would end at once;
            // the test waits for the new name.
            QVERIFY(Wait_Until([&] { return form.Scan_Path().endsWith("two.jpg"); }));
            QCOMPARE(QDir(pics + "S").entryList(QDir::Files), QStringList({"one.jpg", "two.jpg"}));
            QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
            QCOMPARE(G_Answer, QStringLiteral("two.jpg"));
            QCOMPARE(G_Conv_Path, pics + "S/two.jpg");
        }
        // With G_Folder on the contacts folder, both the JPEG and Temp.bmp go there and not below
        // G_Pic_Dir.
        G_Folder = G_People_Dir;
        Sane_Test_Config conf(1, k_colour_page);
        Scan_Form form;
        scan_as(form, {"face"});
        QCOMPARE(form.Scan_Path(), people + "face.jpg");
        QVERIFY(QFile::exists(people + "Temp.bmp"));
        // Leaving after a finished scan returns nothing but does not delete the picture already
        // saved.
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(form.Closed());
        QCOMPARE(G_Answer, QString());
        // G_Conv_Path held the path of two.jpg from the block above, so its being empty shows that
        // this form cleared it.
        QCOMPARE(G_Conv_Path, QString());
        QVERIFY(QFile::exists(people + "face.jpg"));
    }

private:
    // A file that is missing or cannot be opened gives empty bytes, which never equal the old
    // picture's, so a lost file fails the comparison.
    static QByteArray Read_All(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Mirroring on both axes is the same as half a turn. The result is put back into the format of
    // the input.
    static void Flip_And_Mirror(const QImage &in, QImage &out)
    {
        out = in.mirrored(true, true).convertToFormat(in.format());
    }
};

TAVRO_TEST_MAIN(Tst_Scan_Form)
#include "tst_scan_form.moc"
