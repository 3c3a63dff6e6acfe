// The drop-shadow painter: transparency from a mask colour or an icon mask,
// and the blurred shadow, pixel by pixel.

#include "test_env.h"

#include "controls/drop_shadow_blt.h"

#include <QPainter>

namespace {

constexpr quint32 k_white = 0xFFFFFF;
constexpr quint32 k_black = 0;

// A white picture with the given pixels black.
QImage white_with(int w, int h, const QList<QPoint> &black)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (const QPoint &p : black)
        image.setPixel(p, qRgb(0, 0, 0));
    return image;
}

int alpha_at(const QImage &s, int x, int y)
{
    return qAlpha(s.pixel(x, y));
}

} // namespace

class Tst_Drop_Shadow : public QObject {
    Q_OBJECT

private slots:
    void one_opaque_pixel_casts_nine_faint_pixels()
    {
        cDropShadowBlt blt;
        QVERIFY(blt.CreateFromHandle(PictureHandle::bitmap(white_with(5, 5, {{2, 2}})), k_white,
                                     k_black, 100, 8, 6));
        const QImage &s = blt.Surface();
        QCOMPARE(s.size(), QSize(5 + 8 + 1, 5 + 6 + 1));
        QCOMPARE(s.format(), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) {
                const QRgb px = reinterpret_cast<const QRgb *>(s.constScanLine(y))[x];
                if (x == 2 && y == 2)
                    QCOMPARE(px, 0xFF000000u);
                else if (std::abs(x - 10) <= 1 && std::abs(y - 8) <= 1)
                    QCOMPARE(px, 0x1C000000u); // alpha 255 x 100 \ 900 = 28, colour 0
                else
                    QCOMPARE(px, 0u);
            }
        QImage out = s.convertToFormat(QImage::Format_ARGB32);
        out.save(Test_Env::renderings_dir() + "/drop_shadow_one_pixel.png");
    }

    void opacity_and_offsets_are_bounded_data()
    {
        QTest::addColumn<int>("opacity");
        QTest::addColumn<int>("x_offset");
        QTest::addColumn<int>("y_offset");
        QTest::addColumn<QSize>("surface");
        QTest::addColumn<QPoint>("shadow_at");
        QTest::addColumn<int>("shadow_alpha");
        // One black pixel at (1, 1) of a 3 by 3 picture.
        QTest::newRow("150 acts as 100") << 150 << 2 << 2 << QSize(6, 6) << QPoint(3, 3) << 28;
        QTest::newRow("0 leaves no shadow") << 0 << 2 << 2 << QSize(6, 6) << QPoint(3, 3) << 0;
        QTest::newRow("below 0 leaves none") << -7 << 2 << 2 << QSize(6, 6) << QPoint(3, 3) << 0;
        // With offsets of 1 the two shadow pixels left of (3, 3) in its row count too.
        QTest::newRow("offsets 0 taken as 1")
            << 100 << 0 << -3 << QSize(5, 5) << QPoint(3, 3) << 100 * (255 + 28 + 28) / 900;
        QTest::newRow("50 percent") << 50 << 2 << 2 << QSize(6, 6) << QPoint(4, 4) << 14;
    }
    void opacity_and_offsets_are_bounded()
    {
        QFETCH(int, opacity);
        QFETCH(int, x_offset);
        QFETCH(int, y_offset);
        QFETCH(QSize, surface);
        QFETCH(QPoint, shadow_at);
        QFETCH(int, shadow_alpha);
        cDropShadowBlt blt;
        QVERIFY(blt.CreateFromHandle(PictureHandle::bitmap(white_with(3, 3, {{1, 1}})), k_white,
                                     k_black, opacity, x_offset, y_offset));
        QCOMPARE(blt.Surface().size(), surface);
        QCOMPARE(blt.Surface().pixel(shadow_at), qRgba(0, 0, 0, shadow_alpha));
        QCOMPARE(blt.Surface().pixel(1, 1), qRgba(0, 0, 0, 255));
    }

    void shadow_colour_is_premultiplied_and_falls_into_white_holes()
    {
        // A red square with a white hole; white is the mask colour, so the hole
        // is transparent and the shadow of the red around it shows in it.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.setPixel(5, 5, qRgb(255, 255, 255));
        cDropShadowBlt blt;
        QVERIFY(blt.CreateFromHandle(PictureHandle::bitmap(image), k_white, 0xFF0000 /* blue */,
                                     100, 1, 1));
        const QRgb hole = blt.Surface().pixel(5, 5);
        // Eight red neighbours around (4, 4) are opaque; (5, 5) itself is not.
        const int a = 100 * (8 * 255) / 900;
        QCOMPARE(qAlpha(hole), a);
        QCOMPARE(qBlue(hole), a * 255 / 255);
        QCOMPARE(qRed(hole), 0);
        QCOMPARE(blt.Surface().pixel(0, 0), qRgba(255, 0, 0, 255));
    }

    void shadow_written_earlier_in_a_row_counts()
    {
        // One black pixel, offsets 1: the bottom row is visited left to right,
        // and its second pixel sums the shadow just written at its left.
        cDropShadowBlt blt;
        QVERIFY(blt.CreateFromHandle(PictureHandle::bitmap(white_with(1, 1, {{0, 0}})), k_white,
                                     k_black, 100, 1, 1));
        QCOMPARE(alpha_at(blt.Surface(), 0, 2), 28);
        QCOMPARE(alpha_at(blt.Surface(), 1, 2), 100 * (255 + 28) / 900);
    }

    void icons_take_their_transparency_from_the_mask()
    {
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(qRgba(0, 128, 0, 255));
        picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
        picture.setPixel(3, 3, qRgba(0, 0, 0, 0));
        cDropShadowBlt blt;
        QVERIFY(blt.CreateFromHandle(PictureHandle::iconFromImage(picture), k_white, k_black, 100,
                                     2, 2));
        const QImage &s = blt.Surface();
        QCOMPARE(s.size(), QSize(7, 7));
        QCOMPARE(s.pixel(1, 1), qRgba(0, 128, 0, 255));
        QCOMPARE(s.pixel(0, 0), qRgba(0, 0, 0, 0));
        // The icon's lower-right corner is transparent, so shadow of eight
        // opaque neighbours lies there; beyond, three opaque pixels reach.
        QCOMPARE(alpha_at(s, 3, 3), 100 * (8 * 255) / 900);
        QCOMPARE(alpha_at(s, 5, 5), 100 * (3 * 255) / 900);
        QCOMPARE(alpha_at(s, 6, 6), 0);

        // A monochrome icon has no colour bitmap and so no size.
        QImage mask(8, 8, QImage::Format_Mono);
        mask.fill(1);
        QVERIFY(
            blt.CreateFromHandle(PictureHandle::icon(QImage(), mask), k_white, k_black, 100, 3, 2));
        QCOMPARE(blt.Surface().size(), QSize(4, 3));
    }

    void a_refused_handle_keeps_the_surface_and_paint_blends_it()
    {
        cDropShadowBlt blt;
        QImage canvas(20, 20, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        {
            QPainter p(&canvas);
            blt.Paint(&p, 0, 0, 20, 20); // no surface yet: nothing drawn
        }
        QCOMPARE(canvas.pixel(10, 10), qRgb(255, 255, 255));

        QVERIFY(!blt.CreateFromHandle(PictureHandle(), k_white, k_black, 100, 8, 6));
        QVERIFY(blt.Surface().isNull());
        QVERIFY(blt.CreateFromHandle(PictureHandle::bitmap(white_with(5, 5, {{2, 2}})), k_white,
                                     k_black, 100, 8, 6));
        const QImage before = blt.Surface();
        QVERIFY(!blt.CreateFromHandle(PictureHandle(), k_white, k_black, 50, 1, 1));
        QCOMPARE(blt.Surface(), before);

        {
            QPainter p(&canvas);
            blt.Paint(&p, 0, 0, 14, 12); // at its own size
        }
        QCOMPARE(canvas.pixel(2, 2), qRgb(0, 0, 0));
        QCOMPARE(canvas.pixel(10, 8), qRgb(255 - 28, 255 - 28, 255 - 28));
        QCOMPARE(canvas.pixel(0, 0), qRgb(255, 255, 255));
    }

    void system_colours_are_resolved()
    {
        // Mask colour given as the window colour of the desktop (&H80000005).
        const QColor window = QGuiApplication::palette().color(QPalette::Base);
        QImage image(3, 3, QImage::Format_RGB32);
        image.fill(window);
        image.setPixel(1, 1, qRgb(0, 0, 0));
        cDropShadowBlt blt;
        QVERIFY(blt.CreateFromHandle(PictureHandle::bitmap(image), 0x80000005, k_black, 100, 2, 2));
        QCOMPARE(alpha_at(blt.Surface(), 0, 0), 0);
        QCOMPARE(alpha_at(blt.Surface(), 1, 1), 255);
    }
};

TAVRO_TEST_MAIN(Tst_Drop_Shadow)
#include "tst_drop_shadow.moc"
