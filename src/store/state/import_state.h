#pragma once

// The running picture import: the listing of the folder it brings pictures
// from and the records it made. Reset_Globals() (store/state/reset_globals.h)
// puts each back to its start value.

#include "store/picture_import.h"

// X(type, name, start value)
#define TAVRO_GLOBALS_IMPORT(X)                                                                    \
    X(Import_Listing, G_Import_Listing, {})                                                        \
    X(int, Pic_Rec_Count, 0)

#define TAVRO_DECLARE_GLOBAL(type, name, start) inline type name = start;
TAVRO_GLOBALS_IMPORT(TAVRO_DECLARE_GLOBAL)
#undef TAVRO_DECLARE_GLOBAL
