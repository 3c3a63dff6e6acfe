#pragma once

// A private session bus with a stand-in of the desktop's screen-saver
// service, for tests of the code that switches the screen saver off and on.

#include <QObject>
#include <QProcess>
#include <QThread>
#include <atomic>

class Fake_Saver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    std::atomic<int> inhibits{0};
    std::atomic<int> uninhibits{0};
    std::atomic<uint> last_uninhibited{0};

public Q_SLOTS:
    // Cookies start above the count so a test can tell them from counts.
    uint Inhibit(const QString &, const QString &) { return 40 + uint(++inhibits); }
    void UnInhibit(uint cookie)
    {
        last_uninhibited = cookie;
        ++uninhibits;
    }
};

class Fake_Saver_Bus {
public:
    // No_Daemon: no bus could be had (dbus-daemon missing, not started or
    // without an address); Failed: the bus runs but will not take the
    // stand-in.
    enum class Start { Ok, No_Daemon, Failed };

    ~Fake_Saver_Bus() { stop(); }

    // Starts dbus-daemon, points the session bus at it and serves the
    // stand-in from a thread of its own, so the program's blocking calls on
    // the main thread get their replies.
    Start start();
    void stop();
    Fake_Saver *saver() const { return saver_; }
    // What went wrong when start() did not answer Ok.
    QString reason() const { return reason_; }

private:
    QProcess daemon_;
    QString reason_;
    QThread worker_;
    Fake_Saver *saver_ = nullptr;
};
