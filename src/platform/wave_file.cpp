/*
 * Turns a Qt audio format into wave file terms and builds the bytes that stand before the samples,
 * numbers low byte first. valid() tells whether a format can be written, maxDataBytes() gives the
 * limit on its sample data, and header() lays out the chunks without checking either.
 */
#include "platform/wave_file.h"

#include <QAudioFormat>
#include <QtEndian>

namespace wave {

namespace {

void put16(QByteArray &b, quint16 v)
{
    char raw[2];
    qToLittleEndian(v, raw);
    b.append(raw, 2);
}

void put32(QByteArray &b, quint32 v)
{
    char raw[4];
    qToLittleEndian(v, raw);
    b.append(raw, 4);
}

qint64 headerBytes(const Format &format)
{
    // 44 is 12 for RIFF and WAVE, 24 for the fmt chunk and 8 for the data chunk's start; float
    // adds 2 to fmt and a 12-byte fact chunk, hence 58.
    return format.tag == 3 ? 58 : 44;
}

} // namespace

bool Format::valid() const
{
    if (channels == 0 || sampleRate == 0)
        return false;
    if (tag == 1)
        return bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 32;
    return tag == 3 && bitsPerSample == 32;
}

Format fromAudioFormat(const QAudioFormat &format)
{
    Format f;
    f.channels = quint16(qMax(0, format.channelCount()));
    f.sampleRate = quint32(qMax(0, format.sampleRate()));
    switch (format.sampleFormat()) {
    case QAudioFormat::UInt8:
        f.bitsPerSample = 8; // wave's 8-bit samples are unsigned, as Qt's
        break;
    case QAudioFormat::Int16:
        f.bitsPerSample = 16;
        break;
    case QAudioFormat::Int32:
        f.bitsPerSample = 32;
        break;
    case QAudioFormat::Float:
        f.tag = 3;
        f.bitsPerSample = 32;
        break;
    default:
        // Zero channels make valid() fail, so an unlisted sample type cannot pass with the 16-bit
        // default.
        f.channels = 0;
        break;
    }
    return f;
}

quint32 maxDataBytes(const Format &format)
{
    const quint64 room = 0xFFFFFFFFull - quint64(headerBytes(format) - 8);
    const quint32 align = qMax<quint32>(1, format.blockAlign());
    // Whole frames only, and an even count so the chunk needs no pad byte.
    quint64 bytes = room - room % align;
    // Only an odd frame size can leave an odd count, so one frame less makes it even: 8-bit mono
    // goes from 4294967259 to 4294967258.
    if (bytes % 2)
        bytes -= align;
    return quint32(bytes);
}

QByteArray header(const Format &format, quint32 dataBytes)
{
    const bool is_float = format.tag == 3;
    const quint32 pad = dataBytes % 2;
    QByteArray h;
    h.reserve(int(headerBytes(format)));
    h.append("RIFF", 4);
    // The pad byte counts here but not in the data size below: 5 bytes of 8-bit PCM give 36 + 5 +
    // 1 = 42.
    put32(h, quint32(headerBytes(format) - 8) + dataBytes + pad);
    h.append("WAVE", 4);
    h.append("fmt ", 4);
    put32(h, is_float ? 18 : 16);
    put16(h, format.tag);
    put16(h, format.channels);
    put32(h, format.sampleRate);
    put32(h, format.byteRate());
    put16(h, format.blockAlign());
    put16(h, format.bitsPerSample);
    if (is_float) {
        put16(h, 0); // no extension bytes
        h.append("fact", 4);
        put32(h, 4);
        put32(h, format.blockAlign() ? dataBytes / format.blockAlign() : 0);
    }
    h.append("data", 4);
    put32(h, dataBytes);
    return h;
}

} // namespace wave
