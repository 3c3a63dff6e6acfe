// The rich-text editor: its modes and hand-over with fake requesters, its
// keys, formatting, tab stops and ruler, and the real requesters (a stamp
// form's wish list, a help topic's F12).

#include "modal_driver.h"
#include "rendering_checks.h"
#include "test_env.h"

#include "collections/collection_form_base.h"
#include "collections/collection_opener.h"
#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "details/editor.h"
#include "details/editor_rules.h"
#include "details/tab_ruler.h"
#include "details/tb.h"
#include "dressing/messages.h"
#include "platform/form_controls.h"
#include "platform/ole_color.h"
#include "platform/rich_text_box.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "shell/m_help.h"
#include "store/state/details_state.h"
#include "store/state/dressing_state.h"
#include "store/state/handovers.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/store_state.h"
#include "wiring.h"

#include <QAction>
#include <QBuffer>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace {

// A file that cannot be opened reads as empty, so a missing file fails a comparison with expected
// content instead of stopping the test.
QByteArray read_bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole content. A failed open marks the running test as failed, but QVERIFY returns
// from this helper alone and the caller goes on.
void write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QString plain(RichTextBox *box)
{
    return box->toPlainText();
}

// Selects the whole of paragraph n of the box.
void select_paragraph(RichTextBox *box, int n)
{
    // Blocks count from 0, and the cursor starts at the beginning of the block. Moving to its end
    // with the anchor kept leaves out the paragraph break: with "one" and "two", n = 1 selects
    // just "two".
    QTextCursor c(box->document()->findBlockByNumber(n));
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    box->setTextCursor(c);
}

} // namespace

// The editor takes its orders from globals: a mode flag such as G_Edit_Wish, or none for a field
// edit, with G_Kind, G_Edit_Text and G_Edit_Source beside it. A test sets these, calls load(),
// changes the text and leaves with F_Exit() or a key, then looks at the files, the globals or the
// return functions.
class Tst_Editor : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    // Form_Load reads the globals, so they must be set before this call. Its result is dropped
    // here; the front-page test builds its editor directly because it needs to see a load that
    // returns false.
    std::unique_ptr<Editor> load()
    {
        auto e = std::make_unique<Editor>();
        e->Form_Load();
        return e;
    }

private slots:
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        G_Data_Dir = dir->path() + "/";
        // Both connections are reported as down unless a test says otherwise, so the result does
        // not depend on the machine, and no message about disconnecting comes up where no answer
        // is queued.
        G_Stand_Ins.online = [] { return false; };
        G_Stand_Ins.dial_up = [] { return false; };
        // Settings are kept apart from the temporary folder and would outlast a row. Without this,
        // the title set for one free-form row could turn up in the caption of another test.
        settings::remove("MyForm", "Title");
    }

    void modes_show_their_document_caption_and_buttons_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("mail");
        QTest::addColumn<bool>("print");
        QTest::addColumn<QString>("text");
        QTest::newRow("wish list")
            << "wish"
            << "S"
            << "Editing The Stamp Vantrel's Wish List" << true << true << "stamp wishes";
        QTest::newRow("notes") << "notes"
                               << "N"
                               << "Editing The Currency Vantrel's Notes" << false << true
                               << "currency notes";
        QTest::newRow("help") << "help"
                              << "Help"
                              << "Editing The Help File" << false << true << "help page";
        QTest::newRow("quotation") << "quote"
                                   << "S"
                                   << "Editing the Quotation" << false << false << "";
        // A field edit has no mode flag of its own. Its caption is "Editing " followed by
        // G_Edit_Title, which the test sets to "The Coin Remarks" for all rows, so the other rows
        // also prove that their modes ignore it.
        QTest::newRow("field") << "field"
                               << "C"
                               << "Editing The Coin Remarks" << false << true << "field text";
        // The kind "MY" takes its name from the MyForm title setting and falls back to "My
        // Collection" when there is none. The document is empty in both free-form rows, so they
        // test the caption and the buttons.
        QTest::newRow("free form, no title set")
            << "wish"
            << "MY"
            << "Editing My Collection's Wish List" << true << true << "";
        QTest::newRow("free form, its title")
            << "notes"
            << "MY"
            << "Editing Garden Gnomes's Notes" << false << true << "";
    }
    void modes_show_their_document_caption_and_buttons()
    {
        QFETCH(QString, mode);
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        QFETCH(bool, mail);
        QFETCH(bool, print);
        QFETCH(QString, text);
        if (QString(QTest::currentDataTag()) == "free form, its title")
            settings::setValue("MyForm", "Title", "Garden Gnomes");
        G_Kind = kind;
        G_Edit_Title = "The Coin Remarks";
        G_Help_Topic = 7;
        // The same RTF goes into the file for the wish list and notes and into G_Edit_Text for the
        // modes that take their text from memory, so one expected text serves every row.
        const QString rtf = "{\\rtf1\\ansi " + text + "\\par}";
        if (mode == "wish")
            write_bytes(G_Data_Dir + kind + "Wish.zel", rtf.toLatin1());
        if (mode == "notes")
            write_bytes(G_Data_Dir + kind + "Notes.zel", rtf.toLatin1());
        G_Edit_Text = rtf;
        // At most one of the four flags is set. In the "field" row all of them stay false, which
        // is what makes it a field edit.
        G_Edit_Help = mode == "help";
        G_Edit_Wish = mode == "wish";
        G_Edit_Notes = mode == "notes";
        G_Edit_Quote = mode == "quote";
        auto e = load();
        QCOMPARE(e->UC()->Caption(), caption);
        // The editor is never shown in this test, so isVisible() would be false for every button.
        // isHidden() tells whether the button itself was hidden.
        QCOMPARE(!e->MBX(3)->isHidden(), mail);
        QCOMPARE(!e->MBX(1)->isHidden(), print);
        // Trimmed because the closing \par may leave an empty paragraph after the text.
        QCOMPARE(plain(e->Text1()).trimmed(), text);
        QCOMPARE(!e->T1()->isHidden(), mode == "help");
        if (mode == "help")
            QCOMPARE(e->T1()->text(), QString("7"));
    }

    void wish_list_round_trips_and_currency_notes_keep_the_record_file()
    {
        G_Kind = "S";
        // The first round writes the file and the second loads it in a new editor. The flag is set
        // inside the loop because leaving the editor clears it.
        for (int round = 0; round < 2; ++round) {
            G_Edit_Wish = true;
            auto e = load();
            if (round == 1)
                QCOMPARE(plain(e->Text1()), QString("A Penny Black"));
            else
                e->Text1()->setPlainText("A Penny Black");
            e->F_Exit();
            QVERIFY(e->Unloaded());
            QVERIFY(!G_Edit_Wish);
            QVERIFY(QFile::exists(G_Data_Dir + "SWish.zel"));
        }

        // The currency record file "Notes.zel" is not the currency's notes.
        const QByteArray records = "\x01\x02 record bytes \xFF";
        write_bytes(G_Data_Dir + "Notes.zel", records);
        G_Kind = "N";
        G_Edit_Notes = true;
        auto e = load();
        // No NNotes.zel exists yet, so the notes open empty. Any text here would mean that the
        // record file had been read as notes.
        QVERIFY(plain(e->Text1()).isEmpty());
        e->Text1()->setPlainText("Banknote notes");
        e->F_Exit();
        QVERIFY(!G_Edit_Notes);
        QCOMPARE(read_bytes(G_Data_Dir + "Notes.zel"), records);
        QVERIFY(read_bytes(G_Data_Dir + "NNotes.zel").contains("Banknote notes"));
    }

    // A wish list another program wrote over while the editor had it open
    // (a copy put back by hand, a sync tool): the exit keeps that version in
    // the backup folder and tells of it, then writes the editor's.
    void a_wish_list_changed_while_open_is_kept_before_the_exit_writes()
    {
        // The test names the backup folder without creating it, so the editor must also cope with
        // a folder that is not there yet.
        G_Back_Dir = dir->path() + "/back/";
        G_Kind = "S";
        const QString wish = G_Data_Dir + "SWish.zel";
        write_bytes(wish, "{\\rtf1\\ansi A Penny Black\\par}");
        G_Edit_Wish = true;
        auto e = load();
        const QByteArray theirs = "{\\rtf1\\ansi A Penny Red, written elsewhere\\par}";
        // Written after load(), so the file on disk no longer matches what the editor read. This
        // is the difference the exit has to notice.
        write_bytes(wish, theirs);
        // The text must really change here, since a document left as it was is not written at all
        // and there would be nothing to protect.
        e->Text1()->setPlainText("A Penny Black and a Two Penny Blue");
        e->F_Exit();
        QVERIFY(e->Unloaded());
        const QStringList kept = QDir(G_Back_Dir).entryList({"SWish 2*"}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(read_bytes(G_Back_Dir + kept[0]), theirs);
        // One notice is due, and it must name both the document and the copy, so that the user can
        // find the other version.
        QCOMPARE(G_File_Notices.size(), 1);
        QVERIFY2(G_File_Notices[0].contains(wish) && G_File_Notices[0].contains(kept[0]),
                 qPrintable(G_File_Notices[0]));
        QVERIFY(read_bytes(wish).contains("Two Penny Blue"));
    }

    // Leaving a document as it was writes nothing, by the Quit button or
    // by Enter: the file keeps its bytes and its time, a picture in it too.
    void a_document_left_as_it_was_is_not_written_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("enter");
        QTest::newRow("wish list, Quit") << "wish" << false;
        QTest::newRow("notes, Enter") << "notes" << true;
    }
    void a_document_left_as_it_was_is_not_written()
    {
        QFETCH(QString, mode);
        QFETCH(bool, enter);
        G_Kind = "S";
        const QString path = G_Data_Dir + (mode == "wish" ? "SWish.zel" : "SNotes.zel");
        // The picture makes the document sensitive to a rewrite: its own RTF header and hex data
        // would hardly come out byte for byte the same if the editor saved it again.
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(Qt::darkRed);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "JPEG"));
        const QByteArray document =
            "{\\rtf1\\ansi A Penny Black\\par{\\pict\\jpegblip " + jpeg.toHex() + "}\\par}";
        write_bytes(path, document);
        // A time far in the past exposes a write even if the content came out identical, because
        // any write would set the time to now.
        const QDateTime long_ago(QDate(2020, 1, 2), QTime(3, 4, 5));
        {
            QFile f(path);
            // Setting a file time needs an open file. ReadWrite does not truncate, so the document
            // stays as written.
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(long_ago, QFileDevice::FileModificationTime));
        }
        G_Edit_Wish = mode == "wish";
        G_Edit_Notes = mode == "notes";
        auto e = load();
        // Proves that the picture was really loaded. If it had been dropped, an untouched file
        // would say nothing about documents with pictures.
        QCOMPARE(e->Text1()->pictureBytes(), jpeg.size());
        e->Text1()->moveCursor(QTextCursor::End); // moved about in, nothing typed
        if (enter)
            QTest::keyClick(e->Text1(), Qt::Key_Return);
        else
            QTest::mouseClick(e->MBX(2), Qt::LeftButton);
        QVERIFY(e->Unloaded());
        QCOMPARE(read_bytes(path), document);
        QCOMPARE(QFileInfo(path).lastModified(), long_ago);
    }

    // "You may disconnect" follows a saved wish list only while a dial-up
    // link is up, whatever else reaches the internet.
    void disconnect_message_only_with_a_dial_up_link_data()
    {
        // The first row is the one that matters: the internet is reachable, but through a network
        // card, so there is no link to hang up and no message is due.
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<bool>("dial_up");
        QTest::newRow("network card only") << true << false;
        QTest::newRow("dial-up link up") << true << true;
        QTest::newRow("nothing") << false << false;
    }
    void disconnect_message_only_with_a_dial_up_link()
    {
        QFETCH(bool, reachable);
        QFETCH(bool, dial_up);
        // Replaces the answers from init(). The values are captured by copy, so the functions do
        // not depend on the locals of this test.
        G_Stand_Ins.online = [reachable] { return reachable; };
        G_Stand_Ins.dial_up = [dial_up] { return dial_up; };
        G_Kind = "S";
        G_Edit_Wish = true;
        Msg_Script::Queue({"4"});
        auto e = load();
        e->Text1()->setPlainText("A Penny Black");
        e->F_Exit();
        QVERIFY(e->Unloaded());
        QVERIFY(read_bytes(G_Data_Dir + "SWish.zel").contains("Penny Black"));
        // All messages are gathered and searched for the one text, so other messages on the way
        // out would not upset the result.
        QStringList told;
        for (const auto &asked : Msg_Script::Asked_List())
            told << asked.text;
        QCOMPARE(told.contains("You may disconnect from the Internet now"), dial_up);
    }

    // The font list names families as a person knows them, and shows the
    // family the text is set in.
    void font_list_shows_the_texts_family()
    {
        // The bracketed foundry is cut off, names that differ only in case become one, and the
        // rest is sorted. Both C059 entries end as one "C059", and "DejaVu Sans" keeps the
        // spelling that came first.
        QCOMPARE(Font_Family_Names({"Nimbus Roman", "C059 [UKWN]", "C059 [URW]", "DejaVu Sans",
                                    "dejavu sans", "Z003 [URW ]"}),
                 (QStringList{"C059", "DejaVu Sans", "Nimbus Roman", "Z003"}));
        G_Kind = "S";
        G_Edit_Text = "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Serif;}}\\f0\\fs24 Serif words\\par}";
        auto e = load();
        QCOMPARE(e->Combo1()->currentText(), QString("DejaVu Serif"));
        for (int i = 0; i < e->Combo1()->count(); ++i)
            QVERIFY2(!e->Combo1()->itemText(i).contains('['), qPrintable(e->Combo1()->itemText(i)));
        // A family the system lacks shows the family standing in for it.
        G_Edit_Text = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0 Roman\\par}";
        auto roman = load();
        // The expected name is asked of Qt at run time, because the family that stands in for
        // Times New Roman depends on the fonts installed.
        QCOMPARE(roman->Combo1()->currentText(), QFontInfo(QFont("Times New Roman")).family());
        e->F_Exit();
        roman->F_Exit();
    }

    void unwritable_document_keeps_the_editor_open()
    {
        G_Kind = "S";
        QDir().mkpath(G_Data_Dir + "locked");
        // The folder that is locked is one below the temporary folder, so the temporary folder
        // itself is not made read-only.
        G_Data_Dir += "locked/";
        Read_Only_Folder lock(G_Data_Dir);
        // Folder permissions do not bind every user, root for example. Where the lock has no
        // effect the save would succeed, so the test is skipped rather than failed.
        if (!lock.ok())
            QSKIP("the folder cannot be made read-only here");
        G_Edit_Wish = true;
        auto e = load();
        e->Text1()->setPlainText("kept");
        Msg_Script::Queue({""});
        e->F_Exit();
        QVERIFY(!e->Unloaded());
        // The flag must survive a failed save along with the text: it tells the editor which
        // document is open, and the next attempt to leave still needs it.
        QVERIFY(G_Edit_Wish);
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
        QVERIFY(Msg_Script::Asked_List()[0].text.startsWith("The document could not be saved"));
        QCOMPARE(plain(e->Text1()), QString("kept"));
    }

    // A paste the text cannot keep is refused by the box itself, with the
    // words why (tst_rich_text_box, where a text is filled to its 256 MB of
    // pictures); the editor shows those words in its message box.
    void a_refused_paste_is_told()
    {
        G_Kind = "S";
        auto e = load();
        const QString why = "The picture is too large to keep in this text: with it, the text's "
                            "pictures would take 257 MB, and a text holds at most 256 MB of "
                            "pictures. Nothing was put in.";
        Msg_Script::Queue({"4"});
        // The signal is raised directly, which tests the link from the box to the message without
        // filling a text with hundreds of megabytes.
        emit e->Text1()->PictureRefused(why);
        const QList<Msg_Asked> asked = Msg_Script::Asked_List();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].text, why);
        QCOMPARE(asked[0].icon, 0);   // stop
        QCOMPARE(asked[0].layout, 1); // OK
    }

    void return_codes_write_only_their_own_target()
    {
        QList<int> written;
        QList<quint32> colours;
        // Each function captures its own code by value and the shared lists by reference.
        // Capturing the loop variable by reference would leave all of them with a variable that is
        // gone when they run.
        for (int code = 1; code <= 13; ++code)
            G_Handovers.edit_returns[size_t(code)] = [&written, &colours, code](const QString &rtf,
                                                                                quint32 back) {
                QVERIFY(rtf.contains("edited"));
                written << code;
                colours << back;
            };
        G_Kind = "S";
        // Runs one past both ends of the range. Codes 0 and 14 have no receiver, so the editor
        // must call nothing for them and still close.
        for (int code = 0; code <= 14; ++code) {
            written.clear();
            G_Edit_Source = code;
            G_Edit_Text = "{\\rtf1\\ansi before\\par}";
            auto e = load();
            e->Text1()->setPlainText("edited");
            e->F_Exit();
            // G_Edit_Text receives the edited RTF for every code, including the two without a
            // receiver.
            QVERIFY(G_Edit_Text.startsWith("{\\rtf1"));
            QVERIFY(G_Edit_Text.contains("edited"));
            QCOMPARE(written, code >= 1 && code <= 13 ? QList<int>{code} : QList<int>{});
        }
        QCOMPARE(colours.first(), quint32(0xFFFFFF));

        // In a document mode no code is consulted.
        written.clear();
        G_Edit_Source = 6;
        G_Edit_Notes = true;
        // Code 6 still has its function from the loop above, so a call made by mistake would put a
        // 6 into the emptied list.
        auto e = load();
        e->F_Exit();
        QVERIFY(written.isEmpty());
    }

    void field_edit_back_colours_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("more0");
        QTest::addColumn<int>("memo");
        QTest::addColumn<QColor>("back");
        // Colours are stored as OLE numbers with red in the lowest byte, so 255 is pure red and
        // 0x00FF00 is green. A contact takes its colour from More[0], given as text.
        QTest::newRow("contact, red") << "ADR"
                                      << "255" << 0 << QColor(255, 0, 0);
        // Zero is a real colour here, black, and must not be taken for "no colour set" and shown
        // as white.
        QTest::newRow("video, memo 0 is black") << "V"
                                                << "" << 0 << QColor(0, 0, 0);
        QTest::newRow("photo, green") << "P"
                                      << "" << 0x00FF00 << QColor(0, 255, 0);
        // The record does hold a colour, red, but a stamp does not use it: the kind decides
        // whether the memo colour counts.
        QTest::newRow("stamp, white") << "S"
                                      << "" << 0x0000FF << QColor(255, 255, 255);
    }
    void field_edit_back_colours()
    {
        QFETCH(QString, kind);
        QFETCH(QString, more0);
        QFETCH(int, memo);
        QFETCH(QColor, back);
        // One contact and one record are put in place with both current indexes at 0, so the
        // editor can look up either, whatever the kind.
        G_Contacts = {Contact_Rec{}};
        G_Contacts[0].More[0] = more0;
        G_Cur_Adr = 0;
        G_Records = {Item_Rec{}};
        G_Records[0].Memo_Color() = memo;
        G_Cur_Rec = 0;
        G_Kind = kind;
        auto e = load();
        QCOMPARE(e->Text1()->BackColor().rgb(), back.rgb());
    }

    void front_page_asks_until_answered()
    {
        G_Kind = "S";
        QList<int> orientations;
        G_Handovers.printer_setup = [&](QWidget *, int o) { orientations << o; };
        G_Edit_Front = true;
        // Answers are used up in order. Each wrong choice, "0", "5", "1 " with its space, and the
        // empty one, is followed by an empty answer to the error message, which makes four errors.
        // The final "4" leaves without choosing a page.
        Msg_Script::Queue({"0", "", "5", "", "1 ", "", "", "", "4"});
        Editor e;
        // Leaving the question makes the load return false with the editor already unloaded and
        // its flag cleared, so a caller must not go on to show it.
        QVERIFY(!e.Form_Load());
        QVERIFY(e.Unloaded());
        QVERIFY(!G_Edit_Front);
        int errors = 0;
        for (const Msg_Asked &a : Msg_Script::Asked_List())
            errors += a.text == "Error - Please Select Again";
        QCOMPARE(errors, 4);
        QVERIFY(QDir(G_Data_Dir).entryList(QDir::Files).isEmpty());

        const QString files[] = {"SIndCat.rtf", "SCompCat.rtf", "SRevCat.rtf"};
        for (int choice = 1; choice <= 3; ++choice) {
            orientations.clear();
            G_Edit_Front = true;
            Msg_Script::Queue({QString::number(choice)});
            auto page = load();
            // The first page is set up with orientation 1, the other two with orientation 2. Only
            // the last call is compared, so earlier calls to the printer setup would be allowed.
            QCOMPARE(orientations.last(), choice == 1 ? 1 : 2);
            QVERIFY(page->UC()->Caption().startsWith("Editing The Stamp Vantrel's "));
            page->Text1()->setPlainText("Front");
            page->F_Exit();
            QVERIFY(QFile::exists(G_Data_Dir + files[choice - 1]));
        }
    }

    // The editor opens with the keyboard in the document: what is typed goes
    // into the text, Shift+Enter breaks the line there, and Enter leaves the
    // editor with a save: the text goes back into the field it came from.
    void keys()
    {
        G_Kind = "S";
        G_Edit_Text = "{\\rtf1\\ansi one\\par}";
        G_Edit_Source = 6;
        QString field;
        // The field receives RTF. Reading it into a second box turns it into plain text, so the
        // comparison does not hang on how the RTF is written.
        G_Handovers.edit_returns[6] = [&](const QString &rtf, quint32) {
            RichTextBox back;
            back.setTextRTF(rtf);
            field = back.toPlainText();
        };
        auto e = load();
        e->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.get()));
        // Focus arrives with window activation, which the window system may deliver late, so the
        // check is repeated until it holds or times out.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e->Text1()));
        e->Text1()->moveCursor(QTextCursor::End);
        // Types into the widget that has the focus instead of naming the text box. If the keyboard
        // were elsewhere, the letters would be missing from the document.
        const auto type = [](const QString &text) {
            for (const QChar c : text)
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        };
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
        type("two");
        QVERIFY(!e->Unloaded());
        QCOMPARE(plain(e->Text1()), QString("one\ntwo"));
        QCOMPARE(e->Text1()->document()->blockCount(), 1); // a line break, not a paragraph
        // Nothing may reach the field while the editor is still open; the line break typed above
        // must not count as leaving.
        QCOMPARE(field, QString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(e->Unloaded());
        QCOMPARE(field, QString("one\ntwo"));

        G_Edit_Notes = true;
        auto notes = load();
        notes->show();
        notes->Text1()->setFocus();
        const QString before = plain(notes->Text1());
        // In the notes, Ctrl+M and Ctrl+P must neither put a character into the text nor close the
        // editor.
        QTest::keyClick(notes->Text1(), Qt::Key_M, Qt::ControlModifier);
        QTest::keyClick(notes->Text1(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(plain(notes->Text1()), before);
        QVERIFY(!notes->Unloaded());
        QTest::keyClick(notes->Text1(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(notes->Unloaded());
    }

    // Enter and Ctrl+Q leave with a save from wherever the keyboard is: the
    // font list's edit field included, where a typed Enter would otherwise
    // only take the font.
    void enter_and_ctrl_q_leave_with_a_save_data()
    {
        QTest::addColumn<bool>("in_font_box");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Enter in the font box") << true << int(Qt::Key_Return) << 0;
        // The keypad's Enter has its own key code and carries the keypad modifier, so a check for
        // Key_Return without modifiers would miss it.
        QTest::newRow("keypad Enter in the font box")
            << true << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Ctrl+Q in the text") << false << int(Qt::Key_Q) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Q in the font box")
            << true << int(Qt::Key_Q) << int(Qt::ControlModifier);
    }
    void enter_and_ctrl_q_leave_with_a_save()
    {
        QFETCH(bool, in_font_box);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        G_Kind = "S";
        G_Edit_Text = "{\\rtf1\\ansi one\\par}";
        G_Edit_Source = 6;
        QString field;
        // Counts the hand-backs as well as keeping the text, because a key handled by both the
        // font box and the editor could save twice and still leave the right text.
        int returns = 0;
        G_Handovers.edit_returns[6] = [&](const QString &rtf, quint32) {
            RichTextBox back;
            back.setTextRTF(rtf);
            field = back.toPlainText();
            ++returns;
        };
        auto e = load();
        e->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.get()));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e->Text1()));
        e->Text1()->moveCursor(QTextCursor::End);
        QTest::keyClicks(e->Text1(), " two");
        QWidget *target = e->Text1();
        if (in_font_box) {
            // The old family name is selected so that the typed one replaces it. The keys go to
            // the combo box's inner line edit, which is where the keyboard really is when a user
            // types there.
            e->Combo1()->setFocus();
            e->Combo1()->lineEdit()->selectAll();
            QTest::keyClicks(e->Combo1()->lineEdit(), "DejaVu Sans Mono");
            target = e->Combo1()->lineEdit();
        }
        // Typing alone must not leave the editor; what happens next is then due to the one key
        // under test.
        QVERIFY(!e->Unloaded());
        QCOMPARE(returns, 0);
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(e->Unloaded());
        QCOMPARE(returns, 1);
        // The typed font name must not end up in the document, nor may the words typed before
        // moving to the font box be lost.
        QCOMPARE(field, QString("one two"));
    }

    void special_character_tables()
    {
        Editor e;
        const QRect left = e.Picture2_Twips(), right = e.Picture3_Twips();
        // The first 159 twips of a table are margin, so x = left + 160 hits the first cell and
        // left + 159 hits none. The left table has 28 rows of 4 characters, running from 40 to 40
        // + 27 * 4 + 3 = 151.
        QCOMPARE(Special_Char_Code(false, left, left.left() + 160, left.top()), 40);
        QCOMPARE(Special_Char_Code(true, right, right.left() + 161, right.top() + 1), 152);
        QCOMPARE(Special_Char_Code(false, left, left.right(), left.bottom()), 151);
        QCOMPARE(Special_Char_Code(true, right, right.left() + 170, right.bottom()), std::nullopt);
        // The right table starts at 152 and ends with 255, which fills 26 of its 28 rows: 152 + 25
        // * 4 + 3 = 255. Row 26, counted from 0, is therefore empty, and one row higher at the
        // right edge lies the last character.
        const int row26 = right.top() + right.height() * 26 / 28 + 5;
        QCOMPARE(Special_Char_Code(true, right, right.left() + 170, row26), std::nullopt);
        QCOMPARE(Special_Char_Code(true, right, right.right(), row26 - right.height() / 28), 255);
        QCOMPARE(Special_Char_Code(false, left, left.left() + 159, left.top()), std::nullopt);
    }

    void indent_commands()
    {
        // One centimetre counts as 576 twips here, so 2 gives 1152. The result is rounded and must
        // fit into 32,767: 56.8 gives 32,716.8 and thus 32,717, while 57 would give 32,832 and is
        // refused, as is text that is not a number.
        QCOMPARE(Cm_To_Twips("2"), 1152);
        QCOMPARE(Cm_To_Twips("0.5"), 288);
        QCOMPARE(Cm_To_Twips("abc"), std::nullopt);
        QCOMPARE(Cm_To_Twips("57"), std::nullopt); // past 32,767 twips
        QCOMPARE(Cm_To_Twips("56.8"), 32717);

        G_Kind = "S";
        G_Edit_Text = "{\\rtf1\\ansi para\\par}";
        auto e = load();
        select_paragraph(e->Text1(), 0);
        QAction *indent = e->Menu_Item("mnu_indent");
        // One answer is enough for both triggers below. The first asks and sets the indent; the
        // second finds the item checked and clears it without asking, which the count of one
        // message confirms.
        Msg_Script::Queue({"2"});
        indent->trigger();
        QCOMPARE(e->Text1()->SelIndent(), 1152);
        QVERIFY(indent->isChecked());
        indent->trigger(); // no question: cleared
        QCOMPARE(e->Text1()->SelIndent(), 0);
        QVERIFY(!indent->isChecked());
        QCOMPARE(Msg_Script::Asked_List().size(), 1);

        Msg_Script::Queue({"0.5"});
        e->Menu_Item("mnu_hangingIndent")->trigger();
        QCOMPARE(e->Text1()->SelHangingIndent(), 288);

        QAction *bullet_indent = e->Menu_Item("mnu_BullettIndent");
        QAction *bullets = e->Menu_Item("mnu_bulletts");
        // Both answers must be refused, one per trigger: "abc" is no number, and 60 would be
        // 34,560 twips, past the limit. Neither the menu marks nor the paragraph may change.
        Msg_Script::Queue({"abc", "60"});
        bullet_indent->trigger();
        bullet_indent->trigger();
        QVERIFY(!bullet_indent->isChecked() && !bullets->isChecked());
        QCOMPARE(e->Text1()->SelBullet(), false);
        Msg_Script::Queue({"1"});
        // A valid width sets the bullet along with its indent, so both menu items become checked.
        bullet_indent->trigger();
        QCOMPARE(e->Text1()->SelBulletIndent(), 576);
        QCOMPARE(e->Text1()->SelBullet(), true);
        QVERIFY(bullet_indent->isChecked() && bullets->isChecked());
        // Switching the bullets off removes the bullet but leaves the bullet indent item checked,
        // so the two marks are not simply copies of each other.
        bullets->trigger();
        QCOMPARE(e->Text1()->SelBullet(), false);
        QVERIFY(!bullets->isChecked() && bullet_indent->isChecked());
    }

    void selection_brings_lists_and_buttons_in_line()
    {
        G_Kind = "S";
        // RTF gives font sizes in half points: \fs24 is 12 points and \fs22 is 11. The second
        // paragraph is right-aligned, so the two differ in both size and alignment.
        G_Edit_Text = "{\\rtf1\\ansi\\pard\\fs24 twelve\\par\\pard\\qr\\fs22 eleven right\\par}";
        auto e = load();
        // Loading does not bring the size list in line with the text: it shows 10 although the
        // first paragraph is set in 12. The list follows once something is selected.
        QCOMPARE(e->Combo2()->currentText(), QString("10"));
        QCOMPARE(e->Combo2()->itemText(1), QString("12"));
        QCOMPARE(e->Combo2()->count(), 34);
        select_paragraph(e->Text1(), 0);
        QCOMPARE(e->Combo2()->currentText(), QString("12"));
        QVERIFY(e->Button("left")->isChecked());
        select_paragraph(e->Text1(), 1);
        QCOMPARE(e->Combo2()->currentText(), QString("12")); // 11 is not in the list
        QVERIFY(e->Button("right")->isChecked());
        QVERIFY(!e->Button("center")->isChecked() && !e->Button("left")->isChecked());

        // A caret move changes nothing.
        e->Button("bold")->setChecked(true);
        // setChecked changes the mark without triggering the action, so the bold and indent marks
        // now disagree with the text. If a plain caret move refreshed the toolbar, they would be
        // put back.
        e->Menu_Item("mnu_indent")->setChecked(true);
        QTextCursor c = e->Text1()->textCursor();
        // Position 2 is in the left-aligned first paragraph with nothing selected, yet the "right"
        // button from the last selection stays pressed.
        c.setPosition(2);
        e->Text1()->setTextCursor(c);
        QVERIFY(e->Button("right")->isChecked());
        QVERIFY(e->Button("bold")->isChecked());
        QVERIFY(e->Menu_Item("mnu_indent")->isChecked());

        // The toolbar acts by key; releasing an alignment leaves the text.
        select_paragraph(e->Text1(), 0);
        e->Button("center")->trigger();
        QCOMPARE(e->Text1()->SelAlignment(), int(RichTextBox::rtfCenter));
        QVERIFY(!e->Button("left")->isChecked());
        // The second trigger releases the button, but the paragraph stays centred. The button's
        // state alone therefore does not tell the alignment of the text.
        e->Button("center")->trigger();
        QVERIFY(!e->Button("center")->isChecked());
        QCOMPARE(e->Text1()->SelAlignment(), int(RichTextBox::rtfCenter));
        e->Button("bold")->trigger();
        QCOMPARE(e->Text1()->SelBold(), true);
        // Printing is not there yet and says so; pictures need the chooser.
        QVERIFY(!e->Button("print")->isEnabled());
        QVERIFY(!e->Button("Pic")->isEnabled());
        for (const char *key : {"cut", "copy", "paste", "delete", "select all"})
            QVERIFY(e->Button(key)->isEnabled());
    }

    void colour_chooser_cancel_changes_nothing()
    {
        G_Kind = "S";
        auto e = load();
        const QRgb before = e->Text1()->BackColor().rgb();
        {
            Modal_Driver driver;
            // The reaction is set up first because Back_Colour does not return until its dialog
            // has been closed.
            driver.Next<QDialog>([](QDialog &d) { d.reject(); }, "dlgprinter");
            e->Back_Colour();
            // Without this count the test could pass for the wrong reason, since the colour would
            // also stay the same if no dialog had opened.
            QCOMPARE(driver.Acted(), 1);
        }
        QCOMPARE(e->Text1()->BackColor().rgb(), before);
        {
            Modal_Driver driver;
            driver.Next<QDialog>(
                [](QDialog &d) {
                    // The driver hands the dialog over as a plain QDialog. The cast relies on the
                    // editor opening Qt's own colour dialog here.
                    static_cast<QColorDialog &>(d).setCurrentColor(QColor(10, 200, 30));
                    d.accept();
                },
                "dlgprinter");
            e->Back_Colour();
        }
        QCOMPARE(e->Text1()->BackColor().rgb(), QColor(10, 200, 30).rgb());
    }

    void tab_dialog()
    {
        // Typed percentages become twips by dropping the fraction: 10 percent of 9024 is 902.4, so
        // 902. On the way back, the whole part plus one is shown: 902 is 9.996 percent and shows
        // as 10, while 2256 is exactly 25 and shows as 26.
        QCOMPARE(Tab_Twips(9024, 25), 2256);
        QCOMPARE(Tab_Percent_Shown(2256, 9024), 26);
        QCOMPARE(Tab_Twips(9024, 10), 902);
        QCOMPARE(Tab_Percent_Shown(902, 9024), 10);

        G_Kind = "S";
        G_Edit_Text = "{\\rtf1\\ansi one\\par two\\par}";
        auto e = load();
        RichTextBox *box = e->Text1();
        // The line width is fixed so that the percentages give known stops: 25 percent of 9024 is
        // 2256.
        box->setRightMargin(9024);
        select_paragraph(box, 0);
        {
            TB tb(box);
            // Box 10 holds the number of stops, and boxes 0 to 9 hold their places in percent of
            // the line.
            tb.Text1(10)->setText("2");
            tb.Text1(0)->setText("25");
            tb.Text1(1)->setText("10");
            tb.Text1(2)->setText("70"); // beyond the count: ignored
            tb.ZelButton1_MouseUp();
        }
        QCOMPARE(box->SelTabCount(), 2);
        // The stops keep the order in which they were typed: 2256 stays ahead of the smaller 902.
        QCOMPARE(box->SelTabs(0), 2256);
        QCOMPARE(box->SelTabs(1), 902);
        {
            TB tb(box);
            QCOMPARE(tb.Text1(10)->text(), QString("2"));
            QCOMPARE(tb.Text1(0)->text(), QString("26"));
            QCOMPARE(tb.Text1(1)->text(), QString("10"));
            QVERIFY(tb.Text1(2)->text().isEmpty());
            QVERIFY(tb.Form_KeyDown(27, 0)); // Esc cancels
        }
        QCOMPARE(box->SelTabs(0), 2256);

        // Paragraphs with different stops show "0".
        QTextCursor all(box->document());
        all.select(QTextCursor::Document);
        box->setTextCursor(all);
        {
            TB tb(box);
            QCOMPARE(tb.Text1(10)->text(), QString("0"));
            // Fifteen is more than the dialog has boxes for. The ten boxes are filled with 5 to 50
            // percent, so every stop that is kept has a value.
            tb.Text1(10)->setText("15");
            for (int i = 0; i < 10; ++i)
                tb.Text1(i)->setText(QString::number(5 * (i + 1)));
            QVERIFY(tb.Form_KeyDown('O', 2)); // Ctrl+O: OK, the count clamped to ten
        }
        QCOMPARE(box->SelTabCount(), 10);

        // Twelve stops show as ten; Cancel keeps all twelve, OK keeps ten.
        select_paragraph(box, 1);
        // Set on the box directly, since the dialog itself cannot enter more than ten.
        box->setSelTabCount(12);
        {
            TB tb(box);
            QCOMPARE(tb.Text1(10)->text(), QString("10"));
            tb.ZelButton2_MouseUp();
        }
        QCOMPARE(box->SelTabCount(), 12);
        {
            TB tb(box);
            // OK writes what the dialog shows even if nothing was typed, so the two stops beyond
            // the tenth are dropped at this point.
            tb.ZelButton1_MouseUp();
        }
        QCOMPARE(box->SelTabCount(), 10);
        {
            TB tb(box);
            // A negative count is raised to 0, which removes all stops.
            tb.Text1(10)->setText("-3");
            tb.ZelButton1_MouseUp();
        }
        QCOMPARE(box->SelTabCount(), 0);
    }

    void ruler_shows_stops_and_indents()
    {
        G_Kind = "S";
        G_Edit_Text = "{\\rtf1\\ansi\\pard\\li100\\tx1000\\tx2000 stops\\par\\pard plain\\par}";
        auto e = load();
        select_paragraph(e->Text1(), 0);
        const QImage ruler = e->Picture1()->Image();
        const auto red_at = [&ruler](int twips) {
            // At 15 twips to the pixel, the stop at 1000 falls on x = 66 and the one at 2000 on x
            // = 133. The strip starts one pixel earlier and is 14 wide, so it takes in the whole
            // mark.
            const int x = int(twips / 15.0);
            return Pixels_Near(ruler, QRect(x - 1, 0, 14, ruler.height()), QColor(255, 0, 0));
        };
        QVERIFY(red_at(1000) > 4);
        QVERIFY(red_at(2000) > 4);
        QCOMPARE(red_at(4000), 0);
        // The indent of 100 twips falls on x = 6, inside the strip that starts at 5. The limit of
        // 200 for the whole ruler makes sure that black is used for small marks and not for a
        // filled area.
        QVERIFY(Pixels_Near(ruler, QRect(5, 0, 14, ruler.height()), Qt::black) > 4);
        QVERIFY(Pixels_Near(ruler, ruler.rect(), Qt::black) < 200);

        // \pard resets the paragraph, so the second one has neither stops nor indent. The ruler
        // must be drawn afresh without red or black, with nothing left over from the first
        // selection.
        select_paragraph(e->Text1(), 1);
        const QImage empty = e->Picture1()->Image();
        QCOMPARE(Pixels_Near(empty, empty.rect(), QColor(255, 0, 0)), 0);
        QCOMPARE(Pixels_Near(empty, empty.rect(), Qt::black), 0);
    }

    void renderings()
    {
        G_Kind = "S";
        G_Edit_Wish = true;
        // The middle paragraph carries what the pictures are checked for: an indent of 576, stops
        // at 2256 and 4512, and one word in the red of the colour table.
        write_bytes(
            G_Data_Dir + "SWish.zel",
            "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Serif;}}{\\colortbl;\\red200\\green0\\blue0;}"
            "\\pard\\qc\\f0\\fs40\\b My Wishes\\b0\\par"
            "\\pard\\li576\\tx2256\\tx4512\\fs24 Penny Black\\tab 1840\\tab\\cf1 "
            "mint\\cf0\\par\\pard\\i Inverted Jenny\\i0\\par}");
        auto e = load();
        e->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.get()));
        select_paragraph(e->Text1(), 1);
        // The caret alone keeps the ruler of the selected paragraph.
        e->Text1()->moveCursor(QTextCursor::End);
        const QImage shot = e->grab().toImage();
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/editor_wish_list.png"));
        const QRect ruler = e->Picture1()->geometry();
        QVERIFY(Pixels_Near(shot, ruler, QColor(255, 0, 0)) > 8);
        const QRect text = e->Text1()->geometry();
        QVERIFY(Pixels_Near(shot, text, QColor(200, 0, 0), 60) > 10); // the red word
        QVERIFY(Unlike_Ink(shot, text, Qt::white).count > 200);

        // The caret was moved to the end above, so the paragraph is selected again: the dialog
        // reads its stops from the current selection.
        select_paragraph(e->Text1(), 1);
        // The dialog is a child of the editor but lives on the stack. Being declared after the
        // editor, it is destroyed first and is not deleted twice.
        TB tb(e->Text1(), e.get());
        tb.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tb));
        QCOMPARE(tb.Text1(10)->text(), QString("2"));
        // No printer here: the page is 11520 twips wide, the line 8640.
        QCOMPARE(e->Text1()->RightMargin(), 8640);
        // The second stop, 4512 of 8640 twips, is 52.2 percent and shows as 53 by the same
        // rounding as in the tab dialog test.
        QCOMPARE(tb.Text1(1)->text(), QString("53"));
        const QImage dialog = tb.grab().toImage();
        QVERIFY(dialog.save(Test_Env::renderings_dir() + "/editor_tab_dialog.png"));
        QVERIFY(Pixels_Near(dialog,
                            QRect(0, dialog.height() * 3 / 4, dialog.width(), dialog.height() / 4),
                            QColor(255, 0, 0), 80) > 20); // the red hint
        // The logo at its designed place, in its gold letters.
        QVERIFY(tb.Tavro && tb.Tavro->isVisible());
        QCOMPARE(tb.Tavro->geometry(), QRect(Twips_To_Pixels(3348), Twips_To_Pixels(348),
                                             Twips_To_Pixels(1092), Twips_To_Pixels(456)));
        QVERIFY(Pixels_Near(dialog, Rect_In(&tb, tb.Tavro), QColor(200, 160, 50), 60) > 40);
        // Closed without OK, so the rounded percentages are not written back over the stops.
        tb.reject();
        e->F_Exit();
    }

    void stamp_form_wish_list_round_trips()
    {
        // init() has just reset the globals, so the program's real connections are put in place
        // before the form is opened; no fake requester is set here.
        Wire_Program();
        Collection_Form_Base *form = Show_Collection_Form("S");
        QVERIFY(form);
        QAction *wish = form->Menu_Item("mnu_wishlist");
        QVERIFY(wish && wish->isEnabled());
        QVERIFY(form->Menu_Item("mnu_Notes")->isEnabled());
        QVERIFY(form->Menu_Item("mnu_Cat_Front")->isEnabled());
        // The first pass types a wish and the second, with an empty text, just reads. The wish
        // must come back in a new editor, opened from the same menu item.
        for (const QString &typed : {QString("Wanted: Blue Mauritius"), QString()}) {
            Modal_Driver driver;
            QString seen;
            // Set up before the menu item is triggered, because the trigger returns only after the
            // editor has closed. All work on the open editor happens inside this function.
            driver.Next<Editor>([&](Editor &e) {
                seen = plain(e.Text1());
                if (!typed.isEmpty())
                    e.Text1()->setPlainText(typed);
                e.F_Exit();
            });
            wish->trigger();
            QCOMPARE(driver.Acted(), 1);
            if (typed.isEmpty())
                QCOMPARE(seen, QString("Wanted: Blue Mauritius"));
            // Opening the editor from the form must leave the current kind as it was and clear the
            // mode flag, or the next thing opened would start in the wrong mode.
            QCOMPARE(G_Kind, QString("S"));
            QVERIFY(!G_Edit_Wish);
        }
        // The form was created without an owner in this test, so it is deleted here by hand.
        delete form;
    }

    void help_topic_comes_back_and_one_editor_at_a_time()
    {
        Wire_Program();
        G_Help_Topic = 3;
        G_Kind = "S";
        M_Help viewer;
        viewer.Form_Load();
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        // Starts as false, so it can become true only through the driver's function running inside
        // an open editor.
        bool help_handover_empty = false;
        QString caption, topic_box;
        Modal_Driver driver;
        driver.Next<Editor>([&](Editor &e) {
            // While the editor is open the hand-over is empty, so another F12 finds nothing to
            // call. It is put back on closing, as the check after the key shows.
            help_handover_empty = !G_Handovers.help_editor;
            caption = e.UC()->Caption();
            topic_box = e.T1()->text();
            e.Text1()->setPlainText("new topic");
            QTest::keyClick(e.Text1(), Qt::Key_Q, Qt::ControlModifier);
        });
        QTest::keyClick(viewer.RichTextBox1, Qt::Key_F12);
        QCOMPARE(driver.Acted(), 1);
        QVERIFY(help_handover_empty);
        QCOMPARE(caption, QString("Editing The Help File"));
        QCOMPARE(topic_box, QString("3"));
        QVERIFY(G_Handovers.help_editor);
        QVERIFY(!G_Edit_Help);
        QVERIFY(G_Edit_Title.isEmpty());
        QCOMPARE(viewer.RichTextBox1->toPlainText(), QString("new topic"));
        // The edited text must arrive in two places: in the viewer's box and in the page held in
        // memory under topic 3, which is also marked as edited.
        QVERIFY(G_Help_Pages[3].Topic_Text.contains("new topic"));
        QVERIFY(viewer.Page_Edited());
        {
            // Built and destroyed without Form_Load, so it never took the hand-over. Its
            // destruction must not clear or replace the one in force.
            Editor never_loaded; // gives back only what it took
        }
        QVERIFY(G_Handovers.help_editor);
        viewer.hide();
    }
};

TAVRO_TEST_MAIN(Tst_Editor)
#include "tst_editor.moc"
