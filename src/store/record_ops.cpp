#include "store/record_ops.h"

#include "platform/files.h"
#include "store/item_rec.h"
#include "store/kinds.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "store/damaged_files.h"

bool Start_New_Collection(const QString &kind, QString *path, QString *why, Load_Report *report)
{
    G_Records = QList<Item_Rec>(1);
    G_Rec_Last = 0;
    G_Cur_Rec = 0;
    Item_Rec &first = G_Records[0];
    first.Live() = -1;
    first.Show_Mark() = 0;
    path->clear();

    const Collection_Kind *found = Find_Kind(kind);
    // No collection form opens under another code; the record stays in
    // memory rather than go to a file nobody reads.
    if (!found)
        return true;
    first.Fields[size_t(found->blank_slot)] = QStringLiteral("Blank Record");
    if (found->pale_memo)
        first.Memo_Color() = k_pale_memo_color;

    *path = Path_In(G_Data_Dir, QLatin1String(found->file));
    // A file that could not be read and has no copy (the user has been told)
    // is left as it is; the blank record waits in memory.
    if (!Write_Allowed_Resolved(*path))
        return true;
    if (!Save_Records_Resolved(*path, G_Rec_Last, why))
        return false;
    G_Rec_Last = Load_Records(*path, report);
    G_Cur_Rec = 0;
    return true;
}
