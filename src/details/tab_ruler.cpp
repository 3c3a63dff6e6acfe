/*
 * Draws the ruler's marks into a kept image, which each paint event copies to the screen. No list
 * of marks exists, so moving or removing one takes a Clear and then a Draw_Mark for every mark
 * that should remain.
 */
#include "details/tab_ruler.h"

#include "platform/twips.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPolygonF>

namespace {

const QColor k_ruler_back(192, 192, 255);
constexpr int k_mark_top_twips = -50;

bool symbol_font_installed()
{
    return QFontDatabase::families().contains(QStringLiteral("Marlett"), Qt::CaseInsensitive);
}

} // namespace

Tab_Ruler::Tab_Ruler(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture1"));
    // Qt no longer erases the background, so paintEvent has to fill the whole strip itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Tab_Ruler::resizeEvent(QResizeEvent *)
{
    if (image_.size() == size())
        return;
    // At least one pixel each way, since a painter cannot open on an empty image. The old drawing
    // stays at the top left; shrinking cuts off what lies beyond.
    QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    grown.fill(k_ruler_back);
    QPainter p(&grown);
    p.drawImage(0, 0, image_);
    image_ = grown;
}

void Tab_Ruler::Clear()
{
    if (image_.size() != size())
        image_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image_.fill(k_ruler_back);
    update();
}

// Needs the image that the first resize or Clear creates. twips places the mark's left edge, not
// its tip: in the drawn shape a stop at pixel 40 has its point at 45.
void Tab_Ruler::Draw_Mark(Mark mark, int twips)
{
    const QColor colour = mark == Mark::Stop     ? QColor(255, 0, 0)
                          : mark == Mark::Indent ? QColor(0, 0, 0)
                                                 : QColor(255, 255, 255);
    const double x = Twips_To_Pixels(twips);
    const double y = Twips_To_Pixels(k_mark_top_twips);
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (symbol_font_installed()) {
        QFont f(QStringLiteral("Marlett"));
        f.setPointSizeF(mark_points_);
        f.setBold(true);
        p.setFont(f);
        p.setPen(colour);
        const QFontMetricsF fm(f);
        // drawText takes the baseline, so the ascent is added to bring the top of the glyph's line
        // to y.
        p.drawText(QPointF(x, y + fm.ascent()),
                   mark == Mark::Stop ? QStringLiteral("6") : QStringLiteral("c"));
    } else {
        // A stop points down onto the text, an indent up from it.
        const double w = 10, h = 12;
        QPolygonF shape;
        if (mark == Mark::Stop)
            shape << QPointF(x, y) << QPointF(x + w, y) << QPointF(x + w / 2, y + h);
        else
            shape << QPointF(x + w / 2, y + 3) << QPointF(x + w, y + h) << QPointF(x, y + h);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(shape);
    }
    update();
}

void Tab_Ruler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), k_ruler_back);
    p.drawImage(0, 0, image_);
}
