// A named pipe where a data file, a document, a picture or the settings are
// expected: every reader reports it at once as a file that cannot be read,
// and nothing is ever written over it. No one writes into these pipes, so a
// reader that opened one would wait for ever.

#include "test_env.h"

#include "store/day_rec.h"
#include "platform/picture_loader.h"
#include "platform/rich_text_box.h"
#include "platform/safe_file.h"
#include "platform/settings.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "shell/help_file.h"
#include "store/contact_rec.h"
#include "store/item_rec.h"
#include "store/pick_list_file.h"
#include "store/record_io.h"
#include "store/track_rec.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

bool make_pipe(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool is_pipe(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

enum class Reader { Collection, Contacts, Tracks, Days, Help, Document, Picture, Pick_List };

} // namespace

Q_DECLARE_METATYPE(Reader)

class Tst_Special_Files : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

private Q_SLOTS:
    // The settings store is opened once a run, so its pipe is there first.
    void initTestCase() { QVERIFY(make_pipe(settings::filePath())); }

    void init()
    {
        Reset_Globals();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        G_Data_Dir = dir->path() + "/";
        G_Adr_Dir = G_Data_Dir;
    }

    // First, before anything reads a setting: the settings file's pipe is left
    // alone, and the program runs on defaults it keeps to itself.
    void a_pipe_as_the_settings_file()
    {
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("settings file .* is not a regular file"));
        QCOMPARE(settings::value("Look", "schema", "19"), QString("19"));
        settings::setValue("Look", "schema", "7");
        QCOMPARE(settings::value("Look", "schema"), QString("7"));
        QVERIFY(is_pipe(settings::filePath()));
    }

    void a_pipe_is_not_read_nor_written_over_data()
    {
        QTest::addColumn<Reader>("reader");
        QTest::addColumn<QString>("name");
        QTest::newRow("collection") << Reader::Collection << "Stamps.zel";
        QTest::newRow("contacts") << Reader::Contacts << "Students.zel";
        QTest::newRow("tracks") << Reader::Tracks << "musik.zel";
        QTest::newRow("day file") << Reader::Days << "Nots.zel";
        QTest::newRow("help file") << Reader::Help << "Help.zel";
        QTest::newRow("RTF document") << Reader::Document << "letter.rtf";
        QTest::newRow("picture") << Reader::Picture << "s1.jpg";
        QTest::newRow("pick list") << Reader::Pick_List << "Country.zel";
    }
    void a_pipe_is_not_read_nor_written_over()
    {
        QFETCH(Reader, reader);
        QFETCH(QString, name);
        const QString path = G_Data_Dir + name;
        QVERIFY(make_pipe(path));

        // What every data file reader goes through tells the pipe from a
        // missing file.
        QByteArray bytes;
        FileReadStatus status = FileReadStatus::Read;
        QVERIFY(!Read_Whole_File(path, &bytes, &status));
        QCOMPARE(int(status), int(FileReadStatus::NotRegular));
        QVERIFY(!Read_Whole_File(G_Data_Dir + "none", &bytes, &status));
        QCOMPARE(int(status), int(FileReadStatus::Missing));

        bool read = true;
        bool written = true;
        switch (reader) {
        case Reader::Collection:
            read = Load_Records(path) >= 0;
            G_Records = QList<Item_Rec>(1);
            written = Save_Records(path, 0);
            QCOMPARE(G_Records.size(), 1); // kept, as after any failed save
            break;
        case Reader::Contacts:
            read = Load_Contacts() >= 0;
            G_Contacts = QList<Contact_Rec>(1);
            G_Contacts[0].Contact_Id = "1";
            G_Adr_Last = 0;
            written = Save_Contacts();
            break;
        case Reader::Tracks:
            read = Load_Tracks("Disc") > 0;
            G_Records = QList<Item_Rec>(1);
            G_Cur_Rec = 0;
            written = Save_Tracks();
            break;
        case Reader::Days: {
            QList<Day_Rec> days(1);
            read = Load_Days(path, &days);
            QVERIFY(days.isEmpty());
            written = Save_Days(path, QList<Day_Rec>(1));
            break;
        }
        case Reader::Help:
            read = Load_Help_Pages();
            written = Save_Help_Pages();
            break;
        case Reader::Document: {
            RichTextBox box;
            box.setText("kept");
            read = box.LoadFile(path);
            QVERIFY2(box.lastError().contains("not a regular file"), qPrintable(box.lastError()));
            QCOMPARE(box.Text(), QString("kept"));
            written = box.SaveFile(path);
            break;
        }
        case Reader::Picture: {
            PictureLoadResult result = PictureLoadResult::Loaded;
            read = !loadPicture(path, &result).isNull();
            QCOMPARE(int(result), int(PictureLoadResult::Unreadable));
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::red);
            written = saveImageSafely(image, path, "JPG");
            break;
        }
        case Reader::Pick_List: {
            QStringList entries = {"stale"};
            read = Read_Pick_List(path, &entries);
            QVERIFY(entries.isEmpty());
            written = Write_Pick_List(path, {"Austria"});
            break;
        }
        }
        QVERIFY(!read);
        QVERIFY(!written);
        QVERIFY(is_pipe(path));
        QCOMPARE(
            QDir(dir->path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{name});
    }
};

TAVRO_TEST_MAIN(Tst_Special_Files)
#include "tst_special_files.moc"
