#pragma once

#include <QString>
#include <functional>

// Plays sound files through Qt Multimedia on the default sound output without
// ever holding the event loop: play() returns at once and the caller hears of
// the end through its callback, so the user's clicks and keys keep working
// while a sound plays. Where there is no sound output (no sound server, no
// device) a sound is skipped at once.
namespace sound_player {

enum class Outcome {
    Played,     // played to its end, or stopped while it played
    Unreadable, // missing, or not a sound the backend can play
    NoOutput,   // nothing to play it on
};
using Done = std::function<void(Outcome)>;

// Starts the file and returns. A sound still playing is stopped first (its
// callback runs with Played). `done` runs once: at once, before play()
// returns, when the file is missing or there is no sound output; otherwise
// from the event loop when the sound ends or fails. A sound whose end is
// never reported is ended once its length plus a margin has passed.
void play(const QString &path, Done done = {});

// Stops the sound that is playing; a no-op when none is.
void stop();
bool isPlaying();

// Whether a sound output exists to play on.
bool hasOutput();

// The bound is the sound's length plus this margin, or the margin alone
// while its length is not known yet.
void setMarginMs(int ms);
int marginMs();

// Keeps the multimedia backends' chatter (a missing sound server, a sink that
// cannot connect) off the terminal; their critical messages still show, and
// QT_LOGGING_RULES can bring the rest back. Prepare_App calls it at start-up.
void quietBackendNoise();

} // namespace sound_player
