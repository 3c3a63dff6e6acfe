#include "damaged_cases.h"

#include <QFile>

#include <initializer_list>
#include <utility>

using namespace record_damage;

namespace {

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Change over(qsizetype at, const QByteArray &bytes)
{
    return {Change::Type::Over, at, bytes};
}

Change inserted(qsizetype at, const QByteArray &bytes)
{
    return {Change::Type::Insert, at, bytes};
}

Change cut(qsizetype at)
{
    return {Change::Type::Cut, at, {}};
}

// Stretches written over, each [at, at + length) with the damaged file's
// bytes there.
QList<Change> overs(const QByteArray &d, std::initializer_list<std::pair<qsizetype, qsizetype>> at)
{
    QList<Change> changes;
    for (const auto &[from, length] : at)
        changes << over(from, d.sliced(from, length));
    return changes;
}

// Each case's changes, placed in the file as written; the bytes they put
// there are taken from the damaged file (d), at the place given.
struct Made {
    const char *name;
    File_Kind kind;
    std::function<QList<Change>(const QByteArray &d)> changes;
    bool skipped_unread = false; // see Damaged_Case
};

const std::vector<Made> &made_cases()
{
    static const std::vector<Made> made = {
        // 6 random bytes in contact 5; 56 zero bytes inserted between 8 and 9.
        {"contacts_random_bytes_then_zeros_inserted", File_Kind::Contacts,
         [](const QByteArray &d) {
             return QList<Change>{over(688, d.sliced(688, 6)),
                                  inserted(1265, QByteArray(56, '\0'))};
         }},
        // 211 bytes of the file inserted inside contact 6, holding contact
        // 8's head; 24 zero bytes over the start of contact 8.
        {"contacts_inserted_copy_holding_a_head", File_Kind::Contacts,
         [](const QByteArray &d) {
             return QList<Change>{inserted(1196, d.sliced(1196, 211)),
                                  over(1331, QByteArray(24, '\0'))};
         }},
        // 26 bytes inside contact 9, a copy of its own first 26; 3 bytes
        // over contact 11's id.
        {"contacts_head_copied_over_its_record", File_Kind::Contacts,
         [](const QByteArray &d) {
             return QList<Change>{over(1362, d.sliced(1362, 26)), over(1602, d.sliced(1602, 3))};
         }},
        // 59 bytes over contacts 2 and 3; the file cut inside contact 5.
        {"contacts_overwritten_then_cut_short", File_Kind::Contacts,
         [](const QByteArray &d) {
             return QList<Change>{over(410, d.sliced(410, 59)), cut(790)};
         }},
        // 291 bytes of the file inserted between contacts 1 and 2; 40 bytes
        // over contact 3.
        {"contacts_inserted_copy_then_overwritten", File_Kind::Contacts,
         [](const QByteArray &d) {
             return QList<Change>{inserted(290, d.sliced(290, 291)), over(411, d.sliced(702, 40))};
         }},
        // Bytes changed in the last contact but one; 56 zero bytes appended.
        {"contacts_damaged_then_zeros_appended", File_Kind::Contacts,
         [](const QByteArray &d) {
             return QList<Change>{over(1243, d.sliced(1243, 9)),
                                  inserted(1437, QByteArray(56, '\0'))};
         }},
        {"contacts_damaged_then_zeros_appended_2", File_Kind::Contacts,
         [](const QByteArray &d) {
             return QList<Change>{over(893, d.sliced(893, 2)),
                                  inserted(1176, QByteArray(56, '\0'))};
         }},
        // 263 bytes of 0xFF inserted inside contact 8; 114 bytes of the file
        // copied over contacts 13 and 14: a contact read from the digits
        // ending the damaged one before the last, ending in the last one's
        // own empty texts, would cost the last.
        {"contacts_last_contact_tail", File_Kind::Contacts,
         [](const QByteArray &d) {
             return QList<Change>{inserted(1136, d.sliced(1136, 263)),
                                  over(1887, d.sliced(1887 + 263, 114))};
         }},
        // Two bytes over contact 1, five over contact 4, 56 over contact 5,
        // four random bytes inserted inside contact 6: contact 2, intact,
        // is followed by one marked deleted, which a reading from the digits
        // ending contact 2 would read as a live one.
        {"contacts_deleted_read_as_live", File_Kind::Contacts,
         [](const QByteArray &d) {
             return QList<Change>{over(268, d.sliced(268, 2)), over(551, d.sliced(551, 5)),
                                  over(731, d.sliced(731, 56)), inserted(936, d.sliced(936, 4))};
         }},
        // Seven stamps, a 512-byte block of their file written over with
        // another block of it (a misplaced sector) inside stamp 3: a record
        // starting in the last bytes of stamp 2 and reaching into the block
        // would cost stamp 2.
        {"stamps_block_of_same_file", File_Kind::Collection,
         [](const QByteArray &d) { return QList<Change>{over(1134, d.sliced(1134, 512))}; }},
        // Three records marked deleted, a live one, a deleted one whose
        // first two bytes were changed, live ones: a record read six bytes
        // early from the zeros ending the second deleted one (read as a live
        // one) and the live one read early after it would cost that live one.
        {"collection_live_read_early_in_deleted_ones_zeros", File_Kind::Collection,
         [](const QByteArray &d) { return QList<Change>{over(1279, d.sliced(1279, 2))}; }},
        // A live contact ending in a post code and an empty text, three
        // marked deleted, a live one; the last byte of the second deleted one
        // changed: contacts read from the digits ending the first, through
        // the deleted ones, would cost it and show deleted ones as live.
        {"contacts_deleted_one_byte", File_Kind::Contacts,
         [](const QByteArray &d) { return QList<Change>{over(444, d.sliced(444, 1))}; }},
        // Three contacts, all marked deleted, the first ending in digits; the
        // length of the third one's id changed: nothing is live, and nothing
        // may be shown.
        {"contacts_deleted_shown_live", File_Kind::Contacts,
         [](const QByteArray &d) { return QList<Change>{over(274, d.sliced(274, 1))}; }},
        // An address book of 936 contacts, 43 marked deleted, bytes 22289 to
        // 22294 written over inside contact 142: a reading out of step through deleted
        // ones would cost an intact contact 73 KB further on.
        {"contacts_book_far_loss", File_Kind::Contacts,
         [](const QByteArray &d) { return QList<Change>{over(22289, d.sliced(22289, 6))}; }},
        // A day page of eleven records, zeros written over bytes 2377 to
        // 2417 (the tenth record's middle: a length read over them makes it
        // a byte longer, over the first byte of the eleventh) and over the
        // last record's first seven bytes: the tenth read from its own start
        // in step would cost the intact eleventh by its run back.
        {"days_record_a_byte_longer_over_the_next", File_Kind::Days,
         [](const QByteArray &d) {
             return QList<Change>{over(2377, d.sliced(2377, 41)), over(3071, d.sliced(3071, 7))};
         }},
        // Nine contacts with digit texts where an address book keeps them,
        // the file cut inside the last and 14 zero bytes appended: a contact
        // read from the last texts of the one before the cut, through the
        // cut one and into the zeros, would cost that one, intact.
        {"contacts_last_before_cut", File_Kind::Contacts,
         [](const QByteArray &) {
             return QList<Change>{over(1314, QByteArray(14, '\0')), cut(1328)};
         }},
        // Deleted contacts among live ones; five stretches written over, one
        // of them the last byte of the deleted contact 1: read eight bytes
        // early from the digits ending contact 0, it would show as a live
        // one, its "*" taken for a title.
        {"contacts_deleted_read_early_as_live", File_Kind::Contacts,
         [](const QByteArray &d) {
             return QList<Change>{over(43, d.sliced(43, 50)), over(261, d.sliced(261, 1)),
                                  over(397, d.sliced(397, 43)), over(442, d.sliced(442, 42)),
                                  over(1083, d.sliced(1083, 8))};
         }},
        // Forty stamps, 4,096 zero bytes (a lost disk block) over stamps 13
        // to 25: a record of empty texts made of the zeros and the last
        // bytes of stamp 25 would be a stamp that never was.
        {"stamps_blank_from_zeros", File_Kind::Collection,
         [](const QByteArray &) { return QList<Change>{over(4435, QByteArray(4096, '\0'))}; }},
        // Deleted contacts among live ones; 29 random bytes over contact 2,
        // 46 zero bytes inserted before the deleted contact 3, 6 bytes of
        // 0xFF over its texts: a contact read from the random bytes, through
        // the zeros, takes the deleted one's id "*" for a text 79 bytes after
        // its start and would show its name and fields as a live contact's.
        {"contacts_deleted_read_far_early", File_Kind::Contacts,
         [](const QByteArray &d) {
             return QList<Change>{over(393, d.sliced(393, 29)), inserted(481, QByteArray(46, '\0')),
                                  over(529, QByteArray(6, '\xFF'))};
         }},
        // Deleted contacts among live ones; 8 bytes of the file copied over
        // contact 4; 100 bytes of the file, the first of contact 2 (numbered
        // "3") among them, inserted between the deleted contact 6's id length
        // and its "*": a contact "3" read from the copy takes the "*" as its
        // surname's last byte and runs on through the deleted one's texts.
        {"contacts_deleted_id_split", File_Kind::Contacts,
         [](const QByteArray &d) {
             return QList<Change>{over(676, d.sliced(676, 8)), inserted(960, d.sliced(960, 100))};
         }},
        // 26 zero bytes over the first stamp, 64 of 0xFF over at 59, 12
        // bytes of the file copied over at 1336, 288 zero bytes over at
        // 2994: a record not live, found by chance inside those zeros, ends
        // where a stamp of empty texts made of the zeros and the last bytes
        // of the stamp they hit would start.
        {"stamps_blank_after_chance_record", File_Kind::Collection,
         [](const QByteArray &d) {
             return QList<Change>{over(0, QByteArray(26, '\0')), over(59, QByteArray(64, '\xFF')),
                                  over(1336, d.sliced(1336, 12)),
                                  over(2994, QByteArray(288, '\0'))};
         }},
        // A day file; 2 zero bytes over at 2, 7 random bytes inserted at 92,
        // 22 bytes of the file copied over at 546 (and 6 zero bytes over
        // zeros at 791, which changed nothing): a day page of empty cells,
        // never written, would be read out of step after the damaged first.
        {"days_blank_out_of_step", File_Kind::Days,
         [](const QByteArray &d) {
             return QList<Change>{over(2, QByteArray(2, '\0')), inserted(92, d.sliced(92, 7)),
                                  over(546, d.sliced(553, 22))};
         }},
        // Eleven contacts; 7 bytes over contact 8, zeros over the last
        // one's id length and id: a contact made of the intact contact 9's
        // last text (taken for an id), the six zeros (as empty texts) and
        // the last contact's fields would cost contact 9, which overlaps it
        // by eight bytes.
        {"contacts_intact_lost_to_overlap", File_Kind::Contacts,
         [](const QByteArray &d) {
             return QList<Change>{over(1616, d.sliced(1616, 7)), over(1920, QByteArray(6, '\0'))};
         }},
        // Bytes of the file copied over contacts 0 and 1 and over contact 2's
        // end, 33 zero bytes inserted, 5 zero bytes over: the intact contact
        // 2 overlaps by five bytes a contact read from the copy, which is
        // itself not read.
        {"contacts_intact_refused_by_overlap", File_Kind::Contacts,
         [](const QByteArray &d) {
             return QList<Change>{over(142, d.sliced(142, 76)), over(485, d.sliced(485, 48)),
                                  inserted(651, QByteArray(33, '\0')),
                                  over(781, QByteArray(5, '\0'))};
         }},
        // Stamps, the second not live; zeros over the first one's head and
        // over its last texts, 5 bytes of the file copied over at 227: read
        // six bytes early, the first one's zero flags taken for its first
        // empty texts, the stamp not live would be read as a live one.
        {"stamps_deleted_shown_live", File_Kind::Collection,
         [](const QByteArray &d) {
             return QList<Change>{over(3, QByteArray(7, '\0')), over(227, d.sliced(227, 5)),
                                  over(366, QByteArray(32, '\0'))};
         },
         true},
        // Three stamps, the first and the last not live; 20 bytes written
        // over the first: the last, read six bytes early from the zero flags
        // of the live one before it, ends inside the zeros ending the file,
        // where no record starts. Read, it would come back live and cost the
        // intact live stamp it starts in.
        {"stamps_last_not_live_read_into_the_end", File_Kind::Collection,
         [](const QByteArray &d) { return QList<Change>{over(0, d.sliced(0, 20))}; }},
        // Stamps, some not live; two bytes written over the start of stamp
        // 6 (not live): stamp 7, not live, read six bytes early, ends where
        // stamp 8 read six bytes early starts, which is itself read early
        // of the intact stamp 8. Read, stamp 7 would come back live.
        {"stamps_not_live_read_early_before_a_live_one", File_Kind::Collection,
         [](const QByteArray &d) { return QList<Change>{over(2196, d.sliced(2196, 2))}; },
         true},
        // Stamps, some not live; damage over stamps 2 and 3: stamps 4 and 5,
        // not live, each read six bytes early, the first ending where the
        // second starts, which ends where the live stamp 6 read six bytes
        // early starts. Read, stamp 4 would come back live.
        {"stamps_not_live_run_read_early", File_Kind::Collection,
         [](const QByteArray &d) {
             return overs(d, {{571, 527}, {2524, 14}, {2544, 8}, {2618, 2}, {2652, 2}, {2655, 2}});
         },
         true},
        // Stamps, some not live; damage in stamps 3 and 5: stamp 4, not live,
        // read six bytes early, ends where no record starts, and so does the
        // stamp 4 it is read early of, at the damaged stamp 5. Read, stamp 4
        // would come back live.
        {"stamps_not_live_read_early_before_damage", File_Kind::Collection,
         [](const QByteArray &d) {
             return overs(d, {{953, 1}, {1700, 2}, {1932, 7}, {2154, 3}, {2203, 2}, {2234, 5}});
         },
         true},
        // Stamps, some not live; six zero bytes inserted before stamp 3 (not
        // live), right after the intact stamp 2: stamps 3 and 4, not live,
        // read six bytes early from them, the first where stamp 2 ends, a
        // place in step, the second where the first ends, which ends where
        // the live stamp 5 read six bytes early starts. Read, both would come
        // back live.
        {"stamps_zeros_before_not_live_ones_in_step", File_Kind::Collection,
         [](const QByteArray &) { return QList<Change>{inserted(894, QByteArray(6, '\0'))}; },
         true},
        // Stamps, some not live; six zero bytes inserted before stamp 3 (not
        // live), right after the intact stamp 2: stamp 3 read six bytes early
        // from them ends where no record starts, and the stamp 3 it is read
        // early of ends where the live stamp 4 starts.
        {"stamps_zeros_before_a_not_live_one_in_step", File_Kind::Collection,
         [](const QByteArray &) { return QList<Change>{inserted(1066, QByteArray(6, '\0'))}; },
         true},
        // Stamps; six zero bytes inserted before the last stamp (not live),
        // right after the intact stamp 5: read six bytes early from them, it
        // ends six bytes before the file does, where the stamp it is read
        // early of ends.
        {"stamps_zeros_before_the_last_not_live_one", File_Kind::Collection,
         [](const QByteArray &) { return QList<Change>{inserted(2060, QByteArray(6, '\0'))}; },
         true},
        // Stamps, some not live; 0xFF over the first 15 bytes of stamp 8 (not
        // live): stamp 7, not live, right after the intact stamp 6, read ten
        // bytes late finds its Live in that 0xFF. Read, it would come back
        // live.
        {"stamps_not_live_read_late_into_damage", File_Kind::Collection,
         [](const QByteArray &d) { return QList<Change>{over(2647, d.sliced(2647, 15))}; }},
        // Three stamps; eight zero bytes inserted before the second, right
        // after the intact first, and 0xFF over the third's first two bytes.
        // Read from the zeros on (four empty texts more), the second passes
        // for one the loading skips, found by chance where the first ends;
        // the intact second starts inside it, past the zeros alone, and runs
        // on into the damage. Held off by the one found by chance, it would
        // be lost.
        {"stamps_zeros_before_a_live_one_before_damage", File_Kind::Collection,
         [](const QByteArray &) {
             return QList<Change>{inserted(372, QByteArray(8, '\0')),
                                  over(687, QByteArray(2, '\xFF'))};
         }},
        // Stamps, some not live; 0xFF over the start of stamp 1, six zero
        // bytes inserted inside stamp 4: stamp 2, not live, read six bytes
        // early, ends where stamp 3 read six bytes early starts, read early
        // of the intact live stamp 3, after which no record starts. Read,
        // stamp 2 would come back live, and stamp 3 would be lost.
        {"stamps_not_live_read_early_of_a_live_one_before_damage", File_Kind::Collection,
         [](const QByteArray &d) {
             return QList<Change>{over(311, d.sliced(311, 29)),
                                  inserted(1371, QByteArray(6, '\0'))};
         },
         true},
        // Contacts, some deleted; 21 bytes written over the start of contact
        // 7: the intact contact 6, right after a deleted one, would be
        // refused as read early by whole texts of a contact read from its
        // own work phone number (taken for an id) into the damage, which
        // would be read in its place.
        {"contacts_phone_number_read_as_an_id", File_Kind::Contacts,
         [](const QByteArray &d) { return QList<Change>{over(1154, d.sliced(1154, 21))}; }},
        // Three contacts; 0xFF over bytes 282 to 286 (in contact 1, the
        // lengths of its bank texts and its first flag): a contact read from contact 0's last text (taken for an
        // id), through the damaged contact 1, ends where one read from
        // contact 1's last text starts, read early by whole texts of the
        // intact contact 2. Taken for one in step there, the second would
        // lead the first on further than contact 0 reaches back, and both
        // intact contacts would be lost to the two.
        {"contacts_two_chance_ones_in_step", File_Kind::Contacts,
         [](const QByteArray &) { return QList<Change>{over(282, QByteArray(5, '\xFF'))}; }},
        // Four contacts, the first and the last marked deleted; a flag of
        // the first set to 7. The second and the third each look read early
        // by whole texts of a contact read from their own phone numbers
        // (taken for ids). The third's runs on through the last contact's
        // "*" and is refused, so the third is read; read, the third holds
        // off the second's, which ends inside it and is in step with
        // nothing after, so the second is read too: its refusal is taken
        // back in a second round, once the third's is.
        {"contacts_refusal_taken_back_after_another", File_Kind::Contacts,
         [](const QByteArray &d) { return QList<Change>{over(44, d.sliced(44, 1))}; }},
        // 44 random bytes inserted before the one track; 3 zero bytes
        // appended.
        {"tracks_bytes_inserted_then_zeros_appended", File_Kind::Tracks,
         [](const QByteArray &d) {
             return QList<Change>{inserted(0, d.sliced(0, 44)), inserted(58, QByteArray(3, '\0'))};
         }},
    };
    return made;
}

// Files the tests' generators made in which a weight of the reading
// decides, kept whole: a seed's file moves whenever the generators do.
const std::vector<Made> &weighed_cases()
{
    static const std::vector<Made> weighed = {
        // Thirteen stamps, five of them not live; 16 random bytes over the
        // first bytes of the first not live one (stamp 3). Each stretch left
        // unread weighs a smallest record less a byte: with stretches free,
        // a way leaving fewer bytes unread in more places would be read.
        {"stamps_random_bytes_over_a_not_live_one", File_Kind::Collection,
         [](const QByteArray &d) { return QList<Change>{over(1026, d.sliced(1026, 16))}; }},
        // Eight tracks; zeros over the end of track 2 and the start of
        // track 3, FE FF over track 3's last text length, zeros over track
        // 5's first bytes, 0xFF over track 6's middle. A way inside a
        // stretch is dropped only where the way at a record's end would
        // leave as little, the weight of the stretch it starts counted.
        {"tracks_four_stretches_written_over", File_Kind::Tracks,
         [](const QByteArray &) {
             return QList<Change>{over(167, QByteArray(6, '\0')), over(230, "\xFE\xFF"),
                                  over(303, QByteArray(3, '\0')), over(355, QByteArray(8, '\xFF'))};
         }},
        // Contacts, some deleted; zeros over the first five bytes and over
        // bytes 187 to 233. A record refused as read early by whole texts or
        // for an overlap is read once each record it was refused for is
        // itself refused: never taken back, the refusal would leave bytes
        // unread that the best way reads.
        {"contacts_refusal_taken_back", File_Kind::Contacts,
         [](const QByteArray &) {
             return QList<Change>{over(0, QByteArray(5, '\0')), over(187, QByteArray(47, '\0'))};
         }},
        // Contacts, some deleted; zeros over bytes 1472 to 1489 and over the
        // last 252 bytes. A record refused for two reasons, one of them
        // refused itself and the other not, stays refused: taken back on
        // any one reason refused, it would be read over the other.
        {"contacts_refusal_with_one_reason_refused", File_Kind::Contacts,
         [](const QByteArray &) {
             return QList<Change>{over(1472, QByteArray(18, '\0')),
                                  over(1731, QByteArray(252, '\0'))};
         }},
        // Five day pages; zeros over the head of the last (its day among
        // them) and over 7 bytes of its cells, a zero byte appended. The
        // last page's own last zeros, among the zeros ending the file, weigh
        // as any unread bytes: were they free, leaving the bytes from the
        // last page's start unread would weigh less than the best way (which
        // reads a page starting five bytes early and ending four bytes
        // short of the file's end).
        {"days_zeros_over_the_last_records_head", File_Kind::Days,
         [](const QByteArray &) {
             return QList<Change>{over(1364, QByteArray(22, '\0')), over(1618, QByteArray(7, '\0')),
                                  inserted(1716, QByteArray(1, '\0'))};
         }},
    };
    return weighed;
}

QStringList names_of(const std::vector<Made> &cases)
{
    QStringList names;
    for (const Made &m : cases)
        names << QString::fromLatin1(m.name);
    return names;
}

} // namespace

QStringList Damaged_Case_Names()
{
    return names_of(made_cases());
}

QStringList Weighed_Case_Names()
{
    return names_of(weighed_cases());
}

std::optional<Damaged_Case> Damaged_Case_Named(const QString &name)
{
    const Made *m = nullptr;
    for (const std::vector<Made> *cases : {&made_cases(), &weighed_cases()})
        for (const Made &c : *cases)
            if (name == QLatin1String(c.name))
                m = &c;
    if (!m)
        return std::nullopt;
    const QString folder = QStringLiteral(TAVRO_TEST_SOURCE_DIR "/store/damaged/") + name;
    Damaged_Case c;
    c.name = name;
    c.kind = m->kind;
    const QByteArray written = read(folder + QStringLiteral("/written.zel"));
    c.damaged = read(folder + QStringLiteral("/damaged.zel"));
    if (written.isEmpty() || c.damaged.isEmpty()) {
        qWarning("%s: its files are missing", m->name);
        return std::nullopt;
    }
    c.file = File_Of(m->kind, written);
    c.changes = m->changes(c.damaged);
    c.skipped_unread = m->skipped_unread;
    if (Apply(written, c.changes) != c.damaged) {
        qWarning("%s: the changes do not make the damaged file", m->name);
        return std::nullopt;
    }
    return c;
}
