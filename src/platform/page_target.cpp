#include "platform/page_target.h"

#include "platform/safe_file.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>
#include <optional>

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

} // namespace

// The job's pages, drawn as they come into a PDF kept in memory.
struct Page_Target::Job {
    QBuffer buffer;
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
    // Words printed one after another on a line, in one font and colour,
    // are drawn as one text item when something else is drawn or the page
    // ends: shaping and the page's content then go by line, not by word.
    struct Text_Run {
        QString text;
        QPointF at;
        double next_x = 0, y = 0; // where a word that goes on with it starts
        QFont font;
        quint32 colour = 0;
        bool opaque = false;
        double fill_top = 0, fill_right = 0, height = 0;
        bool joinable = true; // whether later words may join it
    };
    std::optional<Text_Run> run;
};

Page_Target::Page_Target(Kind kind) : kind_(kind), font_(report_font())
{
    dpi_ = kind == Kind::Canvas ? 96 : 300; // a printer starts at medium quality
    layout_dpi_ = dpi_;
    metric_device_ = metric_image(layout_dpi_);
    if (kind == Kind::Canvas)
        Set_Size_Twips(11520, 16382);
}

Page_Target::~Page_Target()
{
    end_canvas_painting();
    drop_job();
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

// A measure in pixels of the layout resolution, in the scale. The canvas and
// the printer take the same steps from the same numbers, so a text measured
// on both comes out the same to the last bit.
double Page_Target::measured_x(double px) const
{
    const double twips = px * k_twips_per_inch / layout_dpi_;
    return twips_ ? twips : twips * scale_w_ / Page_Width_Twips();
}

double Page_Target::measured_y(double px) const
{
    const double twips = px * k_twips_per_inch / layout_dpi_;
    return twips_ ? twips : twips * scale_h_ / Page_Height_Twips();
}

void Page_Target::measure_at(int dpi)
{
    layout_dpi_ = dpi;
    metric_device_ = metric_image(dpi);
    forget_measures();
}

void Page_Target::Set_Layout_Resolution(int dpi)
{
    if (Is_Printer())
        return;
    const int wanted = dpi > 0 ? dpi : dpi_;
    if (wanted == layout_dpi_)
        return;
    measure_at(wanted);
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
    const QImage drawn_at = metric_image(dpi_);
    image_.setDotsPerMeterX(drawn_at.dotsPerMeterX());
    image_.setDotsPerMeterY(drawn_at.dotsPerMeterY());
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
        font_painter_ = nullptr;
        painter_->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                 QPainter::SmoothPixmapTransform);
    }
    return painter_.get();
}

void Page_Target::end_canvas_painting()
{
    if (painter_) {
        if (font_painter_ == painter_.get())
            font_painter_ = nullptr;
        painter_->end();
        painter_.reset();
    }
}

void Page_Target::open_job()
{
    if (job_open_)
        return;
    // A printer known not to be installed takes no job: it is refused as it
    // opens, and the run's drawing is ignored from here on.
    if (!facts_.installed) {
        cancelled_ = true;
        if (job_ended)
            job_ended({Job_Result::Outcome::Failed, facts_.name,
                       facts_.refusal.isEmpty()
                           ? QStringLiteral("No printer of that name is installed.")
                           : facts_.refusal,
                       0});
        return;
    }
    job_open_ = true;
    job_pages_ = 1;
}

QPainter *Page_Target::job_painter()
{
    if (cancelled_)
        return nullptr;
    open_job();
    if (cancelled_)
        return nullptr;
    if (!job_) {
        job_ = std::make_unique<Job>();
        font_painter_ = nullptr;
        job_->buffer.open(QIODevice::WriteOnly);
        job_->writer = std::make_unique<QPdfWriter>(&job_->buffer);
        job_->writer->setCreator(QStringLiteral("Tavro5"));
        if (!job_title_.isEmpty())
            job_->writer->setTitle(job_title_);
        job_->writer->setResolution(dpi_);
        job_->writer->setPageLayout(device_layout());
        if (!job_->painter.begin(job_->writer.get()))
            return nullptr;
        job_->painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                     QPainter::SmoothPixmapTransform);
        // Pages ended before the first drawing step stay blank.
        for (int i = 1; i < job_pages_; ++i)
            job_->writer->newPage();
    }
    return job_->painter.isActive() ? &job_->painter : nullptr;
}

void Page_Target::drop_job()
{
    if (job_ && font_painter_ == &job_->painter)
        font_painter_ = nullptr;
    if (job_ && job_->painter.isActive())
        job_->painter.end();
    job_.reset();
}

namespace {

// Whether a text drawn as part of a line's run lands as it would alone. A
// control character (a tab's stops count from where its text begins) or a
// letter of right-to-left writing (the whole run would be reordered) keeps
// a text to itself.
bool joins_a_run(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (c < 0x20 || c == 0x7F)
            return false;
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirPDF:
        case QChar::DirRLI:
        case QChar::DirLRI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return false;
        default:
            break;
        }
    }
    return true;
}

} // namespace

template <typename Step> void Page_Target::draw(Step &&step)
{
    if (!Is_Printer()) {
        step(*canvas_painter());
        return;
    }
    if (QPainter *p = job_painter()) {
        draw_text_run();
        step(*p);
    }
}

void Page_Target::draw_text_run()
{
    if (!job_ || !job_->run)
        return;
    const Job::Text_Run run = std::move(*job_->run);
    job_->run.reset();
    QPainter &p = job_->painter;
    if (!p.isActive())
        return;
    if (run.opaque)
        p.fillRect(QRectF(run.at.x(), run.fill_top, run.fill_right - run.at.x(), run.height),
                   Qt::white);
    set_painter_font(p, run.font);
    p.setPen(colour_of(run.colour));
    p.drawText(run.at, run.text);
}

// Setting a font resolves it afresh and makes the painter look its glyphs
// up again: a run of text in one font sets it once.
void Page_Target::set_painter_font(QPainter &p, const QFont &font)
{
    if (font_painter_ != &p || !(painted_font_ == font)) {
        p.setFont(font);
        painted_font_ = font;
        font_painter_ = &p;
    }
}

void Page_Target::Paint_Twips(std::function<void(QPainter &)> step)
{
    ++drawing_calls_;
    const double s = dpi_ / k_twips_per_inch;
    draw([&step, s](QPainter &p) {
        p.save();
        p.scale(s, s);
        step(p);
        p.restore();
    });
    font_painter_ = nullptr; // the step may have set fonts of its own
}

void Page_Target::record(Page_Drawn d)
{
    ++drawing_calls_;
    if (!recording_)
        return;
    d.font_name = font_.family();
    d.font_size = font_.pointSizeF();
    d.bold = font_.bold();
    d.italic = font_.italic();
    d.page = Is_Printer() && job_open_ ? job_pages_ - 1 : 0;
    recorded_ << d;
}

void Page_Target::Record_Text(const QString &text, const QRectF &box)
{
    record({.what = Page_Drawn::What::Rich_Text,
            .text = text,
            .x = box.x(),
            .y = box.y(),
            .w = box.width(),
            .h = box.height(),
            .colour = fore_colour_});
}

// --- printer -----------------------------------------------------------------

void Page_Target::Set_Printer(const Printer_Facts &facts, const QString &pdf_file)
{
    const bool changed = facts.name != facts_.name || facts.real != facts_.real;
    facts_ = facts;
    pdf_file_ = pdf_file;
    cancelled_ = false;
    if (changed && Is_Printer() && !facts_.papers.isEmpty()) {
        // A printer starts at its own paper and resolution.
        page_size_ = facts_.default_paper;
        if (facts_.default_resolution > 0) {
            dpi_ = facts_.default_resolution;
            measure_at(dpi_);
        }
    }
    update_printable();
}

void Page_Target::Set_Device(const QString &printer_name, const QString &pdf_file)
{
    Printer_Facts facts;
    facts.name = printer_name;
    Set_Printer(facts, pdf_file);
}

bool Page_Target::Set_Paper(int code)
{
    const QPageSize::PageSizeId id = QPageSize::id(code);
    if (code <= 0 || (id == QPageSize::Custom))
        return false;
    const QPageSize wanted(id);
    if (Is_Printer() && !facts_.Takes_Paper(wanted))
        return false;
    // The printer's own description of the paper (its name in the queue).
    const Printer_Paper *offered = facts_.Paper(wanted);
    page_size_ = offered ? offered->size : wanted;
    update_printable();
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
    if (!Is_Printer())
        return false;
    if (dpi == 0 || !facts_.Takes_Resolution(dpi)) {
        quality_ = 0;
        return false;
    }
    dpi_ = dpi;
    quality_ = code;
    measure_at(dpi_);
    return true;
}

void Page_Target::Set_Orientation(int orientation)
{
    orientation_ = orientation == 2 ? 2 : 1;
    update_printable();
}

QPageLayout Page_Target::page_layout() const
{
    const auto orient = orientation_ == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(page_size_, orient, QMarginsF(), QPageLayout::Point);
}

void Page_Target::update_printable()
{
    printable_ = QSizeF(0, 0);
    const Printer_Paper *paper = facts_.Paper(page_size_);
    if (!paper)
        return;
    const QSizeF size = paper->size.size(QPageSize::Point);
    const QMarginsF m = paper->margins;
    QSizeF area(size.width() - m.left() - m.right(), size.height() - m.top() - m.bottom());
    if (orientation_ == 2)
        area.transpose();
    // Whole twips, as the preview's canvas is sized (G_Page_W, G_Page_H): the
    // percent page of both is then one measure.
    if (area.width() > 0 && area.height() > 0)
        printable_ = QSizeF(std::round(area.width() * 20.0), std::round(area.height() * 20.0));
}

// The job's pages: the printer's paper with its margins, the drawing's
// origin at the top left of the printable area; a PDF without a printer
// centres the area drawn on the paper where it fits, else it is the page.
QPageLayout Page_Target::device_layout() const
{
    const auto orient = orientation_ == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (const Printer_Paper *paper = facts_.Paper(page_size_); paper && !printable_.isEmpty()) {
        QMarginsF m = paper->margins;
        if (orient == QPageLayout::Landscape)
            m = QMarginsF(m.top(), m.right(), m.bottom(), m.left());
        QPageLayout layout(paper->size, orient, QMarginsF(), QPageLayout::Point);
        layout.setMinimumMargins(QMarginsF());
        layout.setMargins(m);
        return layout;
    }
    const QSizeF area(Page_Width_Twips() / 20.0, Page_Height_Twips() / 20.0);
    QPageLayout layout = page_layout();
    const QSizeF paper = layout.fullRect(QPageLayout::Point).size();
    if (paper.width() >= area.width() && paper.height() >= area.height()) {
        const double mx = (paper.width() - area.width()) / 2;
        const double my = (paper.height() - area.height()) / 2;
        layout.setMinimumMargins(QMarginsF());
        layout.setMargins(QMarginsF(mx, my, mx, my));
        return layout;
    }
    return QPageLayout(QPageSize(area, QPageSize::Point, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
}

void Page_Target::Set_Fallback_Twips(int width, int height)
{
    fallback_w_ = width;
    fallback_h_ = height;
}

void Page_Target::NewPage()
{
    if (!Is_Printer() || cancelled_)
        return;
    open_job();
    if (cancelled_)
        return;
    if (job_) {
        draw_text_run();
        job_->writer->newPage();
    }
    ++job_pages_;
    current_x_ = 0;
    current_y_ = 0;
    if (page_done && !page_done(job_pages_ - 1))
        Cancel();
}

void Page_Target::KillDoc()
{
    drop_job();
    job_open_ = false;
    job_pages_ = 0;
    job_title_.clear();
    copies_ = 1;
}

void Page_Target::Cancel()
{
    if (!Is_Printer() || cancelled_)
        return;
    const bool had_job = job_open_;
    KillDoc();
    cancelled_ = true;
    if (had_job && job_ended)
        job_ended({Job_Result::Outcome::Cancelled, facts_.name, QString(), 0});
}

bool Page_Target::EndDoc()
{
    if (!Is_Printer())
        return true;
    if (cancelled_)
        return false;
    if (!job_open_) {
        job_title_.clear();
        copies_ = 1;
        return true;
    }
    Job_Result result;
    const bool sent = deliver(&result);
    KillDoc();
    if (job_ended)
        job_ended(result);
    return sent;
}

bool Page_Target::deliver(Job_Result *result)
{
    last_job_pages_ = job_pages_;
    result->pages = job_pages_;
    const auto failed = [result](const QString &device, const QString &reason) {
        result->outcome = Job_Result::Outcome::Failed;
        result->device = device;
        result->reason = reason;
        return false;
    };
    // A job with no drawing still prints its (blank) pages.
    QPainter *p = job_painter();
    if (!p)
        return failed(facts_.real ? facts_.name : pdf_file_,
                      QStringLiteral("The pages could not be drawn."));
    draw_text_run();
    font_painter_ = nullptr;
    p->end();
    const QByteArray pdf = job_->buffer.data();

    // A printer that is not installed takes nothing, and nothing goes
    // elsewhere in its place (a queue is asked, and says why).
    if (!facts_.installed && !facts_.real)
        return failed(facts_.name, QStringLiteral("No printer of that name is installed."));
    if (facts_.real) {
        QString error;
        const QString title = !job_title_.isEmpty() ? job_title_
                              : job_title           ? job_title()
                                                    : QStringLiteral("Tavro5");
        // The paper and copies go with the job: the queue would otherwise
        // print on its own default paper, once.
        const QList<QPair<QByteArray, QByteArray>> options = {
            {"media", page_size_.key().toUtf8()}, {"copies", QByteArray::number(copies_)}};
        if (!Send_Print_Job(facts_.name, title, pdf, options, &error))
            return failed(facts_.name, error);
        result->outcome = Job_Result::Outcome::Sent;
        result->device = facts_.name;
        last_output_.clear();
        pages_sent_ += last_job_pages_;
        return true;
    }

    QString file = pdf_file_;
    // A name the program makes (from the title and the time) never replaces
    // a file: the job takes a numbered name instead. A file the user named
    // is the one meant.
    const bool named_here = file.isEmpty();
    qsizetype title_size = -1;
    if (named_here && pdf_namer) {
        const Pdf_Name made = pdf_namer();
        file = made.path;
        title_size = made.title_size;
    }
    if (file.isEmpty())
        return failed(QString(), QStringLiteral("No file was named for the PDF."));
    QString error;
    if (named_here) {
        const QString written = writeNumberedFileSafely(file, pdf, &error, title_size);
        if (written.isEmpty())
            return failed(file, error);
        file = written;
    } else if (!writeFileSafely(file, pdf, &error)) {
        return failed(file, error);
    }
    result->outcome = Job_Result::Outcome::Saved;
    result->device = file;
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
    const QImage shown = rop == Rop::Src_Copy ? picture : paper_picture(picture, rop);
    draw([r, shown](QPainter &p) { p.drawImage(r, shown); });
}

// The same picture on every page (a header's logo) is made see-through once
// and stays the same image, so the job's PDF holds it once.
QImage Page_Target::paper_picture(const QImage &picture, Rop rop)
{
    for (const Paper_Picture &kept : paper_pictures_)
        if (kept.key == picture.cacheKey() && kept.rop == rop)
            return kept.shown;
    QImage shown = ground_transparent(picture, rop == Rop::Src_And ? 0xFFFFFF : 0);
    if (paper_pictures_.size() >= 8)
        paper_pictures_.erase(paper_pictures_.begin());
    paper_pictures_.push_back({picture.cacheKey(), rop, picture, shown});
    return shown;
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
        // Measured at the layout resolution, drawn at the target's own.
        const QFontMetricsF &fm = metrics();
        const double drawn = double(dpi_) / layout_dpi_;
        const double ascent = fm.ascent() * drawn;
        const QPointF at(to_dev_x(current_x_), to_dev_y(current_y_) + ascent);
        const bool opaque = !font_transparent_;
        const double adv = opaque ? fm.horizontalAdvance(text) * drawn : 0;
        const double height = fm.height() * drawn;
        if (Is_Printer()) {
            if (job_painter()) {
                std::optional<Job::Text_Run> &run = job_->run;
                const bool joins = joins_a_run(text);
                if (run && joins && run->joinable && run->next_x == current_x_ &&
                    run->y == current_y_ && run->colour == fore_colour_ && run->opaque == opaque &&
                    run->font == font_) {
                    run->text += text;
                } else {
                    draw_text_run();
                    const double top = opaque ? at.y() - ascent : 0;
                    run = Job::Text_Run{.text = text,
                                        .at = at,
                                        .font = font_,
                                        .colour = fore_colour_,
                                        .opaque = opaque,
                                        .fill_top = top,
                                        .height = height,
                                        .joinable = joins};
                }
                run->next_x = current_x_ + w;
                run->y = current_y_;
                run->fill_right = at.x() + adv;
            }
        } else {
            QPainter &p = *canvas_painter();
            if (opaque)
                p.fillRect(QRectF(at.x(), at.y() - ascent, adv, height), Qt::white);
            set_painter_font(p, font_);
            p.setPen(colour_of(fore_colour_));
            p.drawText(at, text);
        }
    } else if (Is_Printer() && !cancelled_) {
        // Even an empty text opens the job.
        open_job();
    }
    if (end_line) {
        current_x_ = 0;
        current_y_ += TextHeight(QStringLiteral("Hy"));
    } else {
        current_x_ += w;
    }
}

// Text is measured on a device of the layout resolution that needs no
// printer. A report switches between a few fonts and measures the same words
// again and again (once to wrap, once to print): each font's metrics and the
// widths measured in it are kept until the resolution changes.
Page_Target::Font_Measures &Page_Target::measures() const
{
    if (measured_ >= 0)
        return measures_[size_t(measured_)];
    for (size_t i = 0; i < measures_.size(); ++i) {
        if (measures_[i].font == font_) {
            measured_ = int(i);
            return measures_[i];
        }
    }
    if (measures_.size() >= 8)
        measures_.erase(measures_.begin());
    measures_.push_back({font_, QFontMetricsF(font_, &metric_device_), {}});
    measured_ = int(measures_.size()) - 1;
    return measures_.back();
}

void Page_Target::forget_measures()
{
    measures_.clear();
    measured_ = -1;
}

double Page_Target::TextWidth(const QString &text) const
{
    Font_Measures &m = measures();
    auto it = m.widths.constFind(text);
    if (it == m.widths.cend()) {
        if (m.widths.size() > 20000)
            m.widths.clear();
        it = m.widths.insert(text, m.metrics.horizontalAdvance(text));
    }
    return measured_x(*it);
}

double Page_Target::TextHeight(const QString &text) const
{
    Q_UNUSED(text);
    return measured_y(metrics().height());
}

void Page_Target::Set_FontName(const QString &name)
{
    if (font_.family() == name)
        return;
    font_.setFamily(name);
    measured_ = -1;
}

void Page_Target::Set_FontSize(double points)
{
    if (points > 0 && points != font_.pointSizeF()) {
        font_.setPointSizeF(points);
        measured_ = -1;
    }
}

void Page_Target::Set_FontBold(bool on)
{
    if (font_.bold() == on)
        return;
    font_.setBold(on);
    measured_ = -1;
}

void Page_Target::Set_FontItalic(bool on)
{
    if (font_.italic() == on)
        return;
    font_.setItalic(on);
    measured_ = -1;
}
