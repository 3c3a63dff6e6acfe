// The push button: faces, events, hover border, caption placing and its
// stored design.

#include "rendering_checks.h"
#include "test_env.h"

#include "controls/zel_art.h"
#include "controls/zel_button.h"

#include <QSignalSpy>

namespace {

// Drives a ZelButton with simulated mouse and key input and direct calls, then compares its faces,
// signals, rectangles, stored properties and grabbed pixels with expected values. Qt Test calls
// init before a test or data row and cleanup after it, so each starts with a new form and button.
// The button's rectangles and event points are in twips while Qt input and images are in pixels,
// so the tests convert at 15 twips to the pixel. Helpers unpack recorded signals, find a point to
// press and reduce an image to counts per column.
struct Event_Args {
    int button, shift;
    float x, y;
};

// Takes one recorded signal in the order button, shift, x, y. The list is indexed without a check,
// so it must hold four arguments.
Event_Args args_of(const QList<QVariant> &a)
{
    return {a[0].toInt(), a[1].toInt(), a[2].toFloat(), a[3].toFloat()};
}

// Turns the centre of a twip rectangle into the nearest whole pixel, ready for QTest: a centre at
// 900, 300 twips becomes 60, 20.
QPoint centre_px(const QRectF &twips)
{
    return QPointF(twips.center().x() / 15.0, twips.center().y() / 15.0).toPoint();
}

// Pixels of exactly the colour, counted per column of the image (only the
// columns from the first to the last that hold any).
QList<int> columns_of(const QImage &img, QRgb colour)
{
    QList<int> counts;
    // The mask drops the alpha byte, so the match rests on red, green and blue alone.
    for (int x = 0; x < img.width(); ++x) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        counts << n;
    }
    // Trimming stops at the first column that holds the colour, so gaps inside the shape stay as
    // zeros or low counts. An image without the colour gives an empty list, which callers must
    // check before using first() or last().
    while (!counts.isEmpty() && counts.first() == 0)
        counts.removeFirst();
    while (!counts.isEmpty() && counts.last() == 0)
        counts.removeLast();
    return counts;
}

} // namespace

class Tst_Zel_Button : public QObject {
    Q_OBJECT

    QWidget *form = nullptr;
    // Owned by form, so deleting the form in cleanup deletes it too; the pointer must not be used
    // again until init sets it.
    ZelButton *btn = nullptr;

private Q_SLOTS:
    void init()
    {
        form = new QWidget;
        form->resize(400, 300);
        btn = new ZelButton(form);
        // 120 by 40 pixels is 1800 by 600 twips, the size the hover tests count on.
        btn->setGeometry(20, 20, 120, 40);
        btn->Set_Text("&Save");
        form->show();
        // Mouse and focus tests need a window that is really on screen, so the test waits for it
        // here.
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    void cleanup()
    {
        delete form;
        form = nullptr;
    }

    void click_on_caption_switches_face_and_reports_zero_point()
    {
        QSignalSpy down(btn, &ZelButton::MouseDown), up(btn, &ZelButton::MouseUp);
        // The press lands on the middle of the caption, yet the signals are expected to carry 0, 0
        // instead of that point.
        const QPoint at = centre_px(btn->Caption_Rect());
        QTest::mousePress(btn, Qt::LeftButton, {}, at);
        QCOMPARE(btn->Face_Shown(), ZelButton::Face_Down);
        QCOMPARE(down.count(), 1);
        // MouseUp must wait for the release; the press alone raises MouseDown.
        QCOMPARE(up.count(), 0);
        const Event_Args d = args_of(down.at(0));
        QCOMPARE(d.button, 1);
        QCOMPARE(d.x, 0.f);
        QCOMPARE(d.y, 0.f);
        QTest::mouseRelease(btn, Qt::LeftButton, {}, at);
        QCOMPARE(btn->Face_Shown(), ZelButton::Face_Up);
        QCOMPARE(up.count(), 1);
        const Event_Args u = args_of(up.at(0));
        QCOMPARE(u.button, 1);
        QCOMPARE(u.x, 0.f);
        QCOMPARE(u.y, 0.f);
    }

    void press_on_edge_strip_reports_point_without_face_change()
    {
        QSignalSpy down(btn, &ZelButton::MouseDown), up(btn, &ZelButton::MouseUp);
        // Column 119 of 120 lies outside the faces but still inside the control, so the events
        // arrive while the face stays up.
        const QPoint strip(btn->width() - 1, 10); // the faces end one pixel short
        QTest::mousePress(btn, Qt::LeftButton, Qt::ShiftModifier, strip);
        QCOMPARE(btn->Face_Shown(), ZelButton::Face_Up);
        QTest::mouseRelease(btn, Qt::LeftButton, Qt::ShiftModifier, strip);
        QCOMPARE(btn->Face_Shown(), ZelButton::Face_Up);
        QCOMPARE(down.count(), 1);
        QCOMPARE(up.count(), 1);
        for (const auto &a : {args_of(down.at(0)), args_of(up.at(0))}) {
            QCOMPARE(a.shift, 1);
            // Here the real point is reported in twips: 119 * 15 = 1785 across and 10 * 15 = 150
            // down.
            QCOMPARE(a.x, float((btn->width() - 1) * 15));
            QCOMPARE(a.y, 150.f);
        }
    }

    void space_and_enter_raise_mouse_up()
    {
        QSignalSpy down(btn, &ZelButton::MouseDown), up(btn, &ZelButton::MouseUp);
        btn->setFocus();
        QTest::keyClick(btn, Qt::Key_Space);
        QTest::keyClick(btn, Qt::Key_Return);
        QTest::keyClick(btn, Qt::Key_Enter);
        QTest::keyClick(btn, Qt::Key_A);
        // Space, Return and Enter count one each and the letter A none. Keys raise MouseUp without
        // a MouseDown before it, so a handler must not expect the pair.
        QCOMPARE(up.count(), 3);
        QCOMPARE(down.count(), 0);
        // A key has no pointer position, so button, shift and both coordinates are zero.
        for (const auto &a : up) {
            const Event_Args e = args_of(a);
            QVERIFY(e.button == 0 && e.shift == 0 && e.x == 0 && e.y == 0);
        }
        QCOMPARE(btn->Face_Shown(), ZelButton::Face_Up);
    }

    void disabled_button_raises_only_mouse_move()
    {
        btn->Set_Disabled(true);
        QCOMPARE(btn->Face_Shown(), ZelButton::Face_Disabled);
        QVERIFY(!btn->Caption_Shown());
        QVERIFY(btn->Shadow_Shown()); // the grey caption stands in
        QCOMPARE(btn->Shadow_Caption_Colour(), k_light_grey);
        QSignalSpy down(btn, &ZelButton::MouseDown), up(btn, &ZelButton::MouseUp),
            move(btn, &ZelButton::MouseMove), shown(btn, &ZelButton::Show);
        const QPoint mid(btn->width() / 2, btn->height() / 2);
        QTest::mouseMove(btn, mid);
        QTest::mouseClick(btn, Qt::LeftButton, {}, mid);
        btn->setFocus();
        QTest::keyClick(btn, Qt::Key_Space);
        QTest::keyClick(btn, Qt::Key_Return);
        // Showing the button again while it is disabled must not raise Show; the same hide and
        // show after enabling raises it once.
        btn->hide();
        btn->show();
        QCOMPARE(down.count(), 0);
        QCOMPARE(up.count(), 0);
        QCOMPARE(shown.count(), 0);
        // A lower bound, because the number of move events is not fixed by this test.
        QVERIFY(move.count() >= 1);
        QCOMPARE(btn->Face_Shown(), ZelButton::Face_Disabled);
        // The point is well inside the margins and would light the border on an enabled button, so
        // the 0 comes from the disabled state.
        btn->Check(0, 0, 600, 300);
        QCOMPARE(btn->Border(), 0);

        btn->Set_Disabled(false);
        QCOMPARE(btn->Face_Shown(), ZelButton::Face_Up);
        QVERIFY(btn->Caption_Shown());
        QCOMPARE(btn->Shadow_Caption_Colour(), btn->ShadowColor());
        btn->hide();
        btn->show();
        QCOMPARE(shown.count(), 1);
    }

    void hover_border_margin_data()
    {
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<int>("border");
        // The border lights from 90 twips (6 pixels) inside each edge, limits included. With w =
        // 1800 and h = 600, x may run from 90 to 1710 and y from 90 to 510; one twip beyond, at
        // 89, 1711 or 511, turns it off.
        const float w = 120 * 15, h = 40 * 15;
        QTest::newRow("left 90") << 90.f << 300.f << 1;
        QTest::newRow("left 89") << 89.f << 300.f << 0;
        QTest::newRow("right w-90") << w - 90 << 300.f << 1;
        QTest::newRow("right w-89") << w - 89 << 300.f << 0;
        QTest::newRow("top 90") << 900.f << 90.f << 1;
        QTest::newRow("top 89") << 900.f << 89.f << 0;
        QTest::newRow("bottom h-90") << 900.f << h - 90 << 1;
        QTest::newRow("bottom h-89") << 900.f << h - 89 << 0;
    }
    void hover_border_margin()
    {
        QFETCH(float, x);
        QFETCH(float, y);
        QFETCH(int, border);
        // Without this step the rows that expect 0 would not test switching the border off.
        btn->Check(0, 0, 900, 300); // start from "on"
        btn->Check(0, 0, x, y);
        QCOMPARE(btn->Border(), border);
    }

    void hover_border_follows_real_moves()
    {
        QSignalSpy move(btn, &ZelButton::MouseMove);
        // On the up face, away from the caption: 6 pixels is 90 twips.
        QTest::mouseMove(btn, QPoint(6, btn->height() - 8));
        QCOMPARE(btn->Border(), 1);
        // 5 pixels is 75 twips, short of the 90 needed. The height stays at 32 pixels, or 480
        // twips, inside the lower limit of 510, so x alone decides.
        QTest::mouseMove(btn, QPoint(5, btn->height() - 8));
        QCOMPARE(btn->Border(), 0);
        QVERIFY(!move.isEmpty());
        QCOMPARE(args_of(move.last()).x, 75.f);
        btn->Check(0, 0, 600, 300);
        btn->Set_Border(0); // as the form's own mouse move resets it
        QCOMPARE(btn->Border(), 0);
        btn->Check(0, 0, 600, 300);
        // The button must hold the focus before it can lose it; the Check just above lit the
        // border, so the change to 0 comes from the focus leaving.
        btn->setFocus();
        form->setFocus();
        QCOMPARE(btn->Border(), 0); // losing the focus turns it off
    }

    void caption_and_icon_placing()
    {
        btn->resize(200, 80);
        // The new size in twips is 3000 by 1200.
        const double w = 200 * 15, h = 80 * 15;
        btn->Set_IconTop(500);
        btn->Set_IconVisible(true);
        btn->Set_iconWidth(240);
        btn->Set_iconHeight(300);
        // The alignment may be a number or its text form, as a stored design can hold either; both
        // must place the caption alike.
        for (const QVariant &v : {QVariant(0.9), QVariant(QStringLiteral("0.9"))}) {
            // The two names work crosswise: TAlignH is the share of free height above the caption
            // and TAlignV the share of free width to its left. For a caption 300 twips high, the
            // top would be 0.9 * (1200 - 300) = 810.
            btn->Set_TAlignH(v);
            btn->Set_TAlignV(0.4);
            const QRectF cap = btn->Caption_Rect();
            QCOMPARE(cap.top(), 0.9 * (h - cap.height()));
            QCOMPARE(cap.left(), 0.4 * (w - cap.width()));
            const QRectF icon = btn->Icon_Rect();
            // The icon is centred across, here at (3000 - 240) / 2 = 1380, while its top is taken
            // straight from IconTop. Neither depends on the caption's alignment.
            QCOMPARE(icon.left(), (w - 240) / 2);
            QCOMPARE(icon.top(), 500.0);
            QCOMPARE(icon.size(), QSizeF(240, 300));
            QVERIFY(btn->Icon_Shown());
        }
        const QFontMetrics fm(btn->Font());
        // The ampersand marks the shortcut letter and takes no room, so the box is measured from
        // Save alone, in pixels times 15.
        QCOMPARE(btn->Caption_Rect().width(), fm.horizontalAdvance("Save") * 15.0);
    }

    void text_change_keeps_caption_place_until_layout()
    {
        const QPointF before = btn->Caption_Rect().topLeft();
        btn->Set_Text("A much longer caption");
        // Set_Text does not align the caption anew: its top left corner stays put until a resize
        // lays the button out.
        QCOMPARE(btn->Caption_Rect().topLeft(), before);
        btn->resize(btn->width() + 60, btn->height());
        const QRectF cap = btn->Caption_Rect();
        // The share of 0.5 is the alignment the button starts with. The width is now 180 pixels,
        // so the free room is 2700 twips less the caption's width.
        QCOMPARE(cap.left(), 0.5 * (btn->width() * 15 - cap.width()));
    }

    void shadow_goes_right_and_down_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("offset");
        // The same offset applies across and down, in steps of one pixel (15 twips). Types 1 and 2
        // put the shadow right and below, 3 and 4 left and above.
        QTest::newRow("1") << 1 << 15.0;
        QTest::newRow("2") << 2 << 30.0;
        QTest::newRow("3") << 3 << -15.0;
        QTest::newRow("4") << 4 << -30.0;
    }
    void shadow_goes_right_and_down()
    {
        QFETCH(int, type);
        QFETCH(double, offset);
        btn->Set_TextShadow(type);
        QVERIFY(btn->Shadow_Shown());
        QCOMPARE(btn->Shadow_Rect().topLeft() - btn->Caption_Rect().topLeft(),
                 QPointF(offset, offset));
        // An unknown value leaves the shadow as it stood.
        btn->Set_TextShadow(5);
        QVERIFY(btn->Shadow_Shown());
        QCOMPARE(btn->Shadow_Rect().topLeft() - btn->Caption_Rect().topLeft(),
                 QPointF(offset, offset));
        // Zero is a known value and hides the shadow, unlike the unknown 5, which was ignored.
        btn->Set_TextShadow(0);
        QVERIFY(!btn->Shadow_Shown());
    }

    void ttype_keeps_any_value_and_shows_up_face()
    {
        btn->Set_Disabled(true);
        // Setting TType brings back the up face even on a disabled button, but does not enable it:
        // the face alone does not tell the state. The value keeps its type, so text comes back as
        // text.
        btn->Set_TType(QStringLiteral("49"));
        QCOMPARE(btn->TType(), QVariant(QStringLiteral("49")));
        QCOMPARE(btn->Face_Shown(), ZelButton::Face_Up);
        QSignalSpy down(btn, &ZelButton::MouseDown);
        QTest::mouseClick(btn, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(down.count(), 0); // still disabled
    }

    void text_visible_false_hides_both_captions()
    {
        btn->Set_TextShadow(2);
        btn->Set_TextVisible(false);
        QVERIFY(!btn->Caption_Shown());
        QVERIFY(!btn->Shadow_Shown());
        btn->Set_Disabled(true);
        QVERIFY(!btn->Shadow_Shown());
    }

    void bag_defaults_when_absent()
    {
        // Although a child of form, this button lives on the stack. It is destroyed when the slot
        // ends, before cleanup deletes the form, so it is not deleted twice.
        ZelButton b(form);
        // An empty bag makes the reader fall back to its own default for each property, and those
        // are the values compared below.
        b.Read_Properties(Property_Bag());
        QCOMPARE(b.FontName(), QStringLiteral("Verdana"));
        QCOMPARE(b.FontSize(), 14.f);
        QVERIFY(!b.FontBold());
        QCOMPARE(b.Text(), QStringLiteral("Text"));
        QCOMPARE(b.iconWidth(), 300);
        QCOMPARE(b.iconHeight(), 300);
        QCOMPARE(Number_Of(b.TAlignH()), 0.5);
        QCOMPARE(Number_Of(b.TAlignV()), 0.5);
        QCOMPARE(b.ShadowColor(), 0xFFFFFFu);
        QCOMPARE(b.ForeColor(), 0u);
        QVERIFY(b.TextVisible());
        QVERIFY(!b.IconVisible());
        QVERIFY(!b.Disabled());
        Property_Bag out;
        b.Write_Properties(out);
        // The caption's font object differs from the host's once the
        // defaults of its name and size are applied, so only it is written.
        QCOMPARE(out.keys(), QStringList({"Font"}));
    }

    void bag_round_trip_and_key_case()
    {
        // The keys vary in case and several numbers are given as text, so reading must match keys
        // loosely and convert values.
        const Property_Bag in{
            {"iconwidth", 450},          {"ICONHEIGHT", "210"}, {"ShadowColor", "&HC0C0C0"},
            {"TAlignH", "0.9"},          {"TType", "49"},       {"Text", "&Quit"},
            {"TextShadow", 2},           {"Border", 1},         {"FontBold", "True"},
            {"FontName", "DejaVu Sans"}, {"FontSize", 11}};
        ZelButton b(form);
        // The height is fixed before reading because the caption's top is checked against 40 * 15
        // = 600 twips below.
        b.resize(150, 40);
        b.Read_Properties(in);
        QCOMPARE(b.iconWidth(), 450);
        QCOMPARE(b.iconHeight(), 210);
        QCOMPARE(b.ShadowColor(), 0xC0C0C0u);
        QCOMPARE(b.TType(), QVariant("49"));
        QCOMPARE(b.Border(), 1);
        QVERIFY(b.FontBold());
        QCOMPARE(b.FontName(), QStringLiteral("DejaVu Sans"));
        const QRectF cap = b.Caption_Rect();
        QCOMPARE(cap.top(), 0.9 * (40 * 15 - cap.height()));

        Property_Bag out;
        b.Write_Properties(out);
        // Writing uses its own key order and spelling, not those of the bag read: iconwidth comes
        // back as IconWidth. Properties at their defaults, such as TAlignV, are missing.
        QCOMPARE(out.keys(), QStringList({"Font", "FontBold", "FontName", "FontSize", "TType",
                                          "Border", "IconWidth", "IconHeight", "TAlignH",
                                          "TextShadow", "Text", "ShadowColor"}));
        // A second button reads what the first wrote and writes it again; the two outputs must
        // agree, or a design would change with each save.
        ZelButton c(form);
        c.Read_Properties(out);
        Property_Bag again;
        c.Write_Properties(again);
        // Values are compared one key at a time so that a failure names the key. Comparing the key
        // lists afterwards also catches keys added by the second write.
        for (const QString &k : out.keys())
            QVERIFY2(Property_Bag::Same_Value(out.value(k), again.value(k)), qPrintable(k));
        QCOMPARE(again.keys(), out.keys());
    }

    void setters_mark_their_keys()
    {
        QSignalSpy changed(btn, &ZelButton::PropertyChanged);
        btn->Set_iconWidth(100);
        btn->Set_Disabled(true);
        btn->Set_TAlignV(0);
        // One signal per setter, carrying the stored key's spelling: Set_iconWidth reports
        // IconWidth.
        QCOMPARE(changed.count(), 3);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("IconWidth"));
        QCOMPARE(changed.at(1).at(0).toString(), QStringLiteral("Disabled"));
        QCOMPARE(changed.at(2).at(0).toString(), QStringLiteral("TAlignV"));
    }

    void created_by_class_name()
    {
        std::unique_ptr<Zel_Control> c(
            Create_Zel_Control("tavro5.zelbutton", form, {{"Text", "&Find"}}));
        auto *b = qobject_cast<ZelButton *>(c.get());
        QVERIFY(b);
        QCOMPARE(b->Text(), QStringLiteral("&Find"));
        QVERIFY(!Create_Zel_Control("Tavro5.Nothing", form));
    }

    // The symbol font's record arrows are drawn, not typeset: a triangle's
    // base is a full column of the caption colour and its tip a short one;
    // first and last stand against a bar.
    void symbol_font_arrows_are_drawn_data()
    {
        // The full end tells the direction: a lone 3 has its base on the right and so points left,
        // a lone 4 the reverse.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("full_left");  // a full column at the left end
        QTest::addColumn<bool>("full_right"); // and at the right end
        QTest::newRow("first") << "33" << true << false;
        QTest::newRow("previous") << "3" << false << true;
        QTest::newRow("next") << "4" << true << false;
        QTest::newRow("last") << "44" << false << true;
    }
    void symbol_font_arrows_are_drawn()
    {
        QFETCH(QString, caption);
        QFETCH(bool, full_left);
        QFETCH(bool, full_right);
        // The lowest byte of a stored colour is red, so &HFF is pure red. The shadow is white,
        // which keeps it out of the red columns counted below.
        btn->Read_Properties({{"Text", caption},
                              {"FontName", "Marlett"},
                              {"FontSize", 14},
                              {"FontBold", true},
                              {"ForeColor", "&HFF"},
                              {"ShadowColor", "&HFFFFFF"},
                              {"TextShadow", 3}});
        const QRgb red = qRgb(255, 0, 0);
        const QList<int> up = columns_of(btn->grab().toImage(), red);
        QVERIFY(!up.isEmpty());
        // The tallest column serves as the measure of a full one, so the test does not depend on
        // the exact size of the arrow. At least 8 pixels are asked for, which rules out a few
        // stray dots.
        const int full = *std::max_element(up.begin(), up.end());
        QVERIFY2(full >= 8, qPrintable(QString::number(full)));
        QCOMPARE(up.first() == full, full_left);
        QCOMPARE(up.last() == full, full_right);
        // The arrow is what the caption box holds, so the caption places it.
        const QRectF box = btn->Caption_Rect();
        // The extra column allows for a box that starts or ends between two pixels.
        QVERIFY(up.size() <= qCeil(box.width() / 15.0) + 1);
        // The search leaves out the end columns and returns up.end() - 1 when no column falls
        // below half the full height. With full = 12, a column of 5 or less counts as the gap.
        if (caption.size() == 2) {
            // Two triangles: the colour thins out once between the ends.
            const auto dip =
                std::find_if(up.begin() + 1, up.end() - 1, [&](int n) { return n < full / 2; });
            QVERIFY(dip != up.end() - 1);
        }

        // Pressed and hovered it keeps its colour; disabled it turns to the
        // grey shadow caption like any text.
        QTest::mousePress(btn, Qt::LeftButton, {}, centre_px(box));
        QCOMPARE(btn->Face_Shown(), ZelButton::Face_Down);
        // Equal lists mean the same shape in the same colour, column by column, though the face
        // behind it has changed.
        QCOMPARE(columns_of(btn->grab().toImage(), red), up);
        QTest::mouseRelease(btn, Qt::LeftButton, {}, centre_px(box));
        btn->Set_Border(1);
        QCOMPARE(columns_of(btn->grab().toImage(), red), up);
        btn->Set_Disabled(true);
        const QImage off = btn->grab().toImage();
        QVERIFY(columns_of(off, red).isEmpty());
        // The red is gone and the grey arrow must span as many columns; the counts within them are
        // not compared.
        QCOMPARE(columns_of(off, Ole_Colour(k_light_grey).rgb()).size(), up.size());

        // The same digits in a text font stay text.
        btn->Set_Disabled(false);
        // Enabling restores the red caption, so the different columns come from the font change
        // and not from a missing caption.
        btn->Set_FontName("DejaVu Sans");
        const QList<int> text = columns_of(btn->grab().toImage(), red);
        QVERIFY(text != up);
    }

    void renders_each_state()
    {
        // The board is on the stack and owns the five buttons, which go with it when the slot
        // ends.
        QWidget board;
        board.setStyleSheet("background: #dfe6ee");
        board.resize(560, 90);
        const char *names[] = {"up", "hover", "down", "disabled", "icon"};
        QList<ZelButton *> buttons;
        for (int i = 0; i < 5; ++i) {
            auto *b = new ZelButton(&board);
            // Steps of 108 leave 8 pixels between buttons of 100; the last ends at 542, inside the
            // board's 560.
            b->setGeometry(10 + i * 108, 20, 100, 34);
            b->Read_Properties({{"Text", "&Save"},
                                {"ForeColor", "&HFFFFFF"},
                                {"ShadowColor", 0},
                                {"TextShadow", 1},
                                {"FontName", "DejaVu Sans"},
                                {"FontSize", 10},
                                {"FontBold", true}});
            Zel_Art::Dress_Button(*b);
            buttons << b;
        }
        board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        // The button is 1500 by 510 twips, so 600, 200 lies inside the 90 twip margins and lights
        // the hover border.
        buttons[1]->Check(0, 0, 600, 200);
        // The button is held down until the pictures are taken; an earlier release would bring
        // back the up face.
        QTest::mousePress(buttons[2], Qt::LeftButton, {}, QPoint(50, 17));
        buttons[3]->Set_Disabled(true);
        QPixmap icon(16, 16);
        icon.fill(QColor(0xF2, 0xB1, 0x34));
        buttons[4]->Set_IconPicture(icon);
        // 240 twips is 16 pixels, the size of the pixmap. With its top at 60 twips (4 pixels), the
        // icon sits high, and the alignment of 0.9 below moves the caption towards the bottom.
        buttons[4]->Set_iconWidth(240);
        buttons[4]->Set_iconHeight(240);
        buttons[4]->Set_IconTop(60);
        buttons[4]->Set_IconVisible(true);
        buttons[4]->Set_TAlignH(0.9);
        const QString dir = Test_Env::renderings_dir();
        QList<QImage> faces;
        for (int i = 0; i < 5; ++i) {
            faces << buttons[i]->grab().toImage();
            QVERIFY(faces[i].save(dir + "/zel_button_" + names[i] + ".png"));
        }
        QVERIFY(board.grab().save(dir + "/zel_button_states.png"));
        QCOMPARE(buttons[2]->Face_Shown(), ZelButton::Face_Down);
        QCOMPARE(buttons[3]->Face_Shown(), ZelButton::Face_Disabled);
        QTest::mouseRelease(buttons[2], Qt::LeftButton, {}, QPoint(50, 17));

        // Every button shows a face over the board, the white caption
        // inside its rectangle, and each state a picture of its own.
        const QColor ground(0xdf, 0xe6, 0xee);
        const QColor white(Qt::white);
        for (int i = 0; i < 5; ++i) {
            const QImage &f = faces[i];
            // The board's colour must be missing from more than half of the picture, here over
            // 1700 of 100 * 34 pixels; a button without a face would let it show through.
            QVERIFY2(Unlike_Ink(f, f.rect(), ground).count > f.width() * f.height() / 2, names[i]);
            if (i == 3)
                continue; // the disabled caption is greyed
            // Twips become pixels, and toAlignedRect widens the result to whole pixels so that no
            // edge of the text is cut off.
            const QRect caption = QRectF(buttons[i]->Caption_Rect().topLeft() / 15,
                                         buttons[i]->Caption_Rect().size() / 15)
                                      .toAlignedRect();
            QVERIFY2(Pixels_Near(f, caption, white, 40) > 20, names[i]);
            // The white in the whole picture must stay under three times the white in the caption
            // box; a mostly white face would pass the check above but not this one.
            QVERIFY2(Pixels_Near(f, f.rect(), white, 40) < 3 * Pixels_Near(f, caption, white, 40),
                     names[i]); // the white is the caption's
        }
        QVERIFY(faces[2] != faces[0]);
        QVERIFY(faces[3] != faces[0]);
        // The icon's colour inside the icon's place, on that button only.
        const QColor amber(0xF2, 0xB1, 0x34);
        const QRect icon_at =
            QRectF(buttons[4]->Icon_Rect().topLeft() / 15, buttons[4]->Icon_Rect().size() / 15)
                .toAlignedRect();
        // The icon covers 16 * 16 = 256 pixels, so over 100 near its colour shows it was drawn in
        // place. The plain button must have none, which proves that the colour does not come from
        // the face.
        QVERIFY(Pixels_Near(faces[4], icon_at, amber, 12) > 100);
        QCOMPARE(Pixels_Near(faces[0], faces[0].rect(), amber, 12), 0);
    }
};

TAVRO_TEST_MAIN(Tst_Zel_Button)
#include "tst_zel_button.moc"
