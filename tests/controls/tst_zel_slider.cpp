// The scroll bar: clamping, Change on every assignment, arrows and track with
// auto-repeat, the thumb drag and its stored design.

#include "rendering_checks.h"
#include "test_env.h"

#include "controls/zel_art.h"
#include "controls/zel_button.h"
#include "controls/zel_slider.h"
#include "store/state/reset_globals.h"

#include <QSignalSpy>

namespace {

// Moves the pointer over w with exactly the given buttons held.
void move_with(QWidget *w, QPoint at, Qt::MouseButtons buttons)
{
    // No button causes a move, so the button argument is Qt::NoButton; the held ones go in
    // buttons, where a drag can read them.
    QMouseEvent ev(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton,
                   buttons, Qt::NoModifier);
    // Delivered at once and without taking ownership, so the event can live on the stack and the
    // slider has reacted when the call returns.
    QApplication::sendEvent(w, &ev);
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so a test starts
// with a 200 pixel slider, range 0 to 10, Val 4. Most expected numbers rest on that start and on
// 15 twips to a pixel. The timer slots are called directly, so no test has to wait for a real
// tick.
class Tst_Zel_Slider : public QObject {
    Q_OBJECT

    QWidget *form = nullptr;
    // A child of form: cleanup() frees it by deleting form, and init() makes a new one before the
    // next test.
    ZELSlider *sl = nullptr;

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        form = new QWidget;
        form->resize(400, 300);
        sl = new ZELSlider(form);
        // 3000 twips high, each button 300 twips long.
        sl->setGeometry(10, 10, 17, 200);
        sl->Set_slider_Width(315);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        // The range comes before the value because Set_Val() clamps to the range in force when it
        // is called.
        sl->Set_MaxVal(10);
        sl->Set_MinVal(0);
        sl->Set_Val(4);
    }
    void cleanup()
    {
        delete form;
        form = nullptr;
    }

    void thumb_placed_by_value()
    {
        // The track leaves 3000 - 2 * 300 for the arrows - 300 for the thumb = 2100 twips of
        // travel; over 10 values that is 210 for one.
        QCOMPARE(sl->Unit_Step(), 210.f);
        // 300 for the upper arrow and 4 * 210 for the value make 1140 twips, or 76 pixels, the
        // thumb's y below.
        QCOMPARE(sl->Thumb_Lead(), 1140.f);
        QCOMPARE(sl->MBX3()->geometry(), QRect(1, 76, 16, 20));
        QCOMPARE(sl->MBX1()->geometry(), QRect(1, 0, 16, 20));
        QCOMPARE(sl->MBX2()->geometry(), QRect(1, 180, 16, 20));
        sl->Set_Val(10);
        QCOMPARE(sl->Thumb_Lead(), 2400.f); // just before the lower arrow
    }

    void value_clamps_and_change_comes_every_time()
    {
        QSignalSpy change(sl, &ZELSlider::Change);
        QList<float> lead_seen;
        // Fixes the order inside Set_Val(): Change is raised before the thumb moves. The first
        // assignment takes Val from 4 to 10, yet the handler still reads 1140, the place of 4, and
        // not 2400.
        connect(sl, &ZELSlider::Change, this, [&] { lead_seen << sl->Thumb_Lead(); });
        sl->Set_Val(25);
        QCOMPARE(sl->Val(), 10);
        sl->Set_Val(-3);
        QCOMPARE(sl->Val(), 0);
        sl->Set_Val(0);
        QCOMPARE(change.count(), 3);
        QCOMPARE(lead_seen.first(), 1140.f); // handlers see the old place
    }

    void range_setters_refuse_crossing()
    {
        QSignalSpy change(sl, &ZELSlider::Change);
        sl->Set_MaxVal(0); // not above MinVal
        QCOMPARE(sl->MaxVal(), 10);
        sl->Set_MinVal(10);
        QCOMPARE(sl->MinVal(), 0);
        // The range setters compare against the other end alone and leave Val as it is. The next
        // Set_Val() brings it in, even when handed its own value: 4 becomes 2.
        sl->Set_MaxVal(2); // below Val: Val stays out of range, no Change
        QCOMPARE(sl->Val(), 4);
        QCOMPARE(change.count(), 0);
        sl->Set_Val(sl->Val());
        QCOMPARE(sl->Val(), 2);
    }

    void arrow_press_repeats_on_timers()
    {
        QSignalSpy change(sl, &ZELSlider::Change);
        const QPoint mid(8, 10);
        // The press itself makes the first step, 4 to 5, and starts Timer2 as the delay before the
        // repeat.
        QTest::mousePress(sl->MBX2(), Qt::LeftButton, {}, mid);
        QCOMPARE(sl->Val(), 5);
        QVERIFY(sl->Timer2().isActive());
        QVERIFY(!sl->Timer1().isActive());
        QCOMPARE(sl->Timer2().interval(), 500);
        // Timer2's tick hands over to Timer1 and makes no step of its own: Val goes from 5 to 7 by
        // Timer1's two ticks.
        sl->Timer2_Timer();
        QVERIFY(sl->Timer1().isActive());
        QCOMPARE(sl->Timer1().interval(), 50);
        sl->Timer1_Timer();
        sl->Timer1_Timer();
        QCOMPARE(sl->Val(), 7);
        QTest::mouseRelease(sl->MBX2(), Qt::LeftButton, {}, mid);
        QVERIFY(!sl->Timer1().isActive() && !sl->Timer2().isActive());
        sl->Timer1_Timer(); // a late tick after the release does nothing
        QCOMPARE(sl->Val(), 7);
        QCOMPARE(change.count(), 3);

        // Held at MinVal, the upper arrow keeps raising Change.
        sl->Set_Val(0);
        // Drops the Change that Set_Val(0) has just raised, so that the count below belongs to the
        // held arrow alone.
        change.clear();
        QTest::mousePress(sl->MBX1(), Qt::LeftButton, {}, mid);
        sl->Timer2_Timer();
        sl->Timer1_Timer();
        sl->Timer1_Timer();
        QTest::mouseRelease(sl->MBX1(), Qt::LeftButton, {}, mid);
        QCOMPARE(sl->Val(), 0);
        // The press and the two Timer1 ticks each assign a value that is clamped back to 0, and
        // each raises Change.
        QCOMPARE(change.count(), 3);
    }

    void small_change_zero_and_negative()
    {
        QSignalSpy change(sl, &ZELSlider::Change);
        // A step of zero still assigns 4 + 0, so Change is raised although Val stays the same.
        sl->Set_SmallChange(0);
        QTest::mouseClick(sl->MBX2(), Qt::LeftButton, {}, QPoint(8, 10));
        QCOMPARE(sl->Val(), 4);
        QCOMPARE(change.count(), 1);
        // A negative step turns the arrows round: MBX1 subtracts, 4 - (-20) = 24, and the clamp
        // makes it 10.
        sl->Set_SmallChange(-20);
        QTest::mouseClick(sl->MBX1(), Qt::LeftButton, {}, QPoint(8, 10));
        QCOMPARE(sl->Val(), 10);
    }

    void track_press_pages_data()
    {
        QTest::addColumn<int>("y_px");
        QTest::addColumn<int>("large");
        QTest::addColumn<int>("expected");
        // The thumb spans 1140 to 1440 twips, 76 to 96 pixels.
        QTest::newRow("below the thumb") << 150 << 3 << 7;
        // 150 pixels are 2250 twips, past the thumb's end at 1440, so a page is added: 4 + 10 =
        // 14, clamped to 10.
        QTest::newRow("below, clamped") << 150 << 10 << 10;
        QTest::newRow("above the thumb") << 40 << 3 << 1;
        QTest::newRow("above, clamped") << 40 << 10 << 0;
        // 76 * 15 = 1140 and 96 * 15 = 1440 fall exactly on the thumb's edges. Both edges count as
        // thumb, so no page is added or taken off, but Change still comes once.
        QTest::newRow("leading edge") << 76 << 3 << 4;
        QTest::newRow("trailing edge") << 96 << 3 << 4;
    }
    void track_press_pages()
    {
        QFETCH(int, y_px);
        QFETCH(int, large);
        QFETCH(int, expected);
        sl->Set_LargeChange(large);
        sl->MBX3()->hide(); // so the press lands on the track itself
        QSignalSpy change(sl, &ZELSlider::Change);
        QTest::mousePress(sl, Qt::LeftButton, {}, QPoint(3, y_px));
        QCOMPARE(sl->Val(), expected);
        QCOMPARE(change.count(), 1);
        QTest::mouseRelease(sl, Qt::LeftButton, {}, QPoint(3, y_px));
        QVERIFY(!sl->Timer2().isActive());
    }

    void large_change_below_one_is_one()
    {
        sl->Set_LargeChange(0);
        QCOMPARE(sl->LargeChange(), 1);
        sl->Set_LargeChange(-5);
        QCOMPARE(sl->LargeChange(), 1);
        // Loading goes past the setter's lower limit: a stored 0 stays 0, where Set_LargeChange(0)
        // gives 1.
        ZELSlider loaded(form);
        loaded.Read_Properties({{"LargeChange", 0}});
        QCOMPARE(loaded.LargeChange(), 0);
    }

    void drag_rounds_half_to_even_data()
    {
        QTest::addColumn<int>("dy_px");
        QTest::addColumn<int>("expected");
        QTest::addColumn<float>("lead");
        // 7 pixels are 105 twips, so the top goes from 1140 to 1245. (1245 - 300) / 210 = 4.5, the
        // tie goes to the even 4, and the thumb snaps back to 1140.
        QTest::newRow("4.5 gives 4") << 7 << 4 << 1140.f;  // top 1245
        // 21 pixels are 315 twips: (1455 - 300) / 210 = 5.5 goes to the even 6, whose place is 300
        // + 6 * 210 = 1560.
        QTest::newRow("5.5 gives 6") << 21 << 6 << 1560.f; // top 1455
        QTest::newRow("past the end") << 150 << 10 << 2400.f;
        // 70 pixels up puts the top at 90 twips, which is one step below the start, so Val clamps
        // to 0 and the thumb stops at 300.
        QTest::newRow("before the start") << -70 << 0 << 300.f;
    }
    void drag_rounds_half_to_even()
    {
        QFETCH(int, dy_px);
        QFETCH(int, expected);
        QFETCH(float, lead);
        ZelButton *thumb = sl->MBX3();
        QSignalSpy change(sl, &ZELSlider::Change);
        QTest::mousePress(thumb, Qt::LeftButton, {}, QPoint(5, 5));
        move_with(thumb, QPoint(5, 5 + dy_px), Qt::LeftButton);
        QCOMPARE(sl->Val(), expected);
        QCOMPARE(sl->Thumb_Lead(), lead); // snapped onto the value's place
        QCOMPARE(change.count(), 1);
        QTest::mouseRelease(thumb, Qt::LeftButton, {}, thumb->mapFromGlobal(QCursor::pos()));
    }

    void drag_needs_the_left_button_alone()
    {
        ZelButton *thumb = sl->MBX3();
        QSignalSpy change(sl, &ZELSlider::Change);
        QTest::mousePress(thumb, Qt::RightButton, {}, QPoint(5, 5));
        move_with(thumb, QPoint(5, 40), Qt::RightButton);
        // Having the left button among those held is not enough while the right one is down too.
        move_with(thumb, QPoint(5, 40), Qt::LeftButton | Qt::RightButton);
        QCOMPARE(change.count(), 0);
        QCOMPARE(sl->Val(), 4);
        QTest::mouseRelease(thumb, Qt::RightButton, {}, QPoint(5, 5));
    }

    void drag_before_any_placing_changes_nothing()
    {
        // Neither Set_Val() nor Read_Properties() has run on this slider, so its thumb has not
        // been placed by a value. A drag of 25 pixels must then leave Val at its initial 1 and
        // raise nothing.
        ZELSlider fresh(form);
        fresh.setGeometry(100, 10, 17, 200);
        fresh.show();
        QSignalSpy change(&fresh, &ZELSlider::Change);
        QTest::mousePress(fresh.MBX3(), Qt::LeftButton, {}, QPoint(5, 5));
        move_with(fresh.MBX3(), QPoint(5, 30), Qt::LeftButton);
        QCOMPARE(change.count(), 0);
        QCOMPARE(fresh.Val(), 1);
        QTest::mouseRelease(fresh.MBX3(), Qt::LeftButton, {}, QPoint(5, 5));
    }

    void show_value_captions()
    {
        QCOMPARE(sl->MBX1()->Text(), QString());
        QCOMPARE(sl->MBX3()->Text(), QString());
        sl->Set_ShowValue(true);
        QCOMPARE(sl->MBX1()->Text(), QStringLiteral("0"));
        QCOMPARE(sl->MBX2()->Text(), QStringLiteral("10"));
        QCOMPARE(sl->MBX3()->Text(), QStringLiteral("4"));
        sl->Set_MinVal(-3);
        sl->Set_Val(-2);
        QCOMPARE(sl->MBX1()->Text(), QStringLiteral("-3"));
        QCOMPARE(sl->MBX3()->Text(), QStringLiteral("-2"));
    }

    void hidden_buttons_make_track_ignore_presses()
    {
        // Unlike in track_press_pages(), where the thumb alone is hidden and the track still
        // pages, this switches the track off as well.
        sl->Set_Buttons_Visible(false);
        QVERIFY(!sl->MBX1()->isVisible() && !sl->MBX2()->isVisible() && !sl->MBX3()->isVisible());
        QSignalSpy change(sl, &ZELSlider::Change);
        QTest::mouseClick(sl, Qt::LeftButton, {}, QPoint(3, 150));
        QCOMPARE(change.count(), 0);
        QCOMPARE(sl->Val(), 4);
    }

    void horizontal_lies_along_x()
    {
        // Turning the slider swaps its sides, 17 by 200 to 200 by 17. Lengths along the track stay
        // the same, so Val 4 keeps its lead of 1140 and the 76 and 20 pixels become x and width.
        sl->Set_Alignment(false);
        QCOMPARE(sl->size(), QSize(200, 17));
        sl->Set_Val(4);
        QCOMPARE(sl->Thumb_Lead(), 1140.f);
        QCOMPARE(sl->MBX3()->geometry(), QRect(76, 1, 20, 16));
        QCOMPARE(sl->MBX2()->geometry().left(), 180);
    }

    void stored_design_loads_without_change()
    {
        ZELSlider s(form);
        s.resize(17, 200);
        QSignalSpy change(&s, &ZELSlider::Change);
        // Keys match whatever their case (maxval here, MaxVal when written), and the text True is
        // taken as a boolean.
        s.Read_Properties({{"maxval", 40},
                           {"m_Val", 55},
                           {"ShowValue", "True"},
                           {"TEXTSHADOW", 2},
                           {"SmallChange", 0}});
        QCOMPARE(change.count(), 0);
        QCOMPARE(s.MaxVal(), 40);
        QCOMPARE(s.Val(), 55); // applied as stored, not clamped
        QCOMPARE(s.TextShadow(), 2);
        QCOMPARE(s.MBX2()->Text(), QStringLiteral("40"));
        QVERIFY(s.FontBold());
        QCOMPARE(s.FontName(), QStringLiteral("Arial"));
        QVERIFY(!s.Timer1().isActive() && !s.Timer2().isActive());

        Property_Bag out;
        s.Write_Properties(out);
        // The order of the keys is compared too. SmallChange is written although it is 0, and
        // Font, BackPic and Alignment although the bag that was read lacked them; MinVal and
        // LargeChange are left out.
        QCOMPARE(out.keys(), QStringList({"Font", "BackPic", "MaxVal", "m_Val", "Alignment",
                                          "TextShadow", "ShowValue", "SmallChange"}));
        ZELSlider again(form);
        again.Read_Properties(out);
        QCOMPARE(again.Val(), 55);
        QCOMPARE(again.SmallChange(), 0);
        QVERIFY(again.ShowValue());
    }

    void renders_each_state()
    {
        QWidget board;
        board.setStyleSheet("background: #e8ecf1");
        board.resize(300, 230);
        auto *v = new ZELSlider(&board);
        v->setGeometry(10, 10, 20, 200);
        auto *h = new ZELSlider(&board);
        h->setGeometry(50, 10, 230, 20);
        h->Set_Alignment(false);
        auto *shown = new ZELSlider(&board);
        shown->setGeometry(50, 60, 230, 24);
        shown->Set_Alignment(false);
        shown->Set_slider_Width(615);
        for (ZELSlider *s : {v, h, shown})
            Zel_Art::Dress_Slider(*s);
        board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        v->Set_Val(3);
        h->Set_Val(8);
        shown->Set_ShowValue(true);
        shown->Set_Val(5);
        // Held down while the picture is taken, so one arrow is drawn pressed. The press also
        // steps v, so its thumb no longer stands at 3.
        QTest::mousePress(v->MBX2(), Qt::LeftButton, {}, QPoint(5, 5));
        const QImage shot = board.grab().toImage();
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/zel_slider_states.png"));
        QTest::mouseRelease(v->MBX2(), Qt::LeftButton, {}, QPoint(5, 5));

        // Each slider's two arrows and thumb are drawn where they stand, the
        // thumbs placed by their values, and the shown value on its thumb.
        const QColor ground(0xe8, 0xec, 0xf1);
        for (ZELSlider *s : {v, h, shown})
            for (ZelButton *b : {s->MBX1(), s->MBX2(), s->MBX3()}) {
                const QRect at = Rect_In(&board, b);
                QVERIFY(shot.rect().contains(at));
                // ground repeats the colour in the style sheet above; change both together, or the
                // bare board would count as ink.
                QVERIFY(Unlike_Ink(shot, at, ground, 40).count > at.width() * at.height() / 2);
            }
        // The thumb's centre as a fraction of the track, 0 at its start and 1 at its end, so that
        // sliders of different lengths can be compared.
        const auto along = [&](ZELSlider *s, bool vertical) {
            const QRect track = Rect_In(&board, s), thumb = Rect_In(&board, s->MBX3());
            return vertical ? double(thumb.center().y() - track.top()) / track.height()
                            : double(thumb.center().x() - track.left()) / track.width();
        };
        QVERIFY(along(h, false) > along(shown, false)); // 8 beyond 5 of 10
        QVERIFY(along(v, true) > 0.2 && along(v, true) < 0.8);
        QCOMPARE(shown->MBX3()->Text(), QStringLiteral("5"));
        const QRect value_at = Rect_In(&board, shown->MBX3());
        QVERIFY(shot.copy(value_at) != shot.copy(Rect_In(&board, h->MBX3())));
    }
};

// A class with Q_OBJECT declared in a .cpp needs its moc output included in that same file, or its
// meta-object would be missing at link time.
TAVRO_TEST_MAIN(Tst_Zel_Slider)
#include "tst_zel_slider.moc"
