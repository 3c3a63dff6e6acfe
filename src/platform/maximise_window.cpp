#include "platform/launcher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTimer>

#include <xcb/xcb.h>

#include <array>
#include <memory>

// A started program's window is found by the process id it states
// (_NET_WM_PID) and asked of the window manager as a pager asks: a window
// not yet mapped gets the state in its _NET_WM_STATE, which the manager reads
// when it maps it; a mapped one is asked by a _NET_WM_STATE message to the
// root window. The watch looks a few times a second, as a new window is
// announced to its own client only.

namespace {

constexpr int k_look_every_ms = 200;

enum Atom_Index {
    k_wm_pid,
    k_client_list,
    k_state,
    k_state_vert,
    k_state_horz,
    k_type,
    k_type_normal,
    k_atom_count
};
constexpr std::array<const char *, k_atom_count> k_atom_names = {"_NET_WM_PID",
                                                                 "_NET_CLIENT_LIST",
                                                                 "_NET_WM_STATE",
                                                                 "_NET_WM_STATE_MAXIMIZED_VERT",
                                                                 "_NET_WM_STATE_MAXIMIZED_HORZ",
                                                                 "_NET_WM_WINDOW_TYPE",
                                                                 "_NET_WM_WINDOW_TYPE_NORMAL"};

// The parent of a process, from /proc; 0 when unknown.
qint64 parent_of(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // "pid (name) state ppid ...": the name may hold blanks and brackets.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() : 0;
}

bool started_by(qint64 pid, qint64 ancestor)
{
    for (int depth = 0; depth < 16 && pid > 1; ++depth) {
        if (pid == ancestor)
            return true;
        pid = parent_of(pid);
    }
    return false;
}

class Maximise_Watch : public QObject {
public:
    Maximise_Watch(xcb_connection_t *connection, xcb_window_t root, qint64 pid, int limit_ms)
        : QObject(QCoreApplication::instance()), c_(connection), root_(root), pid_(pid),
          limit_ms_(limit_ms)
    {
        std::array<xcb_intern_atom_cookie_t, k_atom_count> cookies;
        for (int i = 0; i < k_atom_count; ++i)
            cookies[size_t(i)] = xcb_intern_atom(c_, 0, uint16_t(qstrlen(k_atom_names[size_t(i)])),
                                                 k_atom_names[size_t(i)]);
        for (int i = 0; i < k_atom_count; ++i) {
            std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
                xcb_intern_atom_reply(c_, cookies[size_t(i)], nullptr), &free);
            atoms_[size_t(i)] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        age_.start();
        connect(&timer_, &QTimer::timeout, this, &Maximise_Watch::look);
        timer_.start(k_look_every_ms);
        look();
    }
    ~Maximise_Watch() override
    {
        // A server that finds the connection closed may drop requests it has
        // not yet read, the state asked of the manager among them; a round
        // trip first makes sure it has carried them out.
        if (!xcb_connection_has_error(c_))
            free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        xcb_disconnect(c_);
    }

private:
    template <class T> using Reply = std::unique_ptr<T, decltype(&free)>;

    // The values of a 32-bit property of w.
    QList<uint32_t> property(xcb_window_t w, xcb_atom_t name, xcb_atom_t type)
    {
        Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, name, type, 0, 1024), nullptr),
            &free);
        QList<uint32_t> out;
        if (!reply || reply->format != 32)
            return out;
        const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
        const int n = xcb_get_property_value_length(reply.get()) / 4;
        for (int i = 0; i < n; ++i)
            out << values[i];
        return out;
    }

    QList<xcb_window_t> candidates()
    {
        // The manager's list holds the mapped windows it frames; the root's
        // children hold the rest (and everything where no manager runs).
        QList<xcb_window_t> out = property(root_, atoms_[k_client_list], XCB_ATOM_WINDOW);
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr), &free);
        if (tree) {
            const xcb_window_t *children = xcb_query_tree_children(tree.get());
            for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
                if (!out.contains(children[i]))
                    out << children[i];
        }
        return out;
    }

    // An ordinary top-level window of the program: not a splash, menu,
    // dialog or tool window.
    bool ordinary(xcb_window_t w)
    {
        const QList<uint32_t> types = property(w, atoms_[k_type], XCB_ATOM_ATOM);
        if (!types.isEmpty() && !types.contains(atoms_[k_type_normal]))
            return false;
        return property(w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW).isEmpty();
    }

    void ask(xcb_window_t w)
    {
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = w;
        event.type = atoms_[k_state];
        event.data.data32[0] = 1; // add
        event.data.data32[1] = atoms_[k_state_vert];
        event.data.data32[2] = atoms_[k_state_horz];
        event.data.data32[3] = 2; // asked for the user, as a pager asks
        xcb_send_event(c_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
    }

    void look()
    {
        if (xcb_connection_has_error(c_) || age_.elapsed() > limit_ms_) {
            deleteLater();
            timer_.stop();
            return;
        }
        for (xcb_window_t w : candidates()) {
            const QList<uint32_t> pid = property(w, atoms_[k_wm_pid], XCB_ATOM_CARDINAL);
            if (pid.isEmpty() || !started_by(qint64(pid.first()), pid_))
                continue;
            Reply<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr),
                &free);
            if (!attributes || attributes->override_redirect || !ordinary(w))
                continue;
            if (attributes->map_state == XCB_MAP_STATE_UNMAPPED) {
                // Read by the manager when the window is mapped; the window
                // may also never be mapped (a program's hidden helper
                // window), so the watch goes on.
                if (!prepared_.contains(w)) {
                    const std::array<xcb_atom_t, 2> state = {atoms_[k_state_vert],
                                                             atoms_[k_state_horz]};
                    xcb_change_property(c_, XCB_PROP_MODE_APPEND, w, atoms_[k_state], XCB_ATOM_ATOM,
                                        32, 2, state.data());
                    prepared_.insert(w);
                }
                continue;
            }
            ask(w);
            xcb_flush(c_);
            timer_.stop();
            deleteLater();
            return;
        }
        xcb_flush(c_);
    }

    xcb_connection_t *c_;
    xcb_window_t root_;
    qint64 pid_;
    int limit_ms_;
    std::array<xcb_atom_t, k_atom_count> atoms_{};
    QSet<xcb_window_t> prepared_;
    QElapsedTimer age_;
    QTimer timer_;
};

} // namespace

void Ask_Maximised(qint64 pid, int limit_ms)
{
    const QByteArray display = qgetenv("DISPLAY");
    if (pid <= 0 || display.isEmpty() || !QCoreApplication::instance())
        return;
    int screen_number = 0;
    xcb_connection_t *c = xcb_connect(display.constData(), &screen_number);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen_number && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0) {
        xcb_disconnect(c);
        return;
    }
    new Maximise_Watch(c, screens.data->root, pid, limit_ms);
}
