// The contacts book's list copy and short-list table beyond the find
// orders the book's own test prints: deleted contacts stay listed, another
// order leaves the copy and the first two headings as they were.

#include "test_env.h"

#include "store/contact_lists.h"
#include "store/state/reset_globals.h"
#include "store/state/store_state.h"

namespace {

Contact_Rec contact(const QString &id, const QString &surname, const QString &first)
{
    Contact_Rec c;
    c.Contact_Id = id;
    c.Surname = surname;
    c.First_Name = first;
    return c;
}

} // namespace

// Tests share the global book, where G_Adr_Last is the index of the last entry in G_Contacts, so
// three contacts need 2. A test sets both, then has Fill_Adr_Sel() make the copy in G_Adr_Sel
// before Contact_Short_Table() fills G_Table.
class Tst_Contact_Lists : public QObject {
    Q_OBJECT

private slots:
    void init() { Reset_Globals(); }

    void deleted_contacts_stay_in_the_list_copy()
    {
        G_Contacts = {contact("0", "Moss", "Eve"), contact("*", "Abbot", "Dora"),
                      contact("2", "Xeno", "Carl")};
        G_Adr_Last = 2;
        Fill_Adr_Sel(2);
        QCOMPARE(G_Adr_Sel.size(), 3);
        QCOMPARE(G_Adr_Sel[0].Surname, QString("Abbot"));
        QCOMPARE(G_Adr_Sel[2].Surname, QString("Xeno"));
        Contact_Short_Table(2);
        // G_Sel_Last is a row count here, one more than the last index 2: rows 0 to 2 hold the
        // contacts and row 3 is blank.
        QCOMPARE(G_Sel_Last, 3);
        QCOMPARE(G_Table(0, 1), QString("Abbot Dora"));
        QCOMPARE(G_Table(3, 1), QString());
    }

    void two_contacts_sort_and_equal_keys_keep_the_passes_order()
    {
        G_Contacts = {contact("0", "b", "x"), contact("1", "A", "x")};
        G_Adr_Last = 1;
        Fill_Adr_Sel(2);
        QCOMPARE(G_Adr_Sel[0].Surname, QString("A"));
        // Keys equal without regard to case are never exchanged.
        G_Contacts = {contact("0", "same", "x"), contact("1", "SAME", "X")};
        // G_Adr_Last still holds 1 from above. A comparison that minded case would put SAME first,
        // since capitals come before small letters in character order.
        Fill_Adr_Sel(2);
        QCOMPARE(G_Adr_Sel[0].Surname, QString("same"));
    }

    void another_order_leaves_copy_and_first_headings()
    {
        G_Contacts = {contact("0", "Moss", "Eve"), contact("1", "Abbot", "Dora")};
        G_Adr_Last = 1;
        G_Col_Head[1] = "kept 1";
        G_Col_Head[2] = "kept 2";
        // Column 7 gets a stale heading to show that the table clears it, while 1 and 2 must
        // survive.
        G_Col_Head[7] = "old";
        Fill_Adr_Sel(7);
        // Order 7 copies the book unsorted: sorting by surname would have put Abbot first.
        QCOMPARE(G_Adr_Sel[0].Surname, QString("Moss"));
        Contact_Short_Table(7);
        QCOMPARE(G_Col_Head[1], QString("kept 1"));
        QCOMPARE(G_Col_Head[2], QString("kept 2"));
        QCOMPARE(G_Col_Head[3], QString("Work Phone"));
        QCOMPARE(G_Col_Head[7], QString());
        QCOMPARE(G_Table(0, 1), QString());
        QCOMPARE(Short_List_Sub(7), QString());
        QCOMPARE(Long_List_Sub(2), QString("Surname sorted"));
        int a = 0, b = 0;
        QVERIFY(!Find_Order_Columns(0, &a, &b));
        QVERIFY(Find_Order_Columns(3, &a, &b));
        QCOMPARE(QPair(a, b), QPair(4, 3));
    }
};

TAVRO_TEST_MAIN(Tst_Contact_Lists)
#include "tst_contact_lists.moc"
