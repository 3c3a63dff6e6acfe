#include "store/record_io.h"

#include "platform/cp1252.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <cstring>

namespace {
constexpr quint16 k_long_text = 0xFFFF;
}

const char *Record_Reader::take(qsizetype n)
{
    if (!ok_ || n < 0 || data_.size() - pos_ < n) {
        ok_ = false;
        pos_ = data_.size();
        return nullptr;
    }
    const char *p = data_.constData() + pos_;
    pos_ += n;
    return p;
}

QString Record_Reader::text()
{
    const char *p = take(2);
    if (!p)
        return {};
    qsizetype n = qFromLittleEndian<quint16>(p);
    if (n == k_long_text) {
        const char *q = take(4);
        if (!q)
            return {};
        n = qFromLittleEndian<quint32>(q);
    }
    const char *bytes = take(n);
    if (!bytes)
        return {};
    return cp1252::decode(QByteArrayView(bytes, n));
}

void Record_Reader::skip_text()
{
    const char *p = take(2);
    if (!p)
        return;
    qsizetype n = qFromLittleEndian<quint16>(p);
    if (n == k_long_text) {
        const char *q = take(4);
        if (!q)
            return;
        n = qFromLittleEndian<quint32>(q);
    }
    take(n);
}

qint16 Record_Reader::i16()
{
    const char *p = take(2);
    return p ? qFromLittleEndian<qint16>(p) : 0;
}

qint32 Record_Reader::i32()
{
    const char *p = take(4);
    return p ? qFromLittleEndian<qint32>(p) : 0;
}

qint64 Record_Reader::i64()
{
    const char *p = take(8);
    return p ? qFromLittleEndian<qint64>(p) : 0;
}

double Record_Reader::f64()
{
    const quint64 bits = quint64(i64());
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return ok_ ? d : 0.0;
}

float Record_Reader::f32()
{
    const quint32 bits = quint32(i32());
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return ok_ ? f : 0.0f;
}

void Record_Writer::text(const QString &value)
{
    const QByteArray bytes = cp1252::encode(value);
    if (bytes.size() < k_long_text) {
        i16(qint16(quint16(bytes.size())));
    } else {
        i16(qint16(k_long_text));
        i32(qint32(quint32(bytes.size())));
    }
    out_.append(bytes);
}

void Record_Writer::i16(qint16 value)
{
    char b[2];
    qToLittleEndian(value, b);
    out_.append(b, 2);
}

void Record_Writer::i32(qint32 value)
{
    char b[4];
    qToLittleEndian(value, b);
    out_.append(b, 4);
}

void Record_Writer::i64(qint64 value)
{
    char b[8];
    qToLittleEndian(value, b);
    out_.append(b, 8);
}

void Record_Writer::f64(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    i64(qint64(bits));
}

void Record_Writer::f32(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    i32(qint32(bits));
}

bool Write_File_Safely(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool Read_Whole_File(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}
