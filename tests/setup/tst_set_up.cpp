#include "full_disk.h"
#include "rendering_checks.h"
#include "test_env.h"

#include "accounts_paths.h"
#include "modal_driver.h"
#include "test_files.h"

#include "collections/collection_form_base.h"
#include "collections/collection_opener.h"
#include "contacts/account.h"
#include "contacts/adr.h"
#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "controls/zel_toggle.h"
#include "details/comment.h"
#include "dressing/messages.h"
#include "platform/settings.h"
#include "platform/unmarked_mail.h"
#include "setup/col_sel.h"
#include "setup/frame_sel.h"
#include "setup/set_pass.h"
#include "setup/style_choosers.h"
#include "setup/set_up.h"
#include "shell/start_data.h"
#include "shell/splash.h"
#include "shell/password.h"
#include "store/contact_rec.h"
#include "store/item_rec.h"
#include "store/record_io.h"
#include "store/state/contacts_state.h"
#include "store/state/handovers.h"
#include "store/state/menu_state.h"
#include "store/state/store_state.h"
#include "store/state/reset_globals.h"
#include "store/state/setup_state.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "wiring.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

namespace {

QStringList asked_texts()
{
    QStringList texts;
    for (const Msg_Asked &a : Msg_Script::Asked_List())
        texts << a.text;
    return texts;
}

// The surnames of the contacts file in folder, in file order.
QStringList surnames_in(const QString &folder)
{
    QStringList names;
    for (const Contact_Rec &c : Contacts_From_Bytes(Read_File(folder + Contacts_File_Name())))
        names << c.Surname;
    return names;
}

// What the contacts book shows of its contacts: "1 of 3".
QString shown_count(ADR *book)
{
    return book->Text1(19)->text();
}

// Contacts typed into the book as new ones, then Save All and Quit, as
// from the main menu's My Contacts.
void type_contacts(const QStringList &surnames)
{
    ADR *book = Load_Adr();
    for (const QString &name : surnames) {
        book->DMBX1_MouseUp(2); // New
        book->Text1(1)->setText(name);
    }
    book->DMBX1_MouseUp(3); // Save All
    book->DMBX1_MouseUp(8); // Quit
}

} // namespace

class Tst_Set_Up : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root;
    QPointer<SetUp> form;
    QStringList picker_answers;

    QString dir(const QString &name) const { return root->path() + "/" + name + "/"; }

    SetUp &open()
    {
        form = new SetUp();
        form->show();
        return *form;
    }

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Use_Screen_Factors();
        Msg_Script::Reset();
        root = std::make_unique<QTemporaryDir>();
        for (const char *key : {"dbase", "adr", "picdir", "peoplepics", "back"})
            settings::setValue("init", key, dir(key));
        for (const char *key : {"Res2", "Butt", "CDown", "Pass", "Align", "cd", "com"})
            settings::remove("init", key);
        settings::remove("pic", "Size");
        settings::remove("Start", "Auto");
        settings::remove("Update", "A");
        settings::remove("UpdateD", "A");
        picker_answers.clear();
        G_Handovers.folder_picker = [this](QWidget *) {
            G_Answer = picker_answers.isEmpty() ? QString() : picker_answers.takeFirst();
        };
        G_Stand_Ins.autostart_dir = root->path() + "/autostart";
        // The folders as the start made them.
        Load_Settings();
    }
    void cleanup()
    {
        Msg_Script::Reset();
        delete form.data();
        root.reset();
    }

    // Quit takes the boxes as they stand: an empty port is 0, the drive is
    // trimmed, typed folders get their "/"; the existing data folder gets
    // "Sound/", only a new picture folder gets the kind folders.
    void quit_stores_and_makes()
    {
        // The data folder gone while the program ran (its disk taken away):
        // made again at load, and told; Quit makes "Sound" again once it is
        // gone.
        QVERIFY(QDir(dir("dbase")).removeRecursively());
        Msg_Script::Queue({"4"});
        SetUp &f = open();
        QCOMPARE(asked_texts().size(), 1);
        QVERIFY2(asked_texts()[0].contains("The Data Directory: " + dir("dbase")),
                 qPrintable(asked_texts()[0]));
        Msg_Script::Reset();
        QVERIFY(QDir(dir("dbase")).exists());
        QVERIFY(QDir(dir("dbase") + "Sound").exists());
        QVERIFY(QDir(dir("dbase") + "Sound").removeRecursively());
        const QString typed_adr = root->path() + "/typed";
        const QString new_pics = root->path() + "/newpics";
        f.Text2->setText("  ");
        f.Text8->setText("  /dev/sr0 ");
        f.Text3->setText(typed_adr);
        f.Text1->setText(new_pics);
        f.Text4->setText("/usr/bin/draw");
        QTest::keyClick(f.Text8, Qt::Key_Return);
        QCOMPARE(settings::value("init", "com"), QString("0"));
        QCOMPARE(settings::value("init", "cd"), QString("/dev/sr0"));
        QCOMPARE(settings::value("init", "adr"), typed_adr + "/");
        QCOMPARE(settings::value("init", "picdir"), new_pics + "/");
        QCOMPARE(settings::value("init", "drawing"), QString("/usr/bin/draw"));
        QCOMPARE(settings::value("init", "dbase"), dir("dbase"));
        QCOMPARE(G_Adr_Dir, typed_adr + "/");
        QVERIFY(QDir(typed_adr).exists());
        QVERIFY(QDir(dir("dbase") + "Sound").exists());
        const QStringList kinds = QDir(new_pics).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(kinds.size(), 12);
        QVERIFY(kinds.contains("MY"));
        QCOMPARE(G_Kind, QString("MAIN"));
        QTRY_VERIFY(form.isNull() || !form->isVisible());
    }

    // An existing picture folder gets no kind folders; a folder that cannot
    // be made is named once while the others are still made.
    void quit_existing_and_failing_folders()
    {
        SetUp &f = open();
        QDir(dir("picdir") + "A").removeRecursively();
        f.Text7->setText(root->path() + "/missing/parent/back");
        f.Text6->setText(root->path() + "/portraits");
        Msg_Script::Queue({"4"});
        f.Quit();
        QVERIFY(!QDir(dir("picdir") + "A").exists());
        QVERIFY(QDir(root->path() + "/portraits").exists());
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
        QVERIFY(asked_texts().first().contains("missing/parent/back"));
    }

    // A port that is no number keeps the old one; a fraction is rounded,
    // halves to the even neighbour; one that rounds out of range keeps the
    // old one.
    void quit_port_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        const struct {
            const char *name, *typed, *stored;
        } rows[] = {
            {"number", " 3 ", "3"},
            {"fraction", "2.6", "3"},
            {"half to even below", "2.5", "2"},
            {"half to even above", "3.5", "4"},
            {"half of one", "0.5", "0"},
            {"negative half", "-1.5", "-2"},
            {"largest half", "32766.5", "32766"},
            {"half past the largest", "32767.5", "7"},
            {"smallest half", "-32768.5", "-32768"},
            {"not a number", "abc", "7"},
            {"too big", "40000", "7"},
            {"infinite", "inf", "7"},
        };
        for (const auto &r : rows)
            QTest::newRow(r.name) << r.typed << r.stored;
    }
    void quit_port()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        settings::setValue("init", "com", "7");
        SetUp &f = open();
        QCOMPARE(f.Text2->text(), QString("7"));
        f.Text2->setText(typed);
        f.Quit();
        QCOMPARE(settings::value("init", "com"), stored);
    }

    // Select sets the global and the box at once with its "/"; Esc stores
    // nothing, makes nothing and puts the globals back.
    void select_then_escape()
    {
        SetUp &f = open();
        const QString old_data = G_Data_Dir;
        const QString chosen = root->path() + "/chosen";
        picker_answers = {chosen, ""};
        f.MBX1_MouseUp(5);
        QCOMPARE(G_Data_Dir, chosen + "/");
        QCOMPARE(f.text5->text(), chosen + "/");
        f.MBX1_MouseUp(0); // cancelled: nothing changes
        QCOMPARE(f.Text1->text(), dir("picdir"));
        G_Stand_Ins.file_dialog = [](QWidget *, const QString &title, const QString &) {
            return title == "Please Select your DVD Player" ? QString("/opt/dvd") : QString();
        };
        f.MBX1_MouseUp(7);
        QCOMPARE(f.Text9->text(), QString("/opt/dvd"));
        QTest::keyClick(f.text5, Qt::Key_Escape);
        QCOMPARE(G_Data_Dir, old_data);
        QCOMPARE(G_DVD_Prog, QString());
        QCOMPARE(settings::value("init", "dbase"), dir("dbase"));
        QVERIFY(!QDir(chosen).exists());
    }

    // A data folder moved to is settled before any form opens on it, as at
    // the start: of the records an import there was saving when the
    // program ended, the one in its file stays in the list of marks not
    // seen (its message to be marked), the one not there leaves it; a line
    // no reading understands stays as it is.
    void chosen_data_folder_has_its_imports_settled()
    {
        SetUp &f = open();
        const QString chosen = root->path() + "/chosen/";
        QVERIFY(QDir().mkpath(chosen));
        Item_Rec saved;
        saved.Live() = -1;
        saved.Fields[3] = QStringLiteral("Saved");
        Item_Rec lost = saved;
        lost.Fields[3] = QStringLiteral("Lost");
        Write_Records(chosen + "Stamps.zel", {saved});
        const auto saving = [](const Item_Rec &r) {
            const QByteArray bytes = Item_To_Bytes(r);
            return "!saving " +
                   Saving_Word("S", 1, bytes.size(),
                               QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)) +
                   ' ';
        };
        const QString list = chosen + "Unmarked_Mail.txt";
        QVERIFY(Write_File_Safely(list, saving(saved) + "ann@mail 7 1\n" + saving(lost) +
                                            "ann@mail 7 2\n!saving x ann@mail 7 3\n"));
        picker_answers = {chosen};
        f.MBX1_MouseUp(5);
        QCOMPARE(G_Data_Dir, chosen);
        QCOMPARE(Read_File(list), QByteArray("ann@mail 7 1\n!saving x ann@mail 7 3\n"));
    }

    // The alignment is stored at once, and the boxes follow it.
    void alignment()
    {
        SetUp &f = open();
        QCOMPARE(f.ZELToggle2->Value(), 1);
        f.ZELToggle1_Click();
        QCOMPARE(settings::value("init", "Align"), QString("0"));
        QCOMPARE(G_Align, 0);
        QVERIFY(f.Text9->alignment() & Qt::AlignLeft);
        QCOMPARE(f.ZELToggle1->Value() + f.ZELToggle2->Value() + f.ZELToggle3->Value(), 1);
        f.ZELToggle3_Click();
        QCOMPARE(settings::value("init", "Align"), QString("1"));
        f.Escape();
        delete form.data();
        SetUp &again = open();
        QCOMPARE(again.ZELToggle3->Value(), 1);
        QVERIFY(again.Text2->alignment() & Qt::AlignRight);
    }

    // The check marks at load follow the stored settings.
    void marks_at_load_data()
    {
        QTest::addColumn<QString>("res2");
        QTest::addColumn<int>("res_checked"); // index of mnu_Res, -1 none
        QTest::addColumn<QString>("butt");
        QTest::addColumn<bool>("cdown");
        QTest::addColumn<bool>("original");
        QTest::addColumn<bool>("only_check");
        QTest::addColumn<bool>("dial");
        QTest::newRow("first start") << "" << -1 << "" << false << false << false << false;
        QTest::newRow("1612, all on") << "1612" << 0 << "1" << true << true << true << false;
        QTest::newRow("720, dial") << "720" << 3 << "0" << false << false << false << true;
        QTest::newRow("unknown code") << "1234" << -1 << "2" << false << true << false << false;
    }
    void marks_at_load()
    {
        QFETCH(QString, res2);
        QFETCH(int, res_checked);
        QFETCH(QString, butt);
        QFETCH(bool, cdown);
        QFETCH(bool, original);
        QFETCH(bool, only_check);
        QFETCH(bool, dial);
        if (!res2.isEmpty())
            settings::setValue("init", "Res2", res2);
        if (!butt.isEmpty())
            settings::setValue("init", "Butt", butt);
        settings::setBool("init", "CDown", cdown);
        settings::setBool("pic", "Size", original);
        settings::setBool("Update", "A", only_check);
        settings::setBool("UpdateD", "A", dial);
        SetUp &f = open();
        for (int i = 0; i < 4; ++i)
            QCOMPARE(f.mnu_Res[size_t(i)]->isChecked(), i == res_checked);
        const bool default_buttons = !butt.isEmpty() && butt != "0";
        QCOMPARE(f.mnu_buttonsDefault->isChecked(), default_buttons);
        QCOMPARE(f.mnu_ButtonSame->isChecked(), !default_buttons);
        QCOMPARE(f.mnu_open->isChecked(), cdown);
        QCOMPARE(f.mnu_Original->isChecked(), original);
        QCOMPARE(f.mnu_Standard->isChecked(), !original);
        QCOMPARE(f.mnu_OnlyCheck->isChecked(), only_check);
        QCOMPARE(G_Update_Check, only_check);
        QCOMPARE(f.mnu_Dila->isChecked(), dial);
        QCOMPARE(G_Update_Dial, dial);
    }

    // The two update switches exclude each other; both are saved each time.
    void update_switches()
    {
        SetUp &f = open();
        f.mnu_Dila->trigger();
        QVERIFY(f.mnu_Dila->isChecked());
        QCOMPARE(settings::value("UpdateD", "A"), QString("True"));
        QCOMPARE(settings::value("Update", "A"), QString("False"));
        f.mnu_OnlyCheck->trigger();
        QVERIFY(!f.mnu_Dila->isChecked());
        QVERIFY(G_Update_Check && !G_Update_Dial);
        QCOMPARE(settings::value("UpdateD", "A"), QString("False"));
        QCOMPARE(settings::value("Update", "A"), QString("True"));
        f.mnu_OnlyCheck->trigger();
        QVERIFY(!G_Update_Check && !G_Update_Dial);
        QCOMPARE(settings::value("Update", "A"), QString("False"));
    }

    // The autostart entry appears after the question and goes without one;
    // Cancel changes nothing; a folder that cannot be written is reported.
    void autostart()
    {
        SetUp &f = open();
        const QString file = Autostart_File();
        Msg_Script::Queue({"2"});
        f.mnu_autostart->trigger();
        QVERIFY(!QFile::exists(file) && !f.mnu_autostart->isChecked());
        QVERIFY(!settings::contains("Start", "Auto"));
        Msg_Script::Queue({"4"});
        f.mnu_autostart->trigger();
        QVERIFY(QFile::exists(file));
        QFile entry(file);
        QVERIFY(entry.open(QIODevice::ReadOnly));
        QVERIFY(entry.readAll().contains(QCoreApplication::applicationFilePath().toUtf8()));
        QCOMPARE(settings::value("Start", "Auto"), QString("True"));
        Msg_Script::Reset();
        f.mnu_autostart->trigger();
        QVERIFY(!QFile::exists(file));
        QVERIFY(Msg_Script::Asked_List().isEmpty());
        QCOMPARE(settings::value("Start", "Auto"), QString("False"));

        // A folder that cannot be written: its parent is a file.
        QFile blocker(root->path() + "/blocked");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        G_Stand_Ins.autostart_dir = blocker.fileName() + "/autostart";
        Msg_Script::Queue({"4", "4"});
        f.mnu_autostart->trigger();
        QCOMPARE(Msg_Script::Asked_List().size(), 2);
        // The file, and the system's reason.
        QVERIFY2(asked_texts().last().contains("could not be written") &&
                     asked_texts().last().contains(G_Stand_Ins.autostart_dir) &&
                     asked_texts().last().endsWith(": " +
                                                   QString::fromLocal8Bit(std::strerror(ENOTDIR))),
                 qPrintable(asked_texts().last()));
        QVERIFY(!f.mnu_autostart->isChecked());
        QCOMPARE(settings::value("Start", "Auto"), QString("False"));
    }

    // The Customize switches store their keys and globals at once; the
    // pairs stay exclusive, clicking the chosen one keeps it chosen.
    void customize_switches()
    {
        SetUp &f = open();
        f.mnu_buttonsDefault->trigger();
        QCOMPARE(settings::value("init", "Butt"), QString("1"));
        QVERIFY(f.mnu_buttonsDefault->isChecked() && !f.mnu_ButtonSame->isChecked());
        QCOMPARE(G_Butt_Default, 1);
        f.mnu_buttonsDefault->trigger();
        QVERIFY(f.mnu_buttonsDefault->isChecked());
        f.mnu_ButtonSame->trigger();
        QCOMPARE(settings::value("init", "Butt"), QString("0"));
        QVERIFY(!f.mnu_buttonsDefault->isChecked() && f.mnu_ButtonSame->isChecked());
        f.mnu_Original->trigger();
        QCOMPARE(settings::value("pic", "Size"), QString("True"));
        QVERIFY(G_Pic_Original && !f.mnu_Standard->isChecked());
        f.mnu_Standard->trigger();
        QCOMPARE(settings::value("pic", "Size"), QString("False"));
        QVERIFY(!G_Pic_Original && f.mnu_Standard->isChecked() && !f.mnu_Original->isChecked());
        f.mnu_open->trigger();
        QVERIFY(G_Combo_Open);
        QCOMPARE(settings::value("init", "CDown"), QString("True"));
        f.mnu_open->trigger();
        QVERIFY(!G_Combo_Open);
        QCOMPARE(settings::value("init", "CDown"), QString("False"));
    }

    // The Customize and Help menus list their items in the order of the
    // set-up form's design, sub-menu items after their sub-menu.
    void menu_order_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("Customize") << "Customize"
                                   << QStringList{"Set Default Printer Properties",
                                                  "Select the Background",
                                                  "Select the Picture Frame",
                                                  "Select the Dialog Background",
                                                  "Select the Dialog Frame",
                                                  "Select the Input  Border Style",
                                                  "Select the Button Type",
                                                  "Select the Report Background",
                                                  "Dialog Buttons",
                                                  "Dialog Buttons > Default",
                                                  "Dialog Buttons > Same as other Buttons",
                                                  "Select the Alternate Report Back Color",
                                                  "Select the Report Header Font",
                                                  "Select the Form Title Font",
                                                  "Select the Form Title Style",
                                                  "Select the Data Font",
                                                  "Select the Label Font",
                                                  "Select Alert Sound",
                                                  "Open Drop-Down Box on Focus",
                                                  "Picture Size",
                                                  "Picture Size > Standard",
                                                  "Picture Size > Original"};
        QTest::newRow("Help") << "Help"
                              << QStringList{"About", "Connect to Velomarin Software",
                                             "Introduction"};
    }
    void menu_order()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, captions);
        SetUp &f = open();
        QMenu *top = nullptr;
        for (QAction *a : f.menu_bar->actions())
            if (a->menu() && a->text() == menu)
                top = a->menu();
        QVERIFY(top);
        QStringList seen;
        for (QAction *a : top->actions()) {
            if (a->isSeparator())
                continue;
            seen << a->text();
            if (a->menu())
                for (QAction *sub : a->menu()->actions())
                    seen << a->text() + " > " + sub->text();
        }
        QCOMPARE(seen, captions);
    }

    // "Connect to ..." opens the maker's page and dresses the form again.
    void connect_to_maker()
    {
        SetUp &f = open();
        QList<QUrl> opened;
        G_Stand_Ins.url_opener = [&opened](const QUrl &url) {
            opened << url;
            return true;
        };
        G_Kind = "MAIN";
        f.mnu_Connect->trigger();
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened.first().scheme().startsWith("http"));
        QCOMPARE(G_Kind, QString("SET"));
    }

    // Moving over the form, off the buttons, takes their hover mark away.
    void mouse_move_clears_hover()
    {
        SetUp &f = open();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        ZelButton *select = f.MBX1[5];
        QTest::mouseMove(select, QPoint(6, select->height() / 2));
        QCOMPARE(select->Border(), 1);
        const QPoint empty = f.ZelLabel1[9]->geometry().topLeft() - QPoint(20, 20);
        QVERIFY(!f.childAt(empty));
        QTest::mouseMove(&f, empty);
        QCOMPARE(select->Border(), 0);
    }

    // The fonts are stored as chosen, sizes cut to the group's largest; Yes
    // to the hint shows the help first, Cancel changes nothing.
    void fonts_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<double>("chosen");
        QTest::addColumn<QString>("size_key");
        QTest::addColumn<QString>("stored"); // "" when nothing is stored
        QTest::newRow("data 14 gives 12") << 2 << "3" << 14.0 << "DataSize"
                                          << "12";
        QTest::newRow("label 8 kept") << 3 << "1" << 8.0 << "LabelSize"
                                      << "8";
        QTest::newRow("header 36 gives 28") << 0 << "3" << 36.0 << "Size"
                                            << "28";
        QTest::newRow("cancel") << 2 << "2" << 14.0 << "DataSize"
                                << "";
        // Halves go to the even neighbour.
        QTest::newRow("data 10.5 gives 10") << 2 << "3" << 10.5 << "DataSize"
                                            << "10";
        QTest::newRow("label 11.5 gives 12") << 3 << "3" << 11.5 << "LabelSize"
                                             << "12";
        QTest::newRow("label 8.5 gives 8") << 3 << "3" << 8.5 << "LabelSize"
                                           << "8";
        QTest::newRow("header 27.5 gives 28") << 0 << "3" << 27.5 << "Size"
                                              << "28";
        QTest::newRow("header 26.5 gives 26") << 0 << "3" << 26.5 << "Size"
                                              << "26";
    }
    void fonts()
    {
        QFETCH(int, group);
        QFETCH(QString, hint);
        QFETCH(double, chosen);
        QFETCH(QString, size_key);
        QFETCH(QString, stored);
        settings::remove("Font", size_key);
        settings::remove("Font", "Col");
        SetUp &f = open();
        QStringList order;
        G_Handovers.help = [&order](QWidget *) { order << QString("help %1").arg(G_Help_Topic); };
        G_Stand_Ins.font_dialog = [&order, chosen](QWidget *, const QString &title, const QFont &) {
            order << title;
            QFont font("DejaVu Serif");
            font.setPointSizeF(chosen);
            font.setItalic(true);
            return std::optional<QFont>(font);
        };
        G_Stand_Ins.colour_dialog = [&order](QWidget *, const QColor &start) {
            order << QString("colour %1").arg(start.name());
            return std::optional<QColor>(QColor(0, 0, 0xFF));
        };
        Msg_Script::Queue({hint});
        G_Kind = "MAIN";
        const std::array<QAction *, 4> items = {f.mnu_ReportFont, f.mnu_formtitle, f.mnu_datafont,
                                                f.mnu_Label};
        items[size_t(group)]->trigger();
        QCOMPARE(asked_texts(), QStringList{"Please read the Help on changing the Fonts first"});
        QCOMPARE(settings::value("Font", size_key), stored);
        if (stored.isEmpty()) {
            QVERIFY(order.isEmpty());
            return;
        }
        if (hint == "1")
            QCOMPARE(order.value(0), QString("help 16"));
        if (group == 0) {
            QCOMPARE(G_Report_Size, stored.toInt());
            QCOMPARE(order.last(), QString("colour #ff0000")); // the stored default
            QCOMPARE(settings::value("Font", "Col"), QString::number(0xFF0000));
            QCOMPARE(G_Report_Col, quint32(0xFF0000));
        } else {
            QCOMPARE(group == 2 ? G_Data_Size : G_Label_Size, stored.toInt());
            QCOMPARE(G_Kind, QString("SET")); // redressed
        }
        QCOMPARE(settings::value("Font", size_key.chopped(4) + "Italic"), QString("True"));
    }

    // The alert sound is stored and played to its end; Cancel changes
    // nothing.
    void alert_sound()
    {
        SetUp &f = open();
        settings::setValue("Sound", "Alert", "/old.wav");
        QStringList played;
        G_Stand_Ins.alert_player = [&played](const QString &path, std::function<void(bool)> done) {
            played << path;
            done(true);
        };
        QString answer;
        G_Stand_Ins.file_dialog = [&answer](QWidget *, const QString &title, const QString &start) {
            return title == "Please Select the Alert Sound" && start == "/old.wav" ? answer
                                                                                   : QString("?");
        };
        f.mnu_Alert->trigger();
        QCOMPARE(settings::value("Sound", "Alert"), QString("/old.wav"));
        QVERIFY(played.isEmpty());
        answer = root->path() + "/ding.wav";
        G_Kind = "MAIN";
        f.mnu_Alert->trigger();
        QCOMPARE(settings::value("Sound", "Alert"), answer);
        QCOMPARE(G_Alert_Sound, answer);
        QCOMPARE(played, QStringList{answer});
        QCOMPARE(G_Kind, QString("SET"));
    }

    // The colour chooser: nothing chosen leaves "ReportBack", black is "0".
    void report_back_colour()
    {
        SetUp &f = open();
        settings::setValue("init", "ReportBack", "12345");
        Modal_Driver driver;
        driver.Next<ColSel>([](ColSel &c) { c.ZelButton1_MouseUp(); });
        f.mnu_ReportsBack->trigger();
        QCOMPARE(settings::value("init", "ReportBack"), QString("12345"));
        driver.Next<ColSel>([](ColSel &c) {
            for (QSlider *s : c.Slider1)
                s->setValue(0);
            c.ZelButton2_MouseUp();
        });
        f.mnu_ReportsBack->trigger();
        QCOMPARE(driver.Acted(), 2);
        QCOMPARE(settings::value("init", "ReportBack"), QString("0"));
        QCOMPARE(G_Alt_Back, quint32(0));
    }

    // Each design sheet is opened in its mode and followed by the redress.
    void design_choosers()
    {
        SetUp &f = open();
        Modal_Driver driver;
        QList<int> modes;
        for (int mode = 1; mode <= 5; ++mode) {
            driver.Next<Frame_Sel>([&modes](Frame_Sel &s) {
                modes << G_Sheet_Mode;
                G_Kind = "SHEET";
                s.close();
            });
            f.mnu_Sheets[size_t(mode - 1)]->trigger();
            QCOMPARE(G_Kind, QString("SET"));
        }
        QCOMPARE(modes, (QList<int>{1, 2, 3, 4, 5}));
        driver.Next<Button_Sel>([](Button_Sel &s) {
            G_Kind = "BUTTONS";
            s.close();
        });
        f.Button_Type->trigger();
        QCOMPARE(G_Kind, QString("SET"));
        QCOMPARE(driver.Acted(), 6);
        QVERIFY(!f.mnu_PrinterDefs->isEnabled());
    }

    // Switching the password on asks for a new one; Cancel leaves it off.
    void password_switch()
    {
        SetUp &f = open();
        Modal_Driver driver;
        driver.Next<SetPass>([](SetPass &p) { p.MBX2_MouseUp(); });
        f.mnu_Password->trigger();
        QCOMPARE(driver.Acted(), 1);
        QVERIFY(!f.mnu_Password->isChecked());
        QCOMPARE(settings::value("init", "Pass"), QString("False"));

        driver.Next<SetPass>([](SetPass &p) {
            QTest::keyClicks(p.Text1, "secret");
            QTest::keyClicks(p.Text2, "secret");
            Msg_Script::Queue({"4", "4"});
            p.MBX1_MouseUp();
        });
        f.mnu_Password->trigger();
        QCOMPARE(driver.Acted(), 2);
        QVERIFY(f.mnu_Password->isChecked());
        QCOMPARE(settings::value("init", "Pass"), QString("True"));
        QVERIFY(Password_Matches("secret", settings::value("init", "PassWord")));
        f.mnu_Password->trigger(); // off: the password stays stored
        QCOMPARE(settings::value("init", "Pass"), QString("False"));
        QVERIFY(!settings::value("init", "PassWord").isEmpty());
    }

    // "Set and Use Password" with too little room left for the settings file:
    // the user is told the password is not in use, the file stays byte for
    // byte (folders, scheme, buttons and all) and the switch stays off. With
    // room again the same steps set it. On a full tmpfs only: the form's modal
    // loop paints, and painting cannot run in the size-limited child (the
    // painter's worker threads are not there); tst_settings_file runs the
    // password form's write under the size limit too.
    void set_and_use_password_on_a_full_disk()
    {
        TAVRO_NEEDS_SERVICE(Full_Disk::Methods().contains(Full_Disk::Tmpfs),
                            "no tmpfs can be mounted here (it needs root)");
        Full_Disk disk(Full_Disk::Tmpfs, 4096);
        QVERIFY(disk.ok());
        const struct Config_Home {
            QByteArray before = qgetenv("XDG_CONFIG_HOME");
            ~Config_Home() { qputenv("XDG_CONFIG_HOME", before); }
        } config_home;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(disk.path()));
        const QString conf = settings::filePath();
        QVERIFY(conf.startsWith(disk.path()));
        // The settings of a program in use, larger than the room left.
        settings::Batch fill;
        for (const char *key : {"dbase", "adr", "picdir", "peoplepics", "back"})
            settings::setValue("init", key, dir(key));
        settings::setValue("init", "schema", "7");
        settings::setValue("init", "Butt", "3");
        settings::setValue("init", "Pass", "False");
        for (int i = 0; i < 200; ++i)
            settings::setValue("Look", QString("key%1").arg(i),
                               QString("value %1 ").arg(i).repeated(4));
        QVERIFY(fill.commit());
        const QByteArray old = Read_File(conf);
        QVERIFY(old.size() > 8192);
        SetUp &f = open();
        QVERIFY(!f.mnu_Password->isChecked());
        auto set_password = [&f] {
            Modal_Driver driver;
            driver.Next<SetPass>([](SetPass &p) {
                QTest::keyClicks(p.Text1, "new secret");
                QTest::keyClicks(p.Text2, "new secret");
                Msg_Script::Queue({"4", "4"});
                p.MBX1_MouseUp();
            });
            f.mnu_Password->trigger();
            return driver.Acted();
        };

        const QString failed = disk.Run([&]() -> QString {
            if (set_password() != 1)
                return QStringLiteral("the password form was not shown");
            const QStringList asked = asked_texts();
            if (asked.size() != 2 || asked[0] != "Please write down the Password" ||
                !asked[1].startsWith("The Password could not be saved and is not in use\r\n") ||
                !asked[1].contains("Tavro5.conf"))
                return "asked: " + asked.join(" | ");
            if (f.mnu_Password->isChecked())
                return QStringLiteral("the menu shows the password in use");
            return {};
        });
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QCOMPARE(Read_File(conf), old);
        QCOMPARE(QDir(QFileInfo(conf).path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Tavro5.conf"});

        Msg_Script::Reset();
        f.mnu_Password->setChecked(false);
        QCOMPARE(set_password(), 1);
        QCOMPARE(asked_texts(), (QStringList{"Please write down the Password",
                                             "This Password must be used from now on"}));
        QVERIFY(f.mnu_Password->isChecked());
        QCOMPARE(settings::readBack("init", "Pass"), QString("True"));
        QVERIFY(Password_Matches("new secret", settings::readBack("init", "PassWord")));
        QCOMPARE(settings::readBack("init", "dbase"), dir("dbase"));
        QCOMPARE(settings::readBack("Look", "key199"), QString("value 199 ").repeated(4));
    }

    // Backup, recovery and the version check reach their routines, each
    // answering through its own message.
    void system_commands()
    {
        SetUp &f = open();
        Msg_Script::Queue({"4"});
        f.mnu_recover->trigger();
        QVERIFY(asked_texts().value(0).contains("There is no backup to recover"));
        G_Back_Dir = G_Data_Dir + "back/";
        Msg_Script::Reset();
        Msg_Script::Queue({"4"});
        f.mnu_backup->trigger();
        QVERIFY(asked_texts().value(0).contains("lies inside a folder it would copy"));
        settings::setValue("Update", "VersionFile",
                           QUrl::fromLocalFile(root->path() + "/none.txt").toString());
        Msg_Script::Reset();
        Msg_Script::Queue({"4", "4"});
        f.mnu_Update->trigger();
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
        settings::remove("Update", "VersionFile");
    }

    // The contacts book is kept between showings. After a recovery of the
    // backup, and after set-up names another address book folder, the next
    // showing reads the book as it is on the disk, and its saves and its
    // Quit write that book, never the one read before: the recovered book
    // plus Dogwood; the other folder's book plus Zed, Alder's untouched.
    void the_kept_address_book_is_the_one_on_the_disk_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("Save All after Recover") << "recover, save";
        QTest::newRow("Quit after Recover") << "recover, quit";
        QTest::newRow("set-up's Quit before Recover, the book never shown")
            << "recover, never shown";
        QTest::newRow("another folder, its book written there") << "other, written";
        QTest::newRow("another folder, its book typed by an earlier run") << "other, typed";
    }
    void the_kept_address_book_is_the_one_on_the_disk()
    {
        QFETCH(QString, path);
        Wire_Program();
        G_Handovers.folder_picker = [this](QWidget *) {
            G_Answer = picker_answers.isEmpty() ? QString() : picker_answers.takeFirst();
        };
        G_Stand_Ins.modem_settle_ms = 0;
        G_Stand_Ins.dial_up = [] { return false; };
        const auto forget_book = qScopeGuard([] { delete G_Adr_Form.data(); });
        Msg_Script::Queue({});
        const QString book_folder = G_Adr_Dir;
        const QString other = dir("other");
        QVERIFY(QDir().mkpath(other));
        const QStringList alders = {"Alder", "Birch", "Blank Record"};
        const auto saves_said_nothing_else = [] {
            const QStringList asked = asked_texts();
            return std::all_of(asked.cbegin(), asked.cend(), [](const QString &text) {
                return text == QLatin1String("All Records Saved") ||
                       !text.contains(QLatin1String("Students"));
            });
        };

        if (path.startsWith("recover")) {
            if (path == "recover, never shown") {
                // An earlier run's book, backed up; then a later run's,
                // read by no run yet.
                G_Contacts = {Contact_Rec(), Contact_Rec(), Contact_Rec()};
                for (int i = 0; i < 3; ++i) {
                    G_Contacts[i].Contact_Id = QString::number(i);
                    G_Contacts[i].Surname = alders[i];
                }
                G_Adr_Last = 2;
                QVERIFY(Save_Contacts());
                open().mnu_backup->trigger();
                G_Contacts.append(G_Contacts[0]);
                G_Contacts[3].Surname = "Cedar";
                G_Adr_Last = 3;
                QVERIFY(Save_Contacts());
                G_Files_Known.clear();
                G_Contacts.clear();
                G_Adr_Last = -1;
                form->MBX1_MouseUp(2); // set-up's Quit dresses, and so loads, the book
                QVERIFY(Adr_Form() && !Adr_Form()->isVisible());
                QCOMPARE(shown_count(Adr_Form()), QString("1 of 4"));
            } else {
                type_contacts({"Alder", "Birch"});
                open().mnu_backup->trigger();
                form->MBX1_MouseUp(2);
                type_contacts({"Cedar"});
            }
            QCOMPARE(surnames_in(book_folder), alders + QStringList{"Cedar"});
            Msg_Script::Queue({"1"});
            open().mnu_recover->trigger();
            QVERIFY2(asked_texts().join(" | ").contains("Recover the backup made"),
                     qPrintable(asked_texts().join(" | ")));
            QCOMPARE(surnames_in(book_folder), alders);
            form->MBX1_MouseUp(2);
            Msg_Script::Reset();
            Msg_Script::Queue({});

            ADR *book = Load_Adr();
            QCOMPARE(shown_count(book), QString("1 of 3"));
            if (path == "recover, quit") {
                book->DMBX1_MouseUp(8);
                QCOMPARE(surnames_in(book_folder), alders);
            } else {
                type_contacts({"Dogwood"});
                QCOMPARE(surnames_in(book_folder), alders + QStringList{"Dogwood"});
            }
        } else {
            if (path == "other, typed") {
                G_Adr_Dir = other;
                type_contacts({"OTHER-001", "OTHER-002"});
                // A new run of the program.
                delete G_Adr_Form.data();
                G_Files_Known.clear();
                G_Adr_Dir = book_folder;
            } else {
                Record_Writer out;
                for (int i = 1; i <= 2; ++i) {
                    Contact_Rec c;
                    c.Contact_Id = QString::number(i);
                    c.Surname = QStringLiteral("OTHER-00%1").arg(i);
                    Write_Contact(out, c);
                }
                QFile written(other + Contacts_File_Name());
                QVERIFY(written.open(QIODevice::WriteOnly));
                QCOMPARE(written.write(out.bytes()), out.bytes().size());
                written.close();
            }
            const QStringList others = surnames_in(other);
            type_contacts({"Alder", "Birch"});
            QCOMPARE(surnames_in(book_folder), alders);
            picker_answers = {other};
            open().MBX1_MouseUp(3); // The Address Book Directory's Select
            form->MBX1_MouseUp(2);
            QCOMPARE(G_Adr_Dir, other);

            ADR *book = Load_Adr();
            QCOMPARE(shown_count(book), QStringLiteral("1 of %1").arg(others.size()));
            QCOMPARE(book->Text1(1)->text(), others.first());
            type_contacts({"Zed"});
            QCOMPARE(surnames_in(other), others + QStringList{"Zed"});
            QCOMPARE(surnames_in(book_folder), alders);
        }
        QVERIFY2(saves_said_nothing_else(), qPrintable(asked_texts().join(" | ")));
        QVERIFY(QDir(G_Back_Dir).entryList({"Students 2*"}, QDir::Files).isEmpty());
    }

    void recovered_book_kept_past_the_accounts_form_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("accounts from the collection form") << "collection";
        QTest::newRow("accounts from the details") << "details";
    }
    // A recovery puts back a contact deleted since the backup, and set-up is
    // left by Esc: the kept book is read again there and then, the accounts
    // form lists the contacts, and the book shown next shows the contact it
    // showed, in the recovered book; its Quit keeps every contact as typed.
    void recovered_book_kept_past_the_accounts_form()
    {
        QFETCH(QString, from);
        Wire_Program();
        G_Stand_Ins.modem_settle_ms = 0;
        G_Stand_Ins.dial_up = [] { return false; };
        const auto forget_book = qScopeGuard([] { delete G_Adr_Form.data(); });
        Msg_Script::Queue({});
        ADR *book = Load_Adr();
        for (const auto &[surname, phone] : {std::pair("Alder", "111-AAA"), {"Birch", "222-BBB"}}) {
            book->DMBX1_MouseUp(2); // New
            book->Text1(1)->setText(surname);
            book->Text1(8)->setText(phone);
        }
        book->DMBX1_MouseUp(3); // Save All
        book->DMBX1_MouseUp(8);
        const QStringList typed = {"Alder/111-AAA", "Birch/222-BBB", "Blank Record/"};
        const auto contacts_in_file = [] {
            QStringList out;
            for (const Contact_Rec &c :
                 Contacts_From_Bytes(Read_File(G_Adr_Dir + Contacts_File_Name())))
                out << c.Surname + '/' + c.Phone_Work;
            out.sort();
            return out;
        };
        QCOMPARE(contacts_in_file(), typed);
        open().mnu_backup->trigger();
        form->MBX1_MouseUp(2);

        book = Load_Adr();
        QCOMPARE(book->Text1(1)->text(), QString("Alder"));
        Msg_Script::Queue({"1"});
        book->DMBX1_MouseUp(4); // Delete, and Yes
        book->DMBX1_MouseUp(3);
        QCOMPARE(shown_count(book) + ' ' + book->Text1(1)->text(), QString("1 of 2 Birch"));
        book->DMBX1_MouseUp(8);
        QCOMPARE(contacts_in_file(), typed.mid(1));

        Msg_Script::Queue({"1"});
        open().mnu_recover->trigger();
        QCOMPARE(contacts_in_file(), typed);
        QTest::keyClick(form->focusWidget() ? form->focusWidget() : form.data(), Qt::Key_Escape);
        QVERIFY(!form || !form->isVisible());
        QCOMPARE(shown_count(book) + ' ' + book->Text1(1)->text(), QString("2 of 3 Birch"));

        Accounts_Form_Seen(from);
        Modal_Driver driver;
        QString shown;
        driver.Next<ADR>([&](ADR &b) {
            shown = shown_count(&b) + ' ' + b.Text1(1)->text();
            b.DMBX1_MouseUp(8);
        });
        G_Adr_Menu = true;
        G_Kind = "MAIN";
        G_Handovers.menu[size_t(Menu_Button::Contacts)](nullptr);
        QCOMPARE(driver.Acted(), 1);
        QCOMPARE(shown, QString("2 of 3 Birch"));
        QCOMPARE(contacts_in_file(), typed);
        QVERIFY(QDir(G_Back_Dir).entryList({"Students 2*"}, QDir::Files).isEmpty());
    }

    // "About" shows the splash and leaves the form's kind; the menu's
    // "Set &Up" opens the form.
    void about_and_wiring()
    {
        Wire_Program();
        QVERIFY(bool(G_Handovers.menu[size_t(Menu_Button::Set_Up)]));
        SetUp &f = open();
        // The splash closes only by its own ten ticks: short ones here.
        G_Stand_Ins.splash_tick_ms = 1;
        Modal_Driver driver;
        driver.Next<Splash>([](Splash &s) { s.close(); });
        G_Kind = "MAIN";
        f.mnu_About->trigger();
        QCOMPARE(driver.Acted(), 1);
        QCOMPARE(G_Kind, QString("SET"));
        // "Set Default Printer Properties" opens the printer defaults.
        QVERIFY(f.mnu_PrinterDefs->isEnabled());
        driver.Next<QDialog>([](QDialog &d) { d.reject(); }, "PrinterSetUp");
        f.mnu_PrinterDefs->trigger();
        QCOMPARE(driver.Acted(), 2);
    }

    // Every window set-up's menus open comes up centred over set-up, the
    // printer defaults like the choosers, on the designed screen and on
    // every other (where the forms are scaled as they load): each where the
    // toolkit centres a dialog over its owner (a title bar's height higher,
    // which it allows for), all alike.
    void choosers_open_centred_over_set_up()
    {
        Wire_Program();
        G_Stand_Ins.printer_names = [] { return QStringList(); };
        SetUp &f = open();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QStringList placed;
        QList<QPoint> offsets;
        for (const char *item :
             {"Set Default Printer Properties", "Select the Button Type",
              "Select the Report Background", "Select the Alternate Report Back Color",
              "Select the Form Title Style"}) {
            QAction *action = nullptr;
            for (QAction *a : f.findChildren<QAction *>())
                if (a->text() == QLatin1String(item))
                    action = a;
            QVERIFY2(action && action->isEnabled(), item);
            QRect shown;
            Modal_Driver driver;
            driver.Next<QDialog>([&shown](QDialog &d) {
                shown = d.frameGeometry();
                d.reject();
            });
            action->trigger();
            QCOMPARE(driver.Acted(), 1);
            const QPoint off = shown.center() - f.frameGeometry().center();
            placed << QStringLiteral("%1 at %2,%3").arg(item).arg(shown.x()).arg(shown.y());
            QVERIFY2(off.x() <= 0 && off.x() >= -10 && off.y() <= 0 && off.y() >= -40,
                     qPrintable(placed.last()));
            offsets << off;
        }
        // Alike but for the pixel a centre rounds to.
        for (const QPoint &off : std::as_const(offsets))
            QVERIFY2((off - offsets.first()).manhattanLength() <= 2,
                     qPrintable(placed.join(QStringLiteral("; "))));
    }

    void rendering()
    {
        SetUp &f = open();
        f.resize(f.screen()->size());
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.Set_Me();
        f.Text8->setText("/dev/sr0");
        f.Text4->setText("/usr/bin/draw");
        f.Text9->setText("/usr/bin/dvd");
        const QImage shot = f.grab().toImage();
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/set_up.png"));
        QVERIFY(Title_Shown(&f, f.ZelLabel1[0]->y()));
        // Captions on one line, the chosen alignment marked.
        QVERIFY(f.ZelLabel1[8]->width() > f.ZelLabel1[8]->height() * 5);
        QVERIFY(f.ZELToggle2->Down_Shown() && !f.ZELToggle1->Down_Shown());
        for (QLineEdit *box : f.Boxes()) {
            const QRect r = Rect_In(&f, box);
            QVERIFY(Unlike_Ink(shot, r, QColor(0xF8, 0xFF, 0xFF)).count > 10); // the text
        }
        const QRect quit = Rect_In(&f, f.MBX1[2]);
        QVERIFY(Unlike_Ink(shot, quit, shot.pixelColor(quit.topLeft() - QPoint(4, 4))).count > 100);
    }
};

TAVRO_TEST_MAIN(Tst_Set_Up)
#include "tst_set_up.moc"
