#pragma once

#include <QCoreApplication>
#include <QTimer>

// Runs the event loop until cond() holds and returns it. It sleeps only until
// the next event arrives (a scanner's page, a progress step), never for a set
// time, so a slow machine only takes longer; limit_ms, kept below the suite's
// per-test limit, ends a wait that would never end with a failure instead of
// a killed test.
template <typename Cond> bool Wait_Until(Cond cond, int limit_ms = 100000)
{
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(limit_ms);
    while (!cond() && limit.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return cond();
}
