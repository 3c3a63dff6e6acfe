#include "platform/settings.h"

#include "platform/safe_file.h"
#include "platform/values.h"

#include <QDir>

#include <QSettings>
#include <cmath>
#include <limits>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace settings {
namespace {

// The file the store lives in. Something that is not a regular file in its
// place (a folder, a pipe: QSettings would wait on a pipe for ever) is left
// alone: the program says so and runs on its defaults, kept in a scratch file
// of its own for this run.
QString store_path()
{
    const QString path = filePath();
    if (!isSpecialFile(path))
        return path;
    static QTemporaryDir scratch;
    qWarning("The settings file %s is not a regular file; it is left as it is and the program "
             "runs with its default settings.",
             qPrintable(QDir::toNativeSeparators(path)));
    return scratch.filePath(QStringLiteral("Tavro5.conf"));
}

QSettings &store()
{
    static QSettings s(store_path(), QSettings::IniFormat);
    return s;
}

// The stored spelling of a section, or the given one when none is stored.
QString stored_group(QSettings &s, const QString &section)
{
    const QStringList groups = s.childGroups();
    for (const QString &g : groups)
        if (g.compare(section, Qt::CaseInsensitive) == 0)
            return g;
    return section;
}

QString stored_key(QSettings &s, const QString &key)
{
    const QStringList ks = s.childKeys();
    for (const QString &k : ks)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return k;
    return key;
}

} // namespace

QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tavro5/Tavro5.conf");
}

bool contains(const QString &section, const QString &key)
{
    QSettings &s = store();
    s.beginGroup(stored_group(s, section));
    const bool has = s.contains(stored_key(s, key));
    s.endGroup();
    return has;
}

QString value(const QString &section, const QString &key, const QString &fallback)
{
    QSettings &s = store();
    s.beginGroup(stored_group(s, section));
    const QVariant v = s.value(stored_key(s, key));
    s.endGroup();
    return v.isValid() ? v.toString() : fallback;
}

void setValue(const QString &section, const QString &key, const QString &value)
{
    QSettings &s = store();
    s.beginGroup(stored_group(s, section));
    s.setValue(stored_key(s, key), value);
    s.endGroup();
    s.sync();
}

void remove(const QString &section, const QString &key)
{
    QSettings &s = store();
    s.beginGroup(stored_group(s, section));
    s.remove(stored_key(s, key));
    s.endGroup();
    s.sync();
}

QStringList keys(const QString &section)
{
    QSettings &s = store();
    s.beginGroup(stored_group(s, section));
    const QStringList ks = s.childKeys();
    s.endGroup();
    return ks;
}

int intValue(const QString &section, const QString &key, int fallback)
{
    bool ok = false;
    const int v = value(section, key).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

bool boolValue(const QString &section, const QString &key, bool fallback)
{
    const QString v = value(section, key).trimmed();
    if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || v == QLatin1String("-1"))
        return true;
    if (v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || v == QLatin1String("0"))
        return false;
    return fallback;
}

void setBool(const QString &section, const QString &key, bool value)
{
    setValue(section, key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

bool parseColour(const QString &text, quint32 *bgr)
{
    QString t = text.trimmed();
    bool ok = false;
    quint32 v = 0;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        t = t.mid(2);
        if (t.endsWith(QLatin1Char('&')))
            t.chop(1);
        v = t.toUInt(&ok, 16);
    } else {
        const qint64 d = t.toLongLong(&ok);
        v = quint32(d);
    }
    if (ok)
        *bgr = v;
    return ok;
}

bool toNumber(const QString &text, qint64 *out)
{
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        quint32 v = 0;
        if (!parseColour(t, &v))
            return false;
        *out = v;
        return true;
    }
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) > 9.0e15)
        return false;
    *out = Round_Even(d);
    return true;
}

bool toInt(const QString &text, int *out)
{
    qint64 v = 0;
    if (!toNumber(text, &v) || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        return false;
    *out = int(v);
    return true;
}

bool toBool(const QString &text, bool *out)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        *out = true;
        return true;
    }
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        *out = false;
        return true;
    }
    qint64 v = 0;
    if (!toNumber(t, &v))
        return false;
    *out = v != 0;
    return true;
}

bool readInt(const QString &section, const QString &key, const QString &fallback, int *var)
{
    return toInt(value(section, key, fallback), var);
}

bool readBool(const QString &section, const QString &key, const QString &fallback, bool *var)
{
    return toBool(value(section, key, fallback), var);
}

bool readColour(const QString &section, const QString &key, const QString &fallback, quint32 *var)
{
    qint64 v = 0;
    if (!toNumber(value(section, key, fallback), &v) || v < 0 || v > 0xFFFFFFFFLL)
        return false;
    *var = quint32(v);
    return true;
}

} // namespace settings
