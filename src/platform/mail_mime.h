#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Mail messages as bytes, built and read with GMime: nothing here talks to a
// server, so every function is safe to give anything a server sent.

struct Mail_Outgoing {
    QString from;
    QString to;
    QString subject;
    QString note;
    // Files attached in this order under their file names.
    QStringList attachments;
};

// The message as MIME bytes with CRLF line ends: subject and file names
// encoded where they need it, the note as the text part, the files' bytes in
// base64. False, with the reason, when an attachment cannot be read.
bool Build_Mail(const Mail_Outgoing &mail, QByteArray *mime, QString *error);

struct Mail_Part {
    QString file_name; // as the sender named it, decoded
    QByteArray bytes;  // decoded
};

struct Received_Mail {
    // The message in the inbox: its UID, valid while the inbox keeps the
    // UIDVALIDITY it was read under.
    qulonglong uid = 0;
    QByteArray uid_validity;
    QString subject;  // decoded
    QString from;     // the sender as the header names it, decoded
    QString date;     // the header's date as sent
    qint64 size = -1; // the message's size as the server states it, -1 unknown
    // Larger than a transfer may take (k_mail_answer_limit): never kept.
    bool too_large = false;
    QString note; // the first text part that is no attachment
    // Only where the whole message was read.
    bool whole = false;
    // The message was cut short: it ends before it does, or a part of it
    // decodes to fewer bytes than it states (see Parse_Mail).
    bool cut_short = false;
    QList<Mail_Part> attachments;
};

// The deepest nesting of parts a message may have; a record mail has two
// levels, a mail program's reply with a forwarded message some more.
inline constexpr int k_mail_part_depth = 32;
// The most parts a message may have; a record mail has fewer than ten.
// GMime builds an object of some kilobytes for each part before anything can
// be checked, so a message is measured on its bytes first: a part starts at a
// line that is "--" and a boundary its own multipart headers declare (one
// still open there), or is a message within the message; more of those than
// this make it no message the program reads.
inline constexpr int k_mail_part_limit = 256;
// The most header lines a message may have, its own and its parts' together,
// and their most bytes: GMime keeps each header field as an object of some
// hundred bytes and copies its text more than once, so a message is measured
// on these too before it is read. A record mail has some tens of lines.
inline constexpr int k_mail_header_lines = 2000;
inline constexpr qsizetype k_mail_header_bytes = 1024 * 1024;

// What Parse_Mail reads of a message: the import takes only its parts, so
// that a message of mostly text costs no more than its bytes.
enum class Mail_Reading {
    Note_And_Parts,
    Parts,
};

// Reads a whole message: its subject, the first text part without a file
// name as the note (unless only the parts are read), and every part with a
// file name as an attachment, in order. False when it is no message, has
// more than k_mail_part_limit parts, k_mail_header_lines header lines or
// k_mail_header_bytes of them, or its parts are nested deeper than
// k_mail_part_depth, or is not whole. It is whole only when its header
// ended, every multipart reached its own closing boundary (one ended by an
// outer boundary did not), every base64 part ends as base64 ends (its
// characters a whole number of groups of four), every part that states its
// size (the size of its Content-Disposition) decodes to that size, and its
// last line has its line end. One that is not was cut short (cut_short
// set), but for one whose part decodes to more than it states. Nothing of a
// message that is not whole is handed over, and either reading checks all of
// it, the note's part included. The bytes (moved in by the caller) are read
// where they are, the text before a multipart's first part and after its
// last (which nothing reads) cut out first, so a message takes little more
// memory than its own size and its decoded parts.
bool Parse_Mail(QByteArray mime, Received_Mail *mail,
                Mail_Reading reading = Mail_Reading::Note_And_Parts);

// The header fields an import shows of a message, and its Message-ID, from
// the header block the server sends (folded lines joined, encoded words
// decoded but in the Message-ID, and line breaks and other control
// characters turned into blanks).
struct Mail_Header_Fields {
    QString subject;
    QString from;
    QString date;
    QString message_id;
};
Mail_Header_Fields Header_Fields_Of(const QByteArray &header);

// Starts GMime once for the whole run.
void Init_Mail_Mime();
