#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class QProcess;

// A PulseAudio server of the test's own, with an output that plays in real
// time into a pipe nobody reads and a null microphone (it records silence),
// so the sound code runs against a real sound system on a machine without a
// sound card.
// Construct it before anything asks Qt for its audio devices.
//
// The server ends with the test however the test ends: it runs as the
// test's child, and the system kills it when the test is gone (crashed or
// killed). Its files are in a folder of its own in the test's temporary
// folder, which goes with the test's home (Test_Env).
class Sound_Server {
public:
    Sound_Server();
    ~Sound_Server();
    bool ok() const { return ok_; }
    // Why there is no server, for the skip message.
    QString reason() const { return reason_; }

private:
    bool start();
    bool wait_ready(int notify_fd);
    QString log() const;

    // Its socket, its state, its log and its output's pipe.
    QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/tavro-sound-XXXXXX")};
    std::unique_ptr<QProcess> server_;
    bool ok_ = false;
    QString reason_;
};
