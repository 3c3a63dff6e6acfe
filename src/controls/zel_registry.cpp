// The class names under which forms create the controls from data.
#include "controls/super_pic_ctl.h"
#include "controls/zel_button.h"
#include "controls/zel_combo.h"
#include "controls/zel_control.h"
#include "controls/zel_label.h"
#include "controls/zel_slider.h"
#include "controls/zel_toggle.h"
#include "controls/zel_zoom.h"

namespace {

// Pairs a class name with a plain function pointer, which lets the whole table be constexpr.
struct Control_Kind {
    const char *name;
    Zel_Control *(*make)(QWidget *parent);
};

// A constructor has no address to store, so this wrapper gives the classes one common signature.
template <class T> Zel_Control *make_control(QWidget *parent)
{
    return new T(parent);
}

// The names for ZelLabel and ZELSlider equal what their Class_Name returns; change both together.
constexpr Control_Kind k_kinds[] = {
    {"Tavro5.ZelButton", make_control<ZelButton>},   {"Tavro5.ZelLabel", make_control<ZelLabel>},
    {"Tavro5.ZELToggle", make_control<ZELToggle>},   {"Tavro5.ZELSlider", make_control<ZELSlider>},
    {"Tavro5.ZelCombo", make_control<ZelCombo>},     {"Tavro5.ZELZoom", make_control<ZELZoom>},
    {"Tavro5.SuperPicCtl", make_control<SuperPicCtl>},
};

} // namespace

// Hands back a control with its properties already read, or null for an unknown name, which the
// caller must check.
Zel_Control *Create_Zel_Control(const QString &class_name, QWidget *parent, const Property_Bag &bag)
{
    for (const Control_Kind &k : k_kinds) {
        if (class_name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0) {
            Zel_Control *c = k.make(parent);
            c->Read_Properties(bag);
            return c;
        }
    }
    return nullptr;
}
