#include "platform/plain_text_cache.h"

#include "platform/rtf_reader.h"

namespace {

// A few texts out of place are edits, converted as they come; more are
// records moved, looked up by their storage.
constexpr int k_misses_before_lookup = 32;

} // namespace

void Plain_Text_Cache::Collection::start(qsizetype places)
{
    places_.resize(places);
    moved_.clear();
    misses_ = 0;
    moved_made_ = false;
}

const QString &Plain_Text_Cache::Collection::plain(qsizetype place, const QString &rich)
{
    Entry &e = places_[place];
    if (e.rich.constData() == rich.constData() && e.rich.size() == rich.size() && !rich.isNull())
        return e.plain;
    if (!moved_made_ && ++misses_ > k_misses_before_lookup) {
        moved_made_ = true;
        moved_.reserve(places_.size());
        for (const Entry &kept : std::as_const(places_))
            if (!kept.rich.isNull())
                moved_.insert(kept.rich.constData(), kept);
    }
    if (moved_made_) {
        const auto it = moved_.constFind(rich.constData());
        if (it != moved_.cend() && it->rich.size() == rich.size()) {
            e = *it;
            return e.plain;
        }
    }
    e = Entry{rich, rtf::plainText(rich)};
    return e.plain;
}

Plain_Text_Cache::Collection &Plain_Text_Cache::collection(const QString &kind, qsizetype places)
{
    Collection &c = collections_[kind];
    c.start(std::max<qsizetype>(0, places));
    return c;
}

void Plain_Text_Cache::clear()
{
    collections_.clear();
}
