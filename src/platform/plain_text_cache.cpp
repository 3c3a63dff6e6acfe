#include "platform/plain_text_cache.h"

#include "platform/rtf_reader.h"

#include <algorithm>

namespace {

// Below this many entries the cache is never swept.
constexpr qsizetype k_least_sweep = 4096;

} // namespace

QString Plain_Text_Cache::plain(const QString &rich)
{
    if (rich.isEmpty())
        return QString();
    const auto it = entries_.constFind(rich.constData());
    if (it != entries_.cend() && it->rich.size() == rich.size())
        return it->plain;
    // Converted before the growth is checked, so that a sweep never drops
    // the entry being made.
    Entry e{rich, rtf::plainText(rich)};
    QString out = e.plain;
    if (entries_.size() >= std::max(k_least_sweep, 2 * kept_after_sweep_))
        sweep();
    entries_.insert(rich.constData(), std::move(e));
    return out;
}

void Plain_Text_Cache::sweep()
{
    // An entry whose text only the cache holds belongs to a record that was
    // changed or closed: its storage may never be asked for again.
    entries_.removeIf(
        [](QHash<const QChar *, Entry>::iterator it) { return it.value().rich.isDetached(); });
    kept_after_sweep_ = entries_.size();
}

void Plain_Text_Cache::clear()
{
    entries_.clear();
    kept_after_sweep_ = 0;
}
