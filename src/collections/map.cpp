/*
 * Shows one picture a record and passes the heavier map work to separate forms through the openers
 * in G_Handovers: scanning sheets, assembling them and viewing the map. Each opener is copied and
 * tested before it is called, because it may not be registered. Show_Pictures sizes the view and
 * decides whether the View Map button can be pressed, while MBX3_MouseDown repeats the checks, as
 * Ctrl+V reaches it without the button. G_Kind is shared state, which the scan and the assembly
 * set back to this kind's code afterwards.
 */
#include "collections/map.h"

#include "collections/first_capital.h"
#include "controls/zel_button.h"
#include "controls/zel_combo.h"
#include "controls/zel_zoom.h"
#include "dressing/messages.h"
#include "dressing/picture_stores.h"
#include "platform/busy_pointer.h"
#include "platform/form_controls.h"
#include "platform/values.h"
#include "store/record_pics.h"
#include "store/state/handovers.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QAction>

namespace {

constexpr int k_caption = 1;   // Text1(1)
constexpr int k_condition = 4; // Combo4
constexpr int k_condition_rows = 7;
constexpr int k_ctrl_v = 86;

// The result is narrowed to 16 bits, so the scaled value must not pass 32767. The largest size
// used here, 9000, allows a scale up to about 3.64.
qint16 twips_x(int twips)
{
    return qint16(Round_Even_Int(twips * G_Scale_X));
}

qint16 twips_y(int twips)
{
    return qint16(Round_Even_Int(twips * G_Scale_Y));
}

} // namespace

Map::Map(const Kind_Definition &kind, QWidget *parent) : Collection_Form_Base(kind, parent)
{
    Add_Zoom(1, 12200, 6200, 2600, 2600);

    mbx3_ = new ZelButton(Client());
    mbx3_->setObjectName(QStringLiteral("MBX3"));
    mbx3_->Set_ShadowColor(0xFFFFFF);
    mbx3_->Set_TextShadow(3);
    mbx3_->Set_FontName(QStringLiteral("Verdana"));
    mbx3_->Set_FontSize(9.0f);
    mbx3_->Set_FontBold(true);
    mbx3_->Set_Text(QStringLiteral("&View Map"));
    Place(mbx3_, 1128, 13404, 1392, 276);
    mbx3_->Set_Disabled(true);
    connect(mbx3_, &ZelButton::MouseDown, this, [this] { MBX3_MouseDown(); });

    // Each is there once its form is registered.
    if (QAction *scan = Menu_Item(QStringLiteral("mnu_SC_Assembly"))) {
        // Decided once, while the form is built: an opener registered later leaves this item
        // disabled until another Map is made. The View Map button is judged again whenever a
        // picture is shown.
        scan->setEnabled(bool(G_Handovers.scan_form));
        connect(scan, &QAction::triggered, this, [this] { Scan_For_Assembly(); });
    }
    if (QAction *assemble = Menu_Item(QStringLiteral("mnu_assemble"))) {
        assemble->setEnabled(bool(G_Handovers.map_make));
        connect(assemble, &QAction::triggered, this, [this] { Assemble_Map(); });
    }
}

void Map::Scan_For_Assembly()
{
    const Handovers::Opener scan = G_Handovers.scan_form;
    if (!scan)
        return;
    // The scanning form files each sheet in the folder of G_Kind, where the
    // assembly looks for the pieces. The record is left as it is.
    const QString code = QLatin1String(Kind().code);
    G_Kind = code;
    G_Folder = Pic_Kind_Folder(code);
    scan(this);
    // The scanning form may leave another kind in this global, so it is set again once the call
    // returns.
    G_Kind = code;
}

void Map::Assemble_Map()
{
    const Handovers::Opener assemble = G_Handovers.map_make;
    if (!assemble)
        return;
    const QString code = QLatin1String(Kind().code);
    assemble(this);
    G_Kind = code;
}

void Map::Load_Kind()
{
    if (ZelCombo *condition = Combo(k_condition))
        condition->Set_ShowItems(k_condition_rows);
}

void Map::set_schema()
{
    Collection_Form_Base::set_schema();
    for (int n : {2, 3, 4, 5, 6})
        if (ImageBox *icon = Image(n))
            icon->Set_Picture(Store_Start::IL(1));
}

void Map::Show_Pictures(const Item_Rec &rec)
{
    ZELZoom *view = My_Zoom(1);
    const QString &name = rec.Main_Pic();
    const bool has_picture = !name.trimmed().isEmpty();
    if (!has_picture) {
        view->Set_Start_SizeX(twips_x(4000));
        view->Set_Start_SizeY(twips_y(4000));
        view->Set_Picture(QString());
    } else {
        // The single & is deliberate: both calls must run, and && would skip the height whenever
        // the width was refused.
        const bool sized =
            view->Set_Start_SizeX(twips_x(9000)) & view->Set_Start_SizeY(twips_y(9000));
        view->Set_Picture(Picture_Path(name));
        if (!sized) {
            // The view could not take the picture: an empty box in its place.
            view->Set_Picture(QString());
            view->Set_Start_SizeX(4000);
        }
    }
    // The viewer is only there once its module registers it.
    mbx3_->Set_Disabled(!has_picture || !G_Handovers.map_view);
}

void Map::Clear_Kind_Fields()
{
    ZELZoom *view = My_Zoom(1);
    view->Set_Picture(QString());
    view->Set_Start_SizeX(twips_x(4000));
    view->Set_Start_SizeY(twips_y(4000));
    Text1(k_caption)->setFocus(Qt::OtherFocusReason);
}

void Map::Text1_LostFocus(int index)
{
    const QString text = Text1_Text(index);
    const QString capital = Capitalise_First(text);
    if (capital != text)
        Set_Text1_Text(index, capital);
}

void Map::MBX3_MouseDown()
{
    const Handovers::Opener view_map = G_Handovers.map_view;
    if (!view_map || G_Cur_Rec < 0 || G_Cur_Rec >= G_Records.size())
        return;
    // Saving comes before the picture test, so that the test and the viewer work on the record as
    // it now stands.
    Save_Record(G_Cur_Rec);
    if (G_Records[G_Cur_Rec].Main_Pic().trimmed().isEmpty()) {
        Show_MsgL(this, QStringLiteral("No Picture Available"), 0, 1);
        return;
    }
    Busy_Pointer();
    view_map(this);
    Normal_Pointer();
}

bool Map::Key_Down(int key_code, int shift)
{
    // A shift state of 2 means Ctrl alone; the same key with Shift or Alt added goes on to the
    // base class.
    if (shift == 2 && key_code == k_ctrl_v) {
        // As the button's press, enabled or not.
        MBX3_MouseDown();
        return true;
    }
    return Collection_Form_Base::Key_Down(key_code, shift);
}
