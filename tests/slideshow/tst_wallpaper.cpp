/*
 * Exercises setting a picture as the desktop wallpaper at two levels: setDesktopWallpaper called
 * directly, and Convert::ToWallPaper with its question, its conversion to a BMP file and its
 * closing message. Commands pass through G_Stand_Ins.wallpaper_runner, so a test fills answers
 * before the call and reads ran after it. The globals, a temporary folder tree, one record and the
 * desktop variables are rebuilt by init before each test function and each data row, so tests may
 * change them freely. Within one test nothing is rebuilt: a step that counts commands has to clear
 * ran first if earlier steps ran some.
 */
#include "dressing/messages.h"
#include "store/state/stand_ins.h"
#include "platform/desktop_wallpaper.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "slideshow/convert.h"
#include "store/item_rec.h"
#include "test_env.h"

#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>

// The desktop's settings tools are never run: a fake runner records each
// command and answers with a scripted exit code and output.
class Tst_Wallpaper : public QObject {
    Q_OBJECT

    QList<WallpaperCommand> ran;
    // The key is the program alone, so all calls of one program within a test share one outcome. A
    // test that needs a single gsettings call to fail has to install its own runner, as
    // failing_commands does.
    QMap<QString, CommandOutcome> answers; // by program; exit 0 when absent
    std::unique_ptr<QTemporaryDir> dir;

    // The lambda captures this, so the runner is valid only while the test object lives.
    void use_fake_runner()
    {
        G_Stand_Ins.wallpaper_runner = ([this](const WallpaperCommand &c) {
            ran.append(c);
            return answers.value(c.program, CommandOutcome{0, {}});
        });
    }

    // A file that cannot be opened gives an empty array, which differs from the 20-byte digest of
    // any readable file, even an empty one. A file deleted between two calls therefore shows up as
    // a mismatch.
    static QByteArray hash_of(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly)
                   ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1)
                   : QByteArray();
    }

private slots:
    void init()
    {
        Reset_Globals();
        ran.clear();
        answers.clear();
        use_fake_runner();
        dir = std::make_unique<QTemporaryDir>();
        // The space in the folder name is deliberate test data: it has to come out as %20 in the
        // URI that to_wallpaper_answers compares.
        G_Data_Dir = dir->path() + "/data dir/";
        G_Pic_Dir = dir->path() + "/pics/";
        QDir().mkpath(G_Data_Dir);
        QDir().mkpath(G_Pic_Dir + "S");
        // The kind names the picture subfolder, so it must match the "S" folder made above or the
        // record's picture is not found.
        G_Kind = "S";
        // 40 by 30 is the size to_wallpaper_answers expects to read back from the converted file.
        QImage pic(40, 30, QImage::Format_RGB32);
        pic.fill(Qt::darkGreen);
        QVERIFY(pic.save(G_Pic_Dir + "S/rose garden.jpg"));
        Item_Rec rec;
        rec.Main_Pic() = "rose garden.jpg";
        G_Records = {rec};
        G_Cur_Rec = 0;
        qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
        // Unset so that a value inherited from the machine running the tests can play no part in
        // detecting the desktop; the LXQt refusal depends on no other desktop being found.
        qunsetenv("DESKTOP_SESSION");
    }

    void desktop_names_data()
    {
        QTest::addColumn<QString>("names");
        QTest::addColumn<int>("kind");
        QTest::newRow("gnome") << "GNOME" << int(DesktopKind::Gnome);
        // Two names joined by a colon, the list form of XDG_CURRENT_DESKTOP, give the same kind as
        // the single name.
        QTest::newRow("ubuntu") << "ubuntu:GNOME" << int(DesktopKind::Gnome);
        QTest::newRow("kde") << "KDE" << int(DesktopKind::Kde);
        QTest::newRow("xfce") << "XFCE" << int(DesktopKind::Xfce);
        // Lower case has to match as well as the upper-case XFCE above.
        QTest::newRow("session name") << "xfce" << int(DesktopKind::Xfce);
        QTest::newRow("unknown") << "LXQt" << int(DesktopKind::None);
        QTest::newRow("empty") << "" << int(DesktopKind::None);
    }
    void desktop_names()
    {
        QFETCH(QString, names);
        QFETCH(int, kind);
        QCOMPARE(int(desktopFromName(names)), kind);
    }

    // Every desktop and layout: the exact commands, the file passed whole as
    // one argument however odd its name.
    void commands_per_desktop_and_layout_data()
    {
        QTest::addColumn<int>("desktop");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("word"); // GNOME option, KDE FillMode, XFCE style
        QTest::newRow("gnome tiled")
            << int(DesktopKind::Gnome) << int(WallpaperLayout::Tiled) << "wallpaper";
        QTest::newRow("gnome stretched")
            << int(DesktopKind::Gnome) << int(WallpaperLayout::Stretched) << "stretched";
        QTest::newRow("gnome centered")
            << int(DesktopKind::Gnome) << int(WallpaperLayout::Centered) << "centered";
        // The numbers are each desktop's own: 3 means tiled for KDE but stretched for XFCE, so one
        // table cannot serve both.
        QTest::newRow("kde tiled") << int(DesktopKind::Kde) << int(WallpaperLayout::Tiled) << "3";
        QTest::newRow("kde stretched")
            << int(DesktopKind::Kde) << int(WallpaperLayout::Stretched) << "0";
        QTest::newRow("kde centered")
            << int(DesktopKind::Kde) << int(WallpaperLayout::Centered) << "6";
        QTest::newRow("xfce tiled") << int(DesktopKind::Xfce) << int(WallpaperLayout::Tiled) << "2";
        QTest::newRow("xfce stretched")
            << int(DesktopKind::Xfce) << int(WallpaperLayout::Stretched) << "3";
        QTest::newRow("xfce centered")
            << int(DesktopKind::Xfce) << int(WallpaperLayout::Centered) << "1";
    }
    void commands_per_desktop_and_layout()
    {
        QFETCH(int, desktop);
        QFETCH(int, layout);
        QFETCH(QString, word);
        // Spaces, both kinds of quote, a dollar sign and a semicolon would each be split or
        // expanded by a shell. The test creates no such file and still expects success.
        const QString file = "/home/a b/it's \"my\" $HOME;rm.bmp";
        // In the URI the spaces become %20 and the double quotes %22, while the apostrophe, dollar
        // sign and semicolon stay as they are.
        const QString uri = "file:///home/a%20b/it's%20%22my%22%20$HOME;rm.bmp";
        // HDMI-1 is listed with two properties but must be set only once, and eDP-1 is listed
        // without image-style yet must still get one. The /general line is no backdrop and must
        // lead to no command.
        answers["xfconf-query"] = {0, "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\n"
                                      "/backdrop/screen0/monitorHDMI-1/workspace0/image-style\n"
                                      "/backdrop/screen0/monitoreDP-1/workspace0/last-image\n"
                                      "/general/saveState\n"};
        QString error;
        QVERIFY(setDesktopWallpaper(DesktopKind(desktop), file, WallpaperLayout(layout), &error,
                                    G_Stand_Ins.wallpaper_runner));
        const QString bg = "org.gnome.desktop.background";
        const QString x1 = "/backdrop/screen0/monitorHDMI-1/workspace0/";
        const QString x2 = "/backdrop/screen0/monitoreDP-1/workspace0/";
        const QStringList xc = {"-c", "xfce4-desktop"};
        switch (DesktopKind(desktop)) {
        case DesktopKind::Gnome:
            // The list comparison fixes the order too: layout option first, then the picture. The
            // trailing true marks the dark-key command as the optional one whose failure is
            // tolerated.
            QCOMPARE(ran, (QList<WallpaperCommand>{
                              {"gsettings", {"set", bg, "picture-options", word}},
                              {"gsettings", {"set", bg, "picture-uri", uri}},
                              {"gsettings", {"set", bg, "picture-uri-dark", uri}, true}}));
            break;
        case DesktopKind::Kde: {
            QCOMPARE(ran.size(), 1);
            const QStringList args = ran[0].arguments;
            QCOMPARE(ran[0].program, "dbus-send");
            QCOMPARE(args.mid(0, 6),
                     (QStringList{"--session", "--dest=org.kde.plasmashell", "--type=method_call",
                                  "--print-reply", "/PlasmaShell",
                                  "org.kde.PlasmaShell.evaluateScript"}));
            QCOMPARE(args.size(), 7);
            // dbus-send wants a type before the value. These are the seven characters that mid(7)
            // cuts off to leave the bare script.
            QVERIFY(args[6].startsWith("string:"));
            // The URL sits in the script only as a JSON string literal.
            const QString script = args[6].mid(7);
            const QString literal =
                QString::fromUtf8(QJsonDocument(QJsonArray{uri}).toJson(QJsonDocument::Compact));
            QVERIFY2(script.startsWith("var url = " + literal + "[0];"), qPrintable(script));
            QVERIFY(script.contains("d.writeConfig('FillMode', " + word + ");"));
            QVERIFY(script.contains("d.writeConfig('Image', url);"));
            break;
        }
        case DesktopKind::Xfce:
            // XFCE gets the plain path, not the URI. The -n option creates a property that does
            // not exist yet, and creating one needs the type given with -t. Each monitor gets its
            // style before its image.
            QCOMPARE(ran, (QList<WallpaperCommand>{
                              {"xfconf-query", xc + QStringList{"-l"}},
                              {"xfconf-query", xc + QStringList{"-p", x1 + "image-style", "-n",
                                                                "-t", "int", "-s", word}},
                              {"xfconf-query", xc + QStringList{"-p", x1 + "last-image", "-n", "-t",
                                                                "string", "-s", file}},
                              {"xfconf-query", xc + QStringList{"-p", x2 + "image-style", "-n",
                                                                "-t", "int", "-s", word}},
                              {"xfconf-query", xc + QStringList{"-p", x2 + "last-image", "-n", "-t",
                                                                "string", "-s", file}}}));
            break;
        // No row uses None; this catches one added by mistake, which would otherwise pass with
        // nothing compared.
        case DesktopKind::None:
            QFAIL("no desktop in the table");
        }
    }

    void failing_commands()
    {
        QString error;
        // A required step failing fails the whole; the optional dark key may fail.
        answers["gsettings"] = {1, {}};
        QVERIFY(!setDesktopWallpaper(DesktopKind::Gnome, "/w.bmp", WallpaperLayout::Tiled, &error,
                                     G_Stand_Ins.wallpaper_runner));
        // The first of the three GNOME commands already failed, so the other two must not be
        // tried.
        QCOMPARE(ran.size(), 1);
        QVERIFY(error.contains("gsettings"));
        // Only the arguments tell the dark key from the other two gsettings calls, so this runner
        // looks at them instead of at answers.
        G_Stand_Ins.wallpaper_runner = ([this](const WallpaperCommand &c) {
            ran.append(c);
            return CommandOutcome{c.arguments.contains("picture-uri-dark") ? 1 : 0, {}};
        });
        QVERIFY(setDesktopWallpaper(DesktopKind::Gnome, "/w.bmp", WallpaperLayout::Tiled, &error,
                                    G_Stand_Ins.wallpaper_runner));
        use_fake_runner();
        // Plasma not running, an XFCE session with no backdrop, no desktop at all.
        answers["dbus-send"] = {-1, {}};
        QVERIFY(!setDesktopWallpaper(DesktopKind::Kde, "/w.bmp", WallpaperLayout::Tiled, &error,
                                     G_Stand_Ins.wallpaper_runner));
        answers["xfconf-query"] = {0, "/general/saveState\n"};
        // ran still holds the gsettings and dbus-send commands from above, which would spoil the
        // count below.
        ran.clear();
        QVERIFY(!setDesktopWallpaper(DesktopKind::Xfce, "/w.bmp", WallpaperLayout::Tiled, &error,
                                     G_Stand_Ins.wallpaper_runner));
        // The one command is the -l listing: with no backdrop in its output there is nothing to
        // write to.
        QCOMPARE(ran.size(), 1);
        QVERIFY(!setDesktopWallpaper(DesktopKind::None, "/w.bmp", WallpaperLayout::Tiled, &error,
                                     G_Stand_Ins.wallpaper_runner));
        QVERIFY(!error.isEmpty());
    }

    // The whole command: question, conversion into the data folder, the desktop
    // told, the message; the picture itself untouched.
    void to_wallpaper_answers_data()
    {
        // The answers are button numbers: 1 is yes, 3 is no, 2 is cancel and 0 is a box closed
        // without a choice. The last two must stay apart, because cancel here means centring the
        // picture and not giving up.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("option"); // "" = nothing may change
        QTest::addColumn<QString>("word");
        QTest::newRow("yes tiles") << "1"
                                   << "wallpaper"
                                   << "Tiled";
        QTest::newRow("no stretches") << "3"
                                      << "stretched"
                                      << "Stretched";
        QTest::newRow("cancel centres") << "2"
                                        << "centered"
                                        << "Centered";
        QTest::newRow("box closed") << "0"
                                    << ""
                                    << "";
    }
    void to_wallpaper_answers()
    {
        QFETCH(QString, answer);
        QFETCH(QString, option);
        QFETCH(QString, word);
        const QString picture = G_Pic_Dir + "S/rose garden.jpg";
        const QByteArray before = hash_of(picture);
        // The 4 answers the closing message, which the closed-box row never reaches.
        Msg_Script::Queue({answer, "4"});
        // Index 8 selects the record's Main_Pic; other_slot_and_kind uses 20 for its Back_Pic.
        Convert::ToWallPaper(nullptr, 8);
        const auto asked = Msg_Script::Asked_List();
        QCOMPARE(asked[0].text,
                 "Select YES to Tile, No to Stretch, and CANCEL to Center the Picture");
        QCOMPARE(asked[0].icon, 2);
        QCOMPARE(asked[0].layout, 4);
        const QString wallpaper = G_Data_Dir + "wallpaper.bmp";
        QCOMPARE(Convert::Wallpaper_File(), wallpaper);
        QCOMPARE(hash_of(picture), before);
        // The question comes before any work, so closing it leaves no second message, no command
        // and no converted file.
        if (option.isEmpty()) {
            QCOMPARE(asked.size(), 1);
            QVERIFY(ran.isEmpty());
            QVERIFY(!QFile::exists(wallpaper));
            return;
        }
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[1].text, "< " + wallpaper + " >\r\nnow set as " + word + " Wallpaper");
        QCOMPARE(asked[1].icon, 3);
        QCOMPARE(asked[1].layout, 1);
        QImageReader reader(wallpaper);
        // The source is a JPEG, so this shows that the picture was really converted and not just
        // copied under a .bmp name.
        QCOMPARE(reader.format(), QByteArray("bmp"));
        QCOMPARE(reader.read().size(), QSize(40, 30));
        // init set the desktop to GNOME, so these are its three commands: the layout option, the
        // URI and the dark URI.
        QCOMPARE(ran.size(), 3);
        QCOMPARE(ran[0].arguments.last(), option);
        QCOMPARE(ran[1].arguments.last(),
                 QUrl::fromLocalFile(wallpaper).toString(QUrl::FullyEncoded));
    }

    // Each refusal: its message, no question where none belongs, the desktop
    // and the old wallpaper file untouched.
    void refusals()
    {
        const QString wallpaper = G_Data_Dir + "wallpaper.bmp";
        QFile old(wallpaper);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // These bytes are no BMP, so any conversion that reached the file would change its hash.
        old.write("old wallpaper");
        old.close();
        const QByteArray old_hash = hash_of(wallpaper);
        // Clears the message script and ran first, so that each refusal is counted from zero, then
        // returns the boxes shown during that one call.
        auto run = [&](const QStringList &script, int index = 8) {
            Msg_Script::Reset();
            ran.clear();
            Msg_Script::Queue(script);
            Convert::ToWallPaper(nullptr, index);
            return Msg_Script::Asked_List();
        };

        G_Records[0].Main_Pic() = "a.b";
        auto asked = run({"4"});
        // A single box means the refusal itself was shown and the tile question was never asked.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].text, "Cannot set as wallpaper - no picture loaded");
        QCOMPARE(asked[0].icon, 0);
        QCOMPARE(asked[0].layout, 1);

        asked = run({"4"}, 51);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].icon, 0);
        // G_Records holds one record, so 5 is past its end and must end in the refusal message.
        G_Cur_Rec = 5;
        asked = run({"4"});
        QCOMPARE(asked.size(), 1);
        G_Cur_Rec = 0;

        G_Records[0].Main_Pic() = "rose garden.jpg";
        // The picture is valid again by now, so the unknown desktop is the only reason left to
        // refuse, and it is reported before the layout question.
        qputenv("XDG_CURRENT_DESKTOP", "LXQt");
        asked = run({"4"});
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked[0].text.startsWith(
            "Cannot set as wallpaper - this desktop offers no way to set it\r\n"));
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");

        // Not a picture: the reader's complaint, and nothing set.
        QFile bad(G_Pic_Dir + "S/broken.jpg");
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture at all");
        bad.close();
        G_Records[0].Main_Pic() = "broken.jpg";
        asked = run({"1", "4"});
        // Unlike the cases above, a file that cannot be decoded is noticed only after the
        // question: box one is the question, box two the complaint.
        QCOMPARE(asked.size(), 2);
        QVERIFY2(asked[1].text.startsWith("Cannot read the picture " + G_Pic_Dir + "S/broken.jpg"),
                 qPrintable(asked[1].text));
        QVERIFY(ran.isEmpty());
        // The picture has to be read before the target is opened for writing, or the old wallpaper
        // would be lost here.
        QCOMPARE(hash_of(wallpaper), old_hash);

        // The desktop refusing the file.
        G_Records[0].Main_Pic() = "rose garden.jpg";
        // The conversion succeeds this time; the first gsettings command then fails, and the
        // message names the wallpaper file instead of the picture.
        answers["gsettings"] = {1, {}};
        asked = run({"3", "4"});
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[1].text, "Error - " + wallpaper + " could not be set as wallpaper");
        QCOMPARE(asked[1].icon, 0);
    }

    // The reverse picture of a coin, named with a capital extension.
    void other_slot_and_kind()
    {
        QDir().mkpath(G_Pic_Dir + "C");
        // 12 by 7 differs from the 40 by 30 of the main picture, which the record still names, so
        // the size checked below proves which slot was used.
        QImage pic(12, 7, QImage::Format_RGB32);
        pic.fill(Qt::yellow);
        QVERIFY(pic.save(G_Pic_Dir + "C/back.BMP", "BMP"));
        G_Kind = "C";
        G_Records[0].Back_Pic() = "back.BMP";
        Msg_Script::Queue({"1", "4"});
        Convert::ToWallPaper(nullptr, 20);
        QCOMPARE(Msg_Script::Asked_List().size(), 2);
        QCOMPARE(QImage(G_Data_Dir + "wallpaper.bmp").size(), QSize(12, 7));
        // The source is already a BMP, but it must still be copied into the data folder and not
        // moved there.
        QVERIFY(QFile::exists(G_Pic_Dir + "C/back.BMP"));
    }
};

// The class has Q_OBJECT inside a .cpp file, so its moc output must be included here, after the
// class definition.
TAVRO_TEST_MAIN(Tst_Wallpaper)
#include "tst_wallpaper.moc"
