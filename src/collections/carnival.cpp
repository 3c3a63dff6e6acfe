#include "collections/carnival.h"

namespace {

using F = Collection_Form_Base::Field_Control;

constexpr int k_title = 1; // Text1(1)

// Caption, its label and place; the control, its place, the record slot, the
// pick list and what a new record shows.
constexpr Collection_Form_Base::Field_Spec k_fields[] = {
    {"Reference", 20, 495, 2355, F::Text, 4, 500, 2850, 6000, 300, 26, nullptr, ""},
    {"Country Of Origin", 19, 495, 3300, F::Combo, 1, 495, 3795, 6030, 270, 7, "KCountry.zel",
     "None"},
    {"Logo", 18, 495, 4245, F::Combo, 2, 495, 4740, 6030, 270, 4, "KLogo.zel", "None"},
    {"Function", 17, 495, 5175, F::Combo, 3, 495, 5670, 6030, 270, 20, "KFunct.zel", "None"},
    {"Pattern", 16, 495, 6135, F::Combo, 4, 495, 6630, 6030, 270, 24, "KPattern.zel", "None"},
    {"Manufacturer", 15, 495, 7065, F::Combo, 7, 495, 7560, 6030, 270, 9, "KMan.zel", "None"},
    {"Year", 8, 492, 8112, F::Text, 3, 500, 8610, 6000, 300, 21, nullptr, ""},
    {"Location", 1, 492, 9075, F::Combo, 5, 492, 9570, 6036, 276, 12, "KLoc.zel", "None"},
    {"Color", 6, 495, 10050, F::Text, 5, 510, 10545, 2820, 300, 5, nullptr, ""},
    {"Shape", 5, 3675, 10050, F::Text, 2, 3675, 10545, 2820, 300, 6, nullptr, ""},
    {"Width / Dia", 4, 495, 11055, F::Text, 6, 500, 11550, 1788, 300, 17, nullptr, ""},
    {"Height", 3, 2655, 11055, F::Text, 7, 2625, 11550, 1752, 300, 18, nullptr, ""},
    {"Depth", 2, 4725, 11055, F::Text, 9, 4728, 11550, 1788, 300, 19, nullptr, ""},
    {"Creator", 7, 492, 12135, F::Text, 0, 500, 12630, 6000, 300, 3, nullptr, ""},
    {"Title", 21, 7680, 12630, F::Text, 1, 8955, 12645, 8400, 255, 10, nullptr, ""},
};

// With no toggle down, Scan goes into the main picture; the view is switched
// in place.
constexpr Five_Picture_Spec k_pictures{
    8000,
    false,
    false,
    Five_Picture_Spec::Scan_Without_Choice::Main_Picture,
    Five_Picture_Spec::Refresh_Rule::Chosen_Only,
    false,
    nullptr,
    "frontA",
    "mnu_refresh",
    "mnu_ImportDir",
    14,
    7680,
    12108,
    {10320, 11865, 13395, 14625, 16125},
    {12030, 12030, 12030, 12015, 12015},
    {13, 12, 11, 10, 9},
    {10035, 11550, 13065, 14310, 15825},
    {12108, 12108, 12108, 12108, 12108},
};

} // namespace

Carnival::Carnival(QWidget *parent)
    : Five_Picture_Form(*Find_Form_Kind("K"), k_fields, k_pictures, parent)
{
    Set_Tab_Order({"Text1(1)",      "Text1(4)",      "Combo1",        "Combo2",
                   "Combo3",        "Combo4",        "Combo7",        "Text1(3)",
                   "Combo5",        "Text1(5)",      "Text1(2)",      "Text1(6)",
                   "Text1(7)",      "Text1(9)",      "Text1(0)",      "My_Zoom1",
                   "ZELToggle1(3)", "ZELToggle1(4)", "ZELToggle1(0)", "ZELToggle1(1)",
                   "ZELToggle1(2)"});
}

void Carnival::Clear_Kind_Fields()
{
    Five_Picture_Form::Clear_Kind_Fields();
    Text1(k_title)->setFocus(Qt::OtherFocusReason);
}
