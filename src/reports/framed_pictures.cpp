#include "reports/framed_pictures.h"

#include "dressing/frame_geometry.h"
#include "dressing/picture_stores.h"
#include "platform/page_target.h"
#include "reports/preview.h"
#include "store/state/dressing_state.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <filesystem>

namespace {

constexpr double k_twips_per_pixel = 15;

// Corner insets of the 24 picture frame designs, percent of the frame picture.
constexpr float k_insets[24] = {16.41f, 18.f,   6.5f,   11.76f, 19.f,   18.55f, 19.49f, 7.59f,
                                19.44f, 32.16f, 15.14f, 20.19f, 20.12f, 10.53f, 22.78f, 19.34f,
                                16.37f, 20.f,   14.77f, 18.f,   19.24f, 9.8f,   20.75f, 15.38f};

// Only a regular file is read: a folder, a FIFO or a device could block or
// read outside the picture folders, and ".." climbs out of them.
QImage load_picture(const QString &path)
{
    if (QDir::fromNativeSeparators(path).split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return {};
    std::error_code ec;
    const auto status = std::filesystem::status(QFile::encodeName(path).toStdString(), ec);
    if (ec || !std::filesystem::is_regular_file(status))
        return {};
    QImageReader reader(path);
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
    owner.Picture2 = Compose_Framed(picture, frame, Frame_Inset(design), design == 18, fit.width(),
                                    fit.height(), G_Scale_X, G_Scale_Y, sample);
    if (owner.Picture2.isNull())
        return false;
    const double left = x - fit.width() / 2, top = y - fit.height() / 2;
    target.PaintPicture(owner.Picture2, left, top, fit.width(), fit.height());
    target.Box(left, top, left + fit.width(), top + fit.height(), 0);
    return true;
}

} // namespace

float Frame_Inset(int design)
{
    return design >= 1 && design <= 24 ? k_insets[design - 1] : 0.f;
}

int Report_Frame_Design()
{
    return G_Pic_Frame >= 1 && G_Pic_Frame <= 24 ? G_Pic_Frame : 4;
}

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
    const double FW = frame.width() * k_twips_per_pixel, FH = frame.height() * k_twips_per_pixel;
    const double cw = (square_corners ? FH : FW) * inset / 100, ch = FH * inset / 100;
    const int px_w = qRound((2 * bw + iw) / k_twips_per_pixel);
    const int px_h = qRound((2 * bh + ih) / k_twips_per_pixel);
    if (px_w < 1 || px_h < 1 || px_w > 20000 || px_h > 20000)
        return {};
    QImage canvas(px_w, px_h, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(1 / k_twips_per_pixel, 1 / k_twips_per_pixel);
    // Source rectangles are in twips of the frame picture; its pixels are 15.
    auto piece = [&](double l, double t, double w, double h, double sl, double st, double sw,
                     double sh) {
        const double k = k_twips_per_pixel;
        p.drawImage(QRectF(l, t, w, h), frame, QRectF(sl / k, st / k, sw / k, sh / k));
    };
    auto frame_pieces = [&] {
        piece(0, 0, bw, bh, 0, 0, cw, ch);
        piece(bw, 0, iw + 15, bh, cw, 0, FW - 2 * cw, ch);
        piece(bw + iw, 0, bw, bh, FW - cw, 0, cw, ch);
        piece(0, bh, bw, ih + 15, 0, ch, cw, FH - 2 * ch);
        piece(bw + iw, bh, bw, ih + 15, FW - cw, ch, cw, FH - 2 * ch);
        piece(0, bh + ih, bw, bh, 0, FH - ch, cw, ch);
        piece(bw, bh + ih, iw + 15, bh, cw, FH - ch, FW - 2 * cw, ch);
        piece(bw + iw, bh + ih, bw, bh, FW - cw, FH - ch, cw, ch);
    };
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
