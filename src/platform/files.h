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

// True for a name the user types for a file the program is to make in one of
// its folders (a scanned picture, an assembled map): a bare file name that is
// not made of dots only and holds none of the characters other systems refuse
// in names. k_typed_file_name_rule tells the user the rule.
bool Is_Typed_File_Name(const QString &name);
inline constexpr char k_typed_file_name_rule[] =
    "A File Name may not be blank nor hold any of \\ / : * ? \" < > |";
