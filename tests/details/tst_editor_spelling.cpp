// Spelling against the system's en_US dictionary: words are checked and
// changed in place, never in the RTF source.

#include "modal_driver.h"
#include "test_env.h"

#include "details/editor.h"
#include "details/spell_dialog.h"
#include "dressing/messages.h"
#include "platform/rich_text_box.h"
#include "platform/spell_checker.h"
#include "store/state/details_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/store_state.h"

#include <QAction>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Runs the editor's spelling command with scripted answers to its dialogs and messages, then
// compares the text box with what it held before. Each test starts from the reset state of init()
// and gets its form from load(). Handlers and message answers have to be in place before the
// command is started, because they are used while it runs.
class Tst_Editor_Spelling : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    // The caller owns the form. The globals are set before Form_Load(), and the RTF is then put
    // into the box directly, so every test starts from the same text. The four backslashes in the
    // literal reach the RTF as two, which is an escaped backslash: the box shows \b as text and no
    // bold starts there.
    std::unique_ptr<Editor> load()
    {
        G_Kind = "S";
        // A misspelt bold word, and a backslash-b typed as text.
        G_Edit_Text = "{\\rtf1\\ansi This {\\b wrod} has \\\\b typed\\par}";
        auto e = std::make_unique<Editor>();
        e->Form_Load();
        e->Text1()->setTextRTF(G_Edit_Text);
        return e;
    }

private slots:
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        // Replacing the pointer deletes the previous test's folder, so files cannot carry over.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        G_Data_Dir = dir->path() + "/";
        G_Stand_Ins.online = [] { return false; };
    }

    void dictionary()
    {
        const Spell_Checker speller;
        QVERIFY(speller.isOpen());
        QVERIFY(speller.check("word"));
        QVERIFY(!speller.check("wrod"));
        // The change test picks "word" from the suggestions for "wrod", so it depends on this
        // holding.
        QVERIFY(speller.suggest("wrod").contains("word"));
    }

    void change_keeps_bold_and_leaves_typed_control_words()
    {
        auto e = load();
        e->show();
        QVERIFY(e->Menu_Item("mnu_Spelling")->isEnabled());
        Modal_Driver driver;
        QString selected;
        QStringList asked;
        driver.Next<Spell_Dialog>([&](Spell_Dialog &box) {
            // While the dialog is open, the editor's selection is the word being asked about.
            selected = e->Text1()->SelText();
            const auto found = box.Suggestions()->findItems("word", Qt::MatchExactly);
            QVERIFY(!found.isEmpty());
            box.Suggestions()->setCurrentItem(found.first());
            box.Choose(Spell_Dialog::Change);
        });
        driver.Otherwise<Spell_Dialog>([&](Spell_Dialog &box) {
            asked << e->Text1()->SelText();
            box.Choose(Spell_Dialog::Ignore);
        });
        Msg_Script::Queue({""});
        e->Menu_Item("mnu_Spelling")->trigger();
        QCOMPARE(selected, QString("wrod"));
        QCOMPARE(e->Text1()->toPlainText(), QString("This word has \\b typed"));
        // "This " fills positions 0 to 4, so the changed word is at 5 to 8.
        e->Text1()->setSelStart(5);
        e->Text1()->setSelLength(4);
        QCOMPARE(e->Text1()->SelBold(), std::optional<bool>(true));
        // From the space at 13, nine characters take in " \b typed" up to the end.
        e->Text1()->setSelStart(13);
        e->Text1()->setSelLength(9);
        QCOMPARE(e->Text1()->SelBold(), std::optional<bool>(false));
        // The replacement must not itself be offered for checking.
        QVERIFY(!asked.contains("word"));
        QCOMPARE(Msg_Script::Asked_List().last().text, QString("Spell Check Completed"));
    }

    void ignore_or_close_at_the_first_word_changes_nothing_data()
    {
        QTest::addColumn<int>("choice");
        QTest::newRow("Ignore") << int(Spell_Dialog::Ignore);
        QTest::newRow("Ignore All") << int(Spell_Dialog::Ignore_All);
        QTest::newRow("Close") << int(Spell_Dialog::Close);
    }

    void ignore_or_close_at_the_first_word_changes_nothing()
    {
        QFETCH(int, choice);
        auto e = load();
        e->show();
        // RTF rather than plain text is compared, so a lost format would show too.
        const QString before = e->Text1()->TextRTF();
        Modal_Driver driver;
        driver.Otherwise<Spell_Dialog>(
            [choice](Spell_Dialog &box) { box.Choose(Spell_Dialog::Choice(choice)); });
        Msg_Script::Queue({""});
        e->mnu_Spelling_Click();
        // Without this the test would pass even if no dialog had opened.
        QVERIFY(driver.Acted() >= 1);
        QCOMPARE(e->Text1()->TextRTF(), before);
        QCOMPARE(Msg_Script::Asked_List().last().text, QString("Spell Check Completed"));
    }

    void without_a_dictionary()
    {
        // The folder is new and empty, so no dictionary is found; it is set before load() because
        // the menu item's state is read straight after.
        G_Stand_Ins.spell_folder = dir->path();
        auto e = load();
        QVERIFY(!e->Menu_Item("mnu_Spelling")->isEnabled());
        Msg_Script::Queue({""});
        // Called directly, since triggering a disabled action does nothing.
        e->mnu_Spelling_Click();
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
        QCOMPARE(Msg_Script::Asked_List()[0].text,
                 QString("The spelling dictionary cannot be opened"));
    }
};

TAVRO_TEST_MAIN(Tst_Editor_Spelling)
#include "tst_editor_spelling.moc"
