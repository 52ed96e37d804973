// Preloaded into the agent by its end-to-end test: every unlinkat takes 3 ms, as
// on a slow disk, so a clean of a few thousand files is still running when the
// test asks the agent to quit.

#include <dlfcn.h>
#include <unistd.h>

namespace {

using Unlinkat = int (*)(int, const char*, int);

Unlinkat realUnlinkat()
{
    static const auto real = reinterpret_cast<Unlinkat>(::dlsym(RTLD_NEXT, "unlinkat"));
    return real;
}

} // namespace

extern "C" int unlinkat(int folder, const char* name, int flags)
{
    ::usleep(3000);
    return realUnlinkat()(folder, name, flags);
}
