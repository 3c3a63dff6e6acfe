#include "store/pick_list_file.h"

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

bool Write_Pick_List(const QString &path, const QStringList &entries)
{
    if (path.isEmpty())
        return false;
    return Write_File_Safely(Resolve_Path(path), Pick_List_Bytes(entries));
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
