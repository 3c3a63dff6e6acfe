// Feeds arbitrary bytes, as an IMAP server's answer, to each parser of the
// answers an import reads: the message count and the UID validity of the
// inbox, the listing of its messages (UIDs, flags, sizes), and the header
// fields of a message. Besides not
// crashing, each keeps its word:
// - a count or a UID validity is one the answer states, and written as a
//   server writes it, it reads back the same;
// - every listed UID is in the answer, the listing of flagged lines is part
//   of the plain one, and a listing written as a server writes it reads back
//   the same;
// - every header listed (the answer to a FETCH of many messages' headers) is
//   of a UID the answer states and no longer than the answer, and the list
//   written as a server writes it reads back the same;
// - header fields hold no line break or other control character.
#include "fuzz_support.h"

#include "platform/imap_answers.h"
#include "platform/mail_mime.h"

namespace {

QByteArray listing_text(const Imap_Listing &list)
{
    QByteArray text;
    qsizetype n = 0;
    for (const Imap_Listed &m : list.messages) {
        text += "* " + QByteArray::number(++n) + " FETCH (UID " + QByteArray::number(m.uid) +
                " FLAGS (" + (m.seen ? "\\Seen" : "") + ")";
        if (m.size >= 0)
            text += " RFC822.SIZE " + QByteArray::number(m.size);
        text += ")\r\n";
    }
    for (qsizetype e = 0; e < list.expunged; ++e)
        text += "* 1 EXPUNGE\r\n";
    return text;
}

bool same_listing(const Imap_Listing &a, const Imap_Listing &b)
{
    return a.messages == b.messages && a.expunged == b.expunged;
}

// The UIDs a set names; false for a set not of the form the sets are made in.
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray answer = Fuzz_Bytes(data, size);

    const qsizetype count = Imap_Message_Count(answer);
    Fuzz_Check(count >= 0, "a negative message count");
    if (count > 0) {
        Fuzz_Check(answer.contains(QByteArray::number(count)), "a count the answer does not state");
        Fuzz_Check(Imap_Message_Count("* " + QByteArray::number(count) + " EXISTS\r\n") == count,
                   "a count written as a server writes it reads otherwise");
    }

    const QByteArray validity = Imap_Uid_Validity(answer);
    if (!validity.isEmpty()) {
        bool digits = true;
        for (char c : validity)
            digits = digits && c >= '0' && c <= '9';
        Fuzz_Check(digits, "a UID validity that is not a number");
        Fuzz_Check(answer.toUpper().contains("[UIDVALIDITY " + validity + "]"),
                   "a UID validity the answer does not state");
        Fuzz_Check(Imap_Uid_Validity("* OK [UIDVALIDITY " + validity + "] UIDs valid\r\n") ==
                       validity,
                   "a UID validity written as a server writes it reads otherwise");
    }

    const qsizetype lines = answer.count('\n') + 1;
    const Imap_Listing plain = Imap_Inbox_List(answer, false);
    const Imap_Listing flagged = Imap_Inbox_List(answer, true);
    Fuzz_Check(plain.messages.size() + plain.expunged <= lines,
               "more messages listed than the answer has lines");
    Fuzz_Check(flagged.expunged == plain.expunged, "the expunged count depends on the flags");
    qsizetype at = 0;
    for (const Imap_Listed &m : flagged.messages) {
        while (at < plain.messages.size() && !(plain.messages[at] == m))
            ++at;
        Fuzz_Check(at < plain.messages.size(), "a flagged line the plain listing leaves out");
        ++at;
    }
    for (const Imap_Listed &m : plain.messages)
        Fuzz_Check(answer.contains(QByteArray::number(m.uid)), "a UID the answer does not state");
    Fuzz_Check(same_listing(Imap_Inbox_List(listing_text(flagged), true), flagged) &&
                   same_listing(Imap_Inbox_List(listing_text(plain), false), plain),
               "a listing written as a server writes it reads otherwise");

    const QList<Imap_Header> headers = Imap_Header_List(answer);
    QByteArray written;
    for (const Imap_Header &h : headers) {
        Fuzz_Check(answer.contains(QByteArray::number(h.uid)), "a header of a UID not stated");
        Fuzz_Check(h.header.size() <= answer.size(), "a header longer than the answer");
        written += "* 1 FETCH (UID " + QByteArray::number(h.uid) +
                   " BODY[HEADER.FIELDS (SUBJECT FROM DATE)]<0> {" +
                   QByteArray::number(h.header.size()) + "}\r\n" + h.header + ")\r\n";
    }
    Fuzz_Check(Imap_Header_List(written) == headers,
               "headers written as a server writes them read otherwise");

    const Mail_Header_Fields fields = Header_Fields_Of(answer);
    for (const QString &field : {fields.subject, fields.from, fields.date})
        for (QChar c : field)
            Fuzz_Check(c.category() != QChar::Other_Control, "a header field with a control");
    return 0;
}
