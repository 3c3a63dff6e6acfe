#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include "test_ends.h"

#include <sys/types.h>

// The test's own X server (Xvfb, 1280 by 960 at 96 DPI) with no window
// manager, as the program runs on a bare display: windows stack and take the
// keyboard as the X server alone decides. Made as a static object of the test
// file, it starts before main, so the application connects to it
// (QT_QPA_PLATFORM=xcb, its DISPLAY, X's compose tables as input method).
// A keyboard layout may be asked for ("de"): the server is started with it,
// since it takes no layout set later. When the server or the layout cannot
// be had, the application stays headless and reason() says why; the
// tests then need it as an outside service (outside_service.h).
class Private_X_Display {
public:
    explicit Private_X_Display(const char *layout = nullptr);
    ~Private_X_Display();
    Private_X_Display(const Private_X_Display &) = delete;
    Private_X_Display &operator=(const Private_X_Display &) = delete;

    bool ok() const { return reason_.isEmpty(); }
    QString reason() const { return reason_; }
    QByteArray name() const { return name_; } // ":N"

private:
    // Made before the test's own home: the folder goes with the test anyway.
    Watched_Temporary_Dir keyboards_;
    pid_t server_ = -1;
    X_Server_Watch server_watch_;
    QByteArray name_;
    QString reason_;
};
