#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// What a child process's work handed back.
struct Child_Answer {
    bool ran = false; // false: no pipe or no child, and text says why
    int status = 0;   // the child's end, as waitpid gives it
    QString text;     // what the work returned
};

// Runs work in a forked child and hands back what it returned, through a
// pipe; the child's changes to memory stay in it. The work must not use
// QVERIFY, and a work that ends the process returns nothing.
Child_Answer Run_In_Child(const std::function<QString()> &work);
// The same, as one text: what the work returned, why it did not run, how
// the child ended abnormally, or silent for a child that ended without a
// word.
QString Child_Text(const std::function<QString()> &work, const QString &silent);

// The checks of work in a child, collected there (a failed QVERIFY would
// not reach the parent): the work returns result(), done when every check
// held, else what did not.
struct Child_Checks {
    static inline const QString done = QStringLiteral("done");
    QStringList failed;
    void operator()(bool held, const QString &what)
    {
        if (!held)
            failed << what;
    }
    QString result() const { return failed.isEmpty() ? done : failed.join(QStringLiteral("; ")); }
};

// Gives up, for this process and what it starts, the powers that let root
// pass over a file's permissions (CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH).
// False when they cannot be given up.
bool Drop_File_Override();

// The same as Run_In_Child, with the child stripped of the powers that let root pass over a
// file's permissions (CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH): it meets the
// files as their owner does, so a file its owner may not read cannot be read
// there even when the tests run as root. The child's text says so, and the
// work does not run, when the powers cannot be dropped.
Child_Answer Run_In_Child_Without_Override(const std::function<QString()> &work);
