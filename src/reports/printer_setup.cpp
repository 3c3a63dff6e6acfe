#include "reports/printer_setup.h"

#include "dressing/messages.h"
#include "platform/page_target.h"
#include "platform/settings.h"
#include "platform/values.h"
#include "shell/print_system.h"
#include "store/state/dressing_state.h"
#include "store/state/report_state.h"
#include "store/state/stand_ins.h"

#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cmath>

namespace {

// A setting read as a 16-bit number; false when it is not one.
bool read_code(const QString &key, const QString &fallback, int *out)
{
    bool ok = false;
    const double v =
        settings::value(QStringLiteral("Printer"), key, fallback).trimmed().toDouble(&ok);
    if (!ok || v < -32768 || v > 32767)
        return false;
    *out = Round_Even_Int(v);
    return true;
}

// With no printer the run goes to a PDF in the documents folder.
Page_Target::Pdf_Name documents_pdf()
{
    // Named after the job printed: its own title where it gives one (labels,
    // an editor document), else the report's.
    const QString job = G_Printer ? G_Printer->Job_Title() : QString();
    QString title = (job.isEmpty() ? G_Report_Title : job).trimmed();
    title.replace(QRegularExpression(QStringLiteral(R"([\\/:*?"<>|\x00-\x1f])")),
                  QStringLiteral("_"));
    if (title.isEmpty() || title.startsWith(QLatin1Char('.')))
        title = QStringLiteral("Report");
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(folder);
    const QDateTime now = G_Stand_Ins.clock ? G_Stand_Ins.clock() : QDateTime::currentDateTime();
    // Another report of the title in the same second gets a numbered name
    // as it is written, and a title too long for a file name is shortened
    // then (Page_Target::pdf_namer).
    const QString name = title + QLatin1Char(' ') +
                         now.toString(QStringLiteral("yyyy-MM-dd hh-mm-ss")) +
                         QStringLiteral(".pdf");
    return {QDir(folder).filePath(name), title.size()};
}

// Every job of the shared printer ends here: the user is told where a PDF
// without a printer went, and of every job the print system refused or that
// could not be written, with the reason; a cancelled run says nothing.
void job_ended(QWidget *owner, const Page_Target &printer, const Page_Target::Job_Result &job)
{
    using Outcome = Page_Target::Job_Result::Outcome;
    switch (job.outcome) {
    case Outcome::Saved:
        if (printer.Pdf_File().isEmpty())
            Show_Msg(owner,
                     QStringLiteral("No printer is installed.\r\nThe report is saved as ") +
                         QDir::toNativeSeparators(job.device),
                     1, 1);
        break;
    case Outcome::Failed:
        if (!printer.Facts().installed)
            Show_Msg(owner,
                     (job.device.isEmpty() ? QStringLiteral("The job was not printed:")
                                           : QStringLiteral("The printer ") + job.device +
                                                 QStringLiteral(" did not take the job:")) +
                         QStringLiteral("\r\n") + job.reason,
                     0, 1);
        else if (printer.Printer_Name().isEmpty() ||
                 (!printer.Facts().real && printer.Facts().installed))
            Show_Msg(owner,
                     QStringLiteral("The report could not be saved as ") +
                         QDir::toNativeSeparators(job.device) + QStringLiteral("\r\n") + job.reason,
                     0, 1);
        else
            Show_Msg(owner,
                     QStringLiteral("The printer ") + job.device +
                         QStringLiteral(" did not take the job:\r\n") + job.reason,
                     0, 1);
        break;
    case Outcome::Sent:
    case Outcome::Cancelled:
        break;
    }
}

} // namespace

Page_Target &The_Printer()
{
    if (!G_Printer) {
        G_Printer = std::make_shared<Page_Target>(Page_Target::Kind::Printer);
        Page_Target *printer = G_Printer.get();
        printer->pdf_namer = documents_pdf;
        printer->job_title = [] {
            const QString title = G_Report_Title.trimmed();
            return title.isEmpty() ? QStringLiteral("Tavro5") : title;
        };
        printer->job_ended = [printer](const Page_Target::Job_Result &job) {
            job_ended(nullptr, *printer, job);
        };
    }
    return *G_Printer;
}

void Printer_Setup(QWidget *owner, const int &orientation)
{
    Page_Target &printer = The_Printer();
    // What the job comes to is told over the window that printed.
    printer.job_ended =
        [&printer, shown_over = QPointer<QWidget>(owner)](const Page_Target::Job_Result &job) {
            job_ended(shown_over, printer, job);
        };

    G_Page_W = 0;
    G_Page_H = 0;

    // The print system is asked afresh once for each job set up here; the
    // job itself is measured and drawn from these answers.
    Refresh_Print_System();
    const QStringList installed = Installed_Printers();
    // The printer chosen in the printer defaults (matched exactly), else the
    // one printed on before while it is installed, else the default. A
    // chosen printer that is gone stays the job's printer, and so does a
    // queue printed on before when the print system lists none (it has
    // stopped): the job is refused as it starts, never sent elsewhere
    // unasked. With no printer chosen and none listed, the job goes to a PDF
    // only where no print system is installed or it runs with no printer: a
    // print system installed but not running refuses the job.
    QString name = settings::value(QStringLiteral("Printer"), QStringLiteral("Printer"));
    if (name.isEmpty()) {
        const QString before = printer.Printer_Name();
        if (!before.isEmpty() && printer.Facts().real && installed.isEmpty())
            name = before;
        else
            name = installed.contains(before) ? before : Default_Printer_Name();
    }
    if (!name.isEmpty() && !installed.contains(name))
        Choose_Missing_Printer(printer, name);
    else if (name.isEmpty() && installed.isEmpty() && Print_System_Stopped())
        Choose_Missing_Printer(printer, QString());
    else
        Choose_Printer(printer, name, G_Stand_Ins.print_pdf_file);

    int code = 0;
    if (read_code(QStringLiteral("PaperS"), QStringLiteral("9"), &code))
        printer.Set_Paper(code);
    if (read_code(QStringLiteral("Quality"), QStringLiteral("-3"), &code))
        printer.Set_Quality(code);

    printer.Set_Orientation(orientation);
    printer.Scale_Twips();
    G_Orient = orientation;

    // The measuring job is only a flag here: the pages reach the device at
    // EndDoc, so discarding it below sends nothing.
    // (A printer that takes no job is not asked: that would refuse it.)
    if (printer.Facts().installed)
        printer.Print(QString(), false);
    const QSizeF area = printer.Device_Printable_Twips();
    // Beyond 32767 twips a measure cannot be held: the default stands.
    const auto measure = [](double twips) {
        const long v = std::lround(twips);
        return v > 32767 ? 0 : int(v);
    };
    G_Page_W = measure(area.width());
    G_Page_H = measure(area.height());

    if (orientation == 1) {
        if (G_Page_W == 0)
            G_Page_W = 11520;
        if (G_Page_H == 0)
            G_Page_H = 16382;
    } else {
        if (G_Page_W == 0)
            G_Page_W = 16382;
        if (G_Page_H == 0)
            G_Page_H = 11520;
    }
    printer.KillDoc();

    printer.Set_Fallback_Twips(G_Page_W, G_Page_H);
    printer.Set_Orientation(orientation);
    printer.Scale_Percent();
    printer.Set_FontTransparent(true);
    // The preview lays its pages out on this printer's measures, so the
    // pages it shows are the pages printed, line for line.
    if (G_Pic)
        G_Pic->Set_Layout_Resolution(printer.Resolution());
}
