/*
 * Paints a page's background and frame in the rectangles that Plan_Page_Frame works out, and
 * leaves the painter's own settings as they were.
 */
#include "dressing/page_frame.h"

#include "dressing/frame_geometry.h"
#include "dressing/picture_stores.h"
#include "store/state/dressing_state.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"

#include <QPainter>

void Paint_Lines(QPainter &target, bool on_printer, double scale_w, double scale_h)
{
    const Page_Frame_Plan plan =
        Plan_Page_Frame(on_printer, scale_w, scale_h, G_Page_W, G_Page_H, G_Scale_X, G_Scale_Y);
    target.save();
    if (G_With_Back) {
        const QImage design = Store_DG::Image1(G_Back_Design);
        if (!design.isNull())
            target.drawImage(plan.back, design);
    }
    // One device pixel wide, whatever the scale.
    QPen pen(Qt::black);
    pen.setWidth(0);
    pen.setCosmetic(true);
    target.setPen(pen);
    target.setBrush(Qt::NoBrush);
    // The order of the boxes matters: box 2 is filled white and covers the design and any earlier
    // outline inside it, while later boxes are outlined on top of it.
    for (int i = 0; i < int(plan.boxes.size()); ++i) {
        if (i == 2)
            target.fillRect(plan.boxes[i], Qt::white);
        else
            target.drawRect(plan.boxes[i]);
    }
    target.restore();
}
