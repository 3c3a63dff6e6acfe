#include "store/report_select.h"

#include "shell/collection_form.h"
#include "dressing/messages.h"
#include "platform/busy_pointer.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "store/gap_sort.h"

#include <cmath>
#include <vector>

namespace {

const QDate k_day_zero(1899, 12, 30);

// The calendar day of a date serial; the time of day does not count.
QDate day_of(double serial)
{
    if (!std::isfinite(serial) || std::fabs(serial) > 3.0e6)
        return {};
    return k_day_zero.addDays(qint64(std::trunc(serial)));
}

// Orders G_Sel(0..upper) by one key per element, each moved with its
// element, with the store's gap sort, every gap halved rounding down.
template <class Key> void sort_sel_floor(std::vector<Key> keys, int upper)
{
    Gap_Sort(
        upper, Gap_Halving::Floor, Gap_Halving::Floor,
        [&](int a, int b) { return keys[size_t(a)] > keys[size_t(b)]; },
        [&](int a, int b) {
            std::swap(keys[size_t(a)], keys[size_t(b)]);
            G_Sel.swapItemsAt(a, b);
        });
}

// Replaces G_Sel with the live records that pass, in index order, then
// orders them by one of their dates.
template <class Test> int select_by_date(Test test, int date_index)
{
    G_Sel.clear();
    for (int i = 0; i <= G_Rec_Last && i < G_Records.size(); ++i) {
        const Item_Rec &rec = G_Records[i];
        if (rec.Is_Live() && test(rec))
            G_Sel.append(rec);
    }
    const int upper = int(G_Sel.size()) - 1;
    std::vector<double> keys;
    keys.reserve(size_t(G_Sel.size()));
    for (const Item_Rec &rec : std::as_const(G_Sel))
        keys.push_back(rec.Dates[size_t(date_index)]);
    sort_sel_floor(std::move(keys), upper);
    return upper;
}

constexpr int k_purchase_date = 1;
constexpr int k_loan_date = 6;
constexpr int k_return_date = 7;

bool in_month(double serial, int month, int year)
{
    // A record without the date has 0 there, which is no month at all.
    if (serial == 0)
        return false;
    const QDate d = day_of(serial);
    return d.isValid() && d.month() == month && d.year() == year;
}

const QString k_month_prompt =
    QStringLiteral("Please enter the Month\r\nFormat : 03 for March etc");
const QString k_year_prompt = QStringLiteral("Please enter the Year\r\nFormat : 2003 for 2003 etc");

// The year question, asked until a year of 1 or more comes; 0 when the user
// gives up (an empty answer or a closed box).
int ask_year(QWidget *owner)
{
    for (;;) {
        Input_Msg(owner, k_year_prompt, QString());
        if (G_Answer.trimmed().isEmpty())
            return 0;
        const double value = Leading_Number(G_Answer);
        if (value >= 1 && value < 32767.5)
            return Round_Even_Int(value);
        // The main menu owns this message.
        Show_MsgL(nullptr, QStringLiteral("Input must be numeric"), 0, 1);
    }
}

} // namespace

bool Is_Held(const Item_Rec &rec)
{
    return rec.Purchase_Date() > 0 && rec.Sale_Date() == 0;
}

double Leading_Number(const QString &text)
{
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
    return ok && std::isfinite(value) ? value : 0.0;
}

int Select_Unsold()
{
    Busy_Pointer();
    G_Sel.clear();
    for (int i = 0; i <= G_Rec_Last && i < G_Records.size(); ++i) {
        const Item_Rec &rec = G_Records[i];
        if (rec.Is_Live() && (!G_Current_Only || Is_Held(rec)))
            G_Sel.append(rec);
    }
    return int(G_Sel.size()) - 1;
}

int Select_Count(int last, int field, const QString &text)
{
    G_Found_Recs.clear();
    const QString wanted = text.toUpper();
    if (field >= 0 && field <= 50) {
        for (int j = 0; j <= last && j < G_Sel.size(); ++j) {
            const QString &value = G_Sel[j].Fields[size_t(field)];
            // An empty field holds nothing to find, not even an empty text.
            if (!value.isEmpty() && value.toUpper().contains(wanted))
                G_Found_Recs.append(G_Sel[j]);
        }
    }
    G_Sel = G_Found_Recs;
    return int(G_Sel.size()) - 1;
}

int Select_Month(QWidget *owner)
{
    Input_Msg(owner, k_month_prompt, QString());
    const double month_value = Leading_Number(G_Answer);
    if (!(month_value >= 1 && month_value <= 12)) {
        Show_MsgL(nullptr, QStringLiteral("Input must be between 01 and 12"), 0, 1);
        return 0;
    }
    const int month = Round_Even_Int(month_value);
    const int year = ask_year(owner);
    if (year < 1)
        return 0;

    select_by_date(
        [month, year](const Item_Rec &rec) {
            return in_month(rec.Purchase_Date(), month, year) ||
                   in_month(rec.Sale_Date(), month, year);
        },
        k_purchase_date);
    G_Report_Title = QStringLiteral("Transactions for %1-%2").arg(Month_Abbrev(month)).arg(year);
    return int(G_Sel.size());
}

int Select_Traded()
{
    Busy_Pointer();
    return select_by_date(
        [](const Item_Rec &rec) { return rec.Purchase_Date() > 0 || rec.Sale_Date() > 0; },
        k_purchase_date);
}

int Select_OnLoan()
{
    Busy_Pointer();
    return select_by_date([](const Item_Rec &rec) { return rec.Flags[6] == -1; }, k_loan_date);
}

int Select_Overdue()
{
    return Select_Overdue(Ole_From_DateTime(QDateTime::currentDateTime()));
}

int Select_Overdue(double now)
{
    Busy_Pointer();
    return select_by_date(
        [now](const Item_Rec &rec) { return rec.Flags[6] == -1 && rec.Dates[k_return_date] < now; },
        k_return_date);
}

void Sort_Sel_By_Title_Key(int upper, const QString &kind)
{
    static const QStringList two_part = {"C", "N", "S", "K"};
    static const QStringList one_part = {"A", "E", "R", "B", "M", "MY", "V"};
    const bool both = two_part.contains(kind);
    if (!both && !one_part.contains(kind))
        return; // photos and unknown kinds stay in index order
    upper = qMin(upper, int(G_Sel.size()) - 1);
    std::vector<QString> keys;
    keys.reserve(size_t(qMax(0, upper + 1)));
    for (int j = 0; j <= upper; ++j) {
        const Item_Rec &rec = G_Sel[j];
        keys.push_back(both ? rec.Fields[7] + QString(10, u' ') + rec.Fields[10] : rec.Fields[7]);
    }
    sort_sel_floor(std::move(keys), upper);
}

int Sort_Selection_Kind(Collection_Form *frm)
{
    G_Sel.clear();
    if (frm)
        frm->Save_Record(G_Cur_Rec);
    for (int i = 0; i <= G_Rec_Last && i < G_Records.size(); ++i) {
        const Item_Rec &rec = G_Records[i];
        if (rec.Is_Live() && Is_Held(rec))
            G_Sel.append(rec);
    }
    const int upper = int(G_Sel.size()) - 1;
    Sort_Sel_By_Title_Key(upper, G_Kind);
    return upper;
}
