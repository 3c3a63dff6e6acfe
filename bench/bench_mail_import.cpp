// Importing the record mails of an inbox of 6,000 messages, half of them
// read, one in a hundred a record mail (60, all unread), from the tests' own
// Dovecot on loopback: the program's import ("newly received Records only":
// the inbox listed, the unread messages' headers read, each record mail
// fetched, the records saved together and their messages marked read) beside
// the plain way to do its reading, a Python script (mail_import_reference.py:
// the unread messages' UIDs, their headers in the same pieces, each record
// mail fetched), and beside the same script doing the IMAP work the import
// does besides (the inbox listed fifty at a time, each record mail marked
// read on a second connection). Wall time, from connecting to the goodbye;
// the record mails are made unread again between runs.
//
// Then an inbox of 1,000 stamp record mails and nothing else, imported into
// an empty installation and into one whose stamp collection holds 20,000
// records (with the coin form open, and with the stamp form open), beside
// the script that lists, fetches and marks them (each before the next is
// fetched, and all together once they are fetched); five runs each, the
// data folder and the inbox where TMPDIR says (the disk, unless it names
// memory).
//
// And the list of marks not seen (Unmarked_Mail.txt) of one line the import
// acts on followed by 400,000 lines of the account under another
// UIDVALIDITY: read and settled as the import does it, beside reading the
// file once and finding its lines.

#include "widget_bench_main.h"

#include "../tests/collections/fake_collection_form.h"
#include "mail_servers.h"
#include "record_mails.h"

#include "dressing/messages.h"
#include "platform/files.h"
#include "platform/mail.h"
#include "platform/unmarked_mail.h"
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

#include <cstring>
#include <memory>
#include <set>
#include <unistd.h>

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

constexpr int k_thousand = 1000;
constexpr int k_owned = 20000;

// An inbox of 1,000 stamp record mails, all unread, and nothing else.
Inbox &thousand()
{
    static Inbox box = [] {
        Inbox b;
        b.servers = std::make_unique<Mail_Servers>();
        if (!b.servers->ok())
            return b;
        const QString record_file = b.folder.filePath(QStringLiteral("temp_1_.zel"));
        for (int n = 1; n <= k_thousand; ++n) {
            QFile f(record_file);
            if (!f.open(QIODevice::WriteOnly))
                return b;
            f.write(Item_To_Bytes(Titled_Record(QStringLiteral("Stamp %1").arg(n))));
            f.close();
            QByteArray mime;
            if (!Build_Mail(Record_Mail_From_Bob(QStringLiteral("S"), record_file), &mime, nullptr))
                return b;
            const QString path = b.servers->Deliver(mime);
            if (path.isEmpty())
                return b;
            b.records.insert(QFileInfo(path).fileName());
        }
        b.ok = true;
        return b;
    }();
    return box;
}

// A stamp collection file of count records, each with a short note.
QByteArray owned_stamps(int count)
{
    QByteArray file;
    for (int n = 1; n <= count; ++n) {
        Item_Rec r = Titled_Record(QStringLiteral("Owned %1").arg(n));
        r.Fields[12] = QStringLiteral("Bought at the fair, hinged, a light crease at the corner; "
                                      "kept in the blue album, page %1.")
                           .arg(n / 20 + 1);
        file += Item_To_Bytes(r);
    }
    return file;
}

// Before each import: the program as started afresh on an empty data and
// picture folder, the inbox's record mails unread again.
void fresh_installation(Inbox &box, const QTemporaryDir &data)
{
    Reset_Globals();
    Msg_Script::Reset();
    box.servers->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
    unread_records(box);
    QDir(data.path()).removeRecursively();
    G_Data_Dir = With_Slash(data.filePath(QStringLiteral("data")));
    G_Pic_Dir = With_Slash(data.filePath(QStringLiteral("pics")));
    QDir().mkpath(G_Data_Dir);
    QDir().mkpath(G_Pic_Dir);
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
        fresh_installation(box, data);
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

// The 1,000 record mails imported into an installation whose stamp
// collection holds `owned` records; the form open, whose records the import
// saves first and loads again once it is done, is the coin form with none,
// or the stamp form itself.
void import_thousand(benchmark::State &state, int owned, bool stamps_open)
{
    Inbox &box = thousand();
    if (!box.ok) {
        state.SkipWithError(qPrintable(box.servers->reason()));
        return;
    }
    QTemporaryDir data;
    const QByteArray collection = owned_stamps(owned);
    Fake_Collection_Form form;
    for (auto _ : state) {
        fresh_installation(box, data);
        const QString stamps = G_Data_Dir + QStringLiteral("Stamps.zel");
        if (owned > 0) {
            QFile file(stamps);
            if (!file.open(QIODevice::WriteOnly) || file.write(collection) != collection.size()) {
                state.SkipWithError("the collection could not be written");
                return;
            }
        }
        G_Kind = stamps_open ? QStringLiteral("S") : QStringLiteral("C");
        G_Rec_Last = stamps_open ? Load_Records(stamps) : -1;
        G_Cur_Rec = 0;
        // What the set-up wrote is on the disk before the import's own
        // writes are timed.
        ::sync();
        Msg_Script::Queue({QStringLiteral("1")});
        QElapsedTimer took;
        took.start();
        Mail_Import(form);
        state.SetIterationTime(double(took.nsecsElapsed()) / 1e9);
        const QList<Msg_Script::Asked> asked = Msg_Script::Asked_List();
        const QString said = asked.size() > 1 ? asked[1].text : QString();
        if (said != QStringLiteral("%1 Record(s) now Imported").arg(k_thousand)) {
            state.SkipWithError(qPrintable(said));
            return;
        }
    }
    state.counters["records"] = owned;
}
BENCHMARK_CAPTURE(import_thousand, into_an_empty_installation, 0, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK_CAPTURE(import_thousand, into_20000_stamps, k_owned, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK_CAPTURE(import_thousand, into_20000_stamps_open_in_their_form, k_owned, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

// The script's run on the inbox, with the option given (none, "--marks" or
// "--marks-together"): it fetches `records` record mails.
void reference(benchmark::State &state, Inbox &box, int records, const QString &option = {})
{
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
        if (!option.isEmpty())
            arguments << option;
        QProcess script;
        script.start(QStringLiteral("python3"), arguments);
        if (!script.waitForFinished(120000) || script.exitCode() != 0) {
            state.SkipWithError(script.readAllStandardError().constData());
            return;
        }
        const QList<QByteArray> out = script.readAllStandardOutput().trimmed().split(' ');
        if (out.value(0).toInt() != records) {
            state.SkipWithError("the script fetched another number of record mails");
            return;
        }
        state.SetIterationTime(out.value(1).toDouble());
    }
}

void BM_Reference(benchmark::State &state)
{
    reference(state, inbox(), k_messages / k_every);
}
BENCHMARK(BM_Reference)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Reference_With_Marks(benchmark::State &state)
{
    reference(state, inbox(), k_messages / k_every, QStringLiteral("--marks"));
}
BENCHMARK(BM_Reference_With_Marks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Reference_Thousand(benchmark::State &state)
{
    reference(state, thousand(), k_thousand, QStringLiteral("--marks"));
}
BENCHMARK(BM_Reference_Thousand)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

void BM_Reference_Thousand_Marks_Together(benchmark::State &state)
{
    reference(state, thousand(), k_thousand, QStringLiteral("--marks-together"));
}
BENCHMARK(BM_Reference_Thousand_Marks_Together)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

// The list of marks not seen: one line the import acts on (its message
// unread in the inbox), then 400,000 lines of the account under another
// UIDVALIDITY that carry nothing to find their messages by.
constexpr int k_dropped = 400000;
const QByteArray k_account = "collector@127.0.0.1";
const QByteArray k_validity = "1765432100";

const QString &list_file()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString p = folder.filePath(QStringLiteral("Unmarked_Mail.txt"));
        QByteArray bytes = k_account + ' ' + k_validity + " 7 id%20%3Cstamp%40example.org%3E\n";
        for (int n = 1; n <= k_dropped; ++n)
            bytes += k_account + " 1700000000 " + QByteArray::number(n) + '\n';
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QString();
        return p;
    }();
    return path;
}

// The file read once and its lines found.
void BM_List_Read(benchmark::State &state)
{
    const QString &path = list_file();
    for (auto _ : state) {
        QByteArray bytes;
        if (!Read_Whole_File(path, &bytes)) {
            state.SkipWithError("the list could not be read");
            return;
        }
        qsizetype lines = 0;
        const char *p = bytes.constData();
        const char *const end = p + bytes.size();
        while (const char *eol = static_cast<const char *>(memchr(p, '\n', size_t(end - p)))) {
            ++lines;
            p = eol + 1;
        }
        benchmark::DoNotOptimize(lines);
        if (lines != k_dropped + 1) {
            state.SkipWithError("the list has another number of lines");
            return;
        }
    }
}
BENCHMARK(BM_List_Read)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The file read and settled as the import does it (the line acted on kept,
// the others dropped and counted), the list to write made.
void BM_List_Settled(benchmark::State &state)
{
    const QString &path = list_file();
    for (auto _ : state) {
        QByteArray bytes;
        if (!Read_Whole_File(path, &bytes)) {
            state.SkipWithError("the list could not be read");
            return;
        }
        Unmarked_Mail list(std::move(bytes), k_account);
        const QList<qulonglong> to_mark = list.Settle(k_validity, [](qulonglong) { return true; });
        const QByteArray left = list.File();
        benchmark::DoNotOptimize(left.constData());
        if (to_mark != QList<qulonglong>{7} || list.Unknown() != k_dropped ||
            left.count('\n') != 1) {
            state.SkipWithError("the list was settled otherwise");
            return;
        }
    }
}
BENCHMARK(BM_List_Settled)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

TAVRO_WIDGET_BENCH_MAIN()
