/*
 * Turns the raw bytes of a server's answers into mailbox facts, message listings and headers.
 * Answers whose responses take one line each are matched with regular expressions, compiled once
 * and kept in function statics. Headers may arrive as literals holding line ends and parentheses,
 * which no line pattern can bound, so Imap_Header_List drives Imap_Reader through them token by
 * token. The reader keeps one position that moves only forward. Unwanted lines are passed over,
 * whereas a damaged FETCH response ends the header list.
 */
#include "platform/imap_answers.h"

#include <QRegularExpression>
#include <QString>

#include <cctype>
#include <limits>

QByteArray Imap_Uid_Validity(const QByteArray &answer)
{
    static const QRegularExpression form(QStringLiteral("\\[UIDVALIDITY (\\d+)\\]"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(QString::fromLatin1(answer));
    return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

qsizetype Imap_Message_Count(const QByteArray &answer)
{
    // MultilineOption lets ^ match after a line feed too, so the line is found anywhere in the
    // answer: "* OK" followed by "* 12 EXISTS" on the next line gives 12.
    static const QRegularExpression form(QStringLiteral("^\\*\\s+(\\d+)\\s+EXISTS\\b"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = form.match(QString::fromLatin1(answer));
    return m.hasMatch() ? qsizetype(m.captured(1).toLongLong()) : 0;
}

Imap_Listing Imap_Inbox_List(const QByteArray &answer, bool with_flags)
{
    // The greedy (.*) runs to the line's last parenthesis, so a nested list stays inside the
    // items: "* 12 FETCH (UID 4711 FLAGS (\Seen))" captures "UID 4711 FLAGS (\Seen)".
    static const QRegularExpression fetch(
        QStringLiteral("^\\*\\s+(\\d+)\\s+FETCH\\s+\\((.*)\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression uid(QStringLiteral("\\bUID\\s+(\\d+)"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression flags(QStringLiteral("\\bFLAGS\\s+\\(([^)]*)\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression size(QStringLiteral("\\bRFC822\\.SIZE\\s+(\\d+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression expunge(QStringLiteral("^\\*\\s+\\d+\\s+EXPUNGE\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    Imap_Listing list;
    for (const QByteArray &raw : answer.split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        // Read_Inbox subtracts this count from the messages it expects, so a message removed
        // during the listing does not make the list look incomplete.
        if (expunge.match(line).hasMatch()) {
            ++list.expunged;
            continue;
        }
        const QRegularExpressionMatch m = fetch.match(line);
        if (!m.hasMatch())
            continue;
        const QString items = m.captured(2);
        const QRegularExpressionMatch u = uid.match(items);
        const QRegularExpressionMatch f = flags.match(items);
        // Without the flags test a line lacking FLAGS would pass as unread, since the empty
        // capture below yields seen = false.
        if (!u.hasMatch() || (with_flags && !f.hasMatch()))
            continue;
        bool number = false;
        Imap_Listed message;
        message.uid = u.captured(1).toULongLong(&number);
        if (!number)
            continue;
        message.seen = f.captured(1)
                           .split(QLatin1Char(' '))
                           .contains(QStringLiteral("\\Seen"), Qt::CaseInsensitive);
        if (const QRegularExpressionMatch s = size.match(items); s.hasMatch()) {
            // A size past 64 bits is past every limit.
            const qint64 n = s.captured(1).toLongLong(&number);
            message.size = number ? n : std::numeric_limits<qint64>::max();
        }
        list.messages << message;
    }
    return list;
}

namespace {

// Reads the answer one token at a time, literals as the server counts them
// (their bytes may hold anything, line ends included).
class Imap_Reader {
public:
    explicit Imap_Reader(const QByteArray &answer) : text_(answer) {}

    bool at_end() const { return at_ >= text_.size(); }
    void skip_spaces()
    {
        while (at_ < text_.size() && text_[at_] == ' ')
            ++at_;
    }
    // Past the end of the present line.
    void skip_line()
    {
        const qsizetype lf = text_.indexOf('\n', at_);
        at_ = lf < 0 ? text_.size() : lf + 1;
    }
    bool take(char c)
    {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool take_word(const char *word)
    {
        const qsizetype n = qstrlen(word);
        // Only a prefix is compared, without regard to case; a caller that needs the word to end
        // there takes the following blank itself.
        if (text_.size() - at_ < n || qstrnicmp(text_.constData() + at_, word, n) != 0)
            return false;
        at_ += n;
        return true;
    }
    // A number of at most 64 bits.
    bool number(qulonglong *value)
    {
        const qsizetype from = at_;
        qulonglong n = 0;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            const unsigned digit = unsigned(text_[at_] - '0');
            // Tested before the multiplication, which would wrap silently. With n =
            // 1844674407370955161 a digit 5 gives the largest 64-bit value and passes, while for a
            // digit 6 the quotient is one less than n and the number is refused.
            if (n > (std::numeric_limits<qulonglong>::max() - digit) / 10)
                return false;
            n = n * 10 + digit;
            ++at_;
        }
        *value = n;
        return at_ > from;
    }
    // An item's name: letters, digits and dots, then a section in brackets
    // (its own parentheses and blanks included) and an origin in angle
    // brackets where it has them.
    QByteArray name()
    {
        const qsizetype from = at_;
        while (at_ < text_.size() &&
               (std::isalnum(uchar(text_[at_])) || text_[at_] == '.' || text_[at_] == '\\'))
            ++at_;
        if (take('[')) {
            while (at_ < text_.size() && text_[at_] != ']' && text_[at_] != '\n')
                ++at_;
            // An unclosed section gives an empty name, which Imap_Header_List takes as damage.
            if (!take(']'))
                return {};
            if (take('<')) {
                while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
                    ++at_;
                if (!take('>'))
                    return {};
            }
        }
        return text_.mid(from, at_ - from);
    }
    // A string: NIL, a quoted string or a literal; false when it is none or
    // is cut short.
    bool string(QByteArray *value)
    {
        value->clear();
        if (take_word("NIL"))
            return true;
        if (take('"')) {
            while (at_ < text_.size() && text_[at_] != '"' && text_[at_] != '\n') {
                // The backslash is dropped and the byte after it kept as it is, so an escaped
                // quote does not end the string.
                if (text_[at_] == '\\')
                    ++at_;
                if (at_ < text_.size())
                    value->append(text_[at_++]);
            }
            return take('"');
        }
        qulonglong length = 0;
        if (!take('{') || !number(&length) || !take('}'))
            return false;
        take('\r');
        // The length is compared unsigned before any cast, so "{5}" with two bytes left, or a
        // length too large for qsizetype, fails here instead of reading past the end.
        if (!take('\n') || length > qulonglong(text_.size() - at_))
            return false;
        *value = text_.mid(at_, qsizetype(length));
        at_ += qsizetype(length);
        return true;
    }
    // Any other value: an atom, a number, a string, or a list in parentheses
    // (nested, with strings inside).
    bool skip_value()
    {
        QByteArray ignored;
        if (at_ < text_.size() && (text_[at_] == '"' || text_[at_] == '{'))
            return string(&ignored);
        // Nested lists recurse into this method. Quoted strings and literals go through string(),
        // so a parenthesis among their bytes does not close the list.
        if (take('(')) {
            for (;;) {
                skip_spaces();
                if (take(')'))
                    return true;
                if (at_ >= text_.size() || text_[at_] == '\r' || text_[at_] == '\n' ||
                    !skip_value())
                    return false;
            }
        }
        const qsizetype from = at_;
        while (at_ < text_.size() && text_[at_] != ' ' && text_[at_] != ')' && text_[at_] != '(' &&
               text_[at_] != '\r' && text_[at_] != '\n')
            ++at_;
        // An atom of no bytes is a failure, so a successful call has always moved forward.
        return at_ > from;
    }

private:
    // A reference, so the answer must outlive the reader.
    const QByteArray &text_;
    qsizetype at_ = 0;
};

} // namespace

QList<Imap_Header> Imap_Header_List(const QByteArray &answer)
{
    QList<Imap_Header> list;
    Imap_Reader in(answer);
    while (!in.at_end()) {
        qulonglong sequence = 0;
        // Each pass starts at the beginning of a line. A line that is no FETCH, the closing tagged
        // one for instance, fails at the first token that differs, and its rest is skipped.
        if (!in.take_word("* ") || !in.number(&sequence) || !in.take(' ') ||
            !in.take_word("FETCH") || !in.take(' ') || !in.take('(')) {
            in.skip_line();
            continue;
        }
        Imap_Header got;
        bool has_uid = false;
        bool has_header = false;
        bool good = true;
        for (;;) {
            in.skip_spaces();
            if (in.take(')'))
                break;
            const QByteArray item = in.name();
            if (item.isEmpty() || !in.take(' ')) {
                good = false;
                break;
            }
            if (item.compare("UID", Qt::CaseInsensitive) == 0) {
                has_uid = in.number(&got.uid);
                good = has_uid;
            } else if (item.size() > 5 && qstrnicmp(item.constData(), "BODY[", 5) == 0) {
                has_header = in.string(&got.header);
                good = has_header;
            } else {
                // Items not asked for are stepped over by their own syntax, so the next name is
                // found whatever the order.
                good = in.skip_value();
            }
            if (!good)
                break;
        }
        // A damaged response leaves no telling where the next one starts.
        if (!good)
            break;
        // A sound response that lacks either item, such as "* 5 FETCH (FLAGS (\Seen))" sent for a
        // flag change, is dropped while reading goes on.
        if (has_uid && has_header)
            list << got;
        in.skip_line();
    }
    return list;
}
