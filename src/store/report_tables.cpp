#include "store/report_tables.h"

#include "shell/collection_form.h"
#include "dressing/messages.h"
#include "reports/report_request.h"
#include "platform/busy_pointer.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "store/money_text.h"
#include "store/report_select.h"

#include <string_view>

namespace {

constexpr int k_none = -1;

// One cell made of one slot, or of two slots joined by a blank.
struct Slot_Pair {
    int first;
    int second = k_none;
};

QString cell_text(const Item_Rec &rec, Slot_Pair pair)
{
    if (pair.second == k_none)
        return rec.Fields[size_t(pair.first)];
    return rec.Fields[size_t(pair.first)] + u' ' + rec.Fields[size_t(pair.second)];
}

struct Caption_Columns {
    std::string_view kinds; // kind codes separated by blanks
    Slot_Pair column1;
    const char *heading1;
    Slot_Pair column2;
    const char *heading2;
};

constexpr Caption_Columns k_caption_columns[] = {
    {"A", {7}, "Category", {10}, "Caption"},
    {"R", {9}, "Artist", {7}, "Title"},
    {"B", {3}, "Author", {7}, "Title"},
    {"C S", {7, 10}, "Country & Value", {3, 4}, "Cat & Cat No"},
    {"N", {7, 10}, "Country & Value", {15, 4}, "Cat & Cat No"},
    {"E", {9}, "Manufacturer", {10}, "Caption"},
    {"K", {9}, "Manufacturer", {10}, "Title"},
    {"M", {12}, "Maker", {10}, "Caption"},
    {"MY", {11}, "Collection", {7}, "Title"},
    {"P", {10}, "Category", {7}, "Subject"},
    {"V", {10}, "Category", {7}, "Title"},
};

// A number by kind code; entries list the codes separated by blanks.
struct Kind_Value {
    std::string_view kinds;
    int value;
};

constexpr Kind_Value k_purchases_column2[] = {
    {"A E K M P", 11}, {"R MY", 13}, {"B S", 16}, {"C N", 19}, {"V", 32}};
constexpr Kind_Value k_loans_column2[] = {{"A E K M V", 11}, {"R MY", 13}, {"P", 15},
                                          {"B S", 16},       {"N", 18},    {"C", 19}};
constexpr Kind_Value k_value_column2[] = {{"A K M", 10}, {"R MY V", 12}, {"B E", 15},
                                          {"C", 22},     {"N P", 18},    {"S", 20}};
constexpr Kind_Value k_value_column3[] = {{"E", 40}, {"P", 42}};

struct Kind_Caption {
    const char *kind;
    const char *caption;
};

constexpr Kind_Caption k_count_captions[] = {
    {"A", "No of Antiques"},
    {"E", "No of Ceramics"},
    {"K", "No of Carnival Glass Items"},
    {"R", "No of Art Works"},
    {"MY", "No of Items in My Collection"},
    {"B", "No of Books"},
    {"C", "No of Coins"},
    {"M", "No of Maps"},
    {"N", "No of Notes"},
    {"S", "No of Stamps"},
    {"P", "No of Pictures"},
    {"V", "No of Videos"},
};

bool kind_in(std::string_view kinds, const QString &kind)
{
    const QByteArray code = kind.toLatin1();
    size_t start = 0;
    while (start <= kinds.size()) {
        size_t end = kinds.find(' ', start);
        if (end == std::string_view::npos)
            end = kinds.size();
        if (kinds.substr(start, end - start) == std::string_view(code.constData(), code.size()))
            return true;
        start = end + 1;
    }
    return false;
}

template <size_t N>
const Kind_Value *find_kind_value(const Kind_Value (&table)[N], const QString &kind)
{
    for (const Kind_Value &entry : table)
        if (kind_in(entry.kinds, kind))
            return &entry;
    return nullptr;
}

void set_heads(std::initializer_list<const char *> heads, int first)
{
    int col = first;
    for (const char *h : heads)
        G_Col_Head[size_t(col++)] = QString::fromLatin1(h);
}

void set_x(std::initializer_list<int> xs)
{
    int col = 1;
    for (int x : xs)
        G_Col_X[size_t(col++)] = x;
}

// The record of row r, or nullptr where the selection is shorter than the
// table (such a row stays empty).
const Item_Rec *row_record(int r)
{
    return r >= 0 && r < G_Sel.size() ? &G_Sel[r] : nullptr;
}

void set_cell(int row, int col, const QString &text)
{
    if (row >= 0 && row < G_Table.Rows() && col >= 0 && col < G_Table.Cols())
        G_Table(row, col) = text;
}

} // namespace

QString Item_Count_Caption(const QString &kind)
{
    for (const Kind_Caption &entry : k_count_captions)
        if (kind == QLatin1String(entry.kind))
            return QString::fromLatin1(entry.caption);
    return {};
}

void Report_Captions()
{
    for (const Caption_Columns &entry : k_caption_columns) {
        if (!kind_in(entry.kinds, G_Kind))
            continue;
        for (int r = 0; r <= G_Sel_Last; ++r) {
            if (const Item_Rec *rec = row_record(r)) {
                set_cell(r, 1, cell_text(*rec, entry.column1));
                set_cell(r, 2, cell_text(*rec, entry.column2));
            }
            G_Col_Head[1] = QString::fromLatin1(entry.heading1);
            G_Col_Head[2] = QString::fromLatin1(entry.heading2);
        }
        return;
    }
}

void List_Purchases(QWidget *owner)
{
    G_Table.Redim(G_Sel_Last, 9);
    Report_Captions();
    const bool video = G_Kind == u"V";
    for (int r = 0; r <= G_Sel_Last; ++r) {
        const Item_Rec *rec = row_record(r);
        if (!rec)
            continue;
        if (video) {
            set_cell(r, 1, rec->Fields[7]);
            set_cell(r, 2, QString());
        }
        set_cell(r, 3, rec->Fields[1]);
        set_cell(r, 4, Format_Date(rec->Purchase_Date()));
        set_cell(r, 5, Money_Row_Text(rec->Purchase_Price()));
        set_cell(r, 6, rec->Fields[2]);
        set_cell(r, 7, Format_Date(rec->Sale_Date()));
        set_cell(r, 8, Money_Row_Text(rec->Sale_Price()));
    }
    const double column2 = G_Col_X[2];
    set_x({2, 0, 32, 47, 57, 66, 80, 90, 100, 100});
    G_Col_X[2] = column2;
    if (const Kind_Value *x = find_kind_value(k_purchases_column2, G_Kind))
        G_Col_X[2] = x->value;
    if (video)
        set_heads({"Title", ""}, 1);
    set_heads({"Purchased From", "Date", "At $", "Sold To", "Date", "At $", "", ""}, 3);
    G_Report_Kind = QStringLiteral("Accounts");
    Show_Report_Preview(owner);
}

void List_Loans(QWidget *owner)
{
    G_Table.Redim(G_Sel_Last, 9);
    Report_Captions();
    const bool video = G_Kind == u"V";
    for (int r = 0; r <= G_Sel_Last; ++r) {
        const Item_Rec *rec = row_record(r);
        if (!rec)
            continue;
        if (video) {
            set_cell(r, 1, rec->Fields[7]);
            set_cell(r, 2, rec->Fields[10]);
        }
        set_cell(r, 3, rec->Fields[41]);
        set_cell(r, 4, Format_Date(rec->Dates[6]));
        set_cell(r, 5, Format_Date(rec->Dates[7]));
    }
    const double column2 = G_Col_X[2];
    set_x({2, 0, 40, 65, 82, 100, 100, 100, 100, 100});
    G_Col_X[2] = column2;
    if (const Kind_Value *x = find_kind_value(k_loans_column2, G_Kind))
        G_Col_X[2] = x->value;
    if (video)
        set_heads({"Title", "Category"}, 1);
    set_heads({"On Loan To", "Loan Commenced", "To Be Returned", "", "", "", "", ""}, 3);
    G_Report_Kind = QStringLiteral("Loans");
    Show_Report_Preview(owner);
}

void Fill_Totals_Block(int last, const QString &count_caption, const QString &caption1,
                       Money total1, const QString &caption2, Money total2)
{
    const QString stars(132, u'*');
    for (int row : {last + 3, last + 9}) {
        set_cell(row, 3, stars);
        set_cell(row, 4, stars);
    }
    set_cell(last + 5, 3, count_caption);
    set_cell(last + 5, 4, QString::number(last + 1));
    set_cell(last + 6, 3, caption1);
    set_cell(last + 6, 4, Money_Total_Text(total1));
    set_cell(last + 7, 3, caption2);
    set_cell(last + 7, 4, Money_Total_Text(total2));
}

int Report_Value(Collection_Form *frm)
{
    Busy_Pointer();
    frm->Save_Record(G_Cur_Rec);
    const int last = Sort_Selection_Kind(frm);
    G_Sel_Last = last;
    if (last < 0) {
        Normal_Pointer();
        Show_Msg(frm->Widget(), QStringLiteral("No Records found"), 1, 1);
        return last;
    }
    G_Table.Redim(last + 10, 10);
    Money purchase_total = 0;
    Money value_total = 0;
    Report_Captions();
    for (int r = 0; r <= last; ++r) {
        const Item_Rec &rec = G_Sel[r];
        set_cell(r, 3, rec.Fields[1]);
        set_cell(r, 4, Format_Date(rec.Purchase_Date()));
        set_cell(r, 5, Money_Row_Text(rec.Purchase_Price()));
        purchase_total = Money_Add(purchase_total, rec.Purchase_Price());
        set_cell(r, 6, Format_Date(rec.Dates[3]));
        set_cell(r, 7, Money_Row_Text(rec.Current_Value()));
        value_total = Money_Add(value_total, rec.Current_Value());
    }
    const double column2 = G_Col_X[2];
    set_x({1, 0, 37, 57, 67, 76, 90, 100, 100, 100});
    G_Col_X[2] = column2;
    if (const Kind_Value *x = find_kind_value(k_value_column2, G_Kind))
        G_Col_X[2] = x->value;
    if (const Kind_Value *x = find_kind_value(k_value_column3, G_Kind))
        G_Col_X[3] = x->value;
    set_heads({"Purchased From", "Date", "At $", "Current Date", "Value", "", "", ""}, 3);
    Fill_Totals_Block(last, Item_Count_Caption(G_Kind), QStringLiteral("Total Purchase Value"),
                      purchase_total, QStringLiteral("Total Current Value"), value_total);
    G_Sel_Last += 10;
    G_Kind = QStringLiteral("ACC");
    return last + 1;
}

void Sum_Values(Collection_Form *frm)
{
    frm->Save_Record(G_Cur_Rec);
    if (G_Rec_Last < 0) {
        Normal_Pointer();
        Show_MsgL(frm->Widget(), QStringLiteral("No Records Found"), 0, 1);
        return;
    }
    Busy_Pointer();
    G_Sum_Held = G_Sum_Bought = G_Sum_Sold = 0;
    G_Sum_Cost = G_Sum_Sales = G_Sum_Value = 0;
    for (int i = 0; i <= G_Rec_Last && i < G_Records.size(); ++i) {
        const Item_Rec &rec = G_Records[i];
        if (!rec.Is_Live())
            continue;
        const bool bought = rec.Purchase_Date() > 0;
        const bool sold = rec.Sale_Date() > 0;
        if (bought) {
            ++G_Sum_Bought;
            G_Sum_Cost = Money_Add(G_Sum_Cost, rec.Purchase_Price());
        }
        if (sold) {
            ++G_Sum_Sold;
            G_Sum_Sales = Money_Add(G_Sum_Sales, rec.Sale_Price());
        }
        if (Is_Held(rec)) {
            ++G_Sum_Held;
            G_Sum_Value = Money_Add(G_Sum_Value, rec.Current_Value());
        }
    }
    G_Report_Kind = QStringLiteral("Summs");
    Show_Report_Preview(frm->Widget());
}
