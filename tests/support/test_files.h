#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct Item_Rec;

// What a test reads back byte by byte, the record files it starts from, and
// the texts the program's message boxes showed (through the scripted
// answers), in the order asked.
QByteArray Read_File(const QString &path); // empty when it cannot be read
void Write_Records(const QString &path, const QList<Item_Rec> &records);
QStringList Asked_Texts();
