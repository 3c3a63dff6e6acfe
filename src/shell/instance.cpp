#include "shell/instance.h"

#include "dressing/menu_colours.h"
#include "platform/safe_file.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<QLockFile> g_lock;
QString g_lock_path;

const QString k_lock_name = QStringLiteral(".Tavro5.lock");

QString fallback_lock_path()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    makePrivatePath(folder);
    return QDir(folder).filePath(k_lock_name);
}

// The lock at path. Held: another running copy has it. Failed: the file
// cannot be made there at all.
enum class Claim { Taken, Held, Failed };

Claim try_lock(const QString &path, std::unique_ptr<QLockFile> *out)
{
    auto lock = std::make_unique<QLockFile>(path);
    // Never stale by age: the system may run for days. A lock whose process
    // is gone is still recognised and taken over.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        *out = std::move(lock);
        return Claim::Taken;
    }
    return lock->error() == QLockFile::LockFailedError ? Claim::Held : Claim::Failed;
}

bool same_file(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return a == b || (!ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath());
}

} // namespace

QString Instance_Lock_Name()
{
    return k_lock_name;
}

QString Instance_Lock_Path(const QString &data_folder)
{
    return QDir(data_folder).filePath(k_lock_name);
}

bool Claim_Single_Instance(const QString &data_folder)
{
    const bool held = g_lock && g_lock->isLocked();
    // A folder not made yet holds no other copy: the lock held stays, and
    // the first one falls back to the runtime folder until the folder exists.
    const bool exists = QFileInfo(data_folder).isDir();
    if (!exists && held)
        return true;
    const QString path = exists ? Instance_Lock_Path(data_folder) : fallback_lock_path();
    if (held && same_file(g_lock_path, path))
        return true;
    std::unique_ptr<QLockFile> lock;
    QString taken = path;
    Claim claim = try_lock(path, &lock);
    if (claim == Claim::Failed && exists) {
        taken = fallback_lock_path();
        if (held && same_file(g_lock_path, taken))
            return true;
        claim = try_lock(taken, &lock);
    }
    // Nowhere to keep a lock at all: the program runs rather than not.
    if (claim == Claim::Failed)
        return true;
    if (claim == Claim::Held)
        return false;
    if (g_lock)
        g_lock->unlock();
    g_lock = std::move(lock);
    g_lock_path = taken;
    return true;
}

void End_Program(bool end_now)
{
    // The menu colours found at start-up go back.
    Set_SysColors(false);
    if (!end_now)
        return;
    if (g_lock)
        g_lock->unlock();
    // At once: no destructor or close handler gets to run and save anything.
    std::fflush(nullptr);
    std::_Exit(0);
}
