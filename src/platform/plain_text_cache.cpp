#include "platform/plain_text_cache.h"

#include "platform/cp1252.h"
#include "platform/rtf_reader.h"

#include <cstring>

namespace {

// A few texts out of place are edits, converted as they come; more are
// records moved, looked up by their storage.
constexpr int k_misses_before_lookup = 32;

constexpr size_t k_block_size = size_t(1) << 18;

} // namespace

size_t Plain_Text_Cache::Collection::stored_size(const Text &e)
{
    switch (e.form_) {
    case Text::Form::Bytes:
        return size_t(e.length_);
    case Text::Form::Chars:
        return size_t(e.length_) * sizeof(char16_t);
    case Text::Form::Source:
        break;
    }
    return 0;
}

void *Plain_Text_Cache::Collection::take(size_t bytes, size_t align)
{
    if (!blocks_.empty()) {
        Block &b = blocks_.back();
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
    const std::vector<Block> old = std::move(blocks_);
    blocks_.clear();
    taken_ = 0;
    for (Text &e : places_) {
        const size_t n = stored_size(e);
        if (n == 0)
            continue;
        void *to = take(n, e.form_ == Text::Form::Chars ? sizeof(char16_t) : 1);
        std::memcpy(to, e.data_, n);
        e.data_ = to;
    }
    live_ = taken_;
}

void Plain_Text_Cache::Collection::start(qsizetype places)
{
    for (size_t p = size_t(places); p < places_.size(); ++p)
        live_ -= stored_size(places_[p]);
    places_.resize(size_t(places));
    moved_.clear();
    misses_ = 0;
    moved_made_ = false;
    // Texts edited or reloaded leave their old plain texts behind.
    if (taken_ > 2 * live_ + k_block_size)
        compact();
}

const Plain_Text_Cache::Text &Plain_Text_Cache::Collection::remake(Text &e, const QString &text)
{
    live_ -= stored_size(e);
    if (!moved_made_ && ++misses_ > k_misses_before_lookup) {
        moved_made_ = true;
        moved_.reserve(qsizetype(places_.size()));
        for (const Text &kept : std::as_const(places_))
            if (!kept.source_.isNull())
                moved_.insert(kept.source_.constData(), kept);
    }
    if (moved_made_) {
        const auto it = moved_.constFind(text.constData());
        if (it != moved_.cend() && it->source_.size() == text.size()) {
            e = *it;
            live_ += stored_size(e);
            return e;
        }
    }
    const bool rich = rtf::isRtf(text);
    const QString plain = rich ? rtf::plainText(text) : QString();
    const QStringView chars = rich ? QStringView(plain) : QStringView(text);
    const size_t n = size_t(chars.size());
    e.source_ = text;
    e.length_ = chars.size();
    auto *bytes = static_cast<char *>(take(n, 1));
    if (cp1252::to_single_bytes(chars, bytes)) {
        e.data_ = bytes;
        e.form_ = Text::Form::Bytes;
    } else {
        // Given back: the bytes were the last taken.
        blocks_.back().used -= n;
        taken_ -= n;
        if (rich) {
            void *units = take(n * sizeof(char16_t), sizeof(char16_t));
            std::memcpy(units, chars.utf16(), n * sizeof(char16_t));
            e.data_ = units;
            e.form_ = Text::Form::Chars;
        } else {
            e.data_ = nullptr;
            e.form_ = Text::Form::Source;
        }
    }
    live_ += stored_size(e);
    return e;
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
