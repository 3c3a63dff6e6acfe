#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// A folder where writing really fails part-way, the way a full disk fails:
// while Run() runs its work, a new file there gets `room` bytes and no more.
//  - Tmpfs: a tmpfs mounted for the test (as root, where mounting is allowed).
//    Files put there before Run() stay; Run() fills the rest of the disk but
//    `room` bytes (rounded up to a page), so a write past it fails with ENOSPC.
//  - Size_Limit: a plain folder, and the work runs in a child process whose
//    file-size limit is `room` bytes (SIGXFSZ ignored, so a write past it
//    fails with EFBIG). This works for any user.
// The work of Run() returns what went wrong, empty when all its checks held;
// in a child its result comes back through a pipe, so it must not use QVERIFY
// and its changes to memory stay in the child.
class Full_Disk {
public:
    enum Method { Tmpfs, Size_Limit };
    // The methods this machine offers: Size_Limit always, Tmpfs first as root
    // when a mount succeeds.
    static QList<Method> Methods();
    static const char *Name(Method method);

    Full_Disk(Method method, qint64 room);
    ~Full_Disk();
    Full_Disk(const Full_Disk &) = delete;
    Full_Disk &operator=(const Full_Disk &) = delete;

    bool ok() const { return !path_.isEmpty(); }
    // The folder, without a trailing slash.
    QString path() const { return path_; }
    // The plain files there, hidden ones included (the filling is not shown).
    QStringList Files() const;
    // The system's words for a write that does not fit ("No space left on
    // device" on the tmpfs, "File too large" under the size limit).
    QString Reason() const;
    QString Run(const std::function<QString()> &work);

private:
    Method method_;
    qint64 room_;
    QString path_;
    bool mounted_ = false;
};
