/*
 * Sorts a copy of the records in two steps: a list of keys is built, one for each record, then
 * Gap_Sort_Order works out an order from the keys and Apply_Order puts the copy into it. Keys and
 * copy must therefore run in step, index for index.
 */
#include "store/video_order.h"

#include "store/gap_sort.h"
#include "store/text_collation.h"

namespace {

QString slot_text(const Item_Rec &rec, int slot)
{
    return slot >= 0 && slot < int(rec.Fields.size()) ? rec.Fields[size_t(slot)] : QString();
}

// The copy of records(0..last) and its last index.
QList<Item_Rec> copy_of(const QList<Item_Rec> &records, int last, int *upper)
{
    *upper = qMin(last, int(records.size()) - 1);
    // A last index past the end is cut back: 9 with four records gives 3. The floor of 0 matters
    // because mid takes a length of -1 as "everything to the end".
    return records.mid(0, qMax(0, *upper + 1));
}

} // namespace

QList<Item_Rec> Videos_By_Fields(const QList<Item_Rec> &records, int last, int key1, int key2)
{
    int upper = -1;
    QList<Item_Rec> copy = copy_of(records, last, &upper);
    const Text_Collation collation;
    const QString ten_spaces(10, QLatin1Char(' '));
    std::vector<Text_Collation::Key> keys;
    // Without the floor a negative count would turn into a huge size_t and reserve would throw.
    keys.reserve(size_t(qMax(0, upper + 1)));
    for (int j = 0; j <= upper; ++j)
        keys.push_back(
            collation.key(slot_text(copy[j], key1) + ten_spaces + slot_text(copy[j], key2)));
    Apply_Order(copy, Gap_Sort_Order(std::move(keys), upper, Gap_Halving::Nearest,
                                     Gap_Halving::Nearest, Text_Collation::greater));
    return copy;
}

QList<Item_Rec> Videos_By_Number(const QList<Item_Rec> &records, int last)
{
    int upper = -1;
    QList<Item_Rec> copy = copy_of(records, last, &upper);
    std::vector<qint32> keys;
    keys.reserve(size_t(qMax(0, upper + 1)));
    for (int j = 0; j <= upper; ++j)
        keys.push_back(copy[j].Video_No());
    Apply_Order(copy, Gap_Sort_Order(std::move(keys), upper, Gap_Halving::Floor, Gap_Halving::Floor,
                                     [](qint32 a, qint32 b) { return a > b; }));
    return copy;
}
