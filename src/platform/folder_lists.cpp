/*
 * Lets the user walk folders and offers places to start from. Folder_List_Box keeps one open
 * folder and rebuilds its rows whenever setPath() accepts a path, each row carrying its full path
 * as item data. File_List_Box holds a snapshot of the matching file names, read again when the
 * folder or pattern is set or Refresh() is called. Folder_Places() gathers the roots and
 * Place_Of() picks the one a folder lies in. Folders handed in go through clean() first, so that
 * paths can be compared as text.
 */
#include "platform/folder_lists.h"

#include <QApplication>
#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QStorageInfo>
#include <QStyle>

namespace {

constexpr int k_path_role = Qt::UserRole + 1;

QString clean(const QString &path)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

QIcon folder_icon(bool open)
{
    const QIcon fallback = QApplication::style()->standardIcon(open ? QStyle::SP_DirOpenIcon
                                                                    : QStyle::SP_DirClosedIcon);
    return QIcon::fromTheme(open ? QStringLiteral("folder-open") : QStringLiteral("folder"),
                            fallback);
}

// Both paths are expected in the form clean() gives. The slash added to root keeps "/home/anna"
// from counting as inside "/home/ann"; "/" is handled apart, as adding one would give "//".
bool under(const QString &path, const QString &root)
{
    if (root == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

} // namespace

Folder_List_Box::Folder_List_Box(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // itemPath() returns the path by value, which matters because setPath() goes on to fill(),
    // where clear() deletes the activated item.
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { setPath(itemPath(item)); });
}

QString Folder_List_Box::itemPath(const QListWidgetItem *item)
{
    return item ? item->data(k_path_role).toString() : QString();
}

bool Folder_List_Box::setPath(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString p = clean(path);
    const QFileInfo info(p);
    if (!info.isDir() || !info.isReadable() || !info.isExecutable())
        return false;
    const bool changed = p != path_;
    path_ = p;
    fill();
    // Sent after fill(), so a slot finds the new rows in place; opening the same folder again
    // rereads it without a signal.
    if (changed)
        emit Change();
    return true;
}

void Folder_List_Box::fill()
{
    clear();
    // The open folder and the folders above it, from the root down.
    QStringList chain;
    // For "/home/ann" the chain becomes "/", "/home", "/home/ann", indented by 0, 2 and 4 spaces,
    // and the subfolders get 6. The second test ends the loop where a path is its own parent.
    for (QString p = path_;; p = QFileInfo(p).path()) {
        chain.prepend(p);
        if (QDir(p).isRoot() || p == QFileInfo(p).path())
            break;
    }
    int level = 0;
    QListWidgetItem *open_item = nullptr;
    for (const QString &p : chain) {
        const QString name = QDir(p).isRoot() ? p : QFileInfo(p).fileName();
        auto *item = new QListWidgetItem(folder_icon(true),
                                         QString(level * 2, QLatin1Char(' ')) + name, this);
        item->setData(k_path_role, p);
        open_item = item;
        ++level;
    }
    QStringList subs = QDir(path_).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator order;
    order.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(subs.begin(), subs.end(), order);
    for (const QString &s : subs) {
        auto *item =
            new QListWidgetItem(folder_icon(false), QString(level * 2, QLatin1Char(' ')) + s, this);
        item->setData(k_path_role, QDir(path_).filePath(s));
    }
    setCurrentItem(open_item);
}

File_List_Box::File_List_Box(QObject *parent) : QObject(parent)
{
}

bool File_List_Box::setPath(const QString &path)
{
    const QString p = clean(path);
    if (!QFileInfo(p).isDir())
        return false;
    path_ = p;
    Refresh();
    return true;
}

void File_List_Box::setPattern(const QString &patterns)
{
    pattern_ = patterns.isEmpty() ? QStringLiteral("*.*") : patterns;
    Refresh();
}

void File_List_Box::Refresh()
{
    files_.clear();
    if (path_.isEmpty())
        return;
    QStringList filters;
    // QDir's wildcard "*.*" demands a dot and would miss a file such as "README", so it is turned
    // into "*".
    for (const QString &f : pattern_.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        filters.append(f.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : f.trimmed());
    QDir dir(path_);
    dir.setNameFilters(filters);
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    files_ = dir.entryList();
}

QString File_List_Box::List(int index) const
{
    return files_.value(index);
}

QList<Folder_Place> Folder_Places()
{
    QList<Folder_Place> places;
    places.append({QObject::tr("Home"), clean(QDir::homePath())});
    places.append({QObject::tr("File System"), QStringLiteral("/")});
    static const char *const k_system[] = {"/proc", "/sys", "/dev", "/etc", "/run",
                                           "/boot", "/usr", "/var", "/tmp", "/snap"};
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady())
            continue;
        const QString root = clean(v.rootPath());
        if (root == QLatin1String("/") || !QFileInfo(root).isDir())
            continue;
        bool system = false;
        // A volume at "/run/media/ann/stick" lies under "/run" but stays in the list, because it
        // is also under "/run/media".
        for (const char *s : k_system)
            if (under(root, QLatin1String(s)) && !under(root, QStringLiteral("/run/media")))
                system = true;
        // The device test drops mounts that have no device node behind them, such as tmpfs.
        if (system || !v.device().startsWith("/dev/"))
            continue;
        const QString name = v.displayName().isEmpty() ? root : v.displayName();
        places.append({name, root});
    }
    return places;
}

int Place_Of(const QList<Folder_Place> &places, const QString &folder)
{
    const QString f = clean(folder);
    int best = -1;
    qsizetype best_len = -1;
    // With the roots "/" and "/media/stick", the folder "/media/stick/a" lies under both, and
    // length 12 beats 1. Of equally long roots the first stays; -1 is returned when no root holds
    // the folder.
    for (qsizetype i = 0; i < places.size(); ++i)
        if (under(f, places[i].root) && places[i].root.size() > best_len) {
            best = int(i);
            best_len = places[i].root.size();
        }
    return best;
}
