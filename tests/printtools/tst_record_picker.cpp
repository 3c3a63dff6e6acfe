// The record picker driven as a user does: clicks on rows, below the rows and
// on the heading band, Enter, type-ahead, Esc, the slider and the drawing.

#include "dressing_checks.h"
#include "modal_driver.h"
#include "test_env.h"

#include "controls/zel_slider.h"
#include "dressing/help_keys.h"
#include "platform/ole_color.h"
#include "platform/persistent_canvas.h"
#include "platform/settings.h"
#include "printtools/grid.h"
#include "store/state/handovers.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "platform/twips.h"

namespace {

// A table of `rows` rows: column 1 the name, column 6 the key ("k<i>").
void fill_table(const QStringList &names, bool keys = true)
{
    // The highest row index, not a count: 60 names give rows 0 to 59 and G_Rows 59. Redim takes
    // the same number, so the table and G_Rows agree unless a test changes one of them afterwards.
    const int last = int(names.size()) - 1;
    G_Table.Redim(last, 7);
    G_Rows = last;
    for (int i = 0; i <= last; ++i) {
        G_Table(i, 1) = names[i];
        G_Table(i, 2) = QStringLiteral("second %1").arg(i);
        if (keys)
            G_Table(i, 6) = QStringLiteral("k%1").arg(i);
    }
    // Places are in twips, as Picture1 is laid out. A test that wants other columns changes
    // G_Col_X after this call, since the two places are written here each time.
    G_Col_Head[1] = QStringLiteral("Name");
    G_Col_Head[2] = QStringLiteral("Other");
    G_Col_X[1] = 100;
    G_Col_X[2] = 5000;
}

QStringList numbered(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("Row %1").arg(i, 3, 10, QLatin1Char('0'));
    return names;
}

// The y of view row r inside Picture1, in pixels (the middle of the row).
int row_y(const Grid &g, int r)
{
    // The half line puts the click in the middle of the row, so rounding to pixels cannot move it
    // into a neighbour. Row r counts from the first row in view, not from the first of the table.
    return Twips_To_Pixels(g.Header_Height() + (r + 0.5) * g.Line_Height());
}

} // namespace

// Each slot fills the global table, opens the picker with load(), sends it real key and mouse
// events, and reads the outcome from G_Answer and from whether the window is still visible.
class Tst_Record_Picker : public QObject {
    Q_OBJECT

    std::unique_ptr<Grid> grid;

    Grid *load()
    {
        // A second load in one test destroys the window of the first, so a pointer returned
        // earlier must not be used after it. The table and G_Kind have to be set before, because
        // Form_Load reads them.
        grid = std::make_unique<Grid>();
        grid->Form_Load();
        grid->show();
        return grid.get();
    }

private Q_SLOTS:
    void init()
    {
        // The reset comes first, as the two values after it have to survive it. "stale" stands for
        // the answer of an earlier dialog, so a load that failed to empty G_Answer would show.
        Reset_Globals();
        G_Kind = QStringLiteral("S");
        G_Answer = QStringLiteral("stale");
    }
    void cleanup() { grid.reset(); }

    void load_empties_the_answer_and_sizes_the_slider_data()
    {
        // -1 and -2 are markers, not row counts: how many rows fill a page is known only once a
        // window has measured the font, so the test turns them into page and page + 1.
        QTest::addColumn<int>("rows");
        QTest::addRow("one row") << 1;
        QTest::addRow("exactly a page") << -1; // filled in below from the view
        QTest::addRow("a page and one") << -2;
        QTest::addRow("200 rows") << 200;
    }
    void load_empties_the_answer_and_sizes_the_slider()
    {
        QFETCH(int, rows);
        // The view's row count comes from the font, so measure it first.
        fill_table(numbered(1));
        // A window that is never shown, used for measuring alone. Visible_Rows gives the index of
        // the last row in view, hence the 1 added to get the number of rows in a page.
        Grid probe;
        probe.get_set();
        const int page = probe.Visible_Rows() + 1;
        if (rows == -1)
            rows = page;
        if (rows == -2)
            rows = page + 1;

        // Replaces the one-row table of the measurement before the window under test loads.
        fill_table(numbered(rows));
        Grid *g = load();
        QCOMPARE(G_Answer, QString());
        // The last page stays full: with a page and one row the top row can be 0 or 1, and with a
        // page or fewer it stays at 0 and the slider is hidden.
        QCOMPARE(g->Max_Top_Row(), qMax(0, rows - page));
        QCOMPARE(g->Slider1()->isVisible(), rows > page);
        // Scrolling past the end never shows rows after the last.
        // Ctrl+Down pages (one row less than the view), never past the end.
        const int end = qMax(0, rows - page);
        QTest::keyClick(g, Qt::Key_Down, Qt::ControlModifier);
        QTest::keyClick(g, Qt::Key_Down, Qt::ControlModifier);
        // With a page of 20 and 200 rows, two steps of 19 reach row 38. With a page and one row,
        // the end at 1 stops the first step already, and Up then returns to 0.
        const int paged = qMin(2 * (page - 1), end);
        QCOMPARE(g->Top_Row(), paged);
        QTest::keyClick(g, Qt::Key_Up);
        QCOMPARE(g->Top_Row(), qMax(0, paged - 1));
    }

    void release_answers_the_row_under_the_pointer()
    {
        // Sixty rows, so that there is something to scroll; with a table that fits, Down would
        // leave the top row at 0 and the clicks after it would hit other rows.
        fill_table(numbered(60));
        G_Table(3, 6).clear(); // a row without a key
        Grid *g = load();
        QTest::mouseClick(g->Picture1(), Qt::LeftButton, {}, QPoint(50, row_y(*g, 2)));
        QCOMPARE(G_Answer, QStringLiteral("k2"));
        QVERIFY(!g->isVisible());

        // Scrolled by one row, view row 1 is table row 2, view row 2 the row
        // without a key.
        g = load();
        QTest::keyClick(g, Qt::Key_Down);
        QTest::mouseClick(g->Picture1(), Qt::LeftButton, {}, QPoint(50, row_y(*g, 1)));
        QCOMPARE(G_Answer, QStringLiteral("k2"));
        g = load();
        QTest::keyClick(g, Qt::Key_Down);
        QTest::mouseClick(g->Picture1(), Qt::LeftButton, {}, QPoint(50, row_y(*g, 2)));
        QCOMPARE(G_Answer, QStringLiteral("-1"));

        // The heading band is no row, even when rows are scrolled under it.
        g = load();
        // A whole page is scrolled first, so that a pointer position worked out from the top row
        // alone would land on a real row above the view. Two pixels from the top is inside the
        // heading band.
        QTest::keyClick(g, Qt::Key_Down, Qt::ControlModifier);
        QTest::mouseClick(g->Picture1(), Qt::LeftButton, {}, QPoint(50, 2));
        QCOMPARE(G_Answer, QStringLiteral("-1"));
    }

    void release_below_a_short_table_answers_minus_one()
    {
        // Rows 0 to 2 exist, so view row 5 is empty space under the table. A release there still
        // closes the choice with "-1" instead of leaving the answer empty.
        fill_table(numbered(3));
        Grid *g = load();
        QTest::mouseClick(g->Picture1(), Qt::LeftButton, {}, QPoint(50, row_y(*g, 5)));
        QCOMPARE(G_Answer, QStringLiteral("-1"));
        // G_Rows beyond the table (a caller's slip) reads no cell past its end.
        G_Rows = 10;
        // G_Rows now promises rows 3 to 10 that the table does not have; view row 7 lies within
        // that promise but outside the table.
        g = load();
        QTest::mouseClick(g->Picture1(), Qt::LeftButton, {}, QPoint(50, row_y(*g, 7)));
        QCOMPARE(G_Answer, QStringLiteral("-1"));
    }

    void escape_enter_and_type_ahead_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("answer");
        // The top row expected after each letter, not just at the end; -1 stands for the highest
        // top row the window allows, which depends on the font.
        QTest::addColumn<int>("top");
        // Names: Apple, banana, Cherry, cider, ... then 50 "Row" names, then Zebra.
        QTest::addRow("Esc") << "\x1b"
                             << "" << 0;
        QTest::addRow("Enter on the first row") << "\r"
                                                << "k0" << 0;
        QTest::addRow("lower-case letter finds upper-case") << "c\r"
                                                            << "k2" << 2;
        QTest::addRow("upper-case letter finds lower-case") << "B\r"
                                                            << "k1" << 1;
        // The second "c" finds Cherry at row 2 again. A search going on from the current row would
        // stop at cider, row 3.
        QTest::addRow("search starts from the top again") << "cc\r"
                                                          << "k2" << 2;
        QTest::addRow("no match keeps the view") << "bq\r"
                                                 << "k1" << 1;
        // Zebra is row 54, after 4 names and 50 numbered rows. It cannot become the top row
        // without leaving the page short, yet Enter must answer the row found, k54, and not the
        // top row's key.
        QTest::addRow("last rows keep the last page full") << "z\r"
                                                           << "k54" << -1;
        QTest::addRow("Esc after a search") << "c\x1b"
                                            << "" << 2;
    }
    void escape_enter_and_type_ahead()
    {
        QFETCH(QString, keys);
        QFETCH(QString, answer);
        QFETCH(int, top);
        QStringList names{"Apple", "banana", "Cherry", "cider"};
        names += numbered(50);
        names << "Zebra";
        fill_table(names);
        Grid *g = load();
        // Keys go in one at a time as if typed. Esc and Enter close the window, which load() still
        // owns, so asking it for isVisible afterwards is valid.
        for (QChar c : keys) {
            if (c == QLatin1Char('\x1b'))
                QTest::keyClick(g, Qt::Key_Escape);
            else if (c == QLatin1Char('\r'))
                QTest::keyClick(g, Qt::Key_Return);
            else
                QTest::keyClick(g, c.toLatin1());
            // The view is checked while the window is open, so every letter in a data row has to
            // lead to the same top row: in "bq" the b goes to row 1 and the q leaves it there.
            if (g->isVisible())
                QCOMPARE(g->Top_Row(), top < 0 ? g->Max_Top_Row() : top);
        }
        QVERIFY(!g->isVisible());
        QCOMPARE(G_Answer, answer);
    }

    void key_column_follows_the_module()
    {
        // For "ADR" the column depends on the findsort setting as well as on the kind; column 0
        // means that the kind has no key column.
        struct Case {
            const char *kind;
            const char *findsort; // nullptr: not set
            int column;
        };
        const Case cases[] = {
            {"S", nullptr, 1}, {"MY", nullptr, 1}, {"V", nullptr, 2},   {"ADR", "1", 3},
            {"ADR", "2", 2},   {"ADR", "3", 4},    {"ADR", nullptr, 4}, {"MAIN", nullptr, 0},
        };
        fill_table(numbered(5));
        for (const Case &c : cases) {
            G_Kind = QLatin1String(c.kind);
            // Settings outlive the window, so the value of the case before is removed first.
            // Otherwise the "ADR" case without a setting would run with the "3" of its
            // predecessor.
            settings::remove(QStringLiteral("init"), QStringLiteral("findsort"));
            if (c.findsort)
                settings::setValue(QStringLiteral("init"), QStringLiteral("findsort"),
                                   QLatin1String(c.findsort));
            Grid *g = load();
            QCOMPARE(g->Key_Column(), c.column);
        }
        // A module without keys leaves even Esc alone.
        G_Kind = QStringLiteral("MAIN");
        Grid *g = load();
        QTest::keyClick(g, Qt::Key_Escape);
        QVERIFY(g->isVisible());
    }

    void videos_search_their_second_column()
    {
        // No name in column 1 starts with M, and the other second columns read "second 0" and
        // "second 1". A search of column 1 would find nothing and Enter would answer k0.
        fill_table({"x", "y", "z"});
        G_Table(2, 2) = QStringLiteral("Metropolis");
        G_Kind = QStringLiteral("V");
        Grid *g = load();
        QTest::keyClick(g, Qt::Key_M);
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(G_Answer, QStringLiteral("k2"));
    }

    void help_and_key_list()
    {
        // Both handovers write into this local list, so they may be called only while the test
        // runs. The numbers are recorded at the moment of the call, when the window has set them.
        QList<int> opened;
        G_Handovers.help = ([&](QWidget *) { opened << G_Help_Topic; });
        G_Handovers.keys = ([&](QWidget *) { opened << G_Keys_Page; });
        fill_table(numbered(3));
        Grid *g = load();
        QTest::keyClick(g, Qt::Key_F1);
        QTest::keyClick(g, Qt::Key_F4);
        QTest::keyClick(g, Qt::Key_F1, Qt::ShiftModifier);
        // Exactly two entries: 30 from F1 and 22 from F4. Shift+F1 must add no third one, and none
        // of the three keys closes the window.
        QCOMPARE(opened, (QList<int>{30, 22}));
        QVERIFY(g->isVisible());
    }

    void stripes_stay_while_rows_scroll_and_columns_cut_off()
    {
        G_Alt_Back = 0xC0FFC0;
        QStringList names = numbered(60);
        names[0] = QString(80, QLatin1Char('W')); // runs far past column 3
        fill_table(names);
        // These places overwrite the ones fill_table set, so they have to come after it. Column 3
        // gets a place but no texts, which leaves its area empty unless column 1 runs into it.
        G_Col_X[2] = 0; // not drawn
        G_Col_X[3] = 6000;
        Grid *g = load();
        const QImage before = persistentCanvas::imageOf(g->Picture1()).copy();
        const QColor even = translateOleColor(G_Alt_Back);
        // Five pixels from the right edge, where no text is expected, so the pixel shows the bare
        // stripe colour.
        const int x_stripe = g->Picture1()->width() - 5;
        QCOMPARE(before.pixelColor(x_stripe, row_y(*g, 0)), even);
        QCOMPARE(before.pixelColor(x_stripe, row_y(*g, 1)), QColor(Qt::white));

        // Row 0's long text stops short of column 3's gap; column 2 (place 0)
        // never prints "second 0".
        const int cut = Twips_To_Pixels(6000 - 115.2);
        // Looks for dark pixels in a band of seven pixel lines around the middle of row 0. Both
        // sides matter: dark before the cut proves that the text was drawn at all, none after it
        // proves that it was cut.
        bool dark_before_cut = false, dark_after_cut = false;
        for (int x = 0; x < before.width(); ++x)
            for (int y = row_y(*g, 0) - 3; y <= row_y(*g, 0) + 3; ++y)
                if (before.pixelColor(x, y).lightness() < 100)
                    (x < cut ? dark_before_cut : dark_after_cut) = true;
        QVERIFY(dark_before_cut);
        QVERIFY(!dark_after_cut);

        // View row 0 now shows table row 1 and still has the even colour: stripes belong to the
        // place on the screen, not to the record.
        QTest::keyClick(g, Qt::Key_Down);
        const QImage after = persistentCanvas::imageOf(g->Picture1());
        QCOMPARE(after.pixelColor(x_stripe, row_y(*g, 0)), even);
        QCOMPARE(after.pixelColor(x_stripe, row_y(*g, 1)), QColor(Qt::white));
        after.save(Test_Env::renderings_dir() + "/record_picker_rows.png");
        g->grab().save(Test_Env::renderings_dir() + "/record_picker.png");
    }

    // The emblem stands whole beside the title, not under it.
    void emblem_clear_of_the_title()
    {
        fill_table(numbered(5));
        Grid *g = load();
        QVERIFY(QTest::qWaitForWindowExposed(g));
        const QImage shot = g->grab().toImage();
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/record_picker_emblem.png"));
        // Emblem_Fault returns an empty string when it has nothing to report, else the words that
        // go into the failure message.
        const QString fault = Emblem_Fault(g, shot);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void modal_show_answers_through_the_owner()
    {
        fill_table(numbered(4));
        QWidget owner;
        owner.show();
        Modal_Driver driver;
        // The action is queued before Show_Grid, which does not return until the window closes;
        // the driver then acts on the open window. A failing QVERIFY in the lambda leaves the
        // lambda, not the test.
        driver.Next<Grid>([](Grid &g) {
            QVERIFY(QApplication::activeModalWidget() == &g);
            QTest::keyClick(&g, Qt::Key_Return);
        });
        Show_Grid(&owner);
        // Without this count a window that never opened would go unnoticed, as the checks inside
        // the lambda would not have run.
        QCOMPARE(driver.Acted(), 1);
        QCOMPARE(G_Answer, QStringLiteral("k0"));
    }
};

// The class is declared in a .cpp file, so its Q_OBJECT code comes from the .moc file, which has
// to be included after the class.
TAVRO_TEST_MAIN(Tst_Record_Picker)
#include "tst_record_picker.moc"
