/*
 * Sets SIGXFSZ to be ignored with an empty mask; the previous action is dropped.
 */
#include "oslinux/files/FileSizeLimit.h"

#include <csignal>

namespace vantrel::os {

void ignoreFileSizeLimitSignal()
{
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

} // namespace vantrel::os
