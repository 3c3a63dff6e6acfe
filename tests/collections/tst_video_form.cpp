// The video form: its first start and round trip, the video number and
// rating rules, the media-type presentation, every key, the "MCI" drivers,
// Play Media's messages, real playback of a wave and a motion-JPEG file, and
// the DVD player started in a child process.

#include "outside_service.h"
#include "modal_driver.h"
#include "details/editor.h"
#include "sound_server.h"
#include "child_process.h"
#include "test_env.h"
#include "test_files.h"
#include "hang_watch.h"
#include "wait_until.h"

#include "collections/collection_opener.h"
#include "collections/video.h"
#include "controls/zel_button.h"
#include "controls/zel_combo.h"
#include "controls/zel_label.h"
#include "controls/zel_toggle.h"
#include "controls/zel_zoom.h"
#include "dressing/messages.h"
#include "platform/form_controls.h"
#include "platform/media_player.h"
#include "platform/rich_text_box.h"
#include "platform/settings.h"
#include "store/item_rec.h"
#include "store/state/handovers.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "wiring.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QElapsedTimer>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <unistd.h>

namespace {

constexpr int k_video_no = 0, k_title = 1, k_rating = 2, k_start = 3, k_box = 5;

Item_Rec video(const QString &title, int type, const QString &media = {})
{
    Item_Rec r;
    r.Live() = -1;
    r.Fields[7] = title;
    r.Numbers[2] = type;
    r.Fields[18] = media;
    r.Numbers[1] = 1;
    r.Numbers[5] = 0xF8FFFF;
    return r;
}

QStringList asked_texts()
{
    QStringList texts;
    for (const Msg_Asked &a : Msg_Script::Asked_List())
        texts << a.text;
    return texts;
}

void put_le16(QByteArray &b, int v)
{
    char c[2];
    qToLittleEndian<quint16>(quint16(v), c);
    b.append(c, 2);
}

void put_le32(QByteArray &b, quint32 v)
{
    char c[4];
    qToLittleEndian<quint32>(v, c);
    b.append(c, 4);
}

QByteArray chunk(const char *id, const QByteArray &data)
{
    QByteArray b(id, 4);
    put_le32(b, quint32(data.size()));
    b += data;
    if (data.size() % 2)
        b += '\0';
    return b;
}

QByteArray list(const char *type, const QByteArray &data)
{
    return chunk("LIST", QByteArray(type, 4) + data);
}

// A third of a second of a quiet tone, 8 kHz mono 16-bit.
QByteArray wave_file()
{
    const int rate = 8000, samples = rate / 3;
    QByteArray pcm;
    for (int i = 0; i < samples; ++i)
        put_le16(pcm, int(2000 * std::sin(i * 0.2)));
    QByteArray fmt;
    put_le16(fmt, 1);
    put_le16(fmt, 1);
    put_le32(fmt, rate);
    put_le32(fmt, rate * 2);
    put_le16(fmt, 2);
    put_le16(fmt, 16);
    return chunk("RIFF", QByteArray("WAVE") + chunk("fmt ", fmt) + chunk("data", pcm));
}

// Ten JPEG frames at ten a second in an AVI container (a second of video).
QByteArray mjpeg_avi()
{
    const int w = 64, h = 48, frames = 10;
    QList<QByteArray> jpegs;
    for (int i = 0; i < frames; ++i) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(QColor::fromHsv(i * 36, 200, 220));
        QByteArray jpeg;
        QBuffer buf(&jpeg);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "JPEG");
        jpegs << jpeg;
    }
    QByteArray avih;
    for (quint32 v : {100000u, 0u, 0u, 0x10u, quint32(frames), 0u, 1u, 0u, quint32(w), quint32(h),
                      0u, 0u, 0u, 0u})
        put_le32(avih, v);
    QByteArray strh("vidsMJPG");
    for (quint32 v : {0u, 0u, 0u, 1u, 10u, 0u, quint32(frames), 0u, 0xFFFFFFFFu, 0u})
        put_le32(strh, v);
    put_le16(strh, 0), put_le16(strh, 0), put_le16(strh, w), put_le16(strh, h);
    QByteArray strf;
    put_le32(strf, 40);
    put_le32(strf, w);
    put_le32(strf, h);
    put_le16(strf, 1);
    put_le16(strf, 24);
    strf += "MJPG";
    put_le32(strf, quint32(w * h * 3));
    for (int i = 0; i < 4; ++i)
        put_le32(strf, 0);
    const QByteArray hdrl =
        list("hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf)));
    QByteArray movi_data("movi");
    QByteArray idx;
    for (const QByteArray &j : jpegs) {
        idx += "00dc";
        put_le32(idx, 0x10);
        put_le32(idx, quint32(movi_data.size()));
        put_le32(idx, quint32(j.size()));
        movi_data += chunk("00dc", j);
    }
    return chunk("RIFF", QByteArray("AVI ") + hdrl + chunk("LIST", movi_data) + chunk("idx1", idx));
}

// A few notes of a standard MIDI file (format 0, 96 ticks a beat).
QByteArray midi_file()
{
    QByteArray track;
    for (int note : {60, 64, 67}) {
        track += QByteArray::fromHex("00 90") + char(note) + char(0x50);
        track += QByteArray::fromHex("30 80") + char(note) + char(0x40);
    }
    track += QByteArray::fromHex("00 FF 2F 00");
    QByteArray b = QByteArray::fromHex("4D546864 00000006 0000 0001 0060") + "MTrk";
    b += char(0) + QByteArray(1, char(0)) + char(track.size() >> 8) + char(track.size() & 0xFF);
    return b + track;
}

void write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// How long a playback may stand still (its position, its state and its
// threads' time on a processor all unchanged) before a step that waits on
// it fails: a busy machine slows a playback down, it does not stop it. A
// step that keeps moving is waited for up to Hard_Bound_S(), well inside the
// test's own limit; a press that never returns (a player freezing the form)
// ends the test naming it.
constexpr int k_playback_still_ms = 30000;

int press_limit_ms()
{
    return (Hard_Bound_S() + 10) * 1000;
}

// Processor ticks of this process's threads but the calling one (which runs
// the event loop while it waits): the player's decoding and sound threads.
qint64 other_threads_ticks()
{
    qint64 ticks = 0;
    const QString self = QString::number(::gettid());
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (task == self)
            continue;
        QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> after = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (after.size() > 12)
            ticks += after[11].toLongLong() + after[12].toLongLong();
    }
    return ticks;
}

// Runs the event loop until cond() holds, as long as the playback of form's
// player moves. Empty once it holds; else the row, what was waited for, and
// whether the playback stood still or was still at work at the hard bound,
// with where it was. A call the loop makes that never returns ends the test,
// naming what.
template <typename Cond> QString Wait_For_Playback(Media_Player &player, const QString &what,
                                                   Cond cond)
{
    const int hard_ms = Hard_Bound_S() * 1000;
    const Loop_Watch frozen(what, hard_ms + 10000);
    const auto *media = player.findChild<QMediaPlayer *>();
    const auto where = [&] {
        return media ? QStringLiteral("position %1 ms, media status %2, playback state %3")
                           .arg(media->position())
                           .arg(int(media->mediaStatus()))
                           .arg(int(media->playbackState()))
                     : QStringLiteral("no media player");
    };
    QElapsedTimer since_start;
    since_start.start();
    QElapsedTimer since_moved;
    since_moved.start();
    QString seen = where();
    qint64 ticks = other_threads_ticks();
    for (;;) {
        if (Wait_Until(cond, 250))
            return {};
        const QString now = where();
        const qint64 now_ticks = other_threads_ticks();
        if (now != seen || now_ticks != ticks)
            since_moved.restart();
        seen = now;
        ticks = now_ticks;
        const char *row = QTest::currentDataTag();
        const QString head = QStringLiteral("%1(%2): %3: ")
                                 .arg(QString::fromUtf8(QTest::currentTestFunction()),
                                      QString::fromUtf8(row ? row : ""), what);
        if (since_moved.elapsed() >= k_playback_still_ms)
            return head + QStringLiteral("the playback stood still for %1 s (%2)")
                              .arg(k_playback_still_ms / 1000)
                              .arg(now);
        if (since_start.elapsed() >= hard_ms)
            return head + QStringLiteral("the playback was still at work after %1 s, the most "
                                         "the test's time limit leaves (%2)")
                              .arg(hard_ms / 1000)
                              .arg(now);
    }
}

class Tst_Video_Form : public QObject {
    Q_OBJECT

    std::unique_ptr<Sound_Server> server_;
    std::unique_ptr<QTemporaryDir> dir;
    QPointer<Video> form;
    // What the pick-list editor stand-in was opened on.
    QStringList edited;

    Video *open()
    {
        form = static_cast<Video *>(Show_Collection_Form(QStringLiteral("V")));
        return form;
    }
    Video *open_with(const QList<Item_Rec> &records)
    {
        Write_Records(G_Data_Dir + "Videos.zel", records);
        return open();
    }
    void type_into(int box, const QString &text)
    {
        auto *l = qobject_cast<QLineEdit *>(form->Text1(box));
        QVERIFY(l);
        l->setText(text);
    }
    bool asked_disabled(int button) const { return form->Record_Button_Asked_Disabled(button); }

private Q_SLOTS:
    void initTestCase()
    {
        // The DVD test's child plays nothing and must leave no server behind.
        if (qEnvironmentVariableIsSet("TAVRO_DVD_CHILD"))
            return;
        server_ = std::make_unique<Sound_Server>();
        if (!server_->ok())
            qInfo("Playback tests will skip: %s", qPrintable(server_->reason()));
    }

    void init()
    {
        Reset_Globals();
        Wire_Program();
        edited.clear();
        G_Handovers.pick_list_editor = [this](QWidget *, const QString &path,
                                              const QString &heading, const QString &word) {
            edited << QFileInfo(path).fileName() + "|" + heading + "|" + word;
        };
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        G_Data_Dir = dir->path() + "/";
        G_Pic_Dir = dir->path() + "/pics/";
        QDir().mkpath(G_Pic_Dir + "V");
        Msg_Script::Reset();
        Msg_Script::Queue({});
    }
    void cleanup()
    {
        if (form) {
            Msg_Script::Queue({"4", "4", "4", "4"});
            const Loop_Watch frozen(QStringLiteral("the player's stop as the form closes"),
                                    press_limit_ms());
            form->Player().stop();
            form->close();
        }
        delete form;
        Msg_Script::Reset();
    }

    // The main menu's button opens the form; a first start makes one
    // "Blank Record" in the pale memo colour.
    void first_start()
    {
        QVERIFY(G_Handovers.menu[size_t(Menu_Button::Videos)]);
        G_Handovers.menu[size_t(Menu_Button::Videos)](nullptr);
        form = qobject_cast<Video *>(QApplication::activeWindow());
        if (!form)
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *v = qobject_cast<Video *>(w))
                    form = v;
        QVERIFY(form);
        QCOMPARE(G_Kind, QString("V"));
        QCOMPARE(G_Records.size(), 1);
        QCOMPARE(G_Records[0].Fields[7], QString("Blank Record"));
        QCOMPARE(G_Records[0].Memo_Color(), qint32(0xF8FFFF));
        QCOMPARE(form->Text1_Text(k_title), QString("Blank Record"));
        QCOMPARE(form->Text1_Text(k_box), QString("1 of 1"));
        QCOMPARE(G_Sel_Last, 0);
        QVERIFY(QFile::exists(G_Data_Dir + "Videos.zel"));
        QCOMPARE(form->RText1()->BackColor(), QColor(0xFF, 0xFF, 0xF8));
        // Music waits for its form; Details, Accounts and the form's own
        // menu items are wired (the menus' tests are tst_video_menus).
        QVERIFY(form->DMBX1(Video::Btn_Music)->Disabled());
        QVERIFY(!form->DMBX1(Video::Btn_Details)->Disabled());
        QVERIFY(!form->DMBX1(Video::Btn_Accounts)->Disabled());
        QVERIFY(form->Menu_Item("mnuMedia")->isEnabled());
        QVERIFY(form->Menu_Item("mnu_FindInfo")->isEnabled());
        QVERIFY(form->Menu_Item("mnu_Add_pic")->isEnabled());
        // The row, left to right.
        QList<int> order;
        QList<QPair<int, int>> at;
        for (int i = 0; i < 13; ++i)
            at << qMakePair(form->DMBX1(i)->x(), i);
        std::sort(at.begin(), at.end());
        for (const auto &p : at)
            order << p.second;
        QCOMPARE(order, (QList<int>{12, 10, 9, 11, 2, 3, 4, 0, 1, 7, 5, 6, 8}));
    }

    // What the screen does not show comes back byte for byte: pictures, the
    // media file, dates, amounts, and a memo holding a table the box cannot
    // show while it is not edited.
    void round_trip()
    {
        Item_Rec full;
        for (int i = 0; i < 51; ++i)
            full.Fields[size_t(i)] = QStringLiteral("slot %1 \u00e9").arg(i);
        full.Fields[5] = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\trowd\\cellx1000\\cellx2000 "
                         "a\\cell b\\cell\\row}";
        full.Fields[4] = "***";
        for (int i = 0; i < 6; ++i)
            full.Amounts[size_t(i)] = 10000 * (i + 1) + 7;
        for (int i = 0; i < 10; ++i)
            full.Dates[size_t(i)] = 36000.25 + i;
        full.Numbers = {-7, 1234, 1, 99, -3, 0xE0F0A0};
        full.Flags = {1, -1, -1, -1, -1, 0, -1, 1}; // as a save writes them
        QVERIFY(open_with({full}));
        for (int pass = 0; pass < 2; ++pass) {
            QVERIFY(form->Save_Record(0));
            form->Get_Record(0);
        }
        QCOMPARE(Item_To_Bytes(G_Records[0]), Item_To_Bytes(full));
        QVERIFY(Msg_Script::Asked_List().isEmpty());

        // Editing the memo writes it; a new record takes the type on show.
        QTest::keyClicks(form->RText1(), "now plain");
        // A box entered with the mouse has its whole text selected.
        QFocusEvent by_mouse(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(form->Text1(6), &by_mouse);
        QCoreApplication::processEvents();
        QCOMPARE(qobject_cast<QLineEdit *>(form->Text1(6))->selectedText(), full.Fields[0]);
        QVERIFY(form->Save_Record(0));
        QVERIFY(G_Records[0].Fields[5].contains("now plain"));
        form->DMBX1_MouseUp(Collection_Form::Btn_New);
        QCOMPARE(G_Rec_Last, 1);
        Item_Rec fresh = G_Records[1];
        QCOMPARE(fresh.Media_Type(), 1);
        QCOMPARE(fresh.Fields[7], QString("None"));
        QCOMPARE(fresh.Numbers[1], 0);
        QCOMPARE(fresh.Memo_Color(), qint32(0xF8FFFF));
        QVERIFY(fresh.Dates[9] > 40000);
        QCOMPARE(G_Records[0].Dates[9], full.Dates[9]);
        QCOMPARE(form->Text1_Text(k_box), QString("2 of 2"));
    }

    void video_number_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("told");
        QTest::addColumn<int>("stored");
        QTest::newRow("zero") << "0" << true << 0;
        QTest::newRow("letter") << "12a" << true << 77;
        QTest::newRow("None") << "nOnE" << false << 77;
        QTest::newRow("rounds up") << "12.6" << false << 13;
        QTest::newRow("half to even") << "12.5" << false << 12;
        QTest::newRow("beyond 32 bits") << "4294967296" << false << 77;
        QTest::newRow("negative") << "-5" << false << -5;
    }
    void video_number()
    {
        QFETCH(QString, typed);
        QFETCH(bool, told);
        QFETCH(int, stored);
        Item_Rec r = video("Alpha", 0);
        r.Numbers[1] = 77;
        QVERIFY(open_with({r}));
        type_into(k_video_no, typed);
        type_into(k_title, "kept");
        QVERIFY(form->Save_Record(0));
        QCOMPARE(asked_texts(), told ? QStringList{" Please enter a Video No"} : QStringList{});
        QCOMPARE(G_Records[0].Numbers[1], stored);
        QCOMPARE(G_Records[0].Fields[7], QString("kept"));
    }

    void rating_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("up_clicks");
        QTest::addColumn<QString>("after_up");
        QTest::addColumn<int>("down_clicks");
        QTest::addColumn<QString>("after_down");
        QTest::newRow("delete any case") << "dELETE" << 6 << 12 << 1 << "Re-Record" << 2 << "*****";
        QTest::newRow("re-record") << "RE-record" << 7 << 12 << 3 << "Re-Record" << 1 << "Delete";
        QTest::newRow("three stars") << "***" << 3 << 16 << 1 << "****" << 9 << "";
        QTest::newRow("nine characters")
            << "excellent" << 9 << 16 << 1 << "excellent" << 2 << "Re-Record";
    }
    // The down arrow stops at 0, the up arrow at 7; a longer rating text is
    // left until a step brings the count to 7 or below.
    void rating()
    {
        QFETCH(QString, stored);
        QFETCH(int, level);
        QFETCH(int, points);
        QFETCH(int, up_clicks);
        QFETCH(QString, after_up);
        QFETCH(int, down_clicks);
        QFETCH(QString, after_down);
        Item_Rec r = video("Alpha", 0);
        r.Fields[4] = stored;
        QVERIFY(open_with({r}));
        QCOMPARE(form->Rating_Level(), level);
        QCOMPARE(form->Text1(k_rating)->font().pointSize(), points);
        for (int i = 0; i < up_clicks; ++i)
            form->Rating_Up();
        QCOMPARE(form->Text1_Text(k_rating), after_up);
        for (int i = 0; i < down_clicks; ++i)
            form->Rating_Down();
        QCOMPARE(form->Text1_Text(k_rating), after_down);
        QVERIFY(form->Rating_Level() >= 0);
        QVERIFY(form->Save_Record(0));
        QCOMPARE(G_Records[0].Fields[4], after_down);
    }

    void media_types_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("with_file");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("lists");
        QTest::addColumn<QString>("states"); // play music details start combos: 1 enabled
        QTest::newRow("video, no file") << 0 << false << "Video"
                                        << "VDirector.zel VStudio.zel Director Studio"
                                        << "00111";
        QTest::newRow("video with file") << 0 << true << "Video"
                                         << "VDirector.zel VStudio.zel Director Studio"
                                         << "10111";
        QTest::newRow("DVD") << 1 << false << "DVD"
                             << "VDirector.zel VStudio.zel Director Studio"
                             << "10101";
        QTest::newRow("music with file") << 2 << true << "Music"
                                         << "VArtist.zel VLabel.zel Artist Label"
                                         << "01001";
        QTest::newRow("other") << 3 << false << "Other"
                               << "VArtist.zel VLabel.zel  "
                               << "11110";
        QTest::newRow("MP3") << 4 << true << "MP3"
                             << "VArtist.zel VLabel.zel Artist Label"
                             << "01101";
        QTest::newRow("damaged type") << 7 << true << "MP3"
                                      << "VArtist.zel VLabel.zel Artist Label"
                                      << "01101";
    }
    // Through Get_Record (after an MP3 record was on show) and through the
    // switch (stepping from the type before), the same presentation.
    void media_types()
    {
        QFETCH(int, type);
        QFETCH(bool, with_file);
        QFETCH(QString, caption);
        QFETCH(QString, lists);
        QFETCH(QString, states);
        G_Handovers.details.insert("Comment", [](QWidget *) {});
        G_Handovers.music = [](QWidget *) {};
        const QString file = with_file ? "/x/film.avi" : "";
        Item_Rec before = video("A before", 4, file);
        Item_Rec rec = video("B shown", type, file);
        QVERIFY(open_with({before, rec}));

        const auto check = [&](const char *path) {
            const QString seen = QFileInfo(form->Combo(2)->FileName()).fileName() + " " +
                                 QFileInfo(form->Combo(3)->FileName()).fileName() + " " +
                                 form->ZelLabel1(1)->Caption() + " " +
                                 form->ZelLabel1(0)->Caption();
            QString shown;
            for (bool on : {!form->DMBX1(9)->Disabled(), !form->DMBX1(10)->Disabled(),
                            !form->DMBX1(11)->Disabled(), form->Text1(k_start)->isEnabled(),
                            form->Combo(2)->Enabled() && form->Combo(3)->Enabled()})
                shown += on ? '1' : '0';
            QVERIFY2(form->MyType()->Caption() == caption, path);
            QVERIFY2(seen == lists, qPrintable(QString(path) + ": " + seen));
            QVERIFY2(shown == states, qPrintable(QString(path) + ": " + shown));
        };
        form->Get_Record(1);
        check("Get_Record");
        if (type > 4)
            return;
        // The switch: the record shown before steps into this type.
        form->Get_Record(0);
        G_Cur_Rec = 0;
        G_Records[0].Media_Type() = (type + 4) % 5;
        G_Records[0].Fields[18] = file;
        for (int i = 0; i < 5; ++i)
            form->Image7_MouseUp();
        form->Image7_MouseUp();
        QCOMPARE(G_Records[0].Media_Type(), type);
        check("switch");
        QVERIFY(form->Image7()->Picture() == Video::IL(type + 1));
    }

    // The shortlist caption speaks of listening for Music and MP3.
    void shortlist_and_colour()
    {
        Item_Rec mp3 = video("MP3 one", 4);
        mp3.Kind_Flag2() = -1;
        Item_Rec film = video("Some film", 1);
        film.Kind_Flag1() = -1;
        QVERIFY(open_with({mp3, film}));
        QCOMPARE(form->Shortlist_Caption()->Caption(), QString("I want to listen to this soon"));
        G_Cur_Rec = 1;
        form->Get_Record(1);
        QCOMPARE(form->Shortlist_Caption()->Caption(), QString("Don't put this on my shortlist"));
        QCOMPARE(form->Colour_Caption()->Caption(), QString("Color"));
        QTest::mouseClick(form->Shortlist_Toggle(), Qt::LeftButton);
        QCOMPARE(form->Shortlist_Caption()->Caption(), QString("I want to watch this soon"));
        QVERIFY(form->Key_Down(32, 4)); // Alt+Space
        QCOMPARE(form->Colour_Caption()->Caption(), QString("B/W"));
        G_Cur_Rec = 1;
        QVERIFY(form->Save_Record(1));
        QCOMPARE(G_Records[1].Kind_Flag1(), qint16(0));
        QCOMPARE(G_Records[1].Kind_Flag2(), qint16(-1));
    }

    void keys()
    {
        int details = 0, accounts = 0;
        G_Handovers.details.insert("Comment", [&](QWidget *) { ++details; });
        G_Handovers.accounts = [&](QWidget *) { ++accounts; };
        Item_Rec a = video("Alpha", 2), b = video("Beta", 3), c = video("Gamma", 0);
        QVERIFY(open_with({a, b, c}));
        G_Cur_Rec = 0;
        // Ctrl+E on a Music record: Play Media is disabled, the key goes on.
        QVERIFY(!form->Key_Down('E', 2));
        QVERIFY(Msg_Script::Asked_List().isEmpty());
        QVERIFY(!form->Key_Down(40, 3)); // Ctrl+Shift+Down
        QCOMPARE(G_Cur_Rec, 0);
        QVERIFY(form->Key_Down('A', 2)); // Details although disabled on Music
        QCOMPARE(details, 1);
        QVERIFY(form->Key_Down('T', 2));
        QCOMPARE(accounts, 1);

        // Navigation and the record buttons.
        QVERIFY(form->Key_Down(38, 2));
        QCOMPARE(G_Cur_Rec, 2);
        QVERIFY(form->Key_Down(39, 2));
        QCOMPARE(G_Cur_Rec, 0);
        QVERIFY(form->Key_Down(37, 2));
        QCOMPARE(G_Cur_Rec, 2);
        QVERIFY(form->Key_Down(40, 2));
        QCOMPARE(G_Cur_Rec, 0);

        // F5 keeps what was typed, then flips the mark; F6 and F7 reach
        // every record.
        type_into(k_title, "Typed title");
        QVERIFY(form->Key_Down(116, 0));
        QCOMPARE(G_Records[0].Fields[7], QString("Typed title"));
        QCOMPARE(form->Text1_Text(k_box), QString("1 of 3  (Show)"));
        for (Item_Rec &r : G_Records)
            r.Show_Mark() = -1, r.Kind_Flag2() = -1;
        QVERIFY(form->Key_Down(117, 0));
        QVERIFY(form->Key_Down(118, 0));
        for (const Item_Rec &r : G_Records)
            QVERIFY(r.Flags[2] == 0 && r.Flags[4] == 0);

        // Ctrl and the keypad step the rating.
        QVERIFY(form->Key_Down(107, 2));
        QVERIFY(form->Key_Down(107, 2));
        QCOMPARE(form->Text1_Text(k_rating), QString("**"));
        QVERIFY(form->Key_Down(109, 2));
        QCOMPARE(form->Text1_Text(k_rating), QString("*"));

        // Enter in each list opens its file and heading; on a Music record.
        const QStringList music_lists = {"VCat.zel|Currently Defined Categories|Category",
                                         "VArtist.zel|Currently Defined Artists|Artist",
                                         "VLabel.zel|Currently Defined Labels|Label"};
        for (int n = 1; n <= 3; ++n) {
            form->Combo(n)->setFocus();
            QTest::keyClick(form->Combo(n), Qt::Key_Return);
        }
        QCOMPARE(edited, music_lists);
        // "Other" edits the director and studio lists.
        edited.clear();
        form->Get_Record(1);
        G_Cur_Rec = 1;
        QVERIFY(form->Key_Down(302, 0));
        QVERIFY(form->Key_Down(303, 0));
        QCOMPARE(edited, (QStringList{"VDirector.zel|Currently Defined Directors|Director",
                                      "VStudio.zel|Currently Defined Studios|Studio"}));

        // Ctrl+N, then Ctrl+D asks; Ctrl+S writes the file.
        QVERIFY(form->Key_Down('N', 2));
        QCOMPARE(G_Rec_Last, 3);
        Msg_Script::Queue({"1"});
        QVERIFY(form->Key_Down('D', 2));
        QCOMPARE(form->Text1_Text(k_box), QString("Deleted"));
        Msg_Script::Queue({"3", "4"});
        QVERIFY(form->Key_Down('S', 2));
        QCOMPARE(G_Rec_Last, 2);
        QVERIFY(!form->DMBX1(9)->Disabled());
        QVERIFY(!form->DMBX1(11)->Disabled());

        // The keypad alone hands over to the volume control.
        G_Vol_Prog = "/bin/true";
        Msg_Script::Reset();
        Msg_Script::Queue({"4"});
        QVERIFY(form->Key_Down(109, 0));
        QVERIFY(asked_texts().value(0).startsWith("You must Exit the Volume Control"));

        // Ctrl+Q writes the file and closes.
        QVERIFY(form->Key_Down('Q', 2));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!form);
    }

    // The keys whose action is a form or a message reach it.
    void keys_to_forms()
    {
        QStringList opened;
        G_Handovers.help = [&](QWidget *) { opened << QString("help %1").arg(G_Help_Topic); };
        G_Handovers.keys = [&](QWidget *) { opened << QString("keys %1").arg(G_Keys_Page); };
        G_Handovers.music = [&](QWidget *) { opened << "music " + G_Records[G_Cur_Rec].Fields[7]; };
        G_Handovers.record_picker = [&](QWidget *) {
            opened << "find " + G_Table(1, 1) + " " + G_Table(1, 2) + " " + G_Table(1, 6);
            G_Answer = "-1";
        };
        Item_Rec a = video("Alpha", 2), b = video("Beta", 0, "/nowhere.txt");
        b.Numbers[1] = 12;
        QVERIFY(open_with({a, b}));
        QVERIFY(form->Key_Down(112, 0));
        QVERIFY(form->Key_Down(115, 0));
        QVERIFY(form->Key_Down('M', 2)); // Music is enabled on a Music record
        form->Get_Record(1);
        G_Cur_Rec = 1;
        QVERIFY(form->Key_Down('F', 2));
        QCOMPARE(G_Cur_Rec, 0); // the picker's "-1"
        QCOMPARE(opened, (QStringList{"help 30", "keys 47", "music Alpha", "find 12 Beta 1"}));
        QCOMPARE(G_Col_Head[1], QString("Video No"));
        QCOMPARE(G_Col_X[4], 8600);

        // Esc with nothing playing: the stop request and the caption.
        QVERIFY(form->Key_Down(27, 0));
        QVERIFY(form->Play_Stop());
        QCOMPARE(form->DMBX1(9)->Text(), QString("Play M&edia"));

        // Ctrl+E on a video with a file reaches Play Media; so does a click
        // on the hint over its button, which shows the file.
        form->Get_Record(1);
        G_Cur_Rec = 1;
        Msg_Script::Reset();
        Msg_Script::Queue({"4", "4"});
        QVERIFY(form->Key_Down('E', 2));
        emit form->DMBX1(9)->MouseMove(0, 0, 1, 1);
        QVERIFY(form->Label1()->isVisible());
        QCOMPARE(form->Label1()->Caption(), QString("/nowhere.txt"));
        emit form->Label1()->Click();
        QCOMPARE(asked_texts(), (QStringList{"File Not Found", "File Not Found"}));
        emit form->DMBX1(8)->MouseMove(0, 0, 1, 1);
        QVERIFY(!form->Label1()->isVisible());
    }

    // F12 hands the comments to the editor, which writes them back into the
    // record (return code 3) and shows it again.
    void comments_to_editor()
    {
        QVERIFY(open_with({video("Alpha", 2)}));
        Modal_Driver driver;
        QString caption;
        driver.Next<Editor>([&](Editor &e) {
            caption = e.UC()->Caption();
            e.Text1()->setPlainText("Seen twice");
            e.F_Exit();
        });
        QVERIFY(form->Key_Down(123, 0));
        QCOMPARE(driver.Acted(), 1);
        QCOMPARE(caption, QString("Editing The Video Vantrel's Comments"));
        QVERIFY(G_Records[0].Fields[5].contains("Seen twice"));
        QCOMPARE(form->RText1()->toPlainText(), QString("Seen twice"));
        QVERIFY(!G_Handovers.edit_returns[3]);
    }

    // Another case is kept, another driver is overwritten, a missing key added.
    void mci_drivers()
    {
        settings::setValue("MCI", "MPEGVideo", "MCIQTZ.DRV");
        settings::setValue("mci", "Sequencer", "other.drv");
        QVERIFY(open());
        QCOMPARE(settings::value("MCI", "MPEGVideo"), QString("MCIQTZ.DRV"));
        QCOMPARE(settings::value("MCI", "sequencer"), QString("mciseq.drv"));
        QCOMPARE(settings::value("MCI", "avivideo"), QString("mciavi.drv"));
        QCOMPARE(Video::GetDefaultDevice("nothing"), QString("None"));
    }

    void play_messages_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("media");
        QTest::addColumn<QString>("dvd_prog");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::newRow("no file") << 0 << "  "
                                 << ""
                                 << " No File Specified" << 0;
        QTest::newRow("blank in path") << 3 << "/a b.avi"
                                       << ""
                                       << "File names must not contain spaces!" << 1;
        QTest::newRow("not found") << 0 << "/nowhere/x.avi"
                                   << ""
                                   << "File Not Found" << 0;
        QTest::newRow("picture file") << 0 << "PIC"
                                      << ""
                                      << "Invalid File" << 0;
        QTest::newRow("DVD, no player") << 1 << ""
                                        << " "
                                        << "No DVD Player Specified" << 0;
        QTest::newRow("DVD, cancelled") << 1 << ""
                                        << "/bin/true"
                                        << "The program will now end\r\nand then the DVD will "
                                           "start playing"
                                        << 1;
    }
    void play_messages()
    {
        QFETCH(int, type);
        QFETCH(QString, media);
        QFETCH(QString, dvd_prog);
        QFETCH(QString, message);
        QFETCH(int, icon);
        if (media == "PIC") {
            media = dir->filePath("cover.jpg");
            write_file(media, "x");
        }
        G_DVD_Prog = dvd_prog;
        QVERIFY(open_with({video("Alpha", type, media)}));
        Msg_Script::Queue({"2"});
        form->DMBX1_MouseUp(Video::Btn_Play_Media);
        const QList<Msg_Asked> asked = Msg_Script::Asked_List();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].text, message);
        QCOMPARE(asked[0].icon, icon);
        QVERIFY(!form->Player().isOpen());
        QVERIFY(form->isVisible());
    }

    void playback_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("full_screen");
        QTest::newRow("wave") << "tone.wav"
                              << "waveaudio" << false;
        QTest::newRow("motion JPEG") << "clip.AVI"
                                     << " mpegvideo" << true;
        QTest::newRow("MIDI") << "tune.mid"
                              << "sequencer" << false;
    }
    // Played for real to the tests' null sound server until Get_Finish; the
    // press returns at once, the player's end finishes it.
    void playback()
    {
        QFETCH(QString, name);
        QFETCH(QString, device);
        QFETCH(bool, full_screen);
        TAVRO_NEEDS_SERVICE(server_ && server_->ok() &&
                                !QMediaDevices::defaultAudioOutput().isNull(),
                            "no sound output here: " + (server_ ? server_->reason() : QString()));
        const QString path = dir->filePath(name);
        write_file(path, name.endsWith(".wav")   ? wave_file()
                         : name.endsWith(".mid") ? midi_file()
                                                 : mjpeg_avi());
        QVERIFY(open_with({video("Alpha", 3, path)}));
        bool saw_window = false;
        connect(&form->Player(), &Media_Player::videoWindowShown, this,
                [&](QWidget *w) { saw_window = w->isFullScreen(); });
        {
            const Loop_Watch frozen(QStringLiteral("Play Media's press"), press_limit_ms());
            form->DMBX1_MouseUp(Video::Btn_Play_Media);
        }
        QCOMPARE(form->Play_Device(), device);
        QCOMPARE(form->Play_Ext(), name.right(4).toUpper());
        QVERIFY(!form->Get_Finish());
        const QString ended =
            Wait_For_Playback(form->Player(), QStringLiteral("the wait for the playback's end"),
                              [&] { return form->Get_Finish(); });
        QVERIFY2(ended.isEmpty(), qPrintable(ended));
        QCOMPARE(form->Player().errorText(), QString());
        QCOMPARE(saw_window, full_screen);
        QVERIFY(!form->Player().videoWindow());
        // The device stays open until the next press closes it.
        QCOMPARE(form->Play_Ext(), name.right(4).toUpper());
        {
            const Loop_Watch frozen(QStringLiteral("First's press after a playback"),
                                    press_limit_ms());
            form->DMBX1_MouseUp(Collection_Form::Btn_First);
        }
        QCOMPARE(form->Play_Ext(), QString());
    }

    // Esc in the full-screen window, or any record button, stops a playback
    // first.
    void stopping()
    {
        TAVRO_NEEDS_SERVICE(server_ && server_->ok() &&
                                !QMediaDevices::defaultAudioOutput().isNull(),
                            "no sound output here: " + (server_ ? server_->reason() : QString()));
        const QString path = dir->filePath("clip.avi");
        write_file(path, mjpeg_avi());
        QVERIFY(open_with({video("Alpha", 3, path), video("Beta", 0)}));
        QWidget *window = nullptr;
        connect(&form->Player(), &Media_Player::videoWindowShown, this,
                [&](QWidget *w) { window = w; });
        {
            const Loop_Watch frozen(QStringLiteral("Play Media's press"), press_limit_ms());
            form->DMBX1_MouseUp(Video::Btn_Play_Media);
        }
        const QString shown =
            Wait_For_Playback(form->Player(), QStringLiteral("the wait for the video's window"),
                              [&] { return window != nullptr || form->Get_Finish(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
        QVERIFY(window);
        {
            const Loop_Watch frozen(QStringLiteral("Esc in the video's window"),
                                    press_limit_ms());
            QTest::keyClick(window, Qt::Key_Escape);
        }
        QVERIFY(form->Play_Stop());
        QVERIFY(form->Get_Finish());
        QCOMPARE(form->Play_Ext(), QString());
        QVERIFY(!form->Player().isOpen());
        QCOMPARE(form->DMBX1(9)->Text(), QString("Play M&edia"));

        {
            // Stopped as it starts: the player's threads are setting up
            // while the form asks it to stop.
            const Loop_Watch frozen(QStringLiteral("Next's press as a video starts"),
                                    press_limit_ms());
            form->DMBX1_MouseUp(Video::Btn_Play_Media);
            QVERIFY(form->Player().isOpen());
            form->DMBX1_MouseUp(Collection_Form::Btn_Next);
        }
        QVERIFY(!form->Player().isOpen());
        QCOMPARE(G_Cur_Rec, 1);
    }

    // The DVD branch ends the program: it runs in a child process with a
    // script as the player that records its arguments.
    void dvd_player()
    {
        if (qEnvironmentVariableIsSet("TAVRO_DVD_CHILD")) {
            const QString data = qEnvironmentVariable("TAVRO_DVD_CHILD");
            G_Data_Dir = data + "/";
            G_DVD_Prog = data + "/player.sh";
            G_CD_Drive = data + "/disc";
            QVERIFY(open());
            type_into(k_title, "Typed before the DVD");
            Msg_Script::Queue({"4"});
            form->DMBX1_MouseUp(Video::Btn_Play_Media);
            QFAIL("the program did not end");
        }
        const QString data = dir->path();
        QVERIFY(QDir().mkpath(data + "/disc/video_ts"));
        write_file(data + "/disc/video_ts/vts_01_0.ifo", "ifo");
        write_file(data + "/player.sh",
                   "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/args.txt\"\n");
        QFile::setPermissions(data + "/player.sh",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Write_Records(G_Data_Dir + "Videos.zel", {video("Old title", 1)});
        QProcess child;
        child.setChildProcessModifier(End_With_Test());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TAVRO_DVD_CHILD", data);
        // The child ends at once, without removing its home: it goes with ours.
        QVERIFY(QDir().mkpath(data + "/tmp"));
        env.insert("TMPDIR", data + "/tmp");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"dvd_player"});
        const QString hung = Wait_For_Finished(child, QStringLiteral("the DVD player's start"));
        QVERIFY2(hung.isEmpty(), qPrintable(hung));
        QCOMPARE(child.exitCode(), 0);
        // The player is started on its own by the child, which may end first.
        QVERIFY2(Wait_Until([&] { return QFile::exists(data + "/args.txt"); },
                            Hard_Bound_S() * 1000),
                 "the DVD player did not write its arguments");
        QFile args(data + "/args.txt");
        QVERIFY(args.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts),
                 (QStringList{"1", data + "/disc/video_ts/vts_01_0.ifo"}));
        Load_Records(G_Data_Dir + "Videos.zel");
        QCOMPARE(G_Records.value(0).Fields[7], QString("Typed before the DVD"));
    }

    // Quit writes the collection, and the form keeps neither it nor the
    // sorted copy of a listing once it is gone.
    void quit_lets_the_records_go()
    {
        QVERIFY(open_with({video("Night Train", 1), video("Blue Songs", 2)}));
        G_Sort_Recs = G_Records; // as a listing in another order leaves it
        const QString shown = form->Text1_Text(k_title);
        type_into(k_title, "Night Bus");
        QTest::mouseClick(form->DMBX1(Collection_Form::Btn_Quit), Qt::LeftButton);
        QTRY_VERIFY(!form->isVisible());
        QVERIFY(G_Records.isEmpty());
        QVERIFY(G_Sort_Recs.isEmpty());
        Load_Records(G_Data_Dir + "Videos.zel");
        // The record on show carries the typed title, the other its own.
        QStringList titles;
        for (const Item_Rec &r : std::as_const(G_Records))
            titles << r.Fields[7];
        QStringList expected = {"Night Train", "Blue Songs"};
        expected.replace(expected.indexOf(shown), "Night Bus");
        titles.sort();
        expected.sort();
        QCOMPARE(titles, expected);
    }

    void renderings_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("file");
        QTest::newRow("DVD with picture") << 1 << "video_form_dvd.png";
        QTest::newRow("music") << 2 << "video_form_music.png";
    }
    void renderings()
    {
        QFETCH(int, type);
        QFETCH(QString, file);
        QImage cover(300, 400, QImage::Format_RGB32);
        cover.fill(QColor(30, 60, 120));
        QPainter p(&cover);
        p.setPen(Qt::white);
        p.setFont(QFont("DejaVu Sans", 28, QFont::Bold));
        p.drawText(cover.rect(), Qt::AlignCenter, "Night\nTrain");
        p.end();
        QVERIFY(cover.save(G_Pic_Dir + "V/cover.jpg"));
        Item_Rec r = video(type == 1 ? "Night Train" : "Blue Songs", type);
        r.Numbers[1] = 42;
        r.Fields[4] = "****";
        r.Fields[10] = type == 1 ? "Thriller" : "Jazz";
        r.Fields[11] = "1999";
        r.Fields[6] = type == 1 ? "J. Director" : "The Quartet";
        r.Fields[9] = type == 1 ? "Big Studio" : "Small Label";
        r.Fields[5] = "{\\rtf1\\ansi A memo line.}";
        r.Kind_Flag1() = -1;
        r.Kind_Flag2() = -1;
        if (type == 1)
            r.Main_Pic() = "cover.jpg";
        QVERIFY(open_with({r}));
        form->resize(1280, 960);
        QApplication::processEvents();
        const QImage shot = form->grab().toImage();
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/" + file));
        QCOMPARE(form->MyType()->Caption(), QString(type == 1 ? "DVD" : "Music"));
        QCOMPARE(form->My_Zoom(1)->Picture().isEmpty(), type != 1);
        QCOMPARE(form->ZELToggle1(0)->Value(), type == 1 ? 1 : 0);
        QCOMPARE(
            form->Shortlist_Caption()->Caption(),
            QString(type == 1 ? "I want to watch this soon" : "I want to listen to this soon"));
        // The view shows the cover: its middle is the cover's blue.
        if (type == 1) {
            const QRect v = form->My_Zoom(1)->geometry().translated(
                form->My_Zoom(1)->parentWidget()->mapTo(form, QPoint()));
            const QColor mid = shot.pixelColor(v.center());
            QVERIFY2(mid.blue() > mid.red() + 40, qPrintable(mid.name()));
        }
    }
};

TAVRO_TEST_MAIN(Tst_Video_Form)
#include "tst_video_form.moc"
