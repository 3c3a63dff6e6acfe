// Every main form laid out on the screen the test runs on (CTest runs it on
// screens from 1024 by 720 to 2560 by 1440): the form fits the screen, every
// menu shows on its bar, every control a user works lies inside the form, the
// form has a window title; and the main menu keeps its layout however often
// set-up redraws it.

#include "rendering_checks.h"
#include "test_env.h"

#include "controls/zel_button.h"
#include "controls/zel_combo.h"
#include "controls/zel_control.h"
#include "controls/zel_label.h"
#include "controls/zel_toggle.h"
#include "dressing/messages.h"
#include "setup/set_up.h"
#include "shell/start.h"
#include "shell/start_data.h"
#include "store/state/handovers.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "wiring.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSlider>
#include <QToolButton>

namespace {

// A control a user clicks or types into, not an inner part of another one.
bool is_control(const QWidget *w, const QWidget *window)
{
    for (const QWidget *up = w->parentWidget(); up && up != window; up = up->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(up) || qobject_cast<const Zel_Control *>(up))
            return false;
    return qobject_cast<const ZelButton *>(w) || qobject_cast<const ZelCombo *>(w) ||
           qobject_cast<const ZELToggle *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QSlider *>(w) ||
           qobject_cast<const QAbstractButton *>(w);
}

// The menus of a bar that the bar does not show in full, and the extension
// mark ("»") when the bar shows one.
QStringList hidden_menus(const QMenuBar *bar)
{
    QStringList hidden;
    for (QAction *a : bar->actions())
        if (a->isVisible() && !bar->rect().contains(bar->actionGeometry(a)))
            hidden << a->text();
    for (const QToolButton *ext : bar->findChildren<QToolButton *>())
        if (ext->isVisible())
            hidden << QStringLiteral("\u00bb");
    return hidden;
}

// What is wrong with a window's layout on this screen.
QStringList layout_faults(QWidget *window)
{
    QStringList faults;
    const QRect screen = window->screen()->geometry();
    if (!screen.contains(window->geometry()))
        faults << QStringLiteral("window %1 beyond the screen").arg(window->objectName());
    for (const QMenuBar *bar : window->findChildren<QMenuBar *>())
        if (bar->isVisible())
            for (const QString &menu : hidden_menus(bar))
                faults << QStringLiteral("menu %1 hidden").arg(menu);
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->isWindow() || !is_control(w, window))
            continue;
        if (!window->rect().contains(Rect_In(window, w)))
            faults << QStringLiteral("%1 %2 outside the form")
                          .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
    }
    return faults;
}

// Checks each window that opens once its load is done, keeps a rendering of
// it and closes it (hiding ends a modal form's loop).
class Form_Watch : public QObject {
public:
    Form_Watch() { qApp->installEventFilter(this); }
    ~Form_Watch() override { qApp->removeEventFilter(this); }
    QStringList checked;
    QStringList faults;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        QPointer<QWidget> w = static_cast<QWidget *>(watched);
        if (!w->isWindow() || qobject_cast<QMenu *>(w) ||
            w->objectName() == QLatin1String("Start") ||
            !w->windowFlags().testFlag(Qt::FramelessWindowHint))
            return false;
        QMetaObject::invokeMethod(
            this,
            [this, w] {
                if (!w || !w->isVisible())
                    return;
                const QString name = w->objectName();
                checked << name;
                for (const QString &f : layout_faults(w))
                    faults << name + QStringLiteral(": ") + f;
                // A window list (the task bar, Alt+Tab) shows it by its title.
                if (w->windowTitle().trimmed().isEmpty())
                    faults << name + QStringLiteral(": no window title");
                QVERIFY(w->grab().save(Test_Env::renderings_dir() +
                                       QStringLiteral("/layout_%1.png").arg(name)));
                w->hide();
            },
            Qt::QueuedConnection);
        return false;
    }
};

} // namespace

class Tst_Form_Layouts : public QObject {
    Q_OBJECT

    std::unique_ptr<Start> menu;

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Msg_Script::Queue({});
        ::Get_StartData();
        Use_Screen_Factors();
        Wire_Program();
        menu = std::make_unique<Start>();
        menu->Draw_Menu();
        menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
    }
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != menu.get() && w->isWindow() && !qobject_cast<QMenu *>(w))
                w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        menu.reset();
        Msg_Script::Reset();
    }

    // Every form the main menu opens, help, the accounts form, the editor and
    // the report preview.
    void every_main_form_fits_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("form");
        const struct {
            Menu_Button button;
            const char *form;
        } rows[] = {
            {Menu_Button::Set_Up, "SetUp"},
            {Menu_Button::Contacts, "ADR"},
            {Menu_Button::Antiques, "Antik"},
            {Menu_Button::Art, "Art"},
            {Menu_Button::Coins, "Coin"},
            {Menu_Button::Currency, "Note"},
            {Menu_Button::Stamps, "Stamp"},
            {Menu_Button::Books, "Book"},
            {Menu_Button::Videos, "Video"},
            {Menu_Button::Photos, "Photo"},
            {Menu_Button::Slide_Show, "Form2"},
            {Menu_Button::Appointments, "Cal"},
            {Menu_Button::Maps, "Map"},
            {Menu_Button::Ceramics, "Ceramic"},
            {Menu_Button::Carnival_Glass, "Carnival"},
            {Menu_Button::My_Collection, "MyCollection"},
            {Menu_Button::Help, "M_Help"},
        };
        for (const auto &r : rows)
            QTest::newRow(r.form) << int(r.button) << QString::fromLatin1(r.form);
        QTest::newRow("Account") << -1 << QStringLiteral("Account");
        QTest::newRow("Editor") << -2 << QStringLiteral("Editor");
        QTest::newRow("Preview") << -3 << QStringLiteral("Preview");
    }
    void every_main_form_fits()
    {
        QFETCH(int, button);
        QFETCH(QString, form);
        Form_Watch watch;
        if (button < 0) {
            Use_One_Empty_Stamp();
            const Handovers::Opener open[] = {G_Handovers.accounts, G_Handovers.editor,
                                              G_Handovers.preview};
            open[-button - 1](menu.get());
        } else {
            menu->MBX1_MouseUp(button);
        }
        QTRY_VERIFY(watch.checked.contains(form));
        QVERIFY2(watch.faults.isEmpty(), qPrintable(watch.faults.join(QLatin1Char('\n'))));
    }

    // Both forms' menu bars hold every menu in full, none behind "»".
    void set_up_and_slide_show_show_every_menu_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("menus");
        QTest::newRow("set-up") << int(Menu_Button::Set_Up)
                                << QStringList{"System", "Customize", "Help"};
        QTest::newRow("slide show")
            << int(Menu_Button::Slide_Show)
            << QStringList{"Select Vantrel", "Slide Show", "Configure", "Sound"};
    }
    void set_up_and_slide_show_show_every_menu()
    {
        QFETCH(int, button);
        QFETCH(QStringList, menus);
        menu->MBX1_MouseUp(button);
        QMenuBar *bar = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != menu.get() && !bar)
                bar = w->findChild<QMenuBar *>();
        QVERIFY(bar);
        QStringList titles;
        for (QAction *a : bar->actions())
            titles << a->text();
        QCOMPARE(titles, menus);
        QCOMPARE(hidden_menus(bar), QStringList());
        QCOMPARE(bar->width(), bar->window()->width());
        QVERIFY(bar->window()->grab().save(
            Test_Env::renderings_dir() +
            QStringLiteral("/layout_menus_%1.png").arg(bar->window()->objectName())));
    }

    // Each Quit of set-up redraws the main menu: the menu stays as it was
    // first drawn, every button inside the screen.
    void main_menu_keeps_its_layout_after_set_up_quits()
    {
        QList<QRect> places;
        QList<QSize> icons;
        for (int i = 0; i < k_menu_buttons; ++i) {
            places << menu->MBX1(i)->geometry();
            icons << QSize(menu->MBX1(i)->iconWidth(), menu->MBX1(i)->iconHeight());
        }
        const float clock_size = menu->UC->FontSize();
        // The clock's minute may turn between two drawings.
        const auto drawn = [this] {
            QImage shot = menu->grab().toImage();
            QPainter(&shot).fillRect(menu->UC->geometry(), Qt::black);
            return shot;
        };
        const QImage first = drawn();
        const QRect screen = menu->screen()->geometry();
        for (int quit = 1; quit <= 3; ++quit) {
            menu->MBX1_MouseUp(int(Menu_Button::Set_Up));
            QPointer<SetUp> set_up;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *s = qobject_cast<SetUp *>(w); s && s->isVisible())
                    set_up = s;
            QVERIFY(set_up);
            QTest::mouseClick(set_up->MBX1[2], Qt::LeftButton, {},
                              set_up->MBX1[2]->rect().center());
            QTRY_VERIFY(!set_up || !set_up->isVisible());
            QVERIFY(menu->isVisible());
            QCOMPARE(menu->geometry(), screen);
            for (int i = 0; i < k_menu_buttons; ++i) {
                QVERIFY2(screen.contains(menu->MBX1(i)->geometry()),
                         qPrintable(menu->MBX1(i)->Text()));
                QCOMPARE(menu->MBX1(i)->geometry(), places[i]);
                QCOMPARE(QSize(menu->MBX1(i)->iconWidth(), menu->MBX1(i)->iconHeight()), icons[i]);
            }
            QCOMPARE(menu->UC->FontSize(), clock_size);
            QVERIFY2(drawn() == first, qPrintable(QStringLiteral("after Quit %1").arg(quit)));
        }
        QVERIFY(menu->grab().save(Test_Env::renderings_dir() +
                                  QStringLiteral("/layout_main_menu_after_set_up.png")));
    }
};

TAVRO_TEST_MAIN(Tst_Form_Layouts)
#include "tst_form_layouts.moc"
