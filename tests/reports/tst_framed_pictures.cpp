// Framed pictures on the percent page: the fit, the nine-piece composition,
// and the placeholder for every name that must not be read.
#include "test_env.h"

#include "dressing/picture_stores.h"
#include "platform/page_target.h"
#include "reports/framed_pictures.h"
#include "reports/preview.h"
#include "store/state/dressing_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"

#include <QDir>
#include <QImage>
#include <sys/stat.h>

namespace {

// A frame picture whose nine regions (corners of c pixels) have colours of
// their own: row r, column k gets colour 0xRRGGBB with red 40 * (3 r + k + 1).
QRgb region_colour(int row, int col)
{
    // Row 2, column 1 gives red 25 * 8 = 200, green 180 and blue 140. Red peaks at 25 * 9 = 225,
    // within a byte, and any two regions differ in it by at least 25, far more than near() lets
    // pass.
    return qRgb(25 * (3 * row + col + 1), 200 - 20 * col, 60 + 40 * row);
}
// Splits the picture at c pixels from each side. For 100 by 100 with c 20, column 0 is x 0 to 19,
// column 1 is 20 to 79 and column 2 is 80 to 99. There is a middle only while 2 * c is less than
// both sides.
QImage test_frame(int w, int h, int c)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int col = x < c ? 0 : (x >= w - c ? 2 : 1);
            const int row = y < c ? 0 : (y >= h - c ? 2 : 1);
            img.setPixel(x, y, region_colour(row, col));
        }
    return img;
}

// Allows each channel to be off by up to 3, which leaves room for rounding when pieces are scaled.
bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 4 && qAbs(qGreen(a) - qGreen(b)) < 4 &&
           qAbs(qBlue(a) - qBlue(b)) < 4;
}

// Gives the first entry of that kind, or null if there is none. The pointer leads into rec, so it
// is good only as long as that list lives unchanged.
const Page_Drawn *find(const QList<Page_Drawn> &rec, Page_Drawn::What what)
{
    for (const auto &d : rec)
        if (d.what == what)
            return &d;
    return nullptr;
}

} // namespace

// The tests go from the inside out: first the fit and the composition on their own with exact
// numbers, then whole drawings on a recording page, where the recorded rectangles and the images
// left in the Preview are checked. The temporary folder belongs to the test object, so the tests
// share it and it goes when the object does.
class Tst_Framed_Pictures : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString write_png(const QString &name, int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        const QString path = dir.filePath(name);
        img.save(path, "PNG");
        return path;
    }

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        // Tests that draw give their Page_Target the same size as these globals; the dialog sample
        // test turns both to landscape.
        G_Page_W = 11000;
        G_Page_H = 16000;
    }

    void fit_keeps_proportions_and_only_shrinks()
    {
        // Small picture: not enlarged, w narrowed by the page's proportions.
        const QSizeF small = Fit_Framed(30, 30, 50, 50, 11000, 16000);
        // One percent of the width is shorter than one of the height, by 11000 / 16000 = 0.6875,
        // so an undistorted square needs 30 / 0.6875 = 43.636 percent across. Both sides fit the
        // box of 50, so nothing shrinks.
        QVERIFY(qAbs(small.width() - 43.636) < 0.01);
        QCOMPARE(small.height(), 30.0);
        // The dialog sample starts from the box: 50 by 20 on a landscape page.
        const QSizeF sample = Fit_Framed(50, 20, 50, 20, 16000, 11000);
        // On the landscape page the factor turns round: 50 / (16000 / 11000) = 34.375.
        QCOMPARE(sample.width(), 34.375);
        QCOMPARE(sample.height(), 20.0);
        // Large pictures end inside the box, within one 0.98 step of it.
        const struct {
            float pw, ph, w, h;
        } cases[] = {{15000, 11000, 20, 20}, {3000, 9000, 40, 30}, {800, 60, 25, 10}};
        for (const auto &c : cases) {
            const QSizeF f = Fit_Framed(c.pw, c.ph, c.w, c.h, 11000, 16000);
            QVERIFY(f.width() <= c.w && f.height() <= c.h);
            // Shrinking has to stop at the first size that fits, so one side must still be close
            // to the box. For 800 by 60 that is the width, for 3000 by 9000 the height.
            QVERIFY(f.width() > 0.98 * c.w || f.height() > 0.98 * c.h);
            QVERIFY(qAbs(f.width() / f.height() - (c.pw / (11000.0 / 16000)) / c.ph) < 0.001);
        }
        // A box of nothing never loops.
        QCOMPARE(Fit_Framed(30, 30, 0, -5, 11000, 16000), QSizeF());
    }

    void nine_pieces_land_where_the_table_puts_them()
    {
        // Frame 100 by 100 pixels, corners 20 % (20 pixels); a 10 by 10
        // percent fit at factors 1: picture 200 pixels, bands 20 pixels.
        const QImage frame = test_frame(100, 100, 20);
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(qRgb(1, 2, 250));
        // The picture and the frame pieces each keep to their own place here, so the order in
        // which they are drawn must not show.
        for (bool frame_first : {false, true}) {
            const QImage c = Compose_Framed(picture, frame, 20, false, 10, 10, 1, 1, frame_first);
            // 200 pixels of picture and a band of 20 on either side. The sample points 10, 120 and
            // 230 therefore fall in the first band, the picture and the last band.
            QCOMPARE(c.size(), QSize(240, 240));
            const int at[3] = {10, 120, 230};
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col) {
                    const QRgb want =
                        row == 1 && col == 1 ? qRgb(1, 2, 250) : region_colour(row, col);
                    QVERIFY2(near(c.pixel(at[col], at[row]), want),
                             qPrintable(QStringLiteral("piece %1,%2").arg(row).arg(col)));
                }
            // The corner covers the edge that reaches into it.
            QVERIFY(near(c.pixel(221, 5), region_colour(0, 2)));
            QVERIFY(near(c.pixel(5, 221), region_colour(2, 0)));
        }
        // Screen factors scale the composition.
        QCOMPARE(Compose_Framed(picture, frame, 20, false, 10, 10, 1.25, 1, false).size(),
                 QSize(300, 240));
    }

    void square_corners_follow_the_height()
    {
        // A frame twice as wide as high: ordinary corners take 20 % of the
        // width (40 pixels), square ones 20 % of the height (20 pixels).
        QImage frame(200, 100, QImage::Format_RGB32);
        frame.fill(qRgb(200, 0, 0));
        for (int y = 0; y < 100; ++y)
            for (int x = 20; x < 40; ++x)
                frame.setPixel(x, y, qRgb(0, 200, 0));
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::white);
        const QImage wide = Compose_Framed(picture, frame, 20, false, 10, 10, 1, 1, false);
        const QImage square = Compose_Framed(picture, frame, 20, true, 10, 10, 1, 1, false);
        // The band is 20 pixels wide in both results. An ordinary corner squeezes 40 frame pixels
        // into it, so x 17 shows about frame pixel 34, in the green stripe at 20 to 39. A square
        // corner takes only 20, so x 17 is still in the red before the stripe.
        QVERIFY(near(wide.pixel(17, 10), qRgb(0, 200, 0)));
        QVERIFY(near(square.pixel(17, 10), qRgb(200, 0, 0)));
        QCOMPARE(Frame_Inset(18), 20.f);
        QCOMPARE(Frame_Inset(4), 11.76f);
        QCOMPARE(Frame_Inset(25), 0.f);
    }

    void picture_is_drawn_fitted_and_outlined()
    {
        const QString path = write_png(QStringLiteral("blue.png"), 40, 20); // 600 by 300 twips
        Preview p;
        Page_Target t;
        t.Set_Size_Twips(11000, 16000);
        t.Scale_Percent();
        t.Set_Recording(true);
        Print_Picture(p, t, path, 50, 50, 20, 20);
        QCOMPARE(p.Picture1.size(), QSize(40, 20));
        QCOMPARE(p.Frame, Store_Start::Frames(G_Pic_Frame));
        const Page_Drawn *pic = find(t.Recorded(), Page_Drawn::What::Picture);
        const Page_Drawn *box = find(t.Recorded(), Page_Drawn::What::Box);
        QVERIFY(pic && box);
        // 600 by 300 twips are in proportion 872.7 to 300 in percent, so the width meets the box
        // first. It ends between 0.98 * 20 = 19.6 and 20, with the height near 6.9.
        QVERIFY(pic->w <= 20 && pic->h <= 20 && pic->w > 19.6);
        // The 50, 50 passed in is the centre of the picture, not its corner.
        QVERIFY(qAbs(pic->x + pic->w / 2 - 50) < 1e-3 && qAbs(pic->y + pic->h / 2 - 50) < 1e-3);
        QCOMPARE(box->x, pic->x);
        QVERIFY(qAbs(box->w - pic->w) < 1e-3);
        t.Image().save(Test_Env::renderings_dir() + QStringLiteral("/framed_picture.png"));
    }

    void unreadable_names_draw_the_placeholder_data()
    {
        QTest::addColumn<QString>("path");
        // This picture can be read, so the dot-dot row below, which leads to it through the
        // existing folder sub, is turned down for its form and not because the file is missing.
        write_png(QStringLiteral("ok.png"), 8, 8);
        QDir(dir.path()).mkdir(QStringLiteral("sub"));
        const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
        // Opening a pipe for reading waits until something writes to it, so code that opened this
        // name without looking at its kind first would hang the test.
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("      ");
        QTest::newRow("three") << QStringLiteral("a.b");
        QTest::newRow("folder") << dir.path();
        QTest::newRow("fifo") << fifo;
        QTest::newRow("missing") << dir.filePath(QStringLiteral("none.png"));
        QTest::newRow("dot-dot") << dir.filePath(QStringLiteral("sub/../ok.png"));
        // An ordinary file that exists and can be read, but whose content is not an image.
        QTest::newRow("not a picture") << QStringLiteral(TAVRO_TEST_SOURCE_DIR "/CMakeLists.txt");
    }
    void unreadable_names_draw_the_placeholder()
    {
        QFETCH(QString, path);
        Preview p;
        Page_Target t;
        t.Set_Size_Twips(11000, 16000);
        t.Scale_Percent();
        t.Set_Recording(true);
        Print_Picture(p, t, path, 30, 30, 20, 20);
        QCOMPARE(p.Picture1, Store_Start::IL2(QStringLiteral("SorryL")));
        QVERIFY(find(t.Recorded(), Page_Drawn::What::Picture));
        QVERIFY(find(t.Recorded(), Page_Drawn::What::Box));
    }

    void designs_outside_the_list_draw_as_design_4()
    {
        const QString path = write_png(QStringLiteral("d.png"), 8, 8);
        // Numbers below the list and the first one above it. Each must fall back to design 4 and
        // still draw the picture.
        for (int design : {0, 25, -3}) {
            G_Pic_Frame = design;
            Preview p;
            Page_Target t;
            t.Set_Size_Twips(11000, 16000);
            t.Scale_Percent();
            t.Set_Recording(true);
            Print_Picture(p, t, path, 30, 30, 20, 20);
            QCOMPARE(p.Frame, Store_Start::Frames(4));
            QVERIFY(find(t.Recorded(), Page_Drawn::What::Picture));
        }
    }

    void dialog_sample_is_box_shaped_and_centred()
    {
        G_Page_W = 16000;
        G_Page_H = 11000;
        G_Dia_Frame = 8; // a full-bleed design: its source box is 16
        Preview p;
        Page_Target t;
        t.Set_Size_Twips(16000, 11000);
        t.Scale_Percent();
        t.Set_Recording(true);
        QImage sample(64, 64, QImage::Format_RGB32);
        sample.fill(Qt::yellow);
        Print_Dialog_Sample(p, t, sample, 30, 55, 50, 20);
        QCOMPARE(p.Frame, Store_DG::Box1(16));
        QCOMPARE(p.Picture1, sample);
        const Page_Drawn *pic = find(t.Recorded(), Page_Drawn::What::Picture);
        QVERIFY(pic);
        // The box of 50 by 20 becomes 50 * 0.6875 = 34.375 by 20. Centred on 30, 55 it starts at x
        // 30 - 17.1875 = 12.8125 and y 55 - 10 = 45.
        QVERIFY(qAbs(pic->w - 34.375) < 1e-3 && qAbs(pic->h - 20) < 1e-3);
        QVERIFY(qAbs(pic->x - (30 - 34.375 / 2)) < 1e-3 && qAbs(pic->y - 45) < 1e-3);
        // The picture goes on last, over the frame pieces.
        const QImage &c = p.Picture2;
        // Picture2 holds the finished composition. Were the frame pieces drawn last, they could
        // cover the sample, and the middle pixel would not be sure to stay yellow.
        QCOMPARE(c.pixel(c.width() / 2, c.height() / 2), QColor(Qt::yellow).rgb());
    }
};

TAVRO_TEST_MAIN(Tst_Framed_Pictures)
#include "tst_framed_pictures.moc"
