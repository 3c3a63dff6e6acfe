#include "platform/folded_search.h"

#include "platform/cp1252.h"

#include <QChar>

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
        forms_[letter] = {needle_[letter], needle_[letter]};
        for (int b = 0; b < 256; ++b)
            if (b != needle_[letter] && t.rep[size_t(b)] == needle_[letter])
                forms_[letter][1] = uchar(b);
    }
}

qsizetype Folded_Search::indexIn(QByteArrayView bytes) const
{
    if (!possible_)
        return -1;
    const qsizetype m = qsizetype(needle_.size());
    if (m == 0)
        return 0;
    if (bytes.size() < m)
        return -1;
    const auto *const text = reinterpret_cast<const unsigned char *>(bytes.data());
    // The last place a match can start.
    const qsizetype last = bytes.size() - m;
    qsizetype at = 0;
#if defined(__SSE2__)
    // Sixteen places a step: only those where the first letter stands in
    // either form, and the second after it, are compared whole. Texts are
    // mostly short, so one pass over the bytes beats a library search for
    // each form of the first letter.
    const auto either = [](__m128i block, const std::array<unsigned char, 2> &forms) {
        return _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(char(forms[0]))),
                            _mm_cmpeq_epi8(block, _mm_set1_epi8(char(forms[1]))));
    };
    for (; at + 15 <= last; at += 16) {
        const auto *p = reinterpret_cast<const __m128i *>(text + at);
        __m128i found = either(_mm_loadu_si128(p), forms_[0]);
        if (m > 1)
            found = _mm_and_si128(
                found, either(_mm_loadu_si128(reinterpret_cast<const __m128i *>(text + at + 1)),
                              forms_[1]));
        for (auto mask = unsigned(_mm_movemask_epi8(found)); mask != 0; mask &= mask - 1) {
            const qsizetype place = at + std::countr_zero(mask);
            if (rest_at(text + place))
                return place;
        }
    }
#endif
    for (; at <= last; ++at)
        if (rep_[text[at]] == needle_[0] && rest_at(text + at))
            return at;
    return -1;
}
