#include "platform/volume_control.h"

#include <QProcess>
#include <QStandardPaths>

namespace volume_control {

namespace {
// Mixers of the usual desktops that open their window when started without
// arguments, the most common first.
constexpr const char *known_programs[] = {
    "pavucontrol", "pavucontrol-qt", "pwvucontrol", "mate-volume-control", "xfce4-mixer", "kmix",
};
} // namespace

QString find()
{
    for (const char *name : known_programs) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

bool start(const QString &program)
{
    if (program.trimmed().isEmpty())
        return false;
    return QProcess::startDetached(program, {});
}

} // namespace volume_control
