#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class QSerialPort;

// The modem on a serial port, spoken to in "AT" commands at 9600 baud, no
// parity, 8 data bits, 1 stop bit, with DTR raised while the port is open.
// Every step that the port refuses is passed over: a port that cannot be
// opened only shows as Is_Open() false. The modem's replies are never read.
class Modem_Port : public QObject {
    Q_OBJECT

public:
    // The device of port number n (1 up).
    using Resolver = std::function<QString(int port)>;

    explicit Modem_Port(QObject *parent = nullptr);
    ~Modem_Port() override;

    // Port n is /dev/ttyS(n - 1) unless another resolver is set.
    static QString Default_Device(int port);
    void Set_Resolver(Resolver resolver) { resolver_ = std::move(resolver); }
    // How long the modem is given after each written command, the interface
    // live meanwhile (0: one pass of the pending events).
    void Set_Settle_Ms(int ms) { settle_ms_ = ms; }

    // Closes the port if open, then opens port n; true when it is open.
    bool Open(int port);
    bool Is_Open() const;
    // Empties the receive buffer.
    void Clear_Input();
    // Writes the bytes, then pauses (Pause); without settle it only waits
    // until they have left.
    void Send(const QByteArray &bytes, bool settle = true);
    // Waits until everything written has left, then the settle time.
    void Pause(bool settle = true);
    // Drops DTR and closes the port.
    void Close();
    // True while a pause is under way.
    bool Busy() const { return busy_; }

private:
    QSerialPort *port_;
    Resolver resolver_;
    int settle_ms_ = 500;
    bool busy_ = false;
};

// Whether a dial-up link is up: a point-to-point interface that is up.
bool Dial_Up_Active();
