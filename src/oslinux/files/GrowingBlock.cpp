#include "oslinux/files/GrowingBlock.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <new>

namespace vantrel::os {
namespace {

constexpr std::size_t pageSize = 4096;
constexpr std::size_t hugePage = 2 * 1024 * 1024;

// ThreadSanitizer does not follow mremap: a range a mapping moved away from keeps
// the old accesses in its shadow, and the next mapping placed there reads as a race
// with them. Its build maps anew and copies instead; munmap it does follow.
#if defined(__SANITIZE_THREAD__)
constexpr bool moveMappings = false;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool moveMappings = false;
#else
constexpr bool moveMappings = true;
#endif
#else
constexpr bool moveMappings = true;
#endif

std::size_t pagesFor(std::size_t bytes)
{
    return (bytes + pageSize - 1) & ~(pageSize - 1);
}

} // namespace

GrowingBytes::~GrowingBytes()
{
    release();
}

GrowingBytes::GrowingBytes(GrowingBytes&& other) noexcept
    : address_(std::exchange(other.address_, nullptr)), capacity_(std::exchange(other.capacity_, 0))
{
}

GrowingBytes& GrowingBytes::operator=(GrowingBytes&& other) noexcept
{
    if (this != &other) {
        release();
        address_ = std::exchange(other.address_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

void GrowingBytes::reserve(std::size_t bytes)
{
    if (bytes <= capacity_) {
        return;
    }
    const std::size_t wanted = pagesFor(bytes);
    void* grown = capacity_ != 0 && moveMappings
                      ? ::mremap(address_, capacity_, wanted, MREMAP_MAYMOVE)
                      : ::mmap(nullptr, wanted, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (grown == MAP_FAILED) {
        throw std::bad_alloc();
    }
    if (capacity_ != 0 && !moveMappings) {
        std::memcpy(grown, address_, capacity_);
        ::munmap(address_, capacity_);
    }
    address_ = grown;
    capacity_ = wanted;
    // A large block fills with a fault per 2 MiB instead of one per 4 KiB; a hint only.
    if (capacity_ >= 2 * hugePage) {
        ::madvise(address_, capacity_, MADV_HUGEPAGE);
    }
}

void GrowingBytes::shrinkTo(std::size_t bytes)
{
    const std::size_t kept = pagesFor(bytes);
    if (kept >= capacity_) {
        return;
    }
    if (kept == 0) {
        release();
        return;
    }
    // Giving back the tail in place is what an mremap to the smaller size does.
    if (::munmap(static_cast<char*>(address_) + kept, capacity_ - kept) == 0) {
        capacity_ = kept;
    }
}

void GrowingBytes::release() noexcept
{
    if (address_ != nullptr) {
        ::munmap(address_, capacity_);
        address_ = nullptr;
        capacity_ = 0;
    }
}

} // namespace vantrel::os
