#include "store/damaged_files.h"

#include "platform/files.h"
#include "store/record_io.h"
#include "store/state/store_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <unistd.h>

namespace {

QHash<QString, File_Damage> &damaged()
{
    return G_Damaged_Files;
}

// One key per file, however its name was spelt.
QString key_of(const QString &path)
{
    return QDir::cleanPath(QFileInfo(Resolve_Path(path)).absoluteFilePath());
}

File_Stamp stamp_of(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return {info.size(), info.lastModified()};
}

// The copy of the file at key made while it stood as it stands now.
const File_Damage *copied_as_it_is(const QString &key)
{
    const auto it = damaged().constFind(key);
    if (it == damaged().cend() || it->copy.isEmpty() || it->copied.size < 0)
        return nullptr;
    return it->copied == stamp_of(key) ? &*it : nullptr;
}

QString copy_name(const QFileInfo &source, const QDateTime &when, int n)
{
    QString name = source.completeBaseName() + QLatin1Char(' ') +
                   when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    if (n > 1)
        name += QStringLiteral(" (%1)").arg(n);
    if (!source.suffix().isEmpty())
        name += QLatin1Char('.') + source.suffix();
    return name;
}

// Copies source into the new file target, written out to the disk before
// it counts; false (and no partial copy left) on any failure.
bool copy_into(QFile &source, QFile &target)
{
    bool ok = true;
    constexpr qint64 k_piece = 1 << 20;
    while (ok) {
        const QByteArray piece = source.read(k_piece);
        if (piece.isEmpty()) {
            ok = source.error() == QFileDevice::NoError && source.atEnd();
            break;
        }
        ok = target.write(piece) == piece.size();
    }
    ok = ok && target.flush() && ::fsync(target.handle()) == 0;
    target.close();
    ok = ok && target.error() == QFileDevice::NoError && target.size() == source.size();
    if (!ok)
        target.remove();
    return ok;
}

} // namespace

File_Read Read_Data_File(const QString &path, QByteArray *bytes)
{
    bytes->clear();
    const QFileInfo info(path);
    if (!info.exists())
        return File_Read::Missing;
    // A pipe would hold the program inside open() until someone writes to it.
    if (!info.isFile())
        return File_Read::Unreadable;
    return Read_Whole_File(path, bytes) ? File_Read::Read : File_Read::Unreadable;
}

void Note_Load(const QString &path, const Load_Report &report)
{
    const QString key = key_of(path);
    if (!report.Is_Damaged()) {
        damaged().remove(key);
        return;
    }
    // The same damaged file loaded again keeps the copy it has.
    if (!copied_as_it_is(key))
        damaged().insert(key, File_Damage{});
}

bool Write_Allowed(const QString &path)
{
    const QString key = key_of(path);
    const QFileInfo info(key);
    if (!info.exists())
        return true; // nothing there to lose
    if (!info.isFile())
        return false;
    // Once copied, the file is the program's to write again: its own saves
    // change it, and the copy keeps what was there.
    const auto it = damaged().constFind(key);
    return it == damaged().cend() || !it->copy.isEmpty();
}

QString Make_Safety_Copy(const QString &path, const QString &back_dir, const QDateTime &when)
{
    const QString key = key_of(path);
    const QFileInfo info(key);
    if (!info.isFile() || back_dir.isEmpty() || !QDir().mkpath(back_dir))
        return {};
    const File_Stamp before = stamp_of(key);
    QFile source(key);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QDir folder(back_dir);
    // An earlier copy keeps its name and its bytes: the new one is numbered.
    for (int n = 1; n < 1000; ++n) {
        QFile target(folder.filePath(copy_name(info, when, n)));
        if (target.exists())
            continue;
        if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (target.exists())
                continue;
            return {};
        }
        if (!copy_into(source, target))
            return {};
        const QString copy = QFileInfo(target).absoluteFilePath();
        damaged()[key] = File_Damage{before, copy};
        return copy;
    }
    return {};
}

QString Safety_Copy_Of(const QString &path)
{
    const File_Damage *d = copied_as_it_is(key_of(path));
    return d ? d->copy : QString();
}
