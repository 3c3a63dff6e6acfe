#pragma once

#include <QString>

class QWidget;

// Makes a picture of the current record the desktop's wallpaper.
namespace Convert {

// index: the slot of G_Records(G_Cur_Rec) holding the picture's bare file
// name, in the folder of the kind in G_Kind. Asks for the layout, converts
// the picture into the wallpaper file of the data folder and hands that file
// to the desktop; every outcome ends with one message to owner.
void ToWallPaper(QWidget *owner, int index);

// The wallpaper file: the desktops read BMP, and a file of its own keeps the
// collection's picture untouched and the picture folder free of copies.
QString Wallpaper_File();

} // namespace Convert
