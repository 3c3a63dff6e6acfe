#pragma once

#include <QByteArray>
#include <QList>

// What an import reads from an IMAP server's answers, as pure functions of
// the bytes the server sent (anything at all: they are fuzzed).

// The UIDVALIDITY of the mailbox as an EXAMINE or SELECT answer states it
// ("[UIDVALIDITY 1234]"): its digits, empty when the answer states none.
QByteArray Imap_Uid_Validity(const QByteArray &answer);

// The number of messages as an EXAMINE or SELECT answer states it (the
// first line "* n EXISTS"); 0 when it states none or a number past 64 bits.
qsizetype Imap_Message_Count(const QByteArray &answer);

struct Imap_Listed {
    qulonglong uid = 0;
    bool seen = false;
    qint64 size = -1; // RFC822.SIZE where the line states it (past 64 bits: the largest)
    bool operator==(const Imap_Listed &) const = default;
};

struct Imap_Listing {
    QList<Imap_Listed> messages;
    qsizetype expunged = 0; // messages the server said were removed meanwhile
};

// The answer to a FETCH of (UID), (UID FLAGS) or (RFC822.SIZE), a line a
// message such as "* 12 FETCH (UID 4711 FLAGS (\Seen) RFC822.SIZE 2048)",
// the items in any order; with_flags takes only lines that state the flags.
// A line without a UID (or with one past 64 bits) is left out.
Imap_Listing Imap_Inbox_List(const QByteArray &answer, bool with_flags);

struct Imap_Header {
    qulonglong uid = 0;
    QByteArray header; // the section's bytes as sent (a literal's or a quoted string's)
    bool operator==(const Imap_Header &) const = default;
};

// The answer to a FETCH of (UID BODY.PEEK[HEADER.FIELDS (...)]<0.n>) for
// many messages: each "* n FETCH (...)" response with its UID and the
// section's bytes, which come as a literal ("{length}", a line end and that
// many bytes), a quoted string or NIL (empty), the items in any order. A
// response without a UID (or with one past 64 bits), without the section, or
// cut short is left out, and the responses after a damaged one with it.
QList<Imap_Header> Imap_Header_List(const QByteArray &answer);
