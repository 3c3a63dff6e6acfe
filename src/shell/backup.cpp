#include "shell/backup.h"

#include "controls/zel_label.h"
#include "dressing/dialog.h"
#include "dressing/messages.h"
#include "platform/files.h"
#include "platform/safe_file.h"
#include "shell/instance.h"
#include "shell/open_forms.h"
#include "store/contact_rec.h"
#include "store/damaged_files.h"
#include "store/state/shell_state.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

struct Kind_Step {
    const char *code;
    const char *backup_caption;
    const char *recover_caption;
};

// The kind folders in the order they are copied, with the captions the
// progress display shows for each.
constexpr Kind_Step k_kind_steps[] = {
    {"A", "Antiques Directory", "Anitiques Directory"},
    {"R", "Art Directory", "Art Directory"},
    {"B", "Book Directory", "Book Directory"},
    {"C", "Coin Directory", "Coin Directory"},
    {"E", "Ceramics Directory", "Ceramics Directory"},
    {"K", "Carnival Glass Directory", "Carnival Glass Directory"},
    {"M", "Map Directory", "Map Directory"},
    {"MY", "My Collection Directory", "My Vantrel Directory"},
    {"N", "Notes Directory", "Currency Directory"},
    {"P", "Photo Album Directory", "Photo Album Directory"},
    {"S", "Stamp Directory", "Stamp Directory"},
    {"V", "Video Directory", "Video Directory"},
};

fs::path to_path(const QString &folder)
{
    QString f = QDir::fromNativeSeparators(folder);
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return fs::path(f.toStdString());
}

QString from_path(const fs::path &p)
{
    return QString::fromStdString(p.string());
}

void let_events_run()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Canonical form of a folder for comparisons; the folder need not exist.
QString canonical(const QString &folder)
{
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(to_path(folder), ec);
    return ec ? QDir::cleanPath(folder) : from_path(p);
}

bool is_inside(const QString &inner, const QString &outer)
{
    const QString a = canonical(inner) + QLatin1Char('/');
    const QString b = canonical(outer) + QLatin1Char('/');
    return a.startsWith(b);
}

// The running copy's lock belongs to the running copy: a backup taken while
// it runs must not carry it, nor a recovery put an old one in its place.
bool is_instance_lock(const fs::path &path)
{
    return from_path(path.filename()) == Instance_Lock_Name();
}

// The backup keeps one copy folder for each live folder it copies, named
// after it: two live folders of one name (a data folder moved to a disk of
// its own, the address book left in the old "data") get copies of their
// own, and a record in the backup folder ("Folders.txt") tells which live
// folder each copy holds and which folder settings it was copied for, so
// that a recovery puts each copy back into the folder that setting names
// now, whatever the folders are called then.
//
// One line a copy, UTF-8: the copy's folder name, a TAB, the live folder it
// holds (a full path), a TAB, and the settings it was last copied for,
// separated by commas ("dbase", "adr", "peoplepics", "picdir"; none where
// no setting names that folder any more: the copy stays, and its name stays
// its folder's). In a name or a path, "%", TAB, CR and LF are written as
// "%25", "%09", "%0D" and "%0A". A line that does not read so is kept as it
// is whenever the record is written again, and told.
constexpr char k_record_name[] = "Folders.txt";

enum class Role { Data, Address, People, Pictures };
constexpr int k_roles = 4;
// The setting each role's folder is named by, as the record writes it.
constexpr const char *k_role_keys[k_roles] = {"dbase", "adr", "peoplepics", "picdir"};

struct Copy_Entry {
    QString copy; // its folder's name in the backup folder
    QString live; // the live folder it holds, canonical
    QList<Role> roles;
};

struct Copies_Record {
    bool exists = false;
    QString unreadable; // why a record that is there could not be read
    QList<Copy_Entry> entries;
    QList<QByteArray> other_lines; // lines that read as no entry, kept as they are
    QByteArray bytes;              // as read

    const Copy_Entry *of_role(Role role) const
    {
        for (const Copy_Entry &e : entries)
            if (e.roles.contains(role))
                return &e;
        return nullptr;
    }
};

QByteArray escaped(const QString &text)
{
    QByteArray out;
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '%':
            out += "%25";
            break;
        case '\t':
            out += "%09";
            break;
        case '\r':
            out += "%0D";
            break;
        case '\n':
            out += "%0A";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The text of an escaped field; false where an escape is not one of the four.
bool unescaped(QByteArrayView field, QString *text)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            out += field[i];
            continue;
        }
        const QByteArrayView code = field.sliced(i, qMin<qsizetype>(3, field.size() - i));
        if (code == "%25")
            out += '%';
        else if (code == "%09")
            out += '\t';
        else if (code == "%0D")
            out += '\r';
        else if (code == "%0A")
            out += '\n';
        else
            return false;
        i += 2;
    }
    *text = QString::fromUtf8(out);
    return !text->contains(QChar::ReplacementCharacter);
}

// A line of the record as an entry; false where it does not read as one.
bool read_entry(QByteArrayView line, Copy_Entry *entry)
{
    const QList<QByteArray> fields = line.toByteArray().split('\t');
    if (fields.size() != 3 || !unescaped(fields[0], &entry->copy) ||
        !unescaped(fields[1], &entry->live))
        return false;
    const QString &copy = entry->copy;
    if (copy.isEmpty() || copy == QLatin1String(".") || copy == QLatin1String("..") ||
        copy.contains(QLatin1Char('/')) || !QDir::isAbsolutePath(entry->live))
        return false;
    if (fields[2].isEmpty())
        return true;
    for (const QByteArray &key : fields[2].split(',')) {
        const auto *found = std::find_if(std::begin(k_role_keys), std::end(k_role_keys),
                                         [&](const char *k) { return key == k; });
        if (found == std::end(k_role_keys))
            return false;
        const Role role = Role(found - std::begin(k_role_keys));
        if (!entry->roles.contains(role))
            entry->roles << role;
    }
    return true;
}

Copies_Record read_record(const QString &back)
{
    Copies_Record record;
    QString error;
    const QString path = Path_In(back, QLatin1String(k_record_name));
    switch (readRegularFile(path, &record.bytes, &error)) {
    case FileReadStatus::Missing:
        // A link whose file is away is no missing record.
        if (const QString link = unreachableLinkText(path); !link.isEmpty()) {
            record.exists = true;
            record.unreadable = link;
        }
        return record;
    case FileReadStatus::NotRegular:
        record.exists = true;
        record.unreadable = QStringLiteral("%1 is not a regular file").arg(path);
        return record;
    case FileReadStatus::Unreadable:
        record.exists = true;
        record.unreadable = error;
        return record;
    case FileReadStatus::Read:
        break;
    }
    record.exists = true;
    QByteArrayView text = record.bytes;
    if (text.startsWith("\xEF\xBB\xBF")) // an editor's byte-order mark
        text = text.sliced(3);
    for (const QByteArray &raw : text.toByteArray().split('\n')) {
        QByteArrayView line = raw;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        Copy_Entry entry;
        // A copy named twice keeps its first line.
        if (read_entry(line, &entry) &&
            std::none_of(record.entries.cbegin(), record.entries.cend(),
                         [&](const Copy_Entry &e) { return e.copy == entry.copy; }))
            record.entries << entry;
        else
            record.other_lines << raw;
    }
    return record;
}

// The copy a line of the record that cannot be read names: its first field.
QString line_copy(const QByteArray &line)
{
    const QByteArray field = line.left(line.indexOf('\t'));
    QString copy;
    return unescaped(field, &copy) ? copy : QString::fromUtf8(field);
}

QByteArray record_bytes(const Copies_Record &record)
{
    QByteArray out;
    for (const Copy_Entry &e : record.entries) {
        QByteArrayList keys;
        for (const Role role : e.roles)
            keys << k_role_keys[int(role)];
        out += escaped(e.copy) + '\t' + escaped(e.live) + '\t' + keys.join(',') + '\n';
    }
    for (const QByteArray &line : record.other_lines)
        out += line + '\n';
    return out;
}

// Where a step puts a file of the folder tree it copies, by the file's path
// below that tree: the path below the destination, or an empty path where
// the step leaves the file out. None given: every file, under its own name.
using File_Map = std::function<fs::path(const fs::path &relative)>;

// How far a run's copying is: each file counts when it is written, and again
// when it is on the disk.
struct Copy_Tally {
    qint64 written = 0; // bytes written to temporary files
    qint64 synced = 0;  // bytes on the disk, put in place or about to be
};

// A file's path below the root of the tree walked: taken from the walk's own
// path, never looked up on the disk.
fs::path below(const fs::path &path, const fs::path &root)
{
    return path.lexically_relative(root);
}

// Copies every file of a folder tree onto the destination, replacing files
// of the same name and creating folders as needed. A file that cannot be
// replaced ends the step, named in *error. Reports progress after each file
// is written and again once it is on the disk, so long copies stay visible.
bool copy_tree(const fs::path &from, const fs::path &to, Copy_Tally *tally,
               const std::function<void()> &progress, QString *error,
               const File_Map &take = {})
{
    std::error_code ec;
    if (!fs::is_directory(from, ec)) {
        *error = QCoreApplication::translate("Backup", "Folder not found: %1").arg(from_path(from));
        return false;
    }
    // The copies are the user's data: folders made for them are private.
    if (!makePrivatePath(from_path(to))) {
        *error =
            from_path(to) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const auto not_written = [](const QString &target, const QString &why) {
        return QCoreApplication::translate("Backup", "The file\r\n%1\r\ncould not be written "
                                                     "and was left as it was.\r\n%2")
            .arg(QDir::toNativeSeparators(target), why);
    };
    // Each file is written to a temporary file beside its target and put in
    // place only once it is whole and on the disk, the syncs of many files
    // together (SafeFileBatch): a failed or interrupted run leaves every
    // file either old or new, never half, and the step ends only once all
    // it put in place is on the disk.
    SafeFileBatch batch;
    const auto put_in_place = [&]() {
        QString why;
        QString target;
        const bool ok = batch.commit(&why, &target, [&](qint64 bytes) {
            tally->synced += bytes;
            progress();
        });
        if (!ok) {
            // After a failure of its own, the step tells both.
            const QString words = not_written(target, why);
            *error = error->isEmpty() ? words : *error + QStringLiteral("\r\n\r\n") + words;
        }
        return ok;
    };
    const auto failed = [&](const QString &words) {
        *error = words;
        put_in_place(); // what was written before is whole
        return false;
    };
    fs::recursive_directory_iterator it(from, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path rel = below(it->path(), from);
        // A step that takes some files puts each where it says, and only
        // makes the folders they need.
        const bool folder = it->is_directory(ec);
        const fs::path into = take && !folder ? take(rel) : rel;
        const fs::path target = to / into;
        if (folder) {
            if (!ec && !take && !makePrivatePath(from_path(target)))
                return failed(from_path(target) + QStringLiteral(": ") +
                              QString::fromLocal8Bit(std::strerror(errno)));
        } else if (it->is_regular_file(ec) && !is_instance_lock(it->path()) && !into.empty()) {
            if (take && !makePrivatePath(from_path(target.parent_path())))
                return failed(from_path(target.parent_path()) + QStringLiteral(": ") +
                              QString::fromLocal8Bit(std::strerror(errno)));
            QString why;
            if (!batch.addCopy(from_path(it->path()), from_path(target), &why))
                return failed(not_written(from_path(target), why));
            tally->written += batch.lastSize();
            progress();
            if (batch.full() && !put_in_place())
                return false;
        }
        if (ec)
            return failed(from_path(it->path()) + QStringLiteral(": ") +
                          QString::fromStdString(ec.message()));
    }
    if (ec)
        return failed(from_path(from) + QStringLiteral(": ") + QString::fromStdString(ec.message()));
    return put_in_place();
}

// Bytes of the files of a folder tree a step takes.
qint64 tree_size(const fs::path &root, const File_Map &take)
{
    std::error_code ec;
    qint64 total = 0;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code size_ec;
        if (!it->is_regular_file(size_ec) || is_instance_lock(it->path()))
            continue;
        if (take && take(below(it->path(), root)).empty())
            continue;
        const auto size = it->file_size(size_ec);
        if (!size_ec)
            total += qint64(size);
    }
    return total;
}

QString role_folder(Role role)
{
    switch (role) {
    case Role::Data:
        return G_Data_Dir;
    case Role::Address:
        return G_Adr_Dir;
    case Role::People:
        return G_People_Dir;
    case Role::Pictures:
        break;
    }
    return G_Pic_Dir;
}

// What the record calls the folder of a role in the words of its messages.
QString role_words(Role role)
{
    static const char *const words[k_roles] = {"data folder", "address book folder",
                                               "portrait folder", "picture folder"};
    return QLatin1String(words[int(role)]);
}

using Role_Copies = std::array<QString, k_roles>; // each role's copy folder name

bool holds_kind_folder(const QString &folder)
{
    return std::any_of(std::begin(k_kind_steps), std::end(k_kind_steps), [&](const Kind_Step &k) {
        return QFileInfo(QDir(folder).filePath(QLatin1String(k.code))).isDir();
    });
}

// The copy of a folder of this name in a backup made before there was a
// record: the folder of that very name. The picture root's is the folder of
// its name in any case that holds kind folders, the very name first: such
// backups also made an empty "Pics" beside the copies, which is no copy.
QString old_copy_name(const QString &back, Role role, const QString &name)
{
    if (role != Role::Pictures)
        return name;
    QStringList found = QDir(back).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    found.removeIf([&](const QString &n) { return n.compare(name, Qt::CaseInsensitive) != 0; });
    std::stable_sort(found.begin(), found.end(),
                     [&](const QString &a, const QString &b) { return a == name && b != name; });
    for (const QString &n : std::as_const(found))
        if (holds_kind_folder(QDir(back).filePath(n)))
            return n;
    return name;
}

// Before there was a record, each copy was named after its folder, case and
// all: where another of today's folders bears the name of a role's folder,
// the copy of that name may be of either, and *other names the other.
bool name_of_two_folders(Role role, QString *other = nullptr)
{
    const QString live = canonical(role_folder(role));
    for (int o = 0; o < k_roles; ++o) {
        const QString other_live = canonical(role_folder(Role(o)));
        if (other_live != live && Folder_Name(other_live) == Folder_Name(live)) {
            if (other)
                *other = other_live;
            return true;
        }
    }
    return false;
}

// The copies a backup makes now, and the record as it will then stand. A
// live folder the record names keeps its copy; another gets a copy named
// after it, numbered where that name (in any case) is another folder's, the
// record's own or a file's. Before there was a record, a folder of the name
// is the copy of the folder of that name, as such backups made it, unless
// it may be of either of two folders of today: a recovery cannot tell
// whose it is, so it is named by no setting, kept as it is and told in
// *unadopted, and both folders get copies of their own.
Role_Copies plan_backup(const Copies_Record &old, const QString &back, Copies_Record *record,
                        QStringList *unadopted = nullptr)
{
    *record = old;
    record->exists = true;
    for (Copy_Entry &e : record->entries)
        e.roles.clear();
    QStringList kept; // copies of an old backup no folder adopts
    // A backup made before there was a record: each copy found for a folder
    // of today is adopted for it first, so that no other folder's new copy
    // takes its name (in another case) and leaves it named by no line.
    if (!old.exists) {
        for (int r = 0; r < k_roles; ++r) {
            const QString live = canonical(role_folder(Role(r)));
            const QString name = old_copy_name(back, Role(r), Folder_Name(live));
            if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
                !QFileInfo(QDir(back).filePath(name)).isDir())
                continue;
            if (QString other; name_of_two_folders(Role(r), &other)) {
                if (!kept.contains(name)) {
                    kept << name;
                    if (unadopted)
                        *unadopted << QStringLiteral(
                                          "The backup's copy \"%1\" may be of either of two "
                                          "folders of that name:\r\n%2\r\n%3\r\nso it is kept "
                                          "as it is, named by no setting, and each of them gets "
                                          "a copy of its own. Copy from it by hand what you "
                                          "need.")
                                          .arg(name, live, other);
                }
                continue;
            }
            if (std::none_of(record->entries.cbegin(), record->entries.cend(),
                             [&](const Copy_Entry &e) { return e.live == live || e.copy == name; }))
                record->entries.append({name, live, {}});
        }
    }
    const auto taken = [&](const QString &name) {
        if (name.compare(QLatin1String(k_record_name), Qt::CaseInsensitive) == 0)
            return true;
        for (const QString &k : std::as_const(kept))
            if (k.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        for (const Copy_Entry &e : std::as_const(record->entries))
            if (e.copy.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        // A line that cannot be read keeps its copy out of use as well.
        for (const QByteArray &line : old.other_lines)
            if (line_copy(line).compare(name, Qt::CaseInsensitive) == 0)
                return true;
        const QFileInfo there(QDir(back).filePath(name));
        return (there.exists() || there.isSymLink()) && (!there.isDir() || old.exists);
    };
    Role_Copies copies;
    for (int r = 0; r < k_roles; ++r) {
        const QString live = canonical(role_folder(Role(r)));
        auto entry = std::find_if(record->entries.begin(), record->entries.end(),
                                  [&](const Copy_Entry &e) { return e.live == live; });
        if (entry == record->entries.end()) {
            QString base = Folder_Name(live);
            if (base.isEmpty() || base == QLatin1String("..") || base == QLatin1String("."))
                base = QStringLiteral("folder");
            QString name = base;
            for (int n = 2; taken(name); ++n)
                name = QStringLiteral("%1 (%2)").arg(base).arg(n);
            record->entries.append({name, live, {}});
            entry = record->entries.end() - 1;
        }
        entry->roles << Role(r);
        copies[size_t(r)] = entry->copy;
    }
    return copies;
}

// The copies a recovery finds for each role, from the record; where there
// is none, *missing tells why. A backup made before there was a record
// holds each folder's copy under its name, as the folder is named now,
// unless two folders of today share that name: which of them the copy came
// from cannot be told then, and neither gets it (*refused names the copy).
Role_Copies plan_recovery(const Copies_Record &record, const QString &back,
                          std::array<QString, k_roles> *missing, QStringList *refused)
{
    Role_Copies copies;
    for (int r = 0; r < k_roles; ++r) {
        const Role role = Role(r);
        if (record.exists) {
            if (const Copy_Entry *e = record.of_role(role))
                copies[size_t(r)] = e->copy;
            else
                (*missing)[size_t(r)] =
                    QStringLiteral("The backup holds no copy of the %1, so nothing is "
                                   "recovered into\r\n%2")
                        .arg(role_words(role), role_folder(role));
            continue;
        }
        const QString live = canonical(role_folder(role));
        const QString name = Folder_Name(live);
        if (QString other_live; name_of_two_folders(role, &other_live)) {
            (*missing)[size_t(r)] =
                QStringLiteral("The backup's copy \"%1\" may be of either of two folders of "
                               "that name:\r\n%2\r\n%3\r\nso it is not recovered into the "
                               "%4. Copy from it by hand what you need.")
                    .arg(name, live, other_live, role_words(role));
            if (!refused->contains(name))
                *refused << name;
        } else {
            copies[size_t(r)] = old_copy_name(back, role, name);
        }
    }
    return copies;
}

// The fifteen steps, each role's copy as given; a step of a role with a
// missing copy has no copy, and says why.
QList<Backup_Step> steps_of(const Role_Copies &copies,
                            const std::array<QString, k_roles> &missing = {})
{
    const QString back = With_Slash(G_Back_Dir);
    const auto copy_of = [&](Role role, const QString &below = {}) {
        const QString &name = copies[size_t(role)];
        return name.isEmpty() ? QString() : back + name + below;
    };
    QList<Backup_Step> steps = {
        {G_Data_Dir, copy_of(Role::Data), "Data Directory", "Data Directory",
         missing[size_t(Role::Data)]},
        {G_Adr_Dir, copy_of(Role::Address), "Address Directory", "Address Directory",
         missing[size_t(Role::Address)]},
        {G_People_Dir, copy_of(Role::People), "People Picture Directory",
         "People Picture Directory", missing[size_t(Role::People)]},
    };
    for (const Kind_Step &k : k_kind_steps)
        steps.append({With_Slash(G_Pic_Dir) + QLatin1String(k.code),
                      copy_of(Role::Pictures, QLatin1Char('/') + QLatin1String(k.code)),
                      QString::fromLatin1(k.backup_caption), QString::fromLatin1(k.recover_caption),
                      missing[size_t(Role::Pictures)]});
    return steps;
}

// A step as a run takes it.
struct Run_Step {
    Backup_Step step;
    File_Map take;      // where the files it copies go; none: all, as they are
    bool again = false; // an earlier step copies the same folder onto the same one
};

struct Run_Plan {
    QList<Run_Step> steps;
    QStringList missing;   // why settings get no copy, each once
    QStringList refused;   // copies not recovered: whose they are cannot be told
    QStringList told;      // what the question before a recovery says besides
    QStringList unadopted; // why a backup leaves copies of an old backup unnamed
};

// The steps, each folder named by two settings copied once.
QList<Run_Step> run_steps(const QList<Backup_Step> &steps)
{
    QList<Run_Step> out;
    QSet<QString> seen;
    for (const Backup_Step &step : steps) {
        const QString key = canonical(step.live) + QLatin1Char('\n') + step.copy;
        out.append({step, {}, !step.copy.isEmpty() && seen.contains(key)});
        seen.insert(key);
    }
    return out;
}

bool copies_something(const Run_Step &s)
{
    return !s.step.copy.isEmpty() && !s.again;
}

// The files at the top of a folder the program would take for the address
// book's (its name in any case), and the one of them it reads: the name as
// the program spells it first (Path_In).
struct Book_Files {
    QStringList all;
    QString read; // empty: none
};

Book_Files book_files(const QString &folder)
{
    Book_Files found;
    const QString name = Contacts_File_Name();
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries)
        if (entry.fileName().compare(name, Qt::CaseInsensitive) == 0)
            found.all << entry.fileName();
    const QFileInfo read(Path_In(folder, name));
    if (read.isFile())
        found.read = read.fileName();
    return found;
}

// What a step does with the files at the top of its tree that bear the
// address book's name in any case: takes them as any other file (Plain),
// leaves them all out (Out), takes the one the program reads there, under
// the name the program reads at the destination, and leaves out the others
// (Mapped), or takes that one alone and nothing else (Only). Below the
// tree, the folders that steps of their own copy are left out.
struct Take {
    enum class Book { Plain, Out, Mapped, Only } book = Book::Plain;
    QString book_from; // Mapped, Only: the file taken; empty: none
    QString book_to;   // its name where it goes
    QStringList left_out;
};

// The address book taken from one folder into another: no second file of
// its name in another case is ever written beside the one the program
// reads there.
Take book_take(const QString &from, const QString &to, bool only)
{
    Take take;
    const Book_Files source = book_files(from);
    const Book_Files target = book_files(to);
    take.book_from = source.read;
    take.book_to = target.read.isEmpty() ? source.read : target.read;
    if (only)
        take.book = Take::Book::Only;
    else if (take.book_from != take.book_to || source.all.size() > 1)
        take.book = Take::Book::Mapped;
    return take;
}

File_Map map_of(const Take &take)
{
    if (take.book == Take::Book::Plain && take.left_out.isEmpty())
        return {};
    return [take](const fs::path &rel) -> fs::path {
        const QString path = QString::fromStdString(rel.generic_string());
        for (const QString &folder : take.left_out)
            if (path == folder || path.startsWith(folder + QLatin1Char('/')))
                return {};
        const bool namesake = !path.contains(QLatin1Char('/')) &&
                              path.compare(Contacts_File_Name(), Qt::CaseInsensitive) == 0;
        switch (take.book) {
        case Take::Book::Plain:
            return rel;
        case Take::Book::Out:
            return namesake ? fs::path() : rel;
        case Take::Book::Mapped:
            if (!namesake)
                return rel;
            break;
        case Take::Book::Only:
            if (!namesake)
                return {};
            break;
        }
        return path == take.book_from ? to_path(take.book_to) : fs::path();
    };
}

// A folder below another that a step copies has a step of its own (the
// pictures kept inside the data folder), and one copy of the backup may
// hold another's (the kind folders in the copy of a data folder that was
// the picture folder too): each file is copied once, by the step of its
// own folder, each way.
void leave_out_nested(const QList<Run_Step> &steps, QList<Take> *takes)
{
    const auto below = [](const QString &inner, const QString &outer) {
        const QString a = canonical(inner);
        const QString b = canonical(outer) + QLatin1Char('/');
        return a.startsWith(b) ? a.mid(b.size()) : QString();
    };
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (!copies_something(steps[i]))
            continue;
        for (qsizetype o = 0; o < steps.size(); ++o) {
            if (o == i || !copies_something(steps[o]))
                continue;
            for (const QString &rel : {below(steps[o].step.live, steps[i].step.live),
                                       below(steps[o].step.copy, steps[i].step.copy)})
                if (!rel.isEmpty() && !(*takes)[i].left_out.contains(rel))
                    (*takes)[i].left_out << rel;
        }
    }
}

void set_takes(QList<Run_Step> *steps, QList<Take> takes)
{
    leave_out_nested(*steps, &takes);
    for (qsizetype i = 0; i < steps->size(); ++i)
        (*steps)[i].take = map_of(takes[i]);
}

// The address book files the copies of a backup hold, as paths, and how
// many copies hold one.
QStringList copies_with_a_book(const QString &back, int *copies)
{
    QStringList found;
    *copies = 0;
    for (const QString &name : QDir(back).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir copy(QDir(back).filePath(name));
        const QStringList files = book_files(copy.path()).all;
        *copies += files.isEmpty() ? 0 : 1;
        for (const QString &file : files)
            found << copy.filePath(file);
    }
    return found;
}

QString names_text(const QStringList &names)
{
    if (names.size() < 2)
        return names.value(0);
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           names.last();
}

// Where settings that name one folder today had copies of their own at the
// backup, the whole run is decided here, before anything is written: the
// data folder and the address book may share a folder, and then the address
// book comes from its own copy and every other file from the data folder's;
// of any other settings sharing a folder it cannot be told which files are
// whose, and none of their copies is put into it. Where one copy served the
// address book and other settings that have folders of their own today,
// the address book's folder gets the address book alone and the others the
// rest. A backup made before there was a record, more than one of whose
// copies holds an address book, cannot tell which of them is the address
// book's: the one there is left as it is, and the question says so.
Run_Plan recovery_plan(const Copies_Record &record, const QString &back)
{
    Run_Plan plan;
    std::array<QString, k_roles> missing;
    Role_Copies copies = plan_recovery(record, back, &missing, &plan.refused);
    bool split = false;
    for (int r = 0; r < k_roles; ++r) {
        const QString live = canonical(role_folder(Role(r)));
        QList<Role> group;
        QStringList distinct;
        for (int g = 0; g < k_roles; ++g) {
            if (copies[size_t(g)].isEmpty() || canonical(role_folder(Role(g))) != live)
                continue;
            group << Role(g);
            if (!distinct.contains(copies[size_t(g)]))
                distinct << copies[size_t(g)];
        }
        if (distinct.size() < 2 || group.first() != Role(r))
            continue;
        const QString &data_copy = copies[size_t(Role::Data)];
        if (distinct.size() == 2 && group.contains(Role::Data) && group.contains(Role::Address) &&
            std::all_of(group.cbegin(), group.cend(), [&](Role g) {
                return g == Role::Address || copies[size_t(g)] == data_copy;
            })) {
            split = true;
            continue;
        }
        QStringList words;
        QStringList paths;
        for (const Role g : std::as_const(group)) {
            words << role_words(g);
            const QString copy = With_Slash(back) + copies[size_t(g)];
            if (!paths.contains(copy))
                paths << copy;
        }
        const QString why =
            QStringLiteral("The %1 are one folder today:\r\n%2\r\nand the backup holds a copy "
                           "of each:\r\n%3\r\nWhich of their files belong there cannot be "
                           "told, so nothing of them is recovered into it. Copy from them by "
                           "hand what you need.")
                .arg(words.join(QStringLiteral(" and the ")), live,
                     paths.join(QStringLiteral("\r\n")));
        for (const Role g : std::as_const(group)) {
            if (!plan.refused.contains(copies[size_t(g)]))
                plan.refused << copies[size_t(g)];
            copies[size_t(g)].clear();
            missing[size_t(g)] = why;
        }
    }
    plan.steps = run_steps(steps_of(copies, missing));
    for (const QString &why : missing)
        if (!why.isEmpty() && !plan.missing.contains(why))
            plan.missing << why;

    const QString book_folder = canonical(G_Adr_Dir);
    const auto into_book_folder = [&](int i) {
        return i < 3 && copies_something(plan.steps[i]) &&
               canonical(plan.steps[i].step.live) == book_folder;
    };
    // The settings each copy was last copied for, as the record tells.
    const auto served = [&](const QString &copy) {
        for (const Copy_Entry &e : record.entries)
            if (e.copy == copy)
                return e.roles;
        return QList<Role>();
    };
    int holding = 0;
    const QStringList with_books =
        record.exists ? QStringList() : copies_with_a_book(back, &holding);
    bool book_untold = false;
    for (int i = 0; i < 3 && holding > 1; ++i)
        book_untold = book_untold || into_book_folder(i);
    QList<Take> takes(plan.steps.size());
    for (int i = 0; i < 3; ++i) {
        if (!copies_something(plan.steps[i]))
            continue;
        const Backup_Step &step = plan.steps[i].step;
        const QList<Role> roles = served(copies[size_t(i)]);
        if (!into_book_folder(i)) {
            // The address book its copy holds is the address book folder's.
            if (roles.contains(Role::Address))
                takes[i].book = Take::Book::Out;
            continue;
        }
        if (book_untold || (split && Role(i) != Role::Address)) {
            takes[i].book = Take::Book::Out;
            continue;
        }
        const bool only =
            (split && Role(i) == Role::Address) ||
            (Role(i) == Role::Address && std::any_of(roles.cbegin(), roles.cend(), [&](Role g) {
                 return g != Role::Address && canonical(role_folder(g)) != book_folder;
             }));
        takes[i] = book_take(step.copy, step.live, only);
    }
    set_takes(&plan.steps, takes);

    if (book_untold) {
        QString paths;
        for (const QString &path : with_books)
            paths += QStringLiteral("\r\n") + path;
        plan.told << QStringLiteral("The backup does not tell which of its copies held your "
                                    "address book, and more than one holds one:%1\r\nSo the "
                                    "address book in\r\n%2\r\nis left as it is; the rest is "
                                    "recovered. Copy by hand the one you need.")
                         .arg(paths, book_folder);
    }
    if (split) {
        const QString name = Contacts_File_Name();
        const QString book_copy = With_Slash(back) + copies[size_t(Role::Address)];
        const QString data_copy = With_Slash(back) + copies[size_t(Role::Data)];
        const QString live_name = book_files(book_folder).read;
        const QString copy_name = book_files(book_copy).read;
        const QStringList data_books = book_files(data_copy).all;
        const QString left_out =
            data_books.isEmpty() ? QStringLiteral(".")
                                 : QStringLiteral("\r\nwhose own %1 %2 left out.")
                                       .arg(names_text(data_books),
                                            data_books.size() > 1 ? QStringLiteral("are")
                                                                  : QStringLiteral("is"));
        QString text = QStringLiteral("Your data folder and address book folder are one folder "
                                      "today:\r\n%1\r\n")
                           .arg(book_folder);
        if (copy_name.isEmpty())
            text += QStringLiteral("The address book's copy\r\n%1\r\nholds no %2, so %3; "
                                   "the collection files are replaced by those of the "
                                   "copy\r\n%4")
                        .arg(book_copy, name,
                             live_name.isEmpty()
                                 ? QStringLiteral("none is put there")
                                 : QStringLiteral("the %1 there is left as it is").arg(live_name),
                             data_copy);
        else if (live_name.isEmpty())
            text += QStringLiteral("The address book %1 of the copy\r\n%2\r\nis put there, and "
                                   "the collection files are replaced by those of the "
                                   "copy\r\n%3")
                        .arg(copy_name, book_copy, data_copy);
        else
            text += QStringLiteral("The address book %1 there is replaced by %2 of the "
                                   "copy\r\n%3\r\nand the collection files by those of the "
                                   "copy\r\n%4")
                        .arg(live_name,
                             copy_name == live_name ? QStringLiteral("the one") : copy_name,
                             book_copy, data_copy);
        plan.told.prepend(text + left_out);
    }
    return plan;
}

Run_Plan backup_plan(const Copies_Record &record, const QString &back, Copies_Record *planned)
{
    Run_Plan plan;
    plan.steps = run_steps(steps_of(plan_backup(record, back, planned, &plan.unadopted)));
    QList<Take> takes(plan.steps.size());
    const QString book_folder = canonical(G_Adr_Dir);
    for (int i = 0; i < 3; ++i)
        if (copies_something(plan.steps[i]) && canonical(plan.steps[i].step.live) == book_folder)
            takes[i] = book_take(plan.steps[i].step.live, plan.steps[i].step.copy, false);
    set_takes(&plan.steps, takes);
    return plan;
}

// The newest file among the folders given.
QDateTime newest_in(const QStringList &folders)
{
    QDateTime newest;
    for (const QString &folder : folders) {
        std::error_code ec;
        const fs::path root = to_path(folder);
        if (!fs::is_directory(root, ec))
            continue;
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied,
                                            ec);
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file())
                continue;
            const QDateTime when = QFileInfo(from_path(it->path())).lastModified();
            if (!newest.isValid() || when > newest)
                newest = when;
        }
    }
    return newest;
}

QString record_path(const QString &back)
{
    return QDir(back).filePath(QLatin1String(k_record_name));
}

QString unreadable_record_text(const Copies_Record &record, const QString &back)
{
    return QStringLiteral("The record of the backup's folders\r\n%1\r\ncannot be read (%2). It "
                          "is left as it is, and nothing is copied.")
        .arg(record_path(back), record.unreadable);
}

// The copies a plan's steps take, and with them those it refuses.
QStringList plan_copies(const Run_Plan &plan, bool with_refused)
{
    QStringList folders;
    for (const Run_Step &s : plan.steps)
        if (!s.step.copy.isEmpty() && !s.again)
            folders << s.step.copy;
    if (with_refused)
        for (const QString &name : plan.refused)
            folders << With_Slash(G_Back_Dir) + name;
    return folders;
}

QString other_lines_text(const Copies_Record &record, const QString &back)
{
    // A line that cannot be read may name a copy that a line which can be
    // read names too (a copy named twice keeps its first line): that copy
    // is used and replaced as the readable line says.
    QStringList named;
    for (const QByteArray &line : record.other_lines) {
        const QString copy = line_copy(line);
        if (std::any_of(record.entries.cbegin(), record.entries.cend(),
                        [&](const Copy_Entry &e) { return e.copy == copy; }) &&
            !named.contains(copy))
            named << copy;
    }
    QString text = QStringLiteral("The record of the backup's folders\r\n%1\r\nholds %2 line(s) "
                                  "this program cannot read. They are kept as they are; a copy "
                                  "only they name is neither used nor replaced.")
                       .arg(record_path(back))
                       .arg(record.other_lines.size());
    if (!named.isEmpty())
        text += QStringLiteral("\r\nThey also name %1, which a line that can be read names as "
                               "well: it is used and replaced as that line says.")
                    .arg(named.join(QStringLiteral(", ")));
    return text;
}

QString date_text(const QDateTime &when)
{
    return QLocale::c().toString(when, QStringLiteral("dd-MMM-yyyy hh:mm"));
}

struct Run_Guard {
    Run_Guard() { G_Backup_Running = true; }
    ~Run_Guard() { G_Backup_Running = false; }
};

Backup_Result run(QWidget *owner, Backup_Display &display, bool restore)
{
    Backup_Result result;
    if (G_Backup_Running) {
        Show_Msg(owner, QStringLiteral("\r\nA backup or recovery is already running"), 1, 1);
        return result;
    }
    const QString back = G_Back_Dir;
    // Which copy is which folder's: a record that is there and cannot be
    // read is never taken for none, nor written over.
    const Copies_Record record = read_record(back);
    if (!record.unreadable.isEmpty()) {
        Show_Msg(owner, unreadable_record_text(record, back), 1, 1);
        return result;
    }
    Copies_Record planned;
    const Run_Plan plan = restore ? recovery_plan(record, back) : backup_plan(record, back, &planned);

    if (!restore) {
        const QStringList sources = {G_Data_Dir, G_Adr_Dir, G_People_Dir, G_Pic_Dir};
        for (const QString &source : sources) {
            if (is_inside(back, source)) {
                Show_Msg(owner,
                         QStringLiteral("The backup folder\r\n%1\r\nlies inside a folder it would "
                                        "copy:\r\n%2\r\nPlease choose another backup folder")
                             .arg(back, source),
                         0, 1);
                return result;
            }
        }
        // A copy a recovery cannot tell to be either folder's is part of
        // the backup all the same: it is asked for as well. A copy of an
        // old backup that no folder adopts is said to be kept, before the
        // run where there is a question, in it.
        const QDateTime last = newest_in(plan_copies(recovery_plan(record, back), true));
        QString kept;
        for (const QString &text : plan.unadopted)
            kept += QStringLiteral("\r\n") + text;
        if (last.isValid()) {
            G_Answer.clear();
            Show_Msg(owner,
                     QStringLiteral("A backup made %1 exists\r\nReplace it with the data of "
                                    "today ?%2")
                         .arg(date_text(last), kept),
                     2, 3);
            if (G_Answer != QLatin1String("1"))
                return result;
        } else if (!kept.isEmpty()) {
            Show_Msg(owner, kept.mid(2), 1, 1);
        }
    } else {
        const QDateTime last = newest_in(plan_copies(plan, true));
        if (!last.isValid()) {
            Show_Msg(owner, QStringLiteral("\r\nThere is no backup to recover in\r\n%1").arg(back),
                     1, 1);
            return result;
        }
        // Only copies that cannot be told to be either folder's: the words
        // say so, and nothing is asked.
        if (!newest_in(plan_copies(plan, false)).isValid()) {
            Show_Msg(owner, plan.missing.join(QStringLiteral("\r\n\r\n")), 1, 1);
            return result;
        }
        G_Answer.clear();
        QString question = QStringLiteral("Recover the backup made %1 ?\r\nFiles of the same name "
                                          "in your data folders will be replaced")
                               .arg(date_text(last));
        for (const QString &text : plan.told)
            question += QStringLiteral("\r\n") + text;
        Show_Msg(owner, question, 2, 3);
        if (G_Answer != QLatin1String("1"))
            return result;
        // An open form would write its records over the recovered files when
        // it quits: each goes through its own Quit first, and one the user
        // keeps open stops the recovery.
        if (!Close_Open_Forms(owner))
            return result;
    }
    if (!record.other_lines.isEmpty())
        Show_Msg(owner, other_lines_text(record, back), 1, 1);
    // The record goes first: whatever ends the run, every copy there is
    // named in it as the folder it holds.
    if (!restore && record_bytes(planned) != record.bytes) {
        QString why;
        if (!makePrivatePath(back))
            why = back + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        else
            writeFileSafely(record_path(back), record_bytes(planned), &why);
        if (!why.isEmpty()) {
            Show_Msg(owner,
                     QStringLiteral("The record of the backup's folders could not be written, so "
                                    "nothing is backed up.\r\n") +
                         why,
                     1, 1);
            return result;
        }
    }

    Run_Guard guard;
    result.ran = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    display.Open(restore ? QStringLiteral("\r\nRecovering Files\r\nPlease Stand By")
                         : QStringLiteral("\r\nBacking Up Files\r\nPlease stand by"));
    display.Set_Done(0);
    display.Show_Track(true);
    let_events_run();

    auto report = [&](const QString &error) {
        ++result.errors;
        QGuiApplication::restoreOverrideCursor();
        Show_Msg(owner, error, 1, 1);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    };

    // An empty "Pics" beside the copies, unless a folder of that name in
    // any case is there or is to hold the picture folders' copies.
    if (!restore) {
        const QString pics = QStringLiteral("Pics");
        const QStringList present = QDir(back).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        const bool named =
            std::any_of(
                present.cbegin(), present.cend(),
                [&](const QString &n) { return n.compare(pics, Qt::CaseInsensitive) == 0; }) ||
            planned.of_role(Role::Pictures)->copy.compare(pics, Qt::CaseInsensitive) == 0;
        if (!named && !makePrivatePath(QDir(back).filePath(pics)))
            report(back + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
    }

    // What cannot be copied is told at once, in one box: the copies a
    // recovery has none of, and every folder that is not there to copy.
    QStringList not_found;
    QList<bool> copies; // the steps that copy
    qint64 total = 0;
    for (const Run_Step &s : plan.steps) {
        const QString from = restore ? s.step.copy : s.step.live;
        bool copying = !s.step.copy.isEmpty() && !s.again;
        if (copying && !QFileInfo(from).isDir()) {
            not_found << from;
            copying = false;
        }
        copies << copying;
        if (copying)
            total += qMax<qint64>(0, tree_size(to_path(from), s.take));
    }
    QStringList told = plan.missing;
    if (!not_found.isEmpty())
        told << (not_found.size() == 1 ? QCoreApplication::translate("Backup", "Folder not found: %1")
                                             .arg(not_found.first())
                                       : QCoreApplication::translate("Backup",
                                                                     "Folders not found:\r\n%1")
                                             .arg(not_found.join(QStringLiteral("\r\n"))));
    if (!told.isEmpty()) {
        result.errors += int(plan.missing.size() + not_found.size()) - 1;
        report(told.join(QStringLiteral("\r\n\r\n")));
    }

    Copy_Tally tally;
    auto progress = [&]() {
        // Each file counts twice, written and on the disk. Files that grew
        // since they were measured never take the track past its end.
        const qint64 counted = tally.written + tally.synced;
        display.Set_Done(total > 0 ? qMin(1.0, double(counted) / double(2 * total)) : 0.0);
        let_events_run();
    };
    for (qsizetype i = 0; i < plan.steps.size(); ++i) {
        const Run_Step &s = plan.steps[i];
        const Backup_Step &step = s.step;
        display.Set_Text(restore
                             ? QStringLiteral("\r\nRecovering Backup :\r\n") + step.recover_caption
                             : QStringLiteral("\r\nBacking Up :\r\n") + step.backup_caption);
        let_events_run();
        if (!copies[i])
            continue;
        QString error;
        const bool ok = restore ? copy_tree(to_path(step.copy), to_path(step.live), &tally,
                                            progress, &error, s.take)
                                : copy_tree(to_path(step.live), to_path(step.copy), &tally,
                                            progress, &error, s.take);
        if (!ok)
            report(error);
    }
    result.copied = tally.synced;
    // What the program read of the recovered folders is no longer what
    // stands there: a save that finds so names the recovery.
    if (restore) {
        QStringList recovered;
        for (qsizetype i = 0; i < plan.steps.size(); ++i)
            if (copies[i])
                recovered << plan.steps[i].step.live;
        Note_Files_Recovered(recovered);
    }

    display.Show_Track(false);
    if (result.errors == 0)
        display.Set_Text(restore ? QStringLiteral("Data File Recovery completed")
                                 : QStringLiteral("\r\nBack Up of all Data Files completed"));
    else
        display.Set_Text(
            QStringLiteral("\r\n%1 with %2 error(s)")
                .arg(restore ? QStringLiteral("Recovery ended") : QStringLiteral("Back Up ended"))
                .arg(result.errors));
    let_events_run();
    QGuiApplication::restoreOverrideCursor();
    display.Close();
    if (result.errors > 0)
        Show_Msg(owner,
                 QStringLiteral("\r\n%1 finished with %2 error(s)\r\nSome folders were not copied")
                     .arg(restore ? QStringLiteral("The recovery") : QStringLiteral("The backup"))
                     .arg(result.errors),
                 1, 1);
    return result;
}

} // namespace

QString Folder_Name(const QString &folder)
{
    return QString::fromStdString(to_path(folder).filename().string());
}

QList<Backup_Step> Backup_Steps()
{
    Copies_Record record;
    return steps_of(plan_backup(read_record(G_Back_Dir), G_Back_Dir, &record));
}

QList<Backup_Step> Recovery_Steps()
{
    QList<Backup_Step> steps;
    for (const Run_Step &s : recovery_plan(read_record(G_Back_Dir), G_Back_Dir).steps)
        steps << s.step;
    return steps;
}

qint64 Folder_Size(const QString &folder)
{
    std::error_code ec;
    const fs::path root = to_path(folder);
    if (!fs::is_directory(root, ec))
        return -1;
    qint64 total = 0;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code size_ec;
        if (it->is_regular_file(size_ec)) {
            const auto size = it->file_size(size_ec);
            if (!size_ec)
                total += qint64(size);
        }
    }
    return ec ? -1 : total;
}

QDateTime Backup_Date()
{
    return newest_in(plan_copies(recovery_plan(read_record(G_Back_Dir), G_Back_Dir), false));
}

namespace {

// The message dialog as the progress display: its label carries the step and
// its track the share done. Closing the box early does not stop the run.
class Dialog_Display : public Backup_Display {
public:
    explicit Dialog_Display(QWidget *owner) : owner_(owner) {}
    void Open(const QString &text) override
    {
        Show_Msg(owner_, text, 1, 6);
        let_events_run();
    }
    void Set_Text(const QString &text) override
    {
        if (Dialog *d = Dialog_Form()) {
            d->ZelLabel1->Set_Caption(text);
            d->repaint();
        }
    }
    void Set_Done(double fraction) override
    {
        if (Dialog *d = Dialog_Form())
            d->Show_Progress(fraction);
    }
    void Show_Track(bool on) override
    {
        if (Dialog *d = Dialog_Form())
            d->Picture1->setVisible(on);
    }
    void Close() override { Unload_Dialog(); }

private:
    QWidget *owner_;
};

} // namespace

Backup_Result Backup_Data(QWidget *owner)
{
    Dialog_Display display(owner);
    return run(owner, display, false);
}

Backup_Result Restore_Data(QWidget *owner)
{
    Dialog_Display display(owner);
    return run(owner, display, true);
}

Backup_Result Backup_Data(QWidget *owner, Backup_Display &display)
{
    return run(owner, display, false);
}

Backup_Result Restore_Data(QWidget *owner, Backup_Display &display)
{
    return run(owner, display, true);
}
