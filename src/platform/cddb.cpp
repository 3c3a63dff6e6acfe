/*
 * Turns the disc's track starts into CDDB frame offsets, derives the disc id from them and looks
 * the disc up over HTTP in two steps: a query that names a matching entry, then a read of that
 * entry. Both commands go through ask, which blocks in a local event loop, and code_of takes the
 * status from the answer. Title lines of the entry fill the artist and the titles, while the
 * lengths come from the table of contents alone.
 */
#include "platform/cddb.h"

#include "platform/busy_pointer.h"
#include "platform/cd_audio.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace {

constexpr qint64 k_lead_in = 150;

int digit_sum(qint64 n)
{
    int sum = 0;
    for (; n > 0; n /= 10)
        sum += int(n % 10);
    return sum;
}

// One CDDB command; the answer's lines, empty when there was none in time.
QStringList ask(const QString &server, const QString &email, const QString &command, int timeout_ms)
{
    // Without a name before an '@', both parts fall back, to "user" and "localhost".
    const int at = email.indexOf(QLatin1Char('@'));
    const QString user = at > 0 ? email.left(at) : QStringLiteral("user");
    const QString host = at > 0 ? email.mid(at + 1) : QStringLiteral("localhost");
    QUrl url(server);
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("cmd"), command);
    q.addQueryItem(QStringLiteral("hello"), user + ' ' + host + QStringLiteral(" Tavro5 5"));
    q.addQueryItem(QStringLiteral("proto"), QStringLiteral("6"));
    url.setQuery(q);

    QNetworkAccessManager net;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeout_ms);
    QNetworkReply *reply = net.get(request);
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    // abort makes the reply emit finished, so a timeout ends the loop too, with an error set and
    // the lines left empty.
    QObject::connect(&limit, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    limit.start(timeout_ms);
    // Clicks and keys wait until the loop ends, so the user cannot start anything else in the
    // middle of a lookup.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    QStringList lines;
    if (reply->error() == QNetworkReply::NoError)
        lines =
            QString::fromUtf8(reply->readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
    reply->deleteLater();
    return lines;
}

// Only an answer without lines gives -1; a first line that does not start with a number gives 0.
int code_of(const QStringList &lines)
{
    return lines.isEmpty() ? -1 : lines.first().left(3).toInt();
}

} // namespace

Cd_Toc Read_Cd_Toc()
{
    Cd_Toc toc;
    CdAudio &cd = CdAudio::instance();
    if (!cd.open())
        return toc;
    // CdAudio rounds sectors down to milliseconds, so rounding to the nearest frame recovers them:
    // sector 1000 is 13333 ms, which is 999.975 frames, so 1000, and 1150 with the lead-in.
    auto frames = [](qint64 ms) { return qRound64(ms * 75 / 1000.0) + k_lead_in; };
    for (int t = cd.firstTrack(); t <= cd.lastTrack(); ++t)
        toc.offsets << frames(cd.trackStartMs(t));
    toc.leadout = frames(cd.lengthMs());
    cd.close();
    return toc;
}

QString Cddb_Disc_Id(const Cd_Toc &toc)
{
    if (toc.offsets.isEmpty())
        return {};
    qint64 n = 0;
    for (qint64 f : toc.offsets)
        n += digit_sum(f / 75);
    // Each time is cut to whole seconds before subtracting; cutting the difference instead could
    // be a second off and change the id.
    const qint64 t = toc.leadout / 75 - toc.offsets.first() / 75;
    // One track at 150 with the lead-out at 15150 has digit sum 2 and 202 - 2 = 200 seconds (c8),
    // so the id is 0200c801.
    const quint32 id = quint32((n % 255) << 24 | t << 8 | toc.offsets.size());
    return QStringLiteral("%1").arg(id, 8, 16, QLatin1Char('0'));
}

QString Cddb_Default_Server()
{
    return QStringLiteral("http://gnudb.gnudb.org/~cddb/cddb.cgi");
}

int Cddb_Lookup(const QString &server, const QString &email, const Cd_Toc &toc, int timeout_ms,
                Cddb_Disc *disc)
{
    const QString id = Cddb_Disc_Id(toc);
    if (id.isEmpty())
        return -1;
    Busy_Pointer();
    QString query = QStringLiteral("cddb query %1 %2").arg(id).arg(toc.offsets.size());
    for (qint64 f : toc.offsets)
        query += ' ' + QString::number(f);
    query += ' ' + QString::number(toc.leadout / 75);
    const QStringList found = ask(server, email, query, timeout_ms);
    const int code = code_of(found);
    // A single match stands on the status line after its code; a list starts on the next line, and
    // its first entry is taken.
    QString match;
    if (code == 200)
        match = found.first().mid(4);
    else if ((code == 210 || code == 211) && found.size() > 1)
        match = found[1];
    if (match.isEmpty()) {
        Normal_Pointer();
        return code == 202 ? 0 : -1;
    }
    const QStringList parts = match.split(' ', Qt::SkipEmptyParts);
    if (parts.size() < 2) {
        Normal_Pointer();
        return -1;
    }
    const QStringList entry =
        ask(server, email, QStringLiteral("cddb read %1 %2").arg(parts[0], parts[1]), timeout_ms);
    Normal_Pointer();
    if (code_of(entry) != 210)
        return -1;
    const int tracks = int(toc.offsets.size());
    QString title;
    QStringList titles(tracks);
    for (const QString &line : entry) {
        const int eq = line.indexOf('=');
        if (eq < 0 || line.startsWith('#'))
            continue;
        const QString key = line.left(eq), value = line.mid(eq + 1);
        // A long title is spread over several lines with the same key, so the values are joined,
        // not replaced.
        if (key == QLatin1String("DTITLE"))
            title += value;
        else if (key.startsWith(QLatin1String("TTITLE"))) {
            const int i = key.mid(6).toInt();
            if (i >= 0 && i < tracks)
                titles[i] += value;
        }
    }
    // Without " / " the whole title becomes the artist.
    disc->artist = title.section(QStringLiteral(" / "), 0, 0);
    disc->titles = titles;
    disc->lengths.clear();
    for (int i = 0; i < tracks; ++i) {
        // The last track has no next start, so it ends at the lead-out.
        const qint64 end = i + 1 < tracks ? toc.offsets[i + 1] : toc.leadout;
        disc->lengths << int((end - toc.offsets[i]) / 75);
    }
    return 1;
}
