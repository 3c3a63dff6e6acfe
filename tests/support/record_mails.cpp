/*
 * Builds a sample record and a sample mail in memory from fixed text and the caller's arguments.
 */
#include "record_mails.h"

#include "store/record_mail.h"

Item_Rec Titled_Record(const QString &title)
{
    Item_Rec r;
    r.Live() = -1;
    r.Fields[3] = title;
    r.Fields[4] = QStringLiteral("Country");
    r.Fields[7] = title;
    r.Fields[10] = title;
    return r;
}

Mail_Outgoing Record_Mail_From_Bob(const QString &kind_code, const QString &file)
{
    Mail_Outgoing m;
    m.from = QStringLiteral("bob@example.org");
    m.to = QStringLiteral("ann@example.org");
    // kind_code must be one that Mail_Kind_Of_Code knows, because its result is dereferenced here.
    m.subject = Record_Mail_Subject(QStringLiteral("Bob"), *Mail_Kind_Of_Code(kind_code));
    m.note = QStringLiteral("note\r\n");
    m.attachments << file;
    return m;
}
