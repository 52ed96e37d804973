/*
 * Counts this process's threads from /proc/self/task and names the calling thread through
 * pthreads.
 */
#include "oslinux/kernel/ProcessThreads.h"

#include "oslinux/files/OsRoot.h"

#include <pthread.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace vantrel::os {

std::size_t threadCountOfThisProcess()
{
    std::error_code error;
    std::filesystem::directory_iterator tasks(systemPath("/proc/self/task"), error);
    if (error) {
        return 0;
    }
    std::size_t count = 0;
    // Each entry of the task folder is one thread; an error while listing gives 0 rather than a
    // partial count.
    for (auto entry = tasks; entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        if (error) {
            return 0;
        }
        ++count;
    }
    return count;
}

void setCurrentThreadName(std::string_view name)
{
    // 15 bytes plus the NUL make the 16 bytes the kernel keeps; pthread_setname_np refuses a
    // longer name.
    const std::string shortName(name.substr(0, 15));
    pthread_setname_np(pthread_self(), shortName.c_str());
}

} // namespace vantrel::os
