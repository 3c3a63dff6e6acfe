#include "store/day_rec.h"

#include "platform/files.h"
#include "store/state/shell_state.h"
#include "store/damaged_files.h"
#include "store/record_io.h"
#include "platform/values.h"

float Day_Serial(const QDate &date)
{
    return float(Ole_From_Date(date));
}

QString Slot_Time_Text(int slot)
{
    const int minutes = (slot - 1) * 30;
    return QStringLiteral("%1%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

int Slot_Of(int hour, int minute)
{
    return hour * 2 + minute / 30 + 1;
}

bool Read_Day_Rec(Record_Reader &in, Day_Rec &rec)
{
    rec.Day = in.f32();
    for (QString &text : rec.cells)
        text = in.text();
    return in.ok();
}

void Write_Day_Rec(Record_Writer &out, const Day_Rec &rec)
{
    out.f32(rec.Day);
    for (const QString &text : rec.cells)
        out.text(text);
}

QList<Day_Rec> Days_From_Bytes(const QByteArray &bytes, bool *whole)
{
    QList<Day_Rec> days;
    Record_Reader in(bytes);
    bool all_read = true;
    while (!in.at_end()) {
        Day_Rec rec;
        if (!Read_Day_Rec(in, rec)) {
            all_read = false;
            break;
        }
        days.append(rec);
    }
    if (whole)
        *whole = all_read;
    return days;
}

QByteArray Days_To_Bytes(const QList<Day_Rec> &days)
{
    Record_Writer out;
    for (const Day_Rec &rec : days)
        Write_Day_Rec(out, rec);
    return out.bytes();
}

QString Day_File_Path()
{
    return Path_In(G_Data_Dir, QStringLiteral("Nots.zel"));
}

bool Load_Days(const QString &path, QList<Day_Rec> *days, Load_Report *report)
{
    days->clear();
    QByteArray bytes;
    Load_Report found;
    switch (Read_Data_File(path, &bytes)) {
    case File_Read::Missing:
        break;
    case File_Read::Unreadable:
        found.state = Load_Report::State::Unreadable;
        break;
    case File_Read::Read: {
        bool whole = true;
        *days = Days_From_Bytes(bytes, &whole);
        found.state = whole ? Load_Report::State::Whole : Load_Report::State::Damaged;
        found.records = int(days->size());
        break;
    }
    }
    Note_Load(path, found);
    if (report)
        *report = found;
    return found.state != Load_Report::State::Unreadable;
}

bool Save_Days(const QString &path, const QList<Day_Rec> &days, QString *why)
{
    if (!Write_Allowed(path)) {
        if (why)
            *why = Write_Refusal(path);
        return false;
    }
    return Write_File_Safely(path, Days_To_Bytes(days), why);
}
