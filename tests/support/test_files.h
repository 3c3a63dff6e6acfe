#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

struct Item_Rec;

// What a test reads back byte by byte, the record files it starts from, and
// the texts the program's message boxes showed (through the scripted
// answers), in the order asked.
QByteArray Read_File(const QString &path); // empty when it cannot be read
void Write_Records(const QString &path, const QList<Item_Rec> &records);
QStringList Asked_Texts();

// A real picture file of the format its name says, filled with colour. Qt
// writes no GIF: a ".gif" name gets a one-pixel red GIF, byte by byte.
void Write_Picture(const QString &path, QSize size = QSize(40, 30),
                   QColor colour = QColor(200, 40, 40));
