/*
 * Turns a kind's table of menu rows into connected entries and carries out the picture action
 * behind each on the record at G_Cur_Rec. The constructor copies side and slot numbers out of the
 * rows, so a handler needs no knowledge of the entry that called it. What differs between kinds is
 * decided by flags in spec_, not by tests on the kind code. The handlers share G_Records, G_Kind
 * and G_Answer with the routines they call, and where one stores the screen first, a refusal by
 * Save_Record ends the action.
 */
#include "collections/picture_menu.h"

#include "collections/collection_form_base.h"
#include "controls/zel_zoom.h"
#include "dressing/messages.h"
#include "platform/busy_pointer.h"
#include "platform/files.h"
#include "shell/drawing_program.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "store/state/handovers.h"
#include "collections/picture_import.h"
#include "collections/record_pics.h"
#include "collections/record_pics_scan.h"
#include "platform/values.h"

#include <QAction>

#include <array>
#include <span>

namespace {

// By side: 1 the front (or the only picture), 2 the reverse.
constexpr int k_slot_of_side[] = {0, Item_Field::Main_Pic, Item_Field::Back_Pic};

// With an empty G_Records even index 0 gives false, so this must pass before G_Records is indexed.
bool on_record()
{
    return G_Cur_Rec >= 0 && G_Cur_Rec < G_Records.size();
}

} // namespace

// spec_ is kept as a reference, so the spec must outlive this object. The form's menu entries must
// exist by now, and so must the hand-overs: enabling is decided once, here.
Picture_Menu::Picture_Menu(Collection_Form_Base *form, const Picture_Menu_Spec &spec)
    : QObject(form), form_(form), spec_(spec)
{
    setObjectName(QStringLiteral("Picture_Menu"));
    for (const Pic_Item &item : spec_.items) {
        QAction *action = form->Menu_Item(QLatin1String(item.item));
        // A row whose entry the form does not have is passed over.
        if (!action)
            continue;
        // Setting a wallpaper and printing a picture are other tools' work,
        // reached through their hand-overs.
        if (item.action == Pic_Action::Wallpaper)
            action->setEnabled(bool(G_Handovers.wallpaper));
        else if (item.action == Pic_Action::Print)
            action->setEnabled(bool(G_Handovers.photo_print));
        else if (item.action == Pic_Action::Slideshow)
            action->setEnabled(bool(G_Handovers.slide_show));
        else
            action->setEnabled(true);
        const int side = item.side;
        switch (item.action) {
        case Pic_Action::Scan:
            connect(action, &QAction::triggered, this,
                    [this, side, slot = item.scan_slot] { Scan_Picture(side, slot); });
            break;
        case Pic_Action::Add:
            connect(action, &QAction::triggered, this,
                    [this, side, slot = item.add_slot] { Add_Picture(side, slot); });
            break;
        case Pic_Action::Refresh:
            connect(action, &QAction::triggered, this,
                    [this, slot = item.refresh_slot] { Refresh_Picture(slot); });
            break;
        case Pic_Action::Import:
            connect(action, &QAction::triggered, this, [this] { Import_Directory(); });
            break;
        case Pic_Action::Camera:
            connect(action, &QAction::triggered, this, [this] { Import_From_Camera(); });
            break;
        case Pic_Action::Delete:
            connect(action, &QAction::triggered, this, [this, side] { Delete_Picture(side); });
            break;
        case Pic_Action::Edit:
            connect(action, &QAction::triggered, this, [this, side] { Edit_Picture(side); });
            break;
        case Pic_Action::Wallpaper:
            connect(action, &QAction::triggered, this, [this, side] { Set_As_Wallpaper(side); });
            break;
        case Pic_Action::Print:
            connect(action, &QAction::triggered, this, [this, side] { Print_Picture(side); });
            break;
        case Pic_Action::Slideshow:
            connect(action, &QAction::triggered, this, [this] { Slideshow(); });
            break;
        }
    }
}

void Picture_Menu::Scan_Picture(int side, int slot)
{
    if (!form_->Save_Record(G_Cur_Rec))
        return;
    if (slot < 0)
        slot = side == 2 ? 5 : 1;
    Scan_Pic(*form_, QLatin1String(form_->Kind().code), slot);
}

void Picture_Menu::Add_Picture(int side, int slot)
{
    // What is typed is stored first, because showing the record again below would replace it on
    // screen.
    if (!form_->Save_Record(G_Cur_Rec))
        return;
    // Another window may have left its own kind code in G_Kind.
    G_Kind = QLatin1String(form_->Kind().code);
    Add_Pic(*form_, side, slot);
    // Showing the whole record takes precedence when both flags are set.
    if (spec_.add_shows_again)
        form_->Get_Record(G_Cur_Rec);
    else if (spec_.add_shows_pictures && on_record())
        form_->Show_Pictures(G_Records[G_Cur_Rec]);
}

void Picture_Menu::Refresh_Picture(int slot)
{
    G_Kind = QLatin1String(form_->Kind().code);
    Refresh_Pic(*form_, slot);
}

void Picture_Menu::Import_Directory()
{
    // Import_Pictures sets G_Kind and stores the screen itself, so neither is done here.
    Import_Pictures(*form_, spec_.import_mode);
}

void Picture_Menu::Import_From_Camera()
{
    // Camera_Copy picks its target folder from G_Kind, so the code must be set before the call.
    G_Kind = QLatin1String(form_->Kind().code);
    Camera_Copy(form_);
}

void Picture_Menu::Delete_Picture(int side)
{
    if (!on_record())
        return;
    // Deleting a reverse stores the screen whatever the flag says; for side 1 with
    // front_delete_saves false, Save_Record is not called at all.
    if ((side == 2 || spec_.front_delete_saves) && !form_->Save_Record(G_Cur_Rec))
        return;
    // Taken after the store, so it sees the stored name. The reference points into G_Records and
    // is used again after the question, so the list must not be resized in between.
    QString &slot = G_Records[G_Cur_Rec].Fields[size_t(k_slot_of_side[side])];
    if (slot.trimmed().isEmpty()) {
        Show_Msg(form_, QStringLiteral("Cannot Delete - No Picture Loaded"), 1, 1);
        return;
    }
    Show_Msg(form_, QLatin1String(spec_.delete_question), 2, 3);
    // Only a plain Yes empties the slot; No, Cancel or a closed box keep it.
    // The picture file itself stays in the folder either way.
    if (G_Answer != QLatin1String("1"))
        return;
    slot.clear();
    switch (spec_.after_delete) {
    case After_Delete::Reset_Stamp_View:
        if (ZELZoom *view = form_->My_Zoom(1)) {
            // The slot has just been cleared, so the view is handed an empty name.
            view->Set_Picture(slot);
            // A size of 2300 at a scale of 1.5 gives 3450; the scaled result has to fit a qint16,
            // at most 32767.
            view->Set_Start_SizeX(qint16(Round_Even_Int(spec_.empty_view_size * G_Scale_X)));
            view->Set_Start_SizeY(qint16(Round_Even_Int(spec_.empty_view_size * G_Scale_Y)));
        }
        break;
    case After_Delete::Show_Pictures:
        form_->Show_Pictures(G_Records[G_Cur_Rec]);
        break;
    case After_Delete::Get_Record:
        form_->Get_Record(G_Cur_Rec);
        break;
    }
}

void Picture_Menu::Edit_Picture(int side)
{
    if (G_Draw_Prog.trimmed().isEmpty()) {
        Show_Msg(form_,
                 QStringLiteral("Cannot Edit - No Editor Specified") + QStringLiteral("\r\n") +
                     QStringLiteral("Please specify in the Set Up section"),
                 1, 1);
        return;
    }
    // This comes before the name is read, so a name changed by the store is the one opened.
    if (spec_.edit_saves && !form_->Save_Record(G_Cur_Rec))
        return;
    if (!on_record())
        return;
    const QString &name = G_Records[G_Cur_Rec].Fields[size_t(k_slot_of_side[side])];
    if (name.trimmed().isEmpty()) {
        Show_Msg(form_, QStringLiteral("Cannot Edit - No Picture Loaded"), 1, 1);
        return;
    }
    // The picture's path is one argument, whatever blanks or signs it holds.
    if (!Start_Drawing_Program(form_->Picture_Path(name)))
        Show_Msg(form_,
                 QStringLiteral("Cannot start the drawing program ") + G_Draw_Prog.trimmed() +
                     QStringLiteral("\r\n") +
                     QStringLiteral("Please check it in the Set Up section"),
                 1, 1);
}

void Picture_Menu::Set_As_Wallpaper(int side)
{
    const int slot = k_slot_of_side[side];
    // Without a current record the check is skipped and the hand-over is still called.
    if (spec_.wallpaper_checks_slot && on_record() &&
        G_Records[G_Cur_Rec].Fields[size_t(slot)].trimmed().isEmpty()) {
        Show_Msg(form_,
                 QStringLiteral("Cannot set as Wallpaper") + QStringLiteral("\r\n") +
                     QStringLiteral(" No Picture loaded"),
                 0, 1);
        return;
    }
    // The hand-over gets the field index, not a path. It is tested here too, since this method can
    // be called without going through the menu entry.
    if (const auto handover = G_Handovers.wallpaper)
        handover(form_, slot);
}

void Picture_Menu::Print_Picture(int side)
{
    const auto handover = G_Handovers.photo_print;
    if (!handover)
        return;
    // With print_checks_slot false the screen is not stored and an empty name goes through; with
    // it true, print_keeps_screen decides only whether the screen is stored, and an empty name is
    // refused either way.
    if (spec_.print_checks_slot && !spec_.print_keeps_screen && !form_->Save_Record(G_Cur_Rec))
        return;
    if (!on_record())
        return;
    const QString &name = G_Records[G_Cur_Rec].Fields[size_t(k_slot_of_side[side])];
    if (spec_.print_checks_slot && name.trimmed().isEmpty()) {
        Show_Msg(form_, QStringLiteral("Cannot Print - No Picture Loaded"), 1, 1);
        return;
    }
    // The hand-over receives only the form, so the path must be in G_Print_Pic before the call.
    G_Print_Pic = form_->Picture_Path(name);
    handover(form_);
}

void Picture_Menu::Slideshow()
{
    const auto show = G_Handovers.slide_show;
    if (!show)
        return;
    const QString code = QLatin1String(form_->Kind().code);
    G_Kind = code;
    // Stays true when this method returns; the Quit button clears it for kinds with
    // quit_ends_show.
    G_Show_Direct = true;
    Busy_Pointer();
    show(form_);
    // The show may leave another kind code behind, so the form's own is put back.
    G_Kind = code;
}
