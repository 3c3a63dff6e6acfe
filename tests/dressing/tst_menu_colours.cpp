// The scheme's menu colours on the program's own menus, and putting back the
// colours found at start-up.

#include "test_env.h"

#include "dressing/menu_colours.h"
#include "dressing/schemes.h"
#include "platform/sys_colours.h"
#include "store/state/dressing_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"

#include <QMenu>
#include <QMenuBar>

namespace {

// The colours under test keep red in the lowest byte, the reverse of QRgb. 0x102030 is red 0x30,
// green 0x20, blue 0x10, so a value has to pass through here before it is compared with a palette
// colour.
QRgb rgb(quint32 bgr)
{
    return qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

} // namespace

// Tests choose a scheme in G_Schema, apply it with Set_SysColors(true), and check either the
// palette of a newly made menu or the colour table itself. Set_SysColors(false) puts back whatever
// Save_SysColors last kept. The colour table outlives a single test, so those that apply a scheme
// also end by putting the colours back.
class Tst_Menu_Colours : public QObject {
    Q_OBJECT

    quint32 found[6] = {};

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        // Colours of our own to start from, as a desktop would have them.
        using namespace sysColours;
        set(MenuBar, 0x102030);
        set(Menu, 0x405060);
        set(MenuText, 0x010203);
        set(MenuHilight, 0x0A0B0C);
        set(HighlightText, 0xFAFBFC);
        set(BtnFace, 0x778899);
        // This has to follow the set calls: the values saved here are the ones that
        // Set_SysColors(false) is expected to bring back. The six colours differ from one another,
        // so a swapped pair would be noticed.
        Save_SysColors();
    }

    // The highlight is the inverse of the normal entry: black on white against white on
    // near-black. The menu is made after the scheme is applied and polished by hand, because Qt
    // otherwise polishes a widget only when it is first shown.
    void scheme_11_dark_menus_with_white_text()
    {
        G_Schema = 11;
        Set_SysColors(true);
        QMenu menu;
        menu.ensurePolished();
        const QPalette p = menu.palette();
        QCOMPARE(p.color(QPalette::Window).rgb(), rgb(0x040404));
        QCOMPARE(p.color(QPalette::WindowText).rgb(), rgb(0xFFFFFF));
        QCOMPARE(p.color(QPalette::HighlightedText).rgb(), rgb(0x000000));
        QCOMPARE(p.color(QPalette::Highlight).rgb(), rgb(0xFFFFFF));
        QMenuBar bar;
        bar.ensurePolished();
        QCOMPARE(bar.palette().color(QPalette::Window).rgb(), rgb(0x040404));
        QCOMPARE(sysColours::get(sysColours::BtnFace), 0xF0F0F0u);
        Set_SysColors(false);
    }

    void scheme_6_white_menus_with_black_text()
    {
        G_Schema = 6;
        Set_SysColors(true);
        QMenu menu;
        menu.ensurePolished();
        QCOMPARE(menu.palette().color(QPalette::Window).rgb(), rgb(0xFFFFFF));
        QCOMPARE(menu.palette().color(QPalette::WindowText).rgb(), rgb(0x000000));
        QCOMPARE(menu.palette().color(QPalette::HighlightedText).rgb(), rgb(0xFFFFFF));
        QCOMPARE(menu.palette().color(QPalette::Highlight).rgb(), rgb(0x000000));
        Set_SysColors(false);
    }

    void table_of_the_schemes()
    {
        // The result is a 64-bit number so that -1, for a scheme without a colour, cannot be
        // confused with a real colour. QCOMPARE wants equal types, hence the LL suffixes.
        QCOMPARE(Scheme_Menu_Colour(1), 0xB1F9FFLL);
        QCOMPARE(Scheme_Menu_Colour(24), 0x14B8E8LL);
        QCOMPARE(Scheme_Menu_Colour(0), -1LL);
        const int light[] = {2, 3, 8, 9, 11, 12, 13, 23};
        for (int n = 1; n <= 24; ++n)
            QCOMPARE(Scheme_Menu_Light_Text(n),
                     std::find(std::begin(light), std::end(light), n) != std::end(light));
        // Outside 1 to 24: the menu colour stays, the light text group applies.
        G_Schema = 40;
        // Taken before applying scheme 40, as the check is that this one colour does not move
        // while the menu text turns white.
        const quint32 before = sysColours::get(sysColours::Menu);
        Set_SysColors(true);
        QCOMPARE(sysColours::get(sysColours::Menu), before);
        QCOMPARE(sysColours::get(sysColours::MenuText), 0xFFFFFFu);
        Set_SysColors(false);
    }

    // The second call finds scheme 3's colours in place. If it saved those as the found ones, the
    // put-back would end in scheme 3 and not in the colours set by init(), so G_Col_Menu must
    // still be 0x405060.
    void applying_twice_keeps_the_found_colours()
    {
        G_Schema = 3;
        Set_SysColors(true);
        G_Schema = 22;
        Set_SysColors(true);
        QCOMPARE(G_Col_Menu, 0x405060u);
        Set_SysColors(false);
        using namespace sysColours;
        QCOMPARE(get(MenuBar), 0x102030u);
        QCOMPARE(get(Menu), 0x405060u);
        QCOMPARE(get(MenuText), 0x010203u);
        QCOMPARE(get(MenuHilight), 0x0A0B0Cu);
        QCOMPARE(get(HighlightText), 0xFAFBFCu);
        QCOMPARE(get(BtnFace), 0x778899u);
    }

    // Restore_SysColors changes grey text at once but replaces the kept colours with neutral ones.
    // The later Set_SysColors(false) therefore brings white menus with black text, not the
    // 0x405060 saved in init().
    void restore_gives_neutral_colours_at_the_end()
    {
        G_Schema = 11;
        Set_SysColors(true);
        Restore_SysColors();
        using namespace sysColours;
        QCOMPARE(get(GrayText), 0xC0C0C0u);
        // The menus keep the scheme's colours until the end.
        QCOMPARE(get(Menu), 0x040404u);
        Set_SysColors(false);
        QCOMPARE(get(MenuBar), 0xE0E0E0u);
        QCOMPARE(get(BtnFace), 0xE0E0E0u);
        QCOMPARE(get(Menu), 0xFFFFFFu);
        QCOMPARE(get(MenuText), 0u);
        QCOMPARE(get(HighlightText), 0xFFFFFFu);
        QCOMPARE(get(MenuHilight), 0u);
    }

    // Numbers above 24 still give a usable row, so callers need no range check of their own: 30 is
    // dark like 23 but takes its front value, 1, from 24. The names are wrapped in QString so that
    // their text is compared with the literal.
    void scheme_rows()
    {
        // Scheme 24: light captions and toggles, dark main-menu pictures.
        QVERIFY(!Scheme(24).dark);
        QCOMPARE(Scheme(24).toggle_on_face, 2);
        QCOMPARE(QString(Scheme(24).separator), QStringLiteral("SepB"));
        QCOMPARE(QString(Scheme(24).button_up), QStringLiteral("BBU"));
        QCOMPARE(Scheme(24).front, 1);
        // Scheme 5: grey separator, white frame, dark faces.
        QCOMPARE(QString(Scheme(5).separator), QStringLiteral("SepG"));
        QCOMPARE(QString(Scheme(5).frame), QStringLiteral("WFrame"));
        QCOMPARE(QString(Scheme(5).button_dis), QStringLiteral("BBDis"));
        // Scheme 23: dark everywhere; above 24 dark, with 24's menu choices.
        QVERIFY(Scheme(23).dark);
        QCOMPARE(Scheme(23).toggle_on_face, 3);
        QVERIFY(Scheme(30).dark);
        QCOMPARE(Scheme(30).front, 1);
        QCOMPARE(Scheme_Fore(30), k_caption_dark_fore);
        QCOMPARE(Scheme_Shadow(1), 0xFFFFFFu);
        QVERIFY(Skin_Is_Light(16));
        QVERIFY(!Skin_Is_Light(13));
    }
};

TAVRO_TEST_MAIN(Tst_Menu_Colours)
#include "tst_menu_colours.moc"
