// The design sample sheets of the appearance choosers: one page with every
// design of a kind laid out over a large background. Pairs of pictures let
// the ground show through by OR and then AND; on paper, which has no raster
// operations, each such cell is composed on a picture first.

#include "dressing/picture_stores.h"
#include "platform/page_target.h"
#include "reports/framed_pictures.h"
#include "reports/preview.h"
#include "store/sheet_tables.h"
#include "store/state/dressing_state.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"

#include <QPainter>

namespace {

// One picture of a cell, stretched over box (percent) by a raster operation.
struct Layer {
    QImage picture;
    QRectF box;
    Rop rop = Rop::Src_Copy;
};

// The large background under the cells.
struct Ground {
    QImage picture;
    QRectF box;
};

QPainter::CompositionMode mode_of(Rop rop)
{
    switch (rop) {
    case Rop::Src_And:
        return QPainter::RasterOp_SourceAndDestination;
    case Rop::Src_Paint:
        return QPainter::RasterOp_SourceOrDestination;
    case Rop::Src_Copy:
        break;
    }
    return QPainter::CompositionMode_Source;
}

// The layers of one cell over the ground. The canvas takes them one by one;
// for the printer they are combined, with the ground under them, on a
// picture at the canvas's resolution, and that is copied.
void paint_layers(Page_Target &X, const Ground &ground, const QList<Layer> &layers)
{
    if (!X.Is_Printer()) {
        for (const Layer &l : layers)
            X.PaintPicture(l.picture, l.box.x(), l.box.y(), l.box.width(), l.box.height(), l.rop);
        return;
    }
    QRectF cell;
    for (const Layer &l : layers)
        if (!l.picture.isNull())
            cell |= l.box;
    if (cell.isEmpty())
        return;
    const double px_x = G_Page_W / 15.0 / 100, px_y = G_Page_H / 15.0 / 100;
    const auto to_px = [&](const QRectF &r) {
        return QRectF((r.x() - cell.x()) * px_x, (r.y() - cell.y()) * px_y, r.width() * px_x,
                      r.height() * px_y);
    };
    QImage composed(std::max(1, int(std::lround(cell.width() * px_x))),
                    std::max(1, int(std::lround(cell.height() * px_y))), QImage::Format_RGB32);
    composed.fill(Qt::white);
    {
        QPainter p(&composed);
        if (!ground.picture.isNull())
            p.drawImage(to_px(ground.box), ground.picture.convertToFormat(QImage::Format_RGB32));
        for (const Layer &l : layers) {
            if (l.picture.isNull())
                continue;
            p.setCompositionMode(mode_of(l.rop));
            p.drawImage(to_px(l.box), l.picture.convertToFormat(QImage::Format_RGB32));
        }
    }
    X.PaintPicture(composed, cell.x(), cell.y(), cell.width(), cell.height());
}

// Steps 1 to 6 of every sheet: the page, header, footer and the large
// background with its outline.
void sheet_start(Page_Target &X, int orientation, const QString &heading, const QString &sub,
                 const Ground &ground)
{
    G_Pages = 1;
    G_Page = 1;
    if (X.Is_Printer()) {
        X.Set_Orientation(G_Orient);
    } else {
        X.Set_Size_Twips(G_Page_W, G_Page_H);
        X.Cls();
    }
    X.Set_DrawWidth(1);
    X.Scale_Percent();
    Preview::Header_Print(X, orientation, heading, sub);
    Preview::Footer_Print(X, orientation, 1);
    const QRectF &b = ground.box;
    X.PaintPicture(ground.picture, b.x(), b.y(), b.width(), b.height());
    X.Box(b.left(), b.top(), b.right(), b.bottom(), 0);
}

Ground large_ground(const QImage &picture, double height = 80)
{
    return {picture, QRectF(5, 15, 90, height)};
}

QRectF box_of(const Sheet_Cell &c)
{
    return QRectF(c.x, c.y, c.w, c.h);
}

} // namespace

void Preview::Frame_Sel_P(Page_Target &X)
{
    const Ground ground = large_ground(Store_G::Back());
    sheet_start(X, 2, QStringLiteral("Frame Designs"), QString(), ground);
    for (const Sheet_Cell &c : Design_Sheet_Cells(QStringLiteral("FrameSel")))
        X.PaintPicture(Store_Start::Frames(c.design), c.x, c.y, c.w, c.h);
    if (!X.Is_Printer())
        ResizeDisplay_Dis();
}

void Preview::Back_Sel_P(Page_Target &X)
{
    sheet_start(X, 2, QStringLiteral("Background Designs"), QString(),
                large_ground(Store_DG::Image1(25)));
    for (const Sheet_Cell &c : Design_Sheet_Cells(QStringLiteral("BackSel"))) {
        Store_G::Set_Back(Store_G::Image1(c.design));
        X.PaintPicture(Store_G::Back(), c.x, c.y, c.w, c.h);
        X.Box(c.x, c.y, c.x + c.w, c.y + c.h, 0);
    }
    // The forms are dressed with the current scheme's background again.
    Store_G::Set_Back(Store_G::Image1(G_Schema));
    if (!X.Is_Printer())
        ResizeDisplay_Dis();
}

void Preview::Button_Sel_P(Page_Target &X)
{
    sheet_start(X, 1, QStringLiteral("Button Designs"), QString(),
                large_ground(Store_DG::Image1(25), 79));
    for (const Sheet_Cell &c : Design_Sheet_Cells(QStringLiteral("ButtonSel")))
        X.PaintPicture(Store_Start::ButtonL(2 * c.design + 1), c.x, c.y, c.w, c.h);
    if (!X.Is_Printer())
        ResizeDisplay_Dis();
}

void Preview::BorderSel_P(Page_Target &X)
{
    const Ground ground = large_ground(Store_G::Back());
    sheet_start(X, 2, QStringLiteral("Border Designs"), QString(), ground);
    for (const Sheet_Cell &c : Design_Sheet_Cells(QStringLiteral("BorderSel"))) {
        const QRectF box = box_of(c);
        paint_layers(X, ground,
                     {{Store_G::Box1(2 * c.design - 2), box, Rop::Src_Paint},
                      {Store_G::Box1(2 * c.design - 1), box, Rop::Src_And}});
    }
    if (!X.Is_Printer())
        ResizeDisplay_Dis();
}

void Preview::DiaSel_P(Page_Target &X)
{
    const Ground ground = large_ground(Store_G::Back());
    sheet_start(X, 2, QStringLiteral("Dialog Frame Designs"),
                QStringLiteral("Displayed with the current Dialog Background"), ground);
    const QImage back = Store_DG::Image1(G_Dia_Back);
    for (const Sheet_Cell &c : Design_Sheet_Cells(QStringLiteral("DiaSel"))) {
        const QRectF box = box_of(c);
        // The top row's background sits half a percent inside its frame.
        const QRectF inner = c.design <= 6 ? QRectF(c.x + 0.5, c.y + 0.5, 11, 14) : box;
        paint_layers(X, ground,
                     {{back, inner, Rop::Src_Copy},
                      {Store_DG::Box1(2 * c.design - 1), box, Rop::Src_Paint},
                      {Store_DG::Box1(2 * c.design), box, Rop::Src_And}});
    }
    if (!X.Is_Printer())
        ResizeDisplay_Dis();
}

void Preview::DiaColSel_P(Page_Target &X)
{
    sheet_start(X, 2, QStringLiteral("Dialog Background Designs"),
                QStringLiteral("Displayed with the current Frame"), large_ground(Store_G::Back()));
    for (const Sheet_Cell &c : Design_Sheet_Cells(QStringLiteral("DiaColSel")))
        Print_Dialog_Sample(*this, X, Store_DG::Image1(c.design), c.x, c.y, c.w, c.h);
    if (!X.Is_Printer())
        ResizeDisplay_Dis();
}
