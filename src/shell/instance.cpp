#include "shell/instance.h"

#include "dressing/menu_colours.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<QLockFile> g_lock;

} // namespace

QString Instance_Lock_Path()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("Tavro5.lock"));
}

bool Claim_Single_Instance()
{
    if (g_lock && g_lock->isLocked())
        return true;
    auto lock = std::make_unique<QLockFile>(Instance_Lock_Path());
    // Never stale by age: the system may run for days. A lock whose process
    // is gone is still recognised and taken over.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    g_lock = std::move(lock);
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
