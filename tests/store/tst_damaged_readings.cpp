// Damaged record files of every kind read as the program reads them: every
// record wholly outside the changed bytes is read, in order, and written back
// by the next save; no record is read that was not in the file; the stretches
// named unread lie at the change. Record-shaped bytes inside the damage
// (bytes inserted between records, a copy of another stretch, a text length
// set to its largest) are where a reading gets out of step.

#include "test_env.h"

#include "damaged_cases.h"
#include "record_damage.h"
#include "store/contact_rec.h"
#include "store/day_rec.h"
#include "store/item_rec.h"
#include "store/record_file_load.h"
#include "store/record_mail.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>

using namespace record_damage;

namespace {

// Each kind's fixture: twelve records made from one seed.
Record_File fixture(File_Kind kind, bool yellow = false)
{
    Source source(20261213);
    Shape shape;
    shape.records = 12;
    shape.yellow_without_dates = yellow;
    return Make_File(kind, source, shape);
}

// A live record whose reference is ref, every other text empty.
Item_Rec live_item(const QString &ref)
{
    Item_Rec r;
    r.Live() = -1;
    r.Fields[0] = ref;
    return r;
}

// The first empty text's length (00 00) in record i, or its start.
qsizetype empty_text_in(const Record_File &f, int i)
{
    const qsizetype z = f.bytes.indexOf(QByteArray(2, '\0'), f.starts[i]);
    return z >= 0 && z + 2 <= f.end_of(i) ? z : f.starts[i];
}

Change over(qsizetype at, const QByteArray &bytes)
{
    return {Change::Type::Over, at, bytes};
}

Change inserted(qsizetype at, const QByteArray &bytes)
{
    return {Change::Type::Insert, at, bytes};
}

QByteArray random_bytes(qsizetype n, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray b(n, '\0');
    for (char &c : b)
        c = char(random.bounded(256));
    return b;
}

// The changes of a case of the table, made on the file.
QList<Change> changes_of(const QString &name, const Record_File &f)
{
    const qsizetype n = f.starts.size();
    const qsizetype mid = f.starts[4];
    if (name == "undamaged")
        return {};
    if (name.startsWith("inserted ")) {
        const int k = name.section(' ', 1, 1).toInt();
        QByteArray bytes(k, '\0');
        if (name.endsWith("of a record"))
            bytes = f.bytes.sliced(f.starts[1], std::min<qsizetype>(k, f.bytes.size()));
        else if (name.endsWith("random"))
            bytes = random_bytes(k, 7);
        return {inserted(mid, bytes)};
    }
    if (name == "a copy of an earlier stretch written over a later one") {
        const qsizetype from = f.starts[1] + 5, length = f.starts[4] - f.starts[1];
        const qsizetype at = f.starts[7] + 9;
        return {over(at, f.bytes.sliced(from, std::min(length, f.bytes.size() - at)))};
    }
    if (name == "a copy of a record written over the next")
        return {over(f.starts[6], f.bytes.sliced(f.starts[5], f.starts[6] - f.starts[5])
                                      .left(f.end_of(6) - f.starts[6]))};
    if (name.startsWith("a text length set to ")) {
        const QByteArray mark = QByteArray::fromHex(name.section(' ', 5).remove(' ').toLatin1());
        return {over(empty_text_in(f, 5), mark)};
    }
    if (name == "two bytes of 0xFF at a record's start")
        return {over(f.starts[6], QByteArray(2, '\xFF'))};
    if (name == "zeros inside the second to last record")
        return {over(f.starts[n - 2] + 3, QByteArray(20, '\0'))};
    if (name == "random bytes over the start of the third to last record")
        return {over(f.starts[n - 3], random_bytes(9, 11))};
    if (name == "a text length of the last record set to ff ff")
        return {over(empty_text_in(f, int(n) - 1), QByteArray(2, '\xFF'))};
    if (name == "cut short inside the last record")
        return {{Change::Type::Cut, f.end_of(n - 1) - 5, {}}};
    if (name == "two stretches: zeros and a copy")
        return {over(f.starts[2] + 4, QByteArray(12, '\0')),
                over(f.starts[8] + 2, f.bytes.sliced(f.starts[3], 30))};
    // A pick list's line end: the LF of line 4, or its CR.
    const qsizetype lf = f.end_of(4) - 1;
    if (name == "an LF made a NUL")
        return {over(lf, QByteArray(1, '\0'))};
    if (name == "an LF made a control character")
        return {over(lf, QByteArray(1, '\x1F'))};
    if (name == "an LF made a letter")
        return {over(lf, QByteArray(1, 'x'))};
    if (name == "a CR made a NUL")
        return {over(lf - 1, QByteArray(1, '\0'))};
    if (name == "a line end made zeros and the next line's start too")
        return {over(lf - 1, QByteArray(4, '\0'))};
    if (name == "an LF made a NUL, the file ending in a CR")
        return {over(lf, QByteArray(1, '\0')),
                {Change::Type::Cut, f.bytes.lastIndexOf('\r') + 1, {}}};
    qFatal("no such case");
}

// A kind's rule as the loading passes it, and as one whose record starts
// with a text (the search for records then passes places whose first text
// could not be one, and keeps where the next NUL lies).
struct As_Rule {
    std::function<Record_Found(Record_Reader &)> found;
    Record_Found operator()(Record_Reader &in) const { return found(in); }
};
struct Text_First_Rule : As_Rule {
    static constexpr bool starts_with_text = true;
};
// The collection's rule as the loading passes it, passing the places of a
// long text without a NUL from which no record can start.
struct Item_Reach_Rule : Text_First_Rule {
    static qsizetype start_reach(quint16 largest) { return Item_Start_Reach(largest); }
};

// Random case seed of a kind, as the random damage test makes and checks it:
// what went wrong, empty when nothing did. Every twentieth file is left
// unchanged, and every eighth reading saved (a save waits for the disk).
QString random_case(File_Kind kind, quint32 seed, const QString &folder)
{
    Source source(seed * 7919u + quint32(kind));
    const QString fault = Damage_And_Check(kind, source, folder, seed % 20 == 0, seed % 8 == 0);
    return fault.isEmpty() ? fault
                           : QStringLiteral("case %1 (run it alone with TAVRO_DAMAGE_CASE=%1): %2")
                                 .arg(seed)
                                 .arg(fault);
}

} // namespace

class Tst_Damaged_Readings : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }

    void record_shaped_damage_keeps_every_record_outside_it_data()
    {
        if (!Test_Part("tables"))
            QSKIP("run by the part of the tables");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("yellow");
        QTest::addColumn<QString>("damage");
        const QStringList binary = {
            "undamaged",
            "inserted 2 zero bytes",
            "inserted 6 zero bytes",
            "inserted 44 zero bytes",
            "inserted 100 zero bytes",
            "inserted 44 bytes of a record",
            "inserted 100 bytes of a record",
            "inserted 6 bytes random",
            "a copy of an earlier stretch written over a later one",
            "a copy of a record written over the next",
            "a text length set to ff ff",
            "a text length set to fe ff",
            "a text length set to ff 7f",
            "two bytes of 0xFF at a record's start",
            "zeros inside the second to last record",
            "random bytes over the start of the third to last record",
            "a text length of the last record set to ff ff",
            "cut short inside the last record",
            "two stretches: zeros and a copy",
        };
        const QStringList lines = {
            "undamaged",
            "inserted 2 zero bytes",
            "inserted 44 bytes of a record",
            "a copy of an earlier stretch written over a later one",
            "zeros inside the second to last record",
            "cut short inside the last record",
            "two stretches: zeros and a copy",
            "an LF made a NUL",
            "an LF made a control character",
            "an LF made a letter",
            "a CR made a NUL",
            "a line end made zeros and the next line's start too",
            "an LF made a NUL, the file ending in a CR",
        };
        for (File_Kind kind : All_Kinds())
            for (const QString &d : kind == File_Kind::Pick_List ? lines : binary)
                QTest::addRow("%s, %s", Kind_Name(kind), qPrintable(d)) << int(kind) << false << d;
        for (const QString &d : binary)
            QTest::addRow("collection of yellow memos without dates, %s", qPrintable(d))
                << int(File_Kind::Collection) << true << d;
    }

    void record_shaped_damage_keeps_every_record_outside_it()
    {
        QFETCH(int, kind);
        QFETCH(bool, yellow);
        QFETCH(QString, damage);
        const Record_File f = fixture(File_Kind(kind), yellow);
        const QList<Change> changes = changes_of(damage, f);
        const Reading reading =
            Read_As_The_Program_Does(File_Kind(kind), Apply(f.bytes, changes), dir->path());
        const QString fault = Check(f, changes, reading, Strictness::Strict);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // A change is found and named; an unchanged file raises no alarm.
        // Lines copied or cut short are lines still: a pick list reads them.
        const bool lines_still =
            kind == int(File_Kind::Pick_List) &&
            (damage == "an LF made a letter" || damage == "inserted 44 bytes of a record" ||
             damage.startsWith("a copy of") || damage == "cut short inside the last record");
        QCOMPARE(reading.report.Is_Damaged(), damage != "undamaged" && !lines_still);
        // The line after a damaged LF is intact, and read.
        if (damage == "an LF made a NUL" || damage == "an LF made a control character") {
            QVERIFY(reading.records.contains(f.records[4]));
            QVERIFY(reading.records.contains(f.records[5]));
        }
    }

    // Files users had damaged (tests/store/damaged): every intact record is
    // read, the stretches named lie at the damage, and the reading is the
    // best of every way.
    void damaged_files_of_users_read_every_intact_record_data()
    {
        if (!Test_Part("tables"))
            QSKIP("run by the part of the tables");
        QTest::addColumn<QString>("name");
        for (const QString &name : Damaged_Case_Names())
            QTest::newRow(qPrintable(name)) << name;
    }

    void damaged_files_of_users_read_every_intact_record()
    {
        QFETCH(QString, name);
        const std::optional<Damaged_Case> c = Damaged_Case_Named(name);
        QVERIFY2(c, "the case's files are missing or do not match its changes");
        const Reading reading = Read_As_The_Program_Does(c->kind, c->damaged, dir->path());
        QVERIFY(reading.report.Is_Damaged());
        // Into one file a copy of contacts 1 to 3 was inserted: the lightest
        // reading reads the copy of contact 2 and, of the copy of contact
        // 3's head and the first bytes of the intact contact 2 after it, a
        // contact 3 as far as it could be read; the end of that contact 2
        // is named with the damaged contact 3 after it. Nothing is lost.
        // In others, a stamp not live stands right after a damaged one, or
        // right after bytes inserted (see Damaged_Case).
        const Strictness strictness =
            name == "contacts_inserted_copy_then_overwritten" || c->skipped_unread
                ? Strictness::Every_Record
                : Strictness::Strict;
        const QString fault = Check(c->file, c->changes, reading, strictness);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        const QString best = Check_Against_Every_Way(c->file, c->changes, reading);
        QVERIFY2(best.isEmpty(), qPrintable(best));
        // The mail's list of the contacts file reads the contacts the book
        // reads.
        if (c->kind == File_Kind::Contacts) {
            QFile file(Contacts_Path());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(c->damaged), c->damaged.size());
            file.close();
            QList<QByteArray> listed;
            for (const Contact_Rec &contact : Read_Contacts_File()) {
                Record_Writer out;
                Write_Contact(out, contact);
                listed << out.bytes();
            }
            QCOMPARE(listed, reading.records);
        }
        // Nothing is made up: the records read are the intact ones the
        // loading keeps, in order; no record made of the damage and the
        // bytes around it (zeros read as empty texts, a deleted contact read
        // early as a live one). Only where the damage brought records of
        // their own (a copy of some, a block of the same file) or left one
        // readable as it now stands are more read.
        // (The copy written over contact 0's last two bytes in
        // contacts_intact_refused_by_overlap wrote them as they were; the
        // stamp with zeros inserted inside it in
        // stamps_not_live_read_early_of_a_live_one_before_damage reads, from
        // its fifteenth byte on, as a record over them.)
        static const QStringList reads_more = {
            "contacts_inserted_copy_then_overwritten", "contacts_damaged_then_zeros_appended",
            "stamps_block_of_same_file", "contacts_intact_refused_by_overlap",
            "stamps_not_live_read_early_of_a_live_one_before_damage"};
        if (!reads_more.contains(name)) {
            const Changed_Places at = Places_Of(c->file, c->changes);
            QList<QByteArray> intact;
            for (qsizetype i = 0; i < c->file.records.size(); ++i)
                if (!at.touched[i] && c->file.kept[i])
                    intact << c->file.records[i];
            QCOMPARE(reading.records, intact);
        }
    }

    // Two thousand random damages of each kind: random place and length,
    // zeros, 0xFF, random bytes, copies of other stretches, bytes inserted,
    // two stretches, a cut; a few undamaged files too. Each reading is also
    // held against the plain weighing of every way. A failing case is
    // printed with the way to run it alone. CTest runs each kind's cases as
    // a part of its own, side by side.
    void random_damage_keeps_every_record_outside_it_data()
    {
        QTest::addColumn<int>("kind");
        bool any = false;
        for (File_Kind kind : All_Kinds())
            if (Test_Part(qPrintable(QStringLiteral("random %1").arg(Kind_Name(kind))))) {
                QTest::addRow("%s", Kind_Name(kind)) << int(kind);
                any = true;
            }
        if (!any)
            QSKIP("run by the parts of the random damages");
    }

    void random_damage_keeps_every_record_outside_it()
    {
        QFETCH(int, kind);
        // TAVRO_DAMAGE_CASE=<seed> runs that case alone; TAVRO_DAMAGE_CASES=<n>
        // runs n cases instead of 2000, for a longer search.
        const int asked = qEnvironmentVariableIntValue("TAVRO_DAMAGE_CASES");
        const quint32 cases = asked > 0 ? quint32(asked) : 2000;
        const QByteArray only = qgetenv("TAVRO_DAMAGE_CASE");
        const quint32 first = only.isEmpty() ? 1 : only.toUInt();
        const quint32 last = only.isEmpty() ? cases : first;
        for (quint32 seed = first; seed <= last; ++seed) {
            const QString fault = random_case(File_Kind(kind), seed, dir->path());
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    // Damage of every shape a collector's disk does, to files whose texts
    // hold digits alone where a collector keeps them (a digit text read out
    // of step passes for a contact's id), contacts files as address books
    // are (about a thousand contacts), with no contact marked deleted, 5 %
    // and 30 % of them: every reading is the best of every way and no
    // heavier than reading every intact record, no untouched record the
    // loading skips is shown as one it keeps, and intact records are lost
    // in few files of each shape: contacts in at most one in a hundred,
    // other records in at most one in a thousand (damage at or inside
    // collection records the loading skips: at most the share of the
    // reading before contacts read early by whole texts were refused, 7 in
    // 945 files).
    // TAVRO_SHAPE_CASES=<n> takes n files of each shape instead of the
    // row's and prints the shares (intact records lost, records made of
    // intact bytes, records not live shown live, each with its first five
    // cases), and weighs collection files with 5 and 30 % of records not live
    // as well; CTest runs each row as a part of its own.
    void damage_of_every_shape_loses_few_intact_records_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("cases");
        QTest::addColumn<int>("only");
        bool any = false;
        const QList<Damage_Shape> shapes = All_Damage_Shapes();
        for (File_Kind kind : All_Kinds()) {
            const bool contacts = kind == File_Kind::Contacts;
            // An address book weighs a hundred times a small file: fewer of
            // them make the point, and each shape is a part of its own.
            // Collection files with records not live are weighed when the
            // shares are asked for (below): what shows them live.
            const bool measured = qEnvironmentVariableIntValue("TAVRO_SHAPE_CASES") > 0 &&
                                  kind == File_Kind::Collection;
            for (int deleted : contacts || measured ? QList<int>{0, 5, 30} : QList<int>{0}) {
                for (int only = contacts ? 1 : 0; only <= (contacts ? shapes.size() : 0); ++only) {
                    // Without deleted contacts, damage at or inside them is
                    // the rows' with them.
                    if (only > 0 && deleted == 0 &&
                        shapes[only - 1] == Damage_Shape::At_Skipped_Records)
                        continue;
                    QString part = deleted > 0 ? QStringLiteral("shapes %1 %2 deleted")
                                                     .arg(Kind_Name(kind))
                                                     .arg(deleted)
                                               : QStringLiteral("shapes %1").arg(Kind_Name(kind));
                    if (only > 0)
                        part += QStringLiteral(" %1").arg(only);
                    if (!Test_Part(qPrintable(part)))
                        continue;
                    QTest::addRow("%s, %d %% deleted, %s", Kind_Name(kind), deleted,
                                  only > 0 ? Damage_Shape_Name(shapes[only - 1]) : "every shape")
                        << int(kind) << deleted << (contacts ? 100 : 300) << only;
                    any = true;
                }
            }
        }
        if (!any)
            QSKIP("run by the parts of the shapes of damage");
    }

    void damage_of_every_shape_loses_few_intact_records()
    {
        QFETCH(int, kind);
        QFETCH(int, deleted);
        QFETCH(int, cases);
        QFETCH(int, only);
        const int asked = qEnvironmentVariableIntValue("TAVRO_SHAPE_CASES");
        const quint32 count = asked > 0 ? quint32(asked) : quint32(cases);
        QStringList over;
        const QList<Damage_Shape> shapes = All_Damage_Shapes();
        for (Damage_Shape shape : only > 0 ? shapes.mid(only - 1, 1) : shapes) {
            if (!Has_Shape(File_Kind(kind), shape))
                continue;
            const double bound = File_Kind(kind) == File_Kind::Contacts      ? 0.01
                                 : shape == Damage_Shape::At_Skipped_Records ? 7.0 / 945
                                                                             : 0.001;
            int changed = 0, lost = 0, made_up = 0, shown = 0;
            QStringList lost_seeds, made_up_seeds, shown_seeds;
            // TAVRO_SHAPE_CASE=<seed> runs that case of each shape alone, and
            // TAVRO_SHAPE_FILES=<folder> keeps its files there.
            const QByteArray only = qgetenv("TAVRO_SHAPE_CASE");
            const quint32 first = only.isEmpty() ? 1 : only.toUInt();
            const quint32 last = only.isEmpty() ? count : first;
            for (quint32 seed = first; seed <= last; ++seed) {
                Source source(seed * 104729u + quint32(kind) * 31u + quint32(shape) +
                              quint32(deleted) * 7u);
                const Shaped_Case c = Make_Shaped_Case(File_Kind(kind), shape, source, deleted);
                if (const QString keep = qEnvironmentVariable("TAVRO_SHAPE_FILES");
                    !keep.isEmpty()) {
                    const QString name = QStringLiteral("%1/%2 %3 %4 %5")
                                             .arg(keep, QLatin1String(Kind_Name(File_Kind(kind))),
                                                  QLatin1String(Damage_Shape_Name(shape)))
                                             .arg(deleted)
                                             .arg(seed);
                    QDir().mkpath(name);
                    QFile written(name + QStringLiteral("/written.zel"));
                    QFile damaged(name + QStringLiteral("/damaged.zel"));
                    QFile changes(name + QStringLiteral("/changes.txt"));
                    QVERIFY(written.open(QIODevice::WriteOnly) &&
                            damaged.open(QIODevice::WriteOnly) &&
                            changes.open(QIODevice::WriteOnly));
                    written.write(c.file.bytes);
                    damaged.write(Apply(c.file.bytes, c.changes));
                    changes.write(Describe(c.changes).toUtf8() + '\n');
                }
                const Shaped_Outcome out = Read_Shaped_Case(c, dir->path());
                QVERIFY2(out.fault.isEmpty(),
                         qPrintable(QStringLiteral("%1, case %2: %3")
                                        .arg(QLatin1String(Damage_Shape_Name(shape)))
                                        .arg(seed)
                                        .arg(out.fault)));
                changed += out.changed;
                lost += out.changed && out.intact_lost;
                made_up += out.changed && out.made_up;
                shown += out.changed && out.skipped_shown;
                if (out.changed && out.intact_lost && lost_seeds.size() < 5)
                    lost_seeds << QString::number(seed);
                if (out.changed && out.made_up && made_up_seeds.size() < 5)
                    made_up_seeds << QString::number(seed);
                if (out.changed && out.skipped_shown && shown_seeds.size() < 5)
                    shown_seeds << QString::number(seed);
            }
            const double share = changed > 0 ? double(lost) / changed : 0.0;
            if (asked > 0)
                qInfo("%s, %d %% deleted, %s: intact records lost in %d of %d damaged files "
                      "(%.2f %%), a record made of intact bytes read in %d (%.2f %%), a record "
                      "not live shown live in %d (%.2f %%); first cases: lost %s, made up %s, shown %s",
                      Kind_Name(File_Kind(kind)), deleted, Damage_Shape_Name(shape), lost, changed,
                      100.0 * share, made_up, changed > 0 ? 100.0 * made_up / changed : 0.0,
                      shown, changed > 0 ? 100.0 * shown / changed : 0.0,
                      qPrintable(lost_seeds.join(' ')), qPrintable(made_up_seeds.join(' ')),
                      qPrintable(shown_seeds.join(' ')));
            // Shares are held to their bounds as they are stated, to a
            // hundredth of a percent: one file of 999 is 0.10 %.
            const double stated = std::round(share * 10000.0) / 10000.0;
            if (File_Kind(kind) != File_Kind::Pick_List && stated > bound)
                over << QStringLiteral("%1: %2 of %3 damaged files (cases %4)")
                            .arg(QLatin1String(Damage_Shape_Name(shape)))
                            .arg(lost)
                            .arg(changed)
                            .arg(lost_seeds.join(' '));
        }
        QVERIFY2(over.isEmpty(), qPrintable(QStringLiteral("intact records lost in more files "
                                                           "than allowed: ") +
                                            over.join(QStringLiteral("; "))));
    }

    // A large file's records are looked for in parts side by side: every
    // part searched finds what one pass over the whole finds, wherever the
    // parts meet (inside a record, a text, a run of zeros or of text bytes).
    void records_found_in_parts_as_in_one_pass_data()
    {
        if (!Test_Part("tables"))
            QSKIP("run by the part of the tables");
        QTest::addColumn<int>("kind");
        for (File_Kind kind : All_Kinds())
            QTest::addRow("%s", Kind_Name(kind)) << int(kind);
    }
    void records_found_in_parts_as_in_one_pass()
    {
        QFETCH(int, kind);
        const Record_Rule rule = Rule_Of(File_Kind(kind));
        using namespace record_file_detail;
        for (quint32 seed = 1; seed <= 40; ++seed) {
            Source source(seed * 104729u + quint32(kind));
            const Shaped_Case c = Make_Shaped_Case(
                File_Kind(kind), All_Damage_Shapes()[int(seed % All_Damage_Shapes().size())],
                source);
            const QByteArray bytes = Apply(c.file.bytes, c.changes);
            qsizetype zeros = bytes.size();
            while (zeros > 0 && bytes[zeros - 1] == 0)
                --zeros;
            const auto compare = [&](const auto &written) {
                const std::vector<Found_At> whole =
                    find_records(bytes, zeros, written, {}, zeros + 1);
                for (qsizetype part : {1, 2, 7, 64, 333}) {
                    const std::vector<Found_At> in_parts =
                        find_records(bytes, zeros, written, {}, part);
                    if (in_parts != whole)
                        return QStringLiteral("seed %1, parts of %2 bytes: %3 records found, %4 "
                                              "in one pass")
                            .arg(seed)
                            .arg(part)
                            .arg(in_parts.size())
                            .arg(whole.size());
                }
                return QString();
            };
            const QString plain = compare(As_Rule{rule.found});
            QVERIFY2(plain.isEmpty(), qPrintable(plain));
            const QString text_first = compare(Text_First_Rule{{rule.found}});
            QVERIFY2(text_first.isEmpty(), qPrintable(text_first));
        }
    }

    // A collection record's text of many kilobytes without a NUL is passed
    // over by the search for records but for its last bytes, from which a
    // record can still start (one whose first text ends where the long one
    // does is as written): the search finds what a look at every place
    // finds, whatever the text's bytes (one byte over and over, three,
    // random ones, two among them reading 0xFFFF, where no place is
    // passed), with zeros over its middle or not.
    void records_found_past_a_long_text_as_at_every_place()
    {
        if (!Test_Part("tables"))
            QSKIP("run by the part of the tables");
        using namespace record_file_detail;
        const Record_Rule rule = Item_Rule();
        QRandomGenerator random(20261216);
        // Low bytes, so that the texts run on further than a record from
        // most of their places could reach; one where two read 0xFFFF.
        QByteArray low(100000, '\0');
        for (char &c : low)
            c = char(1 + random.bounded(3));
        QByteArray marked = low;
        marked.replace(90000, 2, "\xFF\xFF");
        const QByteArray empty = Item_To_Bytes(live_item({}));
        for (const QByteArray &text : {QByteArray(100000, '\x01'),
                                       QByteArray("\x01\x02\x03").repeated(33333), low, marked}) {
            // Records, the second a text of the bytes given and every
            // other text empty, the fourth cut short.
            QByteArray file;
            for (int i = 0; i < 5; ++i) {
                if (i == 1) {
                    file += QByteArray("\xFF\xFF", 2);
                    file.append(4, '\0');
                    qToLittleEndian<quint32>(quint32(text.size()), file.data() + file.size() - 4);
                    file += text + empty.mid(2);
                } else {
                    file += Item_To_Bytes(live_item(QStringLiteral("Kept %1").arg(i)))
                                .chopped(i == 3 ? 20 : 0);
                }
            }
            for (const QByteArray &bytes :
                 {file, QByteArray(file).replace(file.size() / 2, 100, QByteArray(100, '\0'))}) {
                qsizetype zeros = bytes.size();
                while (zeros > 0 && bytes[zeros - 1] == 0)
                    --zeros;
                const std::vector<Found_At> passing =
                    find_records(bytes, zeros, Item_Reach_Rule{{{rule.found}}}, {}, zeros + 1);
                const std::vector<Found_At> looking =
                    find_records(bytes, zeros, Text_First_Rule{{rule.found}}, {}, zeros + 1);
                QCOMPARE(passing.size(), looking.size());
                QVERIFY(passing == looking);
            }
        }
    }

    // A collection record whose flag or date damage set to a value no save
    // writes is the damage; the records around it are read, the last one
    // too: the zeros ending its texts are its own, and records read a few
    // bytes late in the damaged one (which pass for deleted ones) mark none
    // of them.
    void a_record_with_a_flag_no_save_writes_costs_no_other_data()
    {
        if (!Test_Part("tables"))
            QSKIP("run by the part of the tables");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("odd");
        QTest::addColumn<bool>("by_date");
        for (bool by_date : {false, true}) {
            const char *what = by_date ? "a date" : "a flag";
            QTest::addRow("%s, between two, the last ending the file", what)
                << QStringList{"Thaler", "Odd", "Ducat"} << 1 << by_date;
            QTest::addRow("%s, among four", what)
                << QStringList{"Thaler", "Odd", "Ducat", "Florin"} << 1 << by_date;
            QTest::addRow("%s, first", what)
                << QStringList{"Odd", "Thaler", "Ducat"} << 0 << by_date;
            QTest::addRow("%s, last", what)
                << QStringList{"Thaler", "Ducat", "Odd"} << 2 << by_date;
        }
    }
    void a_record_with_a_flag_no_save_writes_costs_no_other()
    {
        QFETCH(QStringList, titles);
        QFETCH(int, odd);
        QFETCH(bool, by_date);
        QByteArray bytes;
        QStringList intact;
        for (qsizetype i = 0; i < titles.size(); ++i) {
            Item_Rec r;
            r.Live() = -1;
            for (int field : {3, 7, 10})
                r.Fields[size_t(field)] = titles[i];
            r.Fields[4] = QStringLiteral("Country");
            if (i == odd && by_date)
                r.Purchase_Date() = -2.5e300; // no day at all: eight bytes damage wrote
            else if (i == odd)
                r.Flags[Item_Flag::Show_Mark] = 7;
            else
                intact << titles[i];
            bytes += Item_To_Bytes(r);
        }
        QList<Item_Rec> read;
        QVERIFY2(!Parse_Items(bytes, &read),
                 "the file read whole: a record with a flag or date no save writes passed for "
                 "one as written");
        QStringList read_titles;
        for (const Item_Rec &r : std::as_const(read))
            read_titles << r.Fields[3];
        QCOMPARE(read_titles, intact);
    }

    // A record holding no text (a stamp saved with every text empty, a day
    // page whose cells were all emptied) right after a damaged one is not
    // read: nothing tells it from zeros written over a record's texts and
    // ending in that record's last fields. The records around it are read,
    // and its bytes are named unread with the damage before it.
    void a_record_holding_no_text_after_damage_is_named_unread_data()
    {
        if (!Test_Part("tables"))
            QSKIP("run by the part of the tables");
        QTest::addColumn<int>("kind");
        // The first record, a damaged one, one holding no text, the last.
        QTest::addColumn<QList<QByteArray>>("records");
        QList<QByteArray> stamps;
        for (const char *title : {"Thaler", "Odd", "", "Ducat"}) {
            Item_Rec r = live_item(QString::fromLatin1(title));
            if (qstrcmp(title, "Odd") == 0)
                r.Flags[Item_Flag::Show_Mark] = 7; // no save writes it
            stamps << Item_To_Bytes(r);
        }
        QTest::newRow("collection") << int(File_Kind::Collection) << stamps;
        QList<QByteArray> days;
        for (float day : {45000.0f, 45001.5f, 45002.0f, 45003.0f}) {
            Day_Rec d;
            d.Day = day; // 45001.5: no whole day, as no save writes
            if (day != 45002.0f)
                d.Cells(20, Day_Rec::k_reminder) = QStringLiteral("Fair");
            Record_Writer out;
            Write_Day_Rec(out, d);
            days << out.bytes();
        }
        QTest::newRow("days") << int(File_Kind::Days) << days;
    }

    void a_record_holding_no_text_after_damage_is_named_unread()
    {
        QFETCH(int, kind);
        QFETCH(QList<QByteArray>, records);
        const QByteArray bytes = records.join();
        const Reading reading = Read_As_The_Program_Does(File_Kind(kind), bytes, dir->path());
        QVERIFY2(reading.failure.isEmpty(), qPrintable(reading.failure));
        QCOMPARE(reading.records, (QList<QByteArray>{records[0], records[3]}));
        // One stretch from the damaged record's start to the blank one's end.
        const qsizetype damaged = records[0].size();
        const qsizetype blank_end = damaged + records[1].size() + records[2].size();
        QCOMPARE(reading.report.stretches.size(), 1);
        QCOMPARE(reading.report.stretches[0].at, damaged);
        QCOMPARE(reading.report.stretches[0].at + reading.report.stretches[0].length, blank_end);
    }

    // A file holding records the loading skips reads whole, without a word
    // (a damaged Live flag set to 0 reads as a record deleted), and the
    // first save, which drops them, keeps the file as it was in the backup
    // folder: once, however often it saves after.
    void first_save_dropping_skipped_records_keeps_the_file_data()
    {
        if (!Test_Part("tables"))
            QSKIP("run by the part of the tables");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kept");
        QFile damaged(QStringLiteral(
            TAVRO_TEST_SOURCE_DIR "/store/damaged/collection_live_flag_overwritten/damaged.zel"));
        QVERIFY(damaged.open(QIODevice::ReadOnly));
        QTest::newRow("collection, a Live flag written over")
            << int(File_Kind::Collection) << damaged.readAll() << 2;
        Record_File contacts = fixture(File_Kind::Contacts);
        Contact_Rec deleted;
        deleted.Contact_Id = QStringLiteral("*");
        deleted.Surname = QStringLiteral("Deleted");
        Record_Writer out;
        Write_Contact(out, deleted);
        QTest::newRow("contacts, one marked deleted")
            << int(File_Kind::Contacts) << contacts.bytes.insert(contacts.starts[5], out.bytes())
            << 12;
    }

    void first_save_dropping_skipped_records_keeps_the_file()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(int, kept);
        const Reading reading = Read_As_The_Program_Does(File_Kind(kind), bytes, dir->path());
        QVERIFY2(reading.failure.isEmpty(), qPrintable(reading.failure));
        QCOMPARE(reading.report.state, Load_Report::State::Whole);
        QCOMPARE(reading.report.skipped, 1);
        QCOMPARE(reading.records.size(), kept);
        QCOMPARE(reading.saved, reading.records);
        const QDir back(G_Back_Dir);
        const QStringList copies = back.entryList(QDir::Files);
        QCOMPARE(copies.size(), 1);
        QFile copy(back.filePath(copies[0]));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), bytes);
        // Loaded and saved again, the file holds no skipped record: no new copy.
        if (File_Kind(kind) == File_Kind::Collection) {
            const QString path = G_Data_Dir + QStringLiteral("Stamps.zel");
            Load_Records(path);
            QVERIFY(Save_Records(path, G_Rec_Last));
            QVERIFY(Save_Records(path, G_Rec_Last));
        } else {
            Load_Contacts();
            QVERIFY(Save_Contacts());
            QVERIFY(Save_Contacts());
        }
        QCOMPARE(back.entryList(QDir::Files), copies);
    }

    // A file whose records the loading all keeps is saved without a copy.
    void saves_of_files_without_skipped_records_keep_no_copy()
    {
        if (!Test_Part("tables"))
            QSKIP("run by the part of the tables");
        for (File_Kind kind : {File_Kind::Collection, File_Kind::Contacts}) {
            const Reading reading =
                Read_As_The_Program_Does(kind, fixture(kind).bytes, dir->path());
            QVERIFY2(reading.failure.isEmpty(), qPrintable(reading.failure));
            QCOMPARE(reading.report.skipped, 0);
            QVERIFY(QDir(G_Back_Dir).entryList(QDir::Files).isEmpty());
        }
    }

    // Files in which a weight decides which way is the best (tests/store/
    // damaged, kept whole: a seed's file moves with the generators): each
    // stretch left unread weighs a smallest record less a byte, so a way
    // leaving fewer bytes unread in more places is the heavier; a way inside
    // a stretch is dropped only where the way at a record's end would leave
    // as little, the weight of the stretch it would start counted; a
    // record's own last zeros, among the zeros ending the file, weigh as any
    // unread bytes. Each is read the best way of every way, and no heavier
    // than reading every intact record.
    void damages_where_a_weight_decides_data()
    {
        if (!Test_Part("tables"))
            QSKIP("run by the part of the tables");
        QTest::addColumn<QString>("name");
        for (const QString &name : Weighed_Case_Names())
            QTest::newRow(qPrintable(name)) << name;
    }

    void damages_where_a_weight_decides()
    {
        QFETCH(QString, name);
        const std::optional<Damaged_Case> c = Damaged_Case_Named(name);
        QVERIFY2(c, "the case's files are missing or do not match its changes");
        const Reading reading = Read_As_The_Program_Does(c->kind, c->damaged, dir->path());
        const QString fault = Check(c->file, c->changes, reading);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        const QString best = Check_Against_Every_Way(c->file, c->changes, reading);
        QVERIFY2(best.isEmpty(), qPrintable(best));
    }

    // A random case in which two ways weigh the same and the tie decides:
    // zeros inserted into the zeros ending a record, and more written over
    // the record after. Of two ways as light, the one whose last record ends
    // further on is read (with the other, the record after the zeros would
    // be left unread).
    void damages_where_the_tie_decides_data()
    {
        if (!Test_Part("tables"))
            QSKIP("run by the part of the tables");
        QTest::addColumn<int>("kind");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("collection, zeros inserted and written over")
            << int(File_Kind::Collection) << 304u;
    }

    void damages_where_the_tie_decides()
    {
        QFETCH(int, kind);
        QFETCH(quint32, seed);
        const QString fault = random_case(File_Kind(kind), seed, dir->path());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

TAVRO_TEST_MAIN(Tst_Damaged_Readings)
#include "tst_damaged_readings.moc"
