// Feeds arbitrary bytes, as a received message, to the reading of its MIME
// parts (what the import takes a record mail's record, pictures and tracks
// from). Besides not crashing: a message is read or not as a whole (nothing
// handed over from one that is not); reading it again gives the same; a
// message read is read as GMime reads its bytes untouched (the faces the
// reading cuts out change nothing) and holds no more parts than the limit;
// the import's reading of the parts alone gives the same parts; the
// attachments read, sent on in a message of the program's own, come back
// byte for byte and in order; and that message cut short is not read.
#include "fuzz_support.h"

#include "platform/mail_mime.h"

#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

namespace {

// The message as GMime reads the bytes as they are: the parts a plain walk
// takes (as the reading does, to the same depth), and how many objects GMime
// built below the message (each multipart's parts and each message within).
struct Untouched {
    bool read = false;
    QString subject;
    QString note;
    QList<Mail_Part> parts;
    int objects = 0;
};

void walk(GMimeObject *object, int depth, Untouched *out, bool *whole)
{
    if (!object)
        return;
    if (GMIME_IS_MULTIPART(object)) {
        GMimeMultipart *multipart = GMIME_MULTIPART(object);
        out->objects += g_mime_multipart_get_count(multipart);
        if (depth >= k_mail_part_depth)
            *whole = false;
        for (int i = 0; i < g_mime_multipart_get_count(multipart) && *whole; ++i)
            walk(g_mime_multipart_get_part(multipart, i), depth + 1, out, whole);
        return;
    }
    if (GMIME_IS_MESSAGE_PART(object)) {
        // Not walked for parts, but counted to the bottom.
        Untouched inner;
        bool inner_whole = true;
        GMimeMessage *message = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
        if (message) {
            out->objects += 1;
            walk(g_mime_message_get_mime_part(message), 0, &inner, &inner_whole);
            out->objects += inner.objects;
        }
        return;
    }
    if (!GMIME_IS_PART(object))
        return;
    GMimePart *part = GMIME_PART(object);
    const char *name = g_mime_part_get_filename(part);
    if (!name) {
        if (GMIME_IS_TEXT_PART(object) && out->note.isNull()) {
            char *text = g_mime_text_part_get_text(GMIME_TEXT_PART(object));
            QString note = QString::fromUtf8(text ? text : "");
            note.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            note.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            out->note = note;
            g_free(text);
        }
        return;
    }
    Mail_Part got;
    got.file_name = QString::fromUtf8(name);
    if (GMimeDataWrapper *content = g_mime_part_get_content(part)) {
        GMimeStream *decoded = g_mime_stream_mem_new();
        g_mime_data_wrapper_write_to_stream(content, decoded);
        GByteArray *bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(decoded));
        got.bytes = QByteArray(reinterpret_cast<const char *>(bytes->data), qsizetype(bytes->len));
        g_object_unref(decoded);
    }
    out->parts << got;
}

Untouched read_untouched(const QByteArray &bytes)
{
    Untouched out;
    GMimeStream *stream =
        g_mime_stream_mem_new_with_buffer(bytes.constData(), size_t(bytes.size()));
    GMimeParser *parser = g_mime_parser_new_with_stream(stream);
    GMimeMessage *message = g_mime_parser_construct_message(parser, nullptr);
    g_object_unref(parser);
    g_object_unref(stream);
    if (!message)
        return out;
    out.subject = QString::fromUtf8(g_mime_message_get_subject(message));
    bool whole = true;
    walk(g_mime_message_get_mime_part(message), 0, &out, &whole);
    out.read = whole;
    g_object_unref(message);
    return out;
}

bool same_parts(const QList<Mail_Part> &a, const QList<Mail_Part> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].file_name != b[i].file_name || a[i].bytes != b[i].bytes)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzz_Bytes(data, size);
    Received_Mail mail;
    const bool read = Parse_Mail(bytes, &mail);
    Fuzz_Check(read == mail.whole, "a message read is not marked whole, or one not read is");
    if (!read) {
        Fuzz_Check(mail.attachments.isEmpty(), "a message not read hands over attachments");
        return 0;
    }
    const Untouched untouched = read_untouched(bytes);
    Fuzz_Check(untouched.objects <= k_mail_part_limit,
               "a message read holds more parts than a message may have");
    Fuzz_Check(untouched.read && untouched.subject == mail.subject && untouched.note == mail.note &&
                   same_parts(untouched.parts, mail.attachments),
               "a message reads otherwise than GMime reads its bytes as they are");
    Received_Mail parts_only;
    Fuzz_Check(Parse_Mail(bytes, &parts_only, Mail_Reading::Parts) && parts_only.note.isNull() &&
                   same_parts(parts_only.attachments, mail.attachments),
               "the parts alone read otherwise");

    Received_Mail again;
    Fuzz_Check(Parse_Mail(bytes, &again) && again.subject == mail.subject &&
                   again.note == mail.note && same_parts(again.attachments, mail.attachments),
               "the same message reads otherwise the second time");

    Mail_Outgoing out;
    out.from = QStringLiteral("bob@example.org");
    out.to = QStringLiteral("ann@example.org");
    out.subject = mail.subject;
    out.note = mail.note;
    for (qsizetype i = 0; i < mail.attachments.size(); ++i)
        out.attachments << Fuzz_File(QStringLiteral("part%1").arg(i), mail.attachments[i].bytes);
    QByteArray sent;
    QString error;
    Fuzz_Check(Build_Mail(out, &sent, &error), "the parts read cannot be sent on");
    Received_Mail back;
    Fuzz_Check(Parse_Mail(sent, &back), "a message of the program's own is not read");
    Fuzz_Check(back.attachments.size() == mail.attachments.size(),
               "the parts sent on come back in another number");
    for (qsizetype i = 0; i < back.attachments.size(); ++i)
        Fuzz_Check(back.attachments[i].file_name == QStringLiteral("part%1").arg(i) &&
                       back.attachments[i].bytes == mail.attachments[i].bytes,
                   "a part sent on comes back otherwise");
    // Stored cut short anywhere, as a store that truncates keeps it, it is
    // read by neither reading.
    const QByteArray cut = sent.left(qsizetype(size % size_t(sent.size())));
    Received_Mail cut_note, cut_parts;
    Fuzz_Check(!Parse_Mail(cut, &cut_note) && cut_note.cut_short && cut_note.note.isNull() &&
                   cut_note.attachments.isEmpty() &&
                   !Parse_Mail(cut, &cut_parts, Mail_Reading::Parts) && cut_parts.cut_short,
               "a message of the program's own cut short is read");
    return 0;
}
