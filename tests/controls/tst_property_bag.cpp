// The design store of the controls: keys without regard to case, order,
// typed and text values, defaults left out.

#include "test_env.h"

#include "controls/property_bag.h"

// Checks Property_Bag through its public calls, with a bag built inside the slot, so the slots
// share no state and may run in any order. Values enter by write or by an initializer list and
// come back through typed readers, whose second argument is the fallback. The reading slot is
// table driven: its _data partner fills the rows and Qt Test runs the slot once per row.
class Tst_Property_Bag : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keys_match_without_case_and_keep_first_spelling()
    {
        Property_Bag bag;
        bag.write("IconWidth", 300);
        bag.write("iconwidth", 450);
        QCOMPARE(bag.size(), 1);
        QCOMPARE(bag.stored_key("ICONWIDTH"), QStringLiteral("IconWidth"));
        QCOMPARE(bag.read_int("iconWidth", 0), 450);
        bag.write("Text", "x");
        bag.write("Align", 1);
        // Order follows the first write of a key: the second write to IconWidth changed its value
        // but not its place.
        QCOMPARE(bag.keys(), QStringList({"IconWidth", "Text", "Align"}));
    }

    void text_values_read_as_their_types_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("as_int");
        QTest::addColumn<bool>("as_bool");
        QTest::addColumn<double>("as_double");
        // As text, True reads as -1 and true but is no number, so read_double gives its fallback
        // 7.0; a real bool reads as 1.0 below.
        QTest::newRow("True") << QVariant("True") << -1 << true << 7.0;
        QTest::newRow("false") << QVariant("false") << 0 << false << 7.0;
        QTest::newRow("0.9") << QVariant("0.9") << 1 << true << 0.9;
        QTest::newRow("2.5 rounds to even") << QVariant(2.5) << 2 << true << 2.5;
        QTest::newRow("bool true") << QVariant(true) << -1 << true << 1.0;
        QTest::newRow("-1") << QVariant(-1) << -1 << true << -1.0;
        // Unreadable text gives the fallbacks passed by the slot: 3, true and 7.0.
        QTest::newRow("junk") << QVariant("abc") << 3 << true << 7.0;
    }
    void text_values_read_as_their_types()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, as_int);
        QFETCH(bool, as_bool);
        QFETCH(double, as_double);
        const Property_Bag bag{{"K", stored}};
        QCOMPARE(bag.read_int("k", 3), as_int);
        QCOMPARE(bag.read_bool("k", true), as_bool);
        QCOMPARE(bag.read_double("k", 7.0), as_double);
    }

    void colours_and_absent_keys()
    {
        // Text in &H form is read as hexadecimal, with the top bit of 80000008 kept; zz is no
        // colour, so D gives the fallback 1.
        const Property_Bag bag{{"A", "&HC0C0C0"}, {"B", "&H80000008"}, {"C", 255}, {"D", "zz"}};
        QCOMPARE(bag.read_colour("a", 1), 0xC0C0C0u);
        QCOMPARE(bag.read_colour("b", 1), 0x80000008u);
        QCOMPARE(bag.read_colour("c", 1), 255u);
        QCOMPARE(bag.read_colour("d", 1), 1u);
        QCOMPARE(bag.read_colour("e", 7), 7u);
        QCOMPARE(bag.read_text("e", "dflt"), QStringLiteral("dflt"));
        QVERIFY(bag.read_picture("e").isNull());
        QCOMPARE(Number_Of(QVariant("0.4")), 0.4);
        QCOMPARE(Number_Of(QVariant(0.4)), 0.4);
    }

    void defaults_are_left_out()
    {
        Property_Bag bag{{"Border", 1}};
        bag.write("Border", 0, 0); // back to its default: the old value goes
        bag.write("Text", "Text", "Text");
        bag.write("Pic", QVariant(), QVariant());
        QPixmap pm(4, 4);
        pm.fill(Qt::red);
        bag.write("Up", pm, QVariant());
        bag.write("Colour", 0xFFFFFFu, 0xFFFFFFu);
        bag.write("Align", "0.5", 0.5); // text is kept as written
        // Border was removed, and Text, Pic and Colour equalled their defaults, so two keys remain
        // in the order written.
        QCOMPARE(bag.keys(), QStringList({"Up", "Align"}));
        QCOMPARE(bag.read_picture("up").size(), QSize(4, 4));
    }
};

TAVRO_TEST_MAIN(Tst_Property_Bag)
#include "tst_property_bag.moc"
