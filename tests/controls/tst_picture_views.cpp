// The framed zoom picture and the scrolling picture viewer, driven as a host
// form and a user drive them.

#include "test_env.h"

#include "controls/picture_art.h"
#include "controls/super_pic_ctl.h"
#include "controls/zel_zoom.h"
#include "dressing/messages.h"
#include "platform/picture_loader.h"
#include "platform/form_scroll_bar.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "slideshow/pic_form.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSlider>

namespace {

// Writes a one-colour picture with a diagonal and returns its path. The extension in the name
// picks the file format; tests that compare colours use bmp, since jpg would alter them.
QString save_picture(const QString &folder, const QString &name, int w, int h,
                     QColor colour = QColor(90, 140, 60))
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    // A diagonal so that renderings show the stretch.
    for (int i = 0; i < std::min(w, h); ++i)
        image.setPixel(i * w / std::min(w, h), i, qRgb(250, 230, 40));
    const QString path = folder + "/" + name;
    image.save(path);
    return path;
}

// A 60 by 60 frame picture of nine 20-pixel regions, each its own colour.
QColor region_colour(int col, int row)
{
    // The colour is taken through rgb() because QColor's comparison also looks at the colour
    // model, and pixels read from an image come back as RGB, not HSV.
    return QColor(QColor::fromHsv((row * 3 + col) * 40, 200, 120 + 10 * row).rgb());
}

QImage nine_region_frame()
{
    QImage frame(60, 60, QImage::Format_RGB32);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x)
                    frame.setPixel(col * 20 + x, row * 20 + y, region_colour(col, row).rgb());
    return frame;
}

// A move event carries no button of its own; the buttons held down go in a separate argument.
// Building the event by hand lets a test choose them, and sendEvent handles it before returning.
void move_with_buttons(QWidget *w, QPoint pos, Qt::MouseButtons buttons)
{
    QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

// Finds the slider of a bar, in the bar's own coordinates, by asking the style. The option is
// filled from public getters because QScrollBar's own initStyleOption is protected.
QRect thumb_rect(QScrollBar *bar)
{
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider,
                                        bar);
}

} // namespace

class Tst_Picture_Views : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Made anew for each test and parent of the controls in it. Deleting it in cleanup() also
    // deletes the controls made with new; viewers on the stack are gone by then and have left its
    // child list.
    QWidget *host_ = nullptr;

    // A child made after its parent was shown stays hidden until it is shown itself, hence the
    // call to show().
    ZELZoom *new_zoom()
    {
        auto *z = new ZELZoom(host_);
        z->show();
        return z;
    }

    // The picture chooser is the form that tells the user about a picture
    // too large to show; every other host stays silent.
    void tell_like_the_chooser(ZELZoom *z)
    {
        // The host's name is read when the signal arrives, not when it is connected, so a test can
        // rename the host between two pictures. With host_ as context the connection ends when the
        // host is deleted.
        connect(z, &ZELZoom::Picture_Too_Large, host_, [this] {
            if (host_->objectName() == QLatin1String("Pic_Form"))
                Tell_Picture_Too_Large(host_);
        });
    }

private slots:
    void init()
    {
        Reset_Globals();
        // The picture memory limit outlives a test, so it is put back both here and in cleanup();
        // a small limit left behind would turn later pictures into placeholders.
        setPictureMemoryLimit(k_default_picture_memory);
        host_ = new QWidget;
        host_->setObjectName("Stamp");
        host_->resize(900, 700);
        host_->show();
    }
    void cleanup()
    {
        delete host_;
        host_ = nullptr;
        setPictureMemoryLimit(k_default_picture_memory);
    }

    // ---- the framed zoom picture

    void standard_size_fits_into_the_start_box_centred()
    {
        const QString path = save_picture(dir_.path(), "wide.jpg", 300, 200);
        ZELZoom *z = new_zoom();
        z->Set_MaxWidth(8000);
        z->Set_MaxHeight(8000);
        z->Set_CenterX(5000);
        z->Set_CenterY(4000);
        // The limits are raised before the start box is written, because a start size above
        // MaxWidth is not accepted and the limit begins at 5000.
        QVERIFY(z->Set_Start_SizeX(6000));
        QVERIFY(z->Set_Start_SizeY(3000));
        z->Set_Picture(path);

        // 6000 by 4000 first, then six steps of 0.95 until the height fits.
        QCOMPARE(z->Picture(), path);
        // Five steps leave a height of 3095 twips, still above 3000; the sixth gives 2940. The
        // width shrinks by the same factor, which keeps the proportions.
        const double steps = std::pow(0.95, 6);
        QVERIFY(std::abs(z->Shown_Width() - 6000 * steps) < 0.05);  // 4410.5
        QVERIFY(std::abs(z->Shown_Height() - 4000 * steps) < 0.05); // 2940.4
        // The frame takes 300 twips on each side, 20 pixels at 15 twips a pixel, so the control is
        // 600 twips larger than the picture both ways.
        const int band = 2 * 300;
        QCOMPARE(z->width(), Twips_To_Pixels(band + z->Shown_Width()));
        QCOMPARE(z->height(), Twips_To_Pixels(band + z->Shown_Height()));
        // QRect::center() works in whole pixels and lands up to half a pixel low, so 0.5 is added
        // before comparing within one pixel.
        QVERIFY(std::abs(z->geometry().center().x() + 0.5 - 5000.0 / k_twips_per_pixel) <= 1);
        QVERIFY(std::abs(z->geometry().center().y() + 0.5 - 4000.0 / k_twips_per_pixel) <= 1);
        // Orig_Width is the natural width in twips, 300 x 15 = 4500, and does not change with the
        // fitting above.
        QCOMPARE(z->Orig_Width(), 300.0f * k_twips_per_pixel);
        z->grab().save(Test_Env::renderings_dir() + "/zelzoom_standard_fit.png");
    }

    // Qt Test calls a slot ending in _data first and then runs the test of the same name once for
    // each row.
    void original_size_keeps_small_pictures_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("shown_w");
        QTest::addColumn<int>("shown_h");
        // A start box of 2000 twips square (133 pixels and a third).
        QTest::newRow("smaller stays natural") << 100 << 60 << 1500 << 900;
        // 3000 x 2250 twips: 0.95 to the eighth power brings 3000 to 1990.
        QTest::newRow("larger shrinks in steps") << 200 << 150 << 1990 << 1493;
    }
    void original_size_keeps_small_pictures()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, shown_w);
        QFETCH(int, shown_h);
        // Set before the picture is written, since the size is worked out while Set_Picture runs.
        // With this on, a picture inside the start box keeps its natural size instead of being
        // enlarged to fill it.
        G_Pic_Original = true;
        ZELZoom *z = new_zoom();
        z->Set_Picture(save_picture(dir_.path(), "orig.bmp", w, h));
        QCOMPARE(Round_Even(z->Shown_Width()), shown_w);
        QCOMPARE(Round_Even(z->Shown_Height()), shown_h);
    }

    void placeholders_stand_in_for_missing_pictures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("start_x");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("side");
        // The box width decides only when the path is empty or too short: up to 2500 twips gives
        // the 170-pixel placeholder, from 2501 the 273-pixel one. A full path that fails gives the
        // large one even in a small box, and Picture() still returns that path.
        QTest::newRow("empty, small box") << "" << 2500 << "" << 170;
        QTest::newRow("short, large box") << "a.jp" << 2501 << "" << 273;
        QTest::newRow("missing file, small box")
            << "/nowhere/none.jpg" << 2000 << "/nowhere/none.jpg" << 273;
        QTest::newRow("not a picture") << "NOTPIC" << 2000 << "NOTPIC" << 273;
    }
    void placeholders_stand_in_for_missing_pictures()
    {
        QFETCH(QString, path);
        QFETCH(int, start_x);
        QFETCH(QString, picture);
        QFETCH(int, side);
        // The row holds only a marker. The real file is written here, with a picture's extension
        // but plain text inside, so it exists and yet cannot be decoded.
        if (path == "NOTPIC") {
            path = dir_.path() + "/text.jpg";
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("this is not a picture");
            picture = path;
        }
        ZELZoom *z = new_zoom();
        z->Set_MaxWidth(5000);
        QVERIFY(z->Set_Start_SizeX(qint16(start_x)));
        z->Set_Picture(path);
        QCOMPARE(z->Picture(), picture);
        QCOMPARE(z->Piccy().size(), QSize(side, side));
        // The placeholder counts as the picture from here on, so the natural width is its own: 170
        // x 15 = 2550 twips or 273 x 15 = 4095.
        QCOMPARE(z->Orig_Width(), float(side * k_twips_per_pixel));
    }

    void the_frame_is_copied_slice_by_slice()
    {
        G_Schema = 1; // black outline
        ZELZoom *z = new_zoom();
        // 300 twips are 20 pixels, the side of one region in nine_region_frame(), so each corner
        // of the control should show a single region.
        z->Set_TargetFrameWidth(300); // 20 pixels
        z->Set_FrameHeight(300);
        z->Set_PicFrame(nine_region_frame());
        z->Set_MaxWidth(8000);
        QVERIFY(z->Set_Start_SizeX(6000));
        QVERIFY(z->Set_Start_SizeY(3000));
        z->Set_Picture(save_picture(dir_.path(), "framed.bmp", 300, 200, Qt::white));
        const QImage shot = z->grab().toImage();
        shot.save(Test_Env::renderings_dir() + "/zelzoom_frame.png");
        const int W = shot.width(), H = shot.height();
        auto at = [&shot](int x, int y) { return shot.pixelColor(x, y); };

        // The sample points lie five pixels in, past the outline on the outermost pixels but well
        // within the 20-pixel band.
        QCOMPARE(at(5, 5), region_colour(0, 0));
        QCOMPARE(at(W - 5, 5), region_colour(2, 0));
        QCOMPARE(at(5, H - 5), region_colour(0, 2));
        QCOMPARE(at(W - 5, H - 5), region_colour(2, 2));
        QCOMPARE(at(W / 2, 5), region_colour(1, 0));
        QCOMPARE(at(W / 2, H - 5), region_colour(1, 2));
        QCOMPARE(at(5, H / 2), region_colour(0, 1));
        QCOMPARE(at(W - 5, H / 2), region_colour(2, 1));
        // The top edge's source starts two pixels inside the corner slice, so
        // the corner's colour runs on just past the corner.
        QCOMPARE(at(21, 10), region_colour(0, 0));
        // The picture fills the inside.
        QCOMPARE(at(W / 2 + 3, H / 2 - 20), QColor(Qt::white));
        // The outline, each line short of its end point: the bottom-right
        // pixel is the corner's own.
        QCOMPARE(at(0, 0), QColor(Qt::black));
        QCOMPARE(at(W - 1, H - 2), QColor(Qt::black));
        QCOMPARE(at(W - 2, H - 1), QColor(Qt::black));
        QCOMPARE(at(W - 1, H - 1), region_colour(2, 2));
    }

    void outline_colour_follows_the_scheme_data()
    {
        QTest::addColumn<int>("schema");
        QTest::addColumn<QColor>("colour");
        // The rows sit on both sides of the points where the colour changes: 0 and 1, 1 and 2, 13
        // and 14, 22 and 23, 23 and 24, 24 and 25. Numbers outside 1 to 24 give white.
        QTest::newRow("1") << 1 << QColor(Qt::black);
        QTest::newRow("2") << 2 << QColor(Qt::white);
        QTest::newRow("13") << 13 << QColor(Qt::white);
        QTest::newRow("14") << 14 << QColor(Qt::black);
        QTest::newRow("22") << 22 << QColor(Qt::black);
        QTest::newRow("23") << 23 << QColor(Qt::white);
        QTest::newRow("24") << 24 << QColor(Qt::black);
        QTest::newRow("0") << 0 << QColor(Qt::white);
        QTest::newRow("25") << 25 << QColor(Qt::white);
    }
    void outline_colour_follows_the_scheme()
    {
        QFETCH(int, schema);
        QFETCH(QColor, colour);
        G_Schema = schema;
        ZELZoom *z = new_zoom();
        z->Set_PicFrame(nine_region_frame());
        z->Set_Picture("");
        // An empty path is enough here, as the placeholder gets a frame and outline too. The point
        // (0, 3) lies on the left line, away from the corners.
        QCOMPARE(z->grab().toImage().pixelColor(0, 3), colour);
    }

    void no_frame_picture_no_frame_and_no_outline()
    {
        ZELZoom *z = new_zoom();
        z->Set_Picture(save_picture(dir_.path(), "bare.bmp", 90, 90, Qt::red));
        const QImage shot = z->grab().toImage();
        const QColor band = shot.pixelColor(0, 0);
        // The band around the picture is still there without a frame picture, but it has one
        // colour right up to the edge.
        QCOMPARE(shot.pixelColor(5, 5), band);
        QVERIFY(band != QColor(Qt::black) && band != QColor(Qt::white));
        // The point is moved right and up from the middle to miss the yellow diagonal that
        // save_picture() draws.
        QCOMPARE(shot.pixelColor(shot.width() / 2 + 10, shot.height() / 2 - 10), QColor(Qt::red));
    }

    void original_size_clicks_step_and_refuse()
    {
        G_Pic_Original = true;
        ZELZoom *z = new_zoom();
        z->Set_MaxWidth(4000);
        z->Set_MaxHeight(4000);
        z->Set_Zoom_Enabled(true);
        z->Set_INC(450);
        z->Set_Picture(save_picture(dir_.path(), "steps.bmp", 180, 120)); // 2700 x 1800 twips
        QCOMPARE(Round_Even(z->Shown_Width()), 1985); // 2700 x 0.95^6, within the 2000 box
        const float w0 = z->Shown_Width(), h0 = z->Shown_Height();
        const float aspect = 1.5f;

        QTest::mouseClick(z, Qt::RightButton, {}, QPoint(5, 5));
        // INC is added to the height, and the width grows by INC times the aspect, 450 x 1.5 =
        // 675, so the proportions hold.
        QCOMPARE(z->Shown_Height(), h0 + 450);
        QCOMPARE(z->Shown_Width(), w0 + 450 * aspect);

        // Left click while the height is below 2000: refused.
        QTest::mouseClick(z, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(z->Shown_Height(), h0 + 450);

        QTest::mouseClick(z, Qt::RightButton, {}, QPoint(5, 5));
        // The height has gone from 1323 to 1773 and now to 2223 twips, and the width from 1985 to
        // 3335.
        QCOMPARE(z->Shown_Height(), h0 + 900);
        // The next step would pass MaxWidth: 1985 + 3 x 675 > 4000.
        const float h2 = z->Shown_Height();
        QTest::mouseClick(z, Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(z->Shown_Height(), h2);

        // The height before this click is 2223, above 2000, so the step down is taken even though
        // it ends at 1773. The refused left click earlier started from 1773.
        QTest::mouseClick(z, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(z->Shown_Height(), h0 + 450);
        // The control is resized with the picture at each step and keeps its band of 300 twips on
        // either side.
        QCOMPARE(z->width(), Twips_To_Pixels(600 + z->Shown_Width()));

        // Zooming switched off: clicks change nothing.
        z->Set_Zoom_Enabled(false);
        QTest::mouseClick(z, Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(z->Shown_Height(), h0 + 450);
    }

    void no_side_ever_reaches_zero()
    {
        // The picture chooser's large step against its 5000 twip box.
        G_Pic_Original = true;
        ZELZoom *z = new_zoom();
        z->Set_MaxWidth(10000);
        z->Set_MaxHeight(8000);
        QVERIFY(z->Set_Start_SizeX(5000));
        QVERIFY(z->Set_Start_SizeY(5000));
        z->Set_INC(4000);
        z->Set_Zoom_Enabled(true);
        // 4500 x 3000 twips: a step of 4000 x 1.5 would take the width below 0.
        z->Set_Picture(save_picture(dir_.path(), "chooser.bmp", 300, 200));
        // Both sides fit the 5000 twip box, so the picture starts at its natural size. The step
        // down would give a width of 4500 - 6000 = -1500, so the click must leave both sides as
        // they are.
        QCOMPARE(z->Shown_Width(), 4500.0f);
        QTest::mouseClick(z, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(z->Shown_Width(), 4500.0f);
        QCOMPARE(z->Shown_Height(), 3000.0f);
        QVERIFY(z->width() > 0 && z->height() > 0);
    }

    void standard_size_steps_on_every_move_with_a_button()
    {
        ZELZoom *z = new_zoom();
        z->Set_MaxWidth(8000);
        z->Set_MaxHeight(8000);
        QVERIFY(z->Set_Start_SizeX(3000));
        QVERIFY(z->Set_Start_SizeY(3000));
        z->Set_INC(100);
        z->Set_Zoom_Enabled(true);
        z->Set_Picture(save_picture(dir_.path(), "drag.bmp", 200, 200));
        const float h0 = z->Shown_Height();

        // A click does nothing in standard size; moves with the right button grow.
        QTest::mouseClick(z, Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(z->Shown_Height(), h0);
        move_with_buttons(z, QPoint(6, 6), Qt::RightButton);
        move_with_buttons(z, QPoint(7, 7), Qt::RightButton);
        QCOMPARE(z->Shown_Height(), h0 + 200);
        move_with_buttons(z, QPoint(8, 8), Qt::LeftButton);
        QCOMPARE(z->Shown_Height(), h0 + 100);
        // With both buttons held neither direction applies and the size stays.
        move_with_buttons(z, QPoint(8, 8), Qt::LeftButton | Qt::RightButton);
        QCOMPARE(z->Shown_Height(), h0 + 100);

        // A plain move brings the control in front of a sibling.
        auto *other = new QWidget(host_);
        other->show();
        other->raise();
        // raise() moves a widget to the end of its parent's child list, so the last child is the
        // one in front.
        QCOMPARE(host_->children().last(), other);
        move_with_buttons(z, QPoint(9, 9), Qt::NoButton);
        QCOMPARE(host_->children().last(), z);
        QCOMPARE(z->Shown_Height(), h0 + 100);
    }

    void the_zoom_pointer()
    {
        ZELZoom *z = new_zoom();
        // This attribute is set only while a widget has a pointer of its own. Testing it shows
        // that switching zoom off removes the pointer instead of replacing it with an arrow.
        QVERIFY(!z->testAttribute(Qt::WA_SetCursor));
        z->Set_Zoom_Enabled(true);
        QCOMPARE(z->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(z->cursor().hotSpot(), QPoint(9, 8));
        z->Set_Zoom_Enabled(false);
        QVERIFY(!z->testAttribute(Qt::WA_SetCursor));
        // These three pictures are saved to be looked at; nothing here checks them.
        No_Picture_Large().save(Test_Env::renderings_dir() + "/zelzoom_no_picture_large.png");
        No_Picture_Small().save(Test_Env::renderings_dir() + "/zelzoom_no_picture_small.png");
        Zoom_Cursor().bitmap().toImage().save(Test_Env::renderings_dir() + "/zelzoom_cursor.png");
    }

    void limits_and_start_box_writes()
    {
        ZELZoom *z = new_zoom();
        QSignalSpy changed(z, &ZELZoom::PropertyChanged);
        // Zero and negative limits are ignored: the value stays at 5000 and no change is
        // signalled.
        z->Set_MaxWidth(0);
        z->Set_MaxHeight(-5);
        QCOMPARE(z->MaxWidth(), qint16(5000));
        QCOMPARE(z->MaxHeight(), qint16(5000));
        QCOMPARE(changed.count(), 0);

        const QString path = save_picture(dir_.path(), "box.bmp", 150, 100);
        z->Set_Picture(path);
        // True here means that the picture was fitted again, not that the value was accepted.
        // PropertyChanged is sent even though the old size stays.
        QVERIFY(z->Set_Start_SizeX(6000)); // above MaxWidth: kept at 2000, fitted again
        QCOMPARE(z->Start_SizeX(), qint16(2000));
        QVERIFY(changed.contains(QVariantList{QString("Start_SizeX")}));

        // The file has gone: the write is stored but reports the failed reload.
        QFile::remove(path);
        // The new size is stored although the reload fails, so a false result does not mean that
        // the old value is still in place.
        QVERIFY(!z->Set_Start_SizeX(1500));
        QCOMPARE(z->Start_SizeX(), qint16(1500));
    }

    void the_design_is_read_and_written_by_key()
    {
        ZELZoom *z = new_zoom();
        Property_Bag bag;
        z->Write_Properties(bag);
        // Only the two frame widths are stored when everything is at its default.
        QCOMPARE(bag.keys(), (QStringList{"TargetFrameWidth", "FrameWidth"}));
        QCOMPARE(bag.value("TargetFrameWidth").toInt(), 300);

        // The keys are in mixed case on purpose: a design must be found whatever the case of its
        // keys, and the class name below likewise.
        Property_Bag stored{{"centerx", 5600},     {"CENTERY", 4200},      {"MaxWidth", 10000},
                            {"maxheight", 8000},   {"Zoom_Enabled", true}, {"INC", 4000},
                            {"Start_SizeX", 5000}, {"start_sizey", 5000}};
        // Created by its class name, as forms list their controls.
        z = qobject_cast<ZELZoom *>(Create_Zel_Control("tavro5.zelzoom", host_, stored));
        QVERIFY(z);
        QCOMPARE(z->Class_Name(), QString("Tavro5.ZELZoom"));
        QCOMPARE(z->CenterX(), qint16(5600));
        QCOMPARE(z->CenterY(), qint16(4200));
        QCOMPARE(z->INC(), qint16(4000));
        QVERIFY(z->Zoom_Enabled());
        QCOMPARE(z->Picture(), QString());
        // Zoom_Enabled read from the bag must also set the zoom pointer, just as Set_Zoom_Enabled
        // does.
        QCOMPARE(z->cursor().shape(), Qt::BitmapCursor);

        Property_Bag back;
        z->Write_Properties(back);
        QCOMPARE(back.value("CenterX").toInt(), 5600);
        QCOMPARE(back.value("Start_SizeY").toInt(), 5000);
        QVERIFY(!back.contains("FrameHeight"));
    }

    void too_large_a_picture_on_the_picture_chooser()
    {
        host_->setObjectName("Pic_Form");
        // 204800 bytes. At four bytes a pixel, 300 x 200 pixels need 240000.
        setPictureMemoryLimit(200 * 1024);
        Msg_Script::Queue({"4", "4", "4"});
        ZELZoom *z = new_zoom();
        // Connected before the picture is written, because the signal is sent while Set_Picture
        // runs.
        tell_like_the_chooser(z);
        // 300 x 200 pixels need 240 KB: more than the limit.
        z->Set_Picture(save_picture(dir_.path(), "huge.jpg", 300, 200));
        QCOMPARE(z->Piccy().size(), QSize(273, 273));
        // More answers are queued than needed, so a repeated message would show up in this count.
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
        const auto asked = Msg_Script::Asked_List().first();
        QCOMPARE(asked.text, QString("This Picture is too Large - Please chose a Smaller Picture"));
        QCOMPARE(asked.icon, 0);
        QCOMPARE(asked.layout, 1);
    }

    void a_draw_that_keeps_failing_is_not_retried_for_ever()
    {
        host_->setObjectName("Pic_Form");
        setPictureMemoryLimit(200 * 1024);
        Msg_Script::Queue({"4", "4", "4", "4"});
        ZELZoom *z = new_zoom();
        tell_like_the_chooser(z);
        z->Set_MaxWidth(20000);
        z->Set_MaxHeight(20000);
        // A small picture, but a start box whose surface is beyond the limit.
        QVERIFY(z->Set_Start_SizeX(15000));
        QVERIFY(z->Set_Start_SizeY(10000));
        // Counting starts here, so that a message from the start-box writes above would not
        // matter.
        const int asked_before = Msg_Script::Asked_List().size();
        z->Set_Picture(save_picture(dir_.path(), "small.bmp", 60, 40));
        QCOMPARE(z->Piccy().size(), QSize(273, 273));
        // One message means that drawing fell back to the placeholder once and did not start over
        // with it.
        QCOMPARE(Msg_Script::Asked_List().size() - asked_before, 1);

        // Elsewhere the same failure falls back without a message.
        host_->setObjectName("Stamp");
        // Clears the messages asked so far, so that the count below can be compared with zero.
        Msg_Script::Reset();
        Msg_Script::Queue({"4"});
        z->Set_Picture(save_picture(dir_.path(), "small2.bmp", 60, 40));
        QCOMPARE(z->Piccy().size(), QSize(273, 273));
        QCOMPARE(Msg_Script::Asked_List().size(), 0);
    }

    // ---- the scrolling picture viewer

    void writing_a_picture_zooms_to_40()
    {
        SuperPicCtl viewer(host_);
        viewer.resize(600, 450);
        viewer.show();
        QSignalSpy zoomed(&viewer, &SuperPicCtl::ZoomChanged);
        viewer.Set_Picture(QImage(save_picture(dir_.path(), "map.bmp", 1000, 800)));
        QCOMPARE(zoomed.count(), 1);
        QCOMPARE(zoomed.first().at(0).toInt(), 40);
        QCOMPARE(viewer.Zoom(), 40.0);
        // The viewer adds one pixel on each side, two in all, to the picture's own size, and the
        // zoom applies to that sum: 0.4 x 1002 = 400.8, shown as 401.
        QCOMPARE(viewer.Natural_Width(), 1002);
        QWidget *view = viewer.hwnd();
        QCOMPARE(view->width(), Round_Even_Int(0.4 * 1002));
        QCOMPARE(view->height(), Round_Even_Int(0.4 * 802));
        QVERIFY(view->isVisible());
        viewer.grab().save(Test_Env::renderings_dir() + "/superpic_zoom40.png");

        viewer.Set_Zoom(50);
        QCOMPARE(view->width(), 501);
        QCOMPARE(view->height(), 401);
        QCOMPARE(zoomed.last().at(0).toInt(), 50);
        viewer.Set_Zoom(100);
        // The drawn image leaves out the two extra pixels, so at 100 percent it has exactly the
        // picture's size while the view is 1002 wide.
        QCOMPARE(viewer.Image().size(), QSize(1000, 800));
        viewer.Set_Zoom(62.5);
        QCOMPARE(zoomed.last().at(0).toInt(), 62); // halves to even
    }

    void loading_keeps_the_zoom_and_a_failed_load_keeps_the_picture()
    {
        SuperPicCtl viewer(host_);
        viewer.resize(600, 450);
        viewer.show();
        QSignalSpy zoomed(&viewer, &SuperPicCtl::ZoomChanged);
        QVERIFY(!viewer.hwnd()->isVisible());
        viewer.LoadImage(save_picture(dir_.path(), "first.jpg", 320, 240));
        // LoadImage differs from Set_Picture here: it sets no zoom and sends no signal, and with
        // the zoom still at 0 the picture appears at its natural size.
        QCOMPARE(zoomed.count(), 0);
        QCOMPARE(viewer.Zoom(), 0.0);
        QCOMPARE(viewer.hwnd()->size(), QSize(322, 242));
        QVERIFY(viewer.hwnd()->isVisible());

        viewer.LoadImage(dir_.path() + "/missing.jpg");
        // The old picture and its measures must all survive a failed load; only UnloadImage clears
        // them.
        QCOMPARE(viewer.Picture().size(), QSize(320, 240));
        QCOMPARE(viewer.Natural_Width(), 322);
        QCOMPARE(viewer.hwnd()->size(), QSize(322, 242));

        viewer.UnloadImage();
        QCOMPARE(viewer.Natural_Width(), 0);
        QVERIFY(viewer.Picture().isNull());
        // Unloading empties the view but does not hide it again, unlike the state before the first
        // picture.
        QVERIFY(viewer.hwnd()->isVisible());
    }

    void the_view_is_centred_and_the_bars_move_it()
    {
        SuperPicCtl viewer(host_);
        viewer.resize(600, 450);
        viewer.show();
        auto *hsc = viewer.findChild<FormScrollBar *>("hscPicture");
        auto *vsc = viewer.findChild<FormScrollBar *>("vscPicture");
        QWidget *area = viewer.findChild<QWidget *>("picMainInside");
        QVERIFY(hsc && vsc && area);

        // Smaller than the free part: centred.
        viewer.LoadImage(save_picture(dir_.path(), "small.bmp", 200, 100));
        // The bar's maximum is the room left beside the view after the other bar and a margin of 5
        // pixels. The bar's value is the view's x, so half the maximum centres it.
        const int hmax = area->width() - 202 - vsc->width() - 5;
        QCOMPARE(hsc->max(), hmax);
        QCOMPARE(viewer.hwnd()->x(), Round_Even_Int(hmax / 2.0));
        QCOMPARE(viewer.hwnd()->y(),
                 Round_Even_Int((area->height() - 102 - hsc->height() - 5) / 2.0));

        // Larger: the maxima turn negative and the right arrow slides the view left.
        viewer.LoadImage(save_picture(dir_.path(), "large.bmp", 1600, 1200));
        QVERIFY(hsc->max() < 0);
        const int x0 = viewer.hwnd()->x();
        QCOMPARE(x0, Round_Even_Int(hsc->max() / 2.0));
        // Four pixels from the right end lies on the arrow button. Its step goes towards the
        // negative maximum, which makes x smaller.
        QTest::mouseClick(hsc, Qt::LeftButton, {}, QPoint(hsc->width() - 4, hsc->height() / 2));
        QVERIFY(viewer.hwnd()->x() < x0);
        QCOMPARE(viewer.hwnd()->x(), hsc->rangeValue());
        viewer.grab().save(Test_Env::renderings_dir() + "/superpic_large.png");

        // Dragging the horizontal thumb reports Scroll; the view follows on release.
        QSignalSpy scrolled(&viewer, &SuperPicCtl::Scroll);
        const QPoint thumb = thumb_rect(hsc).center();
        const int x1 = viewer.hwnd()->x();
        QTest::mousePress(hsc, Qt::LeftButton, {}, thumb);
        QMouseEvent drag(QEvent::MouseMove, thumb + QPoint(40, 0),
                         hsc->mapToGlobal(thumb + QPoint(40, 0)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(hsc, &drag);
        QVERIFY(scrolled.count() > 0);
        // During the drag only Scroll is sent. The view must stay put until the release below,
        // which applies the new value.
        QCOMPARE(viewer.hwnd()->x(), x1);
        QTest::mouseRelease(hsc, Qt::LeftButton, {}, thumb + QPoint(40, 0));
        QVERIFY(viewer.hwnd()->x() < x1);
    }

    void recall_only_where_the_bars_are_unchanged()
    {
        SuperPicCtl viewer(host_);
        viewer.resize(600, 450);
        viewer.show();
        auto *hsc = viewer.findChild<FormScrollBar *>("hscPicture");
        viewer.Set_Picture(QImage(save_picture(dir_.path(), "recall.bmp", 2000, 1500)));
        viewer.Set_Zoom(100);
        viewer.StorePosition();
        // The bar stands at half its maximum after a zoom, so any other value will do to tell a
        // recalled position from a centred one.
        const int kept = hsc->rangeValue() - 30;
        hsc->setRangeValue(kept);
        // The second call replaces the position stored above, so the recall must bring back this
        // one.
        viewer.StorePosition();
        viewer.Set_Zoom(100); // same maxima, values centred again
        QVERIFY(hsc->rangeValue() != kept);
        viewer.RecallPosition();
        QCOMPARE(hsc->rangeValue(), kept);
        QCOMPARE(viewer.hwnd()->x(), kept);

        // The maxima depend on the size of the view. A position stored at 100 percent does not fit
        // the range at 80, so RecallPosition leaves the bar centred.
        viewer.Set_Zoom(80); // other maxima: nothing recalled
        const int centred = hsc->rangeValue();
        viewer.RecallPosition();
        QCOMPARE(hsc->rangeValue(), centred);
    }

    void back_colour_written_and_stored()
    {
        SuperPicCtl viewer(host_);
        viewer.resize(400, 300);
        viewer.show();
        QWidget *main = viewer.findChild<QWidget *>("picMain");
        // Red is the lowest byte of the colour number, so 0x0000FF is red and 0x00FF00 green.
        viewer.Set_BackColor(0x0000FF); // red
        QCOMPARE(viewer.BackColor(), 0x0000FFu);
        QCOMPARE(main->grab().toImage().pixelColor(10, 10), QColor(Qt::red));

        auto *created = Create_Zel_Control("Tavro5.SuperPicCtl", host_, {{"backcolor", 0x00FF00u}});
        QVERIFY(qobject_cast<SuperPicCtl *>(created));
        SuperPicCtl &stored = *static_cast<SuperPicCtl *>(created);
        stored.resize(400, 300);
        stored.show();
        QCOMPARE(stored.BackColor(), 0x00FF00u);
        QWidget *stored_main = stored.findChild<QWidget *>("picMain");
        // A colour read from the stored design is returned by BackColor() and written back, but it
        // is not painted on picMain; only Set_BackColor does that.
        QVERIFY(stored_main->grab().toImage().pixelColor(10, 10) != QColor(Qt::green));

        Property_Bag bag;
        stored.Write_Properties(bag);
        QCOMPARE(bag.keys(), QStringList{"BackColor"});
    }

    void pan_mode_changes_only_the_view_pointer()
    {
        SuperPicCtl viewer(host_);
        QSignalSpy changed(&viewer, &SuperPicCtl::PropertyChanged);
        viewer.Set_PanActive(true);
        // The hand belongs to the inner view alone. MousePointer, set further down, acts on the
        // viewer itself.
        QCOMPARE(viewer.hwnd()->cursor().shape(), Qt::OpenHandCursor);
        QVERIFY(!viewer.testAttribute(Qt::WA_SetCursor));
        QCOMPARE(changed.last().at(0).toString(), QString("PanActive"));
        viewer.Set_PanActive(false);
        QVERIFY(!viewer.hwnd()->testAttribute(Qt::WA_SetCursor));
        viewer.Set_MousePointer(2);
        QCOMPARE(viewer.cursor().shape(), Qt::CrossCursor);
    }

    void a_zoom_too_large_to_draw_steps_down()
    {
        SuperPicCtl viewer(host_);
        viewer.resize(400, 300);
        viewer.show();
        viewer.Set_Picture(QImage(100, 100, QImage::Format_RGB32));
        // Lowered only after the picture is in, so that the limit affects just the zoom below. At
        // four bytes a pixel it allows 262144 pixels, or 512 by 512.
        setPictureMemoryLimit(1024 * 1024);
        QSignalSpy zoomed(&viewer, &SuperPicCtl::ZoomChanged);
        // 512 pixels square is the most that fits: zoom 504 of 102.
        viewer.Set_Zoom(600);
        // 504 percent of 102 is 514 pixels, less the two extra ones 512. At 505 percent it would
        // be 513, too large.
        QCOMPARE(viewer.Zoom(), 504.0);
        // Only the zoom finally reached is signalled, not the values tried on the way down.
        QCOMPARE(zoomed.count(), 1);
        QCOMPARE(zoomed.first().at(0).toInt(), 504);
        QCOMPARE(viewer.Image().size(), QSize(512, 512));
    }

    void stepping_down_stops_before_zero()
    {
        SuperPicCtl viewer(host_);
        viewer.resize(400, 300);
        viewer.show();
        viewer.Set_Picture(QImage(1000, 1000, QImage::Format_RGB32));
        // Eight bytes are two pixels, while one percent of 1002 is still a view 10 pixels wide.
        // The search must therefore end at 1 without an image, because going on would reach zero.
        setPictureMemoryLimit(8); // not even one percent can be drawn
        QSignalSpy zoomed(&viewer, &SuperPicCtl::ZoomChanged);
        viewer.Set_Zoom(5);
        QCOMPARE(viewer.Zoom(), 1.0);
        QCOMPARE(zoomed.count(), 1);
        QVERIFY(viewer.Image().isNull());
    }

    void resizing_lays_out_the_bars()
    {
        SuperPicCtl viewer(host_);
        viewer.show();
        QSignalSpy resized(&viewer, &SuperPicCtl::Resize);
        // The viewer is already visible, so the resize event is delivered at once; a hidden widget
        // would get it only when shown.
        viewer.resize(500, 320);
        QVERIFY(resized.count() >= 1);
        auto *hsc = viewer.findChild<FormScrollBar *>("hscPicture");
        auto *vsc = viewer.findChild<FormScrollBar *>("vscPicture");
        // With bars 16 pixels thick, say, the horizontal one covers x from 0 to 481 and the
        // vertical one starts at 481, so they share one column. Both end short of the lower edge:
        // the vertical bar is 317 pixels high.
        QCOMPARE(hsc->geometry(),
                 QRect(0, 320 - hsc->height() - 3, 500 - vsc->width() - 2, hsc->height()));
        QCOMPARE(vsc->geometry(), QRect(500 - vsc->width() - 3, 0, vsc->width(), 320 - 2 - 1));
    }
};

TAVRO_TEST_MAIN(Tst_Picture_Views)
#include "tst_picture_views.moc"
