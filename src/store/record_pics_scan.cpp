#include "store/record_pics_scan.h"

#include "collections/collection_form.h"
#include "dressing/messages.h"
#include "shell/globals.h"
#include "slideshow/scan_form.h"

#include <QWidget>

namespace {

enum class Group { One_Picture, Front_And_Back, Five_Pictures, Contacts, Other };

struct Kind_Group {
    const char *code;
    Group group;
};

constexpr Kind_Group k_groups[] = {
    {"M", Group::One_Picture},    {"P", Group::One_Picture},    {"S", Group::One_Picture},
    {"C", Group::Front_And_Back}, {"N", Group::Front_And_Back}, {"A", Group::Five_Pictures},
    {"B", Group::Five_Pictures},  {"E", Group::Five_Pictures},  {"K", Group::Five_Pictures},
    {"MY", Group::Five_Pictures}, {"R", Group::Five_Pictures},  {"V", Group::Five_Pictures},
    {"ADR", Group::Contacts},
};

// The members of the five picture slots.
constexpr int k_slot_fields[] = {8, 27, 28, 29, 30};

Group group_of(const QString &kind)
{
    for (const auto &g : k_groups)
        if (kind == QLatin1String(g.code))
            return g.group;
    return Group::Other;
}

// True when the framed picture shows a picture and the user does not want it
// replaced. Only an explicit Yes replaces it.
bool replace_refused(Collection_Form &frm, int zoom)
{
    if (frm.Zoom_Picture(zoom).trimmed().isEmpty())
        return false;
    G_Answer.clear();
    Show_Msg(frm.Widget(), QStringLiteral("Do you wish to delete the current picture ?"), 2, 3);
    return G_Answer.trimmed() != QLatin1String("1");
}

// Shows the scanning form for G_Folder; false when nothing was scanned, and
// the calling form is then shown again.
bool scan_step(Collection_Form &frm)
{
    Show_Scan_Form(frm.Widget());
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

QString kind_folder(const QString &kind)
{
    return G_Pic_Dir + kind + QLatin1Char('/');
}

// The one picture of M, P, S, or one side of C and N: zoom 1 with Fields(8),
// zoom 2 with Fields(20). False when the routine is to end.
bool scan_into_field(Collection_Form &frm, const QString &kind, int zoom, int field)
{
    if (replace_refused(frm, zoom))
        return false;
    frm.Save_Record(G_Cur_Rec);
    G_Folder = kind_folder(kind);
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
    switch (group_of(kind)) {
    case Group::Contacts: {
        if (replace_refused(frm, 1))
            return;
        frm.Save_Record(G_Cur_Adr);
        G_Folder = G_People_Dir;
        if (!scan_step(frm))
            return;
        if (G_Cur_Adr >= 0 && G_Cur_Adr < G_Contacts.size())
            G_Contacts[G_Cur_Adr].Picture = G_Answer;
        frm.Set_Zoom_Picture(1, G_People_Dir + G_Answer);
        frm.Show_Form();
        frm.Get_Record(G_Cur_Adr);
        return;
    }
    case Group::Five_Pictures: {
        if (replace_refused(frm, 1))
            return;
        frm.Save_Record(G_Cur_Rec);
        G_Folder = kind_folder(kind);
        // A slot outside 0 to 4 could not take the picture: no scan is asked
        // for that would only be left unfiled.
        if (slot < 0 || slot > 4)
            return;
        if (!scan_step(frm))
            return;
        if (Item_Rec *rec = current_record()) {
            QString &member = rec->Fields[k_slot_fields[slot]];
            member = G_Answer;
            frm.Set_Zoom_Picture(1, G_Folder + member);
        }
        return;
    }
    case Group::One_Picture:
        scan_into_field(frm, kind, 1, 8);
        return;
    case Group::Front_And_Back:
        if (slot == 1 && !scan_into_field(frm, kind, 1, 8))
            return;
        if (slot == 5 && !scan_into_field(frm, kind, 2, 20))
            return;
        frm.Get_Record(G_Cur_Rec);
        frm.Show_Form();
        return;
    case Group::Other:
        return;
    }
}
