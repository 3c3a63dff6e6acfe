/*
 * Gives mail tests a private set of folders, an open collection and a filled inbox. In_Memory runs
 * before the other members are made and redirects the temporary folder, so root_ and what follows
 * land in memory where that is possible. need_servers must have been called before deliver or
 * clear_inbox, which use servers_ unchecked.
 */
#include "mail_fixture.h"

#include "test_files.h"

#include "platform/files.h"
#include "platform/settings.h"
#include "store/record_io.h"
#include "store/record_mail.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

QList<Item_Rec> Records_In(const QString &path)
{
    QByteArray bytes;
    QList<Item_Rec> records;
    if (Read_Whole_File(path, &bytes))
        Parse_Items(bytes, &records);
    return records;
}

void Write_Bytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Named by the test's process, so that what a test left can be told apart.
Mail_Fixture::In_Memory::In_Memory()
    : dir(QStringLiteral("/dev/shm/tavro-mail-%1-XXXXXX").arg(QCoreApplication::applicationPid()))
{
    // Without a usable memory folder TMPDIR stays as it was and the tests use the ordinary
    // temporary folder.
    if (!dir.isValid())
        return;
    // The IMAP server's own users pass through it to the inbox.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                          QFileDevice::ExeOther);
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
}

bool Mail_Fixture::need_servers()
{
    // Started once and kept for later calls, even if the start failed.
    if (!servers_)
        servers_ = std::make_unique<Mail_Servers>();
    return servers_->ok();
}

void Mail_Fixture::use_installation(const QString &name)
{
    // Each name has its own folders below root_, so a test can switch between installations by
    // calling this again.
    const QString base = root_.filePath(name);
    G_Data_Dir = With_Slash(base + QStringLiteral("/data"));
    G_Pic_Dir = With_Slash(base + QStringLiteral("/pics"));
    G_Adr_Dir = With_Slash(base + QStringLiteral("/people"));
    for (const QString &d : {G_Data_Dir, G_Pic_Dir, G_Adr_Dir})
        QDir().mkpath(d);
}

void Mail_Fixture::open_collection(const QString &code, const QList<Item_Rec> &records, int index)
{
    G_Kind = code;
    const QString file = Path_In(G_Data_Dir, QLatin1String(Mail_Kind_Of_Code(code)->file));
    Write_Records(file, records);
    // Read as the form read it when it opened.
    Load_Records(file);
    // The given list replaces what was loaded, so index counts within records. An empty list gives
    // a last index of -1.
    G_Records = records;
    G_Rec_Last = int(records.size()) - 1;
    G_Cur_Rec = index;
}

Mail_Outgoing Mail_Fixture::record_mail(const QString &kind_code, const Item_Rec &record)
{
    // The file name is the same each time, so the counter gives each mail its own folder and an
    // earlier mail's attachment is not overwritten.
    const QString file = root_.filePath(QStringLiteral("outgoing-%1/temp_1_.zel").arg(++outgoing_));
    Write_Bytes(file, Item_To_Bytes(record));
    return Record_Mail_From_Bob(kind_code, file);
}

QString Mail_Fixture::deliver(const Mail_Outgoing &mail)
{
    QByteArray mime;
    QString error;
    if (!Build_Mail(mail, &mime, &error)) {
        // The QTest functions are called directly because the macros contain a bare return, which
        // a function returning a value cannot have.
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        return {};
    }
    const QString path = servers_->Deliver(mime);
    QTest::qVerify(!path.isEmpty(), "servers_->Deliver(mime)", "", __FILE__, __LINE__);
    return path;
}

void Mail_Fixture::clear_inbox()
{
    for (const QString &f : servers_->Message_Files())
        QFile::remove(f);
}

void Mail_Fixture::forget_mail_account()
{
    for (const QString &key : settings::keys(QStringLiteral("Mail")))
        settings::remove(QStringLiteral("Mail"), key);
}
