// The drop-down list: pick-list files, opening and closing, mouse and keys,
// the hosting form's hand-over and its stored design.

#include "rendering_checks.h"
#include "test_env.h"

#include "shell/collection_form.h"
#include "controls/zel_art.h"
#include "controls/zel_combo.h"
#include "controls/zel_slider.h"
#include "dressing/picture_stores.h"
#include "dressing/slider_skins.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace {

// A pick list with the cases the reader must keep apart: an empty line, a
// line of spaces, an entry with its own spaces, a tab-only line, a Windows-1252
// letter and a last line without a line end.
const QByteArray k_pick_list("None\r\n\r\n   \r\n  Mint \r\n\t\t\r\nCaf\xE9\r\nLast");

// A failed QVERIFY leaves only this helper: the test is marked as failed, but the caller goes on
// with its next line. The bytes are flushed when f closes at the end of the scope.
void write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A collection form as the shared routines see it: it records what the
// drop-down list hands over.
class Host_Form : public QWidget, public Collection_Form {
public:
    // Key code and shift of the calls received, in the order they came.
    QList<QPair<int, int>> keys;
    void Get_Record(int) override {}
    bool Save_Record(int) override { return true; }
    QWidget *Widget() override { return this; }
    QString Kind_Code() const override { return G_Kind; }
    void Set_Record_Button_Disabled(int, bool) override {}
    void Form_KeyDown(int key_code, int shift) override { keys << qMakePair(key_code, shift); }
};

} // namespace

// A form of another kind that offers Form_KeyDown by name only.
class Plain_Host : public QWidget {
    Q_OBJECT
public:
    QList<int> codes;
    // Q_INVOKABLE puts the method into the meta-object, so it can be found by name and called
    // without the Collection_Form interface.
    Q_INVOKABLE void Form_KeyDown(int key_code, int shift)
    {
        Q_UNUSED(shift);
        codes << key_code;
    }
};

// init() gives every test a new form with a new list on it, and cleanup() destroys both. The
// control measures in twips, taken here as 15 to the pixel, while QTest wants pixels, so the
// helpers divide by 15. Entries count from 1, and item 0 is the shown text. In the open list row 0
// is the text row, and row r below it shows entry Val() + r: with the slider at 5, a click on row
// 2 picks entry 7.
class Tst_Zel_Combo : public QObject {
    Q_OBJECT

    QString dir;
    Host_Form *form = nullptr;
    // A child of form that is destroyed with it, so the pointer holds only from init() to
    // cleanup().
    ZelCombo *combo = nullptr;

    // Gives the middle of a row in pixels, 20 in from the left edge. With a row height of 300
    // twips, row 3 comes to (900 + 150) / 15 = 70. The row height is asked for on every call, so
    // the point follows a change of font or height.
    QPoint row_point(int row) const
    {
        const int rh = combo->Row_Height();
        return QPoint(20, (row * rh + rh / 2) / 15);
    }
    QPoint arrow_point() const { return combo->Arrow_Rect().center().toPoint() / 15; }
    // Numbering starts at 1 on every call, and the entries are added to those already there:
    // fill(3) and then fill(7) leave ten entries, with "Item 1" to "Item 3" in the list twice.
    void fill(int n)
    {
        for (int i = 1; i <= n; ++i)
            combo->AddItem(QString("Item %1").arg(i));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The process number keeps two runs at the same time out of each other's files.
        dir = QDir::tempPath() + "/zelcombo-" + QString::number(QCoreApplication::applicationPid());
        QVERIFY(QDir().mkpath(dir));
        // The tests ask for this file as "scat.zel" and "SCat.zel", so the lookup has to ignore
        // case even on a file system that does not.
        write_file(dir + "/SCat.ZEL", k_pick_list);
        write_file(dir + "/plain.txt", "One\r\nTwo\r\n");
        // A folder with the right ending: its name is accepted, but it cannot be read as a file.
        QVERIFY(QDir().mkpath(dir + "/Folder.zel"));
    }
    void cleanupTestCase() { QDir(dir).removeRecursively(); }

    void init()
    {
        // Comes before the form and the list are built, so that both start from the reset globals.
        Reset_Globals();
        form = new Host_Form;
        form->resize(400, 400);
        combo = new ZelCombo(form);
        combo->setGeometry(20, 20, 200, 10);
        // The tag 301 is the key code that the Enter test expects to reach the form.
        combo->Read_Properties({{"FontName", "DejaVu Sans"}, {"FontSize", 10}, {"Tag", "301"}});
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    void cleanup()
    {
        // Takes the list with it, along with any sibling widget a test has put on the form.
        delete form;
        form = nullptr;
    }

    // Seven lines go in and five entries come out. The empty line and the line of spaces are
    // dropped, the tab-only line stays, the spaces around "Mint" are kept, byte E9 becomes U+00E9,
    // and the last line counts without a line end.
    void pick_list_file_rules()
    {
        combo->Set_Text("Mint");
        combo->Set_FileName(dir + "/scat.zel"); // the file is "SCat.ZEL"
        QCOMPARE(combo->ListItems(), 5);
        const QStringList expected = {"None", "  Mint ", "\t\t", QString("Caf\u00E9"), "Last"};
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(combo->Item(i + 1), expected[i]);
        QCOMPARE(combo->Item(0), QString());             // the shown text is emptied...
        QCOMPARE(combo->Text(), QStringLiteral("Mint")); // ...the value waits for the form
    }

    // A name with another ending, or an empty one, sets the count to 0 but does not wipe the
    // entries. ListItems() is therefore the one to ask whether there is a list: Item(1) can still
    // answer from the file before.
    void other_endings_read_nothing()
    {
        combo->Set_FileName(dir + "/SCat.zel");
        combo->Set_FileName(dir + "/plain.txt");
        QCOMPARE(combo->ListItems(), 0);
        QCOMPARE(combo->Item(1), QStringLiteral("None")); // the old entries stay
        combo->Set_FileName(QString());
        QCOMPARE(combo->ListItems(), 0);
    }

    void unreadable_file_leaves_list_empty_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "Nothing.zel";
        QTest::newRow("a folder") << "Folder.zel";
    }
    // Differs from a wrong ending: here the name is accepted, so the old entries are wiped before
    // the reading fails. The value in Text() survives both cases.
    void unreadable_file_leaves_list_empty()
    {
        QFETCH(QString, name);
        combo->Set_FileName(dir + "/SCat.zel");
        combo->Set_Text("Mint");
        combo->Set_FileName(dir + "/" + name);
        QCOMPARE(combo->ListItems(), 0);
        QCOMPARE(combo->Item(1), QString());
        QCOMPARE(combo->Text(), QStringLiteral("Mint"));
        QVERIFY(!combo->Slider1()->isVisibleTo(combo));
    }

    // isVisibleTo() asks whether the slider itself is hidden, whatever the state of the window.
    // Three entries fit without it; the second fill brings the list to ten, which do not.
    void slider_shows_for_a_full_list()
    {
        fill(3);
        QVERIFY(!combo->Slider1()->isVisibleTo(combo));
        fill(7);
        QVERIFY(combo->Slider1()->isVisibleTo(combo));
    }

    // The highest slider value leaves nine entries below the text row: 25 - 16 = 9 and 45 - 36 =
    // 9. At value 16 the rows show entries 17 to 25, so the list cannot be scrolled past its last
    // entry.
    void add_item_sets_slider_range_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("max_val");
        QTest::addColumn<int>("large");
        QTest::newRow("25") << 25 << 16 << 2;
        QTest::newRow("45") << 45 << 36 << 3;
    }
    void add_item_sets_slider_range()
    {
        QFETCH(int, count);
        QFETCH(int, max_val);
        QFETCH(int, large);
        fill(count);
        QCOMPARE(combo->Slider1()->MaxVal(), max_val);
        QCOMPARE(combo->Slider1()->LargeChange(), large);
        QCOMPARE(combo->Slider1()->Val(), 0);
    }

    // Thirty presses on 25 entries run past the end both ways, so the last ones must change
    // nothing. Up stops at entry 1 and does not go on to item 0, the shown text.
    void down_and_up_walk_to_both_ends()
    {
        fill(25);
        combo->setFocus();
        const int shown = combo->ShowItems();
        for (int i = 1; i <= 30; ++i) {
            QTest::keyClick(combo, Qt::Key_Down);
            const int cur = combo->Cur_Item(), v = combo->Slider1()->Val();
            QCOMPARE(cur, qMin(i, 25));
            // The current entry stays in view: row 1 shows entry v + 1, so cur must be above v,
            // and the text row uses up one of the shown rows, so cur must be below v + shown.
            QVERIFY2(v < cur && cur < v + shown, qPrintable(QString("%1 %2").arg(cur).arg(v)));
            QCOMPARE(combo->Text(), QString("Item %1").arg(cur));
        }
        QCOMPARE(combo->Slider1()->Val(), 16);
        for (int i = 1; i <= 30; ++i) {
            QTest::keyClick(combo, Qt::Key_Up);
            const int cur = combo->Cur_Item(), v = combo->Slider1()->Val();
            QVERIFY(v < cur && cur < v + shown);
        }
        QCOMPARE(combo->Cur_Item(), 1);
        QCOMPARE(combo->Slider1()->Val(), 0);
        QCOMPARE(combo->Text(), QStringLiteral("Item 1"));
    }

    void page_keys_move_a_window()
    {
        fill(25);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_PageUp); // first page: stays
        QCOMPARE(combo->Cur_Item(), 1);
        // A page is nine entries, the rows below the text row. Entry 1 moves to 10 and the slider
        // to 9, which puts entry 10 in the first list row.
        QTest::keyClick(combo, Qt::Key_PageDown);
        QCOMPARE(combo->Cur_Item(), 10);
        QCOMPARE(combo->Text(), QStringLiteral("Item 10"));
        QCOMPARE(combo->Slider1()->Val(), 9);
        QTest::keyClick(combo, Qt::Key_PageUp);
        QCOMPARE(combo->Cur_Item(), 1);
        QCOMPARE(combo->Slider1()->Val(), 0);
    }

    // With no entries to step to, Down takes item 0, the shown text, as the value. Set_Text()
    // fills that item, so "Kept" stays; after Clear() it is empty, and the same key gives an empty
    // value.
    void down_on_empty_list_copies_shown_text()
    {
        combo->Set_Text("Kept");
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->Text(), QStringLiteral("Kept"));
        combo->Clear();
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->Text(), QString());
    }

    void arrow_opens_over_siblings_and_click_picks()
    {
        fill(12);
        auto *sibling = new QWidget(form); // created later: it lies on top
        sibling->setGeometry(20, 40, 200, 60);
        sibling->show();
        // The spy is in place before the arrow is pressed, yet only one signal is expected below:
        // opening by the arrow raises no MouseDown, picking a row does.
        QSignalSpy down(combo, &ZelCombo::MouseDown);
        QTest::mouseClick(combo, Qt::LeftButton, {}, arrow_point());
        QVERIFY(combo->List_Open());
        QVERIFY(!combo->List_Closed());
        QVERIFY(combo->height() * 15 >= combo->Row_Height() * combo->ShowItems());
        // The point (60, 60) lies in both the sibling and the open list, and childAt() returns the
        // topmost child, so the list must have raised itself. The cast is there because QCOMPARE
        // wants the same type on both sides.
        QCOMPARE(form->childAt(QPoint(60, 60)), static_cast<QWidget *>(combo));
        const QPoint at = row_point(3);
        QTest::mouseClick(combo, Qt::LeftButton, {}, at);
        QCOMPARE(combo->Text(), QStringLiteral("Item 3"));
        QVERIFY(!combo->List_Open());
        QCOMPARE(down.count(), 1);
        // Argument 0 is the button, 1 for the left one. Argument 3 is the y position in twips,
        // hence the pixel value times 15.
        QCOMPARE(down.at(0).at(0).toInt(), 1);
        QCOMPARE(down.at(0).at(3).toFloat(), float(at.y() * 15));
        // After a pick the first press on the arrow only closes the frame.
        QTest::mouseClick(combo, Qt::LeftButton, {}, arrow_point());
        QVERIFY(!combo->List_Open());
        QTest::mouseClick(combo, Qt::LeftButton, {}, arrow_point());
        QVERIFY(combo->List_Open());
    }

    // The highlight and the value are separate: moving over row 4 changes Cur_Item() to 4, while
    // Text() keeps the old choice until a click.
    void moving_highlights_without_choosing()
    {
        fill(5);
        combo->Set_Text("Item 1");
        QTest::mouseClick(combo, Qt::LeftButton, {}, arrow_point());
        QTest::mouseMove(combo, row_point(4));
        QCOMPARE(combo->Cur_Item(), 4);
        QCOMPARE(combo->Text(), QStringLiteral("Item 1"));
    }

    // The text row must be left out of the sum of slider value and row. With the slider at 5, row
    // 0 would otherwise give 5 + 0 and replace "Item 2" by "Item 5".
    void text_row_click_on_scrolled_list_keeps_shown_text()
    {
        fill(25);
        combo->Set_Text("Item 2");
        QTest::mouseClick(combo, Qt::LeftButton, {}, arrow_point());
        combo->Slider1()->Set_Val(5);
        QSignalSpy down(combo, &ZelCombo::MouseDown);
        QTest::mouseClick(combo, Qt::LeftButton, {}, row_point(0));
        QCOMPARE(combo->Text(), QStringLiteral("Item 2"));
        QCOMPARE(down.count(), 1);
        // A list row still picks what it shows.
        QTest::mouseClick(combo, Qt::LeftButton, {}, arrow_point());
        // A second press is needed, as after a pick: the first one only closes the frame, this one
        // opens the list.
        QTest::mouseClick(combo, Qt::LeftButton, {}, arrow_point());
        combo->Slider1()->Set_Val(5);
        QTest::mouseClick(combo, Qt::LeftButton, {}, row_point(2));
        QCOMPARE(combo->Text(), QStringLiteral("Item 7"));
    }

    // Enter hands over the number at the start of the tag, 301, and Space hands over 40 whatever
    // the tag says. Neither changes the chosen text. A tag such as "x7" does not start with a
    // number, so the form hears nothing.
    void enter_and_space_go_to_the_form()
    {
        fill(4);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_Return);
        QTest::keyClick(combo, Qt::Key_Space);
        QCOMPARE(combo->Text(), QStringLiteral("Item 2"));
        QCOMPARE(form->keys, (QList<QPair<int, int>>{{301, 0}, {40, 0}}));
        combo->Set_MyTag("x7");
        QTest::keyClick(combo, Qt::Key_Enter);
        QCOMPARE(form->keys.size(), 2); // no leading number: nothing
    }

    // Plain_Host is not a Collection_Form, so the key can reach it only through a call by name.
    // The host is on the stack and deletes the list, its child, when the test ends.
    void form_by_name_gets_the_key()
    {
        Plain_Host host;
        auto *c = new ZelCombo(&host);
        c->Set_MyTag("305");
        host.show();
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Return);
        QCOMPARE(host.codes, QList<int>({305}));
    }

    // Shift with Up closes the list and its frame in one go, so both flags are checked; after a
    // pick by mouse the frame still needs a press on the arrow.
    void shift_keys_open_and_close()
    {
        fill(12);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down, Qt::ShiftModifier);
        QVERIFY(combo->List_Open());
        QTest::keyClick(combo, Qt::Key_Up, Qt::ShiftModifier);
        QVERIFY(!combo->List_Open());
        QVERIFY(combo->List_Closed());
    }

    void focus_opens_when_set_and_loss_closes()
    {
        fill(12);
        auto *other = new QWidget(form);
        other->setFocusPolicy(Qt::StrongFocus);
        other->setGeometry(300, 300, 20, 20);
        other->show();
        // The focus must first be elsewhere: without a real change of focus the list gets no focus
        // event and would have nothing to react to.
        other->setFocus();
        G_Combo_Open = true;
        combo->setFocus();
        QVERIFY(combo->List_Open());
        other->setFocus();
        QVERIFY(!combo->List_Open());
        QVERIFY(combo->List_Closed());
        // With the flag off the list takes the focus but stays shut. This also leaves the global
        // cleared for whatever runs next.
        G_Combo_Open = false;
        combo->setFocus();
        QVERIFY(!combo->List_Open());
        QVERIFY(combo->hasFocus());
    }

    void opening_never_loops_without_growing()
    {
        fill(12);
        // Only 8 pixels of room are left, far less than the open list needs. Opening has to stop
        // once the height no longer grows; waiting for the full height would never end.
        combo->setMaximumHeight(combo->height() + 8);
        QTest::mouseClick(combo, Qt::LeftButton, {}, arrow_point());
        QVERIFY(!combo->List_Closed());
        QCOMPARE(combo->height(), combo->maximumHeight());
    }

    // The two ways to set a height differ: the setter turns 200 into a row of 200 + 60 = 260,
    // while the copy loaded from the bag gets 230. Code that makes them equal breaks this test.
    void dis_height_sets_row_and_one_item()
    {
        combo->Set_DisHeight(200);
        QCOMPARE(combo->ShowItems(), 1);
        QCOMPARE(combo->Row_Height(), 260);
        Property_Bag bag;
        combo->Write_Properties(bag);
        ZelCombo loaded(form);
        loaded.Read_Properties(bag);
        QCOMPARE(loaded.Row_Height(), 230);
    }

    // Disabling changes what ForeColor() itself returns, not just the painting, and enabling
    // brings it to 0.
    void disabled_draws_grey_until_highlight()
    {
        combo->Set_Enabled(false);
        QCOMPARE(combo->ForeColor(), k_light_grey);
        combo->Set_Enabled(true);
        QCOMPARE(combo->ForeColor(), 0u);
    }

    // The order of the keys is compared too, not only their names. Neither the text nor the
    // entries are among them: the copy starts with no text and reads its five entries again
    // through FileName, so the file must still be there on loading.
    void stored_design_writes_every_key()
    {
        combo->Set_Text("Not stored");
        combo->Set_FileName(dir + "/SCat.zel");
        Property_Bag out;
        combo->Write_Properties(out);
        QCOMPARE(out.keys(),
                 QStringList({"Align",        "FontName",     "BackColor",     "Font",
                              "FontBold",     "FontItalic",   "FontSize",      "ForeColor",
                              "Image",        "Stretch",      "FileName",      "Enabled",
                              "BackPic",      "LowerDownPic", "SliderDownPic", "SliderUpPic",
                              "UpperDownPic", "UpperUpPic",   "LowerUpPic",    "BackGround",
                              "ShowItems",    "DisHeight",    "slider_Width",  "Tag"}));
        // Written as "Tag" and read as "tag": the bag ignores case in its keys.
        QCOMPARE(out.read_text("tag", ""), QStringLiteral("301"));
        ZelCombo loaded(form);
        loaded.Read_Properties(out);
        QCOMPARE(loaded.ListItems(), 5); // the entries come back from the file
        QCOMPARE(loaded.Text(), QString());
        QCOMPARE(loaded.Cur_Item(), 0);
        QCOMPARE(loaded.Slider1()->Val(), 0);
        QCOMPARE(loaded.MyTag(), QStringLiteral("301"));
    }

    // Dressed by the scheme (the control's own back colour is the bright
    // green it is made with), the open list shows its picture from the text
    // row down to its last row.
    void dressed_list_shows_its_picture_over_its_whole_height()
    {
        QWidget board;
        board.setStyleSheet("background: #dfe6ee");
        board.resize(260, 300);
        auto *c = new ZelCombo(&board);
        c->setGeometry(10, 10, 220, 10);
        // Makes sure the control starts out green, since the pixel checks below look for that
        // colour showing through.
        QCOMPARE(c->BackColor(), 0x80FF80u);
        for (int k = 1; k <= 25; ++k)
            c->AddItem(QString("Grade %1").arg(k));
        Schema_Combo(c);
        c->Set_Text("Grade 3");
        board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        QTest::mouseClick(c, Qt::LeftButton, {}, c->Arrow_Rect().center().toPoint() / 15);
        QVERIFY(c->List_Open());
        QVERIFY(c->height() > 5 * c->Row_Pixels());
        QVERIFY(board.grab().save(Test_Env::renderings_dir() + "/zel_combo_dressed_open.png"));

        const QImage shot = c->grab().toImage();
        // The expected picture is stretched to the size of the open control, without keeping its
        // proportions, so that its pixels can be compared one to one with the grabbed ones.
        const QImage picture =
            Store_Start::IL3(QStringLiteral("CD"))
                .scaled(c->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QColor green = Ole_Colour(0x80FF80);
        // Adds up the differences of the three channels and allows 12 in all: 5 + 4 + 3 still
        // counts as near, 5 + 5 + 3 does not.
        const auto near = [](QColor a, QColor b) {
            return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) +
                       qAbs(a.blue() - b.blue()) <=
                   12;
        };
        // Left of the entries and right of them, every row of the list down
        // to the frame's own line shows the picture.
        for (int x : {3, c->Slider1()->x() - 10})
            for (int y = c->Row_Pixels() + 2; y < c->height() - 2; ++y) {
                const QColor seen = shot.pixelColor(x, y);
                const QString at = QString("%1, %2").arg(x).arg(y);
                // Green is tested before the picture, so the failed expression tells a strip left
                // in the back colour from a picture drawn wrongly.
                QVERIFY2(!near(seen, green), qPrintable(at));
                QVERIFY2(near(seen, picture.pixelColor(x, y)), qPrintable(at));
            }
    }

    void renders_each_state()
    {
        QWidget board;
        board.setStyleSheet("background: #dfe6ee");
        board.resize(240, 230);
        auto *c = new ZelCombo(&board);
        // The white ground matters to the checks: letters are found as pixels unlike white.
        c->Read_Properties({{"FontName", "DejaVu Sans"},
                            {"FontSize", 9},
                            {"BackColor", "&HFFFFFF"},
                            {"slider_Width", 300}});
        c->setGeometry(10, 10, 200, 10);
        auto *other = new QWidget(&board);
        other->setFocusPolicy(Qt::StrongFocus);
        other->setGeometry(0, 220, 5, 5);
        for (int k = 1; k <= 25; ++k)
            c->AddItem(QString("Grade %1").arg(k));
        Zel_Art::Dress_Combo(*c);
        c->Set_Text("Grade 3");
        board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        const QString out = Test_Env::renderings_dir() + "/zel_combo_";
        // QVERIFY returns without a value, which would not compile in a lambda that returns an
        // image, so it gets an inner lambda of its own. A failed save is recorded, and the image
        // is still returned.
        const auto shot = [&](const char *name) {
            const QImage img = board.grab().toImage();
            [&] { QVERIFY(img.save(out + name + ".png")); }();
            return img;
        };
        // Letters on the white ground of the box, inside the control.
        const auto text_ink = [&](const QImage &img, const QRect &area) {
            return Unlike_Ink(img, area.intersected(Rect_In(&board, c)), Qt::white, 300);
        };
        // Moves the focus off the list, so that the first picture shows it closed and without
        // focus.
        other->setFocus();
        const QImage closed = shot("closed");
        QVERIFY(!c->List_Open());
        const QRect box = Rect_In(&board, c);
        QVERIFY(text_ink(closed, box).count > 20);
        QVERIFY(Pixels_Near(closed, box, Qt::white) > box.width() * box.height() / 3);
        c->setFocus();
        const QImage focused = shot("focused");
        QVERIFY(text_ink(focused, box).count > 20);

        QTest::mouseClick(c, Qt::LeftButton, {}, c->Arrow_Rect().center().toPoint() / 15);
        for (int k = 0; k < 3; ++k)
            QTest::keyClick(c, Qt::Key_Down);
        const QImage open = shot("open");
        // The open list: its rows, each with its entry, down to the last.
        QVERIFY(c->List_Open());
        const QRect list = Rect_In(&board, c);
        QVERIFY(list.height() >= 8 * c->Row_Pixels());
        // Whole rows only: a part of a row at the bottom is cut off by the division. The loop
        // starts at 1 to pass over the text row.
        const int rows = list.height() / c->Row_Pixels();
        for (int r = 1; r < rows; ++r) {
            const QRect row(list.left(), list.top() + r * c->Row_Pixels(), list.width() / 2,
                            c->Row_Pixels());
            // The ground is taken from a corner of the row itself, because the highlighted row may
            // have another colour than the rest. Only the left half is searched, which keeps the
            // slider out of it.
            QVERIFY2(
                Unlike_Ink(open, row, open.pixelColor(row.topLeft() + QPoint(2, 2)), 300).count >
                    10,
                qPrintable(QStringLiteral("row %1 shows no entry").arg(r)));
        }
        QVERIFY(c->Slider1()->isVisible());

        // With the three presses before, this makes 17, more than the list shows at once, so the
        // slider has to move.
        for (int k = 0; k < 14; ++k)
            QTest::keyClick(c, Qt::Key_Down);
        const QImage scrolled = shot("scrolled");
        // Scrolled on: other entries in the rows, and the thumb further down.
        QVERIFY(c->Slider1()->Val() > 0);
        QVERIFY(scrolled.copy(list) != open.copy(list));

        // The list is still open at this point, and disabling it must shut it. Its rectangle is
        // measured again below, since the one in list belongs to the open size.
        c->Set_Enabled(false);
        c->Set_Text("Grade 17");
        const QImage disabled = shot("disabled");
        QVERIFY(!c->List_Open());
        const QRect shut = Rect_In(&board, c);
        QVERIFY(disabled.copy(shut) != closed.copy(shut));
    }
};

// The moc file is included below because classes with Q_OBJECT are declared in this source file
// and not in a header.
TAVRO_TEST_MAIN(Tst_Zel_Combo)
#include "tst_zel_combo.moc"
