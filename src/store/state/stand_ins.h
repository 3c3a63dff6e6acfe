#pragma once

// The outside facilities that tests stand in for. Each member at its start
// value means the real facility; Reset_Globals() puts every one back.

#include "platform/desktop_wallpaper.h"
#include "platform/launcher.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QPrinter;
struct Printer_Facts;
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
    // How long the CD database may take to answer one question.
    int cddb_answer_ms = 8000;
    // Whether the internet can be reached (empty: the desktop's network
    // information).
    std::function<bool()> online;
    // Plays a reminder's alert sound file, returning at once, and calls done
    // once it has played to its end (true) or could not be played (false)
    // (empty: the sound output).
    std::function<void(const QString &path, std::function<void(bool played)> done)> alert_player;
    // The print system: set, it stands in for every question to the real
    // one (the installed printers' names in the system's order, the default
    // printer's name, each printer's papers and resolutions, the printer
    // width), so nothing reaches a real printer, and jobs to its printers go
    // to the PDF fallback (empty: the system's own printers).
    std::function<QStringList()> printer_names;
    QString default_printer;
    // A stand-in printer's facts (empty: it takes every paper and
    // resolution and describes no printable area).
    std::function<Printer_Facts(const QString &name)> printer_facts;
    // The PDF a print run without a printer writes (empty: a file in the
    // documents folder named by the report title and the time).
    QString print_pdf_file;
    // The time of day that files the program names by the time are named
    // with (empty: the system's clock).
    std::function<QDateTime()> clock;
    // The file-open dialog of the set-up form and of the video form's media:
    // title, starting path; answers the chosen file, "" when cancelled
    // (empty: the real dialog).
    std::function<QString(QWidget *owner, const QString &title, const QString &start)> file_dialog;
    // The set-up form's font and colour dialogs: they answer the chosen font
    // or colour, nothing when cancelled (empty: the real dialogs).
    std::function<std::optional<QFont>(QWidget *owner, const QString &title, const QFont &start)>
        font_dialog;
    std::function<std::optional<QColor>(QWidget *owner, const QColor &start)> colour_dialog;
    // The XDG autostart folder (empty: $XDG_CONFIG_HOME/autostart).
    QString autostart_dir;
    // The editor's file dialog: the chosen path, "" when cancelled (empty:
    // the system's open or save dialog with that title and filter).
    std::function<QString(QWidget *owner, const QString &title, const QString &filter, bool save)>
        file_chooser;
    // The folder the spelling dictionary is read from (empty: the system's).
    QString spell_folder;
    // The printer's own settings dialog of the photo printing and the map
    // viewer, on the printer about to print: true when confirmed (empty: the
    // system's print dialog).
    std::function<bool(QWidget *owner, QPrinter &printer)> print_dialog;
    // The contacts book's outside programs: opens an address or document, or
    // starts a program (empty: Launch); the program chooser with its title and
    // starting path, answering the chosen file, "" when cancelled (empty: the
    // file dialog); the modem's device for port n (empty: the serial ports)
    // and its settle time after a command; whether a dial-up link is up
    // (empty: the network interfaces).
    std::function<bool(const Launch_Request &request, QString *error)> launcher;
    std::function<QString(QWidget *owner, const QString &title, const QString &start)>
        program_chooser;
    std::function<QString(int port)> modem_device;
    int modem_settle_ms = 500;
    std::function<bool()> dial_up;
};

inline Stand_Ins G_Stand_Ins;
