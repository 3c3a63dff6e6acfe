#include "collections/record_ops.h"

#include "dressing/messages.h"
#include "platform/files.h"
#include "shell/collection_form.h"
#include "shell/damaged_file.h"
#include "store/damaged_files.h"
#include "store/item_rec.h"
#include "store/record_ops.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

namespace {

const QString k_yes = QStringLiteral("1");

// Icons and layouts of the message dialog used here.
constexpr int k_icon_stop = 0;
constexpr int k_icon_question = 2;
constexpr int k_icon_ok = 3;
constexpr int k_layout_ok = 1;
constexpr int k_layout_yes_no = 3;

bool cur_rec_valid()
{
    return G_Cur_Rec >= 0 && G_Cur_Rec < G_Records.size();
}

} // namespace

void Tell_Not_Saved(Collection_Form &frm, const QString &why)
{
    Show_Msg(frm.Widget(),
             QStringLiteral("The records could not be saved:\r\n") + why +
                 QStringLiteral("\r\nThe file was left as it was and your records are kept on "
                                "screen."),
             k_icon_stop, k_layout_ok);
}

void New_File(Collection_Form &frm)
{
    QString path;
    QString why;
    Load_Report report;
    if (!Start_New_Collection(frm.Kind_Code(), &path, &why, &report))
        Tell_Not_Saved(frm, why);
    // The blank record written whole but not read back for want of memory
    // is told as at opening, before a later save could write over the file.
    else if (!path.isEmpty())
        Keep_Damaged_File(frm.Widget(), path, report);
    frm.Get_Record(G_Cur_Rec);
}

void Save_All(Collection_Form &frm, const QString &file_name)
{
    if (cur_rec_valid() && !G_Records[G_Cur_Rec].Is_Live()) {
        Show_Msg(frm.Widget(), QStringLiteral("Undelete Record ?"), k_icon_question,
                 k_layout_yes_no);
        if (G_Answer == k_yes)
            G_Records[G_Cur_Rec].Live() = -1;
    }
    // A field the form refused stops the save; the user corrects it first.
    if (!frm.Save_Record(G_Cur_Rec))
        return;

    // Looked up once, whatever the case of the name on disk: the save and
    // the reload take this path.
    const QString path = Path_In(G_Data_Dir, file_name);
    QString why;
    if (!Save_Records_Resolved(path, G_Rec_Last, &why)) {
        Tell_Not_Saved(frm, why);
        return;
    }
    Load_Report report;
    const int last = Load_Records(path, &report);
    // A reading back that ran out of memory (or found the file changed by
    // another program meanwhile) is told as at opening, before New_File or a
    // later save could write over the file.
    Keep_Damaged_File(frm.Widget(), path, report);
    if (last < 0) {
        // Every record was deleted: the collection gets its blank first record
        // again, as when it is opened empty, so the form has a record to show.
        New_File(frm);
    } else {
        G_Cur_Rec = 0;
        frm.Get_Record(G_Cur_Rec);
    }
    Show_Msg(frm.Widget(), QStringLiteral("All Records Saved"), k_icon_ok, k_layout_ok);
}

void Delete_Record(Collection_Form &frm)
{
    if (!cur_rec_valid())
        return;
    const qint16 live_before = G_Records[G_Cur_Rec].Live();
    if (G_Records[G_Cur_Rec].Is_Live()) {
        Show_Msg(frm.Widget(), QStringLiteral("Are you certain you wish to delete this record ?"),
                 k_icon_question, k_layout_yes_no);
        // Only an explicit Yes deletes; a box closed any other way changes nothing.
        if (G_Answer != k_yes)
            return;
        G_Records[G_Cur_Rec].Live() = 0;
    } else {
        Show_Msg(frm.Widget(), QStringLiteral("Un Delete, Record ?"), k_icon_question,
                 k_layout_yes_no);
        if (G_Answer == k_yes)
            G_Records[G_Cur_Rec].Live() = -1;
    }
    if (!frm.Save_Record(G_Cur_Rec)) {
        // The screen was refused: the mark waits until the field is right, and
        // the screen is not shown again over what the user typed.
        G_Records[G_Cur_Rec].Live() = live_before;
        return;
    }
    frm.Get_Record(G_Cur_Rec);
    frm.Set_Record_Button_Disabled(Collection_Form::Btn_New, false);
    frm.Set_Record_Button_Disabled(Collection_Form::Btn_Delete, false);
}
