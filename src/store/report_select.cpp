/*
 * Picks the records a report shows and puts them in report order. The pure functions filter copies
 * of the live records through live_records and, where an order is wanted, build one key per copy
 * and sort both together. The Select_ functions run these on the shared G_Records and leave the
 * outcome in G_Sel. Select_Count differs in that it narrows what G_Sel already holds, so another
 * selection has to come before it.
 */
#include "store/report_select.h"

#include "platform/busy_pointer.h"
#include "platform/values.h"
#include "store/gap_sort.h"
#include "store/state/report_state.h"
#include "store/state/store_state.h"

#include <QDateTime>

#include <cmath>
#include <vector>

namespace {

// Serial 0 of an OLE automation date; serial 1 is 31 December 1899 and 36526 is 1 January 2000.
const QDate k_day_zero(1899, 12, 30);

// The calendar day of a date serial; the time of day does not count.
QDate day_of(double serial)
{
    // The limit keeps the conversion to whole days and the date arithmetic in range. The finite
    // test is needed as well, because a NaN would pass the comparison. Callers get an invalid date
    // and must check for it.
    if (!std::isfinite(serial) || std::fabs(serial) > 3.0e6)
        return {};
    // Truncation goes towards zero, which suits serials below 0 too: -1.25 is still day -1, 29
    // December 1899, where rounding down would give the day before.
    return k_day_zero.addDays(qint64(std::trunc(serial)));
}

// Orders sel(0..upper) by one key per element, each moved with its element,
// with the store's gap sort, every gap halved rounding down.
template <class Key> void sort_floor(QList<Item_Rec> &sel, std::vector<Key> keys, int upper)
{
    // The keys are a copy owned by this function, which the exchanges may reorder freely. There
    // must be a key for every index up to upper. The comparison is strict, so two equal keys do
    // not count as out of order.
    Gap_Sort(
        upper, Gap_Halving::Floor, Gap_Halving::Floor,
        [&](int a, int b) { return keys[size_t(a)] > keys[size_t(b)]; },
        [&](int a, int b) {
            // Key and record have to be exchanged together, or later comparisons would judge a
            // record by another one's key.
            std::swap(keys[size_t(a)], keys[size_t(b)]);
            sel.swapItemsAt(a, b);
        });
}

// The live records of records(0..last) that pass, in index order.
template <class Test>
QList<Item_Rec> live_records(const QList<Item_Rec> &records, int last, Test test)
{
    QList<Item_Rec> sel;
    // Both bounds are needed: last may be -1 for an empty collection, and it may also lie beyond
    // the end of the list.
    for (int i = 0; i <= last && i < records.size(); ++i) {
        const Item_Rec &rec = records[i];
        // The live test comes first, so the caller's test is never run on a record that is not
        // live.
        if (rec.Is_Live() && test(rec))
            sel.append(rec);
    }
    return sel;
}

// The live records that pass, ordered by one of their dates.
template <class Test>
QList<Item_Rec> by_date(const QList<Item_Rec> &records, int last, Test test, int date_index)
{
    // Keys are read after filtering, so that index n of the keys belongs to index n of the
    // selection. A record whose date is 0 sorts ahead of those with a positive date.
    QList<Item_Rec> sel = live_records(records, last, test);
    std::vector<double> keys;
    keys.reserve(size_t(sel.size()));
    for (const Item_Rec &rec : std::as_const(sel))
        keys.push_back(rec.Dates[size_t(date_index)]);
    sort_floor(sel, std::move(keys), int(sel.size()) - 1);
    return sel;
}

bool in_month(double serial, int month, int year)
{
    // A record without the date has 0 there, which is no month at all.
    if (serial == 0)
        return false;
    // Serial 37681.75 falls on 1 March 2003 and so matches month 3 of 2003. A serial that day_of
    // refuses gives an invalid date and matches no month.
    const QDate d = day_of(serial);
    return d.isValid() && d.month() == month && d.year() == year;
}

int select(QList<Item_Rec> sel)
{
    // The list is taken by value and moved into place, so a caller that passes a named list, as
    // Select_Count does, keeps its own.
    G_Sel = std::move(sel);
    return int(G_Sel.size()) - 1;
}

} // namespace

bool Is_Held(const Item_Rec &rec)
{
    // Only a sale date of exactly 0 means unsold; any other value takes the record out of the
    // stock.
    return rec.Purchase_Date() > 0 && rec.Sale_Date() == 0;
}

double Leading_Number(const QString &text)
{
    // Reads blanks, one sign, then digits with at most one point, and stops at the first character
    // that does not fit. "1.2.3" gives 1.2, "1e5" gives 1 because exponents are not read, and
    // "1,5" gives 1.
    int i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    QByteArray number;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        number += char(text[i++].unicode());
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9')
            number += char(c.unicode());
        else if (c == u'.' && !point) {
            point = true;
            number += '.';
        } else
            break;
    }
    bool ok = false;
    const double value = number.toDouble(&ok); // always the C locale
    // A lone sign, a lone point or no digits at all fails to convert and gives 0, as does a number
    // too large for a double.
    return ok && std::isfinite(value) ? value : 0.0;
}

QList<Item_Rec> Unsold_Records(const QList<Item_Rec> &records, int last, bool current_only)
{
    // Without current_only every live record passes, those already sold included.
    return live_records(records, last, [current_only](const Item_Rec &rec) {
        return !current_only || Is_Held(rec);
    });
}

QList<Item_Rec> Records_Containing(const QList<Item_Rec> &sel, int last, int field,
                                   const QString &text)
{
    QList<Item_Rec> found;
    const QString wanted = text.toUpper();
    // The slot number is checked before it is used as an index; one outside 0 to 50 finds nothing.
    if (field < 0 || field > 50)
        return found;
    // Liveness is not tested again, so the input should be a selection already made. Order is
    // kept, and an empty search text matches each record whose field is not empty.
    for (int j = 0; j <= last && j < sel.size(); ++j) {
        const QString &value = sel[j].Fields[size_t(field)];
        // An empty field holds nothing to find, not even an empty text.
        if (!value.isEmpty() && value.toUpper().contains(wanted))
            found.append(sel[j]);
    }
    return found;
}

QList<Item_Rec> Month_Records(const QList<Item_Rec> &records, int last, int month, int year)
{
    // One matching date is enough, and a record with both in the month appears once. An item
    // bought in January and sold in March is listed for March, but placed by its January purchase
    // date.
    return by_date(
        records, last,
        [month, year](const Item_Rec &rec) {
            return in_month(rec.Purchase_Date(), month, year) ||
                   in_month(rec.Sale_Date(), month, year);
        },
        Item_Date::Purchase_Date);
}

QString Month_Report_Title(int month, int year)
{
    return QStringLiteral("Transactions for %1-%2").arg(Month_Abbrev(month)).arg(year);
}

QList<Item_Rec> Traded_Records(const QList<Item_Rec> &records, int last)
{
    return by_date(
        records, last,
        [](const Item_Rec &rec) { return rec.Purchase_Date() > 0 || rec.Sale_Date() > 0; },
        Item_Date::Purchase_Date);
}

QList<Item_Rec> On_Loan_Records(const QList<Item_Rec> &records, int last)
{
    // The loan flag counts as set only when it is exactly -1.
    return by_date(
        records, last, [](const Item_Rec &rec) { return rec.On_Loan() == -1; },
        Item_Date::Loan_Date);
}

QList<Item_Rec> Overdue_Records(const QList<Item_Rec> &records, int last, double now)
{
    // The comparison includes the time of day: a return date of 37681 is already overdue when now
    // is 37681.5. A return date of 0 lies before any present-day time, so such a loan is listed
    // too, at the front.
    return by_date(
        records, last,
        [now](const Item_Rec &rec) { return rec.On_Loan() == -1 && rec.Return_Date() < now; },
        Item_Date::Return_Date);
}

void Sort_By_Title_Key(QList<Item_Rec> &sel, int upper, const QString &kind)
{
    // The key is made of these slots by their place, whatever each kind keeps
    // there (the country and the value of a coin, the title of a book).
    constexpr int k_title_key_first = 7;
    constexpr int k_title_key_second = 10;
    static const QStringList two_part = {"C", "N", "S", "K"};
    static const QStringList one_part = {"A", "E", "R", "B", "M", "MY", "V"};
    const bool both = two_part.contains(kind);
    if (!both && !one_part.contains(kind))
        return; // photos and unknown kinds stay in index order
    // Records past upper keep their places, and an upper beyond the list is brought back to its
    // last index.
    upper = qMin(upper, int(sel.size()) - 1);
    std::vector<QString> keys;
    // For an upper below -1 the count would be negative and turn into a huge size, hence the floor
    // of 0.
    keys.reserve(size_t(qMax(0, upper + 1)));
    for (int j = 0; j <= upper; ++j) {
        const Item_Rec &rec = sel[j];
        const QString &first = rec.Fields[k_title_key_first];
        // The ten blanks keep a short first part ahead of a longer one that starts with it:
        // "Niger" sorts before "Nigeria" whatever follows. The second part is compared as text, so
        // under the same first part "10" comes before "5".
        keys.push_back(both ? first + QString(10, u' ') + rec.Fields[k_title_key_second] : first);
    }
    sort_floor(sel, std::move(keys), upper);
}

QList<Item_Rec> Held_By_Title_Key(const QList<Item_Rec> &records, int last, const QString &kind)
{
    QList<Item_Rec> sel = live_records(records, last, Is_Held);
    Sort_By_Title_Key(sel, int(sel.size()) - 1, kind);
    return sel;
}

int Select_Unsold()
{
    Busy_Pointer();
    return select(Unsold_Records(G_Records, G_Rec_Last, G_Current_Only));
}

int Select_Count(int last, int field, const QString &text)
{
    // The matches are gathered before G_Sel is replaced, because G_Sel is the input. Each further
    // call narrows the previous result.
    G_Found_Recs = Records_Containing(G_Sel, last, field, text);
    return select(G_Found_Recs);
}

int Select_Traded()
{
    Busy_Pointer();
    return select(Traded_Records(G_Records, G_Rec_Last));
}

int Select_OnLoan()
{
    Busy_Pointer();
    return select(On_Loan_Records(G_Records, G_Rec_Last));
}

int Select_Overdue()
{
    // The moment is taken once and passed on, so all records are measured against the same time.
    return Select_Overdue(Ole_From_DateTime(QDateTime::currentDateTime()));
}

int Select_Overdue(double now)
{
    Busy_Pointer();
    return select(Overdue_Records(G_Records, G_Rec_Last, now));
}
