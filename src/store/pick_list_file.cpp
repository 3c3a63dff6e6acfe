#include "store/pick_list_file.h"

#include <algorithm>

#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/safe_file.h"
#include "store/state/shell_state.h"
#include "store/record_io.h"

bool Pick_List_Blank(const QString &line)
{
    for (QChar c : line)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

QStringList Pick_List_Entries(QByteArrayView bytes)
{
    const QString text = cp1252::decode(bytes);
    QStringList entries;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
            ++end;
        const QString line = text.mid(start, end - start);
        if (!Pick_List_Blank(line))
            entries << line;
        if (end < n && text[end] == QLatin1Char('\r') && end + 1 < n &&
            text[end + 1] == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    return entries;
}

QByteArray Pick_List_Bytes(const QStringList &entries)
{
    QByteArray out;
    for (const QString &entry : entries) {
        if (Pick_List_Blank(entry))
            continue;
        out += cp1252::encode(entry);
        out += "\r\n";
    }
    return out;
}

bool Read_Pick_List(const QString &path, QStringList *entries)
{
    entries->clear();
    QByteArray bytes;
    FileReadStatus status;
    if (!Read_Whole_File(Resolve_Path(path), &bytes, &status))
        return status == FileReadStatus::Missing;
    *entries = Pick_List_Entries(bytes);
    return true;
}

bool Write_Pick_List(const QString &path, const QStringList &entries, QString *why)
{
    if (path.isEmpty()) {
        if (why)
            *why = QStringLiteral("The list has no file name.");
        return false;
    }
    return Write_File_Safely(Resolve_Path(path), Pick_List_Bytes(entries), why);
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
