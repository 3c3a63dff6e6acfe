// The record buttons, "Det&ails", "Accoun&ts" and the keyboard of every
// collection form.

#include "collections/collection_form_base.h"
#include "collections/kinds/kind_definition.h"

#include "controls/zel_button.h"
#include "controls/zel_combo.h"
#include "controls/zel_label.h"
#include "dressing/apply_schema.h"
#include "dressing/help_keys.h"
#include "dressing/title_banner.h"
#include "platform/form_controls.h"
#include "platform/virtual_keys.h"
#include "store/state/handovers.h"
#include "platform/busy_pointer.h"
#include "platform/files.h"
#include "store/kinds.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "collections/record_ops.h"
#include "platform/values.h"

#include <QHash>
#include <QKeyEvent>
#include <QTimer>

namespace {

constexpr int k_help_topic = 30;
constexpr int k_key_column = 6;
constexpr int k_title_size = 72;
constexpr int k_title_top = 700;

// The keys of the form: with Ctrl alone, a record button, details or accounts.
struct Ctrl_Key {
    int key_code;
    int button; // DMBX1 index; -1 details, -2 accounts
};
constexpr Ctrl_Key k_ctrl_keys[] = {
    {84, -2}, // T: accounts
    {65, -1}, // A: details
    {40, 0},  // Down: first
    {37, 1},  // Left: previous
    {78, 2},  // N: new
    {83, 3},  // S: save all
    {68, 4},  // D: delete / undelete
    {39, 5},  // Right: next
    {38, 6},  // Up: last
    {70, 7},  // F: find
    {81, 8},  // Q: quit
};

} // namespace

namespace {

// Every key pressed anywhere on the form reaches the form's key table before
// the control that has the focus; a key the table answers goes no further.
class Key_Preview : public QObject {
public:
    explicit Key_Preview(Collection_Form_Base *form) : QObject(form), form_(form) {}

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        (void)watched;
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto *ke = static_cast<QKeyEvent *>(e);
        return form_->Key_Down(Virtual_Key_Code(ke), Shift_State(ke));
    }

private:
    Collection_Form_Base *form_;
};

} // namespace

void Collection_Form_Base::install_key_preview()
{
    // Looked up by its C++ type: the filter has no meta-object of its own, so
    // findChild<Key_Preview *> would take the form's first child of any kind.
    Key_Preview *preview = nullptr;
    for (QObject *child : children())
        if ((preview = dynamic_cast<Key_Preview *>(child)))
            break;
    if (!preview)
        preview = new Key_Preview(this);
    installEventFilter(preview);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(preview);
}

void Collection_Form_Base::Watch_Keys(QWidget *window)
{
    for (QObject *child : children())
        if (auto *preview = dynamic_cast<Key_Preview *>(child)) {
            window->installEventFilter(preview);
            return;
        }
}

const Record_Button_Kind *Collection_Form_Base::button_kind() const
{
    return &definition_.buttons;
}

QString Collection_Form_Base::details_form() const
{
    const Record_Button_Kind *bk = button_kind();
    return QLatin1String(bk ? bk->details_form : "Comment");
}

void Collection_Form_Base::DMBX1_MouseUp(int index)
{
    switch (index) {
    case Btn_First:
    case Btn_Previous:
    case Btn_Next:
    case Btn_Last:
        move_record(index);
        break;
    case Btn_New:
        new_record();
        break;
    case Btn_Save_All:
        // Save_All finds the file the form loaded, whatever the case of its name.
        Save_All(*this, QLatin1String(Find_Kind(QLatin1String(kind_.code))->file));
        break;
    case Btn_Delete:
        Delete_Record(*this);
        break;
    case Btn_Find:
        find_record();
        break;
    case Btn_Quit:
        if (const Record_Button_Kind *bk = button_kind(); bk && bk->quit_ends_show)
            G_Show_Direct = false;
        close();
        break;
    default:
        break;
    }
}

void Collection_Form_Base::move_record(int button)
{
    if (!Save_Record(G_Cur_Rec))
        return;
    const int last = G_Rec_Last;
    const int cur = qBound(0, G_Cur_Rec, qMax(0, last));
    switch (button) {
    case Btn_First:
        G_Cur_Rec = 0;
        break;
    case Btn_Previous:
        G_Cur_Rec = cur > 0 ? cur - 1 : last;
        break;
    case Btn_Next:
        G_Cur_Rec = cur < last ? cur + 1 : 0;
        break;
    case Btn_Last:
        G_Cur_Rec = last;
        break;
    default:
        return;
    }
    // With no record at all (every one removed) the index stays at 0 for New.
    G_Cur_Rec = qMax(0, G_Cur_Rec);
    Get_Record(G_Cur_Rec);
    Set_Record_Button_Disabled(Btn_New, false);
    Set_Record_Button_Disabled(Btn_Delete, false);
}

void Collection_Form_Base::new_record()
{
    // The record on show keeps its edits.
    if (!Save_Record(G_Cur_Rec))
        return;
    Clear_Record();
    G_Rec_Last = qMax(-1, G_Rec_Last) + 1;
    G_Records.resize(G_Rec_Last + 1);
    G_Cur_Rec = G_Rec_Last;
    G_Records[G_Cur_Rec].Live() = -1;
    // The defaults on screen go into the new record; it stays last until the
    // next load sorts it.
    Save_Record(G_Cur_Rec);
    Get_Record(G_Cur_Rec);
    if (!isVisible())
        return;
    if (const Record_Button_Kind *bk = button_kind())
        if (QWidget *w = Control(QLatin1String(bk->focus_after_new)); w && w->isVisible())
            w->setFocus(Qt::OtherFocusReason);
}

void Collection_Form_Base::find_record()
{
    if (!Save_Record(G_Cur_Rec))
        return;
    const Record_Button_Kind *bk = button_kind();
    if (!bk)
        return;
    G_Sel_Last = G_Rec_Last;
    G_Rows = G_Rec_Last;
    for (int j = 1; j <= 10; ++j) {
        const bool shown = j <= 5;
        QString head;
        if (shown) {
            const Find_Column &c = bk->find[j - 1];
            head = QLatin1String(c.heading);
            // A heading the user names is read as it stands now.
            if (c.heading_label >= 0)
                if (const ZelLabel *label = ZelLabel1(c.heading_label))
                    head = label->Caption();
        }
        G_Col_Head[size_t(j)] = head;
        G_Col_X[size_t(j)] = shown ? Round_Even_Int(bk->find[j - 1].place * G_Scale_X) : 0;
    }
    // As many rows as the collection has, whatever G_Sel_Last held before.
    G_Table.Redim(G_Rec_Last, 7);
    if (G_Sel_Last < 1)
        return;
    for (int i = 0; i <= G_Rec_Last && i < G_Records.size(); ++i) {
        const Item_Rec &rec = G_Records[i];
        for (int j = 1; j <= 5; ++j) {
            const Find_Column &c = bk->find[j - 1];
            // A column without a slot is left empty.
            QString text = c.slot >= 0 ? rec.Fields[size_t(c.slot)] : QString();
            if (c.second_slot >= 0)
                text += QLatin1Char(' ') + rec.Fields[size_t(c.second_slot)];
            G_Table(i, j) = text;
        }
        G_Table(i, k_key_column) = QString::number(i);
    }
    if (const Handovers::Opener picker = G_Handovers.record_picker)
        picker(this);
    if (bk->redress_after_find) {
        Apply_Schema(this, false, kind_.dressing);
        int size = k_title_size;
        Draw_Title(this, size, QLatin1String(kind_.title), Round_Even_Int(k_title_top * G_Scale_Y));
    }
    if (G_Answer.isEmpty())
        return;
    // "-1" (no row) and anything else shows a record of the collection.
    G_Cur_Rec = qBound(0, G_Answer.trimmed().toInt(), qMax(0, G_Rec_Last));
    Get_Record(G_Cur_Rec);
}

void Collection_Form_Base::MBX1_MouseUp(int index)
{
    const QString form = details_form();
    // A copy, so a form that registers again does not pull itself away.
    const Handovers::Opener show_details = G_Handovers.details.value(form);
    if (!show_details || !kind_.details_button)
        return;
    const Record_Button_Kind *bk = button_kind();
    const bool stores_first = bk && bk->details_stores_first;
    if (stores_first && !Save_Record(G_Cur_Rec))
        return;
    if (index != 10)
        return;
    if (!stores_first && !Save_Record(G_Cur_Rec))
        return;
    const QString code = QLatin1String(kind_.code);
    Busy_Pointer();
    G_Kind = code;
    show_details(this);
    G_Kind = code;
    Normal_Pointer();
}

void Collection_Form_Base::MBX2_MouseUp()
{
    const Handovers::Opener show_accounts = G_Handovers.accounts;
    if (!show_accounts)
        return;
    const Record_Button_Kind *bk = button_kind();
    // Most forms leave what is typed on screen until the next store.
    if (bk && bk->accounts_stores_first && !Save_Record(G_Cur_Rec))
        return;
    Busy_Pointer();
    if (bk && bk->accounts_sets_kind)
        G_Kind = QLatin1String(kind_.code);
    show_accounts(this);
    Normal_Pointer();
}

void Collection_Form_Base::Form_KeyDown(int key_code, int shift)
{
    Key_Down(key_code, shift);
}

bool Collection_Form_Base::Key_Down(int key_code, int shift)
{
    if (shift == 2) {
        for (const Ctrl_Key &k : k_ctrl_keys) {
            if (k.key_code != key_code)
                continue;
            // The handlers run whether or not their button is enabled.
            if (k.button == -1)
                MBX1_MouseUp(10);
            else if (k.button == -2)
                MBX2_MouseUp();
            else
                DMBX1_MouseUp(k.button);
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
        Help_Keys::Show_Keys(this, kind_.keys_page);
        return true;
    case 116:
        toggle_show_mark();
        return true;
    case 117:
        clear_show_marks();
        return true;
    case 38:
    case 40: {
        // As a Tab or Shift+Tab would, once this key has been dealt with.
        const bool next = key_code == 40;
        QTimer::singleShot(0, this, [this, next] { focusNextPrevChild(next); });
        return true;
    }
    default:
        break;
    }
    if (key_code >= 301 && key_code <= 307) {
        pick_list_tag(key_code);
        return true;
    }
    return false;
}

void Collection_Form_Base::toggle_show_mark()
{
    if (G_Cur_Rec < 0 || G_Cur_Rec >= G_Records.size())
        return;
    // What was typed is kept before the record is shown again.
    if (!Save_Record(G_Cur_Rec))
        return;
    qint16 &mark = G_Records[G_Cur_Rec].Show_Mark();
    mark = mark == -1 ? 0 : -1;
    Get_Record(G_Cur_Rec);
}

void Collection_Form_Base::clear_show_marks()
{
    if (!Save_Record(G_Cur_Rec))
        return;
    for (int i = 0; i <= G_Rec_Last && i < G_Records.size(); ++i)
        G_Records[i].Show_Mark() = 0;
    Get_Record(G_Cur_Rec);
}

void Collection_Form_Base::pick_list_tag(int tag)
{
    for (const Pick_List_Row &row : kind_.pick_lists)
        if (row.tag == tag) {
            // No press comes first: the screen is stored here whatever the
            // list's own moment.
            if (!Save_Record(G_Cur_Rec))
                return;
            press_refused_ = false;
            // As a click on the list's edit icon (Button 1, Shift 1, at 1, 1).
            if (ImageBox *icon = Image(row.icon))
                Q_EMIT icon->MouseUp(1, 1, 1.0f, 1.0f);
            return;
        }
}
