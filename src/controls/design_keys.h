#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// The host form's stored design as the picture controls read and write it:
// one key per property, matched without regard to case, and a value equal to
// the key's default left out when writing.
using Design_Bag = QVariantMap;

QVariant Read_Design_Key(const Design_Bag &bag, const QString &key, const QVariant &fallback);
void Write_Design_Key(Design_Bag &bag, const QString &key, const QVariant &value,
                      const QVariant &fallback);
