/*
 * Builds and runs a frameless dialog that shows a prompt and takes a typed text. The constructor
 * only makes the controls; Form_Load then dresses the form, resets the answer and reads the
 * prompt, so G_Input_Prompt must be set before it runs. Keys reach handle_key by two ways, the
 * event filter on the controls and the form's own keyPressEvent. The result leaves through
 * G_Answer and G_Input_Confirmed, which outlive the dialog.
 */
#include "dressing/m_input.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "dressing/apply_schema.h"
#include "dressing/emblem.h"
#include "dressing/title_banner.h"
#include "dressing/dialog.h"
#include "dressing/help_keys.h"
#include "store/state/dressing_state.h"
#include "store/state/shell_state.h"
#include "dressing/res.h"
#include "platform/plain_text_box.h"
#include "platform/twips.h"
#include "platform/values.h"

#include <QKeyEvent>
#include <QScreen>
#include <QTextEdit>

namespace {

// The layout is in twips from the form's top left corner. The label ends at 1644 + 1380 = 3024,
// above the text box at 3204, which ends at 3504, above the button at 3984; a taller part must
// keep these gaps.
constexpr double k_form_w = 6900;
constexpr double k_form_h = 4740;
constexpr QRectF k_label(252, 1644, 6336, 1380);
constexpr QRectF k_text(765, 3204, 5250, 300);
constexpr QRectF k_button(2568, 3984, 1596, 396);
constexpr quint32 k_back_colour = 0xE0E0E0; // &HBBGGRR
constexpr quint32 k_text_back = 0xF8FFFF;
constexpr quint32 k_white = 0xFFFFFF;
constexpr int k_help_topic = 11;
constexpr int k_keys_page = 40;
const QString k_crlf = QStringLiteral("\r\n");

QFont designed_font(const char *family, double points)
{
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

// The lowest byte is red and the third is blue, the reverse of Qt's own hex order: 0xF8FFFF gives
// red 255, green 255, blue 248.
QColor bgr(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace

M_Input::M_Input(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("M_Input"));
    setFont(designed_font("Arial", 12));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, bgr(k_back_colour));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    resize(Twips_To_Pixels(k_form_w), Twips_To_Pixels(k_form_h));

    ZelLabel1 = new ZelLabel(this);
    ZelLabel1->setObjectName(QStringLiteral("ZelLabel1"));
    ZelLabel1->Set_AutoSize(false);
    ZelLabel1->Set_Alignment(2);
    ZelLabel1->Set_FontName(QStringLiteral("Verdana"));
    ZelLabel1->Set_FontSize(9.6f);
    ZelLabel1->Set_FontBold(true);
    Place_Twips(ZelLabel1, k_label);

    Text1 = new PlainTextEditBox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFrameStyle(QFrame::NoFrame);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setFont(designed_font("Verdana", 12));
    QTextOption centred = Text1->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    Text1->document()->setDefaultTextOption(centred);
    QPalette text_pal = Text1->palette();
    text_pal.setColor(QPalette::Base, bgr(k_text_back));
    text_pal.setColor(QPalette::Text, Qt::black);
    Text1->setPalette(text_pal);
    // The text box is 300 twips high, which is 15 points, so a document margin would take room
    // that its 12 point line needs.
    Text1->document()->setDocumentMargin(0);
    Place_Twips(Text1, k_text);

    MBX1 = new ZelButton(this);
    MBX1->setObjectName(QStringLiteral("MBX1"));
    MBX1->Set_Text(QStringLiteral("OK"));
    MBX1->Set_FontName(QStringLiteral("Verdana"));
    MBX1->Set_FontSize(11.4f);
    MBX1->Set_FontBold(true);
    MBX1->Set_TextShadow(3);
    MBX1->Set_ShadowColor(k_white);
    Place_Twips(MBX1, k_button);
    connect(MBX1, &ZelButton::MouseUp, this, &M_Input::MBX1_MouseUp);
}

// The dressing of a dialog: the rounded window, the window shadow, the
// scheme's frame and button faces, and the "Tavro" title banner.
void M_Input::dress_dialog()
{
    // Scaling comes first, so that the dressing and the title are applied to the form after
    // Scale_Form has run.
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    Dress_Dialog(this);
    int size = 36;
    Draw_Title(this, size, QStringLiteral("Tavro"), Round_Even_Int(800 * G_Scale_Y));
}

// Both result globals are cleared here, so a box closed without OK leaves an empty, unconfirmed
// answer. The event filter goes on the children that exist at this moment; a control added later
// would get its keys without handle_key seeing them first.
void M_Input::Form_Load()
{
    dress_dialog();
    G_Answer.clear();
    G_Input_Confirmed = false;
    // A prompt with fewer than two line breaks moves down by one line: "Name?" becomes a blank
    // line and then "Name?". The global itself is changed, so it has to be set afresh for each
    // box.
    if (G_Input_Prompt.count(k_crlf) < 2)
        G_Input_Prompt.prepend(k_crlf);
    ZelLabel1->Set_Caption(G_Input_Prompt);
    Text1->setFocus();
    Default_Pointer();
    // The hover frame starts off.
    Reset_Borders(this);
    // The form sees every key before its controls.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

QString M_Input::Text1_Text() const
{
    // The raw text marks breaks with Unicode separators. Both kinds become a line feed first, and
    // only then does each line feed become CR LF, so one last step covers them all.
    QString text = Text1->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QChar::LineFeed);
    text.replace(QChar::LineSeparator, QChar::LineFeed);
    text.replace(QChar::LineFeed, k_crlf);
    return text;
}

// The reverse of Text1_Text. setPlainText replaces the whole document and leaves the cursor at the
// start, so a caller that wants it elsewhere must move it afterwards.
void M_Input::Set_Text1_Text(const QString &text)
{
    QString plain = text;
    plain.replace(k_crlf, QStringLiteral("\n"));
    Text1->setPlainText(plain);
}

// Serves the button and the Enter key alike. An empty text is confirmed too; only
// G_Input_Confirmed tells it from a box that was closed.
void M_Input::MBX1_MouseUp()
{
    G_Answer = Text1_Text();
    G_Input_Confirmed = true;
    close();
}

bool M_Input::handle_key(QKeyEvent *event)
{
    // Enter on the number pad carries the keypad modifier; with that masked out it counts as a
    // plain Enter.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && mods == Qt::NoModifier) {
        MBX1_MouseUp();
        return true;
    }
    if (enter && mods == Qt::ShiftModifier) {
        // The break is added at the end of the text, wherever the cursor stood, and the cursor
        // then moves to the new last line.
        Set_Text1_Text(Text1_Text() + k_crlf);
        Text1->moveCursor(QTextCursor::End);
        return true;
    }
    if (mods == Qt::NoModifier && key == Qt::Key_F1) {
        Help_Keys::Show_Help(this, k_help_topic);
        return true;
    }
    if (mods == Qt::NoModifier && key == Qt::Key_F4) {
        Help_Keys::Show_Keys(this, k_keys_page);
        return true;
    }
    // Esc does nothing: the box has no way out but OK.
    return key == Qt::Key_Escape;
}

bool M_Input::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the key from the control, so Enter confirms and does not also start a
    // new line in the text box.
    if (event->type() == QEvent::KeyPress && handle_key(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void M_Input::keyPressEvent(QKeyEvent *event)
{
    // QDialog would close the box on Esc, so its handler gets only the keys that handle_key
    // leaves.
    if (!handle_key(event))
        QDialog::keyPressEvent(event);
}

void M_Input::closeEvent(QCloseEvent *event)
{
    Default_Pointer();
    QDialog::closeEvent(event);
}

void M_Input::showEvent(QShowEvent *event)
{
    // The screen's centre includes its offset on the desktop, so the box is centred on its own
    // screen when there are several.
    if (QScreen *s = screen())
        move(s->geometry().center() - rect().center());
    Text1->setFocus();
    QDialog::showEvent(event);
}
