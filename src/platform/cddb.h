#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The online CD database: a CDDB client over HTTP. The disc is known by its
// table of contents (frame offsets of the tracks, 75 frames a second, with
// the two-second lead-in, and the disc's length).
struct Cd_Toc {
    QList<qint64> offsets; // frames, one per track
    qint64 leadout = 0;    // frames
};

struct Cddb_Disc {
    QString artist;
    QStringList titles;
    QList<int> lengths; // whole seconds per track
};

// The table of contents of the disc CdAudio is set to; empty when it cannot
// be read.
Cd_Toc Read_Cd_Toc();

// The CDDB disc id (eight hexadecimal digits); empty for an empty table.
QString Cddb_Disc_Id(const Cd_Toc &toc);

// The address used when none is set ("init"/"cddb").
QString Cddb_Default_Server();

// Asks the server about the disc: 1 and *disc filled when it found it, 0
// when it knows nothing of it, -1 when it could not be asked (no answer
// within timeout_ms, a refused connection, an answer it cannot read). The
// hourglass shows while it waits.
int Cddb_Lookup(const QString &server, const QString &email, const Cd_Toc &toc, int timeout_ms,
                Cddb_Disc *disc);
