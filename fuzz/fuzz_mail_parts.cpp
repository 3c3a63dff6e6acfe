// Feeds arbitrary bytes, as a received message, to the reading of its MIME
// parts (what the import takes a record mail's record, pictures and tracks
// from). Besides not crashing: a message is read or not as a whole (nothing
// handed over from one that is not); reading it again gives the same; and the
// attachments read, sent on in a message of the program's own, come back
// byte for byte and in order.
#include "fuzz_support.h"

#include "platform/mail_mime.h"

namespace {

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
    return 0;
}
