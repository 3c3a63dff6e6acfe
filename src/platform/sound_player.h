#pragma once

#include <QString>

// Plays a sound file to its end before returning, through Qt Multimedia on
// the default sound output. The wait runs a local event loop that leaves the
// user's input queued, so nothing the user does runs in the middle of the
// sound (as with the system's synchronous sound calls) while the window still
// repaints. The wait is bounded: a sound whose end is never reported stops
// once its length plus a margin has passed.
namespace sound_player {

enum class Outcome { Played, Unreadable, TimedOut };

Outcome playToEnd(const QString &path);

// Stops a sound that is still playing; a no-op when none is.
void stop();

// The bound is the sound's length plus this margin, or the margin alone
// while its length is not known yet.
void setMarginMs(int ms);
int marginMs();

} // namespace sound_player
