#include "platform/unmarked_mail.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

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

// The largest UIDVALIDITY or UID: IMAP's are 32-bit numbers, never 0.
constexpr qulonglong k_largest_number = 4294967295ULL;

bool in_range(qulonglong number)
{
    return number >= 1 && number <= k_largest_number;
}

// A UIDVALIDITY or a UID: decimal digits only, read as the number they
// write (leading zeros and all), 1 to 4294967295 as IMAP gives them. Every
// reading of a line and the inbox's own UIDVALIDITY are read so, and
// compared as numbers.
bool read_number(const char *from, const char *to, qulonglong *number)
{
    if (from == to)
        return false;
    qulonglong n = 0;
    for (const char *p = from; p < to; ++p) {
        const unsigned digit = unsigned(uchar(*p)) - '0';
        if (digit > 9)
            return false;
        n = n * 10 + digit;
        if (n > k_largest_number)
            return false;
    }
    if (n == 0)
        return false;
    *number = n;
    return true;
}

// An upper-case hex digit's value, else -1.
int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A byte that percent-encoding leaves as it is.
bool is_unreserved(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Whether from..to is percent-encoded as the program encodes
// (QByteArray::toPercentEncoding): unreserved bytes as they are, and "%"
// with two upper-case hex digits for any other byte, never for one of them.
bool percent_encoded(const char *from, const char *to)
{
    for (const char *p = from; p < to; ++p) {
        if (is_unreserved(*p))
            continue;
        if (*p != '%' || to - p < 3)
            return false;
        const int high = hex_value(p[1]);
        const int low = hex_value(p[2]);
        if (high < 0 || low < 0 || is_unreserved(char(high * 16 + low)))
            return false;
        p += 2;
    }
    return true;
}

// Whether from..to is an account's key as Unmarked_Account_Key writes it:
// the login and the server's name, neither empty, each percent-encoded,
// and one "@" between them. A key with any other byte (a NUL before it, a
// byte 0xFF or a byte-order mark's bytes in it, a letter encoded) names no
// account.
bool is_key(const char *from, const char *to)
{
    const char *at = static_cast<const char *>(memchr(from, '@', size_t(to - from)));
    return at && at != from && at + 1 != to && percent_encoded(from, at) &&
           percent_encoded(at + 1, to);
}

// How the words of what a message carries start (Carried_Word).
const QByteArray k_id_word = QByteArrayLiteral("id%20");
const QByteArray k_from_part = QByteArrayLiteral("%0Afrom%20");

// Whether from..to is a word of what a message carries as Carried_Word
// writes it: "id " and its Message-ID, or "date ", its date, a line end,
// "from " and its sender, percent-encoded, none of them empty.
bool is_carried_word(const char *from, const char *to)
{
    const QByteArrayView word(from, to - from);
    if (!percent_encoded(from, to))
        return false;
    if (word.startsWith(k_id_word))
        return word.size() > k_id_word.size();
    if (!word.startsWith(k_date_word))
        return false;
    const qsizetype sender = word.indexOf(k_from_part, k_date_word.size() + 1);
    return sender > 0 && sender + k_from_part.size() < word.size();
}

// A UTF-8 byte-order mark, as an editor may write before the first line.
const QByteArray k_bom = QByteArrayLiteral("\xEF\xBB\xBF");

// The words of a plain line from..to (trimmed) into *line: false unless
// they are a key, a UIDVALIDITY and a UID, then perhaps what the message
// carries and words after it, one blank between each, each as the program
// writes it. A word after what the message carries is percent-encoded, and
// never a key (no such word holds an "@") nor what a message carries: the
// words of a second line run on into this one are none of this one's.
bool read_plain(const char *from, const char *to, Unmarked_Line *line)
{
    const auto word_end = [to](const char *at) {
        const char *blank = static_cast<const char *>(memchr(at, ' ', size_t(to - at)));
        return blank ? blank : to;
    };
    const char *key_end = word_end(from);
    if (key_end == to || !is_key(from, key_end))
        return false;
    const char *validity = key_end + 1;
    const char *validity_end = word_end(validity);
    if (validity_end == to || !read_number(validity, validity_end, &line->validity))
        return false;
    const char *uid = validity_end + 1;
    const char *uid_end = word_end(uid);
    if (!read_number(uid, uid_end, &line->uid))
        return false;
    if (uid_end < to) {
        const char *carried = uid_end + 1;
        const char *carried_end = word_end(carried);
        if (!is_carried_word(carried, carried_end))
            return false;
        for (const char *word = carried_end; word < to;) {
            const char *word_from = word + 1;
            word = word_end(word_from);
            if (word == word_from || !percent_encoded(word_from, word) ||
                is_carried_word(word_from, word))
                return false;
        }
        line->carried = QByteArrayView(carried, carried_end - carried);
        line->more = QByteArrayView(carried_end, to - carried_end);
    }
    line->plain = QByteArrayView(from, to - from);
    line->key = QByteArrayView(from, key_end - from);
    return true;
}

// A plain line of the account as the file writes it: its UIDVALIDITY and UID.
struct Plain_Words {
    qulonglong validity = 0;
    qulonglong uid = 0;
    const char *uid_at = nullptr; // where the UID starts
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

// At most 19 decimal digits from q on, read as their number (no overflow
// to check) up to the first other byte or end; null where there are none or
// more.
const char *short_number(const char *q, const char *end, qulonglong *number)
{
    const char *const from = q;
    qulonglong n = 0;
    for (unsigned digit; q < end && (digit = unsigned(uchar(*q)) - '0') <= 9; ++q)
        n = n * 10 + digit;
    if (q == from || q - from > 19)
        return nullptr;
    *number = n;
    return q;
}

// The start of the next line when the one at p is the account's as the
// file writes it, its words read into *words: the key, a UIDVALIDITY and a
// UID of at most 19 digits each (read as read_number reads them: 1 to
// 4294967295), a blank after each but the last, then the line's end; else
// null. `last` is the start of the last such line up to its UID (most lines
// start as the line before), and last_validity its UIDVALIDITY.
const char *plain_line(const char *p, const char *end, const char *key, qsizetype key_size,
                       QByteArrayView last, qulonglong last_validity, Plain_Words *words)
{
    const char *q = p;
    qulonglong validity = last_validity;
    if (!last.isEmpty() && end - p > last.size() && same_bytes(p, last.data(), last.size())) {
        q += last.size();
    } else {
        if (end - p <= key_size || p[key_size] != ' ' || !same_bytes(p, key, key_size))
            return nullptr;
        q = short_number(p + key_size + 1, end, &validity);
        if (!q || q == end || *q != ' ' || !in_range(validity))
            return nullptr;
        ++q;
    }
    const char *const uid_at = q;
    qulonglong uid = 0;
    q = short_number(q, end, &uid);
    if (!q || (q < end && *q != '\n') || !in_range(uid))
        return nullptr;
    words->validity = validity;
    words->uid = uid;
    words->uid_at = uid_at;
    return q < end ? q + 1 : q;
}

// An account's key as a line that no reading understands may still give
// it: the bytes no key is written with left out (a NUL before it, say), its
// login and server's name each as the bytes their percent-encoding writes
// (a letter encoded is that letter).
struct Named_Account {
    QByteArray login;
    QByteArray server;
};
Named_Account named_account(QByteArrayView word)
{
    QByteArray named;
    for (const char c : word)
        if (is_unreserved(c) || c == '%' || c == '@')
            named += c;
    const qsizetype at = named.indexOf('@');
    if (at < 0)
        return {};
    return {QByteArray::fromPercentEncoding(named.first(at)),
            QByteArray::fromPercentEncoding(named.sliced(at + 1))};
}

// The Message-ID words that a line no reading understands still names with
// the account `account` and the UIDVALIDITY `validity`. The line's words
// are taken as split at blanks and at every control byte (one may stand
// where a line end was, two lines run together into one): wherever a word
// names the account (named_account) and the next is the UIDVALIDITY (read
// as read_number reads it), each later word up to the next that holds an
// "@" (the next line's key: no other word holds one) that is what a
// message with a Message-ID carries (Carried_Word) is named, whatever
// stands in the UID's place.
QList<QByteArrayView> named_messages(QByteArrayView line, const Named_Account &account,
                                     qulonglong validity)
{
    QList<QByteArrayView> words;
    const auto blank = [](char c) { return uchar(c) <= ' ' || c == '\x7F'; };
    for (qsizetype p = 0; p < line.size();) {
        while (p < line.size() && blank(line[p]))
            ++p;
        const qsizetype from = p;
        while (p < line.size() && !blank(line[p]))
            ++p;
        if (p > from)
            words << line.sliced(from, p - from);
    }
    QList<QByteArrayView> named;
    for (qsizetype at = 0; at + 1 < words.size(); ++at) {
        if (!words[at].contains('@'))
            continue;
        const Named_Account is = named_account(words[at]);
        qulonglong number = 0;
        const QByteArrayView read = words[at + 1];
        if (is.login != account.login || is.server != account.server ||
            !read_number(read.begin(), read.end(), &number) || number != validity)
            continue;
        for (qsizetype later = at + 2; later < words.size() && !words[later].contains('@'); ++later)
            if (words[later].startsWith(k_id_word) &&
                is_carried_word(words[later].begin(), words[later].end()))
                named << words[later];
    }
    return named;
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
    // The account's lines are read in one step only where its key is one
    // that lines are read with.
    const bool quick = is_key(key, key + key_size);
    // The inbox's UIDVALIDITY, read as the lines' are; none (no line is of
    // it) where the server gave none that is a number.
    qulonglong current_number = 0;
    const bool has_current = read_number(validity_.constData(),
                                         validity_.constData() + validity_.size(), &current_number);
    const auto is_current = [&](qulonglong validity) {
        return has_current && validity == current_number;
    };
    // Lines of one UIDVALIDITY share its bytes, as written back.
    QByteArray last_validity;
    qulonglong last_validity_number = 0;
    QByteArrayView last_plain; // the start of the last plain line, to its UID
    qulonglong last_plain_validity = 0;
    bool last_plain_current = false;
    // A line of the account, of the UIDVALIDITY settled (current) or not.
    const auto take = [&](qulonglong validity, qulonglong uid, QByteArrayView carried,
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
        if (last_validity.isEmpty() || last_validity_number != validity) {
            last_validity_number = validity;
            last_validity = QByteArray::number(validity);
        }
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
    // The account as a line no reading understands may name it.
    std::optional<Named_Account> named_key;
    // A line kept as it is, whatever it holds around its words.
    const auto keep = [&](const char *from, const char *to) {
        others_.append(from, to - from);
        others_.append('\n');
    };
    while (p < end) {
        // A line of another UIDVALIDITY that starts as the last one read and
        // has a UID and nothing after it (how a long list of them is made)
        // is only counted: its UID is never used, but read as every reading
        // reads it.
        if (!last_plain.isEmpty() && !last_plain_current && end - p >= last_plain.size() + 16) {
            const char *eol = static_cast<const char *>(memchr(p, '\n', size_t(end - p)));
            const qsizetype tail = (eol ? eol : end) - p - last_plain.size();
            // Nine digits or fewer, the first no zero, are a UID in range.
            const auto uid_in_range = [&] {
                const char *const uid_at = p + last_plain.size();
                qulonglong uid = 0;
                return (tail <= 9 && *uid_at != '0') ||
                       (short_number(uid_at, uid_at + tail, &uid) && in_range(uid));
            };
            if (tail >= 1 && tail <= 16 && same_bytes(p, last_plain.data(), last_plain.size()) &&
                digits_only(p + last_plain.size(), tail) && uid_in_range()) {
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
        if (const char *next =
                quick ? plain_line(p, end, key, key_size, last_plain, last_plain_validity, &words)
                      : nullptr) {
            last_plain = QByteArrayView(p, words.uid_at - p);
            last_plain_validity = words.validity;
            last_plain_current = is_current(words.validity);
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
            // Kept for whoever can read it. Where it still names a message
            // of this inbox by its Message-ID, that message is held (its
            // record may be on disk), as a line of a record being saved
            // holds it.
            keep(from, eol);
            ++unreadable_;
            if (has_current) {
                if (!named_key)
                    named_key = named_account(account_);
                for (const QByteArrayView id :
                     named_messages(QByteArrayView(from, eol - from), *named_key, current_number))
                    held_carried_.insert(id.toByteArray());
            }
            break;
        case Unmarked_Line::Form::Saving:
            // A line of a record being saved, left by an import whose
            // record's file could not be read since: kept as it is, its
            // message held.
            keep(from, eol);
            if (mine && is_current(line.validity))
                saving_uids_.insert(line.uid);
            else if (mine && !line.carried.isEmpty())
                held_carried_.insert(line.carried.toByteArray());
            break;
        case Unmarked_Line::Form::Plain:
            if (mine)
                take(line.validity, line.uid, line.carried, line.more, is_current(line.validity));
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
    // A kept line that begins with a byte-order mark's bytes, first now,
    // keeps them behind a mark of the file's own.
    QByteArray out = others_.startsWith(k_bom) ? k_bom + others_ : others_;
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
    // The file's own mark was copied where it had one; a kept line that
    // begins with a mark's bytes, first now that the lines before it went,
    // keeps them behind a mark of the file's own.
    if (Unmarked_Lines_Start(bytes) == 0 && out.startsWith(k_bom))
        out.prepend(k_bom);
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
    // Each part only as Saving_Word writes it: the code percent-encoded, the
    // count and the length in decimal digits, the digest's 32 bytes in
    // lower-case hex.
    const auto count = [](const QByteArray &digits, qint64 largest, qint64 *n) {
        *n = 0;
        for (const char c : digits) {
            const int digit = c - '0';
            if (digit < 0 || digit > 9 || *n > (largest - digit) / 10)
                return false;
            *n = *n * 10 + digit;
        }
        return *n > 0;
    };
    const auto lower_hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    qint64 alike = 0;
    qint64 length = 0;
    if (parts[0].isEmpty() || !percent_encoded(parts[0].begin(), parts[0].end()) ||
        !count(parts[1], std::numeric_limits<int>::max(), &alike) ||
        !count(parts[2], std::numeric_limits<qsizetype>::max(), &length) || parts[3].size() != 64 ||
        !std::all_of(parts[3].begin(), parts[3].end(), lower_hex))
        return false;
    *kind_code = QByteArray::fromPercentEncoding(parts[0]);
    *records_alike = int(alike);
    *size = qsizetype(length);
    *digest = QByteArray::fromHex(parts[3]);
    return true;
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
