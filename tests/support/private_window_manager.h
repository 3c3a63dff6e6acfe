#pragma once

#include <QString>
#include <QTemporaryDir>

#include "test_ends.h"

#include <sys/types.h>

class Private_X_Display;

// A real window manager (openbox) on the test's own X server, with a
// configuration of its own (Alt+Tab goes to the next window, as by default),
// for tests of what happens to windows that a window manager minimises,
// brings back and activates. Made as a static object of the test file after
// the display, it starts before main and is ready (managing the screen) once
// made; when it cannot be had, reason() says why, and the tests need it as an
// outside service (outside_service.h).
class Private_Window_Manager {
public:
    explicit Private_Window_Manager(const Private_X_Display &display);
    ~Private_Window_Manager();
    Private_Window_Manager(const Private_Window_Manager &) = delete;
    Private_Window_Manager &operator=(const Private_Window_Manager &) = delete;

    bool ok() const { return reason_.isEmpty(); }
    QString reason() const { return reason_; }

private:
    // Made before the test's own home: the folder goes with the test anyway.
    Watched_Temporary_Dir home_;
    pid_t pid_ = -1;
    QString reason_;
};
