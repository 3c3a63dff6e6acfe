// The dressing's painting on real images: raster operations, picture turns,
// input borders, dialog frames, title banners and the page frame, with
// renderings of every design for a person to look at.

#include "rendering_checks.h"
#include "test_env.h"

#include "dressing/dialog_frame.h"
#include "dressing/emblem.h"
#include "dressing/input_border.h"
#include "dressing/page_frame.h"
#include "dressing/picture_stores.h"
#include "dressing/picture_transforms.h"
#include "dressing/raster_ops.h"
#include "dressing/title_banner.h"
#include "platform/persistent_canvas.h"
#include "store/state/dressing_state.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"

#include <QMenuBar>
#include <QPainter>
#include <QWidget>

namespace {

QImage one_pixel(QRgb c)
{
    QImage img(1, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, c);
    return img;
}

QRgb combine(QRgb dst, QRgb src, Rop op)
{
    QImage d = one_pixel(dst);
    Paint_Picture(d, QRect(0, 0, 1, 1), one_pixel(src), QRect(0, 0, 1, 1), op);
    return d.pixel(0, 0) & 0xFFFFFF;
}

// 3 by 2, every pixel its own colour: (x, y) -> x + 10 y.
QImage three_by_two()
{
    QImage img(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            img.setPixel(x, y, qRgb(x + 10 * y, 0, 0));
    return img;
}

int tag(const QImage &img, int x, int y)
{
    return qRed(img.pixel(x, y));
}

void save(const QImage &img, const QString &name)
{
    QVERIFY(img.save(Test_Env::renderings_dir() + "/" + name));
}

// A dialog-sized widget: 6000 by 4000 twips.
std::unique_ptr<QWidget> dialog_form()
{
    auto w = std::make_unique<QWidget>();
    w->resize(400, 267);
    return w;
}

} // namespace

class Tst_Dressing_Paint : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Reset_Picture_Stores();
    }

    void raster_ops_are_exact_bit_operations()
    {
        const QRgb d = qRgb(0x12, 0x34, 0xF0), s = qRgb(0x0F, 0xF0, 0x11);
        QCOMPARE(combine(d, s, Rop::Src_Copy), s & 0xFFFFFF);
        QCOMPARE(combine(d, s, Rop::Src_Paint), (d | s) & 0xFFFFFF);
        QCOMPARE(combine(d, s, Rop::Src_And), (d & s) & 0xFFFFFF);
        QCOMPARE(combine(d, s, Rop::Merge_Paint), (~s | d) & 0xFFFFFF);
        QCOMPARE(combine(d, s, Rop::Not_Src_Copy), ~s & 0xFFFFFF);
        // The two-pass transparency: OR with black, then AND with white,
        // leaves the destination as it was; over artwork both leave the art.
        QCOMPARE(
            combine(combine(d, qRgb(0, 0, 0), Rop::Src_Paint), qRgb(255, 255, 255), Rop::Src_And),
            d & 0xFFFFFF);
        QCOMPARE(combine(combine(d, s, Rop::Src_Paint), s, Rop::Src_And), s & 0xFFFFFF);
    }

    void stretching_and_clipping()
    {
        QImage dst(4, 4, QImage::Format_RGB32);
        dst.fill(Qt::white);
        QImage src(2, 2, QImage::Format_RGB32);
        src.fill(Qt::black);
        // A part with no size paints nothing.
        QVERIFY(!Paint_Picture(dst, QRect(0, 0, 0, 4), src, src.rect(), Rop::Src_Copy));
        QVERIFY(!Paint_Picture(dst, QRect(0, 0, 4, 4), src, QRect(5, 5, 2, 2), Rop::Src_Copy));
        QCOMPARE(dst.pixel(0, 0), qRgb(255, 255, 255));
        // One source pixel stretched over 2 by 2.
        QVERIFY(Paint_Picture(dst, QRect(2, 2, 2, 2), src, QRect(0, 0, 1, 1), Rop::Src_And));
        QCOMPARE(dst.pixel(3, 3), qRgb(0, 0, 0));
        QCOMPARE(dst.pixel(1, 1), qRgb(255, 255, 255));
        // Twips: 15 to a pixel.
        QCOMPARE(Twips_Rect_To_Pixels(QRectF(185, 0, 5630, 200)), QRect(12, 0, 376, 13));
    }

    void quarter_turns_flip_and_mirror()
    {
        const QImage src = three_by_two();
        QImage left, right, flip, mirror;
        Rotate_Left(src, left);
        QCOMPARE(left.size(), QSize(2, 3));
        QCOMPARE(tag(left, 0, 0), tag(src, 2, 0)); // the source's top-right
        QCOMPARE(tag(left, 1, 2), tag(src, 0, 1));
        Rotate_Right(src, right);
        QCOMPARE(right.size(), QSize(2, 3));
        QCOMPARE(tag(right, 0, 0), tag(src, 0, 1)); // the source's bottom-left
        QCOMPARE(tag(right, 1, 2), tag(src, 2, 0));
        Flip_Vertical(src, flip);
        QCOMPARE(tag(flip, 2, 0), tag(src, 2, 1));
        Mirror_Picture(src, mirror);
        QCOMPARE(tag(mirror, 0, 1), tag(src, 2, 1));

        QImage twice;
        Flip_Vertical(flip, twice);
        QCOMPARE(twice, src);
        Mirror_Picture(mirror, twice);
        QCOMPARE(twice, src);
        QImage turned = src;
        for (int i = 0; i < 4; ++i) {
            QImage next;
            Rotate_Left(turned, next);
            turned = next;
        }
        QCOMPARE(turned, src);
        for (int i = 0; i < 4; ++i) {
            QImage next;
            Rotate_Right(turned, next);
            turned = next;
        }
        QCOMPARE(turned, src);
    }

    void input_border_leaves_the_box_and_the_ground_alone()
    {
        // A two-tone picture pair: the top-left corner piece carries art (red
        // on both), everything else is ground (black on the first, white on
        // the second).
        QImage first(160, 160, QImage::Format_RGB32), second(160, 160, QImage::Format_RGB32);
        first.fill(Qt::black);
        second.fill(Qt::white);
        const QRect art(0, 0, 33, 33); // the cut of style 3: 500 twips
        QPainter(&first).fillRect(art, Qt::red);
        QPainter(&second).fillRect(art, Qt::red);

        G_Box_Type = 3;
        QWidget target;
        target.resize(200, 120);
        QImage &canvas = persistentCanvas::imageOf(&target);
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                canvas.setPixel(x, y, qRgb(x, y, 77));
        const QImage before = canvas.copy();
        // Box (60, 40)-(140, 80) pixels.
        Tile_Picture(&target, true, first, second, 900, 600, 1200, 600);
        const QImage &after = persistentCanvas::imageOf(&target);
        for (int y = 40; y < 80; ++y)
            for (int x = 60; x < 140; ++x)
                QCOMPARE(after.pixel(x, y), before.pixel(x, y));
        // The top-left corner piece, 200 twips (13 pixels) outside the box, is art.
        QCOMPARE(after.pixel(50, 30), qRgb(255, 0, 0));
        // The top edge is ground: unchanged.
        QCOMPARE(after.pixel(100, 30), before.pixel(100, 30));
        // Far outside: never touched.
        QCOMPARE(after.pixel(5, 5), before.pixel(5, 5));
    }

    void every_border_style_renders()
    {
        QImage sheet(6 * 200, 160, QImage::Format_RGB32);
        sheet.fill(QColor(236, 230, 214));
        for (int k = 1; k <= 6; ++k) {
            G_Box_Type = k;
            const QImage a = Store_G::Box1(2 * k - 2), b = Store_G::Box1(2 * k - 1);
            QCOMPARE(a.size(), QSize(160, 160));
            QCOMPARE(b.size(), QSize(160, 160));
            Tile_Picture_On(sheet, a, b, (k - 1) * 3000 + 600, 600, 1800, 1200);
        }
        save(sheet, "input_borders.png");
        // Each border runs round all four sides of its rectangle, leaves the
        // rectangle itself as it was, and looks unlike the others.
        const QColor ground(236, 230, 214);
        QList<QImage> borders;
        for (int k = 1; k <= 6; ++k) {
            const QRect box((k - 1) * 200 + 40, 40, 120, 80);
            const QRect sides[] = {QRect(box.left() - 10, box.top(), 10, box.height()),
                                   QRect(box.right() + 1, box.top(), 10, box.height()),
                                   QRect(box.left(), box.top() - 10, box.width(), 10),
                                   QRect(box.left(), box.bottom() + 1, box.width(), 10)};
            for (const QRect &side : sides)
                QVERIFY2(Unlike_Ink(sheet, side, ground, 15).count > side.height() + side.width(),
                         qPrintable(QStringLiteral("style %1").arg(k)));
            QCOMPARE(Unlike_Ink(sheet, box.adjusted(3, 3, -3, -3), ground, 0).count, 0);
            borders << sheet.copy(box.adjusted(-12, -12, 12, 12));
            for (int j = 0; j + 1 < k; ++j)
                QVERIFY(borders[j] != borders[k - 1]);
        }
    }

    void every_frame_design_renders()
    {
        const int sizes[19] = {0,   200, 200, 200, 200, 200, 200, 505, 540, 520,
                               620, 620, 480, 620, 620, 480, 200, 660, 170};
        QImage sheet(6 * 410, 3 * 277, QImage::Format_RGB32);
        sheet.fill(Qt::darkGray);
        QPainter sp(&sheet);
        for (int d = 1; d <= 18; ++d) {
            const QImage black = Store_DG::Box1(2 * d - 1), white = Store_DG::Box1(2 * d);
            QCOMPARE(black.width(), sizes[d]);
            QCOMPARE(white.size(), black.size());
            // The ground is exactly black on the one and white on the other.
            QCOMPARE(black.pixel(black.width() / 2, black.height() / 2), qRgb(0, 0, 0));
            QVERIFY2(white.pixel(white.width() / 2, white.height() / 2) == qRgb(255, 255, 255),
                     qPrintable(QString::number(d)));
            G_Dia_Frame = d;
            auto form = dialog_form();
            Draw_Frame(form.get(), black, white, 0, 0, 6000, 4005);
            const QImage &img = persistentCanvas::imageOf(form.get());
            // The background shows in the middle, the frame at the corner.
            QVERIFY(img.pixel(200, 150) != qRgb(255, 255, 255));
            sp.drawImage(((d - 1) % 6) * 410, ((d - 1) / 6) * 277, img);
        }
        sp.end();
        save(sheet, "dialog_frames.png");
    }

    void frame_background_by_kind()
    {
        // Scheme pictures behind the title-style chooser only ("TSTYLE" exactly).
        G_Dia_Frame = 3;
        G_Schema = 11; // a dark scheme, unlike every dialog background
        auto sample = [](const QString &kind) {
            G_Kind = kind;
            auto form = dialog_form();
            Draw_Frame(form.get(), Store_DG::Box1(5), Store_DG::Box1(6), 0, 0, 6000, 4005);
            return persistentCanvas::imageOf(form.get()).pixel(100, 200);
        };
        const QRgb tstyle = sample(QStringLiteral("TSTYLE"));
        const QRgb lower = sample(QStringLiteral("tstyle"));
        QVERIFY(qGray(tstyle) < 100);
        QVERIFY(qGray(lower) > 150);
    }

    void title_banners()
    {
        // Ten styles on one form, as the title-style chooser shows them.
        QWidget form;
        form.resize(600, 700);
        persistentCanvas::imageOf(&form).fill(QColor(232, 236, 244));
        for (int style = 0; style <= 9; ++style) {
            G_Title_Style = style;
            int size = 36;
            Draw_Title(&form, size, QStringLiteral("Tavro"), 500 + 1000 * style);
            QCOMPARE(size, 36);
        }
        const QImage styles = persistentCanvas::imageOf(&form).copy();
        save(styles, "title_styles.png");
        // Each banner lies on the form without disturbing the next: the
        // ground between two banners stays the form's colour at the margins.
        QCOMPARE(styles.pixel(5, 5), QColor(232, 236, 244).rgb());

        // An over-long caption shrinks until it fits 0.9 of the form.
        QWidget wide;
        wide.resize(400, 200);
        persistentCanvas::imageOf(&wide).fill(Qt::white);
        int size = 72;
        G_Title_Style = 0;
        Draw_Title(&wide, size, QStringLiteral("The Stamp Vantrel"), 100);
        QVERIFY(size < 72);
        QFont f(G_Form_Font);
        f.setPointSizeF(size);
        QVERIFY(QFontMetricsF(f).horizontalAdvance(QStringLiteral("The Stamp Vantrel")) <=
                0.9 * 400);
        save(persistentCanvas::imageOf(&wide), "title_fitted.png");

        // The splash always takes texture 4.
        G_Kind = QStringLiteral("SP");
        G_Title_Style = 9;
        QWidget splash;
        splash.resize(500, 150);
        persistentCanvas::imageOf(&splash).fill(Qt::white);
        int s2 = 48;
        Draw_Title(&splash, s2, QStringLiteral("Tavro"), 300);
        save(persistentCanvas::imageOf(&splash), "title_splash.png");
    }

    // The emblem lies whole below a menu bar, and a title banner that would
    // cover it moves it aside: where it was, the form shows what it showed
    // before, except what was painted over the emblem since.
    void emblem_stays_whole_and_clear_of_the_title()
    {
        const QRgb ground = qRgb(232, 236, 244);
        QWidget form;
        form.resize(640, 480);
        auto *bar = new QMenuBar(&form);
        bar->addMenu(QStringLiteral("Reports"));
        bar->setGeometry(0, 0, 640, 24);
        QCOMPARE(Client_Top(&form), 24);
        QImage &canvas = persistentCanvas::imageOf(&form);
        canvas.fill(ground);

        int top = -300, w = 96, h = 96, opacity = 0, left = 0;
        Draw_Shadow(&form, top, w, h, opacity, left);
        const QRect first = Emblem_Rect(&form);
        QCOMPARE(first, QRect(272, 24, 96, 96));
        for (int x = 0; x < 640; ++x)
            QCOMPARE(canvas.pixel(x, 23), ground); // nothing under the bar
        QVERIFY(canvas.pixel(first.center()) != ground);
        // Something painted over the emblem afterwards, as an input border is.
        const QRect mark(first.left() + 4, first.top() + 4, 6, 6);
        QPainter(&canvas).fillRect(mark, Qt::blue);

        int size = 36;
        Draw_Title(&form, size, QStringLiteral("The Emblem Test"), 300);
        const QList<QRect> banners = Banner_Rects(&form);
        QCOMPARE(banners.size(), 1);
        QCOMPARE(banners[0].top(), 24 + 20); // 300 twips below the bar
        const QRect moved = Emblem_Rect(&form);
        QVERIFY(!moved.isNull());
        QVERIFY(!moved.intersects(banners[0]));
        QVERIFY(QRect(0, 24, 640, 456).contains(moved));
        QVERIFY(canvas.pixel(moved.center()) != ground);
        for (int y = first.top(); y <= first.bottom(); ++y)
            for (int x = first.left(); x <= first.right(); ++x) {
                const QPoint p(x, y);
                if (mark.contains(p))
                    QCOMPARE(canvas.pixel(p), QColor(Qt::blue).rgb());
                else if (!moved.contains(p) && !banners[0].contains(p))
                    QCOMPARE(canvas.pixel(p), ground);
            }
        save(canvas, "emblem_beside_title.png");
    }

    void page_frame_renders()
    {
        G_With_Back = true;
        G_Back_Design = 25;
        G_Page_W = 11906;
        G_Page_H = 16838;
        QImage page(794, 1123, QImage::Format_RGB32); // A4 at 96 DPI
        page.fill(Qt::white);
        QPainter p(&page);
        p.scale(1.0 / 15, 1.0 / 15); // twips
        Paint_Lines(p, false);
        p.end();
        // The background band shows between the rules; the writing area is white.
        QCOMPARE(page.pixel(400, 560), qRgb(255, 255, 255));
        QVERIFY(page.pixel(20, 560) != qRgb(255, 255, 255));
        save(page, "page_frame.png");
        G_With_Back = false;
        QImage plain(794, 1123, QImage::Format_RGB32);
        plain.fill(Qt::white);
        QPainter q(&plain);
        q.scale(1.0 / 15, 1.0 / 15);
        Paint_Lines(q, false);
        q.end();
        QCOMPARE(plain.pixel(20, 560), qRgb(255, 255, 255));
        QCOMPARE(plain.pixel(4, 560), qRgb(0, 0, 0)); // the outer rule at 60 twips
    }
};

TAVRO_TEST_MAIN(Tst_Dressing_Paint)
#include "tst_dressing_paint.moc"
