#include "collections/record_pics_scan.h"

#include "collections/record_pics.h"
#include "shell/collection_form.h"
#include "store/state/handovers.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QWidget>

namespace {

// Shows the scanning form for G_Folder; false when nothing was scanned (or
// there is no scanning form), and the calling form is then shown again.
bool scan_step(Collection_Form &frm)
{
    if (const auto scan = G_Handovers.scan_form)
        scan(frm.Widget());
    else
        G_Answer.clear();
    if (G_Answer.trimmed().isEmpty()) {
        frm.Show_Form();
        return false;
    }
    return true;
}

Item_Rec *current_record()
{
    return G_Cur_Rec >= 0 && G_Cur_Rec < G_Records.size() ? &G_Records[G_Cur_Rec] : nullptr;
}

// The one picture of M, P, S, or one side of C and N: zoom 1 with Main_Pic,
// zoom 2 with Back_Pic. False when the routine is to end.
bool scan_into_field(Collection_Form &frm, const QString &kind, int zoom, int field)
{
    if (Pic_Replace_Refused(frm, zoom))
        return false;
    if (!frm.Save_Record(G_Cur_Rec))
        return false;
    G_Folder = Pic_Kind_Folder(kind);
    if (!scan_step(frm))
        return false;
    if (Item_Rec *rec = current_record()) {
        rec->Fields[field] = G_Answer;
        frm.Set_Zoom_Picture(zoom, G_Folder + rec->Fields[field]);
    }
    return true;
}

} // namespace

void Scan_Pic(Collection_Form &frm, const QString &kind, int slot)
{
    switch (Pic_Group_Of(kind)) {
    case Pic_Group::Contacts: {
        if (Pic_Replace_Refused(frm, 1))
            return;
        if (!frm.Save_Record(G_Cur_Adr))
            return;
        G_Folder = G_People_Dir;
        if (!scan_step(frm))
            return;
        // The contact on show, by who it is, and shown again from there.
        Change_Contact_On_Show([](Contact_Rec &c) { c.Picture = G_Answer; });
        frm.Set_Zoom_Picture(1, G_People_Dir + G_Answer);
        frm.Show_Form();
        if (const int index = Find_Contact_On_Show(); index >= 0) {
            G_Cur_Adr = index;
            frm.Get_Record(G_Cur_Adr);
        }
        return;
    }
    case Pic_Group::Five_Pictures: {
        if (Pic_Replace_Refused(frm, 1))
            return;
        if (!frm.Save_Record(G_Cur_Rec))
            return;
        G_Folder = Pic_Kind_Folder(kind);
        // A slot outside 0 to 4 could not take the picture: no scan is asked
        // for that would only be left unfiled.
        if (slot < 0 || slot > 4)
            return;
        if (!scan_step(frm))
            return;
        if (Item_Rec *rec = current_record()) {
            QString &member = rec->Fields[Pic_Slot_Field(slot)];
            member = G_Answer;
            frm.Set_Zoom_Picture(1, G_Folder + member);
        }
        return;
    }
    case Pic_Group::One_Picture:
        scan_into_field(frm, kind, 1, Item_Field::Main_Pic);
        return;
    case Pic_Group::Front_And_Back:
        if (slot == 1 && !scan_into_field(frm, kind, 1, Item_Field::Main_Pic))
            return;
        if (slot == 5 && !scan_into_field(frm, kind, 2, Item_Field::Back_Pic))
            return;
        frm.Get_Record(G_Cur_Rec);
        frm.Show_Form();
        return;
    case Pic_Group::Other:
        return;
    }
}
