// The ceramics and carnival-glass details form: marks, reference books with
// their shared list, the three rich-text members, and Up and Down.

#include "rendering_checks.h"
#include "test_env.h"

#include "controls/zel_button.h"
#include "controls/zel_combo.h"
#include "controls/zel_label.h"
#include "details/comment2.h"
#include "dressing/messages.h"
#include "dressing/res.h"
#include "platform/rich_text_box.h"
#include "store/pick_list_file.h"
#include "store/state/details_state.h"
#include "store/state/handovers.h"
#include "store/state/menu_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>

namespace {

// Each closed book list stands in a box: a dark line all round it, on the
// white of the references.
void books_boxed(Comment2 &form, const QImage &shot)
{
    // A pixel counts as part of the line when its grey value is below 90 of 255, so a softened
    // black edge still counts while the white of the references does not.
    const auto dark = [](QRgb p) { return qGray(p) < 90; };
    for (int b = 1; b <= 3; ++b) {
        const QRect list = Rect_In(&form, form.C(b));
        // The box reaches 3 pixels past the list at left and right and 2 pixels above and below: a
        // list of 100 by 20 gives a box of 106 by 24.
        const QRect box = list.adjusted(-3, -2, 3, 2);
        const QString name = QStringLiteral("Book %1").arg(b);
        // The top and bottom strips are two rows high and lie wholly outside the list.
        // QRect::bottom() is the last row inside the rectangle, so bottom() - 1 with a height of 2
        // covers the last two rows. Dark pixels are counted over both rows and must reach three
        // quarters of the width.
        for (const QRect &side : {QRect(box.left(), box.top(), box.width(), 2),
                                  QRect(box.left(), box.bottom() - 1, box.width(), 2)})
            QVERIFY2(Find_Ink(shot, side, dark).count >= box.width() * 3 / 4, qPrintable(name));
        // The side strips are 3 pixels wide and run over the list's own height, so the corners,
        // already covered by the top and bottom strips, do not count towards them.
        for (const QRect &side : {QRect(box.left(), list.top(), 3, list.height()),
                                  QRect(box.right() - 2, list.top(), 3, list.height())})
            QVERIFY2(Find_Ink(shot, side, dark).count >= list.height() * 3 / 4, qPrintable(name));
    }
}

} // namespace

// The form and the tests meet in global state: a test fills G_Records with record(), builds a
// Comment2 on the collection widget, works it through its handlers or real key and mouse events,
// and then reads the boxes or the record fields.
class Tst_Comment2 : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Plain widgets take the places of the collection form and the main menu. They are shown in
    // init() because the form hides both while it is open and brings them back when it closes,
    // which a test can see only on visible windows.
    std::unique_ptr<QWidget> collection;
    std::unique_ptr<QWidget> menu;

    // Leaves one current record whose field f holds "v" and its own number, so a box that shows
    // the wrong field gives itself away: "v15" where "v14" is due points to field 15.
    void record(const QString &kind)
    {
        G_Kind = kind;
        G_Records.resize(1);
        for (int f = 0; f < 51; ++f)
            G_Records[0].Fields[size_t(f)] = QStringLiteral("v%1").arg(f);
        G_Cur_Rec = 0;
    }

private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // the globals, queued answers or list files of the one before.
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // The closing slash is needed because file names are appended directly, as in G_Data_Dir +
        // "KBook.zel".
        G_Data_Dir = dir->path() + "/";
        collection = std::make_unique<QWidget>();
        menu = std::make_unique<QWidget>();
        collection->show();
        menu->show();
        G_Main_Menu = menu.get();
    }

    // The global pointer is cleared before the widget it points to is destroyed. The forms
    // themselves live on the stack of the tests and are gone by now, so destroying their parent
    // here does not delete them a second time.
    void cleanup()
    {
        G_Main_Menu = nullptr;
        collection.reset();
        menu.reset();
    }

    void shows_and_stores_its_members()
    {
        record("K");
        // A text left as it was keeps its stored RTF to the byte, what the
        // box cannot show too; the plain texts go back as RTF.
        const QString memo = "{\\rtf1\\ansi{\\*\\revtbl {Unknown;}}v13\\par}";
        // The revtbl group is the part that a load and save through the box would lose. The
        // comparison after the block therefore fails if the form writes back its own RTF for an
        // unchanged text.
        G_Records[0].Fields[13] = memo;
        {
            Comment2 form(collection.get());
            QCOMPARE(form.Book_File(), G_Data_Dir + "KBook.zel");
            QCOMPARE(form.Kind_Heading(), QString("The Carnival Glass Vantrel's"));
            // Pairs each line box with its record field. The numbers in the names do not follow
            // the fields: T7 to T9 hold fields 14 to 16, while T1 to T6 hold 34 to 39.
            const QList<QPair<QString, int>> slots_of = {
                {"Text1", 0}, {"T7", 14}, {"T8", 15}, {"T9", 16}, {"T1", 34},
                {"T2", 35},   {"T3", 36}, {"T4", 37}, {"T5", 38}, {"T6", 39}};
            for (const auto &[name, slot] : slots_of) {
                QCOMPARE(form.Line(name)->text(), QString("v%1").arg(slot));
                form.Line(name)->setText(name + " typed");
            }
            QCOMPARE(form.C(2)->Text(), QString("v32"));
            QCOMPARE(form.RT(1)->toPlainText(), QString("v11"));
            QCOMPARE(form.RT(3)->toPlainText(), QString("v42"));
            // The tab index, the text box and the return code are three separate numbers: tab 2
            // shows RT(1) and sets code 4, while tab 1, used for the memo in other tests, shows
            // RT(2) and sets code 5.
            form.MBX3_MouseUp(2); // Condition
            QVERIFY(!form.RT(1)->isHidden());
            QCOMPARE(G_Edit_Source, 4);
            QCOMPARE(G_Edit_Title, QString("The Carnival Glass Vantrel's Condition"));
            QDir().mkpath(Test_Env::renderings_dir());
            const QImage shot = form.grab().toImage();
            QVERIFY(shot.save(Test_Env::renderings_dir() + "/comment2_carnival.png"));
            books_boxed(form, shot);
            // The second argument is the modifier mask, 2 for Ctrl. The key is reported as
            // handled, and the typed texts must be in the record as soon as the call returns,
            // before the form is destroyed.
            QVERIFY(form.Key_Down(Qt::Key_Q, 2));
            for (const auto &[name, slot] : slots_of)
                QCOMPARE(G_Records[0].Fields[size_t(slot)], name + " typed");
        }
        // Fields 11 and 42 started as the plain texts "v11" and "v42", so the RTF opening shows
        // that they went through their boxes and were stored.
        for (int slot : {11, 13, 42})
            QVERIFY(G_Records[0].Fields[size_t(slot)].startsWith("{\\rtf"));
        QCOMPARE(G_Records[0].Fields[13], memo);
        // Field 12 lies between two rich-text fields, so a store that is off by one field would
        // show here.
        QCOMPARE(G_Records[0].Fields[12], QString("v12"));
    }

    void book_lists_boxed_on_two_screens_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("ceramics 1280x960") << "E" << 1280 << 960;
        QTest::newRow("ceramics 1920x1080") << "E" << 1920 << 1080;
        QTest::newRow("carnival glass 1920x1080") << "K" << 1920 << 1080;
    }
    void book_lists_boxed_on_two_screens()
    {
        QFETCH(QString, kind);
        QFETCH(int, width);
        QFETCH(int, height);
        // The screen factors are set before the form is built, so the form is laid out with them.
        QVERIFY(Set_Screen_Factors(width, height, 1.0));
        record(kind);
        Comment2 form(collection.get());
        books_boxed(form, form.grab().toImage());
        QVERIFY(form.Key_Down(Qt::Key_Q, 2));
    }

    // The field captions are black without a shadow (its colour white); the
    // book lists' black frames lie on the references' backdrop, all round
    // the lists.
    void captions_and_book_frames()
    {
        record("E");
        Comment2 form(collection.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Labels 0 and 11 are left out because they are the headings "Marks" and "Reference"; they
        // are checked for their captions alone.
        for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14}) {
            const ZelLabel *l = form.ZelLabel1(i);
            QVERIFY2(l, qPrintable(QString::number(i)));
            QCOMPARE(l->objectName(), QString("ZelLabel1(%1)").arg(i));
            QCOMPARE(l->ForeColor(), quint32(0));
            QCOMPARE(l->ShadowColor(), quint32(0xFFFFFF));
            QCOMPARE(l->ShadowType(), 0);
        }
        QCOMPARE(form.ZelLabel1(0)->Caption(), QString("Marks"));
        QCOMPARE(form.ZelLabel1(11)->Caption(), QString("Reference"));
        QCOMPARE(form.ZelLabel1(5)->Caption(), QString("Book 1:"));
        QCOMPARE(form.ZelLabel1(14)->Caption(), QString("Plate:"));

        const QImage shot = form.grab().toImage();
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/comment2_book_frames.png"));
        // The frames count from 0 and the lists from 1, so Shape1(0) belongs to C(1) and Shape1(2)
        // to C(3).
        for (int b = 0; b < 3; ++b) {
            // Each of the four edges shows black on the backdrop.
            const QRect r = Rect_In(&form, form.Shape1(b));
            const QRect list = Rect_In(&form, form.C(b + 1));
            // The frame must leave at least one pixel round the list. Without that gap, the edges
            // measured below could be covered by the list itself.
            QVERIFY(r.contains(list.adjusted(-1, -1, 1, 1)));
            const QRect edges[4] = {{r.left(), r.top(), r.width(), 1},
                                    {r.left(), r.bottom(), r.width(), 1},
                                    {r.left(), r.top(), 1, r.height()},
                                    {r.right(), r.top(), 1, r.height()}};
            // The longer side of a strip is its length, whichever way it runs. An edge of 200 by 1
            // pixels needs more than 180 pixels within 40 of black.
            for (const QRect &edge : edges)
                QVERIFY(Pixels_Near(shot, edge, Qt::black, 40) >
                        qMax(edge.width(), edge.height()) * 9 / 10);
        }
    }

    void enter_in_a_book_list_edits_the_shared_list()
    {
        record("E");
        QStringList seen;
        // The fake editor notes field 14 at the moment it is called. Finding "crown mark" there
        // proves that the form stored its boxes in the record before handing over, not just when
        // it closes.
        G_Handovers.pick_list_editor = [&](QWidget *, const QString &path, const QString &heading,
                                           const QString &word) {
            seen << path << heading << word << G_Records[0].Fields[14];
            QVERIFY(Write_Pick_List(path, {"Godden", "Miller"}));
        };
        Comment2 form(collection.get());
        form.Line("T7")->setText("crown mark");
        form.Form_KeyDown(301, 0); // what C2 hands on for Enter
        QCOMPARE(seen, (QStringList{G_Data_Dir + "CerBook.zel", "Currently Defined References",
                                    "Reference", "crown mark"}));
        QCOMPARE(form.Line("T7")->text(), QString("crown mark"));
        QCOMPARE(G_Records[0].Fields[14], QString("crown mark"));
        // The editor wrote two words to the shared file, and all three lists must have read it
        // again.
        for (int b = 1; b <= 3; ++b)
            QCOMPARE(form.C(b)->ListItems(), 2);
        QCOMPARE(form.C(3)->Text(), QString("v33")); // the stored book, as stored
    }

    // The books button pressed and released with the mouse opens the list
    // editor once, and the lists read the list it wrote.
    void a_click_on_the_books_button_edits_the_list_once()
    {
        record("K");
        int edits = 0;
        G_Handovers.pick_list_editor = [&](QWidget *, const QString &path, const QString &,
                                           const QString &) {
            ++edits;
            QVERIFY(Write_Pick_List(path, {"Hartung", "Marion", "Presznick"}));
        };
        Comment2 form(collection.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *button = form.findChild<QLabel *>("Image3");
        QVERIFY(button);
        // Press and release are sent separately, as a real click does, so a button that acted on
        // both events would count two edits.
        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
        QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(edits, 1);
        for (int b = 1; b <= 3; ++b)
            QCOMPARE(form.C(b)->ListItems(), 3);
        form.MBX2_MouseUp();
    }

    void up_and_down_walk_the_fields()
    {
        record("E");
        Comment2 form(collection.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.MBX3_MouseUp(1); // Memo
        // The path goes through the marks first and then book by book, each list followed by its
        // two boxes: C1, T1, T4, then C2, T2, T5, then C3, T3, T6. RT2 ends it because the memo
        // tab is the one on show.
        const QStringList order = {"T7", "T8", "T9", "Text1", "C1", "T1", "T4",
                                   "C2", "T2", "T5", "C3",    "T3", "T6", "RT2"};
        form.Control("T7")->setFocus();
        QCOMPARE(QApplication::focusWidget(), form.Control("T7"));
        for (int i = 1; i < order.size(); ++i) {
            // The key goes to whichever widget has the focus, so every step starts from where the
            // one before really ended.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
        }
        // Three lines, the caret on the last: Up leaves the box, not the line.
        form.RT(2)->setText("one\ntwo\nthree");
        QTextCursor end = form.RT(2)->textCursor();
        end.movePosition(QTextCursor::End);
        form.RT(2)->setTextCursor(end);
        const int caret = end.position();
        // The last entry, RT2, has the focus already, so the way back begins at index 12, T6, and
        // ends at T7.
        for (int i = order.size() - 2; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
        }
        QCOMPARE(form.RT(2)->textCursor().position(), caret);
        form.MBX2_MouseUp();
    }

    void f12_edits_the_tab_on_show()
    {
        record("E");
        // Stands in for the editor: it builds RTF in a box of its own and gives it back through
        // the function registered under the code in G_Edit_Source, which the form must have set
        // when its tab was chosen.
        G_Handovers.editor = [&](QWidget *) {
            RichTextBox edited;
            edited.setText("new memo");
            G_Handovers.edit_returns[size_t(G_Edit_Source)](edited.TextRTF(), 0xFFFFFF);
        };
        {
            Comment2 form(collection.get());
            Msg_Script::Queue({"4"});
            // No tab has been chosen yet. F12 still counts as handled, but it ends in the message
            // instead of opening the editor.
            QVERIFY(form.Key_Down(Qt::Key_F12, 0));
            QCOMPARE(Msg_Script::Asked_List().value(0).text,
                     QString("Please select a field to edit"));
            QVERIFY(collection->isHidden());
            QVERIFY(menu->isHidden());
            form.MBX3_MouseUp(1);
            QCOMPARE(G_Edit_Title, QString("The Ceramics Vantrel's Memo"));
            QCOMPARE(G_Edit_Source, 5);
            QVERIFY(form.Key_Down(Qt::Key_F12, 0));
            QCOMPARE(form.RT(2)->toPlainText(), QString("new memo"));
            form.MBX2_MouseUp();
            QVERIFY(collection->isVisible());
            QVERIFY(menu->isVisible());
        }
        // The field holds RTF, so it is read through a second box to compare its plain text, after
        // the form has closed and been destroyed.
        RichTextBox stored;
        stored.setTextRTF(G_Records[0].Fields[13]);
        QCOMPARE(stored.toPlainText(), QString("new memo"));
    }
};

TAVRO_TEST_MAIN(Tst_Comment2)
#include "tst_comment2.moc"
