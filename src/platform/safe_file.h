#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>
#include <vector>
#include <sys/types.h>

class QImage;

// How a file stands on disk. A reader that takes a while compares it before
// and after, and a copy of what was read compares it again, to tell whether
// the file's bytes may have changed in between (fileChange):
// - device and inode: the file itself. A copy or a restore renamed over the
//   path puts another file there, with bytes of its own, while the one open
//   still reads as it was;
// - size and modified_ns (mtime): every write moves mtime, and a cut or a
//   growth moves the size;
// - changed_ns (ctime): moves with every write too, but also with what leaves
//   the bytes alone: a hard link made or removed (a backup that keeps its
//   earlier copies as links does it to every file, again and again), the
//   mode or the owner set, even to what they were, an extended attribute, a
//   time set. So it cannot decide alone: where only ctime moved, the bytes
//   may have changed all the same (a program that wrote them and set mtime
//   back, as a copy that keeps times does), and the bytes themselves decide
//   (FileDigest). Where it did not move, nothing at all was done to the file.
// The access time moves with every reading and is never looked at.
struct FileState {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1; // -1: no file could be looked at
    qint64 modified_ns = 0;
    qint64 changed_ns = 0;

    bool operator==(const FileState &) const = default;
};
// The open file as it stands; size -1 when it cannot be looked at.
FileState fileState(const QFile &file);
// The file at path as it stands (a link followed); size -1 for none.
FileState fileState(const QString &path);

enum class FileChange {
    None,      // as it was
    EntryOnly, // only ctime moved: whether its bytes changed, they tell
    Bytes,     // another file, or another size or mtime: its bytes may differ
};
FileChange fileChange(const FileState &before, const FileState &after);

// A file's bytes in brief: a hash of each megabyte from its start, so that
// bytes read in pieces of any size give the digest the file read again in
// others gives. It tells the bytes another program wrote from those read,
// not bytes made on purpose to look alike (it is no cryptographic hash).
class FileDigest {
public:
    // The next bytes of the file.
    void add(QByteArrayView bytes);
    // Done adding: only then do two digests compare.
    void finish();
    qint64 size() const { return size_; }
    bool operator==(const FileDigest &other) const
    {
        return size_ == other.size_ && blocks_ == other.blocks_ && partial_.isEmpty() &&
               other.partial_.isEmpty();
    }

private:
    qint64 size_ = 0;
    QList<size_t> blocks_;
    QByteArray partial_; // a block's start, until the block is whole
};

// What a reading read: how the file stood when it was read and its bytes'
// digest. state.size is -1 where nothing was read.
struct FileAsRead {
    FileState state;
    FileDigest digest;
};

// Every file the program writes goes through SafeFile: the bytes go to a
// temporary file in the target's folder, every write is checked (a full disk
// shows at the write that does not fit, not later), and commit() syncs the
// file to disk before it renames it over the old one and syncs the folder.
// Until then the old file is untouched; on any failure the temporary file is
// removed, the old file stays byte for byte and commit() is false. A file
// that is replaced keeps its permissions; a new file is private to the user
// (0600). A target that exists but is not a regular file (a folder, a pipe, a
// device), or cannot be looked at (a link that cannot be followed, a name
// the system will not stat), is refused, never replaced: only a name that
// holds nothing at all gets a new file.
//
// The temporary file is named ".tavro-", ten random letters or digits and
// ".tmp": a name of fixed length, so a target whose name is as long as the
// system allows can be written, and the writer works relative to the folder,
// so the temporary file's path is never too long where the target's is not.
// It is locked for as long as it is being written, so that one left by a
// killed program can be told from one still in use (removeStaleTemporaryFiles).
//
// It is a QIODevice, so a picture writer can write straight into it.
class SafeFile : public QIODevice {
public:
    explicit SafeFile(const QString &path, QObject *parent = nullptr);
    ~SafeFile() override; // an uncommitted file is dropped

    // Write-only. False, with errorString(), when no temporary file can be made.
    bool open(OpenMode mode = WriteOnly) override;
    // Puts the file in place; false, with errorString(), when anything failed
    // since open().
    bool commit();
    // Drops what was written; close() does the same.
    void cancelWriting();
    // Off: the file is only ever created, never put over one of the same name
    // (made meanwhile or not); open() and commit() then fail with EEXIST.
    void setReplaceExisting(bool replace) { replace_ = replace; }
    // On, for a file the program names itself (from a title and the time):
    // it never replaces one, and where its name is taken, now or by the time
    // it is put in place (a second save in the same second, another copy of
    // the program), it takes the first free "name (2).ext", "name (3).ext",
    // ... at that moment. fileName() then tells the name it was given.
    // title_size tells how many of the name's first characters are the title
    // it was made from (-1: all before the extension): where a name, first
    // or numbered, would be longer than a file name may be, only they are
    // shortened (fittedFileName), never what follows them (the time).
    void setNumberedName(bool on, qsizetype title_size = -1)
    {
        numbered_ = on;
        title_size_ = title_size;
    }
    // On: the file is private to the user (0600) even where the file it
    // replaces was not, for a file that holds secrets.
    void setPrivate(bool on) { private_ = on; }
    void close() override { cancelWriting(); }

    QString fileName() const { return path_; }
    bool isSequential() const override { return true; }
    // On, before open(), for a file whose later reading is compared with
    // what was written (written()): the bytes are hashed as they go by.
    // Off (the default), nothing but their count is kept of them, so a copy
    // or a save that compares nothing passes over each byte once.
    void setKeepDigest(bool on) { keep_digest_ = on; }
    // After a commit: the file put in place as it then stood, with the
    // digest of the bytes written (kept only where setKeepDigest asked for
    // it), so that a later save can tell whether another program changed it
    // since (fileStandsAsRead).
    const FileAsRead &written() const
    {
        Q_ASSERT(keep_digest_);
        return written_;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    friend bool saveImageSafely(const QImage &, const QString &, const char *, int, QString *);
    friend class SafeFileBatch;
    void fail(const QString &what, int err);
    bool put_in_place();
    bool put_in_place_as(const QByteArray &name);
    void drop();
    // Opens the folder of path and takes its file name; 0 or errno.
    int open_folder(const QString &path);
    void close_folder();

    QString path_;
    // The file replaced (path_, or the file a link points to): its folder,
    // open, and its name there.
    int dir_fd_ = -1;
    QByteArray name_;
    QByteArray temp_; // the temporary file's name in that folder
    int fd_ = -1;
    bool failed_ = false;
    bool replace_ = true;
    bool numbered_ = false;
    qsizetype title_size_ = -1;
    bool private_ = false;
    bool keep_digest_ = false;
    bool target_existed_ = false;
    qint64 bytes_written_ = 0;
    // Set by a batch: the file was synced already, and the batch syncs its
    // folder (so commit() leaves the folder open for it).
    bool synced_ = false;
    bool folder_left_to_batch_ = false;
    FileAsRead written_;
};

// Many copies put in place as SafeFile puts one, with their syncs together:
// each copy is written to its temporary file as it is added, and its
// writing out to the disk started at once; commit() then syncs every one,
// renames each over its target, and syncs each folder once.
// Each file's bytes are on the disk before its rename, so a program end or
// a power cut at any point leaves every target old or new, whole; once
// commit() returns, the renames are on the disk too. A copy that cannot be
// written or synced is dropped and its target left as it was; the others
// still go in place. Each copy waiting to be put in place holds two
// descriptors (its temporary file, locked, and its folder): full() tells
// when a batch should be committed before more are added.
class SafeFileBatch {
public:
    SafeFileBatch();
    ~SafeFileBatch(); // what is not committed is dropped
    SafeFileBatch(const SafeFileBatch &) = delete;
    SafeFileBatch &operator=(const SafeFileBatch &) = delete;

    // A copy of source as target, as copyFileSafely makes it, written and
    // waiting; false, with *error, when it could not be (nothing of it stays).
    bool addCopy(const QString &source, const QString &target, QString *error = nullptr);
    // The bytes of the copy added last.
    qint64 lastSize() const;
    qsizetype size() const { return qsizetype(files_.size()); }
    bool full() const;
    // The waiting copies put in place. synced, when given, is told each
    // one's size once its bytes are on the disk. False where one failed:
    // *error tells why and *failed names the first such target (left as it
    // was); the batch is empty afterwards either way.
    bool commit(QString *error = nullptr, QString *failed = nullptr,
                const std::function<void(qint64)> &synced = {});

private:
    std::vector<std::unique_ptr<SafeFile>> files_;
    std::vector<qint64> sizes_;
    QByteArray buffer_;
    qsizetype limit_;
};

// The whole of bytes as the file at path, through SafeFile.
bool writeFileSafely(const QString &path, QByteArrayView bytes, QString *error = nullptr);
// Removes the file at path, then syncs its folder, as SafeFile puts a file in
// place: a program end just after it finds the file gone. Only a regular
// file is removed: a link, a folder, a pipe or a device at path is refused,
// as SafeFile refuses to replace them. True when nothing is at path
// afterwards (nothing there before counts); else false, with *error naming
// the file and the reason.
bool removeFileSafely(const QString &path, QString *error = nullptr);
// The whole of bytes as a new file at path, or under the first free numbered
// name beside it (SafeFile::setNumberedName, title_size as there): the path
// written, or "" with *error.
QString writeNumberedFileSafely(const QString &path, QByteArrayView bytes, QString *error = nullptr,
                                qsizetype title_size = -1);
// A file name made of a title and what follows it (the time, a number, the
// extension): title + rest where that fits a file name (NAME_MAX bytes as the
// system encodes names, so a letter outside ASCII counts for more than one),
// else the title shortened to fit, by whole letters with their accents, and
// the blanks the cut leaves at its end dropped. rest is never shortened.
QString fittedFileName(const QString &title, const QString &rest);
// A copy of source as target (a new target is private to the user, like any
// new file).
// With replace false an existing target is left alone and the copy fails.
bool copyFileSafely(const QString &source, const QString &target, QString *error = nullptr,
                    bool replace = true);
// A picture written as format ("JPG", "BMP", ...), quality as QImage::save.
bool saveImageSafely(const QImage &image, const QString &path, const char *format, int quality = -1,
                     QString *error = nullptr);

// Reading: data files, documents and pictures are opened only when they are
// regular files. A folder, pipe or device in their place is reported at
// once, never opened for reading (a pipe would wait forever for a writer).
// The check is made on the path and again on what was opened, so a swap
// between the two cannot hang the program. Qt resource paths (":/...") are
// read as they are.
enum class FileReadStatus {
    Read,       // opened (or read) whole
    Missing,    // nothing at the path
    NotRegular, // something is there, but not a regular file
    Unreadable, // a regular file that could not be opened or read
};

// The file opened read-only, or null with *status (and *error) telling why.
// It is opened from a descriptor, so its fileName() is empty: a picture reader
// given it knows the picture by its content, whatever the name says.
std::unique_ptr<QFile> openRegularFile(const QString &path, FileReadStatus *status = nullptr,
                                       QString *error = nullptr);

// After a reading of the open file that began when it stood as before, and
// whose bytes have the digest read: true when what was read is the file
// that stands at path now, byte for byte (fileChange; where only ctime
// moved, the file is read again to tell), with *now (when given) how it
// stands then.
bool fileStillAsRead(const QFile &file, const QString &path, const FileState &before,
                     const FileDigest &read, FileState *now = nullptr);

// Whether the file at path holds the bytes a reading read (as_read), as far
// as fileChange tells, and where only ctime moved, its bytes read again.
bool fileStandsAsRead(const QString &path, const FileAsRead &as_read);

// The whole file into *bytes (left empty unless Read). *changed (when given)
// tells whether the file changed while it was read (fileStillAsRead): the
// bytes are then no file as it stood. *as_read (when given, and not changed)
// tells how it stood and the bytes' digest.
FileReadStatus readRegularFile(const QString &path, QByteArray *bytes, QString *error = nullptr,
                               bool *changed = nullptr, FileAsRead *as_read = nullptr);

// A copy of the file at source as a new file target, never over one there,
// made only of the file as a reading read it (as_read, when given): the file
// opened must be that file, unchanged (fileChange), the bytes copied must be
// those read (their digest), and the file must still stand so at source
// once they are copied. Without as_read the file as it stands is copied,
// and it must stand still while it is. Changed, with nothing at target,
// where the file is not as it must be; *copied (when given) tells how the
// file stood and the bytes copied.
enum class CopyResult { Copied, Failed, Changed };
CopyResult copyFileAsRead(const QString &source, const QString &target, const FileAsRead *as_read,
                          FileAsRead *copied = nullptr, QString *error = nullptr);
// True when something that is not a regular file stands at path.
bool isSpecialFile(const QString &path);
// Empty unless path is a link that cannot be followed (the file it points to
// is on a disk that is away, or it points back to itself): then the words
// for it, with the system's reason. Such a path is no missing file: nothing
// is written in the link's place.
QString unreachableLinkText(const QString &path);

// An open regular file's bytes, mapped read-only instead of read into
// memory, for a reader that passes over a large file: the pages it has
// passed are given back (release) and read again from the file if they are
// looked at once more, so the file weighs on memory only where it is being
// read. bytes() is empty when the file could not be mapped (the caller
// reads it as usual then). A file shortened while it is mapped (a copy or a
// sync program writing over it), or a disk failing under it, does not end
// the program: the pages that cannot be read read as zeros, and lost() tells
// the reader that what it read is not the file.
class MappedFile {
public:
    explicit MappedFile(QFile &file);
    ~MappedFile();
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    const QByteArray &bytes() const { return bytes_; }
    // The whole pages within [from, to) are given back.
    void release(qsizetype from, qsizetype to);
    // True once a page of the mapping could not be read from the file.
    bool lost() const;

private:
    uchar *data_ = nullptr;
    size_t size_ = 0;
    int slot_ = -1;    // of the mappings guarded against SIGBUS
    QByteArray bytes_; // over data_, not a copy
};

// Folders the program makes for its own files are private to the user
// (0700); a folder that exists already is left as it is. makePrivateFolder
// makes the last level only (its parent must exist), makePrivatePath every
// missing level. True when a folder stands at path afterwards; when not,
// errno says why.
bool makePrivateFolder(const QString &path);
bool makePrivatePath(const QString &path);

// Removes the temporary files SafeFile left in folder when a program was
// ended in the middle of a write (killed, or the machine went down). Only
// files of the name SafeFile gives them (".tavro-", ten letters or digits,
// ".tmp") that no running program holds open for writing are removed, and
// only the user's own. With depth above 0 the folders inside it are cleaned too, that many
// levels down (links to folders are not followed). Gives the number removed.
int removeStaleTemporaryFiles(const QString &folder, int depth = 0);
