// The main menu: its buttons and their openers, the keys, Exit, the icon
// scaling, the clock, and the start-up sequence on a fresh home.

#include "child_process.h"
#include "test_env.h"

#include "store/day_rec.h"
#include "store/item_rec.h"
#include "store/record_io.h"
#include "platform/unmarked_mail.h"
#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "dressing/help_keys.h"
#include "dressing/menu_colours.h"
#include "dressing/messages.h"
#include "platform/settings.h"
#include "collections/collection_opener.h"
#include "store/state/menu_state.h"
#include "store/state/reset_globals.h"
#include "store/state/stand_ins.h"
#include "store/state/store_state.h"
#include "store/state/shell_state.h"
#include "store/state/handovers.h"
#include "wiring.h"
#include "dressing/res.h"
#include "shell/splash.h"
#include "shell/start.h"

#include <QCryptographicHash>
#include <QProcess>

namespace {

// One snapshot per opener call. The values are copies of the globals at that moment, because the
// next click overwrites them. register_all fills the fields by position, so their order matters.
struct Opened {
    int index;
    QString kind;
    bool adr_menu;
    QString return_kind;
};

// Watches which windows are shown, in order.
class Show_Watch : public QObject {
public:
    QStringList shown;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // The filter sits on the whole application and so sees the events of every object. The
        // widget test makes the cast valid, and isWindow leaves out child widgets, which get Show
        // events of their own.
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow())
            shown << o->objectName();
        // True here would swallow the event, and the window would never handle its own Show.
        return false;
    }
};

// The offscreen platform warns at each of the fades' 511 opacity settings
// and at the window mask; those warnings say nothing about the splash.
QtMessageHandler g_previous_handler = nullptr;
// Drops messages by their opening words only. Everything else goes on to the handler that was
// there before, so real warnings still reach the test log.
void quiet_platform(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(QLatin1String("This plugin does not support")))
        return;
    g_previous_handler(type, context, text);
}

// Clicks halfway across and 8 pixels above the bottom edge, in the button's own coordinates. On a
// button of 133 by 100 that is the point (66, 92).
void click(ZelButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() - 8));
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with init before each test and
// each data row. The tests work on the program's global state: register_all puts recording openers
// into G_Handovers, and these fill opened and helps, which the tests then compare. Msg_Script
// supplies the answers to message boxes and keeps the questions asked.
class Tst_Start_Menu : public QObject {
    Q_OBJECT

    QList<Opened> opened;
    QList<QPair<QString, int>> helps; // "help"/"keys" and the topic or page

    // Stands in for the real forms. A menu made before this call keeps its buttons disabled until
    // Refresh_Buttons runs, while a menu made afterwards has them enabled from the start.
    void register_all()
    {
        for (int i = 0; i < k_menu_buttons; ++i) {
            // Help is recorded through its own handover below, and Exit works with nothing
            // registered, so neither gets an opener here.
            if (i == int(Menu_Button::Help) || i == int(Menu_Button::Exit))
                continue;
            // The index is captured by value. A reference to the loop variable would be dangling
            // by the time a button is clicked.
            G_Handovers.menu[size_t(i)] = [this, i](QWidget *menu) {
                // QVERIFY returns from this lambda only, not from the test. A wrong menu therefore
                // also shows up as a missing entry in opened.
                QVERIFY(qobject_cast<Start *>(menu));
                opened.append({i, G_Kind, G_Adr_Menu, G_Return_Kind});
            };
        }
        G_Handovers.help = ([this](QWidget *) { helps.append({"help", G_Help_Topic}); });
        G_Handovers.keys = ([this](QWidget *) { helps.append({"keys", G_Keys_Page}); });
    }

private Q_SLOTS:
    void initTestCase()
    {
        g_previous_handler = qInstallMessageHandler(quiet_platform);
        // The child of exit_no_ends_the_program.
        if (qEnvironmentVariableIsSet("TAVRO_EXIT_CHILD")) {
            // The child runs the same executable and gets here first, before any test and before
            // init. Answer 3 is No, which must end the process inside MBX1_MouseUp with code 0. If
            // the call returns, the printed text and code 7 tell the parent so, and the child
            // stops instead of running the whole suite.
            Start menu;
            Msg_Script::Queue({QStringLiteral("3")});
            menu.MBX1_MouseUp(int(Menu_Button::Exit));
            std::printf("still running\n");
            std::fflush(stdout);
            std::exit(7);
        }
    }

    void init()
    {
        Reset_Globals();
        Msg_Script::Queue({});
        opened.clear();
        helps.clear();
    }

    void the_buttons_follow_the_table()
    {
        Start menu;
        for (int i = 0; i < k_menu_buttons; ++i) {
            const Menu_Button_Def &d = k_menu_defs[size_t(i)];
            ZelButton *b = menu.MBX1(i);
            QCOMPARE(b->Text(), QString::fromLatin1(d.caption));
            // The table holds positions in fifteenths of a pixel, so a left of 1500 is expected at
            // 100. The size is the same for every button.
            QCOMPARE(b->geometry(), QRect(d.left / 15, d.top / 15, 133, 100));
            QCOMPARE(b->iconWidth(), d.icon_width);
            QCOMPARE(b->iconHeight(), d.icon_height);
            // The first button's icon sits 40 higher than the others, and in the next line button
            // 4 alone has the deeper text shadow.
            QCOMPARE(b->IconTop(), i == 0 ? 460 : 500);
            QCOMPARE(b->TextShadow(), i == 4 ? 3 : 1);
            // Nothing is registered: only Exit can be used.
            QCOMPARE(b->Disabled(), i != int(Menu_Button::Exit));
        }
        QCOMPARE(menu.MBX1(7)->Text(), QStringLiteral("&Stamps"));
        QCOMPARE(menu.UC->geometry(), QRect(1022, 28, 245, 20));
    }

    void a_button_opens_its_form_once_registered()
    {
        Start menu;
        // With no opener registered the button is disabled, so the click must leave no record.
        click(menu.MBX1(7));
        QVERIFY(opened.isEmpty());
        register_all();
        // The menu was made while nothing was registered, so it has to look at the handovers
        // again.
        menu.Refresh_Buttons();
        for (int i = 0; i < k_menu_buttons; ++i) {
            QVERIFY(!menu.MBX1(i)->Disabled());
            if (i == int(Menu_Button::Exit))
                continue;
            // Reset before each click, so that what the opener records was set by this click and
            // not left over from the one before.
            G_Kind = QStringLiteral("MAIN");
            G_Adr_Menu = false;
            G_Return_Kind.clear();
            click(menu.MBX1(i));
        }
        // Only the Help button lands here, with topic 26. F1 on another button gives a different
        // topic, as ctrl_keys_reach_their_buttons shows.
        QCOMPARE(helps, (QList<QPair<QString, int>>{{"help", 26}}));
        // All the buttons but Help and Exit, so the table has 18.
        QCOMPARE(opened.size(), 16);
        for (const Opened &o : std::as_const(opened)) {
            QCOMPARE(o.kind, QString::fromLatin1(k_menu_defs[size_t(o.index)].kind));
            QCOMPARE(o.adr_menu, o.index == int(Menu_Button::Contacts));
            QCOMPARE(o.return_kind,
                     o.index == int(Menu_Button::Slide_Show) ? QStringLiteral("MAIN") : QString());
        }
        // Clicks are recorded in index order without Help and Exit. Help comes before index 7, so
        // Stamps is entry 7 - 1 = 6. Exit, at index 10, also comes before 12, so the slide show is
        // entry 12 - 2 = 10.
        QCOMPARE(opened[6].kind, QStringLiteral("S"));     // index 7, Stamps
        QCOMPARE(opened[10].kind, QStringLiteral("MAIN")); // index 12, the slide show
    }

    void the_built_collection_forms_are_wired()
    {
        const QString data = QDir::homePath() + QStringLiteral("/wired/");
        QVERIFY(QDir().mkpath(data + QStringLiteral("pics/S")));
        // Both folders end in a slash and are set before the program is wired and the form opened.
        G_Data_Dir = data;
        G_Pic_Dir = data + QStringLiteral("pics/");
        // The program's own openers this time, not the recording ones. The menu is made
        // afterwards, so it needs no Refresh_Buttons.
        Wire_Program();
        Start menu;
        QVERIFY(Collection_Form_Built(QStringLiteral("S")));
        for (int i = 0; i < k_menu_buttons; ++i) {
            const QString code = QString::fromLatin1(k_menu_defs[size_t(i)].kind);
            // Only kinds of one or two characters are taken as collection codes. For those, a
            // button must be enabled exactly when its form is built.
            if (code.size() && code != QLatin1String("MAIN") && code.size() <= 2)
                QCOMPARE(menu.MBX1(i)->Disabled(), !Collection_Form_Built(code));
        }
        click(menu.MBX1(int(Menu_Button::Stamps)));
        // A QPointer turns null if closing the form already destroys it, and the delete at the end
        // then does nothing.
        QPointer<QWidget> stamp;
        // The opener hands nothing back, so the form is looked for among the top-level windows by
        // its class name.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("Stamp") && w->isVisible())
                stamp = w;
        QVERIFY(stamp);
        QCOMPARE(G_Kind, QStringLiteral("S"));
        // Its Quit goes back to the menu.
        Msg_Script::Queue({"4", "4", "4"});
        // Closing takes the same way as Quit, and the queued answers serve the questions it may
        // ask. G_Kind must then be the menu's again, or the next form would start from the wrong
        // kind.
        stamp->close();
        QCOMPARE(G_Kind, QStringLiteral("MAIN"));
        delete stamp.data();
    }

    void ctrl_keys_reach_their_buttons()
    {
        Start menu;
        register_all();
        menu.Refresh_Buttons();
        // Keys go to the button with the focus; the menu sees them first.
        ZelButton *focused = menu.MBX1(3);
        // Every key is sent to the same button, number 3, so a press that opens form i shows that
        // the menu picked it by letter and not by focus.
        for (int i = 0; i < k_menu_buttons; ++i) {
            const char letter = k_menu_defs[size_t(i)].ctrl;
            opened.clear();
            helps.clear();
            // Clears the questions of the round before, so that Exit's count is exactly 1. Answer
            // 2 is Cancel, which leaves the menu as it was for the next letter.
            Msg_Script::Reset();
            Msg_Script::Queue({QStringLiteral("2")});
            // Turns the table's capital letter into a Qt key: for 'S' the difference from 'A' is
            // 18, and Qt::Key_A + 18 is Qt::Key_S.
            QTest::keyClick(focused, Qt::Key(Qt::Key_A + (letter - 'A')), Qt::ControlModifier);
            if (i == int(Menu_Button::Help))
                QCOMPARE(helps, (QList<QPair<QString, int>>{{"help", 26}}));
            else if (i == int(Menu_Button::Exit))
                QCOMPARE(Msg_Script::Asked_List().size(), 1);
            else
                QVERIFY2(opened.size() == 1 && opened[0].index == i,
                         QByteArray(1, letter).constData());
        }
        helps.clear();
        opened.clear();
        Msg_Script::Reset();
        Msg_Script::Queue({QStringLiteral("2")});
        QTest::keyClick(focused, Qt::Key_F1);
        QTest::keyClick(focused, Qt::Key_F4);
        QCOMPARE(helps, (QList<QPair<QString, int>>{{"help", 7}, {"keys", 45}}));
        // Escape asks the same question as the Exit button. The count is 1 because the list was
        // reset before F1 and F4.
        QTest::keyClick(&menu, Qt::Key_Escape);
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
        QCOMPARE(Msg_Script::Asked_List()[0].text,
                 QStringLiteral("Do you wish to minimise this program ?"));
        QCOMPARE(Msg_Script::Asked_List()[0].icon, 2);
        QCOMPARE(Msg_Script::Asked_List()[0].layout, 4);

        // With another modifier as well, or a letter no button has, nothing.
        QTest::keyClick(focused, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(focused, Qt::Key_S, Qt::AltModifier);
        QTest::keyClick(focused, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
        QTest::keyClick(focused, Qt::Key_F1, Qt::ShiftModifier);
        QTest::keyClick(focused, Qt::Key_F4, Qt::ControlModifier);
        QTest::keyClick(focused, Qt::Key_Escape, Qt::ShiftModifier);
        QTest::keyClick(focused, Qt::Key_Q, Qt::ControlModifier);
        // The lists were not cleared before the keys above. The 2 helps are those of F1 and F4 and
        // the 1 question is Escape's, so any key that got through would raise a count.
        QVERIFY(opened.isEmpty());
        QCOMPARE(helps.size(), 2);
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
    }

    void exit_cancel_and_yes()
    {
        // The colour before any change. It is what Yes has to bring back at the end.
        const QColor found = QApplication::palette("QMenu").color(QPalette::Window);
        // Must come before Set_SysColors, or the changed colours would be the ones saved.
        Save_SysColors();
        G_Schema = 11;
        Set_SysColors(true);
        // Proves that the scheme really changes the colour. Without this the last palette check
        // would pass even if nothing were restored.
        QVERIFY(QApplication::palette("QMenu").color(QPalette::Window) != found);

        Start menu;
        menu.show();
        // Cancel, or the box closed without an answer: nothing changes.
        for (const char *answer : {"2", "0"}) {
            Msg_Script::Queue({QString::fromLatin1(answer)});
            click(menu.MBX1(10));
            QVERIFY(menu.isVisible());
            // Qt counts a minimised window as visible, so isVisible alone would not notice that
            // Cancel had minimised it.
            QVERIFY(!menu.isMinimized());
        }
        QVERIFY(QApplication::palette("QMenu").color(QPalette::Window) != found);
        // Yes: minimised, the menu colours back, still running.
        Msg_Script::Queue({QStringLiteral("1")});
        click(menu.MBX1(10));
        QVERIFY(menu.isMinimized());
        QCOMPARE(QApplication::palette("QMenu").color(QPalette::Window), found);
        // Queue adds answers without clearing the questions asked: Cancel, the closed box and Yes
        // make three.
        QCOMPARE(Msg_Script::Asked_List().size(), 3);
        // Restored, it fills the screen again.
        menu.showNormal();
        QCOMPARE(menu.geometry(), QGuiApplication::primaryScreen()->geometry());
    }

    // No ends the whole process, which would take the test run with it, so it is tried in a second
    // copy of this executable. initTestCase does the child's part.
    void exit_no_ends_the_program()
    {
        QProcess child;
        // The modifier runs in the child before the program is loaded, so it has to be set before
        // start.
        child.setChildProcessModifier(End_With_Test());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Added to a copy of the present environment, so the child keeps the rest of the test's
        // set-up.
        env.insert(QStringLiteral("TAVRO_EXIT_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        // An empty text means the child finished in time; otherwise it is the message to fail
        // with.
        const QString hung = Wait_For_Finished(child, QStringLiteral("the program's Exit, No"));
        QVERIFY2(hung.isEmpty(), qPrintable(hung));
        // The exit code means something only after a normal exit, so this is checked first. A code
        // of 7 would mean that Exit had returned.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY(!child.readAllStandardOutput().contains("still running"));
    }

    void icons_scale_with_the_screen_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("videos_w");
        QTest::addColumn<int>("videos_h");
        QTest::addColumn<int>("icon_top");
        // The design size has factor 1. In the second row both factors are 0.8 (1024 / 1280 and
        // 768 / 960), so 960 becomes 768, 480 becomes 384 and the icon top of 500 becomes 400.
        QTest::newRow("design") << 1280 << 960 << 960 << 480 << 500;
        QTest::newRow("1024x768") << 1024 << 768 << 768 << 384 << 400;
    }

    void icons_scale_with_the_screen()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        // The factors have to be in place before the menu is made and drawn, since the icon sizes
        // and the clock's font follow from them.
        QVERIFY(Set_Screen_Factors(width, height, 1.0));
        Start menu;
        menu.Draw_Menu();
        QFETCH(int, videos_w);
        QFETCH(int, videos_h);
        QFETCH(int, icon_top);
        QCOMPARE(menu.MBX1(9)->iconWidth(), videos_w);
        QCOMPARE(menu.MBX1(9)->iconHeight(), videos_h);
        QCOMPARE(menu.MBX1(9)->IconTop(), icon_top);
        QCOMPARE(menu.UC->FontSize(), float(9 * G_Scale_Y));
        QCOMPARE(G_Kind, QStringLiteral("MAIN"));
    }

    void the_clock()
    {
        // Seconds are cut off and not rounded: 23:59:59 below stays 23:59 on the same day. Hours
        // have two digits, and two spaces part the weekday, date and time.
        QCOMPARE(Start::Clock_Text(QDateTime(QDate(2004, 3, 1), QTime(9, 5, 33))),
                 QStringLiteral("Mon  01-Mar-2004  09:05"));
        QCOMPARE(Start::Clock_Text(QDateTime(QDate(2026, 12, 13), QTime(23, 59, 59))),
                 QStringLiteral("Sun  13-Dec-2026  23:59"));
        Start menu;
        // The time is passed in, so the caption can be compared exactly without the real clock.
        menu.Timer1_Timer(QDateTime(QDate(2004, 3, 1), QTime(18, 40, 0)));
        QCOMPARE(menu.UC->Caption(), QStringLiteral("Mon  01-Mar-2004  18:40"));
    }

    void hover_mark_follows_the_mouse()
    {
        Start menu;
        register_all();
        menu.Refresh_Buttons();
        menu.MBX1_MouseMove(3);
        // Moving on to 5 must take the mark off 3, so that one button at most has a border.
        menu.MBX1_MouseMove(5);
        for (int i = 0; i < k_menu_buttons; ++i)
            QCOMPARE(menu.MBX1(i)->Border(), i == 5 ? 1 : 0);
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // Sent straight to the menu, as when the mouse leaves the buttons for the background. That
        // clears the last mark.
        QApplication::sendEvent(&menu, &move);
        QCOMPARE(menu.MBX1(5)->Border(), 0);
    }

    void starts_on_a_fresh_home()
    {
        // Cuts the splash's waiting, which Form_Load goes through in full.
        G_Stand_Ins.splash_tick_ms = 1;
        register_all();
        // Replaces the help opener of register_all. It records G_Kind, to show that the menu's
        // kind is set by then, and checks that the mark is still True while the introduction
        // opens, so it is cleared only afterwards.
        G_Handovers.help = ([this](QWidget *) {
            helps.append({G_Kind, G_Help_Topic});
            QCOMPARE(settings::value(QStringLiteral("init"), QStringLiteral("NU")),
                     QStringLiteral("True"));
        });
        settings::setValue(QStringLiteral("init"), QStringLiteral("NU"), QStringLiteral("True"));
        // A reminder today, in the data folder start-up makes: the one the
        // user's files are in, named by the program.
        const QString data =
            qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Tavro5/data/");
        QVERIFY(QDir().mkpath(data));
        Day_Rec today;
        today.Day = Day_Serial(QDate::currentDate());
        // Row 48 is the last half hour of the day: 47 half hours after midnight is 23:30, the
        // "2330" expected in G_Reminders below.
        today.Cells(48, 2) = QStringLiteral("Sleep");
        QVERIFY(Save_Days(data + QStringLiteral("Nots.zel"), {today}));

        Show_Watch watch;
        // In place before Form_Load, which shows the splash and then the menu before it returns.
        qApp->installEventFilter(&watch);
        Start menu;
        int code = -1;
        QVERIFY(menu.Form_Load(&code));
        qApp->removeEventFilter(&watch);
        // Only the first two windows count here; the order is what matters.
        QCOMPARE(watch.shown.mid(0, 2), (QStringList{"Splash", "Start"}));
        QVERIFY(menu.isVisible());
        QVERIFY(menu.Timer1.isActive());
        QCOMPARE(G_Kind, QStringLiteral("MAIN"));
        QCOMPARE(G_Data_Dir, data);
        QVERIFY(G_Appts_Today);
        QCOMPARE(G_Reminders.Cells(48, 1), QStringLiteral("2330"));
        // The introduction once, and the mark is gone.
        QCOMPARE(helps, (QList<QPair<QString, int>>{{"MAIN", 26}}));
        QCOMPARE(settings::value(QStringLiteral("init"), QStringLiteral("NU")),
                 QStringLiteral("False"));
        QVERIFY(!menu.MBX1(7)->Disabled());
        QCOMPARE(menu.geometry(), QGuiApplication::primaryScreen()->geometry());
        // Start-up uses the real time, so only the shape of the caption can be checked.
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Z][a-z]{2}  \\d\\d-[A-Z][a-z]{2}-\\d{4}  "
                                                  "\\d\\d:\\d\\d$"))
                    .match(menu.UC->Caption())
                    .hasMatch());
        QVERIFY(menu.grab().save(Test_Env::renderings_dir() + QStringLiteral("/start_menu.png")));
    }

    // What an import ended in the middle of a save left in the list of
    // marks not seen is settled while the splash shows, not before any
    // window does (it may read large collections), and before the menu.
    void an_import_cut_short_is_settled_while_the_splash_shows()
    {
        G_Stand_Ins.splash_tick_ms = 1;
        register_all();
        const QString data =
            qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Tavro5/data/");
        QVERIFY(QDir().mkpath(data));
        Item_Rec stamp;
        stamp.Live() = -1;
        stamp.Fields[3] = QStringLiteral("Penny Black");
        G_Records = {stamp};
        // Writes G_Records to disk, so that start-up finds a collection file holding the very
        // stamp the cut line speaks of.
        QVERIFY(Save_Records(data + QStringLiteral("Stamps.zel"), 0));
        const QByteArray bytes = Item_To_Bytes(stamp);
        const QByteArray plain = "ann@mail.example 77 5\n";
        // The line starts with the word for a save under way, made from the length and SHA-256 of
        // the stamp's bytes, and the plain mark follows. The stamp did reach the file, so settling
        // must strip the front and leave just the plain line.
        const QByteArray cut =
            "!saving " +
            Saving_Word("S", 1, bytes.size(),
                        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)) +
            ' ' + plain;
        const QString list = data + QStringLiteral("Unmarked_Mail.txt");
        QVERIFY(Write_File_Safely(list, cut));

        struct List_Watch : QObject {
            QString list;
            QMap<QString, QByteArray> at_show; // the list as each window showed
            bool eventFilter(QObject *o, QEvent *e) override
            {
                // Keeps the first showing of each window. A second Show of the same one would
                // otherwise overwrite the list as it stood at first.
                if (e->type() == QEvent::Show && o->isWidgetType() &&
                    static_cast<QWidget *>(o)->isWindow() && !at_show.contains(o->objectName()))
                    Read_Whole_File(list, &at_show[o->objectName()]);
                return false;
            }
        } watch;
        watch.list = list;
        qApp->installEventFilter(&watch);
        Start menu;
        int code = -1;
        QVERIFY(menu.Form_Load(&code));
        qApp->removeEventFilter(&watch);
        // Still uncut when the splash appears, and plain by the time the menu does, so the work
        // falls between the two.
        QVERIFY2(watch.at_show.value(QStringLiteral("Splash")) == cut,
                 "the list was settled before the splash showed");
        QCOMPARE(watch.at_show.value(QStringLiteral("Start")), plain);
    }
};

TAVRO_TEST_MAIN(Tst_Start_Menu)
#include "tst_start_menu.moc"
