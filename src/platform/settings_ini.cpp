#include "platform/settings_ini.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace settings_ini {
namespace {

const char k_hex[] = "0123456789ABCDEF";

// UTF-8 text as it stands: U+FEFF at its start is a character, not a byte
// order mark to drop (the file's own mark is taken off before).
QString from_utf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder(bytes);
}

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// One line of the file from pos, without its line end; false at the end of
// the data. A line never runs on into the next: the INI form lets a quoted
// value run over line ends and a backslash join the next line, but this
// program and QSettings never write either, so a file that has one was edited
// by hand or damaged, and reading on would swallow the sections after it.
bool next_line(QByteArrayView data, qsizetype &pos, QByteArrayView &line)
{
    const qsizetype n = data.size();
    while (pos < n && (data[pos] == '\n' || data[pos] == '\r'))
        ++pos;
    if (pos >= n)
        return false;
    qsizetype end = pos;
    while (end < n && data[end] != '\n' && data[end] != '\r')
        ++end;
    line = data.sliced(pos, end - pos);
    pos = end;
    return true;
}

// Where a key line's parts are: the first '=' outside quotes, and the end of
// what counts before a ';' comment outside quotes. A line whose quotes are not
// closed, or that ends in a backslash escaping nothing, does not parse as the
// INI form has it: its first '=' divides it and nothing is a comment.
struct Line_Parts {
    qsizetype equals = -1;
    qsizetype end = 0;
    bool parses = true;
};

Line_Parts split_line(QByteArrayView line)
{
    Line_Parts parts;
    const qsizetype n = line.size();
    parts.end = n;
    bool quoted = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = line[i];
        if (c == '\\') {
            if (++i == n)
                parts.parses = false;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == '=' && !quoted && parts.equals < 0) {
            parts.equals = i;
        } else if (c == ';' && !quoted) {
            parts.end = i;
            break;
        }
    }
    if (quoted)
        parts.parses = false;
    if (!parts.parses) {
        parts.equals = line.indexOf('=');
        parts.end = n;
    }
    return parts;
}

// "%XX" and "%UXXXX" stand for one character, "\" for "/".
QString unescape_key(QByteArrayView key)
{
    const QString decoded = from_utf8(key);
    QString out;
    const qsizetype n = decoded.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = decoded[i];
        if (c == QLatin1Char('\\')) {
            out += QLatin1Char('/');
            ++i;
            continue;
        }
        if (c != QLatin1Char('%') || i == n - 1) {
            out += c;
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        int digits = 2;
        if (decoded[i + 1] == QLatin1Char('U')) {
            ++first;
            digits = 4;
        }
        bool ok = false;
        const ushort code =
            first + digits <= n ? QStringView(decoded).mid(first, digits).toUShort(&ok, 16) : 0;
        if (!ok) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        out += QChar(code);
        i = first + digits;
    }
    return out;
}

QByteArray escape_key(const QString &key)
{
    QByteArray out;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key[i].unicode();
        // A backslash last in a key would escape the "=" after it and lose
        // the line: a "/" there is written as its code.
        if (c == '/' && i < key.size() - 1) {
            out += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '_' || c == '-' || c == '.') {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += k_hex[c / 16];
            out += k_hex[c % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += k_hex[(c >> shift) & 0xF];
        }
    }
    return out;
}

void chop_trailing_spaces(QString &s, qsizetype limit)
{
    qsizetype n = s.size();
    while (n > limit && (s[n - 1] == QLatin1Char(' ') || s[n - 1] == QLatin1Char('\t')))
        --n;
    s.truncate(n);
}

// A value's text: quotes group, escapes stand for characters, blanks around
// an unquoted value do not count. A comma is an ordinary character here.
QString unescape_value(QByteArrayView v)
{
    QString out;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const qsizetype n = v.size();
    qsizetype i = 0;
    bool in_quotes = false;
    bool was_quoted = false;
    auto skip_spaces = [&] {
        while (i < n && (v[i] == ' ' || v[i] == '\t'))
            ++i;
    };
    skip_spaces();
    qsizetype chop_limit = 0;
    while (i < n) {
        const char c = v[i];
        if (c == '\\') {
            ++i;
            if (i >= n)
                break;
            const char e = v[i++];
            static const char k_codes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                              {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                              {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            bool simple = false;
            for (const auto &code : k_codes)
                if (e == code[0]) {
                    out += QLatin1Char(code[1]);
                    simple = true;
                    break;
                }
            if (simple) {
                chop_limit = out.size();
                continue;
            }
            if (e == 'x' || (e >= '0' && e <= '7')) {
                const int base = e == 'x' ? 16 : 8;
                char16_t code = e == 'x' ? 0 : char16_t(e - '0');
                bool any = e != 'x';
                while (i < n) {
                    const char d = v[i];
                    int digit = -1;
                    if (d >= '0' && d <= '9')
                        digit = d - '0';
                    else if (base == 16 && d >= 'a' && d <= 'f')
                        digit = d - 'a' + 10;
                    else if (base == 16 && d >= 'A' && d <= 'F')
                        digit = d - 'A' + 10;
                    if (digit < 0 || digit >= base)
                        break;
                    code = char16_t(code * base + digit);
                    any = true;
                    ++i;
                }
                if (any)
                    out += QChar(code);
            } else if ((e == '\n' || e == '\r') && i < n && (v[i] == '\n' || v[i] == '\r') &&
                       v[i] != e) {
                ++i; // a joined line
            }
            chop_limit = out.size();
            continue;
        }
        if (c == '"') {
            ++i;
            was_quoted = true;
            in_quotes = !in_quotes;
            if (!in_quotes) {
                skip_spaces();
                chop_limit = out.size();
            }
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && v[j] != '\\' && v[j] != '"')
            ++j;
        out += utf8(v.sliced(i, j - i));
        i = j;
    }
    if (!was_quoted)
        chop_trailing_spaces(out, chop_limit);
    return out;
}

Entry read_value(QByteArrayView raw)
{
    Entry e;
    // Kept as it stands unless it ends in a blank: those stood before a
    // comment, and on a line of their own they would go with the line's end.
    if (raw.isEmpty() || !is_space(raw.back()))
        e.raw = raw.toByteArray();
    const QString text = unescape_value(raw);
    if (text.startsWith(QLatin1Char('@'))) {
        if (text == QLatin1String("@Invalid()")) {
            e.valid = false;
            return e;
        }
        if (text.startsWith(QLatin1String("@@"))) {
            e.value = text.mid(1);
            return e;
        }
        if (text.endsWith(QLatin1Char(')'))) {
            if (text.startsWith(QLatin1String("@String("))) {
                e.value = text.mid(8).chopped(1);
                return e;
            }
            if (text.startsWith(QLatin1String("@ByteArray("))) {
                e.value = QString::fromLatin1(text.mid(11).chopped(1).toLatin1());
                return e;
            }
        }
    }
    e.value = text;
    return e;
}

// A value that does not parse is kept as the text that stands in the file,
// and written back escaped so that it reads the same everywhere.
Entry literal_value(QByteArrayView raw)
{
    Entry e;
    e.value = from_utf8(raw.trimmed());
    return e;
}

void escape_value(const QString &text, QByteArray &out)
{
    // A text that starts with '@' would read as a typed value: it is marked.
    const QString s = text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text;
    const qsizetype start = out.size();
    bool needs_quotes = false;
    bool escape_next_if_digit = false;
    QStringEncoder to_utf8(QStringEncoder::Utf8);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar qc = s[i];
        const char16_t c = qc.unicode();
        // A surrogate without its other half has no UTF-8 form (an escape
        // such as "\xdc00" read from the file gives one).
        const bool lone_surrogate =
            (qc.isHighSurrogate() && (i + 1 == s.size() || !s[i + 1].isLowSurrogate())) ||
            (qc.isLowSurrogate() && (i == 0 || !s[i - 1].isHighSurrogate()));
        if (c == ';' || c == ',' || c == '=')
            needs_quotes = true;
        if (escape_next_if_digit &&
            ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escape_next_if_digit = false;
        switch (c) {
        case '\0':
            out += "\\0";
            escape_next_if_digit = true;
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        case '"':
        case '\\':
            out += '\\';
            out += char(c);
            break;
        default:
            // U+FEFF is escaped too: a UTF-8 reader may take it for a byte
            // order mark and drop it.
            if (c <= 0x1F || c == 0xFEFF || lone_surrogate) {
                out += "\\x" + QByteArray::number(c, 16);
                escape_next_if_digit = true;
            } else {
                out += to_utf8(QStringView(&qc, 1));
            }
        }
    }
    if (needs_quotes ||
        (start < out.size() && (out.at(start) == ' ' || out.at(out.size() - 1) == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

} // namespace

Sections parse(QByteArrayView bytes)
{
    Sections sections;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    Keys *current = &sections[QString()];
    qsizetype pos = 0;
    QByteArrayView line;
    while (next_line(bytes, pos, line)) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            const QByteArrayView name =
                line.sliced(1, (close < 0 ? line.size() : close) - 1).trimmed();
            QString section;
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                section.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QString::fromLatin1(name.sliced(1));
            else
                section = unescape_key(name);
            current = &sections[section];
            continue;
        }
        const Line_Parts parts = split_line(line);
        if (parts.equals < 0 || parts.equals >= parts.end)
            continue; // neither a section nor a key: skipped
        const QString key = unescape_key(line.first(parts.equals).trimmed());
        if (key.isEmpty())
            continue;
        const QByteArrayView value = line.sliced(parts.equals + 1, parts.end - parts.equals - 1);
        (*current)[key] = parts.parses ? read_value(value) : literal_value(value);
    }
    for (auto it = sections.begin(); it != sections.end();)
        it = it->second.empty() ? sections.erase(it) : std::next(it);
    return sections;
}

QByteArray write(const Sections &sections)
{
    QByteArray out;
    bool first = true;
    for (const auto &[section, keys] : sections) {
        if (keys.empty())
            continue;
        if (!first)
            out += '\n';
        first = false;
        if (section.isEmpty())
            out += "[General]";
        else if (section.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
            // Marked so that it does not read as the top level, and in its own
            // spelling: "General" and "general" are two sections.
            out += "[%" + section.toLatin1() + ']';
        else
            out += '[' + escape_key(section) + ']';
        out += '\n';
        for (const auto &[key, entry] : keys) {
            out += escape_key(key);
            out += '=';
            if (entry.raw)
                out += *entry.raw;
            else if (!entry.valid)
                out += "@Invalid()";
            else
                escape_value(entry.value, out);
            out += '\n';
        }
    }
    return out;
}

} // namespace settings_ini
