#pragma once

class QWidget;

// Frames the form's My_Zoom1 (and My_Zoom2 on the forms named "Coin" and
// "Note") in the picture-frame design of the settings ("init"/"GPics1"), which
// it puts in G_Pic_Frame. The dressing calls it for every form that holds a
// framed picture.
void Set_PicFrames(QWidget *frm);

// The slice size, in twips, of picture-frame design 1 to 24 (0 for another).
int Pic_Frame_Slice(int design);
