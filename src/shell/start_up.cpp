#include "shell/start_up.h"

#include "dressing/messages.h"
#include "dressing/res.h"
#include "shell/instance.h"
#include "shell/start_data.h"
#include "store/state/shell_state.h"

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

} // namespace

bool Start_Up(int *exit_code)
{
    *exit_code = 0;
    const QString configured = Configured_Data_Folder();
    QString why;
    const Instance_Claim first = Claim_Data_Folder(configured, &why);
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
    // program ends on them.
    if (const Folders_Made made = Get_StartData(); !(made == Folders_Made{})) {
        Show_Msg(nullptr, Folders_Made_Text(made, made.records_away),
                 made.failed.isEmpty() ? 1 : k_icon_stop, k_layout_ok);
        if (made.records_away) {
            *exit_code = 1;
            return false;
        }
    }
    // The first start made the data folder only now: the lock moves into it.
    const Instance_Claim made = Claim_Data_Folder(G_Data_Dir, &why);
    if (refused(made)) {
        tell_folder_refused(G_Data_Dir, made, why);
        *exit_code = 1;
    }
    return made == Instance_Claim::Taken;
}
