#include "platform/page_target.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace {

constexpr double k_twips_per_inch = 1440.0;

QColor colour_of(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QImage metric_image(int dpi)
{
    QImage img(1, 1, QImage::Format_RGB32);
    const int per_metre = int(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(per_metre);
    img.setDotsPerMeterY(per_metre);
    return img;
}

QFont report_font()
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(8);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// The ground colour becomes see-through: the printer has no raster
// operations, and the AND of a picture on white paper leaves exactly its
// non-white parts (the OR its non-black ones, near enough).
QImage ground_transparent(const QImage &picture, QRgb ground)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == ground)
                line[x] = 0;
    }
    return out;
}

QPrinterInfo installed_printer(const QString &name)
{
    if (name.isEmpty())
        return {};
    // Names match exactly, letter case included.
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters())
        if (info.printerName() == name)
            return info;
    return {};
}

} // namespace

Page_Target::Page_Target(Kind kind) : kind_(kind), font_(report_font())
{
    dpi_ = kind == Kind::Canvas ? 96 : 300; // a printer starts at medium quality
    metric_device_ = metric_image(dpi_);
    if (kind == Kind::Canvas)
        Set_Size_Twips(11520, 16382);
}

Page_Target::~Page_Target()
{
    end_canvas_painting();
}

void Page_Target::Scale_Twips()
{
    twips_ = true;
}

void Page_Target::Set_User_Scale(double width, double height)
{
    twips_ = false;
    scale_w_ = width;
    scale_h_ = height;
}

double Page_Target::ScaleWidth() const
{
    return twips_ ? Page_Width_Twips() : scale_w_;
}

double Page_Target::ScaleHeight() const
{
    return twips_ ? Page_Height_Twips() : scale_h_;
}

double Page_Target::Page_Width_Twips() const
{
    if (!Is_Printer())
        return canvas_w_twips_;
    const QSizeF dev = Device_Printable_Twips();
    return dev.width() > 0 ? dev.width() : fallback_w_;
}

double Page_Target::Page_Height_Twips() const
{
    if (!Is_Printer())
        return canvas_h_twips_;
    const QSizeF dev = Device_Printable_Twips();
    return dev.height() > 0 ? dev.height() : fallback_h_;
}

double Page_Target::dev_width() const
{
    return Is_Printer() ? Page_Width_Twips() * dpi_ / k_twips_per_inch : image_.width();
}

double Page_Target::dev_height() const
{
    return Is_Printer() ? Page_Height_Twips() * dpi_ / k_twips_per_inch : image_.height();
}

double Page_Target::to_dev_x(double x) const
{
    return twips_ ? x * dpi_ / k_twips_per_inch : x / scale_w_ * dev_width();
}

double Page_Target::to_dev_y(double y) const
{
    return twips_ ? y * dpi_ / k_twips_per_inch : y / scale_h_ * dev_height();
}

double Page_Target::from_dev_x(double px) const
{
    return twips_ ? px * k_twips_per_inch / dpi_ : px * scale_w_ / dev_width();
}

double Page_Target::from_dev_y(double px) const
{
    return twips_ ? px * k_twips_per_inch / dpi_ : px * scale_h_ / dev_height();
}

void Page_Target::Set_Size_Twips(int width, int height)
{
    if (Is_Printer())
        return;
    end_canvas_painting();
    canvas_w_twips_ = width;
    canvas_h_twips_ = height;
    const int w = std::max(1, int(std::lround(width * dpi_ / k_twips_per_inch)));
    const int h = std::max(1, int(std::lround(height * dpi_ / k_twips_per_inch)));
    if (image_.width() == w && image_.height() == h)
        return;
    image_ = QImage(w, h, QImage::Format_RGB32);
    image_.setDotsPerMeterX(metric_device_.dotsPerMeterX());
    image_.setDotsPerMeterY(metric_device_.dotsPerMeterY());
    image_.fill(Qt::white);
}

void Page_Target::Cls()
{
    if (Is_Printer())
        return;
    end_canvas_painting();
    image_.fill(Qt::white);
    recorded_.clear(); // the recording holds what the page shows
    current_x_ = 0;
    current_y_ = 0;
}

const QImage &Page_Target::Image()
{
    end_canvas_painting();
    return image_;
}

QPainter *Page_Target::canvas_painter()
{
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
        painter_->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                 QPainter::SmoothPixmapTransform);
    }
    return painter_.get();
}

void Page_Target::end_canvas_painting()
{
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

void Page_Target::draw(std::function<void(QPainter &)> step)
{
    if (!Is_Printer()) {
        step(*canvas_painter());
        return;
    }
    if (!job_open_) {
        job_open_ = true;
        pages_.assign(1, {});
    }
    pages_.back().push_back(std::move(step));
}

void Page_Target::Paint_Twips(std::function<void(QPainter &)> step)
{
    const double s = dpi_ / k_twips_per_inch;
    draw([step = std::move(step), s](QPainter &p) {
        p.save();
        p.scale(s, s);
        step(p);
        p.restore();
    });
}

void Page_Target::record(Page_Drawn d)
{
    if (!recording_)
        return;
    d.font_name = font_.family();
    d.font_size = font_.pointSizeF();
    d.bold = font_.bold();
    d.italic = font_.italic();
    d.page = Is_Printer() && job_open_ ? int(pages_.size()) - 1 : 0;
    recorded_ << d;
}

// --- printer -----------------------------------------------------------------

void Page_Target::Set_Device(const QString &printer_name, const QString &pdf_file)
{
    printer_name_ = printer_name;
    pdf_file_ = pdf_file;
}

bool Page_Target::Set_Paper(int code)
{
    const QPageSize::PageSizeId id = QPageSize::id(code);
    if (code <= 0 || (id == QPageSize::Custom))
        return false;
    page_size_ = QPageSize(id);
    return true;
}

bool Page_Target::Set_Quality(int code)
{
    // The driver's draft, low, medium and high are 100, 200, 300 and 600
    // dots per inch; any other code is a resolution of its own.
    constexpr int k_quality_dpi[] = {100, 200, 300, 600};
    const int dpi = code >= -4 && code <= -1     ? k_quality_dpi[-code - 1]
                    : code >= 72 && code <= 4800 ? code
                                                 : 0;
    if (dpi == 0 || !Is_Printer())
        return false;
    dpi_ = dpi;
    quality_ = code;
    metric_device_ = metric_image(dpi_);
    return true;
}

void Page_Target::Set_Orientation(int orientation)
{
    orientation_ = orientation == 2 ? 2 : 1;
}

QPageLayout Page_Target::page_layout() const
{
    const auto orient = orientation_ == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(page_size_, orient, QMarginsF(), QPageLayout::Point);
}

QSizeF Page_Target::Device_Printable_Twips() const
{
    const QPrinterInfo info = installed_printer(printer_name_);
    if (info.isNull())
        return QSizeF(0, 0);
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setPageSize(page_size_);
    printer.setPageOrientation(orientation_ == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    const QRectF r = printer.pageLayout().paintRect(QPageLayout::Point);
    return r.size() * 20.0;
}

void Page_Target::Set_Fallback_Twips(int width, int height)
{
    fallback_w_ = width;
    fallback_h_ = height;
}

void Page_Target::NewPage()
{
    if (!Is_Printer())
        return;
    if (!job_open_) {
        job_open_ = true;
        pages_.assign(1, {});
    }
    pages_.emplace_back();
    current_x_ = 0;
    current_y_ = 0;
}

void Page_Target::KillDoc()
{
    job_open_ = false;
    pages_.clear();
    job_title_.clear();
}

bool Page_Target::EndDoc()
{
    if (!Is_Printer() || !job_open_) {
        job_title_.clear();
        return true;
    }
    const bool sent = deliver();
    job_open_ = false;
    pages_.clear();
    job_title_.clear();
    return sent;
}

bool Page_Target::deliver()
{
    const auto orient = orientation_ == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
    const auto replay = [this](QPainter &p, QPagedPaintDevice &device) {
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
        for (size_t i = 0; i < pages_.size(); ++i) {
            if (i > 0)
                device.newPage();
            for (const auto &step : pages_[i])
                step(p);
        }
    };
    last_job_pages_ = int(pages_.size());
    const QPrinterInfo info = installed_printer(printer_name_);
    if (!info.isNull()) {
        QPrinter printer(info, QPrinter::HighResolution);
        if (!job_title_.isEmpty())
            printer.setDocName(job_title_);
        printer.setPageSize(page_size_);
        printer.setPageOrientation(orient);
        printer.setResolution(dpi_);
        QPainter p;
        if (!p.begin(&printer))
            return false;
        replay(p, printer);
        if (!p.end())
            return false;
        last_output_.clear();
        pages_sent_ += last_job_pages_;
        return true;
    }

    QString file = pdf_file_;
    if (file.isEmpty() && pdf_namer)
        file = pdf_namer();
    if (file.isEmpty())
        return false;
    QPdfWriter writer(file);
    writer.setResolution(dpi_);
    if (!job_title_.isEmpty())
        writer.setTitle(job_title_);
    // The drawing area is the printable area the pages were laid out on,
    // centred on the paper where it fits, else the page itself.
    const QSizeF area(Page_Width_Twips() / 20.0, Page_Height_Twips() / 20.0);
    QPageLayout layout = page_layout();
    const QSizeF paper = layout.fullRect(QPageLayout::Point).size();
    if (paper.width() >= area.width() && paper.height() >= area.height()) {
        const double mx = (paper.width() - area.width()) / 2;
        const double my = (paper.height() - area.height()) / 2;
        layout.setMinimumMargins(QMarginsF());
        layout.setMargins(QMarginsF(mx, my, mx, my));
    } else {
        layout = QPageLayout(QPageSize(area, QPageSize::Point, QString(), QPageSize::ExactMatch),
                             QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
    }
    writer.setPageLayout(layout);
    QPainter p;
    if (!p.begin(&writer))
        return false;
    replay(p, writer);
    if (!p.end())
        return false;
    last_output_ = file;
    pages_sent_ += last_job_pages_;
    return true;
}

// --- drawing -----------------------------------------------------------------

void Page_Target::Line(double x1, double y1, double x2, double y2, quint32 colour)
{
    record({.what = Page_Drawn::What::Line,
            .x = x1,
            .y = y1,
            .w = x2 - x1,
            .h = y2 - y1,
            .colour = colour});
    const QLineF line(to_dev_x(x1), to_dev_y(y1), to_dev_x(x2), to_dev_y(y2));
    const int width = draw_width_;
    draw([line, colour, width](QPainter &p) {
        QPen pen(colour_of(colour));
        pen.setWidth(width);
        pen.setCosmetic(true);
        p.setPen(pen);
        p.drawLine(line);
    });
    current_x_ = x2;
    current_y_ = y2;
}

void Page_Target::Box(double x1, double y1, double x2, double y2, quint32 colour)
{
    record({.what = Page_Drawn::What::Box,
            .x = x1,
            .y = y1,
            .w = x2 - x1,
            .h = y2 - y1,
            .colour = colour});
    const QRectF r(QPointF(to_dev_x(x1), to_dev_y(y1)), QPointF(to_dev_x(x2), to_dev_y(y2)));
    const int width = draw_width_;
    draw([r, colour, width](QPainter &p) {
        QPen pen(colour_of(colour));
        pen.setWidth(width);
        pen.setCosmetic(true);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.normalized());
    });
    current_x_ = x2;
    current_y_ = y2;
}

void Page_Target::Fill_Box(double x1, double y1, double x2, double y2, quint32 colour)
{
    record({.what = Page_Drawn::What::Fill,
            .x = x1,
            .y = y1,
            .w = x2 - x1,
            .h = y2 - y1,
            .colour = colour});
    QRectF r = QRectF(QPointF(to_dev_x(x1), to_dev_y(y1)), QPointF(to_dev_x(x2), to_dev_y(y2)))
                   .normalized();
    // A box thinner than a pixel still shows as one pixel, as a drawn line would.
    if (r.height() < 1)
        r.setHeight(1);
    if (r.width() < 1)
        r.setWidth(1);
    draw([r, colour](QPainter &p) { p.fillRect(r, colour_of(colour)); });
    current_x_ = x2;
    current_y_ = y2;
}

void Page_Target::PaintPicture(const QImage &picture, double x, double y, double width,
                               double height, Rop rop)
{
    if (picture.isNull())
        return;
    record(
        {.what = Page_Drawn::What::Picture, .x = x, .y = y, .w = width, .h = height, .rop = rop});
    const QRectF r(to_dev_x(x), to_dev_y(y), to_dev_x(width), to_dev_y(height));
    if (!Is_Printer()) {
        QPainter *p = canvas_painter();
        if (rop != Rop::Src_Copy) {
            p->setCompositionMode(rop == Rop::Src_And ? QPainter::RasterOp_SourceAndDestination
                                                      : QPainter::RasterOp_SourceOrDestination);
            p->drawImage(r, picture.convertToFormat(QImage::Format_RGB32));
            p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        } else {
            p->drawImage(r, picture);
        }
        return;
    }
    const QImage shown = rop == Rop::Src_And     ? ground_transparent(picture, 0xFFFFFF)
                         : rop == Rop::Src_Paint ? ground_transparent(picture, 0)
                                                 : picture;
    draw([r, shown](QPainter &p) { p.drawImage(r, shown); });
}

void Page_Target::Print(const QString &text, bool end_line)
{
    const double w = TextWidth(text);
    if (!text.isEmpty()) {
        record({.what = Page_Drawn::What::Text,
                .text = text,
                .x = current_x_,
                .y = current_y_,
                .w = w,
                .h = TextHeight(text),
                .colour = fore_colour_});
        const QFontMetricsF fm(font_, &metric_device_);
        const QPointF at(to_dev_x(current_x_), to_dev_y(current_y_) + fm.ascent());
        const QFont font = font_;
        const QColor colour = colour_of(fore_colour_);
        const bool opaque = !font_transparent_;
        const double adv = fm.horizontalAdvance(text);
        const double height = fm.height();
        draw([at, font, colour, opaque, text, adv, height](QPainter &p) {
            if (opaque)
                p.fillRect(
                    QRectF(at.x(), at.y() - QFontMetricsF(font, p.device()).ascent(), adv, height),
                    Qt::white);
            p.setFont(font);
            p.setPen(colour);
            p.drawText(at, text);
        });
    } else if (Is_Printer() && !job_open_) {
        // Even an empty text opens the job.
        draw([](QPainter &) {});
    }
    if (end_line) {
        current_x_ = 0;
        current_y_ += TextHeight(QStringLiteral("Hy"));
    } else {
        current_x_ += w;
    }
}

double Page_Target::TextWidth(const QString &text) const
{
    const QFontMetricsF fm(font_, &metric_device_);
    return from_dev_x(fm.horizontalAdvance(text));
}

double Page_Target::TextHeight(const QString &text) const
{
    Q_UNUSED(text);
    const QFontMetricsF fm(font_, &metric_device_);
    return from_dev_y(fm.height());
}

void Page_Target::Set_FontName(const QString &name)
{
    font_.setFamily(name);
}

void Page_Target::Set_FontSize(double points)
{
    if (points > 0)
        font_.setPointSizeF(points);
}

void Page_Target::Set_FontBold(bool on)
{
    font_.setBold(on);
}

void Page_Target::Set_FontItalic(bool on)
{
    font_.setItalic(on);
}
