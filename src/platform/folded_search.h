#pragma once

#include <QByteArrayView>
#include <QStringView>

#include <array>
#include <vector>

// A case-blind search in texts held as Windows-1252 bytes, one byte a
// character, that finds just what QString::indexOf with Qt::CaseInsensitive
// finds in the same text as characters. Qt matches two code units when they
// fold to the same character, so the bytes are compared through a table that
// gives each byte the first byte folding as it does: é and É, š and Š, ÿ and
// Ÿ are one letter, while µ matches only itself (it folds to the Greek mu,
// which the code page lacks). A searched character the code page lacks
// stands for the bytes that fold as it does (the Kelvin sign for k and K);
// one that folds like no byte is in no such text.
class Folded_Search {
public:
    explicit Folded_Search(QStringView needle);

    // The index of the needle's first place in bytes, -1 for none; an empty
    // needle is found at 0.
    qsizetype indexIn(QByteArrayView bytes) const;

private:
    bool rest_at(const unsigned char *at) const
    {
        const size_t m = needle_.size();
        for (size_t i = 1; i < m; ++i)
            if (rep_[at[i]] != needle_[i])
                return false;
        return true;
    }

    const unsigned char *rep_;          // the fold table: each byte's first byte folding alike
    std::vector<unsigned char> needle_; // each byte the first of its fold
    // The bytes that fold as the needle's first and second letters (the
    // code page has no letter in more than two forms), each form sixteen
    // times over, as a step of the search compares them.
    alignas(16) std::array<std::array<unsigned char, 16>, 4> patterns_{};
    bool possible_ = true; // false when no text of the code page can hold the needle
};
