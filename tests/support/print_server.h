#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QProcess;

// A print system of the test's own: a private cupsd with its configuration,
// spool, output and logs in a folder of its own, listening only on a Unix
// socket there, and CUPS_SERVER set for this process (and the commands it
// starts), so nothing reaches the machine's own print system. Its default
// queue "PDF_A4" is a virtual PDF printer (cups-pdf) that writes each job as
// a PDF into Output_Folder().
//
// cups-pdf runs only as root and reads its settings from /etc/cups: the
// daemon runs as the current user (root) in a mount namespace of its own,
// where /etc/cups is this server's configuration folder. Packages: cups,
// cups-client, printer-driver-cups-pdf.
class Print_Server {
public:
    Print_Server();
    ~Print_Server();
    Print_Server(const Print_Server &) = delete;
    Print_Server &operator=(const Print_Server &) = delete;

    bool ok() const { return ok_; }
    // Why there is no server.
    QString reason() const { return reason_; }
    QString Socket() const;
    static QString Queue() { return QStringLiteral("PDF_A4"); }

    // Adds a virtual PDF printer like the default queue whose paper is US
    // Letter at 600 dpi with a printable area inside the sheet (side and
    // ends: the margins in points): its jobs are written as the default
    // queue's are.
    bool Add_Margins_Queue(const QString &name, double side, double ends);
    // Stops the daemon (the print system is then not running) and starts
    // it again with the queues it had; false when it does not come up.
    void Stop_Daemon();
    bool Start_Daemon();

    // Adds a queue whose driver offers only US Letter (with margins of 18
    // and 36 points) at 600 dpi; its jobs go nowhere.
    bool Add_Letter_Queue(const QString &name);
    // Runs a CUPS command (lpadmin, cupsreject, ...) against this server;
    // its exit status is 0 on success.
    int Run(const QString &program, const QStringList &args, QString *output = nullptr) const;

    // The PDFs the virtual printer has written, oldest first.
    QStringList Output_Files() const;
    QString Output_Folder() const;
    // Waits (at most a minute) until no job is pending or printing; false
    // when one still is.
    bool Wait_Idle() const;
    // Once the queue is idle, the PDF written for the one job sent since
    // there were `before` output files; empty when there is not exactly one.
    QString Job_Output(int before) const;
    // Jobs still pending or printing, and jobs ever accepted.
    int Active_Jobs() const;
    int Jobs_Accepted() const;
    // What the server keeps of each job it accepted, oldest first, as the
    // print system's own job attributes read them back (IPP Get-Jobs): the
    // job's name, its queue, its paper ("media") and its copies (0 when the
    // job carries none).
    struct Job {
        int id = 0;
        QString name;
        QString queue;
        QString media;
        int copies = 0;
    };
    QList<Job> Jobs() const;
    // Requests the server has answered so far (one line of its access log
    // each), those of this count left out; -1 when the log cannot be read.
    int Requests() const;

    // Under CI a print system that cannot start fails the test; elsewhere
    // the test is skipped with reason().
    static bool Must_Run();

private:
    bool start();
    bool launch();
    void stop();
    QString path(const QString &sub) const;

    QTemporaryDir dir_;
    QProcess *cupsd_ = nullptr;
    bool ok_ = false;
    QString reason_;
};
