#pragma once

#include <QString>
#include <functional>

// The sound services: a picture's voice note, recording a new one from the
// microphone, the audio CD and the volume control. Voice notes are wave files
// in the "Sound" folder of the data folder.

// Plays the note's file when it exists; nothing otherwise. The caller's name
// is changed to the stored form (see Note_Name) before it returns. The note
// plays on after the call and never holds the user's input; `then` runs once
// it has played to its end (at once when there is no note, or nothing to
// play it on), so that a caller can go on after the note.
void Play_SoundNote(QString &name, std::function<void()> then = {});

// Starts recording from the microphone; returns at once.
void Start_Recording();

// Ends the recording and saves it as the named note, replacing an older note
// of that name. The caller's name is changed to the stored form.
void Save_Recording(QString &name);

// Ends a recording still running without saving it, so the microphone is
// released; nothing when none runs.
void Discard_Recording();
// Whether a recording runs.
bool Recording_Running();

// Starts the volume control program (G_Vol_Prog, or the desktop's own when
// that is empty); does not wait for it.
void Run_Player();

// Plays the audio CD from its start; returns at once while it plays.
void Play_CD();
// Stops the CD and releases the drive.
void Stop_CD();
// Plays one track (1 to tracks) and returns at once while it plays, so the
// user's input goes on. Once the track has ended, or at once when it cannot
// be played, the CD is stopped and released, any trouble told, and then
// `then` runs. Stop_CD or the next play of the CD ends the track without it.
void Play_CDTrack(int track, int tracks, std::function<void()> then = {});

// The stored form of a note name: blanks around it removed, each blank
// within it "_", and every path separator, reserved character and ".." also
// "_", so that a name taken from record text stays one file in the Sound
// folder.
QString Note_Name(const QString &name);

// The note's full path ("" when the name is empty), matched without regard
// to case against the notes already stored.
QString Note_Path(const QString &name);
