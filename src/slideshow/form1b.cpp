/*
 * Composes one slide as a bitmap and shows it at a chosen opacity. Set_Picture only stores the
 * image, so Frame must follow it before the new picture appears; Set_Alpha then repaints the
 * finished bitmap without composing it again. Frame takes the slide size, the scale, the picture
 * frame and the schema from shared globals, so a change in them shows only after another Frame.
 */
#include "slideshow/form1b.h"

#include "dressing/pic_frames.h"
#include "dressing/picture_stores.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "store/slide_tables.h"
#include "store/state/shell_state.h"
#include "store/state/slide_state.h"

#include <QPainter>

Form1B::Form1B(QWidget *form2) : QWidget(form2)
{
    setObjectName(QStringLiteral("Form1B"));
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void Form1B::Set_Picture(const QImage &picture, bool stock)
{
    picture_ = picture;
    stock_ = stock;
}

void Form1B::Frame()
{
    const double sx = G_Scale_X;
    const double sy = G_Scale_Y;
    size_twips_ = Slide_Window_Size(picture_.width(), picture_.height(), G_Slide_Size, sx, sy,
                                    stock_ || picture_.isNull());
    // At least one pixel each way, so the image below is valid for a painter even when the scaled
    // size rounds to nothing.
    const int w = qMax(1, Twips_To_Pixels(size_twips_.width()));
    const int h = qMax(1, Twips_To_Pixels(size_twips_.height()));
    resize(w, h);
    if (QWidget *form = parentWidget())
        move((form->width() - w) / 2, (form->height() - h) / 2 + Twips_To_Pixels(100 * sy));

    QImage drawn(w, h, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter p(&drawn);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The frame's pieces, in pixels: a border b wide, corners of c frame
    // pixels, and the one-pixel overlaps that keep seams from showing.
    const int b = qMax(1, Twips_To_Pixels(Round_Even_Int(500 * sx)));
    const QImage frame = Store_Start::Frames(G_Pic_Frame);
    const int c = Twips_To_Pixels(Pic_Frame_Slice(G_Pic_Frame));
    if (!frame.isNull() && c > 0) {
        const int sw = frame.width();
        const int sh = frame.height();
        const int q = 1;
        // The source is cut into four corners and four edges; corners scale to the border width
        // and edges stretch along the sides. With w = 400 and b = 30 the top edge covers x 30 to
        // 370, while the right corner starts at 369.
        auto piece = [&](QRect dst, QRect src) { p.drawImage(dst, frame, src); };
        piece({0, 0, b + q, b}, {0, 0, c, c});
        piece({0, h - b - q, b + q, b + q}, {0, sh - c - q, c, c + q});
        piece({0, b, b + q, h - 2 * b}, {0, c, c, sh - 2 * c + q});
        piece({b, 0, w - 2 * b + q, b}, {c + q, 0, sw - 2 * c, c});
        piece({b, h - b, w - 2 * b, b}, {c + q, sh - c, sw - 2 * c, c});
        piece({w - b - q, 0, b, b}, {sw - c, 0, c, c});
        piece({w - b - q, b, b, h - 2 * b}, {sw - c, c, c, sh - 2 * c});
        piece({w - b - q, h - b - q, b, b + q}, {sw - c, sh - c - q, c, c + q});
    }
    if (!picture_.isNull())
        p.drawImage(QRect(b + 1, b - 1, w - 2 * b + 1, h - 2 * b + 2), picture_);
    const quint32 outline = Slide_Outline_Colour(G_Schema);
    p.setPen(QColor(int(outline & 0xFF), int((outline >> 8) & 0xFF), int((outline >> 16) & 0xFF)));
    p.drawLine(0, 0, w, 0);
    p.drawLine(0, 0, 0, h);
    p.drawLine(w, 0, w, h);
    p.drawLine(0, h, w, h);
    p.end();
    framed_ = QPixmap::fromImage(drawn);
}

void Form1B::Set_Alpha(int alpha)
{
    alpha_ = qBound(0, alpha, 255);
    // Recorded even while the window is hidden, when nothing is painted.
    alphas_.append(alpha_);
    if (isVisible())
        repaint();
}

QList<int> Form1B::Take_Alphas()
{
    QList<int> out;
    out.swap(alphas_);
    return out;
}

void Form1B::paintEvent(QPaintEvent *)
{
    // Nothing to draw until Frame has run once.
    if (framed_.isNull() || alpha_ <= 0)
        return;
    QPainter p(this);
    p.setOpacity(alpha_ / 255.0);
    p.drawPixmap(0, 0, framed_);
}
