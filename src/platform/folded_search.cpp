#include "platform/folded_search.h"

#include "platform/cp1252.h"

#include <QChar>

#include <cstring>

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

Folded_Search::Folded_Search(QStringView needle)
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
    if (needle_.empty())
        return;
    for (int b = 0; b < 256; ++b)
        if (t.rep[size_t(b)] == needle_[0]) {
            if (first_count_ == k_max_first) {
                // No letter of the code page has so many forms; should one,
                // the search below compares every byte instead.
                first_count_ = 0;
                break;
            }
            first_[size_t(first_count_++)] = uchar(b);
        }
}

bool Folded_Search::rest_at(const unsigned char *at) const
{
    const std::array<unsigned char, 256> &rep = fold_table().rep;
    const size_t m = needle_.size();
    for (size_t i = 1; i < m; ++i)
        if (rep[at[i]] != needle_[i])
            return false;
    return true;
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
    const auto *const begin = reinterpret_cast<const unsigned char *>(bytes.data());
    // The last place a match can start.
    const unsigned char *const last = begin + (bytes.size() - m);
    if (first_count_ == 0) {
        const std::array<unsigned char, 256> &rep = fold_table().rep;
        for (const unsigned char *at = begin; at <= last; ++at)
            if (rep[*at] == needle_[0] && rest_at(at))
                return at - begin;
        return -1;
    }
    // Each form of the first letter found by memchr (which reads many bytes
    // a step), each resuming after its own last find, so no byte is read
    // twice by one of them; the rest compared through the table.
    const auto find = [last](const unsigned char *from, unsigned char c) {
        return from > last ? nullptr
                           : static_cast<const unsigned char *>(
                                 std::memchr(from, c, size_t(last - from) + 1));
    };
    std::array<const unsigned char *, k_max_first> next{};
    for (int j = 0; j < first_count_; ++j)
        next[size_t(j)] = find(begin, first_[size_t(j)]);
    for (;;) {
        int nearest = -1;
        for (int j = 0; j < first_count_; ++j)
            if (next[size_t(j)] && (nearest < 0 || next[size_t(j)] < next[size_t(nearest)]))
                nearest = j;
        if (nearest < 0)
            return -1;
        const unsigned char *const at = next[size_t(nearest)];
        if (rest_at(at))
            return at - begin;
        next[size_t(nearest)] = find(at + 1, first_[size_t(nearest)]);
    }
}
