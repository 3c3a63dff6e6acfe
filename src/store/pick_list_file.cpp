#include "store/pick_list_file.h"

#include <algorithm>

#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/safe_file.h"
#include "store/state/shell_state.h"
#include "store/damaged_files.h"
#include "store/record_file_load.h"
#include "store/record_io.h"
#include "store/record_rules.h"

namespace {

// A byte no save writes inside a line: a control character other than the
// tab (CR and LF end lines). A block of zeros or the bytes of something else
// holds them; a line holding one is damage.
bool never_written(char c)
{
    return uchar(c) < 0x20 && c != '\t' && c != '\r' && c != '\n';
}

// Passes over one line and its end (CR LF, LF or CR; none for the file's
// last); true when it is as a save writes it: no control character but the
// tab. A line starts at the file's start or after a line end, where a CR
// followed by anything but an LF ends a line, and so does the byte after a
// CR that is no LF (a CR LF whose LF was damaged): never inside another line,
// so a line's end after damage inside it makes no entry of its own.
bool line_as_written(Record_Reader &in)
{
    const QByteArray &bytes = in.bytes();
    const qsizetype from = in.pos();
    const qsizetype n = bytes.size();
    const bool starts_line = from == 0 || bytes[from - 1] == '\n' ||
                             (bytes[from - 1] == '\r' && (from == n || bytes[from] != '\n')) ||
                             (from > 1 && bytes[from - 2] == '\r' && bytes[from - 1] != '\n');
    if (!starts_line)
        return false;
    qsizetype end = from;
    while (end < n && bytes[end] != '\r' && bytes[end] != '\n') {
        if (never_written(bytes[end]))
            return false;
        ++end;
    }
    if (end < n)
        end += bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n' ? 2 : 1;
    in.skip(end - from);
    return true;
}

} // namespace

Record_Rule Pick_List_Rule()
{
    return {[](Record_Reader &in) {
                return line_as_written(in) ? Record_Found::Kept : Record_Found::None;
            },
            1};
}

bool Pick_List_Blank(const QString &line)
{
    for (QChar c : line)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

QStringList Pick_List_Entries(QByteArrayView view, QList<Damage_Stretch> *damage)
{
    const QByteArray bytes = view.toByteArray();
    QList<Record_Span> lines;
    const QList<Damage_Stretch> found = Read_Record_Spans(bytes, &lines, line_as_written, 1);
    if (damage)
        *damage = found;
    QStringList entries;
    for (const Record_Span &line : std::as_const(lines)) {
        qsizetype end = line.start;
        while (end < line.end && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const QString entry =
            cp1252::decode(QByteArrayView(bytes).sliced(line.start, end - line.start));
        if (!Pick_List_Blank(entry))
            entries << entry;
    }
    return entries;
}

QByteArray Pick_List_Bytes(const QStringList &entries)
{
    QByteArray out;
    for (const QString &entry : entries) {
        if (Pick_List_Blank(entry))
            continue;
        QByteArray bytes = cp1252::encode(entry);
        bytes.removeIf(never_written);
        out += bytes;
        out += "\r\n";
    }
    return out;
}

bool Read_Pick_List(const QString &path, QStringList *entries, Load_Report *report)
{
    entries->clear();
    const QString file = Resolve_Path(path);
    QByteArray bytes;
    Load_Report found;
    FileAsRead read;
    switch (Read_Data_File(file, &bytes, &read)) {
    case File_Read::Missing:
        break;
    case File_Read::Short_Of_Memory:
        found.short_of_memory = true;
        [[fallthrough]];
    case File_Read::Unreadable:
        found.state = Load_Report::State::Unreadable;
        break;
    case File_Read::Changed:
        found.state = Load_Report::State::Changed;
        break;
    case File_Read::Read:
        try {
            *entries = Pick_List_Entries(bytes, &found.stretches);
        } catch (const std::bad_alloc &) {
            // Read, but its entries do not fit in the memory left: not
            // damaged, none of them kept, and the file not noted as read.
            *entries = {};
            bytes = {};
            found = Load_Report{};
            found.state = Load_Report::State::Unreadable;
            found.short_of_memory = true;
            read = {};
            break;
        }
        found.state =
            found.stretches.isEmpty() ? Load_Report::State::Whole : Load_Report::State::Damaged;
        found.records = int(entries->size());
        found.content = Load_Report::Content::Entries;
        break;
    }
    Note_Load(file, found, read);
    if (report)
        *report = found;
    return found.state != Load_Report::State::Unreadable &&
           found.state != Load_Report::State::Changed;
}

bool Write_Pick_List(const QString &path, const QStringList &entries, QString *why)
{
    if (path.isEmpty()) {
        if (why)
            *why = QStringLiteral("The list has no file name.");
        return false;
    }
    const QString file = Resolve_Path(path);
    // A list read in part is written again only once it has its copy.
    if (!Write_Allowed_Resolved(file)) {
        if (why)
            *why = Write_Refusal(file);
        return false;
    }
    return Write_File_Safely(file, Pick_List_Bytes(entries), why, Unread_File::Kept);
}

bool Pick_List_Name_Safe(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String(".."));
}

QString Pick_List_Path(const QString &name)
{
    return G_Data_Dir + name + QStringLiteral(".zel");
}

QString My_List_File_Name(const QString &caption)
{
    static const QString prefix = QStringLiteral("My_");
    static const QString suffix = QStringLiteral(".zel");
    constexpr int max_bytes = 255;
    auto unsafe = [](QChar c) {
        return c.unicode() < 32 || c.unicode() == 127 || QStringLiteral("\\/:*?\"<>|").contains(c);
    };
    auto fits = [&](const QString &part) {
        return (prefix + part + suffix).toUtf8().size() <= max_bytes;
    };
    QString part = caption;
    const bool holdable = std::none_of(part.cbegin(), part.cend(), unsafe) &&
                          !(prefix + part + suffix).contains(QLatin1String("..")) && fits(part);
    if (!holdable) {
        for (QChar &c : part)
            if (unsafe(c))
                c = QLatin1Char('_');
        // A dot next to another, or last before ".zel", would make "..".
        for (qsizetype i = 0; i < part.size(); ++i)
            if (part[i] == QLatin1Char('.') &&
                (i + 1 == part.size() || part[i + 1] == QLatin1Char('.')))
                part[i] = QLatin1Char('_');
        while (!part.isEmpty() && !fits(part)) {
            part.chop(1);
            if (!part.isEmpty() && part.back().isHighSurrogate())
                part.chop(1);
            if (!part.isEmpty() && part.back() == QLatin1Char('.'))
                part.back() = QLatin1Char('_');
        }
    }
    const QString name = prefix + part + suffix;
    if (name.compare(QLatin1String("My_Coll.zel"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("My_Coll_.zel");
    return name;
}
