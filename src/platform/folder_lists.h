#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>

// The folder list of the forms: the open folder with the folders above it, each
// a step further in, and the folders inside it below. A click only highlights a
// folder; a double click (or Enter on it) opens it. Path() is always the open
// folder, without a trailing "/" except for the root.
class Folder_List_Box : public QListWidget {
    Q_OBJECT

public:
    explicit Folder_List_Box(QWidget *parent = nullptr);

    QString Path() const { return path_; }
    // Opens a folder; false (and nothing changed) when it does not exist or
    // cannot be listed.
    bool setPath(const QString &path);
    // The folder an item stands for.
    static QString itemPath(const QListWidgetItem *item);

signals:
    // The open folder changed.
    void Change();

private:
    void fill();
    QString path_;
};

// The file list the forms walk a folder with: the plain files of a folder
// that match a pattern, in name order. It is never shown, so it is no widget.
class File_List_Box : public QObject {
    Q_OBJECT

public:
    explicit File_List_Box(QObject *parent = nullptr);

    QString Path() const { return path_; }
    bool setPath(const QString &path); // false when the folder cannot be listed
    QString Pattern() const { return pattern_; }
    void setPattern(const QString &patterns); // "*.jpg;*.bmp", default "*.*"
    int ListCount() const { return int(files_.size()); }
    QString List(int index) const;
    void Refresh();

private:
    QString path_;
    QString pattern_ = QStringLiteral("*.*");
    QStringList files_;
};

// The places offered in place of drives: the home folder, the file system's
// root and the mounted volumes, as (caption, root folder) pairs.
struct Folder_Place {
    QString caption;
    QString root;
};
QList<Folder_Place> Folder_Places();
// The place a folder lies in: the one whose root is its longest leading part.
int Place_Of(const QList<Folder_Place> &places, const QString &folder);
