#pragma once

#include <QList>
#include <QString>

#include <cmath>
#include <numeric>
#include <vector>

// Every sort of the store is one Shell sort with halving gaps. Equal keys are
// never exchanged directly, so their final order is the one this pass
// sequence gives; callers rely on it (records and report rows with equal keys
// end in the same order as they always have), so no library sort stands in
// for it. The contacts' keys carry each contact's place as their last part:
// no two are equal, and contacts of the same name keep their order.

enum class Gap_Halving { Nearest, Floor };

// A text key with the place its element held before the sort, compared
// character code by character code and then by that place: no two are
// equal, so elements of equal texts keep their order (the contacts' sorts).
struct Placed_Text {
    QString text;
    int place;
};
inline bool Placed_Text_Greater(const Placed_Text &a, const Placed_Text &b)
{
    const int by_text = QString::compare(a.text, b.text, Qt::CaseSensitive);
    return by_text > 0 || (by_text == 0 && a.place > b.place);
}

// Half of x, rounded to the nearest whole number with halves to even
// (1 -> 0, 3 -> 2, 5 -> 2) or to its whole part (3 -> 1).
inline int Gap_Half(int x, Gap_Halving how)
{
    if (how == Gap_Halving::Floor)
        return x / 2;
    return int(std::nearbyint(x / 2.0));
}

// The gaps the sort of elements 0..upper runs through, in order.
inline QList<int> Gap_Sequence(int upper, Gap_Halving first, Gap_Halving later)
{
    QList<int> gaps;
    int gap = Gap_Half(upper, first);
    if (upper >= 1 && gap == 0)
        gap = 1;
    while (gap > 0) {
        gaps.append(gap);
        gap = Gap_Half(gap, later);
    }
    return gaps;
}

// Runs the passes over positions 0..upper. greater(a, b) tells whether the
// element at position a belongs after the one at b; exchange(a, b) swaps them.
//
// Each pass walks every chain down to its lowest element. Within a pass the
// part of a chain below the element being placed is already in order, so once
// one comparison finds a pair in order every lower comparison of that walk
// finds the same and exchanges nothing: leaving the walk there gives exactly
// the same exchanges in the same order, without the comparisons that cannot
// change anything (30,000 records would otherwise take half a billion).
template <class Greater, class Exchange>
void Gap_Sort(int upper, Gap_Halving first, Gap_Halving later, Greater &&greater,
              Exchange &&exchange)
{
    for (const int gap : Gap_Sequence(upper, first, later))
        for (int i = gap; i <= upper; ++i)
            for (int j = i - gap; j >= 0; j -= gap) {
                if (!greater(j, j + gap))
                    break;
                exchange(j, j + gap);
            }
}

// Sorts the keys of elements 0..upper (taken over; they end in sorted
// order) and gives, for each position, the element that ends there.
// greater(key_a, key_b) compares two keys.
template <class Key, class Greater>
std::vector<int> Gap_Sort_Order(std::vector<Key> &&keys, int upper, Gap_Halving first,
                                Gap_Halving later, Greater &&greater)
{
    std::vector<int> order(size_t(qMax(0, upper + 1)));
    std::iota(order.begin(), order.end(), 0);
    Gap_Sort(
        upper, first, later,
        [&](int a, int b) { return greater(keys[size_t(a)], keys[size_t(b)]); },
        [&](int a, int b) {
            std::swap(keys[size_t(a)], keys[size_t(b)]);
            std::swap(order[size_t(a)], order[size_t(b)]);
        });
    return order;
}

// Puts list[0..order.size()-1] into the order given; elements after stay.
// Each record moves once, following the cycles of the order, so a large
// collection is neither copied nor reallocated.
template <class T> void Apply_Order(QList<T> &list, const std::vector<int> &order)
{
    T *data = list.data();
    std::vector<bool> placed(order.size());
    for (size_t start = 0; start < order.size(); ++start) {
        if (placed[start] || order[start] == int(start))
            continue;
        T held = std::move(data[start]);
        size_t p = start;
        for (;;) {
            placed[p] = true;
            const size_t from = size_t(order[p]);
            if (from == start) {
                data[p] = std::move(held);
                break;
            }
            data[p] = std::move(data[from]);
            p = from;
        }
    }
}
