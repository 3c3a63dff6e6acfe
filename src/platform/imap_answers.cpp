#include "platform/imap_answers.h"

#include <QRegularExpression>
#include <QString>

#include <limits>

QByteArray Imap_Uid_Validity(const QByteArray &answer)
{
    static const QRegularExpression form(QStringLiteral("\\[UIDVALIDITY (\\d+)\\]"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(QString::fromLatin1(answer));
    return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

qsizetype Imap_Message_Count(const QByteArray &answer)
{
    static const QRegularExpression form(QStringLiteral("^\\*\\s+(\\d+)\\s+EXISTS\\b"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = form.match(QString::fromLatin1(answer));
    return m.hasMatch() ? qsizetype(m.captured(1).toLongLong()) : 0;
}

Imap_Listing Imap_Inbox_List(const QByteArray &answer, bool with_flags)
{
    static const QRegularExpression fetch(
        QStringLiteral("^\\*\\s+(\\d+)\\s+FETCH\\s+\\((.*)\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression uid(QStringLiteral("\\bUID\\s+(\\d+)"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression flags(QStringLiteral("\\bFLAGS\\s+\\(([^)]*)\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression size(QStringLiteral("\\bRFC822\\.SIZE\\s+(\\d+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression expunge(QStringLiteral("^\\*\\s+\\d+\\s+EXPUNGE\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    Imap_Listing list;
    for (const QByteArray &raw : answer.split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (expunge.match(line).hasMatch()) {
            ++list.expunged;
            continue;
        }
        const QRegularExpressionMatch m = fetch.match(line);
        if (!m.hasMatch())
            continue;
        const QString items = m.captured(2);
        const QRegularExpressionMatch u = uid.match(items);
        const QRegularExpressionMatch f = flags.match(items);
        if (!u.hasMatch() || (with_flags && !f.hasMatch()))
            continue;
        bool number = false;
        Imap_Listed message;
        message.uid = u.captured(1).toULongLong(&number);
        if (!number)
            continue;
        message.seen = f.captured(1)
                           .split(QLatin1Char(' '))
                           .contains(QStringLiteral("\\Seen"), Qt::CaseInsensitive);
        if (const QRegularExpressionMatch s = size.match(items); s.hasMatch()) {
            // A size past 64 bits is past every limit.
            const qint64 n = s.captured(1).toLongLong(&number);
            message.size = number ? n : std::numeric_limits<qint64>::max();
        }
        list.messages << message;
    }
    return list;
}
