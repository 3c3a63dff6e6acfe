#pragma once

// The fixture stamp collection of the report tests, run in a German locale
// (comma decimals, German month names): every report text must come out the
// same as anywhere else.

#include "platform/values.h"
#include "store/item_rec.h"
#include "store/money_text.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "store/text_table.h"

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <array>
#include <clocale>

namespace report_fixture {

// The C library and the environment take the German locale before Qt starts,
// where the machine has it: a test defines one of these at namespace scope.
struct German_Environment {
    German_Environment()
    {
        if (std::setlocale(LC_ALL, "de_DE.UTF-8")) {
            qputenv("LC_ALL", "de_DE.UTF-8");
            qputenv("LANG", "de_DE.UTF-8");
        }
    }
};

// Makes Qt's default locale German as well.
inline void Use_German_Locale()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    if (!qgetenv("LC_ALL").startsWith("de_DE"))
        qInfo("de_DE.UTF-8 is not installed; only Qt's default locale is German");
}

inline double day(int y, int m, int d)
{
    return Ole_From_Date(QDate(y, m, d));
}

inline Money money(double amount)
{
    return Money_From_Double(amount);
}

inline Item_Rec rec(const char *ref, const char *title)
{
    Item_Rec r;
    r.Fields[0] = QString::fromLatin1(ref);
    r.Fields[7] = QString::fromLatin1(title);
    r.Live() = -1;
    return r;
}

// The fixture stamp collection in G_Records. R3 is marked deleted and R7 has
// a Live of 1: neither may appear anywhere.
inline void load_fixture()
{
    QList<Item_Rec> recs;

    Item_Rec r0 = rec("R0", "Zebra");
    r0.Fields[10] = "10c";
    r0.Fields[3] = "SG";
    r0.Fields[4] = "12";
    r0.Acquired_From() = "Dealer A";
    r0.Insured_By() = " ACME Ins ";
    r0.Purchase_Date() = day(2003, 3, 5);
    r0.Purchase_Price() = 12345678; // 1234.5678
    r0.Current_Value() = money(7);
    r0.Value_Date() = day(2004, 3, 7);
    r0.Insured_Value() = money(100);
    r0.Insured_Date() = day(2004, 4, 1);
    recs << r0;

    Item_Rec r1 = rec("R1", "apple");
    r1.Fields[10] = "1d";
    r1.Disposed_To() = "Buyer B";
    r1.Purchase_Date() = day(2003, 1, 10);
    r1.Sale_Date() = day(2003, 3, 20);
    r1.Sale_Price() = money(-5.5);
    recs << r1;

    Item_Rec r2 = rec("R2", "Mint");
    r2.Fields[10] = "2d";
    r2.Sale_Date() = day(2003, 3, 15);
    r2.Sale_Price() = money(12);
    recs << r2;

    Item_Rec r3 = rec("R3", "Aardvark");
    r3.Live() = 0;
    r3.Purchase_Date() = day(2003, 3, 2);
    r3.Purchase_Price() = money(999);
    r3.On_Loan() = -1;
    r3.Loan_Date() = day(2004, 1, 1);
    r3.Insured_By() = "Acme Ins";
    recs << r3;

    Item_Rec r4 = rec("R4", "Zebra");
    r4.Fields[10] = "05c";
    r4.Fields[3] = "SG";
    r4.Fields[4] = "5";
    r4.Purchase_Date() = day(2002, 2, 1);
    r4.Purchase_Price() = money(10);
    r4.Insured_By() = "Nobody ";
    r4.On_Loan() = -1;
    r4.Loaned_To() = "Museum";
    r4.Loan_Date() = day(2005, 6, 1);
    recs << r4;

    Item_Rec r5 = rec("R5", "Crow");
    r5.Fields[3] = "SG";
    r5.Fields[4] = "77";
    r5.Acquired_From() = "Fair";
    r5.Purchase_Date() = day(2003, 3, 1);
    r5.Purchase_Price() = money(20.25);
    r5.Insured_By() = "acme ins";
    r5.On_Loan() = -1;
    r5.Loaned_To() = "Friend";
    r5.Loan_Date() = day(2005, 1, 1);
    r5.Return_Date() = day(2100, 1, 1);
    r5.Current_Value() = money(30);
    r5.Value_Date() = day(2006, 1, 1);
    r5.Insured_Value() = money(40);
    r5.Insured_Date() = day(2006, 1, 2);
    recs << r5;

    Item_Rec r6 = rec("R6", "Owl");
    r6.Return_Date() = day(2000, 1, 1); // not on loan: never overdue
    recs << r6;

    Item_Rec r7 = rec("R7", "Ghost");
    r7.Live() = 1;
    r7.Purchase_Date() = day(2003, 3, 3);
    r7.On_Loan() = -1;
    r7.Insured_By() = "Acme Ins";
    recs << r7;

    Item_Rec r8 = rec("R8", "apple");
    r8.Fields[10] = "9";
    r8.Purchase_Date() = day(2001, 1, 1);
    r8.Purchase_Price() = money(1);
    r8.Current_Value() = money(-2.5);
    r8.Insured_By() = "NOBODY";
    recs << r8;

    G_Records = recs;
    G_Rec_Last = int(recs.size()) - 1;
    G_Kind = "S";
}

// The references (Fields(0)) of a selection, G_Sel by default.
inline QStringList sel_refs(const QList<Item_Rec> &sel = G_Sel)
{
    QStringList refs;
    for (const Item_Rec &r : sel)
        refs << r.Fields[0];
    return refs;
}

inline QStringList table_row(const Text_Table &table, int row, int first = 0, int last = 10)
{
    QStringList cells;
    for (int c = first; c <= last; ++c)
        cells << table(row, c);
    return cells;
}

// Headings and left edges of columns 1 to 10.
inline QStringList heads(const std::array<QString, 11> &head)
{
    QStringList h;
    for (int c = 1; c <= 10; ++c)
        h << head[size_t(c)];
    return h;
}

inline QList<int> xs(const std::array<double, 11> &x)
{
    QList<int> out;
    for (int c = 1; c <= 10; ++c)
        out << int(x[size_t(c)]);
    return out;
}

// A record whose every text slot names itself ("f7" in Fields(7)).
inline Item_Rec self_named(int media = 0)
{
    Item_Rec r;
    for (int i = 0; i <= 50; ++i)
        r.Fields[size_t(i)] = QStringLiteral("f%1").arg(i);
    r.Live() = -1;
    r.Purchase_Date() = day(2010, 5, 6);
    r.Numbers[2] = media;
    return r;
}

inline const QString k_stars(132, u'*');

// A listing table of `rows` one-line rows "R0000", "R0001", ... under the
// headings Ref, Name and Note, all selected.
inline void Fill_Listing_Table(int rows)
{
    G_Table.Redim(std::max(rows - 1, 0), 10);
    for (int r = 0; r < rows; ++r) {
        G_Table(r, 1) = QStringLiteral("R%1").arg(r, 4, 10, QLatin1Char('0'));
        G_Table(r, 2) = QStringLiteral("Name %1").arg(r);
        G_Table(r, 3) = QStringLiteral("n%1").arg(r);
    }
    G_Sel_Last = rows - 1;
    G_Col_Head = {};
    G_Col_Head[1] = QStringLiteral("Ref");
    G_Col_Head[2] = QStringLiteral("Name");
    G_Col_Head[3] = QStringLiteral("Note");
    G_Col_X = {};
    G_Col_X[1] = 2;
    G_Col_X[2] = 30;
    G_Col_X[3] = 60;
}

} // namespace report_fixture
