#pragma once

#include <QString>

// True when a file or a folder exists at path, hidden ones included.
bool File_Exists(const QString &path);

// The data files are named with varying case ("Stamps.zel", "Stamps.ZEL",
// "musik.zel", "Musik.zel"). These give the existing entry whatever its case,
// or the name as given when none exists yet.
QString Path_In(const QString &folder, const QString &name);
QString Resolve_Path(const QString &path);

// The folder with exactly one trailing separator, the way the G_..._Dir
// folders are kept so that a file name can be appended.
QString With_Slash(const QString &folder);

// True for a bare file name: not blank, no folder separator ("/" or "\"),
// no drive (":"), not "." or "..". Names from records and from outside are
// checked with it before they are joined to a folder.
bool Is_Bare_File_Name(const QString &name);
