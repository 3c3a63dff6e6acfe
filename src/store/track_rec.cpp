#include "store/track_rec.h"

#include "platform/files.h"
#include "platform/safe_file.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "store/kind_slots.h"
#include "store/record_file_load.h"
#include "store/record_io.h"
#include "store/record_rules.h"

#include <QDir>
#include <QHash>
#include <algorithm>

namespace {

// A track numbered below 1 is deleted: the next save leaves it out, and one
// read from the file is damage.
bool live(const Track_Rec &t)
{
    return t.Track_No >= 1;
}

// Numbers a track is given: its place on its disc, and a disc holds 99 at
// most (the form's number box is locked). Two letters of a text read as a
// number make 8224 or more, so a reading inside a long text (a picture
// pasted as hex) finds no track there.
constexpr qint16 k_last_track_no = 999;

bool written_track(qint16 number, qint32 length)
{
    return number >= 1 && number <= k_last_track_no && length >= 0 &&
           length <= k_longest_track_seconds;
}

// Passes over one track without decoding it; true when it is as a save
// writes it: of a named disc (the form makes tracks only for a disc with a
// title), numbered from 1 to k_last_track_no, lasting from 0 to
// k_longest_track_seconds.
// A track's texts are typed into one-line boxes or come from the disc
// database's lines: the save leaves out any control character but the tab
// (as every save leaves out NULs). A reading that takes a track's number and
// length for short texts finds one there (a length under 8,192 seconds has
// its second byte below 0x20).
bool control_character(char c)
{
    return uchar(c) < 0x20 && c != '\t';
}

QString without_controls(const QString &text)
{
    QString out = text;
    out.removeIf([](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\t'); });
    return out;
}

// Passes over one track without decoding it, as written (see above). Long
// texts are looked through once for control characters, however many places
// of a damaged file start a reading inside them.
struct As_Written {
    // A track starts with a text, its disc's name.
    static constexpr bool starts_with_text = true;
    Nul_Finder controls{control_character};

    bool operator()(Record_Reader &in)
    {
        bool written = true;
        for (int i = 0; i < 5 && in.ok() && written; ++i) {
            const QByteArrayView text = in.text_bytes();
            const qsizetype start = in.pos() - text.size();
            // Of a named disc.
            written =
                (i > 0 || !text.isEmpty()) &&
                (text.size() <= 64 ? std::none_of(text.cbegin(), text.cend(), control_character)
                                   : controls.next(in.bytes(), start) >= in.pos());
        }
        const qint16 number = in.i16();
        const qint32 length = in.i32();
        return written && in.ok() && written_track(number, length);
    }
};

// The smallest track a save writes: its disc's name, every other text empty.
constexpr qsizetype k_smallest_track = 5 * 2 + 1 + 2 + 4;

Load_Report read_all_tracks(const QString &path, QList<Track_Rec> *tracks)
{
    return Load_Record_File(path, tracks, Read_Track, live, As_Written{}, k_smallest_track);
}

// The file's tracks, read to be written back with some changed: false,
// with the reason in *why, where the file cannot be read or written.
bool read_tracks_to_rewrite(const QString &path, QList<Track_Rec> *all, QString *why,
                            const std::function<void(const Load_Report &)> &damaged = {})
{
    QString reason;
    const Load_Report found = read_all_tracks(path, all);
    if (damaged && found.state == Load_Report::State::Damaged && !Write_Allowed_Resolved(path))
        damaged(found);
    if (found.short_of_memory) {
        reason = Short_Of_Memory_Text(path) + QStringLiteral(", so it is left as it was");
    } else if (found.state == Load_Report::State::Unreadable) {
        QByteArray unread;
        readRegularFile(path, &unread, &reason);
    } else if (!Write_Allowed_Resolved(path)) {
        reason = Write_Refusal(path);
    } else {
        return true;
    }
    if (why)
        *why = reason;
    return false;
}

bool same_disc(const QString &stored, const QString &wanted)
{
    return stored.trimmed() == wanted.trimmed();
}

} // namespace

Record_Rule Track_Rule()
{
    // The rule keeps its own finder of control characters, as a load does.
    return {[written = As_Written{}](Record_Reader &in) mutable {
                return written(in) ? Record_Found::Kept : Record_Found::None;
            },
            k_smallest_track};
}

bool Read_Track(Record_Reader &in, Track_Rec *rec)
{
    rec->Disc_Name = in.text();
    rec->Track_Title = in.text();
    rec->Artist = in.text();
    rec->Track_File = in.text();
    rec->Composer = in.text();
    rec->Track_No = in.i16();
    rec->Track_Length = in.i32();
    // No save writes a track numbered below 1 or above the last, lasting
    // less than nothing or longer than a day, one of no disc or with a
    // control character in a text: such bytes are no track.
    const auto clean = [](const QString &t) { return t == without_controls(t); };
    return in.ok() && written_track(rec->Track_No, rec->Track_Length) &&
           !rec->Disc_Name.isEmpty() && clean(rec->Disc_Name) && clean(rec->Track_Title) &&
           clean(rec->Artist) && clean(rec->Track_File) && clean(rec->Composer);
}

void Write_Track(Record_Writer &out, const Track_Rec &rec)
{
    for (const QString *text :
         {&rec.Disc_Name, &rec.Track_Title, &rec.Artist, &rec.Track_File, &rec.Composer})
        out.text(without_controls(*text));
    out.i16(rec.Track_No);
    out.i32(rec.Track_Length);
}

QString Tracks_Path()
{
    return Path_In(G_Data_Dir, QStringLiteral("musik.zel"));
}

int Load_Tracks(const QString &disc_name, Load_Report *report)
{
    G_Tracks = QList<Track_Rec>(1);
    G_Rep_Tracks = 0;
    G_Cd_Tracks = 0;
    QList<Track_Rec> all;
    const Load_Report found = read_all_tracks(Tracks_Path(), &all);
    if (report)
        *report = found;
    for (const Track_Rec &t : std::as_const(all))
        if (same_disc(t.Disc_Name, disc_name))
            G_Tracks.append(t);
    return int(G_Tracks.size()) - 1;
}

QList<Track_Rec> Load_All_Tracks(Load_Report *report)
{
    QList<Track_Rec> all;
    const Load_Report found = read_all_tracks(Tracks_Path(), &all);
    if (report)
        *report = found;
    return all;
}

int Load_Tracks_Of(const QString &disc_name, Load_Report *report)
{
    return Load_Tracks(disc_name, report);
}

bool Save_Tracks(QString *why)
{
    const auto refused = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (G_Cur_Rec < 0 || G_Cur_Rec >= G_Records.size())
        return refused(QDir::toNativeSeparators(Tracks_Path()) +
                       QStringLiteral(": no record is on show for the tracks"));
    const QString path = Tracks_Path();
    // A file the form could not read for want of memory is no file this
    // program read: it is left as it is, and no copy is made of it.
    if (Loaded_Short_Of_Memory_Resolved(path))
        return refused(Write_Refusal(path));
    try {
        const QString disc = G_Records[G_Cur_Rec].Fields[Video_Field::Title];
        QList<Track_Rec> all;
        // The disc's tracks on show take the place of those in the file: where
        // another program changed the file since the form read it, that version
        // is kept first, as the file was when the disc's tracks were written over.
        if (!Keep_Changed_File(path, G_Back_Dir, why, Unread_File::Kept))
            return false;
        // The other discs' tracks are written back as read: a file read only in
        // part is rewritten only once it has its copy.
        if (!read_tracks_to_rewrite(path, &all, why))
            return false;
        Record_Writer out;
        for (const Track_Rec &t : std::as_const(all))
            if (!same_disc(t.Disc_Name, disc) && live(t))
                Write_Track(out, t);
        all = {};
        const int last = qMin(G_Cd_Tracks, int(G_Tracks.size()) - 1);
        for (int i = 0; i <= last; ++i)
            if (live(G_Tracks[i]))
                Write_Track(out, G_Tracks[i]);
        return Write_File_Safely(path, out.bytes(), why, Unread_File::Kept);
    } catch (const std::bad_alloc &) {
        // Nothing is written: the write makes its file whole or not at all.
        return refused(Save_Short_Of_Memory_Text(path));
    }
}

bool Save_Received_Tracks(const QList<Received_Disc> &discs, QString *why,
                          const std::function<void(const Load_Report &)> &damaged)
{
    const auto refused = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    const QString path = Tracks_Path();
    QList<Track_Rec> all;
    if (!read_tracks_to_rewrite(path, &all, why, damaged))
        return false;
    // The last disc of each name, as discs are matched (trimmed).
    QHash<QString, qsizetype> last;
    for (qsizetype i = 0; i < discs.size(); ++i)
        last.insert(discs[i].name.trimmed(), i);
    // A received track stays unless a disc of its name comes after its own;
    // runs of those that stay are written as they came.
    QList<QByteArray> received;
    for (qsizetype i = 0; i < discs.size(); ++i) {
        const QByteArray &bytes = discs[i].tracks;
        Record_Reader in(bytes);
        qsizetype run = 0;
        while (!in.at_end()) {
            const qsizetype at = in.pos();
            Track_Rec t;
            if (!Read_Track(in, &t))
                return refused(QDir::toNativeSeparators(path) +
                               QStringLiteral(": a received track file is not whole"));
            if (last.value(t.Disc_Name.trimmed(), -1) > i) {
                if (at > run)
                    received << QByteArray::fromRawData(bytes.constData() + run, at - run);
                run = in.pos();
            }
        }
        if (bytes.size() > run)
            received << QByteArray::fromRawData(bytes.constData() + run, bytes.size() - run);
    }
    return Write_File_Safely(
        path, all.size(),
        [&](Record_Writer &out, qsizetype i) {
            const Track_Rec &t = all[i];
            if (live(t) && !last.contains(t.Disc_Name.trimmed()))
                Write_Track(out, t);
        },
        received, why, Unread_File::Kept);
}
