/*
 * Fetches a short version text over the network, compares it with the program's own numbers and
 * tells the user the outcome. Startup_Version_Check decides from the settings and the connection
 * whether to ask at all; Check_Version then runs the fetch, the comparison and the messages in
 * turn. The fetch blocks its caller in a local event loop until the reply finishes or times out.
 * Yes or No comes back through the shared G_Answer, not as a return value of Show_Msg.
 */
#include "shell/version_check.h"

#include "dressing/messages.h"
#include "platform/settings.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "tavro_version.h"

#include <QCursor>
#include <QDesktopServices>
#include <QEventLoop>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>

namespace {

const QString k_update_section = QStringLiteral("Update");

// An opener set in G_Stand_Ins takes the place of the desktop's browser. False lets Check_Version
// show the address instead.
bool open_url(const QUrl &url)
{
    return G_Stand_Ins.url_opener ? G_Stand_Ins.url_opener(url) : QDesktopServices::openUrl(url);
}

// A whole number of digits only; false for anything else.
bool read_number(const QString &text, int *value)
{
    // Nine digits at most keep the value within an int: 999999999 fits, while ten digits could
    // overflow.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    if (!digits.match(text).hasMatch())
        return false;
    *value = text.toInt();
    return true;
}

} // namespace

// Goes from major to revision and stops at the first part that decides. Against 5.2.7, "5.10.1"
// has its second dot at index 4, so the minor is "10" and the verdict Offer; the revision is not
// read. "5.2.9" reaches the revision and is an Offer too. "10.2.3" is Failed, because its second
// character is not a dot.
Version_Verdict Compare_Version(const QString &raw, int major, int minor, int revision)
{
    const QString text = raw.trimmed();
    if (text.size() < 3 || !text.at(0).isDigit() || text.at(1) != QLatin1Char('.'))
        return Version_Verdict::Failed;
    if (text.at(0).digitValue() != major)
        return Version_Verdict::Nothing;
    const qsizetype dot = text.indexOf(QLatin1Char('.'), 2);
    if (dot < 0)
        return Version_Verdict::Failed;
    int server_minor = 0;
    int server_revision = 0;
    if (!read_number(text.mid(2, dot - 2), &server_minor))
        return Version_Verdict::Failed;
    if (server_minor != minor)
        return server_minor > minor ? Version_Verdict::Offer : Version_Verdict::Nothing;
    if (!read_number(text.mid(dot + 1), &server_revision))
        return Version_Verdict::Failed;
    return server_revision > revision ? Version_Verdict::Offer : Version_Verdict::Latest;
}

QUrl Version_File_Url()
{
    return QUrl(settings::value(k_update_section, QStringLiteral("VersionFile"),
                                QStringLiteral("https://tavro.example.com/tavro5/version.txt")));
}

QUrl Download_Page_Url()
{
    return QUrl(settings::value(k_update_section, QStringLiteral("DownloadPage"),
                                QStringLiteral("https://tavro.example.com/tavro5/download.html")));
}

bool Fetch_Version_Text(const QUrl &url, QString *text, QString *error, int timeout_ms)
{
    // QUrl counts a relative address such as "version.txt" as valid, so the scheme is tested as
    // well.
    if (!url.isValid() || url.scheme().isEmpty()) {
        *error = QStringLiteral("The version address is not valid");
        return false;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // The timeout also ends the wait below: an aborted transfer still emits finished, which quits
    // the loop.
    request.setTransferTimeout(timeout_ms);
    // Redirects are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Leaving out user input keeps clicks and keys from starting other actions while this call
    // waits.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    const bool ok = reply->error() == QNetworkReply::NoError;
    if (ok)
        // The version file is tiny; anything much larger is not one.
        *text = QString::fromLatin1(reply->read(256));
    else
        *error = reply->errorString();
    reply->deleteLater();
    return ok;
}

Version_Verdict Check_Version(QWidget *owner, bool at_startup)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString text;
    QString error;
    const bool fetched = Fetch_Version_Text(Version_File_Url(), &text, &error);
    // The wait cursor goes before any message box asks for a click.
    QGuiApplication::restoreOverrideCursor();
    const Version_Verdict verdict =
        fetched ? Compare_Version(text, k_tavro_version_major, k_tavro_version_minor,
                                  k_tavro_version_patch)
                : Version_Verdict::Failed;

    switch (verdict) {
    case Version_Verdict::Offer:
        // Cleared so that a "1" left by an earlier question cannot pass for a Yes to this one.
        G_Answer.clear();
        Show_Msg(
            owner,
            QStringLiteral(" A new version of Tavro v %1 is now available\r\nVersion %2\r\n Do "
                           "you wish to update ?")
                .arg(k_tavro_version_major)
                .arg(text.trimmed()),
            2, 3);
        if (G_Answer.toInt() == 1 && !open_url(Download_Page_Url()))
            Show_Msg(owner,
                     QStringLiteral("The download page could not be opened:\r\n") +
                         Download_Page_Url().toString(),
                     1, 1);
        break;
    case Version_Verdict::Latest:
        if (!at_startup)
            Show_Msg(owner,
                     QStringLiteral("You have the latest version of\r\nTavro v %1\r\navailable\r\n"
                                    "Thank You for checking")
                         .arg(k_tavro_version_major),
                     3, 1);
        break;
    // Covers both a failed transfer, told with its network error, and a text that arrived but is
    // not a version.
    case Version_Verdict::Failed:
        if (!at_startup)
            Show_Msg(owner,
                     QStringLiteral("The version check did not succeed\r\n") +
                         (fetched ? QStringLiteral("The server's answer is not a version number")
                                  : error),
                     1, 1);
        break;
    case Version_Verdict::Nothing:
        break;
    }
    return verdict;
}

// Both settings default to false, so no version is fetched until one is turned on. With the first
// on, is_online is not called.
void Startup_Version_Check(QWidget *owner, const std::function<bool()> &is_online)
{
    const bool dial = settings::boolValue(QStringLiteral("UpdateD"), QStringLiteral("A"), false);
    const bool check = settings::boolValue(k_update_section, QStringLiteral("A"), false);
    if (dial) {
        Check_Version(owner, true);
        return;
    }
    // The connection is asked even when no check is wanted, as the start-up does.
    if (is_online() && check)
        Check_Version(owner, true);
}
