// Damaged record files of every kind read as the program reads them: every
// record wholly outside the changed bytes is read, in order, and written back
// by the next save; no record is read that was not in the file; the stretches
// named unread lie at the change. Record-shaped bytes inside the damage
// (bytes inserted between records, a copy of another stretch, a text length
// set to its largest) are where a reading gets out of step.

#include "test_env.h"

#include "record_damage.h"
#include "store/state/reset_globals.h"

#include <QTemporaryDir>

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
        const QString fault = Check(f, changes, reading);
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

    // Several hundred random damages of each kind: random place and length,
    // zeros, 0xFF, random bytes, copies of other stretches, bytes inserted,
    // two stretches, a cut; a few undamaged files too. A failing case is
    // printed with the way to run it alone.
    void random_damage_keeps_every_record_outside_it_data()
    {
        QTest::addColumn<int>("kind");
        for (File_Kind kind : All_Kinds())
            QTest::addRow("%s", Kind_Name(kind)) << int(kind);
    }

    void random_damage_keeps_every_record_outside_it()
    {
        QFETCH(int, kind);
        // TAVRO_DAMAGE_CASE=<seed> runs that case alone; TAVRO_DAMAGE_CASES=<n>
        // runs n cases instead of 400, for a longer search.
        const int asked = qEnvironmentVariableIntValue("TAVRO_DAMAGE_CASES");
        const quint32 cases = asked > 0 ? quint32(asked) : 400;
        const QByteArray only = qgetenv("TAVRO_DAMAGE_CASE");
        const quint32 first = only.isEmpty() ? 1 : only.toUInt();
        const quint32 last = only.isEmpty() ? cases : first;
        for (quint32 seed = first; seed <= last; ++seed) {
            Source source(seed * 7919u + quint32(kind));
            // Every eighth case is saved too (a save waits for the disk).
            const QString fault = Damage_And_Check(File_Kind(kind), source, dir->path(),
                                                   seed % 20 == 0, seed % 8 == 0);
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("case %1 (run it alone with "
                                                                "TAVRO_DAMAGE_CASE=%1): %2")
                                                     .arg(seed)
                                                     .arg(fault)));
        }
    }
};

TAVRO_TEST_MAIN(Tst_Damaged_Readings)
#include "tst_damaged_readings.moc"
