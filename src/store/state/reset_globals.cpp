/*
 * Returns the program's shared state to its start values and makes two shared caches when they are
 * first asked for. The reset runs over the same (type, name, start) lists that declared the
 * variables, so an entry added to a list is reset with no change here, while a new list needs a
 * line of its own. After a reset both cache pointers are null again, and the next call to either
 * accessor makes a new, empty cache.
 */
#include "store/state/reset_globals.h"

#include "platform/picture_cache.h"
#include "platform/plain_text_cache.h"
#include "store/state/cal_state.h"
#include "store/state/contacts_state.h"
#include "store/state/details_state.h"
#include "store/state/dressing_state.h"
#include "store/state/handovers.h"
#include "store/state/import_state.h"
#include "store/state/mail_state.h"
#include "store/state/map_state.h"
#include "store/state/menu_state.h"
#include "store/state/print_state.h"
#include "store/state/report_state.h"
#include "store/state/setup_state.h"
#include "store/state/shell_state.h"
#include "store/state/slide_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"

void Reset_Globals()
{
// The local repeats the form of the declaration, so a start value of {} works here for each type
// just as it did there. The inner block lets the name fresh come back in every expansion.
#define TAVRO_RESET_GLOBAL(type, name, start)                                                      \
    {                                                                                              \
        type fresh = start;                                                                        \
        name = std::move(fresh);                                                                   \
    }
    TAVRO_GLOBALS_STORE(TAVRO_RESET_GLOBAL)
    TAVRO_GLOBALS_SHELL(TAVRO_RESET_GLOBAL)
    TAVRO_GLOBALS_START(TAVRO_RESET_GLOBAL)
    TAVRO_GLOBALS_REPORTS(TAVRO_RESET_GLOBAL)
    TAVRO_GLOBALS_PRINT(TAVRO_RESET_GLOBAL)
    TAVRO_GLOBALS_DETAILS(TAVRO_RESET_GLOBAL)
    TAVRO_GLOBALS_DRESSING(TAVRO_RESET_GLOBAL)
    TAVRO_GLOBALS_MENU(TAVRO_RESET_GLOBAL)
    TAVRO_GLOBALS_IMPORT(TAVRO_RESET_GLOBAL)
    TAVRO_GLOBALS_SETUP(TAVRO_RESET_GLOBAL)
    TAVRO_GLOBALS_CAL(TAVRO_RESET_GLOBAL)
    TAVRO_GLOBALS_CONTACTS(TAVRO_RESET_GLOBAL)
    TAVRO_GLOBALS_MAIL(TAVRO_RESET_GLOBAL)
    TAVRO_GLOBALS_MAP(TAVRO_RESET_GLOBAL)
    TAVRO_GLOBALS_SLIDE(TAVRO_RESET_GLOBAL)
#undef TAVRO_RESET_GLOBAL
    G_Handovers = {};
    // The struct's own member initialisers apply again: dialog_close_ms returns to 5000, not to 0.
    G_Stand_Ins = {};
}

Picture_Cache &Record_Picture_Cache()
{
    // The shared pointer owns the cache, so a reference returned here outlives a Reset_Globals()
    // only if a copy of the pointer is held elsewhere.
    if (!G_Picture_Cache)
        G_Picture_Cache = std::make_shared<Picture_Cache>();
    return *G_Picture_Cache;
}

Plain_Text_Cache &Record_Plain_Texts()
{
    if (!G_Plain_Texts)
        G_Plain_Texts = std::make_shared<Plain_Text_Cache>();
    return *G_Plain_Texts;
}
