/*
 * Sets up two picture views for a coin and decides in Get_Pic how they share the space. A lone,
 * clearly oblong front picture gets a large box; otherwise both views use the paired layout.
 */
#include "collections/coin.h"

#include "controls/zel_zoom.h"

namespace {

constexpr int k_date_box = 7;  // "Mint Date"
constexpr int k_first_box = 0; // "Reference"
constexpr int k_fallback = 2300;

// Side by side: obverse left, reverse right.
constexpr int k_pair_center = 3700;
constexpr int k_pair_limit = 10000;
constexpr int k_pair_start = 2600;
constexpr int k_pair_empty = 2500;
// One oblong coin alone.
constexpr double k_oblong = 1.2;
constexpr int k_alone_center = 5800;
constexpr int k_alone_limit = 15000;
constexpr int k_alone_start_x = 7000;
constexpr int k_alone_start_y = 5000;

} // namespace

// The base form is told which text boxes hold the date and come first. The zoom numbers 1 and 2
// are the ones Get_Pic uses.
Coin::Coin(const Kind_Definition &kind, QWidget *parent)
    : Two_Sided_Form(kind, k_date_box, k_first_box, parent)
{
    Add_Label(QStringLiteral("ZelLabel1"), 4, QStringLiteral("Pictures"), 276, 7140);
    Add_Zoom(1, 2700, 7200, 2600, 2600);
    Add_Zoom(2, 6700, 7200, 2600, 2600);
}

void Coin::Get_Pic(const QString &front, const QString &back)
{
    // One run carries all the changes, and each path through the method ends in a finish call.
    Picture_Run run(*this, k_fallback);
    if (Long_Name(front) && Empty_Name(back)) {
        run.picture(1, front);
        run.picture(2, QString());
        const int w = run.view(1)->width();
        const int h = run.view(1)->height();
        // The picture is set before this test because the test reads the view's resulting size. A
        // view 300 by 200 is oblong, as 200 * 1.2 = 240 is below 300; one of 230 by 200 is not and
        // stays in the paired layout.
        if (h * k_oblong < w || w * k_oblong < h) {
            run.center_x(1, k_alone_center);
            run.limits(1, k_alone_limit, k_alone_limit);
            run.guard(1, true);
            run.start_size(1, k_alone_start_x, k_alone_start_y);
            run.guard(1, false);
            run.finish(false);
            return;
        }
        // The reverse keeps its box and its placeholder.
        run.start_size(1, k_pair_start, k_pair_start);
        run.center_x(1, k_pair_center);
        run.limits(1, k_pair_limit, k_pair_limit);
        run.limits(2, k_pair_limit, k_pair_limit);
    } else {
        run.center_x(1, k_pair_center);
        run.limits(1, k_pair_limit, k_pair_limit);
        run.limits(2, k_pair_limit, k_pair_limit);
        const QString names[2] = {front, back};
        // names counts from 0 and the views from 1, so view 2 takes names[1], the back.
        for (int n = 1; n <= 2; ++n) {
            const QString &name = names[n - 1];
            if (Empty_Name(name)) {
                // The size first, so the placeholder follows the new box.
                run.start_size(n, k_pair_empty, k_pair_empty);
                run.picture(n, QString());
            } else {
                run.guard(n, true);
                run.start_size(n, k_pair_start, k_pair_start);
                run.picture(n, name);
                run.guard(n, false);
            }
        }
    }
    run.finish(true);
}
