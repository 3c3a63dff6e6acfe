#pragma once

// The outside facilities that tests stand in for. Each member at its start
// value means the real facility; Reset_Globals() puts every one back.

#include "platform/desktop_wallpaper.h"

#include <QString>
#include <functional>

class QUrl;
class QWidget;

struct Stand_Ins {
    // Runs the desktop's wallpaper commands (empty: as processes).
    WallpaperRunner wallpaper_runner;
    // Opens a web page in the browser (empty: the desktop's browser).
    std::function<bool(const QUrl &url)> url_opener;
    // The plain system message box the pick-list editor describes a failure
    // in (empty: the real box).
    std::function<void(QWidget *owner, const QString &text)> system_box;
    // The message box's self-closing five seconds and its progress track's
    // one-second tick.
    int dialog_close_ms = 5000;
    int progress_tick_ms = 1000;
    // The splash's one-second tick.
    int splash_tick_ms = 1000;
};

inline Stand_Ins G_Stand_Ins;
