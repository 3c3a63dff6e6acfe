#pragma once

// The map assembly's shared state: the canvas form and its piece overlay
// both read and write these. Reset_Globals() (store/state/reset_globals.h)
// puts each back to zero.
//   G_Map_Zoom: zoom of the canvas view in percent (10 to 200 in tens).
//   G_Canvas_W, G_Canvas_H: the canvas size as last recorded, whole twips.
//   G_Piece_W, G_Piece_H: the natural size of the piece on the overlay, twips.
//   G_Map_Alpha: opacity of the overlay, 0 see-through to 255 opaque.

#include <QtGlobal>

// X(type, name, start value)
#define TAVRO_GLOBALS_MAP(X)                                                                       \
    X(float, G_Map_Zoom, 0)                                                                        \
    X(int, G_Canvas_W, 0)                                                                          \
    X(int, G_Canvas_H, 0)                                                                          \
    X(int, G_Piece_W, 0)                                                                           \
    X(int, G_Piece_H, 0)                                                                           \
    X(qint16, G_Map_Alpha, 0)

#define TAVRO_DECLARE_GLOBAL(type, name, start) inline type name = start;
TAVRO_GLOBALS_MAP(TAVRO_DECLARE_GLOBAL)
#undef TAVRO_DECLARE_GLOBAL
