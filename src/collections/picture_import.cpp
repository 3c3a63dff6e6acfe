#include "collections/picture_import.h"

#include "collections/record_ops.h"
#include "controls/zel_label.h"
#include "dressing/dialog.h"
#include "dressing/messages.h"
#include "shell/collection_form.h"
#include "shell/damaged_file.h"
#include "shell/dirr.h"
#include "store/damaged_files.h"
#include "store/item_rec.h"
#include "store/kinds.h"
#include "store/record_pics.h"
#include "store/state/handovers.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QWidget>

namespace {

// The common value a new record may get, by kind.
struct Group_Question {
    const char *codes[3];
    const char *question;   // nullptr: the prompt comes at once
    const char *prompt_yes; // the prompt, or what follows "Please enter the " after Yes
    int field_yes;
    const char *prompt_no; // after No
    int field_no;
};

// clang-format off
constexpr Group_Question k_group_questions[] = {
    {{"A", "M"},      nullptr, "Please enter the Category",     7,  nullptr, 0},
    {{"R", "MY"},     nullptr, "Please enter the Collection",   11, nullptr, 0},
    {{"K"},           nullptr, "Please enter the Manufacturer", 9,  nullptr, 0},
    {{"P", "V"},      nullptr, "Please enter the Category",     10, nullptr, 0},
    {{"E"},           nullptr, "Please enter the Category",     3,  nullptr, 0},
    {{"B"}, "Select Yes to input a Genre, No to input an Author",
                               "Genre",   14, "Author", 3},
    {{"C", "N", "S"}, "Select yes to input a Country, No to input a Type",
                               "Country", 7,  "Type",   9},
};
// clang-format on

const Group_Question *group_question(const QString &kind)
{
    for (const auto &g : k_group_questions)
        for (const char *c : g.codes)
            if (c && kind == QLatin1String(c))
                return &g;
    return nullptr;
}

void ask(QWidget *owner, const QString &message, int icon, int layout)
{
    G_Answer.clear();
    Show_Msg(owner, message, icon, layout);
}

} // namespace

void Camera_Copy(QWidget *owner)
{
    const auto chooser = G_Handovers.picture_chooser;
    if (!chooser)
        return;
    if (G_Kind == QLatin1String("ADR"))
        G_Folder = G_People_Dir;
    else if (Find_Kind(G_Kind))
        G_Folder = Pic_Kind_Folder(G_Kind);
    else
        return;
    ask(owner,
        QStringLiteral(
            "A digital camera is recognised by the computer as removable drive when connected"),
        2, 1);
    ask(owner, QStringLiteral("Please use the Dir button to select the camera directory"), 1, 1);
    ask(owner,
        QStringLiteral("The selected files will be copied into the current pic directory ONLY, "
                       "you will have to use the Add Picture menu to to add the picture to the "
                       "record"),
        1, 1);
    chooser(owner);
}

void Make_PicRecords(const QString &kind, QWidget *frm)
{
    ask(frm, QStringLiteral("You may give all pictures a common denominator"), 2, 3);
    if (G_Answer == QLatin1String("3")) {
        G_Group_On = false;
    } else if (const Group_Question *g = group_question(kind)) {
        G_Group_On = true;
        QString prompt = QString::fromLatin1(g->prompt_yes);
        G_Group_Field = g->field_yes;
        if (g->question) {
            ask(frm, QString::fromLatin1(g->question), 2, 3);
            const bool no = G_Answer == QLatin1String("3");
            prompt = QStringLiteral("Please enter the ") +
                     QString::fromLatin1(no ? g->prompt_no : g->prompt_yes);
            G_Group_Field = no ? g->field_no : g->field_yes;
        }
        Input_Msg(frm, prompt, QString());
        G_Group_Value = G_Answer;
    } else {
        G_Group_On = false;
    }

    Show_Msg(frm, QStringLiteral("\r\nCreating Records\r\nPlease stand by"), 1, 6);
    Append_Pic_Records(kind, G_Folder, [](qsizetype done, qsizetype count) {
        if (Dialog *box = Dialog_Form()) {
            box->ZelLabel1->Set_Caption(
                QStringLiteral("Saving Record %1 of %2").arg(done).arg(count));
            box->repaint();
        }
    });
    Unload_Dialog();
}

bool Save_PicRecords(const QString &kind, int answer, QWidget *frm)
{
    const QString file = Pic_Import_File(kind);
    if (file.isEmpty())
        return false;
    if (QString why; !Save_Records(file, G_Rec_Last, &why)) {
        Show_Msg(frm, QStringLiteral("The collection file could not be written:\r\n") + why, 0, 1);
        return false;
    }
    Show_Msg(frm, Pic_Import_Report(answer), 3, 1);
    return true;
}

void Import_Pictures(Collection_Form &frm, int mode)
{
    QWidget *owner = frm.Widget();
    // The records are the form's own and go back into its own file, whatever
    // kind code another window left behind.
    const QString kind = frm.Kind_Code();
    G_Kind = kind;
    ask(owner,
        QStringLiteral(
            "A digital camera is recognised by the computer as removable drive when connected"),
        2, 1);
    ask(owner,
        QStringLiteral("Do you wish to create records for ALL imported Pictures ?\r\n(You can "
                       "enter data or delete the records later )"),
        2, 3);
    const int answer = G_Answer == QLatin1String("1") ? 1 : G_Answer.toInt();
    ask(owner,
        QStringLiteral("Please select the picture file directory on this drive - or the "
                       "directory you wish to import"),
        2, 1);
    if (mode == 1) {
        ask(owner,
            QStringLiteral("Pictures, whose filename - before the extension - ends with a '[1]' "
                           "a '[2]' or a '[R]', will be imported as reverse pictures, others as "
                           "Avers"),
            1, 2);
        if (G_Answer == QLatin1String("2"))
            return;
    }
    G_Folder = Pic_Kind_Folder(kind);
    Pick_Folder(owner);
    const QString source = G_Answer.trimmed();
    if (source.isEmpty())
        return;
    Point_Import_Listing(source);

    // What is typed on the record on show goes into the file too; a screen
    // the form refuses ends the import before anything is copied.
    if (!frm.Save_Record(G_Cur_Rec))
        return;
    Get_PicFiles(kind);
    if (answer == 1)
        Make_PicRecords(kind, owner);
    Sort_PicFiles(kind, answer == 1);
    // A file that could not be written is not read back over the records in
    // memory: they stay, to be saved again.
    if (Save_PicRecords(kind, answer, owner)) {
        Load_Report report;
        Reload_Kind(kind, &report);
        // A reading back that ran out of memory is told as at opening, before
        // a later save could write over the file, which is whole on disk; the
        // form gets its blank record in memory, as Save All gives it.
        Keep_Damaged_File(owner, Pic_Import_File(kind), report);
        if (G_Rec_Last < 0)
            New_File(frm);
    }

    G_Cur_Rec = 0;
    frm.Get_Record(G_Cur_Rec);
    frm.Show_Form();
}
