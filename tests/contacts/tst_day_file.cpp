// The calendar's day file "Nots.zel", byte for byte.

#include "test_env.h"
#include "test_files.h"

#include "store/day_rec.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"

#include <QDir>
#include <QFile>

namespace {

// The layout written out by hand, independent of the writer: the float day's
// bytes, then 147 texts (slot fastest), each a 16-bit count and cp1252 bytes.
QByteArray hand_record(const QByteArray &day_bytes, const QMap<int, QByteArray> &texts)
{
    QByteArray out = day_bytes;
    for (int i = 0; i < Day_Rec::k_slots * Day_Rec::k_columns; ++i) {
        // A cell missing from the map gives an empty array, so it is written as a zero count with
        // no bytes after it.
        const QByteArray t = texts.value(i);
        // The count goes out low byte first: the seven letters of "Dentist" are preceded by 07 00.
        out.append(char(t.size() & 0xFF));
        out.append(char(t.size() >> 8));
        out.append(t);
    }
    return out;
}

int cell(int slot, int column)
{
    // The place of a text in the record: all slots of column 0 come first, then those of column 1,
    // and so on.
    return column * Day_Rec::k_slots + slot;
}

// The float 38047 is 0x47149F00, stored low byte first. The length must be given because the first
// byte is zero, and a plain C string would end there.
const QByteArray k_march_1_2004("\x00\x9F\x14\x47", 4);

} // namespace

class Tst_Day_File : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        G_Data_Dir = QDir::homePath() + QStringLiteral("/data/");
    }

    void empty_record_is_298_bytes_and_the_day_is_float32()
    {
        Day_Rec rec;
        rec.Day = Day_Serial(QDate(2004, 3, 1));
        QCOMPARE(rec.Day, 38047.0f);
        const QByteArray bytes = Days_To_Bytes({rec});
        // 4 bytes of day and 147 counts of 2 bytes make 4 + 294 = 298.
        QCOMPARE(bytes.size(), 298);
        QCOMPARE(bytes.left(4), k_march_1_2004);
        QCOMPARE(bytes, hand_record(k_march_1_2004, {}));
    }

    void fixture_round_trips_byte_exact()
    {
        // Two days: an appointment and reminders with cp1252 letters, and a
        // shown-but-empty day whose reminder cells hold one blank each.
        QMap<int, QByteArray> first;
        first[cell(20, 1)] = "Dentist";
        // In cp1252 E9 is é and 80 is the euro sign. The literal is split because "\x805" would be
        // read as one longer hex escape.
        first[cell(20, 2)] = "Caf\xE9 at \x80"
                             "5";
        first[cell(48, 2)] = "Late";
        QMap<int, QByteArray> second;
        for (int s = 1; s <= 48; ++s)
            second[cell(s, 2)] = " ";
        const QByteArray fixture = hand_record(k_march_1_2004, first) +
                                   hand_record(QByteArray("\x00\xA0\x14\x47", 4), second);

        const QList<Day_Rec> days = Days_From_Bytes(fixture);
        QCOMPARE(days.size(), 2);
        QCOMPARE(days[0].Day, 38047.0f);
        QCOMPARE(days[1].Day, 38048.0f);
        QCOMPARE(days[0].Cells(20, 1), QStringLiteral("Dentist"));
        QCOMPARE(days[0].Cells(20, 2), QStringLiteral("Café at €5"));
        QCOMPARE(days[0].Cells(48, 2), QStringLiteral("Late"));
        QCOMPARE(days[1].Cells(7, 2), QStringLiteral(" "));
        QCOMPARE(Days_To_Bytes(days), fixture);

        // Through the file, the same bytes.
        const QString path = G_Data_Dir + QStringLiteral("Nots.zel");
        QVERIFY(QDir().mkpath(G_Data_Dir));
        QVERIFY(Save_Days(path, days));
        QCOMPARE(Read_File(path), fixture);
        QList<Day_Rec> again;
        // The file was saved under a path spelled out above but is loaded through Day_File_Path(),
        // so this also pins the file's name and folder.
        QVERIFY(Load_Days(Day_File_Path(), &again));
        QCOMPARE(Days_To_Bytes(again), fixture);
    }

    void short_and_missing_files()
    {
        // One record here is 299 bytes, the 298 of an empty one and the single letter, so 150
        // bytes more do not make a second.
        const QByteArray one = hand_record(k_march_1_2004, {{cell(3, 1), "x"}});
        struct Case {
            const char *name;
            QByteArray bytes;
            int days;
        };
        const Case cases[] = {
            {"zero bytes", {}, 0},
            {"a record cut short is not taken", one + one.left(150), 1},
            {"a float without its texts", one + k_march_1_2004, 1},
            {"three bytes", one.left(3), 0},
        };
        for (const Case &c : cases)
            QVERIFY2(Days_From_Bytes(c.bytes).size() == c.days, c.name);

        // The list starts with one record, so finding it empty afterwards shows that loading
        // clears it. A missing file counts as success.
        QList<Day_Rec> days{Day_Rec()};
        QVERIFY(Load_Days(G_Data_Dir + QStringLiteral("none.zel"), &days));
        QVERIFY(days.isEmpty());
    }

    void slot_times()
    {
        const QList<QPair<int, QString>> cases{
            {1, "0000"}, {2, "0030"}, {20, "0930"}, {21, "1000"}, {48, "2330"}};
        for (const auto &[slot, text] : cases)
            QCOMPARE(Slot_Time_Text(slot), text);
        // 9:30 is 9 x 2 + 1 half hours after midnight, and slots count from 1, hence 20. Minutes
        // round down, so 9:59 stays in that slot.
        QCOMPARE(Slot_Of(9, 30), 20);
        QCOMPARE(Slot_Of(9, 59), 20);
        QCOMPARE(Slot_Of(0, 0), 1);
        QCOMPARE(Slot_Of(23, 45), 48);
    }
};

TAVRO_TEST_MAIN(Tst_Day_File)
#include "tst_day_file.moc"
