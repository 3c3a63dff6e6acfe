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
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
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
    const QList<Backup_Step> steps = Backup_Steps();
    const QString back = G_Back_Dir;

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
        const QDateTime last = Backup_Date();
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
        const QDateTime last = Backup_Date();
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

    if (!restore && !makePrivatePath(QDir(back).filePath(QStringLiteral("Pics"))))
        report(back + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));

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
    for (const Backup_Step &step : steps) {
        display.Set_Text(restore
                             ? QStringLiteral("\r\nRecovering Backup :\r\n") + step.recover_caption
                             : QStringLiteral("\r\nBacking Up :\r\n") + step.backup_caption);
        let_events_run();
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
    const QString back = With_Slash(G_Back_Dir);
    QList<Backup_Step> steps = {
        {G_Data_Dir, back + Folder_Name(G_Data_Dir), "Data Directory", "Data Directory"},
        {G_Adr_Dir, back + Folder_Name(G_Adr_Dir), "Address Directory", "Address Directory"},
        {G_People_Dir, back + Folder_Name(G_People_Dir), "People Picture Directory",
         "People Picture Directory"},
    };
    const QString pics = back + Folder_Name(G_Pic_Dir) + QLatin1Char('/');
    for (const Kind_Step &k : k_kind_steps)
        steps.append({With_Slash(G_Pic_Dir) + QLatin1String(k.code), pics + QLatin1String(k.code),
                      QString::fromLatin1(k.backup_caption),
                      QString::fromLatin1(k.recover_caption)});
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
    QDateTime newest;
    for (const Backup_Step &step : Backup_Steps()) {
        std::error_code ec;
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
