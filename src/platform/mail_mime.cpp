// GMime's headers name members "signals"; Qt's keyword macro must not touch
// them (the precompiled header has already brought Qt in).
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

#include "platform/mail_mime.h"

#include "platform/safe_file.h"

#include <QFileInfo>

#include <cstring>
#include <mutex>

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

// The decoded bytes of a part, read in pieces into one buffer of the encoded
// size (decoding never makes them longer): no second buffer of the whole
// part, and none that grows by copying itself.
QByteArray part_bytes(GMimePart *part)
{
    GMimeDataWrapper *content = g_mime_part_get_content(part);
    GMimeStream *source = content ? g_mime_data_wrapper_get_stream(content) : nullptr;
    if (!source)
        return {};
    QByteArray bytes;
    bytes.reserve(qsizetype(qBound(gint64(0), g_mime_stream_length(source), gint64(G_MAXINT))));
    g_mime_stream_reset(source);
    GMimeStream *decoded = g_mime_stream_filter_new(source);
    GMimeFilter *decoder =
        g_mime_filter_basic_new(g_mime_data_wrapper_get_encoding(content), FALSE);
    g_mime_stream_filter_add(GMIME_STREAM_FILTER(decoded), decoder);
    g_object_unref(decoder);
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

// Collects the parts below object, depth levels of multiparts deep; false
// when they go deeper than a message may. A message inside the message (a
// forwarded one) is not walked: its attachments are not this message's.
bool collect_parts(GMimeObject *object, int depth, Received_Mail *mail)
{
    if (!object)
        return true;
    if (GMIME_IS_MULTIPART(object)) {
        if (depth >= k_mail_part_depth)
            return false;
        GMimeMultipart *multipart = GMIME_MULTIPART(object);
        const int count = g_mime_multipart_get_count(multipart);
        for (int i = 0; i < count; ++i)
            if (!collect_parts(g_mime_multipart_get_part(multipart, i), depth + 1, mail))
                return false;
        return true;
    }
    if (!GMIME_IS_PART(object))
        return true;
    GMimePart *part = GMIME_PART(object);
    const char *name = g_mime_part_get_filename(part);
    if (!name) {
        if (GMIME_IS_TEXT_PART(object) && mail->note.isNull()) {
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
    mail->attachments << got;
    return true;
}

// Whether the message's bytes hold more lines that can start a part than a
// message may have parts (k_mail_part_limit): a bound that costs one pass
// over the bytes and no memory, whatever the parts' nesting.
bool too_many_parts(const QByteArray &mime)
{
    static const char content_type[] = "content-type";
    constexpr qsizetype type_length = sizeof content_type - 1;
    int starts = 0;
    const char *const end = mime.constData() + mime.size();
    for (const char *line = mime.constData(); line < end;) {
        const qsizetype left = end - line;
        if ((left >= 2 && line[0] == '-' && line[1] == '-') ||
            (left >= type_length && qstrnicmp(line, content_type, type_length) == 0)) {
            if (++starts > k_mail_part_limit)
                return true;
        }
        const void *next = memchr(line, '\n', size_t(left));
        if (!next)
            break;
        line = static_cast<const char *>(next) + 1;
    }
    return false;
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

bool Parse_Mail(QByteArray mime, Received_Mail *mail)
{
    Init_Mail_Mime();
    mail->attachments.clear();
    mail->note = QString();
    mail->whole = false;
    if (too_many_parts(mime)) {
        // Its subject still tells the user which message it is.
        const qsizetype lf = mime.indexOf("\n\n");
        const qsizetype crlf = mime.indexOf("\n\r\n");
        const qsizetype header_end = lf < 0 ? crlf : crlf < 0 ? lf : qMin(lf, crlf);
        mail->subject = Header_Fields_Of(mime.left(header_end)).subject;
        return false;
    }
    GMimeStream *stream = g_mime_stream_mem_new_with_buffer(mime.constData(), size_t(mime.size()));
    // GMime holds its own copy now; the parts it reads refer to that one.
    mime = QByteArray();
    GMimeParser *parser = g_mime_parser_new_with_stream(stream);
    GMimeMessage *message = g_mime_parser_construct_message(parser, nullptr);
    g_object_unref(parser);
    g_object_unref(stream);
    if (!message)
        return false;
    mail->subject = QString::fromUtf8(g_mime_message_get_subject(message));
    mail->attachments.clear();
    mail->note = QString();
    mail->whole = collect_parts(g_mime_message_get_mime_part(message), 0, mail);
    g_object_unref(message);
    if (!mail->whole)
        mail->attachments.clear();
    return mail->whole;
}

Mail_Header_Fields Header_Fields_Of(const QByteArray &header)
{
    Init_Mail_Mime();
    QByteArray raw[3];
    int in = -1;
    static const char *const names[3] = {"subject:", "from:", "date:"};
    for (const QByteArray &line : header.split('\n')) {
        const QByteArray l = line.endsWith('\r') ? line.chopped(1) : line;
        if (in >= 0 && !l.isEmpty() && (l[0] == ' ' || l[0] == '\t')) {
            raw[in] += l;
            continue;
        }
        in = -1;
        for (int f = 0; f < 3; ++f) {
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
    return fields;
}
