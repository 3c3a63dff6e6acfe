// The record buttons, Details/Accounts and the keyboard of a collection form,
// driven on the stamp form over one record and over ten: moving with wrap and
// the first/last enabling, New, Delete and Un Delete, Save All, Find through
// the record picker, Quit, and every key of the form's table.

#include "modal_driver.h"
#include "rendering_checks.h"
#include "test_env.h"
#include "test_files.h"
#include "writable_boxes.h"

#include "collections/collection_opener.h"
#include "store/state/handovers.h"
#include "collections/stamp.h"
#include "controls/arrow_glyphs.h"
#include "controls/zel_button.h"
#include "controls/zel_combo.h"
#include "dressing/help_keys.h"
#include "dressing/messages.h"
#include "platform/form_controls.h"
#include "printtools/grid.h"
#include "setup/def_grad.h"
#include "dressing/res.h"
#include "store/state/reset_globals.h"
#include "store/state/start_state.h"
#include "wiring.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "platform/twips.h"
#include "store/item_rec.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextEdit>

#include <cmath>
#include <functional>

namespace {

// Ten stamps that the load's sort (country, then value) keeps in this order:
// reference "R<i>", country "C<i>".
QList<Item_Rec> stamps(int count)
{
    // Reference and country carry the same digit, so a test can tell from "R3" which index a
    // record had at the start. With more than ten, "C10" would compare as text before "C2" and the
    // order promised above would no longer follow from the names.
    QList<Item_Rec> out;
    for (int i = 0; i < count; ++i) {
        Item_Rec r;
        // -1 is the live value the tests compare against; 0 is a deleted record.
        r.Live() = -1;
        r.Fields[0] = QStringLiteral("R%1").arg(i);
        r.Fields[4] = QStringLiteral("No%1").arg(i);
        r.Fields[7] = QStringLiteral("C%1").arg(i);
        r.Fields[9] = QStringLiteral("Type%1").arg(i);
        r.Fields[10] = QStringLiteral("V%1").arg(i);
        // The day is i + 1 padded to two digits, so record 3 carries "04-Jan-1990", the text the
        // Find test expects in the picker's table.
        r.Fields[11] = QStringLiteral("%1-Jan-1990").arg(i + 1, 2, 10, QLatin1Char('0'));
        out << r;
    }
    return out;
}

// Runs `act` on the record picker as soon as it is up; `seen` tells whether
// one came up, modally.
void on_picker(Modal_Driver &driver, const std::function<void(Grid *)> &act, bool *seen = nullptr)
{
    // The handler runs later, when a Grid comes up, so `act` is captured by value. `seen` is a
    // plain pointer and its target has to outlive the driver's wait; it is written before `act`,
    // which may close the grid.
    driver.Next<Grid>([act, seen](Grid &g) {
        if (seen)
            *seen = QApplication::activeModalWidget() == &g;
        act(&g);
    });
}

// The y in pixels of the middle of row r, counted from 0 under the header of an unscrolled grid.
// The sum is made in twips and converted once. A row past the last is allowed: over ten records, r
// = 12 gives a point below the rows.
int view_row_y(const Grid *g, int r)
{
    return Twips_To_Pixels(g->Header_Height() + (r + 0.5) * g->Line_Height());
}

} // namespace

// Drives the form as a user would, by clicks and keys, then compares three places that have to
// agree: the boxes on the form, the globals G_Records, G_Cur_Rec and G_Rec_Last, and the file read
// back from disk. Each test gets its own data folder from init() and opens its form itself, since
// the file has to be there before the form loads it.
class Tst_Record_Buttons : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // A QPointer turns null when the form is destroyed, so the tests that quit can accept either a
    // deleted or a hidden form, and cleanup() cannot delete it twice.
    QPointer<Collection_Form_Base> form;

    // Writes `count` stamps first, because the form loads its file while it is being opened. A
    // count of 0 writes no file.
    Collection_Form_Base *open(int count)
    {
        if (count > 0)
            Write_Records(G_Data_Dir + "Stamps.zel", stamps(count));
        form = Show_Collection_Form(QStringLiteral("S"));
        return form;
    }
    // Box 5 is the position box: "4 of 10", "3 of 10  (Show)" when marked, or "Deleted".
    QString box() const { return form->Text1_Text(5); }
    QString reference() const { return form->Text1_Text(0); }
    // The indexes used below: 0 first, 1 previous, 2 New, 3 Save All, 4 Delete or Un Delete, 5
    // next, 6 last, 7 Find, 8 Quit. This is a real mouse click, so a disabled button ignores it.
    void click(int index) { QTest::mouseClick(form->DMBX1(index), Qt::LeftButton); }
    void show(int index)
    {
        // Set along with the record on show, so that the next button or key starts from the same
        // index the form displays.
        G_Cur_Rec = index;
        form->Get_Record(index);
    }
    // The records of a file as the store reads them back (G_Records is kept).
    QList<Item_Rec> file_records(const QString &name = QStringLiteral("Stamps.zel")) const
    {
        // Load_Records works on the same globals the open form is using, so both are put back once
        // the result is copied out. A missing file or a negative answer from the load gives an
        // empty list.
        const QList<Item_Rec> keep = G_Records;
        const int keep_last = G_Rec_Last;
        QList<Item_Rec> out;
        if (QFile::exists(G_Data_Dir + name) && Load_Records(G_Data_Dir + name) >= 0)
            out = G_Records;
        G_Records = keep;
        G_Rec_Last = keep_last;
        return out;
    }
    // In a line edit the old text is selected first, so typing replaces it. Other widgets are not
    // selected and take the text at their cursor.
    void type_into(QWidget *w, const QString &text)
    {
        w->setFocus(Qt::MouseFocusReason);
        if (auto *l = qobject_cast<QLineEdit *>(w))
            l->selectAll();
        QTest::keyClicks(w, text);
    }

private Q_SLOTS:
    // Runs before each test and each data row. The globals are reset before the paths are set, and
    // the wiring is done before the test body, where a test may put its own functions into
    // G_Handovers. Both paths end in a slash because file names are appended to them directly.
    void init()
    {
        Reset_Globals();
        Wire_Program();
        // Replacing the pointer destroys the previous test's folder with its files, so no records
        // carry over.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        G_Data_Dir = dir->path() + "/";
        G_Pic_Dir = dir->path() + "/pics/";
        QDir().mkpath(G_Pic_Dir + "S");
    }
    // Deletes the form instead of closing it, so tidying up does not go through the form's own
    // Quit. After a test that quit, the pointer may already be null.
    void cleanup()
    {
        if (form)
            delete form.data();
    }

    // `start` and `shown` are indexes from 0, `button` is the index click() takes. In a collection
    // of one, previous and next both wrap back to record 0.
    void moving_wraps_and_enables_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("shown");
        QTest::addRow("10: first") << 10 << 4 << 0 << 0;
        QTest::addRow("10: previous") << 10 << 4 << 1 << 3;
        QTest::addRow("10: previous on 0 wraps") << 10 << 0 << 1 << 9;
        QTest::addRow("10: next") << 10 << 4 << 5 << 5;
        QTest::addRow("10: next on the last wraps") << 10 << 9 << 5 << 0;
        QTest::addRow("10: last") << 10 << 4 << 6 << 9;
        QTest::addRow("1: previous") << 1 << 0 << 1 << 0;
        QTest::addRow("1: next") << 1 << 0 << 5 << 0;
    }
    void moving_wraps_and_enables()
    {
        QFETCH(int, count);
        QFETCH(int, start);
        QFETCH(int, button);
        QFETCH(int, shown);
        open(count);
        show(start);
        // What is typed goes with the record it was typed into.
        type_into(form->Text1(0), QStringLiteral("typed"));
        click(button);
        QCOMPARE(G_Cur_Rec, shown);
        // The typed text was only in the box until the click; the move has to store it under the
        // index being left, not the one arrived at.
        QCOMPARE(G_Records[start].Fields[0], QStringLiteral("typed"));
        // With one record the move ends where it began, so the box shows the stored "typed" again
        // instead of "R0".
        QCOMPARE(reference(),
                 shown == start ? QStringLiteral("typed") : QStringLiteral("R%1").arg(shown));
        // The box counts from 1: index 9 of ten reads "10 of 10".
        QCOMPARE(box(), QStringLiteral("%1 of %2").arg(shown + 1).arg(count));
        // First is disabled on index 0 and Last on count - 1, so a single record disables both.
        // Previous and next stay enabled at the ends because they wrap.
        QCOMPARE(form->DMBX1(0)->Disabled(), shown == 0);
        QCOMPARE(form->DMBX1(6)->Disabled(), shown == count - 1);
        for (int i : {1, 2, 3, 4, 5, 7, 8})
            QVERIFY2(!form->DMBX1(i)->Disabled(), qPrintable(QString::number(i)));
    }

    void disabled_ends_still_answer_their_keys()
    {
        open(10);
        QVERIFY(form->DMBX1(0)->Disabled());
        type_into(form->Text1(0), QStringLiteral("kept"));
        click(0); // a disabled button raises nothing
        // Typing alone does not reach the record, so "R0" here shows that the click ran no action
        // at all.
        QCOMPARE(G_Records[0].Fields[0], QStringLiteral("R0"));
        // Ctrl+Down goes to the first record. Already there, it moves nowhere but still stores
        // what was typed, which the disabled button did not do.
        QTest::keyClick(form->Text1(0), Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(G_Cur_Rec, 0);
        QCOMPARE(G_Records[0].Fields[0], QStringLiteral("kept"));
        show(9);
        // Ctrl+Up goes to the last record and stays on 9. Ctrl+Right then wraps from 9 to 0, and
        // Ctrl+Left from 0 back to 9.
        QTest::keyClick(form->Text1(0), Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(G_Cur_Rec, 9);
        QTest::keyClick(form->Text1(0), Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(G_Cur_Rec, 0);
        QTest::keyClick(form->Text1(0), Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(G_Cur_Rec, 9);
    }

    void new_then_quit_writes_the_new_record_last_data()
    {
        QTest::addColumn<int>("count");
        QTest::addRow("one") << 1;
        QTest::addRow("ten") << 10;
    }
    void new_then_quit_writes_the_new_record_last()
    {
        QFETCH(int, count);
        open(count);
        form->show();
        click(2);
        // G_Rec_Last is the index of the last record, not a count: with ten records it was 9, and
        // the new record takes index 10.
        QCOMPARE(G_Rec_Last, count);
        QCOMPARE(G_Cur_Rec, count);
        // One argument fills both places, giving "11 of 11" for a start of ten.
        QCOMPARE(box(), QStringLiteral("%1 of %1").arg(count + 1));
        QCOMPARE(G_Records[count].Live(), qint16(-1));
        QCOMPARE(reference(), QString());
        QCOMPARE(form->focusWidget(), form->Text1(0));
        QCOMPARE(G_Records[count].Fields[3],
                 QStringLiteral("None")); // the catalogue list's default
        // Quit writes the file without asking, as the empty list of questions at the end confirms.
        // The form may be hidden or already destroyed afterwards, and both count as closed.
        click(8);
        QVERIFY(!form || !form->isVisible());
        const QList<Item_Rec> saved = file_records();
        QCOMPARE(saved.size(), count + 1);
        QCOMPARE(saved.last().Fields[0], QString());
        QCOMPARE(saved.last().Fields[7], QStringLiteral("None"));
        QCOMPARE(saved.first().Fields[0], QStringLiteral("R0"));
        QVERIFY(Msg_Script::Asked_List().isEmpty());
    }

    void delete_then_un_delete()
    {
        open(10);
        show(3);
        // Answers are queued before the click, because the question is asked and answered while
        // the click is still being handled. "1" is yes, "3" no, and "4" acknowledges a plain
        // message.
        Msg_Script::Queue({QStringLiteral("1")});
        click(4);
        QCOMPARE(box(), QStringLiteral("Deleted"));
        QCOMPARE(form->DMBX1(4)->Text(), QStringLiteral("Un &Delete"));
        // A deleted record keeps its place in the array with Live at 0, which is how the second
        // click can bring it back as "4 of 10".
        QCOMPARE(G_Records[3].Live(), qint16(0));
        Msg_Script::Queue({QStringLiteral("1")});
        click(4);
        QCOMPARE(box(), QStringLiteral("4 of 10"));
        QCOMPARE(form->DMBX1(4)->Text(), QStringLiteral("&Delete"));
        QCOMPARE(Asked_Texts(), (QStringList{"Are you certain you wish to delete this record ?",
                                             "Un Delete, Record ?"}));
        // No on a live record changes nothing.
        Msg_Script::Queue({QStringLiteral("3")});
        click(4);
        QCOMPARE(G_Records[3].Live(), qint16(-1));
    }

    void save_all_writes_the_file_it_loaded_data()
    {
        QTest::addColumn<QString>("on_disk");
        QTest::addRow("as the kind names it") << "Stamps.zel";
        QTest::addRow("another case") << "stamps.ZEL";
    }
    void save_all_writes_the_file_it_loaded()
    {
        QFETCH(QString, on_disk);
        // Written here and not through open(), which would use the name "Stamps.zel" whatever the
        // data row says.
        Write_Records(G_Data_Dir + on_disk, stamps(10));
        form = Show_Collection_Form(QStringLiteral("S"));
        show(2);
        Msg_Script::Queue({QStringLiteral("1")});
        click(4); // deleted: gone after the save
        show(5);
        type_into(form->Text1(0), QStringLiteral("edited"));
        click(2); // a new record at the end
        Msg_Script::Queue({QStringLiteral("4")});
        click(3);
        // One file under its old spelling: a save to the kind's own name would leave a second file
        // where the file system tells case apart.
        QCOMPARE(QDir(G_Data_Dir).entryList(QDir::Files), QStringList{on_disk});
        const QList<Item_Rec> saved = file_records(on_disk);
        // Ten loaded, one deleted and one added leave ten. The deletion at index 2 closes the gap,
        // so R3 moves from 3 to 2, the edited record from 5 to 4 and the new one from 10 to 9.
        QCOMPARE(saved.size(), 10);
        QCOMPARE(saved[2].Fields[0], QStringLiteral("R3"));
        QCOMPARE(saved[4].Fields[0], QStringLiteral("edited"));
        QCOMPARE(saved[9].Fields[0], QString());
        // Indexes shift when deleted records drop out, so the form starts again from the first
        // record after a save.
        QCOMPARE(G_Cur_Rec, 0);
        QCOMPARE(G_Rec_Last, 9);
        QCOMPARE(reference(), QStringLiteral("R0"));
        QCOMPARE(Asked_Texts().last(), QStringLiteral("All Records Saved"));
    }

    void save_all_with_every_record_deleted_leaves_a_blank_record()
    {
        open(1);
        // The three answers in order: yes to the deletion, no to the offer to undelete, and the
        // acknowledgement of the save.
        Msg_Script::Queue({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")});
        click(4);
        click(3);
        QCOMPARE(Asked_Texts(), (QStringList{"Are you certain you wish to delete this record ?",
                                             "Undelete Record ?", "All Records Saved"}));
        // The collection never becomes empty: a live blank record takes index 0, both in memory
        // and in the file, so the form still has something to show.
        QCOMPARE(G_Rec_Last, 0);
        QCOMPARE(box(), QStringLiteral("1 of 1"));
        const QList<Item_Rec> saved = file_records();
        QCOMPARE(saved.size(), 1);
        QVERIFY(saved[0].Is_Live());
        QVERIFY(std::find(saved[0].Fields.begin(), saved[0].Fields.end(),
                          QStringLiteral("Blank Record")) != saved[0].Fields.end());
        // The form goes on as usual.
        click(2);
        QCOMPARE(box(), QStringLiteral("2 of 2"));
    }

    void find_answers_a_row_minus_one_and_esc_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("shown");
        QTest::addRow("click on a row") << "row" << 7;
        QTest::addRow("letter then Enter") << "type" << 6;
        QTest::addRow("click below the rows") << "below" << 0;
        QTest::addRow("Esc") << "esc" << 4;
    }
    // The four ways to leave the picker, starting from record 4. Row 7 and the letter search go to
    // the chosen record, a click below the rows goes to record 0, and Esc stays on 4.
    void find_answers_a_row_minus_one_and_esc()
    {
        QFETCH(QString, how);
        QFETCH(int, shown);
        open(10);
        show(4);
        G_Records[6].Fields[4] = QStringLiteral("xyz"); // the only "x" in column 1
        // The picker lists deleted records as well, so row 7 is still index 7 and the position box
        // then reads "Deleted".
        G_Records[7].Live() = 0;                        // listed too
        form->Get_Record(4);
        bool seen = false;
        Modal_Driver driver;
        on_picker(
            driver,
            [how](Grid *g) {
                if (how == "row") {
                    // Row 7 in view (all ten fit).
                    QTest::mouseClick(g->Picture1(), Qt::LeftButton, {},
                                      QPoint(40, view_row_y(g, 7)));
                } else if (how == "type") {
                    QTest::keyClick(g, Qt::Key_X);
                    QTest::keyClick(g, Qt::Key_Return);
                } else if (how == "below") {
                    QTest::mouseClick(g->Picture1(), Qt::LeftButton, {},
                                      QPoint(40, view_row_y(g, 12)));
                } else {
                    QTest::keyClick(g, Qt::Key_Escape);
                }
            },
            &seen);
        // The picker is modal, so this click returns only after it has closed; the handler has to
        // be in place before.
        click(7);
        QVERIFY(seen);
        QCOMPARE(G_Cur_Rec, shown);
        QCOMPARE(box(), shown == 7 ? QStringLiteral("Deleted")
                                   : QStringLiteral("%1 of 10").arg(shown + 1));

        // The hand-over: the whole collection in array order, keys 0..9.
        QCOMPARE(G_Table.Rows(), 10);
        // The table has ten rows, but G_Rows and G_Sel_Last hold the last index, 9.
        QCOMPARE(G_Rows, 9.0);
        QCOMPARE(G_Sel_Last, 9);
        // Columns 1 to 5 take Fields 4, 7, 10, 11 and 9 of the record, and column 6 its array
        // index as text, by which a chosen row leads back to its record.
        QCOMPARE(G_Table(6, 1), QStringLiteral("xyz"));
        QCOMPARE(G_Table(3, 2), QStringLiteral("C3"));
        QCOMPARE(G_Table(3, 3), QStringLiteral("V3"));
        QCOMPARE(G_Table(3, 4), QStringLiteral("04-Jan-1990"));
        QCOMPARE(G_Table(3, 5), QStringLiteral("Type3"));
        QCOMPARE(G_Table(9, 6), QStringLiteral("9"));
        QCOMPARE(G_Col_Head[1], QStringLiteral("Cat No"));
        QCOMPARE(G_Col_Head[5], QStringLiteral("Type"));
        QCOMPARE(G_Col_X[3], 5000.0);
        QCOMPARE(G_Col_X[6], 0.0);
    }

    // With a single record there is nothing to pick, yet Find still stores the typed text and
    // fills the table with one row. The handler rejects a picker should one appear, so a failure
    // ends in `seen` and not in a test that hangs.
    void find_in_a_collection_of_one_opens_no_picker()
    {
        open(1);
        type_into(form->Text1(0), QStringLiteral("stored"));
        bool seen = false;
        Modal_Driver driver;
        on_picker(
            driver, [](Grid *g) { g->reject(); }, &seen);
        click(7);
        // Gives a picker opened through a posted event its chance to come up before `seen` is
        // checked.
        QCoreApplication::processEvents();
        QVERIFY(!seen);
        QCOMPARE(G_Records[0].Fields[0], QStringLiteral("stored"));
        QCOMPARE(G_Table.Rows(), 1);
    }

    // One long run over a single form, so the order matters: the record deleted before Ctrl+S is
    // dropped by that save, and the counts after it build on the nine that remain.
    void keys_reach_their_actions()
    {
        QList<int> help;
        G_Handovers.help = ([&](QWidget *) { help << G_Help_Topic; });
        G_Handovers.keys = ([&](QWidget *) { help << G_Keys_Page; });
        QStringList opened;
        G_Handovers.details.insert(QStringLiteral("Comment"), [&](QWidget *) {
            opened << "Comment " + G_Kind + " " + G_Records[G_Cur_Rec].Fields[0];
        });
        G_Handovers.accounts = [&](QWidget *) {
            opened << "Account " + G_Records[G_Cur_Rec].Fields[0];
        };
        open(10);
        form->show();
        QVERIFY(!form->MBX1(10)->Disabled());
        QVERIFY(!form->MBX2()->Disabled());
        QWidget *ref = form->Text1(0);
        // Keys go to the reference box whichever widget has the focus, so an unwanted letter would
        // show up in its text.
        auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QTest::keyClick(ref, k, m);
        };

        show(2);
        type_into(ref, QStringLiteral("A2"));
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(opened, (QStringList{"Comment S A2", "Account A2"}));
        QCOMPARE(reference(), QStringLiteral("A2")); // no keystroke reached the box

        key(Qt::Key_F1);
        key(Qt::Key_F4);
        key(Qt::Key_F1, Qt::ShiftModifier); // nothing here
        QCOMPARE(help, (QList<int>{30, 50}));

        // F5 marks and unmarks, keeping what was typed; F6 clears every mark.
        type_into(ref, QStringLiteral("typed"));
        key(Qt::Key_F5);
        QCOMPARE(box(), QStringLiteral("3 of 10  (Show)"));
        QCOMPARE(reference(), QStringLiteral("typed"));
        key(Qt::Key_F5);
        QCOMPARE(box(), QStringLiteral("3 of 10"));
        // Tells "is it -1" from "is it non-zero": 5 counts as unmarked, so F5 turns it into -1 and
        // not into 0.
        G_Records[2].Show_Mark() = 5; // neither -1 nor 0 marks
        key(Qt::Key_F5);
        QCOMPARE(G_Records[2].Show_Mark(), qint16(-1));
        // A mark on a deleted record that is not on show: F6 has to clear it too, not just the
        // current one.
        G_Records[8].Show_Mark() = -1;
        G_Records[8].Live() = 0;
        key(Qt::Key_F6);
        for (const Item_Rec &r : std::as_const(G_Records))
            QCOMPARE(r.Flags[2], qint16(0));
        QCOMPARE(box(), QStringLiteral("3 of 10"));

        // Ctrl+S in a box saves and types nothing; Ctrl+Shift+S is left alone.
        Msg_Script::Queue({QStringLiteral("4")});
        key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Asked_Texts(), QStringList{"All Records Saved"});
        // The record deleted above is not written.
        const QList<Item_Rec> saved = file_records();
        QCOMPARE(saved.size(), 9);
        for (const Item_Rec &r : saved)
            QVERIFY(r.Fields[0] != QStringLiteral("R8"));
        // The count of messages stays at one, so this combination started no second save.
        key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Asked_Texts().size(), 1);

        key(Qt::Key_N, Qt::ControlModifier);
        // The save left nine records with last index 8; the new one becomes 9.
        QCOMPARE(G_Rec_Last, 9);
        Msg_Script::Queue({QStringLiteral("1")});
        key(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(box(), QStringLiteral("Deleted"));
        bool seen = false;
        Modal_Driver driver;
        on_picker(
            driver, [](Grid *g) { QTest::keyClick(g, Qt::Key_Escape); }, &seen);
        key(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(seen);

        // Up and Down move between fields, also out of a several-line box.
        QWidget *design = form->Text1(9);
        design->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(design, Qt::Key_Down);
        // The focus may change only once events are processed, so the check is repeated until it
        // holds or times out.
        QTRY_VERIFY(form->focusWidget() != design);
        QWidget *next = form->focusWidget();
        QVERIFY(next);
        QTest::keyClick(next, Qt::Key_Up);
        QTRY_COMPARE(form->focusWidget(), design);
        QCOMPARE(form->Text1_Text(9), QString());

        key(Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!form || !form->isVisible());
        // Nine again: the record added with Ctrl+N was deleted with Ctrl+D, and Quit leaves it
        // out.
        QCOMPARE(file_records().size(), 9); // the new record was deleted again
    }

    // Every collection form: with the cursor in any of its text boxes,
    // Alt+letter and Alt+Shift+letter type nothing (a caption's underlined
    // letter is no text), while Ctrl+A still opens the details.
    void alt_letters_never_type_into_a_box_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"S", "C", "N", "R", "MY", "B", "E", "K", "A", "M", "P", "V"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void alt_letters_never_type_into_a_box()
    {
        QFETCH(QString, kind);
        QStringList details;
        // Forms differ in which details name they use, so both are caught; the kind noted tells
        // which form asked.
        for (const char *name : {"Comment", "Comment2"})
            G_Handovers.details.insert(QLatin1String(name), [&](QWidget *) { details << G_Kind; });
        int accounts = 0;
        G_Handovers.accounts = [&](QWidget *) { ++accounts; };
        Msg_Script::Queue({});
        // init() makes the picture folder for "S" alone.
        QDir().mkpath(G_Pic_Dir + kind);
        form = Show_Collection_Form(kind);
        QVERIFY(form);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        const QList<QWidget *> boxes = Writable_Boxes(form);
        // A floor on the number of boxes, so that the loop below cannot pass by finding nothing to
        // test.
        QVERIFY2(boxes.size() >= 5, qPrintable(QString::number(boxes.size())));
        for (QWidget *box : std::as_const(boxes)) {
            box->setFocus(Qt::MouseFocusReason);
            const QString before = Box_Text(box);
            // Qt's key codes for A to Z are consecutive, so the loop covers 26 letters, each with
            // Alt and with Alt+Shift.
            for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key) {
                QTest::keyClick(box, Qt::Key(key), Qt::AltModifier);
                QTest::keyClick(box, Qt::Key(key), Qt::AltModifier | Qt::ShiftModifier);
            }
            QVERIFY2(Box_Text(box) == before, qPrintable(box->objectName() + ": " + Box_Text(box)));
        }
        // Ctrl keeps its actions (the photo album has no details form); the
        // keys reach the boxes at all.
        QWidget *box = boxes.first();
        const QString before = Box_Text(box);
        QTest::keyClick(box, Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(accounts, 1);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(details, kind == "P" ? QStringList() : QStringList{kind});
        QCOMPARE(Box_Text(box), before);
        // The control case: a plain digit does change the text, so the unchanged boxes above are
        // not due to keys getting lost.
        QTest::keyClick(box, Qt::Key_7);
        QVERIFY(Box_Text(box) != before);
        Msg_Script::Reset();
    }

    // Registers no handlers of its own, so the two buttons are enabled with just the wiring done
    // in init().
    void details_and_accounts_are_wired()
    {
        open(10);
        QVERIFY(!form->MBX1(10)->Disabled());
        QVERIFY(!form->MBX2()->Disabled());
    }

    // Enter in a list, or its tag handed on, opens the editor of that list's
    // file; a code beyond the kind's lists opens nothing.
    void list_tags_open_their_editor()
    {
        open(1);
        // 303 is the "Type" list, Combo2; 307 the last list, Combo7.
        QCOMPARE(form->Combo(2)->MyTag(), QStringLiteral("303"));
        QStringList opened;
        // Closes each editor that comes up, noting the file it worked on.
        Modal_Driver driver;
        // Answers each editor that opens, not just the next one. Quitting it lets the key press
        // that opened it return; the file name is noted while the editor is still up.
        driver.Otherwise<DefGrad>([&](DefGrad &ed) {
            if (QApplication::activeModalWidget() != &ed)
                return;
            opened << G_List_File;
            ed.Quit();
        });
        form->show();
        form->Combo(2)->setFocus();
        QTest::keyClick(form->Combo(2), Qt::Key_Return);
        // Called with the tag's number directly, which is the route for a tag handed on without a
        // key press in the list.
        form->Form_KeyDown(307, 0);
        form->Form_KeyDown(308, 0); // an editor here would be noted
        QCOMPARE(opened, (QStringList{form->Pick_List_File(2), form->Pick_List_File(7)}));
    }

    // The arrows keep their symbol-font captions, which the buttons draw as
    // arrows, and are named for screen readers.
    void arrows_are_drawn_captions()
    {
        open(1);
        // The three arrays run in step: position 2 is caption "4", name "Next" and button 5. The
        // captions are plain digits as text, so recognising an arrow takes the font name as well.
        const char *captions[] = {"33", "3", "4", "44"};
        const char *names[] = {"First", "Previous", "Next", "Last"};
        const int arrows[] = {0, 1, 5, 6};
        for (int i = 0; i < 4; ++i) {
            const ZelButton *b = form->DMBX1(arrows[i]);
            QCOMPARE(b->Text(), QString(captions[i]));
            QVERIFY(Is_Arrow_Glyph(b->FontName(), b->Text()));
            QCOMPARE(b->accessibleName(), QString(names[i]));
        }
    }

    // The record arrows stand out from every face (the crimson face too,
    // where the red arrow would be lost) and carry no offset shadow that would
    // stand beside them as a bar: their ink is the triangle itself, on the
    // design screen and a wide one.
    void arrows_stand_out_on_every_face_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        for (const QSize screen : {QSize(1280, 960), QSize(1920, 1080)})
            for (const int style : {23, 15, 1, 13, 4}) // crimson, burgundy, silver, black, cream
                QTest::addRow("style %d %dx%d", style, screen.width(), screen.height())
                    << style << screen.width() << screen.height();
    }
    // Finds the arrow's own pixels by comparing the button with and without its caption, then
    // checks their amount, their bounds and how far they stand off from the face. Measuring
    // against the bare face makes the same test fit plain and shaded faces.
    void arrows_stand_out_on_every_face()
    {
        QFETCH(int, style);
        QFETCH(int, width);
        QFETCH(int, height);
        // Screen factors and button style are set before open(), so the form is built with them.
        QVERIFY(Set_Screen_Factors(width, height, 1.0));
        G_Button_Style = style;
        open(10);
        show(5); // every arrow enabled
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        // Relative luminance as WCAG defines it: each channel is made linear, then weighted. White
        // gives 1 and black 0, and pure red about 0.21.
        const auto luminance = [](const QColor &c) {
            const auto ch = [](double v) {
                v /= 255;
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * ch(c.red()) + 0.7152 * ch(c.green()) + 0.0722 * ch(c.blue());
        };
        QRect row;
        for (const int index : {0, 1, 5, 6}) {
            ZelButton *b = form->DMBX1(index);
            QVERIFY(!b->Disabled());
            row |= Rect_In(form, b);
            const QImage img = b->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // Caption_Rect is in twips while the grabbed image is in pixels, hence the division on
            // each side. The path's bounds are rounded outwards to whole pixels.
            const QRectF caption = b->Caption_Rect();
            const QRect shape = Arrow_Glyph_Path(b->Text(), b->Font(),
                                                 QRectF(caption.left() / k_twips_per_pixel,
                                                        caption.top() / k_twips_per_pixel,
                                                        caption.width() / k_twips_per_pixel,
                                                        caption.height() / k_twips_per_pixel))
                                    .boundingRect()
                                    .toAlignedRect();
            // The arrow's ink: what differs from the same face without it.
            const QString caption_text = b->Text();
            // An empty caption leaves the bare face for comparison. The text is put back at once,
            // because the button is grabbed again for the saved picture.
            b->Set_Text(QString());
            const QImage bare = b->grab().toImage().convertToFormat(QImage::Format_RGB32);
            b->Set_Text(caption_text);
            Ink ink;
            double la = 0, lf = 0, dr = 0, dg = 0, db = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (Unlike(img.pixel(x, y), bare.pixel(x, y), 90)) {
                        ++ink.count;
                        ink.bounds |= QRect(x, y, 1, 1);
                        const QColor on = img.pixelColor(x, y), under = bare.pixelColor(x, y);
                        // Sums over the ink pixels, divided by their count below. The colour
                        // differences keep their sign, so scattered deviations cancel and a steady
                        // shift remains.
                        la += luminance(on);
                        lf += luminance(under);
                        dr += on.red() - under.red();
                        dg += on.green() - under.green();
                        db += on.blue() - under.blue();
                    }
            // A triangle fills about half of its bounding box, so a quarter leaves room for soft
            // edges: a 12 by 16 shape needs 48 pixels. Failing here also ends the test before the
            // divisions by the count.
            QVERIFY2(ink.count >= shape.width() * shape.height() / 4,
                     qPrintable(b->accessibleName()));
            // One pixel of slack on each side for smoothed edges; a shadow set further off would
            // widen the bounds and fail.
            QVERIFY2(shape.adjusted(-1, -1, 1, 1).contains(ink.bounds),
                     qPrintable(b->accessibleName() + " has ink beside its arrow"));
            // Clearly apart from the face in colour or in brightness.
            const double apart = std::hypot(dr, dg, db) / ink.count;
            la /= ink.count;
            lf /= ink.count;
            // The lighter of the two goes on top, so the ratio is at least 1 whether arrow or face
            // is brighter. Luminances of 0.5 and 0.1 give 0.55 / 0.15, about 3.7, and pass; 0.5
            // and 0.15 give 2.75 and then need the colour distance.
            const double contrast = (std::max(la, lf) + 0.05) / (std::min(la, lf) + 0.05);
            QVERIFY2(apart >= 150 || contrast >= 3,
                     qPrintable(QStringLiteral("%1 is lost on its face (%2 apart, contrast %3)")
                                    .arg(b->accessibleName())
                                    .arg(apart)
                                    .arg(contrast)));
            if (style == 23) // the red arrow is not kept on the red face
                QVERIFY(Pixels_Near(img, shape, QColor(255, 0, 0), 60) == 0);
        }
        // Widens the area to the whole row of nine buttons for the picture, which is saved for the
        // crimson style at each screen size.
        for (int index = 0; index <= 8; ++index)
            row |= Rect_In(form, form->DMBX1(index));
        if (style == 23)
            QVERIFY(form->grab(row).save(
                Test_Env::renderings_dir() +
                QStringLiteral("/record_buttons_%1x%2.png").arg(width).arg(height)));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
TAVRO_TEST_MAIN(Tst_Record_Buttons)
#include "tst_record_buttons.moc"
