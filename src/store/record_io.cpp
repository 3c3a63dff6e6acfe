#include "store/record_io.h"

#include "platform/cp1252.h"
#include "platform/safe_file.h"
#include "store/damaged_files.h"
#include "store/state/shell_state.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {
// Texts up to this long are looked through for a NUL on the spot; longer
// ones through the finder's remembered stretches.
constexpr qsizetype k_scanned_text = 64;
// What a record file is written out in: large enough for few writes, small
// enough that the same memory serves every piece.
constexpr qsizetype k_piece = 1 << 20;
} // namespace

qsizetype Nul_Finder::next(const QByteArray &bytes, qsizetype pos)
{
    // The nearest stretch known to start after pos: the scan stops there.
    Run *ahead = nullptr;
    for (Run &run : runs_) {
        if (run.from <= pos && pos <= run.at)
            return run.at;
        if (run.at >= 0 && run.from > pos && (!ahead || run.from < ahead->from))
            ahead = &run;
    }
    const qsizetype until = ahead ? ahead->from : bytes.size();
    const char *const begin = bytes.constData() + pos;
    const char *const end = bytes.constData() + until;
    const char *p = stops_ ? std::find_if(begin, end, stops_)
                           : static_cast<const char *>(std::memchr(begin, 0, size_t(end - begin)));
    if (p == end)
        p = nullptr;
    if (!p && ahead) {
        ahead->from = pos;
        return ahead->at;
    }
    Run &run = runs_[next_slot_];
    next_slot_ = (next_slot_ + 1) % runs_.size();
    run.from = pos;
    run.at = p ? p - bytes.constData() : bytes.size();
    return run.at;
}

void Record_Reader::fail()
{
    ok_ = false;
    pos_ = data_.size();
}

const char *Record_Reader::take(qsizetype n)
{
    if (!ok_ || n < 0 || data_.size() - pos_ < n) {
        fail();
        return nullptr;
    }
    const char *p = data_.constData() + pos_;
    pos_ += n;
    return p;
}

const char *Record_Reader::take_text(qsizetype *n)
{
    const Text_Length field =
        ok_ ? Read_Text_Length(data_.constData(), data_.size(), &pos_) : Text_Length{};
    if (field.length < 0) {
        fail();
        return nullptr;
    }
    *n = field.length;
    if (field.long_form && *n < k_long_text && nul_is_damage_) {
        met_damage_ = true;
        fail();
        return nullptr;
    }
    const char *bytes = take(*n);
    if (bytes && nul_is_damage_ &&
        (nuls_ && *n > k_scanned_text ? nuls_->next(data_, pos_ - *n) < pos_
                                      : std::memchr(bytes, 0, size_t(*n)) != nullptr)) {
        met_damage_ = true;
        fail();
        return nullptr;
    }
    return bytes;
}

namespace {
thread_local qint64 t_decoded = 0;
} // namespace

qint64 Record_Reader::decoded_here()
{
    return t_decoded;
}

QString Record_Reader::text()
{
    qsizetype n = 0;
    const char *bytes = take_text(&n);
    if (!bytes)
        return {};
    t_decoded += n;
    return cp1252::decode(QByteArrayView(bytes, n));
}

QByteArrayView Record_Reader::text_bytes()
{
    qsizetype n = 0;
    const char *bytes = take_text(&n);
    return bytes ? QByteArrayView(bytes, n) : QByteArrayView();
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

char *Record_Writer::grow(qsizetype n)
{
    // Grown in place by doubling; QByteArray::append moves everything
    // written so far into a fresh block each time it runs out of room, which
    // for a large collection costs more than the writing itself.
    const qsizetype at = out_.size();
    if (out_.capacity() - at < n)
        out_.reserve(qMax(at + n, 2 * out_.capacity()));
    out_.resize(at + n);
    return out_.data() + at;
}

void Record_Writer::length(qsizetype n)
{
    if (n < k_long_text) {
        i16(qint16(quint16(n)));
    } else {
        i16(qint16(k_long_text));
        i32(qint32(quint32(n)));
    }
}

void Record_Writer::text(const QString &value)
{
    // Most texts are plain ASCII: their bytes are the characters, written
    // straight into the file without a buffer of their own. An '&' may need
    // the code page's escape.
    const bool plain = std::all_of(value.cbegin(), value.cend(), [](QChar c) {
        return c.unicode() < 0x80 && c != QLatin1Char('&') && !c.isNull();
    });
    if (!plain) {
        QByteArray bytes = cp1252::encode(value);
        bytes.removeIf([](char c) { return c == 0; });
        length(bytes.size());
        std::memcpy(grow(bytes.size()), bytes.constData(), size_t(bytes.size()));
        return;
    }
    const qsizetype n = value.size();
    length(n);
    char *p = grow(n);
    const QChar *c = value.constData();
    for (qsizetype i = 0; i < n; ++i)
        p[i] = char(c[i].unicode());
}

void Record_Writer::i16(qint16 value)
{
    qToLittleEndian(value, grow(2));
}

void Record_Writer::i32(qint32 value)
{
    qToLittleEndian(value, grow(4));
}

void Record_Writer::i64(qint64 value)
{
    qToLittleEndian(value, grow(8));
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

namespace {

// The one way a whole file is written: a file another program changed since
// the program read or wrote it is kept first (Keep_Changed_File), the bytes
// go to a temporary file put in place once complete (SafeFile), and how the
// file then stands is noted for the next save.
bool write_whole(const QString &path, const std::function<bool(SafeFile &file)> &fill, QString *why,
                 Unread_File unread, const std::function<void()> &before_commit)
{
    if (!Keep_Changed_File(path, G_Back_Dir, why, unread))
        return false;
    SafeFile file(path);
    file.setKeepDigest(true);
    // Memory running out in the filling leaves through here: the file drops
    // what it has, and nothing was kept.
    const bool filled = file.open() && fill(file);
    if (filled && before_commit)
        before_commit();
    if (!filled || !file.commit()) {
        if (why)
            *why = file.errorString();
        return false; // the file drops what it has
    }
    Note_File_Written(path, file.written(), unread);
    return true;
}

} // namespace

bool Write_File_Safely(const QString &path, const QByteArray &bytes, QString *why,
                       Unread_File unread, const std::function<void()> &before_commit)
{
    return write_whole(
        path, [&](SafeFile &file) { return file.write(bytes) == bytes.size(); }, why, unread,
        before_commit);
}

bool Write_File_Safely(const QString &path, qsizetype count,
                       const std::function<void(Record_Writer &out, qsizetype i)> &write_one,
                       QString *why, Unread_File unread)
{
    return Write_File_Safely(path, count, write_one, {}, why, unread);
}

bool Write_File_Safely(const QString &path, qsizetype count,
                       const std::function<void(Record_Writer &out, qsizetype i)> &write_one,
                       const QList<QByteArray> &after, QString *why, Unread_File unread,
                       const std::function<void()> &before_commit)
{
    return write_whole(
        path,
        [&](SafeFile &file) {
            Record_Writer out;
            QByteArray &bytes = out.bytes();
            auto pass_on = [&] {
                const bool written = file.write(bytes) == bytes.size();
                bytes.resize(0); // keeps its room for the next piece
                return written;
            };
            for (qsizetype i = 0; i < count; ++i) {
                write_one(out, i);
                if (bytes.size() >= k_piece && !pass_on())
                    return false;
            }
            if (!pass_on())
                return false;
            for (const QByteArray &piece : after)
                if (file.write(piece) != piece.size())
                    return false;
            return true;
        },
        why, unread, before_commit);
}

bool Read_Whole_File(const QString &path, QByteArray *bytes, FileReadStatus *status)
{
    const FileReadStatus s = readRegularFile(path, bytes);
    if (status)
        *status = s;
    return s == FileReadStatus::Read;
}
