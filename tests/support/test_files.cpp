/*
 * Test helpers that put record and picture files on disk and read results back as raw bytes or
 * message texts. The writers check with QVERIFY2 and QCOMPARE, which on failure mark the running
 * test failed and return from the helper alone, so the caller carries on.
 */
#include "test_files.h"

#include "dressing/messages.h"
#include "store/item_rec.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>

QByteArray Read_File(const QString &path)
{
    QFile f(path);
    // An empty file gives the same result as an unreadable one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write_Records(const QString &path, const QList<Item_Rec> &records)
{
    QByteArray bytes;
    for (const Item_Rec &r : records)
        bytes += Item_To_Bytes(r);
    // WriteOnly truncates, so earlier records are replaced and an empty list leaves an empty file.
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList Asked_Texts()
{
    QStringList texts;
    for (const Msg_Script::Asked &a : Msg_Script::Asked_List())
        texts << a.text;
    return texts;
}

void Write_Picture(const QString &path, QSize size, QColor colour)
{
    // On this path size and colour are ignored.
    if (path.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive)) {
        static const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01,
                                            0x00, 0x80, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00,
                                            0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01,
                                            0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
        QFile f(path);
        QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
        QCOMPARE(f.write(reinterpret_cast<const char *>(gif), sizeof gif), qint64(sizeof gif));
        return;
    }
    QImage img(size, QImage::Format_RGB32);
    // A new QImage's pixels are uninitialised until filled.
    img.fill(colour);
    const QString suffix = QFileInfo(path).suffix().toLower();
    QVERIFY2(img.save(path, suffix == QLatin1String("jpg") ? "JPG" : suffix.toUpper().toLatin1()),
             qPrintable(path));
}
