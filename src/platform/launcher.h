#pragma once

#include <QString>
#include <QUrl>

// Hands addresses and documents to the desktop and starts programs, never
// through a shell command line.
struct Launch_Request {
    QUrl url;        // an address or a document; empty when a program starts
    QString program; // the program's path; its arguments one by one
    QStringList arguments;

    bool operator==(const Launch_Request &) const = default;
};

// An address or a document for the desktop to open.
Launch_Request Url_Request(const QUrl &url);
// The program at path with its arguments; a path that is no executable file
// becomes the document to open instead.
Launch_Request Program_Request(const QString &path, const QStringList &arguments = {});

// Carries the request out; false, with the reason in *error, when the
// desktop or the process refused it.
bool Launch(const Launch_Request &request, QString *error);
