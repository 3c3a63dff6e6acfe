#include "reports/framed_pictures.h"

#include "dressing/frame_geometry.h"
#include "dressing/picture_frame_pieces.h"
#include "dressing/picture_stores.h"
#include "platform/page_target.h"
#include "platform/safe_file.h"
#include "reports/preview.h"
#include "store/state/dressing_state.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>

namespace {

constexpr double k_twips_per_pixel = 15;

// Only a regular file is read: a folder, a FIFO or a device could block or
// read outside the picture folders, and ".." climbs out of them. The file is
// checked as it is opened, so a pipe put in its place meanwhile is refused too.
QImage load_picture(const QString &path)
{
    if (QDir::fromNativeSeparators(path).split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return {};
    const std::unique_ptr<QFile> file = openRegularFile(path);
    if (!file)
        return {};
    QImageReader reader(file.get());
    return reader.read();
}

// Steps 1 to 9 for one picture; false when a step fails (nothing is drawn).
bool draw_framed(Preview &owner, Page_Target &target, const QImage &picture, const QImage &frame,
                 bool sample, double x, double y, double w, double h)
{
    owner.Picture2 = QImage();
    owner.Picture1 = picture;
    owner.Frame = frame;
    if (picture.isNull() || frame.isNull() || !(w > 0) || !(h > 0))
        return false;
    const int design = Report_Frame_Design();
    const double page_w = G_Page_W, page_h = G_Page_H;
    if (!(page_w > 0) || !(page_h > 0))
        return false;
    const QSizeF fit = sample ? Fit_Framed(float(w), float(h), float(w), float(h), page_w, page_h)
                              : Fit_Framed(float(picture.width() * k_twips_per_pixel),
                                           float(picture.height() * k_twips_per_pixel), float(w),
                                           float(h), page_w, page_h);
    owner.Picture2 = Compose_Framed(picture, frame, Frame_Inset(design), Square_Corners(design),
                                    fit.width(), fit.height(), G_Scale_X, G_Scale_Y, sample);
    if (owner.Picture2.isNull())
        return false;
    const double left = x - fit.width() / 2, top = y - fit.height() / 2;
    target.PaintPicture(owner.Picture2, left, top, fit.width(), fit.height());
    target.Box(left, top, left + fit.width(), top + fit.height(), 0);
    return true;
}

} // namespace

QSizeF Fit_Framed(float pw, float ph, float w, float h, double page_w, double page_h)
{
    if (!(w > 0) || !(h > 0) || !(page_w > 0) || !(page_h > 0))
        return {};
    float fw = float(pw / (page_w / page_h));
    float fh = ph;
    while (fh > h || fw > w) {
        fw = fw * 0.98f;
        fh = fh * 0.98f;
    }
    return {fw, fh};
}

QImage Compose_Framed(const QImage &picture, const QImage &frame, float inset, bool square_corners,
                      double fw, double fh, double sx, double sy, bool frame_first)
{
    const double iw = 300 * sx * fw, ih = 300 * sy * fh;
    const double b = (fw + fh) / 20;
    const double bw = 300 * sx * b, bh = 300 * sy * b;
    const QSizeF corner = Frame_Corner(inset, square_corners, frame.size());
    const int px_w = qRound((2 * bw + iw) / k_twips_per_pixel);
    const int px_h = qRound((2 * bh + ih) / k_twips_per_pixel);
    if (px_w < 1 || px_h < 1 || px_w > 20000 || px_h > 20000)
        return {};
    QImage canvas(px_w, px_h, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(1 / k_twips_per_pixel, 1 / k_twips_per_pixel);
    auto frame_pieces = [&] { Paint_Frame_Pieces(p, frame, corner, bw, bh, iw, ih, 15); };
    auto the_picture = [&] { p.drawImage(QRectF(bw, bh, iw, ih), picture); };
    if (frame_first) {
        frame_pieces();
        the_picture();
    } else {
        the_picture();
        frame_pieces();
    }
    p.end();
    return canvas;
}

void Print_Picture(Preview &owner, Page_Target &target, const QString &path, double x, double y,
                   double w, double h)
{
    const QImage frame = Store_Start::Frames(Report_Frame_Design());
    const QImage picture = path.trimmed().size() < 4 ? QImage() : load_picture(path);
    if (!picture.isNull() && draw_framed(owner, target, picture, frame, false, x, y, w, h))
        return;
    draw_framed(owner, target, Store_Start::IL2(QStringLiteral("SorryL")), frame, false, x, y, w,
                h);
}

void Print_Dialog_Sample(Preview &owner, Page_Target &target, const QImage &picture, double x,
                         double y, double w, double h)
{
    const QImage frame = Store_DG::Box1(Frame_Source_Box(G_Dia_Frame));
    if (draw_framed(owner, target, picture, frame, true, x, y, w, h))
        return;
    draw_framed(owner, target, Store_Start::IL2(QStringLiteral("SorryL")), frame, true, x, y, w, h);
}
