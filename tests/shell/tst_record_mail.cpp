#include "test_env.h"

#include "../collections/fake_collection_form.h"
#include "child_process.h"
#include "hang_watch.h"
#include "mail_fixture.h"
#include "test_files.h"
#include "modal_driver.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "platform/rich_text_box.h"
#include "details/editor.h"
#include "dressing/dialog.h"
#include "dressing/messages.h"
#include "platform/files.h"
#include "platform/mail.h"
#include "platform/settings.h"
#include "platform/unmarked_mail.h"
#include "printtools/grid.h"
#include "shell/mail_forms.h"
#include "shell/record_mail.h"
#include "store/contact_rec.h"
#include "store/item_rec.h"
#include "store/record_io.h"
#include "store/record_mail.h"
#include "store/state/details_state.h"
#include "store/state/handovers.h"
#include "store/state/mail_state.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "store/damaged_files.h"
#include "store/track_rec.h"
#include "store/state/stand_ins.h"
#include "wiring.h"

#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QClipboard>
#include <QDir>
#include <QPlainTextEdit>
#include <QDirIterator>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QLineEdit>
#include <QListWidget>
#include <memory>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

// The address of the first contact that write_contacts() makes, so a pick of "0" leads here. The
// send window's address box and the contact table are compared with it.
const QString k_friend = QStringLiteral("friend@example.org");

// A track belongs to a disc by the disc's name alone, so the name must match the title of the disc
// record. The number also sets the length, which makes tracks differ in more than one field:
// number 2 gives a length of 120.
Track_Rec track(const QString &disc, const QString &title, int no)
{
    Track_Rec t;
    t.Disc_Name = disc;
    t.Track_Title = title;
    t.Track_No = qint16(no);
    t.Track_Length = 60 * no;
    return t;
}

// The tracks go one after the other into a single buffer that replaces the whole file. The helper
// returns void because a failing QVERIFY leaves by a plain return.
void write_tracks(const QList<Track_Rec> &tracks)
{
    Record_Writer out;
    for (const Track_Rec &t : tracks)
        Write_Track(out, t);
    QVERIFY(Write_File_Safely(Tracks_Path(), out.bytes()));
}

// Reads the track file back through the parser that also judges tracks received by mail. A missing
// file gives an empty list, and the parser's verdict is not passed on, so a caller has to compare
// the whole list and not just its size.
QList<Track_Rec> read_tracks()
{
    QByteArray bytes;
    QList<Track_Rec> tracks;
    if (Read_Whole_File(Tracks_Path(), &bytes))
        Parse_Received_Tracks(bytes, &tracks);
    return tracks;
}

// True only when the bytes hold one record and nothing after it: the reader must accept the record
// and also stand at the end. Bytes left over therefore count as a failure, even if the record
// itself is good.
bool Read_Item_Bytes(const QByteArray &bytes, Item_Rec *rec)
{
    Record_Reader in(bytes);
    return Read_Item(in, rec) && in.at_end();
}

// Imports into form, "Import newly received Records Only?" answered (1 Yes,
// 3 No): what the message boxes said, from that question on.
QStringList import_mails(Collection_Form &form, const QString &answer = QStringLiteral("1"))
{
    // The reset comes first so that texts from earlier steps do not shift the positions. Index 0
    // of the result is then the question and index 1 the first outcome. Callers often use
    // value(1), which gives an empty string when no second box came, so the comparison fails
    // instead of reading past the end.
    Msg_Script::Reset();
    Msg_Script::Queue({answer});
    Mail_Import(form);
    return Asked_Texts();
}

// A mail account signed on to, whose servers are never reached.
void use_unreachable_account()
{
    settings::setValue(QStringLiteral("Mail"), QStringLiteral("Name"), QStringLiteral("Ann"));
    settings::setValue(QStringLiteral("Mail"), QStringLiteral("Address"),
                       QStringLiteral("ann@example.org"));
    settings::setValue(QStringLiteral("Mail"), QStringLiteral("SMTP_Host"),
                       QStringLiteral("127.0.0.1"));
    // Stands for a sign-on already done in this run, so no log-on window comes up. The tests that
    // use this account cancel before anything is handed to the server.
    G_Mail_Logged_On = true;
}

// The files the send window lists to go with the mail.
QStringList attachment_names(Mail_Send_Form &w)
{
    QStringList names;
    for (int i = 0; i < w.Attachment_List()->count(); ++i)
        names << w.Attachment_List()->item(i)->text();
    return names;
}

// The temporary files a send may leave in a data folder.
QStringList temp_files(const QString &folder)
{
    // The first pattern finds the record and track files, the second the picture pages, such as
    // "Q.jpg" and " 1.jpg". QDir lists by name unless told otherwise, and a digit sorts before an
    // underscore, so "temp2_" comes before "temp_"; callers that compare whole lists rely on that
    // order.
    return QDir(folder).entryList({QStringLiteral("temp*"), QStringLiteral("*.jpg")}, QDir::Files);
}

} // namespace

// QObject has to be the first base, because moc requires it when a class inherits from several.
// The fixture supplies the servers and the installations, which outlive a single test. A test that
// checks the inbox must therefore empty it first, and a test that needs a second data folder
// switches to it by name.
class tst_record_mail : public QObject, public Mail_Fixture {
    Q_OBJECT

    QStringList picks_; // the picker's answers, in turn
    // Counts how often the contact picker came up. It tells a "No" that leads to a second choice
    // from an answer that ends the mailing, which the texts alone would not show.
    int picker_shown_ = 0;

    // Where mail_stored_cut_short cuts a record mail.
    enum class Cut {
        // The cut falls after the subject line, so the message can still be recognised by its
        // subject and named in the closing message.
        In_Header,
        In_Note,
        In_Record,
        After_Record,
        In_First_Picture,
        In_Second_Picture,
        Before_Closing,
        One_Byte_Short,
        // In this case and the next, the bytes go missing in the middle. The closing boundary is
        // still there, so the end of the message looks right and only the picture part itself can
        // show the loss.
        First_Picture_Rest_Kept,
        // The picture ends after a full line of base64, which is valid in itself. The size stated
        // in the part's header is what contradicts the contents.
        Sized_Picture_Rest_Kept,
    };

    void write_contacts()
    {
        // The row is what the tests pick by, so each contact has a part to play. Row 0 can be
        // mailed and has blanks round its surname, which the shown name must lose. Row 1 has an
        // address of blanks only, which must count as none. Row 2 has the address that the test
        // server turns down.
        QList<Contact_Rec> contacts(3);
        contacts[0].Contact_Id = QStringLiteral("7");
        contacts[0].Surname = QStringLiteral(" Smith ");
        contacts[0].First_Name = QStringLiteral("John");
        contacts[0].Organisation = QStringLiteral("Coin Club");
        contacts[0].Email = k_friend;
        contacts[1].Contact_Id = QStringLiteral("9");
        contacts[1].Surname = QStringLiteral("Nomail");
        contacts[1].Email = QStringLiteral("   ");
        contacts[2].Contact_Id = QStringLiteral("12");
        contacts[2].Surname = QStringLiteral("Gone");
        contacts[2].Email = QStringLiteral("refuse@example.org");
        Record_Writer out;
        for (const Contact_Rec &c : contacts)
            Write_Contact(out, c);
        QVERIFY(Write_File_Safely(Contacts_Path(), out.bytes()));
    }

    // The one message the servers hold that was last delivered.
    Received_Mail last_delivered()
    {
        // Stays a default mail when the servers hold no message, so a test whose send failed
        // without a word fails on its first comparison of the subject.
        Received_Mail mail;
        QStringList files = servers_->Message_Files();
        // Maildir file names carry no order a test could lean on, so the files are put in the
        // order they were written and the last one is read.
        std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
            return QFileInfo(a).lastModified() < QFileInfo(b).lastModified();
        });
        if (!files.isEmpty())
            Parse_Mail(Read_File(files.last()), &mail);
        return mail;
    }

    // The subjects of the messages still unread, sorted.
    QStringList unread_subjects()
    {
        QStringList out;
        for (const QString &path : servers_->Message_Files()) {
            const QFileInfo file(path);
            // In a Maildir, a message that a client has seen lies in "cur" with its flags after
            // ":2,", where S means seen. A name ending in ":2,S" or ":2,FS" is therefore skipped,
            // while one ending in ":2," is still unread. A message in "new" has no flags yet and
            // always counts as unread.
            if (file.dir().dirName() == QLatin1String("cur") &&
                file.fileName().section(QStringLiteral(":2,"), 1).contains(QLatin1Char('S')))
                continue;
            Received_Mail mail;
            Parse_Mail(Read_File(path), &mail);
            out << mail.subject;
        }
        out.sort();
        return out;
    }

    // The video collection open on one music disc, with its one track.
    void open_music_disc()
    {
        // A record of media type 2 is a music disc, and its tracks are found by its title. The
        // track written here carries the same name, so mailing the disc takes a second file along.
        Item_Rec music = Titled_Record(QStringLiteral("Blue Disc"));
        music.Media_Type() = 2;
        open_collection(QStringLiteral("V"), {music});
        write_tracks({track(QStringLiteral("Blue Disc"), QStringLiteral("One"), 1)});
    }

    // Sends the record on show of fake form with answers queued and the send
    // window answered by act.
    void send(Fake_Collection_Form &form, const QStringList &answers,
              std::function<void(Mail_Send_Form &)> act)
    {
        // The handler is registered before Mail_Record(), which does not return until its modal
        // windows are closed. A null act means that the send window is not expected, as when the
        // mailing is cancelled at an earlier question.
        Modal_Driver driver;
        if (act)
            driver.Next<Mail_Send_Form>(act);
        Msg_Script::Queue(answers);
        Mail_Record(form);
    }

private slots:
    void init()
    {
        // A silent server's rows, which wait out its stall limit, run as a part
        // of their own beside the rest, and the rest as two parts: the
        // sending and the first imports, then the sign-on, the later imports
        // and the wish list.
        static const QSet<QByteArray> second = {
            "log_on_window_at_first_sign_on",
            "import_leaves_out_what_it_cannot_take",
            "picture_that_cannot_be_saved_keeps_its_record_out",
            "failed_save_leaves_exactly_that_message_unread",
            "unsaved_work_is_written_first_or_nothing_happens",
            "wish_list_goes_as_one_picture",
            "editor_mails_its_wish_list",
            "wish_list_choices",
            "wish_list_picture_gone_before_the_closing_message",
            "failed_sign_on_or_fetch_is_an_error",
            "sign_on_prompt_asks_for_what_is_missing",
        };
        // QTest calls init() before each row of a table, so the part is decided for every row and
        // each row gets fresh state. A new test runs in the part "mail" unless its name is added
        // to the list above. A test renamed without changing the list moves to that part as well.
        const QByteArray function = QTest::currentTestFunction();
        if (!Test_Part(function == "silent_server" ? "stalls"
                       : second.contains(function) ? "mail 2"
                                                   : "mail"))
            QSKIP("run by another part");
        // The globals are reset before anything else is set up. The picker and the paths put in
        // place below would otherwise be lost again.
        Reset_Globals();
        Msg_Script::Reset();
        picks_.clear();
        picker_shown_ = 0;
        // Stands in for the contact picker: each call takes the next prepared row and leaves it in
        // G_Answer, where the real picker leaves its own. Once the list is used up it answers
        // "-1", the same as leaving the picker without a choice, so a test that picks too often
        // ends with the aborting text and does not hang.
        G_Handovers.record_picker = [this](QWidget *) {
            ++picker_shown_;
            G_Answer = picks_.isEmpty() ? QStringLiteral("-1") : picks_.takeFirst();
        };
        // The installation is chosen before the contacts are written, since they go to the
        // contacts path then in force. The tests that import switch to another installation later
        // and so have their own data and picture folders.
        use_installation(QStringLiteral("sender"));
        write_contacts();
        forget_mail_account();
    }

    // The servers are kept from test to test and are given up here, after the last one, not in a
    // cleanup after each test.
    void cleanupTestCase() { servers_.reset(); }

    // Checks the rules that decide whether a message is a record mail and whether its contents can
    // be taken, without any server. The later import tests build on these rules: the subject must
    // match a kind exactly, and the attached bytes must be one live record with plain picture
    // names.
    void kind_table_and_strict_reading()
    {
        const auto kind_of = [](const char *subject) {
            const Mail_Kind *k = Mail_Kind_Of_Subject(QString::fromUtf8(subject));
            return k ? QString::fromLatin1(k->code) : QString();
        };
        // The sender's name may be missing, but the rest of the subject must match in upper and
        // lower case. "coin record" is therefore no record mail, and neither is a quotation, which
        // uses the same opening words.
        QCOMPARE(kind_of(" is sending you a Coin Record"), QStringLiteral("C"));
        QCOMPARE(kind_of("Ann is sending you a Carnival Glass Record"), QStringLiteral("K"));
        QCOMPARE(kind_of("Ann is sending you a My_Vantrel Record"), QStringLiteral("MY"));
        QCOMPARE(kind_of("Ann is sending you a coin record"), QString());
        QCOMPARE(kind_of("Ann is sending you a quotation"), QString());
        QCOMPARE(Record_Mail_Subject(QStringLiteral("Ann"), *Mail_Kind_Of_Code("A")),
                 QStringLiteral("Ann is sending you an Antiques Record"));
        // The page name starts with a blank. It is part of the file name, so code that looks for
        // the pages must not trim it.
        QCOMPARE(Quote_Page_Name(12), QStringLiteral(" 12.jpg"));
        // The part after the separator is the time as a fraction of a day, to two places. 13:40:48
        // is 49,248 seconds, and 49,248 divided by 86,400 is 0.57. The separator is handed in
        // because it follows the user's locale.
        QCOMPARE(Mail_Time_Stamp(QDateTime(QDate(2024, 5, 1), QTime(13, 40, 48)), QLatin1Char(',')),
                 QStringLiteral("45413,57"));

        const Mail_Kind &coin = *Mail_Kind_Of_Code(QStringLiteral("C"));
        Item_Rec good = Titled_Record(QStringLiteral("Dollar"));
        good.Main_Pic() = QStringLiteral("front.jpg");
        const QByteArray bytes = Item_To_Bytes(good);
        // Each of the three spoiled records differs from the good one in a single field. A case
        // that is refused is therefore refused for that field and not for something else in the
        // record.
        Item_Rec dead = good;
        dead.Live() = 0;
        Item_Rec climbing = good;
        climbing.Back_Pic() = QStringLiteral("../x.jpg");
        Item_Rec nested = good;
        nested.Main_Pic() = QStringLiteral("sub/x.jpg");
        // The parser has to take exactly one record. Three bytes missing, one byte too many or a
        // second whole record each make it refuse, since such an attachment is not what the
        // program sends. A picture name with any folder in it is refused too, because the name
        // later decides where the picture is written.
        const struct {
            const char *what;
            QByteArray bytes;
            bool ok;
        } cases[] = {
            {"one live record", bytes, true},
            {"cut short", bytes.chopped(3), false},
            {"bytes left over", bytes + "x", false},
            {"two records", bytes + bytes, false},
            {"not live", Item_To_Bytes(dead), false},
            {"picture above the folder", Item_To_Bytes(climbing), false},
            {"picture in a sub-folder", Item_To_Bytes(nested), false},
        };
        for (const auto &c : cases) {
            Item_Rec got;
            QVERIFY2(Parse_Received_Record(c.bytes, coin, &got) == c.ok, c.what);
            if (c.ok)
                QCOMPARE(got, good);
        }
        QList<Track_Rec> tracks;
        Record_Writer out;
        Write_Track(out, track(QStringLiteral("D"), QStringLiteral("T"), 1));
        QVERIFY(Parse_Received_Tracks(out.bytes(), &tracks) && tracks.size() == 1);
        // One byte missing at the end is enough to refuse the whole list. An empty attachment, on
        // the other hand, is a valid list of no tracks, so "no tracks" and "unreadable tracks"
        // stay apart.
        QVERIFY(!Parse_Received_Tracks(out.bytes().chopped(1), &tracks));
        QVERIFY(Parse_Received_Tracks(QByteArray(), &tracks) && tracks.isEmpty());
    }

    // What an import cut short left in the list of marks not seen, settled
    // from the files alone: a line of a record being saved stays, a plain
    // line (its message is marked, never taken again), where its kind's
    // file holds as many records byte for byte like it as the line counts;
    // it goes (its message is taken again) where the file holds fewer or is
    // missing. A line that names no kind, or whose word tells no record,
    // tells nothing: it stays as it is. Other lines stay as they are.
    void settling_of_records_being_saved_from_the_files()
    {
        const Item_Rec a = Titled_Record(QStringLiteral("Twice"));
        const Item_Rec b = Titled_Record(QStringLiteral("Once"));
        const Item_Rec c = Titled_Record(QStringLiteral("Never saved"));
        Write_Records(G_Data_Dir + QStringLiteral("Stamps.zel"), {a, b, a});
        // Builds the word that the import notes before it saves a record: the kind, the
        // how-manieth equal record this is, and the size and SHA-256 of the record's bytes. From
        // these a later run can tell whether the save took place without having kept the record
        // itself.
        const auto saving = [](const char *code, int alike, const Item_Rec &r) {
            const QByteArray bytes = Item_To_Bytes(r);
            return Saving_Word(code, alike, bytes.size(),
                               QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
        };
        // What should become of a line: Plain means the record is in its file and the message only
        // needs its mark, Gone means the message is to be taken again, and Kept means the files
        // say nothing about it.
        enum class Then { Plain, Gone, Kept };
        const struct {
            const char *what;
            QByteArray word;
            Then then;
        } lines[] = {
            {"its record in its file", saving("S", 1, b), Then::Plain},
            {"the second of two alike, both there", saving("S", 2, a), Then::Plain},
            {"the first of two alike", saving("S", 1, a), Then::Plain},
            {"the third of three alike, two there", saving("S", 3, a), Then::Gone},
            {"the second of two alike, one there", saving("S", 2, b), Then::Gone},
            {"its record not in its file", saving("S", 1, c), Then::Gone},
            {"its kind's file missing", saving("C", 1, b), Then::Gone},
            {"no kind's code", saving("Q", 1, b), Then::Kept},
            {"no such word", "S:1:x:y", Then::Kept},
        };
        // The number at the end of each line differs, so each case can be found again in the
        // settled list. The file made above holds "Twice" two times and "Once" one time. A line
        // that counts three of "Twice" must go, while the lines that count one or two of them
        // become plain.
        const QByteArray key = "ann@mail.example.org 77 ";
        QByteArray list = "other@mail.example.org 5 9\n";
        QByteArray kept = list;
        // Both lists are built in the same pass: the one to be settled, and the one expected after
        // it. A line that is to go is simply not added to the second, so the final comparison also
        // checks that the order of the others is unchanged.
        for (qsizetype i = 0; i < std::size(lines); ++i) {
            const QByteArray plain = key + QByteArray::number(i + 1) + '\n';
            const QByteArray line = "!saving " + lines[i].word + ' ' + plain;
            list += line;
            if (lines[i].then != Then::Gone)
                kept += lines[i].then == Then::Plain ? plain : line;
        }
        const QString file = G_Data_Dir + QStringLiteral("Unmarked_Mail.txt");
        Write_Bytes(file, list);
        Settle_Record_Mail_Savings();
        const QByteArray settled = Read_File(file);
        for (qsizetype i = 0; i < std::size(lines); ++i) {
            // Looks for the line with a line break right in front of its key. A line still marked
            // as being saved has a blank there, so it does not match. The foreign line at the top
            // of the list makes sure that even the first case has a line break before it.
            const bool plain = settled.contains('\n' + key + QByteArray::number(i + 1) + '\n');
            QVERIFY2(plain == (lines[i].then == Then::Plain),
                     qPrintable(QStringLiteral("%1: %2").arg(
                         QLatin1String(lines[i].what),
                         plain ? QStringLiteral("its message would be marked "
                                                "read, its record not in the file")
                               : QStringLiteral("its message would be taken "
                                                "again, or never marked"))));
        }
        QCOMPARE(settled, kept);
        // Nothing is left to settle: the list stays as it is.
        Settle_Record_Mail_Savings();
        QCOMPARE(Read_File(file), kept);

        // A kind's file that is there but cannot be read tells nothing: its
        // line waits as it is (were it taken for a record not there, the
        // record would come twice once the file can be read again).
        const QString coins = G_Data_Dir + QStringLiteral("Coins.zel");
        // The same kind had no file in the table above, where its line went. Now the file exists
        // and holds the record, so the outcome depends only on whether it can be read.
        Write_Records(coins, {b});
        const QByteArray waiting = "!saving " + saving("C", 1, b) + ' ' + key + "99\n";
        Write_Bytes(file, kept + waiting);
        // Only the right to write is left, so the file exists but cannot be opened for reading. On
        // POSIX, a process running as root is not held back by these bits, so a direct call could
        // still read the file there.
        QVERIFY(QFile::setPermissions(coins, QFileDevice::WriteOwner));
        const Child_Answer unread = Run_In_Child_Without_Override([] {
            Settle_Record_Mail_Savings();
            return QStringLiteral("settled");
        });
        // The rights are given back before the results are checked. A failed check leaves the test
        // at once, and the file would otherwise stay unreadable.
        QFile::setPermissions(coins, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY2(unread.ran, qPrintable(unread.text));
        QCOMPARE(unread.text, QStringLiteral("settled"));
        QVERIFY2(Read_File(file) == kept + waiting,
                 "its kind's file unreadable: the line was settled as if the file told");
        // With the file readable again the waiting line is settled like any other: the record is
        // found once, so the line turns into a plain one.
        Settle_Record_Mail_Savings();
        QCOMPARE(Read_File(file), kept + key + "99\n");
        // The installation's next imports start without a list.
        QVERIFY(QFile::remove(file));
    }

    void contact_table_lists_the_file_in_order()
    {
        // G_Rows and G_Sel_Last hold the last index, not the count, so three contacts give 2. The
        // first name shown is "Smith John": surname and first name joined, with the blanks round "
        // Smith " gone.
        Fill_Contact_Table(Read_Contacts_File());
        QCOMPARE(G_Rows, 2.0);
        QCOMPARE(G_Sel_Last, 2);
        QCOMPARE(G_Table(0, 1), QStringLiteral("Smith John"));
        QCOMPARE(G_Table(0, 2), QStringLiteral("Coin Club"));
        QCOMPARE(G_Table(0, 3), k_friend);
        QCOMPARE(G_Table(1, 1), QStringLiteral("Nomail"));
        // Column 6 holds the contact's zero-based row in the file. The row matters because the
        // mailing finds its contact by the position in the file, not by the text shown.
        QCOMPARE(G_Table(2, 6), QStringLiteral("2"));
        QCOMPARE(G_Col_Head[3], QStringLiteral("E-Mail"));
        QCOMPARE(G_Col_X[2], 3500.0);
    }

    // The book's contact for a row of the file: the same content wherever
    // the book sorted it, the n-th copy for the n-th; by id, in order, when
    // the book's copy was edited since; none when the book lacks it.
    void book_index_of_a_file_contact_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("index");
        // The rows count through the file list of the test below, the indexes through its book.
        // Row 0 of the file is "Zed", which the book keeps at index 2. The identical pair at rows
        // 2 and 3 must give the two different copies at 1 and 3, not the first one twice.
        QTest::newRow("same id, sorted elsewhere") << 0 << 2;
        QTest::newRow("same id, second row") << 1 << 0;
        QTest::newRow("identical twice, first copy") << 2 << 1;
        QTest::newRow("identical twice, second copy") << 3 << 3;
        QTest::newRow("edited since, found by its id") << 4 << 4;
        QTest::newRow("not in the book") << 5 << -1;
        QTest::newRow("past the file") << 6 << -1;
    }
    void book_index_of_a_file_contact()
    {
        // An id alone does not identify a contact here: four of the file's contacts share the id
        // 1. Equal content is therefore tried first, and the id serves only for a contact whose
        // content has changed.
        QFETCH(int, row);
        QFETCH(int, index);
        const auto person = [](const char *id, const char *surname) {
            Contact_Rec c;
            c.Contact_Id = QLatin1String(id);
            c.Surname = QLatin1String(surname);
            return c;
        };
        const QList<Contact_Rec> file = {person("1", "Zed"),  person("1", "Abel"),
                                         person("1", "Twin"), person("1", "Twin"),
                                         person("5", "Old"),  person("", "Unkept")};
        // The same id as the file's fifth contact but with an address added, so no contact in the
        // book equals that row any more. The match has to come from the id, and id 5 leads to
        // index 4.
        Contact_Rec edited = person("5", "Old");
        edited.Email = QStringLiteral("typed@example.org");
        const QList<Contact_Rec> book = {person("1", "Abel"), person("1", "Twin"),
                                         person("1", "Zed"), person("1", "Twin"), edited};
        // The last argument is the index of the last contact in the book, not the number of
        // contacts: 4 for the five made above.
        QCOMPARE(Book_Index_Of_File_Contact(file, row, book, int(book.size()) - 1), index);
    }

    // The answers before anything is sent; none of these needs a server.
    void answers_before_sending()
    {
        // Goes through the ways a mailing can end before a mail account is needed. The parts share
        // one form, while the rest of the state is set up again by calling init() between them.
        Fake_Collection_Form form;
        open_collection(QStringLiteral("C"), {Titled_Record(QStringLiteral("Dollar"))});
        const QString aborting =
            QStringLiteral("Aborting : Please select a receipient before trying again");

        // No contacts file, and the real picker left with Esc.
        QFile::remove(Contacts_Path());
        G_Handovers.record_picker = Show_Grid;
        {
            Modal_Driver driver;
            driver.Next<Grid>([](Grid &g) { QTest::keyClick(&g, Qt::Key_Escape); });
            Msg_Script::Queue({});
            Mail_Record(form);
            QCOMPARE(driver.Acted(), 1);
        }
        QCOMPARE(Asked_Texts(), QStringList{aborting});
        // The form is asked to save before the contact is chosen, so this call is recorded even
        // though the mailing is aborted afterwards.
        QCOMPARE(form.calls, QStringList{QStringLiteral("Save 0")});

        // A contact without an address opens the contacts book on it.
        init();
        open_collection(QStringLiteral("C"), {Titled_Record(QStringLiteral("Dollar"))});
        QString book_on;
        // Takes the place of the contacts book and notes the contact and the row it would open on.
        // The row is kept in the text as well, because a book opened on the right name but the
        // wrong row would edit another contact.
        G_Handovers.contacts_mail = [&book_on](QWidget *, const QList<Contact_Rec> &file, int row) {
            book_on = file.value(row).Surname + " " + QString::number(row);
        };
        picks_ = {QStringLiteral("1")};
        Msg_Script::Queue({});
        Mail_Record(form);
        QCOMPARE(Asked_Texts(),
                 QStringList{QStringLiteral("Please enter E-Mail address\r\nbefore trying again")});
        QCOMPARE(book_on, QStringLiteral("Nomail 1"));

        // "No" picks again; Cancel then ends with nothing written.
        init();
        open_collection(QStringLiteral("C"), {Titled_Record(QStringLiteral("Dollar"))});
        // Two picks are needed for two rounds: the answer "3" sends the user back to the picker,
        // and the "2" in the second round ends the mailing. The same question is asked both times,
        // which gives two texts and two showings of the picker.
        picks_ = {QStringLiteral("0"), QStringLiteral("0")};
        Msg_Script::Queue({QStringLiteral("3"), QStringLiteral("2")});
        Mail_Record(form);
        QCOMPARE(picker_shown_, 2);
        const QStringList asked = Asked_Texts();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0],
                 QStringLiteral("Mailing Current Record to :\r\nSmith John at Coin Club\r\n"
                                "Please press < send > when your e-mail program opens"));
        // The mail's files are made later, after the questions, so leaving at this point must not
        // have written any.
        QVERIFY(temp_files(G_Data_Dir).isEmpty());
    }

    void cancelling_leaves_no_temporary_file()
    {
        // The account is there so that the mailing gets past the sign-on and reaches the steps
        // where it makes its files.
        use_unreachable_account();
        Fake_Collection_Form form;
        open_music_disc();

        // Cancel at the connection question.
        picks_ = {QStringLiteral("0")};
        // The three answers confirm the contact, choose whether the amounts go along, and cancel
        // at the connection question. No handler is given for the send window, as it must not
        // open.
        send(form, {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")}, nullptr);
        QCOMPARE(Asked_Texts().last(),
                 QStringLiteral("You MUST be have an open internet connection before proceeding"));
        QCOMPARE(temp_files(G_Data_Dir), QStringList());

        // Cancel in the send window: the mail's files were made, then removed.
        Msg_Script::Reset();
        picks_ = {QStringLiteral("0")};
        QStringList attached;
        // The last answer now lets the mailing go on, so its files are made and listed. The names
        // are taken while the window is open, because they are gone once the send has ended.
        send(form, {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("4")},
             [&attached](Mail_Send_Form &w) {
                 attached = attachment_names(w);
                 QCOMPARE(w.To_Box()->text(), k_friend);
                 QVERIFY(w.grab().save(Test_Env::renderings_dir() +
                                       QStringLiteral("/record_mail_send.png")));
                 w.close(); // closing the window cancels, as Cancel does
             });
        // Two files are expected: the record, and the disc's tracks in a file of their own. A
        // collection other than the videos, or a disc without tracks, would not show that both are
        // removed.
        QCOMPARE(attached.size(), 2);
        QVERIFY(attached[0].startsWith(QStringLiteral("temp_")) &&
                attached[0].endsWith(QStringLiteral("_.zel")));
        QVERIFY(attached[1].startsWith(QStringLiteral("temp2_")));
        QCOMPARE(Asked_Texts().last(), QStringLiteral("Error USER CANCELLED PROCESS"));
        QCOMPARE(temp_files(G_Data_Dir), QStringList());
    }

    // The mail's files are named by the time: a file already at such a name
    // is neither written over nor removed with the mail's own.
    void a_file_at_the_mails_name_is_kept()
    {
        use_unreachable_account();
        const QDateTime now(QDate(2026, 12, 14), QTime(21, 40, 36));
        // The clock is fixed so that the test can work out the names beforehand. With the real
        // time, the files put there first would hardly ever meet the mail's own.
        G_Stand_Ins.clock = [now] { return now; };
        const QString stamp = Mail_Time_Stamp(now, QLocale().decimalPoint().at(0));
        // Listed in the order in which temp_files() returns them, by name, so the two lists can be
        // compared directly further down.
        const QStringList theirs = {"temp2_" + stamp + "_.zel", "temp_" + stamp + "_.zel"};
        // Removes the two files however the test ends. They bear names that the other tests take
        // as a sign of files left behind.
        const auto remove = qScopeGuard([&] {
            for (const QString &name : theirs)
                QFile::remove(G_Data_Dir + name);
        });
        for (const QString &name : theirs)
            QVERIFY(Write_File_Safely(G_Data_Dir + name, "theirs"));
        Fake_Collection_Form form;
        open_music_disc();

        picks_ = {QStringLiteral("0")};
        QStringList attached;
        send(form, {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("4")},
             [&attached](Mail_Send_Form &w) {
                 attached = attachment_names(w);
                 w.close();
             });
        // When a name is taken, a number is put before the ending: a free name is "temp_..._.zel",
        // a taken one becomes "temp_..._ (2).zel". The record comes first and the tracks second,
        // which is the order of the mail and not that of the folder.
        QCOMPARE(attached,
                 (QStringList{"temp_" + stamp + "_ (2).zel", "temp2_" + stamp + "_ (2).zel"}));
        QCOMPARE(temp_files(G_Data_Dir), theirs);
        for (const QString &name : theirs)
            QCOMPARE(Read_File(G_Data_Dir + name), QByteArray("theirs"));
    }

    // The main path from one installation to another. Send the record without its amounts, look at
    // the message as the server stored it, then import it beside unsaved work and compare the
    // files. Later tests vary one step of this path.
    void coin_record_travels_byte_identical()
    {
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        clear_inbox();
        servers_->Use_Account(QStringLiteral("Ann Collector"), QStringLiteral("ann@example.org"));
        Fake_Collection_Form form;
        Item_Rec coin = Titled_Record(QStringLiteral("Dollar"));
        coin.Main_Pic() = QStringLiteral("front.jpg");
        coin.Back_Pic() = QStringLiteral("back.jpg");
        // All six amounts differ from zero, so an amount that was left standing in the mailed copy
        // would show. The purchase date and the dealer's name are set as well: they do travel, as
        // only the amounts are cleared.
        coin.Amounts = {1, 20000, 30000, 40000, 50000, 6};
        coin.Purchase_Date() = 45000;
        coin.Fields[1] = QStringLiteral("Dealer Jones");
        // The length is given because the data holds a zero byte, at which a plain string would
        // end after 14 bytes. The rest is chosen to be hard on mail: a byte above 127, and a line
        // with a single dot, which ends a message in SMTP.
        const QByteArray front("front picture \x00\xff\r\n.\r\n", 21);
        Write_Bytes(G_Pic_Dir + QStringLiteral("C/front.jpg"), front);
        Write_Bytes(G_Pic_Dir + QStringLiteral("C/back.jpg"), QByteArray(70000, '\x89'));
        open_collection(QStringLiteral("C"), {Titled_Record(QStringLiteral("Cent")), coin}, 1);

        picks_ = {QStringLiteral("0")};
        // The second answer, "3", is the No to sending the amounts. With "1" there, the record
        // would go out unchanged.
        send(form, {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")},
             [](Mail_Send_Form &w) { w.Send(); });
        QCOMPARE(Asked_Texts().last(), QStringLiteral("Current Record Sent"));
        QCOMPARE(temp_files(G_Data_Dir), QStringList());
        QCOMPARE(G_Records[1].Amounts, coin.Amounts); // only the sent copy is zeroed

        const Received_Mail sent = last_delivered();
        QCOMPARE(sent.subject, QStringLiteral("Ann Collector is sending you a Coin Record"));
        // The record comes first and its pictures after it, in the order main picture, back
        // picture. The pictures keep their own names, since the import finds them by the names in
        // the record.
        QCOMPARE(sent.attachments.size(), 3);
        QCOMPARE(sent.attachments[1].file_name, QStringLiteral("front.jpg"));
        QCOMPARE(sent.attachments[2].file_name, QStringLiteral("back.jpg"));

        // The other installation, with its own coins open and an edit not
        // yet saved.
        use_installation(QStringLiteral("receiver"));
        Item_Rec own = Titled_Record(QStringLiteral("Penny"));
        open_collection(QStringLiteral("C"), {own});
        // Changed in memory only. The import writes the open collection before it adds to it, so
        // this text must be in the file afterwards; if the import read the file first, the edit
        // would be lost.
        G_Records[0].Fields[5] = QStringLiteral("edited, not saved");
        QCOMPARE(import_mails(form),
                 (QStringList{QStringLiteral("Import newly received Records Only?"),
                              QStringLiteral("1 Record(s) now Imported")}));
        // What the receiver should hold: the sent record with its amounts at zero and everything
        // else as it was.
        Item_Rec expected = coin;
        expected.Amounts.fill(0);
        const QByteArray file = Read_File(G_Data_Dir + QStringLiteral("Coins.zel"));
        own.Fields[5] = QStringLiteral("edited, not saved");
        QCOMPARE(file, Item_To_Bytes(own) + Item_To_Bytes(expected));
        // The list in memory is checked as well as the file. G_Rec_Last is the last valid index,
        // so one more than that is the number of records in use, and entries behind it are not
        // compared.
        QCOMPARE(G_Records.mid(0, G_Rec_Last + 1), (QList<Item_Rec>{own, expected}));
        QCOMPARE(Read_File(G_Pic_Dir + QStringLiteral("C/front.jpg")), front);
        QCOMPARE(Read_File(G_Pic_Dir + QStringLiteral("C/back.jpg")), QByteArray(70000, '\x89'));
        // Taken, so marked read, and still in the inbox.
        QCOMPARE(servers_->Unread_Count(), 0);
        QCOMPARE(servers_->Message_Files().size(), 1);
    }

    // A note the sender typed with a dashed table of 300 rows (each line
    // starting with "--", as a part's boundary would): the message has two
    // parts all the same, and the record comes in whole.
    void record_with_a_dashed_table_in_its_note_is_imported()
    {
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        clear_inbox();
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        Fake_Collection_Form form;
        const Item_Rec stamp = Titled_Record(QStringLiteral("Penny Black"));
        open_collection(QStringLiteral("S"), {stamp});
        QString table;
        // The rows are the hard case for a reader that looks for "--" at the start of a line to
        // find the next part. A reader that took each for a boundary would see some 300 parts, not
        // two.
        for (int row = 1; row <= 300; ++row)
            table += QStringLiteral("-- | %1 | Penny Black, plate %2 |\n").arg(row).arg(row % 11);
        picks_ = {QStringLiteral("0")};
        send(form, {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("4")},
             [&](Mail_Send_Form &w) {
                 auto *note = w.findChild<QPlainTextEdit *>();
                 QVERIFY(note);
                 // The text goes in through the clipboard and the keys, as a user would paste it.
                 // It then passes through the note's own editing and its line breaks are made into
                 // mail line breaks on the way.
                 QApplication::clipboard()->setText(table);
                 note->setFocus();
                 QTest::keyClick(note, Qt::Key_End, Qt::ControlModifier);
                 QTest::keyClick(note, Qt::Key_V, Qt::ControlModifier);
                 w.Send();
             });
        QCOMPARE(Asked_Texts().last(), QStringLiteral("Current Record Sent"));
        const Received_Mail sent = last_delivered();
        QVERIFY(sent.whole);
        // Each row must stand at the start of its line, after a mail line break. The first row
        // counts too, because the pasted text follows the note's own opening line.
        QCOMPARE(sent.note.count(QStringLiteral("\r\n-- | ")), 300);

        use_installation(QStringLiteral("dashed-receiver"));
        open_collection(QStringLiteral("S"), {Titled_Record(QStringLiteral("Own"))});
        QCOMPARE(import_mails(form),
                 (QStringList{QStringLiteral("Import newly received Records Only?"),
                              QStringLiteral("1 Record(s) now Imported")}));
        // Index 1 is the received record, after the one that was already there. value() gives an
        // empty record if nothing was added, so the comparison fails cleanly.
        QCOMPARE(Records_In(G_Data_Dir + QStringLiteral("Stamps.zel")).value(1), stamp);
        QCOMPARE(servers_->Unread_Count(), 0);
    }

    void short_picture_names_stay_home()
    {
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        clear_inbox();
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        Fake_Collection_Form form;
        Item_Rec vase = Titled_Record(QStringLiteral("Vase"));
        vase.Amounts = {1, 2, 3, 4, 5, 6};
        // Four names with four outcomes: "b.jp" is too short to be taken for a picture name,
        // "../out.jpg" leaves the kind's folder, "back.jpg" is sent, and "gone.jpg" has no file.
        vase.Main_Pic() = QStringLiteral("b.jp");
        vase.Fields[27] = QStringLiteral("../out.jpg");
        vase.Fields[28] = QStringLiteral("back.jpg");
        vase.Fields[30] = QStringLiteral("gone.jpg"); // no such file: passed over
        // The files for the first two names do exist. If they are missing from the mail, it is
        // because of their names and not because nothing was found.
        Write_Bytes(G_Pic_Dir + QStringLiteral("A/b.jp"), "short");
        Write_Bytes(G_Pic_Dir + QStringLiteral("out.jpg"), "not the record's");
        Write_Bytes(G_Pic_Dir + QStringLiteral("A/back.jpg"), "back");
        open_collection(QStringLiteral("A"), {vase});
        picks_ = {QStringLiteral("0")};
        send(form, {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("4")},
             [](Mail_Send_Form &w) { w.Send(); });
        QCOMPARE(Asked_Texts().last(), QStringLiteral("Current Record Sent"));
        const Received_Mail sent = last_delivered();
        QCOMPARE(sent.subject, QStringLiteral("Ann is sending you an Antiques Record"));
        QCOMPARE(sent.note, QStringLiteral("an Antiques Record\r\n"));
        // The record and one picture. The names that were passed over stay in the record itself,
        // as the comparison with the whole record below shows.
        QCOMPARE(sent.attachments.size(), 2);
        QCOMPARE(sent.attachments[1].file_name, QStringLiteral("back.jpg"));
        Item_Rec got;
        QVERIFY(Read_Item_Bytes(sent.attachments[0].bytes, &got));
        QCOMPARE(got, vase); // "Yes" sends the amounts too
    }

    void refused_recipient_reports_the_reply()
    {
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        Fake_Collection_Form form;
        open_collection(QStringLiteral("S"), {Titled_Record(QStringLiteral("Penny Black"))});
        // Row 2 is the contact whose address the server refuses.
        picks_ = {QStringLiteral("2")};
        send(form, {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("4")},
             [](Mail_Send_Form &w) { w.Send(); });
        const QString last = Asked_Texts().last();
        // The reply code and the address must both reach the user. 550 is the SMTP answer for a
        // mailbox that cannot be used, and the address tells which recipient it was about.
        QVERIFY2(last.startsWith(QStringLiteral("Error 550")) &&
                     last.contains(QStringLiteral("refuse@example.org")),
                 qPrintable(last));
        QCOMPARE(temp_files(G_Data_Dir), QStringList());

        // A server without TLS is never used in the clear when the account
        // asks for STARTTLS.
        clear_inbox();
        // The test server offers no TLS, so the send must stop with an error. The check on the
        // empty inbox is the important one: it shows that nothing went out unencrypted in spite of
        // the error text.
        settings::setValue(QStringLiteral("Mail"), QStringLiteral("SMTP_Security"),
                           QStringLiteral("STARTTLS"));
        Msg_Script::Reset();
        picks_ = {QStringLiteral("0")};
        send(form, {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("4")},
             [](Mail_Send_Form &w) { w.Send(); });
        const QString tls = Asked_Texts().last();
        QVERIFY2(tls.startsWith(QStringLiteral("Error ")), qPrintable(tls));
        QVERIFY(servers_->Message_Files().isEmpty());
    }

    // A quotation goes out as pictures of what was typed in the editor, not as a record. The
    // editor is replaced by a function that writes these pictures at once, so the test covers the
    // steps before and after it.
    void quotation_sends_the_editor_pages()
    {
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        clear_inbox();
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        Fake_Collection_Form form;
        Item_Rec coin = Titled_Record(QStringLiteral("Dollar"));
        coin.Amounts = {1, 2, 3, 4, 5, 6};
        coin.Main_Pic() = QStringLiteral("front.jpg");
        Write_Bytes(G_Pic_Dir + QStringLiteral("C/front.jpg"), "front");
        open_collection(QStringLiteral("C"), {coin});
        std::array<Money, 6> amounts_while_editing{};
        bool quote_mode = false;
        // Called at the point where the editor window would open. It notes the mode and the
        // amounts as the editor would find them, and writes the first picture and three further
        // pages as the editor leaves them.
        G_Handovers.editor = [&](QWidget *) {
            quote_mode = G_Edit_Quote;
            amounts_while_editing = G_Records[0].Amounts;
            Write_Bytes(G_Data_Dir + QStringLiteral("Q.jpg"), "quote");
            for (int n = 1; n <= 3; ++n)
                Write_Bytes(G_Data_Dir + Quote_Page_Name(n), "page " + QByteArray::number(n));
            // The mailing learns from this number how many pages to attach. It must agree with the
            // files just written.
            G_Pages = 3;
        };
        G_Edit_Quote = true;
        picks_ = {QStringLiteral("0")};
        send(form,
             {QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("4")},
             [](Mail_Send_Form &w) { w.Send(); });
        G_Edit_Quote = false;
        const QStringList asked = Asked_Texts();
        QVERIFY(asked[0].startsWith(QStringLiteral("Mailing Current Record and Quote to :")));
        QCOMPARE(asked[1], QStringLiteral("Please type the required quotation text now"));
        QCOMPARE(asked.last(), QStringLiteral("Quotation Sent"));
        QVERIFY(quote_mode);
        // The amounts are zero while the quotation is being typed, so they cannot get into it, and
        // they are back in the record afterwards. Both have to be checked: a record left with
        // zeros would be saved that way later.
        QCOMPARE(amounts_while_editing, (std::array<Money, 6>{}));
        QCOMPARE(G_Records[0].Amounts, coin.Amounts);
        QCOMPARE(temp_files(G_Data_Dir), QStringList());

        const Received_Mail sent = last_delivered();
        QCOMPARE(sent.subject, QStringLiteral("Ann is sending you a quotation"));
        QCOMPARE(sent.note, QStringLiteral("\r\nPlease see attachments\r\n\r\n\r\n\r\n\r\n"));
        QStringList names;
        for (const Mail_Part &p : sent.attachments)
            names << p.file_name;
        // "Q.jpg" comes first and the numbered pages after it, so the fourth attachment is page 3.
        // No record file is among them, which is why a quotation cannot be imported.
        QCOMPARE(names, (QStringList{"Q.jpg", " 1.jpg", " 2.jpg", " 3.jpg"}));
        QCOMPARE(sent.attachments[3].bytes, QByteArray("page 3"));
    }

    void music_disc_replaces_its_tracks_only()
    {
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        clear_inbox();
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        Fake_Collection_Form form;
        Item_Rec disc = Titled_Record(QStringLiteral("Blue Disc"));
        disc.Media_Type() = 2;
        disc.Main_Pic() = QStringLiteral("cover.jpg");
        Write_Bytes(G_Pic_Dir + QStringLiteral("V/cover.jpg"), "cover");
        open_collection(QStringLiteral("V"), {disc});
        const QList<Track_Rec> sent_tracks = {
            track(QStringLiteral("Blue Disc"), QStringLiteral("One"), 1),
            track(QStringLiteral("Blue Disc"), QStringLiteral("Two"), 2)};
        // A track of another disc stands first in the file. Only the two tracks of the disc being
        // sent may go into the mail.
        write_tracks({track(QStringLiteral("Other"), QStringLiteral("X"), 1), sent_tracks[0],
                      sent_tracks[1]});
        picks_ = {QStringLiteral("0")};
        send(form, {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("4")},
             [](Mail_Send_Form &w) { w.Send(); });
        QCOMPARE(Asked_Texts().last(), QStringLiteral("Current Record Sent"));
        const Received_Mail sent = last_delivered();
        QCOMPARE(sent.attachments.size(), 3);
        QVERIFY(sent.attachments.last().file_name.startsWith(QStringLiteral("temp2_")));

        use_installation(QStringLiteral("receiver-music"));
        open_collection(QStringLiteral("S"), {Titled_Record(QStringLiteral("Stamp"))});
        // Tracks that cannot be saved (a folder where the track file goes):
        // the disc is not imported and its message stays unread.
        const QString tracks_file = Tracks_Path();
        // A folder at the track file's path makes writing the file fail without any need to change
        // rights. The failure comes before the record is saved, and this order matters: a disc
        // saved first would stay in the file without its tracks, and come a second time with the
        // next import.
        QVERIFY(QDir().mkpath(tracks_file));
        const QString refused = import_mails(form).value(1);
        QVERIFY2(refused.startsWith(QStringLiteral("Error The tracks could not be saved: ")) &&
                     refused.contains(QDir::toNativeSeparators(tracks_file)),
                 qPrintable(refused));
        QCOMPARE(Records_In(G_Data_Dir + QStringLiteral("Videos.zel")), QList<Item_Rec>{});
        QCOMPARE(unread_subjects().size(), 1);
        QVERIFY(QDir(tracks_file).removeRecursively());

        const Track_Rec kept = track(QStringLiteral("Red Disc"), QStringLiteral("Keep"), 1);
        // The old track's disc name has a blank at its end and must still count as the same disc,
        // so it is replaced. The track of the other disc stays, and the received ones go behind
        // it.
        write_tracks({track(QStringLiteral("Blue Disc "), QStringLiteral("Old"), 1), kept});
        QCOMPARE(import_mails(form).last(), QStringLiteral("1 Record(s) now Imported"));
        QCOMPARE(read_tracks(), (QList<Track_Rec>{kept, sent_tracks[0], sent_tracks[1]}));
        // The form on show holds stamps, so the disc goes into a file that no form has open.
        QCOMPARE(Records_In(G_Data_Dir + QStringLiteral("Videos.zel")), QList<Item_Rec>{disc});
        QCOMPARE(Read_File(G_Pic_Dir + QStringLiteral("V/cover.jpg")), QByteArray("cover"));
    }

    // Record mails of a kind whose collection file is damaged and whose
    // form is not open, and a music disc whose track file is damaged: the
    // import treats each file as opening its form does. The file as it was
    // is copied into the backup folder, the same message names the file,
    // what could be read and the stretches that could not, and where the
    // copy is; then every record (and track) read is saved with the new
    // ones. A file holding a record the loading skips is copied too, as a
    // form's first save copies it, without a word.
    void damaged_files_met_by_the_import_are_kept_and_written()
    {
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        clear_inbox();
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        use_installation(QStringLiteral("damaged-files"));
        G_Back_Dir = With_Slash(QDir::cleanPath(G_Data_Dir + QStringLiteral("../back")));
        const Item_Rec a = Titled_Record(QStringLiteral("Thaler"));
        const Item_Rec b = Titled_Record(QStringLiteral("Ducat"));
        Item_Rec odd = Titled_Record(QStringLiteral("Odd"));
        // The value 7 is not one the reader accepts for this mark, so the middle record cannot be
        // read while its length is still right. The reader has to find its way to the intact
        // record behind it.
        odd.Flags[Item_Flag::Show_Mark] = 7;
        const QString coins = G_Data_Dir + QStringLiteral("Coins.zel");
        const QByteArray coin_bytes = Item_To_Bytes(a) + Item_To_Bytes(odd) + Item_To_Bytes(b);
        Write_Bytes(coins, coin_bytes);
        const Track_Rec other = track(QStringLiteral("Other"), QStringLiteral("X"), 1);
        const Track_Rec last = track(QStringLiteral("Last"), QStringLiteral("Y"), 1);
        Record_Writer tracks_out;
        Write_Track(tracks_out, other);
        // Forty zero bytes stand between two good tracks. Read from the start, the damage
        // therefore begins exactly where the first track ends, and the test can work out the
        // stretch to be reported.
        const QByteArray track_bytes = tracks_out.bytes() + QByteArray(40, '\0') + [&] {
            Record_Writer out;
            Write_Track(out, last);
            return out.bytes();
        }();
        Write_Bytes(Tracks_Path(), track_bytes);

        // A file holding a record the loading skips (a book marked
        // deleted) is written without it, as a save writes it, and kept as
        // it was first.
        const Item_Rec shelved = Titled_Record(QStringLiteral("Shelved"));
        Item_Rec deleted = Titled_Record(QStringLiteral("Deleted"));
        deleted.Live() = 0;
        const QString books = G_Data_Dir + QStringLiteral("Books.zel");
        const QByteArray book_bytes = Item_To_Bytes(deleted) + Item_To_Bytes(shelved);
        Write_Bytes(books, book_bytes);

        const Item_Rec coin = Titled_Record(QStringLiteral("Florin"));
        deliver(record_mail(QStringLiteral("C"), coin));
        const Item_Rec book = Titled_Record(QStringLiteral("Atlas"));
        deliver(record_mail(QStringLiteral("B"), book));
        Item_Rec disc = Titled_Record(QStringLiteral("Blue Disc"));
        disc.Media_Type() = 2;
        Mail_Outgoing music = record_mail(QStringLiteral("V"), disc);
        const QList<Track_Rec> sent_tracks = {
            track(QStringLiteral("Blue Disc"), QStringLiteral("One"), 1)};
        {
            Record_Writer out;
            Write_Track(out, sent_tracks[0]);
            const QString file = root_.filePath(QStringLiteral("damaged-files-out/temp2_1_.zel"));
            Write_Bytes(file, out.bytes());
            // The track file is added behind the record, as the program's own mail has it. Its
            // name starts with "temp2_", like that of the tracks that the program sends.
            music.attachments << file;
        }
        deliver(music);

        // What opening their forms would find.
        Load_Report coin_report;
        // Loading puts the records into G_Records, so they are copied at once, before another
        // collection is opened. This must also happen before the import, which rewrites the files
        // that are being looked at.
        Load_Records(coins, &coin_report);
        QList<Item_Rec> kept_coins = G_Records;
        Load_Report track_report;
        const QList<Track_Rec> kept_tracks = Load_All_Tracks(&track_report);
        QCOMPARE(coin_report.state, Load_Report::State::Damaged);
        // Both intact coins, the last one's own zero bytes and all.
        QCOMPARE(kept_coins.size(), 2);
        QCOMPARE(track_report.state, Load_Report::State::Damaged);
        QCOMPARE(track_report.stretches, (QList<Damage_Stretch>{{tracks_out.bytes().size(), 40}}));

        Fake_Collection_Form form;
        open_collection(QStringLiteral("S"), {Titled_Record(QStringLiteral("Stamp"))});
        const QStringList told = import_mails(form);
        // Four texts: the question, one for the track file, one for the coin file, and the number
        // imported. The book file does not add one, as a record marked deleted is no damage.
        QCOMPARE(told.size(), 4);
        const QStringList copies = QDir(G_Back_Dir).entryList(QDir::Files, QDir::Name);
        // Finds the copy of one file by its name followed by a blank. It gives an empty path
        // unless there is exactly one, so two copies of the same file count as a failure too.
        const auto copy_of = [&](const QString &file) {
            const QStringList named = copies.filter(QRegularExpression(
                QStringLiteral("^") + QRegularExpression::escape(file) + QStringLiteral(" ")));
            return named.size() == 1 ? QDir(G_Back_Dir).filePath(named[0]) : QString();
        };
        const QString coin_copy = copy_of(QStringLiteral("Coins"));
        const QString track_copy = copy_of(QFileInfo(Tracks_Path()).completeBaseName());
        const QString book_copy = copy_of(QStringLiteral("Books"));
        QVERIFY2(!book_copy.isEmpty(),
                 qPrintable(QStringLiteral("no copy of Books.zel, whose deleted record the "
                                           "import left out, in the backup folder: ") +
                            copies.join(QStringLiteral(", "))));
        QCOMPARE(copies.size(), 3);
        QCOMPARE(Read_File(coin_copy), coin_bytes);
        QCOMPARE(Read_File(track_copy), track_bytes);
        QCOMPARE(Read_File(book_copy), book_bytes);
        // The message opening the form shows.
        const auto damage_text = [](const QString &file, const Load_Report &report,
                                    const QString &copy) {
            // The report counts bytes from 0, the message from 1. A stretch at 100 with a length
            // of 40 is given as "bytes 101 to 140 (40 bytes)".
            QStringList stretches;
            for (const Damage_Stretch &d : report.stretches)
                stretches << QStringLiteral("bytes %1 to %2 (%3 bytes)")
                                 .arg(d.at + 1)
                                 .arg(d.at + d.length)
                                 .arg(d.length);
            QString text = stretches.join(QStringLiteral(", "));
            // The list of stretches opens a sentence in the message, so its first letter is made a
            // capital.
            text[0] = text[0].toUpper();
            return QStringLiteral("The file\r\n%1\r\nis damaged. %2\r\n%3 of it could not be "
                                  "read.\r\nThe file as it was is kept in\r\n%4")
                .arg(QDir::toNativeSeparators(file),
                     report.records == 1
                         ? QStringLiteral("1 record could be read.")
                         : QStringLiteral("%1 records could be read.").arg(report.records),
                     text, QDir::toNativeSeparators(copy));
        };
        QCOMPARE(told.mid(1, 2), (QStringList{damage_text(Tracks_Path(), track_report, track_copy),
                                              damage_text(coins, coin_report, coin_copy)}));
        QCOMPARE(told[3], QStringLiteral("3 Record(s) now Imported"));
        // What could be read comes first, in its old order, and the received record is added at
        // the end. The same holds for the tracks below.
        QCOMPARE(Records_In(coins), kept_coins + QList<Item_Rec>{coin});
        QCOMPARE(Records_In(books), (QList<Item_Rec>{shelved, book}));
        QCOMPARE(read_tracks(), kept_tracks + sent_tracks);
        QCOMPARE(Records_In(G_Data_Dir + QStringLiteral("Videos.zel")), QList<Item_Rec>{disc});
        QCOMPARE(servers_->Unread_Count(), 0);
    }

    // The import saves and reloads the collection of the form it was started
    // from, whatever kind code another window left in G_Kind: the stamps are
    // written to their own file and come back under the form, and the coin
    // file only gains the coin that came by mail.
    void import_keeps_to_the_forms_own_collection()
    {
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        clear_inbox();
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        use_installation(QStringLiteral("own-kind"));
        const QString outgoing = root_.filePath(QStringLiteral("outgoing-own-kind"));
        const Item_Rec coin = Titled_Record(QStringLiteral("Dollar"));
        Write_Bytes(outgoing + QStringLiteral("/temp_1_.zel"), Mail_Record_Bytes(coin, true));
        deliver(
            Record_Mail_From_Bob(QStringLiteral("C"), outgoing + QStringLiteral("/temp_1_.zel")));

        const Item_Rec cent = Titled_Record(QStringLiteral("Cent"));
        Write_Records(G_Data_Dir + QStringLiteral("Coins.zel"), {cent});
        Item_Rec stamp = Titled_Record(QStringLiteral("Penny Black"));
        open_collection(QStringLiteral("S"), {stamp});
        G_Records[0].Fields[5] = QStringLiteral("edited, not saved");
        stamp.Fields[5] = G_Records[0].Fields[5];
        // Set after the collection was opened, so the global names another kind than the form. An
        // import that went by the global would write the stamps into the coin file.
        G_Kind = QStringLiteral("C"); // as the slide show left it
        // The form answers with its own kind, which the import has to use in place of the global.
        struct Stamp_Form : Fake_Collection_Form {
            QString Kind_Code() const override { return QStringLiteral("S"); }
        } form;
        QCOMPARE(import_mails(form).last(), QStringLiteral("1 Record(s) now Imported"));
        // The unsaved edit is in the stamp file, and the coin file holds its old record and the
        // received one. A mix-up of the two kinds would show in one or the other.
        QCOMPARE(Read_File(G_Data_Dir + QStringLiteral("Stamps.zel")), Item_To_Bytes(stamp));
        QCOMPARE(Read_File(G_Data_Dir + QStringLiteral("Coins.zel")),
                 Item_To_Bytes(cent) + Item_To_Bytes(coin));
        QCOMPARE(G_Records.mid(0, G_Rec_Last + 1), QList<Item_Rec>{stamp});
    }

    void import_takes_only_sound_record_mails()
    {
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        clear_inbox();
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        use_installation(QStringLiteral("importer"));
        const QString outgoing = root_.filePath(QStringLiteral("outgoing"));
        const auto mail_of = [&](const QString &subject, const QByteArray &record,
                                 const QList<QPair<QString, QByteArray>> &pictures) {
            // The folder is emptied for each mail, so every mail must be delivered before the next
            // one is built: its attachments are read from here at that time.
            QDir(outgoing).removeRecursively();
            Mail_Outgoing m;
            m.from = QStringLiteral("bob@example.org");
            m.to = QStringLiteral("ann@example.org");
            m.subject = subject;
            m.note = QStringLiteral("note\r\n");
            Write_Bytes(outgoing + QStringLiteral("/temp_1_.zel"), record);
            m.attachments << outgoing + QStringLiteral("/temp_1_.zel");
            for (const auto &p : pictures) {
                // Each picture gets a folder of its own, numbered by the attachments so far: the
                // first goes into "p1", as the record is already attached, the second into "p2".
                // Names that differ only in upper and lower case then cannot fall on the same
                // file.
                QDir().mkpath(outgoing + QStringLiteral("/p") +
                              QString::number(m.attachments.size()));
                const QString path = outgoing + QStringLiteral("/p") +
                                     QString::number(m.attachments.size()) + QLatin1Char('/') +
                                     p.first;
                Write_Bytes(path, p.second);
                m.attachments << path;
            }
            return m;
        };
        Item_Rec stamp = Titled_Record(QStringLiteral("Penny Black"));
        stamp.Main_Pic() = QStringLiteral("Black.JPG");
        Item_Rec climbing = Titled_Record(QStringLiteral("Climber"));
        climbing.Main_Pic() = QStringLiteral("../x.jpg");
        Item_Rec clash = Titled_Record(QStringLiteral("Clash"));
        clash.Main_Pic() = QStringLiteral("mine.jpg");
        Item_Rec read_before = Titled_Record(QStringLiteral("Read before"));
        // A picture of the receiver's own under the name that the received record uses. The record
        // is to be taken all the same, but this file must not be written over.
        Write_Bytes(G_Pic_Dir + QStringLiteral("C/mine.jpg"), "my own");

        // The attached "black.jpg" has to be found for the record's "Black.JPG", whatever the
        // case, and be saved under the record's spelling. "xBlack.JPG" merely ends in the same way
        // and must not be taken in its place.
        deliver(mail_of(
            QStringLiteral("Bob is sending you a Stamp Record"), Item_To_Bytes(stamp),
            {{QStringLiteral("black.jpg"), "black"}, {QStringLiteral("xBlack.JPG"), "not it"}}));
        deliver(
            mail_of(QStringLiteral("Bob is sending you a quotation"), Item_To_Bytes(stamp), {}));
        deliver(
            mail_of(QStringLiteral("Bob is sending you a stamp record"), Item_To_Bytes(stamp), {}));
        deliver(mail_of(QStringLiteral("Bob is sending you a Stamp Record"),
                        Item_To_Bytes(stamp).chopped(2), {}));
        deliver(mail_of(QStringLiteral("Bob is sending you a Coin Record"), Item_To_Bytes(climbing),
                        {{QStringLiteral("x.jpg"), "climbing"}}));
        deliver(mail_of(QStringLiteral("Bob is sending you a Coin Record"), Item_To_Bytes(clash),
                        {{QStringLiteral("mine.jpg"), "theirs"}}));
        // One message read before: only "No" (all messages) takes it.
        const QString read_file = deliver(mail_of(
            QStringLiteral("Bob is sending you a Coin Record"), Item_To_Bytes(read_before), {}));
        // Moving the file into "cur" with the flag S is how a Maildir says that the message was
        // read, so the server reports it as seen without a client having opened it.
        QVERIFY(QFile::rename(read_file, servers_->maildir() + QStringLiteral("/cur/") +
                                             QFileInfo(read_file).fileName() +
                                             QStringLiteral(":2,S")));

        // The coin form is open with an edit not yet saved.
        Fake_Collection_Form form;
        Item_Rec own = Titled_Record(QStringLiteral("Penny"));
        open_collection(QStringLiteral("C"), {own});
        G_Records[0].Fields[5] = QStringLiteral("unsaved");
        own.Fields[5] = QStringLiteral("unsaved");
        Msg_Script::Queue({QStringLiteral("1")});
        Mail_Import(form);
        const QStringList asked = Asked_Texts();
        // Of the seven messages one was read before, so Yes looks at six. The stamp and the coin
        // with the name clash are taken, the shortened record and the one with the climbing name
        // are reported, and the quotation and the lower-case subject are passed over without a
        // word.
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked[0], QStringLiteral("Import newly received Records Only?"));
        QCOMPARE(asked[1], QStringLiteral("2 Record(s) now Imported"));
        // The two that could not be read are named by subject and sender.
        QVERIFY2(asked[2].startsWith(QStringLiteral("2 received message(s) that look like record "
                                                    "mails were not imported and stay unread:")) &&
                     asked[2].count(QStringLiteral(" from bob@example.org, ")) == 2 &&
                     asked[2].contains(QStringLiteral("\"Bob is sending you a Stamp Record\"")) &&
                     asked[2].contains(QStringLiteral("\"Bob is sending you a Coin Record\"")) &&
                     asked[2].count(QStringLiteral("its record could not be read")) == 2,
                 qPrintable(asked[2]));
        QCOMPARE(Records_In(G_Data_Dir + QStringLiteral("Stamps.zel")), QList<Item_Rec>{stamp});
        QCOMPARE(Records_In(G_Data_Dir + QStringLiteral("Coins.zel")),
                 (QList<Item_Rec>{own, clash}));
        QCOMPARE(G_Records.mid(0, G_Rec_Last + 1), (QList<Item_Rec>{own, clash}));
        QCOMPARE(Read_File(G_Pic_Dir + QStringLiteral("S/Black.JPG")), QByteArray("black"));
        QCOMPARE(QDir(G_Pic_Dir + QStringLiteral("S")).entryList(QDir::Files),
                 QStringList{"Black.JPG"});
        QCOMPARE(Read_File(G_Pic_Dir + QStringLiteral("C/mine.jpg")), QByteArray("my own"));
        QCOMPARE(QDir(G_Pic_Dir + QStringLiteral("C")).entryList(QDir::Files),
                 QStringList{"mine.jpg"});
        const QString installation = QFileInfo(G_Data_Dir).dir().path();
        QVERIFY(!QFile::exists(installation + QStringLiteral("/x.jpg")));
        QVERIFY(!QFile::exists(G_Pic_Dir + QStringLiteral("x.jpg")));
        // Only the messages whose records were saved are marked read: the
        // two that could not be read stay unread, as do the quotation and the
        // lower-case subject, which are no record mails.
        QCOMPARE(servers_->Unread_Count(), 4);

        // "No" takes every message, the one read before included.
        QCOMPARE(import_mails(form, QStringLiteral("3"))[1],
                 QStringLiteral("3 Record(s) now Imported"));
        QCOMPARE(Records_In(G_Data_Dir + QStringLiteral("Coins.zel")).last(), read_before);
        QCOMPARE(servers_->Unread_Count(), 4);
        QCOMPARE(servers_->Message_Files().size(), 7);
    }

    // A record mail of the program's own stored cut short, as a store or a
    // gateway that truncates keeps it or another mail program saves it in
    // part, between two whole ones: cut at the end of what the server holds,
    // or one part cut with the rest of the mail kept. The whole ones are
    // imported once; the cut one is named as cut short and left unread,
    // nothing of it saved, and no reading of it (its note's either) hands
    // anything over.
    void mail_stored_cut_short_data()
    {
        // The column is an int because QTest must know the type of a column, and the class's
        // private enum is not registered with it. The test turns it back with a cast.
        QTest::addColumn<int>("cut");
        QTest::newRow("in the header") << int(Cut::In_Header);
        QTest::newRow("in the note") << int(Cut::In_Note);
        QTest::newRow("in the record") << int(Cut::In_Record);
        QTest::newRow("after the record") << int(Cut::After_Record);
        QTest::newRow("in the first picture, inside a line") << int(Cut::In_First_Picture);
        QTest::newRow("in the second picture, at a line's end") << int(Cut::In_Second_Picture);
        QTest::newRow("just before the closing boundary") << int(Cut::Before_Closing);
        QTest::newRow("one byte short") << int(Cut::One_Byte_Short);
        QTest::newRow("the first picture cut inside a line, the rest kept")
            << int(Cut::First_Picture_Rest_Kept);
        QTest::newRow("the second picture stating its size cut at a line's end, the rest kept")
            << int(Cut::Sized_Picture_Rest_Kept);
    }
    void mail_stored_cut_short()
    {
        QFETCH(int, cut);
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        clear_inbox();
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        // Each row's installation starts empty.
        QDir(root_.filePath(QStringLiteral("cut-short"))).removeRecursively();
        use_installation(QStringLiteral("cut-short"));

        // A Book Record mail from sender with two pictures of some
        // kilobytes, as the program builds it.
        struct Sent {
            Item_Rec book;
            QMap<QString, QByteArray> pictures;
            QByteArray mime;
        };
        // Builds a mail with the program's own code and also keeps the record and the pictures to
        // compare with. The mail goes through Build_Mail() only, so its bytes can be cut before
        // they are delivered.
        const auto book_mail = [&](const QString &sender) {
            Sent sent;
            const QString tag = sender.toLower();
            sent.book = Titled_Record(sender + QStringLiteral("'s book"));
            sent.book.Main_Pic() = tag + QStringLiteral("-front.jpg");
            sent.book.Fields[27] = tag + QStringLiteral("-back.jpg");
            Mail_Outgoing m = record_mail(QStringLiteral("B"), sent.book);
            m.subject = Record_Mail_Subject(sender, *Mail_Kind_Of_Code("B"));
            for (const auto &[name, size] :
                 {std::pair{sent.book.Main_Pic(), 3001}, std::pair{sent.book.Fields[27], 2000}}) {
                QByteArray bytes(size, Qt::Uninitialized);
                // The contents depend on the size and on the first letter of the sender's name, so
                // the six pictures all differ. A picture saved under the wrong record would be
                // noticed.
                for (int i = 0; i < size; ++i)
                    bytes[i] = char(i * 7 + size + tag[0].unicode());
                const QString path =
                    root_.filePath(QStringLiteral("outgoing-%1/%2").arg(tag, name));
                Write_Bytes(path, bytes);
                m.attachments << path;
                sent.pictures[name] = bytes;
            }
            QString error;
            // This function returns a value, so QVERIFY with its plain return cannot be used in
            // it. The failure is recorded directly, and the check on empty mails after the three
            // calls ends the test.
            if (!Build_Mail(m, &sent.mime, &error))
                QTest::qFail(qPrintable(error), __FILE__, __LINE__);
            return sent;
        };
        const Sent amy = book_mail(QStringLiteral("Amy"));
        const Sent cid = book_mail(QStringLiteral("Cid"));
        Sent dan = book_mail(QStringLiteral("Dan"));
        QVERIFY(!amy.mime.isEmpty() && !cid.mime.isEmpty() && !dan.mime.isEmpty());

        // Where the parts of a mail stand: part 0 the note, 1 the record, 2
        // and 3 the pictures; their contents end where the line before the
        // next boundary starts.
        struct Layout {
            QList<qsizetype> starts; // of each part's header
            QList<qsizetype> contents;
            QList<qsizetype> ends;
            qsizetype header_end = -1; // of the mail's own header
            qsizetype closing = -1;    // where the line of the closing boundary starts
        };
        // Works out where each part begins and ends by the boundary that the mail itself names, so
        // the cuts do not depend on fixed offsets. The 10 added to the position is the length of
        // the text boundary=" with its quotation mark.
        const auto layout_of = [](const QByteArray &mime) {
            Layout l;
            l.header_end = mime.indexOf("\r\n\r\n");
            const qsizetype from = mime.indexOf("boundary=\"") + 10;
            const QByteArray delimiter = "\r\n--" + mime.mid(from, mime.indexOf('"', from) - from);
            for (qsizetype at = mime.indexOf(delimiter + "\r\n"); at >= 0;
                 at = mime.indexOf(delimiter + "\r\n", at + 1)) {
                // A part ends where the next boundary's line break starts, so each boundary after
                // the first closes the part before it. The last part is closed by the closing
                // boundary, after the loop.
                if (!l.starts.isEmpty())
                    l.ends << at;
                l.starts << at + delimiter.size() + 2;
                l.contents << mime.indexOf("\r\n\r\n", l.starts.last()) + 4;
            }
            // The two added bytes step over the line break in front of the boundary, so the
            // position is that of the dashes, while the last part's contents end at the line break
            // itself.
            l.closing = mime.indexOf(delimiter + "--\r\n") + 2;
            l.ends << l.closing - 2;
            return l;
        };
        const Layout at = layout_of(cid.mime);
        // The note, the record and two pictures make four parts. If the layout were read wrongly,
        // the cuts below would fall in the wrong places and still look like a pass, so it is
        // checked first.
        QCOMPARE(at.starts.size(), 4);
        QVERIFY(at.closing > at.ends[2] && at.closing + 7 < cid.mime.size());
        // The end of the second line of a picture's base64.
        const auto two_lines = [&](int part) {
            return cid.mime.indexOf("\r\n", cid.mime.indexOf("\r\n", at.contents[part]) + 2) + 2;
        };
        // Says a picture's size in its Content-Disposition.
        const auto state_size = [](QByteArray *mime, qsizetype part_start, qsizetype size) {
            const qsizetype field = mime->indexOf("Content-Disposition:", part_start);
            mime->insert(mime->indexOf("\r\n", field), "; size=" + QByteArray::number(size));
        };
        // The whole one after the cut one says its pictures' sizes, as they
        // are.
        const Layout dan_at = layout_of(dan.mime);
        // The later part is changed first. Text put into the last part does not move the one
        // before it, so the position worked out for that one is still right for the second call.
        state_size(&dan.mime, dan_at.starts[3], dan.pictures.value(dan.book.Fields[27]).size());
        state_size(&dan.mime, dan_at.starts[2], dan.pictures.value(dan.book.Main_Pic()).size());

        QByteArray stored;
        // Searches from the subject to the end of its line, so that the cut in the header can be
        // placed behind it.
        const qsizetype subject_end = cid.mime.indexOf("\r\n", cid.mime.indexOf("Subject:")) + 2;
        QVERIFY(subject_end < at.header_end);
        switch (Cut(cut)) {
        case Cut::In_Header:
            // Halfway between the end of the subject line and the end of the header. The subject
            // is whole, while the header has no blank line to end it.
            stored = cid.mime.left((subject_end + at.header_end) / 2);
            break;
        case Cut::In_Note:
            stored = cid.mime.left((at.contents[0] + at.ends[0]) / 2);
            break;
        case Cut::In_Record:
            stored = cid.mime.left((at.contents[1] + at.ends[1]) / 2);
            break;
        case Cut::After_Record:
            // The record is complete here and could be read. It must be left all the same, since
            // the pictures that belong to it are missing.
            stored = cid.mime.left(at.ends[1]);
            break;
        case Cut::In_First_Picture: // 98 characters of base64: two past a group of four
            stored = cid.mime.left(at.contents[2] + 100);
            break;
        case Cut::In_Second_Picture:
            stored = cid.mime.left(two_lines(3));
            break;
        case Cut::Before_Closing:
            stored = cid.mime.left(at.closing);
            break;
        case Cut::One_Byte_Short:
            // Even the last byte of the closing line counts. Every part is whole in this case, yet
            // the message is treated as cut short like the others.
            stored = cid.mime.chopped(1);
            break;
        case Cut::First_Picture_Rest_Kept:
            // The part's beginning is joined to the mail's rest from the next boundary on. The
            // base64 stops in the middle of a group of four characters, so it cannot be a complete
            // picture.
            stored = cid.mime.left(at.contents[2] + 100) + cid.mime.mid(at.ends[2]);
            break;
        case Cut::Sized_Picture_Rest_Kept:
            // Two lines of at most 76 characters hold at most 114 bytes, while the picture has
            // 2,000. The size is put in after the cut, and the part's start is still right,
            // because the cut lies behind it.
            stored = cid.mime.left(two_lines(3)) + cid.mime.mid(at.ends[3]);
            state_size(&stored, at.starts[3], cid.pictures.value(cid.book.Fields[27]).size());
            break;
        }
        QVERIFY(!stored.isEmpty());

        // The cut message stands between two whole ones, so the test also shows that the import
        // goes on after it and does not lose its place.
        QVERIFY(!servers_->Deliver(amy.mime).isEmpty());
        QVERIFY(!servers_->Deliver(stored).isEmpty());
        QVERIFY(!servers_->Deliver(dan.mime).isEmpty());
        Fake_Collection_Form form;
        const Item_Rec own = Titled_Record(QStringLiteral("Own book"));
        open_collection(QStringLiteral("B"), {own});
        const QStringList asked = import_mails(form);
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked[1], QStringLiteral("2 Record(s) now Imported"));
        QVERIFY2(asked[2].startsWith(
                     QStringLiteral("1 received message(s) that look like record mails were not "
                                    "imported and stay unread:\r\n\"Cid is sending you a Book "
                                    "Record\" from bob@example.org, ")) &&
                     asked[2].endsWith(QStringLiteral(": it was cut short")),
                 qPrintable(asked[2]));
        QCOMPARE(Records_In(G_Data_Dir + QStringLiteral("Books.zel")),
                 (QList<Item_Rec>{own, amy.book, dan.book}));
        // The whole folder is compared by name and contents. A picture of the cut mail, or a part
        // of one, would show up as an extra entry.
        QMap<QString, QByteArray> pictures;
        for (const QString &name : QDir(G_Pic_Dir + QStringLiteral("B")).entryList(QDir::Files))
            pictures[name] = Read_File(G_Pic_Dir + QStringLiteral("B/") + name);
        QMap<QString, QByteArray> whole_ones = amy.pictures;
        whole_ones.insert(dan.pictures);
        QCOMPARE(pictures, whole_ones);
        // The one message left unread is the cut one, as it was stored.
        QCOMPARE(servers_->Unread_Count(), 1);
        // Finds the message without the flag S and compares it with the bytes delivered. The
        // import must not have changed what the server holds.
        for (const QString &path : servers_->Message_Files())
            if (!QFileInfo(path).fileName().section(QStringLiteral(":2,"), 1).contains('S'))
                QCOMPARE(Read_File(path), stored);

        // No reading takes it, the note's included; whole, it is read.
        Received_Mail read;
        // The uncut mail is read first, to show that the refusals after it come from the cut and
        // not from the way the mail is built.
        QVERIFY(Parse_Mail(cid.mime, &read) && !read.cut_short);
        QVERIFY(!Parse_Mail(stored, &read));
        QVERIFY(read.cut_short && !read.whole && read.note.isNull() && read.attachments.isEmpty());
        QVERIFY(!Parse_Mail(stored, &read, Mail_Reading::Parts));
        QVERIFY(read.cut_short && read.attachments.isEmpty());
    }

    // Two record mails and one other mail: Yes takes both records and marks
    // exactly those two messages read; a second Yes brings nothing; No reads
    // every message again. Nothing leaves the inbox.
    void import_marks_the_messages_it_took_read()
    {
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        clear_inbox();
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        use_installation(QStringLiteral("marking"));
        const Item_Rec first = Titled_Record(QStringLiteral("Penny Black"));
        const Item_Rec second = Titled_Record(QStringLiteral("Blue Mauritius"));
        const auto mail_over_smtp = [&](const QString &subject, const QByteArray &attachment) {
            Mail_Outgoing m;
            m.from = QStringLiteral("bob@example.org");
            m.to = QStringLiteral("ann@example.org");
            m.subject = subject;
            m.note = QStringLiteral("note\r\n");
            // A null array means a mail without an attachment, while an empty one would still
            // attach an empty file.
            if (!attachment.isNull()) {
                const QString file = root_.filePath(QStringLiteral("temp_1_.zel"));
                Write_Bytes(file, attachment);
                m.attachments << file;
            }
            QByteArray mime;
            QString error;
            // This mail goes through the sending code and the SMTP server instead of being placed
            // in the inbox, so the import meets a message as a real delivery leaves it.
            QVERIFY2(Build_Mail(m, &mime, &error), qPrintable(error));
            Mail_Account account = Load_Mail_Account();
            account.password = G_Mail_Password;
            QVERIFY2(Send_Mail(account, m.to, mime, &error), qPrintable(error));
        };
        mail_over_smtp(QStringLiteral("Bob is sending you a Stamp Record"), Item_To_Bytes(first));
        mail_over_smtp(QStringLiteral("Hello"), QByteArray());
        mail_over_smtp(QStringLiteral("Bob is sending you a Stamp Record"), Item_To_Bytes(second));
        QCOMPARE(servers_->Unread_Count(), 3);

        Fake_Collection_Form form;
        open_collection(QStringLiteral("C"), {Titled_Record(QStringLiteral("Penny"))});
        const QString stamps = G_Data_Dir + QStringLiteral("Stamps.zel");
        QCOMPARE(import_mails(form).value(1), QStringLiteral("2 Record(s) now Imported"));
        QCOMPARE(Records_In(stamps), (QList<Item_Rec>{first, second}));
        QCOMPARE(servers_->Unread_Count(), 1); // the other mail
        QCOMPARE(servers_->Message_Files().size(), 3);

        // The bytes are kept to show that an import that finds nothing does not write the file
        // anew with other contents.
        const QByteArray after_first = Read_File(stamps);
        QCOMPARE(import_mails(form).value(1), QStringLiteral("No Record available to import"));
        QCOMPARE(Read_File(stamps), after_first);

        QCOMPARE(import_mails(form, QStringLiteral("3")).value(1),
                 QStringLiteral("2 Record(s) now Imported"));
        // No does not look for records that are already there, so both come in a second time.
        // Marking the messages is what keeps a normal import from doing that.
        QCOMPARE(Records_In(stamps), (QList<Item_Rec>{first, second, first, second}));
        QCOMPARE(servers_->Unread_Count(), 1);
        QCOMPARE(servers_->Message_Files().size(), 3);
    }

    // A server that takes the connection and then says nothing: the transfer
    // window shows, the program takes timers and keys meanwhile, and the
    // transfer ends by the stall limit, by Cancel or by Esc. The limit, three
    // seconds here, only needs to outlast the window's showing on a busy
    // machine; with Cancel or Esc it is far beyond the test's time.
    void silent_server_data()
    {
        QTest::addColumn<bool>("import");
        QTest::addColumn<int>("action"); // 0 wait, 1 Cancel clicked, 2 Esc typed
        QTest::addColumn<QString>("message");
        // Only a send adds a line to say that the message did not go out; an import has nothing of
        // that kind to tell. The number in the text is the limit that the test sets.
        const QString stall = QStringLiteral("Error The mail server did not answer for 3 seconds");
        const QString cancelled = QStringLiteral("Error USER CANCELLED PROCESS");
        const QString not_sent = QStringLiteral("\r\nThe message was not sent");
        QTest::newRow("send, stall") << false << 0 << stall + not_sent;
        QTest::newRow("send, Cancel") << false << 1 << cancelled + not_sent;
        QTest::newRow("send, Esc") << false << 2 << cancelled + not_sent;
        QTest::newRow("import, stall") << true << 0 << stall;
        QTest::newRow("import, Cancel") << true << 1 << cancelled;
    }
    void silent_server()
    {
        QFETCH(bool, import);
        QFETCH(int, action);
        QFETCH(QString, message);
        // Listening is enough: the system takes the connection, nobody answers.
        QTcpServer silent;
        // Port 0 lets the system choose a free port, which is then read back for the settings.
        // Both protocols wait for the server's greeting first, so a silent one stops them right
        // after the connection.
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        const QString s = QStringLiteral("Mail");
        settings::setValue(s, QStringLiteral("Name"), QStringLiteral("Ann"));
        settings::setValue(s, QStringLiteral("Address"), QStringLiteral("ann@example.org"));
        for (const QString &server : {QStringLiteral("SMTP"), QStringLiteral("IMAP")}) {
            settings::setValue(s, server + QStringLiteral("_Host"), QStringLiteral("127.0.0.1"));
            settings::setValue(s, server + QStringLiteral("_Port"),
                               QString::number(silent.serverPort()));
            settings::setValue(s, server + QStringLiteral("_Security"), QStringLiteral("None"));
        }
        settings::setValue(s, QStringLiteral("User"), QStringLiteral("ann"));
        // With the wait as the action the limit must run out, so it is 3 seconds. For Cancel and
        // Esc it is 600, far beyond the watch's 30 seconds, so an end within that time can only
        // have come from the key or the button.
        settings::setValue(s, QStringLiteral("Stall_Seconds"),
                           action == 0 ? QStringLiteral("3") : QStringLiteral("600"));
        G_Mail_Password = QStringLiteral("pw");
        G_Mail_Logged_On = true;
        Fake_Collection_Form form;
        open_collection(QStringLiteral("S"), {Titled_Record(QStringLiteral("Penny Black"))});

        // Counts key presses that reach the program and lets them through: returning false hands
        // the event on to its target, so Esc can still do its work.
        struct Key_Counter : QObject {
            int presses = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                presses += e->type() == QEvent::KeyPress;
                return false;
            }
        } keys;
        bool timer_while_open = false;
        QString status;
        Modal_Driver driver;
        // An import opens no send window. A handler registered for it would stay waiting and keep
        // the transfer window's handler from its turn.
        if (!import)
            driver.Next<Mail_Send_Form>([](Mail_Send_Form &w) { w.Send(); });
        driver.Next<Mail_Transfer_Form>([&](Mail_Transfer_Form &w) {
            status = w.Status_Label()->text();
            QVERIFY(w.grab().save(Test_Env::renderings_dir() +
                                  QStringLiteral("/record_mail_transfer.png")));
            // A timer set now runs while the transfer still waits; in it, a
            // key reaches the window, and Cancel or Esc ends the transfer.
            QTimer::singleShot(0, &w, [&, form = &w] {
                timer_while_open = form->isVisible();
                qApp->installEventFilter(&keys);
                // Esc is typed only where it is the action. In the other rows a letter is typed,
                // which shows that keys arrive without ending the transfer.
                QTest::keyClick(form->windowHandle(), action == 2 ? Qt::Key_Escape : Qt::Key_A);
                qApp->removeEventFilter(&keys);
                if (action == 1)
                    QTest::mouseClick(form->Cancel_Button(), Qt::LeftButton);
            });
        });
        {
            // Closing the listening socket resets the connection it holds.
            const Hang_Watch hang(import ? QStringLiteral("the import")
                                         : QStringLiteral("the send"),
                                  action == 0 ? 45000 : 30000, [&] { silent.close(); });
            if (import) {
                Msg_Script::Queue({QStringLiteral("1")});
                Mail_Import(form);
            } else {
                picks_ = {QStringLiteral("0")};
                Msg_Script::Queue({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("4")});
                Mail_Record(form);
            }
            // Leaves without the checks below, which would only add further failures to a run that
            // was broken off.
            if (hang.Fired())
                return;
        }
        // A send shows two windows, the send window and the transfer window; an import shows only
        // the second.
        QCOMPARE(driver.Acted(), import ? 1 : 2);
        QCOMPARE(Asked_Texts().last(), message);
        QVERIFY(timer_while_open);
        QVERIFY(keys.presses >= 1);
        QVERIFY2(status.contains(QStringLiteral("127.0.0.1")), qPrintable(status));
        QCOMPARE(temp_files(G_Data_Dir), QStringList());
        // The record that was open is still the only one in its file, whichever way the transfer
        // ended.
        QCOMPARE(Records_In(G_Data_Dir + QStringLiteral("Stamps.zel")),
                 QList<Item_Rec>{Titled_Record(QStringLiteral("Penny Black"))});
    }

    // The log-on window comes at the first sign-on of the run with every
    // setting in an editable box and the password empty; a corrected server
    // is stored, the password never.
    void log_on_window_at_first_sign_on()
    {
        // The SMTP server in the settings is wrong on purpose and the port is not the usual one.
        // The window has to show the stored values as they are, and correcting one must not change
        // the others.
        const QString s = QStringLiteral("Mail");
        settings::setValue(s, QStringLiteral("Name"), QStringLiteral("Ann Collector"));
        settings::setValue(s, QStringLiteral("Address"), QStringLiteral("ann@example.org"));
        settings::setValue(s, QStringLiteral("SMTP_Host"), QStringLiteral("smtp.wrong.example"));
        settings::setValue(s, QStringLiteral("SMTP_Port"), QStringLiteral("2525"));
        settings::setValue(s, QStringLiteral("IMAP_Host"), QStringLiteral("imap.example.org"));
        settings::setValue(s, QStringLiteral("IMAP_Security"), QStringLiteral("STARTTLS"));
        settings::setValue(s, QStringLiteral("User"), QStringLiteral("ann"));
        const QString secret = QStringLiteral("Pw-4711-kept-in-memory");
        Fake_Collection_Form form;
        Mail_Account account;
        QString error;
        {
            Modal_Driver driver;
            driver.Next<Mail_Sign_On_Form>([&](Mail_Sign_On_Form &f) {
                QCOMPARE(f.Name_Box()->text(), QStringLiteral("Ann Collector"));
                QCOMPARE(f.Address_Box()->text(), QStringLiteral("ann@example.org"));
                QCOMPARE(f.Smtp_Host_Box()->text(), QStringLiteral("smtp.wrong.example"));
                QCOMPARE(f.Imap_Host_Box()->text(), QStringLiteral("imap.example.org"));
                QCOMPARE(f.Login_Box()->text(), QStringLiteral("ann"));
                QCOMPARE(f.Password_Box()->text(), QString());
                // Every box editable and wide enough for its whole value; the
                // whole form inside its frame.
                for (QLineEdit *box : f.findChildren<QLineEdit *>()) {
                    QVERIFY(box->isEnabled() && !box->isReadOnly());
                    // Eight pixels are set aside for the frame and the margins inside the box, so
                    // that a value that just fits the outer width does not pass.
                    QVERIFY(box->fontMetrics().horizontalAdvance(box->text()) < box->width() - 8);
                }
                const QRect inside = f.rect().adjusted(8, 8, -8, -8);
                for (QWidget *w : f.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                    if (w->isVisible())
                        QVERIFY2(inside.contains(w->geometry()), w->metaObject()->className());
                QVERIFY(f.grab().save(Test_Env::renderings_dir() +
                                      QStringLiteral("/record_mail_log_on.png")));
                // Selecting the old text first makes the typed name replace it, as it would for a
                // user.
                f.Smtp_Host_Box()->selectAll();
                QTest::keyClicks(f.Smtp_Host_Box(), QStringLiteral("smtp.right.example"));
                QTest::keyClicks(f.Password_Box(), secret);
                auto *buttons = f.findChild<QDialogButtonBox *>();
                QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            });
            QVERIFY2(Mail_Sign_On(&form, true, &account, &error), qPrintable(error));
            QCOMPARE(driver.Acted(), 1);
        }
        QCOMPARE(account.smtp_host, QStringLiteral("smtp.right.example"));
        QCOMPARE(account.password, secret);
        QCOMPARE(settings::value(s, QStringLiteral("SMTP_Host")),
                 QStringLiteral("smtp.right.example"));
        QCOMPARE(settings::value(s, QStringLiteral("SMTP_Port")), QStringLiteral("2525"));
        QCOMPARE(settings::value(s, QStringLiteral("IMAP_Security")), QStringLiteral("STARTTLS"));

        // The frame is drawn for the size the form keeps once shown: the
        // scheme's fonts do not make it grow past its frame.
        {
            // The size is taken before and after showing. A form that grew on being shown would no
            // longer match the frame drawn for it.
            Mail_Sign_On_Form f(nullptr, Load_Mail_Account());
            const QSize dressed = f.size();
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            QCOMPARE(f.size(), dressed);
        }

        // Signed on for this run: no window the next time.
        int prompts = 0;
        {
            Modal_Driver driver;
            // Answers the window if it does come, instead of expecting it. A window nobody answers
            // would hang the test, while this way it is counted and the count of zero fails.
            driver.Otherwise<Mail_Sign_On_Form>([&prompts](Mail_Sign_On_Form &f) {
                ++prompts;
                f.reject();
            });
            QVERIFY(Mail_Sign_On(&form, false, &account, &error));
        }
        QCOMPARE(prompts, 0);

        // The password is in no file of the home folder (settings and data).
        QStringList holding;
        // Hidden files and sub-folders are included, since settings often lie in folders whose
        // names start with a dot.
        QDirIterator files(QDir::homePath(), QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        int read = 0;
        while (files.hasNext()) {
            const QString path = files.next();
            ++read;
            if (Read_File(path).contains(secret.toUtf8()))
                holding << path;
        }
        // An empty search would find no password either, so at least one file must have been read
        // for the next check to mean something.
        QVERIFY(read > 0);
        QCOMPARE(holding, QStringList());
    }

    // A record mail over the answer limit (a 70 MB picture) between two good
    // ones, a person's mail whose subject merely ends like a record mail's
    // (with a text line far longer than a reply line may be),
    // a record mail whose record is damaged and one nested 10,000 levels
    // deep: the two good records are imported and only their messages are
    // marked read; the four others stay unread and the closing message names
    // each by sender, date, subject and size. The large one's body is never
    // fetched, so the next import goes the same way.
    void import_leaves_out_what_it_cannot_take()
    {
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        clear_inbox();
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        use_installation(QStringLiteral("left-out"));
        const Item_Rec first = Titled_Record(QStringLiteral("Penny Black"));
        const Item_Rec second = Titled_Record(QStringLiteral("Blue Mauritius"));
        deliver(record_mail(QStringLiteral("S"), first));
        QString large_file;
        {
            Item_Rec coin = Titled_Record(QStringLiteral("Gold Coin"));
            coin.Main_Pic() = QStringLiteral("huge.jpg");
            Mail_Outgoing large = record_mail(QStringLiteral("C"), coin);
            const QString picture = root_.filePath(QStringLiteral("outgoing-huge/huge.jpg"));
            // The picture has 73,400,320 bytes, which is over the limit of 67,076,096 even before
            // base64 adds about a third to it.
            Write_Bytes(picture, QByteArray(70 * 1024 * 1024, '\x5a'));
            large.attachments << picture;
            large_file = deliver(large);
            // The message is in the inbox by now, so the large file is no longer needed on the
            // disk.
            QFile::remove(picture);
        }
        deliver(record_mail(QStringLiteral("S"), second));
        // Written as some mail programs send text: one line of 100,000
        // bytes, which is message content, not a reply line of the server.
        const QString question_file = servers_->Deliver(
            "From: carol@example.org\r\nTo: ann@example.org\r\n"
            "Date: Tue, 8 Dec 2026 09:30:00 +0100\r\n"
            "Subject: Question about your Coin Record\r\nContent-Type: text/plain\r\n\r\nIs it "
            "still for sale? " +
            QByteArray(100000, 'x') + "\r\n");
        QVERIFY(!question_file.isEmpty());
        Mail_Outgoing damaged = record_mail(QStringLiteral("S"), first);
        // The attachment is replaced after the mail was put together and before deliver() reads
        // it. The subject and the file name stay as they should be, and only the record is five
        // bytes short.
        Write_Bytes(damaged.attachments[0], Item_To_Bytes(first).chopped(5));
        const QString damaged_file = deliver(damaged);
        // Part within part, the record at the bottom.
        QByteArray nested = "From: dave@example.org\r\nTo: ann@example.org\r\n"
                            "Date: Mon, 7 Dec 2026 10:00:00 +0000\r\n"
                            "Subject: Dave is sending you a Stamp Record\r\nMIME-Version: 1.0\r\n";
        constexpr int k_levels = 10000;
        // Each level opens a part that holds only the next one, with a boundary of its own. A
        // parser that calls itself for each level could run out of stack here. The closing lines
        // follow in the reverse order, so the message is well formed and its depth is the only
        // thing wrong with it.
        for (int level = 0; level < k_levels; ++level)
            nested += "Content-Type: multipart/mixed; boundary=\"b" + QByteArray::number(level) +
                      "\"\r\n\r\n--b" + QByteArray::number(level) + "\r\n";
        nested += "Content-Type: application/octet-stream\r\nContent-Disposition: attachment; "
                  "filename=\"temp_1_.zel\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                  Item_To_Bytes(first).toBase64() + "\r\n";
        for (int level = k_levels - 1; level >= 0; --level)
            nested += "--b" + QByteArray::number(level) + "--\r\n";
        const QString nested_file = servers_->Deliver(nested);
        QVERIFY(!nested_file.isEmpty());

        Fake_Collection_Form form;
        open_collection(QStringLiteral("C"), {Titled_Record(QStringLiteral("Penny"))});
        const QString stamps = G_Data_Dir + QStringLiteral("Stamps.zel");
        // The second round finds the four messages still unread and must report them in the same
        // way, while the two records already taken do not come again.
        for (int round = 1; round <= 2; ++round) {
            const QStringList asked = import_mails(form);
            QCOMPARE(asked.size(), 3);
            QCOMPARE(asked[1], round == 1 ? QStringLiteral("2 Record(s) now Imported")
                                          : QStringLiteral("No Record available to import"));
            QCOMPARE(Records_In(stamps), (QList<Item_Rec>{first, second}));
            const QString left_out = asked[2];
            QVERIFY2(left_out.startsWith(QStringLiteral("4 received message(s) that look like "
                                                        "record mails were not imported and stay "
                                                        "unread:")),
                     qPrintable(left_out));
            // Each by subject, sender, date (as the header gives it) and size.
            // One too large in bytes, the limit too, so that one just over
            // it reads over.
            QLocale in_bytes = QLocale::c();
            // The C locale leaves out the commas between the thousands. Going back to the default
            // options brings them in, as in 67,076,096.
            in_bytes.setNumberOptions(QLocale::DefaultNumberOptions);
            // Builds the line that the closing message should hold for one message and looks for
            // it as a whole line. The size comes from the file on the server and the date from its
            // header, so neither is fixed in the test.
            const auto named = [&](const QString &delivered, const QString &from,
                                   const QString &why) {
                // The server moves a message it has shown from new/ to cur/.
                const QString base = QFileInfo(delivered).fileName();
                QString file;
                for (const QString &f : servers_->Message_Files())
                    if (QFileInfo(f).fileName().startsWith(base))
                        file = f;
                QFile message(file);
                if (!message.open(QIODevice::ReadOnly))
                    return false;
                // The first 4,096 bytes hold the whole header of each of these messages, so the
                // large one need not be read in full.
                const Mail_Header_Fields header = Header_Fields_Of(message.read(4096));
                const QString line =
                    QStringLiteral("\"%1\" from %2, %3, %4: %5")
                        .arg(header.subject, from, header.date,
                             why.startsWith(QLatin1String("larger"))
                                 ? in_bytes.toString(message.size()) + QStringLiteral(" bytes")
                                 : QLocale::c().formattedDataSize(
                                       message.size(), 1, QLocale::DataSizeTraditionalFormat),
                             why);
                return left_out.split(QStringLiteral("\r\n")).contains(line);
            };
            const QString unreadable = QStringLiteral("its record could not be read");
            QVERIFY2(named(large_file, QStringLiteral("bob@example.org"),
                           QStringLiteral("larger than the 67,076,096 bytes a message may "
                                          "have")),
                     qPrintable(left_out));
            QVERIFY2(named(question_file, QStringLiteral("carol@example.org"), unreadable),
                     qPrintable(left_out));
            QVERIFY2(named(damaged_file, QStringLiteral("bob@example.org"), unreadable),
                     qPrintable(left_out));
            QVERIFY2(named(nested_file, QStringLiteral("dave@example.org"), unreadable),
                     qPrintable(left_out));
            // Sorted by subject, as unread_subjects() returns them. The one that reads like a
            // stamp record is the damaged mail, as both good ones are marked read by now.
            QCOMPARE(unread_subjects(),
                     (QStringList{QStringLiteral("Bob is sending you a Coin Record"),
                                  QStringLiteral("Bob is sending you a Stamp Record"),
                                  QStringLiteral("Dave is sending you a Stamp Record"),
                                  QStringLiteral("Question about your Coin Record")}));
        }
        QVERIFY(!QFile::exists(G_Pic_Dir + QStringLiteral("C/huge.jpg")));
        clear_inbox();
    }

    // A received picture that cannot be saved (a file stands where the
    // kind's picture folder goes) keeps its record out: nothing is appended
    // without its picture and the message stays unread, so that the next
    // import, with the folder to be had, takes record and picture.
    void picture_that_cannot_be_saved_keeps_its_record_out()
    {
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        clear_inbox();
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        use_installation(QStringLiteral("no-picture-folder"));
        Item_Rec stamp = Titled_Record(QStringLiteral("Penny Black"));
        stamp.Main_Pic() = QStringLiteral("black.jpg");
        Mail_Outgoing m = record_mail(QStringLiteral("S"), stamp);
        const QString picture = root_.filePath(QStringLiteral("outgoing-black/black.jpg"));
        Write_Bytes(picture, "black");
        m.attachments << picture;
        deliver(m);
        const QString folder = G_Pic_Dir + QStringLiteral("S");
        // The picture folder is needed first and cannot be made while a file has its name. The
        // test needs no change of rights for this, so it works for any user.
        Write_Bytes(folder, "not a folder");

        Fake_Collection_Form form;
        open_collection(QStringLiteral("C"), {Titled_Record(QStringLiteral("Penny"))});
        Msg_Script::Queue({QStringLiteral("1")});
        Mail_Import(form);
        // The folder that cannot be made, and the system's reason.
        QCOMPARE(Asked_Texts().value(1),
                 QStringLiteral("Error A received picture could not be saved: ") +
                     QDir::toNativeSeparators(folder + QStringLiteral("/: Not a directory")));
        QCOMPARE(Asked_Texts().last(), QStringLiteral("No Record available to import"));
        // No stamp may be in the file, as a record saved without its picture would come in a
        // second time once the picture can be saved.
        QCOMPARE(Records_In(G_Data_Dir + QStringLiteral("Stamps.zel")), QList<Item_Rec>{});
        QCOMPARE(servers_->Unread_Count(), 1);

        // With the file out of the way the same message is taken by a plain Yes, which works only
        // because it was left unread.
        QVERIFY(QFile::remove(folder));
        QCOMPARE(import_mails(form).last(), QStringLiteral("1 Record(s) now Imported"));
        QCOMPARE(Records_In(G_Data_Dir + QStringLiteral("Stamps.zel")), QList<Item_Rec>{stamp});
        QCOMPARE(Read_File(folder + QStringLiteral("/black.jpg")), QByteArray("black"));
        QCOMPARE(servers_->Unread_Count(), 0);
    }

    // A file-size limit lets the first records be saved and stops the coin
    // file from growing: exactly the coin's message stays unread for the
    // next import, which then takes it; the coin file is as it was.
    void failed_save_leaves_exactly_that_message_unread()
    {
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        clear_inbox();
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        use_installation(QStringLiteral("failed-save"));
        // Records of a kilobyte, so that the list of marks not seen, which
        // notes each message before its record is saved, fits the limit.
        const auto record_of = [](const QString &title) {
            Item_Rec r = Titled_Record(title);
            // The long field makes each record more than a kilobyte, and the titles used below are
            // all five letters long, so the records have the same size and one limit fits them
            // all.
            r.Fields[30] = QString(1024, QLatin1Char('n'));
            return r;
        };
        const Item_Rec stamp = record_of(QStringLiteral("Stamp"));
        const Item_Rec coin = record_of(QStringLiteral("Coin1"));
        const Item_Rec map = record_of(QStringLiteral("Map11"));
        deliver(record_mail(QStringLiteral("S"), stamp));
        deliver(record_mail(QStringLiteral("C"), coin));
        deliver(record_mail(QStringLiteral("M"), map));
        Mail_Outgoing hello = record_mail(QStringLiteral("S"), stamp);
        // Carries a good record under an ordinary subject. It must stay unread, since the subject
        // decides whether a message is looked at.
        hello.subject = QStringLiteral("Hello");
        deliver(hello);

        Fake_Collection_Form form;
        open_collection(QStringLiteral("C"), {record_of(QStringLiteral("Penny"))});
        const QString coins = G_Data_Dir + QStringLiteral("Coins.zel");
        const QByteArray coins_before = Read_File(coins);
        // Room for a file of one record, not of two.
        const qint64 one = Item_To_Bytes(coin).size();
        // The limit is worked out from the size of one record, so the test first makes sure that
        // the coin file holds exactly one and that the other records are just as large.
        QCOMPARE(qint64(coins_before.size()), one);
        QCOMPARE(Item_To_Bytes(stamp).size(), one);
        QCOMPARE(Item_To_Bytes(map).size(), one);
        {
            rlimit old{};
            QVERIFY(::getrlimit(RLIMIT_FSIZE, &old) == 0);
            // Writing past the limit sends SIGXFSZ, which ends the program by default. With the
            // signal ignored, the write fails with EFBIG instead, and the program can report it.
            const auto old_signal = std::signal(SIGXFSZ, SIG_IGN);
            // One and a half records: a file of one fits, a file of two does not. The coin file
            // has one already and cannot take another, while the stamp and map files start empty.
            // Only the soft limit is lowered, so it can be raised again afterwards.
            const rlimit lowered{rlim_t(one + one / 2), old.rlim_max};
            QVERIFY(::setrlimit(RLIMIT_FSIZE, &lowered) == 0);
            Msg_Script::Queue({QStringLiteral("1")});
            Mail_Import(form);
            ::setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, old_signal);
        }
        const QStringList asked = Asked_Texts();
        QCOMPARE(asked.size(), 3);
        // The file, and the system's reason.
        QVERIFY2(asked[1].startsWith(QStringLiteral("Error The records could not be saved: ")) &&
                     asked[1].contains(QStringLiteral("Coins.zel")) &&
                     asked[1].endsWith(QStringLiteral(": ") +
                                       QString::fromLocal8Bit(std::strerror(EFBIG))),
                 qPrintable(asked[1]));
        // The failure in the middle does not end the import: the stamp before it and the map after
        // it are both saved.
        QCOMPARE(asked[2], QStringLiteral("2 Record(s) now Imported"));
        QCOMPARE(Read_File(coins), coins_before);
        QCOMPARE(Records_In(G_Data_Dir + QStringLiteral("Stamps.zel")), QList<Item_Rec>{stamp});
        QCOMPARE(Records_In(G_Data_Dir + QStringLiteral("Map.zel")), QList<Item_Rec>{map});
        QCOMPARE(unread_subjects(), (QStringList{QStringLiteral("Bob is sending you a Coin Record"),
                                                 QStringLiteral("Hello")}));

        // With the limit lifted, only the coin is left to take, so the count is 1. A stamp or map
        // message that had not been marked would raise it.
        QCOMPARE(import_mails(form).value(1), QStringLiteral("1 Record(s) now Imported"));
        QCOMPARE(Records_In(coins), (QList<Item_Rec>{record_of(QStringLiteral("Penny")), coin}));
        QCOMPARE(unread_subjects(), QStringList{QStringLiteral("Hello")});
    }

    void unsaved_work_is_written_first_or_nothing_happens()
    {
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        clear_inbox();
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        use_installation(QStringLiteral("locked"));
        Mail_Outgoing m;
        m.from = QStringLiteral("bob@example.org");
        m.to = QStringLiteral("ann@example.org");
        m.subject = QStringLiteral("Bob is sending you a Coin Record");
        Write_Bytes(root_.filePath(QStringLiteral("coin.zel")),
                    Item_To_Bytes(Titled_Record(QStringLiteral("Mark"))));
        m.attachments << root_.filePath(QStringLiteral("coin.zel"));
        deliver(m);

        Fake_Collection_Form form;
        open_collection(QStringLiteral("C"), {Titled_Record(QStringLiteral("Penny"))});
        const QByteArray file_before = Read_File(G_Data_Dir + QStringLiteral("Coins.zel"));
        G_Records[0].Fields[5] = QStringLiteral("unsaved");
        // The list with the unsaved edit is copied to compare with afterwards. The import must
        // neither save it in part nor read the old file back over it.
        const QList<Item_Rec> in_memory = G_Records;
        {
            // A write that replaces a file needs the right to create one in the folder, so a
            // folder closed to writing makes the save fail. The lock lasts for this block only.
            Read_Only_Folder locked(G_Data_Dir);
            if (!locked.ok())
                QSKIP("the data folder cannot be made read-only here");
            Msg_Script::Queue({QStringLiteral("1")});
            Mail_Import(form);
        }
        const QStringList asked = Asked_Texts();
        // The question and the error, and nothing after them. The import stops when the open
        // collection cannot be saved, before it takes any message.
        QCOMPARE(asked.size(), 2);
        QVERIFY2(asked[1].startsWith(QStringLiteral("Error The records could not be saved")),
                 qPrintable(asked[1]));
        QCOMPARE(Read_File(G_Data_Dir + QStringLiteral("Coins.zel")), file_before);
        QCOMPARE(G_Records, in_memory);
        QCOMPARE(servers_->Unread_Count(), 1);
    }

    void wish_list_goes_as_one_picture()
    {
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        clear_inbox();
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        QWidget editor;
        int rendered = 0;
        // Stands for the editor's drawing of its page. The counter shows whether the mailing asked
        // for the picture, which it should do only after the contact is confirmed.
        const auto render = [&rendered] {
            ++rendered;
            Write_Bytes(G_Data_Dir + QStringLiteral("Q.jpg"), "wishes");
        };
        // Cancel at the confirmation: no picture, nothing sent.
        picks_ = {QStringLiteral("0")};
        Msg_Script::Queue({QStringLiteral("2")});
        Mail_Wish_List(&editor, render);
        QCOMPARE(rendered, 0);
        QVERIFY(servers_->Message_Files().isEmpty());

        Msg_Script::Reset();
        picks_ = {QStringLiteral("0")};
        Modal_Driver driver;
        driver.Next<Mail_Send_Form>([](Mail_Send_Form &w) { w.Send(); });
        // Two answers are enough here, as a wish list has no amounts to ask about: one confirms
        // the contact, the other the connection.
        Msg_Script::Queue({QStringLiteral("1"), QStringLiteral("4")});
        Mail_Wish_List(&editor, render);
        QCOMPARE(Asked_Texts().last(), QStringLiteral("Wish List Sent"));
        QVERIFY(!QFile::exists(G_Data_Dir + QStringLiteral("Q.jpg")));
        const Received_Mail sent = last_delivered();
        QCOMPARE(sent.subject, QStringLiteral("Ann is sending you a Wish List"));
        QCOMPARE(sent.note, QStringLiteral("Please see attachment\r\n"));
        QCOMPARE(sent.attachments.size(), 1);
        QCOMPARE(sent.attachments[0].file_name, QStringLiteral("Q.jpg"));
        QCOMPARE(sent.attachments[0].bytes, QByteArray("wishes"));
    }

    void editor_mails_its_wish_list()
    {
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        clear_inbox();
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        const auto picker = G_Handovers.record_picker;
        Wire_Program();
        G_Handovers.record_picker = picker;
        G_Stand_Ins.online = [] { return false; };
        G_Kind = QStringLiteral("S");
        G_Edit_Wish = true;
        // The file name is the kind's code followed by "Wish.zel". It holds a short text in RTF,
        // which the editor loads and later draws onto the page that is mailed.
        Write_Bytes(G_Data_Dir + QStringLiteral("SWish.zel"),
                    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 A Penny Black, please.\\par}");
        Editor editor;
        editor.Form_Load();
        editor.show();
        QVERIFY(!editor.MBX(3)->isHidden());
        QVERIFY(!editor.MBX(3)->Disabled());
        picks_ = {QStringLiteral("0")};
        Modal_Driver driver;
        driver.Next<Mail_Send_Form>([](Mail_Send_Form &w) { w.Send(); });
        Msg_Script::Queue({QStringLiteral("1"), QStringLiteral("4")});
        QTest::keyClick(editor.Text1(), Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(Asked_Texts().last(), QStringLiteral("Wish List Sent"));
        const Received_Mail sent = last_delivered();
        QCOMPARE(sent.attachments.size(), 1);
        QImage picture;
        QVERIFY(picture.loadFromData(sent.attachments[0].bytes, "JPG"));
        QVERIFY(picture.width() > 100);
        // The page carries the wish list's line at its top left, inside the
        // page frame: dark ink there.
        const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
        // Counts dark points in a strip near the top left: from 5 to 7.5 percent of the height and
        // from 7 to 50 percent of the width. On a page 1,000 points high, these are rows 50 to 74.
        // An empty page, or one drawn in the wrong place, has too little ink there.
        int ink = 0;
        for (int y = gray.height() * 5 / 100; y < gray.height() * 75 / 1000; ++y)
            for (int x = gray.width() * 7 / 100; x < gray.width() / 2; ++x)
                ink += qGray(gray.pixel(x, y)) < 80;
        QVERIFY(ink > 50);
        QVERIFY(picture.save(Test_Env::renderings_dir() +
                             QStringLiteral("/record_mail_wish_list.png")));
        QVERIFY(!QFile::exists(G_Data_Dir + QStringLiteral("Q.jpg")));
        // Mailing the wish list must leave the editor open. It is closed by hand after this check.
        QVERIFY(!editor.Unloaded());
        editor.F_Exit();
    }

    // The wish list's way to a contact up to the send, with no account set,
    // so that any sign-on would show its prompt: the picker's table, the
    // answers that end it, and a second choice after No that goes on.
    void wish_list_choices_data()
    {
        QTest::addColumn<int>("file"); // 0 three contacts, 1 an empty file, 2 none
        QTest::addColumn<QStringList>("picks");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<int>("sign_ons");
        const QString select =
            QStringLiteral("Aborting : Please select a receipient before trying again");
        const QString no_address =
            QStringLiteral("Aborting : Please enter E-Mail address\r\n(open the record in the "
                           "Address Book) before trying again");
        // The wish list puts the organisation on a line of its own, unlike the question for a
        // record mail, which has it behind the name. The two texts are therefore checked apart.
        const auto confirm = [](const QString &name, const QString &organisation) {
            return QStringLiteral("Mailing Current Record to :\r\n") + name +
                   QStringLiteral("\r\nat ") + organisation +
                   QStringLiteral("\r\nPlease press < send > when your e-mail program opens");
        };
        const QString smith = confirm(QStringLiteral("Smith John"), QStringLiteral("Coin Club"));
        const QString connect =
            QStringLiteral("You must be connected to the internet to send the message\r\n"
                           "otherwise the computer will hang");
        QTest::newRow("picker left")
            << 0 << QStringList{"-1"} << QStringList{} << QStringList{select} << 0;
        // With an empty file the picker is not shown at all, so there is no pick; with no file it
        // is shown without contacts and left. Both end with the same text.
        QTest::newRow("empty contacts file")
            << 1 << QStringList{} << QStringList{} << QStringList{select} << 0;
        QTest::newRow("no contacts file")
            << 2 << QStringList{"-1"} << QStringList{} << QStringList{select} << 0;
        QTest::newRow("blank address")
            << 0 << QStringList{"1"} << QStringList{} << QStringList{no_address} << 0;
        QTest::newRow("cancel") << 0 << QStringList{"0"} << QStringList{"2"} << QStringList{smith}
                                << 0;
        // "3" goes back to the picker, "1" confirms the second choice and "4" answers the
        // connection question. The sign-on then shows its window, which the test rejects, and that
        // gives the closing error. This is the only row that gets as far as a sign-on.
        QTest::newRow("no, then a second choice goes on")
            << 0 << QStringList{"0", "0"} << QStringList{"3", "1", "4"}
            << QStringList{smith, smith, connect, QStringLiteral("Error USER CANCELLED PROCESS")}
            << 1;
    }
    void wish_list_choices()
    {
        QFETCH(int, file);
        QFETCH(QStringList, picks);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, asked);
        QFETCH(int, sign_ons);
        // Smith with and without a first name (one with a blank address), and
        // a record without an id or a name: no save of the book writes a
        // contact without its number, so the file is damaged there and the
        // list leaves it out, as the book does.
        QList<Contact_Rec> contacts(3);
        contacts[0].Contact_Id = QStringLiteral("7");
        contacts[0].Surname = QStringLiteral(" Smith ");
        contacts[0].First_Name = QStringLiteral(" John");
        contacts[0].Organisation = QStringLiteral("Coin Club");
        contacts[0].Email = k_friend;
        contacts[1].Contact_Id = QStringLiteral("8");
        contacts[1].Surname = QStringLiteral("Smith");
        contacts[1].Email = QStringLiteral("  ");
        contacts[2].Organisation = QStringLiteral("Club");
        contacts[2].Email = QStringLiteral("club@example.org");
        Record_Writer out;
        for (const Contact_Rec &c : contacts)
            Write_Contact(out, c);
        if (file == 2)
            QVERIFY(QFile::remove(Contacts_Path()));
        else
            QVERIFY(Write_File_Safely(Contacts_Path(), file == 1 ? QByteArray() : out.bytes()));

        QStringList names;
        G_Handovers.record_picker = [&](QWidget *) {
            ++picker_shown_;
            names.clear();
            for (int r = 0; r <= G_Sel_Last; ++r)
                names << G_Table(r, 1);
            G_Answer = picks_.isEmpty() ? QStringLiteral("-1") : picks_.takeFirst();
        };
        int prompts = 0;
        Modal_Driver driver;
        // The window is rejected and counted, so a row that should not reach the sign-on fails on
        // the count and does not hang.
        driver.Otherwise<Mail_Sign_On_Form>([&prompts](Mail_Sign_On_Form &f) {
            ++prompts;
            f.reject();
        });
        int rendered = 0;
        QWidget editor;
        picks_ = picks;
        Msg_Script::Queue(answers);
        Mail_Wish_List(&editor, [&rendered] { ++rendered; });
        QCOMPARE(Asked_Texts(), asked);
        QCOMPARE(picker_shown_, int(picks.size()));
        // Two names for three contacts: the one without an id or a name is left out. "Smith"
        // without a first name must come without a blank at its end.
        if (file == 0)
            QCOMPARE(names, (QStringList{"Smith John", "Smith"}));
        QCOMPARE(prompts, sign_ons);
        QCOMPARE(rendered, 0);
        QVERIFY(!QFile::exists(G_Data_Dir + QStringLiteral("Q.jpg")));
    }

    // "Q.jpg" is gone before the closing message shows, whether the server
    // took the message or refused its recipient; a refusal is told as such.
    void wish_list_picture_gone_before_the_closing_message()
    {
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        clear_inbox();
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        const QString picture = G_Data_Dir + QStringLiteral("Q.jpg");
        QWidget editor;
        // Row 0 is taken by the server and row 2 refused, so both ways to the closing message are
        // tried.
        for (const QString &pick : {QStringLiteral("0"), QStringLiteral("2")}) {
            bool attached = false;
            QString closing;
            bool there_at_close = true;
            picks_ = {pick};
            Modal_Driver driver;
            // Real message boxes are used here instead of queued answers, because the test must
            // look at the folder while the closing box is open. The handlers run in the order in
            // which they are listed: contact, connection, send window, closing box.
            driver.Next<Dialog>([](Dialog &box) { QTest::mouseClick(box.MBX1[2], Qt::LeftButton); })
                .Next<Dialog>([](Dialog &box) { QTest::mouseClick(box.MBX1[0], Qt::LeftButton); })
                .Next<Mail_Send_Form>([&](Mail_Send_Form &w) {
                    attached = QFile::exists(picture);
                    w.Send();
                })
                .Next<Dialog>([&](Dialog &box) {
                    closing = box.ZelLabel1->Caption();
                    there_at_close = QFile::exists(picture);
                    QTest::mouseClick(box.MBX1[0], Qt::LeftButton);
                });
            Mail_Wish_List(&editor, [&] { Write_Bytes(picture, "wishes"); });
            QCOMPARE(driver.Acted(), 4);
            // The picture must have been there when the send window was open. Without this check,
            // a picture that was never made would pass for one removed in time.
            QVERIFY(attached);
            QVERIFY(!there_at_close);
            if (pick == QLatin1String("0"))
                QVERIFY2(closing.endsWith(QStringLiteral("Wish List Sent")), qPrintable(closing));
            else
                QVERIFY2(closing.contains(QStringLiteral("Error ")) &&
                             !closing.contains(QStringLiteral("Sent")),
                         qPrintable(closing));
        }
        QCOMPARE(servers_->Message_Files().size(), 1);
    }

    void failed_sign_on_or_fetch_is_an_error()
    {
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        // Replaces the right password after the account was set up. The run still counts as signed
        // on, so no window comes and the server itself has to refuse.
        G_Mail_Password = QStringLiteral("wrong");
        Fake_Collection_Form form;
        open_collection(QStringLiteral("C"), {Titled_Record(QStringLiteral("Penny"))});
        Msg_Script::Queue({QStringLiteral("1")});
        Mail_Import(form);
        const QStringList asked = Asked_Texts();
        QCOMPARE(asked.size(), 2);
        QVERIFY2(asked[1].startsWith(QStringLiteral("Error NO ")) &&
                     asked[1].contains(QStringLiteral("Authentication failed")),
                 qPrintable(asked[1]));
        // The refused password is dropped, as keeping it would make every later try fail in the
        // same way without giving the user a chance to type another.
        QCOMPARE(G_Mail_Password, QString()); // asked for again at the next sign-on

        // The next sign-on shows the log-on window again, the password empty.
        Msg_Script::Reset();
        {
            Modal_Driver driver;
            driver.Next<Mail_Sign_On_Form>([](Mail_Sign_On_Form &f) {
                QCOMPARE(f.Imap_Host_Box()->text(), QStringLiteral("127.0.0.1"));
                QCOMPARE(f.Password_Box()->text(), QString());
                QTest::keyClicks(f.Password_Box(), Mail_Servers::password());
                f.accept();
            });
            // Cancels at the question. This part is about the sign-on only, which must come before
            // the question for the window to appear at all.
            Msg_Script::Queue({QStringLiteral("2")});
            Mail_Import(form);
            QCOMPARE(driver.Acted(), 1);
        }
        QCOMPARE(G_Mail_Password, Mail_Servers::password());

        // Cancel at the question signs off with nothing fetched or written.
        Msg_Script::Reset();
        // The file of the open collection is removed, so that even an unchanged save would show:
        // it would bring the file back.
        QFile::remove(G_Data_Dir + QStringLiteral("Coins.zel"));
        Msg_Script::Queue({QStringLiteral("2")});
        Mail_Import(form);
        QCOMPARE(Asked_Texts(), QStringList{QStringLiteral("Import newly received Records Only?")});
        QVERIFY(!QFile::exists(G_Data_Dir + QStringLiteral("Coins.zel")));
    }

    void sign_on_prompt_asks_for_what_is_missing()
    {
        Fake_Collection_Form form;
        Mail_Account account;
        QString error;
        // Cancelled: the sign-on fails with the cancel text.
        {
            Modal_Driver driver;
            driver.Next<Mail_Sign_On_Form>([](Mail_Sign_On_Form &f) { f.reject(); });
            QVERIFY(!Mail_Sign_On(&form, true, &account, &error));
            QCOMPARE(error, QStringLiteral("USER CANCELLED PROCESS"));
        }
        // Filled in: stored without the password, which stays in memory.
        {
            Modal_Driver driver;
            driver.Next<Mail_Sign_On_Form>([](Mail_Sign_On_Form &f) {
                // With nothing stored yet, the name is offered from the login account, and the
                // password box hides what is typed.
                QCOMPARE(f.Name_Box()->text(), Login_Full_Name());
                QCOMPARE(f.Password_Box()->echoMode(), QLineEdit::Password);
                QVERIFY(f.grab().save(Test_Env::renderings_dir() +
                                      QStringLiteral("/record_mail_sign_on.png")));
                f.Imap_Host_Box()->setText(QStringLiteral("imap.example.org"));
                f.Login_Box()->setText(QStringLiteral("ann"));
                f.Password_Box()->setText(QStringLiteral("pw"));
                f.accept();
            });
            QVERIFY(Mail_Sign_On(&form, true, &account, &error));
        }
        QCOMPARE(account.imap_host, QStringLiteral("imap.example.org"));
        QCOMPARE(G_Mail_Password, QStringLiteral("pw"));
        // Settings are stored as lines that end in the value, so a stored password would show as
        // "pw" right before a line break. The line break in the search keeps other text with the
        // same letters from matching.
        QVERIFY(!Read_File(settings::filePath()).contains("pw\n"));
        // Asked once a run: the next sign-on needs no prompt.
        QVERIFY(Mail_Sign_On(&form, true, &account, &error));
    }
};

// Supplies the main function. The class is declared in this source file and not in a header, so
// the moc output has to be included below it for its signals and slots to be known.
TAVRO_TEST_MAIN(tst_record_mail)
#include "tst_record_mail.moc"
