/*
 * Sorts the shared record, selection, contact and table arrays by building one text key per row
 * before anything moves, so a comparison reads no row again. The three list sorts get an order
 * from Gap_Sort_Order and have Apply_Order rearrange the list by it. The table sort instead runs
 * Gap_Sort on row numbers and then moves the cells itself, column by column. Contacts and table
 * rows break ties by original place; records and selection compare the key alone.
 */
#include "store/sorts.h"

#include "store/state/store_state.h"
#include "store/gap_sort.h"
#include "store/text_collation.h"

namespace {

constexpr int k_last_slot = 50;

bool slot_ok(int slot)
{
    return slot >= 0 && slot <= k_last_slot;
}

QString slot_text(const Item_Rec &rec, int slot)
{
    return slot_ok(slot) ? rec.Fields[size_t(slot)] : QString();
}

// A space sorts below letters and digits, so a shorter first field comes ahead of a longer one
// that begins with it: "ANN" with "Z" precedes "ANNA" with "B".
const QString k_ten_spaces(10, QLatin1Char(' '));
const QString k_four_spaces(4, QLatin1Char(' '));

bool ordinal_greater(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseSensitive) > 0;
}

} // namespace

bool Sort_Records(int upper, int key1, int key2)
{
    // An empty array makes upper -1, which the next test turns into a plain success.
    upper = qMin(upper, int(G_Records.size()) - 1);
    if (upper < 1)
        return true;
    const Text_Collation collation;
    std::vector<Text_Collation::Key> keys;
    keys.reserve(size_t(upper) + 1);
    // With no separator, "AB" with "C" and "A" with "BC" give the same key.
    for (int j = 0; j <= upper; ++j)
        keys.push_back(
            collation.key(slot_text(G_Records[j], key1) + slot_text(G_Records[j], key2)));
    Apply_Order(G_Records, Gap_Sort_Order(std::move(keys), upper, Gap_Halving::Nearest,
                                          Gap_Halving::Nearest, Text_Collation::greater));
    return true;
}

bool Sort_Selection(int upper, int key1, int key2)
{
    if (upper >= G_Sel.size() || !slot_ok(key1) || !slot_ok(key2))
        return false;
    if (upper < 1)
        return true;
    std::vector<QString> keys;
    keys.reserve(size_t(upper) + 1);
    for (int j = 0; j <= upper; ++j)
        keys.push_back(G_Sel[j].Fields[size_t(key1)].toUpper() + k_ten_spaces +
                       G_Sel[j].Fields[size_t(key2)].toUpper());
    Apply_Order(G_Sel, Gap_Sort_Order(std::move(keys), upper, Gap_Halving::Nearest,
                                      Gap_Halving::Nearest, ordinal_greater));
    return true;
}

void Sort_Contacts(QList<Contact_Rec> &contacts, int upper, int mode)
{
    upper = qMin(upper, int(contacts.size()) - 1);
    if (upper < 1)
        return;
    // Each key carries its contact's place, so that contacts whose names are
    // equal keep the order they had: the book finds a contact by its place
    // in the array, and two of the same name must not trade places.
    std::vector<Placed_Text> keys;
    keys.reserve(size_t(upper) + 1);
    for (int j = 0; j <= upper; ++j) {
        const Contact_Rec &c = contacts[j];
        // Every mode other than 2 puts the surname first.
        const QString &first = mode == 2 ? c.First_Name : c.Surname;
        const QString &second = mode == 2 ? c.Surname : c.First_Name;
        keys.push_back({first.toUpper() + k_four_spaces + second.toUpper() + k_four_spaces +
                            c.Organisation.toUpper(),
                        j});
    }
    Apply_Order(contacts, Gap_Sort_Order(std::move(keys), upper, Gap_Halving::Nearest,
                                         Gap_Halving::Floor, Placed_Text_Greater));
}

void Sort_Contacts(int upper, int mode)
{
    // Counts the call even when fewer than two contacts leave nothing to move.
    ++G_Contacts_Moved;
    Sort_Contacts(G_Contacts, upper, mode);
}

bool Sort_Index(int upper, int column1, int column2, int last_column)
{
    Text_Table &table = G_Table;
    const int cols = table.Cols();
    if (upper >= table.Rows() || column1 < 0 || column1 >= cols || column2 < 0 || column2 >= cols ||
        last_column < 0 || last_column >= cols)
        return false;
    if (upper < 1)
        return true;
    std::vector<QString> keys;
    keys.reserve(size_t(upper) + 1);
    for (int j = 0; j <= upper; ++j)
        keys.push_back(table(j, column1).toUpper() + k_ten_spaces + table(j, column2).toUpper());

    // order[p] is the original row now standing at place p; keys stay indexed by original row
    // throughout.
    std::vector<int> order(size_t(upper) + 1);
    std::iota(order.begin(), order.end(), 0);
    int spare_from = -1; // the row whose cells the spare row holds at the end
    Gap_Sort(
        upper, Gap_Halving::Nearest, Gap_Halving::Nearest,
        [&](int a, int b) {
            // Rows of equal keys keep their order, as the contacts do.
            const int row_a = order[size_t(a)], row_b = order[size_t(b)];
            return Placed_Text_Greater({keys[size_t(row_a)], row_a}, {keys[size_t(row_b)], row_b});
        },
        [&](int a, int b) {
            // Must be read before the swap, while place a still holds the row moving out; the last
            // exchange wins.
            spare_from = order[size_t(a)];
            std::swap(order[size_t(a)], order[size_t(b)]);
        });

    // Only the moving columns follow their row; the others stay in place.
    for (int c = 0; c <= last_column; ++c) {
        // The column is gathered in full before writing back, since a direct copy would overwrite
        // cells still needed. With order {2, 0, 1}, place 0 takes row 2's cell.
        std::vector<QString> column(size_t(upper) + 1);
        for (int p = 0; p <= upper; ++p)
            column[size_t(p)] = table(order[size_t(p)], c);
        for (int p = 0; p <= upper; ++p)
            table(p, c) = std::move(column[size_t(p)]);
    }
    // The rows have moved by now, so the spare row is copied from its source's new place: with
    // order {2, 0, 1} and spare_from 0, that is row 1. Without an exchange it stays untouched.
    if (spare_from >= 0 && upper + 1 < table.Rows())
        for (int c = 0; c <= last_column; ++c)
            table(upper + 1, c) =
                table(int(std::find(order.begin(), order.end(), spare_from) - order.begin()), c);
    return true;
}
