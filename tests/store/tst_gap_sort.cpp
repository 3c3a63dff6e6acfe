// The one gap sort and every sort built on it: gaps, tie order, keys and
// comparisons.

#include "test_env.h"

#include "store/state/reset_globals.h"
#include "store/state/store_state.h"
#include "store/gap_sort.h"
#include "store/contact_lists.h"
#include "store/sorts.h"

#include <QRandomGenerator>

namespace {

using Halving = Gap_Halving;

// The passes exactly as written, every inner walk down to the chain's lowest
// element, for checking the sort that leaves a walk early.
std::vector<int> literal_order(const std::vector<int> &keys, int upper, Halving first,
                               Halving later)
{
    std::vector<int> pos(keys.size());
    std::iota(pos.begin(), pos.end(), 0);
    int gap = Gap_Half(upper, first);
    if (upper >= 1 && gap == 0)
        gap = 1;
    while (gap > 0) {
        for (int i = gap; i <= upper; ++i)
            for (int j = i - gap; j >= 0; j -= gap)
                if (keys[size_t(pos[size_t(j)])] > keys[size_t(pos[size_t(j + gap)])])
                    std::swap(pos[size_t(j)], pos[size_t(j + gap)]);
        gap = Gap_Half(gap, later);
    }
    return pos;
}

Item_Rec rec_with(int slot, const QString &text, int tag, int slot2 = -1, const QString &text2 = {})
{
    Item_Rec r;
    r.Live() = -1;
    r.Fields[size_t(slot)] = text;
    if (slot2 >= 0)
        r.Fields[size_t(slot2)] = text2;
    r.Numbers[0] = tag; // identifies the record after sorting
    return r;
}

QList<int> tags(const QList<Item_Rec> &recs)
{
    QList<int> t;
    for (const Item_Rec &r : recs)
        t << r.Numbers[0];
    return t;
}

Contact_Rec contact(const QString &surname, const QString &first, const QString &org = {})
{
    Contact_Rec c;
    c.Contact_Id = surname + first;
    c.Surname = surname;
    c.First_Name = first;
    c.Organisation = org;
    return c;
}

QStringList surnames_and_firsts()
{
    QStringList out;
    for (const Contact_Rec &c : G_Contacts)
        out << (c.First_Name.isEmpty() ? c.Surname : c.Surname + "/" + c.First_Name);
    return out;
}

} // namespace

class Tst_Gap_Sort : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { Reset_Globals(); }

    void gap_sequences_data()
    {
        QTest::addColumn<int>("upper");
        QTest::addColumn<QList<int>>("nearest");       // first and later gaps nearest
        QTest::addColumn<QList<int>>("nearest_floor"); // first nearest, later floor
        QTest::addColumn<QList<int>>("floor");         // all floor
        QTest::newRow("-1") << -1 << QList<int>{} << QList<int>{} << QList<int>{};
        QTest::newRow("0") << 0 << QList<int>{} << QList<int>{} << QList<int>{};
        QTest::newRow("1") << 1 << QList<int>{1} << QList<int>{1} << QList<int>{1};
        QTest::newRow("3") << 3 << QList<int>{2, 1} << QList<int>{2, 1} << QList<int>{1};
        QTest::newRow("5 (2.5 to even)")
            << 5 << QList<int>{2, 1} << QList<int>{2, 1} << QList<int>{2, 1};
        QTest::newRow("6") << 6 << QList<int>{3, 2, 1} << QList<int>{3, 1} << QList<int>{3, 1};
        QTest::newRow("7 (3.5 to even)")
            << 7 << QList<int>{4, 2, 1} << QList<int>{4, 2, 1} << QList<int>{3, 1};
        QTest::newRow("11") << 11 << QList<int>{6, 3, 2, 1} << QList<int>{6, 3, 1}
                            << QList<int>{5, 2, 1};
    }
    void gap_sequences()
    {
        QFETCH(int, upper);
        QFETCH(QList<int>, nearest);
        QFETCH(QList<int>, nearest_floor);
        QFETCH(QList<int>, floor);
        QCOMPARE(Gap_Sequence(upper, Halving::Nearest, Halving::Nearest), nearest);
        QCOMPARE(Gap_Sequence(upper, Halving::Nearest, Halving::Floor), nearest_floor);
        QCOMPARE(Gap_Sequence(upper, Halving::Floor, Halving::Floor), floor);
    }

    // Leaving a walk at the first pair in order must give exactly the order of
    // the literal passes, ties included.
    void early_exit_matches_the_literal_passes()
    {
        QRandomGenerator rng(1234);
        for (int round = 0; round < 300; ++round) {
            const int n = 1 + int(rng.bounded(60));
            std::vector<int> keys(static_cast<size_t>(n));
            for (int &k : keys)
                k = int(rng.bounded(1 + round % 7)); // many ties
            for (auto [first, later] : {std::pair{Halving::Nearest, Halving::Nearest},
                                        std::pair{Halving::Nearest, Halving::Floor},
                                        std::pair{Halving::Floor, Halving::Floor}}) {
                const auto fast = Gap_Sort_Order(std::vector<int>(keys), n - 1, first, later,
                                                 std::greater<int>());
                QCOMPARE(fast, literal_order(keys, n - 1, first, later));
            }
        }
    }

    // Keys a, b, a, a end as a0, a3, a2, b1; a stable sort would give a0, a2, a3, b1.
    void equal_keys_follow_the_pass_sequence()
    {
        for (const auto &[key, tag] : {std::pair{"a", 0}, {"b", 1}, {"a", 2}, {"a", 3}})
            G_Records << rec_with(7, key, tag);
        G_Sel = G_Records;
        QVERIFY(Sort_Records(3, 7, 7));
        QCOMPARE(tags(G_Records), (QList<int>{0, 3, 2, 1}));
        QVERIFY(Sort_Selection(3, 7, 7));
        QCOMPARE(tags(G_Sel), (QList<int>{0, 3, 2, 1}));
    }

    void case_is_ignored_by_both_record_sorts()
    {
        G_Records = {rec_with(4, "cherry", 0), rec_with(4, "Banana", 1), rec_with(4, "apple", 2)};
        G_Sel = G_Records;
        Sort_Records(2, 4, 4);
        QCOMPARE(tags(G_Records), (QList<int>{2, 1, 0}));
        QVERIFY(Sort_Selection(2, 4, 5));
        QCOMPARE(tags(G_Sel), (QList<int>{2, 1, 0}));

        // Keys differing only in case are equal and never exchanged.
        G_Records = {rec_with(4, "apple", 0), rec_with(4, "APPLE", 1)};
        Sort_Records(1, 4, 4);
        QCOMPARE(tags(G_Records), (QList<int>{0, 1}));
        G_Records = {rec_with(4, "APPLE", 0), rec_with(4, "apple", 1)};
        Sort_Records(1, 4, 4);
        QCOMPARE(tags(G_Records), (QList<int>{0, 1}));
    }

    // The record sort joins the two slots directly: "AB"+"C" and "A"+"BC"
    // are one key. The selection keeps them apart with ten spaces.
    void joined_slots_against_spaced_slots()
    {
        const QList<Item_Rec> recs = {rec_with(3, "AB", 0, 5, "C"), rec_with(3, "A", 1, 5, "BC")};
        G_Records = recs;
        Sort_Records(1, 3, 5);
        QCOMPARE(tags(G_Records), (QList<int>{0, 1}));
        G_Sel = recs;
        QVERIFY(Sort_Selection(1, 3, 5));
        QCOMPARE(tags(G_Sel), (QList<int>{1, 0}));
    }

    void record_sorts_at_their_limits()
    {
        // One record, none, an upper short of the array, an upper beyond it.
        G_Records = {rec_with(7, "b", 0)};
        QVERIFY(Sort_Records(0, 7, 7));
        G_Records.clear();
        QVERIFY(Sort_Records(-1, 7, 7));
        G_Records = {rec_with(7, "c", 0), rec_with(7, "b", 1), rec_with(7, "a", 2)};
        Sort_Records(1, 7, 7);
        QCOMPARE(tags(G_Records), (QList<int>{1, 0, 2}));
        Sort_Records(9, 7, 7);
        QCOMPARE(tags(G_Records), (QList<int>{2, 1, 0}));

        // The selection refuses an upper beyond it or a slot out of range and
        // leaves the array as it was.
        G_Sel = {rec_with(7, "c", 0), rec_with(7, "a", 1)};
        QVERIFY(!Sort_Selection(2, 7, 7));
        QVERIFY(!Sort_Selection(1, 7, 51));
        QVERIFY(!Sort_Selection(1, -1, 7));
        QCOMPARE(tags(G_Sel), (QList<int>{0, 1}));
    }

    void contacts_by_name()
    {
        G_Contacts = {contact("smith", ""), contact("Adams", ""), contact("brown", "")};
        Sort_Contacts(2, 1);
        QCOMPARE(surnames_and_firsts(), (QStringList{"Adams", "brown", "smith"}));

        // "LEE", eight spaces, organisation: a space is below every letter.
        G_Contacts = {contact("Lee", "Ann", "Zeta"), contact("Lee", "", "Zeta")};
        Sort_Contacts(1, 1);
        QCOMPARE(surnames_and_firsts(), (QStringList{"Lee", "Lee/Ann"}));

        // Mode 2 puts the first name first.
        G_Contacts = {contact("Adams", "Zoe"), contact("Young", "Amy")};
        Sort_Contacts(1, 2);
        QCOMPARE(surnames_and_firsts(), (QStringList{"Young/Amy", "Adams/Zoe"}));
        Sort_Contacts(1, 1);
        QCOMPARE(surnames_and_firsts(), (QStringList{"Adams/Zoe", "Young/Amy"}));

        // One contact or none is left alone.
        G_Contacts = {contact("b", "")};
        Sort_Contacts(0, 1);
        QCOMPARE(G_Contacts.size(), 1);
        G_Contacts.clear();
        Sort_Contacts(-1, 1);
    }

    void contacts_of_equal_names_keep_their_order_data()
    {
        QTest::addColumn<QString>("sort");
        for (const char *sort : {"book", "accounts form", "short list 1", "short list 2",
                                 "short list 3", "find table"})
            QTest::newRow(sort) << sort;
    }
    // Contacts of the same name (letter case aside) keep their order in
    // every sort of them: the book's and the accounts form's, the short
    // lists' in each find order, and the find table's.
    void contacts_of_equal_names_keep_their_order()
    {
        QFETCH(QString, sort);
        const char *names[] = {"Smith", "Brown", "SMITH", "Adams",
                               "smith", "adams", "Adams", "ADAMS"};
        QList<Contact_Rec> eight;
        for (int i = 0; i < 8; ++i) {
            eight << contact(names[i], "Ann", "Org");
            eight.last().Contact_Id = QString::number(i);
        }
        const auto ids = [](const QList<Contact_Rec> &list) {
            QStringList out;
            for (const Contact_Rec &c : list)
                out << c.Contact_Id;
            return out.join(' ');
        };
        G_Contacts = eight;
        G_Adr_Last = 7;
        QString sorted;
        if (sort == "book" || sort == "accounts form") {
            Sort_Contacts(7, sort == "book" ? 1 : 2);
            sorted = ids(G_Contacts);
        } else if (sort.startsWith("short list")) {
            Fill_Adr_Sel(sort.back().digitValue());
            sorted = ids(G_Adr_Sel);
            QCOMPARE(ids(G_Contacts), QString("0 1 2 3 4 5 6 7"));
        } else {
            G_Table.Redim(8, 6); // rows 0..7 and the spare row
            for (int r = 0; r < 8; ++r) {
                G_Table(r, 2) = eight[r].Surname;
                G_Table(r, 3) = eight[r].First_Name;
                G_Table(r, 6) = QString::number(r);
            }
            QVERIFY(Sort_Index(7, 2, 3, 6));
            QStringList rows;
            for (int r = 0; r < 8; ++r)
                rows << G_Table(r, 6);
            sorted = rows.join(' ');
        }
        QCOMPARE(sorted, QString("3 5 6 7 1 0 2 4"));
    }

    void picker_rows_by_two_columns()
    {
        // The find table of the contacts book: rows 0..2 and a spare row 3.
        G_Table.Redim(3, 7);
        const QStringList surnames = {"smith", "Adams", "brown"};
        for (int r = 0; r < 3; ++r) {
            G_Table(r, 2) = surnames[r];
            G_Table(r, 3) = "x";
            G_Table(r, 6) = QString::number(r);
            G_Table(r, 7) = "stay" + QString::number(r); // beyond the last column
        }
        QVERIFY(Sort_Index(2, 2, 3, 6));
        QCOMPARE(G_Table(0, 2), QString("Adams"));
        QCOMPARE(G_Table(1, 2), QString("brown"));
        QCOMPARE(G_Table(2, 2), QString("smith"));
        QCOMPARE(G_Table(0, 6), QString("1"));
        QCOMPARE(G_Table(2, 6), QString("0"));
        // Columns after the last one do not move.
        QCOMPARE(G_Table(0, 7), QString("stay0"));
        QCOMPARE(G_Table(2, 7), QString("stay2"));
        // Passes: gap 1, smith/Adams exchanged (spare smith), smith/brown
        // exchanged (spare smith), Adams/brown in order: the spare row holds smith.
        QCOMPARE(G_Table(3, 2), QString("smith"));
        QCOMPARE(G_Table(3, 6), QString("0"));
        QCOMPARE(G_Table(3, 7), QString());

        // Ten spaces keep "AB"+"C" after "A"+"BC".
        G_Table.Redim(2, 6);
        G_Table(0, 1) = "AB";
        G_Table(0, 2) = "C";
        G_Table(1, 1) = "A";
        G_Table(1, 2) = "BC";
        QVERIFY(Sort_Index(1, 1, 2, 6));
        QCOMPARE(G_Table(0, 1), QString("A"));

        // Out of the table: refused, nothing moved.
        QVERIFY(!Sort_Index(3, 1, 2, 6));
        QVERIFY(!Sort_Index(1, 1, 9, 6));
        QVERIFY(!Sort_Index(1, 1, 2, 7));
        QCOMPARE(G_Table(0, 1), QString("A"));
    }
};

TAVRO_TEST_MAIN(Tst_Gap_Sort)
#include "tst_gap_sort.moc"
