// The settings file: the program's own INI writer keeps the form the files
// have always had (checked against QSettings, which wrote them before), and a
// write that fails on a full disk leaves the file byte for byte, says so, and
// never reports a password as set.

#include "full_disk.h"
#include "test_env.h"
#include "test_files.h"

#include "dressing/messages.h"
#include "platform/settings.h"
#include "setup/set_pass.h"
#include "shell/password.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>

#include <sys/stat.h>

namespace {

void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

mode_t mode_of(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// Values that need the INI form's quoting and escapes, and keys and sections
// that need its "%XX" escapes.
const QList<QPair<QString, QString>> k_values = {
    {"plain", "Times New Roman"},
    {"empty", ""},
    {"blanks", "  lead and trail  "},
    {"comma", "a, b"},
    {"semicolon", "a;b"},
    {"equals", "a=b"},
    {"quotes", "say \"hi\""},
    {"backslash", "C:\\Programs\\draw.exe"},
    {"lines", "one\r\ntwo\nthree"},
    {"tab", "a\tb"},
    {"control", QString("a") + QChar(1) + "1b"},
    {"at", "@home"},
    {"two at", "@@x"},
    {"invalid look", "@Invalid()"},
    {"accents", QString::fromUtf8("Gr\u00fc\u00dfe \u65e5\u672c")},
    {"colour", "&HF0F0F0"},
    {"folder", "/home/user/.local/share/Tavro5/data/"},
    {QString::fromUtf8("K\u00fcy with %"), "odd key"},
    {"a.b-c_d", "punctuated key"},
};

QStringList hidden_files(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

enum class Change { Value, Removal, Batch, Password };

} // namespace

Q_DECLARE_METATYPE(Full_Disk::Method)
Q_DECLARE_METATYPE(Change)

class Tst_Settings_File : public QObject {
    Q_OBJECT

    QByteArray home_config;
    // The stored password of the full-disk cases: hashing is slow on purpose,
    // so it is hashed once.
    QString old_password;

    QString conf() const { return settings::filePath(); }

private Q_SLOTS:
    void initTestCase()
    {
        home_config = qgetenv("XDG_CONFIG_HOME");
        old_password = Hash_Password("the old one");
    }
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        qputenv("XDG_CONFIG_HOME", home_config);
        QFile::remove(conf());
    }
    void cleanup()
    {
        Msg_Script::Reset();
        qputenv("XDG_CONFIG_HOME", home_config);
    }

    // What QSettings wrote reads the same here, and what is written here
    // reads the same in QSettings.
    void reads_and_writes_what_qsettings_does()
    {
        {
            QSettings qs(conf(), QSettings::IniFormat);
            for (const auto &[key, value] : k_values)
                qs.setValue("My Section/" + key, value);
            qs.setValue("init/GPics1", "4");
            qs.sync();
            QCOMPARE(qs.status(), QSettings::NoError);
        }
        for (const auto &[key, value] : k_values)
            QCOMPARE(settings::value("my section", key.toUpper()), value);
        QCOMPARE(settings::value("INIT", "gpics1"), QString("4"));

        // Written here: a new file, and a key changed in an old one.
        QFile::remove(conf());
        settings::Batch batch;
        for (const auto &[key, value] : k_values)
            settings::setValue("My Section", key, value);
        settings::setValue("init", "GPics1", "4");
        QVERIFY(batch.commit());
        QVERIFY(settings::setValue("init", "GPICS1", "5"));
        QVERIFY(settings::setValue("Font", "Size", "28"));
        QVERIFY(settings::remove("My Section", "TAB"));
        QSettings qs(conf(), QSettings::IniFormat);
        QCOMPARE(qs.status(), QSettings::NoError);
        for (const auto &[key, value] : k_values)
            QCOMPARE(qs.value("My Section/" + key), key == "tab" ? QVariant() : QVariant(value));
        // The stored spelling is kept; no second key is made.
        QCOMPARE(qs.allKeys().filter("gpics1", Qt::CaseInsensitive), QStringList{"init/GPics1"});
        QCOMPARE(qs.value("init/GPics1").toString(), QString("5"));
        QCOMPARE(qs.value("Font/Size").toString(), QString("28"));
        QCOMPARE(settings::keys("init"), QStringList{"GPics1"});
    }

    // A file edited by hand: comments, blank lines, blanks around "=", a
    // byte order mark, a key given twice, an unquoted comma; what this
    // program never writes itself is kept as it stands.
    void reads_a_file_edited_by_hand()
    {
        put(conf(), "\xEF\xBB\xBF; my settings\n\n[General]\nloose=1\n\n[Init]\n"
                    "  schema = 7 ; the scheme\r\n"
                    "Align=1\nAlign=2\n"
                    "Page=https://example.org/?a=1, b\n"
                    "Look=@Point(3 4)\n"
                    "[Font]\nName=\"  Verdana  \"\n");
        QCOMPARE(settings::value("init", "SCHEMA"), QString("7"));
        QCOMPARE(settings::value("init", "Align"), QString("2"));
        QCOMPARE(settings::value("init", "Page"), QString("https://example.org/?a=1, b"));
        QCOMPARE(settings::value("font", "name"), QString("  Verdana  "));
        QVERIFY(settings::contains("init", "look"));

        QVERIFY(settings::setValue("Init", "schema", "9"));
        const QByteArray written = Read_File(conf());
        QVERIFY2(written.contains("Look=@Point(3 4)\n"), written.constData());
        QVERIFY(written.startsWith("[General]\nloose=1\n\n[Font]\n"));
        QSettings qs(conf(), QSettings::IniFormat);
        QCOMPARE(qs.value("Init/schema").toString(), QString("9"));
        QCOMPARE(qs.value("loose").toString(), QString("1"));
        QCOMPARE(qs.value("Init/Look").toPoint(), QPoint(3, 4));
        QCOMPARE(settings::value("init", "schema"), QString("9"));
    }

    // The store is the file: a change made to it by anything else is seen.
    void a_change_to_the_file_is_seen()
    {
        QVERIFY(settings::setValue("init", "schema", "3"));
        put(conf(), "[init]\nschema=12\nbutton=4\n");
        QCOMPARE(settings::value("init", "schema"), QString("12"));
        QVERIFY(settings::setValue("init", "title", "2"));
        QCOMPARE(settings::readBack("init", "button"), QString("4"));
        QFile::remove(conf());
        QCOMPARE(settings::value("init", "schema", "none"), QString("none"));
    }

    // The settings (with the password's hash) are the user's alone, whatever
    // mode the file had before: an earlier version left it open to others.
    void the_file_and_its_folder_are_private()
    {
        const QString folder = QFileInfo(conf()).path();
        QVERIFY(QDir(folder).removeRecursively());
        const mode_t mask = ::umask(022);
        QVERIFY(settings::setValue("init", "schema", "3"));
        ::umask(mask);
        QCOMPARE(mode_of(folder), mode_t(0700));
        QCOMPARE(mode_of(conf()), mode_t(0600));
        QVERIFY(QFile::setPermissions(conf(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QCOMPARE(mode_of(conf()), mode_t(0644));

        // The password is set through its form.
        QWidget opener;
        SetPass form(&opener);
        form.show();
        QTest::keyClicks(form.Text1, "new secret");
        QTest::keyClicks(form.Text2, "new secret");
        Msg_Script::Queue({"4", "4"});
        form.MBX1_MouseUp();
        QCOMPARE(Asked_Texts().first(), QString("Please write down the Password"));
        QVERIFY(Password_Matches("new secret", settings::readBack("init", "PassWord")));
        QCOMPARE(mode_of(conf()), mode_t(0600));
        QCOMPARE(settings::readBack("init", "schema"), QString("3"));
        QCOMPARE(hidden_files(folder), QStringList{"Tavro5.conf"});
    }

    // Values with every character the INI form treats specially are written
    // so that they read back as they were, here and in QSettings, and no
    // other section is touched.
    void odd_values_keep_every_other_section_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("a quote") << "a \"quoted";
        QTest::newRow("a quote alone") << "\"";
        QTest::newRow("a backslash at the end") << "C:\\Programs\\";
        QTest::newRow("a backslash alone") << "\\";
        QTest::newRow("equals") << "=a=b=";
        QTest::newRow("a semicolon") << "; not a comment";
        QTest::newRow("a line end") << "one\ntwo\r\n[init]\ndbase=/elsewhere/";
        QTest::newRow("a section in brackets") << "[init]";
        QTest::newRow("U+FEFF first") << QString(QChar(0xFEFF)) + "x";
        QTest::newRow("a lone surrogate") << QString(QChar(0xDC00)) + "1" + QChar(0xD800);
        QTest::newRow("everything") << "\"\\=;\n\"\\";
    }
    void odd_values_keep_every_other_section()
    {
        QFETCH(QString, value);
        put(conf(), "[A]\nfirst=1\n[Odd]\nbefore=b\n[init]\ndbase=/home/me/data/\nPass=True\n"
                    "[Z]\nlast=z\n");
        QVERIFY(settings::setValue("Odd", "value", value));
        QVERIFY(settings::setValue("Odd", "after", "a"));
        QCOMPARE(settings::readBack("Odd", "value"), value);
        QSettings qs(conf(), QSettings::IniFormat);
        QCOMPARE(qs.status(), QSettings::NoError);
        QCOMPARE(qs.value("Odd/value").toString(), value);
        const QList<QPair<QString, QString>> others = {
            {"A/first", "1"},      {"Odd/before", "b"},
            {"Odd/after", "a"},    {"init/dbase", "/home/me/data/"},
            {"init/Pass", "True"}, {"Z/last", "z"}};
        for (const auto &[key, expected] : others) {
            const QString section = key.section('/', 0, 0), name = key.section('/', 1);
            QCOMPARE(settings::readBack(section, name), expected);
            QCOMPARE(qs.value(key).toString(), expected);
        }
        QCOMPARE(qs.allKeys().size(), others.size() + 1);
    }

    // Forms the INI file makes hard to keep: a key ending in "/" (written
    // plainly, its backslash would escape the "=" and lose the line),
    // sections spelt like the top level, "general", in any case, and a value
    // whose last character is a blank other than a space before a comment.
    // Each reads back as it was after a save of something else.
    void awkward_names_survive_a_save_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("a key ending in a slash") << QByteArray("[Odd]\nhe%2F=1\n") << "Odd"
                                                 << "he/" << "1";
        QTest::newRow("a key of one slash") << QByteArray("[Odd]\n%2F=1\n") << "Odd" << "/"
                                            << "1";
        QTest::newRow("slashes inside and last") << QByteArray("[Odd]\na\\b%2F=1\n") << "Odd"
                                                 << "a/b/" << "1";
        QTest::newRow("general in two spellings")
            << QByteArray("[%GenerAl]\nx=1\n[%general]\nx=2\n") << "general" << "x" << "1";
        QTest::newRow("a value ending in a form feed before a comment")
            << QByteArray("[Odd]\nk=2\f;note\n") << "Odd" << "k" << "2\f";
        QTest::newRow("general beside the top level")
            << QByteArray("[General]\nx=top\n[%gEneral]\nx=2\n") << "gEneral" << "x" << "2";
    }
    void awkward_names_survive_a_save()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        put(conf(), file);
        QCOMPARE(settings::value(section, key), value);
        for (int round = 0; round < 2; ++round) {
            QVERIFY(settings::setValue("init", "schema", QString::number(round)));
            QCOMPARE(settings::readBack(section, key), value);
        }
        // Set by the program, too.
        QFile::remove(conf());
        QVERIFY(settings::setValue(section, key, "set"));
        QVERIFY(settings::setValue("init", "schema", "1"));
        QCOMPARE(settings::readBack(section, key), QString("set"));
        if (!key.contains('/')) { // QSettings takes a "/" for a level
            QSettings qs(conf(), QSettings::IniFormat);
            QCOMPARE(qs.value(section + '/' + key).toString(), QString("set"));
        }
    }

    // A file edited by hand with a value that does not parse as the INI form
    // has it (a quote never closed, a backslash at a line's end): the value
    // is kept as it stands, and a save keeps every section after it.
    void a_value_that_does_not_parse_swallows_nothing()
    {
        put(conf(), "[Look]\nname=\"Verdana\nfolder=C:\\draw\\\nmid=x\"y\n"
                    "[init]\ndbase=/home/me/data/\nPass=True\nPassWord=hash\n"
                    "[Sound]\nAlert=bell.oga\n");
        QCOMPARE(settings::value("Look", "name"), QString("\"Verdana"));
        QCOMPARE(settings::value("Look", "folder"), QString("C:\\draw\\"));
        QCOMPARE(settings::value("Look", "mid"), QString("x\"y"));
        QCOMPARE(settings::value("init", "dbase"), QString("/home/me/data/"));

        QVERIFY(settings::setValue("Look", "schema", "4"));
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(settings::readBack("init", "dbase"), QString("/home/me/data/"));
            QCOMPARE(settings::readBack("init", "Pass"), QString("True"));
            QCOMPARE(settings::readBack("init", "PassWord"), QString("hash"));
            QCOMPARE(settings::readBack("Sound", "Alert"), QString("bell.oga"));
            QCOMPARE(settings::readBack("Look", "name"), QString("\"Verdana"));
            QCOMPARE(settings::readBack("Look", "folder"), QString("C:\\draw\\"));
            QCOMPARE(settings::readBack("Look", "mid"), QString("x\"y"));
            QCOMPARE(settings::readBack("Look", "schema"), QString("4"));
            // What is written reads the same in QSettings.
            QSettings qs(conf(), QSettings::IniFormat);
            QCOMPARE(qs.value("init/dbase").toString(), QString("/home/me/data/"));
            QCOMPARE(qs.value("Sound/Alert").toString(), QString("bell.oga"));
            QCOMPARE(qs.value("Look/name").toString(), QString("\"Verdana"));
            QCOMPARE(qs.value("Look/folder").toString(), QString("C:\\draw\\"));
            QVERIFY(settings::setValue("Look", "schema", "5"));
            QVERIFY(settings::setValue("Look", "schema", "4"));
        }
    }

    void a_full_disk_keeps_the_file_data()
    {
        QTest::addColumn<Full_Disk::Method>("method");
        QTest::addColumn<qint64>("room");
        QTest::addColumn<Change>("change");
        const QList<QPair<const char *, Change>> changes = {
            {"value", Change::Value},
            {"removal", Change::Removal},
            {"batch", Change::Batch},
            {"Set and Use Password", Change::Password}};
        // With 4 KB free QSettings left an empty file, with 8 KB one cut at 4096 bytes.
        for (Full_Disk::Method m : Full_Disk::Methods())
            for (const qint64 room : {4096, 8192})
                for (const auto &[name, change] : changes)
                    QTest::addRow("%s, %s, %lld bytes free", name, Full_Disk::Name(m), room)
                        << m << room << change;
    }
    // A file larger than the room left: any rewrite of it fails part-way.
    void a_full_disk_keeps_the_file()
    {
        QFETCH(Full_Disk::Method, method);
        QFETCH(qint64, room);
        QFETCH(Change, change);
        Full_Disk disk(method, room);
        QVERIFY(disk.ok());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(disk.path()));
        QVERIFY(conf().startsWith(disk.path()));
        settings::Batch fill;
        for (int i = 0; i < 300; ++i)
            settings::setValue("Look", QString("key%1").arg(i),
                               QString("value %1 ").arg(i).repeated(4));
        settings::setValue("init", "PassWord", old_password);
        settings::setValue("init", "Pass", "True");
        settings::setValue("init", "dbase", "/somewhere/data/");
        QVERIFY(fill.commit());
        const QByteArray old = Read_File(conf());
        QVERIFY(old.size() > room + 4096);
        // The form is made and typed into here: a child process draws nothing
        // (the picture scaler's threads are not there).
        QWidget opener;
        SetPass form(&opener);
        if (change == Change::Password) {
            form.show();
            QTest::keyClicks(form.Text1, "new secret");
            QTest::keyClicks(form.Text2, "new secret");
        }

        const QString failed = disk.Run([&]() -> QString {
            bool written = true;
            switch (change) {
            case Change::Value:
                written = settings::setValue("init", "schema", "7");
                break;
            case Change::Removal:
                written = settings::remove("Look", "key3");
                break;
            case Change::Batch: {
                settings::Batch batch;
                settings::setValue("init", "dbase", "/elsewhere/");
                settings::setValue("init", "adr", "/elsewhere/");
                if (settings::value("init", "dbase") != "/elsewhere/")
                    return "a batch does not show its own changes";
                written = batch.commit();
                break;
            }
            case Change::Password: {
                Msg_Script::Queue({"4", "4"});
                form.MBX1_MouseUp();
                const QStringList asked = Asked_Texts();
                if (asked.size() != 2 || asked[0] != "Please write down the Password" ||
                    !asked[1].startsWith("The Password could not be saved and is not in use\r\n") ||
                    !asked[1].contains("Tavro5.conf"))
                    return "asked: " + asked.join(" | ");
                if (G_Answer != "10")
                    return "answered " + G_Answer;
                written = false;
                break;
            }
            }
            if (written)
                return QStringLiteral("the change was reported written");
            if (!settings::lastError().contains("Tavro5.conf"))
                return "no reason given: " + settings::lastError();
            // What the program reads is what the file holds.
            if (settings::value("init", "dbase") != "/somewhere/data/" ||
                !settings::contains("Look", "key3") || settings::contains("init", "schema") ||
                settings::value("init", "PassWord") != old_password)
                return QStringLiteral("the store no longer holds what the file holds");
            return {};
        });
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QCOMPARE(Read_File(conf()), old);
        QCOMPARE(hidden_files(QFileInfo(conf()).path()), QStringList{"Tavro5.conf"});

        // With room again the same change goes through.
        QVERIFY(settings::setValue("init", "schema", "7"));
        QCOMPARE(settings::readBack("init", "schema"), QString("7"));
    }
};

TAVRO_TEST_MAIN(Tst_Settings_File)
#include "tst_settings_file.moc"
