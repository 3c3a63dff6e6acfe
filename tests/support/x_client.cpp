/*
 * Opens a second connection to the test's X server and uses it to look at windows and send key
 * events independently of Qt. Readings first make a round trip on the program's own connection,
 * then query the server over this one, so they see the effects of requests the program has already
 * issued. A failed query gives an empty, null or false result. Key events go to whichever window
 * the focus reading names.
 */
#include "x_client.h"

#include "private_x_display.h"

#include <QGuiApplication>

#include <cstdlib>

namespace {

// Frees a reply with free(), since xcb hands the caller a malloc'd block; a null reply is simply
// not freed.
template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&free)>;

// Everything the program asked of the server is done.
void settle()
{
    // The server handles one connection's requests in order, so a reply to this last, harmless
    // request means the earlier ones are done. Waiting on c_ instead would prove nothing about the
    // program's connection. Off the X11 platform the interface is null and there is no wait.
    if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t *program = x11->connection();
        free(xcb_get_input_focus_reply(program, xcb_get_input_focus(program), nullptr));
    }
}

} // namespace

X_Client::X_Client(const Private_X_Display &display)
    : c_(xcb_connect(display.name().constData(), nullptr), &xcb_disconnect)
{
    // xcb_connect returns a connection object even on failure, so the error state is what tells.
    // On failure root_ stays 0, which makes ok() false.
    if (!xcb_connection_has_error(c_.get()))
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_.get())).data->root;
}

QList<xcb_window_t> X_Client::shown_windows() const
{
    settle();
    QList<xcb_window_t> shown;
    const Owned<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c_.get(), xcb_query_tree(c_.get(), root_), nullptr), &free);
    if (!tree)
        return shown;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const Owned<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(
                c_.get(), xcb_get_window_attributes(c_.get(), children[i]), nullptr),
            &free);
        // A window may vanish between the tree query and this one; its null reply just leaves it
        // out.
        if (a && a->map_state == XCB_MAP_STATE_VIEWABLE)
            shown << children[i];
    }
    return shown;
}

xcb_window_t X_Client::owner_of(xcb_window_t w) const
{
    settle();
    const Owned<xcb_get_property_reply_t> p(
        xcb_get_property_reply(
            c_.get(),
            xcb_get_property(c_.get(), 0, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
            nullptr),
        &free);
    // The request asks for one 32-bit unit, so a window id that is present comes back as exactly 4
    // bytes; a missing property gives 0.
    return p && xcb_get_property_value_length(p.get()) == 4
               ? *static_cast<const xcb_window_t *>(xcb_get_property_value(p.get()))
               : xcb_window_t(XCB_NONE);
}

QRect X_Client::geometry_of(xcb_window_t w) const
{
    settle();
    const Owned<xcb_get_geometry_reply_t> g(
        xcb_get_geometry_reply(c_.get(), xcb_get_geometry(c_.get(), w), nullptr), &free);
    return g ? QRect(g->x, g->y, g->width, g->height) : QRect();
}

QByteArrayList X_Client::window_types(xcb_window_t w) const
{
    settle();
    const xcb_atom_t type = atom("_NET_WM_WINDOW_TYPE");
    if (type == XCB_NONE)
        return {};
    const Owned<xcb_get_property_reply_t> p(
        xcb_get_property_reply(
            c_.get(), xcb_get_property(c_.get(), 0, w, type, XCB_ATOM_ATOM, 0, 16), nullptr),
        &free);
    QByteArrayList types;
    if (!p)
        return types;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(p.get()));
    // The length is in bytes and an atom takes 4, so 8 bytes give two names. The request caps the
    // list at 16 atoms.
    for (int i = 0; i < xcb_get_property_value_length(p.get()) / 4; ++i) {
        const Owned<xcb_get_atom_name_reply_t> n(
            xcb_get_atom_name_reply(c_.get(), xcb_get_atom_name(c_.get(), atoms[i]), nullptr),
            &free);
        if (n)
            types << QByteArray(xcb_get_atom_name_name(n.get()),
                                xcb_get_atom_name_name_length(n.get()));
    }
    return types;
}

bool X_Client::managed(xcb_window_t w) const
{
    settle();
    const xcb_atom_t state = atom("WM_STATE");
    if (state == XCB_NONE)
        return false;
    // WM_STATE serves as both the property's name and its type. A property that is absent or of
    // another type yields no bytes, so 4 or more mean the state field was written.
    const Owned<xcb_get_property_reply_t> p(
        xcb_get_property_reply(c_.get(), xcb_get_property(c_.get(), 0, w, state, state, 0, 2),
                               nullptr),
        &free);
    return p && xcb_get_property_value_length(p.get()) >= 4;
}

xcb_window_t X_Client::focus() const
{
    settle();
    const Owned<xcb_get_input_focus_reply_t> f(
        xcb_get_input_focus_reply(c_.get(), xcb_get_input_focus(c_.get()), nullptr), &free);
    return f ? f->focus : xcb_window_t(XCB_NONE);
}

bool X_Client::viewable(xcb_window_t w) const
{
    settle();
    const Owned<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(c_.get(), xcb_get_window_attributes(c_.get(), w), nullptr),
        &free);
    return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
}

QImage X_Client::image_of(xcb_window_t w, const QRect &rect) const
{
    // viewable() also does the settling for this method. The server answers an image request on an
    // unmapped window with an error.
    if (!viewable(w) || rect.isEmpty())
        return {};
    const Owned<xcb_get_image_reply_t> image(
        xcb_get_image_reply(c_.get(),
                            xcb_get_image(c_.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, w, int16_t(rect.x()),
                                          int16_t(rect.y()), uint16_t(rect.width()),
                                          uint16_t(rect.height()), ~0u),
                            nullptr),
        &free);
    // The test's server has 24-bit colour, four bytes a pixel.
    if (!image || image->depth != 24 ||
        xcb_get_image_data_length(image.get()) < rect.width() * rect.height() * 4)
        return {};
    // This QImage only borrows the reply's buffer, which is freed on return, so the caller gets a
    // deep copy. Rows are packed at width times 4 bytes: a 10 by 5 rect needs 200.
    const QImage view(xcb_get_image_data(image.get()), rect.width(), rect.height(),
                      rect.width() * 4, QImage::Format_RGB32);
    return view.copy();
}

void X_Client::key(xcb_keycode_t code, uint16_t state, bool press) const
{
    const xcb_window_t to = focus();
    xcb_key_press_event_t e{};
    e.response_type = press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    e.detail = code;
    e.time = XCB_CURRENT_TIME;
    e.root = root_;
    e.event = to;
    e.same_screen = 1;
    e.state = state;
    // With propagation off, the event reaches only clients that selected this mask on the window
    // itself.
    xcb_send_event(c_.get(), 0, to, press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                   reinterpret_cast<const char *>(&e));
    // No reply is awaited here, so without the flush the event could sit in the output buffer.
    xcb_flush(c_.get());
}

// Each half looks up the focus afresh, so the release goes to whichever window holds it by then.
void X_Client::tap(xcb_keycode_t code, uint16_t state) const
{
    key(code, state, true);
    key(code, state, false);
}

// An atom the server already knows (none is made for a reading): XCB_NONE
// when no client has named it, so no window can have it.
xcb_atom_t X_Client::atom(const QByteArray &name) const
{
    const Owned<xcb_intern_atom_reply_t> a(
        xcb_intern_atom_reply(c_.get(),
                              xcb_intern_atom(c_.get(), 1, uint16_t(name.size()), name.constData()),
                              nullptr),
        &free);
    return a ? a->atom : xcb_atom_t(XCB_NONE);
}
