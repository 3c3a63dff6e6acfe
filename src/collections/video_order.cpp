#include "collections/video_order.h"

#include "shell/collection_form.h"
#include "store/state/store_state.h"
#include "store/video_order.h"

#include <QGuiApplication>

namespace {

// Sorts the copy with the wait pointer up while it works; then the form lists
// it and shows record 0.
template <class Sort_Copy> void order_videos(Video_Listing_Form &video, Sort_Copy &&sort_copy)
{
    video.Save_Record(G_Cur_Rec);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    G_Sort_Recs = sort_copy();
    QGuiApplication::restoreOverrideCursor();
    video.get_set_videos();
    G_Cur_Rec = 0;
    video.Get_Record(G_Cur_Rec);
}

} // namespace

void Video_Sort(Video_Listing_Form &video, int key1, int key2)
{
    order_videos(video, [&] { return Videos_By_Fields(G_Records, G_Rec_Last, key1, key2); });
}

void Video_Renumber(Video_Listing_Form &video)
{
    order_videos(video, [] { return Videos_By_Number(G_Records, G_Rec_Last); });
}
