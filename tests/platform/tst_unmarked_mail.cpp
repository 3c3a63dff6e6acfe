// The list of marks not seen as its file holds it: which lines an import acts
// on, which it keeps as they are, which it drops and what it writes back, for
// the lines the program writes and for lines a hand or another version left
// there; and a message of an inbox numbered anew found by what it carries.

#include "test_env.h"

#include "platform/unmarked_mail.h"

namespace {

const QByteArray k_account = "ann@mail.example";

} // namespace

class tst_unmarked_mail : public QObject {
    Q_OBJECT

private slots:
    // Settled under UIDVALIDITY 77, the messages of `unread` unread.
    void settled_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QList<qulonglong>>("unread");
        QTest::addColumn<QList<qulonglong>>("to_mark");
        QTest::addColumn<int>("unknown");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<bool>("changed");
        const QByteArray mine = "ann@mail.example 77 5\nann@mail.example 77 6 id%20x\n";
        QTest::newRow("the account's lines, to be marked")
            << mine << QList<qulonglong>{5, 6} << QList<qulonglong>{5, 6} << 0 << mine << false;
        QTest::newRow("one read or gone, done with")
            << mine << QList<qulonglong>{6} << QList<qulonglong>{6} << 0
            << QByteArray("ann@mail.example 77 6 id%20x\n") << true;
        const QByteArray others = "Ann@mail.example 77 5\nann@MAIL.example 77 5\n"
                                  "bob@mail.example 76 5 id%20x\n";
        QTest::newRow("other accounts' lines, kept as they are")
            << others << QList<qulonglong>{5} << QList<qulonglong>{} << 0 << others << false;
        QTest::newRow("another UIDVALIDITY: waiting, or unknown")
            << QByteArray("ann@mail.example 76 5\nann@mail.example 76 6 id%20x\n")
            << QList<qulonglong>{5, 6} << QList<qulonglong>{} << 1
            << QByteArray("ann@mail.example 76 6 id%20x\n") << true;
        QTest::newRow("an empty line, dropped; blanks around a line, trimmed")
            << QByteArray("\n\t\n ann@mail.example 77 5\r\n") << QList<qulonglong>{5}
            << QList<qulonglong>{5} << 0 << QByteArray("ann@mail.example 77 5\n") << true;
        const QByteArray unreadable = "garbage\nann@mail.example 77\nann@mail.example 77 x5\n"
                                      "ann@mail.example  77 5\n"
                                      "ann@mail.example 77 18446744073709551616\n";
        QTest::newRow("what is no line, kept as it is")
            << unreadable + "ann@mail.example 77 6\n"
            << QList<qulonglong>{5, 6} << QList<qulonglong>{6} << 0
            << unreadable + "ann@mail.example 77 6\n"
            << false;
        // Read as their numbers, by the one-step reading of the account's
        // lines and by the whole one alike.
        QTest::newRow("UIDVALIDITYs and UIDs with leading zeros")
            << QByteArray("ann@mail.example 077 5\nann@mail.example 77 0006 id%20x\n"
                          "ann@mail.example 0077 7 id%20y\nann@mail.example 076 8\n"
                          "ann@mail.example 076 9\n")
            << QList<qulonglong>{5, 6, 7, 8, 9} << QList<qulonglong>{5, 6, 7} << 2
            << QByteArray("ann@mail.example 77 5\nann@mail.example 77 6 id%20x\n"
                          "ann@mail.example 77 7 id%20y\n")
            << true;
        QTest::newRow("a line twice, once")
            << QByteArray("ann@mail.example 77 5\nann@mail.example 77 5") << QList<qulonglong>{5}
            << QList<qulonglong>{5} << 0 << QByteArray("ann@mail.example 77 5\n") << true;
    }
    void settled()
    {
        QFETCH(QByteArray, file);
        QFETCH(QList<qulonglong>, unread);
        QFETCH(QList<qulonglong>, to_mark);
        QFETCH(int, unknown);
        QFETCH(QByteArray, written);
        QFETCH(bool, changed);
        Unmarked_Mail list(file, k_account);
        QCOMPARE(list.File(), file);
        QCOMPARE(list.Settle("77", [&](qulonglong uid) { return unread.contains(uid); }), to_mark);
        QCOMPARE(list.Unknown(), unknown);
        QCOMPARE(list.Changed(), changed);
        QCOMPARE(list.File(), written);
    }

    // Every reading of the list takes a line alike: the start's settling
    // (every record being saved in its file but the coins', whose file
    // cannot be read, and the photos', not in theirs) and then the import's
    // reading (every message unread, the inbox under UIDVALIDITY 77). A
    // byte-order mark and CR LF line ends are read as the lines they hold,
    // and a word after what the message carries is kept; a line no reading
    // understands is kept as it is by both, byte for byte, as is a line of a
    // record being saved that waits. What the import writes is read again
    // as it was written.
    void every_reading_takes_a_line_alike_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("at_start");
        QTest::addColumn<QList<qulonglong>>("to_mark");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<int>("unreadable"); // lines no reading understands
        const QByteArray stamp = "!saving " + Saving_Word("S", 1, 290, QByteArray(32, 'a')) + ' ';
        const QByteArray coin = "!saving " + Saving_Word("C", 1, 290, QByteArray(32, 'b')) + ' ';
        const QByteArray a = "ann@mail.example 77 ";
        QTest::newRow("a word more after what the message carries")
            << stamp + a + "5 id%20x more\n"
            << a + "5 id%20x more\n"
            << QList<qulonglong>{5} << a + "5 id%20x more\n"
            << 0;
        QTest::newRow("a byte-order mark before the first line")
            << "\xEF\xBB\xBF" + stamp + a + "5\n" + a + "6\n"
            << "\xEF\xBB\xBF" + a + "5\n" + a + "6\n"
            << QList<qulonglong>{5, 6} << a + "5\n" + a + "6\n"
            << 0;
        QTest::newRow("CR LF line ends")
            << stamp + a + "5\r\n" + coin + a + "6\r\nbob@mail.example 70 1\r\n"
            << a + "5\n" + coin + a + "6\r\nbob@mail.example 70 1\r\n"
            << QList<qulonglong>{5} << coin + a + "6\r\nbob@mail.example 70 1\r\n" + a + "5\n"
            << 0;
        QTest::newRow("a UIDVALIDITY or a UID that is no number")
            << "ann@mail.example ../../etc 5\n" + a + "x6\n" + a + "7\n"
            << "ann@mail.example ../../etc 5\n" + a + "x6\n" + a + "7\n"
            << QList<qulonglong>{7} << "ann@mail.example ../../etc 5\n" + a + "x6\n" + a + "7\n"
            << 2;
        const QByteArray odd = a.chopped(1) + "\n" + stamp.trimmed() + "\n!saving x " + a + "8\n" +
                               coin + "ann@mail.example  77 9\n!other " + a + "10\n" + a +
                               "18446744073709551616\n";
        QTest::newRow("lines cut short or of no form")
            << odd << odd << QList<qulonglong>{} << odd << 6;
        QTest::newRow("blank lines, dropped by the import") << " \n" + a + "5\n\n"
                                                            << " \n" + a + "5\n\n"
                                                            << QList<qulonglong>{5} << a + "5\n"
                                                            << 0;
        // Keys are percent-encoded, one "@" between login and server.
        const QByteArray bad_keys = stamp + QByteArray(1, '\0') + a + "5 id%20x\n" + stamp +
                                    "ann@mail.exa\xFFmple 77 6\nann%2x@mail.example 77 7\n" +
                                    "ann@mail@example 77 8\n" + a + "9\n";
        QTest::newRow("a key with a byte no key is written with")
            << bad_keys << bad_keys << QList<qulonglong>{9} << bad_keys << 4;
        QTest::newRow("numbers with leading zeros")
            << stamp + "ann@mail.example 077 5\n" + coin + "ann@mail.example 0077 06\n"
            << "ann@mail.example 077 5\n" + coin + "ann@mail.example 0077 06\n"
            << QList<qulonglong>{5} << coin + "ann@mail.example 0077 06\n" + a + "5\n"
            << 0;
        // Every reading skips a mark at the file's head: a line beginning
        // with a mark's bytes keeps them behind a mark written before it.
        const QByteArray marked = "\xEF\xBB\xBFgarbage\n";
        const QByteArray photo = "!saving " + Saving_Word("P", 1, 290, QByteArray(32, 'c')) + ' ';
        QTest::newRow("a line beginning with a mark's bytes, put first by the start")
            << photo + a + "5\n" + marked + a + "6\n"
            << "\xEF\xBB\xBF" + marked + a + "6\n"
            << QList<qulonglong>{6} << "\xEF\xBB\xBF" + marked + a + "6\n"
            << 1;
        QTest::newRow("a line beginning with a mark's bytes, put first by the import")
            << a + "5\n" + marked << a + "5\n" + marked << QList<qulonglong>{5}
            << "\xEF\xBB\xBF" + marked + a + "5\n"
            << 1;
    }
    void every_reading_takes_a_line_alike()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, at_start);
        QFETCH(QList<qulonglong>, to_mark);
        QFETCH(QByteArray, written);
        QFETCH(int, unreadable);
        using Found = Unmarked_Mail::Saving_Found;
        const auto in_files = [](const QList<QByteArray> &words) {
            QList<Found> found;
            for (const QByteArray &word : words)
                found << (word.startsWith("C:")   ? Found::Not_Known
                          : word.startsWith("P:") ? Found::Not_In_File
                                                  : Found::In_File);
            return found;
        };
        QCOMPARE(Unmarked_Mail::Settle_Savings(file, in_files), at_start);
        Unmarked_Mail list(at_start, k_account);
        QCOMPARE(list.Settle("77", [](qulonglong) { return true; }), to_mark);
        QCOMPARE(list.Unknown(), 0);
        QCOMPARE(list.Unreadable(), unreadable);
        QCOMPARE(list.File(), written);
        Unmarked_Mail again(written, k_account);
        QCOMPARE(again.Settle("77", [](qulonglong) { return true; }), to_mark);
        QCOMPARE(again.Unreadable(), unreadable);
        QCOMPARE(again.File(), written);
    }

    // A line no reading understands that still names the account, this
    // inbox's UIDVALIDITY and a Message-ID holds the message carrying it
    // (neither taken nor marked), whatever spoiled the line; the lines are
    // kept byte for byte.
    void a_line_that_cannot_be_read_holds_the_message_it_names()
    {
        const QByteArray saving = "!saving " + Saving_Word("S", 1, 290, QByteArray(32, 'a')) + ' ';
        const QByteArray nul(1, '\0');
        const QByteArray date = Carried_Word({}, QStringLiteral("Mon, 7 Dec 2026 10:00:00 +0000"),
                                             QStringLiteral("Bob <bob@example.org>"));
        const std::pair<QByteArray, bool> lines[] = {
            {"ann@mail.example 77 +2 id%20a", true},
            {saving + "ann@mail.example\t77 3 id%20b", true},
            {saving + nul + "ann@mail.example 77 4 id%20c", true},
            {saving + "ann@mail\xFF.example 77 5 id%20d", true},
            {"ann@mail.example 77 6" + nul + " id%20e", true},
            {"\xEF\xBB\xBF"
             "ann@mail.example 0077 +7 id%20f",
             true},
            {"bob@mail.example 77 +8 id%20g", false},   // another account's
            {"ann@mail.example 76 +9 id%20h", false},   // of another UIDVALIDITY
            {"ann@mail.example 77 +10 " + date, false}, // no Message-ID
        };
        QByteArray file = "ann@mail.example 77 1\n";
        for (const auto &[line, held] : lines)
            file += line + '\n';
        Unmarked_Mail list(file, k_account);
        QCOMPARE(list.Settle("77", [](qulonglong) { return true; }), QList<qulonglong>{1});
        QCOMPARE(list.Unreadable(), qsizetype(std::size(lines)));
        for (const auto &[line, held] : lines) {
            const QByteArray id = line.mid(line.lastIndexOf(' ') + 1);
            QVERIFY2(list.Waits_On(id) == held, line.constData());
        }
        QVERIFY(!list.Find("id%20a", 12));
        QCOMPARE(list.File(), file.mid(file.indexOf('\n') + 1) + "ann@mail.example 77 1\n");
    }

    // Each word of a line is read only as the program writes it. Settled
    // under UIDVALIDITY 77, every message unread, then every message to be
    // marked seen marked and every message looked at: a line that cannot be
    // read is never acted on as a line of a message, is kept byte for byte
    // by the start and the import alike (so the list is never removed while
    // it holds one), holds the messages it still names by their
    // Message-IDs (held: the letters of their "id%20" words) and is never
    // news of an inbox numbered anew.
    void words_read_only_as_written_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QList<qulonglong>>("to_mark");
        QTest::addColumn<int>("unreadable");
        QTest::addColumn<int>("unknown"); // lines of another UIDVALIDITY carrying nothing
        QTest::addColumn<QByteArray>("held");
        QTest::addColumn<QByteArray>("kept");
        const QByteArray stamp = "!saving " + Saving_Word("S", 1, 290, QByteArray(32, 'a')) + ' ';
        const QByteArray a = "ann@mail.example 77 ";
        const QByteArray cr_ends =
            stamp + a + "5 id%20a\r" + stamp + a + "6 id%20b\r" + a + "7 id%20c\r";
        QTest::newRow("line ends that are lone CRs")
            << cr_ends << QList<qulonglong>{} << 1 << 0 << QByteArray("abc") << cr_ends + '\n';
        // Two lines joined by one byte in place of their line end.
        for (const char joint : {'\r', '\0', ' '}) {
            const QByteArray joined = stamp + a + "5 id%20a" + joint + stamp + a + "6 id%20b\n" +
                                      a + "7 id%20c" + joint + a + "8 id%20d\n";
            QTest::addRow("two lines joined by byte %d", joint)
                << joined + a + "9\n"
                << QList<qulonglong>{9} << 2 << 0 << QByteArray("abcd") << joined;
        }
        // A letter encoded, in the server's name and in the login, and no
        // login: keys the program never writes.
        const QByteArray keys = "ann@mail.exampl%65 77 5 id%20a\n%61nn@mail.example 77 6 id%20b\n"
                                "@mail.example 77 7 id%20c\n";
        QTest::newRow("keys the program never writes")
            << keys + a + "8\n"
            << QList<qulonglong>{8} << 3 << 0 << QByteArray("ab") << keys;
        const QByteArray uids = a + "4294967296 id%20a\n" + a + "4294967296\n" + a + "0\n";
        QTest::newRow("UIDs past 32 bits, or 0")
            << uids + a + "4294967295\n"
            << QList<qulonglong>{4294967295} << 3 << 0 << QByteArray("a") << uids;
        const QByteArray validities = "ann@mail.example 4294967296 5\n"
                                      "ann@mail.example 4294967296 6 id%20a\n";
        QTest::newRow("UIDVALIDITYs past 32 bits")
            << validities + a + "7\n"
            << QList<qulonglong>{7} << 2 << 0 << QByteArray() << validities;
        // Read in one step as a line of another UIDVALIDITY like the one
        // before it: the one before carries nothing, truly.
        QTest::newRow("a UID past 32 bits after a line of another UIDVALIDITY")
            << "ann@mail.example 76 5\nann@mail.example 76 4294967296\n" + a + "8\n"
            << QList<qulonglong>{8} << 1 << 1 << QByteArray()
            << QByteArray("ann@mail.example 76 4294967296\n");
    }
    void words_read_only_as_written()
    {
        QFETCH(QByteArray, file);
        QFETCH(QList<qulonglong>, to_mark);
        QFETCH(int, unreadable);
        QFETCH(int, unknown);
        QFETCH(QByteArray, held);
        QFETCH(QByteArray, kept);
        // The start's settling, every record being saved in its file.
        QCOMPARE(Unmarked_Mail::Settle_Savings(file,
                                               [](const QList<QByteArray> &words) {
                                                   return QList<Unmarked_Mail::Saving_Found>(
                                                       words.size(),
                                                       Unmarked_Mail::Saving_Found::In_File);
                                               }),
                 file);
        Unmarked_Mail list(file, k_account);
        QCOMPARE(list.Settle("77", [](qulonglong) { return true; }), to_mark);
        QCOMPARE(list.Unknown(), unknown);
        QCOMPARE(list.Unreadable(), unreadable);
        for (char id = 'a'; id <= 'e'; ++id)
            QVERIFY2(list.Waits_On("id%20" + QByteArray(1, id)) == held.contains(id),
                     qPrintable(QStringLiteral("id%20%1").arg(QLatin1Char(id))));
        list.Marked(to_mark);
        list.All_Looked_At();
        QCOMPARE(list.File(), kept);
        // Written back, read again: the same lines, kept.
        Unmarked_Mail again(kept, k_account);
        QCOMPARE(again.Settle("77", [](qulonglong) { return true; }), QList<qulonglong>{});
        QCOMPARE(again.Unreadable(), unreadable);
        QCOMPARE(again.File(), kept);
    }

    // Saved under UIDVALIDITY 76 and not seen marked, two messages wait to be
    // found in the inbox numbered anew (77): the one found takes its new UID
    // until its mark is seen; the one not found is done with once every
    // message has been looked at.
    void found_by_what_the_message_carries()
    {
        const QByteArray x = Carried_Word(QStringLiteral("<x@mail.example>"), {}, {});
        const QByteArray y = Carried_Word({}, QStringLiteral("Mon, 7 Dec 2026 10:00:00 +0000"),
                                          QStringLiteral("Bob <bob@example.org>"));
        QVERIFY(!x.isEmpty() && !y.isEmpty() && x != y);
        QVERIFY(!x.contains(' ') && !y.contains(' ') && !y.contains('\n'));
        QCOMPARE(Carried_Word({}, QStringLiteral("Mon, 7 Dec 2026"), {}), QByteArray());
        QCOMPARE(Unmarked_Account_Key(QStringLiteral(" Ann "), QStringLiteral("Mail.Example ")),
                 QByteArray("Ann@mail.example"));
        // Whatever a login and a server's name hold, their key is one that
        // lines are read with.
        const QByteArray odd = Unmarked_Account_Key(QStringLiteral("Zo\u00eb O'Neil@home ~1%"),
                                                    QStringLiteral("Mail.Example:993"));
        Unmarked_Mail keyed(odd + " 77 5\n" + odd + " 77 6 " + x + '\n', odd);
        QCOMPARE(keyed.Settle("77", [](qulonglong) { return true; }), (QList<qulonglong>{5, 6}));
        QCOMPARE(keyed.Unreadable(), 0);

        Unmarked_Mail list("ann@mail.example 76 6 " + x + "\nann@mail.example 76 7 " + y + '\n',
                           k_account);
        QCOMPARE(list.Settle("77", [](qulonglong) { return true; }), QList<qulonglong>{});
        QVERIFY(list.Find(x, 12));
        QVERIFY(!list.Find(x, 13));
        QVERIFY(!list.Find(QByteArray(), 14));
        QVERIFY(list.Holds(12));
        list.Add(20, QByteArray());
        QCOMPARE(list.File(), "ann@mail.example 77 12 " + x + "\nann@mail.example 77 20\n" +
                                  "ann@mail.example 76 7 " + y + '\n');
        list.Marked({12});
        list.All_Looked_At();
        QCOMPARE(list.File(), QByteArray("ann@mail.example 77 20\n"));
        QCOMPARE(list.Unknown(), 0);

        // Two messages saved that carry the same date and sender are each
        // found once; a line written twice names one message.
        Unmarked_Mail twice("ann@mail.example 76 6 " + y + "\nann@mail.example 76 7 " + y +
                                "\nann@mail.example 76 6 " + y + '\n',
                            k_account);
        QCOMPARE(twice.Settle("77", [](qulonglong) { return true; }), QList<qulonglong>{});
        QVERIFY(twice.Find(y, 12));
        QVERIFY(twice.Find(y, 13));
        QVERIFY(!twice.Find(y, 14));
        twice.All_Looked_At();
        QCOMPARE(twice.File(),
                 "ann@mail.example 77 12 " + y + "\nann@mail.example 77 13 " + y + '\n');

        // Where more messages than one carry that date and sender, neither
        // line can tell its message: both are counted as carrying nothing.
        Unmarked_Mail same("ann@mail.example 76 6 " + y + "\nann@mail.example 76 7 " + y + '\n',
                           k_account);
        QCOMPARE(same.Settle("77", [](qulonglong) { return true; }), QList<qulonglong>{});
        QVERIFY(!same.Find(y, 12, 3));
        QVERIFY(!same.Find(y, 13, 3));
        QCOMPARE(same.Unknown(), 2);
        same.All_Looked_At();
        QCOMPARE(same.File(), QByteArray());
        // A Message-ID tells its message however many carry it.
        Unmarked_Mail by_id("ann@mail.example 76 6 " + x + '\n', k_account);
        by_id.Settle("77", [](qulonglong) { return true; });
        QVERIFY(by_id.Find(x, 12, 2));
    }

    // A message whose record is being saved is noted so, with what tells its
    // record, until the save has ended; the next import finds such lines of
    // any account and keeps each as a plain line where its record reached
    // its file, and drops it where not.
    void records_being_saved()
    {
        const QByteArray digest(32, '\x5a');
        const QByteArray word = Saving_Word("MY", 3, 290, digest);
        QByteArray kind;
        int alike = 0;
        qsizetype size = 0;
        QByteArray read;
        QVERIFY(Read_Saving_Word(word, &kind, &alike, &size, &read));
        QCOMPARE(kind, QByteArray("MY"));
        QCOMPARE(alike, 3);
        QCOMPARE(size, 290);
        QCOMPARE(read, digest);
        for (const QByteArray &bad :
             {QByteArray("S:1:290"), QByteArray("S:0:290:") + digest.toHex(),
              QByteArray("S:1:290:abc"), QByteArray(":1:290:") + digest.toHex(),
              // Written otherwise than a word is written.
              QByteArray("S:+1:290:") + digest.toHex(),
              QByteArray("S:1:290:") + digest.toHex().toUpper(),
              QByteArray("%53:1:290:") + digest.toHex()})
            QVERIFY2(!Read_Saving_Word(bad, &kind, &alike, &size, &read), bad.constData());

        Unmarked_Mail list("ann@mail.example 77 5\n", k_account);
        list.Settle("77", [](qulonglong) { return true; });
        list.Add(8, "id%20x", word);
        list.Add(9, QByteArray(), word);
        QCOMPARE(list.File(), "ann@mail.example 77 5\n!saving " + word +
                                  " ann@mail.example 77 8 id%20x\n!saving " + word +
                                  " ann@mail.example 77 9\n");
        const QByteArray while_saving = list.File();
        list.Saving_Ended({8}, {9});
        QCOMPARE(list.File(), QByteArray("ann@mail.example 77 5\nann@mail.example 77 8 id%20x\n"));

        // Settled: the first saved, the second not; another account's line
        // too; one whose file cannot be read stays as it is, and so do a
        // line without its word and one whose word is no word (no reading
        // understands them).
        using Found = Unmarked_Mail::Saving_Found;
        const QByteArray waits = "!saving " + word + " bob@mail.example 70 3\n";
        const QByteArray file = "bob@mail.example 70 1\n" + while_saving + "!saving " + word +
                                " bob@mail.example 70 2\n" + waits + "!saving \n!saving x\n";
        QList<QByteArray> asked;
        const QByteArray settled =
            Unmarked_Mail::Settle_Savings(file, [&](const QList<QByteArray> &words) {
                asked = words;
                return QList<Found>{Found::In_File,   Found::Not_In_File, Found::In_File,
                                    Found::Not_Known, Found::Not_In_File, Found::Not_In_File};
            });
        QCOMPARE(asked, (QList<QByteArray>{word, word, word, word}));
        QCOMPARE(settled, "bob@mail.example 70 1\nann@mail.example 77 5\n"
                          "ann@mail.example 77 8 id%20x\nbob@mail.example 70 2\n" +
                              waits + "!saving \n!saving x\n");
        // A list without such lines is not looked through.
        const QByteArray plain = "ann@mail.example 77 5\n";
        QCOMPARE(Unmarked_Mail::Settle_Savings(plain,
                                               [](const QList<QByteArray> &) {
                                                   return QList<Unmarked_Mail::Saving_Found>{};
                                               }),
                 plain);
    }

    // Lines of records being saved that the settling left waiting (their
    // files could not be read) are kept as they are through an import's
    // own reading of the list, whatever it does, and their messages are
    // neither taken nor marked: named by UID under this UIDVALIDITY, or by
    // what they carry under another.
    void waiting_lines_of_records_being_saved()
    {
        const QByteArray word = Saving_Word("S", 1, 290, QByteArray(32, '\x5a'));
        const QByteArray x = Carried_Word(QStringLiteral("<x@mail.example>"), {}, {});
        const QByteArray waiting[] = {
            "!saving " + word + " ann@mail.example 77 5",
            "!saving " + word + " ann@mail.example 77 6 " + x,
            "!saving " + word + " ann@mail.example 76 7 " + x,
            "!saving " + word + " bob@mail.example 77 8",
            "!saving " + word + " no line of the list",
        };
        QByteArray file = "ann@mail.example 77 4\n";
        for (const QByteArray &line : waiting)
            file += line + '\n';
        Unmarked_Mail list(file, k_account);
        QCOMPARE(list.Settle("77", [](qulonglong) { return true; }), QList<qulonglong>{4});
        for (const qulonglong uid : {4, 5, 6})
            QVERIFY2(list.Holds(uid), qPrintable(QString::number(uid)));
        QVERIFY(!list.Holds(7) && !list.Holds(8));
        QVERIFY(list.Waits_On(x));
        QVERIFY(!list.Find(x, 12)); // not found as saved: not to be marked
        QVERIFY(!list.Waits_On(QByteArray()));
        // An import that saves, marks and looks at every message meanwhile.
        list.Add(9, QByteArray(), word);
        list.Saving_Ended({9}, {});
        list.Marked({4, 5, 6, 9});
        list.All_Looked_At();
        const QByteArray written = list.File();
        for (const QByteArray &line : waiting)
            QVERIFY2(written.contains(line + '\n'), line.constData());
        QCOMPARE(written.count('\n'), qsizetype(std::size(waiting)));
        // Written back, read again: the same lines, still waiting.
        Unmarked_Mail again(written, k_account);
        QCOMPARE(again.Settle("77", [](qulonglong) { return true; }), QList<qulonglong>{});
        QCOMPARE(again.File(), written);
        QVERIFY(again.Holds(5) && again.Waits_On(x));
    }
};

TAVRO_TEST_MAIN(tst_unmarked_mail)
#include "tst_unmarked_mail.moc"
