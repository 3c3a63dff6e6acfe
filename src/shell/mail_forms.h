#pragma once

#include "platform/mail.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// The log-on prompt of the mail service: the account's settings, every one
// editable, and an empty password box; the password is kept for the run
// only. Accepting stores the account (never the password).
class Mail_Sign_On_Form : public QDialog {
    Q_OBJECT

public:
    Mail_Sign_On_Form(QWidget *owner, const Mail_Account &account);
    Mail_Account Account() const;

    QLineEdit *Name_Box() const { return name_; }
    QLineEdit *Address_Box() const { return address_; }
    QLineEdit *Smtp_Host_Box() const { return smtp_host_; }
    QLineEdit *Imap_Host_Box() const { return imap_host_; }
    QLineEdit *Login_Box() const { return login_; }
    QLineEdit *Password_Box() const { return password_; }

private:
    Mail_Account account_;
    QLineEdit *name_;
    QLineEdit *address_;
    QLineEdit *smtp_host_;
    QSpinBox *smtp_port_;
    QComboBox *smtp_security_;
    QLineEdit *imap_host_;
    QSpinBox *imap_port_;
    QComboBox *imap_security_;
    QLineEdit *login_;
    QLineEdit *password_;
};

// The send window that stands in for the user's mail program: the message
// as composed, to be checked and sent, or cancelled (closing it cancels).
class Mail_Send_Form : public QDialog {
    Q_OBJECT

public:
    Mail_Send_Form(QWidget *owner, const Mail_Outgoing &mail);
    // The message with what the user changed in it.
    Mail_Outgoing Mail() const;

    void Send() { accept(); }
    void Cancel() { reject(); }
    QLineEdit *To_Box() const { return to_; }
    QListWidget *Attachment_List() const { return files_; }

private:
    Mail_Outgoing mail_;
    QLineEdit *to_;
    QLineEdit *subject_;
    QPlainTextEdit *note_;
    QListWidget *files_;
};

// The small window shown while a mail transfer runs: what it is doing, and
// Cancel (Esc and closing the window cancel too). It closes by itself when
// the transfer ends.
class Mail_Transfer_Form : public QDialog {
    Q_OBJECT

public:
    Mail_Transfer_Form(QWidget *owner, Mail_Transfer &transfer);
    // Shows the window over owner until the transfer is done or cancelled:
    // the watch every transfer of the program runs under.
    static void Watch(QWidget *owner, Mail_Transfer &transfer);

    QLabel *Status_Label() const { return status_; }
    QPushButton *Cancel_Button() const { return cancel_; }

public slots:
    void reject() override;

private:
    Mail_Transfer &transfer_;
    QLabel *status_;
    QPushButton *cancel_;
};
