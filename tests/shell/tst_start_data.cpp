/*
 * Runs the start of the program against a settings store and folders laid out for each case, then
 * checks the globals, the stored keys, the folders on the disk and the messages shown. Some tests
 * call Get_StartData, which reads the settings, fills in defaults and makes folders; those about
 * folders that are missing or cannot be made go on to Start_Up, which also tells the user and may
 * end the start. Such a test makes a plain first start to have the defaults stored, changes a
 * setting, calls Reset_Globals so that nothing is left over in memory, and starts again. Answers
 * to messages come from the Msg_Script queue and chosen folders from a Picker, so both are set
 * before Start_Up; the texts asked are fetched before Msg_Script::Reset.
 */
#include "platform/settings.h"
#include "platform/files.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "shell/start_data.h"
#include "shell/start_up.h"
#include "dressing/messages.h"
#include "store/state/handovers.h"
#include "test_files.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Both clear_store and stored go by this list. A section used by the program but left out here
// would carry its keys from one test into the next, and would not show when the whole store is
// compared.
const QStringList k_sections = {"init", "Font", "pic", "Sound", "Start"};

// Takes the keys out one at a time, section by section; a section without keys is passed over.
void clear_store()
{
    for (const QString &section : k_sections)
        for (const QString &key : settings::keys(section))
            settings::remove(section, key);
}

// Every stored key as "section/key=value", in a stable order.
QStringList stored()
{
    QStringList all;
    for (const QString &section : k_sections)
        for (const QString &key : settings::keys(section))
            all << section + "/" + key + "=" + settings::value(section, key);
    // The sort is case-sensitive, so "init/Align" comes before "init/adr". A list to be compared
    // with this one has to be sorted the same way, as the first-start test does with its expected
    // keys.
    all.sort();
    return all;
}

// A file that cannot be opened gives the same empty array as an empty file. A caller that compares
// two readings should first check that the earlier one is not empty, or two failed readings would
// pass as equal.
QByteArray file_bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A folder below the home that cannot be made, and what stands in its way:
// "file" puts a file where a folder above it should be, "link" a link to a
// disk that is away (its mount point gone, so it cannot be made again).
QString unmakeable(const QString &how, const QString &name, QString *blocker)
{
    // The result ends in "/" and is empty if the obstacle could not be put up; blocker is written
    // just on success. With "file" and "data" it returns afile/data/ below the home, and blocker
    // holds the words the message is expected to give as the reason. The callers remove afile and
    // away when they are done.
    const QString home = QDir::homePath() + "/";
    if (how == "file") {
        QFile file(home + "afile");
        // Opening for writing creates the file or empties one left by a test that stopped early,
        // so no removal is needed first, unlike the link below.
        if (!file.open(QIODevice::WriteOnly))
            return {};
        *blocker = home + "afile is a file, not a folder";
        return home + "afile/" + name + "/";
    }
    // QFile::link does not replace an existing name, so a link left behind would make it fail.
    // Removing a link takes away the link itself, not what it points to.
    QFile::remove(home + "away");
    if (!QFile::link(home + "gone/mount", home + "away"))
        return {};
    *blocker = home + "away is a link to " + home + "gone/mount, which is not there";
    return home + "away/" + name + "/";
}

// The folders the picker answers, in turn, below the home ("" for none
// chosen); how often it was opened, and where.
struct Picker {
    QStringList answers;
    // Also the index into answers: it is raised before the answer is looked up, so opening number
    // 1 reads entry 0.
    int opened = 0;
    // Holds the place of the latest opening; an earlier one is overwritten.
    QString opened_at;
    void install()
    {
        // The handler keeps a pointer to this Picker, so the object must stay in place and alive
        // until the start it serves has returned. The tests install it after Reset_Globals and
        // before Start_Up.
        G_Handovers.folder_picker = [this](QWidget *) {
            ++opened;
            opened_at = G_Folder;
            // QStringList::value gives an empty string beyond the end, so an opening more than the
            // test planned counts as no folder chosen instead of reading out of range. With
            // {"held", "chosen"} the second opening answers "chosen".
            const QString answer = answers.value(opened - 1);
            // The choice goes back through G_Answer, without a closing "/"; the tests expect the
            // start to add one before it stores the folder. An empty G_Answer means that none was
            // chosen.
            G_Answer = answer.isEmpty() ? QString() : QDir::homePath() + "/" + answer;
        };
    }
};

} // namespace

class Tst_Start_Data : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each row of a data-driven one,
    // so rows do not see each other's settings.
    void init()
    {
        clear_store();
        // Clears just the program folder. Folders that tests make elsewhere below the home, such
        // as usb or chosen, stay, so those tests remove them themselves before or after use.
        QDir(Program_Folder()).removeRecursively();
        Reset_Globals();
        // Emptied so that a value found here afterwards was put there by the start under test.
        G_App_Dir.clear();
    }

    // Compares the whole store instead of looking up single keys, so a key written beyond the
    // expected ones fails the test just as a missing one does.
    void first_start_writes_exactly_the_replaced_keys_and_makes_the_folders()
    {
        Get_StartData();

        const QString p = Program_Folder();
        QCOMPARE(G_App_Dir, p);
        QVERIFY(!p.endsWith('/'));
        // adr and dbase both name the data folder after a first start. The tests of folders that
        // cannot be made rely on this when they check that the setting not under test still names
        // data/.
        QStringList expected = {
            "init/adr=" + p + "/data/",
            "init/back=" + p + "/back/",
            "init/dbase=" + p + "/data/",
            "init/peoplepics=" + p + "/people/",
            "init/picdir=" + p + "/pics/",
            "init/Align=2",
            "init/title=0",
            "init/button=23",
            "init/schema=19",
            "init/gpics1=4",
            "init/boxT=3",
            "init/dframe=3",
            "init/diabk=25",
        };
        expected.sort();
        QCOMPARE(stored().join('\n'), expected.join('\n'));

        const QStringList folders = {"data", "data/Sound", "pics", "people", "back"};
        for (const QString &f : folders)
            QVERIFY2(QFileInfo(p + "/" + f).isDir(), qPrintable(f));
        // The one-letter kind folders are made because pics itself was missing; folder_settings
        // and the test of an existing picture folder cover the cases where they are not.
        QStringList kinds = QDir(p + "/pics").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        kinds.sort();
        QStringList expected_kinds = {"A", "B", "C", "E", "K", "M", "MY", "N", "P", "R", "S", "V"};
        QCOMPARE(kinds, expected_kinds);

        // These folders end in "/", so a file name can be added directly, while G_App_Dir has
        // none. Mixing the two up gives a doubled or a missing separator.
        QCOMPARE(G_Data_Dir, p + "/data/");
        QCOMPARE(G_Adr_Dir, p + "/data/");
        QCOMPARE(G_Pic_Dir, p + "/pics/");
        QCOMPARE(G_People_Dir, p + "/people/");
        QCOMPARE(G_Back_Dir, p + "/back/");
        QCOMPARE(G_Kind, QString("MAIN"));
        QCOMPARE(G_Prog_Name, QString("Tavro"));
        QCOMPARE(G_Align, 2);
        QCOMPARE(G_Schema, 19);
        QCOMPARE(G_Pic_Frame, 4);
        QCOMPARE(G_Box_Type, 3);
        QCOMPARE(G_Back_Design, 25);
        // From here on the report, label and sound values have no key in the expected list above:
        // a first start sets them in the globals without storing them.
        QCOMPARE(G_Alt_Back, quint32(0xF0F0F0));
        QCOMPARE(G_Report_Col, quint32(0xFF));
        QCOMPARE(G_Report_Font, QString("Times New Roman"));
        QCOMPARE(G_Report_Size, 28);
        QVERIFY(G_Report_Bold);
        QCOMPARE(G_Label_Font, QString("Verdana"));
        QVERIFY(!G_Use_Pass);
        QVERIFY(G_Win_Dir.endsWith('/'));
        QCOMPARE(G_Alert_Sound, G_Win_Dir + "freedesktop/stereo/bell.oga");
    }

    void second_start_reads_back_and_writes_nothing_new()
    {
        Get_StartData();
        // Zero is a valid value and must not be taken for a missing one, which would bring back
        // the default 2.
        settings::setValue("init", "Align", "0"); // left
        settings::setValue("init", "boxT", "7");
        settings::setValue("Font", "LabelSize", "12");
        // Taken after the three changes and before the second start, so any difference later is
        // something that start wrote.
        const QStringList before = stored();
        // Without this the checks could pass on values left in memory by the first start.
        Reset_Globals();

        Get_StartData();

        QCOMPARE(stored(), before);
        QCOMPARE(G_Align, 0);
        QCOMPARE(G_Box_Type, 7); // read as "BoxT"
        QCOMPARE(G_Label_Size, 12);
        QCOMPARE(G_Schema, 19);
    }

    // Each row stores at most one key and leaves the others missing. expected is the value in the
    // global and after the text in the store; they part where a readable text is kept as written
    // but converted on reading. A value out of range or unreadable is replaced by the default in
    // both places: Align "5" gives 2 and stores "2".
    void look_rules_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // "" = missing
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("after"); // stored afterwards
        QTest::newRow("Align missing") << "Align"
                                       << "" << 2 << "2";
        QTest::newRow("Align 5") << "Align"
                                 << "5" << 2 << "2";
        QTest::newRow("Align 0 kept") << "Align"
                                      << "0" << 0 << "0";
        QTest::newRow("Align 1 kept") << "Align"
                                      << "1" << 1 << "1";
        QTest::newRow("Align 3") << "Align"
                                 << "3" << 2 << "2";
        QTest::newRow("Align unreadable") << "Align"
                                          << "left" << 2 << "2";
        QTest::newRow("title 0 kept") << "title"
                                      << "0" << 0 << "0";
        QTest::newRow("title 50") << "title"
                                  << "50" << 0 << "0";
        QTest::newRow("title 7") << "title"
                                 << "7" << 7 << "7";
        // Whether zero is allowed depends on the key: here and for dframe it falls back to the
        // default, while Align, title and BoxT keep it.
        QTest::newRow("button 0") << "button"
                                  << "0" << 23 << "23";
        QTest::newRow("button 50") << "button"
                                   << "50" << 23 << "23";
        QTest::newRow("button 5") << "button"
                                  << "5" << 5 << "5";
        QTest::newRow("schema -1") << "schema"
                                   << "-1" << 19 << "19";
        QTest::newRow("schema 24") << "schema"
                                   << "24" << 24 << "24";
        QTest::newRow("gpics1 50") << "gpics1"
                                   << "50" << 4 << "4";
        // The defaults are written under "gpics1", so this row shows that another spelling is
        // found and kept, and that no second key is added beside it.
        QTest::newRow("GPics1 spelled 12") << "GPics1"
                                           << "12" << 12 << "12";
        QTest::newRow("BoxT 20") << "BoxT"
                                 << "20" << 3 << "3";
        QTest::newRow("BoxT 0 kept") << "BoxT"
                                     << "0" << 0 << "0";
        QTest::newRow("dframe 0") << "dframe"
                                  << "0" << 3 << "3";
        QTest::newRow("diabk 50") << "diabk"
                                  << "50" << 25 << "25";
        // A half goes to the even neighbour: 2.5 becomes 2, where rounding halves up would give 3.
        // The value is in range, so the store keeps the text "2.5".
        QTest::newRow("diabk 2.5 rounds to even") << "diabk"
                                                  << "2.5" << 2 << "2.5";
        // "&H" marks hexadecimal, so &H10 is 1 * 16 + 0 = 16. It is accepted, and the store keeps
        // it as written.
        QTest::newRow("button hexadecimal") << "button"
                                            << "&H10" << 16 << "&H10";
    }

    void look_rules()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, expected);
        QFETCH(QString, after);
        // An empty value leaves the key out of the store altogether, which is a different case
        // from storing an empty text.
        if (!value.isEmpty())
            settings::setValue("init", key, value);

        Get_StartData();

        const QString k = key.toLower();
        // The last branch takes whatever is not named before it, which for the present rows is
        // diabk. A row for a new key needs a branch of its own, or it would be compared with
        // G_Dia_Back.
        const int got = k == "align"    ? G_Align
                        : k == "title"  ? G_Title_Style
                        : k == "button" ? G_Button_Style
                        : k == "schema" ? G_Schema
                        : k == "gpics1" ? G_Pic_Frame
                        : k == "boxt"   ? G_Box_Type
                        : k == "dframe" ? G_Dia_Frame
                                        : G_Dia_Back;
        QCOMPARE(got, expected);
        QCOMPARE(settings::value("init", key), after);
        // One key, however it is spelled: no second spelling was added.
        int spellings = 0;
        // Each comparison adds 1 or 0. For the row "GPics1" the sum would be 2 if the start had
        // written its own "gpics1" as well.
        for (const QString &stored_key : settings::keys("init"))
            spellings += stored_key.compare(key, Qt::CaseInsensitive) == 0;
        QCOMPARE(spellings, 1);
    }

    void values_convert_as_the_system_stores_them()
    {
        settings::setValue("Font", "Size", "12.5");
        // 1 * 16 + 12 = 28.
        settings::setValue("Font", "LabelSize", "&H1C");
        // A first start without this key leaves G_Report_Bold true, so the false checked below can
        // come from the stored "0".
        settings::setValue("Font", "Bold", "0");
        settings::setValue("Font", "Italic", "tRUE");
        settings::setValue("Font", "LabelBold", "yes"); // not a Boolean: left as it was
        settings::setValue("Font", "DataSize", "");     // empty: left as it was
        settings::setValue("Font", "Col", "255");
        // The closing "&" belongs to the notation and must not make the number unreadable; the
        // value is 0xFF00.
        settings::setValue("init", "ReportBack", "&HFF00&");
        // -1 counts as true, so a Boolean can be stored as a number as well as a word.
        settings::setValue("init", "CDown", "-1");
        settings::setValue("pic", "Size", "True");
        // Set after init's Reset_Globals and before the start, so that "left as it was" has a
        // known value to be checked against.
        G_Label_Bold = false;
        G_Data_Size = 11;

        Get_StartData();

        QCOMPARE(G_Report_Size, 12);
        QCOMPARE(G_Label_Size, 28);
        QVERIFY(!G_Report_Bold);
        QVERIFY(G_Report_Italic);
        QVERIFY(!G_Label_Bold);
        QCOMPARE(G_Data_Size, 11);
        QCOMPARE(G_Report_Col, quint32(255));
        QCOMPARE(G_Alt_Back, quint32(0xFF00));
        QVERIFY(G_Combo_Open);
        QVERIFY(G_Pic_Original);
    }

    void folder_settings()
    {
        const QString own = QDir::homePath() + "/own-data";
        QDir().mkpath(own);
        settings::setValue("init", "dbase", "D:");   // too short: the default
        settings::setValue("init", "picdir", own);   // kept, used with a "/"
        // mkpath also makes the program folder above it, which init has removed.
        QDir().mkpath(Program_Folder() + "/people"); // exists: no kind folders inside

        Get_StartData();

        QCOMPARE(settings::value("init", "dbase"), Program_Folder() + "/data/");
        // The store keeps the folder as the user wrote it, without "/"; the closing "/" is added
        // just in G_Pic_Dir.
        QCOMPARE(settings::value("init", "picdir"), own);
        QCOMPARE(G_Pic_Dir, own + "/");
        QVERIFY(QFileInfo(G_Data_Dir + "Sound").isDir());
        // With picdir naming another folder, the default pics is not made beside it.
        QVERIFY(!QFileInfo::exists(Program_Folder() + "/pics"));
        // This folder lies outside the program folder, so init would not clear it away.
        QDir(own).removeRecursively();
    }

    // The volume control is the first of the usual desktops' mixers that is
    // installed, whichever it is; with none, none is named (the program
    // says that none was found, rather than that one it never had could not
    // be started).
    void volume_control_is_one_installed_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("none") << QStringList{} << QString();
        QTest::newRow("PipeWire's alone") << QStringList{"pwvucontrol"} << "pwvucontrol";
        QTest::newRow("KDE's alone") << QStringList{"kmix"} << "kmix";
        QTest::newRow("Xfce's alone") << QStringList{"xfce4-mixer"} << "xfce4-mixer";
        // kmix is listed first here and pavucontrol is still chosen: the order of preference is
        // the program's own, not the order of installation.
        QTest::newRow("PulseAudio's before another")
            << QStringList{"kmix", "pavucontrol"} << "pavucontrol";
    }
    void volume_control_is_one_installed()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, chosen);
        const QString bin = QDir::homePath() + "/bin";
        QDir(bin).removeRecursively();
        QVERIFY(QDir().mkpath(bin));
        for (const QString &name : installed) {
            QFile program(bin + "/" + name);
            QVERIFY(program.open(QIODevice::WriteOnly));
            program.write("#!/bin/sh\n");
            program.close();
            QVERIFY(program.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        const QByteArray path = qgetenv("PATH");
        // PATH holds nothing but this folder, so a mixer really installed on the machine cannot
        // change the result.
        qputenv("PATH", QFile::encodeName(bin));
        Get_StartData();
        // Put back before the comparison: a failing QCOMPARE returns at once and would leave the
        // later tests with the narrowed PATH.
        qputenv("PATH", path);
        QCOMPARE(G_Vol_Prog, chosen.isEmpty() ? QString() : bin + "/" + chosen);
    }

    void an_existing_picture_folder_gets_no_kind_folders()
    {
        QDir().mkpath(Program_Folder() + "/pics");
        Get_StartData();
        QVERIFY(QDir(Program_Folder() + "/pics")
                    .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                    .isEmpty());
        // The sound folder is made whenever it is missing.
        QDir(G_Data_Dir + "Sound").removeRecursively();
        // Load_Settings alone is enough to make the sound folder again; no full Get_StartData is
        // needed.
        Load_Settings();
        QVERIFY(QFileInfo(G_Data_Dir + "Sound").isDir());
    }

    // A named folder whose mount point is gone with its disk is made with
    // its missing parents and told; one that cannot be made is told with
    // why before any form, and without the records' folder the start ends
    // rather than let every form fail to write.
    void a_named_folder_whose_parent_is_missing_at_a_start_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("below"); // the folder, below the home
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QString>("told");
        // told ends just before the folder's path; the test appends the path, so caption and
        // folder must stand side by side in the message.
        QTest::newRow("parent missing") << "dbase" << "usb/data/" << true
                                        << "were not found, so empty ones were made:\r\n"
                                           "The Data Directory: ";
        QTest::newRow("data folder below a link to a disk that is away")
            << "dbase" << "away/data/" << false
            << "could not be made:\r\nThe Data Directory: ";
        QTest::newRow("backup folder below a link to a disk that is away")
            << "back" << "away/back/" << true << "could not be made:\r\nThe Backup Directory: ";
    }
    void a_named_folder_whose_parent_is_missing_at_a_start()
    {
        QFETCH(QString, key);
        QFETCH(QString, below);
        QFETCH(bool, starts);
        QFETCH(QString, told);
        // An empty Folders_Made means there is nothing to tell. This first start makes its default
        // folders in silence and stores the settings that the test then changes.
        QCOMPARE(Get_StartData(), Folders_Made{});
        const QString home = QDir::homePath() + "/";
        QFile::remove(home + "away");
        // Made for each row, though the usb row does not use it. Its target does not exist, so
        // nothing can be created through it.
        QVERIFY(QFile::link(home + "gone/mount", home + "away"));
        QDir(home + "usb").removeRecursively();
        settings::setValue("init", key, home + below);
        Reset_Globals();

        Msg_Script::Queue({});
        // Start_Up is expected to give 0 or 1, so -1 shows whether it wrote the code at all.
        int code = -1;
        QCOMPARE(Start_Up(&code), starts);
        QCOMPARE(code, starts ? 0 : 1);
        const QStringList asked = Asked_Texts();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].contains(told + home + below), qPrintable(asked[0]));
        QCOMPARE(QFileInfo(home + below).isDir(), below.startsWith("usb"));
        if (!below.startsWith("usb"))
            QVERIFY2(asked[0].contains(home + below + " (Not a directory: " + home +
                                       "away is a link to " + home + "gone/mount"),
                     qPrintable(asked[0]));
        // Without its records' folder the start asks what to do (not
        // answered here: it ends).
        QCOMPARE(asked[0].contains("Choose other folders now?"), !starts);
        Msg_Script::Reset();
        QFile::remove(home + "away");
    }

    // A folder the settings name that is not there at a start (its disk
    // not mounted, an empty mount point left) is made as always, and the
    // user is told which, before anything else is shown; the defaults a
    // first start gives are made without a word.
    void a_named_folder_missing_at_a_start_is_made_and_told()
    {
        QCOMPARE(Get_StartData(), Folders_Made{});
        const QString mount = QDir::homePath() + "/usb";
        QVERIFY(QDir().mkpath(mount));
        settings::setValue("init", "dbase", mount + "/data/");
        // By now the settings name this default folder too, so its loss is told like that of a
        // folder the user chose. Both appear in one message, hence the single text expected below.
        QDir(Program_Folder() + "/back").removeRecursively();
        Reset_Globals();

        Msg_Script::Queue({});
        int code = -1;
        QVERIFY(Start_Up(&code));
        QVERIFY(QFileInfo(mount + "/data").isDir());
        QVERIFY(QFileInfo(Program_Folder() + "/back").isDir());
        const QStringList asked = Asked_Texts();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].contains("were not found") &&
                     asked[0].contains("The Data Directory: " + mount + "/data/") &&
                     asked[0].contains("The Backup Directory: " + Program_Folder() + "/back/"),
                 qPrintable(asked[0]));
        Msg_Script::Reset();

        // Found at the next start: nothing to tell.
        Reset_Globals();
        // The previous start made both folders, so the same settings now find them and the result
        // is empty.
        QCOMPARE(Get_StartData(), Folders_Made{});
    }

    // A start whose data or address book folder cannot be made says which,
    // that it cannot be made and why (never the one-copy lock's words for
    // it), and asks whether to choose another in its place: Yes opens the
    // picker Set Up's Select opens, and the start goes on there with the
    // folder stored; No, or no folder chosen, ends the start with nothing
    // written.
    void a_records_folder_that_cannot_be_made_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("answer"); // to the question
        QTest::addColumn<QString>("picked"); // below the home; "" none
        // Gives ten rows: for each of the two keys, both obstacles with Yes and with No, which is
        // four, and one where the picker is left without a choice.
        for (const char *key : {"dbase", "adr"}) {
            // The comparison goes through QString because key is a plain character pointer;
            // comparing two of those would compare addresses, not texts.
            const QString which = key == QString("dbase") ? "data folder" : "address book folder";
            for (const char *how : {"file", "link"}) {
                const QString where = how == QString("file")
                                          ? " below a file"
                                          : " below a link to a disk that is away";
                QTest::addRow("%s, another chosen", qPrintable(which + where))
                    << key << how << "1" << "chosen";
                QTest::addRow("%s, No", qPrintable(which + where)) << key << how << "3" << "chosen";
            }
            QTest::addRow("%s below a file, none chosen", qPrintable(which))
                << key << "file" << "1" << "";
        }
    }
    void a_records_folder_that_cannot_be_made()
    {
        QFETCH(QString, key);
        QFETCH(QString, how);
        QFETCH(QString, answer);
        QFETCH(QString, picked);
        QCOMPARE(Get_StartData(), Folders_Made{});
        const QString home = QDir::homePath() + "/";
        QString blocker;
        const QString folder = unmakeable(how, key == "dbase" ? "data" : "contacts", &blocker);
        QVERIFY(!folder.isEmpty());
        settings::setValue("init", key, folder);
        const QString chosen = home + "chosen/";
        QDir(chosen).removeRecursively();
        QVERIFY(QDir().mkpath(chosen));
        // Taken after the bad folder is stored, so a start that ends must leave this very setting
        // in the file, byte for byte.
        const QByteArray settings_before = file_bytes(settings::filePath());
        QVERIFY(!settings_before.isEmpty());
        Reset_Globals();
        Picker picker{{picked}};
        picker.install();

        Msg_Script::Queue({answer});
        int code = -1;
        // Two things are needed to go on: the answer Yes, "1", and a folder from the picker.
        const bool starts = answer == "1" && !picked.isEmpty();
        QCOMPARE(Start_Up(&code), starts);
        QCOMPARE(code, starts ? 0 : 1);
        // Fetched before the reset, and the reset comes before the checks, so a check that fails
        // does not leave the script in place for the next test.
        const QList<Msg_Script::Asked> asked = Msg_Script::Asked_List();
        Msg_Script::Reset();
        QCOMPARE(asked.size(), 1);
        const QString text = asked[0].text;
        const QString caption =
            key == "dbase" ? "The Data Directory" : "The Address Book Directory";
        QVERIFY2(text.contains("could not be made:\r\n" + caption + ": " + folder +
                               " (Not a directory: " + blocker + ")") &&
                     !text.contains("reserved"),
                 qPrintable(text));
        QVERIFY2(text.contains("choose Yes and choose a folder for " + caption + " in their "
                               "place") &&
                     text.endsWith("Choose other folders now?"),
                 qPrintable(text));
        QCOMPARE(asked[0].layout, 3); // Yes, No
        // The rows answering No still have a folder ready, so a count of 0 shows that the picker
        // was not opened, not that it had nothing to give.
        QCOMPARE(picker.opened, answer == "1" ? 1 : 0);
        if (picker.opened)
            QCOMPARE(picker.opened_at, QDir::homePath());
        QVERIFY(!QFileInfo::exists(folder));
        if (!starts) {
            QCOMPARE(file_bytes(settings::filePath()), settings_before);
            // Hidden entries are listed too, so even a hidden file left by trying the folder out
            // would fail the check.
            QCOMPARE(QDir(chosen).entryList(QDir::AllEntries | QDir::Hidden |
                                            QDir::NoDotAndDotDot),
                     QStringList());
        } else {
            // Stored on the disk, the other folder's setting as it was.
            QCOMPARE(settings::readBack("init", key), chosen);
            QCOMPARE(settings::readBack("init", key == "dbase" ? "adr" : "dbase"),
                     Program_Folder() + "/data/");
            QCOMPARE(key == "dbase" ? G_Data_Dir : G_Adr_Dir, chosen);
            QCOMPARE(key == "dbase" ? G_Adr_Dir : G_Data_Dir, Program_Folder() + "/data/");
            // The data folder as a start makes it: its sound folder and help.
            QCOMPARE(QFileInfo(chosen + "Sound").isDir(), key == "dbase");
            QCOMPARE(QFileInfo::exists(chosen + "Help.zel"), key == "dbase");
        }
        QFile::remove(home + "afile");
        QFile::remove(home + "away");
    }

    // Both records' folders cannot be made: the collector chooses one for
    // each in turn, the data folder first, or one for both where the
    // settings named one folder for both.
    void both_records_folders_that_cannot_be_made_data()
    {
        QTest::addColumn<bool>("one_folder");
        QTest::newRow("folders of their own") << false;
        QTest::newRow("one folder for both") << true;
    }
    void both_records_folders_that_cannot_be_made()
    {
        QFETCH(bool, one_folder);
        QCOMPARE(Get_StartData(), Folders_Made{});
        const QString home = QDir::homePath() + "/";
        QString blocker;
        // blocker is needed for the call but not checked here; the second call overwrites it.
        const QString data = unmakeable("file", "data", &blocker);
        // With folders of their own the two have different obstacles, a file and a dead link, so
        // one start meets both. Otherwise both settings hold the very same path.
        const QString book = one_folder ? data : unmakeable("link", "contacts", &blocker);
        settings::setValue("init", "dbase", data);
        settings::setValue("init", "adr", book);
        for (const char *f : {"chosen-data", "chosen-book"}) {
            QDir(home + f).removeRecursively();
            QVERIFY(QDir().mkpath(home + f));
        }
        Reset_Globals();
        // Two answers stand ready in either case. With one folder for both, the second must stay
        // unused, which the count of openings shows.
        Picker picker{{"chosen-data", "chosen-book"}};
        picker.install();

        // One Yes covers both folders: the question is asked once and the picker then opens once
        // or twice.
        Msg_Script::Queue({"1"});
        int code = -1;
        QVERIFY(Start_Up(&code));
        const QStringList asked = Asked_Texts();
        Msg_Script::Reset();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].contains("The Data Directory: " + data) &&
                     asked[0].contains("The Address Book Directory: " + book),
                 qPrintable(asked[0]));
        QVERIFY2(asked[0].contains(
                     one_folder
                         ? "choose one folder for The Data Directory and The Address Book "
                           "Directory in their place"
                         : "choose a folder for The Data Directory, then one for The Address "
                           "Book Directory in their place"),
                 qPrintable(asked[0]));
        QCOMPARE(picker.opened, one_folder ? 1 : 2);
        QCOMPARE(settings::readBack("init", "dbase"), home + "chosen-data/");
        QCOMPARE(settings::readBack("init", "adr"),
                 home + (one_folder ? "chosen-data/" : "chosen-book/"));
        QCOMPARE(G_Data_Dir, home + "chosen-data/");
        QCOMPARE(G_Adr_Dir, home + (one_folder ? "chosen-data/" : "chosen-book/"));
        QFile::remove(home + "afile");
        QFile::remove(home + "away");
    }

    // A chosen data folder that another running copy holds is told and not
    // used: the question comes again, and the start goes on on the next
    // folder chosen.
    void a_chosen_data_folder_another_copy_holds_is_not_used()
    {
        QCOMPARE(Get_StartData(), Folders_Made{});
        const QString home = QDir::homePath() + "/";
        QString blocker;
        settings::setValue("init", "dbase", unmakeable("file", "data", &blocker));
        for (const char *f : {"held", "chosen"}) {
            QDir(home + f).removeRecursively();
            QVERIFY(QDir().mkpath(home + f));
        }
        // Another copy's lock: a lock of a descriptor of its own.
        const int other = ::open(QFile::encodeName(home + "held").constData(),
                                 O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(other >= 0);
        // flock ties the lock to this opening of the folder, not to the process, so a lock held
        // here also stands against another opening made by the start in the same process. LOCK_NB
        // makes the call fail at once instead of waiting if the folder is already locked.
        QCOMPARE(::flock(other, LOCK_EX | LOCK_NB), 0);
        Reset_Globals();
        Picker picker{{"held", "chosen"}};
        picker.install();

        // In turn: Yes to choosing another folder, the reply to the message that "held" is in use,
        // and Yes to the repeated question.
        Msg_Script::Queue({"1", "4", "1"});
        int code = -1;
        // The result is kept and the descriptor closed before it is checked, since a failing
        // QVERIFY returns and would leave the folder locked.
        const bool started = Start_Up(&code);
        ::close(other);
        QVERIFY(started);
        const QStringList asked = Asked_Texts();
        Msg_Script::Reset();
        QCOMPARE(asked.size(), 3);
        QVERIFY2(asked[1].contains(home + "held/\r\nis the data folder of another running copy"),
                 qPrintable(asked[1]));
        // The repeated question is the same text, so it still names the folder from the settings,
        // not the one just refused.
        QCOMPARE(asked[2], asked[0]);
        QCOMPARE(G_Data_Dir, home + "chosen/");
        QCOMPARE(settings::readBack("init", "dbase"), home + "chosen/");
        // No sound folder means that the start did not set up its data folder where the other copy
        // works.
        QVERIFY(!QFileInfo::exists(home + "held/Sound"));
        QFile::remove(home + "afile");
    }

    void file_exists_sees_hidden_entries_and_folders()
    {
        const QString p = Program_Folder();
        QDir().mkpath(p + "/.hidden-folder");
        QFile f(p + "/.hidden-file");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(File_Exists(p + "/.hidden-file"));
        QVERIFY(File_Exists(p + "/.hidden-folder"));
        // A closing "/" asks for a folder: it is accepted for a folder and refused for a file, as
        // the next line shows.
        QVERIFY(File_Exists(p + "/.hidden-folder/"));
        QVERIFY(!File_Exists(p + "/.hidden-file/"));
        QVERIFY(!File_Exists(p + "/missing"));
        // A null path is answered with false, so a caller need not test for it first.
        QVERIFY(!File_Exists(QString()));
    }
};

// The class is declared in a .cpp, so its generated meta-object code has to be included after it;
// without that the test does not link.
TAVRO_TEST_MAIN(Tst_Start_Data)
#include "tst_start_data.moc"
