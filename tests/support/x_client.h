#pragma once

#include <QByteArrayList>
#include <QImage>
#include <QList>
#include <QRect>

#include <xcb/xcb.h>

#include <memory>

class Private_X_Display;

// A client of the test's own X display beside the program's, which reads
// what the X server holds (the windows on show and their stacking, the
// keyboard focus, what a window asks of a window manager and what one wrote
// back) and sends keys as the keyboard would. Each reading is taken once the
// server has done everything the program asked of it.
class X_Client {
public:
    explicit X_Client(const Private_X_Display &display);
    bool ok() const { return root_ != 0; }

    // The windows on show, bottom to top.
    QList<xcb_window_t> shown_windows() const;
    // The window that w asks a window manager to keep it above.
    xcb_window_t owner_of(xcb_window_t w) const;
    // Where w lies on the screen, as the X server has it.
    QRect geometry_of(xcb_window_t w) const;
    // The kinds of window w tells a window manager it is
    // (_NET_WM_WINDOW_TYPE), most wanted first.
    QByteArrayList window_types(xcb_window_t w) const;
    // True once a window manager manages w (it writes the window's WM_STATE).
    bool managed(xcb_window_t w) const;
    // The window the X server gives the keys to.
    xcb_window_t focus() const;
    // True while w is on show (mapped, and its parents too).
    bool viewable(xcb_window_t w) const;
    // What w shows inside rect (in w's own coordinates), as the screen has
    // it: a null image when w is not on show.
    QImage image_of(xcb_window_t w, const QRect &rect) const;

    // A key going down or up on the window with the keyboard focus, with the
    // modifiers held (state) as the X server would report them.
    void key(xcb_keycode_t code, uint16_t state, bool press) const;
    void tap(xcb_keycode_t code, uint16_t state = 0) const;

private:
    xcb_atom_t atom(const QByteArray &name) const;

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> c_;
    xcb_window_t root_ = 0;
};
