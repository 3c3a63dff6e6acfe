#pragma once

#include <QByteArray>
#include <QFile>

// The test process's resident memory from /proc/self/status: "VmRSS:" now,
// "VmHWM:" at its peak since the peak was last reset; in bytes, -1 unknown.
inline qint64 Process_Memory(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Starts the peak anew from the present resident memory.
inline bool Reset_Memory_Peak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}
