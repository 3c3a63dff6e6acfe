#pragma once

#include <QByteArray>
#include <QList>
#include <QMarginsF>
#include <QPageSize>
#include <QPair>
#include <QString>
#include <QStringList>
#include <map>

// One paper a printer offers, with the edges it cannot print on (points, the
// paper upright).
struct Printer_Paper {
    QPageSize size;
    QMarginsF margins;
};

// What a printer says about itself: asked once and kept, so that measuring
// and drawing never go back to the print system.
struct Printer_Facts {
    QString name;
    // A queue of the print system; false for a printer that only stands in
    // (its jobs go to the PDF fallback).
    bool real = false;
    // False for a printer chosen by name that is not installed (or whose
    // print system is not running): its jobs go to no other printer and
    // to no PDF; each ends as not taken, with the reason.
    bool installed = true;
    // Why such a printer takes no job, as known when it was chosen ("" for
    // the generic reason).
    QString refusal;
    QList<Printer_Paper> papers; // empty: takes any paper, with no margins
    QPageSize default_paper{QPageSize::A4};
    QList<int> resolutions; // dots per inch; empty: takes any
    int default_resolution = 300;

    // The offered paper of that size (matched by its measures), or nullptr.
    const Printer_Paper *Paper(const QPageSize &size) const;
    bool Takes_Paper(const QPageSize &size) const { return papers.isEmpty() || Paper(size); }
    bool Takes_Resolution(int dpi) const
    {
        return resolutions.isEmpty() || resolutions.contains(dpi);
    }
};

// The print system's answers (CUPS through Qt's printer information), each
// asked once and kept until Forget(): the installed printers, the default
// printer and the facts of each printer asked for.
class Print_Answers {
public:
    const QStringList &Printers();
    const QString &Default_Printer();
    // nullptr when no printer of that name is installed.
    const Printer_Facts *Facts(const QString &name);
    void Forget();

private:
    bool listed_ = false;
    QStringList printers_;
    QString default_;
    std::map<QString, Printer_Facts> facts_;
};

// Whether the print system's scheduler takes connections now.
bool Print_System_Answers();
// Whether this machine prints through a print system at all: a scheduler is
// named for it (CUPS_SERVER, a client.conf) or the local one is installed.
// False where none is installed (jobs then go to a PDF).
bool Print_System_Installed();

// Sends a finished PDF document to a print queue as one job, with CUPS
// options (name, value). False, with the reason, when the queue refuses the
// job or the sending fails; nothing is left in the queue then. The reason is
// the queue's own where it states one (why it rejects jobs), and names a
// printer that is not installed, and a print system that is not running, as
// such.
bool Send_Print_Job(const QString &printer, const QString &title, const QByteArray &pdf,
                    const QList<QPair<QByteArray, QByteArray>> &options, QString *error);
