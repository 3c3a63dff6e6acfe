#pragma once

#include "platform/mail.h"

#include <QString>
#include <QStringList>
#include <functional>

class Collection_Form;
class QWidget;

// Sending the record on show, or a quotation for it, to a contact, and
// importing the records other installations sent (the collection forms'
// "Import/Export" items call these; the editor mails through
// Mail_To_Address).

// Signs on to the mail service: the account from the settings and the
// password of this run. The log-on prompt over owner comes at the first
// sign-on of the run and whenever something is missing (receiving needs the
// incoming server, user name and password); what it changes is stored, the
// password never. False, with the reason, when the prompt was cancelled or
// left the account incomplete.
bool Mail_Sign_On(QWidget *owner, bool receiving, Mail_Account *account, QString *error);

// Composes the message, shows it in the send window over owner and sends what
// the user sends. False with the reason: k_mail_cancelled when the window was
// cancelled or closed, else the failure (the server's reply where it gave one).
bool Send_With_Window(QWidget *owner, const Mail_Account &account, const Mail_Outgoing &mail,
                      QString *error);

// The editor's e-mail: signs on, then sends one message to address with the
// subject the user's name & subject_tail, the note and the files attached in
// order, through the send window. False with the reason as above.
bool Mail_To_Address(QWidget *owner, const QString &address, const QString &subject_tail,
                     const QString &note, const QStringList &attachments, QString *error);

// The editor's "&E-Mail" in wish-list mode: picks a contact from the
// contacts file (picker and messages over editor), then mails the document
// rendered by render (which writes "Q.jpg" in the data folder: the editor's
// GetRTF) with the subject the user's name & " is sending you a Wish List".
// The picture is deleted before the closing message.
void Mail_Wish_List(QWidget *editor, const std::function<void()> &render);

// The record on show (G_Records(G_Cur_Rec) of the form's kind) to a contact
// picked from the contacts file; a quotation while G_Edit_Quote is set.
void Mail_Record(Collection_Form &form);

// Imports the record mails of the inbox into their kinds' files and leaves
// G_Records holding the open kind's file (the caller sorts and shows record
// 0).
void Mail_Import(Collection_Form &form);

// What became of the fetched messages: the count of record mails imported,
// those that could not be read, the first failure to write a file, and the
// indexes of the messages read through (imported or unreadable), in order.
struct Mail_Import_Result {
    int imported = 0;
    int unreadable = 0;
    QString failure;
    QList<qsizetype> read;
};
// Appends the record of every recognised message to its kind's file, moves
// its pictures into the kind's picture folder (the attachments are first
// saved in a folder of their own each below temp_folder) and merges a music
// disc's tracks; then reloads the records of open_kind, the collection of
// the form the import was started from.
Mail_Import_Result Mail_Attachments(const QList<Received_Mail> &mails, const QString &temp_folder,
                                    const QString &open_kind);
