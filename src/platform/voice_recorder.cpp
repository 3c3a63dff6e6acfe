/*
 * Records the default sound input into a temporary file and turns that take into a wave file on
 * request. A start drops any earlier take, settles the format and lets the audio source write raw
 * samples to the scratch file; saveAs stops the source and copies the samples behind a header
 * built from that same format. Failures return false with their text in error_.
 */
#include "platform/voice_recorder.h"

#include "platform/safe_file.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QMediaDevices>
#include <QTemporaryFile>

VoiceRecorder::VoiceRecorder(QObject *parent) : QObject(parent)
{
}

VoiceRecorder::~VoiceRecorder()
{
    discard();
}

// Prefers 22050 Hz mono 16-bit, 44100 bytes a second; the device's own format is the fallback,
// which start still checks against what a wave header can describe.
QAudioFormat VoiceRecorder::chooseFormat(const QAudioDevice &input)
{
    QAudioFormat voice;
    voice.setSampleRate(22050);
    voice.setChannelCount(1);
    voice.setSampleFormat(QAudioFormat::Int16);
    if (input.isFormatSupported(voice))
        return voice;
    return input.preferredFormat();
}

bool VoiceRecorder::start()
{
    discard();
    error_.clear();
    const QAudioDevice input = QMediaDevices::defaultAudioInput();
    if (input.isNull()) {
        error_ = tr("No sound input (microphone) was found.");
        return false;
    }
    format_ = chooseFormat(input);
    wave_ = wave::fromAudioFormat(format_);
    if (!wave_.valid()) {
        error_ = tr("The sound input offers no format a wave file can hold.");
        return false;
    }
    take_ = std::make_unique<QTemporaryFile>();
    if (!take_->open()) {
        error_ = tr("No scratch file for the recording: %1").arg(take_->errorString());
        take_.reset();
        return false;
    }
    source_ = std::make_unique<QAudioSource>(input, format_);
    source_->start(take_.get());
    if (source_->error() != QAudio::NoError) {
        error_ = tr("The sound input could not be opened.");
        discard();
        return false;
    }
    return true;
}

bool VoiceRecorder::isRecording() const
{
    return source_ && source_->state() != QAudio::StoppedState;
}

qint64 VoiceRecorder::recordedBytes() const
{
    return take_ ? take_->size() : 0;
}

void VoiceRecorder::stopSource()
{
    if (source_) {
        source_->stop();
        source_.reset();
    }
}

void VoiceRecorder::discard()
{
    // The source writes into the scratch file, so it has to go before the file does.
    stopSource();
    take_.reset();
}

bool VoiceRecorder::saveAs(const QString &path)
{
    stopSource();
    if (!take_) {
        error_ = tr("There is no recording to save.");
        return false;
    }
    // The take leaves the member here, so the scratch file goes at every return below and a second
    // saveAs finds nothing to save.
    const std::unique_ptr<QTemporaryFile> take = std::move(take_);
    // At least 1, as the remainder below divides by it; with 2-byte frames 1001 bytes become 1000.
    const quint32 align = qMax<quint32>(1, wave_.blockAlign());
    qint64 bytes = take->size();
    bytes -= bytes % align; // a frame cut off by the stop is left out
    bytes = qMin<qint64>(bytes, wave::maxDataBytes(wave_));

    // A failed write is remembered by the file and refused at commit().
    SafeFile out(path);
    if (!out.open()) {
        error_ = out.errorString();
        return false;
    }
    out.write(wave::header(wave_, quint32(bytes)));
    take->seek(0);
    qint64 left = bytes;
    while (left > 0) {
        const QByteArray chunk = take->read(qMin<qint64>(left, 1 << 20));
        // An empty read means an error or an early end; left then stays above 0 and the output is
        // cancelled below.
        if (chunk.isEmpty())
            break;
        out.write(chunk);
        left -= chunk.size();
    }
    if (left > 0) {
        error_ = tr("The recording could not be read back.");
        out.cancelWriting();
        return false;
    }
    // RIFF chunks are padded to an even length; the pad byte is not counted in the size given to
    // the header.
    if (bytes % 2)
        out.write("\0", 1);
    if (!out.commit()) {
        error_ = out.errorString();
        return false;
    }
    return true;
}
