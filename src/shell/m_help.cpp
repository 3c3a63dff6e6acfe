#include "shell/m_help.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "dressing/apply_schema.h"
#include "dressing/dialog.h"
#include "dressing/emblem.h"
#include "dressing/help_keys.h"
#include "dressing/input_border.h"
#include "dressing/messages.h"
#include "dressing/picture_stores.h"
#include "dressing/title_banner.h"
#include "dressing/way_out.h"
#include "platform/form_controls.h"
#include "platform/rich_text_box.h"
#include "platform/busy_pointer.h"
#include "store/state/details_state.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "shell/help_file.h"
#include "shell/m_keys.h"
#include "shell/open_forms.h"
#include "dressing/res.h"
#include "platform/twips.h"
#include "platform/values.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>

namespace {

bool help_printable()
{
    const Handovers &h = G_Handovers;
    return h.preview && (!h.preview_draws || h.preview_draws(QStringLiteral("Help")));
}

QPointer<M_Help> g_viewer;

// The designed form and controls, in twips of the 1280 by 960 design.
constexpr double k_form_w = 19200;
constexpr double k_form_h = 14400;
constexpr QRectF k_box(3345, 1905, 12045, 11595);
constexpr QRectF k_panel(300, 1905, 2610, 11595);
constexpr double k_label_left = 300;
constexpr double k_label_w = 2610;
constexpr double k_label_h = 345;
constexpr double k_button_top = 14016;
constexpr double k_button_w = 1596;
constexpr double k_button_h = 324;
constexpr double k_print_left = 15432;
constexpr double k_quit_left = 17400;
constexpr int k_right_margin = 9216;
constexpr int k_sizing_label = 7;
constexpr int k_help_on_help = 22;
constexpr int k_keys_page = 24;
constexpr quint32 k_label_colour = 0xA00000; // &HBBGGRR
constexpr quint32 k_label_red = 0x0000FF;
constexpr quint32 k_white = 0xFFFFFF;
constexpr quint32 k_back_colour = 0xE0E0E0;

struct Topic_Label {
    int index;
    const char *caption;
    double top;
};

// The labelled topics, top to bottom; the other labels carry no caption.
constexpr Topic_Label k_labels[] = {
    {26, "Introduction", 2575},
    {22, "Help", 3176},
    {0, "About", 3476},
    {12, "Using the Program", 4075},
    {7, "The Main Screen", 4635},
    {29, "Passwords", 5235},
    {2, "Contacts", 5835},
    {6, "Appointments", 6135},
    {16, "Customizing", 6435},
    {15, "Slideshow", 6735},
    {30, "Tavro", 7320},
    {10, "Definitions", 7620},
    {1, "Accounts", 7920},
    {23, "Picture Selection", 8220},
    {4, "Scanning", 8520},
    {9, "Comments", 8820},
    {14, "Editor", 9405},
    {11, "The Dialogs", 9705},
    {21, "Reports", 10305},
    {24, "Map Support", 11490},
    {28, "The Read Me File", 12390},
};

const Topic_Label *label_of(int topic)
{
    for (const Topic_Label &l : k_labels)
        if (l.index == topic)
            return &l;
    return nullptr;
}

QFont designed_font(const char *family, double points)
{
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

QColor bgr(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// The picture behind the topic list: a soft vertical wash.
QImage panel_picture()
{
    QImage img(174, 773, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, img.height());
    g.setColorAt(0, QColor(250, 248, 240));
    g.setColorAt(1, QColor(222, 228, 238));
    p.fillRect(img.rect(), g);
    return img;
}

} // namespace

M_Help *Help_Viewer_Form()
{
    return g_viewer.data();
}

M_Help::M_Help(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("M_Help"));
    setFont(designed_font("Arial", 12));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, bgr(k_back_colour));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(Twips_To_Pixels(k_form_w), Twips_To_Pixels(k_form_h));

    Image1 = new ImageBox(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->Set_Stretch(true);
    Image1->Set_Picture(panel_picture());
    Place_Twips(Image1, k_panel.left(), k_panel.top(), k_panel.width(), k_panel.height());

    RichTextBox1 = new RichTextBox(this);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    // A topic is changed through the editor (F12), never by typing here,
    // where the change would be lost.
    RichTextBox1->setReadOnly(true);
    Place_Twips(RichTextBox1, k_box.left(), k_box.top(), k_box.width(), k_box.height());

    for (size_t i = 0; i < UC.size(); ++i) {
        ZelLabel *l = new ZelLabel(this);
        l->setObjectName(QStringLiteral("UC"));
        l->setProperty("Index", int(i));
        l->Set_AutoSize(false);
        l->Set_Alignment(2);
        l->Set_FontName(QStringLiteral("Verdana"));
        l->Set_FontSize(9.6f);
        l->Set_FontBold(true);
        l->Set_ShadowType(2);
        l->Set_ShadowColor(k_white);
        const Topic_Label *row = label_of(int(i));
        l->Set_Caption(row ? QString::fromLatin1(row->caption) : QString());
        // Labels without a caption lie outside the list and show nothing.
        Place_Twips(l, k_label_left, row ? row->top : k_panel.bottom() + 60, k_label_w, k_label_h);
        l->setVisible(row != nullptr);
        connect(l, &ZelLabel::Click, this, [this, i] { UC_Click(int(i)); });
        UC[i] = l;
    }

    auto button = [this](const char *name, const char *caption, double left) {
        ZelButton *b = new ZelButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->Set_Text(QString::fromLatin1(caption));
        b->Set_FontName(QStringLiteral("Verdana"));
        b->Set_FontSize(11.4f);
        b->Set_FontBold(true);
        Place_Twips(b, left, k_button_top, k_button_w, k_button_h);
        return b;
    };
    MBX3 = button("MBX3", "&Print", k_print_left);
    MBX2 = button("MBX2", "&Quit", k_quit_left);
    connect(MBX2, &ZelButton::MouseUp, this, [this] { MBX2_MouseUp(); });
    connect(MBX3, &ZelButton::MouseUp, this, [this] { MBX3_MouseUp(); });

    g_viewer = this;
}

M_Help::~M_Help() = default;

void M_Help::get_Data()
{
    Load_Help_Pages();
}

bool M_Help::Save_Data(QString *why)
{
    return Save_Help_Pages(why);
}

QString M_Help::Topic_Caption(int topic)
{
    const Topic_Label *row = label_of(topic);
    return row ? QString::fromLatin1(row->caption) : QString();
}

void M_Help::Form_Load()
{
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    if (const auto setup = G_Handovers.printer_setup)
        setup(this, 1);
    G_Return_Kind = G_Kind;
    G_Kind = QStringLiteral("Help");
    get_Data();

    // The page wraps at the printed width and stands right of the topic list.
    RichTextBox1->setRightMargin(k_right_margin);
    const int left = (width() - RichTextBox1->width()) / 2 + UC[k_sizing_label]->width() / 2;
    RichTextBox1->move(left, RichTextBox1->y());

    // The help picture over the background, a faint emblem over that.
    Apply_Schema(this, false, {.backdrop = 25, .emblem = 25});
    int title_size = 60;
    Draw_Title(this, title_size, QStringLiteral("The Help File"), Round_Even_Int(300 * G_Scale_Y));

    page_edited_ = false;
    Reset_Borders(this);

    Image1->resize(UC[k_sizing_label]->width(), Image1->height());
    Tile_Picture(this, true, Store_G::Box1(2 * G_Box_Type - 2), Store_G::Box1(2 * G_Box_Type - 1),
                 300 * G_Scale_X, Pixels_To_Twips(RichTextBox1->y()),
                 Pixels_To_Twips(UC[k_sizing_label]->width()),
                 Pixels_To_Twips(RichTextBox1->height()));

    // Hand-overs to forms that are not there yet stay visibly off.
    // Print waits for a preview that can print a help topic.
    MBX3->Set_Disabled(!help_printable());

    show_page(G_Help_Topic);

    // The form sees every key before its controls.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

void M_Help::show_page(int topic)
{
    if (topic >= 0 && topic < G_Help_Pages.size())
        RichTextBox1->setTextRTF(G_Help_Pages[topic].Topic_Text);
    else
        RichTextBox1->setTextRTF(QString());
}

void M_Help::colour_labels(int red_index)
{
    for (size_t i = 0; i < UC.size(); ++i) {
        UC[i]->Set_ForeColor(int(i) == red_index ? k_label_red : k_label_colour);
        UC[i]->Set_ShadowColor(k_white);
    }
}

quint32 M_Help::Label_Colour(int index) const
{
    return index >= 0 && index < int(UC.size()) ? UC[size_t(index)]->ForeColor() : 0;
}

void M_Help::Form_Activate()
{
    Default_Pointer();
    show_page(G_Help_Topic);
    colour_labels(G_Help_Topic);
}

void M_Help::UC_Click(int index)
{
    G_Help_Topic = index;
    colour_labels(index);
    show_page(index);
}

void M_Help::Edit_Page()
{
    // A copy, so an editor that registers again does not pull itself away.
    const Handovers::Opener edit = G_Handovers.help_editor;
    if (!edit)
        return;
    Busy_Pointer();
    // The page on show is its topic's text, which the read-only box shows
    // as it is: it goes to the editor as stored, not written out anew.
    const bool topic = G_Help_Topic >= 0 && G_Help_Topic < G_Help_Pages.size();
    const QString before = topic ? G_Help_Pages[G_Help_Topic].Topic_Text : QString();
    G_Edit_Text = topic ? before : RichTextBox1->TextRTF();
    G_Edit_Help = true;
    edit(this);
    if (topic)
        G_Help_Pages[G_Help_Topic].Topic_Text = G_Edit_Text;
    show_page(G_Help_Topic);
    // A page that came back as it went needs no save.
    if (!topic || G_Edit_Text != before)
        page_edited_ = true;
    G_Edit_Help = false;
    Normal_Pointer();
}

void M_Help::MBX2_MouseUp()
{
    // A failed save offers to go back to the pages, the edits kept.
    if (QString why; page_edited_ && !Save_Data(&why) &&
                     !Ask_Close_Without_Saving(
                         this, QStringLiteral("The help file could not be saved:\r\n") + why))
        return;
    close();
}

void M_Help::MBX3_MouseUp()
{
    const Handovers::Opener preview = G_Handovers.preview;
    if (!help_printable())
        return;
    G_Report_Kind = QStringLiteral("Help");
    preview(this);
}

bool M_Help::handle_key(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (mods == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            close();
            return true;
        case Qt::Key_F1:
            G_Help_Topic = k_help_on_help;
            show_page(k_help_on_help);
            return true;
        case Qt::Key_F4:
            Help_Keys::Show_Keys(this, k_keys_page);
            return true;
        case Qt::Key_F5:
            MBX3_MouseUp();
            return true;
        case Qt::Key_F12:
            Edit_Page();
            return true;
        default:
            return false;
        }
    }
    if (mods == Qt::ControlModifier) {
        if (key == Qt::Key_P) {
            MBX3_MouseUp();
            return true;
        }
        if (key == Qt::Key_Q) {
            MBX2_MouseUp();
            return true;
        }
    }
    return false;
}

bool M_Help::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && handle_key(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void M_Help::keyPressEvent(QKeyEvent *event)
{
    if (!handle_key(event))
        QDialog::keyPressEvent(event);
}

bool M_Help::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(event);
}

void M_Help::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

// However the viewer closes (Quit, Esc, Enter, the window closed), the
// caller's module code comes back, and a viewer opened from the main menu
// brings the menu back into view.
void M_Help::done(int result)
{
    restore_kind();
    QDialog::done(result);
}

void M_Help::closeEvent(QCloseEvent *event)
{
    restore_kind();
    QDialog::closeEvent(event);
}

void M_Help::restore_kind()
{
    if (!closed_) {
        closed_ = true;
        G_Kind = G_Return_Kind;
        if (G_Kind == QLatin1String("MAIN"))
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w != this && w->objectName() == QLatin1String("Start"))
                    w->show();
        Default_Pointer();
    }
}

void Show_Help_Viewer(QWidget *owner)
{
    // The viewer covers the screen; the window it is shown over owns it, so
    // it comes up on top of that one.
    M_Help viewer;
    Take_Owner(&viewer, owner);
    viewer.setWindowModality(Qt::ApplicationModal);
    viewer.Form_Load();
    viewer.exec();
}
