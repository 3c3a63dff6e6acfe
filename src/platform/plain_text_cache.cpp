/*
 * Converted texts are kept per collection and place, and reused as long as the text at a place
 * still has the same storage and length. A pass begins with collection, which sizes the table and
 * tidies the blocks; Text lookups then either hit at once or go to remake. That looks for a moved
 * text first and converts only when none is found. Converted characters are appended to large
 * blocks, and taken_ against live_ shows how much of them is left over.
 */
#include "platform/plain_text_cache.h"

#include "platform/cp1252.h"
#include "platform/rtf_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <limits>

namespace {

// A few texts out of place are edits, converted as they come; more are
// records moved, looked up by their storage.
constexpr int k_misses_before_lookup = 32;

constexpr size_t k_block_size = size_t(1) << 18;

// Place stores its lengths in 32 bits, so a longer text cannot be recorded there.
constexpr qsizetype k_longest_kept = std::numeric_limits<qint32>::max();

} // namespace

void Plain_Text_Cache::Collection::Places::resize(size_t n)
{
    if (n == size_)
        return;
    Place *places = nullptr;
    QString *sources = nullptr;
    if (n > 0) {
        static_assert(sizeof(Place) % alignof(QString) == 0);
        // One allocation holds n places followed by n strings; the assertion above keeps the
        // strings aligned for any n. Moving the strings leaves their character storage where it
        // is, so the source pointers in the places stay right.
        places = static_cast<Place *>(::operator new((sizeof(Place) + sizeof(QString)) * n));
        sources = reinterpret_cast<QString *>(places + n);
        const size_t kept = std::min(n, size_);
        std::uninitialized_copy_n(places_, kept, places);
        std::uninitialized_value_construct_n(places + kept, n - kept);
        std::uninitialized_move_n(sources_, kept, sources);
        std::uninitialized_value_construct_n(sources + kept, n - kept);
    }
    std::destroy_n(sources_, size_);
    ::operator delete(places_);
    places_ = places;
    sources_ = sources;
    size_ = n;
}

size_t Plain_Text_Cache::Collection::stored_size(const Place &p)
{
    if (!p.data)
        return 0;
    // A negative length marks characters: 5 of them are stored as -6, and ~(-6) gives 5 back, so
    // 10 bytes.
    return p.length >= 0 ? size_t(p.length) : size_t(~p.length) * sizeof(char16_t);
}

void *Plain_Text_Cache::Collection::take(size_t bytes, size_t align)
{
    if (!blocks_.empty()) {
        Block &b = blocks_.back();
        // Rounds up to the alignment: with 5 bytes used and an alignment of 2, the piece starts at
        // 6.
        const size_t at = (b.used + align - 1) / align * align;
        if (at + bytes <= b.size) {
            b.used = at + bytes;
            taken_ += bytes;
            return b.data.get() + at;
        }
    }
    const size_t size = std::max(bytes, k_block_size);
    blocks_.push_back({std::make_unique<char[]>(size), size, bytes});
    taken_ += bytes;
    return blocks_.back().data.get();
}

void Plain_Text_Cache::Collection::compact()
{
    // The old blocks must live until each text has been copied out of them. Copying in place order
    // also lets the next pass read memory forwards.
    const std::vector<Block> old = std::move(blocks_);
    blocks_.clear();
    taken_ = 0;
    for (size_t i = 0; i < places_.size(); ++i) {
        Place &p = places_[i];
        const size_t n = stored_size(p);
        if (n == 0)
            continue;
        void *to = take(n, p.length >= 0 ? 1 : sizeof(char16_t));
        std::memcpy(to, p.data, n);
        p.data = to;
    }
    live_ = taken_;
}

void Plain_Text_Cache::Collection::start(qsizetype places)
{
    // Places about to be cut off are discounted first, while their lengths can still be read.
    for (size_t p = size_t(places); p < places_.size(); ++p)
        live_ -= stored_size(places_[p]);
    places_.resize(size_t(places));
    // Its entries point into the blocks, so it must be emptied before compact replaces them.
    moved_.clear();
    misses_ = 0;
    moved_made_ = false;
    unkept_.clear();
    // Texts edited or reloaded leave their old plain texts behind.
    if (taken_ > 2 * live_ + k_block_size)
        compact();
}

Plain_Text_Cache::Text Plain_Text_Cache::Collection::remake(size_t place, const QString &text)
{
    Place &p = places_[place];
    live_ -= stored_size(p);
    // The 33rd miss of a pass builds the table, before this place is overwritten, so its old text
    // can be found too. Each entry holds a reference to its source string, which keeps that
    // storage from being reused for another text.
    if (!moved_made_ && ++misses_ > k_misses_before_lookup) {
        moved_made_ = true;
        // None on a first search.
        qsizetype kept = 0;
        for (size_t i = 0; i < places_.size(); ++i)
            kept += !places_.source(i).isNull();
        moved_.reserve(kept);
        for (size_t i = 0; kept > 0 && i < places_.size(); ++i)
            if (!places_.source(i).isNull())
                moved_.insert(places_[i].source, {places_[i], places_.source(i)});
    }
    if (moved_made_) {
        const auto it = moved_.constFind(text.constData());
        if (it != moved_.cend() && it->place.source_size == text.size()) {
            // The moved text shares the bytes already kept, so nothing is converted or taken.
            p = it->place;
            places_.source(place) = it->source;
            live_ += stored_size(p);
            return text_of(p, text);
        }
    }
    const bool rich = rtf::isRtf(text);
    QString plain = rich ? rtf::plainText(text) : QString();
    const QStringView chars = rich ? QStringView(plain) : QStringView(text);
    if (text.size() > k_longest_kept || chars.size() > k_longest_kept) {
        // Made afresh at every search.
        p = Place{};
        // The place stays empty, and the result lives in unkept_ only until it is next replaced.
        places_.source(place) = QString();
        unkept_ = rich ? std::move(plain) : text;
        return {unkept_.constData(), unkept_.size(), false};
    }
    const size_t n = size_t(chars.size());
    p.source = text.constData();
    p.source_size = qint32(text.size());
    // Shares the storage rather than copying it, so the address noted in source stays taken by
    // this text.
    places_.source(place) = text;
    auto *bytes = static_cast<char *>(take(n, 1));
    if (cp1252::to_single_bytes(chars, bytes)) {
        p.data = bytes;
        p.length = qint32(n);
    } else {
        // Given back: the bytes were the last taken.
        blocks_.back().used -= n;
        taken_ -= n;
        // Converted characters need a copy because plain ends with this call; a text that was not
        // rich serves as its own plain text through a null data.
        if (rich) {
            void *units = take(n * sizeof(char16_t), sizeof(char16_t));
            std::memcpy(units, chars.utf16(), n * sizeof(char16_t));
            p.data = units;
            p.length = ~qint32(n);
        } else {
            p.data = nullptr;
            p.length = 0;
        }
    }
    live_ += stored_size(p);
    return text_of(p, text);
}

Plain_Text_Cache::Collection &Plain_Text_Cache::collection(const QString &kind, qsizetype places)
{
    // Made empty on first use. Map nodes do not move, so the reference stays good when other
    // collections are added, until clear.
    Collection &c = collections_[kind];
    c.start(std::max<qsizetype>(0, places));
    return c;
}

void Plain_Text_Cache::clear()
{
    collections_.clear();
}
