#include "outside_service.h"
#include "test_env.h"

#include "sound_server.h"

#include "collections/collection_opener.h"
#include "collections/stamp.h"
#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "dressing/messages.h"
#include "dressing/picture_stores.h"
#include "platform/settings.h"
#include "platform/sound_player.h"
#include "platform/wave_file.h"
#include "shell/mcidat.h"
#include "slideshow/form1b.h"
#include "slideshow/form2.h"
#include "store/item_rec.h"
#include "store/slide_tables.h"
#include "store/state/details_state.h"
#include "store/state/handovers.h"
#include "store/state/reset_globals.h"
#include "store/state/setup_state.h"
#include "store/state/shell_state.h"
#include "store/state/slide_state.h"
#include "store/state/store_state.h"
#include "wiring.h"

#include <QAudioDevice>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaDevices>
#include <QMenu>
#include <QPainter>
#include <QSlider>

#include <sys/stat.h>

namespace {

const QColor k_blue(30, 90, 200);
const QColor k_green(40, 160, 60);
const QString k_init = QStringLiteral("init");

Item_Rec stamp(const char *country, const char *cat1, const char *cat2, const char *pic)
{
    Item_Rec r;
    r.Fields[7] = QLatin1String(country);
    r.Fields[10] = QStringLiteral("1924");
    r.Fields[3] = QLatin1String(cat1);
    r.Fields[4] = QLatin1String(cat2);
    r.Fields[8] = QLatin1String(pic);
    r.Live() = -1;
    return r;
}

void write_picture(const QString &path, int w, int h, const QColor &colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    QVERIFY(img.save(path));
}

bool near(QRgb a, const QColor &b)
{
    return qAbs(qRed(a) - b.red()) < 12 && qAbs(qGreen(a) - b.green()) < 12 &&
           qAbs(qBlue(a) - b.blue()) < 12;
}

void flush_deletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class Tst_Slide_Show : public QObject {
    Q_OBJECT

    std::unique_ptr<Sound_Server> server_;
    std::unique_ptr<QTemporaryDir> dir_;
    QPointer<Form2> show_;
    QPointer<Stamp> stamp_form_;

    // Three stamps: a landscape, an upright, and one whose picture is gone.
    void three_records()
    {
        G_Records = {stamp("Austria", "Mi 12", "1 Mark", "land.png"),
                     stamp("Belgium", "Yv 3", "2 Fr", "up.png"),
                     stamp("Chile", "Sa 7", "5 L", "gone.png")};
        G_Rec_Last = 2;
    }
    Form2 *open_direct(QWidget *owner = nullptr)
    {
        G_Kind = QStringLiteral("S");
        G_Show_Direct = true;
        Show_Slide_Show(owner);
        show_ = Open_Slide_Show();
        return show_;
    }
    QString asked(int i) const { return Msg_Script::Asked_List().value(i).text; }

private Q_SLOTS:
    void initTestCase()
    {
        server_ = std::make_unique<Sound_Server>();
        if (!server_->ok())
            qInfo("The recording test will skip: %s", qPrintable(server_->reason()));
    }

    void init()
    {
        Reset_Globals();
        Reset_Picture_Stores();
        Msg_Script::Reset();
        dir_ = std::make_unique<QTemporaryDir>();
        G_Data_Dir = dir_->path() + "/data/";
        G_Pic_Dir = dir_->path() + "/pics/";
        QDir().mkpath(G_Data_Dir + "Sound");
        QDir().mkpath(G_Pic_Dir + "S");
        write_picture(G_Pic_Dir + "S/land.png", 800, 600, k_blue);
        write_picture(G_Pic_Dir + "S/up.png", 600, 800, k_green);
        for (const QString &key : settings::keys(k_init))
            settings::remove(k_init, key);
        settings::setValue(k_init, "inter", "0");
    }

    void cleanup()
    {
        if (show_ && !show_->Quitting())
            show_->MBX1_MouseUp();
        flush_deletes();
        delete show_;
        if (stamp_form_) {
            Msg_Script::Queue({"4", "4", "4"});
            stamp_form_->close();
            delete stamp_form_;
        }
        Msg_Script::Reset();
    }

    void opened_from_the_main_menu()
    {
        Wire_Program();
        G_Kind = QStringLiteral("MAIN");
        G_Return_Kind = QStringLiteral("MAIN");
        three_records();
        QVERIFY(Save_Records(G_Data_Dir + "Stamps.zel", 2));
        G_Records.clear();
        G_Rec_Last = -1;
        Msg_Script::Queue({"4"});
        G_Handovers.menu[size_t(Menu_Button::Slide_Show)](nullptr);
        show_ = Open_Slide_Show();
        QVERIFY(show_);
        QCOMPARE(asked(0), QString("Please Select the Vantrel\r\nFrom the Menu"));
        QVERIFY(show_->MNU_Coll->menuAction()->isEnabled());
        QVERIFY(!show_->Item("Mnu_one_only")->isEnabled());
        QVERIFY(!show_->Item("mnu_Stop")->isEnabled());
        QVERIFY(!show_->SliderA->isVisible());
        QVERIFY(!show_->Slide->isVisible());
        QVERIFY(show_->Shown().isEmpty());
        // The menu's twelve collections, in order.
        QStringList captions;
        for (QAction *a : show_->MNU_Coll->actions())
            captions << a->text();
        QCOMPARE(captions.size(), 12);
        QCOMPARE(captions.first(), QString("The Antiques Vantrel"));
        QCOMPARE(captions.at(10), QString("The Stamp Vantrel"));

        show_->Item("MNU_CollS")->trigger();
        QCOMPARE(G_Kind, QString("S"));
        // The show reads the collection into a copy of its own: the records
        // array of a collection form open meanwhile is not touched.
        QCOMPARE(show_->Rec_Last(), 2);
        QCOMPARE(G_Rec_Last, -1);
        QVERIFY(G_Records.isEmpty());
        QCOMPARE(show_->Slide_Last(), 2);
        QVERIFY(show_->Item("Mnu_one_only")->isEnabled());
        QCOMPARE(show_->Shown(), (QList<QPair<int, int>>{{0, 8}}));
        QCOMPARE(show_->UC->Caption(), QString("Country Austria 1924      Mi 12  1 Mark"));
        QCOMPARE(G_File_Path, QString("Mi 12  1 Mark.wav"));
        QVERIFY(show_->Slide->isVisible());
        QCOMPARE(show_->Slide->Alpha(), 255);
        QVERIFY(!show_->Running());

        show_->MBX1_MouseUp();
        flush_deletes();
        QVERIFY(!show_);
        QVERIFY(G_Records.isEmpty());
    }

    // Opened from the stamp form: the first record at once, the collection
    // fixed, the form held still until Quit brings it back with its records.
    void opened_from_the_stamp_form()
    {
        Wire_Program();
        three_records();
        QVERIFY(Save_Records(G_Data_Dir + "Stamps.zel", 2));
        G_Kind = QStringLiteral("S");
        stamp_form_ = static_cast<Stamp *>(Show_Collection_Form(QStringLiteral("S")));
        QVERIFY(stamp_form_);
        QCOMPARE(G_Rec_Last, 2);
        QAction *item = stamp_form_->Menu_Item("mnu_Slideshow");
        QVERIFY(item->isEnabled());
        item->trigger();
        show_ = Open_Slide_Show();
        QVERIFY(show_);
        QVERIFY(G_Show_Direct);
        QVERIFY(!stamp_form_->isEnabled());
        QVERIFY(!show_->MNU_Coll->menuAction()->isEnabled());
        QVERIFY(show_->SliderA->isVisible());
        QVERIFY(show_->ZelLabel2->isVisible());
        QCOMPARE(show_->ZelLabel3->Caption(), QString("0"));
        QVERIFY(show_->Item("Mnu_one_only")->isEnabled());
        QCOMPARE(show_->Shown(), (QList<QPair<int, int>>{{0, 8}}));
        QVERIFY(!show_->Running());
        QVERIFY(show_->Item("mnu_Start")->isEnabled());
        // The landscape picture at the "Small" width the missing "sz" gives.
        QCOMPARE(G_Slide_Size, 7000);
        QVERIFY(show_->Item("mnuHalf")->isChecked());
        QCOMPARE(show_->Slide->Size_Twips(), QSize(7000, 5250));

        // Ctrl+arrows wrap both ways.
        auto key = [&](Qt::Key k) { QTest::keyClick(show_, k, Qt::ControlModifier); };
        key(Qt::Key_Left);
        QCOMPARE(show_->Slide_Rec(), 2);
        QVERIFY(show_->Slide->Stock()); // its picture is gone
        QCOMPARE(show_->Slide->Size_Twips(), QSize(5000, 5000));
        key(Qt::Key_Right);
        QCOMPARE(show_->Slide_Rec(), 0);
        key(Qt::Key_Up);
        QCOMPARE(show_->Slide_Rec(), 2);
        key(Qt::Key_Down);
        QCOMPARE(show_->Slide_Rec(), 0);
        key(Qt::Key_Right);
        QCOMPARE(show_->Slide_Rec(), 1);
        QCOMPARE(show_->Slide->Size_Twips(), QSize(5250, 7000));

        // The picture buttons, clicked: previous from the first goes to the
        // last, next from the last to the first.
        auto click = [&](int b) { QTest::mouseClick(show_->Images[size_t(b)], Qt::LeftButton); };
        click(0);
        QCOMPARE(show_->Slide_Rec(), 0);
        click(1);
        QCOMPARE(show_->Slide_Rec(), 2);
        click(3);
        QCOMPARE(show_->Slide_Rec(), 0);
        click(4);
        QCOMPARE(show_->Slide_Rec(), 2);
        // The hover border marks the button under the pointer.
        show_->Image_MouseMove(3);
        QCOMPARE(show_->Images[3]->frameShape(), QFrame::Box);
        QCOMPARE(show_->Images[0]->frameShape(), QFrame::NoFrame);
        show_->Status_MouseMove();
        QCOMPARE(show_->Images[3]->frameShape(), QFrame::NoFrame);

        // The record-number question.
        Msg_Script::Reset();
        Msg_Script::Queue({"2"});
        click(2);
        QCOMPARE(asked(0), QString("Please enter the required Image No\r\n(Range : 1 to 3 )\r\n"
                                   "Current Record : 3"));
        QCOMPARE(show_->Slide_Rec(), 1);
        show_->Clear_Shown();
        Msg_Script::Queue({"abc"});
        click(2);
        QVERIFY(show_->Shown().isEmpty()); // nothing happens

        // "Full" while stopped: stored, checked alone, shown again.
        show_->Size_Click(0);
        QCOMPARE(settings::value(k_init, "sz"), QString("19000"));
        QVERIFY(show_->Item("mnu2")->isChecked());
        QVERIFY(!show_->Item("mnuHalf")->isChecked());
        QCOMPARE(show_->Slide->Size_Twips(), QSize(9906, 13208));

        // Esc while stopped shows the record once more; the collection stays fixed.
        show_->Clear_Shown();
        QTest::keyClick(show_, Qt::Key_Escape);
        QCOMPARE(show_->Shown(), (QList<QPair<int, int>>{{1, 8}}));
        QVERIFY(!show_->MNU_Coll->menuAction()->isEnabled());

        show_->MBX1_MouseUp();
        flush_deletes();
        QVERIFY(!show_);
        QVERIFY(!G_Show_Direct);
        QVERIFY(stamp_form_->isEnabled());
        QVERIFY(stamp_form_->isVisible());
        QCOMPARE(G_Records.size(), 3);
        QCOMPARE(G_Records[1].Fields[7], QString("Belgium"));
    }

    // Start runs the show; an Esc waiting in the queue is met in the first
    // wait: the record is shown again from its first picture and the show
    // halts with Quit enabled.
    void escape_during_a_running_show()
    {
        three_records();
        QVERIFY(open_direct());
        show_->Clear_Shown();
        QCoreApplication::postEvent(
            show_, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        show_->mnu_Start_Click();
        QCOMPARE(show_->Shown(), (QList<QPair<int, int>>{{0, 8}, {0, 8}}));
        QVERIFY(!show_->Running());
        QVERIFY(!show_->MBX1->Disabled());
        QVERIFY(show_->Item("mnu_Start")->isEnabled());
        QVERIFY(!show_->Item("mnu_Stop")->isEnabled());
        QVERIFY(show_->mnu_C->menuAction()->isEnabled());
        QVERIFY(show_->Images[0]->isVisible());
        QVERIFY(!show_->SliderA->isVisible());
    }

    // A running show steps on, wrapping after the last record; Quit in the
    // middle of a wait ends it and the form goes only once the wait is off
    // the stack.
    void running_show_wraps_and_quits_inside_a_wait()
    {
        three_records();
        G_Records[0].Fields[8].clear(); // skipped without fade or wait
        QVERIFY(open_direct());
        show_->Set_Slide_Rec(1);
        show_->Clear_Shown();
        int waits = 0;
        // Each wait runs the queue once: the fourth picture quits.
        std::function<void()> post = [&] {
            QMetaObject::invokeMethod(
                show_,
                [&] {
                    if (++waits == 3)
                        show_->MBX1_MouseUp();
                    else
                        post();
                },
                Qt::QueuedConnection);
        };
        post();
        QPointer<Form2> form = show_;
        show_->mnu_Start_Click();
        QVERIFY(form); // still there: deleted later
        QCOMPARE(form->Shown(), (QList<QPair<int, int>>{{1, 8}, {2, 8}, {1, 8}}));
        QVERIFY(form->Quitting());
        flush_deletes();
        QVERIFY(!form);
    }

    // The keys work whichever window has them; other shift states do nothing.
    void keys_on_either_window()
    {
        static QStringList opened;
        opened.clear();
        G_Handovers.help = [](QWidget *) { opened << QStringLiteral("help %1").arg(G_Help_Topic); };
        G_Handovers.keys = [](QWidget *) { opened << QStringLiteral("keys %1").arg(G_Keys_Page); };
        three_records();
        QVERIFY(open_direct());
        QTest::keyClick(show_, Qt::Key_F1);
        QTest::keyClick(show_->Slide, Qt::Key_F4);
        QCOMPARE(opened, (QStringList{"help 15", "keys 19"}));
        QTest::keyClick(show_->Slide, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(show_->Slide_Rec(), 1);
        QTest::keyClick(show_, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(show_, Qt::Key_Right, Qt::AltModifier);
        QTest::keyClick(show_, Qt::Key_Right);
        QCOMPARE(show_->Slide_Rec(), 1);
        QPointer<Form2> form = show_;
        QTest::keyClick(show_->Slide, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(form->Quitting());
        flush_deletes();
        QVERIFY(!form);
        QVERIFY(!G_Show_Direct);
    }

    void start_with_one_record()
    {
        G_Records = {stamp("Austria", "Mi 12", "1 Mark", "land.png")};
        G_Rec_Last = 0;
        QVERIFY(open_direct());
        Msg_Script::Queue({"4"});
        show_->mnu_Start_Click();
        QCOMPARE(asked(0), QString("No Records Found"));
        QVERIFY(!show_->Running());
        QVERIFY(show_->Item("mnu_Start")->isEnabled());
        // The buttons still show it.
        show_->Clear_Shown();
        show_->Image_MouseUp(3);
        QCOMPARE(show_->Shown(), (QList<QPair<int, int>>{{0, 8}}));
    }

    // Filters that let nothing through end the search: no slide, no caption.
    void filters_that_pass_nothing_end()
    {
        three_records();
        settings::setValue(k_init, "marked", "True");
        QVERIFY(open_direct());
        QVERIFY(show_->Item("mnu_Marked")->isChecked());
        QVERIFY(show_->Shown().isEmpty());
        QVERIFY(!show_->Slide->isVisible());
        QCOMPARE(show_->UC->Caption(), QString());

        // A marked record is found from the index asked for on.
        G_Records[1].Show_Mark() = -1;
        show_->Image_MouseUp(0);
        QCOMPARE(show_->Shown(), (QList<QPair<int, int>>{{1, 8}}));
        show_->mnu_Marked_Click();
        QCOMPARE(settings::value(k_init, "marked"), QString("False"));

        // An empty group: the chooser answers a group no record is in.
        G_Handovers.group_chooser = [](QWidget *) {
            G_Group_Field = 7;
            G_Answer = QStringLiteral("Spain");
        };
        show_->Clear_Shown();
        show_->Mnu_one_only_Click();
        QVERIFY(G_Group_On);
        QCOMPARE(G_Group_Value, QString("Spain"));
        QVERIFY(show_->Shown().isEmpty());
        QCOMPARE(show_->UC->Caption(), QString());
        QVERIFY(!show_->Slide->isVisible());
        // A group with records: its first one, after an 86-step fade each way.
        G_Handovers.group_chooser = [](QWidget *) {
            G_Group_Field = 7;
            G_Answer = QStringLiteral("Chile");
        };
        show_->Mnu_one_only_Click(); // off
        QVERIFY(!G_Group_On);
        show_->Slide->Take_Alphas();
        show_->Mnu_one_only_Click(); // on again
        QCOMPARE(show_->Shown(), (QList<QPair<int, int>>{{2, 8}}));
        const QList<int> alphas = show_->Slide->Take_Alphas();
        QCOMPARE(alphas.mid(0, 86).first(), 255);
        QCOMPARE(alphas.mid(alphas.size() - 86).last(), 255);
        // Nothing chosen turns the filter off.
        show_->Mnu_one_only_Click(); // off
        G_Handovers.group_chooser = [](QWidget *) { G_Answer.clear(); };
        show_->Mnu_one_only_Click();
        QVERIFY(!G_Group_On);
        QVERIFY(!show_->Item("Mnu_one_only")->isChecked());
    }

    void settings_at_load()
    {
        three_records();
        settings::setValue(k_init, "sz", "0");
        settings::setValue(k_init, "backCol", "FF");
        settings::setValue(k_init, "fade", "2");
        QVERIFY(open_direct());
        QCOMPARE(G_Slide_Size, 7000);
        QCOMPARE(settings::value(k_init, "sz"), QString("7000"));
        QVERIFY(show_->Item("mnuHalf")->isChecked());
        QVERIFY(!show_->Item("mnu2")->isChecked());
        QCOMPARE(show_->Back_Colour(), QColor(255, 0, 0));
        QVERIFY(show_->Item("mnu_Grey")->isChecked());
        QVERIFY(!show_->Item("mnu_Sett")->isChecked());
        QCOMPARE(show_->Fade_Speed(), 2.0);
        QCOMPARE(show_->Slide->Take_Alphas().last(), 254);
        show_->MBX1_MouseUp();
        flush_deletes();

        // "12000": that width, the five marks as designed; no "backCol": grey.
        settings::setValue(k_init, "sz", "12000");
        settings::remove(k_init, "backCol");
        settings::setValue(k_init, "inter", "3");
        G_Show_Direct = true;
        QVERIFY(open_direct());
        QCOMPARE(G_Slide_Size, 12000);
        for (const char *n : {"mnu2", "mnu5", "mnu_100", "mnuHalf", "mnu02"})
            QVERIFY2(show_->Item(n)->isChecked(), n);
        QCOMPARE(show_->Back_Colour(), QColor(0xE0, 0xE0, 0xE0));
        QCOMPARE(show_->ZelLabel3->Caption(), QString("3"));
        show_->SliderA->setValue(250);
        QCOMPARE(show_->Slide_Delay(), 250);
        QCOMPARE(settings::value(k_init, "inter"), QString("250"));
        QCOMPARE(show_->ZelLabel3->Caption(), QString("250"));
        show_->MBX1_MouseUp();
        flush_deletes();

        // A delay past the slider's end is held there (opened from the main
        // menu, so no picture waits that long).
        settings::setValue(k_init, "inter", "5000");
        G_Kind = QStringLiteral("MAIN");
        G_Show_Direct = false;
        Msg_Script::Queue({"4"});
        Show_Slide_Show(nullptr);
        show_ = Open_Slide_Show();
        QVERIFY(show_);
        QCOMPARE(show_->SliderA->value(), 1000);
        QCOMPARE(show_->Slide_Delay(), 1000);
    }

    void background_and_fade_items()
    {
        three_records();
        QVERIFY(open_direct());
        // The colour chooser: black and nothing change nothing.
        for (const char *answer : {"0", ""}) {
            G_Handovers.colour_chooser = [answer](QWidget *) {
                QCOMPARE(G_Col_Mode, -1);
                G_Answer = QLatin1String(answer);
            };
            show_->mnu_Grey_Click();
            QVERIFY(!settings::contains(k_init, "backCol"));
        }
        G_Handovers.colour_chooser = [](QWidget *) { G_Answer = QString::number(0xFF0000); };
        show_->mnu_Grey_Click();
        QCOMPARE(settings::value(k_init, "backCol"), QString("FF0000"));
        QCOMPARE(settings::value(k_init, "backP"), QString());
        QCOMPARE(show_->Back_Colour(), QColor(0, 0, 255));
        // "As per Settings" on, then off again.
        show_->mnu_Sett_Click();
        QCOMPARE(settings::value(k_init, "backP"), QString("ASPER"));
        QVERIFY(show_->Item("mnu_Sett")->isChecked());
        QVERIFY(!show_->Item("mnu_Grey")->isChecked());
        show_->mnu_Sett_Click();
        QCOMPARE(settings::value(k_init, "backP"), QString());
        for (const char *n : {"mnu_Sett", "mnu_Grey", "mnu_Pic"})
            QVERIFY2(!show_->Item(n)->isChecked(), n);
        // The picture chooser works on the picture folder.
        const QString tile = G_Pic_Dir + "tile.png";
        write_picture(tile, 200, 600, QColor(250, 150, 0));
        G_Handovers.picture_chooser = [tile](QWidget *) {
            QCOMPARE(G_Folder, G_Pic_Dir);
            G_Answer = QStringLiteral("tile.png");
            G_Conv_Path = tile;
        };
        show_->mnu_Pic_Click();
        QCOMPARE(settings::value(k_init, "backP"), tile);
        QVERIFY(show_->Item("mnu_Pic")->isChecked());
        // 3000 by 9000 twips: tiled, 7 columns and 3 rows.
        QVERIFY(!show_->Back_Stretched());
        QCOMPARE(show_->Back_Tiles(), QSize(7, 3));
        write_picture(tile, 400, 400, QColor(250, 150, 0));
        G_Slide_Back = tile;
        show_->Load_Pic();
        QVERIFY(show_->Back_Stretched());

        // "Fade Speed".
        const struct {
            const char *answer;
            double speed;
            const char *stored;
        } fades[] = {{"2", 2, "2"}, {"abc", 0, "0"}, {"0.5 x", 0.5, "0.5"}};
        for (const auto &f : fades) {
            Msg_Script::Reset();
            Msg_Script::Queue({QLatin1String(f.answer)});
            show_->mnu_Fade_Click();
            QCOMPARE(show_->Fade_Speed(), f.speed);
            QCOMPARE(settings::value(k_init, "fade"), QLatin1String(f.stored));
        }
        // The question offers the speed held: "abc" left 0.
        QCOMPARE(Msg_Script::Asked_List().value(0).default_text, QString("0"));
        // A step of 0 still shows the next picture, at once and opaque.
        Msg_Script::Queue({"0"});
        show_->mnu_Fade_Click();
        show_->Slide->Take_Alphas();
        show_->Image_MouseUp(0);
        QCOMPARE(show_->Slide->Take_Alphas(), QList<int>{255});
    }

    // A pipe named as the background or as a record's picture is passed over
    // at once: opening it for reading would hold the show, and the whole
    // program, until something wrote to it.
    void a_pipe_as_background_or_picture()
    {
        const QString back = G_Pic_Dir + "back.png";
        QCOMPARE(mkfifo(QFile::encodeName(back).constData(), 0600), 0);
        QCOMPARE(mkfifo(QFile::encodeName(G_Pic_Dir + "S/pipe.png").constData(), 0600), 0);
        settings::setValue(k_init, "backP", back);
        three_records();
        G_Records[1].Fields[8] = QStringLiteral("pipe.png");
        QVERIFY(open_direct());
        QVERIFY(show_->Item("mnu_Pic")->isChecked());
        show_->Set_Slide_Rec(1);
        show_->Get_Pic();
        // The stock picture of a missing one.
        QCOMPARE(show_->Slide->Size_Twips(), QSize(5000, 5000));
        // The show goes on to the next record's picture.
        show_->Set_Slide_Rec(0);
        show_->Get_Pic();
        QVERIFY(near(show_->grab().toImage().pixel(show_->Slide->geometry().center()), k_blue));
    }

    void sound_menu_follows_its_table()
    {
        three_records();
        QVERIFY(open_direct());
        auto enabled = [&] {
            QList<bool> on;
            for (const char *n : {"mnu_PLayCD", "mnu_StopCD", "mnu_PlayVoice", "mnu_StopVoice",
                                  "mnu_RecordVoice", "mnu_StopRecording"})
                on << show_->Item(n)->isEnabled();
            return on;
        };
        const QList<bool> rest{true, false, true, false, true, false};
        QCOMPARE(enabled(), rest);
        show_->Sound_Click(int(Sound_Item::Play_Voice));
        QCOMPARE(enabled(), (QList<bool>{false, false, false, true, false, false}));
        QVERIFY(G_Slide_Voice_On);
        // Voice_On holds across openings; the items start at rest again.
        show_->MBX1_MouseUp();
        flush_deletes();
        G_Show_Direct = true;
        QVERIFY(open_direct());
        QVERIFY(G_Slide_Voice_On);
        QCOMPARE(enabled(), rest);
        show_->Sound_Click(int(Sound_Item::Stop_Voice));
        QVERIFY(!G_Slide_Voice_On);
        QCOMPARE(enabled(), rest);
    }

    // With "Play Voice" on, a main picture's note plays to its end; the
    // name is left in its stored form.
    void voice_note_plays_before_the_wait()
    {
        TAVRO_NEEDS_SERVICE(!QMediaDevices::defaultAudioOutput().isNull(),
                            "no sound output here: " + server_->reason());
        three_records();
        G_Records[0].Fields[8].clear(); // the note alone brings the slide up
        QVERIFY(open_direct());
        QVERIFY(show_->Shown().isEmpty()); // stopped: an empty main picture is skipped
        const QString note = G_Data_Dir + "Sound/Mi_12__1_Mark.wav";
        wave::Format f;
        f.sampleRate = 8000;
        QFile file(note);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(wave::header(f, 3200) + QByteArray(3200, '\0'));
        file.close();
        show_->Sound_Click(int(Sound_Item::Play_Voice));
        // Running, the record with no picture but a note shows the stock
        // picture and plays the note; a Stop queued for the wait ends the show.
        show_->Clear_Shown();
        QString in_wait;
        QMetaObject::invokeMethod(
            show_,
            [&] {
                in_wait = G_File_Path;
                show_->mnu_Stop_Click();
            },
            Qt::QueuedConnection);
        show_->Set_Slide_Rec(0);
        show_->mnu_Start_Click();
        QCOMPARE(show_->Shown(), (QList<QPair<int, int>>{{0, 8}}));
        QVERIFY(show_->Slide->Stock());
        // Played to its end before the show went on.
        QVERIFY(!sound_player::isPlaying());
        QCOMPARE(in_wait, QString("Mi_12__1_Mark.wav"));
    }

    // "Record Voice" stops a running show after the picture on show; "Stop
    // Recording" saves the note of the last picture shown.
    void record_voice_during_a_show()
    {
        TAVRO_NEEDS_SERVICE(!QMediaDevices::defaultAudioInput().isNull(),
                            "no sound input here: " + server_->reason());
        three_records();
        QVERIFY(open_direct());
        show_->Clear_Shown();
        QMetaObject::invokeMethod(
            show_, [&] { show_->Sound_Click(int(Sound_Item::Record_Voice)); },
            Qt::QueuedConnection);
        show_->mnu_Start_Click();
        QCOMPARE(show_->Shown(), (QList<QPair<int, int>>{{0, 8}}));
        QVERIFY(!show_->Running());
        QVERIFY(Recording_Running());
        QVERIFY(show_->Item("mnu_StopRecording")->isEnabled());
        QVERIFY(!show_->Item("mnu_RecordVoice")->isEnabled());
        show_->Sound_Click(int(Sound_Item::Stop_Recording));
        QVERIFY(!Recording_Running());
        QVERIFY(QFileInfo::exists(G_Data_Dir + "Sound/Mi_12__1_Mark.wav"));
        QVERIFY(show_->Item("mnu_RecordVoice")->isEnabled());
        // Quit during a recording ends it unsaved.
        show_->Sound_Click(int(Sound_Item::Record_Voice));
        QVERIFY(Recording_Running());
        show_->MBX1_MouseUp();
        QVERIFY(!Recording_Running());
    }

    void renderings_data()
    {
        QTest::addColumn<QString>("back");
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("file");
        QTest::newRow("scheme picture, landscape")
            << "ASPER" << 0 << "slide_show_scheme_landscape.png";
        QTest::newRow("colour, upright") << "" << 1 << "slide_show_colour_upright.png";
        QTest::newRow("picture, stock") << "tile" << 2 << "slide_show_picture_stock.png";
    }
    void renderings()
    {
        QFETCH(QString, back);
        QFETCH(int, record);
        QFETCH(QString, file);
        three_records();
        const QColor tile_colour(250, 150, 0);
        if (back == QLatin1String("tile")) {
            write_picture(G_Pic_Dir + "tile.png", 100, 100, tile_colour);
            back = G_Pic_Dir + "tile.png";
        }
        settings::setValue(k_init, "backP", back);
        settings::setValue(k_init, "backCol", "804000");
        QVERIFY(open_direct());
        show_->Set_Slide_Rec(record);
        show_->Get_Pic();
        const QImage shot = show_->grab().toImage();
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/" + file));

        // The slide: centred across, 100 twips below the middle, its picture
        // inside the frame.
        const QRect slide = show_->Slide->geometry();
        QVERIFY(qAbs(slide.center().x() - show_->width() / 2) <= 1);
        QVERIFY(qAbs(slide.center().y() - (show_->height() / 2 + 7)) <= 1);
        const QRgb middle = shot.pixel(slide.center());
        if (record == 0)
            QVERIFY(near(middle, k_blue));
        else if (record == 1)
            QVERIFY(near(middle, k_green));
        else
            QCOMPARE(show_->Slide->Size_Twips(), QSize(5000, 5000));
        // The background beside the slide.
        const QPoint beside(20, 200);
        if (back == QLatin1String("ASPER")) {
            QImage expected(show_->size(), QImage::Format_RGB32);
            QPainter p(&expected);
            p.drawImage(expected.rect(), Store_G::Back());
            p.end();
            QCOMPARE(shot.pixel(beside), expected.pixel(beside));
        } else if (back.isEmpty()) {
            QVERIFY(near(shot.pixel(beside), QColor(0, 0x40, 0x80)));
        } else {
            QVERIFY(near(shot.pixel(beside), tile_colour));
        }
    }
};

TAVRO_TEST_MAIN(Tst_Slide_Show)
#include "tst_slide_show.moc"
