#include "store/damaged_files.h"

#include "platform/files.h"
#include "platform/safe_file.h"
#include "store/record_io.h"
#include "store/state/handovers.h"
#include "store/state/store_state.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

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

// A copy of the file at key into back_dir named after it and when, never
// over another (copyFileAsRead with as_read, or of the file as it stands).
// The copy's path, or empty with *result telling why not.
QString copy_into(const QString &key, const QString &back_dir, const QDateTime &when,
                  const FileAsRead *as_read, FileAsRead *copied, CopyResult *result, QString *error)
{
    *result = CopyResult::Failed;
    const QFileInfo info(key);
    if (back_dir.isEmpty() || !makePrivatePath(back_dir)) {
        if (error)
            *error = QStringLiteral("The backup folder %1 could not be made")
                         .arg(QDir::toNativeSeparators(back_dir));
        return {};
    }
    const QDir folder(back_dir);
    // An earlier copy keeps its name and its bytes: the new one is numbered,
    // and never put over a file of its name made meanwhile.
    for (int n = 1; n < 1000; ++n) {
        const QString target = folder.filePath(copy_name(info, when, n));
        if (QFileInfo::exists(target))
            continue;
        *result = copyFileAsRead(key, target, as_read, copied, error);
        if (*result == CopyResult::Copied)
            return QFileInfo(target).absoluteFilePath();
        if (*result == CopyResult::Changed || !QFileInfo::exists(target))
            return {};
    }
    return {};
}

// How the file at key stood when it was last read: read, where bytes were
// read; nothing there, where there was no file; not known at all where it
// could not be read (no save writes it until it is read).
void note_known(const QString &key, bool missing, const FileAsRead &read)
{
    G_Files_Recovered.remove(key);
    if (missing)
        G_Files_Known.insert(key, FileAsRead{});
    else if (read.state.size >= 0)
        G_Files_Known.insert(key, read);
    else
        G_Files_Known.remove(key);
}

} // namespace

File_Read Read_Data_File(const QString &path, QByteArray *bytes, FileAsRead *as_read)
{
    // A pipe would hold the program inside open() until someone writes to
    // it: only a regular file is opened.
    bool changed = false;
    FileReadStatus status = FileReadStatus::Read;
    try {
        status = readRegularFile(path, bytes, nullptr, &changed, as_read);
    } catch (const std::bad_alloc &) {
        *bytes = QByteArray();
        if (as_read)
            *as_read = {};
        return File_Read::Short_Of_Memory;
    }
    if (status == FileReadStatus::Read) {
        if (!changed)
            return File_Read::Read;
        bytes->clear();
        return File_Read::Changed;
    }
    return status == FileReadStatus::Missing ? File_Read::Missing : File_Read::Unreadable;
}

void Note_Load(const QString &path, const Load_Report &report, const FileAsRead &read)
{
    const QString key = key_of(path);
    const bool read_some =
        report.state == Load_Report::State::Whole || report.state == Load_Report::State::Damaged;
    note_known(key, report.state == Load_Report::State::Missing, read_some ? read : FileAsRead{});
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
    note.short_of_memory = report.short_of_memory;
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
    if (it != damaged().cend() && it->short_of_memory)
        return Short_Of_Memory_Text(file) + QStringLiteral(", so it is left as it was");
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

bool Loaded_Short_Of_Memory_Resolved(const QString &file)
{
    const auto it = damaged().constFind(key_of_resolved(file));
    return it != damaged().cend() && it->short_of_memory;
}

QString Short_Of_Memory_Text(const QString &path)
{
    return QStringLiteral("%1 could not be read: there is not enough memory to hold it")
        .arg(QDir::toNativeSeparators(Resolve_Path(path)));
}

QString Save_Short_Of_Memory_Text(const QString &path)
{
    return QStringLiteral("%1 could not be saved: there is not enough memory to write it, so it "
                          "is left as it was")
        .arg(QDir::toNativeSeparators(Resolve_Path(path)));
}

QString Make_Safety_Copy(const QString &path, const QString &back_dir, const QDateTime &when,
                         bool *changed)
{
    if (changed)
        *changed = false;
    const QString key = key_of(path);
    if (!QFileInfo(key).isFile())
        return {};
    const auto it = damaged().constFind(key);
    const FileAsRead loaded = it != damaged().cend() ? it->loaded : FileAsRead{};
    FileAsRead copied;
    CopyResult result = CopyResult::Failed;
    const QString copy = copy_into(key, back_dir, when, loaded.state.size >= 0 ? &loaded : nullptr,
                                   &copied, &result, nullptr);
    if (result == CopyResult::Copied) {
        File_Damage note;
        note.loaded = copied;
        note.copy = copy;
        damaged()[key] = note;
        return copy;
    }
    if (result == CopyResult::Changed) {
        // Another file than the one read, or no longer its bytes: the copy
        // would not keep what the load left unread, and a save would write
        // over what is there now.
        if (changed)
            *changed = true;
        if (const auto noted = damaged().find(key); noted != damaged().end()) {
            noted->copy.clear();
            noted->changed = true;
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

File_Read Read_Noted_File(const QString &file, QByteArray *bytes)
{
    FileAsRead read;
    const File_Read status = Read_Data_File(file, bytes, &read);
    note_known(key_of_resolved(file), status == File_Read::Missing,
               status == File_Read::Read ? read : FileAsRead{});
    return status;
}

void Note_File_Written(const QString &file, const FileAsRead &written, Unread_File unread)
{
    const QString key = key_of_resolved(file);
    G_Files_Recovered.remove(key);
    const auto it = G_Files_Known.find(key);
    if (it == G_Files_Known.end()) {
        if (unread == Unread_File::Kept && written.state.size >= 0)
            G_Files_Known.insert(key, written);
        return;
    }
    if (written.state.size >= 0)
        *it = written;
    else
        G_Files_Known.erase(it); // how it stands could not be told
}

namespace {

// Whether the file at key still stands as *known says (nothing there, where
// nothing was); where only what is said of it moved and its bytes are the
// same, *known is brought up to how it stands now.
bool stands_as_known(const QString &key, FileAsRead *known)
{
    const FileState now = fileState(key);
    if (known->state.size < 0)
        return now.size < 0;
    if (now.size < 0)
        return false;
    switch (fileChange(known->state, now)) {
    case FileChange::None:
        return true;
    case FileChange::EntryOnly:
        // A link made, a mode set: the bytes tell. Where they are the same,
        // the file is known as it stands now, and is not read again at the
        // next save.
        if (const std::unique_ptr<QFile> open = openRegularFile(key)) {
            FileState then;
            if (fileStillAsRead(*open, key, known->state, known->digest, &then)) {
                known->state = then;
                return true;
            }
        }
        return false;
    case FileChange::Bytes:
        return false;
    }
    return false;
}

} // namespace

bool File_Stands_As_Known(const QString &file)
{
    const auto it = G_Files_Known.find(key_of_resolved(file));
    return it != G_Files_Known.end() && stands_as_known(it.key(), &*it);
}

void Note_Files_Recovered(const QStringList &folders)
{
    QStringList under;
    for (const QString &folder : folders)
        under << key_of_resolved(folder) + QLatin1Char('/');
    for (auto it = G_Files_Known.cbegin(); it != G_Files_Known.cend(); ++it)
        if (std::any_of(under.cbegin(), under.cend(),
                        [&](const QString &f) { return it.key().startsWith(f); }))
            G_Files_Recovered.insert(it.key());
}

bool Keep_Changed_File(const QString &file, const QString &back_dir, QString *why,
                       Unread_File unread)
{
    const QString key = key_of_resolved(file);
    auto it = G_Files_Known.find(key);
    const bool never_read = it == G_Files_Known.end();
    if (never_read && unread == Unread_File::Written_Over)
        return true;
    const FileState now = fileState(key);
    if (now.size < 0)
        return true; // nothing there to lose (gone, or never made)
    if (!never_read && stands_as_known(key, &*it))
        return true;
    FileAsRead copied;
    CopyResult result = CopyResult::Failed;
    QString error;
    const QString copy =
        copy_into(key, back_dir, QDateTime::currentDateTime(), nullptr, &copied, &result, &error);
    const QString shown = QDir::toNativeSeparators(key);
    const bool recovered = !never_read && G_Files_Recovered.contains(key);
    // What the file there is, in the words that tell it.
    const QString what =
        never_read ? QStringLiteral("was there already, and this program had not read it")
        : recovered
            ? QStringLiteral("was put back by the recovery of a backup after this program read it")
            : QStringLiteral("was changed by another program after this program read it");
    if (copy.isEmpty()) {
        if (why)
            *why = result == CopyResult::Changed
                       ? QStringLiteral("%1 is being changed by another program. Nothing was "
                                        "written over it; save again once that program is done")
                             .arg(shown)
                       : QStringLiteral("%1 %2, and no copy of it could be kept in the backup "
                                        "folder (%3), so nothing was written over it")
                             .arg(shown, what, error);
        return false;
    }
    // Told once: the copy is what stands there now, and the write that
    // follows makes it the program's own again.
    G_Files_Known.insert(key, copied);
    G_Files_Recovered.remove(key);
    Tell_File_Notice(QStringLiteral("The file\r\n%1\r\n%2. That version is kept in\r\n%3\r\nand "
                                    "the file is saved with what this program holds.")
                         .arg(shown, what, QDir::toNativeSeparators(copy)));
    return true;
}

void Tell_File_Notice(const QString &text)
{
    if (G_Handovers.file_notice)
        G_Handovers.file_notice(text);
    else
        G_File_Notices << text;
}
