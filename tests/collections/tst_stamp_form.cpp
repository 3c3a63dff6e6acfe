// The stamp form on the collection form pattern, driven on screen: its first
// start, the sorted load, every field's way to its record slot and back, the
// Issue Date and Value rules, the hinge, the record box, the menus and the
// close.

#include "chooser_driver.h"
#include "dressing_checks.h"
#include "full_disk.h"
#include "rendering_checks.h"
#include "test_env.h"
#include "test_files.h"

#include "collections/collection_kinds.h"
#include "collections/collection_opener.h"
#include "collections/kinds/kind_definition.h"
#include "collections/stamp.h"
#include "controls/zel_button.h"
#include "controls/zel_combo.h"
#include "controls/zel_label.h"
#include "controls/zel_toggle.h"
#include "controls/zel_zoom.h"
#include "dressing/emblem.h"
#include "dressing/messages.h"
#include "platform/twips.h"
#include "shell/start.h"
#include "store/kinds.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "store/item_rec.h"
#include "wiring.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSerialPort>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// Gives the shortest record the tests need: -1 in Live marks it as not deleted (the tests write 0
// there for a deleted one), slot 7 is the country and slot 10 the value, the two fields the load
// sorts by. The rest keeps what a new Item_Rec holds, so a test sets further slots itself.
Item_Rec stamp(const QString &country, const QString &value)
{
    Item_Rec r;
    r.Live() = -1;
    r.Fields[7] = country;
    r.Fields[10] = value;
    return r;
}

// Builds the date in the form's fixed style by hand, with English month names, so the expected
// text does not hang on the default locale: 5 March 2024 gives "05-Mar-2024".
QString today()
{
    // QDate counts months from 1 and the table below from 0, hence the minus one in the index.
    const QDate d = QDate::currentDate();
    static const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return QStringLiteral("%1-%2-%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(months[d.month() - 1]))
        .arg(d.year());
}

// Where each typed field of the form lands: a Text1 box or a list, and its slot.
struct Field_Slot {
    const char *control; // "Text1(n)" or "Combo<n>"
    // Index into Item_Rec::Fields. The slots do not follow the control numbers: Text1(1) goes to
    // slot 27 and Combo5 to slot 7.
    int slot;
};
// The order matters to every_field_round_trips, which numbers its texts by position: Text1(0) gets
// "typed 1", Combo1 "typed 11" and Combo7 "typed 17". No slot appears twice, so two swapped fields
// show up as a mismatch. Text1(4), the Issue Date, is left out because free text is refused there,
// and Text1(5) because it is the record box.
constexpr Field_Slot k_typed_fields[] = {
    {"Text1(0)", 0}, {"Text1(1)", 27}, {"Text1(10)", 29}, {"Text1(11)", 28}, {"Text1(2)", 10},
    {"Text1(3)", 4}, {"Text1(6)", 16}, {"Text1(7)", 17},  {"Text1(8)", 14},  {"Text1(9)", 12},
    {"Combo1", 13},  {"Combo2", 9},    {"Combo3", 3},     {"Combo4", 15},    {"Combo5", 7},
    {"Combo6", 6},   {"Combo7", 5},
};

// Counts pure red alone. The mask drops the alpha byte that QImage::pixel returns on top, so
// opaque red 0xFFFF0000 compares equal to 0xFF0000, while a blended or slightly darker red is not
// counted.
int red_pixels(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
    return n;
}

} // namespace

// Lets the type travel through QTest::addColumn and QFETCH in the full disk test. The macro has to
// stand outside any namespace, which is why it comes after the anonymous one is closed.
Q_DECLARE_METATYPE(Full_Disk::Method)

class Tst_Stamp_Form : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // A QPointer turns null by itself when the form is destroyed. The closing tests check exactly
    // that, and cleanup depends on it to tell whether a form is left.
    QPointer<Stamp> form;

    // Joins without a separator, so G_Data_Dir has to end in a slash. The global is read at every
    // call, so the path follows when a test points the data folder elsewhere.
    QString data_path(const QString &name) const { return G_Data_Dir + name; }

    // Opens the form through the program's own entry and keeps it in the member the other helpers
    // read, so they may be used only after this. The cast is unchecked and relies on the code "S"
    // giving a Stamp. Record files are written before the call, because opening loads them.
    Stamp *open()
    {
        form = static_cast<Stamp *>(Show_Collection_Form(QStringLiteral("S")));
        return form;
    }
    QLineEdit *line(int index) const { return qobject_cast<QLineEdit *>(form->Text1(index)); }
    QString record_box() const { return form->Text1_Text(5); }

    // Types into a box as the user does: click in, select all, type.
    void type_into(QWidget *box, const QString &text)
    {
        // Taking the focus comes first because it also makes the previous box lose it, and the
        // Issue Date applies its rule at that moment. The order in which a test fills the boxes is
        // therefore part of what it tests.
        box->setFocus(Qt::MouseFocusReason);
        if (auto *l = qobject_cast<QLineEdit *>(box)) {
            // With everything selected, the first key replaces the old text.
            l->selectAll();
            // An empty text sends no keys at all, so the selection has to be deleted explicitly or
            // the old content would stay.
            if (text.isEmpty())
                QTest::keyClick(l, Qt::Key_Delete);
            QTest::keyClicks(l, text);
        } else if (auto *t = qobject_cast<QPlainTextEdit *>(box)) {
            // The boxes of several lines are another widget class with the same steps; here the
            // old text is deleted in every case before the typing.
            t->selectAll();
            QTest::keyClick(t, Qt::Key_Delete);
            QTest::keyClicks(t, text);
        }
    }

private Q_SLOTS:
    // Qt Test runs this before every test function and again for every data row, so no row sees
    // the files or globals of the one before.
    void init()
    {
        Reset_Globals();
        // Fixes the reading order of short dates: under en_US "1.2.2003" is 2 January. Rows that
        // test another locale set it again before they open the form.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Replacing the pointer destroys the previous temporary folder together with its files.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // Both folder names end in a slash because file names are appended to them directly.
        G_Data_Dir = dir->path() + "/";
        G_Pic_Dir = dir->path() + "/pics/";
        // Pictures of this kind lie in a subfolder named after its code. It has to exist before a
        // test saves a picture there, since QImage::save creates no folders.
        QDir().mkpath(G_Pic_Dir + "S");
    }
    void cleanup()
    {
        // Null when the test has already closed the form and let it be deleted, or never opened
        // one.
        if (form) {
            // Closing stores the screen, and that can raise messages, for instance for a bad date
            // a failed test left in its box. The answers have to be queued before the close.
            Msg_Script::Queue({"4", "4", "4"});
            form->close();
        }
        // Deletes the form even when it refused to close, so it cannot reach into the next test.
        // Deleting a null pointer does nothing.
        delete form;
        // Drops answers that were queued but not used, along with the list of messages asked,
        // which the next test compares from empty.
        Msg_Script::Reset();
        QLocale::setDefault(QLocale::c());
    }

    void first_start_gives_one_blank_record()
    {
        QVERIFY(open());
        QCOMPARE(G_Kind, QString("S"));
        QCOMPARE(G_Return_Kind, QString("S"));
        // G_Rec_Last is the index of the last record and not a count, so 0 means one record.
        QCOMPARE(G_Rec_Last, 0);
        QCOMPARE(G_Sel_Last, 0);
        QCOMPARE(G_Records[0].Fields[4], QString("Blank Record"));
        QCOMPARE(form->Text1_Text(3), QString("Blank Record"));
        QCOMPARE(record_box(), QString("1 of 1"));
        // Buttons 0 and 6 are First and Last. With a single record there is nowhere to go in
        // either direction, so both are off.
        QVERIFY(form->DMBX1(0)->Disabled());
        QVERIFY(form->DMBX1(6)->Disabled());
        QVERIFY(form->Record_Button_Asked_Disabled(0));
        QVERIFY(form->Record_Button_Asked_Disabled(6));
        // The blank record is already on disk once the form is open, before any save is asked for.
        // The size is that of a file with this one record, and the test of deleted records expects
        // the same number.
        QCOMPARE(Read_File(data_path("Stamps.zel")).size(), 282);
        QVERIFY(Msg_Script::Asked_List().isEmpty());
    }

    // A file whose records are all marked deleted opens as a first start,
    // without a word: the loading passes over deleted records, so the file
    // is not damaged; the blank record replaces it, and the file as it was
    // is kept in the backup folder first, since the save drops its records.
    void a_file_of_deleted_records_opens_blank()
    {
        // The backup folder lies inside the temporary folder and is not created here; the copy
        // found at the end shows that the program makes it.
        G_Back_Dir = dir->path() + "/back/";
        Item_Rec gone = stamp("Spain", "1");
        gone.Live() = 0;
        Write_Records(data_path("Stamps.zel"), {gone, gone});
        // Read before the form opens, because opening replaces the file.
        const QByteArray before = Read_File(data_path("Stamps.zel"));
        QVERIFY(open());
        QVERIFY(Msg_Script::Asked_List().isEmpty());
        QCOMPARE(record_box(), QString("1 of 1"));
        QCOMPARE(Read_File(data_path("Stamps.zel")).size(), 282);
        const QStringList copies = QDir(G_Back_Dir).entryList(QDir::Files);
        QCOMPARE(copies.size(), 1);
        // The copy has to match byte for byte, deleted records included, as it is the one place
        // where they survive.
        QCOMPARE(Read_File(G_Back_Dir + copies.first()), before);
    }

    // Country then value as text, case ignored: "10" comes before "9".
    void three_records_show_sorted_by_country_and_value()
    {
        // The file name is written in another letter case than elsewhere in these tests, so on a
        // file system that tells cases apart the load has to find it by a search that ignores
        // case.
        Write_Records(data_path("stamps.ZEL"),
                      {stamp("Norway", "5"), stamp("Austria", "9"), stamp("austria", "10")});
        QVERIFY(open());
        QCOMPARE(G_Rec_Last, 2);
        QStringList order;
        for (const Item_Rec &r : G_Records)
            order << r.Fields[7] + "/" + r.Fields[10];
        // With case ignored the two Austrias tie, so the value decides. As text "10" stands before
        // "9" because '1' is less than '9'; a numeric sort would turn the two around.
        QCOMPARE(order, (QStringList{"austria/10", "Austria/9", "Norway/5"}));
        QCOMPARE(G_Cur_Rec, 0);
        QCOMPARE(form->Combo(5)->Text(), QString("austria"));
        QCOMPARE(form->Text1_Text(2), QString("10"));
        QCOMPARE(record_box(), QString("1 of 3"));
        QVERIFY(form->Record_Button_Asked_Disabled(0));
        QVERIFY(!form->Record_Button_Asked_Disabled(6));

        // Index 2 is the last of three records, so the two end buttons change places: First comes
        // on and Last goes off.
        form->Get_Record(2);
        QVERIFY(!form->Record_Button_Asked_Disabled(0));
        QVERIFY(form->Record_Button_Asked_Disabled(6));
        QCOMPARE(record_box(), QString("3 of 3"));
    }

    void record_box_shows_deleted_and_marked()
    {
        Item_Rec marked = stamp("B", "1");
        marked.Show_Mark() = -1;
        // Country B is written first but sorts after A, so the marked record sits at index 1 once
        // loaded, which is why the box says "2 of 2".
        Write_Records(data_path("Stamps.zel"), {marked, stamp("A", "1")});
        QVERIFY(open());
        form->Get_Record(1);
        QCOMPARE(record_box(), QString("2 of 2  (Show)"));
        QCOMPARE(form->DMBX1(4)->Text(), QString("&Delete"));
        // Changes the record in memory only; the screen shows it after the next Get_Record, hence
        // the repeated call.
        G_Records[1].Live() = 0;
        form->Get_Record(1);
        QCOMPARE(record_box(), QString("Deleted  (Show)"));
        QCOMPARE(form->DMBX1(4)->Text(), QString("Un &Delete"));
        // Outside the array nothing is shown and nothing stored.
        const Item_Rec before = G_Records[1];
        // Only indexes 0 and 1 exist. The box keeps its former text, which shows that the call
        // returned without touching the screen.
        form->Get_Record(7);
        QCOMPARE(record_box(), QString("Deleted  (Show)"));
        // An index below the array counts as accepted, not as a refused field: the result is true
        // although nothing is stored. The comparison with the copy proves the second half.
        QVERIFY(form->Save_Record(-1));
        QVERIFY(G_Records[1] == before);
    }

    // Every field typed on screen lands in its slot and comes back; what the
    // form does not show stays byte for byte.
    void every_field_round_trips()
    {
        Item_Rec full;
        // Every slot gets its own text, so a value landing in the wrong one is noticed, and the
        // accented letter takes each through the character encoding.
        for (int i = 0; i < 51; ++i)
            full.Fields[size_t(i)] = QStringLiteral("slot %1 \u00e9").arg(i);
        // Slots 11, 12 and 8 replace the filler with values that suit their controls: a date
        // already in the fixed form, a text of two lines and a picture name.
        full.Fields[11] = "15-Mar-1998";
        // The line break is the pair CR LF. The multi-line box has to give the same pair back, or
        // the byte comparison fails.
        full.Fields[12] = "line one\r\nline two";
        full.Fields[8] = "missing.jpg";
        // Gives 10007, 20007 and so on up to 60007, all different, so exchanged amounts are
        // noticed.
        for (int i = 0; i < 6; ++i)
            full.Amounts[size_t(i)] = 10000 * (i + 1) + 7;
        // Runs from 36000.25 to 36009.25. A quarter is exact in binary, so the values can be
        // compared byte for byte without rounding trouble.
        for (int i = 0; i < 10; ++i)
            full.Dates[size_t(i)] = 36000.25 + i;
        for (int i = 0; i < 6; ++i)
            full.Numbers[size_t(i)] = -5 - i;
        // Every flag a value a save writes (another is damage to the reader),
        // the unnamed ones too.
        for (int i = 0; i < 8; ++i)
            full.Flags[size_t(i)] = qint16(i == 1 || i == 3 ? -1 : i % 2);
        Write_Records(data_path("Stamps.zel"), {full});
        QVERIFY(open());

        // A store straight after the load, with nothing typed, has to leave the record identical.
        // This separates damage done by showing a record from damage done by typing.
        QVERIFY(form->Save_Record(0));
        QCOMPARE(Item_To_Bytes(G_Records[0]), Item_To_Bytes(full));

        int n = 0;
        for (const Field_Slot &f : k_typed_fields) {
            const QString typed = QStringLiteral("typed %1").arg(++n);
            const QString name = QLatin1String(f.control);
            // A list takes its text through Set_Text, a box through real keys. The number after
            // "Combo" begins at the sixth character, so "Combo5" gives 5.
            if (name.startsWith("Combo"))
                form->Combo(name.mid(5).toInt())->Set_Text(typed);
            else
                type_into(form->Control(name), typed);
        }
        // The date is typed apart from the table because it is rewritten on its way to the slot,
        // where the other fields keep the text as typed.
        type_into(form->Text1(4), "1.2.2003");
        QVERIFY(form->Save_Record(0));
        // Starting from the full record means that every slot, amount, date, number and flag not
        // set below has to come out unchanged, the picture name in slot 8 among them.
        Item_Rec expected = full;
        n = 0;
        for (const Field_Slot &f : k_typed_fields)
            expected.Fields[size_t(f.slot)] = QStringLiteral("typed %1").arg(++n);
        expected.Fields[11] = "02-Jan-2003"; // month first in the en_US order
        QCOMPARE(Item_To_Bytes(G_Records[0]), Item_To_Bytes(expected));

        // And back onto a cleared screen.
        form->Clear_Record();
        form->Get_Record(0);
        n = 0;
        for (const Field_Slot &f : k_typed_fields) {
            const QString name = QLatin1String(f.control);
            // The box is found by its control name, but Text1_Text wants the number, which the
            // control carries in its "Index" property.
            const QString shown =
                name.startsWith("Combo")
                    ? form->Combo(name.mid(5).toInt())->Text()
                    : form->Text1_Text(form->Control(name)->property("Index").toInt());
            QCOMPARE(shown, QStringLiteral("typed %1").arg(++n));
        }
        QCOMPARE(form->Text1_Text(4), QString("02-Jan-2003"));
    }

    void issue_date_rules_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // null when refused
        // Both locales expect the same results, since every text here has one reading: in
        // "15/03/1998" the 15 cannot be a month, whichever order the locale prefers.
        for (const char *loc : {"en_US", "de_DE"}) {
            const QString l = QLatin1String(loc);
            // A date the user empties is an empty date, not today.
            QTest::newRow(qPrintable(l + " empty")) << l << ""
                                                    << "";
            // A year alone stands for its first day.
            QTest::newRow(qPrintable(l + " year")) << l << "1998"
                                                   << "01-Jan-1998";
            // A null QString marks a refusal. The "" of the empty row becomes a string that is
            // empty but not null, so the test can tell an accepted empty date from a refused one.
            QTest::newRow(qPrintable(l + " no such day")) << l << "31-02-2001" << QString();
            QTest::newRow(qPrintable(l + " fixed form")) << l << "15-Mar-1998"
                                                         << "15-Mar-1998";
            QTest::newRow(qPrintable(l + " unambiguous")) << l << "15/03/1998"
                                                          << "15-Mar-1998";
            QTest::newRow(qPrintable(l + " month name")) << l << "March 15, 1998"
                                                         << "15-Mar-1998";
            QTest::newRow(qPrintable(l + " words")) << l << "not a date" << QString();
        }
    }
    void issue_date_rules()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // Set after init has chosen en_US and before the form opens, so the load and the typing
        // both run under the row's locale.
        QLocale::setDefault(QLocale(locale));
        Item_Rec r = stamp("Chile", "5");
        // Differs from every typed date, so a date that was kept or put back can be recognised for
        // certain.
        r.Fields[11] = "02-Feb-1902";
        Write_Records(data_path("Stamps.zel"), {r});
        QVERIFY(open());
        form->show();
        form->activateWindow();
        // hasFocus is true only inside the active window, so the focus checks below would fail
        // without this wait.
        QVERIFY(QTest::qWaitForWindowActive(form));

        // Typed before the date so that a change in another field is waiting when the store is
        // refused. It has to stay on screen and out of the record.
        type_into(form->Text1(0), "my reference");
        type_into(form->Text1(4), typed);
        // Queued for every row, as the store raises its message before it returns. Rows without a
        // message leave the answer unused and cleanup drops it.
        Msg_Script::Queue({"4"});
        const bool accepted = form->Save_Record(0);
        // Tests for null and not for empty, because an emptied date is accepted and belongs in the
        // other branch.
        if (stored.isNull()) {
            QVERIFY(!accepted);
            QCOMPARE(Asked_Texts(), QStringList{"Please enter a Valid Date"});
            QCOMPARE(Msg_Script::Asked_List()[0].icon, 0);
            QCOMPARE(Msg_Script::Asked_List()[0].layout, 1);
            // The record's own date is back in the box, so the next store keeps it.
            QCOMPARE(form->Text1_Text(4), QString("02-Feb-1902"));
            QVERIFY(form->Text1(4)->hasFocus());
            // Nothing of the record changed, the other boxes included.
            QCOMPARE(G_Records[0].Fields[11], QString("02-Feb-1902"));
            QCOMPARE(G_Records[0].Fields[0], QString());
            QCOMPARE(form->Text1_Text(0), QString("my reference"));
        } else {
            QVERIFY(accepted);
            QVERIFY(Msg_Script::Asked_List().isEmpty());
            QCOMPARE(G_Records[0].Fields[11], stored);
            QCOMPARE(form->Text1_Text(4), stored);
            QCOMPARE(G_Records[0].Fields[0], QString("my reference"));
        }
    }

    // Leaving the box applies the rule at once; a short text stored while the
    // focus is still in it keeps the stored date.
    void issue_date_when_the_box_is_left()
    {
        Item_Rec r = stamp("Chile", "5");
        // Four characters, too short to be turned into the fixed form on loading, so the box shows
        // the text as it is stored.
        r.Fields[11] = "1905";
        Write_Records(data_path("Stamps.zel"), {r});
        QVERIFY(open());
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QCOMPARE(form->Text1_Text(4), QString("1905")); // short texts show as stored

        type_into(form->Text1(4), "98");
        // The focus is still in the box, so "98" counts as unfinished: the store succeeds, leaves
        // the two digits on screen and does not copy them to the record.
        QVERIFY(form->Save_Record(0));
        QCOMPARE(form->Text1_Text(4), QString("98"));
        QCOMPARE(G_Records[0].Fields[11], QString("1905"));

        // Tab takes the focus away, and now the rule runs: "98" is read as the year 1998 and
        // becomes its first day.
        QTest::keyClick(form->Text1(4), Qt::Key_Tab);
        QCOMPARE(form->Text1_Text(4), QString("01-Jan-1998"));

        // Leaving an emptied box raises no message and fills in no date.
        type_into(form->Text1(4), "");
        form->Text1(6)->setFocus(Qt::MouseFocusReason);
        QCOMPARE(form->Text1_Text(4), QString());

        type_into(form->Text1(4), "31-02-2001");
        // Has to be queued before the focus moves, because the message comes up inside the
        // setFocus call.
        Msg_Script::Queue({"4"});
        form->Text1(6)->setFocus(Qt::MouseFocusReason);
        QCOMPARE(Asked_Texts(), QStringList{"Please enter a Valid Date"});
        // The text put back is the record's date, "1905", and not the "01-Jan-1998" shown a moment
        // ago: that one was never stored, since no save ran after the box was left.
        QCOMPARE(form->Text1_Text(4), QString("1905"));
        QVERIFY(form->Text1(4)->hasFocus());
        QCOMPARE(G_Records[0].Fields[11], QString("1905"));
    }

    // Dates that older files hold in the writing machine's short form are read.
    void old_short_dates_are_read()
    {
        Item_Rec r = stamp("Chile", "5");
        // Month, day and year in the en_US order. The load already shows the fixed form; the
        // record itself takes it on with the next store.
        r.Fields[11] = "3/15/1998";
        Write_Records(data_path("Stamps.zel"), {r});
        QVERIFY(open());
        QCOMPARE(form->Text1_Text(4), QString("15-Mar-1998"));
        QVERIFY(form->Save_Record(0));
        QCOMPARE(G_Records[0].Fields[11], QString("15-Mar-1998"));
    }

    void value_is_cut_to_15_characters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("message");
        // Blanks at the ends are not counted: this text is 19 characters long with 15 between the
        // blanks, so it passes and even keeps them.
        QTest::newRow("15 with blanks") << "  123456789012345  "
                                        << "  123456789012345  " << false;
        QTest::newRow("16") << "1234567890123456"
                            << "123456789012345" << true;
        // Three blanks and 17 letters. Once the text is too long the blanks go first and then 15
        // characters are kept, a to o.
        QTest::newRow("long, blanks first") << "   abcdefghijklmnopq"
                                            << "abcdefghijklmno" << true;
    }
    void value_is_cut_to_15_characters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, message);
        Write_Records(data_path("Stamps.zel"), {stamp("Chile", "5")});
        QVERIFY(open());
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        type_into(form->Text1(2), typed);
        // Typing into another box takes the focus away from the value, so the focus check at the
        // end means that the message brought it back. The text also shows that a shortened value,
        // unlike a refused date, does not stop the rest of the record from being stored.
        type_into(form->Text1(7), "watermark");
        Msg_Script::Queue({"4"});
        QVERIFY(form->Save_Record(0));
        QCOMPARE(G_Records[0].Fields[10], stored);
        // The screen has to show the shortened text as well, or the next store would shorten it
        // and complain again.
        QCOMPARE(form->Text1_Text(2), stored);
        QCOMPARE(G_Records[0].Fields[17], QString("watermark"));
        if (message) {
            QCOMPARE(Asked_Texts(),
                     QStringList{"The Denomination has been shortened to 15 Characters"});
            QVERIFY(form->Text1(2)->hasFocus());
        } else {
            QVERIFY(Msg_Script::Asked_List().isEmpty());
        }
    }

    void hinge_toggle()
    {
        Item_Rec odd = stamp("B", "1");
        // The stored form of "hinged" is -1, so this 1 is a value the form itself does not write.
        odd.Kind_Flag1() = 1; // a tick box of older files
        Write_Records(data_path("Stamps.zel"), {stamp("A", "1"), odd});
        QVERIFY(open());
        form->show();
        ZELToggle *toggle = form->ZELToggle1();
        ZelLabel *label = form->Usercontrol11(20);
        QCOMPARE(label->Caption(), QString("Not Hinged"));
        QCOMPARE(label->ForeColor(), 0u);
        QCOMPARE(label->ShadowType(), 0);

        // A real click, so that the toggle's own signal has to reach the label.
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(toggle->Value(), 1);
        QCOMPARE(label->Caption(), QString("Hinged"));  // at once
        QCOMPARE(G_Records[0].Kind_Flag1(), qint16(0)); // the record follows on the next store
        QVERIFY(form->Save_Record(0));
        QCOMPARE(G_Records[0].Kind_Flag1(), qint16(-1));

        // Any value but -1 shows as not hinged and is stored as 0.
        form->Get_Record(1);
        QCOMPARE(label->Caption(), QString("Not Hinged"));
        QCOMPARE(toggle->Value(), 0);
        // Showing and storing the record is enough to turn the old 1 into 0, even though the user
        // touched nothing.
        QVERIFY(form->Save_Record(1));
        QCOMPARE(G_Records[1].Kind_Flag1(), qint16(0));
    }

    void clear_record_shows_the_new_record_defaults()
    {
        // The record starts with a picture, a hinge and a country, so the clearing has something
        // to remove in each place that is checked.
        Item_Rec r = stamp("Chile", "5");
        r.Fields[8] = "chile.jpg";
        r.Kind_Flag1() = -1;
        Write_Records(data_path("Stamps.zel"), {r});
        QVERIFY(open());
        form->Clear_Record();
        QCOMPARE(record_box(), QString("New Record"));
        QCOMPARE(form->Text1_Text(3), QString("None"));
        QCOMPARE(form->Text1_Text(4), today());
        // Boxes 3, 4 and 5 are missing from the list because they do not become empty: they show
        // "None", today's date and "New Record".
        for (int i : {0, 1, 2, 6, 7, 8, 9, 10, 11})
            QCOMPARE(form->Text1_Text(i), QString());
        for (int n = 1; n <= 7; ++n)
            QCOMPARE(form->Combo(n)->Text(), QString("None"));
        QCOMPARE(form->My_Zoom(1)->Picture(), QString());
        // 3000 is the starting size without a picture; a record with one starts at 6000, as the
        // picture tests show.
        QCOMPARE(form->My_Zoom(1)->Start_SizeX(), qint16(3000));
        QCOMPARE(form->ZELToggle1()->Value(), 0);
        QCOMPARE(form->Usercontrol11(20)->Caption(), QString("Hinged")); // left as it was
    }

    void picture_views_at_two_screen_factors_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<bool>("original");
        QTest::addColumn<QList<int>>("expected"); // MaxWidth, MaxHeight, CenterX, CenterY, INC
        QTest::newRow("design, original size")
            << 1.0 << true << QList<int>{13000, 13000, 4700, 6600, 1000};
        QTest::newRow("design, fitted") << 1.0 << false << QList<int>{13000, 13000, 4700, 6600, 30};
        // All five numbers grow with the factor: 13000 gives 16250, 4700 gives 5875, 6600 gives
        // 8250 and 1000 gives 1250.
        QTest::newRow("1.25, original size")
            << 1.25 << true << QList<int>{16250, 16250, 5875, 8250, 1250};
        // The step of the fitted view is 30 times 1.25, or 37.5, which has to be rounded up to 38
        // and not cut to 37.
        QTest::newRow("1.25, fitted") << 1.25 << false << QList<int>{16250, 16250, 5875, 8250, 38};
    }
    void picture_views_at_two_screen_factors()
    {
        QFETCH(double, factor);
        QFETCH(bool, original);
        QFETCH(QList<int>, expected);
        // The factor and the picture mode are set before the form opens, because the view's limits
        // are checked straight after the opening with no further call.
        G_Scale_X = G_Scale_Y = factor;
        G_Pic_Original = original;
        QVERIFY(open());
        const ZELZoom *z = form->My_Zoom(1);
        QCOMPARE((QList<int>{z->MaxWidth(), z->MaxHeight(), z->CenterX(), z->CenterY(), z->INC()}),
                 expected);
    }

    // A stored picture name shows the picture; four characters or fewer count as none.
    void the_picture_of_the_record()
    {
        QImage pic(300, 200, QImage::Format_RGB32);
        pic.fill(Qt::darkGreen);
        QVERIFY(pic.save(G_Pic_Dir + "S/chile.jpg"));
        Item_Rec with = stamp("A", "1"), short_name = stamp("B", "1");
        with.Fields[8] = "chile.jpg";
        // Exactly four characters, the longest name that still counts as none.
        short_name.Fields[8] = "a.jp";
        Write_Records(data_path("Stamps.zel"), {with, short_name});
        QVERIFY(open());
        QCOMPARE(form->My_Zoom(1)->Picture(), G_Pic_Dir + "S/chile.jpg");
        QCOMPARE(form->My_Zoom(1)->Start_SizeX(), qint16(6000));
        form->Get_Record(1);
        QCOMPARE(form->My_Zoom(1)->Picture(), QString());
        QCOMPARE(form->My_Zoom(1)->Start_SizeX(), qint16(3000));
        // The name is not shown as a picture, yet the store must not wipe it from the record.
        QVERIFY(form->Save_Record(1));
        QCOMPARE(G_Records[1].Fields[8], QString("a.jp"));
    }

    // A picture added through the menu is shown at the size the record's
    // picture has when the form shows the record again (as after a report).
    void an_added_picture_shows_at_the_records_size()
    {
        Wire_Program();
        Write_Records(data_path("Stamps.zel"), {stamp("Chile", "5")});
        QVERIFY(open());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        const QString camera = dir->path() + "/camera";
        QVERIFY(QDir().mkpath(camera));
        QImage pic(300, 200, QImage::Format_RGB32);
        // A strong magenta, chosen to match the colour test below, which finds the picture in the
        // screenshot. The limits of that test leave room for the changes that JPEG and scaling
        // make to the colour.
        pic.fill(QColor(200, 0, 200));
        QVERIFY(pic.save(camera + "/penny.jpg"));
        // Returns the screenshot together with the rectangle around the magenta pixels, that is,
        // the picture as really drawn and not the size the control reports.
        const auto shown = [this] {
            const QImage shot = form->grab().toImage();
            return std::pair{shot, Find_Ink(shot, shot.rect(), [](QRgb p) {
                                       return qRed(p) > 160 && qBlue(p) > 160 && qGreen(p) < 60;
                                   }).bounds};
        };
        {
            // The chooser driver lives in its own block so that it is gone before the first
            // screenshot is taken.
            Chooser_Driver chooser({Chooser_Driver::Pick("penny.jpg")}, {camera + "/"});
            form->Menu_Item(QStringLiteral("frontA"))->trigger();
            QCOMPARE(chooser.Shown(), 1);
        }
        // The record holds the bare file name; the camera folder is not part of it.
        QCOMPARE(G_Records[0].Fields[8], QStringLiteral("penny.jpg"));
        // Measured before Get_Record shows the record again, since the point is to compare the two
        // ways of showing the same picture.
        const auto [added_shot, added] = shown();
        QVERIFY(added_shot.save(Test_Env::renderings_dir() + "/stamp_after_add_picture.png"));
        form->Get_Record(G_Cur_Rec);
        const QRect again = shown().second;
        QCOMPARE(form->My_Zoom(1)->Start_SizeX(), qint16(6000));
        // Guards the comparison below: if the picture were missing or drawn small both times, the
        // two rectangles would still be equal.
        QVERIFY(added.width() > Twips_To_Pixels(3000));
        QCOMPARE(added, again);
    }

    void menus_as_laid_out()
    {
        QVERIFY(open());
        QStringList bar;
        for (QAction *a : form->Menu_Bar()->actions())
            bar << a->text();
        QCOMPARE(bar, (QStringList{"Import/Export", "Reports", "Pictures"}));
        QStringList import;
        for (QAction *a : form->Menu_Item("mnu_Sys")->menu()->actions())
            import << a->text();
        QCOMPARE(import, (QStringList{"Import Directory  or All from Camera",
                                      "Import Selected Picture  from Camera", "Import from Contact",
                                      "e-mail to Contact", "Send Quote to Contact"}));
        // Object names are compared here and not the captions, as the names are what Menu_Item
        // looks an entry up by.
        QStringList reports;
        for (QAction *a : form->Menu_Item("mnuLists")->menu()->actions())
            reports << a->objectName();
        QCOMPARE(reports, (QStringList{"mnu_Gallery", "mnu_GlobalSearch", "mnu_Review",
                                       "mnu_Comprehensive", "mnu_CG", "mnuI", "mnu_Accounts",
                                       "mnu_L", "mnu_wishlist", "mnu_Notes", "mnu_Bugs"}));
        QCOMPARE(form->Menu_Item("MNU_INSCO")->text(), QString("Insured by Insurance Co"));
        QVERIFY(form->Menu_Item("mnu_Accounts")->menu());
        QCOMPARE(form->Menu_Item("pi")->menu()->actions().size(), 8);
        // Nothing pretends to work before its target exists.
        for (const char *item : {"mnu_Gallery", "mnu_InsVal", "mnu_Slideshow", "mnu_PicPrint"})
            QVERIFY2(!form->Menu_Item(item)->isEnabled(), item);
        QVERIFY(form->Menu_Item("mnu_Mail")->isEnabled()); // the mail routines are built
        QVERIFY(form->Menu_Item("mnu_CG")->isEnabled());   // a sub-menu opens
        QVERIFY(form->Menu_Item("mnu_Bugs")->isEnabled()); // its target exists
        QVERIFY(form->MBX1(10)->Disabled());
        QVERIFY(form->MBX2()->Disabled());
    }

    // The other kinds' rows keep their own names and order.
    void menu_rows_of_the_other_kinds()
    {
        // Collects the row names of one kind from its table without opening a form. The code must
        // be a known kind, since the result of Find_Form_Kind is dereferenced unchecked.
        const auto names = [](const char *code) {
            QStringList n;
            for (const Menu_Row &r : Menu_Rows(*Find_Form_Kind(code)))
                n << QLatin1String(r.name);
            return n;
        };
        const QStringList antik = names("A");
        // The unusual spellings here and below are the real names of the rows. Correcting one in
        // the table changes the name a row is known by and fails this test.
        QVERIFY(antik.indexOf("mnu_Comprhensive") < antik.indexOf("mnu_Review"));
        QVERIFY(antik.contains("nmu_ImportDir") && antik.contains("front_2"));
        const QStringList coin = names("C");
        QVERIFY(coin.contains("mnu_edi_R") && coin.contains("mnu_GlobalFind"));
        QVERIFY(names("N").contains("mnu_editR"));
    }

    // Each kind's definition is the one the program reaches it by: its code
    // has a record file in the kinds table and its button on the main menu
    // carries the same code.
    void every_kind_is_reached_through_its_definition()
    {
        // Collects the codes seen so far, so that two definitions claiming the same code are
        // caught.
        QSet<QString> codes;
        for (const Kind_Definition *kind : All_Kinds()) {
            const QString code = QLatin1String(kind->form.code);
            QVERIFY2(!codes.contains(code), qPrintable(code));
            codes << code;
            QVERIFY2(Find_Kind(code), qPrintable(code));
            // The definition gives the position of its button in the menu table, and the entry
            // there has to name the same kind, so moving a button means changing both.
            QCOMPARE(QLatin1String(k_menu_defs[size_t(kind->menu_button)].kind), code);
            // Compares pointers: the lookup has to return the very definition from the list, not
            // an equal copy.
            QCOMPARE(Find_Kind_Definition(code), kind);
            QCOMPARE(Find_Form_Kind(kind->form.code), &kind->form);
        }
        // Every collection kind is built now; a code that is no kind has none.
        QVERIFY(!Find_Kind_Definition("MAIN") && !Find_Form_Kind("MAIN"));
    }

    // The stamp's two several-line boxes keep their own height through the
    // dressing.
    void several_line_boxes_are_dressed_to_their_height()
    {
        QVERIFY(open());
        // 1430 twips is the designed height; it is scaled by the vertical factor first and turned
        // into pixels afterwards.
        for (int box : {8, 9})
            QCOMPARE(form->Text1(box)->height(), Twips_To_Pixels(1430 * G_Scale_Y));
        QVERIFY(form->Text1(0)->height() < form->Text1(8)->height());
    }

    // Quit and a close by the window manager both store the screen and write
    // the file; a field the form refuses keeps it open with nothing written.
    void closing_writes_the_file_like_quit()
    {
        Item_Rec gone = stamp("Z", "1");
        gone.Live() = 0;
        Write_Records(data_path("Stamps.zel"), {stamp("A", "1")});
        QVERIFY(open());
        QCOMPARE(G_Rec_Last, 0);
        // Added to memory behind the form's back, with G_Rec_Last moved by hand to match. The
        // close has to leave this record out of the file.
        G_Records << gone; // deleted, not yet saved away
        G_Rec_Last = 1;
        const QByteArray before = Read_File(data_path("Stamps.zel"));
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        type_into(form->Text1(0), "kept");

        // Closing stores the screen first, so the refused date makes close() return false before
        // anything is written.
        type_into(form->Text1(4), "no such date");
        Msg_Script::Queue({"4"});
        QVERIFY(!form->close());
        QVERIFY(form);
        QCOMPARE(Read_File(data_path("Stamps.zel")), before);
        QCOMPARE(G_Kind, QString("S"));

        type_into(form->Text1(4), "1999");
        QVERIFY(form->close());
        QTest::qWait(0);
        // A deleteLater issued outside a running event loop is not carried out by ordinary event
        // processing, so the deferred deletions are sent by name. Without this the form would
        // still exist at the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!form);
        QCOMPARE(G_Kind, QString("MAIN"));
        // Load_Records returns the index of the last record, so 0 means one record: the deleted
        // one was not written.
        QCOMPARE(Load_Records(data_path("Stamps.zel")), 0);
        QCOMPARE(G_Records[0].Fields[0], QString("kept"));
        QCOMPARE(G_Records[0].Fields[11], QString("01-Jan-1999"));

        // The Quit button goes the same way.
        QVERIFY(open());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QVERIFY(!form->DMBX1(8)->Disabled());
        type_into(form->Text1(0), "again");
        // The test starts from a second form on the same file, so the text "again" found at the
        // end can come only from this way of closing.
        QTest::mouseClick(form->DMBX1(8), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!form);
        Load_Records(data_path("Stamps.zel"));
        QCOMPARE(G_Records[0].Fields[0], QString("again"));
    }

    void save_all_on_a_full_disk_data()
    {
        QTest::addColumn<Full_Disk::Method>("method");
        for (Full_Disk::Method m : Full_Disk::Methods())
            QTest::newRow(Full_Disk::Name(m)) << m;
    }
    // Save All onto a disk with no room for the new file: the user is told,
    // the file stays as it was and every record stays on screen.
    void save_all_on_a_full_disk()
    {
        QFETCH(Full_Disk::Method, method);
        Full_Disk disk(method, 4096);
        QVERIFY(disk.ok());
        // Moves the data folder to the limited disk before the record file is written, so the old
        // file and the failing save share that disk.
        G_Data_Dir = disk.path() + "/";
        Write_Records(data_path("Stamps.zel"), {stamp("A", "1"), stamp("B", "2")});
        const QByteArray old = Read_File(data_path("Stamps.zel"));
        QVERIFY(open());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        // Twenty more records in memory make the new file far larger than the one on the disk.
        for (int i = 0; i < 20; ++i)
            G_Records << stamp("C", QString::number(i));
        // The list was extended directly, so the index of the last record has to be brought up to
        // date by hand.
        G_Rec_Last = int(G_Records.size()) - 1;
        type_into(form->Text1(0), "typed");
        // Stores the typed text in the record before the copy is taken. Otherwise Save All would
        // store it itself and the list would differ from the copy for a harmless reason.
        QVERIFY(form->Save_Record(G_Cur_Rec));
        const QList<Item_Rec> shown = G_Records;

        // The checks inside return a text, empty on success, because QVERIFY leaves its function
        // with a plain return and cannot be used in a lambda that returns a QString.
        const QString failed = disk.Run([&]() -> QString {
            Msg_Script::Queue({"4"});
            QTest::mouseClick(form->DMBX1(Stamp::Btn_Save_All), Qt::LeftButton);
            const QStringList asked = Asked_Texts();
            // Why, with the file named once.
            if (asked.size() != 1 || !asked[0].startsWith("The records could not be saved:\r\n") ||
                asked[0].count("Stamps.zel") != 1 || !asked[0].contains(": " + disk.Reason()))
                return "asked: " + asked.join(" | ");
            if (G_Records != shown || G_Rec_Last != shown.size() - 1)
                return QStringLiteral("the records on screen changed");
            if (form->Text1_Text(0) != "typed")
                return QStringLiteral("the form shows another record");
            return {};
        });
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QCOMPARE(Read_File(data_path("Stamps.zel")), old);
        // No half-written file may stay behind beside the old one.
        QCOMPARE(disk.Files(), QStringList{"Stamps.zel"});

        // With room again, the same Save All goes through.
        Msg_Script::Reset();
        Msg_Script::Queue({"4"});
        QTest::mouseClick(form->DMBX1(Stamp::Btn_Save_All), Qt::LeftButton);
        QCOMPARE(Asked_Texts(), QStringList{"All Records Saved"});
        // The two records from the file and the 20 added ones make 22, so the last index is 21.
        QCOMPARE(Load_Records(data_path("Stamps.zel")), 21);
    }

    // Text typed as "&#300;" comes back as typed after Save All and a new
    // opening; the same text in a file written before is the character it
    // always stood for.
    void a_typed_escape_comes_back_as_typed()
    {
        Item_Rec old = stamp("A", "1");
        // 0x12C is 300 in decimal, which is why the file is expected to hold the character as
        // "&#300;".
        old.Fields[0] = QString(QChar(0x12C));
        Write_Records(data_path("Stamps.zel"), {old});
        QVERIFY(Read_File(data_path("Stamps.zel")).contains("&#300;"));
        QVERIFY(open());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCOMPARE(form->Text1_Text(0), QString(QChar(0x12C)));

        type_into(form->Text1(0), "&#300; and &#38;");
        Msg_Script::Queue({"4"});
        QTest::mouseClick(form->DMBX1(Stamp::Btn_Save_All), Qt::LeftButton);
        QCOMPARE(Asked_Texts(), QStringList{"All Records Saved"});
        // An ampersand that begins such a text is itself written as "&#38;", so the typed "&#300;"
        // becomes "&#38;#300;" in the file. On reading, that turns back into the typed text and
        // not into character 300.
        QVERIFY(Read_File(data_path("Stamps.zel")).contains("&#38;#300; and &#38;"));
        QVERIFY(form->close());
        // The first form has to be gone before the second opening, so that the text comes from the
        // file and not from a form still alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!form);

        QVERIFY(open());
        QCOMPARE(form->Text1_Text(0), QString("&#300; and &#38;"));
    }

    // The form's modem port is hung up when the form goes, only while it is open.
    void closing_hangs_up_an_open_modem_port()
    {
        // A pseudo-terminal plays the modem: the form opens the slave end as its serial port and
        // the test listens at the master end. O_NOCTTY keeps it from becoming the test's
        // controlling terminal.
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0);
        // Both calls are needed before the slave end can be opened.
        QVERIFY(grantpt(master) == 0 && unlockpt(master) == 0);
        const QString slave = QString::fromLocal8Bit(ptsname(master));
        QVERIFY(open());
        form->MSComm1()->setPortName(slave);
        QVERIFY(form->MSComm1()->open(QIODevice::ReadWrite));
        QVERIFY(form->close());
        QByteArray heard;
        char buf[64];
        pollfd wait_for{master, POLLIN, 0};
        // The bytes may arrive in several pieces, so reading goes on up to the carriage return
        // that ends the command. Each wait is limited to five seconds, so a silent port fails the
        // test and does not hang it.
        while (!heard.contains('\r') && poll(&wait_for, 1, 5000) > 0) {
            const ssize_t n = read(master, buf, sizeof buf);
            // Zero or a negative result means that the other end is closed or the read failed;
            // what was heard so far is then compared.
            if (n <= 0)
                break;
            heard.append(buf, int(n));
        }
        ::close(master);
        QCOMPARE(heard, QByteArray("ATH\r"));
    }

    // The top of the form as a person sees it: the emblem whole below the menu
    // bar and clear of the title, and drawn arrows on the record buttons.
    void emblem_title_and_arrows_are_whole()
    {
        Write_Records(data_path("Stamps.zel"), {stamp("Chile", "5"), stamp("Peru", "1")});
        QVERIFY(open());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        const QImage shot = form->grab().toImage();
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/stamp_form_emblem_and_arrows.png"));

        auto *bar = form->findChild<QMenuBar *>();
        QVERIFY(bar && bar->isVisible());
        // QRect::bottom is the last row inside the rectangle, so the first free row is one further
        // down.
        const int below_bar = bar->geometry().bottom() + 1;
        QVERIFY(Emblem_Rect(form).top() >= below_bar);
        // If there were no banner, value(0) would give an empty rectangle at the top edge, which
        // fails this check too.
        QVERIFY(Banner_Rects(form).value(0).top() >= below_bar);
        const QString fault = Emblem_Fault(form, shot);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        // Record 1 of 2, on the usual crimson faces: the arrows white, where
        // their red would be lost, the first one greyed.
        QVERIFY(form->DMBX1(0)->Disabled());
        QVERIFY(!form->DMBX1(6)->Disabled());
        const char *names[] = {"First", "Previous", "Next", "Last"};
        // The button numbers that go with the four names above; numbers 2 to 4 are other buttons
        // and carry no arrow.
        const int arrows[] = {0, 1, 5, 6};
        // Counts nearly white pixels of a button. The edge is cut by three pixels on each side so
        // that a light border is not taken for part of the arrow.
        const auto white_inside = [&](const ZelButton *b) {
            const QRect inner =
                QRect(b->mapTo(form, QPoint(0, 0)), b->size()).adjusted(3, 3, -3, -3);
            return Pixels_Near(shot, inner, Qt::white, 20);
        };
        for (int i = 0; i < 4; ++i) {
            ZelButton *b = form->DMBX1(arrows[i]);
            const QImage face = shot.copy(QRect(b->mapTo(form, QPoint(0, 0)), b->size()));
            // Checked for the greyed button as well: red may appear on none of the four faces.
            QVERIFY2(red_pixels(face) == 0, names[i]);
            if (b->Disabled())
                QVERIFY2(white_inside(b) == 0, names[i]);
            else
                QVERIFY2(white_inside(b) >= 20, names[i]);
        }
    }

    // A dressed form with a record and its picture, for a person to look at.
    void rendering_of_the_dressed_form()
    {
        // Painted here so that the test needs no picture file from outside. The height is greater
        // than the width, as with an upright stamp.
        QImage pic(420, 500, QImage::Format_RGB32);
        {
            QPainter p(&pic);
            p.fillRect(pic.rect(), QColor(250, 244, 228));
            p.fillRect(pic.rect().adjusted(30, 30, -30, -30), QColor(178, 34, 52));
            p.setPen(Qt::white);
            QFont f("DejaVu Serif");
            f.setPointSize(40);
            p.setFont(f);
            p.drawText(pic.rect(), Qt::AlignCenter, "5c\nCHILE");
        }
        QVERIFY(pic.save(G_Pic_Dir + "S/chile5.jpg"));
        // Fills the visible fields with believable texts, since the result is meant to be looked
        // at. Apart from the picture save and the window size, little here can fail by itself.
        Item_Rec r = stamp("Chile", "5 centavos");
        r.Fields[0] = "CH-1910-05";
        r.Fields[3] = "Scott";
        r.Fields[4] = "96";
        r.Fields[9] = "Definitive";
        r.Fields[11] = "18-Sep-1910";
        r.Fields[13] = "Very Fine";
        r.Fields[15] = "Mint";
        r.Fields[16] = "14";
        r.Fields[17] = "None";
        r.Fields[6] = "Album 2, page 7";
        r.Fields[5] = "Original gum";
        r.Fields[12] = "Centenary of independence:\r\nColumbus";
        r.Fields[8] = "chile5.jpg";
        r.Kind_Flag1() = -1;
        // The second record makes the record buttons show a mixed state: Chile sorts before Peru,
        // so the form opens on the first of two.
        Write_Records(data_path("Stamps.zel"), {r, stamp("Peru", "1")});
        QVERIFY(open());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        const QImage shot = form->grab().toImage();
        // Fixes the size of the whole form in pixels, so a change of layout or scale is noticed
        // even if nobody looks at the picture.
        QCOMPARE(shot.size(), QSize(1280, 960));
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/stamp_form.png"));
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in this source and
// not in a header.
TAVRO_TEST_MAIN(Tst_Stamp_Form)
#include "tst_stamp_form.moc"
