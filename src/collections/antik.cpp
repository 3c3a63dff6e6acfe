#include "collections/antik.h"

namespace {

using F = Collection_Form_Base::Field_Control;

// Caption, its label and place; the control, its place, the record slot, the
// pick list and what a new record shows. The list under "Location" is Combo5,
// the one under "Condition " Combo4.
constexpr Collection_Form_Base::Field_Spec k_fields[] = {
    {"Reference", 8, 672, 2448, F::Text, 0, 675, 2970, 6000, 255, 0, nullptr, ""},
    {"Category", 7, 672, 3708, F::Combo, 1, 675, 4215, 6030, 270, 7, "ACat.zel", "None"},
    {"Period", 6, 675, 4965, F::Combo, 2, 675, 5475, 6000, 270, 17, "APer.zel", "None"},
    {"Style", 5, 672, 6180, F::Combo, 3, 675, 6750, 6000, 270, 11, "AStyle.zel", "None"},
    {"Maker", 4, 675, 7380, F::Text, 4, 675, 7910, 6000, 300, 12, nullptr, ""},
    {"Size", 3, 675, 8595, F::Text, 3, 675, 9120, 6000, 300, 9, nullptr, ""},
    {"Location", 15, 672, 9810, F::Combo, 5, 672, 10330, 6000, 276, 15, "ALoc.zel", "None"},
    {"Condition ", 1, 672, 11016, F::Combo, 4, 675, 11565, 6000, 270, 14, "ACond.zel", "None"},
    {"Function", 2, 672, 12225, F::Text, 5, 675, 12720, 6000, 300, 13, nullptr, ""},
    {"Caption", 16, 8532, 12756, F::Text, 1, 9945, 12750, 7815, 255, 10, nullptr, ""},
};

// With no toggle down, Scan asks for one; the view is hidden while it
// switches, and a failing step of the switch is reported.
constexpr Five_Picture_Spec k_pictures{
    8000,
    true,
    true,
    Five_Picture_Spec::Scan_Without_Choice::Ask,
    Five_Picture_Spec::Refresh_Rule::Chosen_Only,
    false,
    nullptr,
    "front_2",
    "mnu_refresh",
    "nmu_ImportDir",
    14,
    8532,
    12180,
    {10860, 12405, 13935, 15435, 16935},
    {12135, 12135, 12135, 12135, 12135},
    {13, 12, 11, 10, 9},
    {10572, 12096, 13608, 15120, 16632},
    {12180, 12180, 12180, 12180, 12180},
};

} // namespace

Antik::Antik(QWidget *parent)
    : Five_Picture_Form(*Find_Form_Kind("A"), k_fields, k_pictures, parent)
{
    Set_Tab_Order({"Text1(1)", "Text1(0)", "Combo1", "Combo2", "Combo3", "Text1(4)", "Text1(3)",
                   "Combo5", "Combo4", "Text1(5)", "ZELToggle1(0)", "ZELToggle1(1)",
                   "ZELToggle1(2)", "ZELToggle1(3)", "ZELToggle1(4)", "My_Zoom1"});
}
