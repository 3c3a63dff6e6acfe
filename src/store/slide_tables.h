#pragma once

#include "store/item_rec.h"

#include <QList>
#include <QSize>
#include <QString>
#include <array>
#include <optional>
#include <span>

// The slide show's rules as plain functions: which pictures of a record are
// shown, its caption and voice-note name, the fades, the slide's size and the
// answers its questions and settings take.

// The picture fields shown for a kind code, in order (none for "MAIN").
std::span<const int> Slide_Fields(const QString &kind);

// The status line's caption and the voice-note name (with ".wav") of a record.
QString Slide_Caption(const QString &kind, const Item_Rec &rec);
QString Slide_Note_Name(const QString &kind, const Item_Rec &rec);

// The alpha values of a fade out (255 down) and in (0 up) in steps of step,
// each rounded halves to even. A step of 0 or below would never end (0) or
// leave the slide invisible (below 0): the picture then comes up at once.
QList<int> Fade_Out_Steps(double step);
QList<int> Fade_In_Steps(double step);
// The 86 steps of 3 that fade the slide window round the group chooser.
QList<int> Group_Fade_Steps(bool in);

// The slide window's size in twips for a picture of pic_w by pic_h (any unit)
// at slide width slide_size, screen factors sx and sy; the stock picture has a
// size of its own.
QSize Slide_Window_Size(double pic_w, double pic_h, int slide_size, double sx, double sy,
                        bool stock);

// A background picture of w by h twips: stretched over the form when large,
// else tiled in cols by rows tiles that cover the designed form.
struct Back_Tiling {
    bool stretch;
    int cols;
    int rows;
};
Back_Tiling Slide_Back_Tiling(double w, double h, double sx, double sy);

// The slide sizes of the "Size" items, "Full" to "Tiny".
inline constexpr std::array<int, 5> k_slide_sizes = {19000, 14000, 10000, 7000, 4500};

// Reading "sz": the slide width, the item to check alone (-1: keep the marks)
// and whether the repaired width is written back.
struct Slide_Size_Read {
    int size;
    int item;
    bool write_back;
};
// stored: the setting's text (nullopt when missing); current: the width held
// so far, kept when the text is not a whole number.
Slide_Size_Read Read_Slide_Size(const std::optional<QString> &stored, int current);

// The background colour (&H00BBGGRR) of the "backCol" text; light grey when
// missing or not hexadecimal.
quint32 Slide_Back_Colour(const std::optional<QString> &stored);
// The colour as "backCol" stores it: upper-case hexadecimal, no leading zeros.
QString Slide_Back_Text(quint32 colour);

// The record index chosen by the record-number answer: nullopt when the
// answer is empty or not a number (nothing happens), current when the number
// lies outside 1 to last + 1.
std::optional<int> Record_Number_Answer(const QString &answer, int last, int current);

// "Fade Speed": the number the answer begins with, "." the decimal point; 0
// when it begins with none.
double Fade_Speed_Answer(const QString &answer);

// The slide's outline colour (&H00BBGGRR) for a colour scheme.
quint32 Slide_Outline_Colour(int schema);

// The "Sound" menu's items and the enable state each leaves.
enum class Sound_Item { Play_CD, Stop_CD, Play_Voice, Stop_Voice, Record_Voice, Stop_Recording };
inline constexpr int k_sound_items = 6;
// Enabled after the item has run, in the order of Sound_Item.
std::array<bool, k_sound_items> Sound_Enables(Sound_Item item);
// The state at load: the three stop items off.
std::array<bool, k_sound_items> Sound_Enables_At_Load();
