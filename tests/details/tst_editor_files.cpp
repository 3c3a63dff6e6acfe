// The editor's own clipboard, its document files and Insert Item, with the
// file dialog and the picture chooser answered by script.

#include "chooser_driver.h"
#include "test_env.h"
#include "test_files.h"

#include "details/editor.h"
#include "dressing/messages.h"
#include "platform/rich_text_box.h"
#include "store/state/details_state.h"
#include "store/state/handovers.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/store_state.h"
#include "wiring.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <memory>

namespace {

QString plain(RichTextBox *box)
{
    return box->toPlainText();
}

// Moves the box's selection to the given range and leaves it there, so any check of SelStart or of
// the selected text has to come before a call to this. The optional result is compared with a
// filled std::optional<bool>, so an empty answer fails both the true and the false checks.
std::optional<bool> bold_at(RichTextBox *box, int start, int length)
{
    box->setSelStart(start);
    box->setSelLength(length);
    return box->SelBold();
}

} // namespace

// Each test builds a fresh Editor through load(), queues the replies to message boxes in
// Msg_Script and the replies to file dialogs in chooser_paths, then calls a menu or toolbar
// handler and checks the text, the files and what was asked. Replies must be queued before the
// handler runs, because it gets them while it is running.
class Tst_Editor_Files : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // One entry per dialog opened, title and filter joined by a space. An empty list therefore
    // proves that no dialog came up.
    QStringList chooser_titles;
    // Runs parallel to chooser_titles: the same index is the same dialog, true when it was opened
    // for saving.
    QList<bool> chooser_saves;
    QStringList chooser_paths; // answers, taken in turn

    // The globals are set before the Editor exists, so that Form_Load finds them in place. The box
    // is then given the same RTF directly, so the starting document is exactly the caller's text.
    std::unique_ptr<Editor> load(const QString &rtf)
    {
        G_Kind = "S";
        G_Edit_Text = rtf;
        auto e = std::make_unique<Editor>();
        e->Form_Load();
        e->Text1()->setTextRTF(rtf);
        return e;
    }

    QString path(const QString &name) const { return dir->path() + "/" + name; }

private slots:
    // Qt Test runs this before each test function and again before each data row, so no globals,
    // queued replies or files carry over. Assigning the new QTemporaryDir destroys the previous
    // one, which removes its folder.
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        QDir().mkpath(path("data"));
        // The trailing slash matters: file names are appended straight to G_Data_Dir, as in
        // G_Data_Dir + "red.jpg" further down.
        G_Data_Dir = path("data") + "/";
        G_Stand_Ins.online = [] { return false; };
        chooser_titles.clear();
        chooser_saves.clear();
        chooser_paths.clear();
        G_Stand_Ins.file_chooser = [this](QWidget *, const QString &title, const QString &filter,
                                          bool save) {
            chooser_titles << title + " " + filter;
            chooser_saves << save;
            // With no path queued the dialog returns an empty string, which is how the tests play
            // Cancel: they simply add nothing to chooser_paths.
            return chooser_paths.isEmpty() ? QString() : chooser_paths.takeFirst();
        };
    }

    void copy_and_paste_keep_bold_and_leave_the_system_clipboard()
    {
        QGuiApplication::clipboard()->setText("the user's own");
        auto e = load("{\\rtf1\\ansi plain {\\b strong} end\\par}");
        e->show();
        e->Text1()->setFocus();
        // "plain " fills positions 0 to 5, so start 6 and length 6 select "strong". The whole text
        // is 16 characters long, which makes 16 the end, where the paste goes.
        e->Text1()->setSelStart(6);
        e->Text1()->setSelLength(6);
        QTest::keyClick(e->Text1(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(plain(e->Text1()), QString("plain strong end"));
        e->Text1()->setSelStart(16);
        QTest::keyClick(e->Text1(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(plain(e->Text1()), QString("plain strong endstrong"));
        QCOMPARE(bold_at(e->Text1(), 16, 6), std::optional<bool>(true));
        // The four characters before the pasted word, " end", must not have picked up its bold.
        QCOMPARE(bold_at(e->Text1(), 12, 4), std::optional<bool>(false));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("the user's own"));

        // Delete keeps the clipboard; Select All takes the whole text.
        e->Text1()->setSelStart(0);
        // Removes "plain ", leaving "strong endstrong". The paste below still inserts "strong",
        // which shows that the delete did not replace the clipboard's content.
        e->Text1()->setSelLength(6);
        e->F_Delete();
        e->F_SelectAll();
        QCOMPARE(e->Text1()->SelText(), QString("strong endstrong"));
        e->Text1()->setSelStart(0);
        e->F_Paste();
        QCOMPARE(plain(e->Text1()), QString("strongstrong endstrong"));
    }

    void cut_survives_closing_the_editor()
    {
        {
            auto e = load("{\\rtf1\\ansi keep {\\i this} here\\par}");
            e->Text1()->setSelStart(5);
            e->Text1()->setSelLength(4);
            e->Toolbar1_ButtonClick("cut");
            QCOMPARE(plain(e->Text1()), QString("keep  here"));
            // The editor is closed here and destroyed at the end of the block, so the paste below
            // can only work if the cut text is held outside the Editor object.
            e->F_Exit();
        }
        auto again = load("{\\rtf1\\ansi other\\par}");
        again->Text1()->setSelStart(0);
        again->Menu_Item("EditPaste")->trigger();
        QCOMPARE(plain(again->Text1()), QString("thisother"));
        again->Text1()->setSelStart(0);
        again->Text1()->setSelLength(4);
        QCOMPARE(again->Text1()->SelItalic(), std::optional<bool>(true));
    }

    void load_file()
    {
        auto e = load("{\\rtf1\\ansi old {\\b text}\\par}");
        const QString before = e->Text1()->TextRTF();

        // Cancel at the first question: no second question, no dialog.
        Msg_Script::Queue({"2"});
        e->mnu_LoadFile_Click();
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
        QCOMPARE(Msg_Script::Asked_List()[0].text, QString("This will replace all text !"));
        QVERIFY(chooser_titles.isEmpty());

        // A missing file: "Error " and its text, the document unchanged.
        Msg_Script::Reset();
        chooser_paths << path("missing.rtf");
        Msg_Script::Queue({"1", "1", ""});
        e->mnu_LoadFile_Click();
        QCOMPARE(chooser_titles.value(0), QString("Tavro Loading File RTF Files|*.rtf"));
        const QList<Msg_Asked> asked = Msg_Script::Asked_List();
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked[1].text,
                 QString("Select <Yes> to load a RTF file,\r\n <No> to load a Text file"));
        QVERIFY(asked[2].text.startsWith("Error "));
        QVERIFY(asked[2].text.size() > 6);
        QCOMPARE(e->Text1()->TextRTF(), before);

        // A text file (No at the second question) replaces the document.
        write_file(path("plain.txt"), "{\\b not rtf}");
        chooser_paths << path("plain.txt");
        Msg_Script::Queue({"1", "3"});
        e->mnu_LoadFile_Click();
        QCOMPARE(chooser_titles.value(1), QString("Tavro Loading File Text Files|*.txt"));
        QCOMPARE(plain(e->Text1()), QString("{\\b not rtf}"));

        // Cancel in the dialog changes nothing.
        Msg_Script::Queue({"1", "1"});
        e->mnu_LoadFile_Click();
        QCOMPARE(plain(e->Text1()), QString("{\\b not rtf}"));
    }

    void insert_text_file_data()
    {
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("kept");
        QTest::newRow("middle of a bold sentence") << 5 << "bold XYZsentence"
                                                   << "sentence";
        QTest::newRow("very start") << 0 << "XYZbold sentence"
                                    << "bold sentence";
    }

    void insert_text_file()
    {
        QFETCH(int, cursor);
        QFETCH(QString, result);
        QFETCH(QString, kept);
        write_file(path("in.txt"), "XYZ");
        auto e = load("{\\rtf1\\ansi {\\b bold sentence}\\par}");
        e->Text1()->setSelStart(cursor);
        chooser_paths << path("in.txt");
        Msg_Script::Queue({"1", "3"});
        e->mnu_TextFile_Click();
        QCOMPARE(Msg_Script::Asked_List()[0].text,
                 QString("Text File will inserted at the cursor"));
        QCOMPARE(plain(e->Text1()).trimmed(), result);
        // Checked before the bold_at calls, since those move the selection.
        QCOMPARE(e->Text1()->SelStart(), int(e->Text1()->Text().size()));
        // For cursor 5 the result is "bold XYZsentence", so file_at is 5: positions 5 to 7 must be
        // plain, and 8 to 11, "sent", still bold.
        const int file_at = int(result.indexOf("XYZ"));
        QCOMPARE(bold_at(e->Text1(), file_at, 3), std::optional<bool>(false));
        QCOMPARE(bold_at(e->Text1(), file_at + 3, 4), std::optional<bool>(true));
        // At cursor 0 nothing stands before the inserted text, so there is no range to test.
        if (cursor > 0)
            QCOMPARE(bold_at(e->Text1(), 0, cursor), std::optional<bool>(true));
        // The part from the cursor on stays on the editor's clipboard.
        RichTextBox box;
        box.setTextRTF(G_Edit_Clip);
        QCOMPARE(box.toPlainText().trimmed(), kept);
    }

    void save_file()
    {
        auto e = load("{\\rtf1\\ansi saved {\\b words}\\par}");
        // Without extension: ".rtf" is added.
        chooser_paths << path("doc");
        Msg_Script::Queue({""});
        e->mnu_SaveFile_Click();
        QCOMPARE(chooser_saves.value(0), true);
        QCOMPARE(chooser_titles.value(0), QString("Tavro Save Text as: Rich Text Files|*.rtf"));
        QVERIFY(QFile::exists(path("doc.rtf")));
        QCOMPARE(Msg_Script::Asked_List().last().text, path("doc.rtf") + " saved");
        RichTextBox back;
        QVERIFY(back.LoadFile(path("doc.rtf")));
        QCOMPARE(back.toPlainText().trimmed(), QString("saved words"));

        // Cancelled: nothing written, nothing said.
        Msg_Script::Reset();
        e->mnu_SaveFile_Click();
        QVERIFY(Msg_Script::Asked_List().isEmpty());
        // Only files are listed, so the "data" folder made in init() does not count.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"doc.rtf"});

        // An existing file is asked about: No keeps it, Yes replaces it.
        write_file(path("old.rtf"), "{\\rtf1\\ansi old\\par}");
        chooser_paths << path("old.rtf");
        Msg_Script::Queue({"3"});
        e->mnu_SaveFile_Click();
        // The count is 1 because the list was reset before the cancelled save, which asked
        // nothing. After No there is no "saved" notice either.
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
        QVERIFY(Msg_Script::Asked_List()[0].text.contains("old.rtf"));
        QCOMPARE(Read_File(path("old.rtf")), QByteArray("{\\rtf1\\ansi old\\par}"));
        chooser_paths << path("old.rtf");
        Msg_Script::Queue({"1", ""});
        e->mnu_SaveFile_Click();
        QVERIFY(Read_File(path("old.rtf")).contains("words"));
    }

    void insert_item_puts_a_jpeg_copy_into_the_text()
    {
        Wire_Program();
        QGuiApplication::clipboard()->setText("the user's own");
        const QString pictures = path("pictures");
        QDir().mkpath(pictures);
        Write_Picture(pictures + "/red.gif");
        auto e = load("{\\rtf1\\ansi before after\\par}");
        QVERIFY(e->Menu_Item("mnuInsert")->isEnabled());
        e->show();
        e->Text1()->setSelStart(7);
        // The driver has to exist before F_Insert opens the picture chooser, which it answers by
        // picking red.gif.
        Chooser_Driver driver({Chooser_Driver::Pick("red.gif")}, {pictures + "/"});
        e->F_Insert();
        QCOMPARE(driver.Shown(), 1);
        QCOMPARE(G_Folder, G_Data_Dir);
        const QByteArray jpeg = Read_File(G_Data_Dir + "red.jpg");
        // FF D8 FF is how a JPEG file begins, so the GIF was really converted and not just copied
        // under a new name.
        QVERIFY(jpeg.startsWith("\xFF\xD8\xFF"));
        // Qt stands an inline image in the text as one object replacement character. "before "
        // takes positions 0 to 6, so the picture sits at 7.
        QCOMPARE(plain(e->Text1()).at(7), QChar(QChar::ObjectReplacementCharacter));
        QVERIFY(plain(e->Text1()).startsWith("before "));
        QVERIFY(e->Text1()->TextRTF().contains("\\pict"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("the user's own"));

        // Cancelled: nothing changes.
        const QString before = e->Text1()->TextRTF();
        Chooser_Driver cancel({Chooser_Driver::Cancel});
        e->F_Insert();
        QCOMPARE(e->Text1()->TextRTF(), before);
    }

private:
    // A failed QVERIFY returns only from this helper: the test is marked failed, but the caller
    // carries on. The file is closed when f goes out of scope, so the bytes are on disk before the
    // editor reads them.
    void write_file(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};

TAVRO_TEST_MAIN(Tst_Editor_Files)
#include "tst_editor_files.moc"
