#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

class QWidget;

// Today's reminders, from the calendar's day file "Nots.zel" (read, never
// written, here). Get_Notes rebuilds G_Reminders and G_Appts_Today; the main
// menu's clock then shows each reminder when its half-hour slot begins.

// Collects the reminders of today (or of the given day): every slot 1 to 48
// whose reminder text is not blank once trimmed, the text kept as stored, with
// its start time "hhmm". A second record for the same day adds its reminders
// over the first. No file, or no record for the day: no reminders. A day
// file that cannot be read whole is copied and reported (owned by owner, see
// Keep_Damaged_File) before anything could write over it.
void Get_Notes(QWidget *owner = nullptr);
void Get_Notes_For(const QDate &day, QWidget *owner = nullptr);
// The day the reminder table was last built for (invalid before the first).
QDate Reminders_Date();

// Shows every collected reminder whose slot starts at `mark` (its time text
// equals mark as "hhmm"): "Reminder : " CR LF and the text, owned by the main
// menu, then the alert sound three times, one after the other. The alerts
// play on after the call has returned, so the user's input is never held up
// by them. The screen saver is kept off until the last alert has sounded and
// then left as it was found. Does nothing while an earlier call is still
// showing its message or sounding its alerts.
void Check_Reminder(QWidget *owner, const QTime &mark);
// True while Check_Reminder is showing a message or playing the alert.
bool Reminder_Busy();

// The desktop's default alert sound, played in place of a missing or
// unplayable alert (and then the system beep). Tests stand in for the sound
// output through G_Stand_Ins.alert_player.
QString Default_Alert_Sound();

// The clock's side of the reminders. The menu's one-second timer hands it
// every tick; every ten-minute mark passed since the last tick is handled
// once, in order, even when the tick that falls on it is late or missed (a
// busy machine, a message left open), and the table is rebuilt first when a
// mark falls on a new day. A tick while a reminder is on show waits: its
// marks are handled by the first tick after the message has closed and its
// alerts have sounded.
class Reminder_Clock {
public:
    explicit Reminder_Clock(QWidget *owner = nullptr) : owner_(owner) {}

    // Marks after `now` are the first to be handled.
    void Start(const QDateTime &now);
    void Tick(const QDateTime &now);

private:
    QWidget *owner_;
    QDateTime last_;
};
