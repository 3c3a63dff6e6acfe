#include "platform/cd_audio.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QIODevice>
#include <QMediaDevices>
#include <QPointer>

#include <cdio/cdio.h>
#include <cdio/logging.h>

#include <cstring>

namespace {

QString g_source;

constexpr qint64 sectors_per_second = CDIO_CD_FRAMES_PER_SEC; // 75
constexpr qint64 sector_bytes = CDIO_CD_FRAMESIZE_RAW;        // 2352

qint64 msOfSector(qint64 lsn)
{
    return lsn * 1000 / sectors_per_second;
}

// The first sector that starts at or after ms, so that a track start given in
// milliseconds maps back to the track's own first sector.
qint64 sectorOfMs(qint64 ms)
{
    return (ms * sectors_per_second + 999) / 1000;
}

QAudioFormat cdFormat()
{
    QAudioFormat f;
    f.setSampleRate(44100);
    f.setChannelCount(2);
    f.setSampleFormat(QAudioFormat::Int16);
    return f;
}

} // namespace

struct CdAudio::Disc {
    CdIo_t *cdio = nullptr;
    ~Disc()
    {
        if (cdio)
            cdio_destroy(cdio);
    }
};

// Feeds the sound output with the disc's sectors as it asks for them.
class CdAudio::Stream : public QIODevice {
public:
    Stream(CdIo_t *cdio, qint64 from, qint64 to) : cdio_(cdio), next_(from), end_(to) {}
    bool isSequential() const override { return true; }
    // Never at its end, as far as the sound output can tell. The PulseAudio
    // output, run dry after a source at its end, asks the server to drain and
    // gives it a call back into itself; the answer can come after the output
    // has been stopped and deleted (playing ends by the position, at about
    // the moment the output runs dry), and the call then crashes the program.
    // Nothing is lost: the output asks only once it has nothing left to play,
    // and it asks from its own thread, which this answer keeps off the
    // members the reading changes.
    bool atEnd() const override { return false; }
    bool failed() const { return failed_; }
    qint64 bytesAvailable() const override
    {
        const qint64 unread = failed_ ? 0 : (end_ - next_) * sector_bytes;
        return pending_.size() - taken_ + unread + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 maxlen) override
    {
        qint64 done = 0;
        while (done < maxlen) {
            if (taken_ == pending_.size() && !fill())
                break;
            const qint64 n = qMin<qint64>(maxlen - done, pending_.size() - taken_);
            std::memcpy(data + done, pending_.constData() + taken_, size_t(n));
            taken_ += n;
            done += n;
        }
        return done;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    bool fill()
    {
        if (next_ >= end_ || failed_)
            return false;
        const qint64 count = qMin<qint64>(end_ - next_, 16);
        pending_.resize(count * sector_bytes);
        if (cdio_read_audio_sectors(cdio_, pending_.data(), lsn_t(next_), unsigned(count)) !=
            DRIVER_OP_SUCCESS) {
            failed_ = true;
            pending_.clear();
            taken_ = 0;
            return false;
        }
        next_ += count;
        taken_ = 0;
        return true;
    }

    CdIo_t *cdio_;
    qint64 next_;
    qint64 end_;
    QByteArray pending_;
    qint64 taken_ = 0;
    bool failed_ = false;
};

CdAudio &CdAudio::instance()
{
    // Owned by the application, so that playing stops and the drive is
    // released while the sound system is still up.
    static QPointer<CdAudio> device;
    if (!device)
        device = new CdAudio(QCoreApplication::instance());
    return *device;
}

void CdAudio::setSource(const QString &source)
{
    g_source = source;
}

QString CdAudio::source()
{
    return g_source;
}

CdAudio::CdAudio(QObject *parent) : QObject(parent)
{
    // libcdio writes its warnings (short pregaps of images, drivers that do
    // not match) to the terminal; failures reach the user through
    // errorString() instead.
    cdio_loglevel_default = CDIO_LOG_ERROR;
    poll_.setInterval(100);
    connect(&poll_, &QTimer::timeout, this, &CdAudio::poll);
}

CdAudio::~CdAudio()
{
    close();
}

bool CdAudio::isOpen() const
{
    return disc_ != nullptr;
}

bool CdAudio::open()
{
    if (disc_)
        return true;
    error_.clear();
    const QByteArray name = QFile::encodeName(g_source);
    CdIo_t *cdio = cdio_open(g_source.isEmpty() ? nullptr : name.constData(), DRIVER_UNKNOWN);
    if (!cdio) {
        error_ = g_source.isEmpty()
                     ? tr("No CD drive was found.")
                     : tr("The CD drive or disc image \"%1\" could not be opened.").arg(g_source);
        return false;
    }
    auto disc = std::make_unique<Disc>();
    disc->cdio = cdio;
    const track_t first = cdio_get_first_track_num(cdio);
    const track_t count = cdio_get_num_tracks(cdio);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0) {
        error_ = tr("There is no disc in the CD drive.");
        return false;
    }
    QVector<qint64> starts;
    QVector<bool> audio;
    bool any_audio = false;
    for (int t = first; t < first + count; ++t) {
        const lsn_t lsn = cdio_get_track_lsn(cdio, track_t(t));
        const bool is_audio = cdio_get_track_format(cdio, track_t(t)) == TRACK_FORMAT_AUDIO;
        starts.append(lsn);
        audio.append(is_audio);
        any_audio = any_audio || is_audio;
    }
    const lsn_t leadout = cdio_get_track_lsn(cdio, CDIO_CDROM_LEADOUT_TRACK);
    if (leadout == CDIO_INVALID_LSN || starts.contains(qint64(CDIO_INVALID_LSN))) {
        error_ = tr("The disc's table of contents could not be read.");
        return false;
    }
    if (!any_audio) {
        error_ = tr("The disc in the CD drive is not an audio CD.");
        return false;
    }
    starts.append(leadout);
    disc_ = std::move(disc);
    first_track_ = first;
    starts_ = starts;
    audio_ = audio;
    stopped_at_ms_ = msOfSector(starts_.first());
    return true;
}

void CdAudio::close()
{
    stop();
    disc_.reset();
    starts_.clear();
    audio_.clear();
    stopped_at_ms_ = 0;
}

bool CdAudio::hasTrack(int track) const
{
    return disc_ && track >= first_track_ && track <= lastTrack();
}

bool CdAudio::isAudioTrack(int track) const
{
    return hasTrack(track) && audio_[track - first_track_];
}

qint64 CdAudio::trackStartMs(int track) const
{
    if (!disc_ || track < first_track_ || track > lastTrack() + 1)
        return -1;
    return msOfSector(starts_[track - first_track_]);
}

qint64 CdAudio::lengthMs() const
{
    return disc_ ? msOfSector(starts_.last()) : 0;
}

bool CdAudio::play(qint64 fromMs, qint64 toMs)
{
    stop();
    error_.clear();
    if (!disc_) {
        error_ = tr("The CD is not open.");
        return false;
    }
    const qint64 leadout = starts_.last();
    const qint64 from = qBound<qint64>(starts_.first(), sectorOfMs(fromMs), leadout);
    const qint64 to = toMs < 0 ? leadout : qBound<qint64>(from, sectorOfMs(toMs), leadout);
    if (from >= to) {
        error_ = tr("There is nothing to play from that position.");
        return false;
    }
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull()) {
        error_ = tr("No sound output was found to play the CD on.");
        return false;
    }
    stream_ = std::make_unique<Stream>(disc_->cdio, from, to);
    stream_->open(QIODevice::ReadOnly);
    sink_ = std::make_unique<QAudioSink>(output, cdFormat());
    play_from_lsn_ = from;
    play_to_lsn_ = to;
    sink_->start(stream_.get());
    if (sink_->error() != QAudio::NoError) {
        error_ = tr("The sound output could not be opened to play the CD.");
        sink_.reset();
        stream_.reset();
        return false;
    }
    playing_ = true;
    last_seen_ms_ = -1;
    still_since_ = QDateTime::currentMSecsSinceEpoch();
    poll_.start();
    return true;
}

void CdAudio::stop()
{
    if (!sink_)
        return;
    stopped_at_ms_ = positionMs();
    poll_.stop();
    playing_ = false;
    sink_->stop();
    sink_.reset();
    stream_.reset();
}

qint64 CdAudio::positionMs() const
{
    if (!sink_)
        return stopped_at_ms_;
    // What the output has played, not what it has been handed. Its end is
    // taken in microseconds, as the output counts: the start and the played
    // time each rounded down to the millisecond can add up to one short of
    // the end, and the end would then pass for a stall.
    const qint64 played_us = sink_->processedUSecs();
    if (played_us >= (play_to_lsn_ - play_from_lsn_) * 1000000 / sectors_per_second)
        return msOfSector(play_to_lsn_);
    return qMin(msOfSector(play_from_lsn_) + played_us / 1000, msOfSector(play_to_lsn_));
}

int CdAudio::currentTrack() const
{
    if (!disc_)
        return 0;
    const qint64 lsn = sectorOfMs(positionMs());
    int track = first_track_;
    for (int i = 1; i + 1 < starts_.size(); ++i)
        if (lsn >= starts_[i])
            track = first_track_ + i;
    return track;
}

void CdAudio::poll()
{
    if (!playing_)
        return;
    const qint64 pos = positionMs();
    if (pos >= msOfSector(play_to_lsn_)) {
        finish();
        return;
    }
    if (stream_->failed() && stream_->bytesAvailable() == 0 &&
        sink_->state() != QAudio::ActiveState) {
        error_ = tr("The CD could not be read on.");
        finish();
        return;
    }
    if (sink_->error() != QAudio::NoError && sink_->error() != QAudio::UnderrunError) {
        error_ = tr("The sound output failed while playing the CD.");
        finish();
        return;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (pos != last_seen_ms_) {
        last_seen_ms_ = pos;
        still_since_ = now;
    } else if (now - still_since_ >= stall_ms_) {
        if (error_.isEmpty())
            error_ = tr("Playing the CD stopped moving on.");
        finish();
    }
}

void CdAudio::finish()
{
    stop();
    emit finished();
}
