#include "shell/reminders.h"

#include "store/day_rec.h"
#include "shell/damaged_file.h"
#include "dressing/messages.h"
#include "dressing/picture_transforms.h"
#include "platform/screen_saver.h"
#include "platform/sound_player.h"
#include "platform/files.h"
#include "store/state/menu_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/damaged_files.h"

#include <QApplication>
#include <QPointer>
#include <functional>
#include <memory>

namespace {

void play_sound(const QString &path, std::function<void(bool played)> done)
{
    if (path.isEmpty() || !File_Exists(path))
        return done(false);
    sound_player::play(path, [done = std::move(done)](sound_player::Outcome how) {
        done(how == sound_player::Outcome::Played);
    });
}

void play_file(const QString &path, std::function<void(bool played)> done)
{
    if (G_Stand_Ins.alert_player)
        G_Stand_Ins.alert_player(path, std::move(done));
    else
        play_sound(path, std::move(done));
}

// One alert, then `next`.
void play_alert(std::function<void()> next)
{
    play_file(G_Alert_Sound, [next = std::move(next)](bool played) {
        if (played)
            return next();
        // A missing or unplayable alert gives the desktop's default sound, as
        // the system's own alert does.
        play_file(Default_Alert_Sound(), [next](bool played) {
            if (!played)
                QApplication::beep();
            next();
        });
    });
}

// The alert `times` times, one after the other, then `next`.
void play_alerts(int times, std::function<void()> next)
{
    if (times <= 0)
        return next();
    play_alert([times, next = std::move(next)] { play_alerts(times - 1, next); });
}

// The reminders of one mark, each message followed by its alerts.
struct Showing {
    QPointer<QWidget> owner;
    QStringList texts;
    bool saver_was_off = false;
};

void show_next(const std::shared_ptr<Showing> &showing)
{
    if (showing->texts.isEmpty()) {
        if (!showing->saver_was_off)
            Set_ScreenSaver(true);
        G_Reminder_Busy = false;
        return;
    }
    const QString text = showing->texts.takeFirst();
    Show_Msg(showing->owner, QStringLiteral("Reminder : \r\n") + text, 1, 1);
    play_alerts(3, [showing] { show_next(showing); });
}

// The first ten-minute mark (hh:m0:00 local time) after `when`.
QDateTime next_mark(const QDateTime &when)
{
    const QTime t = when.time();
    const int minute = (t.hour() * 60 + t.minute()) / 10 * 10 + 10;
    if (minute >= 24 * 60)
        return QDateTime(when.date().addDays(1), QTime(0, 0));
    return QDateTime(when.date(), QTime(minute / 60, minute % 60));
}

} // namespace

QString Default_Alert_Sound()
{
    return G_Win_Dir + QStringLiteral("freedesktop/stereo/bell.oga");
}

QDate Reminders_Date()
{
    return G_Notes_Date;
}

void Get_Notes(QWidget *owner)
{
    Get_Notes_For(QDate::currentDate(), owner);
}

void Get_Notes_For(const QDate &day, QWidget *owner)
{
    G_Notes_Date = day;
    for (int slot = 1; slot < Day_Rec::k_slots; ++slot) {
        G_Reminders.Cells(slot, Day_Rec::k_reminder).clear();
        G_Reminders.Cells(slot, Day_Rec::k_appointment).clear();
    }
    int count = 0;
    QList<Day_Rec> days;
    const QString path = Day_File_Path();
    Load_Report report;
    const bool read = Load_Days(path, &days, &report);
    // A damaged day file is copied and reported before the diary could write
    // over it; the days that could be read still give their reminders.
    Keep_Damaged_File(owner, path, report);
    if (read) {
        const float serial = Day_Serial(day);
        for (const Day_Rec &rec : std::as_const(days)) {
            if (rec.Day != serial)
                continue;
            for (int slot = 1; slot < Day_Rec::k_slots; ++slot) {
                const QString &text = rec.Cells(slot, Day_Rec::k_reminder);
                if (text.trimmed().isEmpty())
                    continue;
                G_Reminders.Cells(slot, Day_Rec::k_reminder) = text;
                ++count;
            }
        }
    }
    G_Appts_Today = count > 0;
    if (!G_Appts_Today)
        return;
    for (int slot = 1; slot < Day_Rec::k_slots; ++slot)
        if (!G_Reminders.Cells(slot, Day_Rec::k_reminder).trimmed().isEmpty())
            G_Reminders.Cells(slot, Day_Rec::k_appointment) = Slot_Time_Text(slot);
}

bool Reminder_Busy()
{
    return G_Reminder_Busy;
}

void Check_Reminder(QWidget *owner, const QTime &mark)
{
    if (G_Reminder_Busy)
        return;
    G_Reminder_Busy = true;
    auto showing = std::make_shared<Showing>();
    showing->owner = owner;
    // The saver stays off while a reminder may be on show; an inhibition the
    // program already held (a slide show) is left in place afterwards.
    showing->saver_was_off = screenSaver::inhibited();
    Set_ScreenSaver(false);
    const QString now = mark.toString(QStringLiteral("HHmm"));
    for (int slot = 1; slot < Day_Rec::k_slots; ++slot) {
        const QString text = G_Reminders.Cells(slot, Day_Rec::k_reminder);
        if (!text.isEmpty() && G_Reminders.Cells(slot, Day_Rec::k_appointment) == now)
            showing->texts << text;
    }
    // The alerts play on after this returns; the reminder stays busy until
    // the last has sounded.
    show_next(showing);
}

void Reminder_Clock::Start(const QDateTime &now)
{
    // A start on a mark's own second handles that mark.
    last_ = now.addSecs(-1);
}

void Reminder_Clock::Tick(const QDateTime &now)
{
    if (Reminder_Busy())
        return;
    if (!last_.isValid() || now < last_) {
        // First tick, or the clock was set back: go on from here.
        Start(now);
    }
    // After a long gap (a suspended machine) only the last day's marks count.
    QDateTime from = last_;
    if (from.secsTo(now) > 24 * 3600)
        from = now.addSecs(-24 * 3600);
    for (QDateTime mark = next_mark(from); mark <= now; mark = next_mark(mark)) {
        // A reminder still sounding holds the later marks for the next tick.
        if (Reminder_Busy())
            return;
        if (mark.date() != Reminders_Date())
            Get_Notes_For(mark.date(), owner_);
        last_ = mark;
        if (G_Appts_Today)
            Check_Reminder(owner_, mark.time());
    }
    if (now > last_)
        last_ = now;
}
