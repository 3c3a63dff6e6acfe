#include "collections/note.h"

#include "controls/zel_zoom.h"

namespace {

using F = Collection_Form_Base::Field_Control;

// Caption, its label and place; the control, its place, the record slot, the
// pick list and what a new record shows. The issue date (slot -1) is kept as
// text by the date rule of the two-sided forms. Catalogue in Fields(15),
// condition in Fields(3).
constexpr Collection_Form_Base::Field_Spec k_fields[] = {
    {"Denomination", 0, 192, 2640, F::Text, 2, 2265, 2700, 6000, 285, 10, nullptr, "None"},
    {"Country", 1, 192, 3336, F::Combo, 1, 2268, 3396, 6000, 300, 7, "NCount.zel", "None"},
    {"Type", 2, 192, 4040, F::Combo, 2, 2265, 4100, 6000, 300, 9, "NTyp.zel", "None"},
    {"Condition", 3, 192, 4740, F::Combo, 3, 2265, 4800, 6000, 300, 3, "NCond.zel", "None"},
    {"Serial No", 4, 192, 5440, F::Text, 10, 2265, 5500, 6000, 285, 5, nullptr, ""},
    {"Printer", 6, 192, 11940, F::Text, 6, 2000, 12000, 2730, 285, 16, nullptr, ""},
    {"Watermark", 7, 5055, 12000, F::Text, 7, 6900, 12000, 2835, 285, 17, nullptr, ""},
    {"Design", 8, 192, 12640, F::Text, 1, 2000, 12700, 7755, 285, 12, nullptr, ""},
    {"Reference", 9, 10200, 2640, F::Text, 0, 12000, 2700, 6000, 285, 0, nullptr, ""},
    {"Catalog", 10, 10200, 3340, F::Combo, 4, 12000, 3400, 6000, 300, 15, "NCat.zel", "None"},
    {"Cat No", 11, 10200, 4040, F::Text, 3, 12000, 4100, 6000, 285, 4, nullptr, "None"},
    {"Issue Date", 12, 10200, 4740, F::Text, 4, 12000, 4800, 6000, 285, -1, nullptr, ""},
    {"No Printed", 13, 10200, 5440, F::Text, 9, 12000, 5500, 6000, 285, 13, nullptr, ""},
    {"Location", 14, 10200, 11940, F::Combo, 5, 12000, 12000, 6000, 300, 6, "NLoc.zel", "None"},
    {"Variety", 15, 10200, 12640, F::Text, 8, 12000, 12700, 6000, 285, 14, nullptr, ""},
};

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

Note::Note(QWidget *parent)
    : Two_Sided_Form(*Find_Form_Kind("N"), k_fields, k_date_box, k_first_box, parent)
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
        const int w = run.view(1)->width();
        const int h = run.view(1)->height();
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
