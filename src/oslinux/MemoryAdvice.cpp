/*
 * Rounds the range's start up and its end down to 2 MiB boundaries, then asks madvise for huge
 * pages over what lies between.
 */
#include "oslinux/MemoryAdvice.h"

#include <sys/mman.h>

#include <cstdint>

namespace vantrel::os {

void preferHugePages(void* address, std::size_t bytes)
{
    constexpr std::uintptr_t hugePage = 2 * 1024 * 1024;
    const auto start = reinterpret_cast<std::uintptr_t>(address);
    const auto first = (start + hugePage - 1) & ~(hugePage - 1);
    const auto end = (start + bytes) & ~(hugePage - 1);
    // A range holding no whole huge page advises nothing.
    if (end > first) {
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    }
}

} // namespace vantrel::os
