#include "shell/start_up.h"

#include "shell/instance.h"
#include "dressing/res.h"
#include "shell/start_data.h"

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
    *exit_code = 0;
    return true;
}
