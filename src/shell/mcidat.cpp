#include "shell/mcidat.h"

#include "dressing/messages.h"
#include "platform/cd_audio.h"
#include "platform/sound_player.h"
#include "platform/voice_recorder.h"
#include "platform/volume_control.h"
#include "platform/files.h"
#include "platform/safe_file.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

// The recording's name while one is open, as the recording device knew it.

// The end of the track being played by Play_CDTrack, while it plays.
QMetaObject::Connection Track_End;

const QString crlf = QStringLiteral("\r\n");

VoiceRecorder &recorder()
{
    static QPointer<VoiceRecorder> one;
    if (!one)
        one = new VoiceRecorder(QCoreApplication::instance());
    return *one;
}

void tell(const QString &message)
{
    Show_Msg(QApplication::activeWindow(), message, 0, 1);
}

QString trim_blanks(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

bool is_reserved(QChar c)
{
    static const QString reserved = QStringLiteral("/\\:*?\"<>|");
    return c.unicode() < 0x20 || c.unicode() == 0x7F || reserved.contains(c);
}

QString sound_dir()
{
    return Path_In(G_Data_Dir, QStringLiteral("Sound"));
}

void stop_and_close_cd()
{
    QObject::disconnect(Track_End);
    CdAudio::instance().close();
}

} // namespace

QString Note_Name(const QString &name)
{
    QString n = trim_blanks(name);
    for (QChar &c : n)
        if (c == QLatin1Char(' ') || is_reserved(c))
            c = QLatin1Char('_');
    n.replace(QStringLiteral(".."), QStringLiteral("_"));
    return n;
}

QString Note_Path(const QString &name)
{
    const QString n = Note_Name(name);
    if (n.isEmpty() || n == QLatin1String("."))
        return {};
    return Path_In(sound_dir(), n);
}

void Play_SoundNote(QString &name, std::function<void()> then)
{
    name = Note_Name(name);
    const QString path = Note_Path(name);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        if (then)
            then();
        return;
    }
    // A note that cannot be played is passed over as silently as a missing one.
    sound_player::play(path, [then = std::move(then)](sound_player::Outcome) {
        if (then)
            then();
    });
}

void Start_Recording()
{
    Rec_Alias = QStringLiteral("NewRecording");
    if (!recorder().start()) {
        Rec_Alias.clear();
        tell(QStringLiteral("The recording could not be started.") + crlf +
             recorder().errorString());
    }
}

void Save_Recording(QString &name)
{
    name = Note_Name(name);
    if (Rec_Alias.isEmpty()) {
        recorder().discard();
        return; // nothing was recorded
    }
    Rec_Alias.clear();
    const QString path = Note_Path(name);
    if (path.isEmpty()) {
        recorder().discard();
        tell(QStringLiteral("The voice note has no name, so it was not saved."));
        return;
    }
    makePrivatePath(QFileInfo(path).path());
    // The new take replaces an older note of the name only once it is
    // written whole, so a failed save keeps the old note.
    if (!recorder().saveAs(path))
        tell(QStringLiteral("The voice note could not be saved.") + crlf +
             recorder().errorString());
}

void Discard_Recording()
{
    if (Rec_Alias.isEmpty())
        return;
    Rec_Alias.clear();
    recorder().discard();
}

bool Recording_Running()
{
    return !Rec_Alias.isEmpty();
}

void Run_Player()
{
    QString program = G_Vol_Prog;
    if (program.trimmed().isEmpty())
        program = volume_control::find();
    if (program.isEmpty()) {
        tell(QStringLiteral("No volume control program was found."));
        return;
    }
    if (!volume_control::start(program))
        tell(QStringLiteral("The volume control program could not be started:") + crlf + program);
}

void Stop_CD()
{
    stop_and_close_cd();
}

void Play_CD()
{
    QObject::disconnect(Track_End);
    CdAudio &cd = CdAudio::instance();
    if (!cd.open()) {
        tell(cd.errorString());
        return;
    }
    int first = cd.firstTrack();
    while (first <= cd.lastTrack() && !cd.isAudioTrack(first))
        ++first;
    if (!cd.play(cd.trackStartMs(first))) {
        tell(cd.errorString());
        stop_and_close_cd();
    }
}

void Play_CDTrack(int track, int tracks, std::function<void()> then)
{
    QObject::disconnect(Track_End);
    const auto given_up = [&](const QString &trouble) {
        stop_and_close_cd();
        if (!trouble.isEmpty())
            tell(trouble);
        if (then)
            then();
    };
    CdAudio &cd = CdAudio::instance();
    if (!cd.open())
        return given_up(cd.errorString());
    if (track < 1 || track > tracks || !cd.hasTrack(track))
        return given_up({});
    if (!cd.isAudioTrack(track))
        return given_up(QStringLiteral("Track %1 of the CD holds data, not sound.").arg(track));
    const qint64 from = cd.trackStartMs(track);
    const qint64 to = cd.trackStartMs(track + 1);
    if (!cd.play(from, to))
        return given_up(cd.errorString());
    // The track ends when the position reaches the next track's start, when
    // the disc cannot be read on, or when playing stalls (see CdAudio); the
    // user's input goes on meanwhile.
    Track_End = QObject::connect(&cd, &CdAudio::finished, &cd, [then = std::move(then)] {
        // Closing the CD ends this connection; what it needs is taken first.
        const std::function<void()> next = then;
        const QString trouble = CdAudio::instance().errorString();
        stop_and_close_cd();
        if (!trouble.isEmpty())
            tell(trouble);
        if (next)
            next();
    });
}
