#include "store/damaged_files.h"

#include "platform/files.h"
#include "platform/safe_file.h"
#include "store/record_io.h"
#include "store/state/store_state.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

QHash<QString, File_Damage> &damaged()
{
    return G_Damaged_Files;
}

// The key of a file whose path has been looked up.
QString key_of_resolved(const QString &file)
{
    return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

// One key per file, however its name was spelt.
QString key_of(const QString &path)
{
    return key_of_resolved(Resolve_Path(path));
}

// The copy of the file at key made of the bytes it holds now.
const File_Damage *copied_as_it_is(const QString &key)
{
    const auto it = damaged().constFind(key);
    if (it == damaged().cend() || it->copy.isEmpty() || !fileStandsAsRead(key, it->loaded))
        return nullptr;
    return &*it;
}

bool write_allowed(const QString &key)
{
    const QFileInfo info(key);
    if (!info.exists())
        return !info.isSymLink(); // nothing there to lose, unless a link whose file is away
    if (!info.isFile())
        return false;
    // Once copied, the file is the program's to write again: its own saves
    // change it, and the copy keeps what was there.
    const auto it = damaged().constFind(key);
    return it == damaged().cend() || it->only_skipped || !it->copy.isEmpty();
}

// The file's own name, shortened where the time would make it too long for a
// file name; the time and the number are kept whole.
QString copy_name(const QFileInfo &source, const QDateTime &when, int n)
{
    QString rest = QLatin1Char(' ') + when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    if (n > 1)
        rest += QStringLiteral(" (%1)").arg(n);
    if (!source.suffix().isEmpty())
        rest += QLatin1Char('.') + source.suffix();
    return fittedFileName(source.completeBaseName(), rest);
}

} // namespace

File_Read Read_Data_File(const QString &path, QByteArray *bytes)
{
    // A pipe would hold the program inside open() until someone writes to
    // it: only a regular file is opened.
    bool changed = false;
    FileAsRead read;
    const FileReadStatus status = readRegularFile(path, bytes, nullptr, &changed, &read);
    if (status == FileReadStatus::Read) {
        if (!changed) {
            Note_Read(path, read);
            return File_Read::Read;
        }
        bytes->clear();
        return File_Read::Changed;
    }
    return status == FileReadStatus::Missing ? File_Read::Missing : File_Read::Unreadable;
}

void Note_Read(const QString &path, const FileAsRead &read)
{
    G_Files_Read.insert(key_of(path), read);
}

void Note_Load(const QString &path, const Load_Report &report)
{
    const QString key = key_of(path);
    // What the load read, where its reader said (a missing or unreadable
    // file: nothing).
    const FileAsRead read = G_Files_Read.take(key);
    if (!report.Is_Damaged()) {
        if (report.state == Load_Report::State::Whole && report.skipped > 0) {
            File_Damage note;
            note.only_skipped = true;
            note.loaded = read;
            damaged().insert(key, note);
        } else {
            damaged().remove(key);
        }
        return;
    }
    File_Damage note;
    note.loaded = read;
    note.changed = report.state == Load_Report::State::Changed;
    // The same damaged file loaded again keeps the copy it has: the copy
    // holds the bytes read.
    const auto it = damaged().constFind(key);
    if (report.state == Load_Report::State::Damaged && read.state.size >= 0 &&
        it != damaged().cend() && !it->copy.isEmpty() && it->loaded.digest == read.digest)
        note.copy = it->copy;
    damaged().insert(key, note);
}

bool Write_Allowed(const QString &path)
{
    return write_allowed(key_of(path));
}

bool Write_Allowed_Resolved(const QString &file)
{
    return write_allowed(key_of_resolved(file));
}

QString Write_Refusal(const QString &path)
{
    const QString file = Resolve_Path(path);
    if (const QString link = unreachableLinkText(file); !link.isEmpty())
        return link + QStringLiteral(", so nothing is written there");
    const QFileInfo info(file);
    if (info.exists() && !info.isFile())
        return QStringLiteral("%1 is not a regular file").arg(QDir::toNativeSeparators(file));
    const auto it = damaged().constFind(key_of_resolved(file));
    if (it != damaged().cend() && it->changed)
        return QStringLiteral("%1 changed while or after it was read: another program wrote to "
                              "it. It is left as it was; open it again to read it as it is now")
            .arg(QDir::toNativeSeparators(file));
    // A file that cannot even be opened (no permission) says why.
    QString why;
    FileReadStatus status = FileReadStatus::Read;
    if (!openRegularFile(file, &status, &why) && status == FileReadStatus::Unreadable)
        return why + QStringLiteral(", so it is left as it was");
    return QStringLiteral("%1 could not be read whole and has no copy in the backup folder, so it "
                          "is left as it was")
        .arg(QDir::toNativeSeparators(file));
}

QString Make_Safety_Copy(const QString &path, const QString &back_dir, const QDateTime &when,
                         bool *changed)
{
    if (changed)
        *changed = false;
    const QString key = key_of(path);
    const QFileInfo info(key);
    if (!info.isFile() || back_dir.isEmpty() || !makePrivatePath(back_dir))
        return {};
    const auto it = damaged().constFind(key);
    const FileAsRead loaded = it != damaged().cend() ? it->loaded : FileAsRead{};
    const QDir folder(back_dir);
    // An earlier copy keeps its name and its bytes: the new one is numbered,
    // and never put over a file of its name made meanwhile.
    for (int n = 1; n < 1000; ++n) {
        const QString target = folder.filePath(copy_name(info, when, n));
        if (QFileInfo::exists(target))
            continue;
        FileAsRead copied;
        switch (copyFileAsRead(key, target, loaded.state.size >= 0 ? &loaded : nullptr, &copied)) {
        case CopyResult::Copied: {
            File_Damage note;
            note.loaded = copied;
            note.copy = QFileInfo(target).absoluteFilePath();
            damaged()[key] = note;
            return note.copy;
        }
        case CopyResult::Changed:
            // Another file than the one read, or no longer its bytes: the
            // copy would not keep what the load left unread, and a save
            // would write over what is there now.
            if (changed)
                *changed = true;
            if (const auto noted = damaged().find(key); noted != damaged().end()) {
                noted->copy.clear();
                noted->changed = true;
            }
            return {};
        case CopyResult::Failed:
            if (QFileInfo::exists(target))
                continue;
            return {};
        }
    }
    return {};
}

QString Safety_Copy_Of(const QString &path)
{
    const File_Damage *d = copied_as_it_is(key_of(path));
    return d ? d->copy : QString();
}

void Keep_Skipped_Records(const QString &file, const QString &back_dir)
{
    const QString key = key_of_resolved(file);
    const auto it = damaged().constFind(key);
    if (it == damaged().cend() || !it->only_skipped)
        return;
    // Made once: the entry then names its copy and holds no skipped records
    // to keep. A copy that cannot be made, or would not be of the file as it
    // was loaded, does not stop the save, as the loading never kept such
    // records either.
    if (Make_Safety_Copy(key, back_dir, QDateTime::currentDateTime()).isEmpty())
        damaged().remove(key);
}
