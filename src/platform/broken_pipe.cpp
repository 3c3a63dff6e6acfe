/*
 * Sets SIGPIPE to ignored for the whole process through sigaction.
 */
#include "platform/broken_pipe.h"

#include <csignal>

void ignoreBrokenPipes()
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}
