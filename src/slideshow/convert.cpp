#include "slideshow/convert.h"

#include "dressing/messages.h"
#include "platform/desktop_wallpaper.h"
#include "platform/files.h"
#include "platform/safe_file.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/store_state.h"

#include <QImageReader>
#include <QWidget>

#include <array>

namespace {

struct Layout_Answer {
    const char *answer; // G_Answer of the question
    WallpaperLayout layout;
    const char *word; // in the closing message
};

// Cancel (and Esc) chooses the centred layout, as the question says; only a
// box closed without any of its buttons changes nothing.
constexpr std::array<Layout_Answer, 3> k_answers = {{
    {"1", WallpaperLayout::Tiled, "Tiled"},
    {"3", WallpaperLayout::Stretched, "Stretched"},
    {"2", WallpaperLayout::Centered, "Centered"},
}};

constexpr const char *k_question =
    "Select YES to Tile, No to Stretch, and CANCEL to Center the Picture";

// Reads the picture by its content (names do not always tell the format) and
// writes it whole as BMP, or leaves the old wallpaper file as it was.
bool write_bmp(const QString &source, const QString &target, QString *error)
{
    QString why;
    const std::unique_ptr<QFile> file = openRegularFile(source, nullptr, &why);
    QImageReader reader(file.get());
    reader.setAutoTransform(true);
    const QImage image = file ? reader.read() : QImage();
    if (image.isNull()) {
        *error = QStringLiteral("Cannot read the picture ") + source + QStringLiteral(" - ") +
                 (file ? reader.errorString() : why);
        return false;
    }
    if (!saveImageSafely(image, target, "BMP", -1, &why)) {
        *error = QStringLiteral("Cannot write the wallpaper file ") + target +
                 QStringLiteral(" - ") + why;
        return false;
    }
    return true;
}

} // namespace

QString Convert::Wallpaper_File()
{
    return Path_In(With_Slash(G_Data_Dir), QStringLiteral("wallpaper.bmp"));
}

void Convert::ToWallPaper(QWidget *owner, int index)
{
    if (index < 0 || index > 50 || G_Cur_Rec < 0 || G_Cur_Rec >= G_Records.size()) {
        Show_MsgL(owner, QStringLiteral("Subscript out of range"), 0, 1);
        return;
    }
    const QString name = G_Records[G_Cur_Rec].Fields[size_t(index)];
    if (name.size() <= 3) {
        Show_MsgL(owner, QStringLiteral("Cannot set as wallpaper - no picture loaded"), 0, 1);
        return;
    }
    const DesktopKind desktop = currentDesktop();
    if (desktop == DesktopKind::None) {
        Show_MsgL(owner,
                  QStringLiteral("Cannot set as wallpaper - this desktop offers no way to set it") +
                      QStringLiteral("\r\n") +
                      QStringLiteral("(GNOME, KDE Plasma and Xfce are supported)"),
                  0, 1);
        return;
    }
    const QString picture = Path_In(With_Slash(G_Pic_Dir) + G_Kind, name);

    Show_MsgL(owner, QString::fromLatin1(k_question), 2, 4);
    const Layout_Answer *chosen = nullptr;
    for (const Layout_Answer &a : k_answers)
        if (G_Answer == QLatin1String(a.answer))
            chosen = &a;
    if (!chosen)
        return;

    // Nothing of the desktop is touched unless the wallpaper file is complete.
    const QString wallpaper = Wallpaper_File();
    QString error;
    if (!write_bmp(picture, wallpaper, &error)) {
        Show_MsgL(owner, error, 0, 1);
        return;
    }
    if (setDesktopWallpaper(desktop, wallpaper, chosen->layout, &error,
                            G_Stand_Ins.wallpaper_runner))
        Show_Msg(owner,
                 QStringLiteral("< ") + wallpaper + QStringLiteral(" >") + QStringLiteral("\r\n") +
                     QStringLiteral("now set as ") + QLatin1String(chosen->word) +
                     QStringLiteral(" Wallpaper"),
                 3, 1);
    else
        Show_MsgL(owner,
                  QStringLiteral("Error - ") + wallpaper +
                      QStringLiteral(" could not be set as wallpaper"),
                  0, 1);
}
