#pragma once

#include <QString>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

// Watches work that a fault would leave hanging (a transfer Cancel should
// end, a goodbye the stall limit should end): when it has not ended within
// limit_ms, well below the test runner's own limit, the running test fails
// with a message naming the row and what hung, and release ends the hung
// work (it closes the servers it waits on) so that the test can report
// instead of being killed without a word. The test returns once Fired().
class Hang_Watch {
public:
    Hang_Watch(const QString &what, int limit_ms, std::function<void()> release)
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this, what, limit_ms, release] {
            fired_ = true;
            const char *row = QTest::currentDataTag();
            const QByteArray text = QStringLiteral("row \"%1\": %2 did not end within %3 s")
                                        .arg(QString::fromUtf8(row ? row : ""), what)
                                        .arg(limit_ms / 1000)
                                        .toUtf8();
            QTest::qFail(text.constData(), __FILE__, __LINE__);
            if (release)
                release();
        });
        timer_.start(limit_ms);
    }
    bool Fired() const { return fired_; }

private:
    QTimer timer_;
    bool fired_ = false;
};

// Watches work that runs on the test's own thread and that no timer can
// interrupt (a search that loops without end): when it has not ended within
// limit_ms, the test is ended at once with a message naming the function, the
// row and what did not return, instead of being killed by the test runner's
// limit without a word. The work ends when the watch goes.
class Loop_Watch {
public:
    Loop_Watch(const QString &what, int limit_ms);
    ~Loop_Watch();
    Loop_Watch(const Loop_Watch &) = delete;
    Loop_Watch &operator=(const Loop_Watch &) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};
