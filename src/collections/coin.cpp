#include "collections/coin.h"

#include "controls/zel_zoom.h"

namespace {

using F = Collection_Form_Base::Field_Control;

// Caption, its label and place; the control, its place, the record slot, the
// pick list and what a new record shows. The mint date (slot -1) is kept as
// text by the date rule of the two-sided forms.
constexpr Collection_Form_Base::Field_Spec k_fields[] = {
    {"Reference", 0, 276, 3040, F::Text, 0, 2000, 3100, 6000, 285, 0, nullptr, ""},
    {"Country", 1, 276, 3740, F::Combo, 1, 2000, 3800, 6000, 300, 7, "CCount.zel", "None"},
    {"Face Value", 2, 276, 4440, F::Text, 2, 2000, 4500, 6000, 285, 10, nullptr, "None"},
    {"Type", 3, 276, 5140, F::Combo, 2, 2000, 5200, 6000, 300, 9, "CTyp.zel", "None"},
    {"Catalog", 5, 276, 11565, F::Combo, 3, 1995, 11625, 6000, 300, 3, "CCat.zel", "None"},
    {"Cat No", 6, 276, 12390, F::Text, 3, 2000, 12450, 6000, 285, 4, nullptr, "None"},
    {"Condition", 7, 10200, 3040, F::Combo, 4, 12000, 3100, 6000, 300, 15, "CCond.zel", "None"},
    {"Location", 8, 10200, 3940, F::Combo, 5, 12000, 4000, 6000, 300, 6, "CLoc.zel", "None"},
    {"Mint Date", 9, 10200, 4840, F::Text, 7, 12000, 4900, 6000, 285, -1, nullptr, ""},
    {"Mint", 10, 10200, 5740, F::Text, 6, 12000, 5800, 6000, 285, 16, nullptr, ""},
    {"Mint Mark", 11, 10200, 6640, F::Text, 4, 12000, 6700, 6000, 285, 17, nullptr, ""},
    {"Mintage", 12, 10200, 7540, F::Text, 9, 12012, 7600, 6000, 285, 13, nullptr, ""},
    {"Metal", 13, 10200, 8440, F::Combo, 6, 12000, 8500, 6000, 300, 5, "CMetal.zel", "None"},
    {"Variety", 14, 10200, 9340, F::Multi_Line, 8, 12000, 9400, 6000, 1200, 14, nullptr, ""},
    {"Design", 15, 10200, 11565, F::Multi_Line, 1, 12000, 11625, 6000, 1200, 12, nullptr, ""},
};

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

Coin::Coin(QWidget *parent)
    : Two_Sided_Form(*Find_Form_Kind("C"), k_fields, k_date_box, k_first_box, parent)
{
    Add_Label(QStringLiteral("ZelLabel1"), 4, QStringLiteral("Pictures"), 276, 7140);
    Add_Zoom(1, 2700, 7200, 2600, 2600);
    Add_Zoom(2, 6700, 7200, 2600, 2600);
}

void Coin::Get_Pic(const QString &front, const QString &back)
{
    Picture_Run run(*this, k_fallback);
    if (Long_Name(front) && Empty_Name(back)) {
        run.picture(1, front);
        run.picture(2, QString());
        const int w = run.view(1)->width();
        const int h = run.view(1)->height();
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
