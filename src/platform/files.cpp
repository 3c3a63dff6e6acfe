/*
 * Stateless helpers that look up files by name whatever its case, give folders a closing slash and
 * vet names; Resolve_Path leaves the search itself to Path_In.
 */
#include "platform/files.h"

#include <QDir>
#include <QFileInfo>

bool File_Exists(const QString &path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo::exists(path);
}

QString Path_In(const QString &folder, const QString &name)
{
    QDir dir(folder);
    const QString exact = dir.filePath(name);
    // An exact match wins over one in another case. A name with a slash is returned as joined,
    // since the entries listed below are single names and could never equal it.
    if (QFileInfo::exists(exact) || name.contains(QLatin1Char('/')))
        return exact;
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return exact;
}

QString Resolve_Path(const QString &path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    // Only the last part is matched without regard to case; the folder part is used as spelled.
    const QFileInfo info(path);
    return Path_In(info.path(), info.fileName());
}

QString With_Slash(const QString &folder)
{
    QString f = QDir::fromNativeSeparators(folder);
    // The size test keeps the root: "a//" becomes "a/", while "/" stays "/".
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/');
}

bool Is_Typed_File_Name(const QString &name)
{
    const QString t = name.trimmed();
    // Counting the dots refuses "..." too, which Is_Bare_File_Name lets through.
    if (t.isEmpty() || t.count(QLatin1Char('.')) == t.size())
        return false;
    for (const QChar c : name)
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c))
            return false;
    return true;
}

bool Is_Bare_File_Name(const QString &name)
{
    const QString t = name.trimmed();
    if (t.isEmpty() || t == QLatin1String(".") || t == QLatin1String(".."))
        return false;
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.unicode() < 32)
            return false;
    return true;
}
