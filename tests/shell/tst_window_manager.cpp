// Under a real window manager (openbox) on the tests' own X server: a window
// minimised and brought back has the keys. Alt+Tab brings an owned window
// back by activating its owner (the main menu under set-up), which would
// then have the keys while the window over it is the one on show.
#include "test_env.h"

#include "outside_service.h"
#include "private_window_manager.h"
#include "private_x_display.h"
#include "wait_until.h"
#include "x_client.h"

#include "contacts/cal.h"
#include "dressing/messages.h"
#include "shell/start.h"
#include "slideshow/form2.h"
#include "store/state/handovers.h"

#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QWindow>

namespace {

// Started before main, in this order, so the application runs on the display
// and the window manager manages its windows from the first.
Private_X_Display x_display;
Private_Window_Manager window_manager(x_display);

// Keys and window commands as a person gives them: through the X server's
// test extension, so the window manager's own key bindings see them.
bool xdotool(const QStringList &args)
{
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

// The windows a key pressed reached, in order.
class Key_Witness : public QObject {
public:
    explicit Key_Witness(int key) : key_(key) { qApp->installEventFilter(this); }
    ~Key_Witness() override { qApp->removeEventFilter(this); }
    QList<QPointer<QWindow>> reached;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // A key passes its window first, then the window's widgets.
        if (e->type() == QEvent::KeyPress && watched->isWindowType() &&
            static_cast<QKeyEvent *>(e)->key() == key_)
            reached << static_cast<QWindow *>(watched);
        return false;
    }

private:
    int key_;
};

QString name_of(const QWidget *w)
{
    return w ? w->objectName() : QStringLiteral("none");
}

} // namespace

class Tst_Window_Manager : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void init()
    {
        TAVRO_NEEDS_SERVICE(window_manager.ok() && QGuiApplication::platformName() == "xcb",
                            window_manager.ok() ? QStringLiteral("the tests did not run on Xvfb")
                                                : window_manager.reason());
        TAVRO_NEEDS_SERVICE(!QStandardPaths::findExecutable("xdotool").isEmpty(),
                            QStringLiteral("xdotool is not installed"));
        QVERIFY(dir_.isValid());
        Start_Program_In(dir_.path());
    }

    void cleanup()
    {
        Msg_Script::Reset();
        for (QWidget *w : QApplication::topLevelWidgets())
            w->hide();
    }

    // The window opened over the main menu is minimised, then brought back with
    // Alt+Tab: it is the active window, its focus widget has the keys, the X
    // server gives it the keyboard, and a key pressed reaches it.
    void a_window_brought_back_has_the_keys_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("set-up") << "SetUp";
        QTest::newRow("calendar") << "Cal";
        QTest::newRow("slide show") << "Form2";
    }
    void a_window_brought_back_has_the_keys()
    {
        QFETCH(QString, form);
        X_Client x(x_display);
        QVERIFY(x.ok());
        Start menu;
        int code = 0;
        QVERIFY(menu.Form_Load(&code));
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        if (form == "SetUp")
            G_Handovers.menu[size_t(Menu_Button::Set_Up)](&menu);
        else if (form == "Cal")
            Show_Cal(&menu);
        else
            Show_Slide_Show(&menu);
        QPointer<QWidget> shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == form && w->isVisible())
                shown = w;
        QVERIFY(shown);
        const auto cleanup = qScopeGuard([&] {
            if (shown)
                shown->deleteLater();
        });

        // Shown as a person sees it: the window manager manages it (it takes a
        // request to minimise a window only then), the X server gives it the
        // keys, and the program has seen that, so it is done showing it (an
        // activation it asked for while the window was not yet on the screen
        // is sent only then, and would bring a window minimised before back).
        // Qt counts an owned window as active while its owner is, so the test
        // asks for the window that has the focus.
        QVERIFY(Wait_Until(
            [&] {
                return x.managed(shown->internalWinId()) && x.focus() == shown->internalWinId() &&
                       QGuiApplication::focusWindow() == shown->windowHandle();
            },
            20000));
        QVERIFY(xdotool({"windowminimize", QString::number(shown->internalWinId())}));
        QVERIFY(Wait_Until([&] { return shown->isMinimized(); }, 20000));
        QVERIFY(xdotool({"key", "alt+Tab"}));
        const bool keys = Wait_Until(
            [&] { return !shown->isMinimized() && x.focus() == shown->internalWinId(); }, 20000);
        QVERIFY2(keys, qPrintable(QStringLiteral("back: %1, active: %2, focus in: %3")
                                      .arg(shown->isMinimized() ? "no" : "yes",
                                           name_of(QApplication::activeWindow()),
                                           name_of(QApplication::focusWidget()
                                                       ? QApplication::focusWidget()->window()
                                                       : nullptr))));

        // A key pressed now reaches it first. Once it has, the program has
        // seen every change of the keys the X server made before it, so the
        // active window and the focus widget are the ones that stay.
        Key_Witness witness(Qt::Key_Shift);
        QVERIFY(xdotool({"key", "shift"}));
        QVERIFY(Wait_Until([&] { return !witness.reached.isEmpty(); }, 20000));
        QCOMPARE(witness.reached.first().data(), shown->windowHandle());
        QCOMPARE(QApplication::activeWindow(), shown.data());
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->window(), shown.data());
        menu.hide();
    }
};

TAVRO_TEST_MAIN(Tst_Window_Manager)
#include "tst_window_manager.moc"
