// The privileged half of the memory release, run by pkexec for an ordinary user.
// It takes no arguments and reads nothing from its caller: the files it writes
// and the values it writes are fixed, so the right polkit grants is exactly
// "release memory now" and nothing more.

#include "oslinux/privilege/KernelMemoryRelease.h"
#include "oslinux/privilege/PrivilegedHelper.h"

#include <cstdio>

int main(int argc, char**)
{
    if (argc != 1) {
        std::fputs("vantrelmenu-release-memory: takes no arguments\n", stderr);
        return 2;
    }
    if (!vantrel::os::isAdministrator()) {
        std::fputs("vantrelmenu-release-memory: must run as root (through pkexec)\n", stderr);
        return 1;
    }
    if (const auto failure = vantrel::os::releaseKernelMemory()) {
        std::fprintf(stderr, "vantrelmenu-release-memory: %s\n", failure->c_str());
        return 1;
    }
    return 0;
}
