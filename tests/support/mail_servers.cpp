/*
 * Runs an SMTP and an IMAP server as child processes of a test, both working on one Maildir in a
 * temporary folder. The constructor makes the folder, then starts SMTP and, only if that worked,
 * IMAP; a start that fails leaves its reason behind and ok_ false. Tests then put messages in by
 * SMTP or straight into the Maildir, and read the folder to see what became of them. Renumbering
 * edits the IMAP server's own files, so it first waits for the sessions to end, and afterwards
 * asks a fresh session what it sees.
 */
#include "mail_servers.h"

#include "test_ends.h"

#include "platform/settings.h"
#include "store/state/mail_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

const char *k_smtp_script = R"(import os, sys, mailbox
from aiosmtpd.controller import Controller
from aiosmtpd.handlers import Mailbox

class Inbox(Mailbox):
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if 'refuse' in address:
            return '550 5.1.1 <%s>: Recipient address rejected' % address
        envelope.rcpt_tos.append(address)
        return '250 OK'

os.umask(0o022)
controller = Controller(Inbox(sys.argv[2]), hostname='127.0.0.1', port=int(sys.argv[1]))
controller.start()
print('ready', flush=True)
sys.stdin.read()
controller.stop()
)";

// Port 0 lets the system choose a free port. The result is 0 when even that fails.
int free_port()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    // The probe closes as it goes out of scope, which frees the port for the server to bind.
    return probe.serverPort();
}

// Reads the process's output until a line containing `marker` (true) or its
// end (false).
bool wait_for_line(QProcess &p, bool from_stderr, const QByteArray &marker, QByteArray *seen)
{
    // readAll() and waitForReadyRead() both work on the channel chosen here.
    p.setReadChannel(from_stderr ? QProcess::StandardError : QProcess::StandardOutput);
    for (;;) {
        const QByteArray got = p.readAll();
        // Output is gathered rather than searched piece by piece, since a marker may arrive split
        // over two reads. On failure the caller quotes the same text in its reason.
        seen->append(got);
        if (seen->contains(marker))
            return true;
        // The 30 seconds apply to each wait for more output, not to the whole call, and running
        // out of them gives false too.
        if (p.state() != QProcess::Running || !p.waitForReadyRead(30000))
            return false;
    }
}

// Ends the process and deletes the object, so the pointer must not be used afterwards. Null is
// accepted, for a server that was never started.
void stop(QProcess *p)
{
    if (!p)
        return;
    if (p->state() == QProcess::Running) {
        // Closing stdin lets the SMTP script leave its read.
        p->closeWriteChannel();
        p->terminate();
        // A process that ignores the request for 10 seconds is killed. The second wait collects it
        // before its QProcess is deleted.
        if (!p->waitForFinished(10000))
            p->kill();
        p->waitForFinished(5000);
    }
    delete p;
}

} // namespace

Mail_Servers::Mail_Servers() : dir_(QDir::tempPath() + QStringLiteral("/tavro-mail-XXXXXX"))
{
    if (!dir_.isValid()) {
        reason_ = QStringLiteral("no temporary folder for the mail servers");
        return;
    }
    // The IMAP server's own users must reach the folder.
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther);
    // mkpath also makes home/ and Maildir/ above these. They must exist before the servers start,
    // and before start_imap() hands home/ to another user when run as root.
    for (const char *sub : {"new", "cur", "tmp"})
        QDir().mkpath(maildir() + QLatin1Char('/') + QLatin1String(sub));
    // When SMTP fails, IMAP is not tried and imap_ stays null.
    ok_ = start_smtp() && start_imap();
}

Mail_Servers::~Mail_Servers()
{
    // The servers are stopped in the body because dir_ is destroyed after it, so the folder is
    // removed once nobody writes there. The last stop() collects the master, killed with its
    // group, and frees its QProcess.
    stop(smtp_);
    // Nothing of the server's is kept: its processes all go at once.
    imap_group_.kill_group();
    stop(imap_);
}

QString Mail_Servers::maildir() const
{
    return dir_.path() + QStringLiteral("/home/Maildir");
}

bool Mail_Servers::Must_Run()
{
    return Services_Must_Run();
}

bool Mail_Servers::start_smtp()
{
    // The Python that runs the aiosmtpd command has the module; another
    // one on PATH (a virtual environment's) need not.
    const QString command = QStandardPaths::findExecutable(QStringLiteral("aiosmtpd"));
    QString python;
    QFile launcher(command);
    if (!command.isEmpty() && launcher.open(QIODevice::ReadOnly)) {
        const QByteArray first = launcher.readLine().trimmed();
        // The first word after "#!" is the interpreter: "#!/usr/bin/python3 -s" gives
        // /usr/bin/python3.
        if (first.startsWith("#!"))
            python = QString::fromLocal8Bit(first.mid(2).trimmed()).section(QLatin1Char(' '), 0, 0);
    }
    // The import is tried with the very interpreter that will run the script. A non-zero result
    // covers a missing module as well as a Python that could not be run.
    if (python.isEmpty() || !QFile::exists(python) ||
        QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")}) != 0) {
        reason_ =
            QStringLiteral("no SMTP server: the aiosmtpd command (python3-aiosmtpd) is not on "
                           "PATH");
        return false;
    }
    const QString script = dir_.path() + QStringLiteral("/smtpd.py");
    QFile f(script);
    if (!f.open(QIODevice::WriteOnly) || f.write(k_smtp_script) < 0) {
        reason_ = QStringLiteral("the SMTP server's script could not be written");
        return false;
    }
    // Closing writes out what is still buffered, so Python reads the whole script.
    f.close();
    smtp_port_ = free_port();
    smtp_ = new QProcess;
    // The modifier runs in the child between fork and exec, so it has to be set before start().
    smtp_->setChildProcessModifier(End_With_Test(SIGTERM));
    smtp_->start(python, {script, QString::number(smtp_port_), maildir()});
    QByteArray seen;
    // On failure smtp_ stays set, and the destructor frees it.
    if (!smtp_->waitForStarted(30000) || !wait_for_line(*smtp_, false, "ready", &seen)) {
        reason_ = QStringLiteral("the SMTP server did not start: ") +
                  QString::fromLocal8Bit(seen + smtp_->readAllStandardError()).trimmed();
        return false;
    }
    return true;
}

bool Mail_Servers::start_imap()
{
    const QString dovecot = QStandardPaths::findExecutable(QStringLiteral("dovecot"));
    // The dovecot command alone is not enough: the imap program that serves each session must be
    // installed as well.
    if (dovecot.isEmpty() || !QFile::exists(QStringLiteral("/usr/lib/dovecot/imap"))) {
        reason_ = QStringLiteral("no IMAP server: dovecot (dovecot-imapd) is not on PATH");
        return false;
    }
    // Root may not run the mail processes: Dovecot's own users do, and own
    // the inbox. Anyone else runs everything as themselves.
    QString internal_user, login_user, mail_user;
    uid_t mail_uid = getuid();
    gid_t mail_gid = getgid();
    if (geteuid() == 0) {
        const passwd *dovecot_user = getpwnam("dovecot");
        if (!dovecot_user || !getpwnam("dovenull")) {
            reason_ = QStringLiteral("the users dovecot and dovenull are missing");
            return false;
        }
        internal_user = QStringLiteral("dovecot");
        login_user = QStringLiteral("dovenull");
        mail_uid = dovecot_user->pw_uid;
        mail_gid = dovecot_user->pw_gid;
        // The mail processes must be able to move messages from new/ to cur/ and write their index
        // files, so home/ goes to the uid and gid that the userdb below names.
        QProcess::execute(QStringLiteral("chown"),
                          {QStringLiteral("-R"),
                           QStringLiteral("%1:%2").arg(mail_uid).arg(mail_gid),
                           dir_.path() + QStringLiteral("/home")});
    } else {
        const passwd *me = getpwuid(getuid());
        internal_user = login_user = QString::fromLocal8Bit(me ? me->pw_name : "");
    }
    // The configuration wants this group by name, while the userdb takes the numeric ids.
    const group *mail_group = getgrgid(mail_gid);
    imap_port_ = free_port();
    const QString run = dir_.path() + QStringLiteral("/run");
    // Serves as base_dir and state_dir, so the sockets and state of this server stay apart from
    // those of a Dovecot installed on the machine.
    QDir().mkpath(run);
    const QString conf = dir_.path() + QStringLiteral("/dovecot.conf");
    QFile f(conf);
    if (!f.open(QIODevice::WriteOnly)) {
        reason_ = QStringLiteral("the IMAP server's configuration could not be written");
        return false;
    }
    // The first arg() call fills %1 to %6 together, and each later one takes the lowest number
    // left: uid %7, gid %8, home %9, port %10. A new placeholder must keep that order. Logging
    // goes to stderr because the start is recognised there. Plaintext log-on is allowed since TLS
    // is off, first_valid_uid = 0 admits system users, the empty chroot settings spare a server
    // without root a call it may not make, and port 0 turns the imaps listener off.
    f.write(QStringLiteral(R"(base_dir = %1
state_dir = %1
log_path = /dev/stderr
info_log_path = /dev/stderr
protocols = imap
listen = 127.0.0.1
ssl = no
disable_plaintext_auth = no
auth_mechanisms = plain login
default_internal_user = %2
default_internal_group = %6
default_login_user = %3
first_valid_uid = 0
mail_location = maildir:%4
passdb {
  driver = static
  args = password=%5
}
userdb {
  driver = static
  args = uid=%7 gid=%8 home=%9
}
service imap-login {
  chroot =
  inet_listener imap {
    address = 127.0.0.1
    port = %10
  }
  inet_listener imaps {
    port = 0
  }
}
service anvil {
  chroot =
}
)")
                .arg(run, internal_user, login_user, maildir(), password(),
                     QString::fromLocal8Bit(mail_group ? mail_group->gr_name : ""))
                .arg(mail_uid)
                .arg(mail_gid)
                .arg(dir_.path() + QStringLiteral("/home"))
                .arg(imap_port_)
                .toUtf8());
    f.close();
    imap_ = new QProcess;
    // The master also goes at once with the test, before its group is
    // watched.
    imap_->setChildProcessModifier(Group_Watch::Own_Group(End_With_Test()));
    // -F keeps the master in the foreground, so the process id QProcess knows is the master's own.
    // The group watch and Wait_For_No_Session() both depend on that.
    imap_->start(dovecot, {QStringLiteral("-F"), QStringLiteral("-c"), conf});
    if (imap_->waitForStarted(30000))
        imap_group_.watch(pid_t(imap_->processId()), "dovecot");
    QByteArray seen;
    // The state is looked at first, so a program that could not be started is reported without
    // reading from it.
    if (imap_->state() != QProcess::Running || !wait_for_line(*imap_, true, "starting up", &seen)) {
        reason_ = QStringLiteral("the IMAP server did not start: ") +
                  QString::fromLocal8Bit(seen).trimmed();
        return false;
    }
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, quint16(imap_port_));
    // A connection alone proves little, as the master holds the listening socket itself. In IMAP
    // the server speaks first, so bytes arriving show that a login process answers.
    if (!probe.waitForConnected(30000) || !probe.waitForReadyRead(30000)) {
        reason_ = QStringLiteral("the IMAP server does not answer: ") + probe.errorString();
        return false;
    }
    return true;
}

void Mail_Servers::Use_Account(const QString &user_name, const QString &address) const
{
    const QString s = QStringLiteral("Mail");
    settings::setValue(s, QStringLiteral("Name"), user_name);
    settings::setValue(s, QStringLiteral("Address"), address);
    settings::setValue(s, QStringLiteral("SMTP_Host"), QStringLiteral("127.0.0.1"));
    // The ports are known only after a successful start, so ok() must be true before this is
    // called.
    settings::setValue(s, QStringLiteral("SMTP_Port"), QString::number(smtp_port_));
    settings::setValue(s, QStringLiteral("SMTP_Security"), QStringLiteral("None"));
    settings::setValue(s, QStringLiteral("IMAP_Host"), QStringLiteral("127.0.0.1"));
    settings::setValue(s, QStringLiteral("IMAP_Port"), QString::number(imap_port_));
    settings::setValue(s, QStringLiteral("IMAP_Security"), QStringLiteral("None"));
    settings::setValue(s, QStringLiteral("User"), login());
    G_Mail_Password = password();
    G_Mail_Logged_On = true;
}

// Names count up from 000001.tavro-test. The counter moves on even when a delivery fails, so a
// name is not tried twice.
QString Mail_Servers::Deliver(const QByteArray &message)
{
    // Written in tmp/ and then moved into new/, as Maildir delivers: a
    // session reading the inbox meanwhile never sees part of a message.
    const QString name = QStringLiteral("%1.tavro-test").arg(++delivered_, 6, 10, QLatin1Char('0'));
    const QString written = maildir() + QStringLiteral("/tmp/") + name;
    const QString path = maildir() + QStringLiteral("/new/") + name;
    QFile file(written);
    // NewOnly refuses a file that already exists, and the flush brings a failed write to light
    // before the message is moved.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        file.write(message) != message.size() || !file.flush())
        return {};
    file.close();
    // Both folders lie in the same Maildir, so the move is a single rename and the message appears
    // whole.
    if (QFileInfo::exists(path) || !QFile::rename(written, path))
        return {};
    return path;
}

// Lists new/ before cur/, each sorted by name. Files in tmp/ are left out, as they are not
// delivered yet.
QStringList Mail_Servers::Message_Files() const
{
    QStringList out;
    for (const char *sub : {"new", "cur"}) {
        const QDir d(maildir() + QLatin1Char('/') + QLatin1String(sub));
        for (const QString &name : d.entryList(QDir::Files, QDir::Name))
            out << d.filePath(name);
    }
    return out;
}

int Mail_Servers::Unread_Count() const
{
    int n = 0;
    for (const QString &path : Message_Files()) {
        const QString name = QFileInfo(path).fileName();
        const bool in_new = QFileInfo(path).dir().dirName() == QLatin1String("new");
        // The flags follow ":2," in the file name: "000001.tavro-test:2,S" gives "S" and counts as
        // read, while "000001.tavro-test:2," or a name without the mark gives nothing and counts
        // as unread.
        const QString flags = name.section(QStringLiteral(":2,"), 1);
        if (in_new || !flags.contains(QLatin1Char('S')))
            ++n;
    }
    return n;
}

bool Mail_Servers::Wait_For_No_Session(int ms, QString *why) const
{
    // Dovecot serves each session in an imap process of its own (the only
    // ones that open the inbox), in its master's process group.
    const pid_t master = imap_ ? pid_t(imap_->processId()) : 0;
    // Reads /proc afresh on each call and returns the ids of the session processes still alive.
    const auto sessions = [master] {
        QStringList left;
        for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            // Names that are not numbers, such as "self", convert to 0 and are passed over, as is
            // a process that ended between the listing and the open.
            if (pid.toInt() <= 0 || !stat.open(QIODevice::ReadOnly))
                continue;
            // "pid (name) state ppid pgrp ...", the name perhaps holding
            // blanks and parentheses.
            const QByteArray line = stat.readAll();
            const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
            if (open < 0 || close < open)
                continue;
            // For "812 (imap) S 790 790 ..." this gives "S", "790", "790": state, parent and
            // process group. Starting at the last parenthesis keeps the fields in place whatever
            // the name holds.
            const QList<QByteArray> rest = line.mid(close + 2).split(' ');
            // The name must match in full, so imap-login does not count. A zombie has ended
            // already and can write nothing more.
            if (line.mid(open + 1, close - open - 1) == "imap" && rest.size() > 2 &&
                rest[0] != "Z" && rest[2].toInt() == master)
                left << pid;
        }
        return left;
    };
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // processId() is 0 when the master is not running, and the wait then succeeds at once.
        const QStringList left = master > 0 ? sessions() : QStringList();
        if (left.isEmpty())
            return true;
        // Checked after the look at /proc, so even ms = 0 looks once.
        if (waited.hasExpired(ms)) {
            if (why)
                *why = QStringLiteral("%1 IMAP session(s) still open after %2 ms of waiting "
                                      "for them to end (imap process %3)")
                           .arg(left.size())
                           .arg(waited.elapsed())
                           .arg(left.join(QStringLiteral(", ")));
            return false;
        }
        // Sockets of this very process may have to finish closing before a session ends, so events
        // are handled while waiting. Handlers of the test can therefore run inside this call.
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

QByteArray Mail_Servers::Inbox_Validity(QString *why) const
{
    QTcpSocket imap;
    imap.connectToHost(QHostAddress::LocalHost, quint16(imap_port_));
    QByteArray heard;
    // Reads up to the end of the line that starts with `start`, a line of
    // its own: true when it came.
    const auto hear = [&](const QByteArray &start) {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            heard += imap.readAll();
            // A match counts only at the start of a line: at the very beginning, or just after a
            // line break.
            const qsizetype at = heard.startsWith(start) ? 0 : heard.indexOf("\n" + start);
            // The search starts past the break found before the line, so only the one that ends it
            // counts and a half-received line is waited for.
            if (at >= 0 && heard.indexOf('\n', at + 1) >= 0)
                return true;
            if (waited.hasExpired(60000) || imap.state() != QAbstractSocket::ConnectedState)
                return false;
            imap.waitForReadyRead(1000);
        }
    };
    // Sends one command line. The reply has to be fetched with hear().
    const auto say = [&](const QByteArray &command) {
        imap.write(command + "\r\n");
        return imap.waitForBytesWritten(60000);
    };
    QByteArray validity;
    // Each step runs only if the one before it succeeded. The tags "a" and "b" mark the final
    // reply to each command; hear() accepts any outcome, so OK is checked separately. EXAMINE
    // opens the inbox read-only, so asking does not change the messages' state.
    if (imap.waitForConnected(60000) && hear("* OK") &&
        say("a LOGIN \"" + login().toUtf8() + "\" \"" + password().toUtf8() + "\"") &&
        hear("a ") && heard.contains("\na OK") && say("b EXAMINE INBOX") && hear("b ") &&
        heard.contains("\nb OK")) {
        static const QRegularExpression told(QStringLiteral("\\* OK \\[UIDVALIDITY (\\d+)\\]"));
        // "* OK [UIDVALIDITY 1700000000] UIDs valid" gives "1700000000"; without such a line the
        // capture is empty.
        validity = told.match(QString::fromLatin1(heard)).captured(1).toLatin1();
    }
    // Built before the log-out, so the error text still belongs to the step that failed.
    if (validity.isEmpty() && why)
        *why = QStringLiteral("a fresh IMAP session was not told the inbox's UIDVALIDITY (%1): %2")
                   .arg(imap.errorString(), QString::fromLatin1(heard).trimmed());
    // Waiting for the reply lets the server end the session in an orderly way before the socket is
    // dropped.
    if (imap.state() == QAbstractSocket::ConnectedState && say("c LOGOUT"))
        hear("c ");
    imap.abort();
    return validity;
}

QByteArray Mail_Servers::Renumber_Inbox(QString *why) const
{
    // Takes the explanations when the caller wants none, so the code below can write to *why
    // without asking.
    QString ignored;
    if (!why)
        why = &ignored;
    // A session of an earlier import, cut off, may still be ending: it would
    // write the UIDs and UIDVALIDITY it holds back over the files changed.
    if (!Wait_For_No_Session(60000, why)) {
        why->prepend(QStringLiteral("the inbox was not renumbered: "));
        return {};
    }
    // Dovecot keeps the UIDs and the UIDVALIDITY ("3 V<validity> N<next>
    // ...") in the Maildir's dovecot-uidlist, and caches them in its index
    // files.
    const QDir box(maildir());
    QFile list(box.filePath(QStringLiteral("dovecot-uidlist")));
    if (!list.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("the inbox has no dovecot-uidlist yet");
        return {};
    }
    const QList<QByteArray> head = list.readLine().trimmed().split(' ');
    list.close();
    QByteArray old;
    // From "3 V1700000000 N5" this takes "1700000000". With no such word old stays empty, and the
    // conversion below fails.
    for (const QByteArray &word : head)
        if (word.startsWith('V'))
            old = word.mid(1);
    bool number = false;
    const qulonglong validity = old.toULongLong(&number);
    if (!number) {
        *why = QStringLiteral("the inbox's dovecot-uidlist holds no UIDVALIDITY");
        return {};
    }
    // The index files go before the list is rewritten: left in place, they would still hold the
    // old numbers.
    for (const QString &name : box.entryList({QStringLiteral("dovecot.index*")}, QDir::Files))
        if (!QFile::remove(box.filePath(name))) {
            *why = QStringLiteral("%1 could not be removed").arg(name);
            return {};
        }
    // 1700000000 becomes 1700001000. IMAP wants a new UIDVALIDITY to be greater than the one
    // before.
    const QByteArray renewed = QByteArray::number(validity + 1000);
    // Truncating drops the UID recorded for each message, and N1 starts the numbering at 1 again.
    // The file is rewritten in place, so it keeps its owner and permissions.
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        list.write("3 V" + renewed + " N1\n") < 0 || !list.flush()) {
        *why = QStringLiteral("dovecot-uidlist could not be written");
        return {};
    }
    list.close();
    // Only what the server tells a session counts: a later import must meet
    // the new UIDVALIDITY, else it would test the old inbox.
    const QByteArray told = Inbox_Validity(why);
    // An empty answer has already been explained by Inbox_Validity(), so only a different number
    // needs a text here.
    if (told != renewed) {
        if (!told.isEmpty())
            *why = QStringLiteral("the inbox was renumbered from UIDVALIDITY %1 to %2, but a "
                                  "fresh IMAP session is told %3")
                       .arg(QString::fromLatin1(old), QString::fromLatin1(renewed),
                            QString::fromLatin1(told));
        return {};
    }
    // The session that asked has ended too before anyone else goes on.
    if (!Wait_For_No_Session(60000, why))
        return {};
    return renewed;
}
