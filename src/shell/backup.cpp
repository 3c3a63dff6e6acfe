#include "shell/backup.h"

#include "controls/zel_label.h"
#include "dressing/dialog.h"
#include "dressing/messages.h"
#include "platform/files.h"
#include "platform/safe_file.h"
#include "shell/instance.h"
#include "shell/open_forms.h"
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

// Copies every file of a folder tree onto the destination, replacing files
// of the same name and creating folders as needed. A file that cannot be
// replaced ends the step, named in *error. Reports progress after
// each file so long copies stay visible.
bool copy_tree(const fs::path &from, const fs::path &to, qint64 *done,
               const std::function<void(qint64)> &progress, QString *error)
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
    fs::recursive_directory_iterator it(from, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path rel = fs::relative(it->path(), from, ec);
        if (ec)
            break;
        const fs::path target = to / rel;
        if (it->is_directory(ec)) {
            if (!ec && !makePrivatePath(from_path(target))) {
                *error = from_path(target) + QStringLiteral(": ") +
                         QString::fromLocal8Bit(std::strerror(errno));
                return false;
            }
        } else if (it->is_regular_file(ec) && !is_instance_lock(it->path())) {
            const qint64 size = qint64(it->file_size(ec));
            // Each file is replaced only once its copy is whole: a failed or
            // interrupted run leaves every file either old or new, never half.
            QString why;
            if (!ec && !copyFileSafely(from_path(it->path()), from_path(target), &why)) {
                *error =
                    QCoreApplication::translate("Backup", "The file\r\n%1\r\ncould not be written "
                                                          "and was left as it was.\r\n%2")
                        .arg(QDir::toNativeSeparators(from_path(target)), why);
                return false;
            }
            if (!ec) {
                *done += size;
                progress(*done);
            }
        }
        if (ec) {
            *error =
                from_path(it->path()) + QStringLiteral(": ") + QString::fromStdString(ec.message());
            return false;
        }
    }
    if (ec) {
        *error = from_path(from) + QStringLiteral(": ") + QString::fromStdString(ec.message());
        return false;
    }
    return true;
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

// The copies a backup makes now, and the record as it will then stand. A
// live folder the record names keeps its copy; another gets a copy named
// after it, numbered where that name (in any case) is another folder's, the
// record's own or a file's. Before there was a record, a folder of the name
// is the copy of the folder of that name, as such backups made it.
Role_Copies plan_backup(const Copies_Record &old, const QString &back, Copies_Record *record)
{
    *record = old;
    record->exists = true;
    for (Copy_Entry &e : record->entries)
        e.roles.clear();
    const auto taken = [&](const QString &name) {
        if (name.compare(QLatin1String(k_record_name), Qt::CaseInsensitive) == 0)
            return true;
        for (const Copy_Entry &e : std::as_const(record->entries))
            if (e.copy.compare(name, Qt::CaseInsensitive) == 0)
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
// from cannot be told then, and neither gets it.
Role_Copies plan_recovery(const Copies_Record &record, std::array<QString, k_roles> *missing)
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
        for (int other = 0; other < k_roles; ++other) {
            const QString other_live = canonical(role_folder(Role(other)));
            if (other_live != live &&
                Folder_Name(other_live).compare(name, Qt::CaseInsensitive) == 0) {
                (*missing)[size_t(r)] =
                    QStringLiteral("The backup's copy \"%1\" may be of either of two folders of "
                                   "that name:\r\n%2\r\n%3\r\nso it is not recovered into the "
                                   "%4. Copy from it by hand what you need.")
                        .arg(name, live, other_live, role_words(role));
                break;
            }
        }
        if ((*missing)[size_t(r)].isEmpty())
            copies[size_t(r)] = name;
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

QList<Backup_Step> recovery_steps(const Copies_Record &record)
{
    std::array<QString, k_roles> missing;
    const Role_Copies copies = plan_recovery(record, &missing);
    return steps_of(copies, missing);
}

// The newest file among the copies the steps recover from.
QDateTime newest_copy(const QList<Backup_Step> &steps)
{
    QDateTime newest;
    for (const Backup_Step &step : steps) {
        std::error_code ec;
        if (step.copy.isEmpty())
            continue;
        const fs::path root = to_path(step.copy);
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

QString other_lines_text(const Copies_Record &record, const QString &back)
{
    return QStringLiteral("The record of the backup's folders\r\n%1\r\nholds %2 line(s) this "
                          "program cannot read. They are kept as they are; the copies they name "
                          "are neither used nor replaced.")
        .arg(record_path(back))
        .arg(record.other_lines.size());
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
    const QList<Backup_Step> steps =
        restore ? recovery_steps(record) : steps_of(plan_backup(record, back, &planned));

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
        const QDateTime last = newest_copy(recovery_steps(record));
        if (last.isValid()) {
            G_Answer.clear();
            Show_Msg(owner,
                     QStringLiteral("A backup made %1 exists\r\nReplace it with the data of "
                                    "today ?")
                         .arg(date_text(last)),
                     2, 3);
            if (G_Answer != QLatin1String("1"))
                return result;
        }
    } else {
        const QDateTime last = newest_copy(steps);
        if (!last.isValid()) {
            Show_Msg(owner, QStringLiteral("\r\nThere is no backup to recover in\r\n%1").arg(back),
                     1, 1);
            return result;
        }
        G_Answer.clear();
        Show_Msg(owner,
                 QStringLiteral("Recover the backup made %1 ?\r\nFiles of the same name in your "
                                "data folders will be replaced")
                     .arg(date_text(last)),
                 2, 3);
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

    qint64 total = 0;
    const QStringList measured =
        restore ? QStringList{back} : QStringList{G_Data_Dir, G_Adr_Dir, G_Pic_Dir, G_People_Dir};
    for (const QString &folder : measured)
        total += qMax<qint64>(0, Folder_Size(folder));

    qint64 done = 0;
    auto progress = [&](qint64 bytes) {
        display.Set_Done(total > 0 ? double(bytes) / double(total) : 0.0);
        let_events_run();
    };
    QSet<QString> told;             // each missing copy is told once
    QHash<QString, QString> filled; // live folder -> the copy recovered into it
    for (const Backup_Step &step : steps) {
        display.Set_Text(restore
                             ? QStringLiteral("\r\nRecovering Backup :\r\n") + step.recover_caption
                             : QStringLiteral("\r\nBacking Up :\r\n") + step.backup_caption);
        let_events_run();
        if (step.copy.isEmpty()) {
            if (!told.contains(step.missing)) {
                told.insert(step.missing);
                report(step.missing);
            }
            continue;
        }
        if (restore) {
            // Two folders named now by one setting and another that were two
            // at the backup: the second copy would be put over the first's
            // files.
            const QString live = canonical(step.live);
            const QString copy = canonical(step.copy);
            if (const auto it = filled.constFind(live); it != filled.cend() && *it != copy) {
                report(QStringLiteral("The copy\r\n%1\r\nis not recovered into\r\n%2\r\nwhich "
                                      "has just received the copy\r\n%3\r\nCopy from it by hand "
                                      "what you need.")
                           .arg(step.copy, step.live, *it));
                continue;
            }
            filled.insert(live, copy);
        }
        QString error;
        const bool ok =
            restore ? copy_tree(to_path(step.copy), to_path(step.live), &done, progress, &error)
                    : copy_tree(to_path(step.live), to_path(step.copy), &done, progress, &error);
        if (!ok)
            report(error);
    }
    result.copied = done;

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
    return recovery_steps(read_record(G_Back_Dir));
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
    return newest_copy(Recovery_Steps());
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
