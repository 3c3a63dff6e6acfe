#pragma once

#include <QStringList>

// The points at which a program end leaves its files as they are on disk:
// every sync of a file or folder, every rename or link that puts a file in
// place and every removal of one, as the program (and anything else in this
// process) makes them. A test executable that uses these takes these calls
// over for the whole process, passing each on unchanged.

// From now on, counts the points passed.
void Count_Cut_Points();
// How many points were passed since Count_Cut_Points.
int Cut_Points_Passed();
// The process ends by SIGKILL, as a crash, a power cut or a logout ends it,
// at the n-th point from now on (1: the next one), before it is made.
void Cut_At_Point(int n);
// How many of the points passed since Count_Cut_Points were syncs of a
// folder (what puts a rename or a removal on the disk).
int Folder_Syncs_Passed();
// From now on, also keeps every point passed, in order, as its kind and its
// paths separated by tabs: "sync file", "sync folder" (with the path the
// system gives the open file or folder at the time), "rename" and "link"
// (from, to), "remove".
void Record_Cut_Points();
// The points kept since Record_Cut_Points.
QStringList Cut_Points_Recorded();
