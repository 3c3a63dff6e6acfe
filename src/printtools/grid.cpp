/*
 * Shows a modal table of rows and leaves the key of the chosen one in G_Answer. Rows, headings and
 * column places come from globals that must be set beforehand; the table is painted whole into the
 * canvas image of a child widget, and again whenever the slider reports a change. The slider's
 * value is the scroll position that keys and type-ahead move. Keys reach form_key() through the
 * event filter or keyPressEvent(), while a mouse release on the picture answers a row and closes
 * the window. A subclass supplies other rows by overriding cell(), last_row() and answer_column().
 */
#include "printtools/grid.h"

#include "controls/zel_slider.h"
#include "dressing/apply_schema.h"
#include "dressing/help_keys.h"
#include "dressing/input_border.h"
#include "dressing/picture_stores.h"
#include "dressing/title_banner.h"
#include "platform/ole_color.h"
#include "platform/persistent_canvas.h"
#include "platform/settings.h"
#include "platform/virtual_keys.h"
#include "platform/busy_pointer.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "dressing/res.h"
#include "platform/twips.h"
#include "platform/values.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace {

// Designed twips of the 1280 by 960 layout.
constexpr Grid::Layout k_picker_layout{13572, 8832, 465, 1716, 12555, 6705, 13020, 1704, 228, 6732};
constexpr quint32 k_back = 0xE0E0E0;

// Offsets inside the picture box; twips that are never scaled.
constexpr double k_band_extra = 76.8;
constexpr double k_head_y = 38.4;
constexpr double k_cut_before = 115.2;
constexpr double k_outline_left = 38.4;
constexpr double k_outline_right = 243.2;

constexpr int k_help_topic = 30;
constexpr int k_keys_page = 22;

// The collection kinds search their first column; the videos the second.
struct Kind_Column {
    const char *code;
    int column;
};
constexpr Kind_Column k_kind_columns[] = {
    {"A", 1}, {"B", 1}, {"C", 1}, {"N", 1}, {"P", 1},  {"R", 1},
    {"S", 1}, {"E", 1}, {"K", 1}, {"M", 1}, {"MY", 1}, {"V", 2},
};
// The contacts book follows its find order ("findsort"): 1, 2, 3.
constexpr int k_contact_columns[] = {3, 2, 4};

QFont designed_font(const char *family, double points)
{
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

// Keeps the fraction of a pixel, so that row positions do not drift as the rounding of many line
// heights adds up.
double px(double twips)
{
    return twips / k_twips_per_pixel;
}

} // namespace

Grid::Grid(QWidget *owner) : Grid(owner, k_picker_layout)
{
}

Grid::Grid(QWidget *owner, const Layout &layout)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Grid"));
    setModal(true);
    setFont(designed_font("Arial", 12));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, translateOleColor(k_back));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(Twips_To_Pixels(layout.form_w), Twips_To_Pixels(layout.form_h));

    picture1_ = new QWidget(this);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setFont(designed_font("Arial", 11.4));
    // Qt need not clear the background before a paint, since draw_table() fills the whole image.
    picture1_->setAttribute(Qt::WA_OpaquePaintEvent);
    Place_Twips(picture1_, layout.pic_left, layout.pic_top, layout.pic_w, layout.pic_h);
    // The picture is a plain widget without mouse handling of its own; eventFilter() takes its
    // presses and releases.
    picture1_->installEventFilter(this);

    slider1_ = new ZELSlider(this);
    slider1_->setObjectName(QStringLiteral("Slider1"));
    slider1_->Set_Alignment(true);
    slider1_->Set_Font(designed_font("Arial", 9.6));
    Place_Twips(slider1_, layout.slider_left, layout.slider_top, layout.slider_w, layout.slider_h);
    connect(slider1_, &ZELSlider::Change, this, [this] { draw_table(); });
}

Grid::~Grid() = default;

void Grid::Form_Load()
{
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    Dress_Dialog(this, 35);
    int size = 42;
    Draw_Title(this, size, QStringLiteral("Please Select"), Round_Even_Int(G_Scale_Y * 500));
    // After the scaling above, because the number of rows is measured from the height the picture
    // has now.
    get_set();
    Normal_Pointer();
    // Esc leaves this empty string in place, which tells a cancel from the "-1" of a release where
    // there is no row.
    G_Answer.clear();
    const int k = G_Box_Type;
    const QRect r = picture1_->geometry();
    // Each box type has two pictures side by side in the store: type 1 takes 0 and 1, type 3 takes
    // 4 and 5.
    Tile_Picture(this, true, Store_G::Box1(2 * k - 2), Store_G::Box1(2 * k - 1),
                 Pixels_To_Twips(r.left()), Pixels_To_Twips(r.top()), Pixels_To_Twips(r.width()),
                 Pixels_To_Twips(r.height()));

    // The picker sees every key before its controls.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

// Two lines are taken off, yet draw_table() paints rows 0 to visible_rows_, one more than the
// count. A picture 6700 twips high with lines of 270 holds 24 lines, so visible_rows_ is 22; the
// heading of 347 and 23 rows end at 6557.
void Grid::measure_rows()
{
    const QFontMetricsF fm(picture1_->font(), picture1_);
    line_height_ = fm.height() * k_twips_per_pixel;
    const double height = Pixels_To_Twips(picture1_->height());
    visible_rows_ = int(std::floor(height / line_height_)) - 2;
}

// max_top must not be negative, as it is the upper bound in Top_Row() and scroll_to(). The draw at
// the end does not wait for the slider to report a change, so the table is painted even if its
// value was 0 already.
void Grid::set_rows(int max_top, int large)
{
    max_top_ = max_top;
    slider1_->Set_MinVal(0);
    slider1_->Set_MaxVal(max_top_);
    slider1_->Set_LargeChange(large);
    slider1_->Set_SmallChange(1);
    slider1_->Set_Val(0);
    draw_table();
}

void Grid::get_set()
{
    measure_rows();
    // Only the rows that do not fit can scroll into view; when all fit the
    // table stays at its first row (the slider alone would keep its designed
    // maximum and scroll into empty rows).
    set_rows(qMax(0, Round_Even_Int(G_Rows - visible_rows_)), qMax(1, visible_rows_));
    // G_Rows is the index of the last row, not a count. With 22 visible rows, an index of 22 still
    // fits and 23 brings the slider; with 50 the top row can go as far as 28, which shows rows 28
    // to 50.
    slider1_->setVisible(G_Rows >= visible_rows_ + 1);
}

QString Grid::cell(int row, int col) const
{
    // Rows past the last one are no rows, whatever the table holds there (a
    // sort's spare row).
    return row > last_row() ? QString() : std::as_const(G_Table)(row, col);
}

double Grid::last_row() const
{
    return G_Rows;
}

double Grid::band_extra() const
{
    return k_band_extra;
}

int Grid::Top_Row() const
{
    // The slider's value is not used as it stands: max_top_ is the true limit, and it is 0 when
    // all rows fit.
    return qBound(0, slider1_->Val(), max_top_);
}

void Grid::scroll_to(int row)
{
    slider1_->Set_Val(qBound(0, row, max_top_));
}

void Grid::scroll_by(int rows)
{
    // Forgets the row found by type-ahead before the slider moves, so that the redraw this causes
    // shows no outline and Enter goes back to answering the top row.
    current_row_ = -1;
    scroll_to(Top_Row() + rows);
}

int Grid::Current_Row() const
{
    const int top = Top_Row();
    // The found row counts only while it is in view: with top row 10 and 22 visible rows that is
    // 10 to 32. Otherwise, and for -1, the top row stands in.
    return current_row_ >= top && current_row_ <= top + visible_rows_ ? current_row_ : top;
}

// Closes the window in either case, so a caller has to look for "-1" and cannot take a closed
// window for a choice.
void Grid::answer_row(int row)
{
    const QString key = row > last_row() ? QString() : cell(row, answer_column());
    // No row there, or a row without a key: nothing was chosen.
    G_Answer = key.isEmpty() ? QStringLiteral("-1") : key;
    accept();
}

void Grid::Draw_MeG()
{
    draw_table();
}

// Paints from the back to the front: background, heading band, stripes, cells, then the outline.
// Nothing is kept from the last drawing, so an outline left by picture_press() goes too.
void Grid::draw_table()
{
    if (!picture1_)
        return;
    if (slider1_->Val() < 0)
        slider1_->Set_Val(0);
    const int top_row = Top_Row();
    QImage &image = persistentCanvas::imageOf(picture1_);
    image.fill(palette().color(QPalette::Base));
    const QFont font(picture1_->font(), picture1_);
    const QFontMetricsF fm(font, picture1_);
    line_height_ = fm.height() * k_twips_per_pixel;
    const double width = Pixels_To_Twips(picture1_->width());

    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::NoPen);
    // band_extra() changes the height of the black band only. The rows start at header_height_,
    // which uses the fixed k_band_extra, so a subclass with another band keeps its rows where
    // picture_release() looks for them.
    p.fillRect(QRectF(0, 0, px(width), px(line_height_ + band_extra())), Qt::black);
    p.setPen(Qt::white);
    for (int j = 1; j <= 5; ++j)
        p.drawText(QPointF(px(G_Col_X[size_t(j)]), px(k_head_y) + fm.ascent()),
                   G_Col_Head[size_t(j)]);

    // With a line height of 270 this is 347, and the third row, r = 2, starts at 887.
    header_height_ = Round_Even_Int(line_height_ + k_band_extra);
    const QColor stripe_even = translateOleColor(G_Alt_Back);
    auto row_top = [&](int r) { return header_height_ + r * line_height_; };
    // Stripes go by the place on the screen and not by the record, so they stand still while the
    // text scrolls.
    for (int r = 0; r <= visible_rows_; ++r)
        p.fillRect(QRectF(0, px(row_top(r)), px(width), px(line_height_)),
                   r % 2 == 0 ? stripe_even : QColor(Qt::white));

    // Each column covers what the column before it printed beyond its own
    // left edge less a small gap.
    for (int r = 0; r <= visible_rows_; ++r) {
        const QColor stripe = r % 2 == 0 ? stripe_even : QColor(Qt::white);
        const double top = row_top(r);
        for (int j = 1; j <= last_cell_column(); ++j) {
            const double x = G_Col_X[size_t(j)];
            // A place below 1 hides the column; its cells can still be answered, as the record
            // index of G_Grid is.
            if (x < 1)
                continue;
            p.fillRect(QRectF(px(x - k_cut_before), px(top), px(width - (x - k_cut_before)),
                              px(line_height_)),
                       stripe);
            p.setPen(Qt::black);
            // A cell outside the table reads as empty.
            p.drawText(QPointF(px(x), px(top) + fm.ascent()), cell(r + top_row, j));
        }
    }
    // The row Enter answers, once the keys have chosen one.
    if (current_row_ >= 0) {
        // If the found row has left the view, this is 0 and the outline lies on the top row, the
        // one Enter would answer.
        const int r = Current_Row() - top_row;
        p.setPen(QPen(Qt::red, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(px(k_outline_left), px(row_top(r)),
                          px(width - k_outline_right - k_outline_left), px(line_height_)));
    }
    // Drawing on the image has to be finished before the picture is told that it changed.
    p.end();
    persistentCanvas::changed(picture1_);
}

// The table column that type-ahead searches, or 0 for a kind that has none. For the contacts a
// findsort of 1 gives column 3, 2 gives 2 and 3 gives 4; a value outside that range keeps the
// column used last.
int Grid::Key_Column() const
{
    for (const Kind_Column &k : k_kind_columns)
        if (G_Kind == QLatin1String(k.code))
            return k.column;
    if (G_Kind == QLatin1String("ADR")) {
        const int order = settings::intValue(QStringLiteral("init"), QStringLiteral("findsort"), 3);
        return order >= 1 && order <= 3 ? k_contact_columns[order - 1] : key_column_;
    }
    return 0;
}

// True means the key is used up and goes no further. A refused key can come here twice, through
// the event filter and then through keyPressEvent(), so a refusal must not scroll or answer
// anything.
bool Grid::form_key(int key_code, int shift)
{
    if (shift == 2) {
        if (key_code == 40) {
            scroll_by(slider1_->LargeChange());
            return true;
        }
        if (key_code == 38) {
            scroll_by(-slider1_->LargeChange());
            return true;
        }
        return false;
    }
    if (shift != 0)
        return false;
    const int column = Key_Column();
    // Without a key column all the keys below are refused, 27 and 13 among them.
    if (column == 0)
        return false;
    key_column_ = column;
    switch (key_code) {
    case 112:
        Help_Keys::Show_Help(this, k_help_topic);
        return true;
    case 115:
        Help_Keys::Show_Keys(this, k_keys_page);
        return true;
    case 27:
        reject();
        return true;
    case 13:
        answer_row(Current_Row());
        return true;
    case 40:
        scroll_by(1);
        return true;
    case 38:
        scroll_by(-1);
        return true;
    default:
        break;
    }
    // A key without a code has no letter to look for.
    if (key_code <= 0)
        return false;
    // Type-ahead: the first row from the top whose key column starts with the
    // letter; a row on the last page scrolls only as far as keeps it full.
    const QChar letter = QChar(key_code).toUpper();
    const int last = Round_Even_Int(G_Rows);
    for (int i = 0; i <= last; ++i) {
        const QString cell = std::as_const(G_Table)(i, key_column_);
        if (!cell.isEmpty() && cell.at(0).toUpper() == letter) {
            // Set before the scroll, so that the redraw caused by the slider already outlines this
            // row.
            current_row_ = i;
            // With G_Rows 50 and 22 visible rows, row 5 becomes the top row, while row 40 lies
            // past 28 and so shows on the last page, with 28 on top.
            scroll_to(G_Rows - visible_rows_ < i ? max_top_ : i);
            return true;
        }
    }
    // A letter that no row starts with is used up as well and leaves the table as it was.
    return true;
}

bool Grid::eventFilter(QObject *watched, QEvent *e)
{
    // Form_Load() puts this filter on the children only; keys sent to the dialog itself come
    // through keyPressEvent().
    if (e->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(e);
        if (form_key(Virtual_Key_Code(ke), Shift_State(ke)))
            return true;
    }
    if (watched == picture1_) {
        if (e->type() == QEvent::MouseButtonPress) {
            // Multiplying by the twips of one pixel keeps the fraction of the mouse position.
            picture_press(Pixels_To_Twips(1) * static_cast<QMouseEvent *>(e)->position().y());
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            picture_release(Pixels_To_Twips(1) * static_cast<QMouseEvent *>(e)->position().y());
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void Grid::keyPressEvent(QKeyEvent *e)
{
    // Not the toolkit's own Esc and Enter: the key table decides.
    if (!form_key(Virtual_Key_Code(e), Shift_State(e)))
        e->ignore();
}

// Only marks the canvas: the outline goes on top of what is painted there, and neither
// current_row_ nor the answer changes. The release decides.
void Grid::picture_press(double y)
{
    // No line has been measured yet, and the division below needs a height.
    if (line_height_ <= 0)
        return;
    const int k = int(std::floor(y / line_height_));
    const double width = Pixels_To_Twips(picture1_->width());
    QImage &image = persistentCanvas::imageOf(picture1_);
    QPainter p(&image);
    p.setPen(QPen(Qt::red, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(px(k_outline_left), px(k * line_height_ + k_band_extra),
                      px(width - k_outline_right - k_outline_left), px(line_height_)));
    p.end();
    persistentCanvas::changed(picture1_);
}

void Grid::picture_release(double y)
{
    if (line_height_ <= 0)
        return;
    // A release on the heading band is no row: the table scrolled under the
    // band is out of view, so nothing there can be meant.
    if (y < header_height_) {
        // A button let go above the picture has a negative y and ends here too.
        G_Answer = QStringLiteral("-1");
        accept();
        return;
    }
    answer_row(int(std::floor((y - header_height_) / line_height_)) + Top_Row());
}

void Grid::showEvent(QShowEvent *e)
{
    // Done at show time, when Form_Load() has already scaled the window, so the centre is that of
    // its final size.
    if (QScreen *s = screen())
        move(s->geometry().center() - rect().center());
    Normal_Pointer();
    QDialog::showEvent(e);
}

void Grid::closeEvent(QCloseEvent *e)
{
    Normal_Pointer();
    QDialog::closeEvent(e);
}

void Show_Grid(QWidget *owner)
{
    // The window has to be loaded before exec(), which returns only once it is closed; the choice
    // is then in G_Answer.
    Grid grid(owner);
    grid.Form_Load();
    grid.exec();
}
