// The shortcut list: the rows, fill and stripes of its pages, the numbers
// without a page, the keys that close it and its fixed column widths.

#include "dressing_checks.h"
#include "rendering_checks.h"
#include "test_env.h"

#include "controls/zel_button.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "shell/key_pages.h"
#include "shell/m_keys.h"
#include "platform/twips.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {

// Loads a list the way the program would and hands it to the caller, who owns it. Form_Load is
// called by hand, and a list that unloads itself there is returned hidden instead of shown, so a
// caller with a doubtful page number checks Unloaded() first.
std::unique_ptr<M_Keys> open_list(int page)
{
    // Set before the list is made, so that both its constructor and Form_Load find the page number
    // in place.
    G_Keys_Page = page;
    auto list = std::make_unique<M_Keys>();
    list->Form_Load();
    if (!list->Unloaded())
        list->show();
    return list;
}

// Grid row r as its three texts, in the order Shift, Key, Action. Row 0 is the header, so body
// rows count from 1.
QStringList row(const M_Keys &l, int r)
{
    return {l.Cell_Text(r, 0), l.Cell_Text(r, 1), l.Cell_Text(r, 2)};
}

// A row counts as blank by its texts alone; its background is not looked at. Filling rows and a
// closing blank row both pass.
bool blank(const M_Keys &l, int r)
{
    return row(l, r) == QStringList{"", "", ""};
}

// These two rows have no fixed place: page 51 ends with them, page 9 starts with them and page 24
// has its own rows between them.
const QStringList f1{"", "F1", "Shows the Help File"};
const QStringList f4{"", "F4", "Shows this Screen"};

} // namespace

class Tst_Key_List : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each data row. The tests leave
    // a page number and, in one case, a screen scale in the globals, which would otherwise reach
    // the next test.
    void init()
    {
        Reset_Globals();
        G_Alt_Back = 0xC0E0FF; // &HBBGGRR: a pale orange, unlike white
    }

    void map_assembly_page_comes_first()
    {
        auto l = open_list(51);
        QCOMPARE(l->Rows(), 21); // header, 18 rows, F1, F4; nothing filled
        QCOMPARE(row(*l, 1), (QStringList{"", "Escape", "Unload Form"}));
        QCOMPARE(row(*l, 3), (QStringList{"Shift", "Enter", "Add Map on Behind Old Map"}));
        QCOMPARE(row(*l, 18), (QStringList{"Control", "Minus", "Make All Smaller"}));
        QCOMPARE(row(*l, 19), f1);
        QCOMPARE(row(*l, 20), f4);
    }

    // Six rows with text follow the header, so rows 7 to 14 are filling that brings the grid to 15
    // rows.
    void help_page_stands_between_f1_and_f4()
    {
        auto l = open_list(24);
        QCOMPARE(row(*l, 1), f1);
        QCOMPARE(row(*l, 2), (QStringList{"", "Escape", "Closes the Form"}));
        QCOMPARE(row(*l, 5), (QStringList{"Ctrl", "P", "Prints the Current Help"}));
        QCOMPARE(row(*l, 6), f4);
        QCOMPARE(l->Rows(), 15);
        QVERIFY(blank(*l, 7) && blank(*l, 14));
    }

    // Three rows with text and the header leave rows 4 to 14 to be filled. The stripes run on
    // through the filling, in every column.
    void short_page_is_filled_and_striped()
    {
        auto l = open_list(9);
        QCOMPARE(l->Cell_Text(0, 0), QStringLiteral("Shift"));
        QCOMPARE(l->Cell_Text(0, 1), QStringLiteral("Key"));
        QCOMPARE(l->Cell_Text(0, 2), QStringLiteral("Action"));
        QCOMPARE(row(*l, 1), f1);
        QCOMPARE(row(*l, 2), f4);
        QCOMPARE(row(*l, 3), (QStringList{"", "Enter", "Closes the Form"}));
        QCOMPARE(l->Rows(), 15);
        // G_Alt_Back from init() with its bytes turned round: 0xC0E0FF holds blue C0, green E0 and
        // red FF, while QColor takes red first.
        const QColor stripe(0xFF, 0xE0, 0xC0);
        // The stripe falls on even rows, counted with the header as row 0: row 1 is white, row 2
        // striped, row 14 striped.
        for (int r = 1; r < 15; ++r) {
            if (r > 3)
                QVERIFY(blank(*l, r));
            for (int c = 0; c < 3; ++c)
                QCOMPARE(l->Cell_Back(r, c), r % 2 == 0 ? stripe : QColor(Qt::white));
        }
    }

    // Where each page ends: a closing blank row stays the last row when no
    // filling follows it, and filling rows follow it where the page is short.
    void page_ends_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("last_filled"); // last row with text
        QTest::newRow("stamps, the standard page") << 50 << 19 << 17;
        QTest::newRow("contacts") << 2 << 16 << 14;
        QTest::newRow("antiques") << 3 << 20 << 18;
        QTest::newRow("maps") << 25 << 20 << 18;
        QTest::newRow("photos") << 33 << 19 << 17;
        QTest::newRow("accounts, filled") << 1 << 15 << 5;
        QTest::newRow("pick-list editor, filled") << 13 << 15 << 9;
        QTest::newRow("main menu") << 45 << 22 << 21;
        QTest::newRow("video") << 47 << 28 << 27;
        QTest::newRow("folder picker") << 15 << 15 << 6;
    }
    // The rows after last_filled must be blank up to the end. For stamps that is row 18 alone, for
    // accounts rows 6 to 14, and for the main menu, with 22 rows and text in row 21, the loop has
    // nothing to check.
    void page_ends()
    {
        QFETCH(int, page);
        QFETCH(int, rows);
        QFETCH(int, last_filled);
        auto l = open_list(page);
        QCOMPARE(l->Rows(), rows);
        QVERIFY(!blank(*l, last_filled));
        for (int r = last_filled + 1; r < rows; ++r)
            QVERIFY(blank(*l, r));
        // One column of the even rows is enough here; the white rows and the other columns are
        // checked on page 9.
        for (int r = 2; r < rows; r += 2)
            QCOMPARE(l->Cell_Back(r, 2), QColor(0xFF, 0xE0, 0xC0));
    }

    // Reads the rows straight from Key_Page_Rows, without a form, so the header and the filling
    // play no part.
    void groups_are_spelled_out()
    {
        const QList<Key_Row_Text> rows = Key_Page_Rows(50);
        QCOMPARE(rows.size(), 16);
        QCOMPARE(rows[0].key, QStringLiteral("Up"));
        QCOMPARE(rows[2].action, QStringLiteral("Show Comments"));
        QCOMPARE(rows[3].action, QStringLiteral("Closes the Form"));
        QCOMPARE(rows[11].action, QStringLiteral("Find Record"));
        QCOMPARE(rows[12].action, QStringLiteral("Show Accounts"));
        QCOMPARE(rows[14].action, QStringLiteral("Unmark All Records"));
        // Pages 22 and 32 are 21 and 31 with one row more or one row changed.
        const QList<Key_Row_Text> grid = Key_Page_Rows(21), picker = Key_Page_Rows(22);
        // Checked before the loop: a failed QCOMPARE leaves the test, so picker[i] below cannot
        // run past its end.
        QCOMPARE(picker.size(), grid.size() + 1);
        for (qsizetype i = 0; i < grid.size(); ++i)
            QCOMPARE(picker[i].action, grid[i].action);
        QCOMPARE(picker.last().key, QStringLiteral("Any Other Key"));
        QCOMPARE(Key_Page_Rows(32).last().key, QStringLiteral("O"));
        QCOMPARE(Key_Page_Rows(31).last().key, QStringLiteral("S"));
    }

    void numbers_without_a_page_close_at_once_data()
    {
        QTest::addColumn<int>("page");
        // Besides zero, a negative and a very large number, these include gaps between pages that
        // exist and 52, the number right after page 51.
        for (int p : {0, 38, 39, 52, -1, 1000})
            QTest::newRow(qPrintable(QString::number(p))) << p;
    }
    void numbers_without_a_page_close_at_once()
    {
        QFETCH(int, page);
        auto l = open_list(page);
        QVERIFY(l->Unloaded());
        QVERIFY(!l->isVisible());
        Show_Key_List(nullptr); // returns at once instead of waiting on a list
    }

    void closing_keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<bool>("closes");
        QTest::newRow("X") << int(Qt::Key_X) << int(Qt::NoModifier) << true;
        QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier) << true;
        QTest::newRow("Shift+X") << int(Qt::Key_X) << int(Qt::ShiftModifier) << true;
        QTest::newRow("Alt+X") << int(Qt::Key_X) << int(Qt::AltModifier) << true;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
        // Key_Return is the main Enter key. The keypad's has a code of its own, Key_Enter, which
        // these rows do not try.
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier) << true;
        QTest::newRow("A") << int(Qt::Key_A) << int(Qt::NoModifier) << false;
        QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << int(Qt::ControlModifier) << false;
        QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier) << false;
    }
    // The key goes to the grid, which has the focus, and not to the list itself, so a closing key
    // has to take effect from inside the grid. Visibility is read straight after the click without
    // waiting, so the list must close while the key is being handled.
    void closing_keys()
    {
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(bool, closes);
        auto l = open_list(45);
        l->MSFlexGrid1->setFocus();
        QTest::keyClick(l->MSFlexGrid1, Qt::Key(key), Qt::KeyboardModifiers(mods));
        QCOMPARE(!l->isVisible(), closes);
    }

    void exit_button_closes()
    {
        auto l = open_list(7);
        QTest::mouseClick(l->ZelButton1, Qt::LeftButton);
        QVERIFY(!l->isVisible());
    }

    // The grid widens with the screen scale while its columns keep their widths. The first list is
    // opened and measured before the scale changes, as open_list reads whatever the globals hold
    // at that moment.
    void column_widths_stay_on_any_screen()
    {
        auto plain = open_list(17);
        const int grid_w = plain->MSFlexGrid1->width();
        G_Scale_Mode = 2;
        G_Scale_X = 1.5;
        // Unlike the horizontal factor, so that a width scaled by the wrong one shows: 8760 twips
        // become 13140 by 1.5 but 10950 by 1.25.
        G_Scale_Y = 1.25;
        auto scaled = open_list(17);
        QCOMPARE(scaled->MSFlexGrid1->width(), Twips_To_Pixels(8760 * 1.5));
        QVERIFY(scaled->MSFlexGrid1->width() > grid_w);
        for (auto *l : {plain.get(), scaled.get()}) {
            QCOMPARE(l->MSFlexGrid1->columnWidth(0), Twips_To_Pixels(1400));
            QCOMPARE(l->MSFlexGrid1->columnWidth(1), Twips_To_Pixels(1400));
            QCOMPARE(l->MSFlexGrid1->columnWidth(2), Twips_To_Pixels(5800));
        }
    }

    // The emblem stands whole beside the title, not under it.
    void emblem_clear_of_the_title()
    {
        auto l = open_list(9);
        QVERIFY(QTest::qWaitForWindowExposed(l.get()));
        const QImage shot = l->grab().toImage();
        // Saved before the check, so that the picture is there to look at when the check fails.
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/key_list_emblem.png"));
        const QString fault = Emblem_Fault(l.get(), shot);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // The title over the list, the grid with its striped rows and the exit
    // button, each where it belongs in the picture.
    void rendering()
    {
        // A page longer than the 15 rows a short one is filled to, and a short one with filling.
        for (int page : {45, 9}) {
            auto l = open_list(page);
            QVERIFY(QTest::qWaitForWindowExposed(l.get()));
            const QImage shot = l->grab().toImage();
            QVERIFY(shot.save(Test_Env::renderings_dir() +
                              QStringLiteral("/key_list_page_%1.png").arg(page)));
            const QRect grid = Rect_In(l.get(), l->MSFlexGrid1);
            QVERIFY(shot.rect().contains(grid));
            QVERIFY(shot.rect().contains(Rect_In(l.get(), l->ZelButton1)));
            QVERIFY(l->ZelButton1->isVisible());

            QVERIFY(Title_Shown(l.get(), grid.top()));

            // Each body row shows its text on its own ground: white, or the
            // stripe colour on every other row.
            QCOMPARE(l->Cell_Text(1, 1), QStringLiteral("F1"));
            // Rows 1 to 3 have text on both pages, which the ink check below needs; on page 9 row
            // 4 is already blank.
            for (int r = 1; r < 4; ++r) {
                // The table widget keeps its header apart from its items, so body row r is item
                // row r - 1: row 1, with F1, is item row 0.
                QTableWidgetItem *cell = l->MSFlexGrid1->item(r - 1, 2);
                QVERIFY(cell);
                const QRect at =
                    Rect_In(l.get(), l->MSFlexGrid1, l->MSFlexGrid1->visualItemRect(cell));
                // Text covers the smaller part of a cell, so more than half of its pixels must
                // show the ground that Cell_Back reports. This ties the reported colour to what is
                // really painted.
                QVERIFY(Pixels_Near(shot, at, l->Cell_Back(r, 2), 6) >
                        at.width() * at.height() / 2);
                QVERIFY(Unlike_Ink(shot, at, l->Cell_Back(r, 2), 200).count > 20); // the text
            }
        }
    }
};

TAVRO_TEST_MAIN(Tst_Key_List)
#include "tst_key_list.moc"
