#pragma once

#include <QString>

class Collection_Form;

// The record operations of the collection forms. Each receives the form on
// show and reaches its Get_Record, Save_Record and record buttons.

// Gives the form's collection its first record (Start_New_Collection) and
// shows it. When the file cannot be written the user is told and the record
// stays in memory, so the form still has a record to show.
void New_File(Collection_Form &frm);

// The "&Save All" button: offers to undelete the record on show when it is
// marked deleted, stores the screen, writes the live records to
// G_Data_Dir + file_name, reads them back and shows record 0. A store refused
// by the form's field checks stops it before anything is written. Only a save
// that succeeded is reported as "All Records Saved"; a failed one keeps the
// old file and the records in memory and shows an error. A reading back that
// could not be made whole (memory run out) is told as at opening
// (Keep_Damaged_File).
void Save_All(Collection_Form &frm, const QString &file_name);

// The "&Delete" / "Un &Delete" button: a live record is marked deleted on an
// explicit Yes only; a deleted one is marked live again on Yes. Then the
// screen is stored and shown again and New and Delete are enabled.
// A store refused by the form's field checks stops the delete and leaves the
// mark as it was.
void Delete_Record(Collection_Form &frm);

// Tells the user that the collection file could not be written, why (the
// file and the system's reason, as the save gave them) and that the records
// are kept.
void Tell_Not_Saved(Collection_Form &frm, const QString &why);
