#include "dressing/title_banner.h"

#include "dressing/emblem.h"
#include "dressing/picture_stores.h"
#include "dressing/raster_ops.h"
#include "platform/persistent_canvas.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "platform/twips.h"
#include "platform/values.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>

QList<int> Title_Fit(int size, double limit, const std::function<double(int)> &width_of)
{
    QList<int> sizes{size};
    while (limit < width_of(size)) {
        const int next = Round_Even_Int(size * 0.9);
        if (next == size || next < 1)
            break;
        size = next;
        sizes.append(size);
    }
    return sizes;
}

double Title_Shadow_Unit(int size)
{
    if (size >= 60)
        return size / 120.0;
    if (size >= 30)
        return size / 80.0;
    return size / 60.0;
}

namespace {

QFont title_font(int size)
{
    QFont f(G_Form_Font);
    f.setBold(G_Form_Bold);
    f.setItalic(G_Form_Italic);
    f.setPointSizeF(qMax(1.0, size * G_Scale_Y));
    return f;
}

// The caption measured as a label that sizes itself to its text, in twips.
QSizeF caption_size(const QFont &font, const QString &caption)
{
    const QFontMetricsF fm(font);
    return QSizeF(Pixels_To_Twips(1) * fm.horizontalAdvance(caption),
                  Pixels_To_Twips(1) * fm.height());
}

int px(double twips)
{
    return Round_Even_Int(twips / k_twips_per_pixel);
}

// Prints the caption with its top-left corner at (x, y) twips.
void print(QImage &surface, const QFont &font, const QString &caption, double x, double y,
           const QColor &colour)
{
    QPainter p(&surface);
    p.setFont(font);
    p.setPen(colour);
    const QFontMetricsF fm(font);
    p.drawText(QPointF(x / k_twips_per_pixel, y / k_twips_per_pixel + fm.ascent()), caption);
}

} // namespace

void Draw_Title(QWidget *frm, int &size, const QString &caption, int top)
{
    if (!frm)
        return;
    // The window's name in a window list (the task bar, Alt+Tab) is the
    // caption on its banner, unless the form named it itself.
    if (frm->isWindow() && frm->windowTitle().isEmpty())
        frm->setWindowTitle(caption);
    // 1 and 2: measure, and shrink while the caption is wider than 0.9 of the form.
    const double outer_w = Pixels_To_Twips(frm->width());
    const QList<int> sizes = Title_Fit(
        size, 0.9 * outer_w, [&](int s) { return caption_size(title_font(s), caption).width(); });
    size = sizes.last();
    const int S = size;
    const QFont font = title_font(S);
    const QSizeF text = caption_size(font, caption);
    const double k = Title_Shadow_Unit(S);
    const int W = px(text.width() + 180 * G_Scale_X);
    const int H = px(text.height() + 180 * G_Scale_Y);
    if (W <= 0 || H <= 0)
        return;

    // 4: the texture stretched over the banner box (kept from the last banner
    // when the style has no texture).
    static QImage fore;
    const QImage texture = Store_Title::PicStore(G_Kind == QLatin1String("SP") ? 4 : G_Title_Style);
    if (!texture.isNull()) {
        fore = QImage(W, H, QImage::Format_RGB32);
        Paint_Picture(fore, fore.rect(), texture, texture.rect(), Rop::Src_Copy);
    } else if (fore.isNull()) {
        fore = QImage(W, H, QImage::Format_RGB32);
        fore.fill(Qt::gray);
    } else if (fore.size() != QSize(W, H)) {
        fore = fore.scaled(W, H).convertToFormat(QImage::Format_RGB32);
    }

    QImage &form = persistentCanvas::imageOf(frm);
    const int x = px(Round_Even_Int((outer_w - text.width()) / 2));
    const int y = px(top) + Client_Top(frm);
    const QRect box(x, y, W, H);
    // Letters come out one pixel down and right of the box (step 14).
    Keep_Emblem_Clear(frm, box.adjusted(0, 0, 1, 1));

    // 9: the soft shadow, five light prints ANDed onto the form.
    QImage pic = form.copy(box);
    struct Print {
        double x, y;
        int grey;
    };
    constexpr Print prints[5] = {
        {60, 90, 253}, {120, 150, 253}, {75, 105, 224}, {105, 135, 224}, {90, 120, 192}};
    for (const Print &pr : prints)
        print(pic, font, caption, pr.x * k, pr.y * k, QColor(pr.grey, pr.grey, pr.grey));
    Paint_Picture(form, box, pic, pic.rect(), Rop::Src_And);

    // 10: the darker lower-right edge and the black letters.
    pic = form.copy(box);
    print(pic, font, caption, 30, 30, QColor(149, 131, 65));
    print(pic, font, caption, 0, 0, Qt::black);
    Paint_Picture(form, box, pic, pic.rect(), Rop::Src_Copy);

    // 11: the mask (black letters on white) makes the letter shapes white.
    QImage mask(W, H, QImage::Format_RGB32);
    mask.fill(Qt::white);
    print(mask, font, caption, 0, 0, Qt::black);
    Paint_Picture(form, box, mask, mask.rect(), Rop::Merge_Paint);

    // 12 and 13: the texture inside the letters, white outside them.
    QImage inverse(W, H, QImage::Format_RGB32);
    Paint_Picture(inverse, inverse.rect(), mask, mask.rect(), Rop::Not_Src_Copy);
    QImage letters = fore.convertToFormat(QImage::Format_RGB32);
    Paint_Picture(letters, letters.rect(), inverse, inverse.rect(), Rop::Merge_Paint);

    // 14: one pixel down and right of the white shapes, leaving a highlight.
    Paint_Picture(form, box.translated(px(15), px(15)), letters, letters.rect(), Rop::Src_And);
    persistentCanvas::changed(frm);
}
