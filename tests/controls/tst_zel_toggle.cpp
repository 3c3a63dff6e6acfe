// The two-picture toggle: Value, Click, Space and its stored design.

#include "rendering_checks.h"
#include "test_env.h"

#include "controls/zel_art.h"
#include "controls/zel_toggle.h"

#include <QSignalSpy>

// Each test gets a new toggle with Value 0. Value is a plain number, but there are just two
// pictures: 1 shows the down one, while 0 and the odd value 5 show the up one. Setting Value by
// code changes the picture silently; a flip by mouse or Space raises Click as well.
class Tst_Zel_Toggle : public QObject {
    Q_OBJECT

    QWidget *form = nullptr;
    // A child of form, freed when cleanup() deletes form.
    ZELToggle *toggle = nullptr;

private Q_SLOTS:
    void init()
    {
        form = new QWidget;
        form->resize(200, 100);
        toggle = new ZELToggle(form);
        toggle->setGeometry(10, 10, 24, 24);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    void cleanup()
    {
        delete form;
        form = nullptr;
    }

    void value_by_code_shows_picture_without_click()
    {
        QSignalSpy click(toggle, &ZELToggle::Click);
        toggle->Set_Value(1);
        QVERIFY(toggle->Down_Shown() && !toggle->Up_Shown());
        toggle->Set_Value(0);
        QVERIFY(toggle->Up_Shown() && !toggle->Down_Shown());
        // Value keeps a number it has no picture for: 5 is stored as given and drawn like 0.
        toggle->Set_Value(5);
        QVERIFY(toggle->Up_Shown());
        QCOMPARE(toggle->Value(), 5);
        QCOMPARE(click.count(), 0);
    }

    void click_flips_and_raises_click_each_time()
    {
        QSignalSpy click(toggle, &ZELToggle::Click);
        QList<int> seen;
        connect(toggle, &ZELToggle::Click, this, [&] { seen << toggle->Value(); });
        QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(toggle->Value(), 1);
        QVERIFY(toggle->Down_Shown());
        QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(toggle->Value(), 0);
        QVERIFY(toggle->Up_Shown());
        QCOMPARE(click.count(), 2);
        QCOMPARE(seen, QList<int>({1, 0})); // the handler reads the new Value
    }

    void space_flips_and_raises_click()
    {
        QSignalSpy click(toggle, &ZELToggle::Click);
        toggle->setFocus();
        QTest::keyClick(toggle, Qt::Key_Space);
        QCOMPARE(toggle->Value(), 1);
        QVERIFY(toggle->Down_Shown());
        QTest::keyClick(toggle, Qt::Key_Space);
        QCOMPARE(toggle->Value(), 0);
        QVERIFY(toggle->Up_Shown());
        QCOMPARE(click.count(), 2);
    }

    void odd_value_click_makes_one_space_keeps_it()
    {
        QSignalSpy click(toggle, &ZELToggle::Click);
        toggle->Set_Value(5);
        toggle->setFocus();
        // Space swaps 0 and 1 and finds neither here, so 5 stays and Click is not raised. The
        // mouse differs: it turns 5 into 1, as it does 0.
        QTest::keyClick(toggle, Qt::Key_Space);
        QCOMPARE(toggle->Value(), 5);
        QCOMPARE(click.count(), 0);
        QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(toggle->Value(), 1);
        QCOMPARE(click.count(), 1);
    }

    void click_handler_setting_value_is_shown()
    {
        // An option group: the handler puts the toggle back on.
        connect(toggle, &ZELToggle::Click, this, [this] { toggle->Set_Value(1); });
        // Starting from 1, the click makes Value 0 and raises Click, and the handler sets 1 again
        // before the click is done. The picture must end on the handler's value, so it must not be
        // drawn from the flipped 0 after Click returns.
        toggle->Set_Value(1);
        QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(toggle->Value(), 1);
        QVERIFY(toggle->Down_Shown());
    }

    void bag_reads_value_but_never_writes_it()
    {
        ZELToggle t(form);
        // Keys match whatever their case (stretch, Stretch), and the text True is taken as a
        // boolean.
        t.Read_Properties({{"Value", 1}, {"stretch", "True"}, {"Enabled", false}});
        QCOMPARE(t.Value(), 1);
        QVERIFY(t.Down_Shown());
        QVERIFY(t.Stretch());
        QVERIFY(!t.Enabled());
        Property_Bag out;
        t.Write_Properties(out);
        // Value is 1 at this point and still missing from the keys, so a toggle loaded from this
        // bag starts at 0.
        QCOMPARE(out.keys(), QStringList({"Enabled", "Stretch"}));
        ZELToggle d(form);
        d.Read_Properties({});
        QVERIFY(d.Enabled());
        QVERIFY(!d.Stretch());
        QCOMPARE(d.Value(), 0);
        Property_Bag none;
        // Properties at their defaults are left out, which leaves the bag of an untouched toggle
        // empty.
        d.Write_Properties(none);
        QVERIFY(none.isEmpty());
    }

    void renders_each_state()
    {
        QWidget board;
        board.setStyleSheet("background: #e8ecf1");
        board.resize(130, 40);
        // Shares its index with toggles; the checks at the end use it to tell which one must have
        // the tick.
        const int values[] = {0, 1, 5};
        QList<ZELToggle *> toggles;
        for (int i = 0; i < 3; ++i) {
            auto *t = new ZELToggle(&board);
            t->setGeometry(8 + i * 40, 8, 24, 24);
            Zel_Art::Dress_Toggle(*t);
            t->Set_Value(values[i]);
            toggles << t;
        }
        board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        const QImage shot = board.grab().toImage();
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/zel_toggle_states.png"));

        // A box on each; the green tick only in the checked one.
        const QColor ground(0xe8, 0xec, 0xf1);
        // Green must lead red by more than 40 and blue by more than 20. The board's own colour
        // does not pass: its green is 236 and its red 232, a lead of 4.
        const auto tick = [](QRgb p) {
            return qGreen(p) > qRed(p) + 40 && qGreen(p) > qBlue(p) + 20;
        };
        for (int i = 0; i < 3; ++i) {
            const QRect at = Rect_In(&board, toggles[i]);
            // Holds for the unticked toggles too: the box alone must give more than 20 pixels
            // unlike the board.
            QVERIFY(Unlike_Ink(shot, at, ground, 60).count > 20);
            const int green = Find_Ink(shot, at, tick).count;
            if (values[i] == 1)
                QVERIFY(green > 15);
            else
                QCOMPARE(green, 0);
        }
    }
};

TAVRO_TEST_MAIN(Tst_Zel_Toggle)
#include "tst_zel_toggle.moc"
