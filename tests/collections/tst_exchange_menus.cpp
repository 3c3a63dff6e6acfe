// The collection forms' notes, wish list, e-mail, quotation and import items,
// and Details and Accounts on the art, ceramics, book and free-form forms:
// what each hands over (flags, kind code, the stored screen), what it leaves
// behind, a refused field stopping it, the documents the editor writes, and
// a record mailed and imported through real loopback mail servers.

#include "mail_fixture.h"
#include "modal_driver.h"
#include "test_env.h"
#include "test_files.h"

#include "collections/collection_form_base.h"
#include "collections/collection_opener.h"
#include "details/editor.h"
#include "dressing/messages.h"
#include "platform/files.h"
#include "platform/mail.h"
#include "platform/rich_text_box.h"
#include "platform/settings.h"
#include "shell/mail_forms.h"
#include "store/contact_rec.h"
#include "store/item_rec.h"
#include "store/kinds.h"
#include "store/record_io.h"
#include "store/record_mail.h"
#include "store/state/details_state.h"
#include "store/state/handovers.h"
#include "store/state/mail_state.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/store_state.h"
#include "wiring.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <memory>

namespace {

// Three records whose order differs on every pair of sort keys; each is known
// by its four key texts.
Item_Rec keyed(const char *f3, const char *f4, const char *f7, const char *f10)
{
    Item_Rec r;
    // Fields that are not set here keep their default value, so a test can type into another slot
    // without touching the four key texts.
    r.Live() = -1;
    r.Fields[3] = QLatin1String(f3);
    r.Fields[4] = QLatin1String(f4);
    r.Fields[7] = QLatin1String(f7);
    r.Fields[10] = QLatin1String(f10);
    return r;
}
// Field 3 alone gives the order 1, 0, 2, field 7 gives 1, 2, 0 and field 10 gives 0, 2, 1, so a
// form that sorts on the wrong one of these is noticed.
const QList<Item_Rec> k_records = {keyed("b", "2", "c", "a"), keyed("a", "1", "a", "c"),
                                   keyed("c", "1", "b", "b")};

// Gives "b2ca", "a1ac" and "c1bb" for the three records. No test types into slots 3, 4, 7 or 10,
// so the key still finds a record after it has been edited and sorted to another place.
QString key_of(const Item_Rec &r)
{
    return r.Fields[3] + r.Fields[4] + r.Fields[7] + r.Fields[10];
}

// last is an inclusive index like G_Rec_Last, so -1 gives an empty list. The size check keeps a
// too large last from reading past the end.
QStringList keys_of(const QList<Item_Rec> &records, int last)
{
    QStringList out;
    for (int i = 0; i <= last && i < records.size(); ++i)
        out << key_of(records[i]);
    return out;
}

QStringList texts_asked()
{
    QStringList out;
    for (const Msg_Script::Asked &a : Msg_Script::Asked_List())
        out << a.text;
    return out;
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray bytes_of(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The code must be one Find_Kind knows, as its result is used unchecked. G_Data_Dir is read at
// each call, so the path follows the installation in use.
QString record_file(const QString &code)
{
    return Path_In(G_Data_Dir, QLatin1String(Find_Kind(code)->file));
}

// The kind's collection file as an earlier run of the program left it.
void write_records(const QString &code, const QList<Item_Rec> &records)
{
    Write_Records(record_file(code), records);
}

// What a called form or routine saw when it was reached.
struct Seen {
    // The tests expect exactly 1, so both a hand-over that never happens and a doubled one fail.
    int calls = 0;
    bool notes = false, wish = false, quote = false;
    // stored is the current record's slot at the moment of the call. It proves that the screen was
    // stored before the hand-over and not after it.
    QString kind, stored;
    QWidget *owner = nullptr;
};

} // namespace

// Each test opens a form on records written to disk, puts lambdas or a Modal_Driver where the
// editor, picker or mail window would come, triggers menu items and compares the globals, the box
// and the files. One form is open at a time, held in form_, which turns null by itself when the
// form is deleted.
class tst_exchange_menus : public QObject, public Mail_Fixture {
    Q_OBJECT

    QPointer<Collection_Form_Base> form_;

    // A failed QVERIFY in this and the other helpers leaves only the helper. It marks the test as
    // failed but does not return from the caller.
    void write_contact(const QString &address)
    {
        Contact_Rec c;
        c.Contact_Id = QStringLiteral("1");
        c.Surname = QStringLiteral("Smith");
        c.First_Name = QStringLiteral("John");
        c.Email = address;
        Record_Writer out;
        Write_Contact(out, c);
        QVERIFY(Write_File_Safely(Contacts_Path(), out.bytes()));
    }

    // The file is written first because the form is to start from these records. The result is
    // null if no form came up, so callers wrap the call in QVERIFY.
    Collection_Form_Base *open(const QString &code, const QList<Item_Rec> &records = k_records)
    {
        write_records(code, records);
        form_ = Show_Collection_Form(code);
        return form_;
    }

    // Tests call this between two forms and cleanup calls it again. The second call does nothing,
    // because form_ is null once the form is gone and deleting null is allowed.
    void close_form()
    {
        if (form_) {
            // Closing may ask questions; the answers are queued beforehand so that close() is not
            // left waiting for a user.
            Msg_Script::Queue({"4", "4", "4"});
            form_->close();
        }
        delete form_;
    }

    // Null when the box is not a line edit. The form must be open.
    QLineEdit *box(int index) { return qobject_cast<QLineEdit *>(form_->Text1(index)); }

    // Sends real key events, so the form's own key handling runs as it does for a user; setText
    // would bypass it. Selecting all and pressing Delete first makes the new text replace the old
    // instead of adding to it.
    void type_into(int index, const QString &text)
    {
        QLineEdit *line = box(index);
        QVERIFY(line);
        line->setFocus(Qt::MouseFocusReason);
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        QTest::keyClicks(line, text);
    }

    // Qt ignores trigger() on a disabled action. Without the check a disabled item would do
    // nothing, and a test that expects nothing to happen would pass for the wrong reason.
    void trigger(const QString &item)
    {
        QAction *a = form_->Menu_Item(item);
        QVERIFY2(a && a->isEnabled(), qPrintable(item));
        a->trigger();
    }

    // An account the sign-on takes without asking (the run's log-on is
    // done); its servers are never reached by the tests that use it.
    static void unreachable_account()
    {
        const QString s = QStringLiteral("Mail");
        settings::setValue(s, QStringLiteral("Name"), QStringLiteral("Ann"));
        settings::setValue(s, QStringLiteral("Address"), QStringLiteral("ann@example.org"));
        settings::setValue(s, QStringLiteral("SMTP_Host"), QStringLiteral("127.0.0.1"));
        settings::setValue(s, QStringLiteral("IMAP_Host"), QStringLiteral("127.0.0.1"));
        settings::setValue(s, QStringLiteral("User"), QStringLiteral("ann"));
        // The password and the log-on flag are globals, not settings, so this has to run after
        // init has called Reset_Globals.
        G_Mail_Password = QStringLiteral("word");
        G_Mail_Logged_On = true;
    }

private slots:
    // Runs before each test and each data row, so no row sees globals, queued answers or handovers
    // set by the one before. The contact is written after use_installation so that it lands in the
    // installation just chosen.
    void init()
    {
        Reset_Globals();
        Wire_Program();
        Msg_Script::Reset();
        Msg_Script::Queue({});
        G_Stand_Ins.online = [] { return false; };
        use_installation(QStringLiteral("home"));
        write_contact(QStringLiteral("friend@example.org"));
        forget_mail_account();
    }
    // Qt also runs this after a failed test, so a form left open by an early return does not reach
    // the next row.
    void cleanup() { close_form(); }
    // The servers are kept from one test to the next and released once, after the last.
    void cleanupTestCase() { servers_.reset(); }

    // The three items stand in a fixed order, as the test picks them by index: 0 import, 1 e-mail,
    // 2 quotation. Names and captions differ between forms in case and underscores, so they are
    // spelled out per row.
    void items_hand_over_and_give_back_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("items"); // import, e-mail, quotation
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<int>("box"); // a Text1 box and its record slot
        QTest::addColumn<int>("slot");
        QTest::addColumn<QList<int>>("sorted"); // k_records after the import

        const QStringList usual{"mnu_ImportRecord", "mnu_Mail", "mnu_Quote"};
        const QString imp = QStringLiteral("Import from Contact");
        const QString quote = QStringLiteral("Send Quote to Contact");
        // Field 7 holds c, a, b in records 0, 1, 2; sorted a, b, c that is records 1, 2, 0.
        const QList<int> by_7 = {1, 2, 0}; // also 7 then 10
        // Field 10 holds a, c, b, so the sorted order is records 0, 2, 1.
        const QList<int> by_10 = {0, 2, 1};
        QTest::newRow("stamp") << "S" << usual << QStringList{imp, "e-mail to Contact", quote} << 0
                               << 0 << by_7;
        // Field 4 holds 2, 1, 1. Records 1 and 2 tie and field 3 decides, a before c, which gives
        // 1, 2, 0.
        QTest::newRow("coin") << "C" << QStringList{"mnu_Import", "mnu_Mail", "mnu_Quote"}
                              << QStringList{imp, "E-mail to Contact", quote} << 0 << 0
                              << QList<int>{1, 2, 0}; // Fields(4), then Fields(3)
        QTest::newRow("currency") << "N" << usual << QStringList{imp, "E-mail to Contact", quote}
                                  << 6 << 16 << by_7;
        QTest::newRow("carnival") << "K" << usual << QStringList{imp, "e-mail to Contact", quote}
                                  << 4 << 26 << by_10;
        QTest::newRow("antiques") << "A" << usual
                                  << QStringList{imp, "e-mail Record to Contact", quote} << 0 << 0
                                  << by_10;
        QTest::newRow("art") << "R" << usual << QStringList{imp, "e-mail to Contact", quote} << 7
                             << 0 << by_7;
        QTest::newRow("ceramics") << "E" << usual << QStringList{imp, "e-mail to Contact", quote}
                                  << 4 << 40 << by_10;
        QTest::newRow("book") << "B" << QStringList{"mnu_Import", "mnu_email", "mnu_Quote"}
                              << QStringList{imp, "e-mail to Contact", quote} << 3 << 0 << by_7;
        QTest::newRow("free-form")
            << "MY" << QStringList{"mnu_ImportRecord", "mnu_Mail", "mnuQuote"}
            << QStringList{"Import Record from Contact", "e-mail Record to Contact", quote} << 7
            << 0 << by_7;
    }
    // Goes through notes, wish list, quotation, e-mail and import on one open form, so anything
    // left behind by one item would show in the next. The lambdas hold references to locals, so
    // the items may only be triggered inside this function.
    void items_hand_over_and_give_back()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, items);
        QFETCH(QStringList, captions);
        QFETCH(int, box);
        QFETCH(int, slot);
        QFETCH(QList<int>, sorted);
        QVERIFY(open(code));
        for (int i = 0; i < 3; ++i) {
            QAction *a = form_->Menu_Item(items[i]);
            QVERIFY2(a && a->isEnabled(), qPrintable(items[i]));
            QCOMPARE(a->text(), captions[i]);
        }

        // The called form or routine changes G_Kind, as the contacts book or
        // the editor may; the form's code is back afterwards.
        Seen seen;
        const auto look = [&](QWidget *owner) {
            ++seen.calls;
            seen.notes = G_Edit_Notes;
            seen.wish = G_Edit_Wish;
            seen.quote = G_Edit_Quote;
            seen.kind = G_Kind;
            seen.owner = owner;
            seen.stored = G_Records[G_Cur_Rec].Fields[size_t(slot)];
            G_Kind = QStringLiteral("ADR");
        };
        // Clears the notes and wish flags but not G_Edit_Quote, which the program has to clear
        // itself.
        G_Handovers.editor = [&](QWidget *owner) {
            look(owner);
            // The record changes behind the form: it is not shown again.
            G_Records[G_Cur_Rec].Fields[size_t(slot)] = QStringLiteral("changed elsewhere");
            G_Edit_Notes = G_Edit_Wish = false; // as the editor does when it closes
        };
        G_Handovers.record_picker = [&](QWidget *owner) {
            look(owner);
            G_Answer = QStringLiteral("-1"); // the picker left without a choice
        };
        const auto check = [&](const char *what, bool notes, bool wish, bool quote) {
            QVERIFY2(seen.calls == 1, what);
            QVERIFY2(seen.notes == notes && seen.wish == wish && seen.quote == quote, what);
            QVERIFY2(seen.kind == code, what);
            QVERIFY2(seen.owner == form_, what);
            QVERIFY2(seen.stored == QLatin1String(what), what);
            QVERIFY2(!G_Edit_Notes && !G_Edit_Wish && !G_Edit_Quote, what);
            QVERIFY2(G_Kind == code, what);
            QVERIFY2(G_Cur_Rec == 1, what);
            QVERIFY2(box_text(box) == QLatin1String(what), what);
            // Starts the call count again at 0 for the next item.
            seen = {};
        };
        // The middle record is used so that a jump to the first or the last one would be noticed.
        G_Cur_Rec = 1;
        form_->Get_Record(1);
        type_into(box, QStringLiteral("notes"));
        trigger(QStringLiteral("mnu_Notes"));
        check("notes", true, false, false);
        type_into(box, QStringLiteral("wish"));
        trigger(QStringLiteral("mnu_wishlist"));
        check("wish", false, true, false);
        type_into(box, QStringLiteral("quote"));
        trigger(items[2]);
        check("quote", false, false, true);
        // A quotation abandoned at the picker; the next e-mail is none.
        type_into(box, QStringLiteral("mail"));
        trigger(items[1]);
        check("mail", false, false, false);
        // The list has been growing since init, so only its last entry belongs to this e-mail.
        QCOMPARE(texts_asked().last(),
                 QStringLiteral("Aborting : Please select a receipient before trying again"));

        // Import answered Cancel: the collection, unsaved typing and all, is
        // sorted on the form's keys and shows record 0.
        unreachable_account();
        // Puts the records out of order so that a missing sort cannot pass: 0, 1, 2 becomes 2, 1,
        // 0, which is neither expected order, and a list already sorted is no longer so.
        // G_Rec_Last is inclusive, hence the + 1.
        std::reverse(G_Records.begin(), G_Records.begin() + G_Rec_Last + 1);
        G_Cur_Rec = 2;
        form_->Get_Record(2);
        type_into(box, QStringLiteral("typed"));
        // Taken before the import, because the sort moves the record away from index 2.
        const QString typed_key = key_of(G_Records[2]);
        const QByteArray file_before = bytes_of(record_file(code));
        Msg_Script::Reset();
        Msg_Script::Queue({QStringLiteral("2")});
        trigger(items[0]);
        QCOMPARE(texts_asked(), QStringList{QStringLiteral("Import newly received Records Only?")});
        QStringList expected;
        for (int i : sorted)
            expected << key_of(k_records[i]);
        QCOMPARE(keys_of(G_Records, G_Rec_Last), expected);
        QCOMPARE(G_Cur_Rec, 0);
        QCOMPARE(box_text(box), G_Records[0].Fields[size_t(slot)]);
        QCOMPARE(G_Kind, code);
        // The order check above has already shown that the key is in the list, so indexOf cannot
        // return -1 here.
        const int typed_at = int(keys_of(G_Records, G_Rec_Last).indexOf(typed_key));
        QCOMPARE(G_Records[typed_at].Fields[size_t(slot)], QStringLiteral("typed"));
        // Cancelling leaves the file as it was; the sorted order and the typed text are in memory
        // only.
        QCOMPARE(bytes_of(record_file(code)), file_before);
    }

    // A field the form refuses stops every item before anything is handed
    // over: nothing typed is lost, nothing half-stored is mailed.
    void refused_field_stops_the_item_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("items");
        // There is no month 31, so the text is no date whether the day or the month is read first.
        QTest::newRow("stamp issue date")
            << "S" << 4 << "31-31-2020"
            << "Please enter a Valid Date"
            << QStringList{"mnu_Notes", "mnu_wishlist", "mnu_ImportRecord", "mnu_Mail",
                           "mnu_Quote"};
        QTest::newRow("book year")
            << "B" << 4 << "soon"
            << "Please enter a valid Year"
            << QStringList{"mnu_Notes", "mnu_wishlist", "mnu_Import", "mnu_email", "mnu_Quote"};
    }
    void refused_field_stops_the_item()
    {
        QFETCH(QString, code);
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QStringList, items);
        QVERIFY(open(code));
        // With an account in place, a missing sign-on cannot be what stops the e-mail and import
        // items; only the refused field can.
        unreachable_account();
        // Counts both the editor and the picker, and has to stay 0 over the whole loop.
        int reached = 0;
        G_Handovers.editor = [&](QWidget *) { ++reached; };
        G_Handovers.record_picker = [&](QWidget *) { ++reached; };
        const QList<Item_Rec> before = G_Records;
        for (const QString &item : items) {
            type_into(box, typed);
            Msg_Script::Reset();
            // Two answers are queued although one question is allowed; a second question would
            // show up in the count below.
            Msg_Script::Queue({QStringLiteral("1"), QStringLiteral("1")});
            trigger(item);
            const QStringList asked = texts_asked();
            QVERIFY2(asked.size() == 1, qPrintable(item + ": " + asked.join(" | ")));
            QVERIFY2(asked[0].startsWith(message), qPrintable(asked[0]));
            QVERIFY2(!G_Edit_Notes && !G_Edit_Wish && !G_Edit_Quote, qPrintable(item));
            QCOMPARE(G_Kind, code);
        }
        QCOMPARE(reached, 0);
        // Compares whole records, so a refused text that was stored in part would show here.
        QCOMPARE(G_Records, before);
    }

    // The documents belong to the kind: one stamp notes file from any record,
    // and the currency notes kept apart from the currency records.
    void notes_are_one_document_per_kind()
    {
        // A folder of its own, because the test lists the notes files and expects exactly one.
        use_installation(QStringLiteral("notes"));
        QVERIFY(open(QStringLiteral("S")));
        // The action is registered before the trigger, as a modal editor holds up trigger() until
        // it is closed. The text is added to what the editor loaded, so the second session shows
        // whether the first one was saved.
        const auto edit_notes = [this](const QString &add) {
            Modal_Driver driver;
            driver.Next<Editor>([add](Editor &e) {
                e.Text1()->setText(e.Text1()->Text() + add);
                e.F_Exit();
            });
            trigger(QStringLiteral("mnu_Notes"));
            // Fails if the editor never opened, in which case nothing would have been typed.
            QCOMPARE(driver.Acted(), 1);
        };
        form_->DMBX1_MouseUp(Collection_Form::Btn_First);
        edit_notes(QStringLiteral("first "));
        form_->DMBX1_MouseUp(Collection_Form::Btn_Last);
        edit_notes(QStringLiteral("last"));
        const QStringList notes = QDir(G_Data_Dir).entryList({"*Notes*"}, QDir::Files);
        QCOMPARE(notes, QStringList{QStringLiteral("SNotes.zel")});

        RichTextBox reader;
        QVERIFY(reader.LoadFile(G_Data_Dir + QStringLiteral("SNotes.zel")));
        // "first " came from the first record and "last" from the last one. Finding them joined
        // proves that both sessions worked on the same document.
        QVERIFY2(reader.Text().contains(QStringLiteral("first last")), qPrintable(reader.Text()));
        // form_ holds a single form, so the stamp form has to go before the next open() replaces
        // the pointer.
        close_form();

        QVERIFY(open(QStringLiteral("N")));
        // Read after the form has opened, so that only the editing of the notes lies between the
        // two readings.
        const QByteArray records = bytes_of(G_Data_Dir + QStringLiteral("Notes.zel"));
        edit_notes(QStringLiteral("paper money"));
        QCOMPARE(bytes_of(G_Data_Dir + QStringLiteral("Notes.zel")), records);
        RichTextBox currency;
        QVERIFY(currency.LoadFile(G_Data_Dir + QStringLiteral("NNotes.zel")));
        QCOMPARE(currency.Text().trimmed(), QStringLiteral("paper money"));
    }

    // details is the name under which the form looks up its details handover; ceramics uses
    // another name than the rest. Ceramics is also the only row where Accounts sets G_Kind first.
    void details_and_accounts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("details");
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("accounts_sets_kind");
        QTest::newRow("art") << "R"
                             << "Comment" << 7 << 0 << false;
        QTest::newRow("ceramics") << "E"
                                  << "Comment2" << 4 << 40 << true;
        QTest::newRow("book") << "B"
                              << "Comment" << 3 << 0 << false;
        QTest::newRow("free-form") << "MY"
                                   << "Comment" << 7 << 0 << false;
    }
    void details_and_accounts()
    {
        QFETCH(QString, code);
        QFETCH(QString, details);
        QFETCH(int, box);
        QFETCH(int, slot);
        QFETCH(bool, accounts_sets_kind);
        Seen on_details, on_accounts;
        // With the map emptied and one name put in, a form that asks for another name does not
        // reach this lambda and the call count stays 0.
        G_Handovers.details.clear();
        G_Handovers.details.insert(details, [&](QWidget *owner) {
            ++on_details.calls;
            on_details.kind = G_Kind;
            on_details.owner = owner;
            on_details.stored = G_Records[G_Cur_Rec].Fields[size_t(slot)];
            G_Kind = QStringLiteral("ADR"); // the details form's own calls
        });
        G_Handovers.accounts = [&](QWidget *owner) {
            ++on_accounts.calls;
            on_accounts.kind = G_Kind;
            on_accounts.owner = owner;
            on_accounts.stored = G_Records[G_Cur_Rec].Fields[size_t(slot)];
        };
        QVERIFY(open(code));

        // Ctrl+A from a field: Details with the screen stored.
        type_into(box, QStringLiteral("detailed"));
        // A line edit takes Ctrl+A as select all, so the form has to catch the key before the
        // field does.
        QTest::keyClick(box_widget(box), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(on_details.calls, 1);
        QCOMPARE(on_details.stored, QStringLiteral("detailed"));
        QCOMPARE(on_details.kind, code);
        QCOMPARE(on_details.owner, form_.data());
        QCOMPARE(G_Kind, code);

        // Ctrl+T: Accounts on the record as stored; the typing stays on the
        // screen and is stored at the next move.
        const QString stored = G_Records[G_Cur_Rec].Fields[size_t(slot)];
        type_into(box, QStringLiteral("not yet stored"));
        // A wrong code on purpose: ceramics must replace it with its own before Accounts is
        // called, while the other forms pass "X" through.
        G_Kind = QStringLiteral("X");
        QTest::keyClick(box_widget(box), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(on_accounts.calls, 1);
        QCOMPARE(on_accounts.stored, stored);
        QCOMPARE(on_accounts.kind, accounts_sets_kind ? code : QStringLiteral("X"));
        QCOMPARE(box_text(box), QStringLiteral("not yet stored"));
        G_Kind = code;
        // Kept because the move changes G_Cur_Rec, and the text has to be found in the record that
        // was left.
        const int shown = G_Cur_Rec;
        form_->DMBX1_MouseUp(Collection_Form::Btn_Next);
        QCOMPARE(G_Records[shown].Fields[size_t(slot)], QStringLiteral("not yet stored"));
    }

    // Through real mail servers: the coin form mails its record with what was
    // just typed; the stamp form imports a coin record into the coin file and
    // keeps its own unsaved edit.
    void mailed_and_imported_through_the_servers()
    {
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        // Messages from earlier runs would spoil the count of one file further down.
        for (const QString &f : servers_->Message_Files())
            QFile::remove(f);
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        // Sets the answer directly, so no contacts window opens.
        G_Handovers.record_picker = [](QWidget *) { G_Answer = QStringLiteral("0"); };

        QVERIFY(open(QStringLiteral("C")));
        type_into(0, QStringLiteral("sent from the form"));
        const int index = G_Cur_Rec;

        // A quotation sent first; the e-mail after it carries none.
        G_Handovers.editor = [](QWidget *) {
            // Stands in for a drawn quotation of one page. write returns the number of bytes, 5
            // for "quote", and the file is closed when q goes out of scope.
            QFile q(G_Data_Dir + QStringLiteral("Q.jpg"));
            QVERIFY(q.open(QIODevice::WriteOnly) && q.write("quote") == 5);
            G_Pages = 0;
        };
        {
            Modal_Driver driver;
            driver.Next<Mail_Send_Form>([](Mail_Send_Form &w) { w.Send(); });
            Msg_Script::Queue({QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("4"),
                               QStringLiteral("4")});
            trigger(QStringLiteral("mnu_Quote"));
            QCOMPARE(driver.Acted(), 1);
        }
        QCOMPARE(texts_asked().last(), QStringLiteral("Quotation Sent"));
        QVERIFY(!G_Edit_Quote);
        QCOMPARE(G_Kind, QStringLiteral("C"));
        // Removes the quotation's message, so the single file found after the next sending can
        // only be the e-mailed record.
        for (const QString &f : servers_->Message_Files())
            QFile::remove(f);
        // Clears the log so that the last text below comes from the e-mail and not from the
        // quotation.
        Msg_Script::Reset();
        {
            Modal_Driver driver;
            driver.Next<Mail_Send_Form>([](Mail_Send_Form &w) { w.Send(); });
            Msg_Script::Queue({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("4")});
            trigger(QStringLiteral("mnu_Mail"));
            QCOMPARE(driver.Acted(), 1);
        }
        QCOMPARE(texts_asked().last(), QStringLiteral("Current Record Sent"));
        const QStringList files = servers_->Message_Files();
        QCOMPARE(files.size(), 1);
        Received_Mail sent;
        QVERIFY(Parse_Mail(bytes_of(files[0]), &sent));
        QCOMPARE(sent.subject, QStringLiteral("Ann is sending you a Coin Record"));
        QVERIFY(!sent.attachments.isEmpty());
        for (const Mail_Part &part : sent.attachments)
            QVERIFY(part.file_name != QLatin1String("Q.jpg"));
        QCOMPARE(sent.attachments[0].bytes, Item_To_Bytes(G_Records[index]));
        // Needed beside the byte comparison, which would also hold if neither the record nor the
        // mail had the typed text.
        QCOMPARE(G_Records[index].Fields[0], QStringLiteral("sent from the form"));
        close_form();

        // The same installation receives it on the stamp form.
        Msg_Script::Reset();
        // Replaces the coin file with one different record, so the imported one can be told from
        // what was there. It comes after close_form so that closing the coin form cannot write
        // over it.
        write_records(QStringLiteral("C"), {keyed("x", "9", "own coin", "x")});
        QVERIFY(open(QStringLiteral("S")));
        G_Cur_Rec = 1;
        form_->Get_Record(1);
        type_into(0, QStringLiteral("stamp edit"));
        // Noted before the import, which may move the record.
        const QString edited_key = key_of(G_Records[1]);
        Msg_Script::Queue({QStringLiteral("1")}); // the unread messages
        trigger(QStringLiteral("mnu_ImportRecord"));
        QCOMPARE(texts_asked().last(), QStringLiteral("1 Record(s) now Imported"));
        // Load_Records fills the shared G_Records, so the code is set to match the file being
        // read. It returns the last index, not a count: 1 means the file's own coin and the
        // imported one.
        G_Kind = QStringLiteral("C");
        const int last = Load_Records(record_file(QStringLiteral("C")));
        QCOMPARE(last, 1);
        QCOMPARE(G_Records[1].Fields[0], QStringLiteral("sent from the form"));
        G_Kind = QStringLiteral("S");
        // Still 2, so three stamps: the coin did not land in the stamp file. Reading from disk
        // also shows that the import saved the stamp edit.
        QCOMPARE(Load_Records(record_file(QStringLiteral("S"))), 2);
        // The record is searched for by key, as its place after the import is not assumed.
        bool kept = false;
        for (int i = 0; i <= 2; ++i)
            kept = kept || (key_of(G_Records[i]) == edited_key &&
                            G_Records[i].Fields[0] == QLatin1String("stamp edit"));
        QVERIFY(kept);
    }

private:
    // A box that is not a line edit gives an empty string, so a comparison fails instead of
    // crashing.
    QString box_text(int index) { return box(index) ? box(index)->text() : QString(); }
    QWidget *box_widget(int index) { return form_->Text1(index); }
};

// The moc include after it is needed because the class with Q_OBJECT is defined in a source file
// and not in a header.
TAVRO_TEST_MAIN(tst_exchange_menus)
#include "tst_exchange_menus.moc"
