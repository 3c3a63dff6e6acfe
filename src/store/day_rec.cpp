#include "store/day_rec.h"

#include "platform/files.h"
#include "store/state/shell_state.h"
#include "store/record_file_load.h"
#include "store/record_rules.h"
#include "platform/values.h"

#include <cmath>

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

namespace {

// A day as the calendar writes it: a whole day from 1900 to 9999.
bool whole_day(float day)
{
    return day >= 1.0f && day <= 2958465.0f && day == std::floor(day);
}

} // namespace

bool Read_Day_Rec(Record_Reader &in, Day_Rec &rec)
{
    rec.Day = in.f32();
    // No save writes another day: such bytes are no day record, and their
    // texts are not decoded.
    if (!whole_day(rec.Day))
        return false;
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

namespace {

bool read_day(Record_Reader &in, Day_Rec *rec)
{
    return Read_Day_Rec(in, *rec);
}

// Passes over one day without decoding it; true when it is as a save writes
// it: a whole day.
bool written_day(Record_Reader &in)
{
    if (!whole_day(in.f32()))
        return false;
    for (qsizetype i = 0; i < qsizetype(std::tuple_size_v<decltype(Day_Rec::cells)>) && in.ok();
         ++i)
        in.skip_text();
    return in.ok();
}

bool every_day(const Day_Rec &)
{
    return true;
}

// The cells of a day, after its day (a float).
constexpr qsizetype k_day_cells_at = 4;
constexpr qsizetype k_day_cells = qsizetype(std::tuple_size_v<decltype(Day_Rec::cells)>);
// The smallest day a save writes: every cell empty.
constexpr qsizetype k_smallest_day = k_day_cells_at + 2 * k_day_cells;

// written_day for the reading past damage: a day page whose every cell is
// empty holds no text (see record_file_load.h).
struct Day_Found {
    static constexpr qsizetype texts_at = k_day_cells_at;
    static constexpr qsizetype empty_texts = 2 * k_day_cells;
    bool operator()(Record_Reader &in) const { return written_day(in); }
};

} // namespace

Record_Rule Day_Rule()
{
    return {
        [](Record_Reader &in) { return written_day(in) ? Record_Found::Kept : Record_Found::None; },
        k_smallest_day};
}

QList<Day_Rec> Days_From_Bytes(const QByteArray &bytes, bool *whole)
{
    QList<Day_Rec> days;
    const bool all_read =
        Parse_Records(bytes, &days, read_day, Day_Found{}, k_smallest_day).isEmpty();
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
    const Load_Report found =
        Load_Record_File(path, days, read_day, every_day, Day_Found{}, k_smallest_day);
    if (report)
        *report = found;
    return found.state != Load_Report::State::Unreadable &&
           found.state != Load_Report::State::Changed;
}

bool Save_Days(const QString &path, const QList<Day_Rec> &days, QString *why)
{
    if (!Write_Allowed_Resolved(path)) {
        if (why)
            *why = Write_Refusal(path);
        return false;
    }
    try {
        return Write_File_Safely(path, Days_To_Bytes(days), why, Unread_File::Kept);
    } catch (const std::bad_alloc &) {
        // Nothing is written: the write makes its file whole or not at all.
        if (why)
            *why = Save_Short_Of_Memory_Text(path);
        return false;
    }
}
