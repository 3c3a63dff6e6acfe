#include "controls/design_keys.h"

namespace {

Design_Bag::const_iterator find_key(const Design_Bag &bag, const QString &key)
{
    for (auto it = bag.cbegin(); it != bag.cend(); ++it)
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it;
    return bag.cend();
}

} // namespace

QVariant Read_Design_Key(const Design_Bag &bag, const QString &key, const QVariant &fallback)
{
    const auto it = find_key(bag, key);
    return it == bag.cend() ? fallback : it.value();
}

void Write_Design_Key(Design_Bag &bag, const QString &key, const QVariant &value,
                      const QVariant &fallback)
{
    // Another spelling of the same key is replaced, never kept beside it.
    for (auto it = bag.begin(); it != bag.end();) {
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            it = bag.erase(it);
        else
            ++it;
    }
    if (value != fallback)
        bag.insert(key, value);
}
