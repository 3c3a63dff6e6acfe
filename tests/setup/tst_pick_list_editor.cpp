#include "rendering_checks.h"
#include "test_env.h"
#include "store/state/stand_ins.h"

#include "platform/form_controls.h"
#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "dressing/help_keys.h"
#include "dressing/messages.h"
#include "dressing/picture_stores.h"
#include "setup/def_grad.h"
#include "store/state/handovers.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QLineEdit>
#include <QListWidget>
#include <memory>

namespace {

QByteArray file_bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList entries_of(const DefGrad &ed)
{
    QStringList out;
    for (int i = 0; i < ed.ListBox1->count(); ++i)
        out << ed.ListBox1->item(i)->text();
    return out;
}

int selected_row(const DefGrad &ed)
{
    const auto chosen = ed.ListBox1->selectedItems();
    return chosen.isEmpty() ? -1 : ed.ListBox1->row(chosen.first());
}

} // namespace

class Tst_Pick_List_Editor : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<DefGrad> ed;
    QStringList system_box;

    QString list_path(const QString &name) const { return G_Data_Dir + name + ".zel"; }

    // Opens the editor as a list button does and shows it.
    DefGrad &open(const QString &name, const QString &word = QStringLiteral("Country"))
    {
        G_List_File = list_path(name);
        ed = std::make_unique<DefGrad>();
        ed->Usercontrol11[1]->Set_Caption("Currently Defined Countries");
        ed->Usercontrol11[0]->Set_Caption(word);
        ed->show();
        ed->activateWindow();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(ed.get());
        return *ed;
    }
    void click(int button) { QTest::mouseClick(ed->MBX1(button), Qt::LeftButton); }
    void click_entry(int row)
    {
        const QRect r = ed->ListBox1->visualItemRect(ed->ListBox1->item(row));
        QTest::mouseClick(ed->ListBox1->viewport(), Qt::LeftButton, {}, r.center());
    }
    void press_arrow(ImageBox *arrow)
    {
        QTest::mousePress(arrow, Qt::LeftButton);
        QTest::mouseRelease(arrow, Qt::LeftButton);
    }
    void type_new(const QString &text)
    {
        click(DefGrad::Btn_New);
        QTest::keyClicks(ed->Text2, text);
    }

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Msg_Script::Queue({}); // every box is scripted: none blocks the run
        dir = std::make_unique<QTemporaryDir>();
        G_Data_Dir = dir->path() + "/";
        G_Back_Dir = dir->path() + "/back/";
        system_box.clear();
        G_Stand_Ins.system_box = [this](QWidget *, const QString &text) { system_box << text; };
    }
    void cleanup()
    {
        ed.reset();
        Msg_Script::Reset();
    }

    // A list that does not exist opens empty, without "None"; two new
    // entries and Quit make a file of exactly those two lines (first letters
    // raised, the rest as typed); the next opening adds "None".
    void new_list_from_nothing()
    {
        open("SCount");
        QCOMPARE(ed->ListBox1->count(), 0);
        QCOMPARE(ed->MBX1(DefGrad::Btn_New)->Text(), QStringLiteral("New"));
        QVERIFY(ed->MBX1(DefGrad::Btn_Delete)->Disabled());
        QVERIFY(!ed->Text1->isEnabled());

        type_new("great britain");
        QVERIFY(ed->Adding());
        QCOMPARE(ed->MBX1(DefGrad::Btn_New)->Text(), QStringLiteral("Sa&ve"));
        QVERIFY(ed->MBX1(DefGrad::Btn_Sort)->Disabled());
        QVERIFY(!ed->ListBox1->isEnabled());
        click(DefGrad::Btn_New);
        QVERIFY(!ed->Adding());
        QCOMPARE(ed->MBX1(DefGrad::Btn_New)->Text(), QStringLiteral("&New"));
        QVERIFY(!ed->MBX1(DefGrad::Btn_Sort)->Disabled());
        type_new("france");
        click(DefGrad::Btn_New);
        QCOMPARE(selected_row(*ed), -1); // the new entry is not selected
        click(DefGrad::Btn_Quit);
        QVERIFY(!ed->isVisible());
        QCOMPARE(file_bytes(list_path("SCount")), QByteArray("Great britain\r\nFrance\r\n"));

        open("SCount");
        QCOMPARE(entries_of(*ed), (QStringList{"Great britain", "France", "None"}));
    }

    // A list with damaged bytes (zeros, bytes of something else) is copied
    // byte for byte before anything is written, the user is told where it
    // could not be read, and every entry outside the damage is kept by Quit.
    void damaged_list_is_copied_told_and_kept_data()
    {
        QTest::addColumn<QByteArray>("damage");
        QByteArray noise(4096, '\0');
        QRandomGenerator random(20261216);
        for (char &c : noise)
            c = char(random.bounded(256));
        QTest::newRow("512 zeros") << QByteArray(512, '\0');
        QTest::newRow("4 KB of random bytes") << noise;
    }
    void damaged_list_is_copied_told_and_kept()
    {
        QFETCH(QByteArray, damage);
        // A list of a hundred entries, the damage inside the middle one.
        QByteArray bytes;
        QByteArray kept;
        for (int i = 0; i < 100; ++i) {
            const QByteArray entry = "Country " + QByteArray::number(i).rightJustified(3, '0');
            if (i == 50) {
                bytes += entry.left(4) + damage + entry.mid(4) + "\r\n";
                continue;
            }
            bytes += entry + "\r\n";
            kept += entry + "\r\n";
        }
        bytes = "Austria\r\nBelg" + damage + "ium\r\nChile\r\nDenmark\r\n" + bytes;
        write_bytes(list_path("SCount"), bytes);
        open("SCount");
        const QStringList said = Asked_Texts();
        QCOMPARE(said.size(), 1);
        QVERIFY2(
            said[0].contains(list_path("SCount") + "\r\nis damaged. 102 entries could be read."),
            qPrintable(said[0]));
        QVERIFY2(said[0].contains(" of it could not be read."), qPrintable(said[0]));
        const QStringList copies = QDir(G_Back_Dir).entryList(QDir::Files);
        QCOMPARE(copies.size(), 1);
        QVERIFY2(said[0].endsWith("kept in\r\n" + G_Back_Dir + copies[0]), qPrintable(said[0]));
        const QStringList shown = entries_of(*ed);
        for (const char *entry : {"Austria", "Chile", "Denmark", "None"})
            QVERIFY2(shown.contains(entry), entry);

        click(DefGrad::Btn_Quit);
        QVERIFY(!ed->isVisible());
        const QByteArray saved = file_bytes(list_path("SCount"));
        // Every entry outside the damage, and nothing made of it.
        QCOMPARE(saved, "Austria\r\nChile\r\nDenmark\r\n" + kept + "None\r\n");
        QCOMPARE(file_bytes(G_Back_Dir + copies[0]), bytes);
    }

    // A line end damaged: the line before it (ended by its CR) and the intact
    // line after it are both on show and kept by Quit; only the damaged byte
    // is named.
    void damaged_line_end_keeps_the_lines_around_it_data()
    {
        QTest::addColumn<QByteArray>("line_end");
        QTest::newRow("LF made a NUL") << QByteArray("\r\0", 2);
        QTest::newRow("LF made a control character") << QByteArray("\r\x1F");
    }
    void damaged_line_end_keeps_the_lines_around_it()
    {
        QFETCH(QByteArray, line_end);
        const QByteArray bytes = "Austria\r\nBelgium" + line_end + "Chile\r\nDenmark\r\n";
        write_bytes(list_path("SCount"), bytes);
        open("SCount");
        const QStringList said = Asked_Texts();
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].contains("is damaged. 4 entries could be read.\r\nBytes 18 to 18 "
                                  "(1 bytes) of it could not be read."),
                 qPrintable(said[0]));
        QCOMPARE(entries_of(*ed), (QStringList{"Austria", "Belgium", "Chile", "Denmark", "None"}));
        click(DefGrad::Btn_Quit);
        QVERIFY(!ed->isVisible());
        QCOMPARE(file_bytes(list_path("SCount")),
                 QByteArray("Austria\r\nBelgium\r\nChile\r\nDenmark\r\nNone\r\n"));
    }

    // The stored list comes back byte for byte: blank lines dropped, spaces,
    // a tab-only line and Windows-1252 letters kept; "None" in other letter
    // cases does not count, so "None" is added at the end.
    void open_and_quit_rewrites_the_file_data()
    {
        QTest::addColumn<QByteArray>("none_line");
        QTest::newRow("small letters") << QByteArray("none");
        QTest::newRow("capitals") << QByteArray("NONE");
    }
    void open_and_quit_rewrites_the_file()
    {
        QFETCH(QByteArray, none_line);
        write_bytes(list_path("SCond"),
                    "  Mint \r\n\r\n   \r\n\t\r\nCaf\xE9\r\n" + none_line + "\r\nUsed");
        open("SCond");
        QCOMPARE(entries_of(*ed), (QStringList{"  Mint ", "\t", QStringLiteral("Caf\u00E9"),
                                               QString::fromLatin1(none_line), "Used", "None"}));
        QTest::keyClick(ed.get(), Qt::Key_Escape);
        QVERIFY(!ed->isVisible());
        QCOMPARE(file_bytes(list_path("SCond")),
                 "  Mint \r\n\t\r\nCaf\xE9\r\n" + none_line + "\r\nUsed\r\nNone\r\n");
    }

    void sort_by_character_code()
    {
        write_bytes(list_path("STyp"), "apple\r\nZinc\r\nNone\r\n10\r\n");
        open("STyp");
        click_entry(1);
        QVERIFY(!ed->MBX1(DefGrad::Btn_Delete)->Disabled());
        click(DefGrad::Btn_Sort);
        QCOMPARE(entries_of(*ed), (QStringList{"10", "None", "Zinc", "apple"}));
        QCOMPARE(selected_row(*ed), -1);
        QVERIFY(!ed->MBX1(DefGrad::Btn_Delete)->Disabled()); // keeps its state
        QCOMPARE(ed->Text1->text(), QStringLiteral("Zinc")); // the box keeps its text
    }

    // The entry box edits the selected entry in place, spaces kept through
    // reading, editing and writing; an entry emptied there stays an empty
    // row until Quit leaves it out of the file.
    void editing_in_place()
    {
        write_bytes(list_path("SGrade"), " Fine\r\nGood\r\nPoor\r\n");
        open("SGrade");
        click_entry(0);
        QCOMPARE(ed->Text1->text(), QStringLiteral(" Fine"));
        QVERIFY(ed->Text1->isEnabled());
        ed->Text1->setFocus();
        ed->Text1->end(false);
        QTest::keyClicks(ed->Text1, "r ");
        QCOMPARE(ed->ListBox1->item(0)->text(), QStringLiteral(" Finer "));
        click_entry(2);
        ed->Text1->selectAll();
        QTest::keyClick(ed->Text1, Qt::Key_Backspace);
        QCOMPARE(entries_of(*ed), (QStringList{" Finer ", "Good", "", "None"}));
        click(DefGrad::Btn_Quit);
        QCOMPARE(file_bytes(list_path("SGrade")), QByteArray(" Finer \r\nGood\r\nNone\r\n"));
    }

    // Save adds without checks: an empty text is an empty row never
    // written, a text already there is written twice.
    void saving_empty_and_duplicate_entries()
    {
        write_bytes(list_path("SLoc"), "Box\r\nNone\r\n");
        open("SLoc");
        click_entry(0);
        type_new("");
        click(DefGrad::Btn_New);
        type_new("box");
        click(DefGrad::Btn_New);
        QCOMPARE(entries_of(*ed), (QStringList{"Box", "None", "", "Box"}));
        QCOMPARE(selected_row(*ed), 0); // the earlier selection stays
        QCOMPARE(ed->Text1->text(), QStringLiteral("Box"));
        QVERIFY(!ed->MBX1(DefGrad::Btn_Delete)->Disabled());
        click(DefGrad::Btn_Quit);
        QCOMPARE(file_bytes(list_path("SLoc")), QByteArray("Box\r\nNone\r\nBox\r\n"));
    }

    void moving_entries()
    {
        write_bytes(list_path("SGumC"), "A\r\nB\r\nC\r\nNone\r\n");
        open("SGumC");
        press_arrow(ed->UDUp); // nothing selected
        press_arrow(ed->UDDown);
        QCOMPARE(entries_of(*ed), (QStringList{"A", "B", "C", "None"}));

        click_entry(0);
        press_arrow(ed->UDUp); // the first cannot go higher
        QCOMPARE(entries_of(*ed), (QStringList{"A", "B", "C", "None"}));
        press_arrow(ed->UDDown);
        press_arrow(ed->UDDown);
        QCOMPARE(entries_of(*ed), (QStringList{"B", "C", "A", "None"}));
        QCOMPARE(selected_row(*ed), 2);
        QCOMPARE(ed->Text1->text(), QStringLiteral("A"));
        click_entry(3);
        press_arrow(ed->UDDown); // the last cannot go lower
        press_arrow(ed->UDUp);
        QCOMPARE(entries_of(*ed), (QStringList{"B", "C", "None", "A"}));

        // The arrow shows its pressed face while held.
        QTest::mousePress(ed->UDUp, Qt::LeftButton);
        QCOMPARE(ed->UDUp->Picture(), Store_Start::SliderL("BU"));
        QTest::mouseRelease(ed->UDUp, Qt::LeftButton);
        QCOMPARE(ed->UDUp->Picture(), Store_Start::SliderL("AU"));
    }

    // Enter while a new entry is typed asks "Save New Record ?"; Yes keeps
    // the entry, No leaves it out; the file is written either way.
    void enter_while_adding_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("Yes") << "1" << QByteArray("Old\r\nNone\r\nNew one\r\n");
        QTest::newRow("No") << "3" << QByteArray("Old\r\nNone\r\n");
    }
    void enter_while_adding()
    {
        QFETCH(QString, answer);
        QFETCH(QByteArray, file);
        write_bytes(list_path("CMetal"), "Old\r\n");
        open("CMetal");
        type_new("new one");
        Msg_Script::Queue({answer});
        QTest::keyClick(ed->Text2, Qt::Key_Return);
        const auto asked = Msg_Script::Asked_List();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].text, QStringLiteral("Save New Record ?"));
        QCOMPARE(asked[0].icon, 2);
        QCOMPARE(asked[0].layout, 3);
        QVERIFY(!ed->isVisible());
        QCOMPARE(file_bytes(list_path("CMetal")), file);
    }

    void delete_every_entry_leaves_an_empty_file()
    {
        write_bytes(list_path("NLoc"), "One\r\nTwo\r\n");
        open("NLoc");
        for (int n = 3; n > 0; --n) {
            click_entry(0);
            click(DefGrad::Btn_Delete);
            QCOMPARE(ed->ListBox1->count(), n - 1);
            QVERIFY(ed->MBX1(DefGrad::Btn_Delete)->Disabled());
            QVERIFY(ed->Text1->isHidden());
            QVERIFY(ed->Text1->text().isEmpty());
        }
        click(DefGrad::Btn_Quit);
        QCOMPARE(file_bytes(list_path("NLoc")), QByteArray());
        open("NLoc");
        QCOMPARE(entries_of(*ed), QStringList{"None"});
    }

    // Ctrl+D after Sort (nothing selected) reports the failure in the plain
    // message box and goes on: the list is unchanged.
    void delete_with_nothing_selected()
    {
        write_bytes(list_path("NCat"), "B\r\nA\r\n");
        open("NCat");
        QTest::keyClick(ed->ListBox1, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(system_box.size(), 1);
        QCOMPARE(entries_of(*ed), (QStringList{"B", "A", "None"}));
        QVERIFY(ed->MBX1(DefGrad::Btn_Delete)->Disabled());
    }

    // The shortcuts run the actions whatever has the focus, also while their
    // button is disabled; other modifier combinations do nothing.
    void shortcut_keys()
    {
        write_bytes(list_path("CCat"), "b\r\na\r\nNone\r\n");
        open("CCat");
        QTest::keyClick(ed->ListBox1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(ed->ListBox1, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(entries_of(*ed), (QStringList{"b", "a", "None"}));
        QTest::keyClick(ed->ListBox1, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(ed->Adding());
        QTest::keyClicks(ed->Text2, "c");
        QTest::keyClick(ed->Text2, Qt::Key_S, Qt::ControlModifier); // Sort is disabled
        QCOMPARE(entries_of(*ed), (QStringList{"None", "a", "b"}));
        QTest::keyClick(ed->Text2, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(!ed->Adding());
        QCOMPARE(entries_of(*ed), (QStringList{"None", "a", "b", "C"}));
        QTest::keyClick(ed->ListBox1, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!ed->isVisible());
        QCOMPARE(file_bytes(list_path("CCat")), QByteArray("None\r\na\r\nb\r\nC\r\n"));
    }

    // Help and the key list come back to the editor with its entry label
    // built once.
    void help_keeps_the_entry_label()
    {
        int opened = 0;
        const auto reopen = [&opened](QWidget *owner) {
            ++opened;
            owner->hide();
            owner->show();
        };
        G_Handovers.help = (reopen);
        G_Handovers.keys = (reopen);
        open("SCount", "Country");
        QCOMPARE(ed->Usercontrol11[0]->Caption(), QStringLiteral("Current Country :"));
        QTest::keyClick(ed->ListBox1, Qt::Key_F1);
        QCOMPARE(G_Help_Topic, 10);
        QTest::keyClick(ed->ListBox1, Qt::Key_F4);
        QCOMPARE(G_Keys_Page, 13);
        QCOMPARE(opened, 2);
        QVERIFY(ed->isVisible());
        QCOMPARE(ed->Usercontrol11[0]->Caption(), QStringLiteral("Current Country :"));
    }

    // A close from outside keeps the edits as Quit does.
    void window_close_writes_the_list()
    {
        open("KLogo");
        type_new("star");
        Msg_Script::Queue({"1"});
        ed->close();
        QCOMPARE(file_bytes(list_path("KLogo")), QByteArray("Star\r\n"));
    }

    // A list that exists but cannot be read is shown as read so far and is
    // never written over; a name that would leave the data folder is refused.
    void unreadable_or_outside_lists_are_not_written()
    {
        QVERIFY(QDir().mkpath(list_path("Folder")));
        Msg_Script::Queue({"4"});
        open("Folder");
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
        QVERIFY(Msg_Script::Asked_List()[0].text.contains("could not be read"));
        type_new("x");
        Msg_Script::Queue({"1"});
        click(DefGrad::Btn_Quit);
        QCOMPARE(Msg_Script::Asked_List().size(), 2); // the question, no write failure
        QVERIFY(QFileInfo(list_path("Folder")).isDir());

        Msg_Script::Reset();
        Msg_Script::Queue({"4"});
        open("My_../escaped");
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
        QCOMPARE(ed->ListBox1->count(), 0);
        type_new("x");
        Msg_Script::Queue({"1"});
        click(DefGrad::Btn_Quit);
        QVERIFY(!QFileInfo::exists(dir->path() + "/escaped.zel"));
        QVERIFY(!QFileInfo::exists(list_path("My_../escaped")));
    }

    // A write that fails keeps the old file and tells the user why; No goes
    // back to the list as it was, Yes closes the editor without saving.
    void failed_write_is_reported()
    {
        write_bytes(list_path("ALoc"), "Attic\r\n");
        open("ALoc");
        type_new("cellar");
        click(DefGrad::Btn_New);
        {
            Read_Only_Folder lock(dir->path());
            if (!lock.ok())
                QSKIP("cannot make a read-only folder here");
            Msg_Script::Queue({"3"});
            click(DefGrad::Btn_Quit);
            QCOMPARE(Msg_Script::Asked_List().size(), 1);
            const QString told = Msg_Script::Asked_List()[0].text;
            QVERIFY2(told.startsWith("The list could not be saved:\r\n") &&
                         told.contains(": " + lock.Reason() + "\r\n"),
                     qPrintable(told));
            QVERIFY(ed->isVisible());
            QCOMPARE(entries_of(*ed), (QStringList{"Attic", "None", "Cellar"}));
            Msg_Script::Queue({"1"});
            click(DefGrad::Btn_Quit);
        }
        QVERIFY(!ed->isVisible());
        QCOMPARE(file_bytes(list_path("ALoc")), QByteArray("Attic\r\n"));
    }

    void rendering()
    {
        write_bytes(list_path("SCount"), "Austria\r\nBelgium\r\n Canada\r\nDenmark\r\n");
        open("SCount");
        click_entry(1);
        const QImage shot = ed->grab().toImage();
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/def_grad.png"));
        // The title above the heading and the list, the chosen entry
        // highlighted and shown for editing, the arrows and the buttons.
        const QRect heading = Rect_In(ed.get(), ed->Usercontrol11[1]);
        const QRect list = Rect_In(ed.get(), ed->ListBox1);
        QVERIFY(heading.bottom() <= list.top());
        QVERIFY(Title_Shown(ed.get(), heading.top()));
        QVERIFY(Unlike_Ink(shot, heading, QColor(0xF0, 0xE8, 0xD8), 200).count > 20);
        QListWidgetItem *chosen = ed->ListBox1->item(1);
        QCOMPARE(chosen->text(), QStringLiteral("Belgium"));
        QCOMPARE(ed->Text1->text(), QStringLiteral("Belgium"));
        const QRect row = Rect_In(ed.get(), ed->ListBox1, ed->ListBox1->visualItemRect(chosen));
        const QColor highlight = ed->ListBox1->palette().color(QPalette::Highlight);
        QVERIFY(Pixels_Near(shot, row, highlight, 20) > row.width() * row.height() / 2);
        QVERIFY(Unlike_Ink(shot, row, highlight, 200).count > 10);
        for (const QWidget *w :
             {(QWidget *)ed->UDUp, (QWidget *)ed->UDDown, (QWidget *)ed->Text1,
              (QWidget *)ed->MBX1(DefGrad::Btn_Sort), (QWidget *)ed->MBX1(DefGrad::Btn_Quit)}) {
            QVERIFY(w->isVisible());
            QVERIFY(shot.rect().contains(Rect_In(ed.get(), w)));
        }
    }
};

TAVRO_TEST_MAIN(Tst_Pick_List_Editor)
#include "tst_pick_list_editor.moc"
