/*
 * Checks how pick lists go from bytes to entries and back to disk. Parsing is tried on bytes in
 * memory first, then through real files in a temporary folder, where the tests compare raw bytes
 * as well as entries so that line ends and encoding count too. Reading a damaged file yields its
 * good lines and a report, and writing over that file is refused until a safety copy has been
 * made. The remaining tests cover letter case in file names, missing or unreadable files, failed
 * writes, and the check and path of a list's name.
 */
#include "test_env.h"

#include "store/damaged_files.h"
#include "store/pick_list_file.h"
#include "store/state/shell_state.h"

#include <QDir>
#include <QFile>

namespace {

// The marker text keeps a file that cannot be opened apart from an empty one, so a comparison with
// no bytes also proves that the file is there.
QByteArray file_bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Opened without text translation, so CR, LF and NUL reach the disk as given. The file is closed
// on return, before the caller reads it. A failed check here leaves only this helper: the test is
// marked failed but its remaining lines still run.
void write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

// All tests share one temporary folder, which lasts as long as the test object. Files left by one
// test or data row are still there for the next, so each test uses names of its own.
class Tst_Pick_List_File : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }

private Q_SLOTS:
    void entries_from_bytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("empty file") << QByteArray() << QStringList();
        QTest::newRow("only blank lines") << QByteArray("\r\n   \r\n\r\n") << QStringList();
        QTest::newRow("spaces kept, blanks dropped")
            << QByteArray("  Mint \r\n\r\n   \r\nUsed\r\n") << QStringList{"  Mint ", "Used"};
        // Only empty lines and lines of spaces count as blank; a tab is content.
        QTest::newRow("a line of tabs is an entry")
            << QByteArray("\t\t\r\nA\r\n") << QStringList{"\t\t", "A"};
        QTest::newRow("last line without line end")
            << QByteArray("A\r\nLast") << QStringList{"A", "Last"};
        QTest::newRow("LF and CR alone end lines too")
            << QByteArray("A\nB\rC\r\n\nD") << QStringList{"A", "B", "C", "D"};
        QTest::newRow("duplicates and order kept")
            << QByteArray("b\r\na\r\nb\r\n") << QStringList{"b", "a", "b"};
        // Byte E9 is é and byte 80 is the euro sign in this code page; in Latin-1 the latter would
        // be a control character.
        QTest::newRow("Windows-1252 bytes")
            << QByteArray("Caf\xE9\r\n\x80 5\r\n")
            << QStringList{QStringLiteral("Caf\u00E9"), QStringLiteral("\u20AC 5")};
    }
    void entries_from_bytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, entries);
        QCOMPARE(Pick_List_Entries(bytes), entries);
    }

    // A line holding a NUL is damage, never an entry: the lines around it
    // are read, and the stretches of damaged lines (neighbours joined) are
    // told.
    void damaged_lines_are_left_out_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QList<qint64>>("stretch"); // at, length; none for a whole list
        // The stretch starts after the 3 bytes of the first line and covers the 512 zeros and
        // their CR LF, 514 in all.
        QTest::newRow("a line of zeros")
            << QByteArray("A\r\n") + QByteArray(512, '\0') + "\r\nB\r\n"
            << QStringList{"A", "B"} << QList<qint64>{3, 514};
        // The whole line goes, its readable letters too: 2 + 8 + 2 bytes and the CR LF make 14,
        // starting after the 7 bytes of the first line.
        QTest::newRow("zeros inside a line")
            << QByteArray("Alpha\r\nBe") + QByteArray(8, '\0') + "ta\r\nGamma"
            << QStringList{"Alpha", "Gamma"} << QList<qint64>{7, 14};
        // With no line end to count, the stretch is just the 4 zeros.
        QTest::newRow("zeros at the end, no line end")
            << QByteArray("A\r\n") + QByteArray(4, '\0') << QStringList{"A"} << QList<qint64>{3, 4};
        // The length 10 is given because the literal holds NULs and would otherwise be cut at the
        // first. The damaged lines take 3 bytes each, line ends included, and join into one
        // stretch of 6.
        QTest::newRow("neighbouring damaged lines are one stretch")
            << QByteArray("A\r\n\0\r\n\0\0\nB", 10) << QStringList{"A", "B"} << QList<qint64>{3, 6};
        QTest::newRow("control characters are damage")
            << QByteArray("A\r\nx\x01\r\n\x1Fy\r\nB") << QStringList{"A", "B"}
            << QList<qint64>{3, 8};
        QTest::newRow("a tab is an entry's")
            << QByteArray("\tA\r\nB\tC") << QStringList{"\tA", "B\tC"} << QList<qint64>{};
    }
    void damaged_lines_are_left_out()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, entries);
        QFETCH(QList<qint64>, stretch);
        QList<Damage_Stretch> damage;
        QCOMPARE(Pick_List_Entries(bytes, &damage), entries);
        // Every row has at most one stretch, so an empty expectation means no damage and anything
        // else exactly one.
        QCOMPARE(damage.size(), stretch.isEmpty() ? 0 : 1);
        if (!stretch.isEmpty()) {
            QCOMPARE(damage[0].at, stretch[0]);
            QCOMPARE(damage[0].length, stretch[1]);
        }

        // The file is not written over before it has its copy; then the
        // entries read are written, and read back whole.
        write_bytes(path("SDam.zel"), bytes);
        QStringList read;
        Load_Report report;
        QVERIFY(Read_Pick_List(path("SDam.zel"), &read, &report));
        QCOMPARE(read, entries);
        QCOMPARE(report.Is_Damaged(), !stretch.isEmpty());
        QCOMPARE(report.records, entries.size());
        if (report.Is_Damaged()) {
            // The order is the point here: the write is refused and leaves the bytes alone, the
            // copy is made, and then the same write goes through. An empty result from the copy
            // would mean that it failed.
            QVERIFY(!Write_Pick_List(path("SDam.zel"), read));
            QCOMPARE(file_bytes(path("SDam.zel")), bytes);
            QVERIFY(!Make_Safety_Copy(path("SDam.zel"), path("back"), QDateTime::currentDateTime())
                         .isEmpty());
        }
        QVERIFY(Write_Pick_List(path("SDam.zel"), read));
        QVERIFY(Read_Pick_List(path("SDam.zel"), &read, &report));
        QCOMPARE(read, entries);
        // In the damaged rows this same report was marked damaged by the first read, so reading
        // has to clear it.
        QVERIFY(!report.Is_Damaged());
        // The writer never writes a line the reader takes for damage.
        QVERIFY(Write_Pick_List(path("SDam.zel"),
                                {QStringLiteral("Nul\u0000led\u0001\u001F\u007F\tx")}));
        // The NUL and the characters 01 and 1F are dropped, while 7F and the tab stay.
        QCOMPARE(file_bytes(path("SDam.zel")), QByteArray("Nulled\x7F\tx\r\n"));
        QVERIFY(Read_Pick_List(path("SDam.zel"), &read, &report));
        QVERIFY(!report.Is_Damaged());
    }

    // What is read is written back byte for byte, less the blank lines, with
    // every line ended by CR LF (the last one too).
    void file_round_trips_byte_exact()
    {
        // Holds one case of each kind: outer spaces, an empty line, a line of spaces, a lone tab,
        // a byte above 7F, a duplicate and a last line without an end.
        const QByteArray stored("  Mint \r\n\r\n   \r\n\t\r\nCaf\xE9\r\nnone\r\nA\r\nA\r\nLast");
        write_bytes(path("SCond.zel"), stored);
        QStringList entries;
        QVERIFY(Read_Pick_List(path("SCond.zel"), &entries));
        QCOMPARE(entries, (QStringList{"  Mint ", "\t", QStringLiteral("Caf\u00E9"), "none", "A",
                                       "A", "Last"}));
        QVERIFY(Write_Pick_List(path("SCond.zel"), entries));
        QCOMPARE(file_bytes(path("SCond.zel")),
                 QByteArray("  Mint \r\n\t\r\nCaf\xE9\r\nnone\r\nA\r\nA\r\nLast\r\n"));
    }

    // A letter the code page lacks is stored as a numeric reference, here 937 for hexadecimal 3A9,
    // and reading turns it back into the letter.
    void writing_drops_blank_entries_and_keeps_foreign_letters()
    {
        QVERIFY(Write_Pick_List(path("w.zel"),
                                {"", "   ", "Gold", QStringLiteral("\u03A9 mark"), " x "}));
        QCOMPARE(file_bytes(path("w.zel")), QByteArray("Gold\r\n&#937; mark\r\n x \r\n"));
        QStringList back;
        QVERIFY(Read_Pick_List(path("w.zel"), &back));
        QCOMPARE(back, (QStringList{"Gold", QStringLiteral("\u03A9 mark"), " x "}));

        // An empty list leaves a file of no bytes; it does not remove the file.
        QVERIFY(Write_Pick_List(path("w.zel"), {}));
        QCOMPARE(file_bytes(path("w.zel")), QByteArray());
        QVERIFY(QFileInfo::exists(path("w.zel")));
    }

    // "ACat" and "Acat" name one file: the one that exists is read and
    // replaced, and no second spelling appears beside it.
    void names_match_without_case()
    {
        write_bytes(path("ACat.zel"), "Clocks\r\n");
        QStringList entries;
        // The extension is matched without regard to case as well.
        QVERIFY(Read_Pick_List(path("acat.ZEL"), &entries));
        QCOMPARE(entries, QStringList{"Clocks"});
        QVERIFY(Write_Pick_List(path("Acat.zel"), {"Clocks", "Silver"}));
        QCOMPARE(file_bytes(path("ACat.zel")), QByteArray("Clocks\r\nSilver\r\n"));
        // The names are filtered because the folder also holds the lists of other tests.
        QCOMPARE(QDir(dir.path())
                     .entryList({"*.zel"}, QDir::Files, QDir::Name)
                     .filter("acat", Qt::CaseInsensitive),
                 QStringList{"ACat.zel"});
    }

    // A missing file is a successful read of an empty list, whereas something present that cannot
    // be read as a file, here a folder, is a failure. The stale entry shows that the list is
    // cleared in both cases.
    void missing_and_unreadable_files()
    {
        QStringList entries{"stale"};
        QVERIFY(Read_Pick_List(path("Nothing.zel"), &entries));
        QVERIFY(entries.isEmpty());

        QVERIFY(QDir().mkpath(path("Folder.zel")));
        entries = {"stale"};
        QVERIFY(!Read_Pick_List(path("Folder.zel"), &entries));
        QVERIFY(entries.isEmpty());
    }

    void failed_write_keeps_the_old_list()
    {
        const QString sub = path("locked");
        QVERIFY(QDir().mkpath(sub));
        write_bytes(sub + "/SLoc.zel", "Box 1\r\n");
        {
            // The block ends the lock's life before the file is compared. Where the folder cannot
            // be made read-only the write might succeed, so the test is skipped.
            Read_Only_Folder lock(sub);
            if (!lock.ok())
                QSKIP("cannot make a read-only folder here");
            QVERIFY(!Write_Pick_List(sub + "/SLoc.zel", {"Box 2"}));
        }
        QCOMPARE(file_bytes(sub + "/SLoc.zel"), QByteArray("Box 1\r\n"));
    }

    void list_names_and_paths_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "SCat" << true;
        QTest::newRow("free-form caption") << "My_Maker Name" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("slash") << "My_a/b" << false;
        QTest::newRow("backslash") << "My_a\\b" << false;
        QTest::newRow("parent") << "My_../x" << false;
        // Two dots are refused even without a slash or backslash.
        QTest::newRow("dots alone") << "My_.." << false;
    }
    void list_names_and_paths()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(Pick_List_Name_Safe(name), safe);
        G_Data_Dir = "/data/";
        // The path is the folder, the name and the extension simply joined, so the folder must
        // bring its own closing slash. It is formed for refused names too: the name check is a
        // separate step that this call does not make.
        QCOMPARE(Pick_List_Path(name), "/data/" + name + ".zel");
    }
};

// The include below is needed because a class with Q_OBJECT is defined in this source file and not
// in a header.
TAVRO_TEST_MAIN(Tst_Pick_List_File)
#include "tst_pick_list_file.moc"
