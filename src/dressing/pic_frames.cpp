#include "dressing/pic_frames.h"

#include "controls/zel_zoom.h"
#include "dressing/picture_stores.h"
#include "platform/settings.h"
#include "platform/values.h"
#include "store/state/shell_state.h"

#include <QWidget>

namespace {

// Slice size in twips of each picture-frame design, 1 to 24.
constexpr int k_frame_slices[24] = {1500, 1200, 200,  300,  600,  600, 650,  200,
                                    1100, 900,  800,  700,  1500, 400, 1200, 900,
                                    700,  1200, 1000, 1600, 1400, 450, 1200, 550};

// The kinds whose pictures take the thinner frame.
constexpr const char *k_thin_frame_kinds[] = {"S", "N", "C", "ADR"};

void frame_zoom(ZELZoom *zoom, bool two_sided, int slice, int thickness, const QImage &frame)
{
    if (!zoom)
        return;
    if (two_sided) {
        zoom->Set_FrameWidth(float(slice));
        zoom->Set_TargetFrameWidth(qint16(thickness));
        zoom->Set_FrameHeight(qint16(slice));
    } else {
        zoom->Set_TargetFrameWidth(qint16(Round_Even_Int(thickness * G_Scale_X)));
        zoom->Set_FrameHeight(qint16(Round_Even_Int(slice * G_Scale_Y)));
    }
    // A design without a picture keeps the frame the zoom has.
    if (!frame.isNull())
        zoom->Set_PicFrame(frame);
    if (!two_sided)
        zoom->Set_FrameWidth(float(slice));
}

} // namespace

int Pic_Frame_Slice(int design)
{
    return design >= 1 && design <= 24 ? k_frame_slices[design - 1] : 0;
}

void Set_PicFrames(QWidget *frm)
{
    // The start-up's default design when the key is missing, as every reader
    // of it uses.
    G_Pic_Frame = qint16(settings::intValue(QStringLiteral("init"), QStringLiteral("GPics1"), 4));
    if (!frm)
        return;
    const int slice = Pic_Frame_Slice(G_Pic_Frame);
    bool thin = false;
    for (const char *k : k_thin_frame_kinds)
        thin = thin || G_Kind == QLatin1String(k);
    const int thickness = Round_Even_Int((thin ? 300 : 400) * G_Scale_X);
    const QImage frame = Store_Start::Frames(G_Pic_Frame);
    auto *zoom1 = frm->findChild<ZELZoom *>(QStringLiteral("My_Zoom1"));
    const QString name = frm->objectName();
    if (name == QLatin1String("Coin") || name == QLatin1String("Note")) {
        frame_zoom(zoom1, true, slice, thickness, frame);
        frame_zoom(frm->findChild<ZELZoom *>(QStringLiteral("My_Zoom2")), true, slice, thickness,
                   frame);
    } else {
        frame_zoom(zoom1, false, slice, thickness, frame);
    }
}
