#pragma once

// What a whole write does with a file at its path that this program has not
// read (or written) there since it started: one of the program's record
// files is Kept (copied into the backup folder first, and the user told), as
// a file another program changed is; any other file, which the user chose
// to write over or which the program alone writes, is Written_Over.
enum class Unread_File { Written_Over, Kept };
