#include "reports/framed_pictures.h"

#include "dressing/frame_geometry.h"
#include "dressing/picture_frame_pieces.h"
#include "dressing/picture_stores.h"
#include "platform/page_target.h"
#include "platform/picture_cache.h"
#include "platform/picture_loader.h"
#include "reports/preview.h"
#include "store/state/dressing_state.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"

#include <QDir>
#include <QPainter>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double k_twips_per_pixel = 15;
// Compose_Framed makes 300 twips a percent, 15 twips a pixel, times its
// factors.
constexpr double k_pixels_per_percent = 300 / k_twips_per_pixel;
// The largest side of a composition made for paper, in pixels: a very
// fine printer gets a composition of bounded memory, enlarged as it prints.
constexpr double k_largest_printed_side = 5000;

// A picture name that climbs out of the picture folders is never read.
bool climbs_out(const QString &path)
{
    return QDir::fromNativeSeparators(path).split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

// Where and how large a framed picture goes: its fit in the target's scale,
// the composition's factors, and the pixels the picture takes in it.
struct Framed_Plan {
    QSizeF fit;
    double sx = 1, sy = 1;
    QSize picture_pixels;
};

// The composition is made at the screen's factors on the canvas. On paper
// it is made at the printer's own pixels, so that a photograph keeps every
// detail the printer can show and is decoded no larger than that.
std::optional<Framed_Plan> plan_framed(const Page_Target &target, QSize natural, bool sample,
                                       double w, double h)
{
    if (natural.isEmpty() || !(w > 0) || !(h > 0))
        return std::nullopt;
    const double page_w = G_Page_W, page_h = G_Page_H;
    if (!(page_w > 0) || !(page_h > 0))
        return std::nullopt;
    Framed_Plan plan;
    plan.fit = sample ? Fit_Framed(float(w), float(h), float(w), float(h), page_w, page_h)
                      : Fit_Framed(float(natural.width() * k_twips_per_pixel),
                                   float(natural.height() * k_twips_per_pixel), float(w), float(h),
                                   page_w, page_h);
    plan.sx = G_Scale_X;
    plan.sy = G_Scale_Y;
    const double fw = plan.fit.width(), fh = plan.fit.height();
    if (target.Is_Printer() && target.ScaleWidth() > 0 && target.ScaleHeight() > 0 && fw > 0 &&
        fh > 0) {
        // The composition, frame bands included, is drawn into the fit: one
        // of its pixels to each of the printer's.
        const double dots = target.Resolution() / 1440.0;
        const double per_x = target.Page_Width_Twips() / target.ScaleWidth() * dots;
        const double per_y = target.Page_Height_Twips() / target.ScaleHeight() * dots;
        const double bands = (fw + fh) / 10;
        plan.sx = per_x * fw / (fw + bands) / k_pixels_per_percent;
        plan.sy = per_y * fh / (fh + bands) / k_pixels_per_percent;
        const double side = std::max(per_x * fw, per_y * fh);
        if (side > k_largest_printed_side) {
            plan.sx *= k_largest_printed_side / side;
            plan.sy *= k_largest_printed_side / side;
        }
    }
    plan.picture_pixels = QSize(std::max(1, qRound(fw * plan.sx * k_pixels_per_percent)),
                                std::max(1, qRound(fh * plan.sy * k_pixels_per_percent)));
    return plan;
}

// Decoded at the very pixels of its place, a picture is copied into the
// composition as it is, with no second scaling to soften it; one smaller than
// its place is read whole.
QSize decode_size(const Framed_Plan &plan, QSize natural)
{
    const QSize place = plan.picture_pixels;
    return place.width() < natural.width() && place.height() < natural.height() ? place : natural;
}

// The composition of picture in frame for the plan: the one made before
// when the same picture, frame and plan come again, so that the printer
// gets the very same image. A few are kept, bounded in bytes.
QImage composed(Preview &owner, const QImage &picture, const QImage &frame, int design,
                const Framed_Plan &plan, bool sample)
{
    constexpr size_t k_kept = 16;
    constexpr qint64 k_kept_bytes = qint64(64) * 1024 * 1024;
    const Preview::Framed_Made wanted{
        picture.cacheKey(), frame.cacheKey(), design,  sample,  plan.fit.width(),
        plan.fit.height(),  plan.sx,          plan.sy, QImage()};
    const auto same = [&wanted](const Preview::Framed_Made &m) {
        return m.picture == wanted.picture && m.frame == wanted.frame &&
               m.design == wanted.design && m.sample == wanted.sample && m.fw == wanted.fw &&
               m.fh == wanted.fh && m.sx == wanted.sx && m.sy == wanted.sy;
    };
    std::vector<Preview::Framed_Made> &kept = owner.Framed_Kept;
    if (const auto it = std::find_if(kept.begin(), kept.end(), same); it != kept.end()) {
        std::rotate(it, it + 1, kept.end()); // the most recent last
        return kept.back().made;
    }
    QImage made = Compose_Framed(picture, frame, Frame_Inset(design), Square_Corners(design),
                                 plan.fit.width(), plan.fit.height(), plan.sx, plan.sy, sample);
    if (made.isNull() || made.sizeInBytes() > k_kept_bytes)
        return made;
    kept.push_back(wanted);
    kept.back().made = made;
    qint64 bytes = 0;
    for (const Preview::Framed_Made &m : kept)
        bytes += m.made.sizeInBytes();
    while (kept.size() > k_kept || bytes > k_kept_bytes) {
        bytes -= kept.front().made.sizeInBytes();
        kept.erase(kept.begin());
    }
    return made;
}

// Steps 1 to 9 for one picture; false when a step fails (nothing is drawn).
bool draw_framed(Preview &owner, Page_Target &target, const QImage &picture, const QImage &frame,
                 const std::optional<Framed_Plan> &plan, bool sample, double x, double y)
{
    owner.Picture2 = QImage();
    owner.Picture1 = picture;
    owner.Frame = frame;
    if (picture.isNull() || frame.isNull() || !plan)
        return false;
    const int design = Report_Frame_Design();
    const QSizeF fit = plan->fit;
    owner.Picture2 = composed(owner, picture, frame, design, *plan, sample);
    if (owner.Picture2.isNull())
        return false;
    const double left = x - fit.width() / 2, top = y - fit.height() / 2;
    target.PaintPicture(owner.Picture2, left, top, fit.width(), fit.height());
    target.Box(left, top, left + fit.width(), top + fit.height(), 0);
    return true;
}

bool draw_in_memory(Preview &owner, Page_Target &target, const QImage &picture, const QImage &frame,
                    bool sample, double x, double y, double w, double h)
{
    return draw_framed(owner, target, picture, frame,
                       plan_framed(target, picture.size(), sample, w, h), sample, x, y);
}

// A picture file, decoded at the size it takes in the composition (a
// camera's photograph at a fraction of its own), through the record
// pictures' cache: a picture held large enough is not read again. Only a
// regular file is read (a folder, a FIFO or a device could block or read
// outside the picture folders), checked as it is opened, so a pipe put in
// its place meanwhile is refused too.
bool draw_file(Preview &owner, Page_Target &target, const QString &path, const QImage &frame,
               double x, double y, double w, double h)
{
    if (climbs_out(path))
        return false;
    const Picture_Stamp stamp = pictureStamp(path);
    if (!stamp.valid())
        return false;
    Picture_Cache &cache = Record_Picture_Cache();
    const std::optional<Picture_Cache::Held> held = cache.find(path, stamp, QSize());
    const QSize natural = held ? held->natural : pictureSize(path);
    const std::optional<Framed_Plan> plan = plan_framed(target, natural, false, w, h);
    if (!plan)
        return false;
    const QSize want = decode_size(*plan, natural);
    QImage picture;
    if (held && (held->image.size() == natural ||
                 (held->image.width() >= want.width() && held->image.height() >= want.height()))) {
        picture = held->image;
    } else {
        picture = loadPictureAt(path, want);
        if (picture.isNull())
            return false;
        // A file changed while it was read is not kept under the old stamp.
        if (pictureStamp(path) == stamp)
            cache.put(path, stamp, picture, natural);
    }
    return draw_framed(owner, target, picture, frame, plan, false, x, y);
}

} // namespace

Framed_Decodes_Ahead::Framed_Decodes_Ahead(const Page_Target &target, QList<Place> places)
    : target_(target), places_(std::move(places)), bytes_(places_.size(), 0)
{
    pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

Framed_Decodes_Ahead::~Framed_Decodes_Ahead()
{
    // The cache waits for every decode it has been promised; none is dropped.
    pool_.waitForDone();
}

void Framed_Decodes_Ahead::Drawing(qsizetype index)
{
    if (index < 0)
        return;
    next_ = std::max(next_, index);
    const qsizetype window = pool_.maxThreadCount();
    qint64 held = 0;
    for (qsizetype k = index; k < next_; ++k)
        held += bytes_[k];
    Picture_Cache &cache = Record_Picture_Cache();
    while (next_ < places_.size() && next_ < index + window) {
        const Place &place = places_[next_];
        QSize want;
        if (place.path.trimmed().size() >= 4 && !climbs_out(place.path) &&
            pictureStamp(place.path).valid()) {
            const QSize natural = pictureSize(place.path);
            if (const std::optional<Framed_Plan> plan =
                    plan_framed(target_, natural, false, place.w, place.h))
                want = decode_size(*plan, natural);
        }
        const qint64 bytes = qint64(want.width()) * want.height() * 4;
        // The one drawn next is always decoded; those after it only while the
        // pictures waiting to be drawn stay well inside the cache.
        if (next_ > index && held + bytes > k_ahead_bytes)
            break;
        bytes_[next_] = bytes;
        held += bytes;
        if (!want.isEmpty())
            cache.decode_ahead(place.path, want, pool_);
        ++next_;
    }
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
    auto the_picture = [&] {
        const QRectF place(bw / k_twips_per_pixel, bh / k_twips_per_pixel, iw / k_twips_per_pixel,
                           ih / k_twips_per_pixel);
        if (picture.size() != place.size().toSize()) {
            p.drawImage(QRectF(bw, bh, iw, ih), picture);
            return;
        }
        // A picture of its place's very size is copied pixel for pixel onto
        // whole pixels: resampling it by a fraction would soften it.
        p.save();
        p.resetTransform();
        p.drawImage(place.topLeft().toPoint(), picture);
        p.restore();
    };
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
    if (path.trimmed().size() >= 4 && draw_file(owner, target, path, frame, x, y, w, h))
        return;
    draw_in_memory(owner, target, Store_Start::IL2(QStringLiteral("SorryL")), frame, false, x, y, w,
                   h);
}

void Print_Dialog_Sample(Preview &owner, Page_Target &target, const QImage &picture, double x,
                         double y, double w, double h)
{
    const QImage frame = Store_DG::Box1(Frame_Source_Box(G_Dia_Frame));
    if (draw_in_memory(owner, target, picture, frame, true, x, y, w, h))
        return;
    draw_in_memory(owner, target, Store_Start::IL2(QStringLiteral("SorryL")), frame, true, x, y, w,
                   h);
}
