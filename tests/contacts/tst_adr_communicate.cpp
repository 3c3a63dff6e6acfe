// The contacts book's "Communicate" menu: the modem over a pseudo-terminal
// pair (the load's hang-up, a call's exact commands, the port question,
// refused numbers), the telephone dialler through a tel: link, and e-mail,
// web and other programs through a recording launcher.

#include "test_env.h"

#include "contacts/adr.h"
#include "dressing/messages.h"
#include "platform/launcher.h"
#include "platform/modem.h"
#include "platform/settings.h"
#include "store/contact_rec.h"
#include "store/state/contacts_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <fcntl.h>
#include <memory>
#include <stdlib.h>
#include <unistd.h>

namespace {

// A pseudo-terminal pair: the book opens the terminal side as its modem's
// port, the test reads what reaches the other side.
class Pty_Pair {
public:
    // If a step fails, terminal_ stays empty and ok() answers false. The descriptor may be open
    // even then, so the destructor goes by master_ and not by ok().
    Pty_Pair()
    {
        // O_NOCTTY keeps the pair from becoming the test process's controlling terminal.
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        // The terminal side can be opened only after grantpt() and unlockpt() have succeeded. The
        // short-circuit keeps both from being called with -1.
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            return;
        // ptsname() returns a static buffer that a later call may overwrite, so the name is copied
        // at once.
        terminal_ = QString::fromLocal8Bit(ptsname(master_));
        // Without O_NONBLOCK, Read() would hang as soon as the buffer is empty. The flags already
        // set are fetched first and kept.
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~Pty_Pair()
    {
        if (master_ >= 0)
            close(master_);
    }
    bool ok() const { return !terminal_.isEmpty(); }
    QString terminal() const { return terminal_; }
    // Everything written to the terminal side since the last read.
    QByteArray Read()
    {
        QByteArray all;
        char buf[256];
        // Reads chunks of up to 256 bytes until read() gives 0 or an error. That covers EAGAIN
        // when nothing is waiting and, on Linux, EIO once the book has closed its side and the
        // buffered bytes are drained.
        for (;;) {
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0)
                break;
            all.append(buf, int(n));
        }
        return all;
    }

private:
    int master_ = -1;
    QString terminal_;
};

// The message texts in the order they were asked. Comparing the whole list also proves that no
// further message came up.
QStringList asked_texts()
{
    QStringList texts;
    for (const Msg_Script::Asked &a : Msg_Script::Asked_List())
        texts << a.text;
    return texts;
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function and each data row, so each
// starts with a new directory, a new pseudo-terminal and an empty list of launches.
class Tst_Adr_Communicate : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Lives on through cleanup(), so the form is deleted while its modem's other side is still
    // open. The next init() replaces the pair.
    std::unique_ptr<Pty_Pair> pty;
    QList<Launch_Request> launched;
    // The launcher's answer, looked up at each launch, so a test can change it halfway through.
    bool launch_ok = true;

    // The book on one contact; port 4 is the pseudo-terminal, every other
    // port a device that does not exist.
    ADR *book(const QString &organisation = {})
    {
        Contact_Rec c;
        c.Contact_Id = "0";
        c.Surname = "Doe";
        c.First_Name = "John";
        c.Organisation = organisation;
        G_Contacts = {c};
        // The index of the last contact, not a count: one contact gives 0.
        G_Adr_Last = 0;
        // On failure QVERIFY leaves with a bare return, which a function returning a pointer
        // cannot hold, so it sits in a void lambda. A failed save marks the test as failed, but
        // book() still goes on to load.
        [] { QVERIFY(Save_Contacts()); }();
        ADR *f = Load_Adr();
        return f;
    }

private slots:
    // A check that fails in here makes Qt Test skip the test function, so no test runs without a
    // working pseudo-terminal.
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        dir = std::make_unique<QTemporaryDir>();
        G_Adr_Dir = dir->path() + "/";
        G_People_Dir = dir->path() + "/";
        pty = std::make_unique<Pty_Pair>();
        QVERIFY(pty->ok());
        const QString terminal = pty->terminal();
        // Port 2, for example, becomes /nonexistent/ttyS1, which cannot be opened. That is how the
        // tests get a failing port.
        G_Stand_Ins.modem_device = [terminal](int port) {
            return port == 4 ? terminal : QStringLiteral("/nonexistent/ttyS%1").arg(port - 1);
        };
        G_Stand_Ins.modem_settle_ms = 0;
        G_Stand_Ins.dial_up = [] { return false; };
        launched.clear();
        launch_ok = true;
        // The request is recorded before the answer is given, so a refused launch counts in
        // launched too. The error text is written only on refusal.
        G_Stand_Ins.launcher = [this](const Launch_Request &r, QString *error) {
            launched << r;
            if (!launch_ok)
                *error = "refused";
            return launch_ok;
        };
        // Tests below store a port and programs under these keys. Removing them first keeps one
        // test's choices out of the next.
        for (const char *key : {"com", "Client", "WebClient", "CommClient", "CommClientName"})
            settings::remove("init", key);
    }

    void cleanup()
    {
        // Runs even when a failed check has left the test early, so the tests need not delete
        // their last form. One test loads no book, and deleting null does nothing.
        delete G_Adr_Form.data();
        Msg_Script::Reset();
    }

    void load_hangs_up_the_modem_once()
    {
        G_Com_Port = 4;
        ADR *f = book();
        // An exact comparison, so a second hang-up or any other command during the load would fail
        // here.
        QCOMPARE(pty->Read(), QByteArray("ATH\r"));
        QVERIFY(f->Modem_Ready());
        QVERIFY(f->Menu_Item("m_Call")->isEnabled());
        // Ready does not mean open: the load closes the port again after the hang-up.
        QVERIFY(!f->MSComm1()->Is_Open());
        // The phone boxes go red on focus while the modem is ready; FAX not.
        f->Text1_GotFocus(8);
        QCOMPARE(f->Text1(8)->palette().color(QPalette::Text), QColor(Qt::red));
        f->Text1_LostFocus(8);
        QCOMPARE(f->Text1(8)->palette().color(QPalette::Text), QColor(Qt::black));
        f->Text1_GotFocus(10);
        QCOMPARE(f->Text1(10)->palette().color(QPalette::Text), QColor(Qt::black));
    }

    void no_port_and_dial_up_up_disables_call()
    {
        G_Com_Port = 0;
        G_Stand_Ins.dial_up = [] { return true; };
        ADR *f = book();
        QVERIFY(!f->Modem_Ready());
        QVERIFY(!f->Menu_Item("m_Call")->isEnabled());
        delete f;
        // On broadband (no dial-up link) Call stays usable.
        G_Stand_Ins.dial_up = [] { return false; };
        QVERIFY(Load_Adr()->Menu_Item("m_Call")->isEnabled());
    }

    // Runs once for each row of the _data function below, which Qt Test finds by its name.
    void a_call_writes_the_exact_commands()
    {
        QFETCH(QString, organisation);
        QFETCH(QString, message);
        G_Com_Port = 4;
        ADR *f = book(organisation);
        // Drops the ATH sent by the load, so that the comparison below sees only what the call
        // writes.
        pty->Read();
        // m_Call_Click() dials from the phone box that last had the focus. Calling the handler
        // directly sets that box without needing a shown window.
        f->Text1_GotFocus(8);
        f->Text1(8)->setText("02 9876-5432");
        // One answer for each message: "4" goes on at "Dialing" and again at "pick up the phone".
        // A "2" cancels, as the next test shows.
        Msg_Script::Queue({"4", "4"});
        f->m_Call_Click();
        // The number goes out as typed, blank and dash included. The semicolon after it returns
        // the modem to command mode once it has dialled, so the closing ATH can still reach it.
        QCOMPARE(pty->Read(), QByteArray("AT Z;\rAT X4 V1 E1 S7=60;\rATDT02 9876-5432;\rATH\r"));
        QCOMPARE(asked_texts(),
                 (QStringList{message, "Please pick up the phone now\r\nTHEN Press OK "}));
        QVERIFY(!f->MSComm1()->Is_Open());
        // A call goes either through the modem or through the tel: link, not both.
        QVERIFY(launched.isEmpty());
    }
    void a_call_writes_the_exact_commands_data()
    {
        QTest::addColumn<QString>("organisation");
        QTest::addColumn<QString>("message");
        // Without an organisation its "at" line drops out whole, leaving no blank line in the
        // message.
        QTest::newRow("two lines") << ""
                                   << "Dialing Doe John\r\non 02 9876-5432....";
        QTest::newRow("three lines") << "Acme"
                                     << "Dialing Doe John\r\nat Acme\r\non 02 9876-5432....";
    }

    void cancel_at_dialing_only_hangs_up()
    {
        G_Com_Port = 4;
        ADR *f = book();
        pty->Read();
        f->Text1_GotFocus(9);
        f->Text1(9)->setText("555");
        Msg_Script::Queue({"2"});
        f->m_Call_Click();
        // The hang-up is sent even though nothing was dialled. No reset, set-up or ATDT command
        // goes before it.
        QCOMPARE(pty->Read(), QByteArray("ATH\r"));
        QVERIFY(!f->MSComm1()->Is_Open());
    }

    void a_failing_port_then_4_stores_com_4()
    {
        G_Com_Port = 2;
        ADR *f = book();
        QVERIFY(!f->Modem_Ready());
        f->Text1_GotFocus(18);
        // Four answers are needed: "x" is no port, so port 2 fails again and the question is
        // repeated; "4" opens the pseudo-terminal; the last two go on through the two dialling
        // messages.
        f->Text1(18)->setText("0411 222 333");
        // A letter tries port 2 again; then 4 opens.
        Msg_Script::Queue({"x", "4", "4", "4"});
        f->m_Call_Click();
        // The port that worked is kept both for this run and in the settings.
        QCOMPARE(G_Com_Port, 4);
        QCOMPARE(settings::value("init", "com"), QString("4"));
        // Only the two port questions are compared here. The dialling messages after them are
        // checked in the exact-commands test.
        QCOMPARE(asked_texts().mid(0, 2),
                 (QStringList{"Port not available\rplease input another port\ror press enter to "
                              "abort",
                              "Port not available\rplease input another port\ror press enter to "
                              "abort"}));
        QVERIFY(pty->Read().contains("ATDT0411 222 333;\r"));
    }

    void an_empty_answer_dials_through_the_telephone_link()
    {
        G_Com_Port = 2;
        settings::setValue("init", "com", "2");
        ADR *f = book();
        f->Text1_GotFocus(22);
        f->Text1(22)->setText("+61 (2) 9876-5432");
        // The empty answer gives up on a port, and "4" then goes on at the "Dialling" message.
        Msg_Script::Queue({"", "4"});
        f->m_Call_Click();
        // Giving up on the question leaves the stored port as it was.
        QCOMPARE(settings::value("init", "com"), QString("2"));
        QCOMPARE(launched.size(), 1);
        QCOMPARE(launched[0].url.scheme(), QString("tel"));
        // The link drops the blanks but keeps the plus, brackets and dash, while the message below
        // shows the number as typed.
        QCOMPARE(launched[0].url.path(), QString("+61(2)9876-5432"));
        QCOMPARE(asked_texts().last(),
                 QString("Dialling +61 (2) 9876-5432\r\nDoe John\r\nplease pick up the "
                         "Telephone now"));
        QVERIFY(pty->Read().isEmpty());
    }

    void without_a_port_the_dialler_is_asked_and_its_refusal_told()
    {
        G_Com_Port = 0;
        ADR *f = book();
        f->Text1_GotFocus(9);
        f->Text1(9)->setText("555 1234");
        launch_ok = false;
        // With port 0 there is no port question, so the first answer already belongs to
        // "Dialling".
        Msg_Script::Queue({"4"});
        f->m_Call_Click();
        QCOMPARE(launched.size(), 1);
        const QList<Msg_Asked> asked = Msg_Script::Asked_List();
        QCOMPARE(asked.size(), 2);
        QVERIFY(asked[0].text.startsWith("Dialling 555 1234"));
        // The user sees the book's own wording here, not the "refused" that the launcher gave.
        QCOMPARE(asked[1].text, QString("Error dialing number : No telephone dialing application "
                                        "is running and none could be started."));
        QCOMPARE(asked[1].layout, 5);
        // Cancel at "Dialling" dials nothing.
        Msg_Script::Reset();
        Msg_Script::Queue({"2"});
        f->m_Call_Click();
        // The list was not cleared, so the size is still that of the first attempt. A second
        // launch would make it 2.
        QCOMPARE(launched.size(), 1);
    }

    void numbers_and_boxes_refused_before_any_port()
    {
        G_Com_Port = 4;
        ADR *f = book();
        pty->Read();
        struct Case {
            int box;
            QString number;
            QString message;
        };
        // The box 0 case must stay first: it stands for no box having had the focus, and each
        // later case leaves one focused. Box 1 is the surname, which is no phone box. A number
        // with a semicolon or letters is refused whole, not trimmed to its digits.
        const Case cases[] = {
            {0, "",
             "Please Select Click on the Home or Work or Mobile Field , to dial that Phone "
             "No"},
            {1, "555",
             "Please Select Click on the Home or Work or Mobile Field , to dial that "
             "Phone No"},
            {8, "   ", "Please Enter a Phone No"},
            {8, "123;ATH", "Error dialing number : The phone number is not valid."},
            {9, "ATDT 555", "Error dialing number : The phone number is not valid."},
        };
        for (const Case &k : cases) {
            // Clears the messages of the case before, so each comparison sees only its own.
            Msg_Script::Reset();
            Msg_Script::Queue({"4"});
            if (k.box)
                f->Text1_GotFocus(k.box);
            f->Text1(k.box)->setText(k.number);
            f->m_Call_Click();
            QCOMPARE(asked_texts(), QStringList{k.message});
        }
        // Checked once after the loop, this covers all five cases, since neither the port nor the
        // launcher was drained in between.
        QVERIFY(pty->Read().isEmpty());
        QVERIFY(launched.isEmpty());
    }

    void mail_web_and_programs_through_the_launcher()
    {
        ADR *f = book();
        // E-mail: the whole box is the address, encoded; no query rides along.
        f->Text1(11)->setText("ann@example.org?attach=/etc/passwd ");
        f->m_email_Click();
        QCOMPARE(launched.size(), 1);
        const QUrl mail = launched[0].url;
        QCOMPARE(mail.scheme(), QString("mailto"));
        // The question mark is encoded as %3F and so stays part of the address instead of starting
        // a query that could add an attachment. The trailing blank is kept too, as %20.
        QVERIFY(!mail.hasQuery());
        QCOMPARE(mail.path(), QString("ann@example.org?attach=/etc/passwd "));
        QVERIFY(mail.toEncoded().endsWith("%3Fattach=/etc/passwd%20"));
        QVERIFY(f->Went_Online());

        struct Web {
            QString typed;
            QString opened; // "" refused
        };
        const Web webs[] = {
            {"example.org", "http://example.org"},
            {"https://example.org/a b", "https://example.org/a%20b"},
            {"file:///etc/passwd", ""},
            {"javascript:alert(1)", ""},
            {"   ", ""},
        };
        for (const Web &w : webs) {
            launched.clear();
            Msg_Script::Reset();
            Msg_Script::Queue({"4"});
            f->Text1(12)->setText(w.typed);
            f->mnu_internet_Click();
            if (w.opened.isEmpty()) {
                QVERIFY(launched.isEmpty());
                QCOMPARE(asked_texts(),
                         QStringList{"Aborting : Please enter an Internet address before trying "
                                     "again"});
            } else {
                QCOMPARE(launched.size(), 1);
                // Compared in encoded form, because a QUrl turned into display text could show the
                // blank undecorated and hide a missing %20.
                QCOMPARE(QString::fromLatin1(launched[0].url.toEncoded()), w.opened);
            }
        }

        // A blank e-mail box opens nothing.
        launched.clear();
        Msg_Script::Reset();
        Msg_Script::Queue({"4"});
        // Blanks alone count as empty, although a blank after an address was kept above.
        f->Text1(11)->setText("  ");
        f->m_email_Click();
        QVERIFY(launched.isEmpty());
        QCOMPARE(asked_texts(),
                 QStringList{"Aborting : Please enter an E-Mail address before trying again"});

        // Programs: a path with blanks starts as it is, without arguments; a
        // file that is no program opens as a document; a refusal is told.
        const QString program = dir->path() + "/My Mail/mail client";
        // QFile::open() does not create missing directories, so the one with a blank in its name
        // is made first.
        QDir().mkpath(dir->path() + "/My Mail");
        QFile exe(program);
        QVERIFY(exe.open(QIODevice::WriteOnly));
        exe.write("#!/bin/sh\n");
        exe.close();
        // The owner's execute permission marks the file as a program. The text file further down
        // is made without it.
        exe.setPermissions(exe.permissions() | QFile::ExeOwner);
        settings::setValue("init", "Client", program);
        launched.clear();
        Msg_Script::Reset();
        launch_ok = false;
        Msg_Script::Queue({"4"});
        f->mnu_ReadEmail_Click();
        QCOMPARE(launched.size(), 1);
        QCOMPARE(launched[0].program, program);
        QVERIFY(launched[0].arguments.isEmpty());
        // Here the launcher's own error text reaches the user unchanged, unlike in the dialler's
        // refusal.
        QCOMPARE(asked_texts(), QStringList{"refused"});
        launch_ok = true;

        const QString document = dir->path() + "/phone book.txt";
        QFile doc(document);
        QVERIFY(doc.open(QIODevice::WriteOnly));
        doc.close();
        settings::setValue("init", "CommClient", document);
        launched.clear();
        f->MNU_OtherComm_Click();
        QCOMPARE(launched.size(), 1);
        // An empty program with a file URL is what tells a document request from a program
        // request.
        QVERIFY(launched[0].program.isEmpty());
        QCOMPARE(launched[0].url, QUrl::fromLocalFile(document));
    }

    void a_program_that_cannot_start_is_refused_with_its_reason()
    {
        QString error;
        const Launch_Request missing = Program_Request(dir->path() + "/no such program");
        QCOMPARE(missing.program, dir->path() + "/no such program");
        // launch_ok is still true, so the recording launcher would have agreed. The refusal and
        // the name in the error must come from Launch() itself.
        QVERIFY(!Launch(missing, &error));
        QVERIFY(error.contains("no such program"));
    }

    void unset_programs_are_asked_for()
    {
        ADR *f = book();
        QVERIFY(!f->Went_Online());
        // One answer for each of the two clicks below; init() has removed both programs from the
        // settings.
        Msg_Script::Queue({"4", "4"});
        f->MNU_OtherComm_Click();
        f->mnu_ReadEmail_Click();
        QCOMPARE(asked_texts(), (QStringList{"Please Set Up Other Communications program",
                                             "Please Set Up the e-mail program"}));
        // A click that opens nothing does not count as going online, whereas the e-mail opened in
        // the launcher test does.
        QVERIFY(!f->Went_Online());
        QVERIFY(launched.isEmpty());
    }

    void choosing_the_programs_and_the_other_programs_caption()
    {
        QStringList titles;
        QString chosen;
        // Holds titles and chosen by reference: each call returns what chosen is at that moment,
        // and the chooser must not be called after this function has returned.
        G_Stand_Ins.program_chooser = [&](QWidget *, const QString &title, const QString &) {
            titles << title;
            return chosen;
        };
        ADR *f = book();
        chosen = "/opt/phone/dialer";
        Msg_Script::Queue({""});
        f->mnu_SetUpOtherComm_Click();
        QCOMPARE(f->Menu_Item("MNU_OtherComm")->text(), QString("Other Communication : "));
        QCOMPARE(settings::value("init", "CommClient"), chosen);
        QCOMPARE(Msg_Script::Asked_List()[0].text,
                 QString("Please Specify the Display Name for this program"));

        // Cancelled with a program set: the name is asked again and both saved.
        chosen = "";
        // Only the display name is asked for through a message. An empty chosen stands for a
        // cancelled file dialog, which keeps the program set before.
        Msg_Script::Queue({"Phone"});
        f->mnu_SetUpOtherComm_Click();
        QCOMPARE(settings::value("init", "CommClient"), QString("/opt/phone/dialer"));
        QCOMPARE(settings::value("init", "CommClientName"), QString("Phone"));
        QCOMPARE(f->Menu_Item("MNU_OtherComm")->text(), QString("Other Communication : Phone"));

        settings::setValue("init", "WebClient", "/usr/bin/browser");
        // chosen is still empty, so this is a cancelled choice and the browser set above must
        // survive it.
        f->mnu_SetInternet_Click();
        QCOMPARE(settings::value("init", "WebClient"), QString("/usr/bin/browser"));
        chosen = "/usr/bin/mailer";
        f->mnu_SetEmail_Click();
        QCOMPARE(settings::value("init", "Client"), chosen);
        // The communications title comes twice because the cancelled attempt opened the chooser as
        // well.
        QCOMPARE(titles, (QStringList{"Please select your Communications program",
                                      "Please select your Communications program",
                                      "Please select your Internet Browser",
                                      "Please select your e-mail program"}));

        // The next load shows the program's path when no name was given.
        settings::setValue("init", "CommClientName", " ");
        // The caption is built again on load, where a name of blanks counts as none and the path
        // takes its place. Right after set-up, an empty name left the caption bare.
        delete f;
        QCOMPARE(Load_Adr()->Menu_Item("MNU_OtherComm")->text(),
                 QString("Other Communication : /opt/phone/dialer"));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included below, after
// the class.
TAVRO_TEST_MAIN(Tst_Adr_Communicate)
#include "tst_adr_communicate.moc"
