/*
 * Sets the desktop background by running the desktop's own tools: gsettings for GNOME, dbus-send
 * to the Plasma shell for KDE, xfconf-query for Xfce. The builders only put command lists
 * together; setDesktopWallpaper picks the list for the desktop and run_all carries it out in
 * order, through the caller's runner when one is given and as a real process otherwise. Xfce needs
 * a listing first, since the properties to set are found in what its tool prints. The desktop is
 * recognised from environment variables.
 */
#include "platform/desktop_wallpaper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QUrl>

#include <array>

namespace {

// How long one settings tool may take before it is given up.
constexpr int k_command_timeout_ms = 15000;

// Ties a layout to the value each desktop uses for it, so the command builders share one table and
// a new layout needs a row in it.
struct Layout_Words {
    WallpaperLayout layout;
    const char *gnome_option; // org.gnome.desktop.background picture-options
    int kde_fill_mode;        // the image plugin's FillMode
    int xfce_style;           // xfce4-desktop image-style
};

constexpr std::array<Layout_Words, 3> k_layouts = {{
    {WallpaperLayout::Tiled, "wallpaper", 3, 2},
    {WallpaperLayout::Stretched, "stretched", 0, 3},
    {WallpaperLayout::Centered, "centered", 6, 1},
}};

// A layout without a row falls back to the first one, Tiled.
const Layout_Words &words_of(WallpaperLayout layout)
{
    for (const Layout_Words &w : k_layouts)
        if (w.layout == layout)
            return w;
    return k_layouts[0];
}

struct Desktop_Name {
    const char *name;
    DesktopKind kind;
};

// XDG_CURRENT_DESKTOP entries (case ignored; desktops built on GNOME list
// "GNOME" as well) and the session names DESKTOP_SESSION may hold.
constexpr std::array<Desktop_Name, 4> k_desktop_names = {{
    {"GNOME", DesktopKind::Gnome},
    {"KDE", DesktopKind::Kde},
    {"plasma", DesktopKind::Kde},
    {"XFCE", DesktopKind::Xfce},
}};

QString file_uri(const QString &file)
{
    return QString::fromUtf8(QUrl::fromLocalFile(file).toEncoded());
}

// Blocks until the tool ends or its time is up. exitCode is set only after a normal exit; when the
// tool does not start, runs too long or crashes, it keeps its default.
CommandOutcome run_process(const WallpaperCommand &command)
{
    CommandOutcome outcome;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(command.program, command.arguments);
    if (!process.waitForStarted(k_command_timeout_ms))
        return outcome;
    // Closes the tool's standard input, so that one that reads from it meets the end instead of
    // waiting for text.
    process.closeWriteChannel();
    if (!process.waitForFinished(k_command_timeout_ms)) {
        process.kill();
        // Gives the killed tool up to a second to end before its QProcess is destroyed.
        process.waitForFinished(1000);
        return outcome;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        outcome.exitCode = process.exitCode();
    outcome.output = process.readAllStandardOutput();
    return outcome;
}

CommandOutcome run(const WallpaperCommand &command, const WallpaperRunner &runner)
{
    return runner ? runner(command) : run_process(command);
}

// Stops at the first failure of a command that is not optional; the settings made before it stay
// in effect. An empty list counts as success, so a caller that needs something done has to check
// for that itself.
bool run_all(const QList<WallpaperCommand> &commands, QString *error, const WallpaperRunner &runner)
{
    for (const WallpaperCommand &c : commands) {
        const CommandOutcome outcome = run(c, runner);
        if (outcome.exitCode != 0 && !c.optional) {
            // A negative code means there was no exit code to report, so the message names only
            // the program.
            if (error)
                *error = outcome.exitCode < 0 ? QStringLiteral("%1 could not be run").arg(c.program)
                                              : QStringLiteral("%1 ended with error %2")
                                                    .arg(c.program)
                                                    .arg(outcome.exitCode);
            return false;
        }
    }
    return true;
}

} // namespace

// The first entry with a known name decides: in "ubuntu:GNOME" the first part matches nothing and
// the second gives Gnome. Whole entries are compared, so a name that merely contains a known one
// does not match.
DesktopKind desktopFromName(const QString &names)
{
    for (const QString &part : names.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        for (const Desktop_Name &d : k_desktop_names)
            if (part.trimmed().compare(QLatin1String(d.name), Qt::CaseInsensitive) == 0)
                return d.kind;
    return DesktopKind::None;
}

// DESKTOP_SESSION is consulted only when XDG_CURRENT_DESKTOP is unset or names no known desktop.
DesktopKind currentDesktop()
{
    const DesktopKind kind = desktopFromName(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
    if (kind != DesktopKind::None)
        return kind;
    return desktopFromName(qEnvironmentVariable("DESKTOP_SESSION"));
}

// The last command is marked optional, so that run_all still succeeds where the dark-style key
// does not exist.
QList<WallpaperCommand> gnomeWallpaperCommands(const QString &file, WallpaperLayout layout)
{
    const QString gsettings = QStringLiteral("gsettings");
    const QString schema = QStringLiteral("org.gnome.desktop.background");
    const QString set = QStringLiteral("set");
    const QString uri = file_uri(file);
    // The layout goes in before the picture so that the new picture is laid
    // out by it from the start; the dark-style key is newer than the others.
    return {
        {gsettings,
         {set, schema, QStringLiteral("picture-options"),
          QString::fromLatin1(words_of(layout).gnome_option)}},
        {gsettings, {set, schema, QStringLiteral("picture-uri"), uri}},
        {gsettings, {set, schema, QStringLiteral("picture-uri-dark"), uri}, true},
    };
}

QList<WallpaperCommand> kdeWallpaperCommands(const QString &file, WallpaperLayout layout)
{
    // Plasma takes the setting through a script of its shell. The file's URL
    // goes in as a JSON string literal, so no name can change the script.
    const QString url_literal =
        QString::fromUtf8(QJsonDocument(QJsonArray{file_uri(file)}).toJson(QJsonDocument::Compact));
    // url_literal is a JSON array of one string, hence the [0]. The loop covers every desktop
    // Plasma reports, and the config group has to be chosen before writeConfig, which writes into
    // the current group.
    const QString script =
        QStringLiteral("var url = %1[0];"
                       "var all = desktops();"
                       "for (var i = 0; i < all.length; i++) {"
                       " var d = all[i];"
                       " d.wallpaperPlugin = 'org.kde.image';"
                       " d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];"
                       " d.writeConfig('FillMode', %2);"
                       " d.writeConfig('Image', url);"
                       "}")
            .arg(url_literal)
            .arg(words_of(layout).kde_fill_mode);
    // With --print-reply dbus-send waits for the shell's answer, so an error reply shows in its
    // exit code; without it the tool would end once the message was sent.
    return {{QStringLiteral("dbus-send"),
             {QStringLiteral("--session"), QStringLiteral("--dest=org.kde.plasmashell"),
              QStringLiteral("--type=method_call"), QStringLiteral("--print-reply"),
              QStringLiteral("/PlasmaShell"), QStringLiteral("org.kde.PlasmaShell.evaluateScript"),
              QStringLiteral("string:") + script}}};
}

WallpaperCommand xfconfListCommand()
{
    return {QStringLiteral("xfconf-query"),
            {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-l")}};
}

// Each backdrop in the listing yields two commands, its style first and then its picture. Other
// lines are passed over, so a listing without backdrops gives an empty list.
QList<WallpaperCommand> xfceWallpaperCommands(const QByteArray &property_list, const QString &file,
                                              WallpaperLayout layout)
{
    static const QString last_image = QStringLiteral("/last-image");
    const QString program = QStringLiteral("xfconf-query");
    const QStringList channel = {QStringLiteral("-c"), QStringLiteral("xfce4-desktop")};
    QList<WallpaperCommand> commands;
    for (const QString &line : QString::fromUtf8(property_list).split(QLatin1Char('\n'))) {
        const QString property = line.trimmed();
        if (!property.startsWith(QLatin1String("/backdrop/")) || !property.endsWith(last_image))
            continue;
        // From "/backdrop/screen0/monitor0/workspace0/last-image" this keeps
        // "/backdrop/screen0/monitor0/workspace0", to which "/image-style" is added. That property
        // may not exist yet, so -n creates it with the type given by -t.
        const QString base = property.left(property.size() - last_image.size());
        commands.append(
            {program,
             channel + QStringList{QStringLiteral("-p"), base + QStringLiteral("/image-style"),
                                   QStringLiteral("-n"), QStringLiteral("-t"),
                                   QStringLiteral("int"), QStringLiteral("-s"),
                                   QString::number(words_of(layout).xfce_style)}});
        // Xfce gets the plain path, not the file URI that GNOME and Plasma take.
        commands.append(
            {program, channel + QStringList{QStringLiteral("-p"), property, QStringLiteral("-n"),
                                            QStringLiteral("-t"), QStringLiteral("string"),
                                            QStringLiteral("-s"), file}});
    }
    return commands;
}

// The runner serves the Xfce listing as well as the commands that change settings. error may be
// null, and it is written only on failure.
bool setDesktopWallpaper(DesktopKind desktop, const QString &file, WallpaperLayout layout,
                         QString *error, const WallpaperRunner &runner)
{
    switch (desktop) {
    case DesktopKind::Gnome:
        return run_all(gnomeWallpaperCommands(file, layout), error, runner);
    case DesktopKind::Kde:
        return run_all(kdeWallpaperCommands(file, layout), error, runner);
    case DesktopKind::Xfce: {
        const CommandOutcome listing = run(xfconfListCommand(), runner);
        const QList<WallpaperCommand> commands =
            listing.exitCode == 0 ? xfceWallpaperCommands(listing.output, file, layout)
                                  : QList<WallpaperCommand>{};
        // Covers a failed listing and one without backdrops; run_all would report success for the
        // empty list although nothing was set.
        if (commands.isEmpty()) {
            if (error)
                *error = QStringLiteral("the desktop lists no backdrop to set");
            return false;
        }
        return run_all(commands, error, runner);
    }
    // Leaves the switch for the shared failure below; the other cases return on their own.
    case DesktopKind::None:
        break;
    }
    if (error)
        *error = QStringLiteral("this desktop offers no way to set the wallpaper");
    return false;
}
