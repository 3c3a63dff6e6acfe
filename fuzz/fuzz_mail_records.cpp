// Feeds arbitrary bytes to the readers of a received record mail's
// attachments: the record file, as each of the twelve kinds, and the track
// file of a music disc. Besides not crashing: an accepted record is live and
// its picture names stay inside the folder they are saved to; what is
// accepted, sent on again, is accepted again the same; the checks that look
// at the bytes without holding their texts accept exactly what the readers
// accept, with the same picture names, and a record's bytes put after
// another record in a collection file read as that record.
#include "fuzz_support.h"

#include "store/item_rec.h"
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
        Item_Rec facts;
        const bool whole = Parse_Received_Record(bytes, kind, &rec);
        Fuzz_Check(Check_Received_Record(bytes, kind, &facts) == whole,
                   "the check of a record's bytes and its reading disagree");
        if (!whole)
            continue;
        Fuzz_Check(facts.Numbers == rec.Numbers && facts.Flags == rec.Flags,
                   "the check of a record's bytes reads other numbers");
        for (int slot : Mail_Pic_Slots(kind.matched_pics))
            Fuzz_Check(facts.Fields[size_t(slot)] == rec.Fields[size_t(slot)],
                       "the check of a record's bytes reads another picture name");
        QList<Item_Rec> filed;
        Fuzz_Check(Parse_Items(Item_To_Bytes(rec) + bytes, &filed) && filed.size() == 2 &&
                       filed[1] == rec,
                   "a record's bytes added to a collection file read otherwise");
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
    const bool tracks_whole = Parse_Received_Tracks(bytes, &tracks);
    Fuzz_Check(Check_Received_Tracks(bytes) == tracks_whole,
               "the check of a track file's bytes and its reading disagree");
    if (tracks_whole) {
        // The sender's list counts its tracks from 1.
        QList<Track_Rec> listed = QList<Track_Rec>(1) + tracks;
        QList<Track_Rec> back;
        Fuzz_Check(Parse_Received_Tracks(Mail_Track_Bytes(listed, int(tracks.size())), &back) &&
                       back == tracks,
                   "accepted tracks sent on read otherwise");
    }
    return 0;
}
