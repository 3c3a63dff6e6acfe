// The collection, contacts and music-track files, byte for byte.

#include "test_env.h"
#include "child_process.h"
#include "test_files.h"

#include "platform/cp1252.h"
#include "platform/picture_cache.h"
#include "platform/picture_loader.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "store/contact_rec.h"
#include "store/day_rec.h"
#include "store/damaged_files.h"
#include "store/item_rec.h"
#include "store/pick_list_file.h"
#include "store/record_io.h"
#include "store/short_of_memory.h"
#include "store/track_rec.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

void write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

Item_Rec live_rec(const QString &ref)
{
    Item_Rec r;
    r.Reference() = ref;
    r.Live() = -1;
    return r;
}

// The 273-byte example: a live record with "ABC" in Fields(0).
QByteArray abc_record()
{
    QByteArray b("\x03\x00"
                 "ABC",
                 5);
    for (int i = 0; i < 50; ++i)
        b.append("\x00\x00", 2);
    b.append(QByteArray(154, '\0'));
    b.append("\xFF\xFF", 2);
    b.append(QByteArray(12, '\0'));
    return b;
}

// The bytes this process has read through read() and its kin so far (its
// I/O counter), -1 when the system does not tell.
qint64 bytes_read_so_far()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// A field of this process's status (VmRSS, VmHWM) in bytes, -1 when the
// system does not tell.
qint64 status_bytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field) && line.size() > qsizetype(std::strlen(field)) &&
            line[qsizetype(std::strlen(field))] == ':')
            return line.mid(qsizetype(std::strlen(field)) + 1)
                       .trimmed()
                       .split(' ')[0]
                       .toLongLong() *
                   1024;
    return -1;
}

// Starts this process's peak of memory afresh from what it holds now.
bool reset_peak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1 && refs.flush();
}

// In a child: no thread can be started any more (each would ask for a stack
// larger than the address space may grow by). False when one still can.
bool refuse_threads()
{
    pthread_attr_t attr;
    if (pthread_getattr_default_np(&attr) != 0)
        return false;
    const bool set = pthread_attr_setstacksize(&attr, size_t(1) << 40) == 0 &&
                     pthread_setattr_default_np(&attr) == 0;
    pthread_attr_destroy(&attr);
    if (!set)
        return false;
    try {
        std::thread([] {}).join();
        return false;
    } catch (const std::system_error &) {
        return true;
    }
}

// A record as a collector fills one in: some short texts, a longer memo,
// characters of the code page's upper half among them.
Item_Rec ordinary_rec(int i)
{
    Item_Rec r = live_rec(QStringLiteral("REF-%1").arg(i));
    for (int f = 1; f < 12; ++f)
        r.Fields[size_t(f)] = QStringLiteral("Feld %1 \u00e9t\u00e9 %2 ").arg(f).arg(i).repeated(4);
    r.Fields[40] = QStringLiteral("Notiz & M\u00fcnze %1; ").arg(i).repeated(30);
    r.Dates[0] = 45000 + i % 300;
    return r;
}

} // namespace

class Tst_Record_Files : public QObject {
    Q_OBJECT

    QString dir;

    // The row's typed text is stored as its bytes in a collection file and
    // reads back as typed.
    void typed_text_is_stored_and_read_back()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, stored);
        QCOMPARE(cp1252::encode(typed), stored);
        QCOMPARE(cp1252::decode(stored), typed);
        const QString path = dir + "/Books.zel";
        G_Records = {live_rec(typed)};
        QVERIFY(Save_Records(path, 0));
        QVERIFY(Read_File(path).contains(stored));
        QCOMPARE(Load_Records(path), 0);
        QCOMPARE(G_Records[0].Fields[0], typed);
    }

private Q_SLOTS:
    // The rows that hold a child's memory to one room after another, and
    // those that read texts of tens of megabytes, are most of the test's
    // time: each group runs as a part of its own (tests/CMakeLists.txt),
    // beside the rest.
    void init()
    {
        const QByteArray function = QTest::currentTestFunction();
        const char *part = "files";
        if (function == "reading_under_any_memory_limit_loads_or_tells")
            part = QByteArray(QTest::currentDataTag()).contains("no thread") ? "readings 2"
                                                                             : "readings";
        else if (function == "saves_and_pick_lists_under_any_memory_limit_write_or_tell")
            part = "saves";
        else if (function == "a_collection_loads_within_four_times_its_size")
            part = "long texts";
        else if (function == "long_texts_load_whole_wherever_they_stand" ||
                 function == "other_kinds_long_texts_load_whole")
            part = "long texts 2";
        if (!Test_Part(part))
            QSKIP("run by another part");
        Reset_Globals();
        dir = QDir::tempPath() + "/rec-" +
              QString::number(qint64(QRandomGenerator::global()->generate()));
        QVERIFY(QDir().mkpath(dir));
        G_Data_Dir = dir + "/";
        G_Adr_Dir = dir + "/";
    }
    void cleanup()
    {
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
        QDir(dir).removeRecursively();
    }

    void empty_and_example_records_are_byte_exact()
    {
        Item_Rec empty;
        QCOMPARE(Item_To_Bytes(empty).size(), 270);
        QCOMPARE(Item_To_Bytes(empty), QByteArray(270, '\0'));
        QCOMPARE(Item_To_Bytes(live_rec("ABC")), abc_record());

        const QString path = dir + "/Stamps.zel";
        write_file(path, abc_record());
        QCOMPARE(Load_Records(path), 0);
        QCOMPARE(G_Records.size(), 1);
        QCOMPARE(G_Records[0].Fields[0], QStringLiteral("ABC"));
        QVERIFY(Save_Records(path, G_Rec_Last));
        QCOMPARE(Read_File(path), abc_record());
    }

    void numeric_block_offsets()
    {
        Item_Rec r;
        r.Amounts[0] = 0x0102030405060708LL;
        r.Dates[9] = 1.5;
        r.Numbers[5] = -2;
        r.Flags[7] = 0x1234;
        const QByteArray b = Item_To_Bytes(r);
        const QByteArray block = b.mid(102);
        QCOMPARE(block.size(), 168);
        QCOMPARE(block.mid(0, 8), QByteArray("\x08\x07\x06\x05\x04\x03\x02\x01", 8));
        double d = 1.5;
        QCOMPARE(block.mid(48 + 72, 8), QByteArray(reinterpret_cast<const char *>(&d), 8));
        QCOMPARE(block.mid(128 + 20, 4), QByteArray("\xFE\xFF\xFF\xFF", 4));
        QCOMPARE(block.mid(152 + 14, 2), QByteArray("\x34\x12", 2));
    }

    void only_exact_minus_one_is_live_and_order_is_kept()
    {
        QList<Item_Rec> recs;
        for (const auto &[ref, live] :
             {std::pair{"b", -1}, {"x", 1}, {"a", -1}, {"y", 0}, {"b", -1}}) {
            Item_Rec r;
            r.Reference() = QString::fromLatin1(ref);
            r.Live() = qint16(live);
            recs.append(r);
        }
        // Loading passes over the records whose Live is 1 or 0 without a
        // word, as it always has...
        QByteArray file;
        for (const Item_Rec &r : recs)
            file += Item_To_Bytes(r);
        const QString path = dir + "/Coins.zel";
        write_file(path, file);
        Load_Report report;
        QCOMPARE(Load_Records(path, &report), 2);
        QStringList refs;
        for (const Item_Rec &r : G_Records)
            refs << r.Fields[0];
        QCOMPARE(refs, QStringList({"b", "a", "b"}));
        QCOMPARE(int(report.state), int(Load_Report::State::Whole));
        QCOMPARE(report.records, 3);

        // ...and saving leaves them out.
        G_Records = recs;
        QVERIFY(Save_Records(path, 4));
        QCOMPARE(G_Records.size(), 1);
        QCOMPARE(G_Records[0], Item_Rec());
        QCOMPARE(G_Rec_Last, 2); // unchanged by the save
        QCOMPARE(Read_File(path),
                 Item_To_Bytes(recs[0]) + Item_To_Bytes(recs[2]) + Item_To_Bytes(recs[4]));
    }

    void empty_missing_and_all_deleted_files_load_empty()
    {
        const QString path = dir + "/Art.zel";
        QCOMPARE(Load_Records(path), -1);
        QVERIFY(G_Records.isEmpty());
        write_file(path, QByteArray());
        QCOMPARE(Load_Records(path), -1);
        // A file of deleted records holds none to load, and is no damage.
        Item_Rec dead = live_rec("gone");
        dead.Live() = 0;
        write_file(path, Item_To_Bytes(dead) + Item_To_Bytes(dead));
        Load_Report report;
        QCOMPARE(Load_Records(path, &report), -1);
        QCOMPARE(G_Rec_Last, -1);
        QCOMPARE(int(report.state), int(Load_Report::State::Whole));
        // Upper -1 replaces the file with an empty one.
        G_Records = {live_rec("z")};
        QVERIFY(Save_Records(path, -1));
        QCOMPARE(QFileInfo(path).size(), 0);
    }

    void file_name_case_is_ignored()
    {
        write_file(dir + "/Stamps.ZEL", abc_record());
        QCOMPARE(Load_Records(dir + "/Stamps.zel"), 0);
        G_Records[0].Fields[1] = "x";
        QVERIFY(Save_Records(dir + "/Stamps.zel", 0));
        QVERIFY(QFile::exists(dir + "/Stamps.ZEL"));
        QVERIFY(!QFile::exists(dir + "/Stamps.zel"));
    }

    void truncated_last_record_is_dropped()
    {
        const QString path = dir + "/Map.zel";
        const QByteArray whole = Item_To_Bytes(live_rec("one")) + Item_To_Bytes(live_rec("two"));
        for (int cut : {1, 100, 150, 200}) {
            write_file(path, whole.left(whole.size() - cut));
            QCOMPARE(Load_Records(path), 0);
            QCOMPARE(G_Records[0].Fields[0], QStringLiteral("one"));
        }
        // A length that claims more bytes than are left is no record either.
        QByteArray lying =
            Item_To_Bytes(live_rec("one")) + QByteArray("\xF0\xFF", 2) + QByteArray(300, '\0');
        write_file(path, lying);
        QCOMPARE(Load_Records(path), 0);
    }

    void cp1252_text_round_trips()
    {
        // Bytes 0x80 (euro) and 0xE9 (e acute) come back unchanged.
        QByteArray rec = abc_record();
        rec[2] = '\x80';
        rec[4] = '\xE9';
        const QString path = dir + "/Books.zel";
        write_file(path, rec);
        QCOMPARE(Load_Records(path), 0);
        QCOMPARE(G_Records[0].Fields[0], QString::fromUtf8("\u20ACB\u00E9"));
        QVERIFY(Save_Records(path, 0));
        QCOMPARE(Read_File(path), rec);

        // A character outside the code page survives a save and a load.
        const QString foreign = QString::fromUtf8("Stamp \u65E5\u672C \U0001F600 & &#1; end");
        G_Records = {live_rec(foreign)};
        QVERIFY(Save_Records(path, 0));
        QCOMPARE(Load_Records(path), 0);
        QCOMPARE(G_Records[0].Fields[0], foreign);
    }

    void codec_table()
    {
        for (int b = 0; b < 256; ++b) {
            const QByteArray one(1, char(b));
            QCOMPARE(cp1252::encode(cp1252::decode(one)), one);
        }
        QCOMPARE(cp1252::decode("\x93x\x94"), QString::fromUtf8("\u201Cx\u201D"));
        QCOMPARE(cp1252::encode(QString::fromUtf8("\u0100")), QByteArray("&#256;"));
    }

    // The escape "&#N;" never catches the user's own text: an '&' typed
    // before something that reads as an escape is stored as "&#38;".
    void typed_escapes_read_back_as_typed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("stored");
        const QString i_breve = QString(QChar(0x12C));
        QTest::newRow("a character the code page lacks") << i_breve << QByteArray("&#300;");
        QTest::newRow("its escape typed") << "&#300;" << QByteArray("&#38;#300;");
        QTest::newRow("the escape of '&' typed") << "&#38;" << QByteArray("&#38;");
        QTest::newRow("both typed") << "&#38;#300;" << QByteArray("&#38;#38;#300;");
        QTest::newRow("leading zero") << "&#0300;" << QByteArray("&#38;#0300;");
        QTest::newRow("before the character") << "&" + i_breve << QByteArray("&&#300;");
        QTest::newRow("a code page character") << "&#233;" << QByteArray("&#233;");
        QTest::newRow("no end") << "&#300" << QByteArray("&#300");
        QTest::newRow("beyond Unicode") << "&#1114112;" << QByteArray("&#1114112;");
        QTest::newRow("a surrogate") << "&#55296;" << QByteArray("&#55296;");
        QTest::newRow("eight digits") << "&#00000300;" << QByteArray("&#00000300;");
        QTest::newRow("plain") << "AT&T; R&D" << QByteArray("AT&T; R&D");
    }
    void typed_escapes_read_back_as_typed() { typed_text_is_stored_and_read_back(); }

    // Every character reads back as typed: the C1 controls the code page has
    // no byte for are escaped like any other, and U+FEFF is a character in a
    // text, not a byte order mark.
    void every_character_reads_back_as_typed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("stored");
        for (char16_t c = 0x80; c <= 0x9F; ++c) {
            // The five bytes the code page leaves undefined stand for themselves.
            const bool own_byte = c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
            QTest::addRow("U+%04X", unsigned(c))
                << "a" + QString(QChar(c)) + "b"
                << (own_byte ? QByteArray("a") + char(c) + "b"
                             : "a&#" + QByteArray::number(unsigned(c)) + ";b");
        }
        const QString bom(QChar(0xFEFF));
        QTest::newRow("U+FEFF alone") << bom << QByteArray("&#65279;");
        QTest::newRow("U+FEFF first and inside")
            << bom + "x" + bom << QByteArray("&#65279;x&#65279;");
        QTest::newRow("U+FFFD") << QString(QChar(0xFFFD)) << QByteArray("&#65533;");
        QTest::newRow("outside the basic plane")
            << QString::fromUtf8("\U0001F600") << QByteArray("&#128512;");
        QTest::newRow("a control's escape typed") << "&#146;" << QByteArray("&#38;#146;");
        QTest::newRow("a code page byte's escape typed") << "&#129;" << QByteArray("&#129;");
    }
    void every_character_reads_back_as_typed() { typed_text_is_stored_and_read_back(); }

    // Every mix of the pieces escapes are made of reads back as typed.
    void every_mix_of_escape_pieces_round_trips()
    {
        const QStringList pieces = {"&",   "#",     "3",     "8", ";",
                                    "38;", "#300;", "&#38;", "x", QString(QChar(0x12C))};
        const qsizetype n = pieces.size();
        int checked = 0;
        for (int length = 1; length <= 5; ++length) {
            qint64 count = 1;
            for (int i = 0; i < length; ++i)
                count *= n;
            for (qint64 code = 0; code < count; ++code) {
                QString typed;
                for (qint64 k = code, i = 0; i < length; ++i, k /= n)
                    typed += pieces[k % n];
                if (cp1252::decode(cp1252::encode(typed)) != typed)
                    QFAIL(qPrintable("not read back as typed: " + typed));
                ++checked;
            }
        }
        QCOMPARE(checked, 111110);
    }

    // Files written before read as they always did: "&#300;" is the
    // character, a lone "&#38;" or any other text stands as it is.
    void older_files_read_as_before()
    {
        QCOMPARE(cp1252::decode("&#300;"), QString(QChar(0x12C)));
        QCOMPARE(cp1252::decode("x &#38; y"), QString("x &#38; y"));
        QCOMPARE(cp1252::decode("&#38;&#300;"), "&#38;" + QString(QChar(0x12C)));
        QCOMPARE(cp1252::decode("&#8364;&#233;"), QString("&#8364;&#233;"));
        const QString path = dir + "/Books.zel";
        Item_Rec old = live_rec("x");
        QByteArray bytes = Item_To_Bytes(old);
        bytes.replace(QByteArray("\x01\x00x", 3), QByteArray("\x06\x00&#300;", 8));
        write_file(path, bytes);
        QCOMPARE(Load_Records(path), 0);
        QCOMPARE(G_Records[0].Fields[0], QString(QChar(0x12C)));
    }

    void long_text_keeps_neighbours_in_layout()
    {
        const QString path = dir + "/Videos.zel";
        QString big(100000, QLatin1Char('x'));
        big[50000] = QChar(0xE9);
        Item_Rec a = live_rec("before"), b = live_rec("big"), c = live_rec("after");
        b.Fields[30] = big;
        b.Amounts[3] = 123456789;
        G_Records = {a, b, c};
        QVERIFY(Save_Records(path, 2));
        const QByteArray bytes = Read_File(path);
        // The neighbours stand at their plain layout, unchanged.
        QCOMPARE(bytes.left(Item_To_Bytes(a).size()), Item_To_Bytes(a));
        QVERIFY(bytes.endsWith(Item_To_Bytes(c)));
        QCOMPARE(Load_Records(path), 2);
        QCOMPARE(G_Records[1].Fields[30], big);
        QCOMPARE(G_Records[1].Amounts[3], 123456789);
        QCOMPARE(G_Records[2].Fields[0], QStringLiteral("after"));

        // Exactly 65,534 bytes still uses the plain 16-bit count.
        Record_Writer w;
        w.text(QString(65534, 'y'));
        QCOMPARE(w.bytes().left(2), QByteArray("\xFE\xFF", 2));
        Record_Writer w2;
        w2.text(QString(65535, 'y'));
        QCOMPARE(w2.bytes().left(6), QByteArray("\xFF\xFF\xFF\xFF\x00\x00", 6));
    }

    void more_than_32767_records_load()
    {
        QByteArray file;
        const QByteArray one = Item_To_Bytes(live_rec("r"));
        file.reserve(one.size() * 33000);
        for (int i = 0; i < 33000; ++i)
            file += one;
        const QString path = dir + "/Photos.zel";
        write_file(path, file);
        QCOMPARE(Load_Records(path), 32999);
    }

    // The reader sizes its array from the first piece's records and decodes
    // the pieces of a file of several megabytes side by side: a file whose
    // records grow longer, or shorter, after them, or with one record longer
    // than a piece, still loads whole and in order, and a cut-short tail is
    // reported. Records marked deleted among them (no save writes one) are
    // damage, named at their places across the pieces, and every live
    // record is kept.
    void records_of_changing_length_load_whole_data()
    {
        QTest::addColumn<bool>("growing");
        QTest::addColumn<bool>("cut_short");
        QTest::addColumn<int>("long_text");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("growing") << true << false << 0 << false;
        QTest::newRow("shrinking") << false << false << 0 << false;
        QTest::newRow("growing, cut short") << true << true << 0 << false;
        QTest::newRow("one record of 3 MB") << false << false << (3 << 20) << false;
        // Longer than the walk carries over from piece to piece: looked at
        // where it stands in the file and read as one piece, whole.
        QTest::newRow("one record of 17 MB") << false << false << (17 << 20) << false;
        QTest::newRow("one record of 17 MB, cut short") << false << true << (17 << 20) << false;
        QTest::newRow("growing, deleted records among them") << true << false << 0 << true;
    }
    void records_of_changing_length_load_whole()
    {
        QFETCH(bool, growing);
        QFETCH(bool, cut_short);
        QFETCH(int, long_text);
        QFETCH(bool, deleted);
        QByteArray file;
        QList<Item_Rec> live;
        QList<Damage_Stretch> unread;
        for (int i = 0; i < 300; ++i) {
            Item_Rec r = live_rec(QStringLiteral("REF-%1").arg(i));
            r.Fields[12] = QString(growing ? i * 60 : (300 - i) * 60, QLatin1Char('m'));
            if (i == 150)
                r.Fields[40] = QString(long_text, QLatin1Char('x'));
            // A deleted record is passed over, and is no damage.
            if (deleted && i % 7 == 3)
                r.Live() = 0;
            else
                live << r;
            file += Item_To_Bytes(r);
        }
        if (cut_short) {
            const QByteArray cut = Item_To_Bytes(live_rec("cut")).left(100);
            unread.append({file.size(), cut.size()});
            file += cut;
        }
        QVERIFY(file.size() > 2 * (1 << 20));
        const QString path = dir + "/Stamps.zel";
        write_file(path, file);
        Load_Report report;
        QCOMPARE(Load_Records(path, &report), int(live.size()) - 1);
        QCOMPARE(G_Records, live);
        QCOMPARE(report.records, int(live.size()));
        QCOMPARE(report.stretches, unread);
    }

    // The walk carries the start of a record over from piece to piece only
    // so far (here 16 KB, in pieces of 4 KB): a record longer than that is
    // looked at where it stands in the file. Whole, it is read as one piece
    // (a deleted one passed over) and the walk goes on after it; a damaged
    // length claiming most of the file is not read into memory piece after
    // piece to its end: the load reads little more than the file up to the
    // damaged record and the carry, and every other record is read.
    void a_record_longer_than_the_walk_carries_data()
    {
        QTest::addColumn<QString>("record");
        QTest::newRow("whole") << "whole";
        QTest::newRow("whole, marked deleted") << "deleted";
        QTest::newRow("its length damaged, claiming most of the file") << "damaged";
        QTest::newRow("whole, a record after it damaged") << "whole, damage after";
    }
    void a_record_longer_than_the_walk_carries()
    {
        QFETCH(QString, record);
        const Collection_Walk walk{4096, 16384};
        QByteArray file;
        QList<Item_Rec> live;
        qsizetype damaged_at = -1, damaged_end = -1;
        for (int i = 0; i < 200; ++i) {
            Item_Rec r = live_rec(QStringLiteral("REF-%1").arg(i, 3, 10, QLatin1Char('0')));
            r.Fields[12] = QString(1000, QLatin1Char('m'));
            if (i == 20 && record != "damaged") {
                r.Fields[40] = QString(5 * walk.carried, QLatin1Char('x'));
                if (record == "deleted")
                    r.Live() = 0;
            }
            if ((i == 20 && record == "damaged") || (i == 150 && record == "whole, damage after")) {
                damaged_at = file.size();
                damaged_end = damaged_at + Item_To_Bytes(r).size();
            } else if (r.Is_Live()) {
                live << r;
            }
            file += Item_To_Bytes(r);
        }
        if (record == "damaged") {
            // The length of its text of 1,000 bytes set to the long form,
            // claiming all but the last kilobyte of the file.
            const qsizetype at = file.indexOf(QByteArray("\xE8\x03", 2) + 'm', damaged_at);
            QByteArray claim("\xFF\xFF", 2);
            claim.append(4, '\0');
            qToLittleEndian<quint32>(quint32(file.size() - at - 1024), claim.data() + 2);
            file.replace(at, claim.size(), claim);
        }
        if (record == "whole, damage after")
            file.replace(damaged_at + 10, 64, QByteArray(64, '\xFF'));
        const QString path = dir + "/Stamps.zel";
        write_file(path, file);
        const qint64 before = bytes_read_so_far();
        if (before < 0)
            QSKIP("the system does not count the bytes a process reads (/proc/self/io)");
        Load_Report report;
        Load_Records(path, &report, walk);
        const qint64 read = bytes_read_so_far() - before;
        QCOMPARE(G_Records, live);
        QCOMPARE(report.skipped, record == "deleted" ? 1 : 0);
        if (record == "damaged") {
            QCOMPARE(report.stretches,
                     (QList<Damage_Stretch>{{damaged_at, damaged_end - damaged_at}}));
            // The file up to the damaged record, the carry and a piece read
            // to find it longer than that, and what the file's reader reads
            // ahead (16 KB).
            const qint64 most = damaged_at + 2 * walk.carried + walk.piece + 16384;
            QVERIFY2(read <= most, qPrintable(QStringLiteral("%1 bytes of a file of %2 read; "
                                                             "%3 at most")
                                                  .arg(read)
                                                  .arg(file.size())
                                                  .arg(most)));
        } else if (record == "whole, damage after") {
            QCOMPARE(report.state, Load_Report::State::Damaged);
        } else {
            QCOMPARE(report.state, Load_Report::State::Whole);
        }
        // What the load read is the file, the long record's bytes among
        // them: a copy of it as it was read can be made (one the loading
        // left records out of, or a damaged one, is kept so).
        if (record == "deleted" || record.contains("damage")) {
            const QString copy =
                Make_Safety_Copy(path, dir + "/back", QDateTime::currentDateTime());
            QVERIFY2(!copy.isEmpty(), "no copy: the load's bytes were not the file's");
            QCOMPARE(Read_File(copy), file);
        }
    }

    // Texts longer than the walk's doubled piece (the walk carries a
    // record's start over from piece to piece only so far) load whole
    // wherever they stand, among records of empty texts, and no reading asks
    // for room for more records than the file could hold: the file's size
    // over the smallest record a save writes. Read by the forms, the slide
    // show, the counts and record mail's import alike. One row is of the
    // size a pasted photograph makes, read with the walk the program uses.
    void long_texts_load_whole_wherever_they_stand_data()
    {
        QTest::addColumn<QString>("shape"); // L a long text, e an empty record, r a short one
        QTest::addColumn<qsizetype>("long_text");
        QTest::addColumn<bool>("program_walk");
        const qsizetype small = 5 * 16384;
        QTest::newRow("first") << "Lrrrrr" << small << false;
        QTest::newRow("last") << "rrrrrL" << small << false;
        QTest::newRow("alone") << "L" << small << false;
        QTest::newRow("several, one after another, empty records around")
            << "eLLeLrree" << small << false;
        QTest::newRow("first, then many short records")
            << "L" + QString(2000, 'r') << small << false;
        QTest::newRow("first, 40 MB, the program's walk") << "Lr" << (qsizetype(40) << 20) << true;
        QTest::newRow("after a short one, 40 MB, the program's walk")
            << "rL" << (qsizetype(40) << 20) << true;
    }
    void long_texts_load_whole_wherever_they_stand()
    {
        QFETCH(QString, shape);
        QFETCH(qsizetype, long_text);
        QFETCH(bool, program_walk);
        const Collection_Walk walk =
            program_walk ? Collection_Walk{} : Collection_Walk{4096, 16384};
        QVERIFY(long_text > 2 * walk.carried);
        QList<Item_Rec> live;
        QByteArray file;
        for (qsizetype i = 0; i < shape.size(); ++i) {
            Item_Rec r = live_rec(QString());
            if (shape[i] == 'L')
                r.Fields[40] = QString(long_text, QLatin1Char('a' + i % 26));
            if (shape[i] == 'r')
                r.Reference() = QStringLiteral("REF-%1").arg(i);
            if (shape[i] != 'e')
                r.Fields[12] = QStringLiteral("memo %1").arg(i);
            live << r;
            file += Item_To_Bytes(r);
        }
        const qsizetype smallest = Item_To_Bytes(live_rec(QString())).size();
        const qsizetype most = file.size() / smallest;
        const QString path = dir + "/Stamps.zel";
        write_file(path, file);
        file = QByteArray();

        Load_Report report;
        QCOMPARE(Load_Records(path, &report, walk), int(live.size()) - 1);
        QCOMPARE(report.state, Load_Report::State::Whole);
        QVERIFY2(G_Records == live, "the records read are not those written");
        QVERIFY2(G_Records.capacity() <= most,
                 qPrintable(QStringLiteral("room for %1 records asked; a file of %2 bytes holds "
                                           "%3 at most")
                                .arg(G_Records.capacity())
                                .arg(QFileInfo(path).size())
                                .arg(most)));
        // Once read, the room kept is of the records read, not of a guess.
        QVERIFY2(G_Records.capacity() <= 2 * G_Records.size() + 64,
                 qPrintable(QStringLiteral("room for %1 records kept after reading %2")
                                .arg(G_Records.capacity())
                                .arg(G_Records.size())));
        if (!program_walk)
            return;
        G_Records = {};
        QList<Item_Rec> shown;
        bool short_of_memory = true;
        QCOMPARE(Read_Records(path, &shown, &short_of_memory), int(live.size()) - 1);
        QVERIFY(!short_of_memory);
        QVERIFY2(shown == live, "the slide show's records are not those written");
        QVERIFY(shown.capacity() <= most);
        QVERIFY2(shown.capacity() <= 2 * shown.size() + 64,
                 qPrintable(QString::number(shown.capacity())));
        shown = {};
        const QByteArray first = Item_To_Bytes(live[0]);
        QString why;
        QCOMPARE(Count_Records_Like(
                     path,
                     {{first.size(), QCryptographicHash::hash(first, QCryptographicHash::Sha256)}},
                     {}, &why),
                 QList<int>{1});
        // A record imported by mail goes after them, and the collection
        // opens with it.
        const Item_Rec mailed = live_rec(QStringLiteral("MAILED"));
        QVERIFY2(Append_Record_Bytes(path, {Item_To_Bytes(mailed)}, &why), qPrintable(why));
        live << mailed;
        QCOMPARE(Load_Records(path, &report), int(live.size()) - 1);
        QVERIFY2(G_Records == live, "the records after the import are not those written");
    }

    // The other record files read a text of any length in their first
    // record too, with records after it.
    void other_kinds_long_texts_load_whole()
    {
        const QString text(qsizetype(20) << 20, QLatin1Char('n'));
        QList<Contact_Rec> contacts(3);
        for (int i = 0; i < 3; ++i) {
            contacts[i].Contact_Id = QString::number(i + 1);
            contacts[i].Surname = QStringLiteral("Surname %1").arg(i);
        }
        contacts[0].Remarks = text;
        G_Contacts = contacts;
        G_Adr_Last = 2;
        QString why;
        QVERIFY2(Save_Contacts(&why), qPrintable(why));
        G_Contacts = {};
        Load_Report report;
        QCOMPARE(Load_Contacts(&report), 2);
        QCOMPARE(report.state, Load_Report::State::Whole);
        QVERIFY2(G_Contacts.mid(0, 3) == contacts, "the contacts read are not those written");
        G_Contacts = {};

        QList<Day_Rec> days(2);
        days[0].Day = 46000;
        days[0].Cells(3, 0) = text;
        days[1].Day = 46001;
        days[1].Cells(4, 1) = QStringLiteral("after");
        const QString day_file = dir + "/Nots.zel";
        QVERIFY2(Save_Days(day_file, days, &why), qPrintable(why));
        QList<Day_Rec> read;
        QVERIFY(Load_Days(day_file, &read, &report));
        QCOMPARE(report.state, Load_Report::State::Whole);
        QCOMPARE(read.size(), days.size());
        for (qsizetype i = 0; i < days.size(); ++i) {
            QCOMPARE(read[i].Day, days[i].Day);
            QVERIFY2(read[i].cells == days[i].cells, "a day read is not the one written");
        }
        read = {};

        // The disc on hand is the title of the record on show.
        G_Records = {Item_Rec()};
        G_Records[0].Fields[7] = QStringLiteral("Disc");
        G_Cur_Rec = 0;
        G_Tracks = QList<Track_Rec>(3);
        for (int i = 1; i <= 2; ++i) {
            G_Tracks[i].Disc_Name = QStringLiteral("Disc");
            G_Tracks[i].Track_No = qint16(i);
            G_Tracks[i].Track_Title = QStringLiteral("Track %1").arg(i);
        }
        G_Tracks[1].Composer = text;
        const QList<Track_Rec> tracks = G_Tracks.mid(1);
        G_Cd_Tracks = 2;
        QVERIFY2(Save_Tracks(&why), qPrintable(why));
        G_Tracks = {};
        const QList<Track_Rec> all = Load_All_Tracks(&report);
        QCOMPARE(report.state, Load_Report::State::Whole);
        QVERIFY2(all == tracks, "the tracks read are not those written");
    }

    // A file larger than the memory left (here the child's address space
    // is held to 48 MB more than it has, and the files hold a text of
    // 80 MB) is told as such by every reader: no records, the file not
    // called damaged and given no copy, nothing written over it, and the
    // program goes on.
    void reading_a_file_memory_cannot_hold_is_told()
    {
        const QString path = dir + "/Stamps.zel";
        Item_Rec big = live_rec(QStringLiteral("BIG"));
        big.Fields[40] = QString(qsizetype(80) << 20, QLatin1Char('p'));
        write_file(path, Item_To_Bytes(big) + Item_To_Bytes(live_rec(QStringLiteral("SMALL"))));
        big = Item_Rec();
        Contact_Rec contact;
        contact.Contact_Id = QStringLiteral("1");
        contact.Remarks = QString(qsizetype(80) << 20, QLatin1Char('q'));
        G_Contacts = {contact};
        G_Adr_Last = 0;
        QVERIFY(Save_Contacts());
        G_Contacts = {};
        contact = Contact_Rec();
        const QString contacts = Contacts_Path();
        const auto digest = [](const QString &file) {
            QFile f(file);
            QCryptographicHash hash(QCryptographicHash::Sha256);
            return f.open(QIODevice::ReadOnly) && hash.addData(&f) ? hash.result() : QByteArray();
        };
        const QByteArray stamps_before = digest(path), contacts_before = digest(contacts);
        G_Back_Dir = dir + "/back/";

        const Child_Answer answer = Run_In_Child([&] {
            Child_Checks check;
            if (!Hold_Memory(qint64(48) << 20))
                return QStringLiteral("the address space could not be held");
            const auto says_memory = [](const QString &why) {
                return why.contains(QLatin1String("not enough memory"));
            };
            Load_Report report;
            check(Load_Records(path, &report) == -1 && G_Records.isEmpty(), "records loaded");
            check(report.state == Load_Report::State::Unreadable && report.short_of_memory,
                  "the load did not say memory ran out");
            check(report.stretches.isEmpty(), "the file was called damaged");
            check(!Write_Allowed(path), "a save may write over the file");
            check(says_memory(Write_Refusal(path)), "the refusal says: " + Write_Refusal(path));
            G_Records = {live_rec(QStringLiteral("TYPED"))};
            QString why;
            check(!Save_Records(path, 0, &why) && says_memory(why), "the save said: " + why);
            QList<Item_Rec> shown;
            bool short_of_memory = false;
            check(Read_Records(path, &shown, &short_of_memory) == -1 && short_of_memory,
                  "the slide show was not told memory ran out");
            why.clear();
            check(Count_Records_Like(path, {{10, QByteArray(32, 'x')}}, {}, &why).isEmpty() &&
                      says_memory(why),
                  "the count said: " + why);
            why.clear();
            check(
                !Append_Record_Bytes(path, {Item_To_Bytes(live_rec(QStringLiteral("M")))}, &why) &&
                    says_memory(why),
                "the import said: " + why);
            check(Load_Contacts(&report) == -1 && report.short_of_memory &&
                      report.state == Load_Report::State::Unreadable,
                  "the contacts load did not say memory ran out");
            G_Contacts = {Contact_Rec()};
            G_Contacts[0].Contact_Id = QStringLiteral("1");
            G_Adr_Last = 0;
            why.clear();
            check(!Save_Contacts(&why) && says_memory(why), "the contacts save said: " + why);
            check(!QFileInfo::exists(G_Back_Dir), "a copy was made in the backup folder");
            return check.result();
        });
        QVERIFY2(answer.ran, qPrintable(answer.text));
        QCOMPARE(answer.text, Child_Checks::done);
        QCOMPARE(digest(path), stamps_before);
        QCOMPARE(digest(contacts), contacts_before);
    }

    // Counting records alike makes room for a count of each record asked
    // about: where memory for it runs short, the count and the import it
    // goes before say so, and the file is as it was.
    void counting_many_records_alike_tells_a_shortage()
    {
        const QString path = dir + "/Stamps.zel";
        write_file(path, Item_To_Bytes(live_rec(QStringLiteral("A"))));
        const QByteArray before = Read_File(path);
        const QString text = Child_Text(
            [&] {
                Child_Checks check;
                // Their counts take 8 MB at least, the room 4 MB.
                constexpr qsizetype k_many = qsizetype(2) << 20;
                const QList<std::pair<qsizetype, QByteArray>> wanted(k_many);
                const QList<QByteArray> records(k_many);
                if (wanted.size() != k_many || records.size() != k_many)
                    return QStringLiteral("the records asked about could not be made");
                if (!Hold_Memory(qint64(4) << 20))
                    return QStringLiteral("the address space could not be held");
                const auto says_memory = [](const QString &why) {
                    return why.contains(QLatin1String("not enough memory"));
                };
                QString why;
                check(Count_Records_Like(path, wanted, {}, &why).isEmpty() && says_memory(why),
                      "the count said: " + why);
                why.clear();
                bool asked = false;
                const bool appended =
                    Append_Record_Bytes(path, records, &why, [&](const QList<int> &, QString *) {
                        asked = true;
                        return true;
                    });
                check(!appended && !asked && says_memory(why), "the import said: " + why);
                return check.result();
            },
            QStringLiteral("silent"));
        QCOMPARE(text, Child_Checks::done);
        QCOMPARE(Read_File(path), before);
    }

    // A collection the program saved loads within four times its size in
    // peak memory, whatever the order of its short records and long texts:
    // the room made for records is for those the bytes looked at show, a
    // long text measured before room is made for what follows it. Measured
    // in a child, its peak started afresh before the load.
    void a_collection_loads_within_four_times_its_size_data()
    {
        QTest::addColumn<QString>("shape"); // L a 40 MB text, e an empty record, r a stamp
        QTest::newRow("a stamp, then a long text") << "rL";
        QTest::newRow("a blank record, then a long text") << "eL";
        QTest::newRow("a long text, then a stamp") << "Lr";
        QTest::newRow("stamps past the first piece, then a long text")
            << QString(5000, QLatin1Char('r')) + "L";
        QTest::newRow("a stamp, a long text, stamps") << "rL" + QString(3000, QLatin1Char('r'));
    }
    void a_collection_loads_within_four_times_its_size()
    {
        QFETCH(QString, shape);
        QList<Item_Rec> records;
        for (qsizetype i = 0; i < shape.size(); ++i) {
            Item_Rec r = live_rec(QString());
            if (shape[i] == 'L')
                r.Fields[40] = QString(qsizetype(40) << 20, QLatin1Char('h'));
            if (shape[i] == 'r') {
                r.Reference() = QStringLiteral("ST-%1").arg(i);
                r.Fields[2] = QStringLiteral("Schweiz");
                r.Numbers[0] = 1900 + qint32(i % 100);
            }
            records << r;
        }
        const QString path = dir + "/Stamps.zel";
        G_Records = records;
        records = {};
        QVERIFY(Save_Records(path, int(G_Records.size()) - 1));
        G_Records = {};
        const qint64 size = QFileInfo(path).size();
        const QString text = Child_Text(
            [&] {
                const qint64 before = status_bytes("VmRSS");
                if (before < 0 || !reset_peak())
                    return QStringLiteral("the peak memory cannot be told");
                Load_Report report;
                const int last = Load_Records(path, &report);
                const qint64 peak = status_bytes("VmHWM");
                if (last != int(shape.size()) - 1 || report.state != Load_Report::State::Whole)
                    return QStringLiteral("%1 records loaded").arg(last + 1);
                return QString::number(peak - before);
            },
            QStringLiteral("silent"));
        bool number = false;
        const qint64 grown = text.toLongLong(&number);
        QVERIFY2(number, qPrintable(text));
        QVERIFY2(grown <= 4 * size,
                 qPrintable(QStringLiteral("the load took %1 MB at its peak for a file of %2 MB: "
                                           "%3 times its size")
                                .arg(grown >> 20)
                                .arg(size >> 20)
                                .arg(double(grown) / double(size), 0, 'f', 1)));
    }

    // Memory or threads running short at any step of a reading is told or
    // the file loads whole: never a wait for ever, never the program's end.
    // Each room is tried in a child of its own, the address space held to
    // that much more than it has, and with no thread to be had; the forms'
    // load and the slide show's reading alike. The least room tells, a room
    // the file loads in on one thread loads it with threads too (each takes
    // room of its own, which a decode is not refused for), and the file is
    // as it was.
    void reading_under_any_memory_limit_loads_or_tells_data()
    {
        QTest::addColumn<int>("memo_mb");  // a memo of this size first, 0 none
        QTest::addColumn<int>("records");  // ordinary records
        QTest::addColumn<bool>("threads"); // false: no thread can be started
        // From this room on the file loads, with threads or without (on one
        // thread it loads with well under it).
        QTest::addColumn<int>("loads_mb");
        QTest::newRow("ordinary records") << 0 << 8000 << true << 96;
        QTest::newRow("a long memo, then records") << 24 << 3000 << true << 384;
        QTest::newRow("ordinary records, no thread to be had") << 0 << 8000 << false << 96;
        QTest::newRow("a long memo, then records, no thread to be had")
            << 24 << 3000 << false << 384;
    }
    void reading_under_any_memory_limit_loads_or_tells()
    {
        QFETCH(int, memo_mb);
        QFETCH(int, records);
        QFETCH(bool, threads);
        QFETCH(int, loads_mb);
        for (int i = 0; i < records; ++i)
            G_Records << ordinary_rec(i);
        if (memo_mb > 0)
            G_Records.first().Fields[40] = QString(qsizetype(memo_mb) << 20, QLatin1Char('m'));
        const int count = int(G_Records.size());
        const QString path = dir + "/Coins.zel";
        QVERIFY(Save_Records(path, count - 1));
        G_Records = {};
        const QByteArray before = Read_File(path);
        const QList<int> rooms_mb = {4, 24, 96, 384, 4096};
        bool told = false;
        for (const int room : rooms_mb) {
            const QString text = Child_Text(
                [&] {
                    if (!Hold_Memory(qint64(room) << 20))
                        return QStringLiteral("the address space could not be held");
                    if (!threads && !refuse_threads())
                        return QStringLiteral("threads could still be started");
                    Load_Report report;
                    const int last = Load_Records(path, &report);
                    const bool loaded =
                        last == count - 1 && G_Records.size() == count &&
                        report.state == Load_Report::State::Whole &&
                        G_Records.last().Reference() == QStringLiteral("REF-%1").arg(count - 1);
                    const bool told = last == -1 && G_Records.isEmpty() &&
                                      report.state == Load_Report::State::Unreadable &&
                                      report.short_of_memory;
                    if (!loaded && !told)
                        return QStringLiteral("the load neither loaded nor told: %1 records, "
                                              "state %2")
                            .arg(last + 1)
                            .arg(int(report.state));
                    G_Records = {};
                    QList<Item_Rec> shown;
                    bool short_of_memory = false;
                    const int shown_last = Read_Records(path, &shown, &short_of_memory);
                    if (!(shown_last == count - 1 && !short_of_memory) &&
                        !(shown_last == -1 && short_of_memory))
                        return QStringLiteral("the slide show neither read nor told: %1 records")
                            .arg(shown_last + 1);
                    return QString(loaded ? "loaded" : "told");
                },
                QStringLiteral("silent"));
            QVERIFY2(text == "loaded" || text == "told",
                     qPrintable(QStringLiteral("with %1 MB of room: %2").arg(room).arg(text)));
            told = told || text == "told";
            if (room >= loads_mb)
                QVERIFY2(text == "loaded",
                         qPrintable(QStringLiteral("with %1 MB of room the file was told short of "
                                                   "memory: on one thread it loads in less")
                                        .arg(room)));
        }
        // Where threads can be had, each takes room of its own: the least
        // room meets a shortage. (Without, the heap the process freed
        // before may hold the records.)
        if (threads)
            QVERIFY2(told, "no room told a shortage: none was met");
        QVERIFY2(Read_File(path) == before, "the file changed");
    }

    // The pick-list reading and the contacts', tracks', days' and
    // collection's saves after a whole load, with memory running short at any step: each reads or
    // writes whole, or tells why not (memory, naming the file); nothing is
    // written, no copy kept, no temporary file left, the program goes on. A
    // tracks' save after a load told short of memory refuses with that
    // reason and keeps no copy.
    void saves_and_pick_lists_under_any_memory_limit_write_or_tell()
    {
        // A pick list of entries in the code page's upper half and with '&'.
        QByteArray list;
        for (int i = 0; i < 200000; ++i)
            list += "Land & M\xfcnze " + QByteArray::number(i) + "\r\n";
        const QString list_path = dir + "/Laender.lst";
        write_file(list_path, list);
        list = {};
        for (int i = 0; i < 3000; ++i) {
            Contact_Rec c;
            c.Contact_Id = QString::number(i + 1);
            c.Surname = QStringLiteral("M\u00fcller %1").arg(i);
            c.Remarks = QStringLiteral("Sammler & H\u00e4ndler; ").repeated(40);
            G_Contacts << c;
        }
        G_Contacts[0].Remarks = QString(qsizetype(12) << 20, QLatin1Char('r'));
        G_Adr_Last = int(G_Contacts.size()) - 1;
        QVERIFY(Save_Contacts());
        QList<Day_Rec> days(400);
        for (int i = 0; i < days.size(); ++i) {
            days[i].Day = float(46000 + i);
            for (int slot = 0; slot < Day_Rec::k_slots; slot += 4)
                days[i].Cells(slot, Day_Rec::k_appointment) =
                    QStringLiteral("Termin \u00e0 %1 & mehr").arg(slot).repeated(6);
        }
        days[0].Cells(0, 0) = QString(qsizetype(12) << 20, QLatin1Char('d'));
        const QString day_path = dir + "/Nots.zel";
        QVERIFY(Save_Days(day_path, days));
        // The collection, its record on show the disc whose tracks these
        // are, ordinary records after it, one of a long memo.
        G_Records = {live_rec(QStringLiteral("DISC"))};
        G_Records[0].Fields[7] = QStringLiteral("Disc");
        for (int i = 1; i <= 2000; ++i)
            G_Records << ordinary_rec(i);
        G_Records[1].Fields[40] = QString(qsizetype(12) << 20, QLatin1Char('k'));
        const QString collection = dir + "/Videos.zel";
        QVERIFY(Save_Records(collection, int(G_Records.size()) - 1));
        QCOMPARE(Load_Records(collection), 2000);
        G_Cur_Rec = 0;
        G_Tracks = QList<Track_Rec>(901);
        for (int i = 1; i < G_Tracks.size(); ++i) {
            G_Tracks[i].Disc_Name = QStringLiteral("Disc");
            G_Tracks[i].Track_No = qint16(i);
            G_Tracks[i].Track_Title = QStringLiteral("St\u00fcck & Satz %1").arg(i).repeated(10);
        }
        G_Tracks[1].Composer = QString(qsizetype(12) << 20, QLatin1Char('c'));
        G_Cd_Tracks = int(G_Tracks.size()) - 1;
        QVERIFY(Save_Tracks());
        const QStringList files = {list_path, Contacts_Path(), day_path, Tracks_Path(),
                                   collection};
        QList<QByteArray> before;
        for (const QString &f : files)
            before << Read_File(f);
        G_Back_Dir = dir + "/back/";

        const QList<int> rooms_mb = {2, 16, 32, 48, 96, 320};
        bool told = false;
        // Loaded whole, as a form has them before its save; after a room,
        // what a save in the child put in place anew (the same bytes, a new
        // file) is loaded again.
        QStringList saved = {QStringLiteral("contacts saved"), QStringLiteral("days saved"),
                             QStringLiteral("tracks saved"), QStringLiteral("collection saved")};
        for (const int room : rooms_mb) {
            if (saved.contains(QLatin1String("contacts saved"))) {
                G_Contacts = {};
                QCOMPARE(Load_Contacts(), 2999);
            }
            if (saved.contains(QLatin1String("days saved"))) {
                days = {};
                QVERIFY(Load_Days(day_path, &days));
            }
            if (saved.contains(QLatin1String("tracks saved")))
                QCOMPARE(Load_All_Tracks().size(), 900);
            if (saved.contains(QLatin1String("collection saved")))
                QCOMPARE(Load_Records(collection), 2000);
            G_Cur_Rec = 0;
            const QString text = Child_Text(
                [&] {
                    if (!Hold_Memory(qint64(room) << 20))
                        return QStringLiteral("the address space could not be held");
                    QStringList done;
                    QStringList faults;
                    const auto says_memory = [](const QString &why) {
                        return why.contains(QLatin1String("not enough memory"));
                    };
                    // A save that reads nothing first says it was the writing.
                    const auto says_writing_memory = [](const QString &why) {
                        return why.contains(
                            QLatin1String("could not be saved: there is not enough memory"));
                    };
                    QStringList entries;
                    Load_Report report;
                    if (Read_Pick_List(list_path, &entries, &report))
                        done << (entries.size() == 200000 ? "pick list read" : "pick list cut");
                    else if (!report.short_of_memory)
                        faults << "the pick list neither read nor told memory ran out";
                    entries = {};
                    QString why;
                    if (Save_Contacts(&why))
                        done << "contacts saved";
                    else if (!says_writing_memory(why))
                        faults << "the contacts save said: " + why;
                    why.clear();
                    if (Save_Days(day_path, days, &why))
                        done << "days saved";
                    else if (!says_writing_memory(why))
                        faults << "the days save said: " + why;
                    why.clear();
                    if (Save_Tracks(&why))
                        done << "tracks saved";
                    else if (!says_memory(why))
                        faults << "the tracks save said: " + why;
                    // A load told short of memory, then a save.
                    const QList<Track_Rec> all = Load_All_Tracks(&report);
                    if (report.short_of_memory) {
                        why.clear();
                        if (Save_Tracks(&why) || !says_memory(why))
                            faults
                                << "the tracks save after a load told short of memory said: " + why;
                    }
                    why.clear();
                    if (Save_Records(collection, G_Rec_Last, &why))
                        done << "collection saved";
                    else if (!says_memory(why))
                        faults << "the collection save said: " + why;
                    if (QFileInfo::exists(G_Back_Dir))
                        faults << "a copy was kept in the backup folder: " +
                                      QDir(G_Back_Dir).entryList(QDir::Files).join(", ") + " (" +
                                      done.join(", ") + ")";
                    if (!faults.isEmpty())
                        return faults.join("; ");
                    return done.isEmpty() ? QStringLiteral("all told") : done.join(", ");
                },
                QStringLiteral("silent"));
            const QStringList all = {QStringLiteral("pick list read"),
                                     QStringLiteral("contacts saved"), QStringLiteral("days saved"),
                                     QStringLiteral("tracks saved"),
                                     QStringLiteral("collection saved")};
            const QStringList done = text == QLatin1String("all told")
                                         ? QStringList()
                                         : text.split(QStringLiteral(", "));
            QVERIFY2(std::all_of(done.cbegin(), done.cend(),
                                 [&](const QString &d) { return all.contains(d); }),
                     qPrintable(QStringLiteral("with %1 MB of room: %2").arg(room).arg(text)));
            told = told || done.size() < all.size();
            saved = done;
            for (qsizetype f = 0; f < files.size(); ++f)
                QVERIFY2(
                    Read_File(files[f]) == before[f],
                    qPrintable(
                        QStringLiteral("with %1 MB of room, %2 changed").arg(room).arg(files[f])));
            const QStringList left =
                QDir(dir).entryList({QStringLiteral(".tavro-*")}, QDir::Files | QDir::Hidden);
            QVERIFY2(left.isEmpty(), qPrintable(left.join(", ")));
            if (room == rooms_mb.last())
                QCOMPARE(done, all);
        }
        QVERIFY2(told, "no room told a shortage: none was met");
    }

    // Work split in parts (the load's threads, the count's hashing) runs
    // each part once and none for no parts. A part that runs out of memory
    // beside others (each thread takes room of its own) is done again once
    // they have all ended; memory running out then, or in a part that ran
    // alone, is raised.
    void parts_run_once_each_data()
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<int>("short_part"); // the part that runs out, -1 none
        QTest::addColumn<int>("short_runs"); // the runs of it that do, -1 all
        QTest::newRow("none") << 0 << -1 << 0;
        QTest::newRow("one") << 1 << -1 << 0;
        QTest::newRow("several") << 5 << -1 << 0;
        QTest::newRow("one runs out of memory every time") << 5 << 2 << -1;
        QTest::newRow("one runs out of memory once") << 5 << 2 << 1;
        QTest::newRow("the part on this thread runs out of memory once") << 5 << 0 << 1;
        QTest::newRow("a part alone runs out of memory") << 1 << 0 << 1;
    }
    void parts_run_once_each()
    {
        QFETCH(int, parts);
        QFETCH(int, short_part);
        QFETCH(int, short_runs);
        // One more than asked: a part past the last must not run.
        std::vector<std::atomic<int>> ran(size_t(parts) + 1);
        std::vector<std::atomic<int>> ended(size_t(parts) + 1);
        const auto run = [&] {
            Run_Parts(size_t(parts), [&](size_t i) {
                const int runs = ran[i].fetch_add(1) + 1;
                if (int(i) == short_part && (short_runs < 0 || runs <= short_runs))
                    throw std::bad_alloc();
                ended[i].fetch_add(1);
            });
        };
        // Told: where it ran short again, or ran alone.
        const bool told = short_part >= 0 && (short_runs < 0 || parts == 1);
        bool raised = false;
        try {
            run();
        } catch (const std::bad_alloc &) {
            raised = true;
        }
        QVERIFY2(raised == told, told ? "memory running out was not raised"
                                      : "memory running out was raised, the part not done again");
        for (int i = 0; i <= parts; ++i) {
            const bool again = i == short_part && parts > 1;
            QVERIFY2(ran[size_t(i)].load() == (i < parts ? 1 + again : 0),
                     qPrintable(QString("part %1 of %2 ran %3 times")
                                    .arg(i)
                                    .arg(parts)
                                    .arg(ran[size_t(i)].load())));
            QVERIFY2(ended[size_t(i)].load() == (i < parts && !(i == short_part && told) ? 1 : 0),
                     qPrintable(QString("part %1 of %2 ran to its end %3 times")
                                    .arg(i)
                                    .arg(parts)
                                    .arg(ended[size_t(i)].load())));
        }
    }

    // A crew's tasks each run to their end once. A task that runs out of
    // memory beside the crew's threads is done again on the waiting thread
    // once they have ended; only memory running out there too is told.
    void crew_tasks_run_short_beside_threads_and_again_data()
    {
        QTest::addColumn<int>("short_runs"); // the runs of task 3 that run out, -1 all
        QTest::newRow("none runs out of memory") << 0;
        QTest::newRow("a task runs out of memory once") << 1;
        QTest::newRow("a task runs out of memory every time") << -1;
    }
    void crew_tasks_run_short_beside_threads_and_again()
    {
        QFETCH(int, short_runs);
        constexpr int k_tasks = 40;
        std::vector<std::atomic<int>> ran(k_tasks), ended(k_tasks);
        {
            Task_Crew crew(4, 8);
            for (int t = 0; t < k_tasks; ++t)
                crew.hand([&, t] {
                    const int runs = ran[size_t(t)].fetch_add(1) + 1;
                    if (t == 3 && (short_runs < 0 || runs <= short_runs))
                        throw std::bad_alloc();
                    ended[size_t(t)].fetch_add(1);
                });
            crew.wait_all();
            QVERIFY2(crew.short_of_memory() == (short_runs < 0),
                     short_runs < 0 ? "memory running out again was not told"
                                    : "memory running out was told, the task not done again");
            if (short_runs < 0)
                QVERIFY_THROWS_EXCEPTION(std::bad_alloc, crew.rethrow());
        }
        for (int t = 0; t < k_tasks; ++t) {
            QVERIFY2(ran[size_t(t)].load() == (t == 3 && short_runs != 0 ? 2 : 1),
                     qPrintable(QString("task %1 ran %2 times").arg(t).arg(ran[size_t(t)].load())));
            QVERIFY2(ended[size_t(t)].load() == (t == 3 && short_runs < 0 ? 0 : 1),
                     qPrintable(QString("task %1 ran to its end %2 times")
                                    .arg(t)
                                    .arg(ended[size_t(t)].load())));
        }
    }

    // A collection of several megabytes goes to the file in pieces: every
    // live record once, in order, none cut at a piece's edge, the deleted
    // ones left out, texts of every length and code page among them.
    void large_collection_is_written_whole()
    {
        QList<Item_Rec> records;
        QByteArray expected;
        for (int i = 0; i < 6000; ++i) {
            Item_Rec r = live_rec(QStringLiteral("REF-%1").arg(i));
            r.Fields[7] = QString(i % 700, QLatin1Char('a' + i % 26));
            r.Fields[12] = QString::fromUtf8("Caf\u00E9 \u65E5 %1").arg(i);
            r.Amounts[3] = 1000 + i;
            if (i % 97 == 5)
                r.Live() = 0;
            if (i == 3000)
                r.Fields[30] = QString(70000, QLatin1Char('x'));
            records << r;
            if (r.Is_Live())
                expected += Item_To_Bytes(r);
        }
        QVERIFY(expected.size() > 3 * (1 << 20));
        const QString path = dir + "/Stamps.zel";
        G_Records = records;
        QVERIFY(Save_Records(path, int(records.size()) - 1));
        QCOMPARE(Read_File(path), expected);
        // The upper bound is kept: nothing after it is written.
        G_Records = records;
        QVERIFY(Save_Records(path, 9));
        QCOMPARE(Load_Records(path), 8); // record 5 is deleted
        QCOMPARE(G_Records.last().Fields[0], QStringLiteral("REF-9"));
    }

    // Records that came as their bytes go to the end of their file in one
    // writing of it: a file read whole keeps its bytes as they are, with
    // the new ones after them, but for a deleted record, which a save leaves
    // out; a damaged one (a record inside it with a flag no save writes) is
    // left as it is until it has its safety copy, then written as a save
    // writes what was read of it, the new ones after; a folder in the
    // file's place is never written.
    void records_added_as_their_bytes_data()
    {
        QTest::addColumn<QByteArray>("before"); // the file's bytes; null for none
        QTest::addColumn<bool>("copied");       // a safety copy made of it first
        QTest::addColumn<QByteArray>("after");  // null: refused, left as it was
        const QByteArray a = Item_To_Bytes(live_rec(QStringLiteral("A")));
        const QByteArray b = Item_To_Bytes(live_rec(QStringLiteral("B")));
        Item_Rec deleted = live_rec(QStringLiteral("X"));
        deleted.Live() = 0;
        Item_Rec odd = live_rec(QStringLiteral("Y"));
        odd.Flags[Item_Flag::Show_Mark] = 7;
        const QByteArray damaged = a + Item_To_Bytes(odd) + b;
        const QByteArray added = Item_To_Bytes(live_rec(QStringLiteral("C"))) +
                                 Item_To_Bytes(live_rec(QStringLiteral("D")));
        QTest::newRow("read whole") << a + b << false << a + b + added;
        QTest::newRow("a deleted record inside")
            << a + Item_To_Bytes(deleted) + b << false << a + b + added;
        QTest::newRow("no file") << QByteArray() << false << added;
        QTest::newRow("damaged, without its copy") << damaged << false << QByteArray();
        QTest::newRow("damaged, with its copy") << damaged << true << a + b + added;
        QTest::newRow("a folder in its place") << QByteArray("folder") << false << QByteArray();
        // A last record cut short leaves the reader past the bytes' end: the
        // loading calls that damage, and so is it called here.
        const QByteArray c = Item_To_Bytes(live_rec(QStringLiteral("Z")));
        for (const int kept : {100, 3, 1})
            QTest::addRow("cut short %d bytes into its last record, without its copy", kept)
                << a + b + c.left(kept) << false << QByteArray();
        QTest::newRow("cut short in its last record, with its copy")
            << a + b + c.left(100) << true << a + b + added;
    }
    void records_added_as_their_bytes()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, copied);
        QFETCH(QByteArray, after);
        const QString path = dir + "/Stamps.zel";
        if (before == "folder")
            QVERIFY(QDir().mkpath(path));
        else if (!before.isNull())
            write_file(path, before);
        if (copied) {
            Load_Records(path);
            QVERIFY(!Make_Safety_Copy(path, dir + "/back", QDateTime::currentDateTime()).isEmpty());
        }
        const QList<QByteArray> records = {Item_To_Bytes(live_rec(QStringLiteral("C"))),
                                           Item_To_Bytes(live_rec(QStringLiteral("D")))};
        QString why;
        QCOMPARE(Append_Record_Bytes(path, records, &why), !after.isNull());
        if (after.isNull()) {
            QVERIFY2(why.contains(QDir::toNativeSeparators(path)), qPrintable(why));
            if (before != "folder")
                QCOMPARE(Read_File(path), before);
        } else {
            QCOMPARE(Read_File(path), after);
        }
    }

    // Before its file is written, the caller is told how many records of
    // the file as it is to be written are byte for byte each new one (a
    // file read whole, and one read past damage once copied), and nothing
    // is written where it answers no.
    void records_added_as_their_bytes_are_counted_first()
    {
        const QByteArray a = Item_To_Bytes(live_rec(QStringLiteral("A")));
        const QByteArray b = Item_To_Bytes(live_rec(QStringLiteral("B")));
        const QByteArray c = Item_To_Bytes(live_rec(QStringLiteral("C")));
        Item_Rec deleted = live_rec(QStringLiteral("A"));
        deleted.Live() = 0;
        const QString path = dir + "/Stamps.zel";
        const QList<QByteArray> added{a, c, a};
        for (const QByteArray &before :
             {a + b + a, a + Item_To_Bytes(deleted) + b + a, a + b + a + c.left(40)}) {
            write_file(path, before);
            if (before.endsWith(c.left(40))) {
                Load_Records(path);
                QVERIFY(
                    !Make_Safety_Copy(path, dir + "/back", QDateTime::currentDateTime()).isEmpty());
            }
            QList<int> told;
            const auto refuse = [&](const QList<int> &present, QString *why) {
                told = present;
                *why = QStringLiteral("not noted");
                return false;
            };
            QString why;
            QVERIFY(!Append_Record_Bytes(path, added, &why, refuse));
            QCOMPARE(told, (QList<int>{2, 0, 2}));
            QCOMPARE(why, QStringLiteral("not noted"));
            QCOMPARE(Read_File(path), before);
            QVERIFY(Append_Record_Bytes(path, added, &why,
                                        [](const QList<int> &, QString *) { return true; }));
            QCOMPARE(
                Count_Records_Like(
                    path, {{a.size(), QCryptographicHash::hash(a, QCryptographicHash::Sha256)},
                           {c.size(), QCryptographicHash::hash(c, QCryptographicHash::Sha256)}}),
                (QList<int>{4, 1}));
        }
    }

    // Records looked for in a collection of thousands of one length (every
    // one a candidate, hashed on every core, the file's end first): each is
    // found wherever it stands, and where the counting may end at enough,
    // it ends no sooner.
    void records_alike_are_counted_in_a_large_file()
    {
        QByteArray file;
        QList<QByteArray> records;
        for (int i = 0; i < 3000; ++i) {
            const int ref = i == 2995 ? 5 : i; // the sixth record twice
            records << Item_To_Bytes(
                live_rec(QStringLiteral("R%1").arg(ref, 4, 10, QLatin1Char('0'))));
            file += records.last();
        }
        const QByteArray absent = Item_To_Bytes(live_rec(QStringLiteral("R9999")));
        QCOMPARE(absent.size(), records[0].size());
        const QString path = dir + "/Stamps.zel";
        write_file(path, file);
        const auto wanted = [](const QByteArray &r) {
            return std::pair(r.size(), QCryptographicHash::hash(r, QCryptographicHash::Sha256));
        };
        const QList<std::pair<qsizetype, QByteArray>> looked_for = {
            wanted(records[0]), wanted(records[2999]), wanted(records[5]), wanted(absent)};
        QCOMPARE(Count_Records_Like(path, looked_for), (QList<int>{1, 1, 2, 0}));
        const QList<int> counted = Count_Records_Like(path, looked_for, {1, 1, 2, 1});
        QCOMPARE(counted.size(), 4);
        QVERIFY2(counted[0] >= 1 && counted[1] >= 1 && counted[2] >= 2 && counted[3] == 0,
                 qPrintable(QStringLiteral("%1 %2 %3 %4")
                                .arg(counted[0])
                                .arg(counted[1])
                                .arg(counted[2])
                                .arg(counted[3])));
    }

    // A child forked after the program's worker threads ran (a collection
    // of several pieces decoded on every core, a picture read ahead) loads
    // and reads ahead too: it waits for no thread it does not have.
    void a_child_forked_after_the_worker_threads_ran_loads_and_reads_ahead()
    {
        QList<Item_Rec> records;
        for (int i = 0; i < 3000; ++i) {
            Item_Rec r = live_rec(QStringLiteral("REF-%1").arg(i));
            r.Fields[7] = QString(600, QLatin1Char('a' + i % 26));
            records << r;
        }
        const QString path = dir + "/Stamps.zel";
        G_Records = records;
        QVERIFY(Save_Records(path, int(records.size()) - 1));
        QVERIFY(QFileInfo(path).size() > 2 * (1 << 20));
        QCOMPARE(Load_Records(path), 2999);
        QStringList pictures;
        for (const char *name : {"/ahead.png", "/child.png"}) {
            QImage picture(64, 48, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            QVERIFY(picture.save(dir + name));
            pictures << dir + name;
        }
        const QSize box(32, 24);
        Picture_Cache &cache = Record_Picture_Cache();
        cache.prefetch(pictures[0], box);
        QVERIFY(cache.find(pictures[0], pictureStamp(pictures[0]), box));

        const Child_Answer answer = Run_In_Child([&] {
            const int last = Load_Records(path);
            cache.prefetch(pictures[1], box);
            const bool read = bool(cache.find(pictures[1], pictureStamp(pictures[1]), box));
            return QStringLiteral("%1 %2").arg(last).arg(read ? "read ahead" : "not read");
        });
        QVERIFY2(answer.ran, qPrintable(answer.text));
        QCOMPARE(answer.text, QStringLiteral("2999 read ahead"));
    }

    // A data file's path that is a link whose file cannot be reached (a
    // link to another disk that is away, one pointing back to itself) is
    // no missing file: every writer of the program's record files loads it
    // as one that cannot be read and refuses to write, naming the path and
    // why, and the link stays as it was, nothing written beside it.
    void a_link_that_cannot_be_followed_is_never_written_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a link to itself") << "self" << QString::fromLocal8Bit(std::strerror(ELOOP));
        QTest::newRow("a link to a disk that is away")
            << "/nonexistent-disk/file.zel" << QString::fromLocal8Bit(std::strerror(ENOENT));
    }
    void a_link_that_cannot_be_followed_is_never_written()
    {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        const auto check = [&](const char *writer, const QString &path, const auto &write) {
            const QString link_to = target == "self" ? QFileInfo(path).fileName() : target;
            QVERIFY(QFile::link(link_to, path));
            // Asked first, whatever a writer's own opening would say.
            QVERIFY2(!Write_Allowed(path), writer);
            QVERIFY2(Write_Refusal(path).contains(reason), qPrintable(Write_Refusal(path)));
            QString why;
            QVERIFY2(!write(&why), writer);
            QVERIFY2(QFileInfo(path).isSymLink(), writer);
            QCOMPARE(QFile::symLinkTarget(path), QFileInfo(path).dir().absoluteFilePath(link_to));
            QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                         QDir::NoDotAndDotDot),
                     QStringList{QFileInfo(path).fileName()});
            QVERIFY2(why.contains(QDir::toNativeSeparators(path)) && why.contains(reason),
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(writer), why)));
            QVERIFY(QFile::remove(path));
        };
        const QString stamps = dir + "/Stamps.zel";
        check("a form's save", stamps, [&](QString *why) {
            Load_Report found;
            Load_Records(stamps, &found);
            if (found.state != Load_Report::State::Unreadable)
                *why = QStringLiteral("loaded as %1").arg(int(found.state));
            G_Records = {live_rec("new")};
            return Save_Records(stamps, 0, why);
        });
        check("an import", stamps, [&](QString *why) {
            return Append_Record_Bytes(stamps, {Item_To_Bytes(live_rec("received"))}, why);
        });
        check("the contacts' save", Contacts_Path(), [&](QString *why) {
            Load_Contacts();
            G_Contacts = {Contact_Rec{}};
            G_Contacts[0].Contact_Id = QStringLiteral("1");
            G_Adr_Last = 0;
            return Save_Contacts(why);
        });
        check("the tracks' save", Tracks_Path(), [&](QString *why) {
            G_Records = {live_rec("Disc")};
            G_Cur_Rec = 0;
            Load_Tracks(QStringLiteral("Disc"));
            return Save_Tracks(why);
        });
        check("a pick list's save", dir + "/Colours.lst", [&](QString *why) {
            return Write_Pick_List(dir + "/Colours.lst", {QStringLiteral("Red")}, why);
        });
    }

    void failed_save_keeps_file_and_array()
    {
        const QString path = dir + "/Stamps.zel";
        write_file(path, abc_record());
        QCOMPARE(Load_Records(path), 0);
        G_Records.append(live_rec("new"));
        G_Rec_Last = 1;
        const QList<Item_Rec> before = G_Records;
        {
            Read_Only_Folder lock(dir);
            if (!lock.ok())
                QSKIP("this machine cannot make a folder read-only");
            QVERIFY(!Save_Records(path, G_Rec_Last));
        }
        QCOMPARE(Read_File(path), abc_record());
        QCOMPARE(G_Records, before);
        // A folder that is not there fails the same way.
        QVERIFY(!Save_Records(dir + "/missing/Stamps.zel", G_Rec_Last));
        QCOMPARE(G_Records, before);
    }
};

TAVRO_TEST_MAIN(Tst_Record_Files)
#include "tst_record_files.moc"
