/*
 * Plays one local file at a time, tracking its state in open_ and finished_. play() closes
 * whatever was open, resets the state and starts the new source, and the player's signals then
 * drive the rest. End of medium and failures both lead to finish(), which records the error and
 * emits ended(). After that open_ stays true until stop() or the next play().
 */
#include "platform/media_player.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>

Media_Player::Media_Player(QObject *parent) : QObject(parent)
{
    player_ = new QMediaPlayer(this);
    audio_ = new QAudioOutput(this);
    player_->setAudioOutput(audio_);
    connect(player_, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (!open_)
                    return;
                if (status == QMediaPlayer::EndOfMedia)
                    finish(QString());
                else if (status == QMediaPlayer::InvalidMedia)
                    finish(player_->errorString().isEmpty() ? QStringLiteral("Invalid media")
                                                            : player_->errorString());
            });
    connect(player_, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString &text) {
                if (open_ && error != QMediaPlayer::NoError)
                    finish(text.isEmpty() ? QStringLiteral("Playback failed") : text);
            });
    // Pictures are known only once the medium is read.
    connect(player_, &QMediaPlayer::hasVideoChanged, this, [this](bool has) {
        if (has)
            show_video_if_any();
    });
}

Media_Player::~Media_Player()
{
    stop();
    delete video_;
}

void Media_Player::play(const QString &path, bool full_screen)
{
    // Must come before the resets below, because stop() sets finished_ to true and open_ to false.
    stop();
    error_.clear();
    finished_ = false;
    // Set before setSource(), since the signal handlers ignore everything while open_ is false and
    // an early failure would be lost.
    open_ = true;
    full_screen_ = full_screen;
    if (full_screen_) {
        if (!video_) {
            video_ = new QVideoWidget;
            video_->setWindowTitle(QStringLiteral("Tavro5"));
            // Closing the window only hides it, so video_ stays valid for later plays and for the
            // destructor.
            video_->setAttribute(Qt::WA_DeleteOnClose, false);
        }
        player_->setVideoOutput(video_);
    } else {
        player_->setVideoOutput(nullptr);
    }
    player_->setSource(QUrl::fromLocalFile(path));
    player_->play();
    // hasVideoChanged reports changes only; if the flag is already true, no signal may follow to
    // bring the window up.
    if (player_->hasVideo())
        show_video_if_any();
}

void Media_Player::show_video_if_any()
{
    if (!open_ || !full_screen_ || !video_ || video_->isVisible())
        return;
    video_->showFullScreen();
    video_->raise();
    video_->activateWindow();
    Q_EMIT videoWindowShown(video_);
}

QWidget *Media_Player::videoWindow() const
{
    return video_ && video_->isVisible() ? video_ : nullptr;
}

void Media_Player::finish(const QString &error)
{
    // One failure can arrive both as InvalidMedia and as errorOccurred; the first to arrive sets
    // the error text, and ended() is sent once per play.
    if (finished_)
        return;
    finished_ = true;
    error_ = error;
    if (video_)
        video_->hide();
    Q_EMIT ended();
}

void Media_Player::stop()
{
    const bool was_open = open_;
    // Cleared before the player is stopped, so status changes that this causes are ignored and no
    // ended() is sent.
    open_ = false;
    finished_ = true;
    if (!was_open)
        return;
    player_->stop();
    player_->setSource(QUrl());
    if (video_)
        video_->hide();
}
