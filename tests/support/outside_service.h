#pragma once

#include <QString>
#include <QtGlobal>

// A test that needs a service from outside the program (a print system, a
// session bus, a sound server, a mail server) starts one of its own. Under CI
// (CI set in the environment) a service that cannot be had fails the test, so
// a machine that lacks it cannot pass by skipping; elsewhere the test is
// skipped and says why.
inline bool Services_Must_Run()
{
    return !qEnvironmentVariableIsEmpty("CI");
}

// In a test function (QtTest included): unless present, fails the function
// under CI, or skips it, with why.
#define TAVRO_NEEDS_SERVICE(present, why)                                                          \
    do {                                                                                           \
        if (!(present)) {                                                                          \
            const QString tavro_why_ = (why);                                                      \
            if (Services_Must_Run())                                                               \
                QFAIL(qPrintable(tavro_why_));                                                     \
            QSKIP(qPrintable(tavro_why_));                                                         \
        }                                                                                          \
    } while (false)
