// The help file and the help viewer: the file's layout, its round trip and
// its long topics, the shipped topics and their first-start install, and the
// viewer driven as a user would (labels, keys, editing, every way out).

#include "rendering_checks.h"
#include "test_env.h"
#include "test_files.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "dressing/help_keys.h"
#include "dressing/messages.h"
#include "platform/rich_text_box.h"
#include "platform/rtf_reader.h"
#include "store/state/handovers.h"
#include "store/state/details_state.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "shell/help_file.h"
#include "shell/m_help.h"
#include "shell/start_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// Low byte first: 300 gives 0x2C 0x01. The masks drop whatever lies above 16 bits, so a length of
// 65,536 or more would wrap without a sign; fixture_file() writes its long topic another way for
// that reason.
QByteArray le16(int n)
{
    QByteArray b(2, '\0');
    b[0] = char(n & 0xFF);
    b[1] = char((n >> 8) & 0xFF);
    return b;
}

// A file of 41 topics put together byte by byte: empty topics, topics with
// bytes above 0x7F and one topic too long for a 16-bit count.
QByteArray fixture_file()
{
    QByteArray out;
    for (int i = 0; i < k_help_topic_count; ++i) {
        QByteArray text;
        if (i == 5) {
            text = "{\\rtf1 " + QByteArray(70000, 'x') + "}";
            // Two 0xFF bytes in place of the count say that a 32-bit count follows, low byte
            // first. Here the text is 7 + 70,000 + 1 = 70,008 bytes, written as 0x78 0x11 0x01
            // 0x00.
            out += "\xFF\xFF";
            const quint32 n = quint32(text.size());
            out += QByteArray(1, char(n & 0xFF)) + char((n >> 8) & 0xFF) + char((n >> 16) & 0xFF) +
                   char(n >> 24);
            out += text;
            continue;
        }
        if (i % 3 == 0)
            text = QByteArray("{\\rtf1\\ansi Topic ") + QByteArray::number(i) + " \x80\xE9\xFF}";
        out += le16(int(text.size())) + text;
    }
    return out;
}

// Ends with a slash, so callers add a file name directly. init() deletes this folder with
// everything in it, so the tests must run with a home folder that may lose its data.
QString data_dir()
{
    return QDir::homePath() + "/data/";
}

// Returns nothing because QVERIFY and QCOMPARE leave the function with a bare return. A failure
// here marks the test as failed but does not stop the caller, which goes on to its next line. The
// file is closed, and so flushed, when f goes out of scope.
void write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The viewer takes its topic and its caller's module code from globals, so both are set before
// Form_Load() runs. The caller owns the viewer and may still look at it after it has closed, since
// closing hides it without destroying it.
std::unique_ptr<M_Help> open_viewer(int topic, const QString &kind = "S")
{
    G_Kind = kind;
    G_Help_Topic = topic;
    auto v = std::make_unique<M_Help>();
    v->Form_Load();
    v->show();
    return v;
}

// Lines are parted by "\n" here, while the box's own Text() gives "\r\n"; tests that cut out a
// first line must split to match.
QString shown_text(const M_Help &v)
{
    return v.RichTextBox1->toPlainText();
}

} // namespace

// The tests talk to the viewer through globals, the help file and simulated input. A slot whose
// name ends in _data fills the table for the slot named without that ending, which then runs once
// per row.
class Tst_Help_Viewer : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so no help file
    // or global set by one row is met by the next.
    void init()
    {
        Reset_Globals();
        QDir(data_dir()).removeRecursively();
        QDir().mkpath(data_dir());
        // Comes after Reset_Globals(), so this value stands whatever the reset puts there.
        G_Data_Dir = data_dir();
    }

    void file_round_trips_byte_exact()
    {
        const QByteArray bytes = fixture_file();
        const QList<Help_Rec> pages = Parse_Help_File(bytes);
        QCOMPARE(pages.size(), k_help_topic_count);
        // The bytes 0x80, 0xE9 and 0xFF must be read as Windows-1252: in Latin-1, 0x80 would be a
        // control character and not the euro sign.
        QCOMPARE(pages[3].Topic_Text, QString::fromUtf8("{\\rtf1\\ansi Topic 3 €éÿ}"));
        QCOMPARE(pages[5].Topic_Text.size(), 70000 + 8); // kept whole past 65,535 bytes
        QCOMPARE(pages[6].Topic_Text.left(18), QStringLiteral("{\\rtf1\\ansi Topic "));
        // The last topic: 40 does not divide by 3, so the fixture gave it a zero count. Reading it
        // as empty shows that the reader kept its place through the long topic.
        QVERIFY(pages[40].Topic_Text.isEmpty());
        QCOMPARE(Help_File_Bytes(pages), bytes);

        // Through the file, as the viewer reads and writes it.
        write_file(data_dir() + "Help.zel", bytes);
        M_Help::get_Data();
        QVERIFY(M_Help::Save_Data());
        QCOMPARE(Read_File(data_dir() + "Help.zel"), bytes);
        // Relies on a file system that tells upper from lower case; on one that does not, both
        // names would find the same file.
        QVERIFY(!QFile::exists(data_dir() + "help.zel")); // the existing spelling is kept
    }

    // The number in each row is how many leading topics must come out with text. A topic whose
    // bytes run out is dropped whole: in the third row the count says 10 and 3 bytes follow, so
    // "xyz" must not appear. The last row has one of the four bytes of a long count.
    void short_and_cut_files_leave_the_rest_empty_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("filled");
        const QByteArray two = le16(3) + "abc" + le16(2) + "de";
        QTest::newRow("empty file") << QByteArray() << 0;
        QTest::newRow("two topics") << two << 2;
        QTest::newRow("third cut short") << two + le16(10) + "xyz" << 2;
        QTest::newRow("long count cut") << two + "\xFF\xFF\x10" << 2;
    }
    void short_and_cut_files_leave_the_rest_empty()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, filled);
        // A page from an earlier load, beyond what any row fills. Reading a file must clear it,
        // unlike the case with no file, where the pages stay as they are.
        G_Help_Pages[20].Topic_Text = "left over";
        write_file(data_dir() + "Help.zel", bytes);
        M_Help::get_Data();
        for (int i = 0; i < k_help_topic_count; ++i)
            QCOMPARE(G_Help_Pages[i].Topic_Text.isEmpty(), i >= filled);
    }

    // init() has left the folder empty, so loading finds nothing to read and the page set here is
    // the one shown. With no edit made, Quit must not create a file either.
    void no_file_keeps_the_pages_and_quit_writes_nothing()
    {
        G_Help_Pages[4].Topic_Text = "kept";
        auto v = open_viewer(4);
        QCOMPARE(G_Help_Pages[4].Topic_Text, QStringLiteral("kept"));
        QCOMPARE(shown_text(*v), QStringLiteral("kept"));
        QTest::mouseClick(v->MBX2, Qt::LeftButton);
        QVERIFY(!v->isVisible());
        QVERIFY(QDir(data_dir()).entryList(QDir::Files).isEmpty());
    }

    void shipped_topics_are_real_pages()
    {
        const QList<Help_Rec> pages = Default_Help_Pages();
        QCOMPARE(pages.size(), k_help_topic_count);
        for (int i = 0; i < k_help_topic_count; ++i) {
            const QString rtf = pages[i].Topic_Text;
            QVERIFY2(rtf::isRtf(rtf), qPrintable(QString::number(i)));
            // 65,535 itself is ruled out because that count is the mark for the long form.
            QVERIFY2(rtf.size() < 65535, "every shipped topic fits the plain count");
            const QString plain = rtf::plainText(rtf);
            // Splitting on spaces alone takes words parted by a line break as one, so the count
            // errs on the low side.
            QVERIFY2(plain.split(' ', Qt::SkipEmptyParts).size() > 60,
                     qPrintable(QStringLiteral("topic %1 is too thin").arg(i)));
            // A labelled topic is about what its label says.
            const QString caption = M_Help::Topic_Caption(i);
            // Some topics have no label, and their caption is empty; an empty string is contained
            // in any line, so comparing it would prove nothing.
            if (!caption.isEmpty())
                QVERIFY2(plain.section("\r\n", 0, 0).contains(caption, Qt::CaseInsensitive),
                         qPrintable(caption));
        }
        // The whole file is generated the same way every time.
        QCOMPARE(Help_File_Bytes(Default_Help_Pages()), Help_File_Bytes(pages));
    }

    // Covers the markup rules in one text: a single line break inside a paragraph becomes a space,
    // a heading ends at its own line without a blank line after it, and list items follow one
    // another with no gap. The braces in the title must be escaped, since RTF uses them for
    // groups.
    void shipped_markup_becomes_rich_text()
    {
        const QString rtf = Help_Source_To_Rtf(
            "# Title {x}\n\nPress **Ctrl+S** to\nsave.\n\n- first\n- second\n\n## Next\nend");
        RichTextBox box;
        box.setTextRTF(rtf);
        QCOMPARE(box.Text(), QStringLiteral("Title {x}\r\n\r\nPress Ctrl+S to save.\r\n\r\nfirst"
                                            "\r\nsecond\r\n\r\nNext\r\nend\r\n"));
        QTextDocument *doc = box.document();
        QTextCursor c = doc->find("Ctrl+S");
        // find() leaves the cursor at the end of the match, and charFormat() gives the format of
        // the character before it, so this reads the last character of "Ctrl+S". The next check
        // shows that bold ends with the marked words.
        QVERIFY(c.charFormat().fontWeight() >= QFont::Bold);
        QVERIFY(doc->find("save").charFormat().fontWeight() < QFont::DemiBold);
        QVERIFY(doc->find("first").block().textList() != nullptr);
        // The list must be closed before the heading, or "Next" would become a third item.
        QVERIFY(doc->find("Next").block().textList() == nullptr);
        QVERIFY(doc->find("Title").charFormat().fontPointSize() > 14);
    }

    void first_start_installs_the_help_once()
    {
        QVERIFY(Install_Default_Help());
        const QByteArray shipped = Read_File(data_dir() + "Help.zel");
        QCOMPARE(shipped, Help_File_Bytes(Default_Help_Pages()));
        // The user's edited file is never replaced, whatever its spelling.
        QFile::remove(data_dir() + "Help.zel");
        write_file(data_dir() + "help.zel", le16(4) + "mine");
        QVERIFY(!Install_Default_Help());
        QCOMPARE(Read_File(data_dir() + "help.zel"), le16(4) + QByteArray("mine"));
        // A data folder that does not exist makes the install report failure.
        G_Data_Dir = data_dir() + "missing/";
        QVERIFY(!Install_Default_Help());
    }

    void start_up_puts_the_help_in_the_data_folder()
    {
        // init() has already set the folder; without clearing it, the check below would pass even
        // if the start-up set nothing.
        G_Data_Dir.clear();
        Get_StartData();
        QVERIFY(!G_Data_Dir.isEmpty());
        QCOMPARE(Read_File(Help_File_Path()), Help_File_Bytes(Default_Help_Pages()));
    }

    // The last column is the label expected in red, with -1 for none. Topics run from 0 to 40, so
    // 41 is the first number past the end; it and -1 must open an empty page.
    void opens_on_the_callers_topic_data()
    {
        QTest::addColumn<int>("topic");
        QTest::addColumn<QString>("first_line");
        QTest::addColumn<int>("red");
        QTest::newRow("Introduction") << 26 << "Introduction" << 26;
        QTest::newRow("unlabelled 33") << 33 << "Finding Records and Searching Text" << -1;
        QTest::newRow("main screen") << 7 << "The Main Screen" << 7;
        QTest::newRow("outside the file") << 41 << "" << -1;
        QTest::newRow("negative") << -1 << "" << -1;
    }
    void opens_on_the_callers_topic()
    {
        QFETCH(int, topic);
        QFETCH(QString, first_line);
        QFETCH(int, red);
        QVERIFY(Install_Default_Help());
        auto v = open_viewer(topic, "S");
        QCOMPARE(G_Kind, QStringLiteral("Help"));
        QCOMPARE(G_Return_Kind, QStringLiteral("S"));
        QCOMPARE(shown_text(*v).section('\n', 0, 0), first_line);
        // Colours have blue in the high byte and red in the low one: 0x0000FF is red and 0xA00000
        // a dark blue. When red is -1 no index matches, so each label must be blue.
        for (int i = 0; i < 31; ++i)
            QCOMPARE(v->Label_Colour(i), i == red ? 0x0000FFu : 0xA00000u);
    }

    void labels_and_f1_choose_the_page()
    {
        QVERIFY(Install_Default_Help());
        auto v = open_viewer(26);
        // A label's index is its topic number. Label 5 stays hidden, so not each topic below 31
        // can be reached by a click.
        QVERIFY(v->UC[2]->isVisible() && !v->UC[5]->isVisible());
        QCOMPARE(v->UC[2]->Caption(), QStringLiteral("Contacts"));
        QTest::mouseClick(v->UC[2], Qt::LeftButton);
        QCOMPARE(G_Help_Topic, 2);
        QVERIFY(shown_text(*v).startsWith("Contacts"));
        QCOMPARE(v->Label_Colour(2), 0x0000FFu);
        QCOMPARE(v->Label_Colour(26), 0xA00000u);

        // The key goes to the text box and not to the form, so this also shows that the viewer
        // catches keys while the box has them.
        QTest::keyClick(v->RichTextBox1, Qt::Key_F1);
        QCOMPARE(G_Help_Topic, 22);
        QVERIFY(shown_text(*v).startsWith("Help"));
        QCOMPARE(v->Label_Colour(2), 0x0000FFu); // colours stay until the next click
        QCOMPARE(v->Label_Colour(22), 0xA00000u);
    }

    void f4_opens_the_viewers_key_page()
    {
        int shown_page = -1;
        // The hook stands in for the key page and notes which page was asked for. It captures a
        // local by reference, so it must not be called once this test has returned.
        G_Handovers.keys = ([&](QWidget *) { shown_page = G_Keys_Page; });
        auto v = open_viewer(0);
        QTest::keyClick(v.get(), Qt::Key_F4);
        QCOMPARE(shown_page, 24);
        QVERIFY(v->isVisible());
    }

    // Every way out puts the caller's module code back.
    void every_close_restores_the_kind_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("Ctrl+Q") << "Ctrl+Q";
        QTest::newRow("Quit clicked") << "click";
        QTest::newRow("window closed") << "close";
    }
    void every_close_restores_the_kind()
    {
        QFETCH(QString, how);
        auto v = open_viewer(1, "ADR");
        QCOMPARE(G_Kind, QStringLiteral("Help"));
        if (how == "Esc")
            QTest::keyClick(v->RichTextBox1, Qt::Key_Escape);
        else if (how == "Enter")
            QTest::keyClick(v->RichTextBox1, Qt::Key_Return);
        else if (how == "Ctrl+Q")
            QTest::keyClick(v->RichTextBox1, Qt::Key_Q, Qt::ControlModifier);
        else if (how == "click")
            QTest::mouseClick(v->MBX2, Qt::LeftButton);
        else
            v->close();
        QVERIFY(!v->isVisible());
        QCOMPARE(G_Kind, QStringLiteral("ADR"));
    }

    void quit_to_the_main_menu_shows_it()
    {
        // A plain widget stands in for the main menu. The test passes it to nothing, so its object
        // name is what marks it out for the viewer.
        QWidget start;
        start.setObjectName("Start");
        auto v = open_viewer(26, "MAIN");
        QVERIFY(!start.isVisible());
        QTest::keyClick(v.get(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(G_Kind, QStringLiteral("MAIN"));
        QVERIFY(start.isVisible());
    }

    void edit_then_quit_rewrites_the_whole_file()
    {
        write_file(data_dir() + "Help.zel", fixture_file());
        const QList<Help_Rec> before = Parse_Help_File(fixture_file());
        QString handed;
        bool help_mode = false;
        // Stands in for the editor: it receives the page in G_Edit_Text and hands its result back
        // in the same global before returning. Flag and text are copied inside the call because
        // G_Edit_Help is down again afterwards.
        G_Handovers.help_editor = ([&](QWidget *) {
            handed = G_Edit_Text;
            help_mode = G_Edit_Help;
            G_Edit_Text = "{\\rtf1\\ansi My own note\\par}";
        });
        auto v = open_viewer(3);
        QTest::keyClick(v->RichTextBox1, Qt::Key_F12);
        QVERIFY(help_mode);
        QVERIFY(!G_Edit_Help);
        QVERIFY(rtf::plainText(handed).contains("Topic 3"));
        QVERIFY(v->Page_Edited());
        QCOMPARE(shown_text(*v), QStringLiteral("My own note"));
        QCOMPARE(Read_File(data_dir() + "Help.zel"), fixture_file()); // nothing written yet

        QTest::keyClick(v->RichTextBox1, Qt::Key_Q, Qt::ControlModifier);
        const QList<Help_Rec> after = Parse_Help_File(Read_File(data_dir() + "Help.zel"));
        for (int i = 0; i < k_help_topic_count; ++i)
            QCOMPARE(after[i].Topic_Text, i == 3 ? QStringLiteral("{\\rtf1\\ansi My own note\\par}")
                                                 : before[i].Topic_Text);
        // One character is one byte in the file, and both versions of topic 3 fit a two-byte
        // count, so the file grows by the difference in text alone: 28 - 24 = 4 bytes.
        QCOMPARE(Read_File(data_dir() + "Help.zel").size(),
                 fixture_file().size() +
                     (after[3].Topic_Text.size() - before[3].Topic_Text.size()));

        // The next opening reads the file afresh.
        auto again = open_viewer(3);
        QCOMPARE(shown_text(*again), QStringLiteral("My own note"));
    }

    // A page the editor hands back as it went is no change: the Quit
    // writes nothing, the file keeps its bytes and its time.
    void an_edit_left_as_it_was_writes_nothing()
    {
        write_file(data_dir() + "Help.zel", fixture_file());
        // Long past, so that a rewrite would show in the file's time however fast the test runs.
        const QDateTime long_ago(QDate(2020, 1, 2), QTime(3, 4, 5));
        {
            QFile f(data_dir() + "Help.zel");
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Setting the time needs an open file; the block closes it before the viewer reads it.
            QVERIFY(f.setFileTime(long_ago, QFileDevice::FileModificationTime));
        }
        int edits = 0;
        // Counts the call and leaves G_Edit_Text alone, as an editor closed without a change
        // would.
        G_Handovers.help_editor = ([&](QWidget *) { ++edits; });
        auto v = open_viewer(3);
        QTest::keyClick(v->RichTextBox1, Qt::Key_F12);
        QCOMPARE(edits, 1);
        QVERIFY(!v->Page_Edited());
        QTest::keyClick(v->RichTextBox1, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(Read_File(data_dir() + "Help.zel"), fixture_file());
        // The bytes alone cannot tell an untouched file from one rewritten with the same content;
        // the time can.
        QCOMPARE(QFileInfo(data_dir() + "Help.zel").lastModified(), long_ago);
    }

    // Esc drops the edit where Quit saves it, though the changed page was already on show.
    void edit_then_esc_leaves_the_file()
    {
        write_file(data_dir() + "Help.zel", fixture_file());
        G_Handovers.help_editor = ([](QWidget *) { G_Edit_Text = "changed"; });
        auto v = open_viewer(0);
        QTest::keyClick(v->RichTextBox1, Qt::Key_F12);
        QCOMPARE(shown_text(*v), QStringLiteral("changed"));
        QTest::keyClick(v->RichTextBox1, Qt::Key_Escape);
        QCOMPARE(Read_File(data_dir() + "Help.zel"), fixture_file());
    }

    void failed_save_keeps_the_old_file_and_says_so()
    {
        write_file(data_dir() + "Help.zel", fixture_file());
        G_Handovers.help_editor = ([](QWidget *) { G_Edit_Text = "changed"; });
        auto v = open_viewer(0);
        QTest::keyClick(v->RichTextBox1, Qt::Key_F12);
        // Locked after the file is written and the page edited, so that the save is the step that
        // fails. The lock lasts to the end of the test, so the second Quit fails to save as well.
        Read_Only_Folder lock(data_dir());
        if (!lock.ok())
            QSKIP("the folder cannot be made read-only here");
        // No goes back to the edited page, Yes closes without saving.
        Msg_Script::Queue({"3"});
        // Answers are queued before the click, since the message is asked and answered while the
        // click is being handled.
        QTest::mouseClick(v->MBX2, Qt::LeftButton);
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
        const QString told = Msg_Script::Asked_List()[0].text;
        QVERIFY2(told.startsWith("The help file could not be saved:\r\n") &&
                     told.contains(": " + lock.Reason() + "\r\n") &&
                     told.endsWith("Close without saving them?"),
                 qPrintable(told));
        QVERIFY(v->isVisible());
        QCOMPARE(shown_text(*v), QStringLiteral("changed"));
        Msg_Script::Queue({"1"});
        QTest::mouseClick(v->MBX2, Qt::LeftButton);
        QCOMPARE(Read_File(data_dir() + "Help.zel"), fixture_file());
        QVERIFY(!v->isVisible());
    }

    void hand_overs_wait_for_their_forms()
    {
        QVERIFY(Install_Default_Help());
        auto v = open_viewer(21);
        // No editor and no preview yet: Print is off, F12 and F5 do nothing.
        QVERIFY(v->MBX3->Disabled());
        QTest::keyClick(v->RichTextBox1, Qt::Key_F12);
        QTest::keyClick(v->RichTextBox1, Qt::Key_F5);
        QVERIFY(!v->Page_Edited());
        QVERIFY(G_Report_Kind.isEmpty());
        // The first viewer goes before the hook is set; a new one is opened with the hook in place
        // to see Print switched on.
        v.reset();

        int prints = 0;
        QString caption;
        // Runs while the viewer is open, so it can check that the page to print is reachable
        // through Help_Viewer_Form(). A failed QCOMPARE in here leaves the lambda, not the test.
        G_Handovers.preview = ([&](QWidget *) {
            ++prints;
            caption = M_Help::Topic_Caption(G_Help_Topic);
            QCOMPARE(Help_Viewer_Form()->RichTextBox1->Text().left(7), QStringLiteral("Reports"));
        });
        v = open_viewer(21);
        QVERIFY(!v->MBX3->Disabled());
        QTest::mouseClick(v->MBX3, Qt::LeftButton);
        QTest::keyClick(v->RichTextBox1, Qt::Key_F5);
        QTest::keyClick(v->RichTextBox1, Qt::Key_P, Qt::ControlModifier);
        // One each for the Print button, F5 and Ctrl+P.
        QCOMPARE(prints, 3);
        QCOMPARE(G_Report_Kind, QStringLiteral("Help"));
        QCOMPARE(caption, QStringLiteral("Reports"));
    }

    // The title, the topics with the chosen one in red, and the page's text.
    void rendering()
    {
        QVERIFY(Install_Default_Help());
        auto v = open_viewer(26, "MAIN");
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        const QRect page = Rect_In(v.get(), v->RichTextBox1);
        // Takes one picture and checks it, with a label that must be red and one that must not. A
        // failed check leaves this lambda alone, so the second picture is still taken.
        const auto check = [&](const QString &name, int chosen, int other) {
            const QImage shot = v->grab().toImage();
            QVERIFY(shot.save(Test_Env::renderings_dir() + "/" + name));
            QVERIFY(shot.rect().contains(page));
            QVERIFY(Title_Shown(v.get(), page.top()));
            // The page's heading is the chosen topic, in dark letters on white.
            QCOMPARE(shown_text(*v).section('\n', 0, 0), v->UC[size_t(chosen)]->Caption());
            // The top 60 pixels of the page, where the heading stands. More than half must be near
            // white and over 50 pixels clearly unlike it, so neither a blank page nor a dark one
            // passes.
            const QRect heading(page.left(), page.top(), page.width(), 60);
            QVERIFY(Pixels_Near(shot, heading, Qt::white) > heading.width() * heading.height() / 2);
            QVERIFY(Unlike_Ink(shot, heading, Qt::white, 300).count > 50);
            const QColor red(255, 0, 0);
            QVERIFY(Pixels_Near(shot, Rect_In(v.get(), v->UC[size_t(chosen)]), red, 120) > 20);
            QCOMPARE(Pixels_Near(shot, Rect_In(v.get(), v->UC[size_t(other)]), red, 120), 0);
        };
        check("help_viewer.png", 26, 30);
        // The second check swaps the two labels, so 26 must have lost its red as well as 30 gained
        // it.
        QTest::mouseClick(v->UC[30], Qt::LeftButton);
        check("help_viewer_collections.png", 30, 26);
    }
};

TAVRO_TEST_MAIN(Tst_Help_Viewer)
#include "tst_help_viewer.moc"
