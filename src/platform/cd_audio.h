#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>
#include <memory>

class QAudioSink;

// The audio CD: the disc's table of contents through libcdio and digital
// playback of its sectors to the default sound output (drives have long since
// lost their analogue audio cable). A disc image (.cue/.bin, .nrg, .toc)
// opens like a drive.
//
// Positions are milliseconds from the start of the disc's program area, so
// the first track of a pressed disc starts at 0 and the lead-out gives the
// disc's length.
class CdAudio : public QObject {
    Q_OBJECT
public:
    static CdAudio &instance();

    // The drive or the disc image to open; empty for libcdio's default drive.
    static void setSource(const QString &source);
    static QString source();

    // Opens the disc when it is not open yet and reads its tracks.
    bool open();
    bool isOpen() const;
    // Stops playing and releases the drive.
    void close();

    int firstTrack() const { return first_track_; }
    int lastTrack() const { return first_track_ + int(starts_.size()) - 2; }
    bool hasTrack(int track) const;
    bool isAudioTrack(int track) const;
    // Start of a track; the lead-out for the track after the last. -1 when
    // the disc has no such track.
    qint64 trackStartMs(int track) const;
    qint64 lengthMs() const;

    // Plays from one position up to another (the end of the disc when to is
    // negative). finished() comes when the position reaches the end, when
    // the disc cannot be read on, or when playing stalls.
    bool play(qint64 fromMs, qint64 toMs = -1);
    void stop();
    bool isPlaying() const { return playing_; }
    qint64 positionMs() const;
    // The track the position lies in, 0 when the disc is not open.
    int currentTrack() const;

    QString errorString() const { return error_; }

    // How long the position may stand still while playing before playing is
    // taken as ended (the disc taken out, the sound output gone).
    void setStallMs(int ms) { stall_ms_ = ms; }

signals:
    void finished();

private:
    explicit CdAudio(QObject *parent);
    ~CdAudio() override;
    void poll();
    void finish();

    struct Disc;
    class Stream;
    std::unique_ptr<Disc> disc_;
    std::unique_ptr<Stream> stream_;
    std::unique_ptr<QAudioSink> sink_;
    int first_track_ = 1;
    QVector<qint64> starts_; // sector of each track, then the lead-out
    QVector<bool> audio_;
    qint64 play_from_lsn_ = 0;
    qint64 play_to_lsn_ = 0;
    qint64 stopped_at_ms_ = 0;
    bool playing_ = false;
    QTimer poll_;
    qint64 last_seen_ms_ = -1;
    qint64 still_since_ = 0;
    int stall_ms_ = 3000;
    QString error_;
};
