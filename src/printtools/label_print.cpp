/*
 * Lets the user enter the eight millimetre measures of a label sheet and prints one label for each
 * video number in a range. The measures come from a file in the data folder into the edit boxes
 * and are written back once every box passes the check. Printing runs in a fixed order: check and
 * save, ask for the first and last number, store them as the range, then draw sheet by sheet on
 * the shared printer. Drawing reads the boxes again, so the boxes, not the file, supply the
 * measures.
 */
#include "printtools/label_print.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "dressing/apply_schema.h"
#include "dressing/dialog.h"
#include "dressing/emblem.h"
#include "dressing/help_keys.h"
#include "dressing/messages.h"
#include "dressing/print_progress.h"
#include "dressing/picture_stores.h"
#include "dressing/res.h"
#include "dressing/title_banner.h"
#include "platform/busy_pointer.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/ole_color.h"
#include "platform/page_target.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "store/damaged_files.h"
#include "store/kind_slots.h"
#include "store/record_io.h"
#include "store/report_select.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <cmath>
#include <limits>

namespace {

// One index serves a measure everywhere: its caption, its box, its field in the measures file and
// its slot in m[] while printing. Reordering this list alone would mislabel the values in files
// already saved.
constexpr const char *k_captions[8] = {
    "Left Border",         "Top Border",        "Horizontal Spacing", "Vertical Spacing",
    "No of Labels Across", "No of Labels Down", "Label Width",        "Label Height"};
constexpr int k_box_tops[8] = {2136, 2736, 3324, 3924, 4524, 5112, 5712, 6312};
constexpr int k_across = 4, k_down = 5, k_width = 6, k_height = 7;

constexpr double k_min_cassette_width = 140;
constexpr quint32 k_box_colour = 0x0040C0;
constexpr quint32 k_number_colour = 0x0000FF;
constexpr double k_mm_per_twip = 25.4 / 1440;

constexpr int k_help_topic = 30;
constexpr int k_keys_page = 23;

QString data_file(const char *spelling)
{
    return Path_In(G_Data_Dir, QLatin1String(spelling));
}

// The quoted fields of the measures file: one a line, a comma outside quotes
// ending one too; the quotes are dropped.
QStringList read_fields(const QString &text)
{
    // Each pass uses up at least one character, so the loop ends on any text. For example
    // "5","12,5" gives the two fields 5 and 12,5, since a comma inside quotes does not split.
    QStringList fields;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        while (i < n && (text[i] == u' ' || text[i] == u'\t'))
            ++i;
        if (i >= n)
            break;
        QString field;
        if (text[i] == u'"') {
            const int close = int(text.indexOf(u'"', i + 1));
            const int end = close < 0 ? n : close;
            field = text.mid(i + 1, end - i - 1);
            i = end + 1;
            while (i < n && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n')
                ++i;
        } else {
            const int start = i;
            while (i < n && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n')
                ++i;
            field = text.mid(start, i - start).trimmed();
        }
        // A single comma is consumed but a whole run of line ends, so blank lines between fields
        // add nothing, while two commas in a row give an empty field.
        if (i < n && text[i] == u',')
            ++i;
        else
            while (i < n && (text[i] == u'\r' || text[i] == u'\n'))
                ++i;
        fields << field;
    }
    return fields;
}

// A typed video number: the number the answer starts with, rounded; one
// outside the 32-bit range reads as 0.
int video_number(const QString &answer)
{
    const double v = Round_Even(Leading_Number(answer));
    // The range is tested while the value is still a double, because converting one that does not
    // fit an int is undefined.
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return 0;
    return int(v);
}

ZelLabel *caption(QWidget *form, int index, const QString &text)
{
    auto *l = new ZelLabel(form);
    l->setObjectName(QStringLiteral("ZelLabel1_%1").arg(index));
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(12);
    f.setBold(true);
    l->Set_Font(f);
    l->Set_ForeColor(0);
    l->Set_ShadowType(1);
    l->Set_Caption(text);
    return l;
}

} // namespace

Label_Print::Label_Print(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Label_Print"));
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, translateOleColor(0xE0E0E0));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(Twips_To_Pixels(7728), Twips_To_Pixels(8148));

    QFont box_font(QStringLiteral("Verdana"));
    box_font.setPointSizeF(12);
    box_font.setBold(true);
    for (int i = 0; i < 8; ++i) {
        labels_[size_t(i)] = caption(this, i, QLatin1String(k_captions[i]));
        Place_Twips(labels_[size_t(i)], 996, k_box_tops[i], 4200, 300);
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        box->setFrame(false);
        box->setAlignment(Qt::AlignCenter);
        box->setFont(box_font);
        QPalette bp = box->palette();
        bp.setColor(QPalette::Base, translateOleColor(0xF8FFFF));
        box->setPalette(bp);
        Place_Twips(box, 5265, k_box_tops[i], 1605, 300);
        text1_[size_t(i)] = box;
    }
    labels_[8] = caption(this, 8, QStringLiteral("Please Enter Measurements in MM"));
    labels_[8]->Set_ForeColor(0x0000FF);
    labels_[8]->Set_Alignment(2);
    Place_Twips(labels_[8], 1428, 6888, 4740, 324);

    const char *texts[2] = {"&Print", "&Cancel"};
    const int lefts[2] = {1752, 4092};
    QFont button_font(QStringLiteral("Verdana"));
    button_font.setPointSizeF(11.4);
    button_font.setBold(true);
    for (int i = 0; i < 2; ++i) {
        auto *b = new ZelButton(this);
        b->setObjectName(QStringLiteral("MBX1_%1").arg(i));
        b->Set_Text(QLatin1String(texts[i]));
        b->setFont(button_font);
        Place_Twips(b, lefts[i], 7308, 1600, 400);
        connect(b, &ZelButton::MouseUp, this, [this, i] { MBX1_MouseUp(i); });
        buttons_[size_t(i)] = b;
    }
    for (int i = 0; i < 7; ++i)
        setTabOrder(text1_[size_t(i)], text1_[size_t(i) + 1]);
    setTabOrder(text1_[7], buttons_[0]);
    setTabOrder(buttons_[0], buttons_[1]);

    // The form sees every key before its boxes, and the width box's leaving.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

void Label_Print::Form_Load()
{
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    Dress_Dialog(this, 35);
    int size = 48;
    Draw_Title(this, size, QStringLiteral("Label Printing"), Round_Even_Int(G_Scale_Y * 660));
    Default_Pointer();
    read_measures();
    Reset_Borders(this);
}

void Label_Print::read_measures()
{
    // Only a regular file is read: a pipe in its place would hold the form
    // for good.
    QByteArray bytes;
    // Any result other than Read leaves the boxes as they are, which on a new form means empty.
    if (Read_Noted_File(data_file("Labels.zel"), &bytes) != File_Read::Read)
        return;
    const QStringList fields = read_fields(cp1252::decode(bytes));
    // A short file gives the remaining boxes the last value read.
    QString last;
    for (int i = 0; i < 8; ++i) {
        if (i < fields.size())
            last = fields[i];
        text1_[size_t(i)]->setText(last);
    }
}

// The C locale is tried first, so 12.5 means the same on every system; only a text it refuses goes
// to the user's locale, where 12,5 can be read. Group separators are rejected in both, or 1,250
// could pass as 1250. On failure *value is left untouched.
bool Label_Print::Read_Measure(const QString &text, double *value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    double v = c.toDouble(t, &ok);
    if (!ok) {
        QLocale here;
        here.setNumberOptions(QLocale::RejectGroupSeparator);
        v = here.toDouble(t, &ok);
    }
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

// Stops at the first box that fails and puts the focus there; nothing is written until the whole
// loop has passed. A failed save also returns false, which keeps MBX1_MouseUp from printing.
bool Label_Print::Validate()
{
    for (int i = 0; i < 8; ++i) {
        double v = 0;
        bool fit = Read_Measure(text1_[size_t(i)]->text(), &v);
        // A sheet needs a whole label across and a row down, and a label a
        // size, or a run would place nothing and turn pages for ever.
        if (fit && i == k_across)
            fit = std::floor(v) >= 1;
        // Across is floored but down is rounded, exactly as LabelPrint does: 2.9 across counts as
        // 2, 2.9 down as 3.
        if (fit && i == k_down)
            fit = Round_Even(v) >= 1;
        if (fit && (i == k_width || i == k_height))
            fit = v > 0;
        if (!fit) {
            Show_Msg(this, QStringLiteral("Invalid Value"), 1, 1);
            text1_[size_t(i)]->setFocus();
            return false;
        }
    }
    // The text is stored as typed, not as the parsed number. Each box holds a number by now, so no
    // field can contain a quote, and the quotes keep a decimal comma from splitting the field when
    // it is read back.
    QByteArray bytes;
    for (QLineEdit *box : text1_)
        bytes += '"' + cp1252::encode(box->text()) + "\"\r\n";
    if (QString why; !Write_File_Safely(data_file("Labels.ZEL"), bytes, &why)) {
        Show_Msg(this,
                 QStringLiteral("The label measures could not be saved") + QStringLiteral("\r\n") +
                     why,
                 1, 1);
        return false;
    }
    return true;
}

// Cancel closes without saving or printing. Print leaves the form open when Validate fails, but
// closes it as accepted once both numbers were asked for, whether or not the range printed
// anything.
void Label_Print::MBX1_MouseUp(int index)
{
    if (index == 1) {
        Default_Pointer();
        done(QDialog::Rejected);
        return;
    }
    if (!Validate())
        return;
    Input_Msg(this, QStringLiteral("Enter the first Video No to print"), QString());
    const int first = video_number(G_Answer);
    Input_Msg(this, QStringLiteral("Enter the last Video No to print"), QString());
    const int last = video_number(G_Answer);
    // An answer outside the 32-bit range has become 0, so a last number of 0 prints nothing, and
    // neither does a range that runs backwards.
    if (last >= first && last != 0) {
        Set_Range(first, last);
        LabelPrint(G_Rec_Last);
    }
    Default_Pointer();
    done(QDialog::Accepted);
}

// Can be called without Validate: an unreadable measure counts as 0, and the guard below returns
// when there is no row, no column or an empty range. Without that guard per_sheet could be 0 and
// the sheet count would divide by zero.
void Label_Print::LabelPrint(int maxxv)
{
    double m[8] = {};
    for (int i = 0; i < 8; ++i)
        if (!Read_Measure(text1_[size_t(i)]->text(), &m[i]))
            m[i] = 0;
    const int rows = Round_Even_Int(m[k_down]);
    const int across = int(std::floor(m[k_across]));
    if (rows < 1 || across < 1 || first_ > last_)
        return;

    if (G_Handovers.printer_setup)
        G_Handovers.printer_setup(this, 1);
    Page_Target *printer = G_Printer.get();
    if (printer) {
        // From here on one unit is a millimetre: a page 12240 twips wide becomes 12240 * 25.4 /
        // 1440 = 215.9 units.
        printer->Set_User_Scale(printer->Page_Width_Twips() * k_mm_per_twip,
                                printer->Page_Height_Twips() * k_mm_per_twip);
        printer->Set_FontName(QStringLiteral("Arial"));
    }
    if (!printer || !(printer->ScaleWidth() > 0) || !(printer->ScaleHeight() > 0)) {
        Show_Msg(this, QStringLiteral("Printer not responding correctly"), 1, 1);
        return;
    }
    Page_Target &P = *printer;
    P.Set_Job_Title(QStringLiteral("Video Labels"));

    const bool short_numbers = last_ < 1000;
    // Reserves room for the digits plus the blank before them: numbers up to 999 take four places,
    // up to 9999 five. The last number decides for the whole run, so titles start at the same
    // offset on each label.
    const QString field_digits = last_ < 1000    ? QStringLiteral("0000")
                                 : last_ < 10000 ? QStringLiteral("00000")
                                                 : QStringLiteral("000000");
    const QImage logo = Store_Start::IL(QStringLiteral("TavroW"));
    const int last_rec = qMin(maxxv, int(G_Records.size()) - 1);

    auto label = [&](qint64 n, double L, double T) {
        P.Box(L, T, L + m[6] - 3, T + m[7] - 3.5, k_box_colour);
        P.PaintPicture(logo, L + 1, T + 4, 10, 6);
        P.Set_FontBold(true);
        P.Set_FontSize(32);
        P.Set_ForeColor(k_number_colour);
        P.Set_CurrentX(L + 7);
        P.Set_CurrentY(T + 1);
        // A number prints with a blank where its sign would stand.
        P.Print(n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n));
        // Has to be measured while the 32 point bold font is still set, because the titles start
        // to the right of the number.
        const double F = L + 7 + P.TextWidth(field_digits);
        P.Set_FontSize(8);
        P.Set_ForeColor(0);
        int e = 0;
        for (int r = 0; r <= last_rec; ++r) {
            const Item_Rec &rec = G_Records[r];
            if (!rec.Is_Live() || rec.Video_No() != n)
                continue;
            const QString &title = rec.Fields[Video_Field::Title];
            const bool left = e % 2 == 0;
            // With last_ below 1000 the left title gets 40 characters and the right one 35; from
            // 1000 on it is the other way round.
            const int chars = left == short_numbers ? 40 : 35;
            // The right column starts midway between F and 7 mm past the label width: with L = 0,
            // a width of 140 and F = 40 that is 40 + (147 - 40) / 2 = 93.5.
            P.Set_CurrentX(left ? F : F + (L + 7 + m[6] - F) / 2);
            P.Set_CurrentY(T + 2 + (e / 2) * P.TextHeight(title));
            P.Print(title.left(chars));
            ++e;
        }
    };

    // With 24 labels a sheet, numbers 1 to 25 give 24 / 24 + 1 = 2 sheets, while 1 to 24 give 23 /
    // 24 + 1 = 1.
    const qint64 per_sheet = qint64(rows) * across;
    Print_Progress progress(this, P,
                            int(std::min<qint64>((last_ - first_) / per_sheet + 1, 32767)));
    // Held in 64 bits, so stepping past a last number equal to the largest int cannot overflow and
    // the loop still ends.
    qint64 n = first_;
    while (n <= last_ && !P.Cancelled()) {
        for (int j = 1; j <= rows && n <= last_; ++j)
            for (int k = 1; k <= across && n <= last_; ++k, ++n)
                label(n, m[0] + (k - 1) * (m[6] + m[2]), m[1] + (j - 1) * (m[7] + m[3]));
        // Turns the page only while numbers remain, or an exactly full last sheet would be
        // followed by a blank one.
        if (n <= last_)
            P.NewPage();
    }
    // A refused or failed job is told by the printer, with its reason.
    P.EndDoc();
}

// Only warns and leaves the text alone. A text that is no number counts as 0 and so brings the
// warning too.
void Label_Print::Text1_LostFocus(int index)
{
    if (index != k_width)
        return;
    double v = 0;
    if (!Read_Measure(text1_[k_width]->text(), &v))
        v = 0;
    if (v < k_min_cassette_width)
        Show_Msg(this, QStringLiteral("Incorrect Video Label - must be at least 140 mm long"), 1,
                 1);
}

bool Label_Print::form_key(QKeyEvent *key)
{
    return Help_Keys::Take_Key(this, key, k_help_topic, k_keys_page,
                               {
                                   {Qt::Key_P, true, [this] { MBX1_MouseUp(0); }},
                                   {Qt::Key_C, true, [this] { MBX1_MouseUp(1); }},
                                   {Qt::Key_Up, false, [this] { focusNextPrevChild(false); }},
                                   {Qt::Key_Down, false, [this] { focusNextPrevChild(true); }},
                               });
}

// Watches the child widgets, so a key that form_key takes never reaches the box that has the
// focus.
bool Label_Print::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && form_key(static_cast<QKeyEvent *>(event)))
        return true;
    // Leaving the box for another control of the form, not the form's
    // losing the active window (to the warning itself, for one).
    if (event->type() == QEvent::FocusOut && watched == text1_[k_width] && isVisible()) {
        const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
            Text1_LostFocus(k_width);
    }
    if (event->type() == QEvent::MouseMove && watched == this)
        Reset_Borders(this);
    return QDialog::eventFilter(watched, event);
}

void Label_Print::keyPressEvent(QKeyEvent *event)
{
    if (!form_key(event))
        QDialog::keyPressEvent(event);
}

// exec blocks until the form closes, so the form can live on the stack.
void Show_Label_Print(QWidget *owner)
{
    Label_Print form(owner);
    form.Form_Load();
    form.exec();
    Default_Pointer();
}
