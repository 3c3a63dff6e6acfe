#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// A test that needs a service from outside the program (a print system, a
// session bus, a sound server, a mail server, an X server) starts one of its
// own; one that needs the system's powers (a tmpfs mount, namespaces) asks for
// them. Under CI (CI set in the environment) a service that cannot be had
// fails the test, so a machine that lacks it cannot pass by skipping;
// elsewhere the function is skipped and says why, and the whole test is then
// reported to CTest as skipped rather than passed (see TAVRO_TEST_MAIN), so a
// run never counts what it did not try.
inline bool Services_Must_Run()
{
    return !qEnvironmentVariableIsEmpty("CI");
}

// "function: why" for each test function of this run skipped for want of a
// service.
inline QStringList &Missing_Services()
{
    static QStringList skipped;
    return skipped;
}

// In a test function (QtTest included): unless present, fails the function
// under CI, or skips it, with why.
#define TAVRO_NEEDS_SERVICE(present, why)                                                          \
    do {                                                                                           \
        if (!(present)) {                                                                          \
            const QString tavro_why_ = (why);                                                      \
            if (Services_Must_Run())                                                               \
                QFAIL(qPrintable(tavro_why_));                                                     \
            Missing_Services() << QString::fromLatin1(QTest::currentTestFunction()) +              \
                                      QStringLiteral(": ") + tavro_why_;                           \
            QSKIP(qPrintable(tavro_why_));                                                         \
        }                                                                                          \
    } while (false)
