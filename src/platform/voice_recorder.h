#pragma once

#include "platform/wave_file.h"

#include <QAudioFormat>
#include <QObject>
#include <QString>
#include <memory>

class QAudioSource;
class QTemporaryFile;

// Records from the default sound input into a scratch file and saves the
// take as an uncompressed wave file. One take at a time: start() discards
// a take that was never saved.
class VoiceRecorder : public QObject {
    Q_OBJECT
public:
    explicit VoiceRecorder(QObject *parent = nullptr);
    ~VoiceRecorder() override;

    // The format asked of the input: voice quality, mono 16-bit at 22,050 Hz,
    // or the input's own format where it cannot give that.
    static QAudioFormat chooseFormat(const class QAudioDevice &input);

    bool start();
    bool isRecording() const;
    // The format of the running or last take.
    QAudioFormat format() const { return format_; }
    wave::Format waveFormat() const { return wave_; }
    // Sound bytes taken so far.
    qint64 recordedBytes() const;

    // Ends the take and writes it to path whole (a partial file never
    // replaces an existing one). False, with errorString(), when there was
    // no take or the file could not be written; the take is gone either way.
    bool saveAs(const QString &path);
    // Ends and forgets the take.
    void discard();

    QString errorString() const { return error_; }

private:
    void stopSource();

    std::unique_ptr<QAudioSource> source_;
    std::unique_ptr<QTemporaryFile> take_;
    QAudioFormat format_;
    wave::Format wave_;
    QString error_;
};
