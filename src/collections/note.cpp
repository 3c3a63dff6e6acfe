/*
 * Builds a form with two picture views and lays them out for each record. The constructor hands
 * the date and first box indexes to the base form and adds the views; Get_Pic then drives both
 * through one Picture_Run, choosing between a lone front and a pair by which names are given and
 * the front's shape.
 */
#include "collections/note.h"

#include "controls/zel_zoom.h"

namespace {

constexpr int k_date_box = 4;  // "Issue Date"
constexpr int k_first_box = 2; // "Denomination"
constexpr int k_fallback = 2600;

// Front and back across the middle.
constexpr int k_pair_center = 5400;
constexpr int k_empty_start = 2600;
constexpr int k_note_start_x = 6500;
constexpr int k_note_start_y = 5000;
// One note alone that is higher than wide or very long.
constexpr int k_long_note = 3;
constexpr int k_alone_center = 9600;
constexpr int k_alone_start_x = 10000;
constexpr int k_alone_start_y = 5000;

} // namespace

Note::Note(const Kind_Definition &kind, QWidget *parent)
    : Two_Sided_Form(kind, k_date_box, k_first_box, parent)
{
    Add_Label(QStringLiteral("ZelLabel1"), 5, QStringLiteral("Pictures"), 192, 7140);
    Add_Zoom(1, 4100, 7200, 2600, 2600);
    Add_Zoom(2, 12700, 7200, 2600, 2600);
}

// The limits set at load admit every box used here, so they are left alone.
void Note::Get_Pic(const QString &front, const QString &back)
{
    Picture_Run run(*this, k_fallback);
    if (Long_Name(front) && Empty_Name(back)) {
        run.picture(1, front);
        run.picture(2, QString());
        // The shape is measured on the view itself, so the front has to be loaded before this
        // point.
        const int w = run.view(1)->width();
        const int h = run.view(1)->height();
        // Multiplying avoids integer division. A 900 by 250 view gives 750 < 900 and stands alone;
        // 900 by 300 gives 900 < 900, so exactly three to one, like a square, stays in the pair
        // layout.
        if (h * k_long_note < w || w < h) {
            run.center_x(1, k_alone_center);
            run.guard(1, true);
            run.start_size(1, k_alone_start_x, k_alone_start_y);
            run.guard(1, false);
            run.finish(false);
            return;
        }
        run.start_size(1, k_note_start_x, k_note_start_y);
        run.start_size(2, k_empty_start, k_empty_start);
        run.center_x(1, k_pair_center);
    } else {
        run.center_x(1, k_pair_center);
        const QString names[2] = {front, back};
        // Each side is sized by its own name, so a missing front still leaves the back at full
        // note size.
        for (int n = 1; n <= 2; ++n) {
            const QString &name = names[n - 1];
            if (Empty_Name(name)) {
                run.start_size(n, k_empty_start, k_empty_start);
                run.picture(n, QString());
            } else {
                run.guard(n, true);
                run.start_size(n, k_note_start_x, k_note_start_y);
                run.picture(n, name);
                run.guard(n, false);
            }
        }
    }
    run.finish(true);
}
