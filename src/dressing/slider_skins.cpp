#include "dressing/slider_skins.h"

#include "controls/zel_combo.h"
#include "controls/zel_slider.h"
#include "dressing/messages.h"
#include "dressing/picture_stores.h"
#include "store/state/shell_state.h"

#include <QPixmap>

namespace {

// A key that the store does not hold gives a null picture; the image list
// reports that as its "Element not found" error.
const QString &element_not_found()
{
    static const QString text = QStringLiteral("Element not found");
    return text;
}

} // namespace

void Schema_Combo(ZelCombo *combo)
{
    if (!combo)
        return;
    // Every step runs even when one before it failed; a failure is reported
    // in the program's own message box and the list keeps what it had.
    QWidget *owner = combo->window();
    auto picture = [owner](const QImage &img, auto &&put) {
        if (img.isNull()) {
            Show_MsgL(owner, element_not_found(), 0, 1);
            return;
        }
        put(QPixmap::fromImage(img));
    };
    auto from_sliders = [&](const char *key, auto &&put) {
        picture(Store_Start::SliderL(QLatin1String(key)), put);
    };

    combo->Set_Stretch(true);
    picture(Store_Start::IL3(QStringLiteral("CD")),
            [&](const QPixmap &p) { combo->Set_BackGround(p); });
    from_sliders("3UD", [&](const QPixmap &p) { combo->Set_Image(p); });
    from_sliders("NewSLBack", [&](const QPixmap &p) { combo->Set_BackPic(p); });
    from_sliders("UU", [&](const QPixmap &p) { combo->Set_UpperUpPic(p); });
    from_sliders("UD", [&](const QPixmap &p) { combo->Set_UpperDownPic(p); });
    from_sliders("DU", [&](const QPixmap &p) { combo->Set_LowerUpPic(p); });
    from_sliders("DD", [&](const QPixmap &p) { combo->Set_LowerDownPic(p); });
    // The thumb has one face: pressed and released are the same picture.
    from_sliders("NewSLUp", [&](const QPixmap &p) {
        combo->Set_SliderUpPic(p);
        combo->Set_SliderDownPic(p);
    });
    combo->Set_Stretch(true);
    combo->Set_slider_Width(qRound(300 * G_Scale_X));
    combo->Set_Stretch(true);
}

void Schema_Slider(ZELSlider *slider, bool vertical)
{
    if (!slider)
        return;
    // The bar's buttons keep their designed size whatever the screen.
    slider->Set_slider_Width(400);

    struct Faces {
        const char *back, *upper_up, *upper_down, *lower_up, *lower_down, *thumb_up, *thumb_down;
    };
    static constexpr Faces vertical_faces{"NSUD", "ZUU", "ZUD", "ZDU", "ZDD", "NewSLUp", "NewSLUp"};
    static constexpr Faces horizontal_faces{"NSH", "ZLU", "ZLD", "ZRU", "ZRD", "HSLup", "HSLdown"};
    const Faces &f = vertical ? vertical_faces : horizontal_faces;

    // A picture the store does not hold is skipped; the slider keeps its own.
    auto put = [](const char *key, auto &&setter) {
        const QImage img = Store_Start::SliderL(QLatin1String(key));
        if (!img.isNull())
            setter(QPixmap::fromImage(img));
    };
    put(f.back, [&](const QPixmap &p) { slider->Set_BackPic(p); });
    put(f.upper_up, [&](const QPixmap &p) { slider->Set_UpperUpPic(p); });
    put(f.upper_down, [&](const QPixmap &p) { slider->Set_UpperDownPic(p); });
    put(f.lower_up, [&](const QPixmap &p) { slider->Set_LowerUpPic(p); });
    put(f.lower_down, [&](const QPixmap &p) { slider->Set_LowerDownPic(p); });
    put(f.thumb_up, [&](const QPixmap &p) { slider->Set_SliderUpPic(p); });
    put(f.thumb_down, [&](const QPixmap &p) { slider->Set_SliderDownPic(p); });
}
