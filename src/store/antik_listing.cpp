/*
 * Copies the selected records into a text grid through one fixed map from grid column to stored
 * field, reducing rich text to plain text on the way.
 */
#include "store/antik_listing.h"

#include "platform/rtf_reader.h"

Text_Table Antik_Listing_Table(const QList<Item_Rec> &sel, int last)
{
    struct Column {
        int column;
        int slot;
        bool rich;
    };
    static constexpr Column k_columns[] = {
        {1, 8, false},  {2, 7, false},  {3, 9, false},   {5, 11, false},
        {6, 10, false}, {7, 12, false}, {8, 14, false},  {9, 15, false},
        {10, 4, true},  {11, 3, true},  {12, 13, false},
    };
    Text_Table table;
    // Both arguments are highest indexes, not counts, as row last and column 12 are filled below.
    table.Redim(last, 12);
    for (int i = 0; i <= last && i < sel.size(); ++i)
        for (const Column &c : k_columns) {
            const QString &value = sel[i].Fields[size_t(c.slot)];
            table(i, c.column) = c.rich ? rtf::plainText(value) : value;
        }
    return table;
}
