#include "platform/unmarked_mail.h"

#include <QString>
#include <QtNumeric>

#include <cstring>

namespace {

// A line whose message's record is being saved starts so (never an
// account's key: those are percent-encoded), then what tells the record.
const QByteArray k_saving = QByteArrayLiteral("!saving ");
// How a word of a date and sender starts (Carried_Word).
const QByteArray k_date_word = QByteArrayLiteral("date%20");

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A UID as the file writes it: decimal digits only, within 64 bits.
bool read_uid(const char *from, const char *to, qulonglong *uid)
{
    if (from == to || to - from > 20)
        return false;
    qulonglong n = 0;
    for (const char *p = from; p < to; ++p) {
        const unsigned digit = unsigned(uchar(*p)) - '0';
        if (digit > 9 || qMulOverflow(n, 10ULL, &n) || qAddOverflow(n, qulonglong(digit), &n))
            return false;
    }
    *uid = n;
    return true;
}

// A line of the list, trimmed: its words, the account, the UIDVALIDITY, the
// UID and perhaps what the message carries, one blank between each.
struct Words {
    bool line = false;    // it is a line of the list
    bool mine = false;    // of the account
    bool current = false; // of the account, under the UIDVALIDITY settled
    QByteArrayView validity;
    qulonglong uid = 0;
    QByteArrayView carried;
};

// The words from the UID on, up to to: false unless they are a UID and
// perhaps one word more.
bool split_tail(const char *from, const char *to, Words *words)
{
    const char *blank = static_cast<const char *>(memchr(from, ' ', size_t(to - from)));
    if (!read_uid(from, blank ? blank : to, &words->uid))
        return false;
    if (!blank)
        return true;
    const char *carried = blank + 1;
    if (carried == to || memchr(carried, ' ', size_t(to - carried)))
        return false;
    words->carried = QByteArrayView(carried, to - carried);
    return true;
}

// Reads a line: the account's lines (nearly all of a long list) are told
// by their start, the UIDVALIDITY settled by its bytes.
Words split_line(const char *from, const char *to, const char *key, qsizetype key_size,
                 const char *current, qsizetype current_size)
{
    Words words;
    const qsizetype size = to - from;
    words.mine =
        size > key_size && memcmp(from, key, size_t(key_size)) == 0 && from[key_size] == ' ';
    const char *validity = from;
    if (words.mine) {
        validity = from + key_size + 1;
    } else {
        const char *blank = static_cast<const char *>(memchr(from, ' ', size_t(size)));
        if (!blank || blank == from)
            return words;
        validity = blank + 1;
    }
    const char *validity_end =
        to - validity > current_size && memcmp(validity, current, size_t(current_size)) == 0 &&
                validity[current_size] == ' '
            ? validity + current_size
            : static_cast<const char *>(memchr(validity, ' ', size_t(to - validity)));
    if (!validity_end || validity_end == validity)
        return words;
    words.current = words.mine && validity_end - validity == current_size &&
                    memcmp(validity, current, size_t(current_size)) == 0;
    words.validity = QByteArrayView(validity, validity_end - validity);
    words.line = split_tail(validity_end + 1, to, &words);
    return words;
}

// Whether n bytes are the same, a word at a time (the last word, where n is
// no multiple of eight, overlapping the one before).
bool same_bytes(const char *a, const char *b, qsizetype n)
{
    const auto word = [](const char *at) {
        quint64 x;
        memcpy(&x, at, 8);
        return x;
    };
    if (n < 8) {
        for (; n > 0; --n)
            if (*a++ != *b++)
                return false;
        return true;
    }
    for (qsizetype i = 0; i + 8 < n; i += 8)
        if (word(a + i) != word(b + i))
            return false;
    return word(a + n - 8) == word(b + n - 8);
}

// Whether the n bytes at q (1 to 16, the 16 bytes from q readable) are all
// decimal digits, eight at a time.
bool digits_only(const char *q, qsizetype n)
{
    constexpr quint64 zeros = 0x3030303030303030ULL;
    const auto eight = [](quint64 x) {
        return (x & 0xF0F0F0F0F0F0F0F0ULL) == zeros &&
               (((x & 0x0F0F0F0F0F0F0F0FULL) + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) == 0;
    };
    // The bytes past n are taken as digits.
    const auto part = [&](const char *at, qsizetype bytes) {
        quint64 x;
        memcpy(&x, at, 8);
        if (bytes < 8) {
            const quint64 kept = (quint64(1) << (8 * bytes)) - 1;
            x = (x & kept) | (zeros & ~kept);
        }
        return eight(x);
    };
    return n <= 8 ? part(q, n) : part(q, 8) && part(q + 8, n - 8);
}

// The start of the next line when the one at p is the account's as the
// file writes it, its words read into *words: the key, a UIDVALIDITY of
// digits and a UID of at most 19 digits, a blank after each but the last,
// then the line's end; else null. `last` is the start of the last such line
// up to its UID (most lines start as the line before).
const char *plain_line(const char *p, const char *end, const char *key, qsizetype key_size,
                       QByteArrayView last, Words *words)
{
    const char *q = p;
    if (!last.isEmpty() && end - p > last.size() && same_bytes(p, last.data(), last.size())) {
        q += last.size();
        words->validity = QByteArrayView(p + key_size + 1, last.size() - key_size - 2);
    } else {
        if (end - p <= key_size || p[key_size] != ' ' || !same_bytes(p, key, key_size))
            return nullptr;
        q += key_size + 1;
        const char *const validity = q;
        while (q < end && unsigned(*q - '0') <= 9)
            ++q;
        if (q == validity || q == end || *q != ' ')
            return nullptr;
        words->validity = QByteArrayView(validity, q - validity);
        ++q;
    }
    const char *const uid = q;
    qulonglong n = 0;
    for (unsigned digit; q < end && (digit = unsigned(*q - '0')) <= 9; ++q)
        n = n * 10 + digit;
    if (q == uid || q - uid > 19 || (q < end && *q != '\n'))
        return nullptr;
    words->uid = n;
    return q < end ? q + 1 : q;
}

} // namespace

Unmarked_Mail::Unmarked_Mail(QByteArray file, QByteArray account_key)
    : file_(std::move(file)), account_(std::move(account_key))
{
}

QList<qulonglong> Unmarked_Mail::Settle(const QByteArray &uid_validity,
                                        const std::function<bool(qulonglong uid)> &unread)
{
    QList<qulonglong> to_mark;
    settled_ = true;
    validity_ = uid_validity;
    const char *p = file_.constData();
    const char *const end = p + file_.size();
    const char *const key = account_.constData();
    const qsizetype key_size = account_.size();
    const char *const current = validity_.constData();
    const qsizetype current_size = validity_.size();
    // Lines of one UIDVALIDITY share its bytes.
    QByteArray last_validity;
    QByteArrayView last_plain; // the start of the last plain line, to its UID
    bool last_plain_current = false;
    const auto take = [&](const Words &words) {
        if (words.current) {
            // Of this inbox as it is: still to be marked, or done with.
            if (index_.contains(words.uid) || !unread(words.uid)) {
                changed_ = true;
                return;
            }
            index_.insert(words.uid, lines_.size());
            lines_.append(Line{validity_, words.uid, words.carried.toByteArray(), -1, {}});
            to_mark << words.uid;
            return;
        }
        // Of the inbox as it was: found again by what its message carries,
        // or never.
        changed_ = true;
        if (words.carried.isEmpty()) {
            ++unknown_;
            return;
        }
        if (last_validity != words.validity)
            last_validity = words.validity.toByteArray();
        const qsizetype before = waiting_uids_.size();
        waiting_uids_.insert(last_validity + ' ' + QByteArray::number(words.uid));
        if (waiting_uids_.size() == before)
            return; // the same line again
        // Messages that carry the same word (a sender's two mails of one
        // second, neither with a Message-ID) are each found in turn.
        QByteArray carried = words.carried.toByteArray();
        const auto same = carried_.constFind(carried);
        const qsizetype next = same == carried_.cend() ? -1 : *same;
        carried_.insert(carried, waiting_.size());
        waiting_.append(Line{last_validity, words.uid, std::move(carried), next, {}});
    };
    while (p < end) {
        // A line of another UIDVALIDITY that starts as the last one read and
        // has a UID and nothing after it (how a long list of them is made)
        // is only counted: its UID is never used.
        if (!last_plain.isEmpty() && !last_plain_current && end - p >= last_plain.size() + 16) {
            const char *eol = static_cast<const char *>(memchr(p, '\n', size_t(end - p)));
            const qsizetype tail = (eol ? eol : end) - p - last_plain.size();
            if (tail >= 1 && tail <= 16 && same_bytes(p, last_plain.data(), last_plain.size()) &&
                digits_only(p + last_plain.size(), tail)) {
                changed_ = true;
                ++unknown_;
                p = eol ? eol + 1 : end;
                continue;
            }
        }
        // The account's lines as the file writes them, a UID and nothing
        // after it (nearly all of a long list), are read in one step.
        Words words;
        if (const char *next = plain_line(p, end, key, key_size, last_plain, &words)) {
            last_plain = QByteArrayView(p, words.validity.end() + 1 - p);
            words.mine = true;
            words.current = words.validity.size() == current_size &&
                            same_bytes(words.validity.data(), current, current_size);
            last_plain_current = words.current;
            take(words);
            p = next;
            continue;
        }
        const char *eol = static_cast<const char *>(memchr(p, '\n', size_t(end - p)));
        if (!eol)
            eol = end;
        const char *from = p;
        const char *to = eol;
        p = eol + 1;
        // The file's own lines have no blanks around them.
        if (from < to && (is_space(*from) || is_space(to[-1]))) {
            while (from < to && is_space(*from))
                ++from;
            while (to > from && is_space(to[-1]))
                --to;
        }
        if (from == to) {
            changed_ = true; // an empty line is not written back
            continue;
        }
        // A line of a record being saved, left by an import whose record's
        // file could not be read since: kept as it is, its message held.
        if (to - from > k_saving.size() &&
            memcmp(from, k_saving.constData(), size_t(k_saving.size())) == 0) {
            others_.append(from, to - from);
            others_.append('\n');
            const char *word = from + k_saving.size();
            const char *blank = static_cast<const char *>(memchr(word, ' ', size_t(to - word)));
            if (!blank || blank == word)
                continue;
            const Words held = split_line(blank + 1, to, key, key_size, current, current_size);
            if (held.line && held.current)
                saving_uids_.insert(held.uid);
            else if (held.line && held.mine && !held.carried.isEmpty())
                saving_carried_.insert(held.carried.toByteArray());
            continue;
        }
        words = split_line(from, to, key, key_size, current, current_size);
        if (!words.line) {
            changed_ = true; // no line of the list: dropped
            continue;
        }
        if (!words.mine) {
            others_.append(from, to - from);
            others_.append('\n');
            continue;
        }
        take(words);
    }
    return to_mark;
}

bool Unmarked_Mail::Find(const QByteArray &carried, qulonglong uid, int carriers)
{
    if (carried.isEmpty() || index_.contains(uid))
        return false;
    const auto at = carried_.constFind(carried);
    if (at == carried_.cend())
        return false;
    if (carriers > 1 && carried.startsWith(k_date_word)) {
        // Messages of one sender and one second: which of them was saved
        // cannot be told.
        for (qsizetype i = *at; i >= 0; i = waiting_[i].same_word) {
            waiting_[i].carried.clear();
            ++unknown_;
        }
        carried_.erase(at);
        changed_ = true;
        return false;
    }
    Line &found = waiting_[*at];
    if (found.same_word >= 0)
        carried_[carried] = found.same_word;
    else
        carried_.erase(at);
    index_.insert(uid, lines_.size());
    lines_.append(Line{validity_, uid, found.carried, -1, {}});
    found.carried.clear(); // done with
    changed_ = true;
    return true;
}

void Unmarked_Mail::All_Looked_At()
{
    if (!carried_.isEmpty())
        changed_ = true;
    carried_.clear();
    waiting_.clear();
    waiting_uids_.clear();
}

bool Unmarked_Mail::Waits_For_Date_And_Sender() const
{
    for (auto at = carried_.cbegin(); at != carried_.cend(); ++at)
        if (at.key().startsWith(k_date_word))
            return true;
    return false;
}

void Unmarked_Mail::Add(qulonglong uid, const QByteArray &carried, const QByteArray &saving)
{
    if (index_.contains(uid))
        return;
    index_.insert(uid, lines_.size());
    lines_.append(Line{validity_, uid, carried, -1, saving});
    changed_ = true;
}

void Unmarked_Mail::Saving_Ended(const QList<qulonglong> &saved, const QList<qulonglong> &not_saved)
{
    for (const qulonglong uid : saved)
        if (const auto at = index_.constFind(uid); at != index_.cend())
            lines_[*at].saving.clear();
    for (const qulonglong uid : not_saved) {
        const auto at = index_.constFind(uid);
        if (at == index_.cend() || lines_[*at].saving.isEmpty())
            continue;
        lines_[*at].uid_validity.clear(); // done with: its message is taken again
        index_.erase(at);
    }
    changed_ = true;
}

void Unmarked_Mail::Marked(const QList<qulonglong> &uids)
{
    for (const qulonglong uid : uids) {
        const auto at = index_.constFind(uid);
        if (at == index_.cend())
            continue;
        lines_[*at].uid_validity.clear(); // done with
        index_.erase(at);
        changed_ = true;
    }
}

QByteArray Unmarked_Mail::File() const
{
    if (!settled_)
        return file_;
    QByteArray out = others_;
    const auto write = [&](const Line &line) {
        if (!line.saving.isEmpty())
            out += k_saving + line.saving + ' ';
        out += account_ + ' ' + line.uid_validity + ' ' + QByteArray::number(line.uid);
        if (!line.carried.isEmpty())
            out += ' ' + line.carried;
        out += '\n';
    };
    for (const Line &line : lines_)
        if (!line.uid_validity.isEmpty())
            write(line);
    for (const Line &line : waiting_)
        if (!line.carried.isEmpty())
            write(line);
    return out;
}

QByteArray Unmarked_Mail::Settle_Savings(
    QByteArray file,
    const std::function<QList<Saving_Found>(const QList<QByteArray> &words)> &saved)
{
    if (!file.startsWith(k_saving) && !file.contains("\n" + k_saving))
        return file;
    // Each line of a record being saved: where it starts, where its plain
    // line starts (its end for a line without a word) and where it ends.
    struct Saving_Line {
        qsizetype from = 0;
        qsizetype plain = 0;
        qsizetype end = 0;
    };
    QList<Saving_Line> lines;
    QList<QByteArray> words;
    const QByteArrayView bytes(file);
    for (qsizetype p = 0; p < bytes.size();) {
        qsizetype eol = bytes.indexOf('\n', p);
        if (eol < 0)
            eol = bytes.size();
        if (bytes.sliced(p, eol - p).startsWith(k_saving)) {
            const qsizetype word = p + k_saving.size();
            const qsizetype blank = bytes.sliced(word, eol - word).indexOf(' ');
            if (blank > 0) {
                lines.append({p, word + blank + 1, eol});
                words.append(bytes.sliced(word, blank).toByteArray());
            } else {
                lines.append({p, eol, eol});
                words.append(QByteArray());
            }
        }
        p = eol + 1;
    }
    const QList<Saving_Found> found = saved(words);
    QByteArray out;
    out.reserve(file.size());
    qsizetype copied = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Saving_Line &l = lines[i];
        out.append(bytes.sliced(copied, l.from - copied));
        copied = qMin(l.end + 1, bytes.size());
        const Saving_Found where = found.value(i, Saving_Found::Not_In_File);
        if (!words[i].isEmpty() && where == Saving_Found::Not_Known) {
            out.append(bytes.sliced(l.from, copied - l.from));
            continue;
        }
        if (!words[i].isEmpty() && where == Saving_Found::In_File && l.plain < l.end) {
            out.append(bytes.sliced(l.plain, l.end - l.plain));
            out.append('\n');
        }
    }
    out.append(bytes.sliced(copied));
    return out;
}

QByteArray Saving_Word(const QByteArray &kind_code, int records_alike, qsizetype size,
                       const QByteArray &digest)
{
    return kind_code.toPercentEncoding() + ':' + QByteArray::number(records_alike) + ':' +
           QByteArray::number(size) + ':' + digest.toHex();
}

bool Read_Saving_Word(const QByteArray &word, QByteArray *kind_code, int *records_alike,
                      qsizetype *size, QByteArray *digest)
{
    const QList<QByteArray> parts = word.split(':');
    if (parts.size() != 4)
        return false;
    bool counted = false;
    bool sized = false;
    *kind_code = QByteArray::fromPercentEncoding(parts[0]);
    *records_alike = parts[1].toInt(&counted);
    *size = parts[2].toLongLong(&sized);
    *digest = QByteArray::fromHex(parts[3]);
    return !kind_code->isEmpty() && counted && *records_alike > 0 && sized && *size > 0 &&
           digest->size() == 32;
}

QByteArray Unmarked_Account_Key(const QString &login, const QString &host)
{
    return login.trimmed().toUtf8().toPercentEncoding() + '@' +
           host.trimmed().toLower().toUtf8().toPercentEncoding();
}

QByteArray Carried_Word(const QString &message_id, const QString &date, const QString &from)
{
    const QString id = message_id.trimmed();
    if (!id.isEmpty())
        return (QByteArrayLiteral("id ") + id.toUtf8()).toPercentEncoding();
    const QString when = date.trimmed();
    const QString who = from.trimmed();
    if (when.isEmpty() || who.isEmpty())
        return {};
    return (QByteArrayLiteral("date ") + when.toUtf8() + QByteArrayLiteral("\nfrom ") +
            who.toUtf8())
        .toPercentEncoding();
}
