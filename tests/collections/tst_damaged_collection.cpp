// A collection file that cannot be read whole, met by the stamp form: it is
// copied into the backup folder before anything is written, the user is told
// once, the readable records are on screen and Save All writes only those.
// A named pipe in place of the file or of a record's picture is never waited on.

#include "test_env.h"
#include "test_files.h"

#include "collections/collection_opener.h"
#include "collections/stamp.h"
#include "controls/picture_art.h"
#include "controls/zel_button.h"
#include "controls/zel_zoom.h"
#include "dressing/messages.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "store/item_rec.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

Item_Rec stamp(const QString &country)
{
    Item_Rec r;
    r.Live() = -1;
    r.Fields[7] = country;
    r.Fields[10] = QStringLiteral("1");
    // The issue date as the form stores it, so a save changes nothing.
    r.Fields[11] = QStringLiteral("01-Jan-1999");
    return r;
}

QByteArray bytes_of(const QList<Item_Rec> &records)
{
    QByteArray b;
    for (const Item_Rec &r : records)
        b += Item_To_Bytes(r);
    return b;
}

// Three stamps in the order the form sorts them.
const QList<Item_Rec> &good()
{
    static const QList<Item_Rec> records{stamp("Austria"), stamp("Brazil"), stamp("Chile")};
    return records;
}

QStringList files_in(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class Tst_Damaged_Collection : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QPointer<Stamp> form;

    QString data_path(const QString &name) const { return G_Data_Dir + name; }
    QString back_dir() const { return dir->path() + "/back"; }

    bool open()
    {
        form = static_cast<Stamp *>(Show_Collection_Form(QStringLiteral("S")));
        return form;
    }
    // Opens the stamp form on a collection file of these bytes; the user's
    // answers to the messages it may show are ready.
    bool open_on(const QByteArray &bytes)
    {
        QFile f(data_path("Stamps.zel"));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return false;
        f.close();
        Msg_Script::Queue({"4", "4"});
        return open();
    }
    QString record_box() const { return form->Text1_Text(5); }
    QStringList countries() const
    {
        QStringList c;
        for (const Item_Rec &r : G_Records)
            c << r.Fields[7];
        return c;
    }

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        G_Data_Dir = dir->path() + "/";
        G_Pic_Dir = dir->path() + "/pics/";
        G_Back_Dir = back_dir() + "/";
        QDir().mkpath(G_Pic_Dir + "S");
    }
    void cleanup()
    {
        if (form) {
            // Yes to closing without a save, OK to anything else.
            Msg_Script::Queue({"1", "4", "4"});
            form->close();
        }
        delete form;
        Msg_Script::Reset();
    }

    void damaged_file_is_copied_told_and_shown_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("readable");

        const QByteArray whole = bytes_of(good());
        QByteArray noise(4096, '\0');
        QRandomGenerator random(20261213);
        for (char &c : noise)
            c = char(random.bounded(256));
        // The third record's first text claims more bytes than are left.
        QByteArray lying = whole;
        const qsizetype third = bytes_of(good().mid(0, 2)).size();
        lying[third] = '\xF0';
        lying[third + 1] = '\xFF';

        QTest::newRow("random bytes") << noise << QStringList();
        // The records after bytes that read as no record are read again.
        QTest::newRow("huge length at the start")
            << QByteArray("\xFF\xFF\xF0\xFF\xFF\x7F", 6) + whole
            << QStringList{"Austria", "Brazil", "Chile"};
        QTest::newRow("huge length in the middle") << lying << QStringList{"Austria", "Brazil"};
        QTest::newRow("truncated last record")
            << whole.left(whole.size() - 10) << QStringList{"Austria", "Brazil"};
        QTest::newRow("one byte too many")
            << whole + 'x' << QStringList{"Austria", "Brazil", "Chile"};
    }

    void damaged_file_is_copied_told_and_shown()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, readable);
        QVERIFY(open_on(bytes));

        // One message: the file, how many records, where the copy is.
        const QStringList asked = Asked_Texts();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].contains(data_path("Stamps.zel")), qPrintable(asked[0]));
        const QString count = readable.isEmpty()
                                  ? QStringLiteral("No record")
                                  : QStringLiteral("%1 records").arg(readable.size());
        QVERIFY2(asked[0].contains(count + " could be read"), qPrintable(asked[0]));
        const QStringList copies = files_in(back_dir());
        QCOMPARE(copies.size(), 1);
        QVERIFY2(QRegularExpression(R"(^Stamps \d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.zel$)")
                     .match(copies[0])
                     .hasMatch(),
                 qPrintable(copies[0]));
        const QString copy = back_dir() + "/" + copies[0];
        QVERIFY2(asked[0].contains(copy), qPrintable(asked[0]));
        // Byte for byte the file as it was, though the blank record has since
        // been written when nothing could be read.
        QCOMPARE(Read_File(copy), bytes);

        if (readable.isEmpty()) {
            QCOMPARE(countries(), QStringList{""});
            QCOMPARE(form->Text1_Text(3), QString("Blank Record"));
            QCOMPARE(record_box(), QString("1 of 1"));
            QCOMPARE(Read_File(data_path("Stamps.zel")).size(), 282);
        } else {
            QCOMPARE(countries(), readable);
            QCOMPARE(record_box(), QString("1 of %1").arg(readable.size()));
            QCOMPARE(Read_File(data_path("Stamps.zel")), bytes);

            // Save All writes the readable records only; the copy stays.
            Msg_Script::Reset();
            Msg_Script::Queue({"4"});
            QTest::mouseClick(form->DMBX1(3), Qt::LeftButton);
            QCOMPARE(Asked_Texts(), QStringList{"All Records Saved"});
            QCOMPARE(Read_File(data_path("Stamps.zel")), bytes_of(good().mid(0, readable.size())));
            QCOMPARE(files_in(back_dir()), copies);
            QCOMPARE(Read_File(copy), bytes);
        }
    }

    // A block of zeros inside the file (a lost disk block, or a file a crash
    // extended) reads as records that are not live, and the records after it
    // no longer start where they are read; often they fall into place again
    // further on, so the file seemed whole with hundreds of records gone. It
    // is damage, and so is a text holding NULs: the user is told, and every
    // record outside the damage is read, those after it too. A file without
    // such bytes, however empty its records, is read whole.
    void a_block_of_zeros_is_damage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("readable");
        QTest::addColumn<bool>("damaged");

        // Two thousand records of assorted texts and numbers.
        quint32 x = 12345;
        const auto next = [&x] {
            x = x * 1103515245u + 12345u;
            return x >> 16;
        };
        const char letters[] = "abcdefghij ABC0123";
        QList<Item_Rec> records;
        QStringList keys;
        for (int i = 0; i < 2000; ++i) {
            Item_Rec r;
            r.Live() = -1;
            r.Fields[0] = QStringLiteral("R%1").arg(i, 4, 10, QChar('0'));
            for (int k = 1; k < 51; ++k) {
                if (next() % 4 != 0)
                    continue;
                const int n = int(next() % 20) + 1;
                for (int j = 0; j < n; ++j)
                    r.Fields[size_t(k)] += QLatin1Char(letters[next() % 18]);
            }
            r.Amounts[1] = next() % 3 == 0 ? 125000 : 0;
            r.Dates[1] = next() % 2 ? 45123.0 : 0.0;
            r.Numbers[2] = qint32(next() % 5);
            records << r;
            keys << r.Fields[0];
        }
        const QByteArray whole = bytes_of(records);
        const QByteArray zeros(4096, '\0');
        // The records that lie wholly outside the block.
        const auto outside = [&](qsizetype at) {
            QStringList out;
            qsizetype start = 0;
            for (const Item_Rec &r : std::as_const(records)) {
                const qsizetype end = start + Item_To_Bytes(r).size();
                if (end <= at || start >= at + zeros.size())
                    out << r.Fields[0];
                start = end;
            }
            return out;
        };
        for (const qsizetype at :
             {qsizetype(0), qsizetype(1000), qsizetype(13961), qsizetype(83751), qsizetype(291127),
              whole.size() - zeros.size() - 100, whole.size() - zeros.size()}) {
            QByteArray b = whole;
            b.replace(at, zeros.size(), zeros);
            QTest::addRow("zeros at %lld", qint64(at)) << b << outside(at) << true;
        }
        QTest::newRow("zeros after the end") << whole + zeros << keys << true;

        QTest::newRow("no zeros") << whole << keys << false;
        // Live, with every text empty and every other number zero.
        Item_Rec empty;
        empty.Live() = -1;
        QTest::newRow("an empty live record") << bytes_of({records[0], empty, records[1]})
                                              << QStringList{"", "R0000", "R0001"} << false;
        // The writer leaves NULs out; the bytes are written here by hand.
        QByteArray nuls = bytes_of({records[0], empty, records[2], records[1]});
        const QByteArray text = records[2].Fields[0].toLatin1();
        const qsizetype third = nuls.indexOf(text);
        nuls.replace(third, text.size(), QByteArray(text.size(), '\0'));
        QTest::newRow("a text of zero bytes") << nuls << QStringList{"R0000", "", "R0001"} << true;
    }
    void a_block_of_zeros_is_damage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, readable);
        QFETCH(bool, damaged);
        QVERIFY(open_on(bytes));
        QStringList shown;
        for (const Item_Rec &r : std::as_const(G_Records))
            shown << r.Fields[0];
        shown.sort();
        if (!damaged) {
            QCOMPARE(Asked_Texts(), QStringList());
            QVERIFY(files_in(back_dir()).isEmpty());
            QCOMPARE(shown, readable);
            return;
        }
        const QStringList asked = Asked_Texts();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].contains(data_path("Stamps.zel") + "\r\nis damaged"),
                 qPrintable(asked[0]));
        QVERIFY2(asked[0].contains(QStringLiteral("%1 records could be read").arg(shown.size())),
                 qPrintable(asked[0]));
        QVERIFY2(asked[0].contains(" of it could not be read."), qPrintable(asked[0]));
        const QStringList copies = files_in(back_dir());
        QCOMPARE(copies.size(), 1);
        QVERIFY2(asked[0].contains(back_dir() + "/" + copies[0]), qPrintable(asked[0]));
        QCOMPARE(Read_File(back_dir() + "/" + copies[0]), bytes);
        // Every record outside the damage is on show; of those the zeros
        // touched, what could be read at most.
        for (const QString &key : std::as_const(readable))
            QVERIFY2(shown.contains(key), qPrintable(key));
        QVERIFY(shown.size() <= readable.size() + 2);

        // Save All writes them all.
        Msg_Script::Reset();
        Msg_Script::Queue({"4"});
        QTest::mouseClick(form->DMBX1(3), Qt::LeftButton);
        QCOMPARE(Asked_Texts(), QStringList{"All Records Saved"});
        QList<Item_Rec> saved;
        QVERIFY(Parse_Items(Read_File(data_path("Stamps.zel")), &saved));
        QCOMPARE(saved.size(), shown.size());
    }

    // A copy that cannot be made keeps the file from every write.
    void without_its_copy_the_file_is_never_written()
    {
        const QByteArray whole = bytes_of(good());
        const QByteArray cut = whole.left(whole.size() - 10);
        QFile f(data_path("Stamps.zel"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(cut);
        f.close();
        // A file where the backup folder should be.
        QFile blocker(back_dir());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        Msg_Script::Queue({"4"});
        QVERIFY(open());
        QCOMPARE(Asked_Texts().size(), 1);
        QVERIFY2(Asked_Texts()[0].contains("No copy of it could be made"),
                 qPrintable(Asked_Texts()[0]));
        QCOMPARE(countries(), (QStringList{"Austria", "Brazil"}));

        Msg_Script::Reset();
        Msg_Script::Queue({"4"});
        QTest::mouseClick(form->DMBX1(3), Qt::LeftButton);
        QVERIFY2(Asked_Texts()[0].startsWith("The records could not be saved"),
                 qPrintable(Asked_Texts()[0]));
        QCOMPARE(Read_File(data_path("Stamps.zel")), cut);

        // Closing asks; No keeps the form open, Yes leaves without a write.
        Msg_Script::Reset();
        Msg_Script::Queue({"3"});
        QVERIFY(!form->close());
        QVERIFY(Asked_Texts()[0].endsWith("Close without saving them ?"));
        Msg_Script::Queue({"1"});
        QVERIFY(form->close());
        QCOMPARE(Read_File(data_path("Stamps.zel")), cut);
    }

    // A pipe is reported as unreadable at once: no copy, nothing written over
    // it, the form on a blank record in memory. Opening it would hang the test.
    void a_pipe_in_place_of_the_file()
    {
        const QString path = data_path("Stamps.zel");
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        Msg_Script::Queue({"4", "4"});
        QVERIFY(open());
        QCOMPARE(Asked_Texts().size(), 1);
        QVERIFY2(Asked_Texts()[0].contains(path + "\r\ncannot be read"),
                 qPrintable(Asked_Texts()[0]));
        QCOMPARE(form->Text1_Text(3), QString("Blank Record"));
        QCOMPARE(record_box(), QString("1 of 1"));
        QVERIFY(files_in(back_dir()).isEmpty());

        Msg_Script::Reset();
        Msg_Script::Queue({"4"});
        QTest::mouseClick(form->DMBX1(3), Qt::LeftButton);
        QVERIFY(Asked_Texts()[0].startsWith("The records could not be saved"));
        Msg_Script::Queue({"1"});
        QVERIFY(form->close());
        const QFileInfo after(path);
        QVERIFY(after.exists() && !after.isFile());
        QVERIFY(files_in(back_dir()).isEmpty());
    }

    // A pipe named as the record's picture shows as a missing picture.
    void a_pipe_in_place_of_the_picture()
    {
        QCOMPARE(mkfifo(QFile::encodeName(G_Pic_Dir + "S/pipe.jpg").constData(), 0600), 0);
        Item_Rec rec = stamp("Austria");
        rec.Fields[8] = "pipe.jpg";
        Write_Records(data_path("Stamps.zel"), {rec});
        QVERIFY(open());
        QVERIFY(Asked_Texts().isEmpty());
        QCOMPARE(form->My_Zoom(1)->Picture(), G_Pic_Dir + "S/pipe.jpg");
        QCOMPARE(form->My_Zoom(1)->Piccy(), No_Picture_Large());
    }
};

TAVRO_TEST_MAIN(Tst_Damaged_Collection)
#include "tst_damaged_collection.moc"
