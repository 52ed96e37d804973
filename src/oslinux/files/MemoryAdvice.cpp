/*
 * Rounds a buffer's bounds inward to 2 MiB boundaries and outward to 4 KiB boundaries, then passes
 * the three resulting ranges to madvise. malloc_trim(0) hands freed heap pages back to the kernel.
 */
#include "oslinux/files/MemoryAdvice.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>

namespace vantrel::os {
namespace {

constexpr std::uintptr_t smallPage = 4096;
constexpr std::uintptr_t hugePage = 2 * 1024 * 1024;

void advise(std::uintptr_t begin, std::uintptr_t end, int advice)
{
    if (end > begin) {
        ::madvise(reinterpret_cast<void*>(begin), end - begin, advice);
    }
}

} // namespace

void prepareForFilling(void* address, std::size_t bytes)
{
    const auto start = reinterpret_cast<std::uintptr_t>(address);
    const auto stop = start + bytes;
    // Example: start 0x1FF000 and 0x402000 bytes give stop 0x601000, firstHuge 0x200000 and
    // lastHuge 0x600000. Huge pages are asked for over 0x200000–0x600000, and the ends
    // 0x1FF000–0x200000 and 0x600000–0x601000 are populated.
    const auto firstHuge = (start + hugePage - 1) & ~(hugePage - 1);
    const auto lastHuge = stop & ~(hugePage - 1);
    // With no whole huge page inside, nothing is advised, not even the prefault of the ends.
    if (lastHuge <= firstHuge) {
        return;
    }
    advise(firstHuge, lastHuge, MADV_HUGEPAGE);
    advise(start & ~(smallPage - 1), firstHuge, MADV_POPULATE_WRITE);
    advise(lastHuge, (stop + smallPage - 1) & ~(smallPage - 1), MADV_POPULATE_WRITE);
}

void returnFreedMemory()
{
    ::malloc_trim(0);
}

} // namespace vantrel::os
