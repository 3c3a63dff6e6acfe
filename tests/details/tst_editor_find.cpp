// The editor's Find, Find Next and Replace All, with the options dialog
// answered as a user would.

#include "modal_driver.h"
#include "rendering_checks.h"
#include "test_env.h"

#include "controls/zel_toggle.h"
#include "details/edit_options.h"
#include "details/editor.h"
#include "dressing/messages.h"
#include "platform/form_controls.h"
#include "platform/rich_text_box.h"
#include "platform/twips.h"
#include "store/state/details_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/store_state.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QString plain(RichTextBox *box)
{
    return box->toPlainText();
}

// Compares whole message texts, and walks every message asked since Msg_Script::Reset() in init().
// Within one test the count therefore adds up: the second failed search in
// find_next_runs_on_and_does_not_wrap() expects 2, not 1.
int messages_saying(const QString &text)
{
    int n = 0;
    for (const Msg_Asked &a : Msg_Script::Asked_List())
        n += a.text == text;
    return n;
}

// Has to match the editor's message letter for letter, since messages_saying() compares whole
// texts; a changed wording would make its counts drop to 0.
const QString k_not_found = QStringLiteral("Search Text not found");

} // namespace

// Each test loads an editor with a known text, queues the answers to the message prompts, arms a
// Modal_Driver if the options dialog will open, and then runs the menu command. Both kinds of
// answer have to be in place first, because the command asks its questions before it returns.
// Results are read from the editor's find state, the selection and the list of messages asked, and
// init() clears the globals and the message script between tests.
class Tst_Editor_Find : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    // The globals describing the edit are set before Form_Load(). The wanted text goes in
    // afterwards, so it replaces whatever the load put into the box.
    std::unique_ptr<Editor> load(const QString &text)
    {
        G_Kind = "S";
        G_Edit_Text = "{\\rtf1\\ansi x\\par}";
        auto e = std::make_unique<Editor>();
        e->Form_Load();
        e->Text1()->setPlainText(text);
        return e;
    }

    // Answers the next options dialog: clicks the given switches, notes the
    // letters it then shows, and presses Ctrl+S (or Ctrl+C to cancel).
    void answer_options(Modal_Driver &driver, QList<int> clicks, QString *letters,
                        bool cancel = false)
    {
        // The handler runs later, while the Find command has the dialog open, so it captures its
        // arguments by value. The string behind letters is written at that moment and has to
        // outlive the command.
        driver.Next<EditOptions>([clicks, letters, cancel](EditOptions &box) {
            for (int i : clicks)
                QTest::mouseClick(box.ZELToggle1[size_t(i)], Qt::LeftButton);
            // The letters are read after the clicks and before the key press that ends the dialog.
            if (letters)
                *letters = box.Letters();
            QTest::keyClick(&box, cancel ? Qt::Key_C : Qt::Key_S, Qt::ControlModifier);
        });
    }

private slots:
    // Qt Test calls this before every test and again before every data row, so no row sees the
    // globals, queued answers or files of the one before.
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // The slash at the end is needed, as file names are appended to this string directly.
        G_Data_Dir = dir->path() + "/";
        G_Stand_Ins.online = [] { return false; };
    }

    void commands_are_enabled()
    {
        auto e = load("x");
        for (const char *item : {"mnuFind", "mnuFindNext", "mnu_Replace"})
            QVERIFY2(e->Menu_Item(QLatin1String(item))->isEnabled(), item);
        QCOMPARE(e->Menu_Item("mnuFindNext")->shortcut(), QKeySequence(Qt::Key_F3));
    }

    // cursor is where the caret stands before the search, letters is what the dialog shows after
    // the clicks, and found is the expected match position, with -1 for none.
    void find_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<int>("found");
        // The match at 3 lies before the cursor at 5, so with B the search does not start from the
        // cursor.
        QTest::newRow("untouched: any case, inside words")
            << "xx Catalogue" << QList<int>{} << 5 << "IAB" << 3;
        // Only the word at 18 stands alone; the match at 0 is the start of a longer word.
        QTest::newRow("full words skip catalogue")
            << "catalogue and the cat" << QList<int>{1} << 0 << "IFB" << 18;
        QTest::newRow("case sensitive skips Cat")
            << "Cat and cat" << QList<int>{0} << 0 << "SAB" << 8;
        // The search starts at 9, one before the cursor, and the next full word in the right case
        // is at 14.
        QTest::newRow("all three switched")
            << "Cat catalogue cat x" << QList<int>{0, 1, 2} << 10 << "SFC" << 14;
        // The text found begins at 9, so a search starting at the cursor itself would miss it.
        QTest::newRow("cursor at 10 starts at 9")
            << "012345678cat" << QList<int>{2} << 10 << "IAC" << 9;
        // Stepping one back from the cursor must not go below 0.
        QTest::newRow("cursor at 0 starts at 0") << "cat dog" << QList<int>{2} << 0 << "IAC" << 0;
        QTest::newRow("nothing found") << "dog" << QList<int>{} << 1 << "IAB" << -1;
    }

    void find()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, clicks);
        QFETCH(int, cursor);
        QFETCH(QString, letters);
        QFETCH(int, found);
        auto e = load(text);
        e->show();
        e->Text1()->setSelStart(cursor);
        Modal_Driver driver;
        QString shown;
        answer_options(driver, clicks, &shown);
        // The first answer is the search text. The empty one is for the not-found message and is
        // needed only by the row that finds nothing.
        Msg_Script::Queue({"cat", ""});
        e->mnuFind_Click();
        QCOMPARE(driver.Acted(), 1);
        QCOMPARE(shown, letters);
        QCOMPARE(e->Found_Position(), found);
        QCOMPARE(e->Search_Text(), QString("cat"));
        // Matching case adds 4 and full words add 2, so SFC gives 6. The third letter sets only
        // the starting place and adds nothing, so IAC gives 0.
        QCOMPARE(e->Find_Options(), (letters[0] == 'S' ? 4 : 0) + (letters[1] == 'F' ? 2 : 0));
        if (found >= 0) {
            QCOMPARE(G_Answer, letters);
            QCOMPARE(e->Text1()->SelStart(), found);
            QCOMPARE(e->Text1()->SelText().toLower(), QString("cat"));
            QCOMPARE(messages_saying(k_not_found), 0);
        } else {
            // A failed search tells the user once and leaves the caret where it was, with nothing
            // selected.
            QCOMPARE(messages_saying(k_not_found), 1);
            QCOMPARE(e->Text1()->SelStart(), cursor);
            QCOMPARE(e->Text1()->SelLength(), 0);
        }
    }

    // Each further search starts at the last position plus the length of the search text: 0 + 3
    // finds the match at 4, and 4 + 3 is the end of the text, which gives -1.
    void find_next_runs_on_and_does_not_wrap()
    {
        auto e = load("cat cat");
        e->show();
        Modal_Driver driver;
        answer_options(driver, {}, nullptr);
        Msg_Script::Queue({"cat"});
        e->mnuFind_Click();
        QCOMPARE(e->Found_Position(), 0);
        e->mnuFindNext_Click();
        QCOMPARE(e->Found_Position(), 4);
        QCOMPARE(e->Text1()->SelStart(), 4);
        // Answers the not-found message that the next call brings up.
        Msg_Script::Queue({""});
        e->mnuFindNext_Click();
        QCOMPARE(e->Found_Position(), -1);
        QCOMPARE(messages_saying(k_not_found), 1);
        // From -1 plus the text's length: position 2, which finds the second.
        e->mnuFindNext_Click();
        QCOMPARE(e->Found_Position(), 4);
        // F3 reaches the command too.
        e->Text1()->setFocus();
        Msg_Script::Queue({""});
        QTest::keyClick(e->Text1(), Qt::Key_F3);
        QCOMPARE(e->Found_Position(), -1);
        QCOMPARE(messages_saying(k_not_found), 2);
    }

    // Ctrl+C drops the switches clicked in the dialog, but the text typed before it stays. Find
    // Next can then go on from position 0 plus 3 with the options still at 0.
    void cancel_keeps_the_search_text()
    {
        auto e = load("Cat cat");
        e->show();
        e->Text1()->setSelStart(6);
        Modal_Driver driver;
        answer_options(driver, {0, 1}, nullptr, true);
        Msg_Script::Queue({"cat"});
        e->mnuFind_Click();
        QCOMPARE(driver.Acted(), 1);
        QCOMPARE(G_Answer, QString());
        QCOMPARE(e->Search_Text(), QString("cat"));
        QCOMPARE(e->Found_Position(), 0);
        QCOMPARE(e->Find_Options(), 0);
        QCOMPARE(e->Text1()->SelStart(), 6); // nothing was searched
        e->mnuFindNext_Click();              // from 3, any case
        QCOMPARE(e->Found_Position(), 4);
    }

    void empty_search_text_returns_at_once()
    {
        auto e = load("a b");
        e->show();
        e->mnuFindNext_Click(); // nothing searched yet
        QVERIFY(Msg_Script::Asked_List().isEmpty());
        Modal_Driver driver;
        // Blanks alone count as no search text: the prompt is the one message asked and the
        // options dialog does not open.
        Msg_Script::Queue({"   "});
        e->mnuFind_Click();
        QCOMPARE(driver.Acted(), 0);
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
        e->Text1()->setSelStart(1);
        Msg_Script::Queue({""});
        e->mnu_Replace_Click();
        // Replace All also stops after its first prompt, so one message is added to the one from
        // Find.
        QCOMPARE(Msg_Script::Asked_List().size(), 2);
        QCOMPARE(plain(e->Text1()), QString("a b"));
    }

    // answers holds one entry for each message expected, and replace_all() checks that number as
    // well as the text.
    void replace_all_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("sel_start");
        QTest::addColumn<int>("sel_length");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("result");
        QTest::newRow("every a") << "aaaa" << 0 << 0 << QStringList{"a", "b"} << "bbbb";
        QTest::newRow("any case, inside words")
            << "Cat catalogue" << 0 << 0 << QStringList{"cat", "dog"} << "dog dogalogue";
        // Searching the inserted "ab" again would find its "a" and keep on replacing.
        QTest::newRow("inserted text not searched again")
            << "aa" << 0 << 0 << QStringList{"a", "ab"} << "abab";
        // The selected "cat" at 12 serves as the search text, so only the replacement is asked
        // for. The matches at 0 and 6 change too, although they lie before the selection.
        QTest::newRow("selection replaces earlier matches too")
            << "cat x cat y cat" << 12 << 3 << QStringList{"dog"} << "dog x dog y dog";
        // The second answer goes to the not-found message; the replacement is not asked for when
        // there is nothing to replace.
        QTest::newRow("nothing found") << "dog" << 0 << 0 << QStringList{"cat", ""} << "dog";
    }

    void replace_all()
    {
        QFETCH(QString, text);
        QFETCH(int, sel_start);
        QFETCH(int, sel_length);
        QFETCH(QStringList, answers);
        QFETCH(QString, result);
        auto e = load(text);
        e->show();
        e->Text1()->setSelStart(sel_start);
        e->Text1()->setSelLength(sel_length);
        Msg_Script::Queue(answers);
        e->mnu_Replace_Click();
        QCOMPARE(plain(e->Text1()), result);
        QCOMPARE(Msg_Script::Asked_List().size(), answers.size());
        // An unchanged text stands for nothing found, so a new row must not replace a text with
        // itself.
        QCOMPARE(messages_saying(k_not_found), text == result ? 1 : 0);
        // The find state of Find and Find Next is left alone.
        QCOMPARE(e->Search_Text(), QString());
        QCOMPARE(e->Found_Position(), 0);
    }

    void replace_all_keeps_formatting_around()
    {
        auto e = load("");
        e->Text1()->setTextRTF("{\\rtf1\\ansi plain {\\b bold cat} cat\\par}");
        Msg_Script::Queue({"cat", "dog"});
        e->mnu_Replace_Click();
        QCOMPARE(plain(e->Text1()), QString("plain bold dog dog"));
        // In "plain bold dog dog" the first replaced word starts at 11. It was inside the bold run
        // and has to stay bold.
        e->Text1()->setSelStart(11);
        e->Text1()->setSelLength(3);
        QCOMPARE(e->Text1()->SelBold(), std::optional<bool>(true));
    }

    // 10,000 matches in a document of about 1 MB; prints its time.
    // The options dialog carries the logo above its title and the switches.
    void options_dialog_rendering()
    {
        EditOptions box;
        box.show();
        // The picture is taken only once the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QImage shot = box.grab().toImage();
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/edit_options.png"));
        QVERIFY(box.Tavro && box.Tavro->isVisible());
        // The form is laid out in twips, so the expected place is converted with the same function
        // and rounds the same way.
        QCOMPARE(box.Tavro->geometry(), QRect(Twips_To_Pixels(1992), Twips_To_Pixels(400),
                                              Twips_To_Pixels(1092), Twips_To_Pixels(450)));
        const QRect logo = Rect_In(&box, box.Tavro);
        // The tolerance of 60 allows for the smoothed edges of the letters, and more than 40 such
        // pixels show that the logo was drawn and not just given its place.
        QVERIFY(Pixels_Near(shot, logo, QColor(200, 160, 50), 60) > 40); // the gold letters
        QVERIFY(Title_Shown(&box, Rect_In(&box, box.Shape1).top()));
        box.MBX1_MouseUp();
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output has to be included after it;
// without that the program would not link.
TAVRO_TEST_MAIN(Tst_Editor_Find)
#include "tst_editor_find.moc"
