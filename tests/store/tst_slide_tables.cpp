/*
 * Checks the pure rules behind a slide viewer: window size, fade steps, captions and note names,
 * background tiling, typed answers, stored settings, colours and the enabling of sound items. Each
 * slot passes plain values to free functions and compares the results, so no window is opened
 * here. Slots ending in _data fill a table, and Qt Test then runs the slot of the same name once
 * per row. The class holds no fields, so no slot depends on another having run first.
 */
#include "test_env.h"

#include "store/slide_tables.h"

namespace {

// Builds a record from index and text pairs; fields not listed keep what Item_Rec starts with. An
// index is cast to size_t unchecked, so it must be within Fields.
Item_Rec with(std::initializer_list<std::pair<int, const char *>> fields, qint32 media = 0)
{
    Item_Rec r;
    for (const auto &[i, text] : fields)
        r.Fields[size_t(i)] = QString::fromUtf8(text);
    // Numbers[2] is what the two V caption rows vary: 1 gives the prefix "DVD", 4 gives none.
    r.Numbers[2] = media;
    return r;
}

// Both ends are inclusive, and the end appears only if the step lands on it: range(255, 0, -5) has
// 52 values and finishes at 0. A step of 0 counts as downward and would append forever when from
// is not below to.
QList<int> range(int from, int to, int step)
{
    QList<int> out;
    for (int a = from; step > 0 ? a <= to : a >= to; a += step)
        out.append(a);
    return out;
}

} // namespace

class Tst_Slide_Tables : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void window_sizes_data()
    {
        // Column names and types must match the QFETCH lines in window_sizes(), and each row
        // streams its values in this order.
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::addColumn<int>("size");
        QTest::addColumn<double>("factor");
        QTest::addColumn<bool>("stock");
        QTest::addColumn<QSize>("expected");
        // The longer side takes the size and the other follows the aspect: 7000 x 600 / 800 =
        // 5250.
        QTest::newRow("landscape small")
            << 800.0 << 600.0 << 7000 << 1.0 << false << QSize(7000, 5250);
        // The expected numbers fit a shrink of 2 percent a time, applied to both sides: 19000 x
        // 0.98^4 is 17525 and 14250 x 0.98^4 is 13144.
        QTest::newRow("landscape full, four shrinks")
            << 800.0 << 600.0 << 19000 << 1.0 << false << QSize(17525, 13144);
        // Here the height starts at 19000, so it takes far more shrinks to fit: 19000 x 0.98^18 is
        // 13208, with a width of 9906.
        QTest::newRow("upright full, eighteen shrinks")
            << 600.0 << 800.0 << 19000 << 1.0 << false << QSize(9906, 13208);
        QTest::newRow("square medium")
            << 500.0 << 500.0 << 10000 << 1.0 << false << QSize(10000, 10000);
        QTest::newRow("stock picture ignores size and aspect")
            << 300.0 << 100.0 << 19000 << 1.0 << true << QSize(5000, 5000);
        // Twice the screen: sizes past 32767 twips hold.
        QTest::newRow("factor 2 without overflow")
            << 800.0 << 600.0 << 19000 << 2.0 << false << QSize(35050, 26288);
        // The factor still applies to a stock picture: its fixed 5000 doubles, while the 7000
        // asked for plays no part.
        QTest::newRow("stock at factor 2")
            << 1.0 << 1.0 << 7000 << 2.0 << true << QSize(10000, 10000);
    }
    void window_sizes()
    {
        QFETCH(double, w);
        QFETCH(double, h);
        QFETCH(int, size);
        QFETCH(double, factor);
        QFETCH(bool, stock);
        QFETCH(QSize, expected);
        // In the factor 2 row, 26288 is twice the rounded 13144. Doubling the unrounded 13143.746
        // would give 26287, so rounding has to come before scaling.
        QCOMPARE(Slide_Window_Size(w, h, size, factor, factor, stock), expected);
    }

    void fades()
    {
        // Step 1: 256 values each way.
        QCOMPARE(Fade_Out_Steps(1), range(255, 0, -1));
        QCOMPARE(Fade_In_Steps(1), range(0, 255, 1));
        // Step 2 ends one short of each end.
        QCOMPARE(Fade_Out_Steps(2).last(), 1);
        QCOMPARE(Fade_In_Steps(2).last(), 254);
        // 255, 253 and so on down to 1 makes 128 values, so 0 is never reached.
        QCOMPARE(Fade_Out_Steps(2).size(), 128);
        // Step 5: 52 values each way, ending exactly at the ends.
        QCOMPARE(Fade_Out_Steps(5), range(255, 0, -5));
        QCOMPARE(Fade_In_Steps(5), range(0, 255, 5));
        // A step of 0 would never end, one below 0 would leave the slide
        // unseen: the picture comes up at once, fully opaque.
        for (double step : {0.0, -1.0}) {
            QVERIFY(Fade_Out_Steps(step).isEmpty());
            QCOMPARE(Fade_In_Steps(step), QList<int>{255});
        }
        // Fractions round halves to even: 255 - 0.5 = 254.5 gives 254.
        QCOMPARE(Fade_Out_Steps(0.5).mid(0, 3), (QList<int>{255, 254, 254}));
        // The group chooser's fades: 86 steps of 3.
        QCOMPARE(Group_Fade_Steps(false), range(255, 0, -3));
        QCOMPARE(Group_Fade_Steps(true), range(0, 255, 3));
    }

    void captions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Item_Rec>("rec");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("note");
        // Each text names its own index, so an expected caption shows directly which fields a kind
        // reads and in what order.
        const Item_Rec common = with(
            {{3, "F3"}, {4, "F4"}, {7, "F7"}, {10, "F10"}, {11, "F11"}, {15, "F15"}, {20, "F20"}});
        QTest::newRow("A") << "A" << common << "Category F7 : F10"
                           << "F10.wav";
        QTest::newRow("E") << "E" << common << "Category F3 : F10"
                           << "F10.wav";
        QTest::newRow("K") << "K" << common << "Function F20 : F10"
                           << "F10.wav";
        QTest::newRow("R") << "R" << common << "Collection F11 : F7"
                           << "F7.wav";
        QTest::newRow("MY") << "MY" << common << "Collection F11 : F7"
                            << "F7.wav";
        QTest::newRow("B") << "B" << common << "Author F3 : F7"
                           << "F7.wav";
        // Spacing is part of the result: six spaces before the closing part and two inside it. The
        // note name is that closing part plus ".wav".
        QTest::newRow("S") << "S" << common << "Country F7 F10      F3  F4"
                           << "F3  F4.wav";
        QTest::newRow("C") << "C"
                           << with({{3, "Mi 12"}, {4, "1 Mark"}, {7, "Germany"}, {10, "1924"}})
                           << "Country Germany 1924      Mi 12  1 Mark"
                           << "Mi 12  1 Mark.wav";
        // Differs from S only in taking field 15 where S takes field 3.
        QTest::newRow("N") << "N" << common << "Country F7 F10      F15  F4"
                           << "F15  F4.wav";
        QTest::newRow("M") << "M" << common << "Category F7 : F10"
                           << "F10.wav";
        QTest::newRow("P") << "P" << common << "Category F10 : F7"
                           << "F7.wav";
        QTest::newRow("V dvd") << "V" << with({{7, "Title"}}, 1) << "DVD : Title"
                               << "Title.wav";
        // With no prefix for the number, the separator stays, so the caption begins with a space.
        QTest::newRow("V media 4") << "V" << with({{7, "Title"}}, 4) << " : Title"
                                   << "Title.wav";
        // Both texts are empty; no bare ".wav" is produced.
        QTest::newRow("MAIN") << "MAIN" << common << ""
                              << "";
    }
    void captions()
    {
        QFETCH(QString, kind);
        QFETCH(Item_Rec, rec);
        QFETCH(QString, caption);
        QFETCH(QString, note);
        QCOMPARE(Slide_Caption(kind, rec), caption);
        QCOMPARE(Slide_Note_Name(kind, rec), note);
    }

    void picture_fields()
    {
        // Order counts as well as content, since whole lists are compared.
        const QList<int> five{8, 27, 28, 29, 30};
        for (const char *k : {"A", "E", "K", "R", "MY", "B", "V"}) {
            const auto f = Slide_Fields(QLatin1String(k));
            QCOMPARE(QList<int>(f.begin(), f.end()), five);
        }
        for (const char *k : {"C", "N"}) {
            const auto f = Slide_Fields(QLatin1String(k));
            QCOMPARE(QList<int>(f.begin(), f.end()), (QList<int>{8, 20}));
        }
        // Only the count is checked for these kinds, not which field it is.
        for (const char *k : {"M", "P", "S"})
            QCOMPARE(Slide_Fields(QLatin1String(k)).size(), size_t(1));
        QVERIFY(Slide_Fields(QStringLiteral("MAIN")).empty());
    }

    void background_tiling()
    {
        // Six whole tiles of 3000 fit across and one more covers the rest, giving 7 columns. In
        // the last check 3200 goes exactly six times into 19200 and still gets the extra one.
        const Back_Tiling tall = Slide_Back_Tiling(3000, 9000, 1, 1);
        QVERIFY(!tall.stretch);
        QCOMPARE(tall.cols, 7);
        QCOMPARE(tall.rows, 3);
        QVERIFY(Slide_Back_Tiling(6000, 6000, 1, 1).stretch);
        // Large one way only: still tiled.
        QVERIFY(!Slide_Back_Tiling(9000, 3000, 1, 1).stretch);
        // A division that comes out whole gives one tile more.
        QCOMPARE(Slide_Back_Tiling(3200, 3600, 1, 1).cols, 7);
    }

    void record_numbers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("expected"); // -100: nothing happens
        // Twelve records, index 2 on show.
        QTest::newRow("5") << "5" << 4;
        // The number typed counts from 1, and the 1 comes off before rounding: 1.5 rounds to 2.
        // Rounding 2.5 first would end at index 1.
        QTest::newRow("2.5 rounds halves to even") << "2.5" << 2;
        // Out of range keeps the index on show, which differs from the empty result for text that
        // is no number.
        QTest::newRow("13 past the end") << "13" << 2;
        QTest::newRow("0") << "0" << 2;
        QTest::newRow("-1") << "-1" << 2;
        QTest::newRow("empty") << "" << -100;
        QTest::newRow("abc") << "abc" << -100;
    }
    void record_numbers()
    {
        QFETCH(QString, answer);
        QFETCH(int, expected);
        // 11 is the last index of the twelve records and 2 the current one.
        const std::optional<int> got = Record_Number_Answer(answer, 11, 2);
        QCOMPARE(got.value_or(-100), expected);
    }

    void slide_size_setting_data()
    {
        QTest::addColumn<QString>("stored"); // "<missing>" for no key
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("write_back");
        // A stored 0 falls back to 7000 even though a width of 19000 is held, and this is the one
        // row with a numeric text that asks for the setting to be rewritten.
        QTest::newRow("0 repaired") << "0" << 19000 << 7000 << 3 << true;
        // 12000 matches no menu item, hence -1, yet the size itself is accepted.
        QTest::newRow("12000 kept, marks kept") << "12000" << 0 << 12000 << -1 << false;
        QTest::newRow("abc on first opening") << "abc" << 0 << 7000 << 3 << true;
        // Unreadable text yields to a width already held, and nothing is written back; with 0
        // held, the row above takes 7000 and does write.
        QTest::newRow("abc keeps the width held") << "abc" << 14000 << 14000 << 1 << false;
        QTest::newRow("missing") << "<missing>" << 0 << 7000 << 3 << false;
        QTest::newRow("Full") << "19000" << 0 << 19000 << 0 << false;
        QTest::newRow("Tiny") << "4500" << 0 << 4500 << 4 << false;
    }
    void slide_size_setting()
    {
        QFETCH(QString, stored);
        QFETCH(int, current);
        QFETCH(int, size);
        QFETCH(int, item);
        QFETCH(bool, write_back);
        // A missing key must arrive as nullopt, not as text, because the two differ: "abc" with 0
        // held is written back, a missing key is not.
        const std::optional<QString> text =
            stored == QLatin1String("<missing>") ? std::nullopt : std::optional<QString>(stored);
        const Slide_Size_Read r = Read_Slide_Size(text, current);
        QCOMPARE(r.size, size);
        QCOMPARE(r.item, item);
        QCOMPARE(r.write_back, write_back);
    }

    void background_colours()
    {
        // Red sits in the low byte and blue in the high one, the reverse of the usual RRGGBB
        // reading.
        QCOMPARE(Slide_Back_Colour(QStringLiteral("FF")), quint32(0xFF)); // red
        QCOMPARE(Slide_Back_Colour(std::nullopt), quint32(0xE0E0E0));
        QCOMPARE(Slide_Back_Colour(QStringLiteral("xyz")), quint32(0xE0E0E0));
        QCOMPARE(Slide_Back_Text(0xE0E0E0), QString("E0E0E0"));
        QCOMPARE(Slide_Back_Text(0xFF0000), QString("FF0000")); // pure blue
        // The text has no leading zeros, so red is "FF" and not "0000FF"; the first check reads
        // that same form back.
        QCOMPARE(Slide_Back_Text(0xFF), QString("FF"));
    }

    void fade_speed_answers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<double>("speed");
        QTest::newRow("2") << "2" << 2.0;
        QTest::newRow("abc") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        // The leading number is taken and the rest ignored; text with no leading number gives 0, a
        // step for which fades() expects the picture at once.
        QTest::newRow("0.5 x") << "0.5 x" << 0.5;
        QTest::newRow(".25") << ".25" << 0.25;
    }
    void fade_speed_answers()
    {
        QFETCH(QString, answer);
        QFETCH(double, speed);
        QCOMPARE(Fade_Speed_Answer(answer), speed);
    }

    void outline_colours()
    {
        // Neither parity nor size decides the colour: 1 and 18 give black, 2 and 23 white. 0 and
        // 25 give white too.
        QCOMPARE(Slide_Outline_Colour(1), quint32(0));
        QCOMPARE(Slide_Outline_Colour(2), quint32(0xFFFFFF));
        QCOMPARE(Slide_Outline_Colour(0), quint32(0xFFFFFF));
        QCOMPARE(Slide_Outline_Colour(25), quint32(0xFFFFFF));
        QCOMPARE(Slide_Outline_Colour(18), quint32(0));
        QCOMPARE(Slide_Outline_Colour(23), quint32(0xFFFFFF));
    }

    void sound_enables()
    {
        using A = std::array<bool, k_sound_items>;
        // Entries go in pairs, a start item followed by its stop item. At load the three starts
        // are enabled and the stops are not.
        QCOMPARE(Sound_Enables_At_Load(), (A{true, false, true, false, true, false}));
        // Starting one sound leaves just its own stop enabled, so no second one can be started
        // until it is stopped.
        QCOMPARE(Sound_Enables(Sound_Item::Play_CD), (A{false, true, false, false, false, false}));
        QCOMPARE(Sound_Enables(Sound_Item::Play_Voice),
                 (A{false, false, false, true, false, false}));
        QCOMPARE(Sound_Enables(Sound_Item::Record_Voice),
                 (A{false, false, false, false, false, true}));
        // Whichever stop is chosen, the state returns to the one at load.
        for (Sound_Item stop :
             {Sound_Item::Stop_CD, Sound_Item::Stop_Voice, Sound_Item::Stop_Recording})
            QCOMPARE(Sound_Enables(stop), Sound_Enables_At_Load());
    }
};

Q_DECLARE_METATYPE(Item_Rec)

TAVRO_TEST_MAIN(Tst_Slide_Tables)
#include "tst_slide_tables.moc"
