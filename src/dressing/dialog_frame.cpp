/*
 * Paints a dialog's background, frame and emblem onto the form's persistent canvas, and asks the
 * window system for a drop shadow. Plan_Frame works out the rectangles in twips; Draw_Frame then
 * stretches the background and lays the eight pieces over it with raster operations. The frame's
 * inner room and corners go to the emblem code before Draw_Shadow paints, so that a title banner
 * can later move the emblem within the frame.
 */
#include "dressing/dialog_frame.h"

#include "dressing/emblem.h"
#include "dressing/frame_geometry.h"
#include "dressing/picture_stores.h"
#include "dressing/raster_ops.h"
#include "platform/persistent_canvas.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "platform/twips.h"
#include "platform/values.h"

#include <QWidget>

void Draw_Frame(QWidget *frm, const QImage &black_pic, const QImage &white_pic, double x, double y,
                double w, double h)
{
    if (!frm)
        return;
    QImage &canvas = persistentCanvas::imageOf(frm);
    const double form_w = Pixels_To_Twips(frm->width());
    const double form_h = Pixels_To_Twips(frm->height());
    const int d = G_Dia_Frame;

    const QImage source = Store_DG::Box1(Frame_Source_Box(d));
    const int s = source.isNull() ? 0 : Round_Even_Int(Pixels_To_Twips(source.width()));
    const Frame_Plan plan = Plan_Frame(d, x, y, w, h, form_w, form_h, G_Scale_X, G_Scale_Y, s);

    const QImage back = G_Kind == QLatin1String("TSTYLE") ? Store_G::Back() : Store_DG::DiaBack();
    if (!back.isNull())
        Paint_Picture_Twips(canvas, plan.background, back,
                            QRectF(QPointF(0, 0), QSizeF(Pixels_To_Twips(back.width()),
                                                         Pixels_To_Twips(back.height()))),
                            Rop::Src_Copy);

    QImage black = black_pic, white = white_pic;
    // Full-bleed designs ignore the caller's pictures: design 7 takes 13 as black and 14 as white,
    // and 14 is also the one measured for s.
    if (plan.family == Frame_Family::Full_Bleed) {
        black = Store_DG::Box1(2 * d - 1);
        white = Store_DG::Box1(2 * d);
    }
    for (const Frame_Piece &piece : plan.pieces) {
        // Where the grounds show, OR with black and AND with white leave the background as it was.
        // The order matters only where a bit is set in black but clear in white: it ends clear
        // when AND comes last, set when OR does.
        if (plan.white_first) {
            Paint_Picture_Twips(canvas, piece.dst, white, piece.src, Rop::Src_And);
            Paint_Picture_Twips(canvas, piece.dst, black, piece.src, Rop::Src_Paint);
        } else {
            Paint_Picture_Twips(canvas, piece.dst, black, piece.src, Rop::Src_Paint);
            Paint_Picture_Twips(canvas, piece.dst, white, piece.src, Rop::Src_And);
        }
    }
    persistentCanvas::changed(frm);

    // The emblem, when a title moves it aside, stays inside the frame and off
    // its corners. Pieces 0 to 3 are the edges (top, left, right, bottom),
    // 4 to 7 the corners.
    const auto px = [](const QRectF &twips) {
        return QRect(Twips_To_Pixels(twips.left()), Twips_To_Pixels(twips.top()),
                     Twips_To_Pixels(twips.width()), Twips_To_Pixels(twips.height()));
    };
    const QRect top_edge = px(plan.pieces[0].dst), left_edge = px(plan.pieces[1].dst);
    const QRect right_edge = px(plan.pieces[2].dst), bottom_edge = px(plan.pieces[3].dst);
    QList<QRect> corners;
    for (size_t i = 4; i < 8; ++i)
        corners << px(plan.pieces[i].dst);
    // QRect's right and bottom are the last pixels inside, hence the steps of one: a left edge 20
    // pixels wide at 0 ends at 19, and the room starts at 20.
    Set_Emblem_Frame(frm,
                     QRect(QPoint(left_edge.right() + 1, top_edge.bottom() + 1),
                           QPoint(right_edge.left() - 1, bottom_edge.top() - 1)),
                     corners);

    // Draw_Shadow scales top and size in place, so each call needs fresh variables.
    int top = 0, size_w = 80, size_h = 80, opacity = 30, left = 0;
    Draw_Shadow(frm, top, size_w, size_h, opacity, left);
}

void Set_ShadowClass(QWidget *frm)
{
    if (!frm)
        return;
    // The window system draws a shadow under a window unless told not to; a
    // frameless dialog asks for it explicitly, and the mark is never cleared.
    const bool visible = frm->isVisible();
    // Changing a window flag makes Qt hide the window, so visibility is read first and restored
    // below.
    frm->setWindowFlag(Qt::NoDropShadowWindowHint, false);
    frm->setProperty("tavro_drop_shadow", true);
    if (visible)
        frm->show();
}

bool Has_ShadowClass(const QWidget *frm)
{
    return frm && frm->property("tavro_drop_shadow").toBool() &&
           !frm->windowFlags().testFlag(Qt::NoDropShadowWindowHint);
}
