#include "store/record_pics.h"

#include "shell/collection_form.h"
#include "controls/zel_zoom.h"
#include "dressing/messages.h"
#include "dressing/picture_stores.h"
#include "platform/settings.h"
#include "platform/files.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "slideshow/pic_form.h"
#include "platform/values.h"

#include <QWidget>

namespace {

struct Kind_Group {
    const char *code;
    Pic_Group group;
};

constexpr Kind_Group k_groups[] = {
    {"M", Pic_Group::One_Picture},    {"P", Pic_Group::One_Picture},
    {"S", Pic_Group::One_Picture},    {"C", Pic_Group::Front_And_Back},
    {"N", Pic_Group::Front_And_Back}, {"A", Pic_Group::Five_Pictures},
    {"B", Pic_Group::Five_Pictures},  {"E", Pic_Group::Five_Pictures},
    {"K", Pic_Group::Five_Pictures},  {"MY", Pic_Group::Five_Pictures},
    {"R", Pic_Group::Five_Pictures},  {"V", Pic_Group::Five_Pictures},
    {"ADR", Pic_Group::Contacts},
};

constexpr int k_slot_fields[] = {8, 27, 28, 29, 30};

// Slice size in twips of each picture-frame design, 1 to 24.
constexpr int k_frame_slices[24] = {1500, 1200, 200,  300,  600,  600, 650,  200,
                                    1100, 900,  800,  700,  1500, 400, 1200, 900,
                                    700,  1200, 1000, 1600, 1400, 450, 1200, 550};

// The kinds whose pictures take the thinner frame.
constexpr const char *k_thin_frame_kinds[] = {"S", "N", "C", "ADR"};

Item_Rec *current_record()
{
    return G_Cur_Rec >= 0 && G_Cur_Rec < G_Records.size() ? &G_Records[G_Cur_Rec] : nullptr;
}

Contact_Rec *current_contact()
{
    return G_Cur_Adr >= 0 && G_Cur_Adr < G_Contacts.size() ? &G_Contacts[G_Cur_Adr] : nullptr;
}

// Freezes the form's drawing while its pictures change, so it repaints once.
class Frozen_Drawing {
public:
    explicit Frozen_Drawing(Collection_Form &frm) : w_(frm.Widget())
    {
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

void frame_zoom(ZELZoom *zoom, bool two_sided, int slice, int thickness, const QImage &frame)
{
    if (!zoom)
        return;
    if (two_sided) {
        zoom->Set_FrameWidth(float(slice));
        zoom->Set_TargetFrameWidth(qint16(thickness));
        zoom->Set_FrameHeight(qint16(slice));
    } else {
        zoom->Set_TargetFrameWidth(qint16(Round_Even_Int(thickness * G_Scale_X)));
        zoom->Set_FrameHeight(qint16(Round_Even_Int(slice * G_Scale_Y)));
    }
    // A design without a picture keeps the frame the zoom has.
    if (!frame.isNull())
        zoom->Set_PicFrame(frame);
    if (!two_sided)
        zoom->Set_FrameWidth(float(slice));
}

} // namespace

Pic_Group Pic_Group_Of(const QString &kind)
{
    for (const auto &g : k_groups)
        if (kind == QLatin1String(g.code))
            return g.group;
    return Pic_Group::Other;
}

int Pic_Slot_Field(int slot)
{
    return slot >= 0 && slot < 5 ? k_slot_fields[slot] : -1;
}

QString Pic_Kind_Folder(const QString &kind)
{
    return G_Pic_Dir + kind + QLatin1Char('/');
}

bool Pic_Replace_Refused(Collection_Form &frm, int zoom)
{
    if (frm.Zoom_Picture(zoom).trimmed().isEmpty())
        return false;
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

    Show_Pic_Form(frm.Widget());
    if (G_Answer.size() <= 3)
        return;
    // Records keep bare names only; the chooser never hands back anything else.
    if (!Is_Bare_File_Name(G_Answer))
        return;
    G_Pic_File = G_Answer;
    const QString path = G_Folder + G_Pic_File;
    {
        Frozen_Drawing frozen(frm);
        Item_Rec *rec = current_record();
        switch (group) {
        case Pic_Group::Five_Pictures:
            if (rec && Pic_Slot_Field(slot) >= 0)
                rec->Fields[Pic_Slot_Field(slot)] = G_Pic_File;
            frm.Set_Toggle_Value(slot, 1);
            frm.Set_Zoom_Picture(1, path);
            break;
        case Pic_Group::Contacts:
            if (Contact_Rec *c = current_contact())
                c->Picture = G_Pic_File;
            frm.Set_Zoom_Picture(1, path);
            break;
        case Pic_Group::Front_And_Back:
            if (zoom == 1 || zoom == 2) {
                if (rec)
                    rec->Fields[zoom == 1 ? 8 : 20] = G_Pic_File;
                frm.Set_Zoom_Picture(zoom, path);
            }
            break;
        case Pic_Group::One_Picture:
            if (rec)
                rec->Fields[8] = G_Pic_File;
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
    const QString folder = Pic_Kind_Folder(G_Kind);
    if (G_Kind == QLatin1String("ADR")) {
        if (!frm.Save_Record(G_Cur_Adr))
            return;
        const Contact_Rec *c = current_contact();
        if (!c || c->Picture.trimmed().isEmpty()) {
            Show_Msg(frm.Widget(), QStringLiteral("Cannot Refresh - No Picture Loaded"), 1, 1);
            return;
        }
        frm.Set_Zoom_Picture(1, QString());
        frm.Set_Zoom_Picture(1, G_People_Dir + c->Picture);
        return;
    }
    if (G_Kind == QLatin1String("S") || G_Kind == QLatin1String("P")) {
        if (!frm.Save_Record(G_Cur_Rec))
            return;
        if (const Item_Rec *rec = current_record())
            frm.Set_Zoom_Picture(1, folder + rec->Fields[8]);
        frm.Save_Record(G_Cur_Rec);
        return;
    }
    if (G_Kind == QLatin1String("C") || G_Kind == QLatin1String("N")) {
        if (const Item_Rec *rec = current_record())
            frm.Get_Pic(rec->Fields[8], rec->Fields[20]);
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

int Pic_Frame_Slice(int design)
{
    return design >= 1 && design <= 24 ? k_frame_slices[design - 1] : 0;
}

void Set_PicFrames(QWidget *frm)
{
    // The start-up's default design when the key is missing, as every reader
    // of it uses.
    G_Pic_Frame = qint16(settings::intValue(QStringLiteral("init"), QStringLiteral("GPics1"), 4));
    if (!frm)
        return;
    const int slice = Pic_Frame_Slice(G_Pic_Frame);
    bool thin = false;
    for (const char *k : k_thin_frame_kinds)
        thin = thin || G_Kind == QLatin1String(k);
    const int thickness = Round_Even_Int((thin ? 300 : 400) * G_Scale_X);
    const QImage frame = Store_Start::Frames(G_Pic_Frame);
    auto *zoom1 = frm->findChild<ZELZoom *>(QStringLiteral("My_Zoom1"));
    const QString name = frm->objectName();
    if (name == QLatin1String("Coin") || name == QLatin1String("Note")) {
        frame_zoom(zoom1, true, slice, thickness, frame);
        frame_zoom(frm->findChild<ZELZoom *>(QStringLiteral("My_Zoom2")), true, slice, thickness,
                   frame);
    } else {
        frame_zoom(zoom1, false, slice, thickness, frame);
    }
}
