#include "platform/unmarked_mail.h"

#include <QString>

#include <cstring>

namespace {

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
        if (*p < '0' || *p > '9')
            return false;
        const qulonglong digit = qulonglong(*p - '0');
        if (n > (~0ULL - digit) / 10)
            return false;
        n = n * 10 + digit;
    }
    *uid = n;
    return true;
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
    const qsizetype key_size = account_.size();
    // Lines of one UIDVALIDITY share its bytes.
    QByteArray last_validity;
    while (p < end) {
        const char *eol = static_cast<const char *>(memchr(p, '\n', size_t(end - p)));
        if (!eol)
            eol = end;
        const char *from = p;
        const char *to = eol;
        p = eol + 1;
        while (from < to && is_space(*from))
            ++from;
        while (to > from && is_space(to[-1]))
            --to;
        if (from == to) {
            changed_ = true; // an empty line is not written back
            continue;
        }
        // Its words: the account, the UIDVALIDITY, the UID and perhaps what
        // the message carries, one blank between each.
        const char *word[5];
        const char *word_end[5];
        int words = 0;
        const char *w = from;
        for (;;) {
            const char *blank = static_cast<const char *>(memchr(w, ' ', size_t(to - w)));
            if (words == 4) {
                words = 5;
                break;
            }
            word[words] = w;
            word_end[words] = blank ? blank : to;
            ++words;
            if (!blank)
                break;
            w = blank + 1;
        }
        qulonglong uid = 0;
        if ((words != 3 && words != 4) || !read_uid(word[2], word_end[2], &uid) ||
            word_end[0] == word[0] || word_end[1] == word[1] ||
            (words == 4 && word_end[3] == word[3])) {
            changed_ = true; // no line of the list: dropped
            continue;
        }
        if (word_end[0] - word[0] != key_size ||
            memcmp(word[0], account_.constData(), size_t(key_size)) != 0) {
            others_.append(from, to - from);
            others_.append('\n');
            continue;
        }
        const qsizetype validity_size = word_end[1] - word[1];
        const QByteArrayView validity(word[1], validity_size);
        const QByteArrayView carried =
            words == 4 ? QByteArrayView(word[3], word_end[3] - word[3]) : QByteArrayView();
        if (validity == QByteArrayView(validity_)) {
            // Of this inbox as it is: still to be marked, or done with.
            if (index_.contains(uid) || !unread(uid)) {
                changed_ = true;
                continue;
            }
            index_.insert(uid, lines_.size());
            lines_.append(Line{validity_, uid, carried.toByteArray()});
            to_mark << uid;
            continue;
        }
        // Of the inbox as it was: found again by what its message carries,
        // or never.
        changed_ = true;
        if (carried.isEmpty()) {
            ++unknown_;
            continue;
        }
        if (last_validity != validity)
            last_validity = validity.toByteArray();
        const QByteArray word_carried = carried.toByteArray();
        if (carried_.contains(word_carried))
            continue;
        carried_.insert(word_carried, waiting_.size());
        waiting_.append(Line{last_validity, uid, word_carried});
    }
    return to_mark;
}

bool Unmarked_Mail::Find(const QByteArray &carried, qulonglong uid)
{
    if (carried.isEmpty() || index_.contains(uid))
        return false;
    const auto at = carried_.constFind(carried);
    if (at == carried_.cend())
        return false;
    Line &found = waiting_[*at];
    carried_.erase(at);
    index_.insert(uid, lines_.size());
    lines_.append(Line{validity_, uid, found.carried});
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
}

void Unmarked_Mail::Add(qulonglong uid, const QByteArray &carried)
{
    if (index_.contains(uid))
        return;
    index_.insert(uid, lines_.size());
    lines_.append(Line{validity_, uid, carried});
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
