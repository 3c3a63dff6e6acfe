#include "collections/picture_menu.h"

#include "collections/collection_form_base.h"
#include "controls/zel_zoom.h"
#include "dressing/messages.h"
#include "platform/files.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "store/state/handovers.h"
#include "collections/picture_import.h"
#include "collections/record_pics.h"
#include "collections/record_pics_scan.h"
#include "platform/values.h"

#include <QAction>
#include <QProcess>

#include <array>
#include <span>

namespace {

enum class Pic_Action { Scan, Add, Delete, Edit, Refresh, Wallpaper, Import, Camera };

struct Pic_Item {
    const char *item; // the menu entry's name
    Pic_Action action;
    int side; // 1 front or the only picture, 2 reverse
    // Refresh: the slot handed over (both sides of a coin or note are shown
    // again whatever it is).
    int refresh_slot = 5;
};

// What the view shows after a picture was deleted.
enum class After_Delete { Reset_Stamp_View, Show_Pictures, Get_Record };

struct Pic_Kind {
    const char *code;
    std::span<const Pic_Item> items;
    const char *delete_question;
    bool front_delete_saves; // the coin form's front item deletes without storing
    After_Delete after_delete;
    bool wallpaper_checks_slot; // the stamp form refuses an empty slot itself
    int import_mode;            // 1 pairs reverse pictures with their fronts by name
};

constexpr int k_slot_of_side[] = {0, 8, 20};

constexpr Pic_Item k_stamp_items[] = {
    {"sc", Pic_Action::Scan, 1},
    {"frontA", Pic_Action::Add, 1},
    {"Del_pic", Pic_Action::Delete, 1},
    {"mnu_Edit_Pic", Pic_Action::Edit, 1},
    {"mnu_refresh_Pic", Pic_Action::Refresh, 1},
    {"mnu_Wall", Pic_Action::Wallpaper, 1},
    {"mnu_ImportDir", Pic_Action::Import, 1},
    {"mnu_ICamera", Pic_Action::Camera, 1},
};

// The coin form's front refresh hands over slot 1, the others slot 5.
constexpr Pic_Item k_coin_items[] = {
    {"sc", Pic_Action::Scan, 1},
    {"frontA", Pic_Action::Add, 1},
    {"Del_pic", Pic_Action::Delete, 1},
    {"mnu_Edit_Pic", Pic_Action::Edit, 1},
    {"mnu_refresh_Pic", Pic_Action::Refresh, 1, 1},
    {"mnu_Wall_A", Pic_Action::Wallpaper, 1},
    {"mnu_SCR", Pic_Action::Scan, 2},
    {"mnu_revers", Pic_Action::Add, 2},
    {"mnu_delR", Pic_Action::Delete, 2},
    {"mnu_edi_R", Pic_Action::Edit, 2},
    {"mnu_refreshR", Pic_Action::Refresh, 2},
    {"mnu_Wall_R", Pic_Action::Wallpaper, 2},
    {"mnu_ImportAversDir", Pic_Action::Import, 1},
    {"mnu_ICameraR", Pic_Action::Camera, 1},
};

constexpr Pic_Item k_note_items[] = {
    {"sc", Pic_Action::Scan, 1},
    {"frontA", Pic_Action::Add, 1},
    {"Del_pic", Pic_Action::Delete, 1},
    {"mnu_Edit_Pic", Pic_Action::Edit, 1},
    {"mnu_refresh_Pic", Pic_Action::Refresh, 1},
    {"mnu_Wall_A", Pic_Action::Wallpaper, 1},
    {"mnu_SCR", Pic_Action::Scan, 2},
    {"mnu_revers", Pic_Action::Add, 2},
    {"mnu_delR", Pic_Action::Delete, 2},
    {"mnu_editR", Pic_Action::Edit, 2},
    {"mnu_refreshR", Pic_Action::Refresh, 2},
    {"mnu_Wall_R", Pic_Action::Wallpaper, 2},
    {"mnu_importAversDir", Pic_Action::Import, 1},
    {"mnu_ICameraR", Pic_Action::Camera, 1},
};

constexpr Pic_Kind k_kinds[] = {
    {"S", k_stamp_items, "Are you certain you wish to delete this picture ?", true,
     After_Delete::Reset_Stamp_View, true, 0},
    {"C", k_coin_items, "Are you certain you wish to delete this Picture ?", false,
     After_Delete::Show_Pictures, false, 1},
    {"N", k_note_items, "Are you certain you wish to delete this picture ?", true,
     After_Delete::Get_Record, false, 1},
};

const Pic_Kind *kind_of(const Collection_Form_Base *form)
{
    for (const Pic_Kind &k : k_kinds)
        if (QLatin1String(k.code) == QLatin1String(form->Kind().code))
            return &k;
    return nullptr;
}

bool on_record()
{
    return G_Cur_Rec >= 0 && G_Cur_Rec < G_Records.size();
}

// The stamp view's face without a picture, at its 2300-twip start size.
constexpr int k_empty_start_size = 2300;

} // namespace

Picture_Menu::Picture_Menu(Collection_Form_Base *form) : QObject(form), form_(form)
{
    setObjectName(QStringLiteral("Picture_Menu"));
    const Pic_Kind *kind = kind_of(form);
    if (!kind)
        return;
    for (const Pic_Item &item : kind->items) {
        QAction *action = form->Menu_Item(QLatin1String(item.item));
        if (!action)
            continue;
        // Setting a wallpaper is the picture tools' work, reached through
        // its hand-over.
        action->setEnabled(item.action != Pic_Action::Wallpaper || bool(G_Handovers.wallpaper));
        const int side = item.side;
        switch (item.action) {
        case Pic_Action::Scan:
            connect(action, &QAction::triggered, this, [this, side] { Scan_Picture(side); });
            break;
        case Pic_Action::Add:
            connect(action, &QAction::triggered, this, [this, side] { Add_Picture(side); });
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
        }
    }
}

void Picture_Menu::Scan_Picture(int side)
{
    if (!form_->Save_Record(G_Cur_Rec))
        return;
    Scan_Pic(*form_, QLatin1String(form_->Kind().code), side == 2 ? 5 : 1);
}

void Picture_Menu::Add_Picture(int side)
{
    if (!form_->Save_Record(G_Cur_Rec))
        return;
    G_Kind = QLatin1String(form_->Kind().code);
    Add_Pic(*form_, side, 5);
}

void Picture_Menu::Refresh_Picture(int slot)
{
    G_Kind = QLatin1String(form_->Kind().code);
    Refresh_Pic(*form_, slot);
}

void Picture_Menu::Import_Directory()
{
    const Pic_Kind *kind = kind_of(form_);
    if (!kind)
        return;
    Import_Pictures(*form_, kind->import_mode);
}

void Picture_Menu::Import_From_Camera()
{
    G_Kind = QLatin1String(form_->Kind().code);
    Camera_Copy(form_);
}

void Picture_Menu::Delete_Picture(int side)
{
    const Pic_Kind *kind = kind_of(form_);
    if (!kind || !on_record())
        return;
    if ((side == 2 || kind->front_delete_saves) && !form_->Save_Record(G_Cur_Rec))
        return;
    QString &slot = G_Records[G_Cur_Rec].Fields[size_t(k_slot_of_side[side])];
    if (slot.trimmed().isEmpty()) {
        Show_Msg(form_, QStringLiteral("Cannot Delete - No Picture Loaded"), 1, 1);
        return;
    }
    Show_Msg(form_, QLatin1String(kind->delete_question), 2, 3);
    // Only a plain Yes empties the slot; No, Cancel or a closed box keep it.
    // The picture file itself stays in the folder either way.
    if (G_Answer != QLatin1String("1"))
        return;
    slot.clear();
    switch (kind->after_delete) {
    case After_Delete::Reset_Stamp_View:
        if (ZELZoom *view = form_->My_Zoom(1)) {
            view->Set_Picture(slot);
            view->Set_Start_SizeX(qint16(Round_Even_Int(k_empty_start_size * G_Scale_X)));
            view->Set_Start_SizeY(qint16(Round_Even_Int(k_empty_start_size * G_Scale_Y)));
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
    if (!on_record())
        return;
    const QString &name = G_Records[G_Cur_Rec].Fields[size_t(k_slot_of_side[side])];
    if (name.trimmed().isEmpty()) {
        Show_Msg(form_, QStringLiteral("Cannot Edit - No Picture Loaded"), 1, 1);
        return;
    }
    // The program and the picture go to the system apart: a blank or any
    // other sign in either is part of its name, never a second argument.
    const QString program = G_Draw_Prog.trimmed();
    const QString picture = form_->Picture_Path(name);
    if (!QProcess::startDetached(program, {picture}))
        Show_Msg(form_,
                 QStringLiteral("Cannot start the drawing program ") + program +
                     QStringLiteral("\r\n") +
                     QStringLiteral("Please check it in the Set Up section"),
                 1, 1);
}

void Picture_Menu::Set_As_Wallpaper(int side)
{
    const Pic_Kind *kind = kind_of(form_);
    if (!kind)
        return;
    const int slot = k_slot_of_side[side];
    if (kind->wallpaper_checks_slot && on_record() &&
        G_Records[G_Cur_Rec].Fields[size_t(slot)].trimmed().isEmpty()) {
        Show_Msg(form_,
                 QStringLiteral("Cannot set as Wallpaper") + QStringLiteral("\r\n") +
                     QStringLiteral(" No Picture loaded"),
                 0, 1);
        return;
    }
    if (const auto handover = G_Handovers.wallpaper)
        handover(form_, slot);
}
