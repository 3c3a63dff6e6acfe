#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

// A scanner reached through SANE. One object drives one device: open it, set
// the frame to scan, start, and the page arrives through imageReady (or
// failed, or cancelled) on the thread that owns the object. The page is read
// on a worker thread so that the forms keep answering while the scanner
// works; every signal is delivered on the owner's thread.
//
// While a page is read the device belongs to the worker: the owner's thread
// makes no SANE call on it (cancel() only asks), because backends are not
// safe against two threads on one device.
//
// SANE reads its configuration (SANE_CONFIG_DIR) when it starts, which here
// is when the first Scanner opens or devices() is asked while none is open;
// it stops again when the last one closes.

struct ScannerDevice {
    QString name; // what open() takes, e.g. "test:0"
    QString vendor;
    QString model;
    QString type;
};

class Scanner : public QObject {
    Q_OBJECT

public:
    explicit Scanner(QObject *parent = nullptr);
    ~Scanner() override;

    // The scanners SANE finds now (local and networked). Empty when there is
    // none; error then tells why SANE could not start, if that was the cause.
    static QList<ScannerDevice> devices(QString *error = nullptr);

    // Opens the named device, or the first one found when name is empty.
    bool open(const QString &name = {});
    bool isOpen() const { return handle_ != nullptr; }
    QString deviceName() const { return device_name_; }

    // The area to scan, in inches from the top-left corner of the glass. The
    // device's own limits clip it; false when the device has no frame options
    // it could set (it then scans its default area).
    bool setFrameInches(const QRectF &frame);
    // The area the device will scan now, in inches (empty when it cannot tell).
    QRectF frameInches() const;
    // Dots per inch the device scans at now (0 when it cannot tell).
    double resolution() const;

    // Starts reading one page. False (with errorString) when nothing could
    // start; otherwise exactly one of imageReady, failed or cancelled follows.
    bool start();
    bool isScanning() const { return worker_ != nullptr; }
    // Asks a running scan to stop: the worker stops after the read in hand,
    // cancelled follows and no picture is delivered.
    void cancel();
    // Ends any scan (waiting for the read in hand) and releases the device;
    // no signal of that scan follows.
    void close();

    QString errorString() const { return error_; }

    // Percent of the page read so far. The last delivered is 100.
    Q_SIGNAL void progress(int percent);
    Q_SIGNAL void imageReady(const QImage &image);
    Q_SIGNAL void failed(const QString &message);
    Q_SIGNAL void cancelled();

private:
    struct Page;
    void run_page(quint64 serial, double dpi);        // on the worker thread
    void finish(std::shared_ptr<Page> page, int why); // on the owner's thread

    void *handle_ = nullptr; // SANE_Handle
    QString device_name_;
    QString error_;
    std::unique_ptr<std::thread> worker_;
    std::atomic_bool cancel_requested_{false};
    bool holds_sane_ = false;
    quint64 serial_ = 0; // tells the page of this scan from one of an abandoned scan
    double dpi_ = 0;     // the resolution and frame of the scan under way
    QRectF frame_;
};
