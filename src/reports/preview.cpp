/*
 * Shows one report page at a time in a modal window and prints it through the same drawing code. A
 * constant table ties the code in G_Report_Kind to an orientation, a title, a drawing routine and
 * a way of printing. SelCase looks the row up and runs its routine on a target, either the
 * off-screen canvas Pic or the printer; ResizeDisplay_Dis then copies the canvas, scaled to the
 * zoom, into the label Dis. Page number, page count and title live in globals shared with the
 * routines, so a print run has to put them back. Form_Load must have run before a page command or
 * a print makes sense, and showEvent sees to that.
 */
#include "reports/preview.h"
#include "reports/rich_text_pages.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "controls/zel_slider.h"
#include "dressing/apply_schema.h"
#include "dressing/dialog.h"
#include "dressing/emblem.h"
#include "dressing/help_keys.h"
#include "dressing/messages.h"
#include "dressing/picture_stores.h"
#include "dressing/print_progress.h"
#include "dressing/res.h"
#include "platform/busy_pointer.h"
#include "platform/page_target.h"
#include "platform/rich_text_box.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "reports/printer_setup.h"
#include "shell/m_help.h"
#include "store/report_select.h"
#include "store/state/dressing_state.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <cmath>

namespace {

using Routine = void (Preview::*)(Page_Target &);

// How the Print button runs a kind.
enum class Print_Run {
    None,
    Sheet,      // set up, draw the one page, the button ends the job
    Range,      // set up 2, ask the range, the routine prints it
    Gallery,    // the background question, then as Range
    Ask_First,  // ask the range, set up 1, the routine prints it
    Looped,     // the button loops over the range
    By_Routine, // set up, the routine prints every page and ends the job
};

// One report kind: what a first show sets, the fixed title, the routine that
// draws a page (nullptr until its report is built: nothing is drawn), the
// redraw of a page command and the print run.
struct Kind_Row {
    // Compared whole and case-sensitively with G_Report_Kind.
    const char *code;
    int orientation;
    // True puts G_Page_No back to 1 on a first show; page commands and print runs leave it alone.
    bool sets_page_no;
    // True marks the total as unknown (G_Pages = -1) on a first show, before the routine runs.
    bool counts_pages;
    // With nullptr, G_Report_Title stays as it was set before the preview opened, except for
    // "Help", whose title is built from the topic.
    const char *title;
    Routine routine;
    // False means a page command draws nothing new and merely shows the picture already on the
    // canvas again.
    bool redraws;
    Print_Run print;
};

// The codes are unique, so the order of the rows does not matter. Several codes share a routine:
// S_List draws "Short_ADR", "Video" and "Music", so a change to it touches all three.
constexpr Kind_Row k_kinds[] = {
    {"BorderSel", 2, true, false, "My Border Designs", &Preview::BorderSel_P, false,
     Print_Run::Sheet},
    {"DiaColSel", 2, true, false, "My Border Designs", &Preview::DiaColSel_P, false,
     Print_Run::Sheet},
    {"DiaSel", 2, true, false, "My Dailog Border Designs", &Preview::DiaSel_P, false,
     Print_Run::Sheet},
    {"FrameSel", 2, true, false, "My Frame Designs", &Preview::Frame_Sel_P, false,
     Print_Run::Sheet},
    {"BackSel", 2, true, false, "My Background Designs", &Preview::Back_Sel_P, false,
     Print_Run::Sheet},
    {"ButtonSel", 1, true, false, "My Button Designs", &Preview::Button_Sel_P, false,
     Print_Run::Sheet},
    {"Help", 1, true, false, nullptr, &Preview::Help_Topic_P, true, Print_Run::By_Routine},
    {"Apps", 1, true, false, nullptr, &Preview::Apps_P, true, Print_Run::Sheet},
    {"Notes", 1, true, false, nullptr, &Preview::Notes_P, true, Print_Run::Sheet},
    {"Short_ADR", 1, true, true, nullptr, &Preview::S_List, true, Print_Run::Ask_First},
    {"Long_ADR", 2, false, false, nullptr, &Preview::L_List, true, Print_Run::Looped},
    {"Individual", 1, true, false, nullptr, &Preview::ind, true, Print_Run::By_Routine},
    {"Gallery", 2, true, false, "The Gallery", &Preview::Gallery, true, Print_Run::Gallery},
    {"Video", 1, true, true, "The Video Listing", &Preview::S_List, true, Print_Run::Ask_First},
    {"LongList", 2, false, false, nullptr, &Preview::L_List, true, Print_Run::Looped},
    {"Summs", 2, false, false, nullptr, &Preview::Summs_P, false, Print_Run::By_Routine},
    {"Accounts", 2, false, false, nullptr, &Preview::A_List, true, Print_Run::Range},
    {"Loans", 2, false, false, nullptr, &Preview::A_List, true, Print_Run::Range},
    {"Music", 1, true, true, "The Music Listing", &Preview::S_List, true, Print_Run::Ask_First},
    {"Review", 2, false, false, nullptr, &Preview::Review_P, true, Print_Run::Looped},
};

// A linear search that gives nullptr for an unknown code, which callers have to test for. The
// pointer leads into the constant table, so it stays valid for the whole run.
const Kind_Row *find_kind(const QString &code)
{
    for (const Kind_Row &row : k_kinds)
        if (code == QLatin1String(row.code))
            return &row;
    return nullptr;
}

// The page images: control index, up face, pressed face, command.
struct Page_Image_Row {
    // Subscript into Image as well as the number in the object name "Image2" to "Image6"; it does
    // not follow the order on screen.
    int index;
    const char *up;
    const char *down;
    Preview::Page_Command command;
    // Left edge in twips within the bottom bar.
    double left;
};

// Listed from left to right as they stand on the bar. Each image is 348 twips wide, so the first
// ends at 13716 and the second begins at 13812, a gap of 96.
constexpr Page_Image_Row k_page_images[] = {
    {2, "ALL", "BLL", Preview::Page_Command::First, 13368},
    {4, "AL", "BL", Preview::Page_Command::Previous, 13812},
    {6, "AQ", "BQ", Preview::Page_Command::Go_To, 14268},
    {5, "AR", "BR", Preview::Page_Command::Next, 14712},
    {3, "ARR", "BRR", Preview::Page_Command::Last, 15168},
};

QPixmap face(const char *key)
{
    return QPixmap::fromImage(Store_Start::SliderL(QString::fromLatin1(key)));
}

ZelLabel *make_label(QWidget *parent, const QString &caption)
{
    auto *l = new ZelLabel(parent);
    l->Set_Caption(caption);
    l->Set_FontName(QStringLiteral("Verdana"));
    l->Set_FontSize(12);
    l->Set_FontBold(true);
    return l;
}

ZelButton *make_button(QWidget *parent, const char *name, const char *caption, double left)
{
    auto *b = new ZelButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->Set_Text(QString::fromLatin1(caption));
    b->Set_FontName(QStringLiteral("Verdana"));
    b->Set_FontSize(11.4f);
    b->Set_FontBold(true);
    Place_Twips(b, left, 108, 1608, 336);
    return b;
}

} // namespace

// Builds the controls but draws no report; that waits for the first show, when Form_Load runs.
Preview::Preview(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Preview"));
    show_title();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Show_Preview keeps the dialog on the stack, so Qt must not delete it on closing.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The canvas is shared with G_Pic, through which code outside the dialog can reach it.
    Pic = std::make_shared<Page_Target>(Page_Target::Kind::Canvas);
    G_Pic = Pic;
    build_controls();
}

void Preview::show_title()
{
    // A window list shows the preview by its report.
    setWindowTitle(G_Report_Title.trimmed().isEmpty() ? QStringLiteral("Report Preview")
                                                      : G_Report_Title.trimmed());
}

// G_Pic is cleared only while it still points at this dialog's canvas, so a preview opened since
// keeps its own.
Preview::~Preview()
{
    if (G_Pic == Pic)
        G_Pic.reset();
}

void Preview::build_controls()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(pal);
    setAutoFillBackground(true);
    // The design size of the form. SliderA_Change uses the same 19200 by 14400 to find the centre,
    // so the two must change together.
    Place_Twips(this, 0, 0, 19200, 14400);

    // Status[0] is the bottom bar (13920 + 480 = 14400, the foot of the form) and Status[1] the
    // top one.
    for (int i = 0; i < 2; ++i) {
        auto *bar = new QWidget(this);
        bar->setObjectName(QStringLiteral("Status%1").arg(i));
        QPalette bp = bar->palette();
        bp.setColor(QPalette::Window, QColor(0xC8, 0xCC, 0xD4));
        bar->setPalette(bp);
        bar->setAutoFillBackground(true);
        Place_Twips(bar, 0, i == 0 ? 13920 : 0, 19200, 480);
        Status[size_t(i)] = bar;
        // Without tracking, Qt reports moves only while a button is held, and the hover frames on
        // the page images could not follow the pointer.
        bar->setMouseTracking(true);
        bar->installEventFilter(this);
    }
    QWidget *top = Status[1];
    QWidget *bottom = Status[0];

    ZelLabel2 = make_label(top, QStringLiteral("Adjust Display Size :"));
    Place_Twips(ZelLabel2, 96, 96, 2796, 396);
    Shape1 = new QFrame(top);
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setLineWidth(2);
    Shape1->setStyleSheet(QStringLiteral("QFrame { border: 2px solid #C0C0C0; }"));
    Place_Twips(Shape1, 2760, 108, 3336, 348);
    SliderA = new QSlider(Qt::Horizontal, top);
    SliderA->setObjectName(QStringLiteral("SliderA"));
    SliderA->setRange(50, 200);
    SliderA->setSingleStep(10);
    SliderA->setPageStep(25);
    SliderA->setValue(50);
    Place_Twips(SliderA, 2796, 132, 3240, 300);
    ZelLabel3 = make_label(top, QStringLiteral("50 %"));
    Place_Twips(ZelLabel3, 6300, 96, 1212, 360);

    ZelLabel1 = make_label(bottom, QString());
    Place_Twips(ZelLabel1, 96, 96, 12996, 356);
    for (const Page_Image_Row &row : k_page_images) {
        auto *img = new QLabel(bottom);
        img->setObjectName(QStringLiteral("Image%1").arg(row.index));
        img->setScaledContents(true);
        img->setMouseTracking(true);
        // The loop at the end of this method installs the same filter on every child again. Qt
        // keeps one entry per filter object, so an event still arrives here once.
        img->installEventFilter(this);
        Place_Twips(img, row.left, 108, 348, 328);
        Image[size_t(row.index)] = img;
    }
    ZelButton2 = make_button(bottom, "ZelButton2", "&Print", 15648);
    ZelButton1 = make_button(bottom, "ZelButton1", "&Quit", 17340);
    connect(ZelButton2, &ZelButton::MouseUp, this, [this] { ZelButton2_MouseUp(); });
    connect(ZelButton1, &ZelButton::MouseUp, this, [this] { ZelButton1_MouseUp(); });

    // Slider1 scrolls up and down at the right edge, Slider2 sideways just above the bottom bar
    // (13650 + 270 = 13920). SliderA_Change decides which of them shows.
    Slider1 = new ZELSlider(this);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->Set_Alignment(true);
    Place_Twips(Slider1, 18930, 450, 270, 13500);
    Slider2 = new ZELSlider(this);
    Slider2->setObjectName(QStringLiteral("Slider2"));
    Slider2->Set_Alignment(false);
    Place_Twips(Slider2, 0, 13650, 18930, 270);
    Slider2->hide();

    Dis = new QLabel(this);
    Dis->setObjectName(QStringLiteral("Dis"));
    // ResizeDisplay_Dis scales the picture to the label's exact size itself, so the label must not
    // stretch it again.
    Dis->setScaledContents(false);
    Place_Twips(Dis, 7785, 2160, 8520, 8220);
    Dis->hide();
    // At the bottom of the stack, a page larger than the window slides under the bars and sliders
    // instead of covering them.
    Dis->lower();

    // The report routines' work boxes are never on show: they lie above the
    // form, so that the input border the dressing draws round every rich-text
    // box falls outside it too.
    RB = new RichTextBox(this);
    RTB = new RichTextBox(this);
    for (RichTextBox *box : {RB, RTB}) {
        box->hide();
        box->move(0, -4 * box->height());
    }

    // Connected after the starting values are set, so building the controls does not run
    // SliderA_Change before a report has been drawn.
    connect(SliderA, &QSlider::valueChanged, this, [this] { SliderA_Change(); });
    connect(SliderA, &QSlider::sliderMoved, this,
            [this](int v) { ZelLabel3->Set_Caption(QString::number(v) + QStringLiteral(" %")); });
    connect(Slider1, &ZELSlider::Change, this, [this] { Slider1_Change(); });
    connect(Slider2, &ZELSlider::Change, this, [this] { Slider2_Change(); });

    // Key preview: the form sees every key before its controls.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

// Runs once, at the first show. The page globals are reset first and SelCase comes last, because
// it draws the report and then fits the zoom to controls that must already be in place.
void Preview::Form_Load()
{
    loaded_ = true;
    // A new report starts on page 1 with nothing counted.
    G_Page = 1;
    // -1 stands for "not counted yet": clamp_page takes it as one page, and the page images stay
    // hidden until the total reaches 2.
    G_Pages = -1;
    G_Page_No = 1;
    G_First_Page = 1;
    G_Last_Page = 1;

    if (G_Scale_Mode == 2)
        Scale_Form(this);
    // G_Kind reads "Prev" just while the dressing is applied; the earlier value is put back
    // straight after.
    const QString kind = G_Kind;
    G_Kind = QStringLiteral("Prev");
    Apply_Schema(this, false, {.emblem = k_no_emblem});
    G_Kind = kind;

    for (const Page_Image_Row &row : k_page_images)
        Image[size_t(row.index)]->setPixmap(face(row.up));
    // These faces and colours come after Apply_Schema, so they stand whatever it has set on the
    // same buttons.
    for (ZelButton *b : {ZelButton1, ZelButton2}) {
        b->Set_DisPicture(QPixmap::fromImage(Store_Start::ButtonL(1)));
        b->Set_DownPicture(QPixmap::fromImage(Store_Start::ButtonL(2)));
        b->Set_UpPicture(QPixmap::fromImage(Store_Start::ButtonL(3)));
        b->Set_ShadowColor(0xFFFFFF);
        b->Set_ForeColor(0);
    }
    ZelLabel1->Set_ForeColor(0);
    ZelLabel1->Set_ShadowColor(0xFFFFFF);
    for (ZelLabel *l : {ZelLabel2, ZelLabel3}) {
        l->Set_ForeColor(0);
        l->Set_ShadowColor(0xFFFFFF);
    }
    // From here the tops given in build_controls are replaced by values scaled with G_Scale_Y,
    // while the x positions are kept.
    const double sy = G_Scale_Y;
    for (ZelButton *b : {ZelButton1, ZelButton2})
        b->move(b->x(), Twips_To_Pixels(45 * sy));
    for (const Page_Image_Row &row : k_page_images)
        Image[size_t(row.index)]->move(Image[size_t(row.index)]->x(), Twips_To_Pixels(60 * sy));
    ZelLabel1->move(ZelLabel1->x(), Twips_To_Pixels(60 * sy));
    ZelLabel2->move(ZelLabel2->x(), Twips_To_Pixels(30 * sy));
    ZelLabel3->move(ZelLabel3->x(), Twips_To_Pixels(30 * sy));
    Normal_Pointer();

    // With a bar of 480 twips and sy = 1 the slider is 240 high from 105 to 345, and its frame
    // runs from 90 to 360, 15 beyond it at either end.
    const double bar_h = Pixels_To_Twips(Status[1]->height());
    const double slider_h = bar_h - 240 * sy;
    const QRect sa = SliderA->geometry();
    SliderA->setGeometry(sa.x(), Twips_To_Pixels(105 * sy), sa.width(),
                         std::max(1, Twips_To_Pixels(slider_h)));
    const QRect sh = Shape1->geometry();
    Shape1->setGeometry(sh.x(), Twips_To_Pixels(105 * sy - 15 * sy), sh.width(),
                        std::max(1, Twips_To_Pixels(slider_h + 30 * sy)));

    Reset_Borders(this);
    G_Count_Pages = -1;
    SelCase(*Pic, -1);
}

// Draws the current report on target. With zeig -1 it is a first show: the page is set up,
// numbering starts again and the zoom goes to its default. With 0 it only draws, leaving page and
// zoom alone, which is what the print runs need. An unknown kind draws nothing.
void Preview::SelCase(Page_Target &target, int zeig)
{
    const Kind_Row *kind = find_kind(G_Report_Kind);
    if (kind && G_Report_Kind == QLatin1String("Individual"))
        Busy_Pointer();
    if (zeig == -1 && kind) {
        if (G_Report_Kind == QLatin1String("Gallery"))
            Busy_Pointer();
        Printer_Setup(this, kind->orientation);
        // Form_Load has just set these as well; they matter when F1 calls SelCase with -1 on a
        // preview that is already open on a later page.
        G_Page = 1;
        if (kind->sets_page_no)
            G_Page_No = 1;
        if (kind->counts_pages)
            G_Pages = -1;
    }
    // The title is in place before the routine runs, and the window title is taken after it.
    if (kind) {
        if (kind->title)
            G_Report_Title = QString::fromLatin1(kind->title);
        else if (G_Report_Kind == QLatin1String("Help"))
            G_Report_Title = QStringLiteral("The Help File ") + M_Help::Topic_Caption(G_Help_Topic);
        if (kind->routine)
            (this->*kind->routine)(target);
        // The routine may have set its own.
        show_title();
    }
    if (zeig == -1) {
        // Orientation 1 opens at 80 %, any other at 110 %; both lie within the slider's range of
        // 50 to 200.
        const int zoom = G_Orient == 1 ? 80 : 110;
        // setValue sends no signal when the value is unchanged. If the slider already stands at 80
        // and 80 is wanted, the handler must be called directly, or the newly drawn canvas would
        // never reach the screen.
        if (SliderA->value() != zoom)
            SliderA->setValue(zoom);
        else
            SliderA_Change();
    }
}

// --- display -----------------------------------------------------------------

QPointF Preview::Display_Place_Twips() const
{
    // The page is centred on the form and then shifted against the sliders. With a centre of 7200,
    // a height of 16000 and Slider1 at 0 the top is -800; moving Slider1 to 1000 lifts it to
    // -1800. Slider2 does the same for x.
    return {centre_x_ - disp_w_ / 2 - Slider2->Val(), centre_y_ - disp_h_ / 2 - Slider1->Val()};
}

void Preview::place_display()
{
    const QPointF at = Display_Place_Twips();
    Place_Twips(Dis, at.x(), at.y(), disp_w_, disp_h_);
}

// Brings the canvas to the screen at the current zoom, with the caption and page images to match.
// Whatever draws on Pic must end here, or the window goes on showing the old picture.
void Preview::ResizeDisplay_Dis()
{
    setUpdatesEnabled(false);
    // With one page, or a total still at -1, there is nowhere to turn to and the page images are
    // hidden.
    const bool several = G_Pages >= 2;
    for (const Page_Image_Row &row : k_page_images)
        Image[size_t(row.index)]->setVisible(several);
    ZelLabel1->Set_Caption(G_Report_Title + QStringLiteral(" Page ") + QString::number(G_Page) +
                           QStringLiteral(" of ") + QString::number(G_Pages));
    const double zoom = SliderA->value();
    // A page 16000 twips high at 80 % and scale 1 becomes 12800 high. The width is also divided by
    // G_Aspect, where 0 counts as 1 to avoid dividing by zero.
    disp_h_ = Pic->Page_Height_Twips() * zoom / 100 * G_Scale_Y;
    disp_w_ = Pic->Page_Width_Twips() * zoom / 100 * G_Scale_X / (G_Aspect == 0 ? 1 : G_Aspect);
    place_display();
    // Read after place_display, so this is the new size in pixels. The aspect ratio is ignored
    // because width and height already carry their own scales.
    const QSize px = Dis->size();
    if (px.width() > 0 && px.height() > 0)
        Dis->setPixmap(QPixmap::fromImage(
            Pic->Image().scaled(px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    Dis->show();
    Dis->lower();
    // Puts the canvas on its percent scale, so the next routine starts from that whatever scale
    // the last one used.
    Pic->Scale_Percent();
    setUpdatesEnabled(true);
    Normal_Pointer();
}

// Works out size, centre and scroll ranges for a new zoom, then has the page shown. It leaves the
// canvas as drawn, so zooming does not run the report again.
void Preview::SliderA_Change()
{
    setUpdatesEnabled(false);
    const int zoom = SliderA->value();
    ZelLabel3->Set_Caption(QString::number(zoom) + QStringLiteral(" %"));
    disp_w_ = Pic->Page_Width_Twips() * zoom / 100 * G_Scale_X / (G_Aspect == 0 ? 1 : G_Aspect);
    disp_h_ = Pic->Page_Height_Twips() * zoom / 100 * G_Scale_Y;
    centre_x_ = Round_Even_Int(G_Scale_X * 19200 / 2);
    centre_y_ = Round_Even_Int(G_Scale_Y * 14400 / 2);
    // An extent of 12800 gives a range of -12800 to 12800, a large step of 2560 and a small step
    // of 256. At either end the page has moved by its whole length.
    const auto set_range = [](ZELSlider *s, double extent) {
        const int max = Round_Even_Int(extent);
        s->Set_MaxVal(max);
        s->Set_MinVal(-max);
        const int large = Round_Even_Int(extent / 5);
        s->Set_LargeChange(large);
        s->Set_SmallChange(Round_Even_Int(large / 10.0));
    };
    set_range(Slider1, disp_h_);
    set_range(Slider2, disp_w_);
    // Each zoom change centres the page again, so a slider about to be hidden cannot leave it
    // shifted out of view.
    Slider1->Set_Val(0);
    Slider2->Set_Val(0);
    place_display();
    // Between the two bars 14400 - 960 = 13440 twips are free; the slider appears a little
    // earlier, above 13200. At scale 1 a height of 12800 needs none, 17600 does.
    Slider1->setVisible(disp_h_ > 13200 * G_Scale_Y);
    Slider2->setVisible(disp_w_ > 19000 * G_Scale_X);
    ResizeDisplay_Dis();
    setUpdatesEnabled(true);
}

// Scrolling moves the label alone; its picture is not scaled again.
void Preview::Slider1_Change()
{
    place_display();
    update();
}

void Preview::Slider2_Change()
{
    place_display();
    update();
}

// --- pages -------------------------------------------------------------------

int Preview::clamp_page(int page) const
{
    // The inner max turns a total of -1 or 0 into 1, since std::clamp needs its upper bound to be
    // no lower than its lower one.
    return std::clamp(page, 1, std::max(1, G_Pages));
}

// Shared by the images and the Ctrl keys: picks the page, holds it within the total, draws it on
// the canvas and shows it. The up face is put back first, as the press had changed it.
void Preview::Page_Image_MouseUp(Page_Command command)
{
    for (const Page_Image_Row &row : k_page_images)
        if (row.command == command)
            Image[size_t(row.index)]->setPixmap(face(row.up));
    int page = G_Page;
    switch (command) {
    case Page_Command::First:
        page = 1;
        break;
    case Page_Command::Previous:
        // Previous wraps from page 1 to the last page, as Next wraps from the last to page 1. With
        // G_Pages still -1 this yields -1, which clamp_page below turns into 1.
        page = G_Page < 2 ? G_Pages : G_Page - 1;
        break;
    case Page_Command::Next:
        page = G_Page >= G_Pages ? 1 : G_Page + 1;
        break;
    case Page_Command::Last:
        page = G_Pages;
        break;
    case Page_Command::Go_To: {
        Input_Msg(this, QStringLiteral("Please enter the required Page"), QString());
        const double n = Leading_Number(G_Answer);
        // Written as a negation so that a NaN also goes to page 1. Large numbers are caught before
        // the rounding to int: of 12 pages, "7" gives 7, "0" gives 1 and "99" gives 12.
        if (!(n >= 1))
            page = 1;
        else if (n > G_Pages)
            page = G_Pages;
        else
            page = Round_Even_Int(n);
        break;
    }
    }
    // A stale or missing total never sends a routine past its data.
    G_Page = clamp_page(page);
    // "Help" is taken out before the table's flag is looked at, because its page comes straight
    // from the help viewer's text box. Without a viewer the canvas stays as it is.
    const Kind_Row *kind = find_kind(G_Report_Kind);
    if (G_Report_Kind == QLatin1String("Help")) {
        // The help topic's page, framed, on a clean canvas (the pass draws
        // the first page over whatever the canvas holds); the command shows
        // it below.
        if (M_Help *help = Help_Viewer_Form()) {
            Pic->Cls();
            Print_RTF_Framed(*Pic, *help->RichTextBox1);
        }
    } else if (kind && kind->redraws && kind->routine) {
        (this->*kind->routine)(*Pic);
    }
    ResizeDisplay_Dis();
    Normal_Pointer();
}

// Leaves 1 <= G_First_Page <= G_Last_Page <= total, correcting answers instead of asking again. Of
// 12 pages, "5" then "3" gives 5 to 5, and "0" then "99" gives 1 to 12.
void Preview::Ask_PageRange()
{
    const QString total = QStringLiteral("\r\ntotal pages : ") + QString::number(G_Pages);
    // An unknown total counts as one page, so the range is then 1 to 1.
    const int top = std::max(1, G_Pages);
    Input_Msg(this, QStringLiteral("Enter the first page to print") + total, QString());
    // Held within a million either way before rounding, so that a huge number cannot overflow the
    // int.
    int first = Round_Even_Int(std::clamp(Leading_Number(G_Answer), -1e6, 1e6));
    if (first < 1)
        first = 1;
    if (first > top)
        first = top;
    G_First_Page = first;

    Input_Msg(this, QStringLiteral("Enter the last page to print") + total, QString());
    const double n = Leading_Number(G_Answer);
    int last = n > top ? top : Round_Even_Int(std::clamp(n, -1e6, 1e6));
    if (last < 1)
        last = 1;
    if (last < first)
        last = first;
    G_Last_Page = std::min(last, top);
}

// Runs the report's routine on the printer in the manner its table row names, then restores the
// page state the preview relies on. An unknown kind does nothing.
void Preview::ZelButton2_MouseUp()
{
    const Kind_Row *kind = find_kind(G_Report_Kind);
    if (!kind)
        return;
    Busy_Pointer();
    Page_Target &printer = The_Printer();
    // A run walks G_Page over the pages it prints, and a listing counts its
    // pages again on the printer: the preview goes on showing the page it
    // showed, under its caption. The help topic alone shows its last page
    // after printing, drawn anew.
    const int shown = G_Page, pages = G_Pages;
    const QString caption = ZelLabel1->Caption();
    // A run of several pages shows its progress and can be cancelled; every
    // job's end is told by the printer itself (a refusal, a file that could
    // not be written, where a PDF went).
    const auto range = [] { return std::max(1, G_Last_Page - G_First_Page + 1); };
    switch (kind->print) {
    case Print_Run::None:
        break;
    case Print_Run::Sheet: {
        Printer_Setup(this, kind->orientation);
        Print_Progress progress(this, printer, 0);
        SelCase(printer, 0);
        // The routine of a Sheet kind draws its one page and leaves the job open, so it is closed
        // here.
        printer.EndDoc();
        break;
    }
    case Print_Run::Range: {
        Printer_Setup(this, 2);
        Ask_PageRange();
        // The range must have been asked by now, since range() reads the two globals when called.
        // Pages 3 to 5 give a total of 3.
        Print_Progress progress(this, printer, range());
        SelCase(printer, 0);
        break;
    }
    case Print_Run::Gallery: {
        Printer_Setup(this, 2);
        Show_Msg(this, QStringLiteral(" Do you wish to print the Background Picture ?"), 2, 3);
        // Just the answer "1" turns the background on; any other leaves it off.
        G_With_Back = G_Answer == QLatin1String("1");
        Ask_PageRange();
        Print_Progress progress(this, printer, range());
        SelCase(printer, 0);
        break;
    }
    case Print_Run::Ask_First: {
        Ask_PageRange();
        Printer_Setup(this, 1);
        Print_Progress progress(this, printer, range());
        SelCase(printer, 0);
        break;
    }
    case Print_Run::Looped:
        print_looped();
        break;
    case Print_Run::By_Routine: {
        Printer_Setup(this, kind->orientation);
        Print_Progress progress(this, printer, G_Report_Kind == QLatin1String("Summs") ? 1 : 0);
        SelCase(printer, 0);
        break;
    }
    }
    // A cancelled run leaves nothing open.
    if (printer.Cancelled())
        printer.KillDoc();
    if (G_Report_Kind != QLatin1String("Help")) {
        G_Page = shown;
        G_Pages = pages;
        ZelLabel1->Set_Caption(caption);
    }
    Normal_Pointer();
}

// Prints the range by moving G_Page itself and calling SelCase once a page, for routines that draw
// a single page per call.
void Preview::print_looped()
{
    Page_Target &printer = The_Printer();
    const int kept = G_Page;
    Ask_PageRange();
    Printer_Setup(this, 2);
    {
        // The inner block ends the progress display before the preview is drawn again below.
        Print_Progress progress(this, printer, G_Last_Page - G_First_Page + 1);
        // For pages 3 to 5 the loop leaves G_Page at 6, hence the copy kept above. Cancelling is
        // noticed between pages.
        for (G_Page = G_First_Page; G_Page <= G_Last_Page && !printer.Cancelled(); ++G_Page)
            SelCase(printer, 0);
        printer.EndDoc();
    }
    G_Page = kept;
    SelCase(*Pic, 0);
}

void Preview::ZelButton1_MouseUp()
{
    close();
}

// --- keys and life -------------------------------------------------------------

bool Preview::handle_key(QKeyEvent *event)
{
    // The keypad flag is dropped so that arrows and the slash on the keypad count too. Any other
    // modifier, such as Shift or Alt, leaves the key to Qt.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods == Qt::ControlModifier;
    if (!(mods == Qt::NoModifier || ctrl))
        return false;
    switch (event->key()) {
    case Qt::Key_F1:
        Busy_Pointer();
        Help_Keys::Show_Help(this, 21);
        // Treats the return from help as a first show: the report is drawn anew from page 1 at the
        // default zoom.
        SelCase(*Pic, -1);
        return true;
    case Qt::Key_F4:
        Help_Keys::Show_Keys(this, 36);
        return true;
    default:
        break;
    }
    // F1 and F4 work with or without Ctrl; the commands below need it.
    if (!ctrl)
        return false;
    switch (event->key()) {
    case Qt::Key_Up:
        Page_Image_MouseUp(Page_Command::First);
        return true;
    case Qt::Key_Down:
        Page_Image_MouseUp(Page_Command::Last);
        return true;
    case Qt::Key_Left:
        Page_Image_MouseUp(Page_Command::Previous);
        return true;
    case Qt::Key_Right:
        Page_Image_MouseUp(Page_Command::Next);
        return true;
    case Qt::Key_Slash:
        Page_Image_MouseUp(Page_Command::Go_To);
        return true;
    // Taken here: passed on, the key would reach the filter of every
    // control up to the form and run the command once for each.
    case Qt::Key_Q:
        ZelButton1_MouseUp();
        return true;
    case Qt::Key_P:
        ZelButton2_MouseUp();
        return true;
    default:
        return false;
    }
}

// Sees events before the child controls do, and returning true keeps them from the control. Keys
// go to handle_key first, then the mouse works the page images, and last come the exceptions for
// the zoom slider.
bool Preview::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (handle_key(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        for (const Page_Image_Row &row : k_page_images) {
            QLabel *img = Image[size_t(row.index)];
            if (watched != img)
                continue;
            if (event->type() == QEvent::MouseButtonPress) {
                img->setPixmap(face(row.down));
                // The busy pointer set on the press is taken off at the end of Page_Image_MouseUp,
                // which the release runs.
                Busy_Pointer();
            } else if (event->type() == QEvent::MouseMove) {
                img->setFrameShape(QFrame::Box);
            } else {
                img->setFrameShape(QFrame::NoFrame);
                Page_Image_MouseUp(row.command);
            }
            return true;
        }
        // The images keep their own mouse moves, so a move on the bar means the pointer is beside
        // them and the hover frames can go.
        if (watched == Status[0] && event->type() == QEvent::MouseMove)
            for (const Page_Image_Row &row : k_page_images)
                Image[size_t(row.index)]->setFrameShape(QFrame::NoFrame);
        break;
    }
    default:
        break;
    }
    // The zoom slider takes no typed characters, and no Ctrl key releases.
    if (watched == SliderA && event->type() == QEvent::KeyPress) {
        // Arrow keys carry no text and so still reach the slider, while digits and letters stop
        // here.
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        if (!typed.isEmpty() && typed.at(0).isPrint())
            return true;
    }
    if (watched == SliderA && event->type() == QEvent::KeyRelease &&
        (static_cast<QKeyEvent *>(event)->modifiers() & Qt::ControlModifier))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Catches keys sent to the dialog itself. Escape is dropped, because QDialog would close the
// preview on it.
void Preview::keyPressEvent(QKeyEvent *event)
{
    if (!handle_key(event) && event->key() != Qt::Key_Escape)
        QDialog::keyPressEvent(event);
}

void Preview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A later show event must not load again, or the report would jump back to page 1.
    if (!loaded_)
        Form_Load();
    Normal_Pointer();
}

// Closing can pass through both closeEvent and done, as QDialog's close handling rejects the
// dialog. closed_ lets whichever comes first hand G_Kind back, and keeps the second from
// overwriting a value set since.
void Preview::done(int result)
{
    if (!closed_) {
        closed_ = true;
        G_Kind = G_Return_Kind;
    }
    QDialog::done(result);
}

void Preview::closeEvent(QCloseEvent *event)
{
    if (!closed_) {
        closed_ = true;
        G_Kind = G_Return_Kind;
    }
    QDialog::closeEvent(event);
}

// Blocks until the preview closes. G_Report_Kind and G_Return_Kind must be set beforehand: the
// first picks the report, the second becomes G_Kind on closing.
void Show_Preview(QWidget *owner)
{
    Preview form(owner);
    form.exec();
}

// False for an unknown code and for a row whose routine is still nullptr, so a caller can ask
// before opening an empty preview.
bool Preview_Draws(const QString &report_kind)
{
    const Kind_Row *kind = find_kind(report_kind);
    return kind && kind->routine;
}
