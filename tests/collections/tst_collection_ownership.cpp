// One collection in memory at a time: the real forms, opened through the
// program's wiring and the main menu's buttons, over a few stamps and coins.
// Whatever window the user goes through (a second collection, window
// switches, the slide show, set-up's data folder and recovery, the main menu
// closed), each file ends holding its own records plus only the edits made
// on its own form, byte for byte, and a file whose form was never opened is
// never written.

#include "child_process.h"
#include "modal_driver.h"
#include "test_env.h"
#include "test_files.h"

#include "collections/collection_form_base.h"
#include "collections/collection_opener.h"
#include "contacts/cal.h"
#include "controls/zel_button.h"
#include "dressing/messages.h"
#include "platform/rich_text_box.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "printtools/g_grid.h"
#include "reports/preview.h"
#include "setup/set_up.h"
#include "shell/backup.h"
#include "shell/start.h"
#include "slideshow/form2.h"
#include "store/cal_data.h"
#include "store/item_rec.h"
#include "store/state/cal_state.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/slide_state.h"
#include "store/state/store_state.h"
#include "wiring.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

Item_Rec stamp(const QString &country, const QString &value, const QString &cat_no)
{
    Item_Rec r;
    r.Live() = -1;
    r.Fields[7] = country;
    r.Fields[10] = value;
    r.Fields[4] = cat_no;
    r.Fields[11] = QStringLiteral("01-Jan-1913");
    return r;
}

Item_Rec coin(const QString &cat_no, const QString &country)
{
    Item_Rec r;
    r.Live() = -1;
    r.Fields[4] = cat_no;
    r.Fields[3] = QStringLiteral("KM");
    r.Fields[7] = country;
    r.Fields[10] = QStringLiteral("1 Franc");
    return r;
}

// In the order the forms sort them, so that a form that changed nothing
// writes its file back as it was.
const QList<Item_Rec> k_stamps = {stamp("Austria", "1 Krone", "A1"), stamp("Belgium", "2 F", "B2"),
                                  stamp("Chile", "5 P", "C3")};
const QList<Item_Rec> k_coins = {coin("C-1", "France"), coin("C-2", "Italy"), coin("C-3", "Spain")};
// Three more collections the user may open over the stamp form; no row types
// anything on their forms, so their files end as they were.
struct Other_Kind {
    const char *code;
    Menu_Button button;
    const char *file;
    int title_slot;
    const char *title;
};
const Other_Kind k_others[] = {
    {"A", Menu_Button::Antiques, "Antik.zel", 10, "Brass Lamp"},
    {"P", Menu_Button::Photos, "Photos.zel", 7, "Harbour at Dawn"},
    {"B", Menu_Button::Books, "Books.zel", 7, "Emma"},
};
Item_Rec other_record(const Other_Kind &k)
{
    Item_Rec r;
    r.Live() = -1;
    r.Fields[size_t(k.title_slot)] = QLatin1String(k.title);
    // The book form stores the kind of cover as one letter, paperback when
    // none is chosen.
    if (k.button == Menu_Button::Books)
        r.Fields[18] = QStringLiteral("P");
    return r;
}
const QString k_stamp_edit = QStringLiteral("typed on the stamp form");
const QString k_coin_edit = QStringLiteral("typed on the coin form");

QByteArray bytes_of(QList<Item_Rec> records, const QString &reference = {})
{
    if (!reference.isEmpty())
        records[0].Fields[0] = reference;
    QByteArray bytes;
    for (const Item_Rec &r : records)
        bytes += Item_To_Bytes(r);
    return bytes;
}

// What each path should leave in the two files.
enum class Edited { None, Stamps, Both };

void flush_deletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class Tst_Collection_Ownership : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Start> menu_;

    QString data(const QString &name) const { return G_Data_Dir + name; }

    void click(Menu_Button button) { QTest::mouseClick(menu_->MBX1(int(button)), Qt::LeftButton); }

    Collection_Form_Base *open_form() const { return Open_Collection_Form(); }

    // Types into the reference box of the form on show, as the user does.
    void type_reference(Collection_Form_Base *form, const QString &text)
    {
        auto *box = qobject_cast<QLineEdit *>(form->Text1(0));
        QVERIFY(box);
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    void activate(QWidget *w)
    {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    // The stamp form from the menu's button, with one edit typed on record 0.
    Collection_Form_Base *stamps_with_an_edit()
    {
        click(Menu_Button::Stamps);
        Collection_Form_Base *form = open_form();
        if (!form || QLatin1String(form->Kind().code) != QLatin1String("S"))
            return nullptr;
        activate(form);
        type_reference(form, k_stamp_edit);
        return form;
    }

    void quit(Collection_Form_Base *form)
    {
        QPointer<Collection_Form_Base> f = form;
        QTest::mouseClick(form->DMBX1(Collection_Form::Btn_Quit), Qt::LeftButton);
        flush_deletes();
        QVERIFY(!f);
    }

    SetUp *open_set_up()
    {
        click(Menu_Button::Set_Up);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<SetUp *>(w); s && s->isVisible())
                return s;
        return nullptr;
    }

    // The paths, each leaving the forms closed.
    void second_form_refused()
    {
        Collection_Form_Base *stamps = stamps_with_an_edit();
        QVERIFY(stamps);
        Msg_Script::Queue({"3"});
        click(Menu_Button::Coins);
        QCOMPARE(
            Asked_Texts(),
            QStringList{"The Stamp Vantrel is open.\r\nClose it to open another collection ?"});
        // No second form, and the stamps still in the array under the form.
        QCOMPARE(open_form(), stamps);
        QCOMPARE(G_Records.size(), 3);
        QCOMPARE(G_Records[1].Fields[7], QString("Belgium"));
        quit(stamps);
    }

    void second_form_after_the_first_quits()
    {
        Collection_Form_Base *stamps = stamps_with_an_edit();
        QVERIFY(stamps);
        QPointer<Collection_Form_Base> first = stamps;
        Msg_Script::Queue({"1"});
        click(Menu_Button::Coins);
        flush_deletes();
        QVERIFY(!first);
        Collection_Form_Base *coins = open_form();
        QVERIFY(coins);
        QCOMPARE(QLatin1String(coins->Kind().code), QLatin1String("C"));
        QCOMPARE(G_Records[0].Fields[7], QString("France"));
        activate(coins);
        type_reference(coins, k_coin_edit);
        quit(coins);
    }

    void first_form_again_over_the_second()
    {
        click(Menu_Button::Coins);
        Collection_Form_Base *coins = open_form();
        QVERIFY(coins);
        activate(coins);
        type_reference(coins, k_coin_edit);
        Msg_Script::Queue({"1"});
        click(Menu_Button::Stamps);
        flush_deletes();
        Collection_Form_Base *stamps = open_form();
        QVERIFY(stamps && QLatin1String(stamps->Kind().code) == QLatin1String("S"));
        activate(stamps);
        type_reference(stamps, k_stamp_edit);
        quit(stamps);
    }

    void window_switches()
    {
        Collection_Form_Base *stamps = stamps_with_an_edit();
        QVERIFY(stamps);
        for (int i = 0; i < 3; ++i) {
            activate(menu_.get());
            Msg_Script::Queue({"3"});
            click(Menu_Button::Coins);
            activate(stamps);
        }
        QCOMPARE(G_Records[0].Fields[0], k_stamp_edit);
        QCOMPARE(G_Kind, QString("S"));
        quit(stamps);
    }

    // Another collection asked for over the stamp form: Yes takes the stamp
    // form through its Quit first, and the other form opens on its own
    // records; the stamps asked for again over it and refused are not loaded
    // over them.
    void other_kind_over_the_stamp_form(const Other_Kind &k)
    {
        Collection_Form_Base *stamps = stamps_with_an_edit();
        QVERIFY(stamps);
        QPointer<Collection_Form_Base> first = stamps;
        Msg_Script::Queue({"1"});
        click(k.button);
        flush_deletes();
        QVERIFY(!first);
        Collection_Form_Base *other = open_form();
        QVERIFY(other);
        QCOMPARE(QLatin1String(other->Kind().code), QLatin1String(k.code));
        activate(other);
        Msg_Script::Queue({"3"});
        click(Menu_Button::Stamps);
        QCOMPARE(open_form(), other);
        activate(other);
        QCOMPARE(G_Rec_Last, 0);
        QCOMPARE(G_Records[0].Fields[size_t(k.title_slot)], QLatin1String(k.title));
        quit(other);
    }

    // The data folder typed into set-up's box, then Quit: the stamp form goes
    // through its Quit into its own folder first.
    void set_up_takes_a_typed_folder()
    {
        QDir().mkpath(other_folder());
        Write_Records(other_folder() + "Stamps.zel", {stamp("Denmark", "9 K", "D9")});
        Collection_Form_Base *stamps = stamps_with_an_edit();
        QVERIFY(stamps);
        QPointer<Collection_Form_Base> form = stamps;
        SetUp *set_up = open_set_up();
        QVERIFY(set_up);
        activate(set_up);
        const QString old_folder = G_Data_Dir;
        set_up->text5->setFocus(Qt::MouseFocusReason);
        set_up->text5->selectAll();
        QTest::keyClicks(set_up->text5, other_folder());
        set_up->MBX1_MouseUp(2);
        flush_deletes();
        QVERIFY(!form);
        QCOMPARE(G_Data_Dir, other_folder());
        QCOMPARE(Read_File(other_folder() + "Stamps.zel"),
                 bytes_of({stamp("Denmark", "9 K", "D9")}));
        // The first folder again for the checks of the row; nothing is open.
        G_Data_Dir = old_folder;
    }

    // The slide show from the main menu works on its own copy: the stamps
    // stay under the stamp form, whichever collection the show chose.
    void slide_show_from_the_menu(bool with_coins)
    {
        Collection_Form_Base *stamps = stamps_with_an_edit();
        QVERIFY(stamps);
        activate(menu_.get()); // the stamp form stores its screen
        Msg_Script::Queue({"4"});
        click(Menu_Button::Slide_Show);
        QPointer<Form2> show = Open_Slide_Show();
        QVERIFY(show);
        if (with_coins) {
            show->Item("MNU_CollC")->trigger();
            QCOMPARE(show->Rec_Last(), 2);
            QCOMPARE(show->Records()[0].Fields[7], QString("France"));
        }
        show->MBX1_MouseUp();
        flush_deletes();
        QVERIFY(!show);
        QCOMPARE(G_Records.size(), 3);
        activate(stamps);
        Msg_Script::Queue({"4"});
        QTest::mouseClick(stamps->DMBX1(Collection_Form::Btn_Save_All), Qt::LeftButton);
        QCOMPARE(Asked_Texts().last(), QString("All Records Saved"));
        quit(stamps);
    }
    void slide_show_quit() { slide_show_from_the_menu(false); }
    void slide_show_with_the_coins() { slide_show_from_the_menu(true); }

    // A folder that already holds stamps of its own.
    QString other_folder() const { return dir_->path() + "/other/"; }

    void set_up_changes_the_folder()
    {
        QDir().mkpath(other_folder());
        Write_Records(other_folder() + "Stamps.zel", {stamp("Denmark", "9 K", "D9")});
        Collection_Form_Base *stamps = stamps_with_an_edit();
        QVERIFY(stamps);
        QPointer<Collection_Form_Base> form = stamps;
        SetUp *set_up = open_set_up();
        QVERIFY(set_up);
        const QString old_folder = G_Data_Dir;
        G_Handovers.folder_picker = [this](QWidget *) { G_Answer = other_folder(); };
        set_up->MBX1_MouseUp(5);
        flush_deletes();
        // The stamp form went through its Quit into the folder its records
        // came from; the new folder's file was not touched.
        QVERIFY(!form);
        QCOMPARE(G_Data_Dir, other_folder());
        QCOMPARE(Read_File(other_folder() + "Stamps.zel"),
                 bytes_of({stamp("Denmark", "9 K", "D9")}));
        // Back to the first folder for the checks of the row.
        G_Handovers.folder_picker = [old_folder](QWidget *) { G_Answer = old_folder; };
        set_up->MBX1_MouseUp(5);
        QCOMPARE(G_Data_Dir, old_folder);
        set_up->Escape();
        flush_deletes();
    }

    void set_up_recovers_a_backup()
    {
        const Backup_Result backup = Backup_Data(nullptr);
        QVERIFY(backup.ran);
        QCOMPARE(backup.errors, 0);
        Collection_Form_Base *stamps = stamps_with_an_edit();
        QVERIFY(stamps);
        QPointer<Collection_Form_Base> form = stamps;
        SetUp *set_up = open_set_up();
        QVERIFY(set_up);
        Msg_Script::Reset();
        Msg_Script::Queue({"1", "4", "4"});
        set_up->mnu_recover_Click();
        flush_deletes();
        // Saved before the recovery, then the recovered file is the backup's;
        // no form is left to write its records over it.
        QVERIFY(!form);
        QVERIFY(Asked_Texts().first().startsWith("Recover the backup made"));
        set_up->Escape();
        flush_deletes();
    }

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        const QString root = dir_->path() + "/";
        G_Data_Dir = root + "data/";
        // The contacts book, which set-up's Quit dresses (and so loads), keeps
        // its file in a folder of its own.
        G_Adr_Dir = root + "adr/";
        G_Pic_Dir = root + "pics/";
        G_People_Dir = root + "people/";
        G_Back_Dir = root + "back/";
        for (const QString &folder : {G_Data_Dir + "Sound", G_Adr_Dir, G_People_Dir, G_Back_Dir})
            QDir().mkpath(folder);
        for (const char *kind : {"A", "E", "M", "R", "MY", "B", "C", "N", "S", "V", "P", "K"})
            QDir().mkpath(G_Pic_Dir + kind);
        // The folders as the settings name them: set-up reads them when it opens.
        settings::setValue("init", "dbase", G_Data_Dir);
        settings::setValue("init", "adr", G_Adr_Dir);
        settings::setValue("init", "picdir", G_Pic_Dir);
        settings::setValue("init", "peoplepics", G_People_Dir);
        settings::setValue("init", "back", G_Back_Dir);
        settings::setValue("init", "inter", "0");
        Write_Records(data("Stamps.zel"), k_stamps);
        Write_Records(data("Coins.zel"), k_coins);
        for (const Other_Kind &k : k_others)
            Write_Records(data(QLatin1String(k.file)), {other_record(k)});
        Wire_Program();
        menu_ = std::make_unique<Start>();
        menu_->show();
        QVERIFY(QTest::qWaitForWindowExposed(menu_.get()));
    }

    void cleanup()
    {
        if (Collection_Form_Base *form = open_form()) {
            Msg_Script::Queue({"1", "1", "4"});
            form->close();
        }
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != menu_.get() && w->isVisible() && !w->parentWidget()) {
                Msg_Script::Queue({"1", "4"});
                w->close();
            }
        flush_deletes();
        menu_.reset();
        Msg_Script::Reset();
        QLocale::setDefault(QLocale::c());
    }

    void every_path_keeps_each_collection_to_its_own_file_data()
    {
        QTest::addColumn<int>("path");
        QTest::addColumn<int>("edited");
        const struct {
            const char *name;
            Edited edited;
        } rows[] = {
            {"coin form asked for over the stamp form, No", Edited::Stamps},
            {"coin form after the stamp form's Quit", Edited::Both},
            {"stamp form asked for over the coin form, Yes", Edited::Both},
            {"window switches between the menu and the stamp form", Edited::Stamps},
            {"slide show from the menu, quit", Edited::Stamps},
            {"slide show from the menu with the coins chosen", Edited::Stamps},
            {"set-up's data folder changed", Edited::Stamps},
            {"set-up's recovery of a backup", Edited::None},
            {"antiques asked for over the stamp form, Yes, stamps refused over them",
             Edited::Stamps},
            {"photos asked for over the stamp form, Yes, stamps refused over them", Edited::Stamps},
            {"books asked for over the stamp form, Yes, stamps refused over them", Edited::Stamps},
            {"set-up's data folder typed, then Quit", Edited::Stamps},
        };
        int i = 0;
        for (const auto &row : rows)
            QTest::newRow(row.name) << i++ << int(row.edited);
    }
    void every_path_keeps_each_collection_to_its_own_file()
    {
        QFETCH(int, path);
        QFETCH(int, edited);
        const QStringList files_before = QDir(G_Data_Dir).entryList(QDir::Files);
        switch (path) {
        case 0:
            second_form_refused();
            break;
        case 1:
            second_form_after_the_first_quits();
            break;
        case 2:
            first_form_again_over_the_second();
            break;
        case 3:
            window_switches();
            break;
        case 4:
            slide_show_quit();
            break;
        case 5:
            slide_show_with_the_coins();
            break;
        case 6:
            set_up_changes_the_folder();
            break;
        case 7:
            set_up_recovers_a_backup();
            break;
        case 8:
        case 9:
        case 10:
            other_kind_over_the_stamp_form(k_others[path - 8]);
            break;
        case 11:
            set_up_takes_a_typed_folder();
            break;
        }
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!open_form());
        const Edited e = Edited(edited);
        QCOMPARE(Read_File(data("Stamps.zel")),
                 bytes_of(k_stamps, e == Edited::None ? QString() : k_stamp_edit));
        QCOMPARE(Read_File(data("Coins.zel")),
                 bytes_of(k_coins, e == Edited::Both ? k_coin_edit : QString()));
        for (const Other_Kind &k : k_others)
            QCOMPARE(Read_File(data(QLatin1String(k.file))), bytes_of({other_record(k)}));
        // No other collection's file, nor any other file, was written.
        QCOMPARE(QDir(G_Data_Dir).entryList(QDir::Files), files_before);
    }

    // Closing the main menu through the window manager, answered "No" (end
    // the program): every open form goes through its own Quit before the
    // program ends. The end is real, so it happens in a child process.
    void closing_the_main_menu_quits_every_form()
    {
        click(Menu_Button::Appointments);
        Cal *cal = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *c = qobject_cast<Cal *>(w))
                cal = c;
        QVERIFY(cal);
        cal->Tab_Click(0);
        cal->Text1->setPlainText("a note typed in the calendar");
        Collection_Form_Base *stamps = stamps_with_an_edit();
        QVERIFY(stamps);
        activate(menu_.get());

        const Child_Answer end = Run_In_Child([this] {
            Msg_Script::Queue({"3"});
            menu_->close();
            return QStringLiteral("the program did not end");
        });
        QVERIFY2(end.ran, qPrintable(end.text));
        QCOMPARE(end.text, QString());
        QVERIFY(WIFEXITED(end.status));
        QCOMPARE(WEXITSTATUS(end.status), 0);
        QCOMPARE(Read_File(data("Stamps.zel")), bytes_of(k_stamps, k_stamp_edit));
        QCOMPARE(Read_File(data("Coins.zel")), bytes_of(k_coins));
        QVERIFY(Read_File(Notes_File_Path()).contains("a note typed in the calendar"));
    }

    // The form the way out of the main menu could not save keeps the program
    // running; the other forms have gone through their Quit.
    void closing_the_main_menu_stops_at_a_form_kept_open()
    {
        Collection_Form_Base *stamps = stamps_with_an_edit();
        QVERIFY(stamps);
        activate(menu_.get());
        // The stamp file cannot be replaced: its folder refuses new files.
        Read_Only_Folder lock(G_Data_Dir);
        if (!lock.ok())
            QSKIP("the folder cannot be made read-only here");
        Msg_Script::Queue({"3", "3"});
        menu_->close();
        QCOMPARE(Asked_Texts().size(), 2);
        QVERIFY(Asked_Texts()[1].endsWith("The changes could not be saved. Close without saving "
                                          "them?"));
        QCOMPARE(open_form(), stamps);
        QCOMPARE(G_Records[0].Fields[0], k_stamp_edit);
        QCOMPARE(Read_File(data("Stamps.zel")), bytes_of(k_stamps));
    }

    // The reports, the gallery and the global text search of the stamp form
    // run over the stamps, whatever kind code the window the user comes back
    // from left behind (the calendar "APP", the slide show the kind it chose,
    // the main menu the kind of the button pressed).
    void reports_run_over_the_forms_own_collection_data()
    {
        QTest::addColumn<int>("other");
        QTest::newRow("back from the calendar") << 0;
        QTest::newRow("back from the slide show, the coins chosen") << 1;
        QTest::newRow("back from the coin button, refused") << 2;
    }
    void reports_run_over_the_forms_own_collection()
    {
        QFETCH(int, other);
        Collection_Form_Base *stamps = stamps_with_an_edit();
        QVERIFY(stamps);
        activate(menu_.get());
        QString left;
        if (other == 0) {
            click(Menu_Button::Appointments);
            left = G_Kind;
        } else if (other == 1) {
            Msg_Script::Queue({"4"});
            click(Menu_Button::Slide_Show);
            QPointer<Form2> show = Open_Slide_Show();
            QVERIFY(show);
            show->Item("MNU_CollC")->trigger();
            left = G_Kind;
            show->MBX1_MouseUp();
            flush_deletes();
        } else {
            Msg_Script::Queue({"3"});
            click(Menu_Button::Coins);
            left = "C";
        }
        QVERIFY2(left != "S", qPrintable(left));
        activate(stamps);

        Modal_Driver driver;
        QStringList seen;
        driver.Next<G_Grid>([&seen](G_Grid &g) {
            seen << G_Kind + " search: " + g.Found_Table()(0, 1) + " " + g.Found_Table()(0, 3);
            const int y = Twips_To_Pixels(g.Header_Height() + 0.5 * g.Line_Height());
            QTest::mouseClick(g.Picture1(), Qt::LeftButton, {}, QPoint(50, y));
        });
        driver.Next<Preview>([&seen](Preview &p) {
            seen << G_Kind + " " + G_Report_Kind + " of " + QString::number(G_Rec_Last + 1);
            QTest::keyClick(&p, Qt::Key_Q, Qt::ControlModifier);
        });
        Msg_Script::Reset();
        Msg_Script::Queue({"Belgium"});
        stamps->Menu_Item("mnu_GlobalSearch")->trigger();
        // The hit is the stamp from Belgium, and the form shows it.
        QCOMPARE(G_Cur_Rec, 1);
        QCOMPARE(G_Records[1].Fields[7], QString("Belgium"));
        stamps->Menu_Item("mnu_Gallery")->trigger();
        QCOMPARE(driver.Acted(), 2);
        QCOMPARE(seen, (QStringList{"S search: 1 Country", "S Gallery of 3"}));
        QCOMPARE(G_Kind, QString("S"));
        quit(stamps);
        QCOMPARE(Read_File(data("Stamps.zel")), bytes_of(k_stamps, k_stamp_edit));
        QCOMPARE(Read_File(data("Coins.zel")), bytes_of(k_coins));
    }

    // The slide show opened over the stamp form holds it still; the main
    // menu's buttons bring the two forward and ask nothing.
    void a_collection_under_its_own_slide_show_comes_forward()
    {
        Collection_Form_Base *stamps = stamps_with_an_edit();
        QVERIFY(stamps);
        QAction *item = stamps->Menu_Item("mnu_Slideshow");
        QVERIFY(item && item->isEnabled());
        item->trigger();
        QPointer<Form2> show = Open_Slide_Show();
        QVERIFY(show);
        QVERIFY(!stamps->isEnabled());
        Msg_Script::Reset();
        Msg_Script::Queue({"1"});
        click(Menu_Button::Coins);
        QVERIFY(Asked_Texts().isEmpty());
        QCOMPARE(open_form(), stamps);
        // Closed by the window manager, it closes the show over it first.
        QPointer<Collection_Form_Base> form = stamps;
        QVERIFY(stamps->close());
        QVERIFY(!show || show->Quitting());
        flush_deletes();
        QVERIFY(!form);
        QCOMPARE(Read_File(data("Stamps.zel")), bytes_of(k_stamps, k_stamp_edit));
        QCOMPARE(Read_File(data("Coins.zel")), bytes_of(k_coins));
    }
};

TAVRO_TEST_MAIN(Tst_Collection_Ownership)
#include "tst_collection_ownership.moc"
