/*
 * Asks CUPS, partly through Qt's printer classes, which printers there are and what they can do,
 * and sends finished PDF bytes to a queue as a job. The answers are gathered lazily: the list of
 * names comes first, a printer's facts are asked for when its name is first looked up, and both
 * stay until they are forgotten. A job goes through create, start, write and finish in that order,
 * and a step that fails leaves through one shared exit. That exit asks the queue itself for a
 * reason, cancels a job already created and frees the options.
 */
#include "platform/print_system.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QStandardPaths>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

namespace {

// Driver sizes are often rounded, so each side may differ by less than 2 points: 595 x 842 matches
// 595.3 x 841.9. Width is compared with width, so a paper turned on its side does not match.
bool same_measures(const QPageSize &a, const QPageSize &b)
{
    const QSizeF x = a.size(QPageSize::Point), y = b.size(QPageSize::Point);
    return std::abs(x.width() - y.width()) < 2 && std::abs(x.height() - y.height()) < 2;
}

Printer_Facts ask_printer(const QPrinterInfo &info)
{
    Printer_Facts f;
    f.name = info.printerName();
    f.real = true;
    // One printer object reads the driver's description once; each paper's
    // margins come from it with no further question to the print system.
    QPrinter printer(info, QPrinter::HighResolution);
    for (const QPageSize &size : info.supportedPageSizes()) {
        // The margins are read back from the layout, so the page size has to be set first;
        // otherwise they would belong to the paper before.
        printer.setPageSize(size);
        f.papers.append({size, printer.pageLayout().margins(QPageLayout::Point)});
    }
    // The driver's default paper wins, then the first paper offered; with neither, the A4 set in
    // Printer_Facts stays.
    const QPageSize preferred = info.defaultPageSize();
    if (preferred.isValid())
        f.default_paper = preferred;
    else if (!f.papers.isEmpty())
        f.default_paper = f.papers.first().size;
    f.resolutions = info.supportedResolutions();
    // The preset 300 stays where the printer lists it or lists nothing. A printer offering 600 and
    // 1200 gets 600.
    if (!f.resolutions.isEmpty() && !f.resolutions.contains(f.default_resolution))
        f.default_resolution = f.resolutions.first();
    return f;
}

} // namespace

const Printer_Paper *Printer_Facts::Paper(const QPageSize &size) const
{
    // Custom papers share one id whatever their size, so for them only the measures count. The
    // first match in the driver's order is returned, as a pointer into papers that lasts no longer
    // than that list is left unchanged.
    for (const Printer_Paper &p : papers)
        if ((size.id() != QPageSize::Custom && p.size.id() == size.id()) ||
            same_measures(p.size, size))
            return &p;
    return nullptr;
}

const QStringList &Print_Answers::Printers()
{
    if (!listed_) {
        // Set apart from the list itself, so that an empty list also counts as an answer and is
        // not asked for again.
        listed_ = true;
        printers_ = QPrinterInfo::availablePrinterNames();
        default_ = printers_.isEmpty() ? QString() : QPrinterInfo::defaultPrinterName();
    }
    return printers_;
}

const QString &Print_Answers::Default_Printer()
{
    // Called for its effect: it fills default_ together with the list.
    Printers();
    return default_;
}

const Printer_Facts *Print_Answers::Facts(const QString &name)
{
    // The name is checked against the kept list first, so an unknown one costs no question about
    // that printer.
    if (name.isEmpty() || !Printers().contains(name))
        return nullptr;
    auto it = facts_.find(name);
    if (it == facts_.end()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        // Nothing is stored for a printer that gives no information, so the next call asks again.
        if (info.isNull())
            return nullptr;
        it = facts_.emplace(name, ask_printer(info)).first;
    }
    // A std::map does not move its elements, so this pointer survives later lookups of other
    // printers. It ends with Forget().
    return &it->second;
}

void Print_Answers::Forget()
{
    listed_ = false;
    printers_.clear();
    default_.clear();
    facts_.clear();
}

bool Print_System_Answers()
{
    // A trial connection, closed again at once. The 5000 is a limit in milliseconds, so a server
    // that does not respond holds the caller for about five seconds at most.
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                5000, nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
}

bool Print_System_Installed()
{
    // A server named in the environment settles it without a look at the disk. A variable that is
    // set but empty counts as unset.
    if (!qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        return true;
    const QString root = qEnvironmentVariableIsEmpty("CUPS_SERVERROOT")
                             ? QStringLiteral("/etc/cups")
                             : qEnvironmentVariable("CUPS_SERVERROOT");
    if (QFileInfo::exists(root + QStringLiteral("/client.conf")) ||
        QFileInfo::exists(QDir::homePath() + QStringLiteral("/.cups/client.conf")))
        return true;
    // The local scheduler's program (its configuration may outlive it).
    return !QStandardPaths::findExecutable(QStringLiteral("cupsd"),
                                           {QStringLiteral("/usr/sbin"),
                                            QStringLiteral("/usr/local/sbin"),
                                            QStringLiteral("/sbin")})
                .isEmpty();
}

namespace {

// Why the queue did not take a job, in its own words where it gives them:
// the reason its keeper stated (cupsreject -r, a paused or stopped printer's
// message) rather than the library's generic refusal. The library's text
// is kept when the queue states nothing.
QString refusal_reason(const QByteArray &name, ipp_status_t status, const QString &library_text)
{
    // With the scheduler gone the library only names the socket's error.
    if (!Print_System_Answers())
        return QStringLiteral("The print system is not running.");
    if (status == IPP_STATUS_ERROR_NOT_FOUND)
        return QStringLiteral("No printer of that name is installed.");
    // The queue is asked for its state, since the failed call's status says little about why.
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    // The name is percent-encoded on the way in, so a space or a slash in it cannot break the URI.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", name.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char *const wanted[] = {"printer-state-message", "printer-state-reasons",
                                         "printer-is-accepting-jobs"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    // cupsDoRequest frees the request, so from here on only the answer has to be deleted.
    ipp_t *answer = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    const ipp_status_t asked = cupsLastError();
    // IPP's success codes end at IPP_STATUS_OK_CONFLICTING; a higher one is an error.
    if (!answer || asked > IPP_STATUS_OK_CONFLICTING) {
        ippDelete(answer);
        return asked == IPP_STATUS_ERROR_NOT_FOUND
                   ? QStringLiteral("No printer of that name is installed.")
                   : library_text;
    }
    // The strings belong to the answer, so they are copied into QStrings before it is deleted.
    QString stated;
    if (ipp_attribute_t *a = ippFindAttribute(answer, "printer-state-message", IPP_TAG_TEXT))
        stated = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
    QStringList reasons;
    if (ipp_attribute_t *a = ippFindAttribute(answer, "printer-state-reasons", IPP_TAG_KEYWORD))
        for (int i = 0; i < ippGetCount(a); ++i)
            if (const QString r = QString::fromUtf8(ippGetString(a, i, nullptr));
                r != QLatin1String("none"))
                reasons << r;
    // An answer without this attribute counts as accepting; only a plain no changes the message.
    bool accepting = true;
    if (ipp_attribute_t *a = ippFindAttribute(answer, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        accepting = ippGetBoolean(a, 0);
    ippDelete(answer);
    // The queue's own sentence is preferred; without one the keywords stand in, joined as in
    // "media-empty, toner-low".
    if (stated.isEmpty())
        stated = reasons.join(QStringLiteral(", "));
    if (!accepting)
        return stated.isEmpty() ? QStringLiteral("It is not accepting jobs.")
                                : QStringLiteral("It is not accepting jobs: ") + stated;
    return stated.isEmpty() ? library_text : library_text + QStringLiteral(" (") + stated + ')';
}

} // namespace

bool Send_Print_Job(const QString &printer, const QString &title, const QByteArray &pdf,
                    const QList<QPair<QByteArray, QByteArray>> &options, QString *error)
{
    // Kept in variables because the CUPS calls below take pointers into these bytes.
    const QByteArray name = printer.toUtf8();
    const QByteArray job_title = title.toUtf8();
    cups_option_t *opts = nullptr;
    int n = 0;
    for (const auto &[key, value] : options)
        n = cupsAddOption(key.constData(), value.constData(), n, &opts);
    const auto failed = [&](int job) {
        // Status and text are read before anything else: refusal_reason sends requests of its own,
        // which replace CUPS's last error.
        const ipp_status_t status = cupsLastError();
        const QString library_text = QString::fromUtf8(cupsLastErrorString());
        if (error)
            *error = refusal_reason(name, status, library_text);
        // A job number means the queue already holds an unfinished job; the last argument purges
        // it rather than leaving it listed as cancelled.
        if (job > 0)
            cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 1);
        cupsFreeOptions(n, opts);
        return false;
    };
    const int job =
        cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), job_title.constData(), n, opts);
    if (job <= 0)
        return failed(0);
    // HTTP_STATUS_CONTINUE means that the server is ready for the document's bytes. The final 1
    // marks this as the job's last document.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, job_title.constData(),
                          CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE)
        return failed(job);
    constexpr qsizetype k_chunk = 64 * 1024;
    for (qsizetype at = 0; at < pdf.size(); at += k_chunk) {
        // The last piece takes what is left: 150000 bytes go as 65536, 65536 and 18928.
        const qsizetype len = std::min(k_chunk, pdf.size() - at);
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData() + at, size_t(len)) !=
            HTTP_STATUS_CONTINUE)
            return failed(job);
    }
    // The server's verdict on the whole document comes here, so a job whose bytes were all written
    // can still fail.
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) > IPP_STATUS_OK_CONFLICTING)
        return failed(job);
    cupsFreeOptions(n, opts);
    return true;
}
