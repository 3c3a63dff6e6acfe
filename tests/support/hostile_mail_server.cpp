/*
 * Relays bytes between a mail client and a real server on the loopback interface, and breaks the
 * talk in one chosen way. Each accepted client is paired with its own upstream socket in a Link,
 * and socket signals drive the rest from the event loop. from_client looks for the trigger and, on
 * a hit, sets the link's bad or over flag; from_upstream then uses bad to decide what becomes of
 * the server's answers, and feed uses it to keep an endless answer going. Links stay in links_
 * after their sockets close and are freed in the destructor, so the lambdas that hold a Link
 * pointer stay valid.
 */
#include "hostile_mail_server.h"

#include <QTcpSocket>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

namespace {

// Kept in flight towards the client while answering without end: enough to
// keep a reader busy, little enough that the test's own memory stays small.
constexpr qint64 k_in_flight = 256 * 1024;

} // namespace

Hostile_Mail_Server::Hostile_Mail_Server(int upstream_port, const QByteArray &trigger,
                                         Misdeed misdeed)
    : upstream_port_(upstream_port), trigger_(trigger), misdeed_(misdeed)
{
    connect(&server_, &QTcpServer::newConnection, this, &Hostile_Mail_Server::accept_client);
    // Port 0 lets the system pick a free port, so a test has to ask port() for it, and ok() tells
    // whether listening worked.
    server_.listen(QHostAddress::LocalHost, 0);
}

Hostile_Mail_Server::~Hostile_Mail_Server()
{
    // Signals are cut first because abort() emits disconnected at once, and that would run the
    // handlers, count a close and emit Client_Closed from an object being destroyed.
    for (Link *link : std::as_const(links_)) {
        link->client->disconnect(this);
        link->upstream->disconnect(this);
        link->client->abort();
        link->upstream->abort();
        delete link->client;
        delete link->upstream;
        delete link;
    }
}

void Hostile_Mail_Server::Abort_All()
{
    // Aborting runs the disconnected handlers right here, so closed_ rises and Client_Closed is
    // emitted for each client still open. The listening socket is left alone, unlike in
    // answered().
    for (Link *link : std::as_const(links_)) {
        link->upstream->abort();
        link->client->abort();
    }
}

void Hostile_Mail_Server::accept_client()
{
    // One newConnection signal may stand for several waiting clients, so the queue is emptied
    // until it gives null.
    while (QTcpSocket *client = server_.nextPendingConnection()) {
        // links_ also holds links that ended long ago, so the socket's state is checked and not
        // the size of the list.
        if (misdeed_ == One_At_A_Time &&
            std::any_of(links_.cbegin(), links_.cend(), [](const Link *link) {
                return link->client->state() == QAbstractSocket::ConnectedState;
            })) {
            // A client turned away gets no Link, so nothing else would free its socket. Its end is
            // not counted in closed_ either.
            connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            client->write("* BYE Too many connections from your address\r\n");
            client->disconnectFromHost();
            ++triggered_;
            emit Misbehaving();
            continue;
        }
        // The server is the parent of the sockets it hands out; from here the Link owns this one
        // and the destructor deletes it.
        client->setParent(nullptr);
        auto *link = new Link;
        link->client = client;
        link->upstream = new QTcpSocket;
        links_ << link;
        // The size is taken after the link was added and the list never shrinks, so the second,
        // fourth and later even connections are bad from their first byte. No entry goes into
        // closed_at_triggers_ for them.
        if (misdeed_ == New_Validity && links_.size() % 2 == 0) {
            link->bad = true;
            ++triggered_;
            emit Misbehaving();
        }
        connect(link->upstream, &QTcpSocket::readyRead, this,
                [this, link] { from_upstream(link); });
        connect(client, &QTcpSocket::readyRead, this, [this, link] { from_client(link); });
        connect(client, &QTcpSocket::bytesWritten, this, [this, link] { feed(link); });
        // The abort makes the upstream socket report its end too, but upstream_ended finds the
        // client no longer connected and returns.
        connect(client, &QTcpSocket::disconnected, this, [this, link] {
            link->upstream->abort();
            ++closed_;
            emit Client_Closed();
        });
        // The real server closing or never taking the connection is passed
        // on while its talk is: else the client would wait on a server that
        // only looks silent.
        connect(link->upstream, &QTcpSocket::disconnected, this,
                [this, link] { upstream_ended(link); });
        connect(link->upstream, &QTcpSocket::errorOccurred, this,
                [this, link] { upstream_ended(link); });
        link->upstream->connectToHost(QHostAddress::LocalHost, quint16(upstream_port_));
    }
}

void Hostile_Mail_Server::upstream_ended(Link *link)
{
    // A bad link normally outlives the real server, since a silent or endless answer must not end
    // with it. The misdeeds named here still pass the talk on while bad, so the end is passed on
    // as well. One end can arrive both as an error and as a disconnect; the second call stops at
    // the client's state.
    if ((link->bad && misdeed_ != Lose_A_Listing && misdeed_ != Late && misdeed_ != No_Sizes &&
         misdeed_ != New_Validity) ||
        link->client->state() != QAbstractSocket::ConnectedState)
        return;
    // Bytes still unread from the server go out first, and disconnectFromHost sends what is queued
    // before it closes.
    from_upstream(link);
    link->client->disconnectFromHost();
}

void Hostile_Mail_Server::from_upstream(Link *link)
{
    const QByteArray got = link->upstream->readAll();
    link->heard += got;
    static const QByteArray stated("* OK [UIDVALIDITY ");
    // Lines are gathered across reads, whatever the client gets to see of them. The prefix is 18
    // bytes long, so in "* OK [UIDVALIDITY 17]" the bracket is at 20 and mid(18, 2) gives "17"; an
    // empty number or a missing bracket is skipped.
    for (qsizetype end; (end = link->heard.indexOf('\n')) >= 0; link->heard.remove(0, end + 1)) {
        const QByteArray line = link->heard.left(end);
        if (line.startsWith(stated) && line.indexOf(']') > stated.size())
            validities_ << line.mid(stated.size(), line.indexOf(']') - stated.size());
    }
    if (link->heard.size() > 64 * 1024) // no line of the server's answers, a message's bytes
        link->heard.clear();
    if (link->bad && (misdeed_ == Close_After_Answer || misdeed_ == Lose_Answer)) {
        // Line by line until the tagged answer to the trigger's command.
        link->pending += got;
        qsizetype end;
        // Clearing bad at the tagged answer ends the loop. The space after the tag matters:
        // without it tag "a1" would also match the answer "a10 OK". With Lose_Answer the untagged
        // lines before it are swallowed too.
        while (link->bad && (end = link->pending.indexOf('\n')) >= 0) {
            const QByteArray line = link->pending.left(end + 1);
            link->pending.remove(0, end + 1);
            if (misdeed_ == Close_After_Answer)
                link->client->write(line);
            if (line.startsWith(link->tag + ' ')) {
                link->bad = false;
                answered(link);
            }
        }
        return;
    }
    // Late holds back the client's side only, so the server's bytes still pass unchanged.
    if (!link->bad || misdeed_ == Late) {
        link->client->write(got);
        return;
    }
    if (misdeed_ == No_Sizes || misdeed_ == New_Validity) {
        static const QRegularExpression size(QStringLiteral(" ?RFC822\\.SIZE \\d+ ?"));
        static const QRegularExpression validity(QStringLiteral("UIDVALIDITY \\d+"));
        link->pending += got;
        // Only whole lines are rewritten, as a number or keyword may be split between two reads.
        // Without a line end in pending, end is 0 and everything waits.
        const qsizetype end = link->pending.lastIndexOf('\n') + 1;
        // Latin-1 maps each byte to one character and back, so other bytes survive the trip. With
        // No_Sizes "(UID 5 RFC822.SIZE 1200 FLAGS ())" becomes "(UID 5 FLAGS ())"; the single
        // space put in keeps the neighbours apart.
        QString lines = QString::fromLatin1(link->pending.left(end));
        if (misdeed_ == No_Sizes)
            lines.replace(size, QStringLiteral(" "));
        else
            lines.replace(validity, QStringLiteral("UIDVALIDITY 4242"));
        link->client->write(lines.toLatin1());
        link->pending.remove(0, end);
        return;
    }
    // For the misdeeds that cut the server off, its bytes were read above and are dropped here.
    if (misdeed_ != Lose_A_Listing)
        return;
    if (link->lost) {
        link->client->write(got);
        return;
    }
    link->pending += got;
    qsizetype end;
    while (!link->lost && (end = link->pending.indexOf('\n')) >= 0) {
        const QByteArray line = link->pending.left(end + 1);
        link->pending.remove(0, end + 1);
        if (line.startsWith("* ") && line.contains(" FETCH (UID "))
            link->lost = true;
        else
            link->client->write(line);
    }
    // What followed the lost line in the same read, even an unfinished line, must go out now,
    // because later reads bypass pending.
    if (link->lost) {
        link->client->write(link->pending);
        link->pending.clear();
    }
}

// Runs once the tagged answer has been seen. Lose_Answer ends this link only; Close_After_Answer
// stops listening, which makes ok() false, and ends the other links as well.
void Hostile_Mail_Server::answered(Link *link)
{
    link->pending.clear();
    if (misdeed_ == Lose_Answer) {
        link->upstream->abort();
        link->client->disconnectFromHost();
        return;
    }
    // What was written still goes out before each connection closes.
    server_.close();
    for (Link *l : std::as_const(links_)) {
        l->upstream->abort();
        l->client->disconnectFromHost();
    }
}

void Hostile_Mail_Server::from_client(Link *link)
{
    // Leaving before readAll keeps the bytes in the socket, which is what makes the client's
    // sending stall in the end.
    if (link->bad && misdeed_ == Deaf)
        return;
    const QByteArray got = link->client->readAll();
    if (misdeed_ == Pass_Through) {
        link->upstream->write(got);
        return;
    }
    if (misdeed_ == Refuse) {
        // Commands are judged as whole lines, so a trigger split between reads is still found and
        // no part of a refused command reaches the server.
        link->line += got;
        qsizetype end;
        while ((end = link->line.indexOf('\n')) >= 0) {
            const QByteArray line = link->line.left(end + 1);
            link->line.remove(0, end + 1);
            if (!line.contains(trigger_)) {
                link->upstream->write(line);
                continue;
            }
            link->client->write(line.left(line.indexOf(' ')) +
                                " NO [NOPERM] Permission denied\r\n");
            closed_at_triggers_ << closed_;
            ++triggered_;
            emit Misbehaving();
        }
        return;
    }
    // After the trigger the client's bytes go on, are held for the timer, or are read and dropped,
    // depending on the misdeed.
    if (link->bad) {
        if (misdeed_ == Lose_A_Listing || misdeed_ == No_Sizes || misdeed_ == New_Validity ||
            misdeed_ == Close_After_Answer || misdeed_ == Lose_Answer)
            link->upstream->write(got);
        if (misdeed_ == Late)
            link->held += got;
        return;
    }
    if (link->over) {
        link->upstream->write(got);
        return;
    }
    const qsizetype before = link->seen.size();
    link->seen += got;
    const qsizetype at = link->seen.indexOf(trigger_);
    if (at < 0) {
        link->upstream->write(got);
        // Only a trigger's length less one can still be the start of one.
        link->seen = link->seen.right(trigger_.size() - 1);
        return;
    }
    // What came before the trigger still goes on; the trigger only where
    // the talk goes on.
    const qsizetype from = qMax(qsizetype(0), at - before);
    if (misdeed_ == Lose_A_Listing || misdeed_ == Extra_Line || misdeed_ == No_Sizes ||
        misdeed_ == New_Validity || misdeed_ == Close_After_Answer || misdeed_ == Lose_Answer)
        link->upstream->write(got);
    else if (from > 0)
        link->upstream->write(got.left(from));
    link->bad = misdeed_ != Extra_Line;
    link->over = misdeed_ == Extra_Line;
    // The command's tag: the first word of the line the trigger is on.
    const qsizetype line_start = link->seen.lastIndexOf('\n', at) + 1;
    link->tag = link->seen.mid(line_start, link->seen.indexOf(' ', line_start) - line_start);
    closed_at_triggers_ << closed_;
    ++triggered_;
    switch (misdeed_) {
    case Silent:
        break;
    case Deaf:
        // Qt reads no more from the system once its buffer is full.
        link->client->setReadBufferSize(1);
        break;
    case Endless_Line:
        link->client->write("* ");
        break;
    case Endless_Lines:
        break;
    case Endless_Message:
        link->client->write("* 1 FETCH (BODY[] {999999999999}\r\n");
        break;
    case Lose_A_Listing:
    case No_Sizes:
    case New_Validity:
    case One_At_A_Time:
    case Pass_Through:
    case Close_After_Answer:
    case Lose_Answer:
        break;
    case Late:
        link->held = got.mid(from);
        // Setting over lets later triggers pass, so the delay happens once per link. With this as
        // its context the timer cannot fire after the destructor has freed the link.
        QTimer::singleShot(delay_ms_, this, [link] {
            link->bad = false;
            link->over = true;
            link->upstream->write(link->held);
            link->held.clear();
        });
        break;
    case Extra_Line:
        link->client->write(line_ + "\r\n");
        break;
    case Cut_Message:
        link->client->write("* 1 FETCH (UID 1 BODY[] {50000}\r\n" + QByteArray(3000, 'x'));
        link->client->disconnectFromHost();
        break;
    }
    // Starts the endless answers; for the other misdeeds feed returns at once.
    feed(link);
    emit Misbehaving();
}

// Called at the trigger and again whenever the client's socket has written something, so the queue
// is topped up as fast as the client reads. Endless_Line starts with 2 bytes queued and adds four
// chunks of 65,536 to pass the limit of 262,144; then it waits. sent_ counts these chunks as
// queued, without the opening bytes.
void Hostile_Mail_Server::feed(Link *link)
{
    if (!link->bad || misdeed_ == Silent || misdeed_ == Lose_A_Listing || misdeed_ == Late ||
        misdeed_ == Cut_Message || misdeed_ == No_Sizes || misdeed_ == Deaf ||
        misdeed_ == New_Validity || misdeed_ == Close_After_Answer || misdeed_ == Lose_Answer ||
        link->client->state() != QAbstractSocket::ConnectedState)
        return;
    static const QByteArray letters(64 * 1024, 'x');
    static const QByteArray lines = QByteArray("* OK still talking\r\n").repeated(3000);
    const QByteArray &chunk = misdeed_ == Endless_Lines ? lines : letters;
    while (link->client->bytesToWrite() < k_in_flight) {
        link->client->write(chunk);
        sent_ += chunk.size();
    }
}
