// The music track form: the grid, the selection, the edits that reach the
// track file, and Index by hand from a disc image.

#include "outside_service.h"
#include "test_env.h"

#include "sound_server.h"

#include "collections/music.h"
#include "controls/zel_button.h"
#include "controls/zel_slider.h"
#include "dressing/messages.h"
#include "platform/cd_audio.h"
#include "platform/persistent_canvas.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "shell/mcidat.h"
#include "store/record_io.h"
#include "store/state/handovers.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "store/track_rec.h"
#include "wiring.h"

#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QLabel>
#include <QtEndian>
#include <cmath>
#include <memory>

namespace {

// Sets only four fields and leaves the rest at their defaults, so two calls with the same
// arguments give equal records. The length follows from the number: track 3 gets 203.
Track_Rec track(const QString &disc, const QString &title, int no)
{
    Track_Rec t;
    t.Disc_Name = disc;
    t.Track_Title = title;
    t.Track_No = qint16(no);
    t.Track_Length = 200 + no;
    return t;
}

// Writes the records one after another through Write_Track. The tests compare whole files with
// this result, so the order of the list matters as much as its contents.
QByteArray track_bytes(const QList<Track_Rec> &tracks)
{
    Record_Writer w;
    for (const Track_Rec &t : tracks)
        Write_Track(w, t);
    return w.bytes();
}

// Returns void because QVERIFY leaves the function with a plain return. The file is closed, and so
// flushed, when f goes out of scope.
void write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray read_file(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The texts stand in the order the messages were asked. Tests that compare the whole list call
// Msg_Script::Reset first, which drops the earlier ones.
QStringList asked_texts()
{
    QStringList texts;
    for (const Msg_Asked &a : Msg_Script::Asked_List())
        texts << a.text;
    return texts;
}

// A cue/bin image of short audio tracks (lengths in sectors, 75 a second).
QString write_disc(const QString &folder, const QList<int> &tracks)
{
    // A raw audio sector holds 588 stereo samples of 4 bytes each; 75 sectors make one second at
    // 44100 Hz.
    constexpr int sector_bytes = 2352;
    QByteArray bin;
    QString cue = QStringLiteral("FILE \"disc.bin\" BINARY\r\n");
    int at = 0;
    for (int i = 0; i < tracks.size(); ++i) {
        // The index is the track's start as minutes, seconds and sectors. With tracks of 40
        // sectors the third starts at 80, which gives 80 / 75 = 1 second and 80 % 75 = 5 sectors,
        // written 00:01:05.
        cue += QStringLiteral("  TRACK %1 AUDIO\r\n    INDEX 01 %2:%3:%4\r\n")
                   .arg(i + 1, 2, 10, QLatin1Char('0'))
                   .arg(at / (75 * 60), 2, 10, QLatin1Char('0'))
                   .arg(at / 75 % 60, 2, 10, QLatin1Char('0'))
                   .arg(at % 75, 2, 10, QLatin1Char('0'));
        // The buffer may start uninitialized because the loop below writes all 4 bytes of each
        // sample, and the size is a multiple of 4.
        QByteArray part(tracks[i] * sector_bytes, Qt::Uninitialized);
        for (int s = 0; s < part.size() / 4; ++s) {
            // The factor i + 1 gives each track its own pitch. The same value goes to the left and
            // right channels.
            const qint16 v = qint16(4000 * std::sin(s * 0.01 * (i + 1)));
            qToLittleEndian(v, part.data() + 4 * s);
            qToLittleEndian(v, part.data() + 4 * s + 2);
        }
        bin += part;
        at += tracks[i];
    }
    QFile b(folder + QStringLiteral("/disc.bin"));
    QFile c(folder + QStringLiteral("/disc.cue"));
    // An empty name tells the caller that the image could not be written. Opening for writing
    // truncates, so a second call in the same folder replaces the first image under the same
    // names.
    if (!b.open(QIODevice::WriteOnly) || !c.open(QIODevice::WriteOnly))
        return {};
    b.write(bin);
    c.write(cue.toLatin1());
    return c.fileName();
}

// A CDDB-over-HTTP server on loopback: answers each request with the next
// scripted body (none left: it never answers) and keeps the commands asked.
class Cddb_Server : public QObject {
public:
    // Taken from the front, one for each request, so a test lists them in the order the form will
    // ask.
    QStringList bodies;
    QStringList commands;

    Cddb_Server()
    {
        // No port is given, so the system picks a free one; url() must therefore be read from the
        // running server.
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the loop takes them all.
            while (QTcpSocket *s = server_.nextPendingConnection())
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { answer(s); });
        });
    }
    QString url() const
    {
        return QStringLiteral("http://127.0.0.1:%1/~cddb/cddb.cgi").arg(server_.serverPort());
    }

private:
    // Runs whenever bytes arrive, and does nothing until the blank line that ends the request
    // headers is in. The buffer is shared by all sockets, so requests have to come one at a time.
    void answer(QTcpSocket *s)
    {
        buffer_ += s->readAll();
        if (!buffer_.contains("\r\n\r\n"))
            return;
        // The request line reads "GET target HTTP/1.x", so the second word is the target. Its cmd
        // value is kept decoded, which lets tests compare it as plain text.
        const QByteArray target = buffer_.split(' ').value(1);
        buffer_.clear();
        commands << QUrlQuery(QUrl(QString::fromLatin1(target)).query())
                        .queryItemValue("cmd", QUrl::FullyDecoded);
        // The command is already recorded here, so a test can see that a request came in even when
        // it gets no answer. The socket stays open, and the client has to give up by itself.
        if (bodies.isEmpty())
            return;
        const QByteArray body = bodies.takeFirst().toUtf8();
        s->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // Closes only after the pending bytes are written, so the body is not cut short.
        s->disconnectFromHost();
    }

    QTcpServer server_;
    QByteArray buffer_;
};

} // namespace

// The tests drive a real form through its handlers and then check the global track list, the boxes
// and the track file. init() gives each test fresh globals and its own folder, so none depends on
// what another left behind.
class Tst_Music_Form : public QObject {
    Q_OBJECT

    std::unique_ptr<Sound_Server> server_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Music> form_;

    QString path() const { return dir_->path() + "/musik.zel"; }

    // Makes a one-record collection whose field 7 is the disc name, then loads the form on it. The
    // globals must be set before Form_Load. A second call destroys the earlier form, so pointers
    // from a previous open() must not be used again.
    Music *open(const QString &disc)
    {
        G_Records = {Item_Rec()};
        G_Records[0].Fields[7] = disc;
        G_Cur_Rec = 0;
        form_ = std::make_unique<Music>();
        form_->Form_Load();
        form_->show();
        return form_.get();
    }

    // Titles and numbers both count from 1, so the track at list position 5 is "t5".
    void write_many(const QString &disc, int n)
    {
        QList<Track_Rec> tracks;
        for (int i = 1; i <= n; ++i)
            tracks << track(disc, "t" + QString::number(i), i);
        write_file(path(), track_bytes(tracks));
    }

    // Calls the press and release handlers directly. The height is in twips from the top of the
    // grid: half a row height hits the first visible row, one and a half the second.
    void click_row_y(Music *m, double y_twips)
    {
        m->Grid_Press();
        m->Grid_Release(y_twips);
    }

private slots:
    void initTestCase() { server_ = std::make_unique<Sound_Server>(); }

    void init()
    {
        // The globals are reset first, since the data folder set below is one of them.
        Reset_Globals();
        Msg_Script::Reset();
        dir_ = std::make_unique<QTemporaryDir>();
        G_Data_Dir = dir_->path() + "/";
    }

    void cleanup()
    {
        // The form goes first, while its folder still exists; the folder is replaced only by the
        // next init().
        form_.reset();
        Stop_CD();
        Msg_Script::Reset();
    }

    void edits_reach_the_file()
    {
        // Disc A has three tracks here, one stored under a name with a trailing blank, and a track
        // of disc B lies between them. The load must find all three, and the save must leave B's
        // track alone.
        write_file(path(), track_bytes({track("A", "a1", 1), track("B", "b1", 1),
                                        track("A ", "a2", 2), track("A", "a3", 3)}));
        Music *m = open("A");
        QCOMPARE(G_Cd_Tracks, 3);
        QCOMPARE(m->Text1(2)->text(), QStringLiteral("a1"));
        QCOMPARE(m->Text1(3)->text(), QStringLiteral("1"));
        QCOMPARE(G_Tracks[2].Track_Title, QStringLiteral("a2"));

        // An edit is stored when another row is clicked.
        m->Text1(2)->setText("a1 edited");
        click_row_y(m, 1.5 * m->Row_Height()); // row 2
        QCOMPARE(m->Cur_Track(), 2);
        QCOMPARE(m->Text1(2)->text(), QStringLiteral("a2"));
        QCOMPARE(G_Tracks[1].Track_Title, QStringLiteral("a1 edited"));

        // Deleting track 1 leaves entry 0 selected, its boxes empty.
        click_row_y(m, 0.5 * m->Row_Height());
        QCOMPARE(m->Cur_Track(), 1);
        m->Delete_Track();
        QCOMPARE(m->Cur_Track(), 0);
        QCOMPARE(m->Text1(3)->text(), QStringLiteral("0"));
        QCOMPARE(m->Text1(4)->text(), QStringLiteral("0"));
        QCOMPARE(m->Text1(2)->text(), QString());
        // Entry 0 is never stored into, so Exit leaves it empty.
        m->Text1(2)->setText("not a track");
        m->Exit();
        QCOMPARE(G_Tracks[0], Track_Rec());

        // The padded name is saved once, under the record's name.
        Track_Rec a2 = track("A", "a2", 2), a3 = track("A", "a3", 3);
        a2.Disc_Name = "A ";
        // The other disc's track now comes first and the open disc's tracks follow it: a1, b1, a2,
        // a3 has become b1, a2, a3. The edited a1 went with the deletion.
        QCOMPARE(read_file(path()), track_bytes({track("B", "b1", 1), a2, a3}));

        // Text typed and followed by Exit is kept.
        m = open("A");
        QCOMPARE(G_Cd_Tracks, 2);
        // With a1 gone, a2 is the first track and the one selected after loading, so the artist is
        // stored there.
        m->Text1(0)->setText("Singer");
        m->Exit();
        a2.Artist = "Singer";
        QCOMPARE(read_file(path()), track_bytes({track("B", "b1", 1), a2, a3}));
    }

    // Alt+letter and Alt+Shift+letter type nothing into the track's boxes.
    void alt_letters_never_type()
    {
        write_file(path(), track_bytes({track("A", "a1", 1)}));
        Music *m = open("A");
        for (int index = 0; index <= 4; ++index) {
            QLineEdit *box = m->Text1(index);
            // Boxes that are missing, disabled or read-only take no typing, so they would prove
            // nothing.
            if (!box || !box->isEnabled() || box->isReadOnly())
                continue;
            box->setFocus(Qt::MouseFocusReason);
            const QString before = box->text();
            for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key) {
                QTest::keyClick(box, Qt::Key(key), Qt::AltModifier);
                QTest::keyClick(box, Qt::Key(key), Qt::AltModifier | Qt::ShiftModifier);
            }
            QCOMPARE(box->text(), before);
        }
        // Shows that key events do reach the box; without it the unchanged text above could pass
        // for the wrong reason.
        QTest::keyClick(m->Text1(2), Qt::Key_7);
        QVERIFY(m->Text1(2)->text().endsWith(QLatin1Char('7'))); // a plain key types
    }

    void grid_and_slider()
    {
        // No tracks: stripes only, the track buttons off, no slider.
        Music *m = open("Empty");
        QCOMPARE(G_Cd_Tracks, 0);
        QVERIFY(m->Button("MBX2")->Disabled());
        QVERIFY(m->Button("MBX4")->Disabled());
        QVERIFY(!m->Image4()->isEnabled() && !m->Image5()->isEnabled());
        QVERIFY(!m->Slider1()->isVisible());
        // A store into a position the list does not hold is not made.
        m->Delete_Track();
        m->Next_Track();
        // Entry 0 is always present and real tracks start at 1, so an empty list has size 1.
        QCOMPARE(G_Tracks.size(), 1);
        QCOMPARE(G_Tracks[0], Track_Rec());

        // 19 and 20 tracks are the two sides of the limit at which a loaded list gets its slider.
        // The file is rewritten before each open() because the form reads it on loading.
        write_many("D", 19);
        m = open("D");
        QVERIFY(!m->Slider1()->isVisible());
        write_many("D", 20);
        m = open("D");
        QVERIFY(m->Slider1()->isVisible());
        QVERIFY(m->Rows_Shown() > 5 && m->Row_Height() > 0);

        // Below the last row: the last track.
        click_row_y(m, (m->Rows_Shown() + 5) * double(m->Row_Height()));
        QCOMPARE(m->Cur_Track(), 20);
        m->Next_Track();
        QCOMPARE(m->Cur_Track(), 20);
        click_row_y(m, 1);
        m->Previous_Track();
        QCOMPARE(m->Cur_Track(), 1);
        // The next arrow acts on the press, showing its pressed face.
        const QImage up = m->Image5()->pixmap().toImage();
        QTest::mousePress(m->Image5(), Qt::LeftButton);
        QCOMPARE(m->Cur_Track(), 2);
        QVERIFY(m->Image5()->pixmap().toImage() != up);
        QTest::mouseRelease(m->Image5(), Qt::LeftButton);
        QCOMPARE(m->Image5()->pixmap().toImage(), up);

        m->Slider1()->Set_Val(5);
        QCOMPARE(m->Cur_Track(), 5);
        QCOMPARE(m->Text1(2)->text(), QStringLiteral("t5"));

        // The first visible row shows track 5 on white, the second is striped.
        const QImage grid = persistentCanvas::imageOf(m->Picture1()).copy();
        const int row = Twips_To_Pixels(m->Row_Height());
        QCOMPARE(QColor(grid.pixel(grid.width() / 2, row / 2)), QColor(Qt::white));
        QVERIFY(QColor(grid.pixel(grid.width() - 40, row + row / 2)) != QColor(Qt::white));
        // Some dark text lies in the first row's title column.
        bool text = false;
        // Stops at the first dark pixel and keeps two pixels clear of the row's upper and lower
        // edges.
        for (int x = Twips_To_Pixels(1200); x < Twips_To_Pixels(1600) && !text; ++x)
            for (int y = 2; y < row - 2 && !text; ++y)
                text = qGray(grid.pixel(x, y)) < 100;
        QVERIFY(text);
        QVERIFY(m->grab().save(Test_Env::renderings_dir() + "/music_grid.png"));
    }

    void index_by_hand()
    {
        const QString cue14 = write_disc(dir_->path(), QList<int>(14, 10));
        QVERIFY(!cue14.isEmpty());
        G_CD_Drive = cue14;
        Music *m = open("Disc");
        // Answers are used in the order the questions come: "3" declines the Internet lookup and
        // "4" closes the final message.
        Msg_Script::Queue({"3", "4"});
        m->Index();
        QCOMPARE(asked_texts().last(), QStringLiteral("Please amend the Details as required"));
        QCOMPARE(G_Cd_Tracks, 14);
        // Fourteen tracks and the empty entry 0.
        QCOMPARE(G_Tracks.size(), 15);
        for (int i = 1; i <= 14; ++i) {
            QCOMPARE(G_Tracks[i].Track_No, qint16(i));
            QCOMPARE(G_Tracks[i].Track_File, QString("Track%1.cda").arg(i, 2, 10, QChar('0')));
            QVERIFY(G_Tracks[i].Track_Title.isEmpty());
        }
        QVERIFY(!m->Slider1()->isVisible());

        // A second Index asks first; Cancel keeps the list.
        Msg_Script::Reset();
        Msg_Script::Queue({"2"});
        m->Index();
        QCOMPARE(asked_texts(), QStringList{"Indexing will erase all current Records"});
        QCOMPARE(G_Cd_Tracks, 14);

        QDir(dir_->path()).remove("disc.bin");
        const QString cue18 = write_disc(dir_->path(), QList<int>(18, 10));
        Msg_Script::Reset();
        // The extra first answer accepts the warning that the current records will be erased. The
        // drive setting needs no change, as the new image has the same name.
        Msg_Script::Queue({"4", "3", "4"});
        m->Index();
        QCOMPARE(G_Cd_Tracks, 18);
        // After Index the slider shows at 18 tracks, while a list loaded from the file has none at
        // 19, so the two paths have different limits.
        QVERIFY(m->Slider1()->isVisible());
    }

    void index_endings_keep_the_list()
    {
        write_many("K", 3);
        const QByteArray before = read_file(path());
        Music *m = open("K");
        G_CD_Drive.clear();
        // One answer for the erase warning and one for the message about the drive. The warning
        // alone must not empty the list: the three tracks have to survive the failure that
        // follows.
        Msg_Script::Queue({"4", "4"});
        m->Index();
        QCOMPARE(asked_texts().last(),
                 QStringLiteral("Please set the CD Drive in the Set Up Form"));
        QCOMPARE(G_Cd_Tracks, 3);
        QCOMPARE(G_Tracks.size(), 4);

        G_CD_Drive = dir_->path() + "/none.cue";
        Msg_Script::Reset();
        Msg_Script::Queue({"4", "3", "4"});
        m->Index();
        QCOMPARE(asked_texts().last(), QStringLiteral("Please insert a Music CD"));
        m->Exit();
        // Exit saves the list, so equal bytes show that neither failed Index changed a track.
        QCOMPARE(read_file(path()), before);
    }

    void play_and_follow_the_disc()
    {
        TAVRO_NEEDS_SERVICE(server_->ok(), server_->reason());
        // Each track lasts 40 / 75, about half a second, and the disc about two, well inside the
        // 10-second waits below.
        G_CD_Drive = write_disc(dir_->path(), {40, 40, 40, 40});
        CdAudio::setSource(G_CD_Drive);
        Msg_Script::Queue({"3", "4"});
        Music *m = open("P");
        m->Index();
        QCOMPARE(G_Cd_Tracks, 4);

        // Play plays the selected track, by its place in the list, to its end.
        m->Slider1()->Set_Val(3);
        QCOMPARE(m->Cur_Track(), 3);
        // The spy is set up before Play so that the end of so short a track cannot be missed.
        QSignalSpy ended(&CdAudio::instance(), &CdAudio::finished);
        m->Play();
        QVERIFY(CdAudio::instance().isPlaying());
        QCOMPARE(CdAudio::instance().currentTrack(), 3);
        QVERIFY(ended.wait(10000));
        QVERIFY(!CdAudio::instance().isPlaying());

        m->Slider1()->Set_Val(1);
        m->Play_Cd_Press();
        QCOMPARE(m->Button("MBX5")->Text(), QStringLiteral("Stop"));
        QCOMPARE(m->Cur_Track(), 1);
        QVERIFY(m->Button("MBX2")->Disabled());
        // Follow the disc until it reaches track 2 (each tick as the timer
        // would run it).
        QVERIFY(QTest::qWaitFor([&] { return CdAudio::instance().currentTrack() >= 2; }, 10000));
        m->Follow_Disc();
        QVERIFY(m->Cur_Track() >= 2);
        QVERIFY(m->Button("ZelButton1")->Disabled());
        m->Play_Cd_Press();
        QCOMPARE(m->Button("MBX5")->Text(), QStringLiteral("Play &CD"));
        QVERIFY(!CdAudio::instance().isPlaying());
        QVERIFY(!m->Timer1()->isActive());
    }

    void index_online()
    {
        // Three two-second tracks: offsets 150, 300, 450 frames, 8 seconds
        // in all; id = (2 + 4 + 6) << 24 | (8 - 2) << 8 | 3.
        G_CD_Drive = write_disc(dir_->path(), {150, 150, 150});
        Cddb_Server cddb;
        settings::setValue("init", "cddb", cddb.url());
        settings::setValue("init", "email", "me@example.org");
        // The first body answers the query with a category and id, the second is the entry itself,
        // ended by a single dot. TTITLE2 is split over two lines that have to be joined into
        // "Three".
        cddb.bodies = {"200 rock 0c000603 The Band / Best Of\r\n",
                       "210 rock 0c000603\r\nDTITLE=The Band / Best Of\r\nTTITLE0=One\r\n"
                       "TTITLE1=Two\r\nTTITLE2=Thr\r\nTTITLE2=ee\r\n.\r\n"};
        Music *m = open("Online");
        Msg_Script::Queue({"1", "1"});
        m->Index();
        // The offsets include the 150-frame lead-in, so the disc ends at 600 frames, or 8 seconds.
        // The id is 12, 6 and 3 put together: 0c, 0006, 03.
        QCOMPARE(cddb.commands.value(0), QStringLiteral("cddb query 0c000603 3 150 300 450 8"));
        QCOMPARE(cddb.commands.value(1), QStringLiteral("cddb read rock 0c000603"));
        // Confirmed address: neither asked again nor saved again.
        const QStringList asked{"Select <Yes> to attempt to get the Details from the "
                                "Internet\r\nor  select <No> to enter them yourself",
                                "Is your e-mail \r\nme@example.org ?"};
        QCOMPARE(asked_texts(), asked);
        QCOMPARE(G_Cd_Tracks, 3);
        QCOMPARE(G_Rep_Tracks, 3);
        QCOMPARE(G_Tracks[1].Artist, QStringLiteral("The Band"));
        QCOMPARE(G_Tracks[3].Track_Title, QStringLiteral("Three"));
        // 150 sectors at 75 a second.
        QCOMPARE(G_Tracks[2].Track_Length, 2);
        QVERIFY(m->Went_Online());

        // Nothing found: the message, then the drive listing.
        cddb.commands.clear();
        cddb.bodies = {"202 No match\r\n"};
        Msg_Script::Reset();
        // Five answers in order: the erase warning, the lookup, the address, "No Information
        // Found" and the closing message. That is why the fourth text, value(3), is checked below.
        Msg_Script::Queue({"4", "1", "1", "4", "4"});
        m->Index();
        QCOMPARE(asked_texts().value(3), QStringLiteral("No Information Found"));
        QCOMPARE(asked_texts().last(), QStringLiteral("Please amend the Details as required"));
        QCOMPARE(G_Tracks[1].Track_File, QStringLiteral("Track01.cda"));

        // The closing form asks to go offline.
        Msg_Script::Reset();
        Msg_Script::Queue({"4"});
        m->close();
        QCOMPARE(asked_texts(), QStringList{"Please Disconnect from the Internet now"});
    }

    void index_online_without_an_answer()
    {
        G_CD_Drive = write_disc(dir_->path(), {150, 150});
        Cddb_Server cddb; // answers nothing
        // The wait is the same whatever its length: a short one.
        G_Stand_Ins.cddb_answer_ms = 1000;
        settings::setValue("init", "cddb", cddb.url());
        settings::setValue("init", "email", "");
        Music *m = open("Quiet");
        // With no address stored the form asks for one, so the second answer is the typed address,
        // which is then saved.
        Msg_Script::Queue({"1", "me@example.org", "4"});
        m->Index();
        QCOMPARE(settings::value("init", "email"), QStringLiteral("me@example.org"));
        // The request did reach the server, so the list comes from the drive because the answer
        // never came, not because the connection failed.
        QCOMPARE(cddb.commands.size(), 1);
        QCOMPARE(G_Cd_Tracks, 2);
        QCOMPARE(asked_texts().last(), QStringLiteral("Please amend the Details as required"));
    }

    void wired_from_the_video_form()
    {
        // Reset_Globals in init() leaves the handover empty, so only Wire_Program can have set it.
        QVERIFY(!G_Handovers.music);
        Wire_Program();
        QVERIFY(G_Handovers.music);
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after
// it.
TAVRO_TEST_MAIN(Tst_Music_Form)
#include "tst_music_form.moc"
