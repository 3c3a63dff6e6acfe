/*
 * Draws a frame of stretched picture pieces round a rectangle, on an image or on a widget's
 * persistent drawing. The widget call fetches the widget's image, passes it to the image call and
 * then reports the change. The image call lets Plan_Border work out the pieces and paints each one
 * twice.
 */
#include "dressing/input_border.h"

#include "dressing/frame_geometry.h"
#include "dressing/picture_stores.h"
#include "dressing/raster_ops.h"
#include "platform/persistent_canvas.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "platform/twips.h"
#include "platform/values.h"

#include <QWidget>

void Tile_Picture_On(QImage &target, const QImage &first_picture, const QImage &second_picture,
                     double left, double top, double width, double height)
{
    // The source size comes from the store's picture of the style number
    // itself; every input-border picture has the same size.
    const QImage sized = Store_G::Box1(G_Box_Type);
    const QImage &ref = sized.isNull() ? first_picture : sized;
    const int d = Round_Even_Int(Pixels_To_Twips(ref.width()));
    const Border_Plan plan =
        Plan_Border(G_Box_Type, d, left, top, width, height, G_Scale_X, G_Scale_Y);
    for (const Frame_Piece &piece : plan.pieces) {
        // Where both pictures hold the same colour C, a pixel D ends as (D | C) & C = C. On the
        // ground it is (D | 0) & all ones = D.
        Paint_Picture_Twips(target, piece.dst, first_picture, piece.src, Rop::Src_Paint);
        Paint_Picture_Twips(target, piece.dst, second_picture, piece.src, Rop::Src_And);
    }
}

void Tile_Picture(QWidget *target, bool input_style, const QImage &first_picture,
                  const QImage &second_picture, double left, double top, double width,
                  double height)
{
    if (!target || !input_style)
        return;
    Tile_Picture_On(persistentCanvas::imageOf(target), first_picture, second_picture, left, top,
                    width, height);
    persistentCanvas::changed(target);
}
