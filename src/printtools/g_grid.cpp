/*
 * Fills the table window of Grid with search hits in place of the picker's rows. Drawing,
 * scrolling and mouse handling stay in Grid, which asks for cells and the last row through virtual
 * methods, while headings and column places travel through the globals G_Col_Head and G_Col_X.
 * Form_Load() has to run before the window is shown, with the search text already in G_Answer,
 * since the same global carries the answer back.
 */
#include "printtools/g_grid.h"

#include "controls/zel_slider.h"
#include "dressing/apply_schema.h"
#include "dressing/help_keys.h"
#include "dressing/input_border.h"
#include "dressing/picture_stores.h"
#include "dressing/res.h"
#include "dressing/slider_skins.h"
#include "dressing/title_banner.h"
#include "platform/busy_pointer.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "printtools/text_search.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"

namespace {

// Designed twips of the 1280 by 960 layout.
constexpr Grid::Layout k_results_layout{13572, 8808,  585,  1596, 12300,
                                        6765,  12888, 1596, 252,  6792};

constexpr int k_help_topic = 30;
constexpr int k_keys_page = 21;

} // namespace

G_Grid::G_Grid(QWidget *owner) : Grid(owner, k_results_layout)
{
    setObjectName(QStringLiteral("G_Grid"));
}

void G_Grid::Form_Load()
{
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    Dress_Dialog(this, 35);
    Schema_Slider(Slider1(), true);
    int size = 42;
    Draw_Title(this, size, QStringLiteral("Please Select"), Round_Even_Int(G_Scale_Y * 500));
    Data_Get();
    Normal_Pointer();
    // Only after Data_Get(), which reads the search text from here. From now on the empty string
    // stands for a window left without a choice.
    G_Answer.clear();
    const int k = G_Box_Type;
    const QRect r = Picture1()->geometry();
    Tile_Picture(this, true, Store_G::Box1(2 * k - 2), Store_G::Box1(2 * k - 1),
                 Pixels_To_Twips(r.left()), Pixels_To_Twips(r.top()), Pixels_To_Twips(r.width()),
                 Pixels_To_Twips(r.height()));

    // The window sees every key before its controls.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

void G_Grid::Data_Get()
{
    find_text_ = G_Answer;
    const QList<Search_Hit> hits = Search_Records(G_Records, G_Rec_Last, G_Kind, find_text_);
    // The list grows with the hits, every hit listed; no hit or one leaves
    // rows 0 and 1.
    const int last = int(hits.size()) - 1;
    // Three hits give 2, the index of the last one. No hit gives 1 rather than -1, and the loop
    // below then stores nothing.
    G_Sel_Last = qMax(1, last);
    found_table_.Redim(G_Sel_Last, 4);
    for (int row = 0; row <= last; ++row) {
        const Search_Hit &h = hits[row];
        found_table_(row, 1) = QString::number(h.record);
        found_table_(row, 2) = h.title;
        found_table_(row, 3) = h.caption;
        found_table_(row, 4) = h.excerpt;
    }
    // This has to be done before get_set(), whose drawing reads these headings and places. For a
    // kind without a search block the earlier ones stay.
    if (const Search_Block *block = Search_Block_Of(G_Kind)) {
        G_Col_Head.fill(QString());
        G_Col_Head[2] = QString::fromLatin1(block->heading);
        G_Col_Head[3] = QStringLiteral("Field");
        G_Col_Head[4] = QStringLiteral("Text Found");
        G_Col_X.fill(0);
        auto place = [](double twips) { return double(Round_Even_Int(twips * G_Scale_X)); };
        // Column 1, the record index, has place 0 and is never drawn.
        G_Col_X[2] = place(130);
        G_Col_X[3] = place(block->col3_x);
        G_Col_X[4] = place(block->col4_x);
        G_Col_X[5] = place(11500);
    }
    get_set();
}

void G_Grid::get_set()
{
    // The row count must be known first: the page step and the test for the slider both rest on
    // it.
    measure_rows();
    // The view scrolls until the last hit is the top row.
    set_rows(qMax(0, G_Sel_Last), Visible_Rows() + 1);
    // The slider shows whenever the hits do not all fit in the view.
    Slider1()->setVisible(G_Sel_Last >= Visible_Rows() + 1);
}

QString G_Grid::cell(int row, int col) const
{
    // With the last hit as top row, the drawing asks for rows beyond the table; they read as empty
    // instead of indexing past its end.
    return row > G_Sel_Last ? QString() : found_table_(row, col);
}

double G_Grid::last_row() const
{
    return G_Sel_Last;
}

// Replaces the picker's key table without its type-ahead or its answer by key: here a row is
// answered by the mouse alone. False leaves the key to the control that had it.
bool G_Grid::form_key(int key_code, int shift)
{
    if (shift == 2) {
        if (key_code == 40 || key_code == 38) {
            scroll_by(key_code == 40 ? Slider1()->LargeChange() : -Slider1()->LargeChange());
            return true;
        }
        return false;
    }
    if (shift != 0)
        return false;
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
    case 40:
        scroll_by(1);
        return true;
    case 38:
        scroll_by(-1);
        return true;
    default:
        return false;
    }
}

void Show_G_Grid(QWidget *owner)
{
    // The result of exec() is not needed, as G_Answer alone tells a choice from a cancel.
    G_Grid grid(owner);
    grid.Form_Load();
    grid.exec();
}
