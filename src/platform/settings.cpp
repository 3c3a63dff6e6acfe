#include "platform/settings.h"

#include "platform/safe_file.h"
#include "platform/settings_ini.h"
#include "platform/values.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <sys/stat.h>

namespace settings {
namespace {

using settings_ini::Entry;
using settings_ini::Keys;
using settings_ini::Sections;

// What the file was when it was last read or written: a change by anything
// else (another program, the user, a test) is read again before the store is
// used, so the store always holds what the file holds.
struct File_Mark {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    qint64 mtime_ns = 0;
    qint64 ctime_ns = 0;
    bool operator==(const File_Mark &) const = default;
};

struct Store {
    QString path; // the file the store was read from
    File_Mark mark;
    bool marked = false;
    Sections sections;
    QString unreadable; // why the file that is there could not be read
    int batch_depth = 0;
    Sections before_batch;
    bool batch_changed = false;
    QString error;
};

Store &the_store()
{
    static Store s;
    return s;
}

File_Mark mark_of(const QString &path)
{
    struct stat st;
    File_Mark m;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return m;
    m.exists = true;
    m.dev = st.st_dev;
    m.ino = st.st_ino;
    m.size = st.st_size;
    m.mtime_ns = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    m.ctime_ns = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return m;
}

// The file the store lives in. Something that is not a regular file in its
// place (a folder, a pipe) is left alone: the program says so and runs on its
// defaults, kept in a scratch file of its own for this run.
QString store_path()
{
    const QString path = filePath();
    if (!isSpecialFile(path))
        return path;
    static QTemporaryDir scratch;
    static QString warned;
    if (warned != path) {
        warned = path;
        qWarning("The settings file %s is not a regular file; it is left as it is and the program "
                 "runs with its default settings.",
                 qPrintable(QDir::toNativeSeparators(path)));
    }
    return scratch.filePath(QStringLiteral("Tavro5.conf"));
}

// The file's sections; a file that is there but cannot be read gives none,
// and *why says so.
Sections read_file(const QString &path, QString *why = nullptr)
{
    QByteArray bytes;
    QString error;
    const FileReadStatus status = readRegularFile(path, &bytes, &error);
    if (why)
        *why = status == FileReadStatus::Unreadable ? error : QString();
    if (status != FileReadStatus::Read)
        return {};
    return settings_ini::parse(bytes);
}

// The store, brought up to date with its file (not while a batch collects
// changes: those are written over what was read when it began).
Store &store()
{
    Store &s = the_store();
    if (s.batch_depth > 0)
        return s;
    const QString path = store_path();
    const File_Mark now = mark_of(path);
    if (!s.marked || path != s.path || !(now == s.mark)) {
        s.path = path;
        s.sections = read_file(path, &s.unreadable);
        s.mark = now;
        s.marked = true;
    }
    return s;
}

// The stored spelling of a name, or null when there is none. Among names
// that differ only in case the first in the file's order counts.
template <typename Map> auto find_spelling(Map &map, const QString &name)
{
    auto it = map.begin();
    while (it != map.end() && it->first.compare(name, Qt::CaseInsensitive) != 0)
        ++it;
    return it;
}

const Entry *find_entry(const Sections &sections, const QString &section, const QString &key)
{
    const auto sec = find_spelling(sections, section);
    if (sec == sections.end())
        return nullptr;
    const auto k = find_spelling(sec->second, key);
    return k == sec->second.end() ? nullptr : &k->second;
}

// Writes the sections as the file. On success the store holds them; on
// failure it stays as the file is, and the reason is kept for lastError().
bool write_store(Store &s, const Sections &sections)
{
    const QString path = store_path();
    QString error;
    bool ok = makePrivatePath(QFileInfo(path).path());
    // A file that could not be read is never written over with what little
    // the store holds.
    if (!s.unreadable.isEmpty()) {
        ok = false;
        error = s.unreadable;
    } else if (!ok)
        error = QStringLiteral("The folder %1 could not be made")
                    .arg(QDir::toNativeSeparators(QFileInfo(path).path()));
    else {
        // The file holds the start-up password's hash: it is the user's
        // alone whenever it is written, whatever mode an older one had.
        const QByteArray bytes = settings_ini::write(sections);
        SafeFile file(path);
        file.setPrivate(true);
        ok = file.open() && file.write(bytes) == bytes.size() && file.commit();
        if (!ok)
            error = file.errorString();
    }
    if (!ok) {
        s.error = error;
        s.marked = false; // read again from the file, which is as it was
        return false;
    }
    s.error.clear();
    s.path = path;
    s.sections = sections;
    s.mark = mark_of(path);
    s.marked = true;
    return true;
}

// Applies a change to the store: at once to the file, or to the batch that
// collects changes.
template <typename Change> bool change_store(Change change)
{
    Store &s = store();
    Sections next = s.sections;
    if (!change(next))
        return true; // nothing to change
    if (s.batch_depth > 0) {
        s.sections = std::move(next);
        s.batch_changed = true;
        return true;
    }
    return write_store(s, next);
}

} // namespace

QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tavro5/Tavro5.conf");
}

bool contains(const QString &section, const QString &key)
{
    return find_entry(store().sections, section, key) != nullptr;
}

QString value(const QString &section, const QString &key, const QString &fallback)
{
    const Entry *e = find_entry(store().sections, section, key);
    return e && e->valid ? e->value : fallback;
}

bool setValue(const QString &section, const QString &key, const QString &value)
{
    return change_store([&](Sections &sections) {
        auto sec = find_spelling(sections, section);
        if (sec == sections.end())
            sec = sections.emplace(section, Keys()).first;
        auto k = find_spelling(sec->second, key);
        if (k == sec->second.end())
            k = sec->second.emplace(key, Entry()).first;
        else if (k->second.valid && k->second.value == value)
            return false;
        k->second = Entry{value, true, std::nullopt};
        return true;
    });
}

bool remove(const QString &section, const QString &key)
{
    return change_store([&](Sections &sections) {
        const auto sec = find_spelling(sections, section);
        if (sec == sections.end())
            return false;
        const auto k = find_spelling(sec->second, key);
        if (k == sec->second.end())
            return false;
        sec->second.erase(k);
        if (sec->second.empty())
            sections.erase(sec);
        return true;
    });
}

QStringList keys(const QString &section)
{
    const Sections &sections = store().sections;
    const auto sec = find_spelling(sections, section);
    QStringList out;
    if (sec != sections.end())
        for (const auto &k : sec->second)
            out << k.first;
    return out;
}

QString lastError()
{
    return the_store().error;
}

QString readBack(const QString &section, const QString &key, const QString &fallback)
{
    const Sections on_disk = read_file(store_path());
    const Entry *e = find_entry(on_disk, section, key);
    return e && e->valid ? e->value : fallback;
}

Batch::Batch()
{
    Store &s = store();
    if (s.batch_depth++ == 0) {
        s.before_batch = s.sections;
        s.batch_changed = false;
    }
}

Batch::~Batch()
{
    if (!done_)
        finish(false);
}

bool Batch::commit()
{
    return done_ ? ok_ : finish(true);
}

bool Batch::finish(bool write)
{
    done_ = true;
    Store &s = the_store();
    if (--s.batch_depth > 0) {
        ok_ = true; // the outermost batch writes
        return ok_;
    }
    Sections changed = std::move(s.sections);
    s.sections = std::move(s.before_batch);
    s.before_batch.clear();
    ok_ = !write || !s.batch_changed || write_store(s, changed);
    return ok_;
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

bool setBool(const QString &section, const QString &key, bool value)
{
    return setValue(section, key, value ? QStringLiteral("True") : QStringLiteral("False"));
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
