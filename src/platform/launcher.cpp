/*
 * Builds a Launch_Request from an address, a path or a command, and carries it out. An empty
 * program is the switch: Launch then gives the url to the desktop, otherwise it starts the program
 * detached. The builders only fill in the request; nothing opens or starts before Launch.
 */
#include "platform/launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

Launch_Request Url_Request(const QUrl &url)
{
    return {url, {}, {}};
}

Launch_Request Program_Request(const QString &path, const QStringList &arguments)
{
    const QFileInfo info(path);
    // A path that names no existing file still goes out as a program, since a bare name may be
    // found through PATH.
    if (info.isFile() && !info.isExecutable())
        return Url_Request(QUrl::fromLocalFile(info.absoluteFilePath()));
    return {{}, path, arguments};
}

Launch_Request Command_Request(const QString &command, const QStringList &extra)
{
    const QString whole = command.trimmed();
    Launch_Request request;
    // Tested before the split, so an existing "/opt/My App/run" stays one program instead of
    // becoming "/opt/My" with an argument.
    if (QFileInfo(whole).isFile()) {
        request.program = whole;
    } else {
        QStringList words = QProcess::splitCommand(whole);
        if (!words.isEmpty())
            request.program = words.takeFirst();
        request.arguments = words;
    }
    request.arguments << extra;
    return request;
}

bool Launch(const Launch_Request &request, QString *error)
{
    if (request.program.isEmpty()) {
        if (QDesktopServices::openUrl(request.url))
            return true;
        if (error)
            *error = QStringLiteral("The desktop could not open %1").arg(request.url.toString());
        return false;
    }
    QProcess process;
    process.setProgram(request.program);
    process.setArguments(request.arguments);
    qint64 pid = 0;
    if (process.startDetached(&pid)) {
        if (request.maximised)
            Ask_Maximised(pid);
        return true;
    }
    if (error)
        *error =
            QStringLiteral("Could not start %1 : %2").arg(request.program, process.errorString());
    return false;
}
