// The calendar's day table and notes pages on disk, and the month view's
// table of day cells.

#include "test_env.h"
#include "test_files.h"

#include "store/cal_data.h"
#include "store/state/cal_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"

#include <QDir>
#include <QFile>

namespace {

// The file is closed when the function ends, so its bytes are on disk for the call that follows. A
// failed QVERIFY here leaves this helper only, and the calling test runs on.
void write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Builds a record with one appointment in the 00:00 half hour. The other cells stay as a new
// Day_Rec has them.
Day_Rec day(float serial, const QString &appointment = {})
{
    Day_Rec rec;
    rec.Day = serial;
    rec.Cells(1, Day_Rec::k_appointment) = appointment;
    return rec;
}

} // namespace

// These tests use the load and save functions without a form, working on G_Days and G_Cal_Notes
// and comparing the files byte for byte where the format matters.
class Tst_Cal_Data : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The date is fixed at 15 June 2026, after the reset that would wipe it, because loading
    // measures the age of records from G_Cal_Date. Both folders are emptied, so a backup found
    // later was made by the test itself.
    void init()
    {
        Reset_Globals();
        G_Data_Dir = QDir::homePath() + QStringLiteral("/data/");
        G_Back_Dir = QDir::homePath() + QStringLiteral("/back/");
        QDir(G_Data_Dir).removeRecursively();
        QDir(G_Back_Dir).removeRecursively();
        QVERIFY(QDir().mkpath(G_Data_Dir));
        QVERIFY(QDir().mkpath(G_Back_Dir));
        G_Cal_Date = Day_Serial(QDate(2026, 6, 15));
    }

    // An empty file is a valid one without records. Loading alone does not add a record for the
    // current date; that happens when the form opens.
    void zero_byte_day_file_loads_empty()
    {
        write_file(Day_File_Path(), {});
        Cal_Get_Data();
        QVERIFY(G_Days.isEmpty());
    }

    void dates_beyond_365_days_are_pruned_at_load_and_gone_after_the_save()
    {
        const float today = G_Cal_Date;
        // The limit is tested on both sides: 366 days back is dropped, 365 is kept. It looks
        // backwards only, so a record 4000 days ahead stays.
        write_file(Day_File_Path(), Days_To_Bytes({day(today - 366, QStringLiteral("old")),
                                                   day(today - 365, QStringLiteral("kept")),
                                                   day(today + 4000, QStringLiteral("ahead"))}));
        Cal_Get_Data();
        QCOMPARE(G_Days.size(), 2);
        QCOMPARE(G_Days[0].Day, today - 365);
        QCOMPARE(G_Days[1].Day, today + 4000);
        QVERIFY(Cal_Save_Data().isEmpty());
        const QList<Day_Rec> saved = Days_From_Bytes(Read_File(Day_File_Path()));
        QCOMPARE(saved.size(), 2);
        // The raw bytes are searched as well, since the record count alone would not show an old
        // entry left behind in the file.
        QVERIFY(!Read_File(Day_File_Path()).contains("old"));
    }

    // Records are not merged by date. Both keep their place in the list, and a change to the first
    // must not reach the second.
    void two_records_of_one_date_both_survive_and_the_backup_holds_the_old_file()
    {
        const QByteArray before = Days_To_Bytes(
            {day(G_Cal_Date, QStringLiteral("first")), day(G_Cal_Date, QStringLiteral("second"))});
        write_file(Day_File_Path(), before);
        Cal_Get_Data();
        QCOMPARE(G_Days.size(), 2);
        G_Days[0].Cells(1, Day_Rec::k_appointment) = QStringLiteral("updated");
        QVERIFY(Cal_Save_Data().isEmpty());
        // The backup holds the file as it was before this save, byte for byte, so it still has
        // "first" where the day file now has "updated".
        QCOMPARE(Read_File(Day_Backup_Path()), before);
        const QList<Day_Rec> saved = Days_From_Bytes(Read_File(Day_File_Path()));
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved[0].Cells(1, 1), QStringLiteral("updated"));
        QCOMPARE(saved[1].Cells(1, 1), QStringLiteral("second"));
    }

    // The page list is longer than what is written: 25 fields go to disk and the last two pages,
    // 25 and 26, are left out.
    void empty_pages_are_25_quoted_fields()
    {
        QCOMPARE(Notes_To_Bytes(QStringList(k_cal_pages)), QByteArray("\"\"\r\n").repeated(25));
    }

    void pages_round_trip_with_line_breaks_and_quotes()
    {
        QStringList pages(k_cal_pages);
        // Line breaks inside a page, even at its very end, must not end the field; the closing
        // quote does that.
        pages[0] = QStringLiteral("{\\rtf1 one\r\n\\par two}\r\n");
        pages[3] = QStringLiteral("say \"hi\" \u00e9");
        pages[4] = QStringLiteral("after");
        pages[25] = QStringLiteral("scratch");
        const QByteArray bytes = Notes_To_Bytes(pages);
        // A page without a quote keeps its bytes exactly.
        QVERIFY(bytes.startsWith("\"{\\rtf1 one\r\n\\par two}\r\n\"\r\n"));
        QVERIFY(!bytes.contains("scratch"));
        QStringList back(k_cal_pages);
        // The bytes hold 25 fields, so reading them must leave page 25 of the receiving list as it
        // was.
        back[25] = QStringLiteral("kept");
        Notes_From_Bytes(bytes, &back);
        QCOMPARE(back[0], pages[0]);
        // The quote comes back as the RTF escape of the same character.
        QCOMPARE(back[3], QStringLiteral("say \\'22hi\\'22 \u00e9"));
        // A plain quote inside page 3 would have ended its field early and moved the pages after
        // it. Page 4 arriving in its own place shows that the escape prevents this.
        QCOMPARE(back[4], QStringLiteral("after"));
        QCOMPARE(back[25], QStringLiteral("kept"));
    }

    void short_and_long_notes_files()
    {
        QStringList pages(k_cal_pages);
        for (int i = 0; i < k_cal_pages; ++i)
            pages[i] = QStringLiteral("was %1").arg(i);
        // Three fields replace the first three pages, and the rest keep what the list held before.
        // A short file therefore does not clear the later pages.
        Notes_From_Bytes("\"a\"\r\n\"b\"\r\n\"c\"\r\n", &pages);
        QCOMPARE(pages.mid(0, 3), QStringList({"a", "b", "c"}));
        for (int i = 3; i < k_cal_pages; ++i)
            QCOMPARE(pages[i], QStringLiteral("was %1").arg(i));

        QByteArray thirty;
        for (int i = 0; i < 30; ++i)
            thirty += "\"p" + QByteArray::number(i) + "\"\r\n";
        // Reading stops at the size of the page list: of 30 fields, p0 to p26 are taken and the
        // list does not grow. Pages 25 and 26 are never written by a save but are filled when a
        // file has them.
        Notes_From_Bytes(thirty, &pages);
        QCOMPARE(pages.size(), k_cal_pages);
        QCOMPARE(pages[26], QStringLiteral("p26"));
    }

    // A notes file is read whole only when it is fields and blanks alone;
    // otherwise reading stops where the fault is, with the pages before it.
    void notes_files_whole_or_damaged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<int>("read");
        QTest::addColumn<QStringList>("first");
        QByteArray thirty;
        for (int i = 0; i < 30; ++i)
            thirty += "\"p" + QByteArray::number(i) + "\"\r\n";
        // Two pages are given, yet 25 fields are read back, because writing fills the missing
        // pages up with empty ones.
        QTest::newRow("as written") << Notes_To_Bytes({"a", "{\\rtf1 b\r\n\\par}"}) << true << 25
                                    << QStringList{"a", "{\\rtf1 b\r\n\\par}", ""};
        QTest::newRow("empty") << QByteArray() << true << 0 << QStringList{"was 0", "was 1"};
        // The last field has no line break after it, and the file still counts as whole.
        QTest::newRow("fewer fields")
            << QByteArray("\"a\"\r\n\"b\"") << true << 2 << QStringList{"a", "b", "was 2"};
        QTest::newRow("more than 27 fields") << thirty << true << 27 << QStringList{"p0", "p1"};
        // The text of a field that was cut off is kept in its page but not counted, so the count
        // is 1 although two pages were filled.
        QTest::newRow("cut short") << QByteArray("\"a\"\r\n\"b, half") << false << 1
                                   << QStringList{"a", "b, half", "was 2"};
        // The text before the control byte is kept as in a cut file, and the good field after it
        // is not read.
        QTest::newRow("a control byte") << QByteArray("\"a\"\r\n\"b\x01c\"\r\n\"d\"\r\n") << false
                                        << 1 << QStringList{"a", "b", "was 2"};
        QTest::newRow("words between fields") << QByteArray("\"a\"\r\nloose words\r\n\"b\"\r\n")
                                              << false << 1 << QStringList{"a", "was 1"};
        // Fields may have blanks and line breaks between them, nothing else. The comma stops the
        // reading even though proper fields follow.
        QTest::newRow("words after a field")
            << QByteArray("\"a\", \"b\"\r\n\"c\"\r\n") << false << 1 << QStringList{"a", "was 1"};
    }
    void notes_files_whole_or_damaged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, whole);
        QFETCH(int, read);
        QFETCH(QStringList, first);
        QStringList pages;
        // Each page starts with a text of its own, so a page that reading did not touch can be
        // told from one it emptied.
        for (int i = 0; i < k_cal_pages; ++i)
            pages << QStringLiteral("was %1").arg(i);
        // Starts at -1 so that a count never filled in differs from a real count of 0, which the
        // empty file expects.
        int fields = -1;
        QCOMPARE(Notes_From_Bytes(bytes, &pages, &fields), whole);
        QCOMPARE(fields, read);
        QCOMPARE(pages.mid(0, first.size()), first);
    }

    // A damaged notes file is not written until it has its copy.
    void damaged_notes_file_waits_for_its_copy()
    {
        const QByteArray cut = "\"kept page\"\r\n\"cut";
        write_file(Notes_File_Path(), cut);
        const Cal_Load found = Cal_Get_Data();
        QCOMPARE(found.notes.state, Load_Report::State::Damaged);
        QCOMPARE(found.notes.records, 1);
        QCOMPARE(found.notes.content, Load_Report::Content::Pages);
        QCOMPARE(G_Cal_Notes.mid(0, 2), (QStringList{"kept page", "cut"}));
        // The save reports the paths it did not write. The damaged file is among them and its
        // bytes stay as they were, so nothing is lost before a copy exists.
        QVERIFY(Cal_Save_Data().contains(Notes_File_Path()));
        QCOMPARE(Read_File(Notes_File_Path()), cut);
        // The copy is the one step between the refused save and the accepted one, so it is what
        // lifts the hold.
        QVERIFY(!Make_Safety_Copy(Notes_File_Path(), G_Back_Dir, QDateTime::currentDateTime())
                     .isEmpty());
        QVERIFY(Cal_Save_Data().isEmpty());
        // The rescued piece of the cut page is now an ordinary second page with its closing quote.
        QVERIFY(Read_File(Notes_File_Path()).startsWith("\"kept page\"\r\n\"cut\"\r\n"));
    }

    // A missing file differs from a short one: it empties the whole list, page 25 included, where
    // a short file leaves the later pages alone.
    void missing_notes_file_empties_every_page()
    {
        G_Cal_Notes[25] = QStringLiteral("scratch");
        Cal_Get_Data();
        QCOMPARE(G_Cal_Notes, QStringList(k_cal_pages));
    }

    void failed_write_keeps_the_old_file_and_names_it()
    {
        write_file(Notes_File_Path(), "\"old\"\r\n");
        // Locking the folder is what makes the write fail. Where the system does not enforce it
        // the test is skipped, as the save would simply succeed.
        Read_Only_Folder locked(G_Data_Dir);
        if (!locked.ok())
            QSKIP("the folder cannot be made read-only here");
        // The page is changed so that the save has something to write.
        G_Cal_Notes[0] = QStringLiteral("new");
        const QStringList failed = Cal_Save_Data();
        QVERIFY(failed.contains(Notes_File_Path()));
        QCOMPARE(Read_File(Notes_File_Path()), QByteArray("\"old\"\r\n"));
    }

    void month_table()
    {
        // August 2026 starts on a Saturday and has 31 days.
        const std::array<int, 42> cells = Month_Cells(2026, 8);
        for (int k = 0; k < 42; ++k)
            QCOMPARE(cells[size_t(k)], (k >= 6 && k <= 36) ? k - 5 : 0);
        // The four years cover the leap year rules: 2024 divides by 4, 2000 by 400, 2023 by
        // neither, and 2100 by 100 but not by 400.
        QCOMPARE(Month_Length(2024, 2), 29);
        QCOMPARE(Month_Length(2000, 2), 29);
        QCOMPARE(Month_Length(2023, 2), 28);
        QCOMPARE(Month_Length(2100, 2), 28);
        // Slots count from 1, and slot n starts (n - 1) * 30 minutes after midnight: slot 20 at
        // 570 minutes, 09:30. The last one ends at 24:00, not 00:00.
        QCOMPARE(Slot_Range_Text(1), QStringLiteral("00:00-00:30"));
        QCOMPARE(Slot_Range_Text(20), QStringLiteral("09:30-10:00"));
        QCOMPARE(Slot_Range_Text(48), QStringLiteral("23:30-24:00"));
        // A caption may cover two letters, so a tab's index cannot be worked out from its letter.
        // Index 24 is the last of the 25 pages that go to disk.
        QCOMPARE(k_Cal_Tab_Captions[8], "I J");
        QCOMPARE(k_Cal_Tab_Captions[24], "General Text");
    }
};

TAVRO_TEST_MAIN(Tst_Cal_Data)
#include "tst_cal_data.moc"
