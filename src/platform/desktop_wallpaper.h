#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Sets the desktop's wallpaper through the desktop's own settings tool. There
// is no system-wide call for this on Linux: each desktop keeps it in its own
// store, so the desktop is recognised from the session's environment and the
// matching tool is run with the path as a plain argument (never a shell line).

enum class WallpaperLayout { Tiled, Stretched, Centered };

enum class DesktopKind { None, Gnome, Kde, Xfce };

struct WallpaperCommand {
    QString program;
    QStringList arguments;
    // An optional step may fail without failing the whole (a key that older
    // releases of the desktop do not have).
    bool optional = false;
    bool operator==(const WallpaperCommand &) const = default;
};

struct CommandOutcome {
    int exitCode = -1; // -1: could not be started, crashed or timed out
    QByteArray output; // standard output
};

using WallpaperRunner = std::function<CommandOutcome(const WallpaperCommand &)>;

// The desktop named by XDG_CURRENT_DESKTOP (a colon-separated list such as
// "ubuntu:GNOME"), else by DESKTOP_SESSION.
DesktopKind desktopFromName(const QString &names);
DesktopKind currentDesktop();

// Runs the desktop's commands for the file and layout, through runner when
// one is given (tests) and as processes otherwise; false, with *error, when
// the desktop offers no way or a required command fails. The file must exist
// already.
bool setDesktopWallpaper(DesktopKind desktop, const QString &file, WallpaperLayout layout,
                         QString *error = nullptr, const WallpaperRunner &runner = {});

// The commands themselves, for the desktops that need no question first. XFCE
// keeps one property per monitor and workspace, so its commands follow from
// the listing of its properties (the output of xfconfListCommand()).
QList<WallpaperCommand> gnomeWallpaperCommands(const QString &file, WallpaperLayout layout);
QList<WallpaperCommand> kdeWallpaperCommands(const QString &file, WallpaperLayout layout);
WallpaperCommand xfconfListCommand();
QList<WallpaperCommand> xfceWallpaperCommands(const QByteArray &property_list, const QString &file,
                                              WallpaperLayout layout);
