#include "platform/folded_search.h"

#include "platform/cp1252.h"

#include <QChar>

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

struct Fold_Table {
    std::array<char32_t, 256> folded;   // Qt's case folding of each byte's character
    std::array<unsigned char, 256> rep; // the first byte folding as it does
};

const Fold_Table &fold_table()
{
    static const Fold_Table table = [] {
        Fold_Table t{};
        for (int b = 0; b < 256; ++b)
            t.folded[size_t(b)] = QChar::toCaseFolded(char32_t(cp1252::byte_to_unicode(uchar(b))));
        for (int b = 0; b < 256; ++b) {
            int first = 0;
            while (t.folded[size_t(first)] != t.folded[size_t(b)])
                ++first;
            t.rep[size_t(b)] = uchar(first);
        }
        return t;
    }();
    return table;
}

} // namespace

Folded_Search::Folded_Search(QStringView needle) : rep_(fold_table().rep.data())
{
    const Fold_Table &t = fold_table();
    needle_.reserve(size_t(needle.size()));
    for (const QChar q : needle) {
        // A surrogate folds to a surrogate (Qt folds a pair as one character
        // and compares its halves), never to a character of the code page.
        if (q.isSurrogate()) {
            possible_ = false;
            return;
        }
        const char32_t f = QChar::toCaseFolded(char32_t(q.unicode()));
        int b = 0;
        while (b < 256 && t.folded[size_t(b)] != f)
            ++b;
        if (b == 256) {
            possible_ = false;
            return;
        }
        needle_.push_back(t.rep[size_t(b)]);
    }
    for (size_t letter = 0; letter < 2 && letter < needle_.size(); ++letter) {
        // Both forms are the same byte for a letter of one form.
        unsigned char other = needle_[letter];
        for (int b = 0; b < 256; ++b)
            if (b != needle_[letter] && t.rep[size_t(b)] == needle_[letter])
                other = uchar(b);
        patterns_[2 * letter].fill(needle_[letter]);
        patterns_[2 * letter + 1].fill(other);
    }
}

qsizetype Folded_Search::indexIn(QByteArrayView bytes) const
{
    if (!possible_)
        return -1;
    const qsizetype m = qsizetype(needle_.size());
    if (m == 0)
        return 0;
    const qsizetype size = bytes.size();
    if (size < m)
        return -1;
    const auto *const text = reinterpret_cast<const unsigned char *>(bytes.data());
    // The last place a match can start.
    const qsizetype last = size - m;
#if defined(__SSE2__)
    // Sixteen places a step: only those where the first letter stands in
    // either form, and the second after it, are compared whole. Texts are
    // mostly short, so one pass over the bytes beats a library search for
    // each form of the first letter. A block reads the sixteen bytes from
    // its first place, and for a second letter those from the place after.
    const qsizetype last_block = size - (m > 1 ? 17 : 16);
    if (last_block >= 0) {
        const auto pattern = [this](int i) {
            return _mm_load_si128(reinterpret_cast<const __m128i *>(patterns_[size_t(i)].data()));
        };
        const auto either = [&](qsizetype from, int letter) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + from));
            return _mm_or_si128(_mm_cmpeq_epi8(block, pattern(2 * letter)),
                                _mm_cmpeq_epi8(block, pattern(2 * letter + 1)));
        };
        for (qsizetype at = 0;;) {
            // Where fewer than sixteen places are left, the text's last whole
            // block is read again, without its places before at; no place
            // past the last is compared.
            const qsizetype from = std::min(at, last_block);
            __m128i found = either(from, 0);
            if (m > 1)
                found = _mm_and_si128(found, either(from + 1, 1));
            const qsizetype end = std::min(from + 15, last);
            auto mask = unsigned(_mm_movemask_epi8(found));
            mask &= (~0u << (at - from)) & ((2u << (end - from)) - 1);
            for (; mask != 0; mask &= mask - 1) {
                const qsizetype place = from + std::countr_zero(mask);
                if (rest_at(text + place))
                    return place;
            }
            if (end == last)
                return -1;
            at = from + 16;
        }
    }
#endif
    for (qsizetype at = 0; at <= last; ++at)
        if (rep_[text[at]] == needle_[0] && rest_at(text + at))
            return at;
    return -1;
}
