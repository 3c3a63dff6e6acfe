#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// The check for a newer release: the version text on the maker's server
// ("major.minor.revision") against the program's own. A newer version is
// offered by opening its download page in the browser; nothing downloaded
// is ever run, and a failed check changes nothing.

enum class Version_Verdict {
    Offer,   // the server's version is newer
    Latest,  // the same version
    Nothing, // an older version or another major: nothing to say
    Failed,  // the text is not a version
};

// Compares the server's text with the program's version numbers, reading the
// text as the server writes it: the major a single digit in the first
// position, the minor up to the next ".", the revision after it.
Version_Verdict Compare_Version(const QString &text, int major, int minor, int revision);

// The addresses, settings with sensible defaults (section "Update").
QUrl Version_File_Url();
QUrl Download_Page_Url();

// Fetches the version text; false (and the reason) when the transfer failed or
// took longer than the timeout.
bool Fetch_Version_Text(const QUrl &url, QString *text, QString *error, int timeout_ms = 15000);

// The check of the set-up screen's "Update Now" (at_startup false) and of the
// start-up (at_startup true: silent unless there is an offer). Returns the
// verdict it acted on.
Version_Verdict Check_Version(QWidget *owner, bool at_startup);

// The start-up rule: "UpdateD" checks whatever the connection; otherwise the
// connection is asked and "Update" checks only while it is up.
void Startup_Version_Check(QWidget *owner, const std::function<bool()> &is_online);
