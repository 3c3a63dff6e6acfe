#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>
#include <functional>

// The messages imports saved (their records on disk) without seeing them
// marked read, as the file of them keeps them: a line each, the account (its
// key, Unmarked_Account_Key), the inbox's UIDVALIDITY, the message's UID and,
// where the message carries it, what names it whatever its UID (its
// Message-ID, else its date and sender: Carried_Word). An import marks such
// a message where it is still unread and never takes it again; after the
// server has given the inbox a new UIDVALIDITY (a restore, a rebuild) it
// finds it by what it carries.
//
// A list of any size is read and settled in one pass over its bytes, its
// lines read as Read_Unmarked_Line reads them: a line of another account is
// kept as it is, and so is a line that no reading understands (counted by
// Unreadable()); a blank line is dropped. Where such a line still names the
// account, the inbox's UIDVALIDITY and a Message-ID, the message carrying
// that Message-ID is neither taken nor marked while the line is there
// (Waits_On): its record may be on disk. A line of a record being saved
// (Add with saving) that is still there when the list is settled is one
// whose record's file could not be read when the list was last looked
// through (Settle_Savings): whether its record got there is not known yet.
// It is kept as it is, whatever its account, and its message, named by its
// UID or by what it carries, is neither taken nor marked until the line is
// settled.
class Unmarked_Mail {
public:
    Unmarked_Mail() = default;
    // The list as its file holds it, for the account of that key. Nothing is
    // read of it until it is settled.
    Unmarked_Mail(QByteArray file, QByteArray account_key);

    // The account's lines against the inbox as listed now, under its
    // UIDVALIDITY: those of it whose message is listed and unread (unread
    // tells) are answered, to be marked and never taken; the others of it are
    // done with. Lines of another UIDVALIDITY wait to be found by what their
    // message carries (Find); those that carry nothing cannot be and are done
    // with, counted by Unknown().
    QList<qulonglong> Settle(const QByteArray &uid_validity,
                             const std::function<bool(qulonglong uid)> &unread);
    // A message of the inbox (under the UIDVALIDITY settled) that carries
    // `carried`, which `carriers` messages of the inbox carry: true when an
    // earlier import saved it under another UIDVALIDITY; its line now names
    // it by uid, to be marked. A date and sender tell a message only where
    // one message alone carries them: where more do, the lines carrying
    // them cannot be told apart and are done with, counted by Unknown().
    bool Find(const QByteArray &carried, qulonglong uid, int carriers = 1);
    // Whether a message of the inbox that carries `carried` is one whose
    // record was being saved under another UIDVALIDITY, not known yet to
    // have reached its file, or one that a line no reading understands
    // still names by its Message-ID under this one: it is neither taken nor
    // marked.
    bool Waits_On(const QByteArray &carried) const
    {
        return !carried.isEmpty() && held_carried_.contains(carried);
    }
    // Whether a line waits to be found by a date and sender (Find needs the
    // number of messages that carry each).
    bool Waits_For_Date_And_Sender() const;
    // Every message the import could take has been looked at: the lines of
    // another UIDVALIDITY not found are done with (their messages are gone,
    // or read).
    void All_Looked_At();
    // A message saved now, under the UIDVALIDITY settled. Where saving is
    // given, its record is being saved: the line says so (and saving, what
    // tells its record in its file: Saving_Word) until Saving_Ended, so that
    // a list written meanwhile lets the next import see whether the record
    // reached its file (Settle_Savings).
    void Add(qulonglong uid, const QByteArray &carried, const QByteArray &saving = {});
    // The save of records being saved has ended: those of saved are on
    // disk, those of the others are not (their lines go).
    void Saving_Ended(const QList<qulonglong> &saved, const QList<qulonglong> &not_saved);
    // Messages now seen marked read: done with.
    void Marked(const QList<qulonglong> &uids);

    // The lines done with that carried nothing to find their message by:
    // records saved before that may be imported again.
    int Unknown() const { return unknown_; }
    // The lines kept as they are that no reading understands: the messages
    // they name are not known.
    int Unreadable() const { return unreadable_; }
    // Whether the list has been settled (read).
    bool Settled() const { return settled_; }
    // Whether the account's lines are other than the file held.
    bool Changed() const { return changed_; }
    // Whether a line names the message uid (under the UIDVALIDITY settled),
    // one of a record being saved among them: such a message is not taken.
    bool Holds(qulonglong uid) const { return index_.contains(uid) || saving_uids_.contains(uid); }
    // The file as it is to be written now: the other accounts' lines, then
    // the account's.
    QByteArray File() const;

    // Where a record being saved was found.
    enum class Saving_Found {
        In_File,     // in its file: it got there
        Not_In_File, // its file read, the record not in it (or no file)
        Not_Known,   // its file there but unreadable: nothing can be told yet
    };
    // A file of the list whose lines of records being saved (of any account)
    // are settled: saved(words) answers, for each of their Saving_Words in
    // the order given, where the record was found; such a line becomes a
    // plain one when in its file, goes when not (its message is taken
    // again), and stays as it is where that is not known (no answer given
    // for it among them), to be settled once the file can be read. Every
    // other line stays as it is, and a file without such lines comes back
    // as it is.
    static QByteArray
    Settle_Savings(QByteArray file,
                   const std::function<QList<Saving_Found>(const QList<QByteArray> &words)> &saved);

private:
    struct Line {
        QByteArray uid_validity;
        qulonglong uid = 0;
        QByteArray carried;
        qsizetype same_word = -1; // of waiting_: the next line carrying the same word
        QByteArray saving;        // of lines_: its record is being saved
        QByteArray more;          // the words after carried, as read
    };
    QByteArray file_;
    QByteArray account_;
    bool settled_ = false;
    bool changed_ = false;
    QByteArray validity_;
    QByteArray others_; // the other accounts' lines and the lines of records being saved, as read
    QSet<qulonglong> saving_uids_;  // of those being saved: the account's, of this UIDVALIDITY
    QSet<QByteArray> held_carried_; // and the account's of another, by what they carry,
                                    // and those unreadable lines name (Waits_On)
    QList<Line> lines_;             // the account's, of the UIDVALIDITY settled; uid 0: done with
    QHash<qulonglong, qsizetype> index_;   // of lines_ by UID
    QList<Line> waiting_;                  // the account's, of another UIDVALIDITY, carrying a word
    QHash<QByteArray, qsizetype> carried_; // of waiting_ by what they carry (the rest by same_word)
    QSet<QByteArray> waiting_uids_;        // of waiting_: their UIDVALIDITY and UID
    int unknown_ = 0;
    int unreadable_ = 0;
};

// A line of the list as every reading and writing of it takes it (the
// import's reading and its one-step reading of the account's plain lines,
// the settling of records being saved at the start and after set-up's move,
// and what they write back), each word only as the program writes it:
// - a plain line: the account's key, the inbox's UIDVALIDITY and the
//   message's UID, then perhaps what the message carries and words after
//   it, one blank between each.
//   The key is as Unmarked_Account_Key writes it: the login and the
//   server's name, neither empty, each percent-encoded (letters, digits and
//   "-._~" as they are, any other byte as "%" and two upper-case hex
//   digits, never one of those), joined by one "@".
//   The UIDVALIDITY and the UID are decimal digits only, each read as the
//   number they write (a leading zero changes nothing), from 1 to
//   4294967295 as IMAP gives them; a UIDVALIDITY is compared with the
//   inbox's as a number.
//   What the message carries is as Carried_Word writes it: "id " and the
//   Message-ID, or "date ", the date, a line end, "from " and the sender,
//   percent-encoded as the key is.
//   Each word after it is percent-encoded as the key is, and is neither
//   what a message carries nor a key (no such word holds an "@"), so that
//   the words of a second line run on into this one never pass as its own;
// - a line of a record being saved: "!saving ", what tells the record
//   (Saving_Word: the kind's code percent-encoded, the count and the length
//   in decimal digits, the digest in 64 lower-case hex digits, a ":"
//   between each), a blank and a plain line;
// - a blank line.
// Any other line cannot be read: a CR, any other control byte or a byte the
// encoding never writes inside it, a number out of range, a key written
// otherwise. It names no message by its UID, every writing of the list
// keeps it as it is, byte for byte (so the list is never removed while it
// holds one), and where it still names the account, the inbox's
// UIDVALIDITY and a Message-ID, that message is held (Waits_On). A line
// ends at its '\n' alone, a lone CR being no line end: two of the lines
// the program writes, run together by any byte in place of their '\n', are
// one that cannot be read (the second begins with a key or "!saving", which
// no word of the first holds).
// The blanks around a line (a CR before the '\n' among them) are no part of
// it, and neither is a UTF-8 byte-order mark before the file's first line
// (Unmarked_Lines_Start): a list written with a first line that begins with
// those bytes is written with a byte-order mark before it.
struct Unmarked_Line {
    enum class Form { Blank, Plain, Saving, Unreadable };
    Form form = Form::Blank;
    QByteArrayView saving; // of a line of a record being saved: what tells it
    QByteArrayView plain;  // the plain line, from the key to the line's end
    QByteArrayView key;
    qulonglong validity = 0;
    qulonglong uid = 0;
    QByteArrayView carried; // empty where it carries nothing
    QByteArrayView more;    // the words after it, with the blank before them
};
Unmarked_Line Read_Unmarked_Line(QByteArrayView line);
// Where the list's first line starts: past a byte-order mark.
qsizetype Unmarked_Lines_Start(QByteArrayView file);

// The key of an account's lines: its login and the server's name, whatever
// port and security reach it (the login's letter case counts, the name's
// not).
QByteArray Unmarked_Account_Key(const QString &login, const QString &host);

// What a message carries that names it whatever its UID, as a word of the
// list: its Message-ID, else its date and sender (both needed); empty when
// it has neither.
QByteArray Carried_Word(const QString &message_id, const QString &date, const QString &from);

// What tells a record being saved in its file, as a word of the list: the
// kind's code, how many of the file's records are to be byte for byte the
// record once it is there (those before and those of the same save up to
// it), the record's length and the SHA-256 digest of its bytes.
QByteArray Saving_Word(const QByteArray &kind_code, int records_alike, qsizetype size,
                       const QByteArray &digest);
// A word of Saving_Word read back: false when it is none.
bool Read_Saving_Word(const QByteArray &word, QByteArray *kind_code, int *records_alike,
                      qsizetype *size, QByteArray *digest);
