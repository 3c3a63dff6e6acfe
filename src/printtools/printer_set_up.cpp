/*
 * Runs the modal form behind the stored "Printer" settings. The constructor only builds and places
 * the controls; Form_Load must follow before the form is shown, because it fills the lists and
 * selects the stored values. Lists hold display texts while settings hold numeric codes, and two
 * small tables translate in both directions. OK tries the choices on a temporary printer object,
 * writes what that object reports back, calls the printer_setup handover and closes. Key presses
 * from the child controls and from the dialog itself end in one shared handler.
 */
#include "printtools/printer_set_up.h"

#include "controls/zel_button.h"
#include "controls/zel_combo.h"
#include "controls/zel_label.h"
#include "dressing/apply_schema.h"
#include "dressing/dialog.h"
#include "dressing/emblem.h"
#include "dressing/help_keys.h"
#include "dressing/messages.h"
#include "dressing/res.h"
#include "dressing/title_banner.h"
#include "platform/ole_color.h"
#include "platform/page_target.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "printtools/printer_list.h"
#include "store/state/handovers.h"
#include "store/state/shell_state.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The text is both what the list shows and the key that leads back to the row, so texts within one
// table must differ. Papers have no second value to try and leave the resolution at 0.
struct Choice {
    const char *text;
    int code;
    int resolution; // the quality tried in dots per inch when the code is refused
};

// Code 9 is also the fallback when no paper is stored, so a first run shows the A4 row.
constexpr Choice k_papers[] = {
    {"A4      - 210 x 297 mm", 9, 0},
    {"A3      - 297 x 420 mm", 8, 0},
    {"Letter  - 8 1/2 x 11 inch", 1, 0},
    {"Legal   - 8 1/2 x 14 inch", 5, 0},
};
// The codes must stay within -4 to -1: OK takes any quality read back outside that range as
// refused and tries the resolution instead.
constexpr Choice k_qualities[] = {
    {"Draft", -1, 100},
    {"Low", -2, 200},
    {"Medium", -3, 300},
    {"High", -4, 600},
};

constexpr int k_help_topic = 16;
constexpr int k_keys_page = 37;

const QString k_section = QStringLiteral("Printer");

// The match is exact, down to the runs of blanks in the paper names. A blank list gives nullptr,
// which callers take as "no choice made".
template <size_t N> const Choice *choice_of_text(const Choice (&table)[N], const QString &text)
{
    for (const Choice &c : table)
        if (text == QLatin1String(c.text))
            return &c;
    return nullptr;
}

// Codes are compared as text, so "9" finds A4 but "9.0" finds nothing, although stored_code
// accepts both.
template <size_t N> const Choice *choice_of_code(const Choice (&table)[N], const QString &code)
{
    for (const Choice &c : table)
        if (code == QString::number(c.code))
            return &c;
    return nullptr;
}

// A stored code as the printer takes it; false when it is no number.
bool stored_code(const QString &key, const QString &fallback, int *code)
{
    bool ok = false;
    const double v = settings::value(k_section, key, fallback).trimmed().toDouble(&ok);
    // The bounds are those of a signed 16-bit integer and are tested before rounding, so 32767.4
    // is refused. On refusal *code keeps its former value; callers must test the result.
    if (!ok || v < -32768 || v > 32767)
        return false;
    *code = Round_Even_Int(v);
    return true;
}

ZelLabel *caption(QWidget *form, int index, const QString &text, int top)
{
    auto *l = new ZelLabel(form);
    l->setObjectName(QStringLiteral("ZelLabel1_%1").arg(index));
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(9.6);
    f.setBold(true);
    l->Set_Font(f);
    l->Set_Caption(text);
    // Tall enough for the letters below the line.
    Place_Twips(l, 492, top - 40, 1900, 340);
    return l;
}

// Takes the same top as the row's caption, which caption itself raises by 40: for 1968 the list
// stands at 1968 and its caption at 1928.
ZelCombo *list(QWidget *form, const QString &name, int top, int rows)
{
    auto *c = new ZelCombo(form);
    c->setObjectName(name);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(7.8);
    c->Set_Font(f);
    c->Set_ShowItems(rows);
    Place_Twips(c, 2508, top, 4500, 252);
    return c;
}

ZelButton *button(QWidget *form, const QString &name, const QString &text, int left)
{
    auto *b = new ZelButton(form);
    b->setObjectName(name);
    b->Set_Text(text);
    Place_Twips(b, left, 4950, 1600, 400);
    return b;
}

} // namespace

PrinterSetUp::PrinterSetUp(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("PrinterSetUp"));
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, translateOleColor(0xE0E0E0));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(Twips_To_Pixels(7860), Twips_To_Pixels(5748));

    labels_[0] = caption(this, 0, QStringLiteral("Printer"), 1968);
    labels_[1] = caption(this, 1, QStringLiteral("Paper Size"), 2652);
    // The index follows the object name, not the position: label 3 stands above label 2, at 3360
    // against 4092.
    labels_[3] = caption(this, 3, QStringLiteral("Print Quality"), 3360);
    labels_[2] = caption(this, 2, QStringLiteral("No of Copies"), 4092);
    printers_ = list(this, QStringLiteral("ZelCombo1"), 1968, 9);
    papers_ = list(this, QStringLiteral("ZelCombo2"), 2652, 8);
    qualities_ = list(this, QStringLiteral("ZelCombo3"), 3360, 6);
    copies_ = new QLineEdit(this);
    copies_->setObjectName(QStringLiteral("Text1"));
    copies_->setFrame(false);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(9.6);
    f.setBold(true);
    copies_->setFont(f);
    Place_Twips(copies_, 2500, 4092, 4500, 240);
    cancel_ = button(this, QStringLiteral("ZelButton1"), QStringLiteral("&Cancel"), 2200);
    ok_ = button(this, QStringLiteral("ZelButton2"), QStringLiteral("&OK"), 4030);
    connect(cancel_, &ZelButton::MouseUp, this, [this] { ZelButton1_MouseUp(); });
    connect(ok_, &ZelButton::MouseUp, this, [this] { ZelButton2_MouseUp(); });
    setTabOrder(printers_, papers_);
    setTabOrder(papers_, qualities_);
    setTabOrder(qualities_, copies_);
    setTabOrder(copies_, cancel_);
    setTabOrder(cancel_, ok_);

    // Must come after the last control is made, since findChildren returns only what exists now.
    // It searches recursively, so widgets nested inside the controls are filtered too.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

// Meant to run once per form: the lists are not cleared before the entries are added.
void PrinterSetUp::Form_Load()
{
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    Dress_Dialog(this, 35);

    // The printers as the print system lists them now.
    Refresh_Print_System();
    // A current printer missing from the list leaves the box blank instead of selecting another;
    // that blank is what sends OK to the stored name.
    const QString current = Current_Printer_Name();
    const QStringList names = Installed_Printers();
    for (const QString &name : names)
        printers_->AddItem(name);
    // The list shows its text (and closes to one row) once every entry is in.
    printers_->Set_Text(!current.isEmpty() && names.contains(current) ? current : QString());
    for (const Choice &c : k_papers)
        papers_->AddItem(QLatin1String(c.text));
    for (const Choice &c : k_qualities)
        qualities_->AddItem(QLatin1String(c.text));
    copies_->setText(QStringLiteral("1"));

    // Any other stored value, such as a resolution, selects nothing.
    if (const Choice *c = choice_of_code(
            k_papers, settings::value(k_section, QStringLiteral("PaperS"), QStringLiteral("9"))))
        papers_->Set_Text(QLatin1String(c->text));
    // A stored "-3" shows Medium. A stored "300" leaves the list blank, and OK then offers 300 to
    // the printer again, as no choice replaces it.
    if (const Choice *c =
            choice_of_code(k_qualities, settings::value(k_section, QStringLiteral("Quality"),
                                                        QStringLiteral("-3"))))
        qualities_->Set_Text(QLatin1String(c->text));

    int size = 36;
    Draw_Title(this, size, QStringLiteral("Printer Defaults"), Round_Even_Int(G_Scale_Y * 700));
    Reset_Borders(this);
}

void PrinterSetUp::ZelButton1_MouseUp()
{
    reject();
}

// Neither message ends the run: after a refused paper or quality the remaining values are still
// stored and the form closes.
void PrinterSetUp::ZelButton2_MouseUp()
{
    // The chosen printer, as it describes itself, starting from the paper
    // and quality the report printer would give it now.
    // A chosen printer the list cannot show (deleted since, or the print
    // system not running) stays chosen unless the user picks another: OK to
    // change the paper never hands later jobs to the default printer.
    QString chosen = printers_->Text();
    if (chosen.isEmpty())
        chosen = settings::value(k_section, QStringLiteral("Printer"));
    // A local object, so trying papers and qualities here does not touch G_Printer; the results
    // travel on through the settings and the handover.
    Page_Target printer(Page_Target::Kind::Printer);
    Choose_Printer(printer, chosen, QString());
    int code = 0;
    // The stored codes go in before the list choices, so a list left blank keeps the stored value
    // where the printer takes it.
    if (stored_code(QStringLiteral("PaperS"), QStringLiteral("9"), &code))
        printer.Set_Paper(code);
    if (stored_code(QStringLiteral("Quality"), QStringLiteral("-3"), &code))
        printer.Set_Quality(code);

    // A paper the printer does not offer is refused; its paper stays.
    if (const Choice *paper = choice_of_text(k_papers, papers_->Text()))
        if (!printer.Set_Paper(paper->code))
            Show_Msg(this,
                     QStringLiteral("The printer ") + chosen +
                         QStringLiteral(" does not take the paper size ") +
                         papers_->Text().simplified(),
                     0, 3);
    // A quality the printer does not offer reads back 0, then its
    // resolution is tried.
    const Choice *quality = choice_of_text(k_qualities, qualities_->Text());
    if (quality) {
        printer.Set_Quality(quality->code);
        // Judged by the value read back, not by what Set_Quality returns. For High, -4 is offered
        // first; if 0 comes back, 600 is tried.
        if (printer.Quality() < -4 || printer.Quality() > -1)
            printer.Set_Quality(quality->resolution);
    }

    // A quality the printer will not take is stored as 0, which the reports
    // read as "the printer's own quality".
    if (printer.Quality() == 0)
        Show_Msg(parentWidget(),
                 QStringLiteral("Your printer will not accept the Print Quality setting") +
                     QStringLiteral("\r\n") +
                     QStringLiteral("Please set the Print Quality from the Control Panel"),
                 0, 1);

    // Opened before the four writes and committed after them, so Settings_Saved receives one
    // result for the whole group.
    settings::Batch batch;
    settings::setValue(k_section, QStringLiteral("Quality"), QString::number(printer.Quality()));
    settings::setValue(k_section, QStringLiteral("Printer"), chosen);
    settings::setValue(k_section, QStringLiteral("Copies"), copies_->text());
    settings::setValue(k_section, QStringLiteral("PaperS"), QString::number(printer.Paper()));
    Settings_Saved(parentWidget(), batch.commit());

    // Called after the commit, so the handover can read the new settings. It may be unset, in
    // which case the form just closes.
    if (G_Handovers.printer_setup)
        G_Handovers.printer_setup(nullptr, 1);
    accept();
}

// Qt reports the main key as Key_Return and the keypad's as Key_Enter, so OK needs a row for each.
// The result tells both callers whether the key is used up.
bool PrinterSetUp::form_key(QKeyEvent *key)
{
    return Help_Keys::Take_Key(this, key, k_help_topic, k_keys_page,
                               {
                                   {Qt::Key_O, true, [this] { ZelButton2_MouseUp(); }},
                                   {Qt::Key_C, true, [this] { ZelButton1_MouseUp(); }},
                                   {Qt::Key_Return, false, [this] { ZelButton2_MouseUp(); }},
                                   {Qt::Key_Enter, false, [this] { ZelButton2_MouseUp(); }},
                                   {Qt::Key_Escape, false, [this] { ZelButton1_MouseUp(); }},
                               });
}

// The filter sees a key before the child does, so Return in the copies field confirms the form.
// Returning true withholds the key from the child.
bool PrinterSetUp::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && form_key(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Serves keys that reach the dialog itself. form_key goes first because QDialog has its own
// handling of Escape and Enter.
void PrinterSetUp::keyPressEvent(QKeyEvent *event)
{
    if (!form_key(event))
        QDialog::keyPressEvent(event);
}

// The result of exec is not needed: OK has already stored and handed over everything by the time
// it returns.
void Show_Printer_Set_Up(QWidget *owner)
{
    PrinterSetUp form(owner);
    form.Form_Load();
    form.exec();
}
