/*
 * Turns the contacts book into a sorted copy and lays that copy out as the rows and headings of a
 * report. The order number picks a row of one constant table, which supplies the subtitles and the
 * picker's columns and also decides whether an order counts as known. Fill_Adr_Sel has to run
 * before Contact_Short_Table, and with the same order: the table step reads G_Adr_Sel as it stands
 * and uses the order only to choose texts, never to sort.
 */
#include "store/contact_lists.h"

#include "platform/settings.h"
#include "store/gap_sort.h"
#include "store/state/store_state.h"

#include <array>

namespace {

struct Find_Order_Row {
    const char *short_sub;
    const char *long_sub;
    int find_first, find_second; // columns of the record picker's table
};

// A row's place is its order less one, so rows can't be moved without changing what a stored order
// means.
const std::array<Find_Order_Row, 3> k_orders = {{
    {"Full Listing - First Name sorted", "First Name sorted", 3, 2},
    {"Full Listing - Surname sorted", "Surname sorted", 2, 3},
    {"Full Listing - Organisation sorted", "Organisation sorted", 4, 3},
}};

const Find_Order_Row *order_row(int order)
{
    // Order 1 gives k_orders[0] and 3 gives k_orders[2]; 0, 4 or a negative order gives nullptr,
    // which callers take as "no such order".
    return order >= 1 && order <= 3 ? &k_orders[size_t(order - 1)] : nullptr;
}

// The list copy's sort key of a contact: the order's first and second key
// members.
QString list_key(const Contact_Rec &c, int order)
{
    // The blanks keep the two names apart: for order 2, Ann Lee becomes "LEE", ten blanks, "ANN".
    static const QString ten(10, u' ');
    switch (order) {
    case 1:
        return c.First_Name.toUpper() + ten + c.Surname.toUpper();
    case 2:
        return c.Surname.toUpper() + ten + c.First_Name.toUpper();
    default:
        return c.Organisation.toUpper() + ten + c.Surname.toUpper();
    }
}

QString joined(const QString &a, const QString &b)
{
    return a + QLatin1Char(' ') + b;
}

} // namespace

int Find_Order()
{
    // The number isn't checked for range here: a stored 7 comes back as 7.
    return settings::intValue(QStringLiteral("init"), QStringLiteral("findsort"), 3);
}

bool Find_Order_Columns(int order, int *first, int *second)
{
    const Find_Order_Row *row = order_row(order);
    // On false, *first and *second keep what they held.
    if (!row)
        return false;
    *first = row->find_first;
    *second = row->find_second;
    return true;
}

QString Short_List_Sub(int order)
{
    const Find_Order_Row *row = order_row(order);
    return row ? QLatin1String(row->short_sub) : QString();
}

QString Long_List_Sub(int order)
{
    const Find_Order_Row *row = order_row(order);
    return row ? QLatin1String(row->long_sub) : QString();
}

void Fill_Adr_Sel(int order)
{
    // Whichever ends first wins: G_Adr_Last 5 with three contacts gives 2. An empty book gives -1,
    // hence an empty copy.
    const int last = qMin(G_Adr_Last, int(G_Contacts.size()) - 1);
    G_Adr_Sel = G_Contacts.mid(0, qMax(0, last + 1));
    if (!order_row(order) || last < 1)
        return;
    // Contacts of equal keys keep the book's order.
    std::vector<Placed_Text> keys;
    keys.reserve(size_t(last) + 1);
    // Each key carries its contact's index in the copy, so the sort moves short texts and
    // Apply_Order gets the resulting order for the records.
    for (int i = 0; i <= last; ++i)
        keys.push_back({list_key(G_Adr_Sel[i], order), i});
    Apply_Order(G_Adr_Sel, Gap_Sort_Order(std::move(keys), last, Gap_Halving::Floor,
                                          Gap_Halving::Floor, Placed_Text_Greater));
}

void Contact_Short_Table(int order)
{
    const int last = int(G_Adr_Sel.size()) - 1;
    // The bounds are last indexes: three contacts make last 2 and rows 0 to 3, with row 3 left
    // unfilled.
    G_Table.Redim(last + 1, 8);
    for (int i = 0; i <= last; ++i) {
        const Contact_Rec &c = G_Adr_Sel[i];
        // Both stay empty for an unknown order, whose rows then show phone numbers only.
        QString name, other;
        switch (order) {
        case 1:
            name = joined(c.First_Name, c.Surname);
            other = c.Organisation;
            break;
        case 2:
            name = joined(c.Surname, c.First_Name);
            other = c.Organisation;
            break;
        case 3:
            name = c.Organisation;
            other = joined(c.First_Name, c.Surname);
            break;
        default:
            break;
        }
        G_Table(i, 1) = name;
        G_Table(i, 2) = other;
        G_Table(i, 3) = c.Phone_Work;
        G_Table(i, 4) = c.Phone_Home;
        G_Table(i, 5) = c.Mobile;
    }
    G_Sel_Last = last + 1;
    G_Col_X = {0, 2, 27, 47, 63, 82, 100, 0, 0, 0, 0};
    const bool by_name = order == 1 || order == 2;
    // The first two headings of another order stay as the report before left them.
    if (order_row(order)) {
        G_Col_Head[1] = by_name ? QStringLiteral("Name") : QStringLiteral("Organization");
        G_Col_Head[2] = by_name ? QStringLiteral("Organization") : QStringLiteral("Name");
    }
    G_Col_Head[3] = QStringLiteral("Work Phone");
    G_Col_Head[4] = QStringLiteral("Home Phone");
    G_Col_Head[5] = QStringLiteral("Mobile");
    // The headings outlive a report, so those past the fifth are emptied.
    for (int c = 6; c <= 10; ++c)
        G_Col_Head[size_t(c)].clear();
}
