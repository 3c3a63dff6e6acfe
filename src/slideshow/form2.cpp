/*
 * Runs the slide show: builds the form, restores its settings and shows the records' pictures one
 * by one. Get_Pic drives it: find_passing picks a record, Pic fades each of its pictures in and
 * wait holds it for the delay. wait runs an event loop, so menu, key and mouse handlers run inside
 * it and may call Get_Pic again; slide_rec_, running_ and closing_ carry their wishes to the calls
 * still on the stack. depth_ counts those calls, and the form is deleted only once the last has
 * returned. Form_Load must follow construction, with G_Show_Direct and G_Kind already set.
 */
#include "slideshow/form2.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "dressing/apply_schema.h"
#include "dressing/dialog.h"
#include "dressing/emblem.h"
#include "dressing/help_keys.h"
#include "dressing/messages.h"
#include "dressing/picture_stores.h"
#include "dressing/picture_transforms.h"
#include "dressing/res.h"
#include "platform/busy_pointer.h"
#include "platform/files.h"
#include "platform/persistent_canvas.h"
#include "platform/picture_loader.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "platform/virtual_keys.h"
#include "shell/damaged_file.h"
#include "shell/mcidat.h"
#include "shell/open_forms.h"
#include "slideshow/form1b.h"
#include "store/damaged_files.h"
#include "store/kinds.h"
#include "store/slide_tables.h"
#include "store/state/details_state.h"
#include "store/state/handovers.h"
#include "store/state/setup_state.h"
#include "store/state/shell_state.h"
#include "store/state/slide_state.h"
#include "store/state/store_state.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSlider>
#include <QTimer>

namespace {

const QString k_init = QStringLiteral("init");
const QString crlf = QStringLiteral("\r\n");

// The QPointer turns null by itself when the form is deleted, so callers get either a live form or
// null and nobody has to reset it.
QPointer<Form2> &the_show()
{
    static QPointer<Form2> one;
    return one;
}

struct Collection_Item {
    const char *name;
    const char *caption;
    // Becomes kind_ and G_Kind when the item is clicked; it is the key for Find_Kind and also
    // names the picture folder under G_Pic_Dir.
    const char *kind;
};
// The row number is what Collection_Click receives. build, Form_Load and Collection_Click each
// count to 12, so a row added or removed here means changing all three.
constexpr Collection_Item k_collection_items[] = {
    {"MNU_CollA", "The Antiques Vantrel", "A"},
    {"MNU_CollR", "The Art Vantrel", "R"},
    {"MNU_CollB", "The Book Vantrel", "B"},
    {"mnu_CER", "The Ceramics Vantrel", "E"},
    {"mnu_Carnival", "The Carnival Glass Vantrel", "K"},
    {"MNU_CollC", "The Coin Vantrel", "C"},
    {"Mnu_Maps", "The Map Vantrel", "M"},
    {"mnu_MyVantrel", "My Vantrel", "MY"},
    {"MNU_CollN", "The Currency Vantrel", "N"},
    {"MNU_CollP", "The Photo Album", "P"},
    {"MNU_CollS", "The Stamp Vantrel", "S"},
    {"MNU_CollV", "The Video Vantrel", "V"},
};

// Same order as k_slide_sizes: Size_Click uses one index for the name, the caption and the size.
constexpr const char *k_size_names[] = {"mnu2", "mnu5", "mnu_100", "mnuHalf", "mnu02"};
constexpr const char *k_size_captions[] = {"Full", "Big", "Medium", "Small", "Tiny"};
constexpr const char *k_sound_names[] = {"mnu_PLayCD",    "mnu_StopCD",      "mnu_PlayVoice",
                                         "mnu_StopVoice", "mnu_RecordVoice", "mnu_StopRecording"};
constexpr const char *k_sound_captions[] = {"Play CD",      "Stop Playing CD",
                                            "Play Voice",   "Stop Playing Voice",
                                            "Record Voice", "Stop Recording"};
// The picture buttons left to right: name, up face, down face.
constexpr const char *k_image_names[] = {"Image1", "Image4", "Image6", "Image5", "Image3"};
// Indexed by button position, as Image_MouseUp's cases are: 0 first, 1 back, 2 ask for a number, 3
// forward, 4 last.
constexpr const char *k_up_faces[] = {"ALL", "AL", "AQ", "AR", "ARR"};
constexpr const char *k_down_faces[] = {"BLL", "BL", "BQ", "BR", "BRR"};

// Red sits in the lowest byte: 255 is pure red, and 0xC08040 gives red 0x40, green 0x80 and blue
// 0xC0.
QColor ole(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Keeps a key that was never stored (nullopt) apart from one stored as empty text, which
// settings::value alone would not show.
std::optional<QString> stored(const QString &key)
{
    if (!settings::contains(k_init, key))
        return std::nullopt;
    return settings::value(k_init, key);
}

int px(double twips)
{
    return Twips_To_Pixels(twips);
}

// A picture button of the strip: a stretched picture that reports the mouse.
class Image_Button : public QLabel {
public:
    Image_Button(QWidget *parent, Form2 *form, int index)
        : QLabel(parent), form_(form), index_(index)
    {
        setScaledContents(true);
        // Without tracking, moves would arrive only while a mouse button is held, and the hover
        // border would not follow the pointer.
        setMouseTracking(true);
    }

protected:
    void mousePressEvent(QMouseEvent *) override { down(true); }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        down(false);
        form_->Image_MouseUp(index_);
    }
    void mouseMoveEvent(QMouseEvent *) override { form_->Image_MouseMove(index_); }

private:
    void down(bool on)
    {
        setPixmap(QPixmap::fromImage(
            Store_Start::SliderL(QLatin1String(on ? k_down_faces[index_] : k_up_faces[index_]))));
    }
    Form2 *form_;
    int index_;
};

// The bar behind the buttons and labels. They are its siblings, not its children, so a move that
// reaches the strip means the pointer is on no picture button, and the hover borders are cleared.
class Strip : public QWidget {
public:
    Strip(QWidget *parent, Form2 *form) : QWidget(parent), form_(form) { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QImage back = Store_G::Back();
        if (!back.isNull())
            p.drawImage(rect(), back);
        else
            p.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
        p.setPen(Qt::black);
        // A one-pixel pen draws the right and bottom lines just outside the rectangle given, so it
        // is shrunk by one to keep them inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void mouseMoveEvent(QMouseEvent *) override { form_->Status_MouseMove(); }

private:
    Form2 *form_;
};

} // namespace

// A dialog, so that the window it is shown over owns it for a window manager
// too.
Form2::Form2(QWidget *owner) : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint), owner_(owner)
{
    setObjectName(QStringLiteral("Form2"));
    // The name a window list shows; the show has no banner.
    setWindowTitle(QStringLiteral("Slide Show"));
    resize(px(19176), px(14088));
    build();
    // The filter sits on the application, so eventFilter sees a key press before whichever child
    // has the focus does.
    qApp->installEventFilter(this);
}

Form2::~Form2()
{
    qApp->removeEventFilter(this);
    // Covers a form destroyed without going through MBX1_MouseUp: the opener, disabled by
    // Show_Slide_Show, would otherwise stay dead to input.
    if (owner_)
        owner_->setEnabled(true);
}

// Adds the action and files it in items_ under its object name, which is how the rest of the form
// finds it. The slot that undoes the click's own turn is connected here, before the caller
// connects its handler; slots run in the order of connection, so handlers see the mark as it was
// before the click.
QAction *Form2::add_item(QMenu *menu, const char *name, const QString &caption, bool checkable)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setCheckable(checkable);
    // A click turns the mark over before the handler runs; the handlers set
    // the marks themselves, so the click's own turn is undone first.
    if (checkable)
        connect(a, &QAction::triggered, a, [a] { a->setChecked(!a->isChecked()); });
    items_.insert(QLatin1String(name), a);
    return a;
}

void Form2::build()
{
    menu_bar = new QMenuBar(this);
    menu_bar->setObjectName(QStringLiteral("menu_bar"));
    MNU_Coll = menu_bar->addMenu(QStringLiteral("Select Vantrel"));
    MNU_Coll->setObjectName(QStringLiteral("MNU_Coll"));
    for (int i = 0; i < 12; ++i) {
        const Collection_Item &c = k_collection_items[i];
        connect(add_item(MNU_Coll, c.name, QLatin1String(c.caption)), &QAction::triggered, this,
                [this, i] { Collection_Click(i); });
    }
    QMenu *show = menu_bar->addMenu(QStringLiteral("Slide Show"));
    show->setObjectName(QStringLiteral("mnu_S"));
    connect(add_item(show, "mnu_Start", QStringLiteral("Start")), &QAction::triggered, this,
            [this] { mnu_Start_Click(); });
    connect(add_item(show, "mnu_Stop", QStringLiteral("Stop")), &QAction::triggered, this,
            [this] { mnu_Stop_Click(); });

    mnu_C = menu_bar->addMenu(QStringLiteral("Configure"));
    mnu_C->setObjectName(QStringLiteral("mnu_C"));
    QMenu *size = mnu_C->addMenu(QStringLiteral("Size"));
    for (int i = 0; i < 5; ++i) {
        size_items_[size_t(i)] =
            add_item(size, k_size_names[i], QLatin1String(k_size_captions[i]), true);
        // All five stay marked until check_size leaves one; Form_Load calls it only when the
        // stored size matches an item.
        size_items_[size_t(i)]->setChecked(true); // as designed
        connect(size_items_[size_t(i)], &QAction::triggered, this, [this, i] { Size_Click(i); });
    }
    QMenu *back = mnu_C->addMenu(QStringLiteral("Background"));
    connect(add_item(back, "mnu_Sett", QStringLiteral("As per Settings"), true),
            &QAction::triggered, this, [this] { mnu_Sett_Click(); });
    connect(add_item(back, "mnu_Grey", QStringLiteral("Select Background Color"), true),
            &QAction::triggered, this, [this] { mnu_Grey_Click(); });
    connect(add_item(back, "mnu_Pic", QStringLiteral("Select Background Picture"), true),
            &QAction::triggered, this, [this] { mnu_Pic_Click(); });
    for (const char *n : {"mnu_Sett", "mnu_Grey", "mnu_Pic"})
        items_.value(QLatin1String(n))->setChecked(true);
    connect(add_item(mnu_C, "mnu_Marked", QStringLiteral("Show Marked Only"), true),
            &QAction::triggered, this, [this] { mnu_Marked_Click(); });
    connect(add_item(mnu_C, "Mnu_one_only", QStringLiteral("Show ONE Group only"), true),
            &QAction::triggered, this, [this] { Mnu_one_only_Click(); });
    connect(add_item(mnu_C, "mnu_Fade", QStringLiteral("Fade Speed")), &QAction::triggered, this,
            [this] { mnu_Fade_Click(); });

    QMenu *sound = menu_bar->addMenu(QStringLiteral("Sound"));
    sound->setObjectName(QStringLiteral("mnu_Sound"));
    connect(add_item(sound, "mnu_Vol", QStringLiteral("Volume")), &QAction::triggered, this,
            [this] { mnu_Vol_Click(); });
    for (int i = 0; i < 6; ++i) {
        sound_items_[size_t(i)] =
            add_item(sound, k_sound_names[i], QLatin1String(k_sound_captions[i]));
        connect(sound_items_[size_t(i)], &QAction::triggered, this, [this, i] { Sound_Click(i); });
    }

    Status = new Strip(this, this);
    Status->setObjectName(QStringLiteral("Status"));
    QFont label_font(QStringLiteral("Verdana"));
    label_font.setPointSizeF(12);
    label_font.setBold(true);
    auto label = [&](const char *name, const QString &caption) {
        auto *l = new ZelLabel(this);
        l->setObjectName(QLatin1String(name));
        l->Set_Font(label_font);
        l->Set_Caption(caption);
        return l;
    };
    UC = label("UC", {});
    UC->Set_ShadowType(2);
    ZelLabel2 = label("ZelLabel2", QStringLiteral("Adjust Delay :"));
    ZelLabel3 = label("ZelLabel3", QStringLiteral("Adjust"));
    ZelLabel2->Set_AutoSize(true);
    ZelLabel3->Set_AutoSize(true);
    Shape1 = new QWidget(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral("border: 2px solid #C0C0C0;"));
    SliderA = new QSlider(Qt::Horizontal, this);
    SliderA->setObjectName(QStringLiteral("SliderA"));
    connect(SliderA, &QSlider::valueChanged, this, [this] { SliderA_Change(); });
    connect(SliderA, &QSlider::sliderMoved, this,
            [this](int v) { ZelLabel3->Set_Caption(QString::number(v)); });
    for (int i = 0; i < 5; ++i) {
        auto *b = new Image_Button(this, this, i);
        b->setObjectName(QLatin1String(k_image_names[i]));
        Images[size_t(i)] = b;
    }
    MBX1 = new ZelButton(this);
    MBX1->setObjectName(QStringLiteral("MBX1"));
    MBX1->Set_Text(QStringLiteral("&Quit"));
    QFont quit_font(QStringLiteral("Verdana"));
    quit_font.setPointSizeF(11.4);
    quit_font.setBold(true);
    MBX1->Set_Font(quit_font);
    connect(MBX1, &ZelButton::MouseUp, this, [this] { MBX1_MouseUp(); });
    Slide = new Form1B(this);
}

void Form2::place_menu_bar()
{
    // Across the form at its own height: scaled from its unplaced size the
    // bar would hide every menu but the first behind the extension mark.
    menu_bar->setGeometry(0, 0, width(), menu_bar->sizeHint().height());
}

// Positions are design twips, multiplied by the form's scale and then turned into pixels. The five
// buttons are 360 wide at steps of 540: the last starts at 9400 + 4 * 540 = 11560 and ends at
// 11920, just short of the delay label at 12000.
void Form2::lay_out_strip()
{
    place_menu_bar();
    const double sy = G_Scale_Y;
    const double sx = G_Scale_X;
    const int status_h = px(600 * sy);
    const int status_top = height() - status_h;
    Status->setGeometry(0, status_top, width(), status_h);
    const int top = status_top + px(150 * sy);
    UC->setGeometry(px(120 * sx), top, px(9132 * sx), px(360 * sy));
    // Buttons, delay label and slider side by side: a collection form's show
    // has both at once.
    for (int i = 0; i < 5; ++i)
        Images[size_t(i)]->setGeometry(px((9400 + i * 540) * sx), top, px(360 * sx), px(360 * sy));
    ZelLabel2->move(px(12000 * sx), top);
    ZelLabel3->move(px(14150 * sx), top);
    SliderA->setGeometry(px(14720 * sx), status_top + px(180 * sy), px(2688 * sx), px(300 * sy));
    Shape1->setGeometry(SliderA->geometry().adjusted(-2, -px(15 * sy), 2, 2));
    MBX1->setGeometry(width() - px(1700 * sx), top, px(1500 * sx), px(336 * sy));
    // The stacking matters because all of these are siblings: the strip goes to the bottom or it
    // would cover the controls, and the slide to the top so that nothing shows through it.
    Status->lower();
    Slide->raise();
}

void Form2::set_face(int button, bool down)
{
    Images[size_t(button)]->setPixmap(QPixmap::fromImage(
        Store_Start::SliderL(QLatin1String(down ? k_down_faces[button] : k_up_faces[button]))));
}

// Restores the stored settings, then shows the form. The order counts: scaling comes before
// lay_out_strip, which sets the final geometry, and the background, size and delay are ready
// before show(). With G_Show_Direct on, the call ends in Get_Pic and so returns only after the
// first record's pictures have been waited out.
void Form2::Form_Load()
{
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    place_menu_bar();
    Apply_Schema(this, false);
    for (int i = 0; i < 12; ++i)
        items_.value(QLatin1String(k_collection_items[i].name))->setEnabled(true);
    Item(QStringLiteral("mnu_Stop"))->setEnabled(false);
    MBX1->Set_TAlignH(0.4);
    const bool direct = G_Show_Direct;
    kind_ = G_Kind;
    // A direct show reads the opener's G_Records in place; any other show fills records_ through
    // Collection_Click. Records() and Rec_Last() choose between the two by this flag.
    own_records_ = !direct;
    records_.clear();
    MNU_Coll->setEnabled(!direct);
    MNU_Coll->menuAction()->setEnabled(!direct);
    ZelLabel2->setVisible(direct);
    ZelLabel3->setVisible(direct);
    SliderA->setVisible(direct);
    Set_ScreenSaver(false);
    UC->Set_Caption({});
    // With a copy of its own, still empty here, this is -1, which find_passing treats as nothing
    // to show.
    slide_last_ = Rec_Last();
    settings::readBool(k_init, QStringLiteral("marked"), QStringLiteral("False"), &marked_only_);
    {
        bool ok = false;
        const double f = settings::value(k_init, QStringLiteral("fade"), QStringLiteral("1"))
                             .trimmed()
                             .toDouble(&ok);
        // Text that is not a number leaves fade_speed_ at the value it had.
        if (ok)
            fade_speed_ = f;
    }
    Item(QStringLiteral("mnu_Marked"))->setChecked(marked_only_);
    UC->Set_ForeColor(255);
    UC->Set_ShadowColor(0xFFFFFF);
    for (int i = 0; i < 5; ++i)
        set_face(i, false);
    MBX1->Set_DisPicture(QPixmap::fromImage(Store_Start::ButtonL(1)));
    MBX1->Set_DownPicture(QPixmap::fromImage(Store_Start::ButtonL(2)));
    MBX1->Set_UpPicture(QPixmap::fromImage(Store_Start::ButtonL(3)));
    for (ZelLabel *l : {ZelLabel2, ZelLabel3}) {
        l->Set_ForeColor(0);
        l->Set_ShadowColor(0xFFFFFF);
    }
    MBX1->Set_ForeColor(0);
    MBX1->Set_ShadowColor(0xFFFFFF);
    MBX1->Set_TextShadow(3);
    G_Slide_Back = settings::value(k_init, QStringLiteral("backP"), QString());
    set_sound(Sound_Enables_At_Load());
    lay_out_strip();
    Shape1->hide();
    Reset_Borders(this);

    // G_Slide_Back has three meanings: ASPER is the schema's own background stretched over the
    // form, empty text is a plain colour from backCol, and anything else is the path of a picture
    // file.
    if (G_Slide_Back == QLatin1String("ASPER")) {
        paint_back_picture(Store_G::Back(), true);
        check_back("mnu_Sett");
    } else if (G_Slide_Back.isEmpty()) {
        const std::optional<QString> col = stored(QStringLiteral("backCol"));
        back_col_ = col.value_or(QString());
        paint_back_colour(ole(Slide_Back_Colour(col)));
        check_back("mnu_Grey");
    } else {
        Load_Pic();
    }

    slide_rec_ = 0;
    const Slide_Size_Read sz = Read_Slide_Size(stored(QStringLiteral("sz")), G_Slide_Size);
    G_Slide_Size = sz.size;
    // A negative item means that no menu entry matches the size, so the marks are left alone.
    if (sz.item >= 0)
        check_size(sz.item);
    if (sz.write_back)
        settings::setValue(k_init, QStringLiteral("sz"), QStringLiteral("7000"));

    {
        int delay = slide_delay_;
        // slide_delay_ changes only when readInt reports success; otherwise the value it already
        // had stands.
        if (settings::readInt(k_init, QStringLiteral("inter"), QStringLiteral("8"), &delay))
            slide_delay_ = delay;
    }
    // A stored delay outside the slider's range is held at its nearer end.
    const QSignalBlocker block(SliderA);
    SliderA->setRange(0, 1000);
    slide_delay_ = qBound(0, slide_delay_, 1000);
    SliderA->setValue(slide_delay_);
    ZelLabel3->Set_Caption(QString::number(SliderA->value()));

    QAction *one = Item(QStringLiteral("Mnu_one_only"));
    // The kind MAIN means that no collection has been chosen yet, so there is nothing to draw and
    // the group filter has nothing to offer; Collection_Click enables it later.
    if (kind_ != QLatin1String("MAIN")) {
        slide_rec_ = 0;
        one->setEnabled(true);
        // Shown before Get_Pic, since that call blocks in fades and waits and Set_Alpha paints
        // only while the slide is visible.
        show();
        Default_Pointer(); // the opener put up the hourglass
        Slide->show();
        if (direct)
            Get_Pic();
    } else {
        one->setEnabled(false);
        show();
        Default_Pointer(); // the opener put up the hourglass
        Show_Msg(this,
                 QStringLiteral("Please Select the Vantrel") + crlf +
                     QStringLiteral("From the Menu"),
                 1, 1);
    }
}

void Form2::check_size(int item)
{
    for (int i = 0; i < 5; ++i)
        size_items_[size_t(i)]->setChecked(i == item);
}

// Marks one background item and clears the other two; a null item clears all three.
void Form2::check_back(const char *item)
{
    for (const char *n : {"mnu_Sett", "mnu_Grey", "mnu_Pic"})
        Item(QLatin1String(n))->setChecked(item && qstrcmp(n, item) == 0);
}

// Paints into the form's persistent canvas, either once over the whole form or as a grid. Tiles
// keep the picture's own size: with a 100 pixel wide picture, column 2 starts at x = 200. A null
// picture returns early and leaves the old background standing.
void Form2::paint_back_picture(const QImage &picture, bool stretch)
{
    if (picture.isNull())
        return;
    QImage &canvas = persistentCanvas::imageOf(this);
    QPainter p(&canvas);
    if (stretch) {
        p.drawImage(QRect(0, 0, width(), height()), picture);
    } else {
        const Back_Tiling t =
            Slide_Back_Tiling(Pixels_To_Twips(picture.width()), Pixels_To_Twips(picture.height()),
                              G_Scale_X, G_Scale_Y);
        for (int i = 0; i < t.cols; ++i)
            for (int j = 0; j < t.rows; ++j)
                p.drawImage(i * picture.width(), j * picture.height(), picture);
    }
    p.end();
    persistentCanvas::changed(this);
}

void Form2::paint_back_colour(const QColor &colour)
{
    back_colour_ = colour;
    persistentCanvas::clear(this, colour);
    persistentCanvas::changed(this);
}

void Form2::Load_Pic()
{
    // Through the picture loader: a pipe named as the background is refused
    // at once instead of holding the show.
    const QImage picture = loadPicture(G_Slide_Back);
    if (!picture.isNull()) {
        const Back_Tiling t =
            Slide_Back_Tiling(Pixels_To_Twips(picture.width()), Pixels_To_Twips(picture.height()),
                              G_Scale_X, G_Scale_Y);
        back_stretched_ = t.stretch;
        // A stretched picture counts as a single tile.
        back_tiles_ = t.stretch ? QSize(1, 1) : QSize(t.cols, t.rows);
        paint_back_picture(picture, t.stretch);
    }
    check_back("mnu_Pic");
}

// Sets key_code to 0 for a key it has used, and eventFilter then swallows the event. Escape (27)
// stops the run but keeps its code, so the focused widget still receives it. The codes are virtual
// keys: 112 is F1, 115 is F4, and 37 to 40 are Left, Up, Right and Down.
void Form2::Form_KeyDown(int &key_code, int shift)
{
    if (shift == 0) {
        if (key_code == 112) {
            key_code = 0;
            Help_Keys::Show_Help(this, 15);
        } else if (key_code == 115) {
            key_code = 0;
            Help_Keys::Show_Keys(this, 19);
        } else if (key_code == 27) {
            mnu_Stop_Click();
        }
        return;
    }
    if (shift != 2)
        return;
    switch (key_code) {
    case 81: // Q
        key_code = 0;
        MBX1_MouseUp();
        return;
    case 40:
        slide_rec_ = 0;
        break;
    case 38:
        slide_rec_ = slide_last_;
        break;
    case 37:
        // The steps wrap round. With slide_last_ 9, Left on record 0 goes to 9, and Right on
        // record 9 goes to 0.
        slide_rec_ = slide_rec_ - 1 < 0 ? slide_last_ : slide_rec_ - 1;
        break;
    case 39:
        slide_rec_ = slide_rec_ + 1 > slide_last_ ? 0 : slide_rec_ + 1;
        break;
    default:
        return;
    }
    key_code = 0;
    Get_Pic();
}

bool Form2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && !closing_) {
        auto *w = qobject_cast<QWidget *>(watched);
        // An application filter sees the keys of every window, so only this form and its children
        // count. While a menu or a modal box is open the key is left to it; otherwise Escape in a
        // menu would also stop the show.
        if (w && (w == this || isAncestorOf(w)) && !QApplication::activePopupWidget() &&
            !QApplication::activeModalWidget()) {
            auto *ke = static_cast<QKeyEvent *>(event);
            int code = Virtual_Key_Code(ke);
            const int shift = Shift_State(ke);
            Form_KeyDown(code, shift);
            if (code == 0)
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form2::closeEvent(QCloseEvent *event)
{
    // Closing the window any other way quits as Quit does, so the opener
    // comes back and no wait is left running on a deleted form.
    if (!closing_) {
        event->ignore();
        MBX1_MouseUp();
        return;
    }
    event->accept();
}

// Leaves the slide hidden and fully transparent, so the last picture of the former collection does
// not stay up while the next one is looked for.
void Form2::Fade_In()
{
    Slide->show();
    Slide->Set_Alpha(0);
    Slide->hide();
}

const QList<Item_Rec> &Form2::Records() const
{
    return own_records_ ? records_ : G_Records;
}

// The last index, not a count: -1 for an empty copy.
int Form2::Rec_Last() const
{
    return own_records_ ? int(records_.size()) - 1 : G_Rec_Last;
}

// Moves slide_rec_ forward, starting with the record it is on and wrapping at the end, until a
// record passes the filters. Returns false when none does, when there are no records or when the
// form is closing.
bool Form2::find_passing()
{
    const QList<Item_Rec> &records = Records();
    // The smaller of the list's size and the last index plus one, so neither can lead past the
    // other: with 10 entries and a last index of 6, seven records take part.
    const int count = qMin(int(records.size()), Rec_Last() + 1);
    if (count <= 0)
        return false;
    if (slide_rec_ < 0 || slide_rec_ >= count)
        slide_rec_ = 0;
    auto passes = [&](const Item_Rec &rec) {
        // The marked filter comes first: while it is on, the group is not looked at.
        if (marked_only_)
            return rec.Show_Mark() == -1;
        if (G_Group_On) {
            if (G_Group_Field < 0 || G_Group_Field >= int(rec.Fields.size()))
                return false;
            return rec.Fields[size_t(G_Group_Field)] == G_Group_Value;
        }
        return true;
    };
    // One full pass at most: a filter that lets nothing through ends the search.
    for (int tried = 0; tried <= count; ++tried) {
        // Counted afresh in each round, because processEvents below can run a handler that loads
        // another collection, moves slide_rec_ or closes the show.
        const int n = qMin(int(Records().size()), Rec_Last() + 1);
        if (closing_ || n <= 0)
            return false;
        if (slide_rec_ >= n)
            slide_rec_ = 0;
        if (passes(Records()[slide_rec_]))
            return true;
        ++slide_rec_;
        QCoreApplication::processEvents();
        if (slide_rec_ > Rec_Last())
            slide_rec_ = 0;
    }
    return false;
}

void Form2::end_empty()
{
    running_ = false;
    Slide->hide();
    UC->Set_Caption({});
}

// Shows the current record, and while running_ is set goes on to the next until told to stop. A
// handler that calls it from inside wait starts a nested loop, and the outer one stands still
// until that returns. mnu_Stop_Click relies on this: it clears running_, its nested call shows one
// record, and then each outer loop finds running_ false and ends.
void Form2::Get_Pic()
{
    ++depth_;
    UC->Set_ForeColor(255);
    UC->Set_ShadowColor(0xFFFFFF);
    for (;;) {
        if (closing_)
            break;
        if (!find_passing()) {
            if (!closing_)
                end_empty();
            // mnu_Start_Click disabled Quit, so both ways out of the loop that leave the form open
            // give it back.
            MBX1->Set_Disabled(false);
            break;
        }
        Set_ScreenSaver(false);
        for (int f : Slide_Fields(kind_)) {
            Pic(f);
            if (closing_)
                break;
        }
        if (closing_)
            break;
        if (!running_) {
            MBX1->Set_Disabled(false);
            break;
        }
        // After the last record the run starts over: with slide_last_ 9, record 9 is followed by
        // 0.
        slide_rec_ = slide_rec_ >= slide_last_ ? 0 : slide_rec_ + 1;
    }
    --depth_;
    // Only the outermost call finishes the close; an inner one would delete the form while its
    // callers still use it.
    if (closing_ && depth_ == 0)
        finish_close();
}

// Shows one picture field of the current record and holds it for the delay. An index outside the
// records, or a field outside 0 to 50, ends the call with G_File_Path empty.
void Form2::Pic(int ind)
{
    G_File_Path.clear();
    if (slide_rec_ < 0 || slide_rec_ >= Records().size() || ind < 0 || ind >= 51)
        return;
    const Item_Rec rec = Records()[slide_rec_];
    // Caption and note name are set before the check for an empty field, so they belong to this
    // record even when the field holds no picture. Play and Save_Recording use G_File_Path later.
    UC->Set_Caption(Slide_Caption(kind_, rec));
    G_File_Path = Slide_Note_Name(kind_, rec);
    const QString name = rec.Fields[size_t(ind)].trimmed();
    // An empty field is skipped without a wait. The exception is field 8 during a run when the
    // record has a voice note: the SorryL picture then stands in, so the note still gets its turn.
    if (name.isEmpty() && !(ind == 8 && running_ && File_Exists(Note_Path(G_File_Path))))
        return;

    // The old picture fades out before the new one is loaded. Set_Alpha paints each step at once,
    // so this needs no event loop, and it paints nothing while the slide is hidden.
    for (int a : Fade_Out_Steps(fade_speed_))
        Slide->Set_Alpha(a);
    if (!Slide->isVisible())
        Slide->show();
    repaint();
    QImage picture;
    if (!name.isEmpty())
        picture = loadPicture(Resolve_Path(Path_In(Path_In(G_Pic_Dir, kind_), name)));
    // A file that is missing or cannot be read ends up here as well as an empty name: the stock
    // picture is shown and the run goes on.
    const bool stock = picture.isNull();
    Slide->Set_Picture(stock ? Store_Start::IL2(QStringLiteral("SorryL")) : picture, stock);
    Slide->Frame();
    for (int a : Fade_In_Steps(fade_speed_))
        Slide->Set_Alpha(a);
    shown_.append({slide_rec_, ind});
    if (ind == 8)
        Play();
    wait();
}

void Form2::Play()
{
    if (!G_Slide_Voice_On)
        return;
    // The note plays to its end before the wait; the user's input waits too.
    bool done = false;
    QEventLoop loop;
    Play_SoundNote(G_File_Path, [&] {
        done = true;
        loop.quit();
    });
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// Holds the slide for slide_delay_ steps of 86.4 ms: 8 gives 6912 / 10 = 691 ms, and 1000 gives
// 86400 ms. The time is fixed on entry, so a slider moved meanwhile counts from the next picture.
// Events keep running, and a handler may stay inside a nested Get_Pic far longer than the delay;
// the loop then ends at once on return.
void Form2::wait()
{
    const qint64 ms = qint64(slide_delay_) * 864 / 10;
    QElapsedTimer clock;
    clock.start();
    // Pending events run at least once, so the keys reach a show without delay.
    QCoreApplication::processEvents();
    while (!closing_ && clock.elapsed() < ms) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        // MBX1_MouseUp emits wake after setting closing_, so the loop condition sees the flag and
        // a long delay does not hold up Quit.
        connect(this, &Form2::wake, &loop, &QEventLoop::quit);
        // The clock may pass the limit between the test above and this line; the lower bound keeps
        // the interval from going negative.
        timer.start(int(qMax<qint64>(1, ms - clock.elapsed())));
        loop.exec();
    }
}

// Clears running_ first, so that the Get_Pic at the end shows the current record once and the
// loops waiting below it on the stack end too. The menus come back, and the picture buttons take
// the place of the delay controls.
void Form2::mnu_Stop_Click()
{
    running_ = false;
    Item(QStringLiteral("mnu_Start"))->setEnabled(true);
    Item(QStringLiteral("mnu_Stop"))->setEnabled(false);
    mnu_C->menuAction()->setEnabled(true);
    // The collection menu comes back only for a show with its own records; a direct show is tied
    // to its opener's collection.
    MNU_Coll->menuAction()->setEnabled(!G_Show_Direct);
    for (QWidget *w : {static_cast<QWidget *>(ZelLabel2), static_cast<QWidget *>(ZelLabel3),
                       static_cast<QWidget *>(SliderA), Shape1})
        w->hide();
    for (QLabel *b : Images)
        b->show();
    Get_Pic();
}

// Quits the show, whether by button, key or window close. Group filter, screen saver setting and
// opener are restored first, and the form is then hidden. It may not be deleted yet: when Get_Pic
// is on the stack, this only sets closing_ and wakes the wait, and the outermost Get_Pic calls
// finish_close.
void Form2::MBX1_MouseUp()
{
    if (closing_)
        return;
    running_ = false;
    Item(QStringLiteral("Mnu_one_only"))->setChecked(false);
    G_Group_On = false;
    Set_ScreenSaver(true);
    // The microphone is not left open behind a closed show.
    Discard_Recording();
    if (G_Show_Direct) {
        G_Show_Direct = false;
        if (owner_) {
            // Enabled before it is raised and activated, since a disabled window takes no input.
            owner_->setEnabled(true);
            owner_->show();
            owner_->raise();
            owner_->activateWindow();
        }
    } else {
        // Opened from the main menu: its copy goes; the records of a
        // collection form open meanwhile are that form's and stay.
        records_.clear();
        slide_last_ = -1;
    }
    // Must be set before wake: the wait loop tests it right after its inner loop quits and would
    // otherwise go back to waiting.
    closing_ = true;
    emit wake();
    Slide->hide();
    hide();
    if (depth_ == 0)
        finish_close();
}

void Form2::finish_close()
{
    Default_Pointer();
    // Not a plain delete: this can be reached from a handler or a Get_Pic of the form itself,
    // which still has to return.
    deleteLater();
}

void Form2::mnu_Start_Click()
{
    // Rec_Last() is an index, so a run needs at least two records; with 0 there is no second one
    // to move on to.
    if (Rec_Last() < 1) {
        Show_MsgL(this, QStringLiteral("No Records Found"), 0, 1);
        return;
    }
    running_ = true;
    Item(QStringLiteral("mnu_Start"))->setEnabled(false);
    Item(QStringLiteral("mnu_Stop"))->setEnabled(true);
    MBX1->Set_Disabled(true);
    mnu_C->menuAction()->setEnabled(false);
    MNU_Coll->menuAction()->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(ZelLabel2), static_cast<QWidget *>(ZelLabel3),
                       static_cast<QWidget *>(SliderA), Shape1})
        w->show();
    for (QLabel *b : Images)
        b->hide();
    ZelLabel3->Set_Caption(QString::number(SliderA->value()));
    // Comes last because it does not return until the run has ended; whatever followed it would
    // happen only after the show.
    Get_Pic();
}

// Loads another collection into records_ and shows its first record. Only index 0 to 11 and a show
// with its own copy get through, so the opener's G_Records are never replaced from here.
void Form2::Collection_Click(int item)
{
    if (item < 0 || item >= 12)
        return;
    const Collection_Item &c = k_collection_items[item];
    // Only a show of its own chooses: the records go into its own copy.
    if (!own_records_)
        return;
    records_.clear();
    Item(QStringLiteral("Mnu_one_only"))->setChecked(false);
    // The chosen group value belongs to the former collection, so the filter is switched off
    // before the new records are searched.
    G_Group_On = false;
    kind_ = QLatin1String(c.kind);
    G_Kind = kind_;
    Item(QStringLiteral("Mnu_one_only"))->setEnabled(true);
    const Collection_Kind *kind = Find_Kind(kind_);
    // Stays -1 when the kind has no entry; Get_Pic then finds nothing, hides the slide and clears
    // the caption.
    int last = -1;
    if (kind) {
        const QString file = Path_In(G_Data_Dir, QLatin1String(kind->file));
        bool short_of_memory = false;
        last = Read_Records(file, &records_, &short_of_memory);
        if (short_of_memory) {
            Load_Report report;
            report.state = Load_Report::State::Unreadable;
            report.short_of_memory = true;
            Keep_Damaged_File(this, file, report);
        }
    }
    slide_last_ = last;
    slide_rec_ = 0;
    Fade_In();
    Get_Pic();
}

void Form2::Size_Click(int item)
{
    if (item < 0 || item >= 5)
        return;
    G_Slide_Size = k_slide_sizes[size_t(item)];
    check_size(item);
    Settings_Saved(this,
                   settings::setValue(k_init, QStringLiteral("sz"), QString::number(G_Slide_Size)));
    // The size is applied in Form1B::Frame, so the current record has to be shown again for the
    // change to be seen.
    Get_Pic();
}

void Form2::mnu_Sett_Click()
{
    QAction *sett = Item(QStringLiteral("mnu_Sett"));
    // Taking the mark off only stores an empty backP. The background already painted stays, and
    // the plain colour is used when the show is next loaded.
    if (sett->isChecked()) {
        sett->setChecked(false);
        Settings_Saved(this, settings::setValue(k_init, QStringLiteral("backP"), QString()));
    } else {
        paint_back_picture(Store_G::Back(), true);
        Settings_Saved(
            this, settings::setValue(k_init, QStringLiteral("backP"), QStringLiteral("ASPER")));
        check_back("mnu_Sett");
    }
    UC->Set_ForeColor(255);
    UC->Set_ShadowColor(0xFFFFFF);
}

void Form2::mnu_Grey_Click()
{
    G_Col_Mode = -1;
    // The chooser answers through G_Answer, so it is emptied first; an answer left from an earlier
    // box would otherwise pass for a colour when nothing is chosen.
    G_Answer.clear();
    if (const Handovers::Opener choose = G_Handovers.colour_chooser)
        choose(this);
    // "" is nothing chosen; "0" (black) counts as Cancel too.
    bool ok = false;
    const quint32 c = G_Answer.trimmed().toUInt(&ok);
    if (!ok || c == 0)
        return;
    paint_back_colour(ole(c));
    check_back("mnu_Grey");
    back_col_ = Slide_Back_Text(c);
    settings::Batch batch;
    // Form_Load looks at backCol only when backP is empty, so choosing a colour has to clear the
    // picture as well. The batch lets one Settings_Saved answer for both values.
    settings::setValue(k_init, QStringLiteral("backP"), QString());
    settings::setValue(k_init, QStringLiteral("backCol"), back_col_);
    Settings_Saved(this, batch.commit());
}

void Form2::mnu_Pic_Click()
{
    G_Folder = G_Pic_Dir;
    G_Answer.clear();
    if (const Handovers::Opener choose = G_Handovers.picture_chooser)
        choose(this);
    if (G_Answer.isEmpty())
        return;
    // G_Answer only tells whether something was chosen; the path itself arrives in G_Conv_Path.
    Settings_Saved(this, settings::setValue(k_init, QStringLiteral("backP"), G_Conv_Path));
    G_Slide_Back = G_Conv_Path;
    Load_Pic();
}

void Form2::mnu_Marked_Click()
{
    // Nothing is redrawn here: the new filter counts from the next search for a record.
    marked_only_ = !Item(QStringLiteral("mnu_Marked"))->isChecked();
    Item(QStringLiteral("mnu_Marked"))->setChecked(marked_only_);
    Settings_Saved(this, settings::setBool(k_init, QStringLiteral("marked"), marked_only_));
}

void Form2::group_fade(bool in)
{
    for (int a : Group_Fade_Steps(in))
        Slide->Set_Alpha(a);
}

// Switches the group filter on or off. The slide is faded out and hidden while the chooser is
// open. With a group chosen the search starts again from record 0; with none chosen the filter
// goes off again and the old slide comes back.
void Form2::Mnu_one_only_Click()
{
    QAction *one = Item(QStringLiteral("Mnu_one_only"));
    one->setChecked(!one->isChecked());
    G_Group_On = one->isChecked();
    group_fade(false);
    Slide->hide();
    if (G_Group_On) {
        G_Answer.clear();
        // The chooser offers the groups of the collection on show.
        G_Kind = kind_;
        if (const Handovers::Opener choose = G_Handovers.group_chooser)
            choose(this);
        if (G_Answer.isEmpty()) {
            // Nothing chosen: the filter stays off.
            one->setChecked(false);
            G_Group_On = false;
        } else {
            G_Group_Value = G_Answer;
            slide_rec_ = 0;
            Get_Pic();
        }
    }
    // Get_Pic waits with events running, so the user may have quit meanwhile; showing the slide
    // again would then be wrong.
    if (closing_)
        return;
    // When no record belongs to the group, end_empty has cleared the caption, and the slide stays
    // hidden instead of bringing back a picture from outside the group.
    if (!UC->Caption().isEmpty() || !G_Group_On)
        Slide->show();
    group_fade(true);
}

void Form2::mnu_Fade_Click()
{
    Input_Msg(this,
              QStringLiteral("Please specify the Fade Speed") + crlf +
                  QStringLiteral("0.1 (slowest) - 5 (fastest)"),
              QString::number(fade_speed_));
    fade_speed_ = Fade_Speed_Answer(G_Answer);
    Settings_Saved(this, settings::setValue(k_init, QStringLiteral("fade"),
                                            QString::number(float(fade_speed_))));
}

void Form2::mnu_Vol_Click()
{
    Show_Msg(this,
             QStringLiteral("You must Exit the Volume Control") + crlf +
                 QStringLiteral("from within the control") + crlf +
                 QStringLiteral("If nescessary, Alt Tab to bring the control into view again"),
             0, 1);
    Run_Player();
}

void Form2::set_sound(const std::array<bool, 6> &on)
{
    for (int i = 0; i < 6; ++i)
        sound_items_[size_t(i)]->setEnabled(on[size_t(i)]);
}

// The index follows the menu order and is cast straight to Sound_Item, so k_sound_names,
// k_sound_captions and the enum must keep the same order. The items to enable next are set before
// the action runs.
void Form2::Sound_Click(int item)
{
    if (item < 0 || item >= k_sound_items)
        return;
    const auto which = Sound_Item(item);
    set_sound(Sound_Enables(which));
    switch (which) {
    case Sound_Item::Play_CD:
        Play_CD();
        break;
    case Sound_Item::Stop_CD:
        Stop_CD();
        break;
    case Sound_Item::Play_Voice:
        G_Slide_Voice_On = true;
        break;
    case Sound_Item::Stop_Voice:
        G_Slide_Voice_On = false;
        break;
    case Sound_Item::Record_Voice:
        // Ends the run after the current record, so that G_File_Path still names that record when
        // Stop Recording saves the note.
        running_ = false;
        Start_Recording();
        break;
    case Sound_Item::Stop_Recording:
        Save_Recording(G_File_Path);
        break;
    }
}

// Restores the up face, moves slide_rec_ by the button's position and shows the record. Back and
// forward wrap: with slide_last_ 9, back from 0 gives 9. Before a collection is chosen, or while
// closing, only the face changes.
void Form2::Image_MouseUp(int button)
{
    set_face(button, false);
    if (kind_.isEmpty() || closing_)
        return;
    switch (button) {
    case 0:
        slide_rec_ = 0;
        break;
    case 1:
        slide_rec_ = slide_rec_ > 0 ? slide_rec_ - 1 : slide_last_;
        break;
    case 3:
        slide_rec_ = slide_rec_ < slide_last_ ? slide_rec_ + 1 : 0;
        break;
    case 4:
        slide_rec_ = slide_last_;
        break;
    case 2: {
        Input_Msg(this,
                  QStringLiteral("Please enter the required Image No") + crlf +
                      QStringLiteral("(Range : 1 to ") + QString::number(slide_last_ + 1) +
                      QStringLiteral(" )") + crlf + QStringLiteral("Current Record : ") +
                      QString::number(slide_rec_ + 1),
                  QString());
        // The user counts from 1 while slide_rec_ counts from 0, so with slide_last_ 9 the box
        // offers 1 to 10. Without a usable answer the record stays and is not shown again.
        const std::optional<int> rec = Record_Number_Answer(G_Answer, slide_last_, slide_rec_);
        if (!rec)
            return;
        slide_rec_ = *rec;
        break;
    }
    default:
        return;
    }
    Get_Pic();
}

// Puts a border round the button under the pointer and takes it off the other four.
void Form2::Image_MouseMove(int button)
{
    for (int i = 0; i < 5; ++i)
        Images[size_t(i)]->setFrameStyle(i == button ? QFrame::Box | QFrame::Plain
                                                     : QFrame::NoFrame);
}

void Form2::Status_MouseMove()
{
    for (QLabel *b : Images)
        b->setFrameStyle(QFrame::NoFrame);
}

void Form2::SliderA_Change()
{
    ZelLabel3->Set_Caption(QString::number(SliderA->value()));
    slide_delay_ = SliderA->value();
    Settings_Saved(this, settings::setValue(k_init, QStringLiteral("inter"),
                                            QString::number(SliderA->value())));
}

// Null when no show exists. A form that is quitting is still returned until it is actually
// deleted.
Form2 *Open_Slide_Show()
{
    return the_show().data();
}

void Show_Slide_Show(QWidget *owner)
{
    // A show that is already quitting does not count as open: a new form takes its place in
    // the_show(), and the old one deletes itself.
    if (Form2 *open = the_show().data(); open && !open->Quitting()) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto *form = new Form2(G_Show_Direct ? owner : nullptr);
    // Stored before Form_Load, which can stay in its event loop for a whole run; a second call
    // during that time must find this form rather than open another.
    the_show() = form;
    // Shown over the window it was opened from, and owned by it: over a
    // collection form whose records it shows, that form's windows go with
    // it, and its Quit closes the show first.
    Take_Owner(form, owner);
    // The opening form keeps still while the show runs over its records.
    if (G_Show_Direct && owner)
        owner->setEnabled(false);
    // The user may have quit by the time this returns, with deletion already scheduled, so form is
    // not used after it.
    form->Form_Load();
    Default_Pointer();
}
