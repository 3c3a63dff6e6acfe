/*
 * Ends the whole process from a second thread when the test's own thread stays too long in a
 * stretch of code. That stretch is the lifetime of the Loop_Watch: its constructor starts the
 * watcher, its destructor sets done, wakes the watcher and joins it.
 */
#include "hang_watch.h"

#include <QFileInfo>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unistd.h>

struct Loop_Watch::State {
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    std::thread watcher;
};

Loop_Watch::Loop_Watch(const QString &what, int limit_ms) : state_(std::make_unique<State>())
{
    // The text is made here, on the test's thread, so the watcher only has to write finished
    // bytes.
    const char *function = QTest::currentTestFunction();
    const char *row = QTest::currentDataTag();
    const QString test = QFileInfo(QString::fromLocal8Bit(QTest::currentAppName())).fileName();
    const QByteArray text = QStringLiteral("FAIL!  : %1::%2(%3) %4 did not return within %5 s\n")
                                .arg(test, QString::fromUtf8(function ? function : ""),
                                     QString::fromUtf8(row ? row : ""), what)
                                .arg(limit_ms / 1000)
                                .toUtf8();
    State *s = state_.get();
    s->watcher = std::thread([s, text, limit_ms] {
        std::unique_lock<std::mutex> hold(s->lock);
        // The condition covers false wake-ups and a done set before the wait began.
        if (s->ended.wait_for(hold, std::chrono::milliseconds(limit_ms), [s] { return s->done; }))
            return;
        // The work still runs on the test's thread and cannot be stopped:
        // the message is all that can be given before the process ends.
        std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
        // _exit() writes out no stdio buffers, so earlier test output would be lost without this.
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(1);
    });
}

Loop_Watch::~Loop_Watch()
{
    {
        const std::lock_guard<std::mutex> hold(state_->lock);
        state_->done = true;
    }
    state_->ended.notify_one();
    state_->watcher.join();
}
