#include "store/day_rec.h"

#include "platform/files.h"
#include "store/state/shell_state.h"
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

QList<Day_Rec> Days_From_Bytes(const QByteArray &bytes)
{
    QList<Day_Rec> days;
    Record_Reader in(bytes);
    while (!in.at_end()) {
        Day_Rec rec;
        if (!Read_Day_Rec(in, rec))
            break;
        days.append(rec);
    }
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

bool Load_Days(const QString &path, QList<Day_Rec> *days)
{
    days->clear();
    if (!File_Exists(path))
        return true;
    QByteArray bytes;
    if (!Read_Whole_File(path, &bytes))
        return false;
    *days = Days_From_Bytes(bytes);
    return true;
}

bool Save_Days(const QString &path, const QList<Day_Rec> &days)
{
    return Write_File_Safely(path, Days_To_Bytes(days));
}
