// GMime's headers name members "signals"; Qt's keyword macro must not touch
// them (the precompiled header has already brought Qt in).
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

#include "platform/mail_mime.h"

#include "platform/safe_file.h"

#include <QFileInfo>

#include <array>
#include <cstring>
#include <mutex>
#include <string_view>

namespace {

QString one_line(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// A header's text for one line of a message box: no control character may
// start a line of its own or hide what follows.
QString shown_text(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return out;
}

QString decode_header_text(const QByteArray &raw)
{
    char *text = g_mime_utils_header_decode_text(nullptr, raw.constData());
    const QString out = QString::fromUtf8(text);
    g_free(text);
    return out;
}

// A part's content as a stream of its decoded bytes (the caller unrefs it),
// null where it has none, and the most bytes it can decode to (base64
// decodes to three quarters of its size at most, the other encodings to no
// more than their size).
GMimeStream *decoded_stream(GMimePart *part, qsizetype *most)
{
    GMimeDataWrapper *content = g_mime_part_get_content(part);
    GMimeStream *source = content ? g_mime_data_wrapper_get_stream(content) : nullptr;
    if (!source)
        return nullptr;
    const GMimeContentEncoding encoding = g_mime_data_wrapper_get_encoding(content);
    gint64 room = qBound(gint64(0), g_mime_stream_length(source), gint64(G_MAXINT));
    if (encoding == GMIME_CONTENT_ENCODING_BASE64)
        room = room / 4 * 3 + 3;
    *most = qsizetype(room);
    g_mime_stream_reset(source);
    GMimeStream *decoded = g_mime_stream_filter_new(source);
    GMimeFilter *decoder = g_mime_filter_basic_new(encoding, FALSE);
    g_mime_stream_filter_add(GMIME_STREAM_FILTER(decoded), decoder);
    g_object_unref(decoder);
    return decoded;
}

// The decoded bytes of a part, read in pieces into one buffer as large as
// they can be: no second buffer of the whole part, and none that grows by
// copying itself.
QByteArray part_bytes(GMimePart *part)
{
    qsizetype most = 0;
    GMimeStream *decoded = decoded_stream(part, &most);
    if (!decoded)
        return {};
    QByteArray bytes;
    bytes.reserve(most);
    char piece[64 * 1024];
    for (;;) {
        const ssize_t n = g_mime_stream_read(decoded, piece, sizeof piece);
        if (n <= 0)
            break;
        bytes.append(piece, qsizetype(n));
    }
    g_object_unref(decoded);
    return bytes;
}

// How many bytes a part decodes to, counted without keeping them.
qint64 decoded_size(GMimePart *part)
{
    qsizetype most = 0;
    GMimeStream *decoded = decoded_stream(part, &most);
    if (!decoded)
        return 0;
    qint64 size = 0;
    char piece[64 * 1024];
    for (;;) {
        const ssize_t n = g_mime_stream_read(decoded, piece, sizeof piece);
        if (n <= 0)
            break;
        size += n;
    }
    g_object_unref(decoded);
    return size;
}

// The size a part states of itself (the size of its Content-Disposition, in
// decimal digits), -1 where it states none.
qint64 stated_size(GMimeObject *object)
{
    GMimeContentDisposition *disposition = g_mime_object_get_content_disposition(object);
    const char *size =
        disposition ? g_mime_content_disposition_get_parameter(disposition, "size") : nullptr;
    const qsizetype length = size ? qsizetype(strlen(size)) : 0;
    if (length == 0 || length > 18)
        return -1;
    qint64 n = 0;
    for (qsizetype i = 0; i < length; ++i) {
        if (size[i] < '0' || size[i] > '9')
            return -1;
        n = n * 10 + (size[i] - '0');
    }
    return n;
}

// Collects the parts below object, depth levels of multiparts deep; false
// when they go deeper than a message may, or when a part decodes to another
// size than it states (cut short where to fewer bytes). A message inside the
// message (a forwarded one) is not walked: its attachments are not this
// message's.
bool collect_parts(GMimeObject *object, int depth, bool note, Received_Mail *mail)
{
    if (!object)
        return true;
    if (GMIME_IS_MULTIPART(object)) {
        if (depth >= k_mail_part_depth)
            return false;
        GMimeMultipart *multipart = GMIME_MULTIPART(object);
        const int count = g_mime_multipart_get_count(multipart);
        for (int i = 0; i < count; ++i)
            if (!collect_parts(g_mime_multipart_get_part(multipart, i), depth + 1, note, mail))
                return false;
        return true;
    }
    if (!GMIME_IS_PART(object))
        return true;
    GMimePart *part = GMIME_PART(object);
    const char *name = g_mime_part_get_filename(part);
    const qint64 stated = stated_size(object);
    if (!name) {
        if (stated >= 0) {
            const qint64 size = decoded_size(part);
            if (size != stated) {
                mail->cut_short = size < stated;
                return false;
            }
        }
        if (note && GMIME_IS_TEXT_PART(object) && mail->note.isNull()) {
            char *text = g_mime_text_part_get_text(GMIME_TEXT_PART(object));
            // Text travels with CRLF line ends; a store may have kept LF.
            QString note = QString::fromUtf8(text ? text : "");
            note.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            note.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            mail->note = note;
            g_free(text);
        }
        return true;
    }
    Mail_Part got;
    got.file_name = QString::fromUtf8(name);
    got.bytes = part_bytes(part);
    if (stated >= 0 && got.bytes.size() != stated) {
        mail->cut_short = got.bytes.size() < stated;
        return false;
    }
    mail->attachments << got;
    return true;
}

// How a message's bytes are laid out, as GMime's parser will read them: how
// many parts it holds besides the message itself (part starts at the
// boundaries its own headers declare, and the messages inside it), and where
// its faces are (the text of a multipart before its first part and after its
// last), which GMime would copy, and copy again, though nothing reads them.
struct Mime_Layout {
    int parts = 0;
    int header_lines = 0;
    qsizetype header_bytes = 0;
    // More parts or header lines than a message may have: counting stopped there.
    bool too_many = false;
    // The bytes end before the message does: a header that never ended, a
    // multipart that never reached its own closing boundary, a base64 part
    // that ends within a group of four characters, or a last line without
    // its end (a message travels as lines, each ended).
    bool cut_short = false;
    QList<std::pair<qsizetype, qsizetype>> faces; // [from, to) in the bytes, in order
};

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// The characters of base64, its padding included: every other byte of its
// lines is passed over by the decoding.
constexpr std::array<bool, 256> k_base64_chars = [] {
    std::array<bool, 256> table{};
    for (const char c :
         std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="))
        table[uchar(c)] = true;
    return table;
}();

// A multipart whose boundary is open, as "--" and the boundary.
struct Open_Boundary {
    QByteArray delimiter;
    bool digest = false; // multipart/digest: a part without a type is a message
};

// Which open boundary the line (its line end cut off) is, innermost first as
// GMime looks for them: a delimiter, or a close delimiter ("--" after it),
// followed by nothing but blanks. -1 when it is none.
qsizetype boundary_of(const char *line, qsizetype length, const QList<Open_Boundary> &open,
                      bool *close)
{
    if (length < 2 || line[0] != '-' || line[1] != '-')
        return -1;
    // GMime takes any blank or carriage return after a boundary.
    const auto only_blanks = [&](qsizetype from) {
        for (qsizetype i = from; i < length; ++i)
            if (!is_blank(line[i]) && line[i] != '\r')
                return false;
        return true;
    };
    for (qsizetype k = open.size() - 1; k >= 0; --k) {
        const QByteArray &d = open[k].delimiter;
        if (length < d.size() || memcmp(line, d.constData(), size_t(d.size())) != 0)
            continue;
        if (length >= d.size() + 2 && line[d.size()] == '-' && line[d.size() + 1] == '-' &&
            only_blanks(d.size() + 2)) {
            *close = true;
            return k;
        }
        if (only_blanks(d.size())) {
            *close = false;
            return k;
        }
    }
    return -1;
}

// One header block's fields that decide how its content is read, as GMime
// keeps them: everything after the colon, line ends and folded lines
// included. The last Content-Type counts (the one GMime takes) and the first
// Content-Transfer-Encoding.
struct Header_Block {
    explicit Header_Block(const QByteArray &bytes) : mime(&bytes) {}
    const QByteArray *mime;
    QByteArray name; // of the field being read (folded lines join it)
    qsizetype value_from = -1;
    qsizetype value_to = -1;
    QByteArray content_type;
    bool has_type = false;
    QByteArray encoding;
    bool has_encoding = false;

    void finish_field()
    {
        const auto value = [&] { return mime->mid(value_from, value_to - value_from); };
        if (name.compare("content-type", Qt::CaseInsensitive) == 0) {
            content_type = value();
            has_type = true;
        } else if (!has_encoding &&
                   name.compare("content-transfer-encoding", Qt::CaseInsensitive) == 0) {
            encoding = value();
            has_encoding = true;
        }
        name.clear();
    }
    // The line at `from`, `length` bytes without its line end, the next
    // line at `next`.
    void take_line(qsizetype from, qsizetype length, qsizetype next)
    {
        const char *line = mime->constData() + from;
        if (length > 0 && is_blank(line[0])) {
            if (!name.isEmpty())
                value_to = next;
            return;
        }
        finish_field();
        // A field name may be followed by blanks before its colon, but holds
        // neither blanks nor control characters itself.
        qsizetype colon = 0;
        bool blank = false;
        while (colon < length && line[colon] != ':') {
            const uchar c = uchar(line[colon]);
            if (is_blank(char(c)))
                blank = true;
            else if (blank || c < 32 || c == 127)
                return;
            ++colon;
        }
        if (colon == length)
            return;
        qsizetype end = colon;
        while (end > 0 && is_blank(line[end - 1]))
            --end;
        name = QByteArray(line, end);
        value_from = from + colon + 1;
        value_to = next;
    }
};

// A Content-Type value read as GMime reads it. Its parser tells a multipart
// or a message from the field as it stands; the part it makes takes the
// boundary (and so whether it is a digest) from the field unfolded and its
// encoded words decoded.
struct Content_Type {
    QByteArray type;
    QByteArray subtype;
    QByteArray boundary;
    bool has_boundary = false; // an empty one is a boundary all the same
    bool digest = false;
};

Content_Type read_content_type(const QByteArray &raw)
{
    Content_Type out;
    GMimeContentType *ct = g_mime_content_type_parse(nullptr, raw.constData());
    out.type = g_mime_content_type_get_media_type(ct);
    out.subtype = g_mime_content_type_get_media_subtype(ct);
    g_object_unref(ct);
    char *unfolded = g_mime_utils_header_unfold(raw.constData());
    char *decoded = g_mime_utils_header_decode_text(nullptr, unfolded);
    ct = g_mime_content_type_parse(nullptr, decoded);
    if (const char *b = g_mime_content_type_get_parameter(ct, "boundary")) {
        out.boundary = b;
        out.has_boundary = true;
    }
    out.digest = g_mime_content_type_is_type(ct, "multipart", "digest");
    g_object_unref(ct);
    g_free(decoded);
    g_free(unfolded);
    return out;
}

Mime_Layout mime_layout(const QByteArray &mime)
{
    Mime_Layout layout;
    enum class Reading { Header, Content, Face };
    Reading reading = Reading::Header;
    QList<Open_Boundary> open;
    bool in_digest = false; // the entity whose header is read is a part of a digest
    Header_Block header(mime);
    qsizetype face = -1; // where the face being read started
    // The content being read is base64, and how many of its characters
    // (padding included) came so far.
    bool base64 = false;
    qsizetype base64_chars = 0;
    const auto base64_ended = [&] { return !base64 || base64_chars % 4 == 0; };
    const auto end_face = [&](qsizetype at) {
        if (face >= 0 && at > face)
            layout.faces.append({face, at});
        face = -1;
    };

    // The entity whose header has ended, at `next` (the first byte after
    // it): how its content is read.
    const auto content_of = [&](qsizetype next) {
        header.finish_field();
        Content_Type ct;
        if (header.has_type)
            ct = read_content_type(header.content_type);
        // Without a type GMime takes text, or a message in a digest; a type
        // it cannot read comes back as this, and is taken for a message in a
        // digest so that no part is left uncounted.
        if (!header.has_type ||
            (in_digest && ct.type.compare("application", Qt::CaseInsensitive) == 0 &&
             ct.subtype.compare("octet-stream", Qt::CaseInsensitive) == 0)) {
            ct.type = in_digest ? "message" : "text";
            ct.subtype = in_digest ? "rfc822" : "plain";
        }
        const QByteArray &type = ct.type;
        const QByteArray &subtype = ct.subtype;
        const GMimeContentEncoding encoding =
            g_mime_content_encoding_from_string(header.encoding.constData());
        const bool encoded = [&] {
            switch (encoding) {
            case GMIME_CONTENT_ENCODING_BASE64:
            case GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE:
            case GMIME_CONTENT_ENCODING_UUENCODE:
                return true;
            default:
                return false;
            }
        }();
        header = Header_Block(mime);
        in_digest = false;
        if (type.compare("multipart", Qt::CaseInsensitive) == 0) {
            // Without a boundary all of it is its face; an empty one makes
            // "--" its delimiter, as GMime reads it.
            if (ct.has_boundary)
                open.append({"--" + ct.boundary, ct.digest});
            reading = Reading::Face;
            face = next;
            return;
        }
        const bool message = type.compare("message", Qt::CaseInsensitive) == 0 &&
                             (subtype.compare("rfc822", Qt::CaseInsensitive) == 0 ||
                              subtype.compare("rfc2822", Qt::CaseInsensitive) == 0 ||
                              subtype.compare("global", Qt::CaseInsensitive) == 0 ||
                              subtype.compare("news", Qt::CaseInsensitive) == 0);
        if (message && !encoded) {
            // A message within: its header follows.
            if (++layout.parts > k_mail_part_limit)
                layout.too_many = true;
            reading = Reading::Header;
            return;
        }
        reading = Reading::Content;
        base64 = encoding == GMIME_CONTENT_ENCODING_BASE64;
        base64_chars = 0;
    };

    const char *const bytes = mime.constData();
    const qsizetype size = mime.size();
    qsizetype at = 0;
    while (at < size && !layout.too_many) {
        const char *newline =
            static_cast<const char *>(memchr(bytes + at, '\n', size_t(size - at)));
        const qsizetype next = newline ? newline - bytes + 1 : size;
        qsizetype length = (newline ? newline - bytes : size) - at;
        if (length > 0 && bytes[at + length - 1] == '\r')
            --length;
        const char *line = bytes + at;
        bool close = false;
        const qsizetype level = boundary_of(line, length, open, &close);
        if (reading == Reading::Header) {
            layout.header_bytes += next - at;
            if (++layout.header_lines > k_mail_header_lines ||
                layout.header_bytes > k_mail_header_bytes) {
                layout.too_many = true;
                break;
            }
            if (length == 0) {
                content_of(next);
                at = next;
                continue;
            }
            if (level < 0) {
                header.take_line(at, length, next);
                at = next;
                continue;
            }
            // A boundary ends a header with no content; the line is read
            // again as the boundary it is, within what the header declared.
            content_of(at);
            continue;
        }
        if (level < 0) {
            if (reading == Reading::Content && base64)
                for (qsizetype i = 0; i < length; ++i)
                    if (k_base64_chars[uchar(line[i])])
                        ++base64_chars;
            at = next;
            continue;
        }
        end_face(at);
        if (reading == Reading::Content && !base64_ended())
            layout.cut_short = true;
        base64 = false;
        // An outer boundary ends every multipart within it, which so never
        // reached its own closing boundary.
        if (open.size() > level + 1)
            layout.cut_short = true;
        open.resize(qMax(qsizetype(0), level + 1));
        if (close) {
            open.removeLast();
            reading = Reading::Face;
            face = next;
        } else {
            if (++layout.parts > k_mail_part_limit)
                layout.too_many = true;
            in_digest = open.last().digest;
            reading = Reading::Header;
        }
        at = next;
    }
    if (reading == Reading::Face)
        end_face(size);
    if (reading == Reading::Header || !open.isEmpty() ||
        (reading == Reading::Content && !base64_ended()) || size == 0 || bytes[size - 1] != '\n')
        layout.cut_short = true;
    return layout;
}

// Cuts the faces out of the message's bytes in place.
void cut_faces(QByteArray *mime, const QList<std::pair<qsizetype, qsizetype>> &faces)
{
    if (faces.isEmpty())
        return;
    char *bytes = mime->data();
    qsizetype to = faces.first().first;
    for (qsizetype i = 0; i < faces.size(); ++i) {
        const qsizetype from = faces[i].second;
        const qsizetype until = i + 1 < faces.size() ? faces[i + 1].first : mime->size();
        memmove(bytes + to, bytes + from, size_t(until - from));
        to += until - from;
    }
    mime->truncate(to);
}

} // namespace

void Init_Mail_Mime()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

bool Build_Mail(const Mail_Outgoing &mail, QByteArray *mime, QString *error)
{
    Init_Mail_Mime();
    QList<QByteArray> contents;
    for (const QString &path : mail.attachments) {
        // A record's picture may be anything by now: a pipe in its place is
        // refused at once instead of holding the program.
        QByteArray bytes;
        QString why;
        if (readRegularFile(path, &bytes, &why) != FileReadStatus::Read) {
            if (error)
                *error = QStringLiteral("The file %1 could not be read: %2").arg(path, why);
            return false;
        }
        contents << bytes;
    }

    GMimeMessage *message = g_mime_message_new(TRUE);
    g_mime_message_add_mailbox(message, GMIME_ADDRESS_TYPE_FROM, nullptr,
                               mail.from.trimmed().toUtf8().constData());
    g_mime_message_add_mailbox(message, GMIME_ADDRESS_TYPE_TO, nullptr,
                               mail.to.trimmed().toUtf8().constData());
    g_mime_message_set_subject(message, one_line(mail.subject).toUtf8().constData(), "utf-8");
    GDateTime *now = g_date_time_new_now_local();
    g_mime_message_set_date(message, now);
    g_date_time_unref(now);
    const QString domain = mail.from.section(QLatin1Char('@'), 1);
    char *id = g_mime_utils_generate_message_id(domain.isEmpty() ? "localhost"
                                                                 : domain.toUtf8().constData());
    g_mime_message_set_message_id(message, id);
    g_free(id);

    GMimeMultipart *mixed = g_mime_multipart_new_with_subtype("mixed");
    GMimeTextPart *text = g_mime_text_part_new_with_subtype("plain");
    g_mime_text_part_set_text(text, mail.note.toUtf8().constData());
    g_mime_multipart_add(mixed, GMIME_OBJECT(text));
    g_object_unref(text);
    for (qsizetype i = 0; i < mail.attachments.size(); ++i) {
        GMimePart *part = g_mime_part_new_with_type("application", "octet-stream");
        g_mime_part_set_filename(part,
                                 QFileInfo(mail.attachments[i]).fileName().toUtf8().constData());
        GMimeStream *stream =
            g_mime_stream_mem_new_with_buffer(contents[i].constData(), size_t(contents[i].size()));
        GMimeDataWrapper *wrapper =
            g_mime_data_wrapper_new_with_stream(stream, GMIME_CONTENT_ENCODING_DEFAULT);
        g_mime_part_set_content(part, wrapper);
        g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);
        g_object_unref(wrapper);
        g_object_unref(stream);
        g_mime_multipart_add(mixed, GMIME_OBJECT(part));
        g_object_unref(part);
    }
    g_mime_message_set_mime_part(message, GMIME_OBJECT(mixed));
    g_object_unref(mixed);

    GMimeFormatOptions *options = g_mime_format_options_new();
    g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
    GMimeStream *out = g_mime_stream_mem_new();
    g_mime_object_write_to_stream(GMIME_OBJECT(message), options, out);
    GByteArray *bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out));
    *mime = QByteArray(reinterpret_cast<const char *>(bytes->data), qsizetype(bytes->len));
    g_object_unref(out);
    g_mime_format_options_free(options);
    g_object_unref(message);
    return true;
}

bool Parse_Mail(QByteArray mime, Received_Mail *mail, Mail_Reading reading)
{
    Init_Mail_Mime();
    mail->attachments.clear();
    mail->note = QString();
    mail->whole = false;
    mail->cut_short = false;
    const Mime_Layout layout = mime_layout(mime);
    if (layout.too_many) {
        // Its subject still tells the user which message it is.
        const qsizetype lf = mime.indexOf("\n\n");
        const qsizetype crlf = mime.indexOf("\n\r\n");
        qsizetype header_end = lf < 0 ? crlf : crlf < 0 ? lf : qMin(lf, crlf);
        // As far as a header is read of any message.
        if (header_end < 0 || header_end > 64 * 1024)
            header_end = 64 * 1024;
        mail->subject = Header_Fields_Of(mime.left(header_end)).subject;
        return false;
    }
    // GMime reads the bytes where they are (a stream over them that never
    // owns them), without the faces it would copy twice over.
    mime.detach();
    cut_faces(&mime, layout.faces);
    GByteArray bytes{reinterpret_cast<guint8 *>(mime.data()), guint(mime.size())};
    GMimeStream *stream = g_mime_stream_mem_new();
    g_mime_stream_mem_set_byte_array(GMIME_STREAM_MEM(stream), &bytes);
    GMimeParser *parser = g_mime_parser_new_with_stream(stream);
    GMimeMessage *message = g_mime_parser_construct_message(parser, nullptr);
    g_object_unref(parser);
    g_object_unref(stream);
    mail->cut_short = layout.cut_short;
    if (!message)
        return false;
    mail->subject = QString::fromUtf8(g_mime_message_get_subject(message));
    // Nothing of a message cut short is decoded or handed over.
    mail->whole = !mail->cut_short && collect_parts(g_mime_message_get_mime_part(message), 0,
                                                    reading == Mail_Reading::Note_And_Parts, mail);
    // The parts refer to the bytes until the message is gone.
    g_object_unref(message);
    if (!mail->whole) {
        mail->attachments.clear();
        mail->note = QString();
    }
    return mail->whole;
}

Mail_Header_Fields Header_Fields_Of(const QByteArray &header)
{
    Init_Mail_Mime();
    QByteArray raw[4];
    int in = -1;
    static const char *const names[4] = {"subject:", "from:", "date:", "message-id:"};
    for (const QByteArray &line : header.split('\n')) {
        const QByteArray l = line.endsWith('\r') ? line.chopped(1) : line;
        if (in >= 0 && !l.isEmpty() && (l[0] == ' ' || l[0] == '\t')) {
            raw[in] += l;
            continue;
        }
        in = -1;
        for (int f = 0; f < 4; ++f) {
            const qsizetype n = qstrlen(names[f]);
            if (l.size() >= n && qstrnicmp(l.constData(), names[f], n) == 0) {
                raw[f] = l.mid(n).trimmed();
                in = f;
                break;
            }
        }
    }
    Mail_Header_Fields fields;
    fields.subject = shown_text(decode_header_text(raw[0].trimmed()));
    fields.from = shown_text(decode_header_text(raw[1].trimmed()));
    fields.date = shown_text(QString::fromUtf8(raw[2].trimmed()));
    fields.message_id = shown_text(QString::fromUtf8(raw[3].trimmed()));
    return fields;
}
