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

// A UTF-8 byte-order mark, as an editor may write before the first line.
const QByteArray k_bom = QByteArrayLiteral("\xEF\xBB\xBF");

// The words of a plain line from..to (trimmed) into *line: false unless
// they are a key, a UIDVALIDITY and a UID, then perhaps words, one blank
// between each.
bool read_plain(const char *from, const char *to, Unmarked_Line *line)
{
    const auto word_end = [to](const char *at) {
        const char *blank = static_cast<const char *>(memchr(at, ' ', size_t(to - at)));
        return blank ? blank : to;
    };
    // A key never starts so: an account's is percent-encoded.
    const char *key_end = word_end(from);
    if (key_end == from || key_end == to || *from == '!')
        return false;
    const char *validity = key_end + 1;
    const char *validity_end = word_end(validity);
    if (validity_end == validity || validity_end == to)
        return false;
    for (const char *p = validity; p < validity_end; ++p)
        if (unsigned(*p - '0') > 9)
            return false;
    const char *uid = validity_end + 1;
    const char *uid_end = word_end(uid);
    if (!read_uid(uid, uid_end, &line->uid))
        return false;
    if (uid_end < to) {
        const char *carried = uid_end + 1;
        const char *carried_end = word_end(carried);
        const QByteArrayView more(carried_end, to - carried_end);
        if (carried_end == carried || more.contains("  "))
            return false;
        line->carried = QByteArrayView(carried, carried_end - carried);
        line->more = more;
    }
    line->plain = QByteArrayView(from, to - from);
    line->key = QByteArrayView(from, key_end - from);
    line->validity = QByteArrayView(validity, validity_end - validity);
    return true;
}

// A plain line of the account as the file writes it: its UIDVALIDITY and UID.
struct Plain_Words {
    QByteArrayView validity;
    qulonglong uid = 0;
};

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
                       QByteArrayView last, Plain_Words *words)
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
    const char *const end = file_.constData() + file_.size();
    const char *p = file_.constData() + Unmarked_Lines_Start(file_);
    const char *const key = account_.constData();
    const qsizetype key_size = account_.size();
    const char *const current = validity_.constData();
    const qsizetype current_size = validity_.size();
    // Lines of one UIDVALIDITY share its bytes.
    QByteArray last_validity;
    QByteArrayView last_plain; // the start of the last plain line, to its UID
    bool last_plain_current = false;
    // A line of the account, of the UIDVALIDITY settled (current) or not.
    const auto take = [&](QByteArrayView validity, qulonglong uid, QByteArrayView carried,
                          QByteArrayView more, bool current) {
        if (current) {
            // Of this inbox as it is: still to be marked, or done with.
            if (index_.contains(uid) || !unread(uid)) {
                changed_ = true;
                return;
            }
            index_.insert(uid, lines_.size());
            lines_.append(Line{validity_, uid, carried.toByteArray(), -1, {}, more.toByteArray()});
            to_mark << uid;
            return;
        }
        // Of the inbox as it was: found again by what its message carries,
        // or never.
        changed_ = true;
        if (carried.isEmpty()) {
            ++unknown_;
            return;
        }
        if (last_validity != validity)
            last_validity = validity.toByteArray();
        const qsizetype before = waiting_uids_.size();
        waiting_uids_.insert(last_validity + ' ' + QByteArray::number(uid));
        if (waiting_uids_.size() == before)
            return; // the same line again
        // Messages that carry the same word (a sender's two mails of one
        // second, neither with a Message-ID) are each found in turn.
        QByteArray word = carried.toByteArray();
        const auto same = carried_.constFind(word);
        const qsizetype next = same == carried_.cend() ? -1 : *same;
        carried_.insert(word, waiting_.size());
        waiting_.append(Line{last_validity, uid, std::move(word), next, {}, more.toByteArray()});
    };
    // A line kept as it is, whatever it holds around its words.
    const auto keep = [&](const char *from, const char *to) {
        others_.append(from, to - from);
        others_.append('\n');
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
        // after it (nearly all of a long list), are read in one step: they
        // are the plain lines Read_Unmarked_Line reads so.
        Plain_Words words;
        if (const char *next = plain_line(p, end, key, key_size, last_plain, &words)) {
            last_plain = QByteArrayView(p, words.validity.end() + 1 - p);
            last_plain_current = words.validity.size() == current_size &&
                                 same_bytes(words.validity.data(), current, current_size);
            take(words.validity, words.uid, {}, {}, last_plain_current);
            p = next;
            continue;
        }
        const char *eol = static_cast<const char *>(memchr(p, '\n', size_t(end - p)));
        if (!eol)
            eol = end;
        const char *const from = p;
        p = eol + 1;
        const Unmarked_Line line = Read_Unmarked_Line(QByteArrayView(from, eol - from));
        const bool mine = line.key == QByteArrayView(account_);
        switch (line.form) {
        case Unmarked_Line::Form::Blank:
            changed_ = true; // not written back
            break;
        case Unmarked_Line::Form::Unreadable:
            // Its message is not known: kept for whoever can read it.
            keep(from, eol);
            ++unreadable_;
            break;
        case Unmarked_Line::Form::Saving:
            // A line of a record being saved, left by an import whose
            // record's file could not be read since: kept as it is, its
            // message held.
            keep(from, eol);
            if (mine && line.validity == QByteArrayView(validity_))
                saving_uids_.insert(line.uid);
            else if (mine && !line.carried.isEmpty())
                saving_carried_.insert(line.carried.toByteArray());
            break;
        case Unmarked_Line::Form::Plain:
            if (mine)
                take(line.validity, line.uid, line.carried, line.more,
                     line.validity == QByteArrayView(validity_));
            else
                keep(from, eol);
            break;
        }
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
    lines_.append(Line{validity_, uid, found.carried, -1, {}, found.more});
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
    lines_.append(Line{validity_, uid, carried, -1, saving, {}});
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
            out += ' ' + line.carried + line.more;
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
    if (!file.contains(k_saving))
        return file;
    // Each line of a record being saved: where it starts and ends, and its
    // plain line.
    struct Saving_Line {
        qsizetype from = 0;
        qsizetype end = 0;
        QByteArrayView plain;
    };
    QList<Saving_Line> lines;
    QList<QByteArray> words;
    const QByteArrayView bytes(file);
    for (qsizetype p = Unmarked_Lines_Start(bytes); p < bytes.size();) {
        qsizetype eol = bytes.indexOf('\n', p);
        if (eol < 0)
            eol = bytes.size();
        const Unmarked_Line line = Read_Unmarked_Line(bytes.sliced(p, eol - p));
        if (line.form == Unmarked_Line::Form::Saving) {
            lines.append({p, eol, line.plain});
            words.append(line.saving.toByteArray());
        }
        p = eol + 1;
    }
    if (lines.isEmpty())
        return file;
    const QList<Saving_Found> found = saved(words);
    QByteArray out;
    out.reserve(file.size());
    qsizetype copied = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Saving_Line &l = lines[i];
        out.append(bytes.sliced(copied, l.from - copied));
        copied = qMin(l.end + 1, bytes.size());
        switch (found.value(i, Saving_Found::Not_Known)) {
        case Saving_Found::Not_Known:
            out.append(bytes.sliced(l.from, copied - l.from));
            break;
        case Saving_Found::In_File:
            out.append(l.plain);
            out.append('\n');
            break;
        case Saving_Found::Not_In_File:
            break;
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

Unmarked_Line Read_Unmarked_Line(QByteArrayView line)
{
    Unmarked_Line read;
    const char *from = line.data();
    const char *to = from + line.size();
    while (from < to && is_space(*from))
        ++from;
    while (to > from && is_space(to[-1]))
        --to;
    if (from == to)
        return read;
    read.form = Unmarked_Line::Form::Unreadable;
    const char *plain = from;
    if (QByteArrayView(from, to - from).startsWith(k_saving)) {
        const char *word = from + k_saving.size();
        const char *blank = static_cast<const char *>(memchr(word, ' ', size_t(to - word)));
        QByteArray code;
        int alike = 0;
        qsizetype size = 0;
        QByteArray digest;
        if (!blank ||
            !Read_Saving_Word(QByteArray(word, blank - word), &code, &alike, &size, &digest))
            return read;
        plain = blank + 1;
    }
    Unmarked_Line words;
    if (!read_plain(plain, to, &words))
        return read;
    words.form = plain == from ? Unmarked_Line::Form::Plain : Unmarked_Line::Form::Saving;
    if (plain != from)
        words.saving = QByteArrayView(from + k_saving.size(), plain - 1 - from - k_saving.size());
    return words;
}

qsizetype Unmarked_Lines_Start(QByteArrayView file)
{
    return file.startsWith(k_bom) ? k_bom.size() : 0;
}
