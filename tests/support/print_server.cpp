/*
 * Builds a throwaway CUPS installation in a temporary folder and drives it for print tests. The
 * constructor runs start(), which checks the machine, writes the folders and configuration, calls
 * launch() for the daemon and then creates the default queue; Start_Daemon() reuses launch()
 * alone. Commands go through Run(), while results come back by three routes: the files in the
 * output folder, job queries over libcups, and the daemon's access log. The libcups queries depend
 * on launch() having pointed this process at the private socket. Methods that fail during start-up
 * leave their explanation in reason_.
 */
#include "print_server.h"

#include "outside_service.h"
#include "test_ends.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

#include <cups/cups.h>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Replaces the file's content with text as UTF-8. The parent folder must already exist, since
// opening a file does not create it. Writing an empty text counts as success, because only a
// negative result is an error.
bool write_file(const QString &path, const QString &text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

// A driver description with a single paper size, so no other can be chosen. The sheet is 612 by
// 792 points, and the imageable area gives left, bottom, right and top: 612 - 18 = 594 and 792 -
// 36 = 756 leave margins of 18 points at the sides and 36 at the ends.
const char *k_letter_ppd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "LETTER.PPD"
*Manufacturer: "Test"
*Product: "(Letter Only)"
*ModelName: "Letter Only"
*ShortNickName: "Letter Only"
*NickName: "Letter Only"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: Letter
*PageSize Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: Letter
*PageRegion Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: Letter
*ImageableArea Letter/US Letter: "18 36 594 756"
*DefaultPaperDimension: Letter
*PaperDimension Letter/US Letter: "612 792"
*OpenUI *Resolution/Resolution: PickOne
*OrderDependency: 20 AnySetup *Resolution
*DefaultResolution: 600dpi
*Resolution 600dpi/600 DPI: "<</HWResolution[600 600]>>setpagedevice"
*CloseUI: *Resolution
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
)ppd";

} // namespace

// QTemporaryDir replaces the X's with a unique suffix, so several servers can have folders side by
// side.
Print_Server::Print_Server() : dir_(QDir::tempPath() + QStringLiteral("/tavro-cups-XXXXXX"))
{
    ok_ = start();
    // A daemon that came up only half way is not left behind.
    if (!ok_)
        stop();
}

// This body runs before the members are destroyed, so the daemon has been stopped by the time dir_
// removes the folder it works in.
Print_Server::~Print_Server()
{
    stop();
}

// Asks the daemon to end, gives it 10 seconds, then kills it and waits up to 5 more. Resetting the
// pointer makes a second call do nothing, which matters because a failed start, Stop_Daemon() and
// the destructor may all come here.
void Print_Server::stop()
{
    if (cupsd_) {
        if (cupsd_->state() == QProcess::Running) {
            cupsd_->terminate();
            if (!cupsd_->waitForFinished(10000))
                cupsd_->kill();
            cupsd_->waitForFinished(5000);
        }
        delete cupsd_;
        cupsd_ = nullptr;
    }
}

bool Print_Server::Must_Run()
{
    return Services_Must_Run();
}

QString Print_Server::path(const QString &sub) const
{
    return dir_.path() + QLatin1Char('/') + sub;
}

// The path starts with a slash, which CUPS takes as a Unix socket rather than a host name. The
// same string serves as the daemon's Listen address and as the clients' server name, so the two
// cannot differ.
QString Print_Server::Socket() const
{
    return path(QStringLiteral("cups.sock"));
}

QString Print_Server::Output_Folder() const
{
    return path(QStringLiteral("out"));
}

// Checks every requirement before launching anything. The order of the later steps matters:
// folders, then the files in them, then the daemon that reads those files, then the queue, which
// lpadmin can only add to a running daemon.
bool Print_Server::start()
{
    if (!dir_.isValid()) {
        reason_ = QStringLiteral("no folder for the print system");
        return false;
    }
    // Only the two folders given are searched, not PATH, which often leaves out the sbin folders
    // for ordinary users.
    const QString cupsd = QStandardPaths::findExecutable(
        QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (cupsd.isEmpty() || !QFile::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf")) ||
        QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty()) {
        reason_ = QStringLiteral("no print system: cups, cups-client and printer-driver-cups-pdf "
                                 "are not installed");
        return false;
    }
    // /etc/cups must exist as a folder because launch() mounts the private configuration over it,
    // and a bind mount needs an existing mount point.
    if (geteuid() != 0 || unshare.isEmpty() || !QFileInfo(QStringLiteral("/etc/cups")).isDir()) {
        reason_ = QStringLiteral("the private print system needs root (the PDF printer's backend "
                                 "runs only as root) and unshare");
        return false;
    }
    // mkpath also makes missing parents, so "conf/ppd" creates conf, where the configuration files
    // are written below.
    for (const char *sub : {"conf/ppd", "spool", "cache", "state", "tmp", "log", "out", "pdfspool"})
        QDir().mkpath(path(QLatin1String(sub)));
    // The filters run as the print system's own user: they must reach the
    // folder and write their temporary files.
    const auto open_to_all = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                             QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    // QTemporaryDir creates its folder for the owner alone; this opens it for reading and
    // entering, but not writing, by others.
    QFile::setPermissions(dir_.path(), open_to_all);
    QFile::setPermissions(path(QStringLiteral("tmp")),
                          open_to_all | QFileDevice::WriteGroup | QFileDevice::WriteOther);
    // QFile's permissions have no sticky bit, so chmod adds it: tmp ends up as 1777, where users
    // can create files but not remove each other's.
    QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("+t"), path(QStringLiteral("tmp"))});

    // The first two files are named on the daemon's command line; cups-pdf.conf is found through
    // the mount over /etc/cups. "AccessLogLevel all" is what Requests() relies on to count every
    // request. The chain stops at the first file that fails.
    const QString conf = path(QStringLiteral("conf"));
    const bool written =
        write_file(conf + QStringLiteral("/cupsd.conf"),
                   QStringLiteral("Listen %1\nLogLevel warn\nAccessLogLevel all\nBrowsing Off\n"
                                  "WebInterface No\nDefaultAuthType None\nErrorPolicy abort-job\n"
                                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                  "  </Limit>\n</Policy>\n")
                       .arg(Socket())) &&
        write_file(conf + QStringLiteral("/cups-files.conf"),
                   QStringLiteral("ServerRoot %1/conf\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                                  "StateDir %1/state\nTempDir %1/tmp\n"
                                  "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                                  "PageLog %1/log/page_log\nFileDevice Yes\n")
                       .arg(dir_.path())) &&
        write_file(conf + QStringLiteral("/cups-pdf.conf"),
                   QStringLiteral("Out %1/out\nAnonDirName %1/out\nSpool %1/pdfspool\n"
                                  "Log %1/log\nGrp lp\nLabel 1\n")
                       .arg(dir_.path()));
    if (!written) {
        reason_ = QStringLiteral("the print system's configuration could not be written");
        return false;
    }

    if (!launch())
        return false;
    QString out;
    // The first command creates and enables the queue, the second makes it the default. Run()
    // replaces the text in out each time it collects output, so the reason shows what the failing
    // command said.
    if (Run(QStringLiteral("lpadmin"),
            {QStringLiteral("-p"), Queue(), QStringLiteral("-E"), QStringLiteral("-v"),
             QStringLiteral("cups-pdf:/"), QStringLiteral("-P"),
             QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"),
             // The PostScript the virtual printer takes is made by cairo,
             // which keeps the text readable in the PDF it writes.
             QStringLiteral("-o"), QStringLiteral("pdftops-renderer-default=pdftocairo")},
            &out) != 0 ||
        Run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), Queue()}, &out) != 0) {
        reason_ = QStringLiteral("the PDF queue could not be made: ") + out;
        return false;
    }
    return true;
}

// Starts the daemon on the existing configuration and returns once it answers. cupsd_ must be null
// on entry, as it is overwritten here. On failure the process object is left in place, and the
// caller must call stop().
bool Print_Server::launch()
{
    const QString cupsd = QStandardPaths::findExecutable(
        QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    const QString conf = path(QStringLiteral("conf"));
    cupsd_ = new QProcess;
    cupsd_->setProcessChannelMode(QProcess::MergedChannels);
    // A test that is ended (by its timeout, say) takes its daemon with it.
    cupsd_->setChildProcessModifier(End_With_Test(SIGTERM));
    // The private mount namespace keeps the bind mount invisible to the rest of the machine. The
    // second "sh" fills $0, so conf is $1 and cupsd is $2. Because of exec and -f, cupsd takes
    // over the shell's process and stays in the foreground, so the signals sent by stop() reach
    // the daemon itself.
    cupsd_->start(unshare, {QStringLiteral("-m"), QStringLiteral("--propagation"),
                            QStringLiteral("private"), QStringLiteral("sh"), QStringLiteral("-c"),
                            QStringLiteral("mount --bind \"$1\" /etc/cups && exec \"$2\" -f -c "
                                           "\"$1/cupsd.conf\" -s \"$1/cups-files.conf\""),
                            QStringLiteral("sh"), conf, cupsd});
    if (!cupsd_->waitForStarted(30000)) {
        reason_ = QStringLiteral("cupsd did not start: ") + cupsd_->errorString();
        return false;
    }
    // The variable is for commands started later, the call for libcups in this process. libcups
    // keeps this setting per thread, so job queries belong on the thread that launched the daemon.
    qputenv("CUPS_SERVER", Socket().toUtf8());
    cupsSetServer(Socket().toUtf8().constData());
    // The daemon answers once its socket is up.
    QElapsedTimer waited;
    waited.start();
    QString state;
    // The text is checked as well as the exit status: "scheduler is not running" fails the prefix
    // test. The wording is dependable because Run() forces the C locale.
    while (Run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &state) != 0 ||
           !state.startsWith(QLatin1String("scheduler is running"))) {
        // A daemon that has already exited ends the wait at once. The 30 second limit is only
        // looked at between attempts, so a slow lpstat can stretch it.
        if (cupsd_->state() != QProcess::Running || waited.elapsed() > 30000) {
            reason_ = QStringLiteral("cupsd does not answer: ") +
                      QString::fromLocal8Bit(cupsd_->readAll()).trimmed();
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

// The folder stays, with the configuration, queues and output in it, so Start_Daemon() can carry
// on from there. ok() keeps its last value.
void Print_Server::Stop_Daemon()
{
    stop();
}

// Does nothing if the daemon is running. Otherwise stop() first clears away a process object whose
// daemon has died, since launch() expects none.
bool Print_Server::Start_Daemon()
{
    if (cupsd_ && cupsd_->state() == QProcess::Running)
        return true;
    stop();
    ok_ = launch();
    if (!ok_)
        stop();
    return ok_;
}

// Works on an edited copy of the PDF driver's description, leaving the installed one untouched.
// False means that it could not be read, the copy could not be written, or lpadmin refused.
bool Print_Server::Add_Margins_Queue(const QString &name, double side, double ends)
{
    QFile source(QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QString ppd = QString::fromLatin1(source.readAll());
    // All four defaults are changed together so that they name the same sheet, whatever size each
    // named before.
    for (const char *key : {"PageSize", "PageRegion", "ImageableArea", "PaperDimension"})
        ppd.replace(
            QRegularExpression(QStringLiteral("\\*Default%1: \\S+").arg(QLatin1String(key))),
            QStringLiteral("*Default%1: Letter").arg(QLatin1String(key)));
    // The values are left, bottom, right and top, measured from the sheet's lower left corner.
    // With side 18 and ends 36 the area becomes "18 36 594 756".
    ppd.replace(QRegularExpression(QStringLiteral("\\*ImageableArea Letter/US Letter: \"[^\"]*\"")),
                QStringLiteral("*ImageableArea Letter/US Letter: \"%1 %2 %3 %4\"")
                    .arg(side)
                    .arg(ends)
                    .arg(612 - side)
                    .arg(792 - ends));
    // The driver's other name for the same sheet would stand for it.
    ppd.remove(QRegularExpression(QStringLiteral("^\\*\\w+ AnsiA/[^\\n]*\\n"),
                                  QRegularExpression::MultilineOption));
    ppd.replace(QStringLiteral("*DefaultResolution: 300dpi"),
                QStringLiteral("*DefaultResolution: 600dpi"));
    // The queue's name also names the file, so each queue gets its own description, and name must
    // be valid for both uses.
    const QString file = path(name + QStringLiteral(".ppd"));
    return write_file(file, ppd) &&
           Run(QStringLiteral("lpadmin"),
               {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), file, QStringLiteral("-o"),
                QStringLiteral("pdftops-renderer-default=pdftocairo")}) == 0;
}

// The device is /dev/null, so a job here can be inspected through Jobs() but adds nothing to
// Output_Files().
bool Print_Server::Add_Letter_Queue(const QString &name)
{
    const QString ppd = path(QStringLiteral("letter.ppd"));
    return write_file(ppd, QString::fromLatin1(k_letter_ppd)) &&
           Run(QStringLiteral("lpadmin"),
               {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("file:///dev/null"), QStringLiteral("-P"), ppd}) == 0;
}

// Blocks until the command ends, for at most 60 seconds. Returns its exit code, or -1 if it did
// not start, timed out or crashed. Output holds stdout and stderr together, and is left untouched
// on a timeout or failed start.
int Print_Server::Run(const QString &program, const QStringList &args, QString *output) const
{
    QProcess p;
    p.setChildProcessModifier(End_With_Test());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), Socket());
    // The commands' answers are read in English, whatever the test's locale.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// QDir::Time alone puts the newest first; Reversed turns that round, and Job_Output() depends on
// the newest being last.
QStringList Print_Server::Output_Files() const
{
    QStringList files;
    const QDir out(Output_Folder());
    for (const QFileInfo &f :
         out.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed))
        files << f.filePath();
    return files;
}

// The null name and the 0 ask for jobs of every queue and every user, over the default connection
// set up by launch().
int Print_Server::Active_Jobs() const
{
    cups_job_t *jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(n, jobs);
    return n;
}

int Print_Server::Jobs_Accepted() const
{
    cups_job_t *jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(n, jobs);
    return n;
}

// Sends one Get-Jobs request and rebuilds the jobs from the flat attribute list in the answer. The
// URI names no queue, so jobs of all queues are listed. An empty list can mean no jobs or no
// answer.
QList<Print_Server::Job> Print_Server::Jobs() const
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 "ipp://localhost/");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    // The job's name is kept from anyone but its owner: the jobs are ours.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    static const char *const wanted[] = {"job-id", "job-name", "job-printer-uri", "media",
                                         "copies"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    // cupsDoRequest frees the request itself, so only the answer is deleted below.
    ipp_t *answer = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QList<Job> jobs;
    if (!answer)
        return jobs;
    // The answer lists each job's attributes in turn, a separator between.
    Job job;
    // Stores the job collected so far and starts afresh. The answer's opening attributes belong to
    // no job; id is still 0 at the separator after them, so nothing is stored.
    const auto keep = [&] {
        if (job.id > 0)
            jobs << job;
        job = {};
    };
    for (ipp_attribute_t *a = ippFirstAttribute(answer); a; a = ippNextAttribute(answer)) {
        const char *name = ippGetName(a);
        if (!name) {
            keep();
            continue;
        }
        // Attributes are matched by name, so their order does not matter. The queue is the last
        // part of its URI: ".../printers/PDF_A4" gives "PDF_A4".
        const QByteArray n(name);
        if (n == "job-id")
            job.id = ippGetInteger(a, 0);
        else if (n == "job-name")
            job.name = QString::fromUtf8(ippGetString(a, 0, nullptr));
        else if (n == "job-printer-uri")
            job.queue =
                QString::fromUtf8(ippGetString(a, 0, nullptr)).section(QLatin1Char('/'), -1);
        else if (n == "media")
            job.media = QString::fromUtf8(ippGetString(a, 0, nullptr));
        else if (n == "copies")
            job.copies = ippGetInteger(a, 0);
    }
    // No separator need follow the last job, so it would be lost without this call.
    keep();
    ippDelete(answer);
    std::sort(jobs.begin(), jobs.end(), [](const Job &a, const Job &b) { return a.id < b.id; });
    return jobs;
}

// The caller takes the file count before sending the job. With before at 3, exactly 4 files must
// exist and the last is returned; 3 or 5 give an empty string. Waiting comes first, as the PDF may
// be unfinished while the job is active.
QString Print_Server::Job_Output(int before) const
{
    if (!Wait_Idle())
        return {};
    const QStringList files = Output_Files();
    return files.size() == before + 1 ? files.last() : QString();
}

bool Print_Server::Wait_Idle() const
{
    QElapsedTimer waited;
    waited.start();
    while (Active_Jobs() > 0) {
        if (waited.elapsed() > 60000)
            return false;
        QThread::msleep(50);
    }
    return true;
}

int Print_Server::Requests() const
{
    // The daemon writes a request's line after its answer has gone out, so
    // the last answered request may not be in the log yet. A request of the
    // test's own, sent after every earlier one was answered, is logged after
    // them: the lines before it are counted, the fences themselves are not.
    static int fences = 0;
    // The trailing space keeps fence 1 from matching fence 10, and a space follows the path in the
    // logged request line too. It is trimmed off for the request itself.
    const QByteArray fence = "/tavro-fence-" + QByteArray::number(++fences) + ' ';
    http_t *http = httpConnect2(Socket().toUtf8().constData(), 0, nullptr, AF_UNSPEC,
                                HTTP_ENCRYPTION_NEVER, 1, 30000, nullptr);
    if (!http)
        return -1;
    http_status_t status = HTTP_STATUS_ERROR;
    // No such page needs to exist: any final HTTP status will do, as only the logged line is
    // wanted.
    if (httpGet(http, fence.trimmed().constData()) == 0) {
        while ((status = httpUpdate(http)) == HTTP_STATUS_CONTINUE) {
        }
        httpFlush(http);
    }
    httpClose(http);
    if (status == HTTP_STATUS_ERROR)
        return -1;
    QElapsedTimer waited;
    waited.start();
    // The log is read again in full each time until the fence appears, for up to 30 seconds.
    while (waited.elapsed() < 30000) {
        QFile f(path(QStringLiteral("log/access_log")));
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray log = f.readAll();
            const qsizetype at = log.indexOf(fence);
            if (at >= 0) {
                int count = 0;
                // If the fence is on the first line, lastIndexOf gives -1, line_start is 0 and the
                // count is 0. Five requests and one older fence before it give 5. The empty piece
                // after the last newline has no quote and is passed over.
                const qsizetype line_start = log.lastIndexOf('\n', at) + 1;
                for (const QByteArray &line : log.left(line_start).split('\n'))
                    if (line.contains('\"') && !line.contains("/tavro-fence-"))
                        ++count;
                return count;
            }
        }
        QThread::msleep(10);
    }
    return -1;
}
