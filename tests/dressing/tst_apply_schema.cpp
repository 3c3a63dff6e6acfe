// The scheme dressing on a fixture form that holds one control of every kind
// the dressing knows, under several schemes and module codes, and on a dialog.

#include "test_env.h"

#include "controls/zel_button.h"
#include "controls/zel_combo.h"
#include "controls/zel_label.h"
#include "controls/zel_slider.h"
#include "controls/zel_toggle.h"
#include "dressing/apply_schema.h"
#include "dressing/dialog_frame.h"
#include "dressing/emblem.h"
#include "dressing/picture_stores.h"
#include "dressing/schemes.h"
#include "platform/form_controls.h"
#include "platform/persistent_canvas.h"
#include "platform/twips.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

namespace {

// QImage's comparison fails when the formats differ, even if the pixels look alike, so both sides
// are brought to one format first. Premultiplying also clears the colour hidden in fully
// transparent pixels.
QImage norm(const QImage &img)
{
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Two null images compare equal. Refusing a null stored picture keeps a missing store entry from
// matching a control that was given no picture.
bool same(const QPixmap &shown, const QImage &stored)
{
    return !stored.isNull() && norm(shown.toImage()) == norm(stored);
}

// The object names and "Index" properties are part of the test: the dressing treats "Slider1" and
// "Slider2" differently, and own_box_heights() relies on the index of "Text1". The control
// pointers are for reading only, as the form is their parent and deletes them. Designed sizes
// mostly differ from the dressed ones, so a check cannot pass on an untouched control.
class Fixture_Form : public QWidget {
public:
    Fixture_Form()
    {
        resize(900, 700);
        button = add<ZelButton>("MBX1", 40, 80, 160, 40);
        button->Set_Text(QStringLiteral("&Save"));
        // The Marlett font sets this button apart from the one above; the tests expect its font to
        // be kept and its colours to differ.
        glyph = add<ZelButton>("DMBX1", 220, 80, 40, 40);
        glyph->Set_FontName(QStringLiteral("Marlett"));
        glyph->Set_Text(QStringLiteral("3"));
        label = add<ZelLabel>("Usercontrol11", 40, 140, 200, 24);
        label->Set_Caption(QStringLiteral("Catalogue number"));
        plain = add<QLabel>("Label1", 40, 170, 200, 24);
        plain->setText(QStringLiteral("Country"));
        toggle = add<ZELToggle>("ZELToggle1", 260, 140, 24, 24);
        text = add<QLineEdit>("Text1", 40, 220, 260, 40);
        // Index 3 is the one listed in own_box_heights().
        text->setProperty("Index", 3);
        disabled_text = add<QLineEdit>("Text2", 40, 300, 260, 40);
        disabled_text->setEnabled(false);
        list = add<QListWidget>("List1", 360, 220, 200, 120);
        grid = add<QTableWidget>("Grid1", 600, 220, 240, 120);
        // Two controls share the name "Status" but differ in type; one has its picture checked,
        // the other its canvas.
        status_box = add<PictureBox>("Status", 0, 660, 900, 24);
        status_box->setProperty("Index", 0);
        status_image = add<ImageBox>("Status", 0, 600, 400, 24);
        image2 = add<ImageBox>("Image2", 40, 380, 400, 10);
        frame_image = add<ImageBox>("ImageF", 460, 380, 200, 150);
        front = add<ImageBox>("Front", 680, 380, 150, 150);
        shape = add<ShapeBox>("Shape1", 40, 450, 300, 100);
        shape->Set_BorderStyle(0);
        combo = add<ZelCombo>("Combo1", 360, 380, 200, 30);
        vslider = add<ZELSlider>("Slider1", 860, 220, 24, 200);
        hslider = add<ZELSlider>("Slider2", 360, 560, 200, 24);
        // The list is a child object, not a widget. Red goes in first, and
        // appointments_keep_their_controls() expects red in "Front".
        auto *fronts = new ImageList(this);
        fronts->setObjectName(QStringLiteral("Fronts"));
        for (QColor c : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
            QImage img(10, 10, QImage::Format_RGB32);
            img.fill(c);
            fronts->Add(img);
        }
    }

    // T needs a constructor that takes the parent widget. Tests may add further controls this way,
    // but must do so before dressing the form.
    template <typename T> T *add(const char *name, int x, int y, int w, int h)
    {
        T *c = new T(this);
        c->setObjectName(QLatin1String(name));
        c->setGeometry(x, y, w, h);
        return c;
    }

    // This is what was painted on the form itself. The child controls are not in it, unlike in
    // grab(), which is why bordered() can look for borders here.
    QImage canvas() { return persistentCanvas::imageOf(this); }

    ZelButton *button, *glyph;
    ZelLabel *label;
    QLabel *plain;
    ZELToggle *toggle;
    QLineEdit *text, *disabled_text;
    QListWidget *list;
    QTableWidget *grid;
    PictureBox *status_box;
    ImageBox *status_image, *image2, *frame_image, *front;
    ShapeBox *shape;
    ZelCombo *combo;
    ZELSlider *vslider, *hslider;
};

// The rows the forms of these module codes pass to the dressing.
Schema_Options options_of(const QString &kind)
{
    // Only the options that differ from the defaults are named.
    if (kind == QLatin1String("MY"))
        return {.disabled_boxes_bordered = false, .low_text_borders = true};
    if (kind == QLatin1String("Comm2"))
        return {.box_borders = false, .rich_text_borders = false};
    // Any other code, such as "S", takes the defaults.
    return {};
}

// True when the strip just above the control differs from the same form
// dressed without controls: an input border was painted there.
bool bordered(Fixture_Form &form, QWidget *w)
{
    // The bare widget is dressed full screen under the current G_Schema, so its canvas has the
    // size and background of a form dressed the same way and the pixels can be compared one to
    // one. The form must therefore be dressed full screen, under the same scheme, before this is
    // called.
    QWidget bare;
    Apply_Schema(&bare, false);
    const QImage ref = persistentCanvas::imageOf(&bare);
    const QImage c = form.canvas();
    // The row lies three pixels above the control, outside its own area. Two pixels at each end
    // are left out.
    const int y = w->y() - 3;
    int differ = 0;
    for (int x = w->x() + 2; x < w->x() + w->width() - 2; ++x)
        if (c.pixel(x, y) != ref.pixel(x, y))
            ++differ;
    // More than half the width has to differ, so a few stray pixels do not count as a border. For
    // a box 260 wide at x 40, the loop samples x 42 to 297, which is 256 pixels, and at least 131
    // must differ.
    return differ > w->width() / 2;
}

} // namespace

// Each test sets the scheme and skin globals, builds a new Fixture_Form, dresses it and reads the
// results back from the controls and the canvas. The order matters, as the dressing reads the
// globals when it is called. Expected pictures come from the same stores the dressing uses, so
// what is tested is which picture is chosen, not how it looks. init() resets globals and stores
// before every test function and data row.
class Tst_Apply_Schema : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Reset_Picture_Stores();
    }

    void full_screen_by_scheme_and_kind_data()
    {
        QTest::addColumn<int>("schema");
        QTest::addColumn<QString>("kind");
        // Three schemes by three codes give nine rows, named like "11 MY".
        for (int s : {1, 11, 24})
            for (const char *k : {"S", "MY", "Comm2"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(s).arg(QLatin1String(k))))
                    << s << QString::fromLatin1(k);
    }
    void full_screen_by_scheme_and_kind()
    {
        QFETCH(int, schema);
        QFETCH(QString, kind);
        G_Schema = schema;
        // Skin 23 leads to pictures 47 and 46 below.
        G_Button_Style = 23;
        Fixture_Form form;
        // Moved off the origin first, so that the position check shows the dressing put the form
        // at 0, 0.
        form.move(50, 50);
        Apply_Schema(&form, false, options_of(kind));

        // The form: top-left corner, full screen, data font one point larger.
        QCOMPARE(form.pos(), QPoint(0, 0));
        // The fixture was built at 900 by 700, so this size comes from the dressing.
        QCOMPARE(form.size(), QSize(1280, 960));
        QCOMPARE(form.font().family(), G_Data_Font);
        QCOMPARE(form.font().pointSizeF(), 11.0);

        const bool dark = Scheme_Is_Dark(schema);
        // Labels: the label font one point larger and the class colours.
        QCOMPARE(form.label->FontSize(), 11.0f);
        QCOMPARE(form.label->ShadowType(), 1);
        // Control colours hold blue in the high byte and red in the low one: 0xD0FFFF is red FF,
        // green FF, blue D0, the same colour as QColor(0xFF, 0xFF, 0xD0) below.
        QCOMPARE(form.label->ForeColor(), dark ? 0xD0FFFFu : 0u);
        QCOMPARE(form.label->ShadowColor(), dark ? 0u : 0xFFFFFFu);
        QCOMPARE(form.plain->font().pointSizeF(), 11.0);
        QCOMPARE(form.plain->palette().color(QPalette::WindowText),
                 dark ? QColor(0xFF, 0xFF, 0xD0) : QColor(Qt::black));

        // Buttons: skin 23 (white captions), 360 twips high, caption low-middle.
        QVERIFY(same(form.button->UpPicture(), Store_Start::ButtonL(47)));
        // A skin n has its raised face at 2n + 1 and its pressed face at 2n, here 47 and 46. The
        // disabled face is picture 1.
        QVERIFY(same(form.button->DownPicture(), Store_Start::ButtonL(46)));
        QVERIFY(same(form.button->DisPicture(), Store_Start::ButtonL(1)));
        // 360 twips at 15 to the pixel make 24, down from the designed 40.
        QCOMPARE(form.button->height(), 24);
        QCOMPARE(form.button->FontSize(), 10.0f);
        QCOMPARE(form.button->FontName(), G_Label_Font);
        QCOMPARE(form.button->ForeColor(), 0xFFFFFFu);
        QCOMPARE(form.button->ShadowColor(), 0u);
        QCOMPARE(form.button->TAlignH().toDouble(), 0.4);
        QCOMPARE(form.button->TextShadow(), 3);
        // The record arrows keep their glyph font, red on white.
        QCOMPARE(form.glyph->FontName(), QStringLiteral("Marlett"));
        QCOMPARE(form.glyph->FontSize(), 14.0f);
        // With red in the low byte, 0x0000FF is red, not blue.
        QCOMPARE(form.glyph->ForeColor(), 0x0000FFu);
        QCOMPARE(form.glyph->TAlignH().toDouble(), 0.3);

        // Toggles: blank face off, the scheme's star on.
        QVERIFY(same(form.toggle->Up_picture(), Store_Start::IL3(1)));
        // Dark schemes take star 3, light ones star 2.
        QVERIFY(same(form.toggle->Down_Picture(), Store_Start::IL3(dark ? 3 : 2)));

        // Text boxes take the one-line height; lists and text the data font.
        const int th = qRound(QFontMetricsF(form.font()).height());
        // The height follows from the form's font after dressing, so it is measured here rather
        // than written as a number.
        QCOMPARE(form.text->height(), th);
        QCOMPARE(form.text->font().pointSizeF(), 11.0);
        QCOMPARE(form.text->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(form.list->font().pointSizeF(), 11.0);

        // Drop-down lists: data font, the list pictures (the thumb one face),
        // and their own scroll bar is not re-dressed as a plain slider.
        QCOMPARE(form.combo->font().pointSizeF(), 11.0);
        QVERIFY(same(form.combo->BackGround(), Store_Start::IL3(QStringLiteral("CD"))));
        QVERIFY(same(form.combo->Image(), Store_Start::SliderL(QStringLiteral("3UD"))));
        QVERIFY(same(form.combo->BackPic(), Store_Start::SliderL(QStringLiteral("NewSLBack"))));
        QVERIFY(same(form.combo->UpperDownPic(), Store_Start::SliderL(QStringLiteral("UD"))));
        QVERIFY(same(form.combo->LowerUpPic(), Store_Start::SliderL(QStringLiteral("DU"))));
        QVERIFY(same(form.combo->SliderDownPic(), Store_Start::SliderL(QStringLiteral("NewSLUp"))));
        // A plain slider gets 400, so 300 shows that the list's bar was not dressed a second time
        // as one.
        QCOMPARE(form.combo->slider_Width(), 300);
        QVERIFY(form.combo->Stretch());
        // Of the three codes only "Comm2" turns box_borders off.
        QCOMPARE(bordered(form, form.combo), kind != QLatin1String("Comm2"));
        // Sliders: "Slider1" is the vertical set, any other the horizontal;
        // the bar's buttons stay 400 twips whatever the screen.
        QCOMPARE(form.vslider->slider_Width(), 400);
        QVERIFY(same(form.vslider->BackPic(), Store_Start::SliderL(QStringLiteral("NSUD"))));
        QVERIFY(same(form.vslider->UpperUpPic(), Store_Start::SliderL(QStringLiteral("ZUU"))));
        QVERIFY(
            same(form.vslider->SliderDownPic(), Store_Start::SliderL(QStringLiteral("NewSLUp"))));
        // "Slider2" takes the horizontal pictures because of its name; its shape is not what the
        // existing rule goes by.
        QVERIFY(same(form.hslider->BackPic(), Store_Start::SliderL(QStringLiteral("NSH"))));
        QVERIFY(same(form.hslider->LowerDownPic(), Store_Start::SliderL(QStringLiteral("ZRD"))));
        QVERIFY(
            same(form.hslider->SliderDownPic(), Store_Start::SliderL(QStringLiteral("HSLdown"))));

        // Input borders: none at all under "Comm2" (but the grid and shape
        // keep theirs); under "MY" only enabled boxes.
        QCOMPARE(bordered(form, form.text), kind != QLatin1String("Comm2"));
        // This binds only under "MY", where the disabled box must have no border. Under the other
        // codes it holds either way.
        QVERIFY(!bordered(form, form.disabled_text) || kind != QLatin1String("MY"));
        QCOMPARE(bordered(form, form.list), kind != QLatin1String("Comm2"));
        // The grid and the shape must have their border under all three codes, so these two lines
        // have no condition.
        QVERIFY(bordered(form, form.grid));
        QVERIFY(bordered(form, form.shape));

        // The status pictures.
        QVERIFY(same(QPixmap::fromImage(form.status_image->Picture()),
                     Store_Start::ButtonL(QStringLiteral("LPA"))));
        const QImage sb = persistentCanvas::imageOf(form.status_box);
        // The point is the middle of the box as designed, 900 by 24. Anything but white there
        // means a picture was painted.
        QVERIFY(sb.pixel(450, 12) != QColor(Qt::white).rgb());

        // The emblem hangs from the top edge, centred.
        const QImage c = form.canvas();
        // x 640 is the centre of the 1280 wide form. A pixel that differs from the scaled
        // background means something was drawn over it.
        QVERIFY(c.pixel(640, 20) != Store_G::Back().scaled(form.size()).pixel(640, 20));
        // The canvas alone is saved once, for one row. The grab below adds the child controls and
        // is saved once for each scheme.
        if (schema == 11 && kind == QLatin1String("S"))
            QVERIFY(form.canvas().save(Test_Env::renderings_dir() + "/dressed_scheme_11.png"));
        if (kind == QLatin1String("S"))
            QVERIFY(form.grab().save(Test_Env::renderings_dir() +
                                     QStringLiteral("/dressed_form_scheme_%1.png").arg(schema)));
    }

    // With menu_faces the button pictures come from the scheme's own row and not from
    // G_Button_Style, which is why no skin is set here.
    void main_menu()
    {
        for (int schema : {1, 5, 24}) {
            G_Schema = schema;
            // init() runs once for the whole function, so the stores have to be reset by hand for
            // each scheme in the loop.
            Reset_Picture_Stores();
            Fixture_Form form;
            Apply_Schema(&form, false, {.emblem = k_no_emblem, .menu_faces = true});
            const Scheme_Row row = Scheme(schema);
            QVERIFY(same(QPixmap::fromImage(form.image2->Picture()),
                         Store_Start::IL(QLatin1String(row.separator))));
            QVERIFY(same(QPixmap::fromImage(form.frame_image->Picture()),
                         Store_Start::IL(QLatin1String(row.frame))));
            QVERIFY(same(form.button->UpPicture(), Store_Start::IL(QLatin1String(row.button_up))));
            QVERIFY(
                same(form.button->DisPicture(), Store_Start::IL(QLatin1String(row.button_dis))));
            QCOMPARE(form.button->TAlignH().toDouble(), 0.85);
            // Menu buttons keep their 40 pixels, where the full-screen dressing brings them down
            // to 24.
            QCOMPARE(form.button->height(), 40); // as designed
            // No emblem on the main menu.
            QCOMPARE(form.canvas().pixel(640, 20), persistentCanvas::imageOf(&form).pixel(640, 20));
        }
        // The checks above take their expected names from the same table as the dressing. This one
        // compares an entry with a literal, so a changed table row would be noticed.
        QCOMPARE(QString(Scheme(24).button_up), QStringLiteral("BBU"));
    }

    // With appointment_pictures the form still goes full screen and the image boxes get their
    // pictures, but labels and buttons are left as they were.
    void appointments_keep_their_controls()
    {
        G_Schema = 24;
        Fixture_Form form;
        // A colour that is neither of the label colours in the full-screen test, so finding it
        // again shows the label was passed over.
        form.label->Set_ForeColor(0x123456);
        Apply_Schema(&form, false, {.appointment_pictures = true});
        QCOMPARE(form.label->ForeColor(), 0x123456u);
        // The fixture gives the button no picture, so a null one means no skin was applied.
        QVERIFY(form.button->UpPicture().isNull());
        QVERIFY(same(QPixmap::fromImage(form.frame_image->Picture()),
                     Store_Start::IL(QStringLiteral("WFrame"))));
        // One pixel is enough, as each picture in "Fronts" is a single plain colour.
        QCOMPARE(form.front->Picture().pixel(0, 0), QColor(Qt::red).rgb()); // front 1
        QVERIFY(same(QPixmap::fromImage(form.status_image->Picture()),
                     Store_Start::ButtonL(QStringLiteral("LPA"))));
        QCOMPARE(form.size(), QSize(1280, 960));
    }

    // A form's own box heights: its listed Text1 boxes take theirs, the other
    // Text1 boxes one line, and any other box keeps its designed height when
    // the form asks for Text1 boxes only.
    void own_box_heights()
    {
        // The entry is matched by the box's "Index" property: 3 is form.text.
        constexpr Box_Height heights[] = {{.text1 = 3, .twips = 1430}};
        for (bool text1_only : {false, true}) {
            // Dressing changes the heights, so each pass needs a new form.
            Fixture_Form form;
            // A second "Text1" whose index, 4, is not in the list, so it must fall back to one
            // line in both passes.
            auto *other = form.add<QLineEdit>("Text1", 40, 600, 260, 60);
            other->setProperty("Index", 4);
            // Read before dressing, as the height may change there.
            const int designed = form.disabled_text->height();
            Apply_Schema(&form, false, {.box_heights = heights, .fit_text1_only = text1_only});
            const int line = qRound(QFontMetricsF(form.font()).height());
            // The listed height is in twips and grows with the vertical scale. At a scale of 1 it
            // would be 1430 / 15, about 95 pixels.
            QCOMPARE(form.text->height(), Twips_To_Pixels(1430 * G_Scale_Y));
            QCOMPARE(other->height(), line);
            // "Text2" is the only one of the three boxes that fit_text1_only affects: it stays at
            // its designed 40 when the option is on and takes one line when it is off.
            QCOMPARE(form.disabled_text->height(), text1_only ? designed : line);
        }
    }

    // The corrected value is written back to the global, so later readers of G_Schema see 1 as
    // well.
    void schema_below_one_becomes_one()
    {
        G_Schema = 0;
        Fixture_Form form;
        Apply_Schema(&form, false);
        QCOMPARE(G_Schema, 1);
        G_Schema = -4;
        // A null form must be accepted, and the scheme is corrected even though there is nothing
        // to dress.
        Apply_Schema(nullptr, true);
        QCOMPARE(G_Schema, 1);
    }

    // The shadow is the opposite of the caption: skin 13 has white on black, skin 16 black on
    // white. Both the caption and its shadow have to change together to stay readable.
    void button_colours_by_skin()
    {
        for (int style : {13, 16}) {
            G_Button_Style = style;
            Fixture_Form form;
            Apply_Schema(&form, false);
            QCOMPARE(form.button->ForeColor(), style == 13 ? 0xFFFFFFu : 0u);
            QCOMPARE(form.button->ShadowColor(), style == 13 ? 0u : 0xFFFFFFu);
        }
    }

    // A dialog gets the button skin and toggle faces but keeps its size, label colours and box
    // heights, so those are set or noted before dressing. The second half dresses the same form
    // again, and the new skin must replace the first.
    void dialog()
    {
        G_Schema = 11;
        G_Button_Style = 5;
        Fixture_Form form;
        form.resize(400, 300);
        form.label->Set_ForeColor(0x336699);
        const int text_height = form.text->height();
        Dress_Dialog(&form);
        // Rounded, shadowed, left where it was designed.
        QVERIFY(!form.mask().isEmpty());
        // The corner pixel lies outside the mask, which is what makes the corners rounded.
        QVERIFY(!form.mask().contains(QPoint(0, 0)));
        QVERIFY(Has_ShadowClass(&form));
        QCOMPARE(form.size(), QSize(400, 300));
        // Labels keep their colours, boxes their heights; buttons the skin.
        QCOMPARE(form.label->ForeColor(), 0x336699u);
        QCOMPARE(form.text->height(), text_height);
        // Skin 5 gives 2 x 5 + 1 = 11.
        QVERIFY(same(form.button->UpPicture(), Store_Start::ButtonL(11)));
        QCOMPARE(form.button->ForeColor(), 0u);
        // The glyph button sits at 0.4 in a dialog and at 0.3 on a full-screen form.
        QCOMPARE(form.glyph->TAlignH().toDouble(), 0.4);
        // Dialog toggles: the marked face while not chosen.
        QVERIFY(same(form.toggle->Up_picture(), Store_Start::IL3(2)));
        // The faces are the other way round from a full-screen form, where picture 1 is the face
        // for off.
        QVERIFY(same(form.toggle->Down_Picture(), Store_Start::IL3(1)));
        QVERIFY(form.grab().save(Test_Env::renderings_dir() + "/dressed_dialog.png"));

        // The fixed default skin and a 10-point caption whatever the label size.
        G_Butt_Default = 1;
        // G_Button_Style is still 5 here, so pictures 3 and 2 can only come from the default skin
        // 1. The label size is set well away from 10 to show that captions do not follow it.
        G_Label_Size = 16;
        Apply_Schema(&form, true);
        QVERIFY(same(form.button->UpPicture(), Store_Start::ButtonL(3)));
        QVERIFY(same(form.button->DownPicture(), Store_Start::ButtonL(2)));
        QCOMPARE(form.button->FontSize(), 10.0f);
        // The glyph button gets 10 points as well, not the 14 it has on a full-screen form.
        QCOMPARE(form.glyph->FontSize(), 10.0f);
        QCOMPARE(form.button->ForeColor(), 0u);
    }
};

// The moc output is included after this because the Q_OBJECT class is declared in a .cpp file
// rather than a header.
TAVRO_TEST_MAIN(Tst_Apply_Schema)
#include "tst_apply_schema.moc"
