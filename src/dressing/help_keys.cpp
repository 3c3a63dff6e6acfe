#include "dressing/help_keys.h"

#include "store/state/shell_state.h"

namespace {
Help_Keys::Opener g_help;
Help_Keys::Opener g_keys;
} // namespace

namespace Help_Keys {

void Set_Help_Opener(Opener opener)
{
    g_help = std::move(opener);
}

void Set_Keys_Opener(Opener opener)
{
    g_keys = std::move(opener);
}

bool Has_Help_Opener()
{
    return bool(g_help);
}

bool Has_Keys_Opener()
{
    return bool(g_keys);
}

void Show_Help(QWidget *owner, int topic)
{
    G_Help_Topic = topic;
    if (g_help)
        g_help(owner);
}

void Show_Keys(QWidget *owner, int page)
{
    G_Keys_Page = page;
    if (g_keys)
        g_keys(owner);
}

} // namespace Help_Keys
