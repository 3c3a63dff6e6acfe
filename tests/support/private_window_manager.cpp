/*
 * Runs openbox as a child process on a test's private X display and holds the test back until
 * openbox manages the screen. The constructor writes a configuration into a temporary home, forks,
 * learns through a pipe whether the exec worked, then watches the root window over an X connection
 * of its own. Each failure leaves a text in reason_, which is what ok() looks at. pid_ stays above
 * zero only while there is a child for the destructor to end and reap.
 */
#include "private_window_manager.h"

#include "private_x_display.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr char k_config[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <keyboard>
    <keybind key="A-Tab">
      <action name="NextWindow">
        <finalactions>
          <action name="Focus"/><action name="Raise"/><action name="Unshade"/>
        </finalactions>
      </action>
    </keybind>
  </keyboard>
</openbox_config>
)";

using Reply = std::unique_ptr<void, decltype(&free)>;

// Creates the atom when no client has named it yet, so it can be asked for before openbox runs.
// XCB_NONE when the request fails.
xcb_atom_t atom_of(xcb_connection_t *c, const QByteArray &name)
{
    const Reply r(xcb_intern_atom_reply(
                      c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData()), nullptr),
                  &free);
    return r ? static_cast<xcb_intern_atom_reply_t *>(r.get())->atom : xcb_atom_t(XCB_NONE);
}

// A property that is not set still gets a reply, with format 0, so the format has to be tested and
// not just the reply.
bool has_property(xcb_connection_t *c, xcb_window_t w, xcb_atom_t property)
{
    const Reply r(xcb_get_property_reply(
                      c, xcb_get_property(c, 0, w, property, XCB_ATOM_WINDOW, 0, 1), nullptr),
                  &free);
    return r && static_cast<xcb_get_property_reply_t *>(r.get())->format == 32;
}

// Waits, by the X server's events, until a window manager says that it
// manages the screen (_NET_SUPPORTING_WM_CHECK on the root window), at most
// limit_ms with no event.
bool wait_for_manager(const QByteArray &display, int limit_ms)
{
    // xcb_connect returns an object even when it fails, so the error is asked for separately.
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> c(
        xcb_connect(display.constData(), nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(c.get()))
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c.get())).data->root;
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Selected before the first look at the property: one set between that look and the wait then
    // still sends an event.
    xcb_change_window_attributes(c.get(), root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t check = atom_of(c.get(), "_NET_SUPPORTING_WM_CHECK");
    for (;;) {
        if (has_property(c.get(), root, check))
            return true;
        for (;;) {
            pollfd p{xcb_get_file_descriptor(c.get()), POLLIN, 0};
            // Asked before poll(), because waiting for a reply may already have moved events from
            // the socket into xcb's queue, where poll() would not see them.
            const Reply event(xcb_poll_for_event(c.get()), &free);
            if (xcb_connection_has_error(c.get()))
                return false;
            if (event)
                break;
            // The limit starts again after each event or interrupting signal.
            const int r = poll(&p, 1, limit_ms);
            if (r == 0 || (r < 0 && errno != EINTR))
                return false;
        }
    }
}

} // namespace

Private_Window_Manager::Private_Window_Manager(const Private_X_Display &display)
{
    if (!display.ok()) {
        reason_ = display.reason();
        return;
    }
    const QString config = home_.filePath(QStringLiteral("rc.xml"));
    QFile file(config);
    if (!home_.isValid() || !file.open(QIODevice::WriteOnly) || file.write(k_config) < 0) {
        reason_ = QStringLiteral("no folder for the window manager's configuration");
        return;
    }
    // Flushes the configuration to disk before openbox opens it.
    file.close();
    const QByteArray home = QFile::encodeName(home_.path());
    const QByteArray config_path = QFile::encodeName(config);
    // A pipe that closes at the exec tells a window manager that started
    // from one that is not installed.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        reason_ = QStringLiteral("no pipe to start the window manager");
        return;
    }
    // Taken before the fork, as getpid() in the child would give the child's own id.
    const pid_t test = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // Killed outright with the test: asked to end, it may still be
        // starting and make its cache folder in its home again, after the
        // test's home is gone.
        End_With_Test_In_Child(test, SIGKILL);
        close(fds[0]);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        // Its own home, so that no configuration or cache of the user's is read
        // or written.
        setenv("HOME", home.constData(), 1);
        setenv("XDG_CONFIG_HOME", home.constData(), 1);
        setenv("XDG_CACHE_HOME", home.constData(), 1);
        setenv("XDG_DATA_HOME", home.constData(), 1);
        execlp("openbox", "openbox", "--sm-disable", "--config-file", config_path.constData(),
               static_cast<char *>(nullptr));
        const int err = errno;
        [[maybe_unused]] const ssize_t n = write(fds[1], &err, sizeof err);
        // Ends without running the test's exit handlers and static destructors in the child.
        _exit(127);
    }
    // While the parent held this end open, the read below would never see the pipe close.
    close(fds[1]);
    int err = 0;
    ssize_t n;
    // 0 bytes mean the exec closed the pipe; sizeof err bytes carry the errno of a failed one.
    do
        n = read(fds[0], &err, sizeof err);
    while (n < 0 && errno == EINTR);
    close(fds[0]);
    if (pid_ < 0 || n > 0) {
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
        // Already reaped, so the destructor must not signal this id.
        pid_ = -1;
        reason_ = QStringLiteral("openbox is not installed");
        return;
    }
    // After a timeout pid_ is kept, and the destructor still ends the child.
    if (!wait_for_manager(display.name(), 60000))
        reason_ = QStringLiteral("openbox did not start managing the screen");
}

Private_Window_Manager::~Private_Window_Manager()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Waits for the end, since home_ is removed only after this body.
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}
