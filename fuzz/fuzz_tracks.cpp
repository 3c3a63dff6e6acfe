// Feeds arbitrary bytes to the music-track reader as the track file.
// Besides not crashing: the file's reader and the received-mail reader of the
// same layout agree on the tracks and on whether the file is whole; a disc's
// load holds its tracks in file order; a file found damaged is not written
// over before it has its copy; and a save keeps every track read (a damaged
// file's too, once copied), the saved file reading whole.
#include "fuzz_support.h"

#include "store/damaged_files.h"
#include "store/record_io.h"
#include "store/record_mail.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "store/track_rec.h"

#include <algorithm>

namespace {

// The tracks in the file's layout, one entry each, sorted: two lists that
// hold the same tracks in any order give the same list.
QList<QByteArray> sorted_tracks(const QList<Track_Rec> &tracks)
{
    QList<QByteArray> out;
    for (const Track_Rec &t : tracks) {
        Record_Writer w;
        Write_Track(w, t);
        out << w.bytes();
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    G_Data_Dir = Fuzz_Folder();
    const QByteArray bytes = Fuzz_Bytes(data, size);
    const QString path = Fuzz_File(QStringLiteral("musik.zel"), bytes);
    Load_Report report;
    const QList<Track_Rec> all = Load_All_Tracks(&report);
    Fuzz_Check(report.state == Load_Report::State::Whole ||
                   report.state == Load_Report::State::Damaged,
               "a regular file was reported missing or unreadable");
    QList<Track_Rec> mailed;
    const bool whole = Parse_Received_Tracks(bytes, &mailed);
    Fuzz_Check(whole == (report.state == Load_Report::State::Whole),
               "the file's reader and the mail's reader disagree on a whole file");
    Fuzz_Check(!whole || mailed == all, "the file's reader and the mail's reader read otherwise");

    // The first track's disc: its tracks at 1..n, the first track first.
    const QString disc = all.isEmpty() ? QString() : all[0].Disc_Name;
    const int n = Load_Tracks(disc);
    Fuzz_Check(G_Tracks.size() == n + 1 && G_Tracks[0] == Track_Rec(),
               "a disc's load does not hold its tracks at 1..n");
    Fuzz_Check(all.isEmpty() || (n >= 1 && G_Tracks[1] == all[0]),
               "a disc's load does not hold its first track");
    for (int i = 1; i <= n; ++i)
        Fuzz_Check(G_Tracks[i].Disc_Name.trimmed() == disc.trimmed(),
                   "a disc's load holds another disc's track");

    G_Records = {Item_Rec()};
    G_Records[0].Fields[7] = disc;
    G_Cur_Rec = 0;
    G_Cd_Tracks = n;
    if (report.Is_Damaged()) {
        Fuzz_Check(!Save_Tracks(), "a damaged track file was written over");
        QFile file(path);
        Fuzz_Check(file.open(QIODevice::ReadOnly) && file.readAll() == bytes,
                   "a damaged track file changed");
        Fuzz_Check(!Make_Safety_Copy(path, Fuzz_Folder() + QStringLiteral("back"),
                                     QDateTime::currentDateTime())
                        .isEmpty(),
                   "no copy of a damaged track file could be made");
    }
    Fuzz_Check(Save_Tracks(), "the tracks could not be saved");
    QList<Track_Rec> numbered;
    for (const Track_Rec &t : all)
        if (t.Track_No >= 1)
            numbered << t;
    Load_Report again;
    const QList<Track_Rec> saved = Load_All_Tracks(&again);
    Fuzz_Check(again.state == Load_Report::State::Whole, "the saved track file is not whole");
    Fuzz_Check(sorted_tracks(saved) == sorted_tracks(numbered),
               "the save lost or made up a numbered track");
    return 0;
}
