#pragma once

#include <QString>
#include <QStringList>

// The configuration read at start-up from the settings store ("Tavro5") into
// the shared variables: folders, programs and devices (Load_Settings), then
// the look the user chose (Get_StartData). A look setting that is missing or
// out of range takes its default and is written back at once, so after the
// first start every such key exists. Missing folders are made.
//
// Folders are kept with a trailing "/". Their defaults lie in the user's data
// folder, which stands in for the program folder (G_App_Dir, without the
// trailing "/"): "data/" (data and contacts, with "Sound/" for voice notes),
// "pics/" (with one sub-folder per kind code when it is made), "people/" and
// "back/".

// What the making of the missing folders has to tell: the folders made
// though the settings named them, and those that could not be made, each as
// set-up's caption and the path (the latter with the reason).
struct Folders_Made {
    QStringList made;
    QStringList failed;
    bool data_away = false; // the data folder is among the failed
    bool adr_away = false;  // the address book folder is among the failed
    // Without either the records cannot be kept: the start does not go on
    // on them.
    bool records_away() const { return data_away || adr_away; }
    bool operator==(const Folders_Made &) const = default;
};

// The main menu's start-up reading: G_App_Dir, Load_Settings, then the look
// keys ("patt" to "Font"/"DataItalic"), G_Kind "MAIN", font smoothing. Gives
// what Load_Settings made and could not make.
Folders_Made Get_StartData();

// Folders ("dbase", "adr", "picdir", "peoplepics", "back"; a value shorter
// than 3 characters becomes the default and is saved), programs and devices
// ("GPics1", "DVD", "drawing", "cd", "com", "schema", "ReportBack"); makes the
// missing folders, with their missing parents. The set-up form calls it again
// when it opens. Gives the folders it made that the settings named (not the
// defaults it gave them now): a folder on a disk that is away (its mount
// point left empty, or gone) is made afresh, and the user must hear that the
// program now runs on an empty one (Folders_Made_Text); and the folders it
// could not make, with why.
Folders_Made Load_Settings();

// The words for what Load_Settings made though the settings named it, and
// what it could not make, each with why. With ask (the data or address book
// folder could not be made at a start), the words end on a question, Yes or
// No: choose other folders for those that could not be made (which, in which
// order) and start on them, or end the program with nothing changed.
QString Folders_Made_Text(const Folders_Made &made, bool ask = false);

// The data and address book folders the collector chose at a start in place
// of ones that could not be made (the data folder already claimed): they
// become the folders of this run and are stored under "dbase" and "adr" (only
// those that changed), then made as Load_Settings makes them (with "Sound/");
// where that succeeds, the stale temporary files in them go and the help
// file is installed, as at any start. Gives what could not be made of the
// records' folders (the others were told already); *saved is false when the
// settings could not be written (the folders are used all the same).
Folders_Made Use_Record_Folders(const QString &data, const QString &adr, bool *saved);

// The data folder the settings name ("dbase", or its default when shorter
// than 3 characters), with its trailing "/", read without writing anything:
// start-up claims the one-copy lock there before it touches any file.
QString Configured_Data_Folder();

// Removes the temporary files of saves that never ended (the program was
// killed during a save) from every folder the program writes into: the data
// folder and its sub-folders, the contacts and people folders, the picture
// folders, the backup folder with the copies below it and the settings
// folder. The documents folder is the user's own and is left alone.
void Remove_Stale_Files();

// Smooth (antialiased) text for the program's own fonts.
void Set_FontSmoothing();

// The stand-in for the program folder: the user's data folder of the
// application, without a trailing "/".
QString Program_Folder();

// The kind codes in the order their picture folders are made.
inline constexpr const char *k_kind_folders[] = {"A", "E", "M", "R", "MY", "B",
                                                 "C", "N", "S", "V", "P",  "K"};
