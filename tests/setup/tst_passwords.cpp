/*
 * Exercises the two password forms: SetPass, which stores a new password, and EnterPass, which
 * asks for it. Tests type into the boxes, queue answers for the messages, then check the stored
 * setting, G_Answer and whether the form closed. The stored setting is shared state, so init()
 * removes it before every test and data row. A wrong password ends the whole process, so that case
 * runs in a second copy of this executable, whose printed output the parent test inspects.
 */
#include "rendering_checks.h"
#include "child_process.h"
#include "test_env.h"

#include "controls/zel_label.h"
#include "dressing/messages.h"
#include "platform/settings.h"
#include "setup/set_pass.h"
#include "shell/password.h"
#include "store/state/handovers.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "wiring.h"

#include <QLineEdit>
#include <QProcess>
#include <memory>

namespace {

// Set only in the environment of the child process. wrong_password_child skips itself without it,
// as an ordinary run would otherwise be ended halfway.
const char *const k_child = "TAVRO_PASSWORD_CHILD";

// Gives only the texts, in the order of the script's record, so one comparison covers which
// messages came, how many and in what order.
QStringList asked_texts()
{
    QStringList texts;
    for (const Msg_Asked &a : Msg_Script::Asked_List())
        texts << a.text;
    return texts;
}

} // namespace

class Tst_Passwords : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> opener;

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        // The refused rows of set_pass_ok expect an empty setting, which holds only if no earlier
        // password is left behind.
        settings::remove("init", "PassWord");
        // A marker that no test expects as a result, so a form that never sets an answer is
        // noticed.
        G_Answer = "untouched";
        opener = std::make_unique<QWidget>();
    }
    void cleanup()
    {
        Msg_Script::Reset();
        // The forms given this widget live on the tests' stacks and are already gone, so none
        // outlives its opener.
        opener.reset();
    }

    // OK checks the length of both entries first, then that they agree
    // exactly; only a confirmed entry is stored, and then as a hash.
    void set_pass_ok_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("emptied");
        const QString short_msg = "Password must be at least 6 charcters long";
        const QString differ = "Password NOT confirmed, please re-enter";
        const QStringList done = {"Please write down the Password",
                                  "This Password must be used from now on"};
        QTest::newRow("five refused") << "abcde"
                                      << "abcde" << QStringList{short_msg} << false << false;
        // This pair breaks both rules, being too short in the second box and different from the
        // first. Expecting the length message alone proves which check comes first.
        QTest::newRow("short confirmation") << "abcdef"
                                            << "abcde" << QStringList{short_msg} << false << false;
        QTest::newRow("six accepted") << "abcdef"
                                      << "abcdef" << done << true << false;
        // Two letters, two blanks and two letters make six, so blanks must not be stripped before
        // counting.
        QTest::newRow("blanks count") << "ab  de"
                                      << "ab  de" << done << true << false;
        // Both entries have six characters and differ only in the capital. Unlike a length
        // failure, a mismatch empties both boxes.
        QTest::newRow("letter case") << "Secret"
                                     << "secret" << QStringList{differ} << false << true;
    }
    void set_pass_ok()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, messages);
        QFETCH(bool, stored);
        QFETCH(bool, emptied);
        SetPass form(opener.get());
        form.show();
        QTest::keyClicks(form.Text1, first);
        QTest::keyClicks(form.Text2, second);
        // Two answers cover the accepted case, which shows two messages. A refusal uses one, and
        // cleanup() discards the other.
        Msg_Script::Queue({"4", "4"});
        form.MBX1_MouseUp();
        QCOMPARE(asked_texts(), messages);
        const QString saved = settings::value("init", "PassWord");
        if (stored) {
            // The messages were answered "4", so the form itself must set "0" after them.
            QCOMPARE(G_Answer, QString("0"));
            QVERIFY(!form.isVisible());
            QVERIFY(saved != first); // never the password itself
            // Asks Password_Matches rather than comparing with a fresh hash, so the test does not
            // rely on two hashes of one password being equal.
            QVERIFY(Password_Matches(first, saved));
        } else {
            // Only the message's own answer: neither stored nor cancelled.
            QCOMPARE(G_Answer, QString("4"));
            QVERIFY(form.isVisible());
            QVERIFY(saved.isEmpty());
        }
        QCOMPARE(form.Text1->text().isEmpty(), emptied);
        QCOMPARE(form.Text2->text().isEmpty(), emptied);
    }

    // Cancel (the button or Ctrl+C) answers "10" and keeps the old password.
    void set_pass_cancel()
    {
        const QString old = Hash_Password("before1");
        settings::setValue("init", "PassWord", old);
        for (bool by_key : {false, true}) {
            // Put back for each round, since the first leaves "10" behind and would let the second
            // pass without doing anything.
            G_Answer = "untouched";
            SetPass form(opener.get());
            form.show();
            // Both entries agree and have eight characters, so OK would have stored them; only
            // cancelling keeps the old password.
            QTest::keyClicks(form.Text1, "another1");
            QTest::keyClicks(form.Text2, "another1");
            // Sent to the text box, where Ctrl+C normally means copy; the form must take it as
            // Cancel instead.
            if (by_key)
                QTest::keyClick(form.Text2, Qt::Key_C, Qt::ControlModifier);
            else
                form.MBX2_MouseUp();
            QCOMPARE(G_Answer, QString("10"));
            QVERIFY(!form.isVisible());
            QCOMPARE(settings::value("init", "PassWord"), old);
        }
    }

    // Every letter goes into the box, "o" too; the right password closes
    // the prompt; with none stored an empty entry opens the program.
    void enter_pass_right()
    {
        settings::setValue("init", "PassWord", Hash_Password("Photo 9"));
        EnterPass form(opener.get());
        form.show();
        QTest::keyClicks(form.Text1, "Photo 9");
        QCOMPARE(form.Text1->text(), QString("Photo 9"));
        QVERIFY(form.isVisible());
        // A QDialog normally closes on Esc, so this prompt has to hold the key back.
        QTest::keyClick(form.Text1, Qt::Key_Escape);
        QVERIFY(form.isVisible()); // no way past it but the password
        QTest::keyClick(form.Text1, Qt::Key_Return);
        QVERIFY(!form.isVisible());
        // A hidden form alone could also mean a rejected one; the result tells them apart.
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(Msg_Script::Asked_List().isEmpty());

        settings::remove("init", "PassWord");
        EnterPass empty(opener.get());
        empty.show();
        empty.MBX1_MouseUp();
        QCOMPARE(empty.result(), int(QDialog::Accepted));
    }

    // The program hands the start-up prompt to this form.
    void start_handover_wired()
    {
        // Checked empty first, so the second check shows that Wire_Program() is what fills it.
        QVERIFY(!G_Handovers.start_password);
        Wire_Program();
        QVERIFY(bool(G_Handovers.start_password));
    }

    // A wrong password ends the process inside the prompt, after its
    // message; run in a child process of this test.
    void enter_pass_wrong_ends()
    {
        QProcess child;
        child.setChildProcessModifier(End_With_Test());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The marker is added to a copy of the full environment, so the child keeps the settings
        // this run was started with.
        env.insert(k_child, "1");
        child.setProcessEnvironment(env);
        // Naming one test function makes the child run that one instead of the whole class.
        child.start(QCoreApplication::applicationFilePath(), {"wrong_password_child"});
        const QString hung =
            Wait_For_Finished(child, QStringLiteral("the wrong password's prompt"));
        QVERIFY2(hung.isEmpty(), qPrintable(hung));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // ASKING proves that the child got as far as the prompt; a child that skipped or failed
        // early would also lack the other two marks. Their absence then shows that the process
        // ended inside the key press.
        QVERIFY2(out.contains("ASKING"), qPrintable(out));
        QVERIFY2(!out.contains("SURVIVED"), qPrintable(out));
        QVERIFY2(!out.contains("PASS   : Tst_Passwords::wrong_password_child"), qPrintable(out));
    }
    void wrong_password_child()
    {
        if (qEnvironmentVariableIsEmpty(k_child))
            QSKIP("runs only as the child of enter_pass_wrong_ends");
        settings::setValue("init", "PassWord", Hash_Password("right one"));
        EnterPass form(opener.get());
        form.show();
        QTest::keyClicks(form.Text1, "wrong one");
        Msg_Script::Queue({"4"});
        std::printf("ASKING\n");
        // Output to a pipe is buffered, so without the flush the line could be lost when the
        // process ends.
        std::fflush(stdout);
        // Ctrl+O presses OK. The queued "4" answers the message that comes before the end, and the
        // lines below run only if the process is still alive.
        QTest::keyClick(form.Text1, Qt::Key_O, Qt::ControlModifier);
        std::printf("SURVIVED %s\n", qPrintable(asked_texts().join('|')));
        QFAIL("the program went on after a wrong password");
    }

    void renderings()
    {
        SetPass set(opener.get());
        set.show();
        QVERIFY(QTest::qWaitForWindowExposed(&set));
        QTest::keyClicks(set.Text1, "secret");
        const QImage shot = set.grab().toImage();
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/set_pass.png"));
        QVERIFY(Title_Shown(&set, set.ZelLabel1_0->y()));
        const QRect box = Rect_In(&set, set.Text1);
        // The colour at the centre of the box serves as the background, so the count relies on no
        // star being drawn at that point.
        QVERIFY(Unlike_Ink(shot, box, shot.pixelColor(box.center())).count > 20); // the stars
        QVERIFY(Unlike_Ink(shot, Rect_In(&set, set.ZelLabel1_1),
                           shot.pixelColor(Rect_In(&set, set.ZelLabel1_1).topLeft()))
                    .count > 20);
        // Cancels the first form so that it is closed before the second is shown and grabbed.
        set.MBX2_MouseUp();

        EnterPass enter(opener.get());
        enter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&enter));
        const QImage shot2 = enter.grab().toImage();
        QVERIFY(shot2.save(Test_Env::renderings_dir() + "/enter_pass.png"));
        const QRect label = Rect_In(&enter, enter.ZelLabel1);
        // The short title beside the emblem.
        const int after_emblem = Emblem_Rect(&enter).right() + 1;
        QVERIFY(Find_Ink(shot2, QRect(after_emblem, 0, shot2.width() - after_emblem, label.top()),
                         Is_Title_Ink)
                    .count > 300);
        // The label's corner pixel gives the background colour, and enough pixels must differ from
        // it for the text to count as drawn.
        QVERIFY(Unlike_Ink(shot2, label, shot2.pixelColor(label.topLeft())).count > 20);
    }
};

TAVRO_TEST_MAIN(Tst_Passwords)
#include "tst_passwords.moc"
