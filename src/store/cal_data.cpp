/*
 * Works out the calendar's month grid and time slot texts, and moves its day records and note
 * pages between disk and the shared lists G_Days and G_Cal_Notes. Loading prunes old days and
 * parses the quoted note fields into pages, then hands the outcome of the notes read to Note_Load.
 * Saving takes the lists as they stand, so a load has to come first, and it asks whether the notes
 * file may be written before touching it.
 */
#include "store/cal_data.h"

#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/safe_file.h"
#include "store/record_io.h"
#include "store/state/cal_state.h"
#include "store/state/shell_state.h"

#include <QDate>

#include <algorithm>

const std::array<const char *, k_cal_saved> k_Cal_Tab_Captions = {
    "A", "B",  "C", "D", "E", "F", "G", "H", "I J", "K", "L", "M",           "N",
    "O", "PQ", "R", "S", "T", "U", "V", "W", "X",   "Y", "Z", "General Text"};

int Month_Length(int year, int month)
{
    // Gives 0 for a month that does not exist, which leaves Month_Cells with all its cells at 0.
    return QDate(year, month, 1).daysInMonth();
}

int Month_First_Cell(int year, int month)
{
    // Qt numbers the days 1 for Monday to 7 for Sunday; the remainder turns Sunday into 0 and
    // leaves the others alone.
    return QDate(year, month, 1).dayOfWeek() % 7;
}

std::array<int, 42> Month_Cells(int year, int month)
{
    std::array<int, 42> cells{};
    const int first = Month_First_Cell(year, month);
    const int length = Month_Length(year, month);
    // The latest possible start still fits: January 2000 began on a Saturday, cell 6, so day 31
    // went to cell 36 of 0 to 41.
    for (int day = 1; day <= length; ++day)
        cells[size_t(first + day - 1)] = day;
    return cells;
}

QString Slot_Range_Text(int slot)
{
    const auto hhmm = [](int minutes) {
        return QStringLiteral("%1:%2")
            .arg(minutes / 60, 2, 10, QLatin1Char('0'))
            .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    };
    // Slots count from 1. Slot 48 starts at minute 1410, 23:30, and ends at 1440, which prints as
    // 24:00 because the hours are not wrapped.
    const int start = (slot - 1) * 30;
    return hhmm(start) + QLatin1Char('-') + hhmm(start + 30);
}

QList<Day_Rec> Prune_Days(const QList<Day_Rec> &days, float cal_date)
{
    const float threshold = cal_date - 365.0f;
    QList<Day_Rec> kept;
    // The day on the threshold stays: for a cal_date of 45000, day 44635 is kept and 44634
    // dropped.
    for (const Day_Rec &rec : days)
        if (!(rec.Day < threshold))
            kept.append(rec);
    return kept;
}

namespace {

// A character no page holds: the pages are rich text or typed text, whose
// only control characters are tabs and line ends.
bool foreign_character(QChar c)
{
    return c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\r') &&
           c != QLatin1Char('\n');
}

bool blank(QStringView text)
{
    // Empty text counts as blank too, so a field that opens right where the last line ended is
    // accepted.
    return text.trimmed().isEmpty();
}

} // namespace

bool Notes_From_Bytes(const QByteArray &bytes, QStringList *pages, int *read)
{
    // The fields below are stored by index, so all the pages must exist first; text already there
    // is not cleared.
    while (pages->size() < k_cal_pages)
        pages->append(QString());
    QString text = cp1252::decode(bytes);
    // Whatever follows a byte that no page holds is not taken for pages.
    const auto foreign = std::find_if(text.cbegin(), text.cend(), foreign_character);
    // Settled before the cut, since truncating changes the end that foreign is compared with.
    const bool clean = foreign == text.cend();
    text.truncate(foreign - text.cbegin());

    int fields = 0;
    bool whole = clean;
    qsizetype at = 0;
    // One field per turn. For "A", CR LF, "B" the first quotes are at 0 and 2 and the line feed at
    // 4, so the next search starts at 5.
    for (;;) {
        const qsizetype open = text.indexOf(QLatin1Char('"'), at);
        // Only blanks may stand between one field's line and the next field.
        const QStringView before =
            QStringView(text).sliced(at, (open < 0 ? text.size() : open) - at);
        if (!blank(before)) {
            whole = false;
            break;
        }
        // Tested after the blank check, so stray text behind the last field still marks the file
        // as not whole.
        if (open < 0 || fields == k_cal_pages)
            break;
        const qsizetype close = text.indexOf(QLatin1Char('"'), open + 1);
        if (close < 0) {
            // An unclosed field runs to the end of the file: cut short.
            (*pages)[fields] = text.mid(open + 1);
            // The count is not raised here, so *read leaves out the open field although its page
            // has been filled.
            whole = false;
            break;
        }
        (*pages)[fields] = text.mid(open + 1, close - open - 1);
        ++fields;
        // The rest of the field's line is skipped; text there would be lost
        // by the next save.
        const qsizetype line_end = text.indexOf(QLatin1Char('\n'), close + 1);
        const qsizetype tail_end = line_end < 0 ? text.size() : line_end;
        if (!blank(QStringView(text).sliced(close + 1, tail_end - close - 1))) {
            whole = false;
            break;
        }
        // A last field without a line end is still whole.
        if (line_end < 0)
            break;
        at = line_end + 1;
    }
    if (read)
        *read = fields;
    return whole;
}

QByteArray Notes_To_Bytes(const QStringList &pages)
{
    QString out;
    for (int page = 0; page < k_cal_saved; ++page) {
        // A list shorter than 25 yields empty text here, so the file still gets its 25 fields and
        // each page keeps its position.
        QString text = pages.value(page);
        text.replace(QLatin1Char('"'), QStringLiteral("\\'22"));
        out += QLatin1Char('"') + text + QStringLiteral("\"\r\n");
    }
    return cp1252::encode(out);
}

QString Notes_File_Path()
{
    return Path_In(G_Data_Dir, QStringLiteral("N.zel"));
}

QString Day_Backup_Path()
{
    return Path_In(G_Back_Dir, QStringLiteral("Nots.zel"));
}

Cal_Load Cal_Get_Data()
{
    Cal_Load found;
    QList<Day_Rec> days;
    Load_Days(Day_File_Path(), &days, &found.days);
    // Days dropped here are gone from the list that Cal_Save_Data hands to Save_Days.
    G_Days = Prune_Days(days, G_Cal_Date);

    // Done before the read because the unreadable and changed cases below leave the pages alone,
    // and there must be 27 of them even then.
    while (G_Cal_Notes.size() < k_cal_pages)
        G_Cal_Notes.append(QString());
    const QString notes = Notes_File_Path();
    QByteArray bytes;
    found.notes.content = Load_Report::Content::Pages;
    FileAsRead read;
    switch (Read_Data_File(notes, &bytes, &read)) {
    case File_Read::Missing:
        G_Cal_Notes = QStringList(k_cal_pages);
        break;
    case File_Read::Short_Of_Memory:
        found.notes.short_of_memory = true;
        // Running out of memory is reported as unreadable as well, with the flag telling the two
        // apart.
        [[fallthrough]];
    case File_Read::Unreadable:
        found.notes.state = Load_Report::State::Unreadable;
        break;
    case File_Read::Changed:
        found.notes.state = Load_Report::State::Changed;
        break;
    case File_Read::Read:
        found.notes.state = Notes_From_Bytes(bytes, &G_Cal_Notes, &found.notes.records)
                                ? Load_Report::State::Whole
                                : Load_Report::State::Damaged;
        break;
    }
    // Called after the switch so that it receives the final state, whichever case was taken.
    Note_Load(notes, found.notes, read);
    return found;
}

QStringList Cal_Save_Data(QStringList *why, bool days, bool notes)
{
    QStringList failed;
    const auto fail = [&](const QString &path, const QString &reason) {
        failed << path;
        if (why)
            *why << reason;
    };
    QString reason;
    const QString day_path = Day_File_Path();
    // The old day file is copied before Save_Days replaces it. If it cannot be read, the || stops
    // there and the earlier backup stays untouched; the failure is listed under the backup's path
    // and the save goes on.
    if (days && File_Exists(day_path)) {
        const QString backup_path = Day_Backup_Path();
        QByteArray old_days;
        if (readRegularFile(day_path, &old_days, &reason) != FileReadStatus::Read ||
            !Write_File_Safely(backup_path, old_days, &reason))
            fail(backup_path, reason);
    }
    if (days && !Save_Days(day_path, G_Days, &reason))
        fail(day_path, reason);
    if (!notes)
        return failed;
    // A notes file read only in part is written again only once it has its
    // copy.
    const QString notes_path = Notes_File_Path();
    // A refusal skips the write, so the notes file is listed as failed at most once.
    if (!Write_Allowed_Resolved(notes_path))
        fail(notes_path, Write_Refusal(notes_path));
    else if (!Write_File_Safely(notes_path, Notes_To_Bytes(G_Cal_Notes), &reason,
                                 Unread_File::Kept))
        fail(notes_path, reason);
    return failed;
}
