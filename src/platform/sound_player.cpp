#include "platform/sound_player.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace sound_player {

namespace {
int g_margin_ms = 10000;
QPointer<QMediaPlayer> g_playing;
} // namespace

void setMarginMs(int ms)
{
    g_margin_ms = qMax(0, ms);
}

int marginMs()
{
    return g_margin_ms;
}

void stop()
{
    if (g_playing)
        g_playing->stop();
}

Outcome playToEnd(const QString &path)
{
    QMediaPlayer player;
    QAudioOutput output;
    player.setAudioOutput(&output);
    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    Outcome outcome = Outcome::Played;
    bool started = false;
    bool done = false;
    // A signal may come before the loop runs; quit() alone would be lost then.
    const auto finish = [&](Outcome how) {
        if (done)
            return;
        done = true;
        outcome = how;
        loop.quit();
    };

    QObject::connect(&bound, &QTimer::timeout, &loop, [&] { finish(Outcome::TimedOut); });
    QObject::connect(&player, &QMediaPlayer::durationChanged, &loop, [&](qint64 ms) {
        if (ms > 0)
            bound.start(int(qMin<qint64>(ms + g_margin_ms, INT_MAX)));
    });
    QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop,
                     [&](QMediaPlayer::MediaStatus status) {
                         if (status == QMediaPlayer::EndOfMedia)
                             finish(Outcome::Played);
                         else if (status == QMediaPlayer::InvalidMedia)
                             finish(Outcome::Unreadable);
                     });
    QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop,
                     [&] { finish(Outcome::Unreadable); });
    // Stopped from elsewhere (stop(), or the backend giving up).
    QObject::connect(&player, &QMediaPlayer::playbackStateChanged, &loop,
                     [&](QMediaPlayer::PlaybackState state) {
                         if (state == QMediaPlayer::PlayingState)
                             started = true;
                         else if (started && state == QMediaPlayer::StoppedState)
                             finish(Outcome::Played);
                     });

    bound.start(g_margin_ms);
    player.setSource(QUrl::fromLocalFile(path));
    if (player.error() != QMediaPlayer::NoError)
        return Outcome::Unreadable;
    player.play();
    g_playing = &player;
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    g_playing = nullptr;
    player.stop();
    return outcome;
}

} // namespace sound_player
