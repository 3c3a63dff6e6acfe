#pragma once

#include <QByteArray>
#include <QtGlobal>

class QAudioFormat;

// The RIFF "WAVE" container for uncompressed sound: the voice notes are
// written in it, and any player of the desktop reads them back.
namespace wave {

struct Format {
    quint16 tag = 1; // 1 integer PCM, 3 IEEE float
    quint16 channels = 1;
    quint32 sampleRate = 22050;
    quint16 bitsPerSample = 16;

    quint16 blockAlign() const { return quint16(channels * (bitsPerSample / 8)); }
    quint32 byteRate() const { return sampleRate * blockAlign(); }
    bool valid() const;
};

// The wave form of an audio format Qt delivers; valid() is false for one
// that a wave file cannot carry.
Format fromAudioFormat(const QAudioFormat &format);

// The largest sample data a header can count (its sizes are 32-bit).
quint32 maxDataBytes(const Format &format);

// The header that precedes dataBytes bytes of samples: "RIFF", the "fmt "
// chunk (18 bytes with a "fact" chunk for float, 16 for integer PCM) and the
// "data" chunk header.
QByteArray header(const Format &format, quint32 dataBytes);

} // namespace wave
