// The item accounts form: what it shows of a record, the save's checks in
// their order, amounts by the locale, the loan, and its party lists.

#include "modal_driver.h"
#include "test_env.h"

#include "contacts/account.h"
#include "contacts/adr.h"
#include "controls/zel_combo.h"
#include "controls/zel_label.h"
#include "controls/zel_toggle.h"
#include "dressing/messages.h"
#include "store/contact_rec.h"
#include "store/state/contacts_state.h"
#include "store/state/handovers.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "wiring.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// Ten spaces stand for "no party", and they are not the same as an empty string. A new record's
// party field is empty until a save stores the blank choice, so the tests tell "not stored yet"
// (isEmpty) from "stored as nobody" (k_blank).
const QString k_blank(10, u' ');

// The folder is made first because saving a pixmap does not create missing folders. A failed
// QVERIFY here marks the test as failed but returns only from this helper, so the calling test
// runs on.
void save_rendering(QWidget *form, const QString &name)
{
    QDir().mkpath(Test_Env::renderings_dir());
    QVERIFY(form->grab().save(Test_Env::renderings_dir() + "/" + name));
}

// Counts the paint events of one window and everything on it.
class Paint_Counter : public QObject {
public:
    // Installed on the application, the filter sees the events of child widgets too, not just
    // those sent to the window itself. Counting starts at construction, so the place where the
    // counter is created decides which paints are left out.
    explicit Paint_Counter(QWidget *window) : window_(window) { qApp->installEventFilter(this); }
    ~Paint_Counter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The isWidgetType test must come before the cast, since the application filter also gets
        // events of objects that are no widgets. Each widget painted counts by itself: one refresh
        // that touches three widgets adds 3.
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == window_)
            ++count;
        // False passes the event on; true would swallow it and stop the very painting that is
        // being counted.
        return false;
    }

private:
    // Not owned, and only compared, never dereferenced.
    QWidget *window_;
};

// One way to have a save refused: type spoils a fresh form, the next three members are the
// expected message, its icon and where the focus lands, and stored_before looks at the record left
// behind.
struct Refusal {
    const char *name;
    std::function<void(Account &)> type;
    QString message;
    int icon;
    QString focus; // object name; "" not moved
    // Gets the record after the refused save. The save stores fields as it goes, so what is
    // already in the record shows how far it came before it stopped. Rows that just return true
    // check nothing here.
    std::function<bool(Item_Rec &)> stored_before;
};

} // namespace

// Qt Test runs the private slots in the order they are declared, with init and cleanup around each
// one, and once for each row where a slot of the same name ending in _data supplies rows. The
// tests share the program's globals, so each starts from what init and new_record set up.
class Tst_Account : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    // Call it before an Account is constructed: the form takes its kind and its record from these
    // globals. The list holds a single default record, so index 0 is the one valid value of
    // G_Cur_Rec.
    void new_record(const QString &kind = "S")
    {
        G_Kind = kind;
        G_Records = {Item_Rec{}};
        G_Cur_Rec = 0;
    }

private slots:
    void init()
    {
        // The reset comes first, so that the folders set below are not undone by it. The locale is
        // fixed as well, because the expected dates and amounts are written the en_US way and
        // would otherwise depend on the machine.
        Reset_Globals();
        Msg_Script::Reset();
        QLocale::setDefault(QLocale("en_US"));
        // Replacing the pointer destroys the previous test's folder along with its files, so a
        // contacts file saved by one test is not found by the next.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        G_Data_Dir = dir->path() + "/";
        G_Adr_Dir = dir->path() + "/";
    }

    void cleanup()
    {
        // The contacts book stays loaded after its Quit, so it is deleted here or the next test
        // would meet it with old contents. Tests that never opened it delete a null pointer, which
        // does nothing.
        delete G_Adr_Form.data();
        QLocale::setDefault(QLocale::c());
    }

    void new_record_shows_blanks_and_quits_with_blank_parties()
    {
        new_record();
        Account form;
        for (const int box : {0, 10, 5, 9, 1, 3, 6})
            QCOMPARE(form.Text1(box)->text(), QString());
        for (const int box : {2, 11, 4, 14})
            QCOMPARE(form.Text1(box)->text(), QString("00.00"));
        for (int n = 0; n <= 6; ++n)
            QCOMPARE(form.Combo(n)->Text(), k_blank);
        QVERIFY(!form.Combo(6)->isEnabled());
        QCOMPARE(form.ZelLabel1(24)->Caption(), QString("Item is not on Loan"));
        QCOMPARE(form.ZelLabel1(17)->Caption(), QString("Appraised :"));
        QCOMPARE(form.Entries(1), QStringList{k_blank});
        QVERIFY(!form.Image(8)->isEnabled()); // no contacts book yet
        QVERIFY(form.Key_Down(Qt::Key_Q, 2));
        QVERIFY(form.Closed());
        // The expected record is a default one with seven text fields set to the blank choice.
        // Comparing the four arrays whole shows that quitting an untouched form writes those
        // blanks and changes no other text, amount, date or flag.
        Item_Rec expect;
        for (int f : {1, 2, 22, 23, 25, 41, 43})
            expect.Fields[size_t(f)] = k_blank;
        QVERIFY(G_Records[0].Fields == expect.Fields);
        QVERIFY(G_Records[0].Amounts == expect.Amounts);
        QVERIFY(G_Records[0].Dates == expect.Dates);
        QVERIFY(G_Records[0].Flags == expect.Flags);
        QVERIFY(Msg_Script::Asked_List().isEmpty());
    }

    void coins_are_graded_and_certified()
    {
        new_record("C");
        Account form;
        QCOMPARE(form.ZelLabel1(17)->Caption(), QString("Graded :"));
        QCOMPARE(form.ZelLabel1(16)->Caption(), QString("Certified :"));
    }

    // Left alone, the form paints what the text cursor's blinking asks for
    // and nothing more: it does not keep repainting itself.
    void idle_form_stays_idle()
    {
        new_record("C");
        Account form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::qWait(200); // the first paints after showing
        // Created after the wait above, so that the paints of the first showing are not counted.
        Paint_Counter paints(&form);
        QTest::qWait(1000);
        // With Qt's usual flash time of 1000 ms the cursor changes about twice during the wait,
        // and one change may paint several widgets, so 12 leaves some room. A form that asked for
        // a new paint whenever it painted would go far beyond it.
        QVERIFY2(paints.count < 12, qPrintable(QString::number(paints.count)));
        // Dressed all the same.
        QCOMPARE(form.ZelLabel1(17)->Caption(), QString("Graded :"));
    }

    void save_refusals_data()
    {
        // The refusals must be the same under both locales, though month names and the decimal
        // sign differ: five is "5.00" in en_US and "5,00" in de_DE.
        QTest::addColumn<QString>("locale");
        QTest::newRow("en_US") << "en_US";
        QTest::newRow("de_DE") << "de_DE";
    }

    void save_refusals()
    {
        QFETCH(QString, locale);
        // Has to come before the two texts below and before any form is made, because QLocale()
        // takes the default in force at that moment.
        QLocale::setDefault(QLocale(locale));
        const QString date = QLocale().toString(QDate(2001, 3, 15), "dd-MMM-yyyy");
        const QString five = QLocale().toString(5.0, 'f', 2);
        auto set = [](Account &f, int box, const QString &text) { f.Text1(box)->setText(text); };
        // The stored_before checks trace the save's progress. A seller without a date is refused
        // while Acquired_From is still empty; a buyer without a date is refused later, when
        // Acquired_From already holds the blank choice. A price of 5.00 is stored as 50000, in
        // ten-thousandths.
        const QList<Refusal> table = {
            {"purchase date", [&](Account &f) { set(f, 0, "32-13-2001"); }, "Invalid Purchase Date",
             1, "Text1(0)", [](Item_Rec &) { return true; }},
            {"insured date", [&](Account &f) { set(f, 10, "nodate"); }, "Invalid Insurance Date", 1,
             "Text1(10)", [](Item_Rec &r) { return r.Purchase_Date() == 0; }},
            {"restored date",
             [&](Account &f) {
                 set(f, 0, date);
                 set(f, 6, "x");
             },
             "Invalid Restoration Date", 1, "Text1(6)",
             [](Item_Rec &r) { return r.Purchase_Date() == Ole_From_Date(QDate(2001, 3, 15)); }},
            {"current value without date", [&](Account &f) { set(f, 14, five); },
             "Please enter a Current Date\r\nor delete the Current Value", 2, "Text1(9)",
             [](Item_Rec &) { return true; }},
            {"seller without date", [&](Account &f) { f.Combo(1)->Set_Text("Ann Lee Acme"); },
             "Please enter a Purchase Date\r\nor select <           > in the Aquired field", 2,
             "Text1(0)", [](Item_Rec &r) { return r.Acquired_From().isEmpty(); }},
            {"date without seller",
             [&](Account &f) {
                 set(f, 0, date);
                 set(f, 4, five);
             },
             "Please enter a Seller in the Aquired field\r\nor delete the data in the Aquired Date "
             "field",
             2, "Combo1", [](Item_Rec &r) { return r.Purchase_Price() == 50000; }},
            {"buyer without date", [&](Account &f) { f.Combo(2)->Set_Text("Bob"); },
             "Please enter a Date Sold\r\nor select <           > in the Sold field", 2, "Text1(5)",
             [](Item_Rec &r) { return r.Acquired_From() == k_blank; }},
            {"sold without buyer", [&](Account &f) { set(f, 5, date); },
             "Please enter a Buyer in the Disposed field\r\nor delete the data in the Disposed "
             "Date field",
             2, "Combo2", [](Item_Rec &) { return true; }},
            {"insurer without date", [&](Account &f) { f.Combo(0)->Set_Text("Acme"); },
             "Please enter a Date Insured\r\nor select <           > in the Insured field", 2,
             "Text1(10)", [](Item_Rec &r) { return r.Disposed_To() == k_blank; }},
            {"loan without borrower",
             [&](Account &f) {
                 // Setting the value does not stand in for a press here: the test calls the click
                 // handler itself, and after the value, so that the handler finds the toggle
                 // already on.
                 f.ZELToggle1()->Set_Value(1);
                 f.ZELToggle1_Click();
             },
             "Please Select the Person to whom the item is on Loan", 1, "",
             [](Item_Rec &r) { return r.On_Loan() == -1 && r.Insured_By() == k_blank; }},
            {"loan without start",
             [&](Account &f) {
                 f.ZELToggle1()->Set_Value(1);
                 f.ZELToggle1_Click();
                 // With a borrower given, the check of the row above is passed and the missing
                 // start date is what stops the save. Each loan row fills in one thing more in
                 // this way.
                 f.Combo(6)->Set_Text("Bob");
             },
             "Please enter the Loan Starting Date", 1, "",
             [](Item_Rec &r) { return r.On_Loan() == -1; }},
            {"loan without return",
             [&](Account &f) {
                 f.ZELToggle1()->Set_Value(1);
                 f.ZELToggle1_Click();
                 f.Combo(6)->Set_Text("Bob");
                 set(f, 7, date);
             },
             "Please enter the Required Return Date", 1, "", [](Item_Rec &) { return true; }},
            {"bad loan start",
             [&](Account &f) {
                 f.ZELToggle1()->Set_Value(1);
                 f.ZELToggle1_Click();
                 // Both date boxes hold text, so the save gets past the two "Please enter" checks
                 // and stops at "q", which is no date. Unlike a missing loan date, a bad one moves
                 // the focus to its box.
                 f.Combo(6)->Set_Text("Bob");
                 set(f, 7, "q");
                 set(f, 8, date);
             },
             "Invalid Loan Starting Date", 1, "Text1(7)", [](Item_Rec &) { return true; }},
            {"bad return",
             [&](Account &f) {
                 f.ZELToggle1()->Set_Value(1);
                 f.ZELToggle1_Click();
                 // The start date is valid this time and is already in the record when the return
                 // date is refused.
                 f.Combo(6)->Set_Text("Bob");
                 set(f, 7, date);
                 set(f, 8, "q");
             },
             "Invalid Return Required Date", 1, "Text1(8)",
             [](Item_Rec &r) { return r.Loan_Date() == Ole_From_Date(QDate(2001, 3, 15)); }},
        };
        for (const Refusal &row : table) {
            // A fresh record and form for each row, since a refused save leaves part of its data
            // in the record and would spoil the next row's stored_before.
            new_record();
            Msg_Script::Reset();
            Account form;
            // The form is really shown because QApplication::focusWidget() answers only for an
            // active window.
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            form.Text1(2)->setFocus(); // away from every box a refusal focuses
            row.type(form);
            // One answer for one message; the size check below fails if the save goes on to a
            // second check after refusing.
            Msg_Script::Queue({"4"});
            QVERIFY2(!form.Save_Record(0), row.name);
            const QList<Msg_Asked> asked = Msg_Script::Asked_List();
            QVERIFY2(asked.size() == 1, row.name);
            QCOMPARE(asked[0].text, row.message);
            QCOMPARE(asked[0].icon, row.icon);
            QCOMPARE(asked[0].layout, 1);
            const QString focus =
                QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "";
            // An empty focus in the row means the refusal moved nothing, so the focus must still
            // be on the box chosen above.
            QCOMPARE(focus, row.focus.isEmpty() ? QString("Text1(2)") : row.focus);
            QVERIFY2(row.stored_before(G_Records[0]), row.name);
        }
    }

    void amounts_by_the_locale()
    {
        new_record();
        {
            // The inner block destroys this form before the default locale changes and the record
            // is replaced.
            Account form;
            form.Text1(4)->setText("1,234.5");
            form.Text1_LostFocus(4);
            // In en_US the comma only groups digits, so "1,234.5" is read as 1234.5 and written
            // back with two decimals and no grouping.
            QCOMPARE(form.Text1(4)->text(), QString("1234.50"));
            form.Text1(2)->setText("12");
            form.Text1_LostFocus(2);
            QCOMPARE(form.Text1(2)->text(), QString("12.00"));
            form.Text1(11)->setText("abc");
            Msg_Script::Queue({"4"});
            form.Text1_LostFocus(11);
            QCOMPARE(Msg_Script::Asked_List().value(0).text,
                     QString("Please enter a valid Insurance Value"));
            QCOMPARE(form.Text1(11)->text(), QString());
            // Beyond the range of money is no number, never a wrapped amount.
            form.Text1(4)->setText("99999999999999999999");
            Msg_Script::Queue({"4"});
            form.Text1_LostFocus(4);
            QCOMPARE(form.Text1(4)->text(), QString());
        }
        QLocale::setDefault(QLocale("de_DE"));
        new_record();
        Account form;
        // A current value without its date is refused, so the date is filled in to let the save
        // reach the amount.
        form.Text1(9)->setText(QLocale().toString(QDate(2001, 3, 15), "dd-MMM-yyyy"));
        form.Text1(14)->setText("12,50");
        QVERIFY(form.Save_Record(0));
        // The comma is the decimal sign in de_DE: 12.50 times 10000 gives 125000.
        QCOMPARE(G_Records[0].Current_Value(), Money(125000));
        // Not a number at all: its leading number, 0 for none.
        form.Text1(14)->setText("abc");
        QVERIFY(form.Save_Record(0));
        QCOMPARE(G_Records[0].Current_Value(), Money(0));
        QCOMPARE(form.Text1(14)->text(), QString("00.00"));
    }

    void quit_with_no_number_keeps_the_form_open()
    {
        new_record();
        Account form;
        // The text is set without Text1_LostFocus, so the bad amount is still in the box when the
        // quit tries to save. Box 4 makes the save fail, whereas "abc" in box 14 is stored as 0.
        form.Text1(4)->setText("abc");
        // The refusal, then the way out, answered No.
        Msg_Script::Queue({"4", "3"});
        // Key_Down gives true here just as it does when the quit closes the form, so only Closed()
        // tells the two outcomes apart.
        QVERIFY(form.Key_Down(Qt::Key_Q, 2));
        QCOMPARE(Msg_Script::Asked_List().value(0).text,
                 QString("Error : Data not saved correctly"));
        QCOMPARE(Msg_Script::Asked_List().value(0).icon, 1);
        QCOMPARE(Msg_Script::Asked_List().value(1).text,
                 QString("The changes could not be saved. Close without saving them?"));
        QVERIFY(!form.Closed());
    }

    void loan_shown_stored_and_taken_off()
    {
        new_record();
        // The reference serves only to fill the record before the form reads it. The checks after
        // the save index G_Records again, as a list that has been copied or replaced in between
        // may hold its records elsewhere.
        Item_Rec &r = G_Records[0];
        // The record marks a loan with -1 while the toggle shows 1; both use 0 for no loan.
        r.On_Loan() = -1;
        r.Loaned_To() = "Ann Lee Acme";
        r.Loan_Date() = Ole_From_Date(QDate(2020, 1, 2));
        r.Return_Date() = Ole_From_Date(QDate(2020, 6, 30));
        r.Purchase_Price() = 123456;
        Account form;
        QCOMPARE(form.ZELToggle1()->Value(), 1);
        QCOMPARE(form.ZelLabel1(24)->Caption(), QString("Item is on Loan To :"));
        QCOMPARE(form.Combo(6)->Text(), QString("Ann Lee Acme"));
        QCOMPARE(form.Text1(7)->text(), QString("02-Jan-2020"));
        QCOMPARE(form.Text1(8)->text(), QString("30-Jun-2020"));
        // 123456 ten-thousandths are 12.3456, shown rounded to two decimals.
        QCOMPARE(form.Text1(4)->text(), QString("12.35"));
        save_rendering(&form, "account_on_loan.png");
        // Off loan: only the flag and the borrower change.
        form.ZELToggle1()->Set_Value(0);
        form.ZELToggle1_Click();
        QVERIFY(!form.Text1(7)->isEnabled());
        QVERIFY(form.Save_Record(0));
        QCOMPARE(G_Records[0].On_Loan(), qint16(0));
        QCOMPARE(G_Records[0].Loaned_To(), k_blank);
        QCOMPARE(G_Records[0].Loan_Date(), Ole_From_Date(QDate(2020, 1, 2)));
    }

    void party_lists_and_the_contacts_book()
    {
        Contact_Rec ann;
        ann.Contact_Id = "1";
        ann.First_Name = "Ann";
        ann.Surname = "Lee";
        ann.Organisation = "Acme";
        Contact_Rec acme;
        acme.Contact_Id = "2";
        acme.Organisation = "Acme";
        G_Contacts = {ann, acme};
        // The index of the last contact, not their number: 1 for two contacts.
        G_Adr_Last = 1;
        QVERIFY(Save_Contacts());
        // The contacts book's own array, in its order and with an edit not
        // saved yet: the lists read the file into a copy of their own.
        G_Contacts = {acme, ann};
        G_Contacts[1].Phone_Work = "typed, not saved";
        // Copied before the form is built, so that any change the form makes to the array shows in
        // the comparison.
        const QList<Contact_Rec> book = G_Contacts;
        new_record();
        G_Records[0].Acquired_From() = "Gone Contact";
        int visits = 0;
        G_Handovers.contacts_picker = [&](QWidget *) { ++visits; };
        Account form;
        QVERIFY2(G_Contacts == book, "the party lists changed the contacts book's array");
        QCOMPARE(G_Adr_Last, 1);
        // An entry is first name, surname and organisation joined by single spaces, even where
        // parts are empty. Acme has only an organisation, which leaves two leading spaces and
        // sorts it ahead of Ann.
        QCOMPARE(form.Entries(1), (QStringList{k_blank, "  Acme", "Ann Lee Acme"}));
        // This list offers organisations alone, one for each contact, so two contacts of Acme give
        // the name twice.
        QCOMPARE(form.Entries(0), (QStringList{k_blank, "Acme", "Acme"}));
        // A party the record names stays on show even when no contact matches it.
        QCOMPARE(form.Combo(1)->Text(), QString("Gone Contact"));
        QVERIFY(form.Image(8)->isEnabled());
        // Enter in a list; a refused save keeps what was typed.
        form.Text1(0)->setText("not a date");
        Msg_Script::Queue({"4"});
        // The refused save does not keep the book from being asked for: visits still goes up to 1.
        form.Form_KeyDown(301, 0);
        QCOMPARE(visits, 1);
        QCOMPARE(Msg_Script::Asked_List().value(0).text, QString("Invalid Purchase Date"));
        QCOMPARE(form.Text1(0)->text(), QString("not a date"));
        form.Image_MouseDown(1);
        form.Image_MouseUp(1);
        QCOMPARE(visits, 2);
        QCOMPARE(form.Entries(6), (QStringList{k_blank, "  Acme", "Ann Lee Acme"}));
    }

    // Each contacts button pressed and released with the mouse on the form
    // on show shows the real contacts book once: its one Quit brings the
    // accounts form back on top, its lists holding the contact typed there.
    void a_click_on_a_contacts_button_shows_the_book_once()
    {
        Contact_Rec young;
        young.Contact_Id = "0";
        young.First_Name = "Ann";
        young.Surname = "Young";
        G_Contacts = {young};
        G_Adr_Last = 0;
        QVERIFY(Save_Contacts());
        // Connects the real contacts book, where the test above put a counting picker in its
        // place.
        Wire_Program();
        new_record();
        Account form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        int shown = 0;
        Modal_Driver driver;
        // Acts on the first showing only. Quitting by Ctrl+Q has to store the new contact as well,
        // since no Save All is pressed.
        driver.Next<ADR>([&](ADR &book) {
            ++shown;
            book.DMBX1_MouseUp(2); // New
            book.Text1(2)->setText("Aaron");
            book.Text1(1)->setText("Abel");
            QTest::keyClick(book.Text1(1), Qt::Key_Q, Qt::ControlModifier);
        });
        // A book shown again is quit at once, so that it is counted.
        driver.Otherwise<ADR>([&](ADR &book) {
            ++shown;
            book.DMBX1_MouseUp(8);
        });
        // The count is compared for each button, so a press and a release that both opened the
        // book would show up as 2.
        for (const int image : {8, 9, 2, 3, 4, 5, 1}) {
            const int before = shown;
            QLabel *button = form.Image(image);
            QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
            QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
            QVERIFY2(shown == before + 1,
                     qPrintable(QStringLiteral("Image%1 showed the book %2 times")
                                    .arg(image)
                                    .arg(shown - before)));
            // Quit hides the book without destroying it, so Adr_Form() still points to it here.
            QVERIFY(!Adr_Form()->isVisible());
            QCOMPARE(QApplication::activeModalWidget(), &form);
        }
        // Neither contact has an organisation, which leaves the trailing space. Aaron appears once
        // because only the first showing adds a contact.
        QCOMPARE(form.Entries(1), (QStringList{k_blank, "Aaron Abel ", "Ann Young "}));
        QCOMPARE(form.Entries(6), form.Entries(1));
        QVERIFY(!form.Closed());
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it;
// Qt Test finds the test slots through that meta-object.
TAVRO_TEST_MAIN(Tst_Account)
#include "tst_account.moc"
