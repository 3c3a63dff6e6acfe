#pragma once

#include "outside_service.h"
#include "test_ends.h"

#include "platform/broken_pipe.h"

#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <memory>

class Print_Server;

// Gives one test executable a home of its own (HOME, the XDG folders and
// TMPDIR), so that no test sees another's settings or data and none writes
// outside its home and its build folder, and the program's identity.
// The home goes however the test ends: a watch started beside the test
// removes it when the test is gone without having removed it (crashed,
// killed, or ended with exit()).
class Test_Env {
public:
    Test_Env();
    ~Test_Env();
    QString home() const { return dir_.path(); }
    // The folder where tests leave PNG renderings for a person to look at (a
    // folder of its own for each screen but the designed 1280 by 960 one).
    static QString renderings_dir();

private:
    Watched_Temporary_Dir dir_;
};

// Like QTEST_MAIN, with the private home set up before the application exists
// and the process set up as the program sets up its own: a closed pipe is an
// error, not the end of the run. A run in which nothing failed but a function
// was skipped for a missing service ends with 77, which CTest counts as
// skipped.
#define TAVRO_TEST_MAIN(TestObject)                                                                \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        ignoreBrokenPipes();                                                                       \
        Test_Env_Block_Broken_Pipes();                                                             \
        Test_Env env;                                                                              \
        QApplication app(argc, argv);                                                              \
        Test_Env_Init_App();                                                                       \
        const std::shared_ptr<Print_Server> printer = Test_Env_Default_Printer();                  \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return Test_Env_Exit_Code(QTest::qExec(&tc, argc, argv));                                  \
    }

void Test_Env_Init_App();

// The test's exit code from the number of failed functions: 77 (skipped) when
// none failed but a function was skipped for want of a service
// (TAVRO_NEEDS_SERVICE), each named with its reason; else the number.
int Test_Env_Exit_Code(int failures);

// The factors of the screen the test runs on, as start-up measures them
// (Reset_Globals puts back those of the designed 1280 by 960 screen). Form
// tests that run on several screens call it after Reset_Globals.
void Use_Screen_Factors();

// The program as the tests that open its real windows start it: its globals
// reset and every form wired, its collections and contacts in folder and its
// pictures in folder/pics, the splash over at once and the message boxes
// answered by script.
void Start_Program_In(const QString &folder);

// A stamp collection of one empty record, on show and the whole selection,
// and the review report of it chosen: what the forms that work on the record
// on show (accounts, the editor, the preview) open on.
void Use_One_Empty_Stamp();

// True when this run of the test takes the cases of part: CTest runs a heavy
// test as several parts side by side (TAVRO_TEST_PART, tavro_add_test_parts
// in tests/CMakeLists.txt); run by hand, without it, a test takes them all.
bool Test_Part(const char *part);

// With TAVRO_TEST_DEFAULT_PRINTER set (the test command's second run of the
// tests that print), a private print system with a default PDF queue
// (support/print_server.h) stands under the whole test, as a developer's
// printer would: tests must still keep away from it unless they ask for it.
// When it cannot start the test fails under CI and is skipped elsewhere
// (exit code 77). Otherwise nothing.
std::shared_ptr<Print_Server> Test_Env_Default_Printer();

// The test library puts its crash handler over every fatal signal, SIGPIPE
// among them, whatever the program set: a SIGPIPE raised in a library's
// thread (a scanner backend's reader on cancel) would end the run in that
// handler, which can itself hang there. So SIGPIPE is also blocked here, before
// any thread exists (threads inherit the mask): a write to a closed pipe then
// fails with EPIPE, as it does in the program.
void Test_Env_Block_Broken_Pipes();

// Makes a folder refuse new files for as long as it lives: by its permissions
// for an ordinary user, by the immutable attribute for root (whom permissions
// do not stop). ok() is false where neither could be done.
class Read_Only_Folder {
public:
    explicit Read_Only_Folder(const QString &path);
    ~Read_Only_Folder();
    bool ok() const { return ok_; }
    // The system's words for a new file refused there ("Permission denied",
    // or "Operation not permitted" for root), as a program is told them.
    QString Reason() const;

private:
    QString path_;
    bool ok_ = false;
    bool immutable_ = false;
};
