/*
 * Walks the same lists that globals.h declares the variables from, and gives each entry its start
 * value again.
 */
#include "shell/globals.h"

void Reset_Globals()
{
// The value goes through a variable of the entry's own type, so a start of {} means here what it
// means in the declaration. The braces keep each fresh in a scope of its own.
#define TAVRO_RESET_GLOBAL(type, name, start)                                                      \
    {                                                                                              \
        type fresh = start;                                                                        \
        name = std::move(fresh);                                                                   \
    }
    // The start-up list is reached through the shell list. A list added in globals.h needs its
    // line here as well, or its variables keep their values.
    TAVRO_GLOBALS_STORE(TAVRO_RESET_GLOBAL)
    TAVRO_GLOBALS_SHELL(TAVRO_RESET_GLOBAL)
    TAVRO_GLOBALS_REPORTS(TAVRO_RESET_GLOBAL)
    TAVRO_GLOBALS_DETAILS(TAVRO_RESET_GLOBAL)
    TAVRO_GLOBALS_DRESSING(TAVRO_RESET_GLOBAL)
    TAVRO_GLOBALS_MENU(TAVRO_RESET_GLOBAL)
#undef TAVRO_RESET_GLOBAL
}
