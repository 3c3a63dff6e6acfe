#pragma once

// What the fuzz targets share: the input as bytes, a private folder for the
// readers that read from a file, and the check that stops the run (as a
// crash does) when a reader breaks its word.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The run's folder once Fuzz_Folder() has made it.
inline QTemporaryDir *&Fuzz_Folder_Made()
{
    static QTemporaryDir *dir = nullptr;
    return dir;
}

inline void Fuzz_Check(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        // An abort runs no destructor: the folder goes first, so that a
        // broken check leaves nothing in the temporary folder.
        if (QTemporaryDir *dir = Fuzz_Folder_Made())
            dir->remove();
        std::abort();
    }
}

inline QByteArray Fuzz_Bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A folder of this run's own, with one trailing separator as the program's
// folders have; removed when the run ends.
inline QString Fuzz_Folder()
{
    static QTemporaryDir dir;
    Fuzz_Folder_Made() = &dir;
    Fuzz_Check(dir.isValid(), "no temporary folder");
    return dir.path() + QLatin1Char('/');
}

// Puts bytes into the file name of the folder; answers its path.
inline QString Fuzz_File(const QString &name, const QByteArray &bytes)
{
    const QString path = Fuzz_Folder() + name;
    QFile file(path);
    Fuzz_Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   file.write(bytes) == bytes.size(),
               "the input could not be written to a file");
    return path;
}
