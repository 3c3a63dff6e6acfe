/*
 * Builds the shortcut list and runs it as a modal dialog. The constructor makes the controls at
 * their designed places, Form_Load scales and dresses the form and then lets Set_Data fill the
 * grid for G_Keys_Page, and Show_Key_List shows the result unless loading has already marked it
 * unloaded. Grid rows are addressed with the header as row 0, so list row r is body row r - 1 of
 * the table widget. Key presses on the form or on its child widgets end up in handle_key, which
 * closes the list.
 */
#include "shell/m_keys.h"

#include "controls/zel_button.h"
#include "dressing/apply_schema.h"
#include "dressing/dialog.h"
#include "dressing/dialog_frame.h"
#include "dressing/emblem.h"
#include "dressing/picture_stores.h"
#include "dressing/title_banner.h"
#include "platform/form_controls.h"
#include "platform/settings.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "shell/key_pages.h"
#include "dressing/res.h"
#include "platform/twips.h"
#include "platform/values.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QTableWidget>

namespace {

// The designed form and controls, in twips of the 1280 by 960 design.
constexpr double k_form_w = 9720;
constexpr double k_form_h = 6804;
constexpr QRectF k_grid(432, 1740, 8760, 3948);
constexpr QRectF k_logo(4284, 252, 1104, 456);
constexpr QRectF k_exit(4104, 5952, 1488, 324);
// Column widths stay these on any screen; the grid itself scales.
constexpr int k_col_twips[3] = {1400, 1400, 5800};
// Counted without the header: a short page is padded until the body has this many rows.
constexpr int k_filled_rows = 14;
constexpr quint32 k_back_colour = 0xE0E0E0;
constexpr quint32 k_white = 0xFFFFFF;

QColor bgr(quint32 value)
{
    // The lowest byte is red and the third byte is blue, so 0x0000FF gives pure red and 0xFF0000
    // pure blue.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QFont designed_font(const char *family, double points)
{
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

} // namespace

M_Keys::M_Keys(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("M_Keys"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, bgr(k_back_colour));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(Twips_To_Pixels(k_form_w), Twips_To_Pixels(k_form_h));

    // The single body row made here is the one that Set_Data fills with F1.
    MSFlexGrid1 = new QTableWidget(1, 3, this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setFont(designed_font("Verdana", 10.2));
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(
        QFontMetrics(MSFlexGrid1->font()).height() + 6);
    MSFlexGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    MSFlexGrid1->horizontalHeader()->setHighlightSections(false);
    MSFlexGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    MSFlexGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The selection keeps the white background and only turns the text red, so a selected cell in
    // a striped row loses its stripe while it is selected.
    MSFlexGrid1->setStyleSheet(QStringLiteral(
        "QTableWidget { background: white; color: black; gridline-color: #C0C0C0;"
        " selection-background-color: white; selection-color: red; }"
        "QHeaderView::section { background: black; color: white; border: 1px solid black;"
        " padding-left: 2px; }"));
    Place_Twips(MSFlexGrid1, k_grid.left(), k_grid.top(), k_grid.width(), k_grid.height());

    Tavro = new ImageBox(this);
    Tavro->setObjectName(QStringLiteral("Tavro"));
    Tavro->Set_Stretch(true);
    Tavro->Set_Picture(Logo_Picture());
    Place_Twips(Tavro, k_logo.left(), k_logo.top(), k_logo.width(), k_logo.height());

    ZelButton1 = new ZelButton(this);
    ZelButton1->setObjectName(QStringLiteral("ZelButton1"));
    ZelButton1->Set_Text(QStringLiteral("E&xit"));
    ZelButton1->Set_FontName(QStringLiteral("Arial"));
    ZelButton1->Set_FontSize(9.6f);
    ZelButton1->Set_FontBold(true);
    ZelButton1->Set_TType(49);
    ZelButton1->Set_ShadowColor(k_white);
    Place_Twips(ZelButton1, k_exit.left(), k_exit.top(), k_exit.width(), k_exit.height());
    connect(ZelButton1, &ZelButton::MouseUp, this, [this] { close(); });
}

M_Keys::~M_Keys() = default;

// Scaling comes before the rounding, the dressing and the title, so those steps work on the form
// at its final size. The event filters go on last, once the earlier steps have had their chance to
// add child widgets.
void M_Keys::Form_Load()
{
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    Round_Form(this, 35);
    Set_ShadowClass(this);
    G_Schema = settings::intValue(QStringLiteral("init"), QStringLiteral("schema"), 1);
    Apply_Schema(this, true);
    int title_size = 28;
    Draw_Title(this, title_size, QStringLiteral("Shortcuts for the Current Form"),
               Round_Even_Int(700 * G_Scale_Y));
    Reset_Borders(this);
    // Above every other window (the flag is set when the form is made).

    for (int c = 0; c < 3; ++c)
        MSFlexGrid1->setColumnWidth(c, Twips_To_Pixels(k_col_twips[c]));
    // Goes back to one empty body row, so a second load does not pile its rows on top of the
    // first. The header labels are not touched by clearContents.
    MSFlexGrid1->clearContents();
    MSFlexGrid1->setRowCount(1);
    MSFlexGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("Shift"), QStringLiteral("Key"), QStringLiteral("Action")});
    // For an unknown page this has already called close() and set unloaded_ when it returns; the
    // rest of the load still runs, and the caller has to ask Unloaded().
    Set_Data();

    // The form sees every key before the grid.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

// Inserts a row at a list address and pushes the rows from there on down. The table takes
// ownership of the new items.
void M_Keys::add_item(int row, const QString &shift, const QString &key, const QString &action)
{
    // Turns the list address into a body index and keeps it within the table: with one body row,
    // address 2 gives index 1, which appends, and so does any higher address.
    const int at = std::clamp(row - 1, 0, MSFlexGrid1->rowCount());
    MSFlexGrid1->insertRow(at);
    const QString cells[3] = {shift, key, action};
    for (int c = 0; c < 3; ++c)
        MSFlexGrid1->setItem(at, c, new QTableWidgetItem(cells[c]));
}

void M_Keys::Set_Data()
{
    // The designed body row, then the row every page has below it.
    const QString first[3] = {QString(), QStringLiteral("F1"),
                              QStringLiteral("Shows the Help File")};
    for (int c = 0; c < 3; ++c)
        MSFlexGrid1->setItem(0, c, new QTableWidgetItem(first[c]));
    add_item(2, QString(), QStringLiteral("F4"), QStringLiteral("Shows this Screen"));

    // Leaves before padding and striping, with just the F1 and F4 rows in the grid.
    if (!Key_Page_Exists(G_Keys_Page)) {
        unloaded_ = true;
        close();
        return;
    }

    // A first row of 3 puts the page directly below F4; a first row of 2 would push F4 down
    // instead.
    int row = Key_Page_First_Row(G_Keys_Page);
    for (const Key_Row_Text &r : Key_Page_Rows(G_Keys_Page))
        add_item(row++, r.shift, r.key, r.action);

    // With only F1 and F4 present Rows() is 3, so r runs from 3 to 14 and adds 12 blank rows,
    // giving 14 body rows. The start value is read once, so the growing table does not disturb the
    // loop.
    if (Rows() < k_filled_rows)
        for (int r = Rows(); r <= k_filled_rows; ++r)
            add_item(r, QString(), QString(), QString());

    const QColor stripe = bgr(G_Alt_Back);
    // Stripes the even list rows 2, 4, 6 and so on, which are body indexes 1, 3, 5. This follows
    // the padding so that the blank rows are striped as well.
    for (int r = 2; r < Rows(); r += 2)
        for (int c = 0; c < 3; ++c)
            if (QTableWidgetItem *item = MSFlexGrid1->item(r - 1, c))
                item->setBackground(stripe);
    MSFlexGrid1->setCurrentCell(0, 0);
}

int M_Keys::Rows() const
{
    return MSFlexGrid1->rowCount() + 1;
}

QString M_Keys::Cell_Text(int row, int col) const
{
    if (row == 0) {
        const QTableWidgetItem *h = MSFlexGrid1->horizontalHeaderItem(col);
        return h ? h->text() : QString();
    }
    const QTableWidgetItem *item = MSFlexGrid1->item(row - 1, col);
    return item ? item->text() : QString();
}

// Reports the brush set on the item, not what the style sheet paints: the header row, missing
// items and unstriped cells all answer white.
QColor M_Keys::Cell_Back(int row, int col) const
{
    const QTableWidgetItem *item = row > 0 ? MSFlexGrid1->item(row - 1, col) : nullptr;
    if (!item || item->background().style() == Qt::NoBrush)
        return QColor(Qt::white);
    return item->background().color();
}

bool M_Keys::handle_key(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_X:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        close();
        return true;
    default:
        return false;
    }
}

// Sees a child's key press before the child does. Returning true swallows it, so the grid cannot
// use X for its own keyboard search or Enter for itself.
bool M_Keys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && handle_key(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Handles keys that reach the form itself, which the filters on the children do not see.
void M_Keys::keyPressEvent(QKeyEvent *event)
{
    if (!handle_key(event))
        QDialog::keyPressEvent(event);
}

void M_Keys::showEvent(QShowEvent *event)
{
    // Centres on the whole screen, not on the part left free by panels, each time the list is
    // shown.
    if (QScreen *s = screen())
        move(s->geometry().center() - rect().center());
    Default_Pointer();
    QDialog::showEvent(event);
}

void Show_Key_List(QWidget *owner)
{
    M_Keys list(owner);
    list.Form_Load();
    // A close() made before exec() would not keep exec() from opening the dialog, so the flag has
    // to be checked here.
    if (!list.Unloaded())
        list.exec();
}
