#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtEndian>
#include <QtGlobal>
#include <array>
#include <functional>

#include "store/unread_file.h"

enum class FileReadStatus; // platform/safe_file.h

// What a place of a record file holds: no record as a save writes it, one
// that is, or one the loading skips (a collection record not live, a contact
// marked deleted) that is so in every other check.
enum class Record_Found { None, Kept, Skipped };

// The record file rule shared by every data file: records back to back, each
// text a 16-bit little-endian byte count and its Windows-1252 bytes, numbers
// raw and little-endian. A text of 65,535 bytes or more is stored as the count
// 0xFFFF followed by a 32-bit little-endian count and the bytes, so no length
// ever wraps; shorter texts keep the plain layout.
inline constexpr quint16 k_long_text = 0xFFFF;

// A text's length field as the rule writes it, for the reader and for the
// walks that pass over records without one: the length, and whether it came in the long
// form (a long form below 0xFFFF is never written). length is -1 where the
// field runs past the bytes' end.
struct Text_Length {
    qsizetype length = -1;
    bool long_form = false;
};
// The field at *p of the n bytes at d; *p moves past what was read of it.
inline Text_Length Read_Text_Length(const char *d, qsizetype n, qsizetype *p)
{
    if (n - *p < 2)
        return {};
    const quint16 length = qFromLittleEndian<quint16>(d + *p);
    *p += 2;
    if (length != k_long_text)
        return {length, false};
    if (n - *p < 4)
        return {};
    const quint32 long_length = qFromLittleEndian<quint32>(d + *p);
    *p += 4;
    return {long_length, true};
}

// Where the next NUL byte of some bytes lies (or, given stops, the next byte
// it holds for), remembered between readers: a scan of many places through a
// stretch without NULs (the text of another file) looks through it once, not
// once a place. A few stretches are remembered, so that readers starting
// place after place, each running on into the stretches ahead, do not drive
// one another's out.
class Nul_Finder {
public:
    explicit Nul_Finder(bool (*stops)(char) = nullptr) : stops_(stops) {}

    // The place of the first NUL (stop) at or after pos; bytes.size() for
    // none.
    qsizetype next(const QByteArray &bytes, qsizetype pos);

private:
    struct Run {
        qsizetype from = 0; // bytes[from, at) hold no NUL
        qsizetype at = -1;
    };
    bool (*stops_)(char);
    std::array<Run, 8> runs_{};
    size_t next_slot_ = 0;
};

// A text holding a NUL byte is never written (the writer leaves NULs out),
// nor one shorter than 65,535 bytes in the long form: read, it is damage, a
// block of zeros or a length that landed inside other bytes, and the reader
// stops as at a length past the end. Only a reader told to keep such texts
// (for a file that is no record file) reads on.
class Record_Reader {
public:
    enum class Nul_Texts { Damage, Kept };
    explicit Record_Reader(const QByteArray &bytes, qsizetype from = 0,
                           Nul_Texts nul_texts = Nul_Texts::Damage, Nul_Finder *nuls = nullptr)
        : data_(bytes), pos_(from), nul_is_damage_(nul_texts == Nul_Texts::Damage), nuls_(nuls)
    {
    }

    bool at_end() const { return pos_ >= data_.size(); }
    // False once any read ran past the end or met a text with a NUL: the
    // record in hand is incomplete or damaged.
    bool ok() const { return ok_; }
    // True when the reading stopped at bytes no save writes (a NUL in a
    // text, a text shorter than 65,535 bytes in the long form) rather than at
    // the end.
    bool met_damage() const { return met_damage_; }
    qsizetype pos() const { return pos_; }
    const QByteArray &bytes() const { return data_; }
    // The finder of NULs this reader looks through long texts with; null for
    // none.
    Nul_Finder *nuls() const { return nuls_; }

    QString text();
    // The bytes of one text as stored, not decoded; empty when the reading
    // failed.
    QByteArrayView text_bytes();
    // Passes over one text without decoding it.
    void skip_text() { text_bytes(); }
    void skip(qsizetype n) { take(n); }
    qint16 i16();
    qint32 i32();
    qint64 i64();
    double f64();
    float f32();

    // The bytes of text this thread has decoded (text()) so far: what the
    // reading of a file costs, counted.
    static qint64 decoded_here();

private:
    const char *take(qsizetype n);
    // The bytes of a text, or null when they end early or hold a NUL.
    const char *take_text(qsizetype *n);
    void fail();

    const QByteArray &data_;
    qsizetype pos_ = 0;
    bool ok_ = true;
    bool met_damage_ = false;
    bool nul_is_damage_ = true;
    Nul_Finder *nuls_ = nullptr;
};

class Record_Writer {
public:
    // NUL characters are left out: no text on disk holds one.
    void text(const QString &value);
    void i16(qint16 value);
    void i32(qint32 value);
    void i64(qint64 value);
    void f64(double value);
    void f32(float value);

    QByteArray &bytes() { return out_; }

private:
    // n more bytes at the end, returned for filling.
    char *grow(qsizetype n);
    void length(qsizetype n);

    QByteArray out_;
};

// Replaces the file at path with bytes through a temporary file in the same
// folder (SafeFile), so a failed write leaves the old file as it was. False
// on failure, with *why the writer's error (the file and the system's reason).
// A file there that the program never read is kept first where unread says
// so (Keep_Changed_File). before_commit (when given) runs once every byte is
// written, before the file is put in place: what must be done only for a
// write that can complete (a copy kept of what the file loses) is done there,
// so that memory running out in the writing leaves nothing behind.
bool Write_File_Safely(const QString &path, const QByteArray &bytes, QString *why = nullptr,
                       Unread_File unread = Unread_File::Written_Over,
                       const std::function<void()> &before_commit = {});

// The same for a file made of count items, write_one(out, i) writing item i.
// The bytes go to the temporary file a piece at a time, so a large
// collection is never held a second time in memory as its file.
bool Write_File_Safely(const QString &path, qsizetype count,
                       const std::function<void(Record_Writer &out, qsizetype i)> &write_one,
                       QString *why = nullptr, Unread_File unread = Unread_File::Written_Over);
// The same, then each of `after` as it is: bytes the caller holds already
// (records received whole) go to the file without a second copy of them.
bool Write_File_Safely(const QString &path, qsizetype count,
                       const std::function<void(Record_Writer &out, qsizetype i)> &write_one,
                       const QList<QByteArray> &after, QString *why = nullptr,
                       Unread_File unread = Unread_File::Written_Over,
                       const std::function<void()> &before_commit = {});

// Reads a whole regular file; false when it is missing or cannot be read.
// *status tells which, and tells a folder, pipe or device in the file's place
// (never opened, never waited on) from a file that is not there.
bool Read_Whole_File(const QString &path, QByteArray *bytes, FileReadStatus *status = nullptr);
