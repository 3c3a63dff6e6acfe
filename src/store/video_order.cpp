#include "store/video_order.h"

#include "shell/collection_form.h"
#include "store/state/store_state.h"
#include "store/gap_sort.h"
#include "store/text_collation.h"

#include <QGuiApplication>

namespace {

QString slot_text(const Item_Rec &rec, int slot)
{
    return slot >= 0 && slot < int(rec.Fields.size()) ? rec.Fields[size_t(slot)] : QString();
}

// Copies the collection and sorts the copy in the given order, with the
// wait pointer up while it works; then the form lists it and shows record 0.
template <class Sort_Copy> void order_videos(Video_Listing_Form &video, Sort_Copy &&sort_copy)
{
    video.Save_Record(G_Cur_Rec);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const int upper = qMin(G_Rec_Last, int(G_Records.size()) - 1);
    G_Sort_Recs = G_Records.mid(0, qMax(0, upper + 1));
    sort_copy(upper);
    QGuiApplication::restoreOverrideCursor();
    video.get_set_videos();
    G_Cur_Rec = 0;
    video.Get_Record(G_Cur_Rec);
}

} // namespace

void Video_Sort(Video_Listing_Form &video, int key1, int key2)
{
    order_videos(video, [&](int upper) {
        const Text_Collation collation;
        const QString ten_spaces(10, QLatin1Char(' '));
        std::vector<Text_Collation::Key> keys;
        keys.reserve(size_t(qMax(0, upper + 1)));
        for (int j = 0; j <= upper; ++j)
            keys.push_back(collation.key(slot_text(G_Sort_Recs[j], key1) + ten_spaces +
                                         slot_text(G_Sort_Recs[j], key2)));
        Apply_Order(G_Sort_Recs, Gap_Sort_Order(std::move(keys), upper, Gap_Halving::Nearest,
                                                Gap_Halving::Nearest, Text_Collation::greater));
    });
}

void Video_Renumber(Video_Listing_Form &video)
{
    order_videos(video, [](int upper) {
        std::vector<qint32> keys;
        keys.reserve(size_t(qMax(0, upper + 1)));
        for (int j = 0; j <= upper; ++j)
            keys.push_back(G_Sort_Recs[j].Numbers[1]);
        Apply_Order(G_Sort_Recs,
                    Gap_Sort_Order(std::move(keys), upper, Gap_Halving::Floor, Gap_Halving::Floor,
                                   [](qint32 a, qint32 b) { return a > b; }));
    });
}
