#include "outside_service.h"
#include "test_env.h"
#include "hang_watch.h"
#include "wait_until.h"

#include "sound_server.h"

#include "dressing/messages.h"
#include "platform/sound_player.h"
#include "platform/voice_recorder.h"
#include "platform/wave_file.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "shell/mcidat.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QtEndian>

#include <cmath>
#include <optional>
#include <memory>

namespace {

quint16 le16(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 le32(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// A mono 16-bit tone of the given length, written as a wave file.
void write_tone(const QString &path, int ms)
{
    wave::Format f;
    f.sampleRate = 8000;
    const int samples = int(f.sampleRate) * ms / 1000;
    QByteArray data(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i)
        qToLittleEndian(qint16(6000 * std::sin(i * 0.3)), data.data() + 2 * i);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(wave::header(f, quint32(data.size())) + data);
}

} // namespace

// Runs the event loop until what a playback or a take should come to holds,
// within a step's time on a busy machine, well inside the test's limit; a call
// the loop makes that never returns ends the test naming what was waited for.
template <typename Cond> bool Wait_For_Sound(const char *what, Cond cond, int limit_ms = 30000)
{
    const Loop_Watch frozen(QString::fromLatin1(what), limit_ms + 10000);
    return Wait_Until(cond, limit_ms);
}

class Tst_Sound_Notes : public QObject {
    Q_OBJECT

    std::unique_ptr<Sound_Server> server_;
    std::unique_ptr<QTemporaryDir> home_;
    QString sound_;
    // Each function's calls into the sound system (a device asked for, a
    // take started or stopped) outside the waits that watch their own: one
    // that never returns ends the test naming the function, well inside the
    // test runner's limit, instead of the runner killing it without a word.
    std::optional<Loop_Watch> whole_;

    bool has_output() const { return !QMediaDevices::defaultAudioOutput().isNull(); }
    bool has_input() const { return !QMediaDevices::defaultAudioInput().isNull(); }

private slots:
    void initTestCase()
    {
        // Before anything asks Qt for its devices.
        server_ = std::make_unique<Sound_Server>();
        if (!server_->ok())
            qInfo("Tests that need a sound device will skip: %s", qPrintable(server_->reason()));
    }

    void init()
    {
        whole_.emplace(QStringLiteral("its calls into the sound system"), 80000);
        Reset_Globals();
        Msg_Script::Queue({});
        home_ = std::make_unique<QTemporaryDir>();
        G_Data_Dir = home_->filePath(QStringLiteral("data")) + QLatin1Char('/');
        sound_ = G_Data_Dir + QStringLiteral("Sound/");
        QVERIFY(QDir().mkpath(sound_));
    }

    void cleanup() { whole_.reset(); }

    void note_names_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("stored");
        QTest::newRow("blanks around and one inside") << "  Blue Vase.wav "
                                                      << "Blue_Vase.wav";
        QTest::newRow("coin fields joined by two spaces") << "1921  Florin.wav"
                                                          << "1921__Florin.wav";
        QTest::newRow("slash stays one file") << "1/2 d.wav"
                                              << "1_2_d.wav";
        QTest::newRow("backslash") << "a\\b.wav"
                                   << "a_b.wav";
        QTest::newRow("climbing out") << "../../etc/x.wav"
                                      << "____etc_x.wav";
        QTest::newRow("reserved characters") << "a:b*c?d\"e<f>g|h.wav"
                                             << "a_b_c_d_e_f_g_h.wav";
        QTest::newRow("control character") << QStringLiteral("a\tb.wav") << "a_b.wav";
        QTest::newRow("three dots") << "Why....wav"
                                    << "Why__wav";
        QTest::newRow("other blanks kept as text")
            << QStringLiteral("\u00e9t\u00e9 .wav") << QStringLiteral("\u00e9t\u00e9_.wav");
        QTest::newRow("empty title") << ".wav"
                                     << ".wav";
        QTest::newRow("nothing") << "   "
                                 << "";
    }

    void note_names()
    {
        QFETCH(QString, given);
        QFETCH(QString, stored);
        QCOMPARE(Note_Name(given), stored);
        const QString path = Note_Path(given);
        if (stored.isEmpty()) {
            QVERIFY(path.isEmpty());
        } else {
            QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(sound_).absolutePath());
            QCOMPARE(QFileInfo(path).fileName(), stored);
        }
    }

    void note_path_matches_any_case()
    {
        QFile(sound_ + QStringLiteral("Blue_Vase.WAV")).open(QIODevice::WriteOnly);
        QCOMPARE(Note_Path(QStringLiteral(" blue vase.wav")),
                 sound_ + QStringLiteral("Blue_Vase.WAV"));
    }

    // The name is stored back into the caller's variable whether or not the
    // note exists; a missing note plays nothing and the caller goes on at once.
    void play_missing_note_returns_at_once()
    {
        // The unmapped name exists and lasts long; it must not be played.
        write_tone(sound_ + QStringLiteral("Blue Vase.wav"), 3000);
        QString name = QStringLiteral("  Blue Vase.wav ");
        bool went_on = false;
        Play_SoundNote(name, [&] { went_on = true; });
        QVERIFY2(went_on && !sound_player::isPlaying(), "a missing note was waited for");
        QCOMPARE(name, QStringLiteral("Blue_Vase.wav"));

        QString folder_name = QStringLiteral("   ");
        went_on = false;
        Play_SoundNote(folder_name, [&] { went_on = true; }); // the Sound folder is no note
        QVERIFY(went_on);
        QCOMPARE(folder_name, QString());
        QVERIFY(Msg_Script::Asked_List().isEmpty());
    }

    // The note plays on after the call (the user's input is never held), and
    // the caller goes on only once the player has reported the note's end.
    void play_note_to_its_end()
    {
        TAVRO_NEEDS_SERVICE(has_output(), "no sound output here: " + server_->reason());
        write_tone(sound_ + QStringLiteral("Blue_Vase.wav"), 600);
        QString name = QStringLiteral(" Blue Vase.wav");
        bool went_on = false;
        Play_SoundNote(name, [&] { went_on = true; });
        QCOMPARE(name, QStringLiteral("Blue_Vase.wav"));
        QVERIFY2(!went_on && sound_player::isPlaying(), "the note did not play on");
        QVERIFY2(Wait_For_Sound("the wait for the note to be played to its end",
                                [&] { return went_on; }),
                 "the caller did not go on once the note had played (30 s)");
        QVERIFY2(!sound_player::isPlaying(), "went on before the note had played");

        // The player's own account: the end of the sound, not a failure.
        std::optional<sound_player::Outcome> outcome;
        sound_player::play(Note_Path(name), [&](sound_player::Outcome o) { outcome = o; });
        QVERIFY(!outcome);
        QVERIFY2(Wait_For_Sound("the wait for the player's account of the note",
                                [&] { return outcome.has_value(); }),
                 "the player gave no account of the note within 30 s");
        QCOMPARE(*outcome, sound_player::Outcome::Played);
    }

    // With nothing to play on (no sound server), a note is skipped at once.
    void no_sound_output_skips_the_note_at_once()
    {
        if (has_output())
            QSKIP("this machine has a sound output");
        write_tone(sound_ + QStringLiteral("Blue_Vase.wav"), 600);
        QString name = QStringLiteral("Blue_Vase.wav");
        bool went_on = false;
        Play_SoundNote(name, [&] { went_on = true; });
        QVERIFY(went_on);
        QVERIFY(!sound_player::isPlaying());
    }

    void unreadable_note_is_passed_over()
    {
        QFile bad(sound_ + QStringLiteral("bad.wav"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("this is no sound");
        bad.close();
        if (has_output()) {
            std::optional<sound_player::Outcome> outcome;
            sound_player::play(bad.fileName(), [&](sound_player::Outcome o) { outcome = o; });
            QVERIFY2(Wait_For_Sound("the wait for the player's account of the sound it cannot read",
                                    [&] { return outcome.has_value(); }),
                     "the player gave no account of a sound it cannot read within 30 s");
            QCOMPARE(*outcome, sound_player::Outcome::Unreadable);
        }
        QString name = QStringLiteral("bad.wav");
        bool went_on = false;
        Play_SoundNote(name, [&] { went_on = true; });
        QVERIFY2(Wait_For_Sound("the wait for the caller to go on after a note that cannot be read",
                                [&] { return went_on; }),
                 "the caller did not go on after a note that cannot be read (30 s)");
        QVERIFY(Msg_Script::Asked_List().isEmpty());
    }

    // The take's header, byte by byte, for the format the recorder chose; then
    // the note plays back.
    void recording_is_a_wave_file_that_plays()
    {
        TAVRO_NEEDS_SERVICE(has_input() && has_output(),
                            "no sound input and output here: " + server_->reason());
        VoiceRecorder rec;
        QVERIFY2(rec.start(), qPrintable(rec.errorString()));
        QVERIFY(rec.isRecording());
        const QAudioFormat f = rec.format();
        QCOMPARE(f, VoiceRecorder::chooseFormat(QMediaDevices::defaultAudioInput()));
        const QString path = sound_ + QStringLiteral("take.wav");
        QVERIFY2(Wait_For_Sound(
                     "the wait for 0.3 s of the take",
                     [&] { return rec.recordedBytes() >= f.bytesForDuration(300000); }, 20000),
                 "the recorder did not take 0.3 s of sound within 20 s");
        QVERIFY2(rec.saveAs(path), qPrintable(rec.errorString()));
        QVERIFY(!rec.isRecording());

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray b = file.readAll();
        const int bits = f.bytesPerSample() * 8;
        const bool is_float = f.sampleFormat() == QAudioFormat::Float;
        const int head = is_float ? 58 : 44;
        QVERIFY(b.size() > head);
        const quint32 data = quint32(b.size() - head) - quint32((b.size() - head) % 2);
        QCOMPARE(b.left(4), QByteArray("RIFF"));
        QCOMPARE(le32(b, 4), quint32(b.size() - 8));
        QCOMPARE(b.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(le32(b, 16), quint32(is_float ? 18 : 16));
        QCOMPARE(le16(b, 20), quint16(is_float ? 3 : 1));
        QCOMPARE(le16(b, 22), quint16(f.channelCount()));
        QCOMPARE(le32(b, 24), quint32(f.sampleRate()));
        QCOMPARE(le32(b, 28), quint32(f.sampleRate() * f.bytesPerFrame()));
        QCOMPARE(le16(b, 32), quint16(f.bytesPerFrame()));
        QCOMPARE(le16(b, 34), quint16(bits));
        QCOMPARE(b.mid(head - 8, 4), QByteArray("data"));
        QCOMPARE(le32(b, head - 4), data);
        QCOMPARE(data % quint32(f.bytesPerFrame()), 0u);
        QVERIFY(data >= quint32(f.bytesForDuration(300000)));

        std::optional<sound_player::Outcome> outcome;
        sound_player::play(path, [&](sound_player::Outcome o) { outcome = o; });
        QVERIFY2(Wait_For_Sound("the wait for the player's account of the take",
                                [&] { return outcome.has_value(); }),
                 "the player gave no account of the take within 30 s");
        QCOMPARE(*outcome, sound_player::Outcome::Played);
        QString name = QStringLiteral("take.wav");
        bool went_on = false;
        Play_SoundNote(name, [&] { went_on = true; });
        QVERIFY(!went_on && sound_player::isPlaying());
        QVERIFY2(Wait_For_Sound("the wait for the take to be played to its end",
                                [&] { return went_on; }),
                 "the caller did not go on once the take had played (30 s)");
        QVERIFY(!sound_player::isPlaying());
    }

    // Through the routines the slide show calls: the name is stored back, an
    // older note of the name (in any case) is replaced, no second file appears.
    void save_recording_replaces_the_old_note()
    {
        TAVRO_NEEDS_SERVICE(has_input(), "no sound input here: " + server_->reason());
        QFile old(sound_ + QStringLiteral("Blue_Vase.wav"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old note");
        old.close();

        Start_Recording();
        QString name = QStringLiteral(" blue vase.wav ");
        Save_Recording(name);
        QCOMPARE(name, QStringLiteral("blue_vase.wav"));
        QVERIFY(Msg_Script::Asked_List().isEmpty());
        QCOMPARE(QDir(sound_).entryList(QDir::Files), QStringList{"Blue_Vase.wav"});
        QVERIFY(old.open(QIODevice::ReadOnly));
        QVERIFY(old.read(4) == "RIFF");
    }

    void save_creates_a_missing_sound_folder()
    {
        TAVRO_NEEDS_SERVICE(has_input(), "no sound input here: " + server_->reason());
        QVERIFY(QDir(sound_).removeRecursively());
        Start_Recording();
        QString name = QStringLiteral("1/2 d.wav");
        Save_Recording(name);
        QCOMPARE(name, QStringLiteral("1_2_d.wav"));
        QVERIFY(QFileInfo(sound_ + name).isFile());
    }

    void failed_save_keeps_the_old_note_and_says_so()
    {
        TAVRO_NEEDS_SERVICE(has_input(), "no sound input here: " + server_->reason());
        QFile old(sound_ + QStringLiteral("Vase.wav"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old note");
        old.close();
        Read_Only_Folder locked(sound_);
        if (!locked.ok())
            QSKIP("the Sound folder could not be made read-only here");
        Start_Recording();
        QString name = QStringLiteral("Vase.wav");
        Save_Recording(name);
        const auto asked = Msg_Script::Asked_List();
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked[0].text.startsWith(QStringLiteral("The voice note could not be saved.")));
        QCOMPARE(asked[0].layout, 1);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old note"));
    }

    void start_without_a_sound_input_says_so()
    {
        if (has_input())
            QSKIP("this machine has a sound input");
        Start_Recording();
        const auto asked = Msg_Script::Asked_List();
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked[0].text.startsWith(QStringLiteral("The recording could not be started.")));
        QString name = QStringLiteral("Vase.wav");
        Save_Recording(name); // nothing to save, and said once only
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
        QVERIFY(QDir(sound_).entryList(QDir::Files).isEmpty());
    }

    void save_without_a_recording_saves_nothing()
    {
        QString name = QStringLiteral("Lonely Note.wav");
        Save_Recording(name);
        QCOMPARE(name, QStringLiteral("Lonely_Note.wav"));
        QVERIFY(QDir(sound_).entryList(QDir::Files).isEmpty());
        QVERIFY(Msg_Script::Asked_List().isEmpty());
    }

    void volume_control_program()
    {
        G_Vol_Prog = QStandardPaths::findExecutable(QStringLiteral("true"));
        Run_Player();
        QVERIFY(Msg_Script::Asked_List().isEmpty());

        // A program that cannot be started is told, and no shell ever sees
        // the text.
        const QString marker = home_->filePath(QStringLiteral("ran"));
        G_Vol_Prog = QStringLiteral("true; touch ") + marker;
        Run_Player();
        const auto asked = Msg_Script::Asked_List();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].text, QStringLiteral("The volume control program could not be started:"
                                               "\r\n") +
                                    G_Vol_Prog);
        QCOMPARE(asked[0].icon, 0);
        QCOMPARE(asked[0].layout, 1);
        QVERIFY(!QFile::exists(marker));
    }

    // The backends' chatter about a missing sound server is dropped from the
    // start, as in the program; other warnings pass.
    void only_warnings_a_user_needs_reach_the_terminal()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        const QLoggingCategory player("qt.multimedia.player");
        qCWarning(player) << "Failed to connect: Connection refused";
        // The server's own line has no category: a message handler drops it,
        // and the test library put its own over the program's when the run
        // began, so the program's goes back on top.
        sound_player::quietBackendNoise();
        qWarning("PulseAudioService: pa_context_connect() failed");
        QTest::ignoreMessage(QtWarningMsg, "The voice note could not be saved.");
        qWarning("The voice note could not be saved.");
        QTest::ignoreMessage(QtCriticalMsg, "the sound backend broke down");
        qCCritical(player) << "the sound backend broke down";
    }
};

TAVRO_TEST_MAIN(Tst_Sound_Notes)
#include "tst_sound_notes.moc"
