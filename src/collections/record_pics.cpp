/*
 * Attaches a chosen picture file to the record or contact on show, and shows stored pictures again
 * from disk. Attaching runs in a fixed order: the replace question, the store of the screen, the
 * chooser on G_Folder, then the change to the record in memory and to the picture on the form. The
 * chooser and the message box both answer through G_Answer, so each answer has to be used before
 * the next question is asked.
 */
#include "collections/record_pics.h"

#include "dressing/messages.h"
#include "platform/picture_cache.h"
#include "platform/files.h"
#include "shell/collection_form.h"
#include "store/state/handovers.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QWidget>

namespace {

// Null when G_Cur_Rec lies outside G_Records, as with an empty collection; callers test for it
// before touching a field.
Item_Rec *current_record()
{
    return G_Cur_Rec >= 0 && G_Cur_Rec < G_Records.size() ? &G_Records[G_Cur_Rec] : nullptr;
}

// Freezes the form's drawing while its pictures change, so it repaints once.
class Frozen_Drawing {
public:
    explicit Frozen_Drawing(Collection_Form &frm) : w_(frm.Widget())
    {
        // A widget whose updates are already off is left alone and w_ becomes null, so an inner
        // guard does not switch drawing on again while an outer one still holds it.
        if (w_ && w_->updatesEnabled())
            w_->setUpdatesEnabled(false);
        else
            w_ = nullptr;
    }
    ~Frozen_Drawing()
    {
        if (w_)
            w_->setUpdatesEnabled(true);
    }
    Frozen_Drawing(const Frozen_Drawing &) = delete;
    Frozen_Drawing &operator=(const Frozen_Drawing &) = delete;

private:
    QWidget *w_;
};

// The picture chooser on G_Folder; with none registered nothing is chosen.
void choose_picture(QWidget *owner)
{
    if (const auto chooser = G_Handovers.picture_chooser)
        chooser(owner);
    else
        G_Answer.clear();
}

} // namespace

bool Pic_Replace_Refused(Collection_Form &frm, int zoom)
{
    if (frm.Zoom_Picture(zoom).trimmed().isEmpty())
        return false;
    // Cleared first, so that a "1" left by an earlier question cannot pass for a Yes if the box
    // closes without an answer.
    G_Answer.clear();
    Show_Msg(frm.Widget(), QStringLiteral("Do you wish to delete the current picture ?"), 2, 3);
    // Only an explicit Yes lets the picture go; any other way out keeps it.
    return G_Answer.trimmed() != QLatin1String("1");
}

void Add_Pic(Collection_Form &frm, int zoom, int slot)
{
    G_Pic_File.clear();
    const Pic_Group group = Pic_Group_Of(G_Kind);
    if (group != Pic_Group::Other) {
        // Only the front-and-back kinds tell the two pictures apart; the others show theirs in
        // zoom 1, whatever zoom the caller passed.
        const int asked = group == Pic_Group::Front_And_Back ? zoom : 1;
        if (Pic_Replace_Refused(frm, asked))
            return;
    }
    // A screen the form refuses to store stays as typed; nothing goes on.
    if (group == Pic_Group::Contacts) {
        if (!frm.Save_Record(G_Cur_Adr))
            return;
        G_Folder = G_People_Dir;
    } else if (group != Pic_Group::Other) {
        if (!frm.Save_Record(G_Cur_Rec))
            return;
        G_Folder = Pic_Kind_Folder(G_Kind);
    }

    choose_picture(frm.Widget());
    // Names of up to three characters count as no choice: "" and "a.b" end here, "a.jpg" goes on.
    // G_Pic_File was cleared at the start, so it stays empty on this way out.
    if (G_Answer.size() <= 3)
        return;
    // Records keep bare names only; the chooser never hands back anything else.
    if (!Is_Bare_File_Name(G_Answer))
        return;
    G_Pic_File = G_Answer;
    const QString path = G_Folder + G_Pic_File;
    {
        // The inner block ends the freeze before Show_Form, so drawing is on again by the time the
        // form is shown.
        Frozen_Drawing frozen(frm);
        Item_Rec *rec = current_record();
        switch (group) {
        case Pic_Group::Five_Pictures:
            // A negative result means the slot has no picture field, and it must not be used as an
            // index into Fields.
            if (rec && Pic_Slot_Field(slot) >= 0)
                rec->Fields[Pic_Slot_Field(slot)] = G_Pic_File;
            frm.Set_Toggle_Value(slot, 1);
            frm.Set_Zoom_Picture(1, path);
            break;
        case Pic_Group::Contacts:
            // The contact on show, by who it is: its place may not be the
            // one G_Cur_Adr names.
            Change_Contact_On_Show([](Contact_Rec &c) { c.Picture = G_Pic_File; });
            frm.Set_Zoom_Picture(1, path);
            break;
        case Pic_Group::Front_And_Back:
            if (zoom == 1 || zoom == 2) {
                if (rec)
                    (zoom == 1 ? rec->Main_Pic() : rec->Back_Pic()) = G_Pic_File;
                frm.Set_Zoom_Picture(zoom, path);
            }
            break;
        case Pic_Group::One_Picture:
            if (rec)
                rec->Main_Pic() = G_Pic_File;
            frm.Set_Zoom_Picture(1, path);
            break;
        case Pic_Group::Other:
            break;
        }
    }
    frm.Show_Form();
}

void Toggle_Pic(Collection_Form &frm)
{
    G_Pic_File.clear();
    // The lowest selected toggle wins: with 2 and 4 both on, slot 2 takes the picture.
    for (int k = 0; k < 5; ++k) {
        if (frm.Toggle_Value(k) == 1) {
            Add_Pic(frm, 1, k);
            return;
        }
    }
    frm.Set_Toggle_Value(0, 1);
    Add_Pic(frm, 1, 0);
}

void Refresh_Pic(Collection_Form &frm, int slot)
{
    Frozen_Drawing frozen(frm);
    // A refresh reads the files again, whatever was decoded of them before.
    Record_Picture_Cache().clear();
    const QString folder = Pic_Kind_Folder(G_Kind);
    if (G_Kind == QLatin1String("ADR")) {
        if (!frm.Save_Record(G_Cur_Adr))
            return;
        const Contact_Rec *c = Contact_On_Show();
        if (!c || c->Picture.trimmed().isEmpty()) {
            Show_Msg(frm.Widget(), QStringLiteral("Cannot Refresh - No Picture Loaded"), 1, 1);
            return;
        }
        // The picture is emptied and then given its path, both under the freeze, so the blank
        // state is not painted.
        frm.Set_Zoom_Picture(1, QString());
        frm.Set_Zoom_Picture(1, G_People_Dir + c->Picture);
        return;
    }
    if (G_Kind == QLatin1String("S") || G_Kind == QLatin1String("P")) {
        if (!frm.Save_Record(G_Cur_Rec))
            return;
        if (const Item_Rec *rec = current_record())
            frm.Set_Zoom_Picture(1, folder + rec->Main_Pic());
        frm.Save_Record(G_Cur_Rec);
        return;
    }
    if (G_Kind == QLatin1String("C") || G_Kind == QLatin1String("N")) {
        // Both sides go to Get_Pic as bare names, without the folder that the other branches put
        // in front.
        if (const Item_Rec *rec = current_record())
            frm.Get_Pic(rec->Main_Pic(), rec->Back_Pic());
        frm.Save_Record(G_Cur_Rec);
        return;
    }
    if (!frm.Save_Record(G_Cur_Rec))
        return;
    frm.Set_Zoom_Picture(1, QString());
    const Item_Rec *rec = current_record();
    if (rec && Pic_Slot_Field(slot) >= 0)
        frm.Set_Zoom_Picture(1, folder + rec->Fields[Pic_Slot_Field(slot)]);
}
