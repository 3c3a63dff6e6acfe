#include "shell/start_up.h"

#include "dressing/messages.h"
#include "dressing/res.h"
#include "platform/files.h"
#include "shell/dirr.h"
#include "shell/instance.h"
#include "shell/start_data.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"

#include <QDir>

namespace {

constexpr int k_icon_stop = 0;
constexpr int k_layout_ok = 1;

// A lock file left that this copy cannot take over: the user is told whose
// it is and what to do, rather than seeing the program end without a word.
void tell_folder_refused(const QString &folder, Instance_Claim claim, const QString &why)
{
    const QString text =
        claim == Instance_Claim::Left
            ? QStringLiteral("The data folder\r\n%1\r\ncannot be reserved for this copy of the "
                             "program, so the program does not start on it: %2")
            : QStringLiteral("The data folder\r\n%1\r\ncannot be reserved for this copy of the "
                             "program (%2), so the program does not start on it.");
    Show_Msg(nullptr, text.arg(QDir::toNativeSeparators(folder), why), k_icon_stop, k_layout_ok);
}

bool refused(Instance_Claim claim)
{
    return claim == Instance_Claim::Failed || claim == Instance_Claim::Left;
}

constexpr int k_icon_question = 2;
constexpr int k_layout_yes_no = 3;

// The picker Set Up's Select opens, on the home folder: the folder chosen,
// with its trailing "/"; empty when none was.
QString pick_folder()
{
    G_Folder = QDir::homePath();
    Pick_Folder(nullptr);
    return G_Answer.trimmed().isEmpty() ? QString() : With_Slash(G_Answer);
}

// The chosen data folder is claimed before anything is kept or written: one
// another running copy holds is told and not used.
bool claim_chosen(const QString &folder)
{
    QString why;
    const Instance_Claim claim = Claim_Data_Folder(folder, &why);
    if (claim == Instance_Claim::Taken)
        return true;
    Show_Msg(nullptr,
             QStringLiteral("The folder\r\n%1\r\n%2")
                 .arg(QDir::toNativeSeparators(folder), Claim_Refused_Words(claim, why)),
             k_icon_stop, k_layout_ok);
    return false;
}

// The data or address book folder could not be made: the collector, whose
// disk may be gone for good, may choose other folders in their place and
// start on them, or end the program. Nothing is stored, claimed or written
// until every folder asked for is chosen. False when the start ends.
bool choose_record_folders(Folders_Made made)
{
    for (;;) {
        Show_Msg(nullptr, Folders_Made_Text(made, true), k_icon_question, k_layout_yes_no);
        if (G_Answer != QLatin1String("1"))
            return false;
        const bool one_for_both = made.data_away && made.adr_away &&
                                  QDir::cleanPath(G_Data_Dir) == QDir::cleanPath(G_Adr_Dir);
        QString data = G_Data_Dir;
        QString adr = G_Adr_Dir;
        if (made.data_away && (data = pick_folder()).isEmpty())
            return false;
        if (one_for_both)
            adr = data;
        else if (made.adr_away && (adr = pick_folder()).isEmpty())
            return false;
        if (made.data_away && !claim_chosen(data))
            continue;
        bool saved = true;
        made = Use_Record_Folders(data, adr, &saved);
        Settings_Saved(nullptr, saved);
        if (!made.records_away())
            return true;
    }
}

} // namespace

bool Start_Up(int *exit_code)
{
    *exit_code = 0;
    const QString configured = Configured_Data_Folder();
    QString why;
    // A data folder that is not there is made, or told as one that cannot
    // be, below: its lock is claimed once it is there.
    const Instance_Claim first = Claim_Start_Folder(configured, &why);
    if (first == Instance_Claim::Held)
        return false;
    if (!Get_ScreenInfo()) {
        *exit_code = 1;
        return false;
    }
    if (refused(first)) {
        tell_folder_refused(configured, first, why);
        *exit_code = 1;
        return false;
    }
    // A folder the settings name that was not there is made empty, and the
    // user hears of it before any form shows what it (does not) hold; one
    // that cannot be made is told with why. Without the folders of the
    // records every form would fail to write before anything was typed: the
    // program goes on only on other folders the collector chooses then.
    if (const Folders_Made made = Get_StartData(); made.records_away()) {
        if (!choose_record_folders(made)) {
            *exit_code = 1;
            return false;
        }
    } else if (!(made == Folders_Made{})) {
        Show_Msg(nullptr, Folders_Made_Text(made), made.failed.isEmpty() ? 1 : k_icon_stop,
                 k_layout_ok);
    }
    // The first start made the data folder only now: the lock moves into it.
    const Instance_Claim made = Claim_Data_Folder(G_Data_Dir, &why);
    if (refused(made)) {
        tell_folder_refused(G_Data_Dir, made, why);
        *exit_code = 1;
    }
    return made == Instance_Claim::Taken;
}
