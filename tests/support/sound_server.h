#pragma once

#include <QString>

// A PulseAudio server of the test's own, with an output that plays in real
// time into a pipe nobody reads and a null microphone (it records silence),
// so the sound code runs against a real sound system on a machine without a
// sound card.
// Construct it before anything asks Qt for its audio devices.
class Sound_Server {
public:
    Sound_Server();
    ~Sound_Server();
    bool ok() const { return pid_ > 0; }
    // Why there is no server, for the skip message.
    QString reason() const { return reason_; }

private:
    qint64 pid_ = 0;
    QString reason_;
};
