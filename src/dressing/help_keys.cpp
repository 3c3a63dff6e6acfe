#include "dressing/help_keys.h"

#include "store/state/handovers.h"
#include "store/state/shell_state.h"

namespace Help_Keys {

void Show_Help(QWidget *owner, int topic)
{
    G_Help_Topic = topic;
    if (const Handovers::Opener open = G_Handovers.help)
        open(owner);
}

void Show_Keys(QWidget *owner, int page)
{
    G_Keys_Page = page;
    if (const Handovers::Opener open = G_Handovers.keys)
        open(owner);
}

} // namespace Help_Keys
