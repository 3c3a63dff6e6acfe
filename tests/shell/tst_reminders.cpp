// Today's reminders: collecting them from the day file, and the clock that
// shows each when its half hour begins.

#include "outside_service.h"
#include "fake_screen_saver.h"
#include "modal_driver.h"
#include "test_env.h"
#include "test_files.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "dressing/dialog.h"
#include "dressing/messages.h"
#include "dressing/picture_transforms.h"
#include "platform/screen_saver.h"
#include "platform/sound_player.h"
#include "platform/wave_file.h"
#include "store/day_rec.h"
#include "store/state/menu_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "shell/reminders.h"

#include <QDir>
#include <QPushButton>

namespace {

const QDate k_day(2026, 12, 13);

Day_Rec day(const QDate &date, const QMap<int, QString> &reminders)
{
    Day_Rec rec;
    rec.Day = Day_Serial(date);
    for (auto it = reminders.begin(); it != reminders.end(); ++it)
        rec.Cells(it.key(), Day_Rec::k_reminder) = it.value();
    return rec;
}

QDateTime at(const QDate &date, int h, int m, int s)
{
    return QDateTime(date, QTime(h, m, s));
}

QStringList shown()
{
    QStringList out;
    for (const Msg_Script::Asked &a : Msg_Script::Asked_List()) {
        out << a.text;
        if (a.icon != 1 || a.layout != 1)
            out << QStringLiteral("(wrong box)");
    }
    return out;
}

QString msg(const QString &text)
{
    return QStringLiteral("Reminder : \r\n") + text;
}

} // namespace

class Tst_Reminders : public QObject {
    Q_OBJECT

    QStringList played;
    Fake_Saver_Bus bus;
    Fake_Saver_Bus::Start bus_started = Fake_Saver_Bus::Start::No_Daemon;
    Fake_Saver *saver = nullptr;

    void write_days(const QList<Day_Rec> &days)
    {
        QVERIFY(Save_Days(G_Data_Dir + QStringLiteral("Nots.zel"), days));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // No sound server can be reached: the one address the sound client
        // may use leads nowhere.
        qputenv("PULSE_SERVER", ("unix:" + QDir::homePath() + "/no-sound-server").toUtf8());
        // A private session bus with a stand-in screen saver, where dbus-daemon
        // runs: only the screen-saver test needs it.
        bus_started = bus.start();
        if (bus_started == Fake_Saver_Bus::Start::Ok)
            saver = bus.saver();
    }

    void cleanupTestCase() { bus.stop(); }

    void init()
    {
        Reset_Globals();
        Msg_Script::Queue({});
        G_Data_Dir = QDir::homePath() + QStringLiteral("/data/");
        QDir(G_Data_Dir).removeRecursively();
        QVERIFY(QDir().mkpath(G_Data_Dir));
        G_Alert_Sound = QStringLiteral("/sounds/alert.wav");
        played.clear();
        G_Stand_Ins.alert_player = ([this](const QString &path, auto done) {
            played << path;
            done(true);
        });
    }

    void cleanup() { Msg_Script::Reset(); }

    void collects_todays_reminders()
    {
        write_days({
            day(k_day.addDays(-1), {{10, "yesterday"}}),
            day(k_day, {{20, "  Call Anna"}, {21, "Tea"}, {5, "   "}, {6, ""}}),
            // A second record for the same day adds its reminders.
            day(k_day, {{30, "Extra"}}),
            day(k_day.addDays(1), {{20, "tomorrow"}}),
        });
        Get_Notes_For(k_day);
        QVERIFY(G_Appts_Today);
        QCOMPARE(Reminders_Date(), k_day);
        struct Want {
            int slot;
            const char *text, *time;
        };
        const Want want[] = {{20, "  Call Anna", "0930"},
                             {21, "Tea", "1000"},
                             {30, "Extra", "1430"},
                             {5, "", ""},
                             {6, "", ""},
                             {10, "", ""}};
        for (const Want &w : want) {
            QCOMPARE(G_Reminders.Cells(w.slot, 2), QString::fromUtf8(w.text));
            QCOMPARE(G_Reminders.Cells(w.slot, 1), QString::fromUtf8(w.time));
        }
    }

    // A day file cut short: the whole days still give their reminders, and the
    // file is copied into the backup folder and reported before the diary
    // could write over it; read again unchanged it keeps its one copy.
    void a_damaged_day_file_is_copied_and_reported()
    {
        G_Back_Dir = QDir::homePath() + QStringLiteral("/back/");
        QDir(G_Back_Dir).removeRecursively();
        const QString path = G_Data_Dir + QStringLiteral("Nots.zel");
        write_days({day(k_day, {{20, "Call Anna"}}), day(k_day, {{21, "Tea"}})});
        QFile file(path);
        QVERIFY(file.resize(file.size() - 5));
        const QByteArray damaged = Read_File(path);

        Msg_Script::Queue({"4", "4"});
        Get_Notes_For(k_day);
        QVERIFY(G_Appts_Today);
        QCOMPARE(G_Reminders.Cells(20, Day_Rec::k_reminder), QString("Call Anna"));
        QVERIFY(G_Reminders.Cells(21, Day_Rec::k_reminder).isEmpty());
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
        const QString told = Msg_Script::Asked_List()[0].text;
        const QStringList copies = QDir(G_Back_Dir).entryList(QDir::Files);
        QCOMPARE(copies.size(), 1);
        QVERIFY(copies[0].startsWith("Nots ") && copies[0].endsWith(".zel"));
        QVERIFY2(told.contains(path) && told.contains("1 record could be read") &&
                     told.contains(copies[0]),
                 qPrintable(told));
        QCOMPARE(Read_File(G_Back_Dir + copies[0]), damaged);
        QCOMPARE(Read_File(path), damaged);

        Get_Notes_For(k_day);
        QCOMPARE(QDir(G_Back_Dir).entryList(QDir::Files), copies);
    }

    void no_reminders_clears_the_flag()
    {
        // The flag and the table follow the file each time it is read again.
        write_days({day(k_day, {{20, "x"}})});
        Get_Notes_For(k_day);
        QVERIFY(G_Appts_Today);
        write_days({day(k_day, {{20, "  "}}), day(k_day.addDays(-1), {{20, "old"}})});
        Get_Notes_For(k_day);
        QVERIFY(!G_Appts_Today);
        QVERIFY(G_Reminders.Cells(20, 2).isEmpty());
        QVERIFY(G_Reminders.Cells(20, 1).isEmpty());
        write_days({day(k_day, {{20, "x"}})});
        Get_Notes_For(k_day);
        QFile::remove(G_Data_Dir + QStringLiteral("Nots.zel"));
        Get_Notes_For(k_day);
        QVERIFY(!G_Appts_Today);
    }

    void a_late_tick_still_shows_the_reminder_once()
    {
        write_days({day(k_day, {{20, "Call Anna"}, {21, "Tea"}})});
        Get_Notes_For(k_day);
        Reminder_Clock clock;
        clock.Start(at(k_day, 9, 29, 58));
        clock.Tick(at(k_day, 9, 29, 59));
        QCOMPARE(shown(), QStringList());
        // The tick of 09:30:00 was missed.
        clock.Tick(at(k_day, 9, 30, 1));
        QCOMPARE(shown(), QStringList{msg("Call Anna")});
        QCOMPARE(played, QStringList(3, G_Alert_Sound));
        clock.Tick(at(k_day, 9, 30, 2));
        clock.Tick(at(k_day, 9, 40, 0));
        QCOMPARE(shown().size(), 1);
        // On the exact second too, and several marks passed at once each count.
        clock.Tick(at(k_day, 10, 0, 0));
        QCOMPARE(shown(), (QStringList{msg("Call Anna"), msg("Tea")}));
    }

    void the_table_is_rebuilt_when_the_date_changes()
    {
        const QDate next = k_day.addDays(1);
        write_days(
            {day(k_day, {{1, "old day"}, {48, "last half hour"}}), day(next, {{1, "new day"}})});
        Get_Notes_For(k_day);
        Reminder_Clock clock;
        clock.Start(at(k_day, 23, 29, 0));
        clock.Tick(at(next, 0, 0, 2));
        QCOMPARE(shown(), (QStringList{msg("last half hour"), msg("new day")}));
        QCOMPARE(Reminders_Date(), next);

        // A new day without reminders stops the checks.
        Msg_Script::Reset();
        Msg_Script::Queue({});
        clock.Tick(at(next.addDays(1), 0, 0, 1));
        QVERIFY(!G_Appts_Today);
        QCOMPARE(shown(), QStringList());
    }

    void no_second_reminder_while_one_is_on_show()
    {
        write_days({day(k_day, {{20, "first"}, {21, "second"}})});
        Get_Notes_For(k_day);
        Reminder_Clock clock;
        clock.Start(at(k_day, 9, 29, 0));
        // The clock keeps ticking under the open reminder: those ticks and a
        // direct check wait, and the first tick after it handles their marks.
        int inner = 0;
        bool busy_inside = false;
        G_Stand_Ins.alert_player = ([&](const QString &, auto done) {
            if (inner++ == 0) {
                busy_inside = Reminder_Busy();
                clock.Tick(at(k_day, 10, 0, 5));
                Check_Reminder(nullptr, QTime(10, 0));
            }
            done(true);
        });
        clock.Tick(at(k_day, 9, 30, 0));
        QCOMPARE(shown(), QStringList{msg("first")});
        QVERIFY(busy_inside);
        QVERIFY(!Reminder_Busy());
        clock.Tick(at(k_day, 10, 0, 6));
        QCOMPARE(shown(), (QStringList{msg("first"), msg("second")}));
    }

    // The alerts sound one after the other once the message is answered, and
    // the program goes on meanwhile; marks that pass before the last alert
    // wait for it and are not lost.
    void alerts_sound_on_after_the_message()
    {
        write_days({day(k_day, {{20, "first"}, {21, "second"}})});
        Get_Notes_For(k_day);
        QList<std::function<void(bool)>> sounding;
        G_Stand_Ins.alert_player = ([&](const QString &path, auto done) {
            played << path;
            sounding << done;
        });
        Reminder_Clock clock;
        clock.Start(at(k_day, 9, 29, 0));
        clock.Tick(at(k_day, 10, 0, 1)); // 09:30 and 10:00 both passed
        QCOMPARE(shown(), QStringList{msg("first")});
        QVERIFY(Reminder_Busy());
        clock.Tick(at(k_day, 10, 0, 2));
        QCOMPARE(shown().size(), 1);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(sounding.size(), 1); // one alert at a time
            const auto end_of_sound = sounding.takeFirst();
            end_of_sound(true);
        }
        QVERIFY(sounding.isEmpty());
        QVERIFY(!Reminder_Busy());
        QCOMPARE(played, QStringList(3, G_Alert_Sound));
        clock.Tick(at(k_day, 10, 0, 3));
        QCOMPARE(shown(), (QStringList{msg("first"), msg("second")}));
        while (!sounding.isEmpty())
            sounding.takeFirst()(true);
        QVERIFY(!Reminder_Busy());
    }

    // The real reminder, box and sounds, with no sound server: the answer
    // closes the box, the alerts are skipped at once, and the user's next
    // click is handled by the main loop's next turn, not held back inside the
    // reminder waiting for a sound.
    void with_no_sound_server_the_next_click_acts_at_once()
    {
        if (sound_player::hasOutput())
            QSKIP("a sound output can be reached here after all");
        G_Alert_Sound = QDir::homePath() + QStringLiteral("/alert.wav");
        QFile alert(G_Alert_Sound);
        QVERIFY(alert.open(QIODevice::WriteOnly));
        alert.write(wave::header(wave::Format{}, 16000) + QByteArray(16000, '\0'));
        alert.close();
        G_Stand_Ins.alert_player = nullptr; // the sound output itself
        Msg_Script::Reset();
        write_days({day(k_day, {{20, "Call Anna"}})});
        Get_Notes_For(k_day);

        QWidget menu;
        auto *next = new QPushButton(QStringLiteral("Next"), &menu);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        bool clicked = false;
        connect(next, &QPushButton::clicked, this, [&] { clicked = true; });
        QString message;
        Modal_Driver driver;
        driver.Next<Dialog>([&](Dialog &box) {
            message = box.ZelLabel1->Caption();
            QTest::mouseClick(box.MBX1[0], Qt::LeftButton); // OK
            // The user's next click, queued right behind the answer.
            QMetaObject::invokeMethod(
                next, [next] { QTest::mouseClick(next, Qt::LeftButton); }, Qt::QueuedConnection);
        });
        Check_Reminder(&menu, QTime(9, 30));
        QCOMPARE(driver.Acted(), 1);
        QVERIFY(message.endsWith(QStringLiteral("Call Anna")));
        QCOMPARE(G_Answer, QStringLiteral("4"));
        QVERIFY2(!clicked, "the reminder ran an event loop after its answer");
        QVERIFY(!Reminder_Busy());
        QVERIFY(!sound_player::isPlaying());
        QCoreApplication::processEvents();
        QVERIFY(clicked);
    }

    void a_missing_alert_gives_the_default_sound_three_times()
    {
        write_days({day(k_day, {{20, "x"}})});
        Get_Notes_For(k_day);
        G_Win_Dir = QStringLiteral("/usr/share/sounds/");
        G_Stand_Ins.alert_player = ([this](const QString &path, auto done) {
            played << path;
            done(path != G_Alert_Sound);
        });
        Check_Reminder(nullptr, QTime(9, 30));
        const QString fallback = Default_Alert_Sound();
        QVERIFY(fallback.startsWith(G_Win_Dir));
        QCOMPARE(played, (QStringList{G_Alert_Sound, fallback, G_Alert_Sound, fallback,
                                      G_Alert_Sound, fallback}));
    }

    void the_screen_saver_is_left_as_found()
    {
        TAVRO_NEEDS_SERVICE(bus_started != Fake_Saver_Bus::Start::No_Daemon, bus.reason());
        QVERIFY2(saver, qPrintable(bus.reason()));
        write_days({day(k_day, {{20, "x"}})});
        Get_Notes_For(k_day);
        const int inhibits = saver->inhibits, uninhibits = saver->uninhibits;
        // Found on: off while the reminder shows, on again afterwards.
        Check_Reminder(nullptr, QTime(9, 30));
        QCOMPARE(shown().size(), 1);
        QVERIFY(!screenSaver::inhibited());
        QCOMPARE(saver->inhibits - inhibits, 1);
        QCOMPARE(saver->uninhibits - uninhibits, 1);
        // Found off (a slide show holds it): it stays off.
        Set_ScreenSaver(false);
        Check_Reminder(nullptr, QTime(9, 30));
        QCOMPARE(shown().size(), 2);
        QVERIFY(screenSaver::inhibited());
        QCOMPARE(saver->inhibits - inhibits, 2);
        QCOMPARE(saver->uninhibits - uninhibits, 1);
        Set_ScreenSaver(true);
    }
};

TAVRO_TEST_MAIN(Tst_Reminders)
#include "tst_reminders.moc"
