/*
 * Sends bytes to a modem over a serial port and paces them without freezing the interface. Send()
 * queues the bytes and hands over to Pause(), which runs local event loops until the port has
 * drained and the settle time is over. Other events are handled meanwhile, so callers can be
 * re-entered; busy_ is there for them to check.
 */
#include "platform/modem.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkInterface>
#include <QSerialPort>
#include <QTimer>

namespace {

// A command that cannot leave within this is given up on.
constexpr int k_write_limit_ms = 3000;

} // namespace

Modem_Port::Modem_Port(QObject *parent) : QObject(parent), port_(new QSerialPort(this))
{
    port_->setObjectName(QStringLiteral("MSComm1"));
}

Modem_Port::~Modem_Port()
{
    Close();
}

QString Modem_Port::Default_Device(int port)
{
    // Ports count from 1 and devices from 0: port 3 gives /dev/ttyS2.
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

bool Modem_Port::Open(int port)
{
    if (port_->isOpen())
        Close();
    // Tested after the close above, so a bad number still leaves the previous port closed.
    if (port < 1)
        return false;
    port_->setPortName(resolver_ ? resolver_(port) : Default_Device(port));
    if (!port_->open(QIODevice::ReadWrite))
        return false;
    // A setting the device does not take is passed over.
    port_->setBaudRate(QSerialPort::Baud9600);
    port_->setParity(QSerialPort::NoParity);
    port_->setDataBits(QSerialPort::Data8);
    port_->setStopBits(QSerialPort::OneStop);
    port_->setFlowControl(QSerialPort::NoFlowControl);
    port_->setDataTerminalReady(true);
    return true;
}

bool Modem_Port::Is_Open() const
{
    return port_->isOpen();
}

void Modem_Port::Clear_Input()
{
    if (port_->isOpen())
        port_->clear(QSerialPort::Input);
}

void Modem_Port::Send(const QByteArray &bytes, bool settle)
{
    if (port_->isOpen())
        port_->write(bytes);
    // Runs even when the port is closed, so a caller's timing stays the same without a modem.
    Pause(settle);
}

void Modem_Port::Pause(bool settle)
{
    busy_ = true;
    // With nothing left to write, bytesWritten might never come and the loop would run to its full
    // 3000 ms limit.
    if (port_->isOpen() && port_->bytesToWrite() > 0) {
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        // The signal comes for each portion written, so the count is checked. With loop as
        // context, the connection ends before the captured reference goes stale.
        connect(port_, &QSerialPort::bytesWritten, &loop, [this, &loop] {
            if (port_->bytesToWrite() == 0)
                loop.quit();
        });
        connect(port_, &QSerialPort::errorOccurred, &loop, &QEventLoop::quit);
        limit.start(k_write_limit_ms);
        loop.exec();
    }
    if (!settle) {
        busy_ = false;
        return;
    }
    // This comes on top of the write wait: with the default 500 ms, a stuck port holds the caller
    // for about 3500 ms.
    if (settle_ms_ > 0) {
        QEventLoop loop;
        QTimer::singleShot(settle_ms_, &loop, &QEventLoop::quit);
        loop.exec();
    } else {
        QCoreApplication::processEvents();
    }
    busy_ = false;
}

void Modem_Port::Close()
{
    if (!port_->isOpen())
        return;
    port_->flush();
    // DTR can be changed only while the port is open, so it drops before close().
    port_->setDataTerminalReady(false);
    port_->close();
}

bool Dial_Up_Active()
{
    const QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : all)
        if (i.type() == QNetworkInterface::Ppp && i.flags().testFlag(QNetworkInterface::IsUp))
            return true;
    return false;
}
