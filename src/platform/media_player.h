#pragma once

#include <QObject>
#include <QString>

class QAudioOutput;
class QMediaPlayer;
class QVideoWidget;
class QWidget;

// One media file at a time through Qt Multimedia (GStreamer's decoders on
// Linux) on the default sound output. A "full screen" play shows the
// pictures of a medium that has them in a full-screen window of its own;
// sound alone shows nothing. Playing starts and returns at once: finished()
// turns true when the medium has ended, could not be played, or was stopped.
class Media_Player : public QObject {
    Q_OBJECT

public:
    explicit Media_Player(QObject *parent = nullptr);
    ~Media_Player() override;

    // Opens path and starts it; a medium already open is stopped first.
    void play(const QString &path, bool full_screen);
    // Stops and closes the medium; the full-screen window goes away.
    void stop();
    bool finished() const { return finished_; }
    bool isOpen() const { return open_; }
    // The full-screen window while it is up (nullptr otherwise): the owner
    // watches its keys.
    QWidget *videoWindow() const;
    // What the last play ended with: "" for a clean end or a stop.
    QString errorText() const { return error_; }

Q_SIGNALS:
    // The medium ended or failed (not sent for stop()).
    void ended();
    // The full-screen window came up; the owner may watch its keys.
    void videoWindowShown(QWidget *window);

private:
    void finish(const QString &error);
    void show_video_if_any();

    QMediaPlayer *player_ = nullptr;
    QAudioOutput *audio_ = nullptr;
    QVideoWidget *video_ = nullptr;
    bool full_screen_ = false;
    bool finished_ = true;
    bool open_ = false;
    QString error_;
};
