#include "platform/sound_player.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace sound_player {

namespace {

int g_margin_ms = 10000;

// One sound on its way: it owns its player and deletes itself when over.
class Session : public QObject {
public:
    explicit Session(Done done) : QObject(QCoreApplication::instance()), done_(std::move(done))
    {
        player.setAudioOutput(&output);
        bound.setSingleShot(true);
    }

    QMediaPlayer player;
    QAudioOutput output;
    QTimer bound;

    void finish(Outcome how)
    {
        if (over_)
            return;
        over_ = true;
        bound.stop();
        QObject::disconnect(&player, nullptr, this, nullptr);
        player.stop();
        deleteLater();
        if (current() == this)
            current() = nullptr;
        // Last, so that the callback may start the next sound.
        if (done_) {
            const Done done = std::move(done_);
            done(how);
        }
    }

    static QPointer<Session> &current()
    {
        static QPointer<Session> one;
        return one;
    }

private:
    Done done_;
    bool over_ = false;
};

QtMessageHandler g_previous_handler = nullptr;

// The sound server's client says so on every start without a server; the
// user learns nothing from it, as the program simply plays no sounds then.
void drop_backend_noise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("PulseAudioService:")))
        return;
    g_previous_handler(type, context, message);
}

} // namespace

void setMarginMs(int ms)
{
    g_margin_ms = qMax(0, ms);
}

int marginMs()
{
    return g_margin_ms;
}

bool hasOutput()
{
    return !QMediaDevices::defaultAudioOutput().isNull();
}

bool isPlaying()
{
    return !Session::current().isNull();
}

void stop()
{
    if (Session *s = Session::current())
        s->finish(Outcome::Played);
}

void play(const QString &path, Done done)
{
    // A stopped sound's callback may start the next of its own series.
    while (isPlaying())
        stop();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        if (done)
            done(Outcome::Unreadable);
        return;
    }
    if (!hasOutput()) {
        if (done)
            done(Outcome::NoOutput);
        return;
    }
    auto *s = new Session(std::move(done));
    QObject::connect(&s->bound, &QTimer::timeout, s, [s] { s->finish(Outcome::Played); });
    QObject::connect(&s->player, &QMediaPlayer::durationChanged, s, [s](qint64 ms) {
        if (ms > 0)
            s->bound.start(int(qMin<qint64>(ms + g_margin_ms, INT_MAX)));
    });
    QObject::connect(&s->player, &QMediaPlayer::mediaStatusChanged, s,
                     [s](QMediaPlayer::MediaStatus status) {
                         if (status == QMediaPlayer::EndOfMedia)
                             s->finish(Outcome::Played);
                         else if (status == QMediaPlayer::InvalidMedia)
                             s->finish(Outcome::Unreadable);
                     });
    QObject::connect(&s->player, &QMediaPlayer::errorOccurred, s,
                     [s] { s->finish(Outcome::Unreadable); });
    // Stopped by the backend itself (the output gone).
    QObject::connect(&s->player, &QMediaPlayer::playbackStateChanged, s,
                     [s, started = false](QMediaPlayer::PlaybackState state) mutable {
                         if (state == QMediaPlayer::PlayingState)
                             started = true;
                         else if (started && state == QMediaPlayer::StoppedState)
                             s->finish(Outcome::Played);
                     });
    Session::current() = s;
    s->bound.start(g_margin_ms);
    s->player.setSource(QUrl::fromLocalFile(path));
    if (s->player.error() != QMediaPlayer::NoError) {
        s->finish(Outcome::Unreadable);
        return;
    }
    s->player.play();
}

void quietBackendNoise()
{
    QLoggingCategory::setFilterRules(QStringLiteral("qt.multimedia.*.info=false\n"
                                                    "qt.multimedia.*.warning=false"));
    // Put back on top where another handler came in since (a test library's
    // takes over at the start of its run), passing the rest on to it.
    const QtMessageHandler previous = qInstallMessageHandler(drop_backend_noise);
    if (previous != drop_backend_noise)
        g_previous_handler = previous;
}

} // namespace sound_player
