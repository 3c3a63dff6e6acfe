#include "shell/start_up.h"

#include "shell/instance.h"
#include "dressing/res.h"
#include "shell/start_data.h"
#include "store/state/shell_state.h"

bool Start_Up(int *exit_code)
{
    if (!Claim_Single_Instance(Configured_Data_Folder())) {
        *exit_code = 0;
        return false;
    }
    if (!Get_ScreenInfo()) {
        *exit_code = 1;
        return false;
    }
    Get_StartData();
    // The first start made the data folder only now: the lock moves into it.
    if (!Claim_Single_Instance(G_Data_Dir)) {
        *exit_code = 0;
        return false;
    }
    *exit_code = 0;
    return true;
}
