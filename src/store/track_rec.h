#pragma once

#include <QList>
#include <QString>
#include <functional>

// One track of a music disc, tagged with its disc's name (the title slot of
// its video record).
struct Track_Rec {
    QString Disc_Name;
    QString Track_Title;
    QString Artist;
    QString Track_File;
    QString Composer;
    qint16 Track_No = 0; // from 1; a track numbered below 1 is never written
    qint32 Track_Length = 0;

    bool operator==(const Track_Rec &) const = default;
};

Q_DECLARE_TYPEINFO(Track_Rec, Q_RELOCATABLE_TYPE);

class Record_Reader;
class Record_Writer;
struct Load_Report;

// The longest a track lasts, in seconds: a disc holds 80 minutes; a track's
// length comes from the disc's table of contents (the form's box is locked),
// and is 0 where none is known. Four letters of a text read as a length
// make years, so a reading out of step finds no track there.
inline constexpr qint32 k_longest_track_seconds = 24 * 60 * 60;

// False when the track is cut short, holds a NUL or another control
// character but the tab in a text, has no disc name, is numbered below 1 or
// above 999 or lasts less than 0 or more than 86,400 seconds (no save writes
// one).
bool Read_Track(Record_Reader &in, Track_Rec *rec);
// Control characters but the tab are left out of the texts.
void Write_Track(Record_Writer &out, const Track_Rec &rec);

// The music-track file in the data folder.
QString Tracks_Path();

// G_Tracks gets the disc's tracks at 1..n in file order (index 0 an empty
// track); G_Cd_Tracks and G_Rep_Tracks are set to 0 and n is returned.
// Damage in the file is read past (record_file_load.h); *report tells whether
// the file was read whole, where not, and how many tracks (of every disc) were.
int Load_Tracks(const QString &disc_name, Load_Report *report = nullptr);
// Every track of the file in file order, for the music details listing
// (no blank record is counted at the file's end; a missing file has none).
QList<Track_Rec> Load_All_Tracks(Load_Report *report = nullptr);
// The same for the comprehensive listing. Disc names are compared trimmed
// here too, so both readers find the same tracks.
int Load_Tracks_Of(const QString &disc_name, Load_Report *report = nullptr);

// Rewrites the track file: every other disc's tracks in file order, then
// G_Tracks(0..G_Cd_Tracks) of the disc on hand (Fields(7) of the record on
// show), tracks numbered below 1 left out. Writes nothing, and returns false,
// when the existing file could not be read, may not be written (it was read
// only in part and has no copy, see Write_Allowed) or the new one not written;
// *why then tells why, naming the file.
bool Save_Tracks(QString *why = nullptr);

// A music disc that came by mail: its name (the title of its record) and its
// track file's bytes, whole tracks as a save writes them (Read_Track takes
// each).
struct Received_Disc {
    QString name;
    QByteArray tracks;
};
// Rewrites the track file once for many discs, as Save_Tracks saving each of
// them in turn would: a disc's tracks take the place of every track of its
// name, in the file or received before it, and come after the others as
// they came. Refuses as Save_Tracks does; a file the loading finds damaged
// and that has no copy yet is first handed to damaged (where given) with
// what the loading found, which may make its copy.
bool Save_Received_Tracks(const QList<Received_Disc> &discs, QString *why = nullptr,
                          const std::function<void(const Load_Report &found)> &damaged = {});
