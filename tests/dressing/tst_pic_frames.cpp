// The picture frames: the design of the settings put on a form's framed
// pictures, each design drawn, and the dressing framing them.

#include "controls/zel_zoom.h"
#include "dressing/apply_schema.h"
#include "dressing/pic_frames.h"
#include "dressing/picture_stores.h"
#include "platform/settings.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "test_env.h"

#include <QPainter>

namespace {

// A form holding framed pictures, for the frame settings.
struct Zoom_Form {
    QWidget form;
    ZELZoom *zoom1;
    ZELZoom *zoom2;
    // Both zooms are children of form, so Qt deletes them with it; the raw pointers are good only
    // while this struct lives.
    explicit Zoom_Form(const QString &name)
    {
        form.setObjectName(name);
        zoom1 = new ZELZoom(&form);
        zoom1->setObjectName(QStringLiteral("My_Zoom1"));
        zoom2 = new ZELZoom(&form);
        zoom2->setObjectName(QStringLiteral("My_Zoom2"));
    }
};

} // namespace

class Tst_Pic_Frames : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before each data row as well as each test function, so every row sets
    // its globals after this reset.
    void init() { Reset_Globals(); }

    // The target, height and width columns hold for zoom1, and for zoom2 only on the "Coin" form.
    void set_picframes_data()
    {
        QTest::addColumn<QString>("stored"); // "GPics1"; "" for none
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("form");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("design");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("width");
        QTest::newRow("missing: the start-up's design 4")
            << ""
            << "S"
            << "Stamp" << 1.0 << 4 << 300 << 300 << 300;
        QTest::newRow("design 1, antiques") << "1"
                                            << "A"
                                            << "Antik" << 1.0 << 1 << 400 << 1500 << 1500;
        // The expected height is 0.8 of the expected width here (1280 of 1600), while the coin row
        // below expects the two to be equal.
        QTest::newRow("scaled stamp form") << "20"
                                           << "S"
                                           << "Stamp" << 0.8 << 20 << 192 << 1280 << 1600;
        QTest::newRow("scaled coin form") << "20"
                                          << "C"
                                          << "Coin" << 0.8 << 20 << 240 << 1600 << 1600;
        QTest::newRow("contacts") << "24"
                                  << "ADR"
                                  << "ADR" << 1.0 << 24 << 300 << 550 << 550;
        // The number 25 still ends up in G_Pic_Frame and zoom1's height and width become 0, but
        // its picture stays the one it had.
        QTest::newRow("no such design") << "25"
                                        << "S"
                                        << "Stamp" << 1.0 << 25 << 300 << 0 << 0;
    }
    void set_picframes()
    {
        QFETCH(QString, stored);
        QFETCH(QString, kind);
        QFETCH(QString, form);
        QFETCH(double, scale);
        QFETCH(int, design);
        QFETCH(int, target);
        QFETCH(int, height);
        QFETCH(int, width);
        // Removed first, so that the row with an empty string finds no key, whatever another row
        // or test stored.
        settings::remove("init", "GPics1");
        if (!stored.isEmpty())
            settings::setValue("init", "GPics1", stored);
        G_Kind = kind;
        G_Scale_X = G_Scale_Y = scale;
        Zoom_Form f(form);
        // A plain green picture that both zooms start with, so that one left alone can be told
        // from one given a design.
        QImage before(8, 8, QImage::Format_RGB32);
        before.fill(Qt::green);
        f.zoom1->Set_PicFrame(before);
        f.zoom2->Set_PicFrame(before);
        Set_PicFrames(&f.form);
        QCOMPARE(G_Pic_Frame, design);
        const QImage frame = design <= 24 ? Store_Start::Frames(design) : before;
        // On the other forms zoom2 must keep its green picture and the sizes 300, 400 and 400.
        const bool two = form == "Coin";
        for (ZELZoom *z : {f.zoom1, f.zoom2}) {
            const bool framed = z == f.zoom1 || two;
            // QCOMPARE wants both sides of one type; int() drops any fraction, so 191.9 would fail
            // against 192.
            QCOMPARE(int(z->TargetFrameWidth()), framed ? target : 300);
            QCOMPARE(int(z->FrameHeight()), framed ? height : 400);
            QCOMPARE(z->FrameWidth(), framed ? float(width) : 400.0f);
            // QImage's == compares the pictures' contents, so the two need not share their data.
            QVERIFY(z->PicFrame() == (framed ? frame : before));
        }
    }

    void every_frame_design_is_drawn_and_distinct()
    {
        QImage sheet(6 * 250, 4 * 250, QImage::Format_RGB32);
        // A new QImage holds uninitialised pixels, and the gaps between the designs are never
        // drawn on.
        sheet.fill(Qt::white);
        QPainter p(&sheet);
        // Holds a hash of each design's pixel bytes: two identical designs give one entry, and the
        // count falls below 24.
        QSet<size_t> seen;
        for (int d = 1; d <= 24; ++d) {
            const QImage f = Store_Start::Frames(d);
            QVERIFY2(!f.isNull(), qPrintable(QString::number(d)));
            // The corners cut out of it hold the whole moulding.
            QVERIFY(f.width() > 2 * Pic_Frame_Slice(d) / 15);
            seen.insert(qHashBits(f.constBits(), size_t(f.sizeInBytes())));
            // Six to a row in cells of 250, each drawn 240 wide and high to leave a gap: design 8
            // goes to x = 250, y = 250.
            p.drawImage(QRect(((d - 1) % 6) * 250, ((d - 1) / 6) * 250, 240, 240), f);
        }
        QCOMPARE(seen.size(), 24u);
        // The numbers just outside 1 to 24 give a null image, which is why set_picframes() expects
        // the green picture for 25.
        QVERIFY(Store_Start::Frames(0).isNull() && Store_Start::Frames(25).isNull());
        sheet.save(Test_Env::renderings_dir() + "/picture_frames.png");
    }

    // Goes through Apply_Schema() instead of calling Set_PicFrames() directly, and gives the zooms
    // no picture beforehand.
    void the_dressing_frames_the_pictures()
    {
        settings::setValue("init", "GPics1", "2");
        G_Kind = "A";
        Zoom_Form f("Antik");
        Apply_Schema(&f.form, false);
        QCOMPARE(int(f.zoom1->FrameHeight()), 1200);
        QCOMPARE(int(f.zoom1->TargetFrameWidth()), 400);
        QCOMPARE(f.zoom1->PicFrame(), Store_Start::Frames(2));
    }
};

TAVRO_TEST_MAIN(Tst_Pic_Frames)
#include "tst_pic_frames.moc"
