#include "test_files.h"

#include "dressing/messages.h"
#include "store/item_rec.h"

#include <QFile>
#include <QTest>

QByteArray Read_File(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write_Records(const QString &path, const QList<Item_Rec> &records)
{
    QByteArray bytes;
    for (const Item_Rec &r : records)
        bytes += Item_To_Bytes(r);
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
