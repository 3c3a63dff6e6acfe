// The message dialog and the input box as real widgets: answers by key, by
// accelerator and by mouse for every layout, the self-closing and progress
// layouts, the message rule, and Show_Msg / Input_Msg around them.

#include "modal_driver.h"
#include "rendering_checks.h"
#include "test_env.h"
#include "store/state/stand_ins.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "dressing/apply_schema.h"
#include "dressing/dialog.h"
#include "dressing/help_keys.h"
#include "dressing/m_input.h"
#include "dressing/messages.h"
#include "dressing/print_progress.h"
#include "platform/page_target.h"
#include "store/state/handovers.h"
#include "store/state/dressing_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "platform/twips.h"
#include "platform/persistent_canvas.h"

#include <QDir>
#include <QLabel>
#include <QTextEdit>

namespace {

// The expected captions and answers are spelled with this pair because a bare line feed does not
// count as a break in the message rule, and a break typed into the input box is read back as CR
// LF.
const QString crlf = QStringLiteral("\r\n");

// The three D_ fields have to be set before Form_Load, which lays the box out from them and puts
// "0" in G_Answer. The box is shown without a modal loop, so the test keeps control and can send
// keys itself. The caller owns the box, which goes away with the returned pointer.
std::unique_ptr<Dialog> loaded_box(int layout, const QString &msg = "Message", int icon = 1)
{
    auto box = std::make_unique<Dialog>();
    box->D_Msg = msg;
    box->D_Typ = layout;
    box->D_Icon = icon;
    box->Form_Load();
    box->show();
    return box;
}

// A key or a click on the box. Keys go to the widget that has the focus, as
// a user's would; "click N" clicks MBX1(N) with the mouse.
void act(Dialog &box, const QString &action)
{
    // The prefix is six characters long, so "click 2" leaves "2" and the mouse goes to MBX1[2].
    // The index is not range-checked, so a new row must name a button that the layout shows.
    if (action.startsWith("click ")) {
        QTest::mouseClick(box.MBX1[size_t(action.mid(6).toInt())], Qt::LeftButton);
        return;
    }
    QWidget *target = box.focusWidget() ? box.focusWidget() : &box;
    const QHash<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
        {"Enter", {Qt::Key_Return, Qt::NoModifier}},
        {"KeypadEnter", {Qt::Key_Enter, Qt::KeypadModifier}},
        {"Esc", {Qt::Key_Escape, Qt::NoModifier}},
        {"Ctrl+O", {Qt::Key_O, Qt::ControlModifier}},
        {"Ctrl+C", {Qt::Key_C, Qt::ControlModifier}},
        {"Ctrl+Y", {Qt::Key_Y, Qt::ControlModifier}},
        {"Ctrl+N", {Qt::Key_N, Qt::ControlModifier}},
        {"Alt+Y", {Qt::Key_Y, Qt::AltModifier}},
        {"x", {Qt::Key_X, Qt::NoModifier}},
    };
    // A failed check returns from this helper but not from the test that called it. The test is
    // marked as failed and still runs its own comparisons.
    QVERIFY2(keys.contains(action), qPrintable(action));
    QTest::keyClick(target, keys[action].first, keys[action].second);
}

// Rows of the text of a label rendering that hold dark pixels: which lines
// of the caption carry ink.
QList<bool> inked_lines(QWidget *label, const QFont &font, int lines)
{
    const QImage img = label->grab().toImage();
    const int line_h = QFontMetrics(font).lineSpacing();
    const int text_h = line_h * lines;
    const int top = (img.height() - text_h) / 2 > 0 ? 0 : 0;
    QList<bool> inked;
    for (int l = 0; l < lines; ++l) {
        bool ink = false;
        // Rows beyond the bottom of the image are skipped, so a line cut off by a label that is
        // too low counts as having no ink. One pixel with a grey value below 100 is enough to mark
        // a line.
        for (int y = top + l * line_h; y < top + (l + 1) * line_h && y < img.height(); ++y)
            for (int x = 0; x < img.width() && !ink; ++x)
                ink = qGray(img.pixel(x, y)) < 100;
        inked << ink;
    }
    return inked;
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a matching _data slot exists. The
// tests talk to the boxes through process-wide globals: settings such as G_Scale_X or
// G_Input_Prompt go in before a box loads, and the result comes back in G_Answer. Some tests drive
// a Dialog or M_Input directly, while others go through Show_Msg and Input_Msg and need a
// Modal_Driver or a script to answer, because those calls block until the box closes.
class Tst_Dialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test and every data row, so scale, scheme, prompt and answer set by one
    // row do not reach the next.
    void init() { Reset_Globals(); }
    // Show_Msg leaves a modeless box standing after it returns. Unloading here, which also happens
    // after a failed row, keeps that box out of the next test.
    void cleanup() { Unload_Dialog(); }

    // The answer follows the button: MBX1[0] gives "4", MBX1[1] "2", MBX1[2] "1" and MBX1[3] "3".
    // "0" means no answer, and the closed column then separates a box that was dismissed from a
    // key that was ignored. In layout 1, Esc gives "0" and closes, while Ctrl+Y gives "0" and
    // leaves the box open because that layout has no such button.
    void answers_by_layout_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("closed");
        struct Row {
            int layout;
            const char *action, *answer;
            bool closed;
        };
        const Row rows[] = {
            {1, "Enter", "4", true},   {1, "KeypadEnter", "4", true}, {1, "Esc", "0", true},
            {1, "Ctrl+O", "4", true},  {1, "click 0", "4", true},     {1, "Ctrl+Y", "0", false},
            {1, "Ctrl+C", "0", false}, {1, "x", "0", false},          {1, "Alt+Y", "0", false},
            {2, "Enter", "4", true},   {2, "Esc", "2", true},         {2, "Ctrl+O", "4", true},
            {2, "Ctrl+C", "2", true},  {2, "click 0", "4", true},     {2, "click 1", "2", true},
            {2, "Ctrl+N", "0", false}, {3, "Enter", "1", true},       {3, "Esc", "3", true},
            {3, "Ctrl+Y", "1", true},  {3, "Ctrl+N", "3", true},      {3, "click 2", "1", true},
            {3, "click 3", "3", true}, {3, "Ctrl+O", "0", false},     {3, "Ctrl+C", "0", false},
            {4, "Enter", "1", true},   {4, "Esc", "2", true},         {4, "Ctrl+C", "2", true},
            {4, "Ctrl+Y", "1", true},  {4, "Ctrl+N", "3", true},      {4, "click 1", "2", true},
            {4, "click 2", "1", true}, {4, "click 3", "3", true},     {4, "Ctrl+O", "0", false},
            {5, "Enter", "0", true},   {5, "Esc", "0", true},         {5, "Ctrl+Y", "0", false},
            {6, "Enter", "0", true},   {6, "Esc", "0", true},         {7, "Enter", "0", true},
            {7, "Esc", "0", true},     {7, "click 2", "1", true},     {7, "Ctrl+N", "3", true},
            {8, "Enter", "0", true},   {8, "Esc", "0", true},
        };
        // The row name joins layout and action, as in "layout 3 Ctrl+Y", so a failure report names
        // the exact case.
        for (const Row &r : rows)
            QTest::addRow("layout %d %s", r.layout, r.action)
                << r.layout << r.action << r.answer << r.closed;
    }
    void answers_by_layout()
    {
        QFETCH(int, layout);
        QFETCH(QString, action);
        QFETCH(QString, answer);
        QFETCH(bool, closed);
        // A leftover value shows that loading itself resets the answer. Without it, the rows
        // expecting "0" could pass on a value that was there before.
        G_Answer = "stale";
        auto box = loaded_box(layout);
        QCOMPARE(G_Answer, QString("0"));
        act(*box, action);
        QCOMPARE(G_Answer, answer);
        QCOMPARE(!box->isVisible(), closed);
    }

    // The form sees Enter and Esc before a focused button does.
    void keys_reach_the_form_first()
    {
        // Focus is on No, yet Enter must give "1", the answer of Yes. A button that handled the
        // key itself would give "3".
        auto box = loaded_box(3);
        box->MBX1[3]->setFocus(); // No
        QTest::keyClick(box->MBX1[3], Qt::Key_Return);
        QCOMPARE(G_Answer, QString("1"));

        // The new box is loaded before the assignment destroys the old one, and loading sets
        // G_Answer back to "0". The "3" expected below therefore has to come from this box.
        box = loaded_box(3);
        box->MBX1[2]->setFocus(); // Yes
        QTest::keyClick(box->MBX1[2], Qt::Key_Escape);
        QCOMPARE(G_Answer, QString("3"));

        // Space is the button's own: it clicks the focused one.
        box = loaded_box(3);
        box->MBX1[3]->setFocus();
        QTest::keyClick(box->MBX1[3], Qt::Key_Space);
        QCOMPARE(G_Answer, QString("3"));
        QVERIFY(!box->isVisible());
    }

    // No button is involved in close(), so the "0" written by Form_Load must still be there
    // afterwards.
    void closing_the_window_answers_nothing()
    {
        auto box = loaded_box(3);
        box->close();
        QCOMPARE(G_Answer, QString("0"));
    }

    // The position in the list is the button index and the value is its slot. For layout 2, {2, 0,
    // -1, -1} puts MBX1[0] on the right, MBX1[1] on the left and hides the other two.
    void buttons_stand_in_their_slots_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QList<int>>("places"); // per button: -1 hidden, 0 left, 1 centre, 2 right
        QTest::newRow("1") << 1 << QList<int>{1, -1, -1, -1};
        QTest::newRow("2") << 2 << QList<int>{2, 0, -1, -1};
        QTest::newRow("3") << 3 << QList<int>{-1, -1, 0, 2};
        QTest::newRow("4") << 4 << QList<int>{-1, 0, 1, 2};
        QTest::newRow("5") << 5 << QList<int>{-1, -1, -1, -1};
        QTest::newRow("6") << 6 << QList<int>{-1, -1, -1, -1};
        QTest::newRow("7") << 7 << QList<int>{-1, -1, 0, 2};
        QTest::newRow("8") << 8 << QList<int>{-1, -1, -1, -1};
    }
    void buttons_stand_in_their_slots()
    {
        QFETCH(int, layout);
        QFETCH(QList<int>, places);
        auto box = loaded_box(layout);
        // The slots are worked out in twips from the button and box widths. With a button of 1200
        // in a box of 6000, the pitch is 1206, the centre slot starts at 3000 - 603 = 2397, the
        // left one at 2397 - 1206 - 106 = 1085 and the right one at 2397 + 1206 + 100 = 3703.
        // Positions are compared in pixels with a tolerance of one for rounding.
        const int pitch = qRound(Pixels_To_Twips(box->MBX1[0]->width()) + 6);
        const double centre = Pixels_To_Twips(box->width()) / 2 - pitch / 2.0;
        const QList<double> lefts = {centre - pitch - 106, centre, centre + pitch + 100};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(box->MBX1[size_t(i)]->isVisible(), places[i] >= 0);
            if (places[i] >= 0)
                QVERIFY(qAbs(box->MBX1[size_t(i)]->x() - lefts[places[i]] / k_twips_per_pixel) <=
                        1);
        }
        // The centre slot is centred on the box.
        const QRect c(Twips_To_Pixels(centre), 0, box->MBX1[0]->width(), 1);
        // The slot is placed by half the pitch, not half the button, so its middle lies 3 twips
        // left of the box's middle. That is well under a pixel and fits the tolerance.
        QVERIFY(qAbs(c.center().x() - box->width() / 2) <= 1);
        box->grab().save(
            QDir(Test_Env::renderings_dir()).filePath(QString("dialog_layout_%1.png").arg(layout)));
    }

    // A message with fewer than two CR LF pairs gets one put in front, and a message with two is
    // shown as it stands. So "a", break, "b" moves down a line, while three lines stay where they
    // are.
    void messages_start_a_line_lower_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one line") << "Saved" << crlf + "Saved";
        QTest::newRow("one break") << "a" + crlf + "b" << crlf + "a" + crlf + "b";
        QTest::newRow("two breaks") << "a" + crlf + "b" + crlf + "c"
                                    << "a" + crlf + "b" + crlf + "c";
        QTest::newRow("empty") << "" << crlf;
        QTest::newRow("bare LF is no break") << "a\nb" << crlf + "a\nb";
    }
    void messages_start_a_line_lower()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        auto box = loaded_box(1, message);
        QCOMPARE(box->ZelLabel1->Caption(), shown);
    }

    // What the user sees: a blank first line, then the message.
    void a_short_message_shows_below_a_blank_line()
    {
        auto box = loaded_box(1, "Saved");
        // The caption test above checks the string; this one checks the pixels, so a label that
        // swallowed the leading break would be caught here.
        const QList<bool> ink = inked_lines(box->ZelLabel1, box->ZelLabel1->Font(), 2);
        QCOMPARE(ink, (QList<bool>{false, true}));
    }

    // The pictures are numbered 0 to 3. Values 4 and 5 are included to show that a number without
    // a picture leaves all four hidden.
    void icons_data()
    {
        QTest::addColumn<int>("icon");
        for (int i = 0; i <= 5; ++i)
            QTest::addRow("%d", i) << i;
    }
    void icons()
    {
        QFETCH(int, icon);
        auto box = loaded_box(1, "x", icon);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(box->Image1[size_t(i)]->isVisible(), i == icon);
        // Loading uses up the chosen icon and sets the field back to 5, which matches no picture.
        QCOMPARE(box->D_Icon, 5);
        if (icon < 4) {
            const QImage shot = box->grab().toImage();
            QVERIFY(shot.save(QDir(Test_Env::renderings_dir())
                                  .filePath(QString("dialog_icon_%1.png").arg(icon))));
            // The icon's picture stands in its place, over the box's ground.
            const QRect at = Rect_In(box.get(), box->Image1[size_t(icon)]);
            QVERIFY(shot.rect().contains(at));
            // The pixel at the icon's top-left corner is taken as the ground colour. More than a
            // quarter of the area must differ clearly from it: for a 32 by 32 icon, more than 256
            // of 1024 pixels. A new picture that fills its corner would upset this measure.
            QVERIFY(Unlike_Ink(shot, at, shot.pixelColor(at.topLeft()), 60).count >
                    at.width() * at.height() / 4);
        }
    }

    void self_closing_layout_closes_on_its_timer()
    {
        // The delay has to be shortened before the box loads, since the timer is already running
        // with it when loaded_box returns.
        G_Stand_Ins.dialog_close_ms = 20;
        auto box = loaded_box(5);
        QVERIFY(box->Timer1->isActive());
        QCOMPARE(box->Timer1->interval(), 20);
        // This keeps the event loop turning until the box hides. A plain check would fail, because
        // the timer cannot fire while the test holds the thread.
        QTRY_VERIFY(!box->isVisible());
        QCOMPARE(G_Answer, QString("0"));
        QVERIFY(!box->Timer1->isActive());

        // Other layouts do not close by the clock.
        auto stays = loaded_box(1);
        // Calling the timer handler directly tests the layout condition without waiting for a
        // clock.
        stays->Timer1_Timer();
        QVERIFY(stays->isVisible());
    }

    // The bar is three times as wide as the track and starts wholly to its left, at -12744 twips.
    // Each tick moves it right by 1/200 of the track, 21.24 twips. The right edge reaches the
    // middle at tick 100 and the end at tick 200, the track stays full until the left end enters
    // at tick 600, and at tick 800 the bar has passed out on the right. The handler is called
    // directly, so none of this waits for the one-second interval.
    void progress_track_fills_by_ticks()
    {
        auto box = loaded_box(8);
        QVERIFY(box->Picture1->isVisible());
        QCOMPARE(box->Timer1->interval(), 1000);
        const double track = box->Picture1_Width();
        QCOMPARE(track, 4248.0);
        QCOMPARE(box->Image2_Width(), 3 * track);
        QCOMPARE(box->Image2->geometry().right() < 0, true); // empty at the start
        auto right_edge = [&] { return box->Image2_Left() + box->Image2_Width(); };
        for (int t = 0; t < 100; ++t)
            box->Timer1_Timer();
        QVERIFY(qFuzzyCompare(right_edge(), track / 2));
        // QRect::right() is the last pixel inside the rectangle, so one is added to get the edge.
        // The pixel of tolerance covers the rounding from twips.
        QVERIFY(qAbs(box->Image2->geometry().right() + 1 - box->Picture1->width() / 2) <= 1);
        box->grab().save(QDir(Test_Env::renderings_dir()).filePath("dialog_progress_half.png"));
        for (int t = 0; t < 100; ++t)
            box->Timer1_Timer();
        QVERIFY(qFuzzyCompare(right_edge(), track));
        for (int t = 0; t < 400; ++t)
            box->Timer1_Timer();
        // qFuzzyCompare is relative and does not work against zero, hence the absolute bound here.
        QVERIFY(qAbs(box->Image2_Left()) < 1e-6); // tick 600: the left end enters the track
        for (int t = 0; t < 200; ++t)
            box->Timer1_Timer();
        QVERIFY(box->Image2->x() >= box->Picture1->width()); // empty again

        // The timer drives it too, once shortened.
        G_Stand_Ins.progress_tick_ms = 1;
        auto timed = loaded_box(8);
        // The bar starts at exactly minus its own width, so a larger left value shows that the
        // running timer has moved it.
        QTRY_VERIFY(timed->Image2_Left() > -timed->Image2_Width());
    }

    // On a screen other than the design the box scales, and the track and the
    // button slots follow the scaled box.
    void scaled_box_lays_out_from_its_scaled_size()
    {
        // The unscaled width must be measured before the scale globals change. The temporary box
        // is destroyed at the end of this statement.
        const int design_w = loaded_box(1)->width();
        G_Scale_Mode = 2;
        G_Scale_X = 1.25;
        G_Scale_Y = 1.25;
        auto box = loaded_box(4);
        QVERIFY(qAbs(box->width() - design_w * 1.25) <= 1);
        // The track scales with the box: 4248 * 1.25 = 5310 twips.
        QCOMPARE(box->Picture1_Width(), 4248 * 1.25);
        QVERIFY(qAbs(box->Picture1->geometry().center().x() - box->width() / 2) <= 1);
        QVERIFY(qAbs(box->MBX1[2]->geometry().center().x() - box->width() / 2) <= 2);
        QVERIFY(box->MBX1[1]->geometry().right() < box->MBX1[2]->x());
        QVERIFY(box->MBX1[2]->geometry().right() < box->MBX1[3]->x());
        QVERIFY(box->MBX1[3]->geometry().right() < box->width());

        G_Input_Prompt = "Name ?";
        M_Input input;
        // Scaling happens in Form_Load, so the width read before it is still the design width.
        const int input_w = input.width();
        input.Form_Load();
        QVERIFY(qAbs(input.width() - input_w * 1.25) <= 1);
    }

    // In layout 6 the caller moves the bar by passing a fraction from 0 to 1, and the track stays
    // hidden until the first call. At 1.0 the bar must end flush with the track and leave no gap
    // on the left; at 0.0 no pixel of it may remain inside.
    void caller_driven_bar_fills_exactly()
    {
        auto box = loaded_box(6);
        QVERIFY(!box->Picture1->isVisible());
        box->Show_Progress(1.0);
        QVERIFY(box->Picture1->isVisible());
        QCOMPARE(box->Image2->geometry().right() + 1, box->Picture1->width());
        QVERIFY(box->Image2->x() <= 0);
        box->Show_Progress(0.0);
        QVERIFY(box->Image2->geometry().right() < 0);
    }

    void f1_and_f4_name_their_topic_and_page()
    {
        int helps = 0, keys = 0;
        // Counting handlers stand in for the help and keys windows, so the test can see that each
        // key hands over once without a real window opening.
        G_Handovers.help = ([&](QWidget *) { ++helps; });
        G_Handovers.keys = ([&](QWidget *) { ++keys; });
        auto box = loaded_box(3);
        QTest::keyClick(box.get(), Qt::Key_F1);
        QTest::keyClick(box.get(), Qt::Key_F4);
        QCOMPARE(G_Help_Topic, 11);
        QCOMPARE(G_Keys_Page, 14);
        QCOMPARE(helps, 1);
        QCOMPARE(keys, 1);
        QVERIFY(box->isVisible());

        M_Input input;
        input.Form_Load();
        input.show();
        // The key goes to the text field, not the form, because that is where the user's focus is.
        // The form has to pick F1 and F4 up from its child.
        QTest::keyClick(input.Text1, Qt::Key_F4);
        QCOMPARE(G_Keys_Page, 40);
        QTest::keyClick(input.Text1, Qt::Key_F1);
        QCOMPARE(helps, 2);
    }

    // Through Show_Msg: a modal box answers and is gone; Esc never leaves a
    // stale answer.
    void show_msg_modal()
    {
        // "1" is what a Yes leaves behind. If Esc did not clear it, a caller would take a
        // dismissed box for consent.
        G_Answer = "1";
        Modal_Driver driver;
        // The action must be queued before Show_Msg, which does not return until the box has
        // closed. Acted() keeps counting over the life of the driver, so it reads 1 after this box
        // and 2 after the next.
        driver.Next<Dialog>([](Dialog &box) {
            QVERIFY(QApplication::activeModalWidget() == &box);
            QCOMPARE(box.ZelLabel1->Caption(), crlf + "Sure ?");
            QTest::keyClick(&box, Qt::Key_Escape);
        });
        Show_Msg(nullptr, "Sure ?", 2, 1);
        QCOMPARE(driver.Acted(), 1);
        QCOMPARE(G_Answer, QString("0"));
        QVERIFY(!QApplication::activeModalWidget());

        driver.Next<Dialog>([](Dialog &box) { QTest::keyClick(&box, Qt::Key_Return); });
        Show_Msg(nullptr, "Delete ?", 2, 3);
        QCOMPARE(driver.Acted(), 2);
        QCOMPARE(G_Answer, QString("1"));
    }

    // Layouts 6 and 8 are modeless: Show_Msg returns while the box is still up, so no driver is
    // needed. The QPointer turns null when the first box is destroyed, which is how the
    // replacement is seen.
    void show_msg_modeless_box_stays_and_is_replaced()
    {
        Show_Msg(nullptr, "Working", 1, 6);
        QPointer<Dialog> first = Dialog_Form();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        first->ZelLabel1->Set_Caption("Still working");
        Show_Msg(nullptr, "Next step", 1, 8);
        QVERIFY(!first); // released before the new box came up
        QVERIFY(Dialog_Form());
        QCOMPARE(Dialog_Form()->ZelLabel1->Caption(), crlf + "Next step");
        QVERIFY(Dialog_Form()->Picture1->isVisible());
        Unload_Dialog();
        QVERIFY(!Dialog_Form());
    }

    // The single queued answer must be saved for the question that needs one. The progress box
    // still comes up and is recorded, but it leaves "1" in the queue, and the Yes/No question then
    // takes it.
    void script_skips_modeless_boxes()
    {
        Msg_Script::Queue({"1"});
        Show_Msg(nullptr, "Backing up", 1, 8);
        QVERIFY(Dialog_Form());
        QCOMPARE(G_Answer, QString("0"));
        Show_Msg(nullptr, "Overwrite ?", 2, 3);
        QCOMPARE(G_Answer, QString("1"));
        QCOMPARE(Msg_Script::Asked_List().size(), 2);
        QCOMPARE(Msg_Script::Asked_List()[0].layout, 8);
        // With the script cleared, later Show_Msg calls bring up real boxes again.
        Msg_Script::Reset();
    }

    // Enter and OK accept the text, Shift+Enter adds a break, and Esc does nothing. Closing the
    // window in another way drops the text: default "x" plus typed "y" still answers with an empty
    // string.
    void input_box_answers_data()
    {
        QTest::addColumn<QString>("default_text");
        QTest::addColumn<QString>("typing");  // keys typed; "|" Shift+Enter, "<" clears the box
        QTest::addColumn<QString>("confirm"); // "Enter", "OK", "Esc then Enter", "close"
        QTest::addColumn<QString>("answer");
        QTest::newRow("OK keeps the default") << "Default"
                                              << ""
                                              << "OK"
                                              << "Default";
        QTest::newRow("cleared then OK") << "Default"
                                         << "<"
                                         << "OK"
                                         << "";
        QTest::newRow("typed then Enter") << ""
                                          << "Penny Black"
                                          << "Enter"
                                          << "Penny Black";
        QTest::newRow("Shift+Enter twice") << ""
                                           << "ab||"
                                           << "OK"
                                           << "ab" + crlf + crlf;
        QTest::newRow("default with a break") << "a" + crlf + "b"
                                              << ""
                                              << "Enter"
                                              << "a" + crlf + "b";
        QTest::newRow("Esc leaves it open") << "x"
                                            << ""
                                            << "Esc then Enter"
                                            << "x";
        QTest::newRow("closed otherwise") << "x"
                                          << "y"
                                          << "close"
                                          << "";
    }
    void input_box_answers()
    {
        QFETCH(QString, default_text);
        QFETCH(QString, typing);
        QFETCH(QString, confirm);
        QFETCH(QString, answer);
        G_Answer = "stale";
        G_Input_Prompt = "Name ?";
        M_Input box;
        box.Form_Load();
        // The input box clears the answer to an empty string when it loads, where the message box
        // uses "0".
        QCOMPARE(G_Answer, QString());
        box.Set_Text1_Text(default_text);
        box.show();
        // Some platforms never report the window as active, so being visible is accepted as well.
        QVERIFY(QTest::qWaitForWindowActive(&box) || box.isVisible());
        box.Text1->setFocus();
        // With the cursor at the end, typed keys are added after the default text and not before
        // it.
        box.Text1->moveCursor(QTextCursor::End);
        for (const QChar ch : typing) {
            if (ch == '|')
                QTest::keyClick(box.Text1, Qt::Key_Return, Qt::ShiftModifier);
            else if (ch == '<')
                box.Text1->clear();
            else
                QTest::keyClicks(box.Text1, QString(ch));
        }
        if (confirm == "Enter") {
            QTest::keyClick(box.Text1, Qt::Key_Return);
        } else if (confirm == "OK") {
            QTest::mouseClick(box.MBX1, Qt::LeftButton);
        } else if (confirm == "Esc then Enter") {
            QTest::keyClick(box.Text1, Qt::Key_Escape);
            QVERIFY(box.isVisible());
            QCOMPARE(G_Answer, QString());
            QTest::keyClick(box.Text1, Qt::Key_Return);
        } else {
            box.close();
        }
        QVERIFY(!box.isVisible());
        QCOMPARE(G_Answer, answer);
    }

    // Form_Load applies the same two-break rule as the message box and writes the result back into
    // G_Input_Prompt. The prompt must therefore be set afresh before each load, or the second load
    // would work on an already lowered text.
    void input_prompt_starts_a_line_lower()
    {
        const QList<std::pair<QString, QString>> cases = {
            {"Name ?", crlf + "Name ?"},
            {"", crlf},
            {"a" + crlf + "b" + crlf + "c", "a" + crlf + "b" + crlf + "c"},
        };
        for (const auto &[prompt, shown] : cases) {
            G_Input_Prompt = prompt;
            M_Input box;
            box.Form_Load();
            QCOMPARE(G_Input_Prompt, shown);
            QCOMPARE(box.ZelLabel1->Caption(), shown);
        }
        G_Input_Prompt = "Please Input File Name";
        M_Input box;
        box.Form_Load();
        box.Set_Text1_Text("scan01");
        box.show();
        QCOMPARE(inked_lines(box.ZelLabel1, box.ZelLabel1->Font(), 2), (QList<bool>{false, true}));
        box.grab().save(QDir(Test_Env::renderings_dir()).filePath("m_input.png"));
    }

    // Both boxes load dressed: rounded, framed in the scheme, the banner
    // across the top, and no button left with its hover frame.
    void boxes_load_dressed()
    {
        // The scheme has to be chosen first because the dressing is painted while the box loads.
        G_Schema = 11;
        auto check = [](QWidget &box, int banner_top_twips, const QString &png) {
            QVERIFY(!box.mask().isEmpty());
            QVERIFY(!box.mask().contains(QPoint(0, 0)));
            QVERIFY(box.mask().contains(QPoint(box.width() / 2, box.height() / 2)));
            for (ZelButton *b : box.findChildren<ZelButton *>())
                QCOMPARE(b->Border(), 0);
            // The same dressing without the banner differs only where the
            // banner lies.
            QWidget bare;
            // The bare widget needs the box's size before it is dressed, or the two paintings
            // could not be compared pixel by pixel.
            bare.resize(box.size());
            Apply_Schema(&bare, true);
            // The canvases are compared instead of grabs, since a grab of the box would include
            // its child widgets and the bare one has none.
            const QImage with = persistentCanvas::imageOf(&box);
            const QImage without = persistentCanvas::imageOf(&bare);
            const int top = Twips_To_Pixels(banner_top_twips);
            // Counts the differing pixels over the full width, from the first row up to but not
            // including the last.
            auto differ = [&](int from, int to) {
                int n = 0;
                for (int y = from; y < to; ++y)
                    for (int x = 0; x < box.width(); ++x)
                        n += with.pixel(x, y) != without.pixel(x, y);
                return n;
            };
            // For the message box, 600 twips is 40 pixels, so rows 40 to 89 must hold more than
            // 200 changed pixels. The bottom 60 rows must match exactly, which shows that the
            // banner leaves the rest of the dressing alone.
            QVERIFY2(differ(top, top + 50) > 200,
                     qPrintable(QString::number(differ(top, top + 50))));
            QCOMPARE(differ(box.height() - 60, box.height()), 0);
            QVERIFY(box.grab().save(QDir(Test_Env::renderings_dir()).filePath(png)));
        };
        auto box = loaded_box(4, "Do you wish to minimise this program ?", 2);
        QVERIFY(box->windowFlags() & Qt::WindowStaysOnTopHint);
        check(*box, 600, "dressed_message.png");
        G_Input_Prompt = "Please Input File Name";
        M_Input input;
        input.Form_Load();
        input.show();
        check(input, 800, "dressed_input.png");
    }

    // The print progress window's text stands clear of its emblem: the
    // pixels the text changes (the window drawn with and without it) lie
    // outside the emblem's box, and above Cancel, inside the window.
    void print_progress_text_clear_of_its_emblem()
    {
        G_Schema = 11;
        Page_Target printer(Page_Target::Kind::Printer);
        // The progress window has to be attached to the printer before a page is reported, since
        // that report is what shows it.
        Print_Progress progress(nullptr, printer, 40);
        QVERIFY(printer.page_done(8)); // the ninth page begins: the window shows
        QVERIFY(progress.isVisible());
        QCOMPARE(progress.Text(), QStringLiteral("Printing page 9 of 40"));
        const QRect emblem = Emblem_Rect(&progress);
        QVERIFY(!emblem.isNull());
        QVERIFY(progress.rect().contains(emblem));

        auto *label = progress.findChild<QLabel *>(QStringLiteral("Label1"));
        QVERIFY(label);
        // The only change between the two grabs is the label's text, so the pixels that differ are
        // the text itself. Both are converted to one format so that pixel values compare directly.
        const QImage with_text = progress.grab().toImage().convertToFormat(QImage::Format_RGB32);
        label->setText(QString());
        const QImage without = progress.grab().toImage().convertToFormat(QImage::Format_RGB32);
        label->setText(QStringLiteral("Printing page 9 of 40"));
        // Starts empty and grows to the bounding box of the changed pixels: changes at (10, 5) and
        // (80, 18) give a rectangle at (10, 5), 71 wide and 14 high.
        QRect text;
        for (int y = 0; y < with_text.height(); ++y)
            for (int x = 0; x < with_text.width(); ++x)
                if (with_text.pixel(x, y) != without.pixel(x, y))
                    text |= QRect(x, y, 1, 1);
        // Guards the checks that follow. If no text were drawn the rectangle would be empty, and
        // an empty rectangle intersects nothing, so the overlap test would pass without proving
        // anything.
        QVERIFY(text.width() > 60);
        QVERIFY2(!text.intersects(emblem),
                 qPrintable(QStringLiteral("text %1,%2 %3x%4, emblem %5,%6 %7x%8")
                                .arg(text.x())
                                .arg(text.y())
                                .arg(text.width())
                                .arg(text.height())
                                .arg(emblem.x())
                                .arg(emblem.y())
                                .arg(emblem.width())
                                .arg(emblem.height())));
        QVERIFY(progress.rect().contains(text));
        const QRect cancel = Rect_In(&progress, progress.Cancel_Button());
        QVERIFY(text.bottom() < cancel.top());
        QVERIFY(progress.rect().contains(cancel));
        QVERIFY(with_text.save(QDir(Test_Env::renderings_dir()).filePath("print_progress.png")));
    }

    void input_msg_round_trip()
    {
        Modal_Driver driver;
        driver.Next<M_Input>([](M_Input &box) {
            QVERIFY(QApplication::activeModalWidget() == &box);
            QCOMPARE(box.Text1_Text(), QString("old"));
            QCOMPARE(box.ZelLabel1->Caption(), crlf + "New name ?");
            // Selecting the default first makes the typing replace it; otherwise the answer would
            // mix "old" and "new".
            box.Text1->selectAll();
            QTest::keyClicks(box.Text1, "new");
            // The keypad's Enter is a different Qt key from Return, and it must confirm the input
            // box as well.
            QTest::keyClick(box.Text1, Qt::Key_Enter, Qt::KeypadModifier);
        });
        Input_Msg(nullptr, "New name ?", "old");
        QCOMPARE(driver.Acted(), 1);
        QCOMPARE(G_Answer, QString("new"));
    }
};

// The class with Q_OBJECT is defined in a source file, so its moc output has to be included here,
// after the definition.
TAVRO_TEST_MAIN(Tst_Dialogs)
#include "tst_dialogs.moc"
