/*
 * Writes small CD images to a temporary folder and checks where the player places their tracks,
 * where play ends and which messages appear. Before a test, init writes a three-track disc and
 * makes it the source of the shared CdAudio instance; some tests then write another disc over it.
 * They drive the player directly or through Play_CD, Play_CDTrack and Stop_CD, and read the
 * messages back from Msg_Script. Source and stall time live in that one instance, so each test has
 * to set its source before it plays, and cleanup has to stop the disc and put the stall time back.
 */
#include "outside_service.h"
#include "child_process.h"
#include "test_env.h"

#include "sound_server.h"

#include "dressing/messages.h"
#include "platform/cd_audio.h"
#include "store/state/reset_globals.h"
#include "shell/mcidat.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QProcess>
#include <QtEndian>

#include <cdio/cdio.h>

#include <cmath>
#include <memory>

namespace {

// One sector is 1/75 second of 44.1 kHz 16-bit stereo: 588 frames of 4 bytes make 2352 bytes, and
// 75 times 588 is 44100.
constexpr int sector_bytes = 2352;

// A disc image of short audio tracks (lengths in sectors, 75 a second) and,
// when asked, a data track after them; libcdio opens it as it would a drive.
QString write_disc(const QString &folder, const QList<int> &tracks, bool data_track = false)
{
    QByteArray bin;
    QString cue = QStringLiteral("FILE \"disc.bin\" BINARY\r\n");
    int at = 0;
    int number = 0;
    // Appends one track to both the sheet and the image. The start is taken from `at` before it
    // moves on, and is written as minutes, seconds and sectors: a track at sector 4515 gets 4515 /
    // 4500 = 1, 60 % 60 = 0 and 4515 % 75 = 15, so 01:00:15.
    const auto add_track = [&](const char *mode, int sectors, int tone) {
        ++number;
        cue += QStringLiteral("  TRACK %1 %2\r\n    INDEX 01 %3:%4:%5\r\n")
                   .arg(number, 2, 10, QLatin1Char('0'))
                   .arg(QLatin1String(mode))
                   .arg(at / (75 * 60), 2, 10, QLatin1Char('0'))
                   .arg(at / 75 % 60, 2, 10, QLatin1Char('0'))
                   .arg(at % 75, 2, 10, QLatin1Char('0'));
        const int frames = sectors * sector_bytes / 4;
        // May start uninitialized because a sector is a whole number of 4-byte frames, so the loop
        // below writes every byte.
        QByteArray part(sectors * sector_bytes, Qt::Uninitialized);
        for (int i = 0; i < frames; ++i) {
            // Each track sounds at its own multiple of about 70 Hz (0.01 radian a frame), and the
            // peak of 5000 stays well inside 16 bits.
            const qint16 v = qint16(5000 * std::sin(i * 0.01 * tone));
            qToLittleEndian(v, part.data() + 4 * i);
            qToLittleEndian(v, part.data() + 4 * i + 2);
        }
        bin += part;
        at += sectors;
    };
    for (int i = 0; i < tracks.size(); ++i)
        add_track("AUDIO", tracks[i], i + 1);
    // One second long and filled with the same kind of wave; only the mode in the cue sheet marks
    // it as data.
    if (data_track)
        add_track("MODE1/2352", 75, 9);
    QFile b(folder + QStringLiteral("/disc.bin"));
    QFile c(folder + QStringLiteral("/disc.cue"));
    // A null string tells the caller that a file could not be opened. On success both files are
    // closed, and so flushed, when the function returns, before the caller can use the path.
    if (!b.open(QIODevice::WriteOnly) || !c.open(QIODevice::WriteOnly))
        return {};
    b.write(bin);
    c.write(cue.toLatin1());
    return c.fileName();
}

} // namespace

class Tst_Cd_Audio : public QObject {
    Q_OBJECT

    std::unique_ptr<Sound_Server> server_;
    // Replaced for each test, which deletes the former folder with its images.
    std::unique_ptr<QTemporaryDir> dir_;
    QString disc_;

    bool has_output() const { return !QMediaDevices::defaultAudioOutput().isNull(); }

private slots:
    void initTestCase()
    {
        server_ = std::make_unique<Sound_Server>();
        if (!server_->ok())
            qInfo("Tests that play will skip: %s", qPrintable(server_->reason()));
    }

    void init()
    {
        Reset_Globals();
        Msg_Script::Queue({});
        dir_ = std::make_unique<QTemporaryDir>();
        // Tracks of 0.2 s, 0.4 s and 0.2 s: starts 0, 200 and 600 ms, length 800 ms.
        disc_ = write_disc(dir_->path(), {15, 30, 15});
        QVERIFY(!disc_.isEmpty());
        CdAudio::setSource(disc_);
    }

    void cleanup()
    {
        // Runs after a failed test too, so a track still playing doesn't carry on into the next
        // one.
        Stop_CD();
        CdAudio::instance().setStallMs(3000);
    }

    void track_positions_in_milliseconds()
    {
        CdAudio &cd = CdAudio::instance();
        QVERIFY2(cd.open(), qPrintable(cd.errorString()));
        QCOMPARE(cd.firstTrack(), 1);
        QCOMPARE(cd.lastTrack(), 3);
        QCOMPARE(cd.trackStartMs(1), 0);
        QCOMPARE(cd.trackStartMs(2), 200);
        // 15 + 30 sectors come before it, and 45 / 75 s is 600 ms.
        QCOMPARE(cd.trackStartMs(3), 600);
        QCOMPARE(cd.trackStartMs(4), 800); // the lead-out
        QCOMPARE(cd.lengthMs(), 800);
        // One number past the lead-out there is no position left to give.
        QCOMPARE(cd.trackStartMs(5), -1);
        QVERIFY(cd.isAudioTrack(2));
        QVERIFY(!cd.hasTrack(0));
        QCOMPARE(cd.currentTrack(), 1);
        Stop_CD();
        QVERIFY(!cd.isOpen());
    }

    void play_track_to_the_next_start_data()
    {
        QTest::addColumn<QList<int>>("sectors");
        QTest::addColumn<int>("track");
        QTest::addColumn<qint64>("end");
        const QList<int> disc{15, 30, 15};
        QTest::newRow("middle track ends where the next begins") << disc << 2 << qint64(600);
        QTest::newRow("last track ends at the disc's length") << disc << 3 << qint64(800);
        // Starts at 66.7 ms and lasts 133.3 ms: neither a whole millisecond.
        QTest::newRow("track of no whole milliseconds ends where the next begins")
            << QList<int>{5, 10, 15} << 2 << qint64(200);
    }

    void play_track_to_the_next_start()
    {
        TAVRO_NEEDS_SERVICE(has_output(), "no sound output here: " + server_->reason());
        QFETCH(QList<int>, sectors);
        QFETCH(int, track);
        QFETCH(qint64, end);
        disc_ = write_disc(dir_->path(), sectors);
        CdAudio::setSource(disc_);
        CdAudio &cd = CdAudio::instance();
        // Both start with values that fail the comparisons below, so a track that ends without the
        // finished signal can't pass.
        qint64 reached = -1;
        QString error = QStringLiteral("never finished");
        // The connection ends with this function, however it ends.
        QObject scope;
        connect(&cd, &CdAudio::finished, &scope, [&] {
            // Read inside the signal, because the disc is closed again by the time the wait below
            // is over.
            reached = cd.positionMs();
            error = cd.errorString();
        });
        bool ended = false;
        Play_CDTrack(track, 3, [&] { ended = true; });
        // The track plays on while the user's input goes on.
        QVERIFY(!ended);
        QVERIFY(cd.isPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(ended, 60000);
        QCOMPARE(error, QString());
        // Has to be exact: in the last row, start and length cut to milliseconds separately would
        // give 66 + 133 = 199 instead of 200.
        QCOMPARE(reached, end);
        QVERIFY(!cd.isOpen()); // closed again, as the routine ends with Stop_CD
        QVERIFY(Msg_Script::Asked_List().isEmpty());
    }

    // On a busy machine the sound server's answers come late, after the
    // track has ended and its sound output has been stopped and deleted.
    // The tracks play in a child whose server answers the output's drains
    // 300 ms late, with freed memory filled, so that an answer that reaches
    // a deleted output fails the child every time.
    void late_answers_of_the_sound_server_reach_no_deleted_output()
    {
        TAVRO_NEEDS_SERVICE(has_output(), "no sound output here: " + server_->reason());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TAVRO_LATE_SOUND_ANSWERS));
        // The fill byte 85 (0x55) replaces the contents of freed blocks, so a stale pointer read
        // from one is not a usable address. The per-thread cache is turned off so that freed
        // blocks don't go there.
        env.insert(QStringLiteral("GLIBC_TUNABLES"),
                   QStringLiteral("glibc.malloc.tcache_count=0:glibc.malloc.perturb=85"));
        // The same under the address sanitizer, which also takes a preloaded
        // library after its own.
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) +
                       QStringLiteral(":verify_asan_link_order=0:max_free_fill_size=4096:"
                                      "free_fill_byte=85"));
        // The child runs initTestCase itself and makes its own server, so it must not inherit the
        // address of another one.
        env.remove(QStringLiteral("PULSE_SERVER"));
        QProcess child;
        child.setChildProcessModifier(End_With_Test());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Runs this same program with only the playing test named, so the child goes through all
        // its rows but never starts a child of its own.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("play_track_to_the_next_start")});
        const QString hung =
            Wait_For_Finished(child, QStringLiteral("the track played beside a late sound server"));
        QVERIFY2(hung.isEmpty(), qPrintable(hung));
        const QString said = QString::fromLocal8Bit(child.readAll());
        // Without this line in the output, a child that passed would show nothing about late
        // answers.
        QVERIFY2(said.contains(QStringLiteral("answers drains late")), qPrintable(said));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 qPrintable(said));
    }

    void track_outside_the_disc_returns_at_once_data()
    {
        QTest::addColumn<int>("track");
        QTest::addColumn<int>("tracks");
        QTest::newRow("zero") << 0 << 3;
        // The count given allows track 4 but the disc has three; in the next row the disc has
        // track 3 but the count stops at 2. Either limit alone has to refuse the track.
        QTest::newRow("past the disc") << 4 << 4;
        QTest::newRow("past the count given") << 3 << 2;
        QTest::newRow("negative") << -1 << 3;
    }

    void track_outside_the_disc_returns_at_once()
    {
        QFETCH(int, track);
        QFETCH(int, tracks);
        QSignalSpy finished(&CdAudio::instance(), &CdAudio::finished);
        bool ended = false;
        Play_CDTrack(track, tracks, [&] { ended = true; });
        // No event loop runs between the call and this check, so the callback must have been
        // called inside Play_CDTrack itself.
        QVERIFY(ended);
        QVERIFY(!CdAudio::instance().isOpen());
        QCOMPARE(finished.count(), 0);
        QVERIFY(Msg_Script::Asked_List().isEmpty());
    }

    void data_track_is_refused()
    {
        disc_ = write_disc(dir_->path(), {15, 15}, true);
        CdAudio::setSource(disc_);
        // The data track follows two audio tracks, which makes it number 3.
        Play_CDTrack(3, 3);
        const auto asked = Msg_Script::Asked_List();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].text, QStringLiteral("Track 3 of the CD holds data, not sound."));
        QVERIFY(!CdAudio::instance().isOpen());
    }

    // The whole disc plays on after the call returns, and Stop_CD ends it.
    void play_whole_disc_and_stop()
    {
        TAVRO_NEEDS_SERVICE(has_output(), "no sound output here: " + server_->reason());
        CdAudio &cd = CdAudio::instance();
        QSignalSpy finished(&cd, &CdAudio::finished);
        Play_CD();
        QVERIFY(Msg_Script::Asked_List().isEmpty());
        QVERIFY(cd.isPlaying());
        QVERIFY(finished.wait(20000));
        QCOMPARE(cd.positionMs(), 800);
        // The end of the disc, at 800 ms, still counts as part of the last track.
        QCOMPARE(cd.currentTrack(), 3);
        QCOMPARE(cd.errorString(), QString());

        Play_CD();
        QVERIFY(cd.isPlaying());
        Stop_CD();
        QVERIFY(!cd.isPlaying());
        QVERIFY(!cd.isOpen());
        // Still the one signal from the first run: stopping by hand does not send finished.
        QCOMPARE(finished.count(), 1);
    }

    // A disc that can no longer be read (here its image is cut short while it
    // plays) ends the track's wait instead of holding the caller for ever.
    void unreadable_disc_ends_the_wait()
    {
        TAVRO_NEEDS_SERVICE(has_output(), "no sound output here: " + server_->reason());
        // The second track lasts 60 s, so the image is cut long before play could reach its end.
        disc_ = write_disc(dir_->path(), {15, 75 * 60});
        CdAudio::setSource(disc_);
        CdAudio &cd = CdAudio::instance();
        cd.setStallMs(500);
        qint64 reached = -1;
        QObject scope;
        connect(&cd, &CdAudio::finished, &scope, [&] { reached = cd.positionMs(); });
        bool ended = false;
        Play_CDTrack(2, 2, [&] { ended = true; });
        // Once playing has begun.
        QVERIFY(cd.isPlaying());
        QFile bin(dir_->filePath(QStringLiteral("disc.bin")));
        QVERIFY(bin.resize(0));
        // Waits longer than the whole track, so play that ran on to the end regardless would fail
        // at the position check below, not here.
        QTRY_VERIFY_WITH_TIMEOUT(ended, 100000);
        // Track 2 starts at 200 ms and would end at 60200 ms; stopping below that shows that play
        // broke off early.
        QVERIFY(reached >= 200);
        QVERIFY(reached < 200 + 60000);
        const auto asked = Msg_Script::Asked_List();
        QCOMPARE(asked.size(), 1);
        QVERIFY(!asked[0].text.isEmpty());
        QVERIFY(!cd.isOpen());
    }

    void no_sound_output_says_so()
    {
        if (has_output())
            QSKIP("this machine has a sound output");
        Play_CD();
        const auto asked = Msg_Script::Asked_List();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].text, QStringLiteral("No sound output was found to play the CD on."));
        QVERIFY(!CdAudio::instance().isOpen());
    }

    void no_drive_or_image_says_so()
    {
        CdAudio::setSource(dir_->filePath(QStringLiteral("missing.cue")));
        Play_CD();
        Play_CDTrack(1, 3);
        auto asked = Msg_Script::Asked_List();
        // One message from each of the two calls.
        QCOMPARE(asked.size(), 2);
        for (const auto &a : asked) {
            QVERIFY(a.text.contains(QStringLiteral("missing.cue")));
            QCOMPARE(a.icon, 0);
            QCOMPARE(a.layout, 1);
        }

        // The machine's own drive, when it has none.
        char *drive = cdio_get_default_device(nullptr);
        // Noted before the string is freed, as libcdio hands it over to the caller.
        const bool has_drive = drive != nullptr;
        cdio_free(drive);
        if (has_drive)
            QSKIP("this machine has a CD drive");
        // Clears the two messages above, so that the count below covers only the next call.
        Msg_Script::Reset();
        Msg_Script::Queue({});
        CdAudio::setSource(QString());
        Play_CD();
        asked = Msg_Script::Asked_List();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].text, QStringLiteral("No CD drive was found."));
        QVERIFY(!CdAudio::instance().isOpen());
    }
};

TAVRO_TEST_MAIN(Tst_Cd_Audio)
#include "tst_cd_audio.moc"
