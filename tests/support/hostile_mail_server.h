#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

// A mail server that turns bad at one point of the conversation. It passes
// the talk through to a real server on upstream_port until the client sends
// `trigger` (the command that starts the phase under test: "QUIT", the
// message's final dot, ...), passes nothing on from then on and misbehaves
// towards the client: says nothing ever again, or answers without end. Or it
// talks on and leaves one line of the server's list of the inbox out. While
// it passes the talk on, the real server's closing is passed on too. It
// runs in the test's thread, so it only works while that thread's event loop
// runs, which a transfer must allow.
class Hostile_Mail_Server : public QObject {
    Q_OBJECT

public:
    enum Misdeed {
        Silent,             // no byte more, the connection left open
        Endless_Line,       // "* " and letters without a line end
        Endless_Lines,      // short untagged lines without end
        Endless_Message,    // a FETCH answer announcing a huge message, its bytes without end
        Lose_A_Listing,     // talks on, but leaves out the next listed message ("* n FETCH (UID")
        Late,               // holds the trigger and what follows back for Set_Delay's time, then
                            // passes the talk on
        Extra_Line,         // sends Set_Line's line (and its CRLF) first, then talks on
        Cut_Message,        // a FETCH answer announcing 50,000 bytes, 3,000 of them, then closes
        One_At_A_Time,      // passes the talk on, but greets a connection opened while another
                            // is open with "* BYE" and closes it (no trigger)
        No_Sizes,           // talks on, but leaves every "RFC822.SIZE n" out of the server's lines
        New_Validity,       // talks on, but on every second connection (an import's marking
                            // one) states "UIDVALIDITY n" as another number, as when the inbox
                            // was made anew in between (no trigger)
        Deaf,               // reads nothing more from the client and says nothing, the connection
                            // left open: what the client sends fills the connection's buffers
        Close_After_Answer, // talks on until the server has answered the trigger's command,
                            // then closes every connection and takes no more, as a server
                            // that goes away
        Lose_Answer,        // passes the trigger's command on, leaves the server's answer to
                            // it out and closes the connection once the answer is complete
        Refuse,             // talks on, but answers every command line holding the trigger
                            // itself with "NO [NOPERM]", never passing it on, on every
                            // connection
        Pass_Through,       // passes the whole talk on as it is (no trigger): to hear what the
                            // server states
    };
    Hostile_Mail_Server(int upstream_port, const QByteArray &trigger, Misdeed misdeed);
    ~Hostile_Mail_Server() override;

    void Set_Delay(int ms) { delay_ms_ = ms; }
    void Set_Line(const QByteArray &line) { line_ = line; }
    // Ends every connection at once, as a server that goes away does.
    void Abort_All();

    bool ok() const { return server_.isListening(); }
    int port() const { return server_.serverPort(); }
    // How often the trigger came (the misdeed began), and how many of the
    // client's connections have ended since.
    int Triggered() const { return triggered_; }
    // How many connections had ended when each trigger came.
    QList<int> Closed_At_Triggers() const { return closed_at_triggers_; }
    int Closed() const { return closed_; }
    qint64 Bytes_Sent() const { return sent_; }
    // Every UIDVALIDITY the real server stated ("* OK [UIDVALIDITY n]"), in
    // the order it came, whatever was passed on of it.
    QList<QByteArray> Stated_Validities() const { return validities_; }

signals:
    void Misbehaving();
    void Client_Closed();

private:
    struct Link {
        QTcpSocket *client = nullptr;
        QTcpSocket *upstream = nullptr;
        QByteArray seen; // the client's last bytes, to find a trigger across reads
        bool bad = false;
        QByteArray pending; // the server's unfinished line while one is to be left out or cut
        bool lost = false;
        QByteArray held;   // the client's bytes held back while late
        bool over = false; // the misdeed is done: the talk passes on as it is
        QByteArray tag;    // of the client's command that held the trigger
        QByteArray line;   // the client's unfinished line while commands are refused
        QByteArray heard;  // the server's unfinished line, for what it states
    };
    void answered(Link *link);
    void accept_client();
    void from_client(Link *link);
    void feed(Link *link);
    void from_upstream(Link *link);
    void upstream_ended(Link *link);

    QTcpServer server_;
    int upstream_port_;
    QByteArray trigger_;
    Misdeed misdeed_;
    QList<Link *> links_;
    int delay_ms_ = 0;
    QByteArray line_;
    int triggered_ = 0;
    QList<int> closed_at_triggers_;
    int closed_ = 0;
    qint64 sent_ = 0;
    QList<QByteArray> validities_;
};
