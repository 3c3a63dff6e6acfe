#pragma once

#include <QColor>
#include <QtGlobal>

// Colours as the stored designs and settings write them: 24-bit &HBBGGRR with
// red in the low byte, or &H8000000n for the system colour n.
QColor translateOleColor(quint32 ole);
quint32 oleColorFromColor(const QColor &colour);
