// On an X display without a window manager (a bare Xvfb or VNC server): a
// window shown over another comes up on top of it and takes the keyboard, a
// form kept between showings too; and an Alt+dead key, which reaches the
// program through X's compose tables, starts no accent.
#include "test_env.h"

#include "modal_driver.h"
#include "outside_service.h"
#include "private_x_display.h"
#include "rendering_checks.h"
#include "wait_until.h"
#include "x_client.h"

#include "collections/collection_form_base.h"
#include "collections/collection_opener.h"
#include "contacts/adr.h"
#include "contacts/cal.h"
#include "platform/page_target.h"
#include "printtools/photo_print.h"
#include "setup/col_sel.h"
#include "setup/frame_sel.h"
#include "setup/set_pass.h"
#include "setup/style_choosers.h"
#include "shell/m_help.h"
#include "slideshow/form2.h"
#include "dressing/messages.h"
#include "shell/collection_form.h"
#include "shell/start.h"
#include "store/state/contacts_state.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/stand_ins.h"
#include "store/state/shell_state.h"

#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <xcb/xcb.h>

#include <functional>

namespace {

// Started before main, so the application below runs on it.
Private_X_Display x_display("de");

// Keys of the German layout the display has, by X key code (evdev).
enum : xcb_keycode_t {
    Key_Alt = 64,
    Key_Shift = 50,
    Key_Acute = 21,      // dead acute; with Shift dead grave
    Key_Circumflex = 49, // dead circumflex
    Key_A = 38,
    Key_D = 40,
    Key_E = 26,
    Key_O = 32,
    Key_R = 27,
    Key_X = 53,
    Key_F12 = 96,
    Key_Return = 36,
    Key_Escape = 9,
};
constexpr uint16_t k_shift_mask = XCB_MOD_MASK_SHIFT;
constexpr uint16_t k_alt_mask = XCB_MOD_MASK_1;

// Counts the releases of one key the program is given.
class Key_Counter : public QObject {
public:
    explicit Key_Counter(int key) : key_(key) { qApp->installEventFilter(this); }
    ~Key_Counter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // Each event passes the program's window first, then its widgets.
        if (e->type() == QEvent::KeyRelease && watched->isWindowType() &&
            static_cast<QKeyEvent *>(e)->key() == key_)
            ++count;
        return false;
    }

private:
    int key_;
};

// Keys going down ("Alt+") and up ("Alt-") in turn, each with the modifiers
// held at that moment: "Alt+ Acute+ Acute- Alt- E+ E-". As a person types,
// each key goes once the program has taken the one before (an input method
// that composes takes a key before any window sees it, so the program learns
// that from a key let go after it).
void play(const X_Client &x, const QString &keys)
{
    static const QHash<QString, xcb_keycode_t> codes = {
        {"Alt", Key_Alt},     {"Shift", Key_Shift},
        {"Acute", Key_Acute}, {"Circumflex", Key_Circumflex},
        {"A", Key_A},         {"E", Key_E},
        {"O", Key_O}};
    Key_Counter taken(Qt::Key_F12);
    uint16_t held = 0;
    for (const QString &step : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString name = step.chopped(1);
        const bool press = step.endsWith(QLatin1Char('+'));
        x.key(codes.value(name), held, press);
        const uint16_t mask = name == "Alt"     ? k_alt_mask
                              : name == "Shift" ? k_shift_mask
                                                : uint16_t(0);
        held = press ? (held | mask) : (held & ~mask);
        const int before = taken.count;
        x.key(Key_F12, held, false);
        Wait_Until([&] { return taken.count > before; }, 20000);
    }
}

// The form's first box a person can type in, given the keys and emptied.
QLineEdit *empty_typing_box(QWidget *form)
{
    for (QLineEdit *l : form->findChildren<QLineEdit *>())
        if (l->isVisible() && l->isEnabled() && !l->isReadOnly()) {
            l->setFocus(Qt::MouseFocusReason);
            l->clear();
            return l;
        }
    return nullptr;
}

QString window_list(const QList<xcb_window_t> &windows)
{
    QStringList names;
    for (const xcb_window_t w : windows) {
        QString name = QString::number(w, 16);
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->internalWinId() == w)
                name = top->metaObject()->className() + (':' + top->objectName());
        names << name;
    }
    return names.join(QStringLiteral(", "));
}

} // namespace

class Tst_Bare_Display : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void init()
    {
        TAVRO_NEEDS_SERVICE(x_display.ok() && QGuiApplication::platformName() == "xcb",
                            x_display.ok() ? QStringLiteral("the tests did not run on Xvfb")
                                           : x_display.reason());
        QVERIFY(dir_.isValid());
        Start_Program_In(dir_.path());
    }

    void cleanup()
    {
        Msg_Script::Reset();
        for (QWidget *w : QApplication::topLevelWidgets())
            w->hide();
    }

    // Contacts, Quit, a collection form, Quit, Contacts again: the book (kept
    // hidden between showings) comes up over the main menu, on top of every
    // window, and what is typed goes into it.
    void contacts_book_comes_up_on_top_and_takes_the_keys()
    {
        X_Client x(x_display);
        QVERIFY(x.ok());
        Start menu;
        int code = 0;
        QVERIFY(menu.Form_Load(&code));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));

        Modal_Driver driver;
        driver.Next<ADR>([](ADR &book) { book.Quit(); });
        menu.MBX1_MouseUp(int(Menu_Button::Contacts));
        QCOMPARE(driver.Acted(), 1);

        menu.MBX1_MouseUp(int(Menu_Button::Stamps));
        QPointer<Collection_Form_Base> stamps = Open_Collection_Form();
        QVERIFY(stamps);
        QVERIFY(QTest::qWaitForWindowExposed(stamps));
        stamps->DMBX1_MouseUp(Collection_Form::Btn_Quit);
        QVERIFY(Wait_Until([&] { return !stamps || !stamps->isVisible(); }, 30000));

        QString stacking;
        QString typed;
        xcb_window_t owner = XCB_NONE;
        driver.Next<ADR>([&](ADR &book) {
            const xcb_window_t window = book.internalWinId();
            owner = x.owner_of(window);
            const bool on_top = Wait_Until(
                [&] {
                    const QList<xcb_window_t> shown = x.shown_windows();
                    // The X server gives the window the keys before the
                    // program has read so: wait for both.
                    const QWidget *focus = QApplication::focusWidget();
                    return !shown.isEmpty() && shown.last() == window && x.focus() == window &&
                           focus && focus->window() == &book;
                },
                20000);
            stacking = on_top ? QString() : window_list(x.shown_windows());
            if (on_top) {
                // What lies under the book's middle is the book.
                QWidget *at = QApplication::widgetAt(book.mapToGlobal(book.rect().center()));
                if (!at || at->window() != &book)
                    stacking = QStringLiteral("the book's middle shows ") +
                               (at ? at->window()->metaObject()->className() : "nothing");
                auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                if (!box)
                    typed = QStringLiteral("the keys are with a ") +
                            QApplication::focusWidget()->metaObject()->className();
                if (box && box->window() == &book) {
                    for (const xcb_keycode_t k : {Key_D, Key_O, Key_R, Key_A})
                        x.tap(k);
                    Wait_Until([&] { return box->text().endsWith(QLatin1String("dora")); }, 20000);
                    typed = box->text();
                    if (!typed.endsWith(QLatin1String("dora")))
                        typed +=
                            QStringLiteral(
                                " (the X server's keys %1 the book; the program's with a %2)")
                                .arg(x.focus() == window ? "with" : "away from",
                                     QApplication::focusWidget()
                                         ? QApplication::focusWidget()->metaObject()->className()
                                         : "nothing");
                }
            }
            book.Quit();
        });
        menu.MBX1_MouseUp(int(Menu_Button::Contacts));
        QCOMPARE(driver.Acted(), 2);
        QVERIFY2(stacking.isEmpty(),
                 qPrintable("the book is not on top; shown, bottom to top: " + stacking));
        QVERIFY2(typed.endsWith(QLatin1String("dora")), qPrintable(typed));
        QCOMPARE(owner, xcb_window_t(menu.internalWinId()));
        menu.hide();
    }

    // Each window shown over another comes up on top of it, owned by it,
    // though the window beneath was the last one raised: the forms the menus
    // open, the set-up choosers and a print run's message. Set-up is a
    // normal window (a window manager lets only those fill the screen) and
    // covers the screen.
    void windows_come_up_over_their_owner_data()
    {
        QTest::addColumn<QString>("form");
        for (const char *form : {"M_Help", "SetUp", "Cal", "PhotoPrint2", "Form2", "Frame_Sel",
                                 "Button_Sel", "SelTitle", "Paper", "ColSel", "SetPass", "Dialog"})
            QTest::newRow(form) << QString::fromLatin1(form);
    }
    void windows_come_up_over_their_owner()
    {
        QFETCH(QString, form);
        X_Client x(x_display);
        QVERIFY(x.ok());
        QWidget owner;
        owner.setObjectName("owner");
        owner.setGeometry(0, 0, 1280, 960);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        owner.raise();
        G_Print_Pic = dir_.filePath("harbour.png");
        QImage photo(120, 80, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        QVERIFY(photo.save(G_Print_Pic));

        QString seen;
        xcb_window_t owned_by = XCB_NONE;
        QRect geometry;
        QByteArrayList types;
        const auto look = [&](QWidget *w) {
            const xcb_window_t window = w->internalWinId();
            // A window manager follows an owner written once the window is up.
            Wait_Until([&] { return x.owner_of(window) == owner.internalWinId(); }, 20000);
            const bool on_top = Wait_Until(
                [&] {
                    const QList<xcb_window_t> shown = x.shown_windows();
                    return !shown.isEmpty() && shown.last() == window;
                },
                20000);
            seen = on_top ? QString() : window_list(x.shown_windows());
            owned_by = x.owner_of(window);
            geometry = x.geometry_of(window);
            types = x.window_types(window);
        };
        // The modal ones run a loop of their own, in which they are looked at
        // and closed.
        using Opener = std::function<void(QWidget *)>;
        const QHash<QString, Opener> modal = {
            {"M_Help", Show_Help_Viewer},
            {"PhotoPrint2", Show_Photo_Print},
            {"Frame_Sel", [](QWidget *o) { Frame_Sel(o).exec(); }},
            {"Button_Sel", [](QWidget *o) { Button_Sel(o).exec(); }},
            {"SelTitle", [](QWidget *o) { SelTitle(o).exec(); }},
            {"Paper", [](QWidget *o) { Paper(o).exec(); }},
            {"ColSel", [](QWidget *o) { ColSel(o).exec(); }},
            {"SetPass", Show_Set_Pass},
            // With no printer a run is saved as a PDF, and the user told.
            {"Dialog",
             [](QWidget *o) {
                 Msg_Script::Reset();
                 G_Stand_Ins.printer_names = [] { return QStringList(); };
                 G_Stand_Ins.print_pdf_file.clear();
                 G_Handovers.printer_setup(o, 1);
                 Page_Target &printer = *G_Printer;
                 printer.Print(QStringLiteral("owned"));
                 printer.EndDoc();
             }},
        };
        Modal_Driver driver;
        if (modal.contains(form)) {
            driver.Next<QDialog>(
                [&](QDialog &shown) {
                    look(&shown);
                    shown.done(0);
                },
                form);
            modal[form](&owner);
            QCOMPARE(driver.Acted(), 1);
        } else {
            if (form == "SetUp")
                G_Handovers.menu[size_t(Menu_Button::Set_Up)](&owner);
            else if (form == "Cal")
                Show_Cal(&owner);
            else
                Show_Slide_Show(&owner);
            QWidget *shown = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == form && w->isVisible())
                    shown = w;
            QVERIFY(shown);
            look(shown);
            shown->hide();
            shown->deleteLater();
        }
        QVERIFY2(seen.isEmpty(), qPrintable("not on top; shown, bottom to top: " + seen));
        QCOMPARE(owned_by, xcb_window_t(owner.internalWinId()));
        if (form == "SetUp") {
            QCOMPARE(geometry, QRect(0, 0, 1280, 960));
            QVERIFY2(types.contains("_NET_WM_WINDOW_TYPE_NORMAL") &&
                         !types.contains("_NET_WM_WINDOW_TYPE_DIALOG"),
                     types.join(' ').constData());
        }
    }

    // F1 and F4 in a collection form open its help and its page of the keys
    // owned by the form (not by the program's hidden group window), so they
    // come up over the form and go with it.
    void help_and_keys_from_a_collection_form_are_owned_by_it_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("form");
        QTest::newRow("F1, help") << int(Qt::Key_F1) << "M_Help";
        QTest::newRow("F4, the keys") << int(Qt::Key_F4) << "M_Keys";
    }
    void help_and_keys_from_a_collection_form_are_owned_by_it()
    {
        QFETCH(int, key);
        QFETCH(QString, form);
        X_Client x(x_display);
        QVERIFY(x.ok());
        QPointer<Collection_Form_Base> stamps = Show_Collection_Form("S");
        QVERIFY(stamps);
        const auto quit = qScopeGuard([&] {
            if (stamps)
                stamps->DMBX1_MouseUp(Collection_Form::Btn_Quit);
        });
        QVERIFY(QTest::qWaitForWindowActive(stamps));
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && focus->window() == stamps);

        xcb_window_t owner = XCB_NONE;
        const QWindow *parent = nullptr;
        bool on_top = false;
        Modal_Driver driver;
        driver.Next<QDialog>(
            [&](QDialog &shown) {
                const xcb_window_t window = shown.internalWinId();
                on_top = Wait_Until(
                    [&] {
                        const QList<xcb_window_t> windows = x.shown_windows();
                        return !windows.isEmpty() && windows.last() == window;
                    },
                    20000);
                owner = x.owner_of(window);
                parent = shown.windowHandle()->transientParent();
                shown.done(0);
            },
            form);
        QTest::keyClick(focus, Qt::Key(key));
        QCOMPARE(driver.Acted(), 1);
        QVERIFY(on_top);
        QCOMPARE(parent, stamps->windowHandle());
        QCOMPARE(owner, xcb_window_t(stamps->internalWinId()));
    }

    // Alt pressed and let go alone in a collection form gives its menu bar
    // the keys, as desktop programs do, and the bar shows it: its first
    // title is marked. Enter then opens that menu on screen (nothing is run
    // unseen), and Esc gives the keys back to the box, where typing goes on.
    void alt_alone_marks_the_menu_bar()
    {
        X_Client x(x_display);
        QVERIFY(x.ok());
        QPointer<Collection_Form_Base> stamps = Show_Collection_Form("S");
        QVERIFY(stamps);
        const auto quit = qScopeGuard([&] {
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            if (stamps)
                stamps->DMBX1_MouseUp(Collection_Form::Btn_Quit);
        });
        QVERIFY(QTest::qWaitForWindowActive(stamps));
        QLineEdit *box = empty_typing_box(stamps);
        QVERIFY(box);
        QVERIFY(Wait_Until([&] { return x.focus() == stamps->internalWinId(); }, 20000));
        QMenuBar *bar = stamps->Menu_Bar();
        QVERIFY(bar);
        QAction *first = bar->actions().value(0);
        QVERIFY(first);

        // As the keyboard reports it: Alt goes down with no modifier held,
        // and comes up with itself held.
        x.key(Key_Alt, 0, true);
        x.key(Key_Alt, k_alt_mask, false);
        QVERIFY(Wait_Until([&] { return bar->hasFocus(); }, 20000));
        QCOMPARE(bar->activeAction(), first);
        const QImage shown = bar->grab().toImage();
        QVERIFY(shown.save(Test_Env::renderings_dir() + "/menu_bar_after_alt.png"));
        // The first title filled with the marking colour, the next one not
        // (its letters may be of that colour).
        const auto marked_share = [&](QAction *a) {
            const QRect title = bar->actionGeometry(a);
            const QColor marked = bar->palette().color(QPalette::Active, QPalette::Highlight);
            return double(Pixels_Near(shown, title, marked, 30)) / (title.width() * title.height());
        };
        QVERIFY2(marked_share(first) > 0.5, "the first title is not marked");
        QVERIFY(marked_share(bar->actions().value(1)) < 0.25);

        x.tap(Key_Return);
        QVERIFY(Wait_Until([&] { return QApplication::activePopupWidget() != nullptr; }, 20000));
        QCOMPARE(QApplication::activePopupWidget(), first->menu());
        QVERIFY(first->menu()->isVisible());
        x.tap(Key_Escape);
        QVERIFY(Wait_Until([&] { return !first->menu()->isVisible(); }, 20000));
        x.tap(Key_Escape);
        QVERIFY(Wait_Until([&] { return box->hasFocus(); }, 20000));
        x.tap(Key_D);
        x.tap(Key_O);
        QVERIFY(Wait_Until([&] { return box->text() == QLatin1String("do"); }, 20000));
    }

    // A dead key reaches the program through X's compose tables, which put
    // its accent on the next key; pressed with Alt (alone or with Shift) it
    // starts no accent and the next key types as it would without the Alt.
    // The first row shows the tables at work.
    void alt_dead_keys_start_no_accent_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("typed");
        QTest::newRow("´ then e, no Alt: é") << "Acute+ Acute- E+ E-"
                                             << "é";
        QTest::newRow("Alt+´ then e") << "Alt+ Acute+ Acute- Alt- E+ E-"
                                      << "e";
        QTest::newRow("Alt+´, Alt let go first, then e") << "Alt+ Acute+ Alt- Acute- E+ E-"
                                                         << "e";
        QTest::newRow("Alt tapped, then ´ e: é") << "Alt+ Alt- Acute+ Acute- E+ E-"
                                                 << "é";
        QTest::newRow("Alt+^ then o") << "Alt+ Circumflex+ Circumflex- Alt- O+ O-"
                                      << "o";
        QTest::newRow("Alt+^ held, then o") << "Alt+ Circumflex+ Circumflex- O+ O- Alt-"
                                            << "";
        QTest::newRow("Alt+Shift+` then a") << "Alt+ Shift+ Acute+ Acute- Shift- Alt- A+ A-"
                                            << "a";
        QTest::newRow("Alt+e then e") << "Alt+ E+ E- Alt- E+ E-"
                                      << "e";
    }
    void alt_dead_keys_start_no_accent()
    {
        QFETCH(QString, keys);
        QFETCH(QString, typed);
        X_Client x(x_display);
        QVERIFY(x.ok());
        QPointer<Collection_Form_Base> stamps = Show_Collection_Form("S");
        QVERIFY(stamps);
        QVERIFY(QTest::qWaitForWindowActive(stamps));
        QLineEdit *box = empty_typing_box(stamps);
        QVERIFY(box);
        QVERIFY(Wait_Until([&] { return x.focus() == stamps->internalWinId(); }, 20000));
        play(x, keys);
        // A last plain key, to know that all before it has arrived.
        x.tap(Key_X);
        QVERIFY(Wait_Until([&] { return box->text().endsWith(QLatin1Char('x')); }, 20000));
        QCOMPARE(box->text(), typed + "x");
        stamps->DMBX1_MouseUp(Collection_Form::Btn_Quit);
    }
};

TAVRO_TEST_MAIN(Tst_Bare_Display)
#include "tst_bare_display.moc"
