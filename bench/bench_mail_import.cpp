// Importing the record mails of an inbox of 6,000 messages, half of them
// read, one in a hundred a record mail (60, all unread), from the tests' own
// Dovecot on loopback: the program's import ("newly received Records only":
// the inbox listed, the unread messages' headers read, each record mail
// fetched, its record saved and its message marked read) beside the plain
// way to do its reading, a Python script (mail_import_reference.py: the
// unread messages' UIDs, their headers in the same pieces, each record mail
// fetched), and beside the same script doing the IMAP work the import does
// besides (the inbox listed fifty at a time, each record mail marked read on
// a second connection). Wall time, from connecting to the goodbye; the
// record mails are made unread again between runs.

#include "widget_bench_main.h"

#include "../tests/collections/fake_collection_form.h"
#include "mail_servers.h"
#include "record_mails.h"

#include "dressing/messages.h"
#include "platform/files.h"
#include "platform/mail.h"
#include "shell/record_mail.h"
#include "store/record_io.h"
#include "store/record_mail.h"
#include "store/state/mail_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <set>

namespace {

constexpr int k_messages = 6000;
constexpr int k_every = 100; // one record mail in so many

struct Inbox {
    std::unique_ptr<Mail_Servers> servers;
    QTemporaryDir folder;
    std::set<QString> records; // the record mails' file names as delivered
    bool ok = false;
};

// The inbox of the tests' own servers, filled once: the odd messages read.
Inbox &inbox()
{
    static Inbox box = [] {
        Inbox b;
        b.servers = std::make_unique<Mail_Servers>();
        if (!b.servers->ok())
            return b;
        const QString record_file = b.folder.filePath(QStringLiteral("temp_1_.zel"));
        for (int n = 1; n <= k_messages; ++n) {
            QByteArray mime;
            if (n % k_every == 0) {
                QFile f(record_file);
                if (!f.open(QIODevice::WriteOnly))
                    return b;
                f.write(Item_To_Bytes(Titled_Record(QStringLiteral("Stamp %1").arg(n))));
                f.close();
                if (!Build_Mail(Record_Mail_From_Bob(QStringLiteral("S"), record_file), &mime,
                                nullptr))
                    return b;
            } else {
                mime = QStringLiteral("From: carol@example.org\r\nTo: ann@example.org\r\n"
                                      "Subject: Note %1\r\n\r\nNothing to import.\r\n")
                           .arg(n)
                           .toUtf8();
            }
            const QString path = b.servers->Deliver(mime);
            if (path.isEmpty())
                return b;
            if (n % k_every == 0)
                b.records.insert(QFileInfo(path).fileName());
            if (n % 2 == 1) {
                const QString read = b.servers->maildir() + QStringLiteral("/cur/") +
                                     QFileInfo(path).fileName() + QStringLiteral(":2,S");
                if (!QFile::rename(path, read))
                    return b;
            }
        }
        b.ok = true;
        return b;
    }();
    return box;
}

// The record mails unread again, as delivered.
void unread_records(Inbox &box)
{
    for (const QString &path : box.servers->Message_Files()) {
        const QString name = QFileInfo(path).fileName();
        const QString base = name.section(QStringLiteral(":2,"), 0, 0);
        if (box.records.count(base) && name.contains(QStringLiteral(":2,")) &&
            name.section(QStringLiteral(":2,"), 1).contains(QLatin1Char('S')))
            QFile::rename(path,
                          QFileInfo(path).path() + QLatin1Char('/') + base + QStringLiteral(":2,"));
    }
}

void BM_Import(benchmark::State &state)
{
    Inbox &box = inbox();
    if (!box.ok) {
        state.SkipWithError(qPrintable(box.servers->reason()));
        return;
    }
    QTemporaryDir data;
    Fake_Collection_Form form;
    for (auto _ : state) {
        Reset_Globals();
        Msg_Script::Reset();
        box.servers->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        unread_records(box);
        QDir(data.path()).removeRecursively();
        G_Data_Dir = With_Slash(data.filePath(QStringLiteral("data")));
        G_Pic_Dir = With_Slash(data.filePath(QStringLiteral("pics")));
        QDir().mkpath(G_Data_Dir);
        QDir().mkpath(G_Pic_Dir);
        G_Kind = QStringLiteral("S");
        G_Records = {Titled_Record(QStringLiteral("Penny"))};
        G_Rec_Last = 0;
        G_Cur_Rec = 0;
        Msg_Script::Queue({QStringLiteral("1")});
        QElapsedTimer took;
        took.start();
        Mail_Import(form);
        state.SetIterationTime(double(took.nsecsElapsed()) / 1e9);
        const QList<Msg_Script::Asked> asked = Msg_Script::Asked_List();
        const QString said = asked.size() > 1 ? asked[1].text : QString();
        if (said != QStringLiteral("%1 Record(s) now Imported").arg(k_messages / k_every)) {
            state.SkipWithError(qPrintable(said));
            return;
        }
    }
}
BENCHMARK(BM_Import)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The script's run, marks as with_marks says.
void reference(benchmark::State &state, bool with_marks)
{
    Inbox &box = inbox();
    if (!box.ok) {
        state.SkipWithError(qPrintable(box.servers->reason()));
        return;
    }
    for (auto _ : state) {
        unread_records(box);
        QStringList arguments{QStringLiteral(TAVRO_BENCH_DIR "/mail_import_reference.py"),
                              QStringLiteral("127.0.0.1"),
                              QString::number(box.servers->imap_port()), Mail_Servers::login(),
                              Mail_Servers::password()};
        if (with_marks)
            arguments << QStringLiteral("--marks");
        QProcess script;
        script.start(QStringLiteral("python3"), arguments);
        if (!script.waitForFinished(120000) || script.exitCode() != 0) {
            state.SkipWithError(script.readAllStandardError().constData());
            return;
        }
        const QList<QByteArray> out = script.readAllStandardOutput().trimmed().split(' ');
        if (out.value(0).toInt() != k_messages / k_every) {
            state.SkipWithError("the script fetched another number of record mails");
            return;
        }
        state.SetIterationTime(out.value(1).toDouble());
    }
}

void BM_Reference(benchmark::State &state)
{
    reference(state, false);
}
BENCHMARK(BM_Reference)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Reference_With_Marks(benchmark::State &state)
{
    reference(state, true);
}
BENCHMARK(BM_Reference_With_Marks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

TAVRO_WIDGET_BENCH_MAIN()
