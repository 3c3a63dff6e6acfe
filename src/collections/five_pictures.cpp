/*
 * Runs the picture side of a form whose records hold five picture names: one zoom view, five
 * toggles that choose the slot it shows, and the menu actions on the chosen slot. The choice is
 * not stored separately but read back from the toggles by Chosen(), while the names come from
 * G_Records at G_Cur_Rec. Actions that must see what was just typed therefore store the screen
 * before they read a name. Five_Picture_Form hands the base form's record hooks on to the
 * selector, and the spec's row settles where the forms differ.
 */
#include "collections/five_pictures.h"

#include "store/state/handovers.h"

#include "collections/collection_form_base.h"
#include "controls/zel_label.h"
#include "controls/zel_toggle.h"
#include "controls/zel_zoom.h"
#include "dressing/messages.h"
#include "platform/busy_pointer.h"
#include "shell/drawing_program.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "store/item_rec.h"
#include "platform/values.h"

#include "collections/first_capital.h"
#include "collections/kinds/kind_definition.h"

#include <QAction>
#include <QRegularExpression>

namespace {

// Side of the square box for the empty view, in designed twips.
constexpr int k_small_size = 4000;

const QString k_guard = QStringLiteral("You must select the one of the Picture Toggles first");

bool is_empty(const QString &slot)
{
    return slot.trimmed().isEmpty();
}

// Designed twips times the screen factor, so 8000 at a factor of 1.5 gives 12000. The product must
// stay within qint16, at most 32767.
qint16 scaled_x(int twips)
{
    return qint16(Round_Even_Int(twips * G_Scale_X));
}

qint16 scaled_y(int twips)
{
    return qint16(Round_Even_Int(twips * G_Scale_Y));
}

// The record on show, nullptr when there is none (a first start whose file
// could not be written).
Item_Rec *record_on_show()
{
    return G_Cur_Rec >= 0 && G_Cur_Rec < G_Records.size() ? &G_Records[G_Cur_Rec] : nullptr;
}

} // namespace

// Gives -1 for a toggle outside 0 to 4, so test the result before using it as an index into
// Fields.
int Five_Pictures::Slot_Field(int toggle)
{
    return toggle >= 0 && toggle < 5 ? Item_Field::Five_Pics[toggle] : -1;
}

// The spec is kept by reference, so the row must outlive this object. The form is its QObject
// parent and deletes it.
Five_Pictures::Five_Pictures(Collection_Form_Base &form, const Five_Picture_Spec &spec)
    : QObject(&form), form_(form), spec_(spec)
{
    view_ = form_.Add_Zoom(1, 11900, 5700, 2600, 2600);
    form_.Add_Label(QStringLiteral("ZelLabel1"), spec_.caption_label, QStringLiteral("Pictures :"),
                    spec_.caption_left, spec_.caption_top);
    for (int i = 0; i < 5; ++i) {
        form_.Add_Label(QStringLiteral("ZelLabel1"), spec_.number_label[size_t(i)],
                        QString::number(i + 1), spec_.number_left[size_t(i)],
                        spec_.number_top[size_t(i)]);
        auto *t = new ZELToggle(form_.Client());
        t->setObjectName(QStringLiteral("ZELToggle1"));
        t->setProperty("Index", i);
        t->Set_Stretch(true);
        form_.Place(t, spec_.toggle_left[size_t(i)], spec_.toggle_top[size_t(i)], 420, 420);
        toggles_[size_t(i)] = t;
        // The index is captured by value, so each toggle keeps its own number after the loop has
        // moved on.
        connect(t, &ZELToggle::Click, this, [this, i] { Toggle_Click(i); });
    }
    Wire_Menu();
}

ZELToggle *Five_Pictures::Toggle(int index) const
{
    return index >= 0 && index < 5 ? toggles_[size_t(index)] : nullptr;
}

int Five_Pictures::Chosen() const
{
    for (int i = 0; i < 5; ++i)
        if (toggles_[size_t(i)]->Value() == 1)
            return i;
    return -1;
}

// The toggle must be 0 to 4, as it is not checked here. Without a record on show the result is an
// empty string, which callers treat like an empty slot.
QString Five_Pictures::slot_text(int toggle) const
{
    const Item_Rec *rec = record_on_show();
    return rec ? rec->Fields[size_t(Item_Field::Five_Pics[toggle])] : QString();
}

// G_Pic_Dir must end with its separator, since none is added: the name "a.jpg" in kind "S" gives
// G_Pic_Dir followed by "S/a.jpg".
QString Five_Pictures::picture_path(const QString &name) const
{
    // The name is used as stored, blanks and all.
    return G_Pic_Dir + QLatin1String(form_.Kind().code) + QLatin1Char('/') + name;
}

bool Five_Pictures::fit(int twips)
{
    // Both results are taken before they are combined, so the height is set even when setting the
    // width fails.
    const bool x = view_->Set_Start_SizeX(scaled_x(twips));
    const bool y = view_->Set_Start_SizeY(scaled_y(twips));
    return x && y;
}

bool Five_Pictures::fit_large()
{
    if (spec_.large_height <= 0)
        return fit(spec_.large_size);
    const bool x = view_->Set_Start_SizeX(scaled_x(spec_.large_size));
    const bool y = view_->Set_Start_SizeY(scaled_y(spec_.large_height));
    return x && y;
}

// The floor of 1 makes a blank name count as none even with shortest_name at 0. With shortest_name
// at 4, "abc" is none and "abcd" is a picture.
bool Five_Pictures::no_picture(const QString &name) const
{
    return name.trimmed().size() < qMax(1, spec_.shortest_name);
}

// With main_name_as_stored and shortest_name at 1, a single blank counts as a name here, while
// Toggle_Click, which trims, takes the same slot as empty.
bool Five_Pictures::no_main_picture(const QString &name) const
{
    if (spec_.main_name_as_stored)
        return name.size() < qMax(1, spec_.shortest_name);
    return no_picture(name);
}

void Five_Pictures::show_empty_size()
{
    fit(k_small_size);
}

void Five_Pictures::Show_Record(const Item_Rec &rec)
{
    // All toggles go up before the early return below, so a record without a main picture leaves
    // Chosen() at -1.
    for (ZELToggle *t : toggles_)
        t->Set_Value(0);
    const QString &main = rec.Fields[size_t(Item_Field::Five_Pics[0])];
    if (no_main_picture(main)) {
        view_->Set_Picture(QString());
        show_empty_size();
        return;
    }
    if (!fit_large()) {
        // The picture still on show vanished from its folder and could not be
        // fitted anew: drop it, so this record's picture gets the whole box.
        view_->Set_Picture(QString());
        fit_large();
    }
    view_->Set_Picture(picture_path(main));
    toggles_[0]->Set_Value(1);
}

void Five_Pictures::Prefetch_Record(const Item_Rec &rec) const
{
    const QString &main = rec.Fields[size_t(Item_Field::Five_Pics[0])];
    // A blank slot is passed over, as its path would name only the kind's folder.
    if (!is_empty(main))
        view_->Prefetch(picture_path(main));
}

void Five_Pictures::Show_Empty()
{
    view_->Set_Picture(QString());
    show_empty_size();
}

// Reads the name from the stored record, puts the toggles right, sizes the view and then loads the
// picture. Without a record the click still goes through with an empty name and ends in the empty
// view.
void Five_Pictures::Toggle_Click(int index)
{
    if (index < 0 || index >= 5)
        return;
    const auto failed = [this](const QString &description) {
        if (spec_.report_switch_errors)
            Show_Msg(&form_, QStringLiteral("Error\r\n") + description, 0, 1);
    };
    QString name;
    if (record_on_show())
        name = slot_text(index);
    else
        failed(QStringLiteral("Subscript out of range"));

    // Remembered so that a form whose updates were already off is not switched on again at the
    // end.
    const bool was_updating = form_.updatesEnabled();
    if (spec_.hide_while_switching) {
        // The old picture is not redrawn at the new size before the new one.
        form_.setUpdatesEnabled(false);
        view_->setVisible(false);
    }
    // Raising all five and then lowering the clicked one means that a click on the toggle already
    // down leaves it down.
    for (ZELToggle *t : toggles_)
        t->Set_Value(0);
    toggles_[size_t(index)]->Set_Value(1);
    const bool none = no_picture(name);
    // An empty slot clears the view before the resize, while a filled slot is resized with the old
    // picture still in it. That is why a failure below names the picture held by the view, not the
    // new one.
    if (none)
        view_->Set_Picture(QString());
    if (!(none ? fit(k_small_size) : fit_large()))
        failed(QStringLiteral("The picture on show could not be loaded again: ") +
               view_->Picture());
    if (!none)
        view_->Set_Picture(picture_path(name));
    if (spec_.hide_while_switching) {
        view_->setVisible(true);
        form_.setUpdatesEnabled(was_updating);
    }
}

void Five_Pictures::guard()
{
    Show_Msg(&form_, k_guard, 0, 1);
}

// Brings the record up to date with the screen before an action reads it. On false the callers
// stop at once, leaving the pictures as they are.
bool Five_Pictures::store_screen()
{
    return form_.Save_Record(G_Cur_Rec);
}

void Five_Pictures::Scan()
{
    if (!store_screen())
        return;
    int chosen = Chosen();
    if (chosen < 0) {
        if (spec_.scan_without_choice == Five_Picture_Spec::Scan_Without_Choice::Ask) {
            guard();
            return;
        }
        // The toggle goes down along with the index, so Chosen() agrees with the slot being
        // scanned into.
        toggles_[0]->Set_Value(1);
        chosen = 0;
    }
    Scan_Pic(form_, QLatin1String(form_.Kind().code), chosen);
}

void Five_Pictures::Add_Picture()
{
    if (!store_screen())
        return;
    Toggle_Pic(form_);
}

void Five_Pictures::Delete_Picture()
{
    if (!store_screen())
        return;
    const int chosen = Chosen();
    if (chosen < 0) {
        // Nothing to delete; what is on show is fitted into the small box.
        show_empty_size();
        return;
    }
    // Fetched only after the screen is stored, so the slot tested is the one as saved.
    Item_Rec *rec = record_on_show();
    if (!rec || is_empty(rec->Fields[size_t(Item_Field::Five_Pics[chosen])])) {
        Show_Msg(&form_, QStringLiteral("Cannot Delete - No Picture Loaded"), 1, 1);
        return;
    }
    Show_Msg(&form_, QStringLiteral("Are you certain you wish to delete this picture ?"), 2, 3);
    // Only an explicit Yes deletes; the file itself stays in the folder.
    if (G_Answer != QLatin1String("1"))
        return;
    rec->Fields[size_t(Item_Field::Five_Pics[chosen])].clear();
    view_->Set_Picture(QString());
    // A toggle left down keeps the emptied slot chosen, so a following Scan fills that same slot.
    if (spec_.toggle_up_after_delete)
        toggles_[size_t(chosen)]->Set_Value(0);
    show_empty_size();
}

void Five_Pictures::Edit_Picture()
{
    // Checked before the screen is stored, so a missing program setting ends the action without
    // touching the record.
    const QString program = G_Draw_Prog.trimmed();
    if (program.isEmpty()) {
        Show_Msg(&form_,
                 QStringLiteral(
                     "Cannot Edit - No Editor Specified\r\nPlease specify in the Set Up section"),
                 1, 1);
        return;
    }
    if (!store_screen())
        return;
    const int chosen = Chosen();
    if (chosen < 0)
        return;
    const QString name = slot_text(chosen);
    if (is_empty(name)) {
        Show_Msg(&form_, QStringLiteral("Cannot Edit - No Picture Loaded"), 1, 1);
        return;
    }
    // The path is one argument, blanks and all; no command line is built.
    if (!Start_Drawing_Program(picture_path(name)))
        Show_Msg(&form_, QStringLiteral("The drawing program could not be started:\r\n") + program,
                 1, 1);
}

void Five_Pictures::Refresh_Picture()
{
    const int chosen = Chosen();
    // Chosen_Only returns without storing the screen, so the slot is reloaded without the record
    // being saved first.
    if (spec_.refresh_rule == Five_Picture_Spec::Refresh_Rule::Chosen_Only) {
        if (chosen >= 0)
            Refresh_Pic(form_, chosen);
        return;
    }
    if (!store_screen())
        return;
    // Toggles run from 0 to 4, so 5 lies past the last one and stands for no choice.
    Refresh_Pic(form_, chosen < 0 ? 5 : chosen);
}

void Five_Pictures::Set_As_Wallpaper()
{
    const int chosen = Chosen();
    if (chosen < 0) {
        guard();
        return;
    }
    // The screen is not stored here, so the name tested is the one already in the record.
    if (is_empty(slot_text(chosen))) {
        Show_Msg(&form_, QStringLiteral("Cannot set as Wallpaper\r\n No Picture loaded"), 0, 1);
        return;
    }
    // The handover gets the number of the record field, not a path.
    if (const auto handover = G_Handovers.wallpaper)
        handover(&form_, Item_Field::Five_Pics[chosen]);
}

void Five_Pictures::Slideshow()
{
    const QString code = QLatin1String(form_.Kind().code);
    G_Kind = code;
    G_Show_Direct = true;
    Busy_Pointer();
    if (const auto handover = G_Handovers.slide_show)
        handover(&form_);
    // Set a second time because the slide show may have changed G_Kind while it ran.
    G_Kind = code;
}

void Five_Pictures::Print_Picture()
{
    if (!store_screen())
        return;
    const int chosen = Chosen();
    if (chosen < 0) {
        if (spec_.wide_guard_on_print)
            Show_MsgL(&form_, k_guard, 0, 1);
        else
            guard();
        return;
    }
    const QString name = slot_text(chosen);
    if (is_empty(name)) {
        Show_Msg(&form_, QStringLiteral("Cannot Print - No Picture Loaded"), 1, 1);
        return;
    }
    // The path travels in this global, not as an argument, so it must be set before the handover
    // is called.
    G_Print_Pic = picture_path(name);
    if (const auto handover = G_Handovers.photo_print)
        handover(&form_);
}

void Five_Pictures::Import_Directory()
{
    // With import_kind null, G_Kind keeps whatever value it has when the import starts.
    if (spec_.import_kind)
        G_Kind = QLatin1String(spec_.import_kind);
    Import_Pictures(form_, 0);
}

void Five_Pictures::Import_From_Camera()
{
    G_Kind = QLatin1String(form_.Kind().code);
    Camera_Copy(&form_);
}

// Whether the handover items are enabled is decided when this runs, so a handover set later takes
// effect in the menu only after another call.
void Five_Pictures::Wire_Menu()
{
    struct Item {
        const char *name;
        void (Five_Pictures::*run)();
        bool built;
    };
    const Item items[] = {
        {spec_.scan_item, &Five_Pictures::Scan, true},
        {spec_.add_item, &Five_Pictures::Add_Picture, true},
        {spec_.delete_item, &Five_Pictures::Delete_Picture, true},
        {spec_.edit_item, &Five_Pictures::Edit_Picture, true},
        {spec_.refresh_item, &Five_Pictures::Refresh_Picture, true},
        {spec_.wallpaper_item, &Five_Pictures::Set_As_Wallpaper, bool(G_Handovers.wallpaper)},
        {"mnu_Slideshow", &Five_Pictures::Slideshow, bool(G_Handovers.slide_show)},
        {"mnu_PicPrint", &Five_Pictures::Print_Picture, bool(G_Handovers.photo_print)},
        {spec_.import_item, &Five_Pictures::Import_Directory, true},
        {"mnu_ICamera", &Five_Pictures::Import_From_Camera, true},
    };
    for (const Item &item : items) {
        // A null name means that the form has no such entry; a name not found in its menu is
        // passed over below.
        if (!item.name)
            continue;
        QAction *action = form_.Menu_Item(QLatin1String(item.name));
        if (!action)
            continue;
        // Drops the connections made by an earlier call, so that wiring the menu twice does not
        // run an action twice for one choice.
        action->disconnect(this);
        action->setEnabled(item.built);
        if (item.built)
            connect(action, &QAction::triggered, this, item.run);
    }
}

// The kind must carry a five_pictures row, as the pointer is followed without a test. The selector
// is built before the tab order is set, because that step looks up its toggles.
Five_Picture_Form::Five_Picture_Form(const Kind_Definition &kind, QWidget *parent)
    : Collection_Form_Base(kind, parent)
{
    pictures_ = new Five_Pictures(*this, *kind.five_pictures);
    set_tab_order(kind.form.tab_order);
}

void Five_Picture_Form::Prefetch_Pictures(const Item_Rec &rec)
{
    pictures_->Prefetch_Record(rec);
}

void Five_Picture_Form::Show_Pictures(const Item_Rec &rec)
{
    pictures_->Show_Record(rec);
}

void Five_Picture_Form::Clear_Kind_Fields()
{
    pictures_->Show_Empty();
}

void Five_Picture_Form::Text1_LostFocus(int index)
{
    const QString text = Text1_Text(index);
    const QString capital = Capitalise_First(text);
    // Text that needs no change is not written back, so leaving a box does not set its content for
    // nothing.
    if (capital != text)
        Set_Text1_Text(index, capital);
}

// Links each control found to the one found before it. "ZELToggle1(3)" matches the pattern and
// gives toggle 3, while "Text1(1)" is looked up with Control. A name that finds nothing is
// skipped, and its neighbours are joined directly.
void Five_Picture_Form::set_tab_order(std::span<const char *const> names)
{
    static const QRegularExpression toggle(QStringLiteral(R"(^ZELToggle1\((\d)\)$)"));
    QWidget *previous = nullptr;
    for (const char *n : names) {
        const QString name = QLatin1String(n);
        const auto m = toggle.match(name);
        QWidget *w = m.hasMatch() ? pictures_->Toggle(m.captured(1).toInt()) : Control(name);
        if (!w)
            continue;
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
}

// An index outside 0 to 4 reads as 0, the same as a toggle that is up.
int Five_Picture_Form::Toggle_Value(int k)
{
    ZELToggle *toggle = pictures_->Toggle(k);
    return toggle ? toggle->Value() : 0;
}

// An index outside 0 to 4 is ignored. The other toggles are left alone, so a caller wanting a
// single choice must raise them itself.
void Five_Picture_Form::Set_Toggle_Value(int k, int value)
{
    if (ZELToggle *toggle = pictures_->Toggle(k))
        toggle->Set_Value(value);
}
