#pragma once

#include <QString>

// How each kind keeps the pictures of its records, for the record picture
// routines of the collection forms and the contacts book.

// How a kind keeps its pictures.
enum class Pic_Group {
    One_Picture,    // "M", "P", "S": Main_Pic in My_Zoom1
    Front_And_Back, // "C", "N": Main_Pic in My_Zoom1, Back_Pic in My_Zoom2
    Five_Pictures,  // "A", "B", "E", "K", "MY", "R", "V": slots 0 to 4 in My_Zoom1
    Contacts,       // "ADR": the contact's Picture in My_Zoom1
    Other,
};
Pic_Group Pic_Group_Of(const QString &kind);

// The Fields slot of picture slot 0 to 4 of the five-picture kinds, -1 for
// another slot.
int Pic_Slot_Field(int slot);

// The folder of a kind's pictures (G_Pic_Dir, the code, "/").
QString Pic_Kind_Folder(const QString &kind);
