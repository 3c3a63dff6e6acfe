// Feeds arbitrary bytes to the readers of a received record mail's
// attachments: the record file, as each of the twelve kinds, and the track
// file of a music disc. Besides not crashing: an accepted record is live and
// its picture names stay inside the folder they are saved to; and what is
// accepted, sent on again, is accepted again the same.
#include "fuzz_support.h"

#include "store/record_mail.h"

#include <QDir>

namespace {

// A received picture is saved under its name in a folder of the import's own.
bool stays_in_folder(const QString &name)
{
    const QString folder = QStringLiteral("/import/");
    const QString path = QDir::cleanPath(folder + name);
    return path.startsWith(folder) && !path.sliced(folder.size()).contains(QLatin1Char('/'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzz_Bytes(data, size);
    for (const Mail_Kind &kind : k_mail_kinds) {
        Item_Rec rec;
        if (!Parse_Received_Record(bytes, kind, &rec))
            continue;
        Fuzz_Check(rec.Is_Live(), "a record not live was accepted");
        for (int slot : Mail_Pic_Slots(kind.matched_pics)) {
            const QString &name = rec.Fields[size_t(slot)];
            Fuzz_Check(name.isEmpty() || stays_in_folder(name),
                       "a picture name leads out of its folder");
        }
        const QByteArray sent = Mail_Record_Bytes(rec, true);
        Item_Rec back;
        Fuzz_Check(Parse_Received_Record(sent, kind, &back) &&
                       Mail_Record_Bytes(back, true) == sent,
                   "an accepted record sent on reads otherwise");
        Fuzz_Check(Parse_Received_Record(Mail_Record_Bytes(rec, false), kind, &back) &&
                       back.Amounts == decltype(back.Amounts){},
                   "a record sent without its amounts is refused or keeps them");
    }

    QList<Track_Rec> tracks;
    if (Parse_Received_Tracks(bytes, &tracks)) {
        // The sender's list counts its tracks from 1.
        QList<Track_Rec> listed = QList<Track_Rec>(1) + tracks;
        QList<Track_Rec> back;
        Fuzz_Check(Parse_Received_Tracks(Mail_Track_Bytes(listed, int(tracks.size())), &back) &&
                       back == tracks,
                   "accepted tracks sent on read otherwise");
    }
    return 0;
}
