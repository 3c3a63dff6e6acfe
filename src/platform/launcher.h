#pragma once

#include <QString>
#include <QUrl>

// Hands addresses and documents to the desktop and starts programs, never
// through a shell command line.
struct Launch_Request {
    QUrl url;        // an address or a document; empty when a program starts
    QString program; // the program's path; its arguments one by one
    QStringList arguments;
    // The program's first window is asked to open maximised (see
    // Ask_Maximised).
    bool maximised = false;

    bool operator==(const Launch_Request &) const = default;
};

// An address or a document for the desktop to open.
Launch_Request Url_Request(const QUrl &url);
// The program at path with its arguments; a path that is no executable file
// becomes the document to open instead.
Launch_Request Program_Request(const QString &path, const QStringList &arguments = {});

// A command as a desktop launcher reads it: the program, then its arguments,
// split at blanks, with double quotes keeping blanks inside one
// (QProcess::splitCommand; no shell runs it, so no other sign means
// anything). A command that names an existing file whole is that program
// alone, blanks and all. extra follow as arguments of their own.
Launch_Request Command_Request(const QString &command, const QStringList &extra = {});

// Asks the window manager to show the first ordinary window that process pid
// (or a process it started) maps within limit_ms maximised, without waiting
// for it. This can be asked only of an X display with a window manager that
// follows the freedesktop window-manager hints (_NET_WM_STATE), X programs
// under XWayland included; a native Wayland window, or no display, cannot be
// reached and opens as its program and desktop decide.
void Ask_Maximised(qint64 pid, int limit_ms = 60000);

// Carries the request out; false, with the reason in *error, when the
// desktop or the process refused it.
bool Launch(const Launch_Request &request, QString *error);
