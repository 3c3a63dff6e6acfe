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

// A data folder this copy cannot lock is not used: another copy could be
// working on it unseen.
void tell_folder_refused(const QString &folder, const QString &why)
{
    Show_Msg(nullptr,
             QStringLiteral("The data folder\r\n%1\r\ncannot be reserved for this copy of the "
                            "program (%2), so the program does not start on it.")
                 .arg(QDir::toNativeSeparators(folder), why),
             k_icon_stop, k_layout_ok);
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
    if (first == Instance_Claim::Failed) {
        tell_folder_refused(configured, why);
        *exit_code = 1;
        return false;
    }
    Get_StartData();
    // The first start made the data folder only now: the lock moves into it.
    const Instance_Claim made = Claim_Data_Folder(G_Data_Dir, &why);
    if (made == Instance_Claim::Failed) {
        tell_folder_refused(G_Data_Dir, why);
        *exit_code = 1;
    }
    return made == Instance_Claim::Taken;
}
