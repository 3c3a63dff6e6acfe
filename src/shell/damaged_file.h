#pragma once

#include <QString>

class QWidget;
struct Load_Report;

// What follows a load that found its data file damaged or unreadable, before
// anything is written: the file as it was is copied into the backup folder
// (G_Back_Dir), unless it already has a copy as it is now, and one message
// tells which file it was, how many records (pages, or whether any of a
// document) could be read, which stretches of it could not, and where the
// copy is. A file that cannot be read
// at all (a folder, a pipe, no permission, or too large for the memory
// left), or that changed while it was
// read, or after it was read and before its copy was made, gets no copy; the
// message says it is left as it is. Does nothing for a file read whole or
// missing. True when the file may be written from now on.
bool Keep_Damaged_File(QWidget *owner, const QString &path, const Load_Report &report);
// The same without the message: the copy made where it can be, and the
// message's text returned (empty for a file read whole or missing), for a
// caller that tells it later; *kept as Keep_Damaged_File answers.
QString Keep_Damaged_File_Quietly(const QString &path, const Load_Report &report, bool *kept);

// Tells the user of what a save did of its own accord (a file another
// program changed, kept in the backup folder before it was written over),
// over the window in front: the file_notice hand-over of the program.
void Show_File_Notice(const QString &text);
