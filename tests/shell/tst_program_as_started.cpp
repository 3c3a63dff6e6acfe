// The built program started as a collector starts it: in a home of its own,
// on a display with a window manager, nothing set up for it. The splash, then
// the main menu; the stamps collection opened from its button; a reference
// typed, the form minimised and brought back with Alt+Tab and typed on
// (once as a user does, once while the program is stopped, as a busy
// machine may hold it), Alt with a letter and Alt alone pressed in the box;
// then Quit; the slide
// show, owned by the main menu, minimised and brought back with Alt+Tab; then
// Exit, and the reference read back from the stamps file. Each step that does not come
// as a user expects says what the program lacks.

#include "test_env.h"

#include "outside_service.h"
#include "private_window_manager.h"
#include "private_x_display.h"
#include "x_client.h"

#include "platform/twips.h"
#include "shell/start.h"
#include "store/item_rec.h"
#include "store/state/handovers.h"
#include "store/state/store_state.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <csignal>

namespace {

// Started before main, so the display and its window manager stand ready.
Private_X_Display x_display;
Private_Window_Manager window_manager(x_display);

// The program's windows, as their titles name them.
const QString k_menu_title = QStringLiteral("Tavro");
const QString k_stamps_title = QStringLiteral("The Stamp Vantrel");
const QString k_slides_title = QStringLiteral("Slide Show");

// Waits for what another process does, looking every few milliseconds (no
// event of this process tells of it); false when it has not come within
// limit_ms, a limit far above what the step takes.
template <typename Cond> bool Wait_For(Cond cond, int limit_ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!cond()) {
        if (waited.elapsed() > limit_ms)
            return cond();
        QThread::msleep(20);
    }
    return true;
}

// Keys, clicks and window commands as a person gives them: through the X
// server's test extension, so that the window manager sees them as well.
bool xdotool(const QStringList &args, QByteArray *out = nullptr)
{
    QProcess p;
    p.setChildProcessModifier(End_With_Test());
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(20000))
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The program's windows on show with that title.
QList<xcb_window_t> windows_titled(const QString &title)
{
    QByteArray out;
    xdotool({"search", "--onlyvisible", "--name",
             QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')},
            &out);
    QList<xcb_window_t> found;
    for (const QByteArray &line : out.split('\n'))
        if (bool ok = false; !line.isEmpty())
            if (const uint id = line.trimmed().toUInt(&ok); ok)
                found << xcb_window_t(id);
    return found;
}

QString window_text(const QList<xcb_window_t> &ws)
{
    QStringList ids;
    for (xcb_window_t w : ws)
        ids << QString::number(w);
    return ids.join(QLatin1Char(','));
}

} // namespace

class Tst_Program_As_Started : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QProcess program_;
    std::unique_ptr<X_Client> x_;

    // What the program said, for a message about a step that did not come.
    QString said()
    {
        const QString text = QString::fromLocal8Bit(program_.readAllStandardError()).trimmed();
        return text.isEmpty() ? QStringLiteral("(the program said nothing)")
                              : QStringLiteral("the program said: ") + text;
    }

    // The one window with that title which the program shows as a window
    // of the given type (the first standard _NET_WM_WINDOW_TYPE_... it
    // names; a frameless window names a desktop's own type before it), or
    // none.
    xcb_window_t shown(const QString &title, const QByteArray &type)
    {
        for (xcb_window_t w : windows_titled(title))
            for (const QByteArray &t : x_->window_types(w))
                if (t.startsWith("_NET_WM_WINDOW_TYPE_")) {
                    if (t == "_NET_WM_WINDOW_TYPE_" + type)
                        return w;
                    break;
                }
        return XCB_NONE;
    }

    // Waits until w is the window with the keys.
    bool has_the_keys(xcb_window_t w, int limit_ms = 20000)
    {
        return Wait_For([&] { return x_->managed(w) && x_->focus() == w; }, limit_ms);
    }

    // Minimised and brought back with Alt+Tab while the program is held
    // stopped, as a busy machine may hold it: it reads the window's events
    // only once the window is back. What the window manager did not do, or
    // nothing.
    QString bring_back_while_held(xcb_window_t w, const QString &name)
    {
        if (::kill(program_.processId(), SIGSTOP) != 0)
            return QStringLiteral("the program could not be held");
        const bool minimised = xdotool({"windowminimize", "--sync", QString::number(w)}) &&
                               Wait_For([&] { return !x_->viewable(w); }, 20000);
        const bool back = minimised && xdotool({"key", "alt+Tab"}) &&
                          Wait_For([&] { return x_->viewable(w); }, 20000);
        ::kill(program_.processId(), SIGCONT);
        if (!minimised)
            return QStringLiteral("the window manager did not minimise ") + name;
        if (!back)
            return QStringLiteral("Alt+Tab did not bring %1 back").arg(name);
        return {};
    }

    // Where a main-menu button lies on the menu (a point well inside it).
    static QStringList inside_button(Menu_Button b)
    {
        const Menu_Button_Def &d = k_menu_defs[size_t(b)];
        return {QString::number(Twips_To_Pixels(d.left) + 40),
                QString::number(Twips_To_Pixels(d.top) + 40)};
    }

private slots:
    void init()
    {
        TAVRO_NEEDS_SERVICE(window_manager.ok(), window_manager.reason());
        TAVRO_NEEDS_SERVICE(!QStandardPaths::findExecutable("xdotool").isEmpty(),
                            QStringLiteral("xdotool is not installed"));
        QVERIFY(dir_.isValid());
        x_ = std::make_unique<X_Client>(x_display);
        QVERIFY(x_->ok());
    }

    void cleanup()
    {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(20000);
        }
    }

    void a_collector_types_a_reference_and_leaves()
    {
        // A home of the collector's own: the program finds its folders there
        // as on a first start, from nothing but the usual variables.
        const QString home = dir_.path() + QStringLiteral("/home");
        const QString runtime = dir_.path() + QStringLiteral("/run");
        QVERIFY(QDir().mkpath(home));
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(
            QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcessEnvironment env;
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(x_display.name()));
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        program_.setProcessEnvironment(env);
        program_.setChildProcessModifier(End_With_Test());
        program_.setWorkingDirectory(home);
        program_.start(QStringLiteral(TAVRO_PROGRAM), {});
        QVERIFY2(program_.waitForStarted(), qPrintable(program_.errorString()));

        // The splash first, then the main menu with the keys.
        QVERIFY2(Wait_For([&] { return shown(k_menu_title, "SPLASH") != XCB_NONE; }, 20000),
                 qPrintable(QStringLiteral("no splash came up: ") + said()));
        xcb_window_t menu = XCB_NONE;
        QVERIFY2(Wait_For(
                     [&] {
                         menu = shown(k_menu_title, "NORMAL");
                         return menu != XCB_NONE && shown(k_menu_title, "SPLASH") == XCB_NONE;
                     },
                     30000),
                 qPrintable(QStringLiteral("the main menu did not follow the splash: ") + said()));
        QVERIFY2(has_the_keys(menu), "the main menu came up without the keys");

        // The stamps collection, opened from its button.
        QStringList click{"mousemove", "--window", QString::number(menu)};
        click << inside_button(Menu_Button::Stamps) << "click"
              << "1";
        QVERIFY(xdotool(click));
        xcb_window_t form = XCB_NONE;
        QVERIFY2(Wait_For(
                     [&] {
                         form = shown(k_stamps_title, "NORMAL");
                         return form != XCB_NONE;
                     },
                     15000),
                 qPrintable(QStringLiteral("the stamps collection did not open from its button "
                                           "on the main menu: no form is wired to the button "
                                           "(Wire_Program); ") +
                            said()));
        QVERIFY2(has_the_keys(form), "the stamps form came up without the keys");

        // What a user would find wrong, told together at the end.
        QStringList missing;

        // The reference box has the keys as the form opens.
        QVERIFY(xdotool({"type", "--delay", "20", "AB"}));

        // Minimised, then brought back as a user does, with Alt+Tab.
        QVERIFY(xdotool({"windowminimize", "--sync", QString::number(form)}));
        QVERIFY2(Wait_For([&] { return !x_->viewable(form); }, 20000),
                 "the window manager did not minimise the stamps form");
        QVERIFY(xdotool({"key", "alt+Tab"}));
        QVERIFY2(Wait_For([&] { return x_->viewable(form); }, 20000),
                 "Alt+Tab did not bring the stamps form back");
        QVERIFY2(has_the_keys(form),
                 qPrintable(QStringLiteral("the stamps form brought back with Alt+Tab does not "
                                           "have the keys (the window with them: %1, the main "
                                           "menu: %2): the keys of a restored window are not "
                                           "installed (Prepare_App)")
                                .arg(x_->focus())
                                .arg(menu)));
        QVERIFY(xdotool({"type", "--delay", "20", "CD"}));

        // The same while the program is too busy to look (a busy machine at
        // its worst): it reads the events of both only once the form is back.
        const QString form_held = bring_back_while_held(form, QStringLiteral("the stamps form"));
        QVERIFY2(form_held.isEmpty(), qPrintable(form_held));
        QVERIFY2(has_the_keys(form),
                 qPrintable(QStringLiteral("the stamps form brought back with Alt+Tab while the "
                                           "program was busy does not have the keys (the window "
                                           "with them: %1, the main menu: %2)")
                                .arg(x_->focus())
                                .arg(menu)));
        QVERIFY(xdotool({"type", "--delay", "20", "GH"}));

        // Alt with a letter is meant for a caption's underlined letter.
        QVERIFY(xdotool({"key", "alt+j"}));

        // Alt alone gives the menu bar the keys and marks its first title;
        // Alt again gives them back to the box.
        const QRect bar(0, 0, 240, 22);
        const QImage before = x_->image_of(form, bar);
        QVERIFY(!before.isNull());
        QVERIFY(xdotool({"key", "alt"}));
        if (Wait_For([&] { return x_->image_of(form, bar) != before; }, 20000)) {
            QVERIFY(xdotool({"key", "alt"}));
            QVERIFY2(Wait_For([&] { return x_->image_of(form, bar) == before; }, 20000),
                     "Alt pressed again did not take the keys back from the menu bar");
        } else {
            missing << QStringLiteral("Alt pressed and let go alone did not mark the stamps "
                                      "form's menu bar: the Alt key guard is not installed "
                                      "(Prepare_App)");
        }
        QVERIFY(xdotool({"type", "--delay", "20", "EF"}));

        // Quit (its key on the form), then Exit on the main menu, and No to
        // minimising: the program ends.
        QVERIFY(xdotool({"key", "ctrl+q"}));
        QVERIFY2(Wait_For([&] { return shown(k_stamps_title, "NORMAL") == XCB_NONE; }, 20000),
                 qPrintable(QStringLiteral("Quit did not close the stamps form: ") + said()));
        QVERIFY2(has_the_keys(menu), "the main menu did not take the keys back after Quit");

        // A window owned by the main menu (the slide show), minimised and
        // brought back with Alt+Tab: the window manager activates its owner,
        // the program must give the keys to the window on show.
        QStringList show{"mousemove", "--window", QString::number(menu)};
        show << inside_button(Menu_Button::Slide_Show) << "click"
             << "1";
        QVERIFY(xdotool(show));
        // It opens asking for a collection from its menu; OK, by its key.
        xcb_window_t note = XCB_NONE;
        QVERIFY2(
            Wait_For(
                [&] {
                    note = shown(k_menu_title, "DIALOG");
                    return note != XCB_NONE;
                },
                15000),
            qPrintable(QStringLiteral("the slide show asked nothing as it opened: ") + said()));
        QVERIFY2(has_the_keys(note), "the slide show's note came up without the keys");
        QVERIFY(xdotool({"key", "Return"}));
        // Owned by the main menu, it is a dialog to the window manager.
        xcb_window_t slides = XCB_NONE;
        QVERIFY2(
            Wait_For(
                [&] {
                    slides = shown(k_slides_title, "DIALOG");
                    return slides != XCB_NONE && shown(k_menu_title, "DIALOG") == XCB_NONE;
                },
                15000),
            qPrintable(QStringLiteral("the slide show did not open from its button: ") + said()));
        QVERIFY2(has_the_keys(slides), "the slide show came up without the keys");
        QVERIFY(xdotool({"windowminimize", "--sync", QString::number(slides)}));
        QVERIFY2(Wait_For([&] { return !x_->viewable(slides); }, 20000),
                 "the window manager did not minimise the slide show");
        QVERIFY(xdotool({"key", "alt+Tab"}));
        QVERIFY2(Wait_For([&] { return x_->viewable(slides); }, 20000),
                 "Alt+Tab did not bring the slide show back");
        if (!has_the_keys(slides))
            missing << QStringLiteral("the slide show brought back with Alt+Tab does not have the "
                                      "keys (the window with them: %1, the main menu: %2): the "
                                      "keys of a restored window are not installed (Prepare_App)")
                           .arg(x_->focus())
                           .arg(menu);
        // The same while the program is too busy to look: the window manager
        // brings the line back by its owner, so only the program can give
        // the slide show its keys, and it reads the window's events late.
        const QString slides_held = bring_back_while_held(slides, QStringLiteral("the slide show"));
        QVERIFY2(slides_held.isEmpty(), qPrintable(slides_held));
        if (!has_the_keys(slides))
            missing << QStringLiteral("the slide show brought back with Alt+Tab while the "
                                      "program was busy does not have the keys (the window with "
                                      "them: %1, the main menu: %2)")
                           .arg(x_->focus())
                           .arg(menu);
        // Its Quit, by its key (Ctrl+Q), wherever the keys are.
        QVERIFY(xdotool({"windowactivate", "--sync", QString::number(slides)}));
        QVERIFY(has_the_keys(slides));
        QVERIFY(xdotool({"key", "ctrl+q"}));
        QVERIFY2(Wait_For([&] { return shown(k_slides_title, "DIALOG") == XCB_NONE; }, 20000),
                 qPrintable(QStringLiteral("Quit did not close the slide show: ") + said()));
        QVERIFY2(has_the_keys(menu),
                 "the main menu did not take the keys back from the slide show");
        click = QStringList{"mousemove", "--window", QString::number(menu)};
        click << inside_button(Menu_Button::Exit) << "click"
              << "1";
        QVERIFY(xdotool(click));
        xcb_window_t question = XCB_NONE;
        QVERIFY2(Wait_For(
                     [&] {
                         question = shown(k_menu_title, "DIALOG");
                         return question != XCB_NONE;
                     },
                     20000),
                 qPrintable(QStringLiteral("Exit asked nothing: ") + said()));
        QVERIFY2(has_the_keys(question), "Exit's question came up without the keys");
        QVERIFY(xdotool({"key", "ctrl+n"}));
        QVERIFY2(program_.waitForFinished(20000),
                 qPrintable(QStringLiteral("the program did not end after Exit and No (windows "
                                           "titled %1 on show: %2)")
                                .arg(k_menu_title, window_text(windows_titled(k_menu_title)))));
        QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program_.exitCode(), 0);

        // The reference as typed, in the stamps file of the collector's data
        // folder.
        const QString file = home + QStringLiteral("/.local/share/Tavro5/data/Stamps.zel");
        QString reference;
        if (!QFile::exists(file)) {
            missing << QStringLiteral("no %1: the program keeps its data under another name (the "
                                      "application's names, Prepare_App)")
                           .arg(file);
        } else {
            Load_Report report;
            QCOMPARE(Load_Records(file, &report), 0);
            QCOMPARE(report.state, Load_Report::State::Whole);
            reference = G_Records.value(0).Fields[0];
            if (reference.contains(QLatin1Char('j'), Qt::CaseInsensitive))
                missing << QStringLiteral("Alt+J typed into the reference box (\"%1\"): the Alt "
                                          "key guard is not installed (Prepare_App)")
                               .arg(reference);
            if (!reference.contains(QStringLiteral("CDGH")))
                missing << QStringLiteral("what was typed once the form was brought back did not "
                                          "reach its box (\"%1\"): the keys of a restored window "
                                          "are not installed (Prepare_App)")
                               .arg(reference);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
        QCOMPARE(reference, QStringLiteral("ABCDGHEF"));
    }
};

TAVRO_TEST_MAIN(Tst_Program_As_Started)
#include "tst_program_as_started.moc"
