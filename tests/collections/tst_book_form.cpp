// The book form: first start and sorted load, every field's way to its slot
// with the slots it does not show kept, the title and year checks, the three
// marks, New's defaults, the zoom limits, the two web look-ups, the
// inventory listing, and renderings under a light and a dark scheme.

#include "dressing_checks.h"
#include "rendering_checks.h"
#include "test_env.h"
#include "test_files.h"

#include "collections/book.h"
#include "collections/collection_opener.h"
#include "controls/zel_button.h"
#include "controls/zel_combo.h"
#include "controls/zel_label.h"
#include "controls/zel_toggle.h"
#include "controls/zel_zoom.h"
#include "dressing/messages.h"
#include "dressing/picture_stores.h"
#include "platform/form_controls.h"
#include "platform/settings.h"
#include "platform/values.h"
#include "store/item_rec.h"
#include "store/state/dressing_state.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/store_state.h"
#include "wiring.h"

#include <QAction>
#include <QClipboard>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// The typed fields: the control, its record slot.
struct Field_Slot {
    // Either "Combo" followed by a number or "Text1(" number ")". Tst_Book_Form::get and set cut
    // the number out by position, so another spelling would address the wrong control.
    const char *control;
    int slot;
};
// round_trip walks this table four times: to compare what is shown, to type, to save and to
// compare what was stored. Slot 11 is the year and needs a number, so the loops there give it
// "1987" instead of the general text.
constexpr Field_Slot k_fields[] = {
    {"Text1(0)", 7},  {"Text1(3)", 0},  {"Text1(1)", 9},  {"Combo1", 3},
    {"Combo3", 4},    {"Combo2", 5},    {"Combo5", 14},   {"Combo6", 21},
    {"Combo7", 17},   {"Combo4", 6},    {"Text1(7)", 10}, {"Text1(2)", 20},
    {"Text1(4)", 11}, {"Text1(5)", 24}, {"Text1(8)", 26}, {"Text1(9)", 31},
};

// A live record with only title and year filled in. The default year is a plain number, so a test
// that does not care about the year still gets past the year check when the screen is stored.
Item_Rec book(const QString &title, const QString &year = "1990")
{
    Item_Rec r;
    r.Live() = -1;
    r.Fields[7] = title;
    r.Fields[11] = year;
    return r;
}

// Joins all messages asked since the last reset in their order, so one comparison checks text,
// number and order together. An empty string means that nothing was asked.
QString messages()
{
    QStringList out;
    for (const Msg_Asked &a : Msg_Script::Asked_List())
        out << a.text;
    return out.join(" | ");
}

} // namespace

// QtTest runs init and cleanup around each test and around each row of a _data table. A test
// usually writes Books.zel into the temporary folder, calls open(), works the form through its
// handlers or real mouse and key events, and then reads the global records. Globals that the form
// picks up while opening, such as the scale or the scheme, have to be set before open().
class Tst_Book_Form : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Turns null by itself when the form is destroyed, which lets cleanup and the check after Quit
    // ask whether the form still exists.
    QPointer<Book> form;
    QList<QUrl> opened;
    // What the URL hook reports back to the program; false plays a browser that cannot be started.
    bool open_result = true;

    // The cast gives null when the form shown is not a Book, so QVERIFY(open()) also checks the
    // kind of form. The pointer is kept in the member so that cleanup can close it.
    Book *open()
    {
        form = qobject_cast<Book *>(Show_Collection_Form("B"));
        return form;
    }
    // Built from G_Data_Dir at each call, so it is right only after init has pointed that at the
    // temporary folder.
    QString file() const { return G_Data_Dir + "Books.zel"; }
    // For "Combo5" the number is what follows the fifth character. For "Text1(3)" it starts at
    // position 6 and has 8 - 7 = 1 digit; the 7 stands for "Text1(" and the closing bracket, so
    // longer numbers work too.
    void set(const char *control, const QString &text)
    {
        const QString name = QLatin1String(control);
        if (name.startsWith("Combo"))
            form->Combo(name.mid(5).toInt())->Set_Text(text);
        else
            form->Set_Text1_Text(name.mid(6, name.size() - 7).toInt(), text);
    }
    QString get(const char *control)
    {
        const QString name = QLatin1String(control);
        if (name.startsWith("Combo"))
            return form->Combo(name.mid(5).toInt())->Text();
        return form->Text1_Text(name.mid(6, name.size() - 7).toInt());
    }

private Q_SLOTS:
    void init()
    {
        // Reset and wiring come first, so that the folders and the URL hook set below have the
        // last word over whatever these two put in place.
        Reset_Globals();
        Wire_Program();
        Msg_Script::Queue({});
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // The trailing slash is required, because file names are appended directly, as in file().
        G_Data_Dir = dir->path() + "/";
        G_Pic_Dir = dir->path() + "/pics/";
        // Made here so that tests can save pictures straight into the "B" folder; QImage::save
        // does not create folders.
        QDir().mkpath(G_Pic_Dir + "B");
        opened.clear();
        open_result = true;
        // Records the address instead of starting a browser. open_result is read at each call, so
        // a test can switch to failure after the form is open.
        G_Stand_Ins.url_opener = [this](const QUrl &url) {
            opened << url;
            return open_result;
        };
    }
    void cleanup()
    {
        // The form may already be gone, for instance after Quit.
        if (form) {
            // Answers are queued before closing, in case the close asks something about a screen
            // the test left half edited.
            Msg_Script::Queue({"4", "4", "4"});
            form->close();
        }
        // If close() has already destroyed the form, the QPointer is null and the delete does
        // nothing.
        delete form;
        Msg_Script::Reset();
    }

    // A first start writes one "Blank Record"; titles are sorted regardless
    // of case; the form takes the kind and the selection count.
    void load()
    {
        // Starts from another kind, so that the "B" found afterwards must come from opening the
        // form.
        G_Kind = "S";
        QVERIFY(open());
        QCOMPARE(G_Kind, QString("B"));
        QCOMPARE(G_Records.size(), 1);
        QCOMPARE(G_Records[0].Fields[7], QString("Blank Record"));
        QCOMPARE(form->Text1_Text(0), QString("Blank Record"));
        QCOMPARE(form->Text1_Text(6), QString("1 of 1"));
        // Pins the length on disk of a file with the single first record; a change in how a record
        // is written shows up here.
        QCOMPARE(QFileInfo(file()).size(), 282);
        // The first form must go before the file is replaced, so that the second open() builds a
        // new form and reads the new file.
        delete form;

        // The mixed capitals matter: a plain character comparison would give Apple, Cherry,
        // banana, zebra, since capitals sort before small letters.
        Write_Records(file(), {book("zebra"), book("Apple"), book("banana"), book("Cherry")});
        QVERIFY(open());
        QStringList order;
        for (const Item_Rec &r : std::as_const(G_Records))
            order << r.Fields[7];
        QCOMPARE(order, (QStringList{"Apple", "banana", "Cherry", "zebra"}));
        // This is the index of the last selected record, not a count: four records give 3.
        QCOMPARE(G_Sel_Last, 3);
        QCOMPARE(form->Text1_Text(6), QString("1 of 4"));
    }

    // Every typed value lands in its own slot, the marks in theirs, and the
    // slots the form does not show come through byte for byte.
    void round_trip()
    {
        Item_Rec full;
        full.Live() = -1;
        // Each slot gets its own text, such as " slot 7 é". The number reveals swapped slots, the
        // leading blank reveals trimming, and the accented letter reveals a loss in the character
        // encoding.
        for (int i = 0; i < 51; ++i)
            full.Fields[size_t(i)] = QStringLiteral(" slot %1 \u00e9").arg(i);
        full.Fields[11] = "1901";
        // Formatted text with its own line end. The form does not show this slot, so it must come
        // back unchanged.
        full.Fields[13] = "{\\rtf1 line one\\par two}\r\n";
        // Six different values, 1007 to 6007, so that exchanged or rounded amounts are noticed.
        for (int i = 0; i < 6; ++i)
            full.Amounts[size_t(i)] = 1000 * (i + 1) + 7;
        // The half day makes sure that the fraction of a date survives and not just the whole day.
        full.Dates[3] = 40000.5;
        Write_Records(file(), {full});
        QVERIFY(open());
        // Checked before anything is typed: loading must already put each slot into its control,
        // leading blank included.
        for (const Field_Slot &f : k_fields)
            QCOMPARE(get(f.control), full.Fields[size_t(f.slot)]);

        // The typed text contains the control's own name, as in "typed Combo3", so a value that
        // lands in a wrong slot also tells where it came from.
        for (const Field_Slot &f : k_fields)
            set(f.control,
                f.slot == 11 ? QStringLiteral("1987") : QStringLiteral("typed %1").arg(f.control));
        form->Image6_Click();                                      // jacket held
        QTest::mouseClick(form->Edition_Toggle(), Qt::LeftButton); // first edition
        form->Image2_Click(); // "slot 18" shows paperback: the click makes it hardcover
        QVERIFY(form->Save_Record(0));
        const Item_Rec &r = G_Records[0];
        for (const Field_Slot &f : k_fields)
            QCOMPARE(r.Fields[size_t(f.slot)],
                     f.slot == 11 ? QString("1987") : QStringLiteral("typed %1").arg(f.control));
        QCOMPARE(r.Flags[3], qint16(-1));
        QCOMPARE(r.Flags[4], qint16(-1));
        QCOMPARE(r.Fields[18], QString("H"));
        // Samples of slots outside k_fields. Slot 18 is not among them because the cover click has
        // changed it to "H".
        for (int slot : {8, 12, 13, 15, 16, 19, 27, 28, 29, 30, 40, 50})
            QCOMPARE(r.Fields[size_t(slot)], full.Fields[size_t(slot)]);
        QCOMPARE(r.Amounts, full.Amounts);
        QCOMPARE(r.Dates, full.Dates);
    }

    // What Save_Record makes of a screen: the title is kept when empty while
    // the rest is stored; a year that is no number refuses the whole screen
    // (Next does not move) and empties the box; an emptied year keeps the
    // stored one; blanks around a year are kept as typed.
    void screens_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("year");
        // Whether Next reaches the second record; false means the screen was refused and the form
        // stays where it is.
        QTest::addColumn<bool>("moves");
        QTest::addColumn<QString>("stored_title");
        QTest::addColumn<QString>("stored_year");
        QTest::addColumn<QString>("stored_pages");
        QTest::addColumn<QString>("told");
        // A title of blanks alone counts as empty. It brings a message but does not hold the user
        // back: year and pages are stored and Next moves on.
        QTest::newRow("empty title") << "   "
                                     << "1994" << true << "Old"
                                     << "1994"
                                     << "321"
                                     << "Please enter the Title";
        QTest::newRow("year 19x4") << "New"
                                   << "19x4" << false << "Old"
                                   << "1950"
                                   << "12"
                                   << "Please enter a valid Year ( e.g: 1994 )";
        QTest::newRow("year c. 1900") << "New"
                                      << "c. 1900" << false << "Old"
                                      << "1950"
                                      << "12"
                                      << "Please enter a valid Year ( e.g: 1994 )";
        // A general number parser would read "1e3" as 1000; as a year it must be refused.
        QTest::newRow("year 1e3") << "New"
                                  << "1e3" << false << "Old"
                                  << "1950"
                                  << "12"
                                  << "Please enter a valid Year ( e.g: 1994 )";
        QTest::newRow("year with blanks") << "New"
                                          << " 1994 " << true << "New"
                                          << " 1994 "
                                          << "321"
                                          << "";
        // A leading minus is accepted, so years before the common era can be stored.
        QTest::newRow("signed year") << "New"
                                     << "-44" << true << "New"
                                     << "-44"
                                     << "321"
                                     << "";
        // Blanks alone are not a bad year: no message appears, and the stored 1950 stays while the
        // new title and pages are taken.
        QTest::newRow("emptied year") << "New"
                                      << "  " << true << "New"
                                      << "1950"
                                      << "321"
                                      << "";
    }
    void screens()
    {
        QFETCH(QString, title);
        QFETCH(QString, year);
        QFETCH(bool, moves);
        QFETCH(QString, stored_title);
        QFETCH(QString, stored_year);
        QFETCH(QString, stored_pages);
        QFETCH(QString, told);
        // "Old" sorts before "Second", so the record under test is at index 0 and Next has a
        // record to move to.
        Item_Rec a = book("Old", "1950");
        // The stored page count differs from the "321" typed below, which shows whether the
        // remaining fields were stored or refused along with the year.
        a.Fields[24] = "12";
        Write_Records(file(), {a, book("Second")});
        QVERIFY(open());
        form->Set_Text1_Text(0, title);
        form->Set_Text1_Text(4, year);
        form->Set_Text1_Text(5, "321");
        // Drops whatever was asked while opening, so that messages() covers only the move.
        Msg_Script::Reset();
        Msg_Script::Queue({"1", "1"});
        // Button 5 is Next. It stores the screen first and moves only if that succeeds.
        form->DMBX1_MouseUp(5);
        QCOMPARE(G_Cur_Rec, moves ? 1 : 0);
        QCOMPARE(messages(), told);
        const Item_Rec &r = G_Records[0];
        QCOMPARE(r.Fields[7], stored_title);
        QCOMPARE(r.Fields[11], stored_year);
        QCOMPARE(r.Fields[24], stored_pages);
        // A refusal must not reload the record: the other typed values stay on screen and only the
        // year box is cleared.
        if (!moves) {
            // Still on screen to be mended, the year box emptied.
            QCOMPARE(form->Text1_Text(5), QString("321"));
            QCOMPARE(form->Text1_Text(0), title);
            QCOMPARE(form->Text1_Text(4), QString());
        }
    }

    // A year is judged the same under a locale with other digits and
    // separators; leaving a bad year tells and empties it, blanks go quietly.
    void year_box_on_leaving()
    {
        // The default locale holds for the whole process, so the last line of this test sets it
        // back for the tests that follow.
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        Write_Records(file(), {book("One")});
        QVERIFY(open());
        form->show();
        form->activateWindow();
        // Qt delivers focus events only within an active window, and the check under test hangs on
        // the year box losing the focus.
        QVERIFY(QTest::qWaitForWindowActive(form));
        // The text is set after the box has received the focus, and moving on to the next box then
        // triggers the check on exactly this text.
        const auto leave = [&](const QString &text) {
            form->Text1(4)->setFocus(Qt::TabFocusReason);
            form->Set_Text1_Text(4, text);
            form->Text1(5)->setFocus(Qt::TabFocusReason);
        };
        Msg_Script::Reset();
        Msg_Script::Queue({"1"});
        // Read with a thousands separator this would be 1994, but a year may not contain one. The
        // message on leaving is shorter than the one on saving, which adds an example.
        leave("1,994");
        QCOMPARE(messages(), QString("Please enter a valid Year"));
        QCOMPARE(form->Text1_Text(4), QString());
        // Cleared once here and compared only at the end, so the empty result covers both the
        // blanks and the valid 2001.
        Msg_Script::Reset();
        Msg_Script::Queue({});
        leave("   ");
        QCOMPARE(form->Text1_Text(4), QString());
        leave("2001");
        QCOMPARE(form->Text1_Text(4), QString("2001"));
        QCOMPARE(messages(), QString());
        QLocale::setDefault(QLocale::c());
    }

    // "None" is selected when the title box gets the focus, "none" is not
    // (it takes its capital when left); the year is always selected. Focus
    // comes as by a click: Tab selects every box by itself.
    void title_and_year_selection()
    {
        Write_Records(file(), {book("None")});
        QVERIFY(open());
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        auto *title = qobject_cast<QLineEdit *>(form->Text1(0));
        auto *year = qobject_cast<QLineEdit *>(form->Text1(4));
        // The focus is put on the year first, so that giving it to the title afterwards is a real
        // change and raises a focus event.
        year->setFocus(Qt::MouseFocusReason);
        // Lets any selection that is posted to the event loop take place before it is read.
        QCoreApplication::processEvents();
        QCOMPARE(year->selectedText(), QString("1990"));
        title->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(title->selectedText(), QString("None"));
        year->setFocus(Qt::MouseFocusReason);
        // Set while the focus is elsewhere, so the title box receives the focus with the
        // small-letter text already in it.
        form->Set_Text1_Text(0, "none");
        title->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QVERIFY(!title->hasSelectedText());
        // No events are processed before the comparison, so the capital must be put in while the
        // focus is leaving.
        year->setFocus(Qt::MouseFocusReason);
        QCOMPARE(form->Text1_Text(0), QString("None"));
    }

    // The kind of cover as shown and stored again; the click writes the
    // record at once.
    void cover_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("picture");
        QTest::addColumn<QString>("saved");
        QTest::newRow("H") << "H"
                           << "Hardcover" << 15 << "H";
        QTest::newRow("S") << "S"
                           << "Soft cover" << 16 << "S";
        QTest::newRow("P") << "P"
                           << "Paperback" << 17 << "P";
        // The letters are compared with their case. Anything except "H" and "S" is shown as
        // paperback, and the next save turns it into "P", as the three rows below also show for a
        // missing and an unknown letter.
        QTest::newRow("h") << "h"
                           << "Paperback" << 17 << "P";
        QTest::newRow("empty") << ""
                               << "Paperback" << 17 << "P";
        QTest::newRow("X") << "X"
                           << "Paperback" << 17 << "P";
    }
    void cover()
    {
        QFETCH(QString, stored);
        QFETCH(QString, caption);
        QFETCH(int, picture);
        QFETCH(QString, saved);
        Item_Rec r = book("One");
        r.Fields[18] = stored;
        Write_Records(file(), {r});
        QVERIFY(open());
        QCOMPARE(form->UC(0)->Caption(), caption);
        QCOMPARE(form->Cover_Picture(), picture);
        // Compares the picture really set on the control, not just the number the form reports.
        QCOMPARE(form->Image2()->Picture(), Book::IL(picture));
        QVERIFY(form->Save_Record(0));
        QCOMPARE(G_Records[0].Fields[18], saved);
    }
    // Starting from "H", the clicks go to "S", "P" and back to "H". Save_Record is not called
    // here, so the letters found in the record were put there by the click alone.
    void cover_clicks_cycle()
    {
        Item_Rec r = book("One");
        r.Fields[18] = "H";
        Write_Records(file(), {r});
        QVERIFY(open());
        const QStringList letters{"S", "P", "H"};
        const QStringList captions{"Soft cover", "Paperback", "Hardcover"};
        for (int i = 0; i < 3; ++i) {
            form->Image2_Click();
            QCOMPARE(G_Records[0].Fields[18], letters[i]);
            QCOMPARE(form->UC(0)->Caption(), captions[i]);
        }
    }

    // The held jacket shows picture 12 in the dark schemes and 13 in the
    // light ones; both store -1, only "not held" stores 0.
    void jacket_data()
    {
        QTest::addColumn<int>("schema");
        QTest::addColumn<int>("held_picture");
        QTest::newRow("scheme 7") << 7 << 13;
        QTest::newRow("scheme 8") << 8 << 12;
    }
    void jacket()
    {
        QFETCH(int, schema);
        QFETCH(int, held_picture);
        // Written before open(), because the form takes its scheme from the settings while
        // opening; the G_Schema comparison below confirms that.
        settings::setValue("init", "schema", QString::number(schema));
        Item_Rec r = book("One");
        r.Flags[3] = -1;
        Write_Records(file(), {r});
        QVERIFY(open());
        QCOMPARE(G_Schema, schema);
        QCOMPARE(form->Jacket_Picture(), held_picture);
        QCOMPARE(form->UC(1)->Caption(), QString("Jacket Held"));
        QVERIFY(form->Save_Record(0));
        QCOMPARE(G_Records[0].Flags[3], qint16(-1));
        // Unlike the cover click, this one changes only the screen: the record keeps -1 until
        // Save_Record turns it into 0.
        form->Image6_Click();
        QCOMPARE(form->Jacket_Picture(), 11);
        QCOMPARE(form->UC(1)->Caption(), QString("Jacket NOT Held"));
        QCOMPARE(G_Records[0].Flags[3], qint16(-1)); // not touched by the click
        QVERIFY(form->Save_Record(0));
        QCOMPARE(G_Records[0].Flags[3], qint16(0));
    }

    // New: "None" everywhere, this year, soft cover, no jacket, normal
    // edition, whatever the book before held.
    void new_record_defaults()
    {
        // Each value set here differs from New's default, so anything carried over from the
        // previous book is noticed.
        Item_Rec r = book("Held", "1900");
        r.Flags[3] = -1;
        r.Flags[4] = -1;
        r.Fields[18] = "H";
        r.Fields[3] = "Author";
        Write_Records(file(), {r});
        QVERIFY(open());
        // Button 2 is New. The record is appended behind the existing one and becomes current,
        // hence index 1.
        form->DMBX1_MouseUp(2);
        QCOMPARE(G_Cur_Rec, 1);
        const Item_Rec &n = G_Records[1];
        QCOMPARE(n.Fields[7], QString("None"));
        QCOMPARE(n.Fields[11], QString::number(QDate::currentDate().year()));
        for (int slot : {3, 4, 5, 6, 14, 17, 21})
            QCOMPARE(n.Fields[size_t(slot)], QString("None"));
        QCOMPARE(n.Fields[18], QString("S"));
        QCOMPARE(n.Flags[3], qint16(0));
        QCOMPARE(n.Flags[4], qint16(0));
        QCOMPARE(form->UC(1)->Caption(), QString("Jacket NOT Held"));
        QCOMPARE(form->ZelLabel1(20)->Caption(), QString("Normal Edition"));
    }

    // Both limits follow the vertical factor; halves round to even.
    void zoom_limits()
    {
        // The scale has to be in place before the form is built. The results are the unscaled
        // sizes times 1.25: 15125 is 12100 × 1.25, 16250 is 13000 × 1.25 and 8750 is 7000 × 1.25,
        // all within the range of a signed 16-bit number.
        G_Scale_X = 1.25;
        G_Scale_Y = 1.25;
        G_Pic_Original = 0;
        QVERIFY(open());
        ZELZoom *z = form->My_Zoom(1);
        QCOMPARE(int(z->INC()), 38);
        QCOMPARE(z->MaxHeight(), qint16(15125));
        QCOMPARE(z->MaxWidth(), z->MaxHeight());
        QCOMPARE(z->CenterX(), qint16(16250));
        QCOMPARE(z->CenterY(), qint16(8750));
    }

    // The ISBN look-up takes the stored ISBN without dashes and blanks; what
    // is in it cannot reach beyond its place in the address.
    void isbn_lookup_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("address");
        // Both blanks and dashes go, inside as well as at the ends: " 1-2 3-X " becomes 123X.
        QTest::newRow("dashes and blanks") << " 1-2 3-X "
                                           << "https://openlibrary.org/isbn/123X";
        // Unescaped, "&" and "=" could be taken for parts of a query; they must arrive as %26 and
        // %3D.
        QTest::newRow("query characters") << "12&x=1"
                                          << "https://openlibrary.org/isbn/12%26x%3D1";
        // "/", "?" and "#" would start a new path part, a query and a fragment, so they become
        // %2F, %3F and %23. The dots need no escaping, and without a real slash after them they do
        // not climb up the path.
        QTest::newRow("path characters") << "../a?b#c"
                                         << "https://openlibrary.org/isbn/..%2Fa%3Fb%23c";
        // An empty ISBN is not refused: the bare address is opened without a message.
        QTest::newRow("empty") << ""
                               << "https://openlibrary.org/isbn/";
    }
    void isbn_lookup()
    {
        QFETCH(QString, stored);
        QFETCH(QString, address);
        Item_Rec r = book("One");
        r.Fields[9] = stored;
        Write_Records(file(), {r});
        QVERIFY(open());
        // Typed but not saved, so finding it in the address would mean that the screen was read
        // instead of the record.
        form->Set_Text1_Text(1, "999-unstored");
        QAction *item = form->Menu_Item("mnu_NU");
        QVERIFY(item && item->isEnabled());
        QCOMPARE(item->text(), QString("Find this ISBN on the internet (Open Library)"));
        item->trigger();
        QCOMPARE(opened.size(), 1);
        // Compared in encoded form, because a decoded address would hide whether the escapes are
        // there.
        QCOMPARE(QString::fromLatin1(opened[0].toEncoded()), address);
        QCOMPARE(opened[0].host(), QString("openlibrary.org"));
        QCOMPARE(messages(), QString());
    }

    // The catalogue search puts the title as typed (trimmed) on the
    // clipboard, tells so and opens the search page; a failing browser is
    // told after either look-up.
    void catalogue_search_and_failures()
    {
        // The stored title differs from the typed one, which shows that this search reads the
        // screen, whereas the ISBN look-up reads the record.
        Write_Records(file(), {book("Stored")});
        QVERIFY(open());
        form->Set_Text1_Text(0, "  War and Peace ");
        Msg_Script::Reset();
        Msg_Script::Queue({"1"});
        QAction *item = form->Menu_Item("mnu_Congress");
        QVERIFY(item && item->isEnabled());
        QCOMPARE(item->text(), QString("Serch in the Library of Congress"));
        item->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("War and Peace"));
        QCOMPARE(messages(), QString("The Title is now loaded into the Clipboard\r\n"
                                     "You may paste it if required"));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].path(), QString("/cgi-bin/Pwebrecon.cgi"));
        QCOMPARE(opened[0].query(), QString("DB=local&PAGE=First"));

        // From here on the hook reports failure, while the form stays open.
        open_result = false;
        const QString fail = "This function may not work if no default web browser is set up";
        Msg_Script::Reset();
        Msg_Script::Queue({"1", "1"});
        // The ISBN look-up has no notice of its own, so the failure is the only message.
        form->Menu_Item("mnu_NU")->trigger();
        QCOMPARE(messages(), fail);
        Msg_Script::Reset();
        Msg_Script::Queue({"1", "1"});
        item->trigger();
        // The clipboard notice is asked first here and the failure follows it, so only the end of
        // the joined text is compared.
        QVERIFY(messages().endsWith(fail));
    }

    // The menus: the exchange items under the book form's names; "Reports"
    // names the selected transactions.
    void menus()
    {
        QVERIFY(open());
        for (const char *name : {"mnu_Import", "mnu_email"}) {
            QAction *a = form->Menu_Item(name);
            QVERIFY2(a && a->isEnabled(), name);
        }
        QCOMPARE(form->Menu_Item("mnu_CurrentT")->text(), QString("Selected Transactions"));
        QVERIFY(form->Menu_Item("mnu_rec"));
    }

    // The inventory listing: the third column follows the layout exactly;
    // nothing selected gives one empty row without reading the selection.
    void inventory_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("third");
        QTest::addColumn<QString>("heading");
        QTest::newRow("Loc") << "Loc" << 1 << "loc"
                             << "Location";
        QTest::newRow("inv_O_Subject") << "inv_O_Subject" << 1 << "subj"
                                       << "Subject";
        // The layout name is matched with its case: "loc" is not "Loc" and falls back to the
        // publisher column.
        QTest::newRow("loc, other case") << "loc" << 1 << "pub"
                                         << "Publisher";
        // The last selected index is -1, yet the heading still follows the layout.
        QTest::newRow("nothing selected") << "Loc" << -1 << ""
                                          << "Location";
    }
    void inventory()
    {
        QFETCH(QString, layout);
        QFETCH(int, last);
        QFETCH(QString, third);
        QFETCH(QString, heading);
        QVERIFY(open());
        Item_Rec a;
        a.Fields[8] = "pic.jpg";
        a.Fields[7] = "Title";
        a.Fields[3] = "auth";
        a.Fields[4] = "pub";
        a.Fields[5] = "subj";
        a.Fields[6] = "loc";
        a.Fields[9] = "isbn";
        a.Fields[11] = "1999";
        a.Fields[13] = "{\\rtf1 x}";
        a.Fields[15] = "y";
        a.Dates[3] = Ole_From_Date(QDate(2004, 3, 7));
        a.Current_Value() = Money_From_Double(1234.5);
        // Two records are present even in the row where the last index is -1; their titles must
        // then not turn up in the table, which proves that the index decides and not the list.
        G_Sel = {a, book("Other")};
        G_Sel_Last = last;
        G_Report_Layout = layout;
        QStringList shown;
        // Notes the report kind at the moment the preview is called. Comparing the list afterwards
        // also proves that it was called exactly once.
        G_Handovers.preview = [&](QWidget *) { shown << G_Report_Kind; };
        form->get_set_inv();
        QCOMPARE(shown, QStringList{"Accounts"});
        QCOMPARE(G_Table.Cols(), 13);
        if (last < 0) {
            QCOMPARE(G_Table.Rows(), 1);
            // The index is raised from -1 to 0, so that it agrees with the single empty row.
            QCOMPARE(G_Sel_Last, 0);
            for (int c = 0; c <= 12; ++c)
                QCOMPARE(G_Table(0, c), QString());
        } else {
            QCOMPARE(G_Table.Rows(), 2);
            // The location appears twice under the "Loc" layout, in the variable column and in its
            // fixed one. The date is day, short month and year, and the amount has two decimals
            // and no thousands separator.
            const QStringList row{"pic.jpg",    "Title", "auth", third,         "isbn",
                                  "1999",       "loc",   "subj", "07-Mar-2004", "$1234.50",
                                  "{\\rtf1 x}", "y",     ""};
            for (int c = 0; c <= 12; ++c)
                QCOMPARE(G_Table(0, c), row[c]);
            QCOMPARE(G_Table(1, 1), QString("Other"));
            // The second book has no purchase date; its cell must stay empty and not show day zero
            // of the date count.
            QCOMPARE(G_Table(1, 8), QString());
        }
        const QStringList heads{"Title",     "Author", heading,     "ISBN",   "Year",
                                "Purchased", "..At $", "Date Sold", "....At", ""};
        const QList<double> places{1, 35, 52, 73, 88, 100, 0, 0, 0, 0};
        // Headings and places are counted from 1 in the globals but from 0 in these lists, hence n
        // - 1.
        for (int n = 1; n <= 10; ++n) {
            QCOMPARE(G_Col_Head[size_t(n)], heads[n - 1]);
            QCOMPARE(G_Col_X[size_t(n)], places[n - 1]);
        }
    }

    // The record buttons: previous and next wrap round; New puts the focus
    // on the title; Quit writes the file without asking. Find hands the
    // picker four columns and an empty fifth at their scaled places.
    void record_buttons_and_find()
    {
        Write_Records(file(), {book("A"), book("B"), book("C")});
        int shown = 0;
        // Plays a user choosing an entry. The answer is the index of the record to show, so "2"
        // leads to the third book.
        G_Handovers.record_picker = [&](QWidget *) {
            ++shown;
            G_Answer = "2";
        };
        G_Scale_X = 1.25;
        QVERIFY(open());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        // Button 1 is previous: from index 0 it wraps round to the last of three records, index 2.
        // Button 6 is then disabled, as button 0 is on the first record.
        form->DMBX1_MouseUp(1);
        QCOMPARE(G_Cur_Rec, 2);
        QVERIFY(form->DMBX1(6)->Disabled());
        form->DMBX1_MouseUp(5);
        QCOMPARE(G_Cur_Rec, 0);
        QVERIFY(form->DMBX1(0)->Disabled());

        // Written to the second record while the first is on screen, so storing the screen does
        // not overwrite it.
        G_Records[1].Fields[3] = "auth";
        G_Records[1].Fields[4] = "pub";
        G_Records[1].Fields[9] = "isbn";
        form->DMBX1_MouseUp(7);
        QCOMPARE(shown, 1);
        QCOMPARE(G_Cur_Rec, 2);
        const QStringList heads{"Title", "Author", "Publisher", "ISBN", ""};
        // Already multiplied by the 1.25 set above: 5625 is 4500 × 1.25, 9250 is 7400 × 1.25 and
        // 13125 is 10500 × 1.25. The empty fifth column stays at 0.
        const QList<double> places{162, 5625, 9250, 13125, 0};
        const QStringList cells{"B", "auth", "pub", "isbn", ""};
        for (int j = 1; j <= 5; ++j) {
            QCOMPARE(G_Col_Head[size_t(j)], heads[j - 1]);
            QCOMPARE(G_Col_X[size_t(j)], places[j - 1]);
            QCOMPARE(G_Table(1, j), cells[j - 1]);
        }

        // A real click and not a direct call to the handler, because the click itself also moves
        // the focus and the title must have it in the end.
        QTest::mouseClick(form->DMBX1(2), Qt::LeftButton);
        QCOMPARE(G_Rec_Last, 3);
        QCOMPARE(form->focusWidget(), form->Text1(0));
        QTest::mouseClick(form->DMBX1(8), Qt::LeftButton);
        // Closing may hide the form or destroy it, so the pointer is tested before it is used.
        QVERIFY(!form || !form->isVisible());
        QVERIFY(Msg_Script::Asked_List().isEmpty());
        // Load_Records gives the index of the last record: 3 for the three books and the new one,
        // which proves that Quit wrote the file.
        QCOMPARE(Load_Records(file()), 3);
        QCOMPARE(G_Records[3].Fields[7], QString("None"));
    }

    // F4 shows the book's page of the key list.
    void keys_page()
    {
        QList<int> asked;
        G_Handovers.keys = [&](QWidget *) { asked << G_Keys_Page; };
        QVERIFY(open());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        // The key goes to a text box and not to the form, so the shortcut must also work while the
        // user is typing.
        QTest::keyClick(form->Text1(3), Qt::Key_F4);
        QCOMPARE(asked, QList<int>{5});
    }

    // Every list's icon opens the editor on its file with its heading and
    // word; the screen is stored on the release, not on the press, and
    // comes back with what was typed. Enter in the list does the same.
    void pick_lists_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("combo");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("heading");
        // Builds one row and names it after tag and file, such as "301 BAuthor.zel", so a failure
        // points to the list concerned.
        const auto row = [](int tag, int combo, int icon, const char *file, const char *word,
                            const char *plural) {
            QTest::addRow("%d %s", tag, file) << tag << combo << icon << file << word
                                              << QStringLiteral("Currently Defined %1").arg(plural);
        };
        row(301, 1, 3, "BAuthor.zel", "Author", "Authors");
        row(302, 3, 5, "BPublisher.zel", "Publisher", "Publishers");
        row(303, 2, 4, "BSubject.zel", "Subjects", "Subjects");
        row(304, 5, 8, "BGenre.zel", "Genre", "Genre");
        row(305, 6, 9, "BCond.zel", "Book Condition", "Book Conditions");
        row(306, 7, 10, "BCCond.zel", "Cover Condition", "Cover Conditions");
        row(307, 4, 7, "BLoc.zel", "Location", "Locations");
    }
    void pick_lists()
    {
        QFETCH(int, tag);
        QFETCH(int, combo);
        QFETCH(int, icon);
        QFETCH(QString, file);
        QFETCH(QString, word);
        QFETCH(QString, heading);
        QFile list(G_Data_Dir + file);
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("Old\r\n");
        list.close();
        // this-> is needed because the fetched column "file" hides the member function of the same
        // name.
        Write_Records(this->file(), {book("One")});
        QStringList calls;
        // Acts as the editor and notes the state at the moment it opens: path, heading, word, the
        // title stored in the record and whether the icon looks pressed. It then rewrites the
        // list, so that the form has something new to read afterwards.
        G_Handovers.pick_list_editor = [&](QWidget *, const QString &path, const QString &head,
                                           const QString &w) {
            // Picture 2 is the pressed icon and picture 1 the released one. The expected "1" means
            // that the icon has sprung back before the editor opens.
            const bool pressed = form->Image(icon)->Picture() == Store_Start::IL(2);
            calls << QStringList{path, head, w, G_Records[0].Fields[7], pressed ? "2" : "1"}.join(
                "|");
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("Added\r\nOld\r\n");
        };
        QVERIFY(open());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCOMPARE(form->Combo(combo)->MyTag(), QString::number(tag));
        ImageBox *image = form->Image(icon);
        QVERIFY(image);
        QCOMPARE(image->Picture(), Store_Start::IL(1));
        form->Set_Text1_Text(0, "Typed");
        // Press and release are sent separately so that the record can be examined in between; it
        // must still hold "One".
        QTest::mousePress(image, Qt::LeftButton);
        QCOMPARE(G_Records[0].Fields[7], QString("One"));
        QTest::mouseRelease(image, Qt::LeftButton);
        QCOMPARE(form->Text1_Text(0), QString("Typed"));
        form->Set_Text1_Text(0, "By Enter");
        form->Combo(combo)->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(form->Combo(combo), Qt::Key_Return);
        QCOMPARE(form->Text1_Text(0), QString("By Enter"));
        const QString path = G_Data_Dir + file;
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[0], QStringList({path, heading, word, "Typed", "1"}).join("|"));
        QCOMPARE(calls[1], QStringList({path, heading, word, "By Enter", "1"}).join("|"));
        // The list was read again after the editor closed: the first line of the rewritten file is
        // now item 1.
        QCOMPARE(form->Combo(combo)->Item(1), QString("Added"));
    }

    // The main picture counts only with a name longer than four
    // characters; the selector column and the book's picture menu.
    void pictures()
    {
        QImage pic(160, 120, QImage::Format_RGB32);
        pic.fill(Qt::darkBlue);
        QVERIFY(pic.save(G_Pic_Dir + "B/a.png"));
        // The name has no extension from which QImage could tell the format, so it is given. The
        // file does exist, and only the shortness of its name keeps it from being shown.
        QVERIFY(pic.save(G_Pic_Dir + "B/abcd", "PNG"));
        Item_Rec shown = book("A");
        shown.Fields[8] = "a.png";
        Item_Rec short_name = book("B");
        short_name.Fields[8] = "abcd";
        Write_Records(file(), {shown, short_name});
        QVERIFY(open());
        QCOMPARE(form->Pictures().Toggle(0)->Value(), 1);
        QCOMPARE(form->My_Zoom(1)->Picture(), G_Pic_Dir + "B/a.png");
        // With a main picture the zoom control starts at 8500, without one at 4000; the second
        // record below checks the other case.
        QCOMPARE(form->My_Zoom(1)->Start_SizeX(), qint16(8500));
        form->DMBX1_MouseUp(5);
        QCOMPARE(form->Pictures().Toggle(0)->Value(), 0);
        QCOMPARE(form->My_Zoom(1)->Picture(), QString());
        QCOMPARE(form->My_Zoom(1)->Start_SizeX(), qint16(4000));
        QCOMPARE(form->Menu_Item("mnu_ImportDir")->text(),
                 QString("Import Directory - or All from Camera     ."));
        QVERIFY(form->Menu_Item("mnu_ImportDir")->isEnabled());
        QVERIFY(form->Menu_Item("mnu_refresh_Pic"));
        QCOMPARE(form->ZelLabel1(0)->Caption(), QString("Pictures :"));
        QCOMPARE(form->ZelLabel1(18)->Caption(), QString("5"));
    }

    // The record's main picture is measured as stored: blanks count toward
    // the five characters, and the name goes into the path as it is.
    void main_picture_length_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shown");
        QTest::newRow("five characters") << "a.png" << true;
        QTest::newRow("four characters") << "abcd" << false;
        QTest::newRow("four and a leading blank") << " abcd" << true;
        QTest::newRow("three and two trailing blanks") << "abc  " << true;
        QTest::newRow("four blanks") << "    " << false;
        QTest::newRow("empty") << "" << false;
    }
    void main_picture_length()
    {
        QFETCH(QString, name);
        QFETCH(bool, shown);
        QImage pic(160, 120, QImage::Format_RGB32);
        pic.fill(Qt::darkBlue);
        // The file is written for the four-character name too, so that its absence on screen comes
        // from the length rule and not from a missing file.
        if (!name.trimmed().isEmpty())
            QVERIFY(pic.save(G_Pic_Dir + "B/" + name, "PNG"));
        Item_Rec r = book("A");
        r.Fields[8] = name;
        Write_Records(file(), {r});
        QVERIFY(open());
        QCOMPARE(form->Pictures().Toggle(0)->Value(), shown ? 1 : 0);
        QCOMPARE(form->My_Zoom(1)->Picture(), shown ? G_Pic_Dir + "B/" + name : QString());
        QCOMPARE(form->My_Zoom(1)->Start_SizeX(), qint16(shown ? 8500 : 4000));
        // Opening the form must not trim the stored name.
        QCOMPARE(G_Records[0].Fields[8], name);
    }

    void renderings_data()
    {
        QTest::addColumn<int>("schema");
        QTest::addColumn<QString>("png");
        QTest::newRow("scheme 7") << 7 << "book_form_scheme7.png";
        QTest::newRow("scheme 8") << 8 << "book_form_scheme8.png";
    }
    void renderings()
    {
        QFETCH(int, schema);
        QFETCH(QString, png);
        settings::setValue("init", "schema", QString::number(schema));
        const QColor colour(30, 110, 60);
        // One even colour makes the picture countable in the screenshot; near matches are counted
        // because JPEG does not keep colours exactly.
        QImage pic(160, 120, QImage::Format_RGB32);
        pic.fill(colour);
        QVERIFY(pic.save(G_Pic_Dir + "B/cover.jpg"));
        Item_Rec r = book("The Long Voyage Home", "1994");
        r.Fields[8] = "cover.jpg";
        r.Fields[18] = "H";
        r.Flags[3] = -1;
        r.Flags[4] = -1;
        // Title and year are skipped because book() has already set them, and the year must stay a
        // number.
        for (const Field_Slot &f : k_fields)
            if (f.slot != 7 && f.slot != 11)
                r.Fields[size_t(f.slot)] = "Example";
        Write_Records(file(), {r});
        QVERIFY(open());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCOMPARE(form->UC(0)->Caption(), QString("Hardcover"));
        QCOMPARE(form->UC(1)->Caption(), QString("Jacket Held"));
        QCOMPARE(form->ZelLabel1(20)->Caption(), QString("1st Edition"));
        QCOMPARE(form->Edition_Toggle()->Value(), 1);
        QCOMPARE(form->Pictures().Toggle(0)->Value(), 1);
        const QImage shot = form->grab().toImage();
        // Saved before the checks that follow, so the picture is there to look at when one of them
        // fails.
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/" + png));
        const QString fault = Emblem_Fault(form, shot);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        const QRect view = Rect_In(form, form->My_Zoom(1));
        // Asks for more than a quarter of the view in the picture's colour, which leaves room for
        // borders and for a picture that does not fill it.
        QVERIFY(Pixels_Near(shot, view, colour) > view.width() * view.height() / 4);
        // The marks are drawn where they stand.
        const QRect cover = Rect_In(form, form->Image2());
        QVERIFY(Pixels_Near(shot, cover, QColor(120, 30, 30)) > 0);
    }
};

// The generated moc file is included after this line because the Q_OBJECT class is declared in
// this source file and not in a header; without it the class's meta-object code would be missing
// at link time.
TAVRO_TEST_MAIN(Tst_Book_Form)
#include "tst_book_form.moc"
