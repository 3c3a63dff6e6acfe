/*
 * Answers how a collection code stores its pictures: the group it belongs to, the record field
 * behind a slot, and the folder.
 */
#include "store/record_pics.h"

#include "store/item_rec.h"
#include "store/state/shell_state.h"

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

} // namespace

Pic_Group Pic_Group_Of(const QString &kind)
{
    // Case counts and the whole code must match; "m" gives Other.
    for (const auto &g : k_groups)
        if (kind == QLatin1String(g.code))
            return g.group;
    return Pic_Group::Other;
}

int Pic_Slot_Field(int slot)
{
    return slot >= 0 && slot < 5 ? Item_Field::Five_Pics[size_t(slot)] : -1;
}

QString Pic_Kind_Folder(const QString &kind)
{
    // No separator is added before the code, so G_Pic_Dir must end in one: "pics/" and "C" give
    // "pics/C/".
    return G_Pic_Dir + kind + QLatin1Char('/');
}
