#pragma once

#include <QString>

// The collection kinds: code, record file in the data folder, the slot a new
// collection's first record shows "Blank Record" in, and whether that record
// starts with the pale memo colour (photos and videos).
struct Collection_Kind {
    const char *code;
    const char *file;
    int blank_slot;
    bool pale_memo;
};

inline constexpr Collection_Kind k_collection_kinds[] = {
    {"A", "Antik.zel", 10, false},   {"E", "Cer.zel", 10, false},   {"K", "K.zel", 10, false},
    {"M", "Map.zel", 10, false},     {"B", "Books.zel", 7, false},  {"C", "Coins.zel", 10, false},
    {"N", "Notes.zel", 10, false},   {"P", "Photos.zel", 7, true},  {"R", "Art.zel", 7, false},
    {"MY", "My_Coll.zel", 7, false}, {"S", "Stamps.zel", 4, false}, {"V", "Videos.zel", 7, true},
};

// The memo colour of a new photo or video record, &HF8FFFF (red 255, green
// 255, blue 248).
inline constexpr qint32 k_pale_memo_color = 0xF8FFFF;

// The kind of a code ("S", "MY", ...), matched exactly; nullptr for none.
const Collection_Kind *Find_Kind(const QString &code);
