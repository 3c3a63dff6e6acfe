// Moving between records with pictures: each picture is decoded at the size
// it is shown, the neighbours' ahead; a file changed on disk is never shown
// from what was decoded before, and one that cannot be decoded still shows
// the placeholder.
#include "test_env.h"
#include "test_files.h"
#include "collections/collection_form_base.h"
#include "collections/collection_opener.h"
#include "controls/picture_art.h"
#include "controls/zel_zoom.h"
#include "dressing/messages.h"
#include "platform/picture_cache.h"
#include "platform/picture_loader.h"
#include "platform/twips.h"
#include "store/item_rec.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>

namespace {

Item_Rec record(const QString &reference, const QString &picture)
{
    Item_Rec r;
    r.Live() = -1;
    r.Fields[0] = reference;
    r.Fields[8] = picture;
    return r;
}

void save_jpeg(const QString &path, QSize size, QColor colour)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    QVERIFY(img.save(path, "JPG", 95));
}

// The colour in the middle of what the view shows.
QColor shown_colour(ZELZoom *view)
{
    const QImage shot = view->grab().toImage();
    return shot.pixelColor(shot.rect().center());
}

bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
           std::abs(a.blue() - b.blue()) < 12;
}

// The mean difference of two images of the same size, per channel.
double mean_difference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

} // namespace

class Tst_Picture_Moves : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QPointer<Collection_Form_Base> form;

    QString pic(const QString &kind, const QString &name) const
    {
        return G_Pic_Dir + kind + "/" + name;
    }
    Collection_Form_Base *open(const QString &kind)
    {
        form = Show_Collection_Form(kind);
        return form;
    }
    // Lets the decodes ahead finish, as they do while the user reads a record.
    static void settle() { Record_Picture_Cache().wait_for_prefetches(); }

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        G_Data_Dir = dir->path() + "/";
        G_Pic_Dir = dir->path() + "/pics/";
        for (const char *kind : {"S", "C", "K"})
            QDir().mkpath(G_Pic_Dir + kind);
    }
    void cleanup()
    {
        if (form) {
            Msg_Script::Queue({"4", "4", "4"});
            form->close();
        }
        delete form;
        Msg_Script::Reset();
    }

    // The stamp form (one picture), a five-picture form and the coin form
    // (two sides): a neighbour's picture decoded ahead, then replaced on disk
    // under the same name, shows its new content on the move back.
    void a_picture_replaced_between_moves_shows_anew_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::newRow("stamp") << "S"
                               << "Stamps.zel";
        QTest::newRow("five pictures") << "K"
                                       << "K.zel";
        QTest::newRow("coin") << "C"
                              << "Coins.zel";
    }
    void a_picture_replaced_between_moves_shows_anew()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        const QSize size(640, 480);
        save_jpeg(pic(kind, "a.jpg"), size, Qt::red);
        save_jpeg(pic(kind, "b.jpg"), size, Qt::blue);
        Write_Records(G_Data_Dir + file, {record("1", "a.jpg"), record("2", "b.jpg")});
        QVERIFY(open(kind));
        ZELZoom *view = form->My_Zoom(1);
        QCOMPARE(view->Picture(), pic(kind, "a.jpg"));
        QVERIFY(near(shown_colour(view), Qt::red));

        // b.jpg is decoded ahead while record 1 is on show, and shown from there.
        settle();
        QVERIFY(Record_Picture_Cache().find(pic(kind, "b.jpg"), pictureStamp(pic(kind, "b.jpg")),
                                            QSize(1, 1)));
        form->Get_Record(1);
        QVERIFY(near(shown_colour(view), Qt::blue));

        // Back to record 1; a.jpg is held from before. It is replaced, same name
        // and same size, then shown again.
        form->Get_Record(0);
        settle();
        form->Get_Record(1);
        settle();
        save_jpeg(pic(kind, "a.jpg"), size, Qt::green);
        form->Get_Record(0);
        QCOMPARE(view->Picture(), pic(kind, "a.jpg"));
        QVERIFY2(near(shown_colour(view), Qt::green), qPrintable(shown_colour(view).name()));
    }

    // The picture on show replaced, then fitted anew without a move (the
    // stamp form sets the start size before each picture): the new content.
    void a_refit_reads_a_replaced_picture_again()
    {
        save_jpeg(pic("S", "a.jpg"), QSize(300, 200), Qt::red);
        Write_Records(G_Data_Dir + "Stamps.zel", {record("1", "a.jpg")});
        QVERIFY(open("S"));
        ZELZoom *view = form->My_Zoom(1);
        QVERIFY(near(shown_colour(view), Qt::red));
        save_jpeg(pic("S", "a.jpg"), QSize(200, 300), Qt::green);
        QVERIFY(view->Set_Start_SizeX(view->Start_SizeX()));
        QVERIFY(near(shown_colour(view), Qt::green));
        QCOMPARE(view->Orig_Width(), 200.0f * 15);

        // Gone from disk: the refit fails as before, and the form falls back.
        QVERIFY(QFile::remove(pic("S", "a.jpg")));
        QVERIFY(!view->Set_Start_SizeX(view->Start_SizeX()));
    }

    // A picture that cannot be decoded, whether met as a neighbour or on
    // show, gives the placeholder and leaves nothing behind in the cache.
    void an_undecodable_picture_shows_the_placeholder_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not a picture") << QByteArray("this is not a picture");
        QByteArray header("\xFF\xD8\xFF\xE0", 4); // a JPEG that stops after its marker
        QTest::newRow("cut short") << header;
    }
    void an_undecodable_picture_shows_the_placeholder()
    {
        QFETCH(QByteArray, bytes);
        save_jpeg(pic("S", "good.jpg"), QSize(300, 200), Qt::red);
        QFile bad(pic("S", "bad.jpg"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(bytes);
        bad.close();
        Write_Records(G_Data_Dir + "Stamps.zel", {record("1", "good.jpg"), record("2", "bad.jpg")});
        QVERIFY(open("S"));
        settle();
        QVERIFY(!Record_Picture_Cache().find(pic("S", "bad.jpg"), pictureStamp(pic("S", "bad.jpg")),
                                             QSize()));
        form->Get_Record(1);
        ZELZoom *view = form->My_Zoom(1);
        QCOMPARE(view->Picture(), pic("S", "bad.jpg"));
        QCOMPARE(view->Piccy(), No_Picture_Large());
    }

    // A camera-size picture is decoded near its shown size, shown the same
    // as when decoded whole, and read larger only when zoomed past that.
    void a_large_picture_is_decoded_at_its_shown_size()
    {
        const QString path = pic("S", "big.jpg");
        QImage big(2400, 1600, QImage::Format_RGB32);
        for (int y = 0; y < big.height(); ++y)
            for (int x = 0; x < big.width(); ++x)
                big.setPixel(x, y, qRgb(x / 10 % 256, y / 7 % 256, (x + y) / 20 % 256));
        QVERIFY(big.save(path, "JPG", 95));
        Write_Records(G_Data_Dir + "Stamps.zel", {record("1", "big.jpg")});
        QVERIFY(open("S"));
        ZELZoom *view = form->My_Zoom(1);
        QCOMPARE(view->Orig_Width(), 2400.0f * 15);
        const auto held = Record_Picture_Cache().find(path, pictureStamp(path), QSize());
        QVERIFY(held);
        QCOMPARE(held->natural, QSize(2400, 1600));
        QVERIFY(held->image.width() <= Twips_To_Pixels(view->Shown_Width()) + 1);

        // What the whole decode, scaled down, would show.
        const QImage shown = view->grab().toImage();
        const QRect inside(
            Twips_To_Pixels(view->TargetFrameWidth()), Twips_To_Pixels(view->TargetFrameWidth()),
            Twips_To_Pixels(view->Shown_Width()), Twips_To_Pixels(view->Shown_Height()));
        const QImage whole = loadPicture(path).scaled(inside.size(), Qt::IgnoreAspectRatio,
                                                      Qt::SmoothTransformation);
        QVERIFY(mean_difference(shown.copy(inside), whole) < 3);
        shown.save(Test_Env::renderings_dir() + "/picture_moves_scaled_decode.png");

        // A zoom step past the decoded size reads the picture for the whole box.
        view->Set_Zoom_Enabled(true);
        QMouseEvent drag(QEvent::MouseMove, QPointF(5, 5), view->mapToGlobal(QPointF(5, 5)),
                         Qt::NoButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(view, &drag);
        const auto larger = Record_Picture_Cache().find(path, pictureStamp(path), QSize());
        QVERIFY(larger);
        QVERIFY(larger->image.width() > held->image.width());
        QVERIFY(larger->image.width() >= Twips_To_Pixels(view->Shown_Width()));
    }

    // The cache holds a version of a file by its stamp, keeps the largest
    // decode and stays within its bytes.
    void the_cache_keeps_within_its_bytes()
    {
        Picture_Cache cache(3 * 100 * 100 * 4);
        const QString path = pic("S", "x.jpg");
        save_jpeg(path, QSize(400, 400), Qt::red);
        const Picture_Stamp stamp = pictureStamp(path);
        QImage small(50, 50, QImage::Format_RGB32), large(100, 100, QImage::Format_RGB32);
        cache.put(path, stamp, large, QSize(400, 400));
        cache.put(path, stamp, small, QSize(400, 400));
        QCOMPARE(cache.find(path, stamp, QSize(80, 80))->image.size(), QSize(100, 100));
        QVERIFY(!cache.find(path, stamp, QSize(120, 80)));
        Picture_Stamp other = stamp;
        other.mtime_ns += 1;
        QVERIFY(!cache.find(path, other, QSize()));

        for (int i = 0; i < 4; ++i)
            cache.put(QString("/p%1.jpg").arg(i), stamp, large, QSize(400, 400));
        QCOMPARE(cache.count(), 3);
        QVERIFY(cache.bytes() <= 3 * 100 * 100 * 4);
        QVERIFY(!cache.find(path, stamp, QSize())); // the least recently used went first
        cache.drop("/p3.jpg");
        QVERIFY(!cache.find("/p3.jpg", stamp, QSize()));
    }
};

TAVRO_TEST_MAIN(Tst_Picture_Moves)
#include "tst_picture_moves.moc"
