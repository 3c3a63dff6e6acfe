// The one writer every file goes through, and the reader that opens only
// regular files, against real full disks, pipes, folders and devices.

#include "full_disk.h"
#include "cut_points.h"
#include "test_env.h"
#include "test_files.h"

#include "platform/safe_file.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Everything in a folder, hidden files included: a temporary file left
// behind shows here.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

mode_t mode_of(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode;
}

// Bytes that do not compress into a small picture either.
QByteArray noise(qsizetype n)
{
    QByteArray b(n, Qt::Uninitialized);
    quint32 x = 12345;
    for (char &c : b) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    return b;
}

enum class Writer { Whole, Pieces, Copy, Picture };

} // namespace

Q_DECLARE_METATYPE(Full_Disk::Method)
Q_DECLARE_METATYPE(Writer)

class Tst_Safe_File : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QString d;

private Q_SLOTS:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        d = dir->path();
    }

    void a_file_is_replaced_whole_and_keeps_its_permissions()
    {
        const QString path = d + "/Stamps.zel";
        put(path, "old");
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup));
        QString error;
        QVERIFY2(writeFileSafely(path, "new contents", &error), qPrintable(error));
        QCOMPARE(Read_File(path), QByteArray("new contents"));
        QCOMPARE(mode_of(path) & 07777, mode_t(0640));
        QCOMPARE(entries(d), QStringList{"Stamps.zel"});

        // A new file is the user's alone, under the usual umask too.
        const mode_t mask = ::umask(022);
        QVERIFY(writeFileSafely(d + "/new.zel", ""));
        QCOMPARE(Read_File(d + "/new.zel"), QByteArray());
        QCOMPARE(mode_of(d + "/new.zel") & 07777, mode_t(0600));

        // So is a copy that creates its target, whatever the source's mode.
        QVERIFY(copyFileSafely(path, d + "/copy.zel"));
        ::umask(mask);
        QCOMPARE(Read_File(d + "/copy.zel"), QByteArray("new contents"));
        QCOMPARE(mode_of(d + "/copy.zel") & 07777, mode_t(0600));

        // A copy told never to replace leaves a file of its name alone.
        QVERIFY(!copyFileSafely(d + "/new.zel", d + "/copy.zel", nullptr, false));
        QCOMPARE(Read_File(d + "/copy.zel"), QByteArray("new contents"));
        QVERIFY(copyFileSafely(d + "/new.zel", d + "/other.zel", nullptr, false));
        QCOMPARE(entries(d), QStringList({"copy.zel", "new.zel", "other.zel", "Stamps.zel"}));
        // Nor one made while it was being written.
        SafeFile late(d + "/late.zel");
        late.setReplaceExisting(false);
        QVERIFY(late.open());
        QCOMPARE(late.write("mine"), qint64(4));
        put(d + "/late.zel", "theirs");
        QVERIFY(!late.commit());
        QCOMPARE(Read_File(d + "/late.zel"), QByteArray("theirs"));
        QCOMPARE(entries(d).size(), 5);
    }

    void a_link_is_followed_and_stays()
    {
        QVERIFY(QDir().mkpath(d + "/real"));
        put(d + "/real/Coins.zel", "old");
        QVERIFY(QFile::link(d + "/real/Coins.zel", d + "/Coins.zel"));
        QVERIFY(writeFileSafely(d + "/Coins.zel", "new"));
        QVERIFY(QFileInfo(d + "/Coins.zel").isSymLink());
        QCOMPARE(Read_File(d + "/real/Coins.zel"), QByteArray("new"));
        QCOMPARE(entries(d + "/real"), QStringList{"Coins.zel"});
    }

    // A file the program names itself never replaces one: where its name is
    // taken, when it is written or by the time it is put in place (another
    // save in the same second, another copy of the program), it takes the
    // next free number. Whatever stands at the name (a file, a folder, a
    // link) is left as it was.
    void a_numbered_file_never_replaces_one()
    {
        const QString name = d + "/Same 2026-12-14 21-40-36.pdf";
        QString error;
        QCOMPARE(writeNumberedFileSafely(name, "one", &error), name);
        QCOMPARE(writeNumberedFileSafely(name, "two"), d + "/Same 2026-12-14 21-40-36 (2).pdf");

        // The name is taken while the third is being written: it takes the
        // next free one as it is put in place.
        SafeFile late(name);
        late.setNumberedName(true);
        QVERIFY(late.open());
        QCOMPARE(late.write("three"), qint64(5));
        put(d + "/Same 2026-12-14 21-40-36 (3).pdf", "theirs");
        QVERIFY(late.commit());
        QCOMPARE(late.fileName(), d + "/Same 2026-12-14 21-40-36 (4).pdf");

        QCOMPARE(Read_File(name), QByteArray("one"));
        QCOMPARE(Read_File(d + "/Same 2026-12-14 21-40-36 (2).pdf"), QByteArray("two"));
        QCOMPARE(Read_File(d + "/Same 2026-12-14 21-40-36 (3).pdf"), QByteArray("theirs"));
        QCOMPARE(Read_File(d + "/Same 2026-12-14 21-40-36 (4).pdf"), QByteArray("three"));
        QCOMPARE(entries(d).size(), 4);

        // A folder, or a link, at the name: numbered, and the link not followed.
        QVERIFY(QDir().mkdir(d + "/Folder.pdf"));
        QCOMPARE(writeNumberedFileSafely(d + "/Folder.pdf", "f"), d + "/Folder (2).pdf");
        put(d + "/target", "kept");
        QVERIFY(QFile::link(d + "/target", d + "/Link.pdf"));
        QCOMPARE(writeNumberedFileSafely(d + "/Link.pdf", "l"), d + "/Link (2).pdf");
        QCOMPARE(Read_File(d + "/target"), QByteArray("kept"));
        // A name without an extension takes its number at the end; one as
        // long as a name may be is shortened to take it.
        put(d + "/plain", "p");
        QCOMPARE(writeNumberedFileSafely(d + "/plain", "q"), d + "/plain (2)");
        const QString longest = QString(NAME_MAX - 4, 'n') + ".pdf";
        QCOMPARE(writeNumberedFileSafely(d + "/" + longest, "1"), d + "/" + longest);
        const QString numbered = writeNumberedFileSafely(d + "/" + longest, "2", &error);
        QCOMPARE(numbered, d + "/" + QString(NAME_MAX - 8, 'n') + " (2).pdf");
        QCOMPARE(Read_File(numbered), QByteArray("2"));
        QCOMPARE(Read_File(d + "/" + longest), QByteArray("1"));
        // A folder that takes no file: nothing written, and why.
        QVERIFY(writeNumberedFileSafely(d + "/none/x.pdf", "x", &error).isEmpty());
        QVERIFY2(error.contains("x.pdf"), qPrintable(error));
        QVERIFY(entries(d).filter(".tavro-").isEmpty());
    }

    // A name made from a title and the time that would be longer than a file
    // name may be (255 bytes) is shortened in its title, by whole letters,
    // and so are its numbered names; the time, the number and the extension
    // stay whole, and a blank the cut leaves at the title's end goes.
    void a_made_name_is_shortened_in_its_title_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("first");  // the title as the first name keeps it
        QTest::addColumn<QString>("second"); // and as the numbered one does
        const auto times = [](const QString &s, int n) { return s.repeated(n); };
        QTest::newRow("fits whole") << "Short"
                                    << "Short"
                                    << "Short";
        QTest::newRow("250 letters") << times("a", 250) << times("a", 231) << times("a", 227);
        QTest::newRow("accents apart from their letters, 3 bytes each")
            << times("e\u0301", 90) << times("e\u0301", 77) << times("e\u0301", 75);
        QTest::newRow("letters of two halves, 4 bytes each")
            << times(QStringLiteral("\U0001D11E"), 70) << times(QStringLiteral("\U0001D11E"), 57)
            << times(QStringLiteral("\U0001D11E"), 56);
        QTest::newRow("a blank at the cut")
            << times("a", 230) + " bcdefghijklmnopqrstuvwxyz" << times("a", 230) << times("a", 227);
    }

    void a_made_name_is_shortened_in_its_title()
    {
        QFETCH(QString, title);
        QFETCH(QString, first);
        QFETCH(QString, second);
        const QString time = QStringLiteral(" 2026-12-14 21-40-36");
        const QString path = d + "/" + title + time + ".pdf";
        QString error;
        QCOMPARE(writeNumberedFileSafely(path, "1", &error, title.size()),
                 d + "/" + first + time + ".pdf");
        QCOMPARE(error, QString());
        QCOMPARE(writeNumberedFileSafely(path, "2", &error, title.size()),
                 d + "/" + second + time + " (2).pdf");
        QCOMPARE(Read_File(d + "/" + first + time + ".pdf"), QByteArray("1"));
        QCOMPARE(Read_File(d + "/" + second + time + " (2).pdf"), QByteArray("2"));
        QCOMPARE(entries(d).size(), 2);
    }

    // Only the writer's own temporary files that nobody writes any more are
    // removed; the user's hidden files that look alike stay, those of the
    // longer form earlier versions used (".name.tavro-" and ten letters) too.
    void stale_temporary_files_are_removed()
    {
        SafeFile live(d + "/Coins.zel");
        QVERIFY(live.open());
        QCOMPARE(live.write("being written"), qint64(13));
        const QStringList kept_before = entries(d);
        QCOMPARE(kept_before.size(), 1);
        const QString live_temp = kept_before[0];
        QVERIFY2(QRegularExpression("^\\.tavro-[0-9a-z]{10}\\.tmp$").match(live_temp).hasMatch(),
                 qPrintable(live_temp));

        const QStringList stale = {".tavro-0123456789.tmp", ".tavro-abcdefghij.tmp"};
        const QStringList lookalikes = {
            ".Stamps.zel.tavro-0123456789", ".x.tavro-abcdefghij",
            ".my notes.tavro-2024backup",   ".Stamps.zel.bak",
            ".Stamps.zel.tavro-01234",      ".Stamps.zel.tavro-ABCDEFGHIJ",
            "Stamps.zel.tavro-0123456789",  ".tavro-0123456789",
            ".tavro-0123456789.tmp.bak",    ".tavro-ABCDEFGHIJ.tmp",
            ".tavro-012345678.tmp",         "tavro-0123456789.tmp",
            ".tavro-01234567890.tmp"};
        for (const QString &name : stale + lookalikes)
            put(d + "/" + name, "left");
        QVERIFY(QDir().mkdir(d + "/.Folder.tavro-0123456789"));
        QVERIFY(QFile::link(d + "/Coins.zel", d + "/.Link.tavro-0123456789"));
        QVERIFY(QFile::link(d + "/Coins.zel", d + "/.tavro-klmnopqrst.tmp"));

        QCOMPARE(removeStaleTemporaryFiles(d), int(stale.size()));
        QStringList expected =
            lookalikes + QStringList{live_temp, ".Folder.tavro-0123456789",
                                     ".Link.tavro-0123456789", ".tavro-klmnopqrst.tmp"};
        expected.sort();
        QStringList found = entries(d);
        found.sort();
        QCOMPARE(found, expected);
        QVERIFY(live.commit());
        QCOMPARE(Read_File(d + "/Coins.zel"), QByteArray("being written"));
        QCOMPARE(removeStaleTemporaryFiles(d + "/none"), 0);
    }

    // Folders below are cleaned as deep as asked, never through a link.
    void stale_temporary_files_below_are_removed_as_deep_as_asked()
    {
        const QString name = "/.tavro-0123456789.tmp";
        QVERIFY(QDir().mkpath(d + "/one/two/three"));
        QVERIFY(QDir().mkpath(d + "/elsewhere"));
        QVERIFY(QFile::link(d + "/elsewhere", d + "/one/link"));
        for (const QString &folder :
             {d, d + "/one", d + "/one/two", d + "/one/two/three", d + "/elsewhere"})
            put(folder + name, "left");
        QCOMPARE(removeStaleTemporaryFiles(d + "/one", 1), 2);
        QVERIFY(QFile::exists(d + name));
        QVERIFY(!QFile::exists(d + "/one" + name));
        QVERIFY(!QFile::exists(d + "/one/two" + name));
        QVERIFY(QFile::exists(d + "/one/two/three" + name));
        QVERIFY(QFile::exists(d + "/elsewhere" + name));
    }

    // A name as long as the system allows, in bytes (255, also of characters
    // that take three bytes each), and a path that reaches the system's
    // limit with a short name: each is written, replaced and read back.
    void names_as_long_as_the_system_allows_data()
    {
        QTest::addColumn<QString>("folder"); // below the test folder
        QTest::addColumn<QString>("name");
        QTest::newRow("238 bytes") << "" << QString(234, 'n') + ".zel";
        QTest::newRow("250 bytes") << "" << QString(246, 'n') + ".zel";
        QTest::newRow("255 bytes") << "" << QString(251, 'n') + ".zel";
        QTest::newRow("85 CJK characters, 255 bytes") << "" << QString(85, QChar(0x65E5));
        QTest::newRow("78 CJK characters in a list name")
            << ""
            << "My_" + QString(78, QChar(0x8A9E)) + ".zel";
        QTest::newRow("a 4095-byte path") << "deep"
                                          << "a.zel";
    }
    void names_as_long_as_the_system_allows()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QVERIFY(name.toUtf8().size() <= NAME_MAX);
        QString where = d;
        if (!folder.isEmpty()) {
            // Levels of 200 bytes, the last one as long as the path allows.
            const qsizetype limit = PATH_MAX - 1 - 1 - name.toUtf8().size();
            while (where.toUtf8().size() + 1 + 200 < limit) {
                where += "/" + QString(200, 'f');
                QVERIFY(QDir().mkdir(where));
            }
            where += "/" + QString(limit - where.toUtf8().size() - 1, 'g');
            QVERIFY(QDir().mkdir(where));
            QCOMPARE((where + "/" + name).toUtf8().size(), PATH_MAX - 1);
        }
        const QString path = where + "/" + name;
        QString error;
        QVERIFY2(writeFileSafely(path, "first", &error), qPrintable(error));
        QVERIFY2(writeFileSafely(path, "second", &error), qPrintable(error));
        QCOMPARE(Read_File(path), QByteArray("second"));
        // A new file of the same length, never put over another.
        const QString other = "c" + name.mid(1);
        QVERIFY2(copyFileSafely(path, where + "/" + other, &error, false), qPrintable(error));
        QCOMPARE(Read_File(where + "/" + other), QByteArray("second"));
        QStringList expected{name, other}, found = entries(where);
        expected.sort();
        found.sort();
        QCOMPARE(found, expected);
    }

    // Whatever stops the writing before commit, the old file stays as it was
    // and no temporary file is left.
    void an_unfinished_file_is_dropped()
    {
        const QString path = d + "/Nots.zel";
        put(path, "old");
        {
            SafeFile f(path);
            QVERIFY(f.open());
            QCOMPARE(f.write("half"), qint64(4));
        } // gone without commit
        {
            SafeFile f(path);
            QVERIFY(f.open());
            f.write("half");
            f.cancelWriting();
            QVERIFY(!f.commit());
        }
        SafeFile twice(path);
        QVERIFY(twice.open());
        QVERIFY(!twice.open(QIODevice::WriteOnly));
        QVERIFY(!SafeFile(path).open(QIODevice::ReadWrite));
        twice.cancelWriting();
        QCOMPARE(Read_File(path), QByteArray("old"));
        QCOMPARE(entries(d), QStringList{"Nots.zel"});
    }

    void a_folder_that_refuses_files_keeps_the_old_one()
    {
        const QString path = d + "/Stamps.zel";
        put(path, "old");
        QString error;
        {
            Read_Only_Folder lock(d);
            if (!lock.ok())
                QSKIP("this machine cannot make a folder read-only");
            QVERIFY(!writeFileSafely(path, "new", &error));
        }
        QVERIFY(error.contains("Stamps.zel"));
        QCOMPARE(Read_File(path), QByteArray("old"));
        QVERIFY(!writeFileSafely(d + "/missing/Stamps.zel", "new"));
    }

    // A pipe, a folder or a device standing where the file goes is refused,
    // never replaced and never opened.
    void only_a_regular_file_is_replaced()
    {
        QVERIFY(::mkfifo(QFile::encodeName(d + "/pipe").constData(), 0600) == 0);
        QVERIFY(QDir().mkpath(d + "/folder"));
        for (const QString &path : {d + "/pipe", d + "/folder", QStringLiteral("/dev/null")}) {
            QString error;
            QVERIFY2(!writeFileSafely(path, "new", &error), qPrintable(path));
            QVERIFY2(error.contains("not a regular file"), qPrintable(error));
        }
        QVERIFY(S_ISFIFO(mode_of(d + "/pipe")));
        QVERIFY(QFileInfo(d + "/folder").isDir());
        QCOMPARE(entries(d), QStringList({"folder", "pipe"}));
    }

    // A link whose file cannot be reached (a disk that is away, a link to
    // itself) is no missing file: it is read as one that cannot be read,
    // and no writer, whatever it is asked, puts a file in its place.
    void a_link_that_cannot_be_followed_stays_data()
    {
        QTest::addColumn<QString>("target"); // relative to the link's folder
        QTest::addColumn<QString>("reason");
        QTest::newRow("its file on a disk that is away")
            << "away/Stamps.zel" << QString::fromLocal8Bit(std::strerror(ENOENT));
        QTest::newRow("its file gone from its folder")
            << "real/Stamps.zel" << QString::fromLocal8Bit(std::strerror(ENOENT));
        QTest::newRow("a link to itself")
            << "Stamps.zel" << QString::fromLocal8Bit(std::strerror(ELOOP));
    }
    void a_link_that_cannot_be_followed_stays()
    {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        QVERIFY(QDir().mkpath(d + "/real"));
        const QString link = d + "/Stamps.zel";
        QVERIFY(QFile::link(target, link));
        const auto link_stays = [&](const char *writer, const QString &error) {
            QVERIFY2(QFileInfo(link).isSymLink(), writer);
            QCOMPARE(QFile::symLinkTarget(link), QDir(d).absoluteFilePath(target));
            QCOMPARE(entries(d), QStringList({"real", "Stamps.zel"}));
            QVERIFY(entries(d + "/real").isEmpty());
            QVERIFY2(error.contains(QDir::toNativeSeparators(link)) && error.contains(reason),
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(writer), error)));
        };

        QByteArray read = "stale";
        QString error;
        QCOMPARE(int(readRegularFile(link, &read, &error)), int(FileReadStatus::Unreadable));
        QVERIFY(read.isEmpty());
        link_stays("read", error);
        QVERIFY(!unreachableLinkText(link).isEmpty());
        QVERIFY(unreachableLinkText(d + "/real").isEmpty());
        QVERIFY(unreachableLinkText(d + "/none").isEmpty());

        QVERIFY(!writeFileSafely(link, "new", &error));
        link_stays("write", error);
        QVERIFY(!copyFileSafely(QStringLiteral("/dev/null"), link, &error));
        QVERIFY(!copyFileSafely(d + "/real", link, &error));
        put(d + "/source", "copied");
        QVERIFY(!copyFileSafely(d + "/source", link, &error));
        QVERIFY(QFile::remove(d + "/source"));
        link_stays("copy", error);
        SafeFile once(link);
        once.setReplaceExisting(false);
        QVERIFY(!once.open());
        link_stays("new file only", once.errorString());
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(!saveImageSafely(picture, link, "PNG", -1, &error));
        link_stays("picture", error);
    }

    // Nothing there is no failure; only a regular file is removed, and a
    // removal refused (a folder, a pipe, a link whether its file is there
    // or away) says why and leaves what is there.
    void a_file_is_removed()
    {
        put(d + "/list.txt", "lines");
        QString error;
        QVERIFY2(removeFileSafely(d + "/list.txt", &error), qPrintable(error));
        QVERIFY(entries(d).isEmpty());
        QVERIFY(removeFileSafely(d + "/list.txt", &error));
        QVERIFY(removeFileSafely(d + "/none/list.txt", &error));
        QVERIFY(QDir().mkpath(d + "/folder"));
        QVERIFY(!removeFileSafely(d + "/folder", &error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(d + "/folder")), qPrintable(error));
        QVERIFY(QFileInfo(d + "/folder").isDir());
        QCOMPARE(::mkfifo(QFile::encodeName(d + "/pipe").constData(), 0600), 0);
        put(d + "/kept.txt", "lines");
        QVERIFY(QFile::link(d + "/kept.txt", d + "/link"));
        QVERIFY(QFile::link(d + "/away/list.txt", d + "/dangling"));
        for (const char *name : {"/pipe", "/link", "/dangling"}) {
            QVERIFY2(!removeFileSafely(d + name, &error), name);
            QVERIFY2(error.contains(QDir::toNativeSeparators(d + name)), qPrintable(error));
            struct stat st;
            QVERIFY2(::lstat(QFile::encodeName(d + name).constData(), &st) == 0, name);
        }
    }

    // A removal reaches the disk as a save does: the file goes, then its
    // folder is synced, so that a program end just after finds it gone.
    void a_removal_syncs_its_folder()
    {
        put(d + "/list.txt", "lines");
        Count_Cut_Points();
        QVERIFY(removeFileSafely(d + "/list.txt"));
        QVERIFY2(Folder_Syncs_Passed() == 1,
                 qPrintable(QStringLiteral("the removal synced its folder %1 time(s), not once: a "
                                           "program end just after may find the file again")
                                .arg(Folder_Syncs_Passed())));
        QCOMPARE(Cut_Points_Passed(), 2); // the removal, the folder's sync
    }

    void a_full_disk_keeps_the_old_file_data()
    {
        QTest::addColumn<Full_Disk::Method>("method");
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<int>("size");
        const struct {
            const char *name;
            Writer writer;
        } writers[] = {{"bytes", Writer::Whole},
                       {"many writes", Writer::Pieces},
                       {"copy", Writer::Copy},
                       {"picture", Writer::Picture}};
        // A little more than the room: what a buffered writer would only try
        // to write at its end. Far more: the disk fills in the middle of a write.
        for (Full_Disk::Method m : Full_Disk::Methods())
            for (const auto &w : writers)
                for (int size : {6000, 300 * 1024})
                    QTest::addRow("%s, %d bytes, %s", w.name, size, Full_Disk::Name(m))
                        << m << w.writer << size;
    }
    void a_full_disk_keeps_the_old_file()
    {
        QFETCH(Full_Disk::Method, method);
        QFETCH(Writer, writer);
        QFETCH(int, size);
        Full_Disk disk(method, 4096);
        QVERIFY(disk.ok());
        const QString path = disk.path() + "/target";
        const QByteArray old = noise(5000);
        put(path, old);
        const QByteArray big = noise(size);
        const QString source = d + "/source";
        put(source, big);

        const QString failed = disk.Run([&]() -> QString {
            QString error;
            bool ok = true;
            switch (writer) {
            case Writer::Whole:
                ok = writeFileSafely(path, big, &error);
                break;
            case Writer::Pieces: {
                SafeFile f(path);
                if (!f.open())
                    return "not opened: " + f.errorString();
                // Writes go on failing once one failed, and commit refuses.
                for (qsizetype at = 0; at < big.size(); at += 1000)
                    f.write(big.constData() + at, qMin<qsizetype>(1000, big.size() - at));
                ok = f.commit();
                error = f.errorString();
                break;
            }
            case Writer::Copy:
                ok = copyFileSafely(source, path, &error);
                break;
            case Writer::Picture: {
                // The bytes fill the picture exactly: 50 x 30 or 320 x 240 pixels.
                QImage image(size > 6000 ? 320 : 50, size > 6000 ? 240 : 30, QImage::Format_RGB32);
                memcpy(image.bits(), big.constData(), size_t(image.sizeInBytes()));
                ok = saveImageSafely(image, path, "BMP", -1, &error);
                break;
            }
            }
            if (ok)
                return "the write was reported done";
            if (!error.contains("target"))
                return "the error does not name the file: " + error;
            return {};
        });
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QCOMPARE(Read_File(path), old);
        QCOMPARE(disk.Files(), QStringList{"target"});

        // With the room it needs, the same write goes through.
        QVERIFY(writeFileSafely(path, big.left(4000)));
        QCOMPARE(Read_File(path), big.left(4000));
    }

    void only_a_regular_file_is_read_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("file") << "file" << int(FileReadStatus::Read) << QByteArray("contents");
        QTest::newRow("empty file") << "empty" << int(FileReadStatus::Read) << QByteArray();
        QTest::newRow("missing") << "none" << int(FileReadStatus::Missing) << QByteArray();
        QTest::newRow("missing folder")
            << "none/file" << int(FileReadStatus::Missing) << QByteArray();
        QTest::newRow("pipe") << "pipe" << int(FileReadStatus::NotRegular) << QByteArray();
        QTest::newRow("folder") << "folder" << int(FileReadStatus::NotRegular) << QByteArray();
        QTest::newRow("device") << "/dev/zero" << int(FileReadStatus::NotRegular) << QByteArray();
        QTest::newRow("link to a pipe")
            << "link" << int(FileReadStatus::NotRegular) << QByteArray();
    }
    void only_a_regular_file_is_read()
    {
        QFETCH(QString, name);
        QFETCH(int, status);
        QFETCH(QByteArray, bytes);
        put(d + "/file", "contents");
        put(d + "/empty", "");
        // No one ever writes into the pipe: a reader that opened it would wait for ever.
        QVERIFY(::mkfifo(QFile::encodeName(d + "/pipe").constData(), 0600) == 0);
        QVERIFY(QDir().mkpath(d + "/folder"));
        QVERIFY(QFile::link(d + "/pipe", d + "/link"));
        const QString path = name.startsWith('/') ? name : d + "/" + name;

        QByteArray read = "stale";
        QString error;
        QCOMPARE(int(readRegularFile(path, &read, &error)), status);
        QCOMPARE(read, bytes);
        QCOMPARE(error.isEmpty(), status == int(FileReadStatus::Read));
        if (status == int(FileReadStatus::NotRegular))
            QVERIFY2(error.contains("not a regular file"), qPrintable(error));

        FileReadStatus opened;
        const std::unique_ptr<QFile> file = openRegularFile(path, &opened);
        QCOMPARE(int(opened), status);
        QCOMPARE(bool(file), status == int(FileReadStatus::Read));
        if (file)
            QCOMPARE(file->readAll(), bytes);
        QCOMPARE(isSpecialFile(path), status == int(FileReadStatus::NotRegular));
    }

    // A copy made of a file as a reading read it holds those bytes or is not
    // made: a file written over in place with its time set back (as a copy
    // that keeps times does), one put in its place with the same bytes (another
    // file), one cut short. The bytes are read in pieces the digest does not
    // line up with.
    void a_copy_is_only_of_the_file_as_it_was_read_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("result");
        QTest::newRow("as it was") << "none" << int(CopyResult::Copied);
        QTest::newRow("written over, its time set back") << "bytes" << int(CopyResult::Changed);
        QTest::newRow("replaced by the same bytes") << "rename" << int(CopyResult::Changed);
        QTest::newRow("cut short") << "cut" << int(CopyResult::Changed);
        // Nothing said of the file moved, but the reading read other bytes
        // (a rewrite of the same size within one tick of the clock): only
        // the digest tells.
        QTest::newRow("read as other bytes") << "digest" << int(CopyResult::Changed);
    }
    void a_copy_is_only_of_the_file_as_it_was_read()
    {
        QFETCH(QString, change);
        QFETCH(int, result);
        const QString path = d + "/Stamps.zel";
        const QByteArray bytes = noise(3 * (1 << 20) + 12345);
        put(path, bytes);
        QByteArray read;
        bool changed = true;
        FileAsRead as_read;
        QCOMPARE(int(readRegularFile(path, &read, nullptr, &changed, &as_read)),
                 int(FileReadStatus::Read));
        QVERIFY(!changed);
        QCOMPARE(as_read.digest.size(), bytes.size());
        FileDigest in_pieces;
        for (qsizetype at = 0; at < bytes.size(); at += 777777)
            in_pieces.add(QByteArrayView(bytes).sliced(at).first(
                std::min<qsizetype>(777777, bytes.size() - at)));
        in_pieces.finish();
        QVERIFY(in_pieces == as_read.digest);

        const QByteArray name = QFile::encodeName(path);
        if (change == "bytes") {
            struct stat st {};
            QCOMPARE(::stat(name.constData(), &st), 0);
            QByteArray other = bytes;
            other[2 * (1 << 20) + 5] = char(~other[2 * (1 << 20) + 5]);
            put(path, other);
            const struct timespec times[2] = {st.st_atim, st.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
            QCOMPARE(fileChange(as_read.state, fileState(path)) == FileChange::Bytes, false);
        } else if (change == "rename") {
            put(d + "/same.zel", bytes);
            QCOMPARE(::rename(QFile::encodeName(d + "/same.zel").constData(), name.constData()), 0);
        } else if (change == "cut") {
            QCOMPARE(::truncate(name.constData(), bytes.size() - 1), 0);
        } else if (change == "digest") {
            QByteArray other = bytes;
            other[5] = char(~other[5]);
            as_read.digest = FileDigest();
            as_read.digest.add(other);
            as_read.digest.finish();
            QVERIFY(fileChange(as_read.state, fileState(path)) == FileChange::None);
        }

        const QString copy = d + "/copy.zel";
        FileAsRead copied;
        QCOMPARE(int(copyFileAsRead(path, copy, &as_read, &copied)), result);
        QCOMPARE(QFileInfo::exists(copy), result == int(CopyResult::Copied));
        if (result == int(CopyResult::Copied)) {
            QCOMPARE(Read_File(copy), bytes);
            QVERIFY(copied.digest == as_read.digest);
        }
        QCOMPARE(entries(d).filter(".tavro-"), QStringList());
    }

    // Qt's own resources are files a picture may name too.
    void a_resource_is_read()
    {
        const QString icon = QStringLiteral(":/qt-project.org/qmessagebox/images/qtlogo-64.png");
        if (!QFile::exists(icon))
            QSKIP("this Qt has no logo resource");
        QByteArray bytes;
        QCOMPARE(int(readRegularFile(icon, &bytes)), int(FileReadStatus::Read));
        QVERIFY(bytes.startsWith("\x89PNG"));
        QVERIFY(!isSpecialFile(icon));
        QCOMPARE(int(readRegularFile(":/no/such/thing", &bytes)), int(FileReadStatus::Missing));
    }
};

TAVRO_TEST_MAIN(Tst_Safe_File)
#include "tst_safe_file.moc"
