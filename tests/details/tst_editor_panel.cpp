// The editor's special-character panel: drawn in the selection's font, a
// press puts the cell's Windows-1252 character in place of the selection.

#include "rendering_checks.h"
#include "test_env.h"

#include "details/editor.h"
#include "details/editor_rules.h"
#include "dressing/messages.h"
#include "platform/rich_text_box.h"
#include "platform/twips.h"
#include "store/state/details_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/store_state.h"

#include <QAction>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Tests the panel by pressing on the form at the place where a character's cell should be, then
// comparing the text or a picture of the window. load() gives a document in two fonts with fixed
// offsets, and press() turns a character code into a point inside the left or right panel. The
// menu command mnu_SpecChar switches the panel on and off, so a test that expects an insertion has
// to trigger it first and then set the selection that the press replaces. init() gives each test
// and data row fresh globals and a fresh data folder.
class Tst_Editor_Panel : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    // The plain text is "Serif words mono words end". The tests rely on its offsets: "Serif" is at
    // 0, the first "words" at 6 and "mono" at 12, where the second font begins.
    std::unique_ptr<Editor> load()
    {
        G_Kind = "S";
        G_Edit_Text = "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Serif;}{\\f1 DejaVu Sans Mono;}}"
                      "\\f0\\fs24 Serif words {\\f1 mono words} end\\par}";
        auto e = std::make_unique<Editor>();
        e->Form_Load();
        return e;
    }

    // A press in the middle-left of the cell of code (twips on the form).
    static void press(Editor &e, int code)
    {
        // The left panel holds codes 40 to 151, which fill 28 rows of 4, and the right one starts
        // at 152.
        const bool right = code >= 152;
        const QRect t = right ? e.Picture3_Twips() : e.Picture2_Twips();
        // The cell number counts along the rows. Code 0xE9 is 233, so n is 81, which is column 1
        // of row 20 in the right panel.
        const int n = code - (right ? 152 : 40);
        // Multiplying before dividing keeps the integer rounding small. The added 200 and 100
        // twips move the point off the cell's border.
        const int x = t.left() + (n % 4) * t.width() / 4 + 200;
        const int y = t.top() + (n / 4) * t.height() / 28 + 100;
        // Confirms that the point maps back to the code before it is used. A failure returns from
        // this helper, so no press is sent to a wrong cell.
        QCOMPARE(Special_Char_Code(right, t, x, y), std::optional<int>(code));
        e.Form_MouseDown(x, y);
    }

private slots:
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        G_Data_Dir = dir->path() + "/";
        G_Stand_Ins.online = [] { return false; };
    }

    void windows_1252_characters()
    {
        // Between 0x80 and 0x9F Windows-1252 differs from Latin-1, so these codes need a table:
        // 0x80 is the euro sign U+20AC. From 0xA0 up the code and the Unicode value are equal.
        QCOMPARE(Special_Char(0x80), std::optional<QChar>(QChar(0x20AC)));
        QCOMPARE(Special_Char(0x99), std::optional<QChar>(QChar(0x2122)));
        QCOMPARE(Special_Char(0xE9), std::optional<QChar>(QChar(0xE9)));
        QCOMPARE(Special_Char('A'), std::optional<QChar>(QChar('A')));
        // 0x7F is a control character and Windows-1252 leaves the other five unassigned, so there
        // is no character to insert.
        for (int missing : {0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D})
            QCOMPARE(Special_Char(missing), std::nullopt);
    }

    void press_inserts_in_place_of_the_selection_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("euro, left panel") << 0x80 << QString(QChar(0x20AC));
        QTest::newRow("e acute, right panel") << 0xE9 << QString(QChar(0xE9));
        QTest::newRow("first cell") << 40 << "(";
        // Code 255 is cell 103 of the right panel, column 3 of row 25, so the two last rows of its
        // 28 stay unused.
        QTest::newRow("last cell") << 255 << QString(QChar(0xFF));
        // A press on a cell without a character must leave the selected word as it is, not delete
        // it.
        for (int missing : {0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D})
            QTest::addRow("missing %d", missing) << missing << "words";
    }

    void press_inserts_in_place_of_the_selection()
    {
        QFETCH(int, code);
        QFETCH(QString, inserted);
        auto e = load();
        e->Menu_Item("mnu_SpecChar")->trigger();
        QVERIFY(e->Special_Panel_On());
        // Selects the first "words", which the press has to replace while the blanks around it
        // stay.
        e->Text1()->setSelStart(6);
        e->Text1()->setSelLength(5);
        press(*e, code);
        QCOMPARE(e->Text1()->toPlainText(), "Serif " + inserted + " mono words end");
    }

    void panel_off_inserts_nothing()
    {
        auto e = load();
        e->Menu_Item("mnu_SpecChar")->trigger();
        // The second trigger switches the panel off again.
        e->Menu_Item("mnu_SpecChar")->trigger();
        QVERIFY(!e->Special_Panel_On());
        QVERIFY(!e->Menu_Item("mnu_SpecChar")->isChecked());
        e->Text1()->setSelStart(6);
        e->Text1()->setSelLength(5);
        // press() still checks that the point belongs to the euro cell, so the unchanged text is
        // due to the panel being off and not to a miss.
        press(*e, 0x80);
        QCOMPARE(e->Text1()->toPlainText(), QString("Serif words mono words end"));
    }

    void rendering_in_two_fonts()
    {
        auto e = load();
        e->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.get()));
        e->Text1()->setSelStart(0);
        e->Text1()->setSelLength(5);
        e->Menu_Item("mnu_SpecChar")->trigger();
        QVERIFY(e->Menu_Item("mnu_SpecChar")->isChecked());
        QCOMPARE(e->Panel_Font().family(), QString("DejaVu Serif"));
        // The panel has its own size: the document's \fs24 is 12 points, yet the panel draws at
        // 16.
        QCOMPARE(e->Panel_Font().pointSizeF(), 16.0);
        const QImage serif = e->grab().toImage();
        QVERIFY(serif.save(Test_Env::renderings_dir() + "/editor_panel_serif.png"));

        // A selection in another font draws the panel anew in it.
        e->Text1()->setSelStart(12);
        e->Text1()->setSelLength(4);
        // Changing the selection is enough; the menu command is not triggered again.
        QCOMPARE(e->Panel_Font().family(), QString("DejaVu Sans Mono"));
        const QImage mono = e->grab().toImage();
        QVERIFY(mono.save(Test_Env::renderings_dir() + "/editor_panel_mono.png"));

        const double sx = G_Scale_X, sy = G_Scale_Y;
        const auto panel_rect = [&](const QRect &t) {
            // The panel rectangles are in form twips and start below the menu bar, while the
            // picture covers the whole window. The bar's height is in pixels already, so it is
            // added after the conversion.
            const int top = e->Menu_Bar()->height();
            return QRect(Twips_To_Pixels(t.left() * sx), Twips_To_Pixels(t.top() * sy) + top,
                         Twips_To_Pixels(t.width() * sx), Twips_To_Pixels(t.height() * sy));
        };
        for (const QRect &t : {e->Picture2_Twips(), e->Picture3_Twips()}) {
            // Counting blue pixels in both panels and both pictures makes sure the next comparison
            // is not between empty areas.
            QVERIFY(Pixels_Near(serif, panel_rect(t), QColor(0, 0, 160), 40) > 300);
            QVERIFY(Pixels_Near(mono, panel_rect(t), QColor(0, 0, 160), 40) > 300);
        }
        // The two fonts draw the characters differently.
        const QRect left = panel_rect(e->Picture2_Twips());
        QVERIFY(serif.copy(left) != mono.copy(left));

        e->Menu_Item("mnu_SpecChar")->trigger();
        const QImage off = e->grab().toImage();
        // With the panel off no blue may remain where the left one stood.
        QCOMPARE(Pixels_Near(off, left, QColor(0, 0, 160), 40), 0);
    }
};

TAVRO_TEST_MAIN(Tst_Editor_Panel)
#include "tst_editor_panel.moc"
