#pragma once
// Work handed to another thread through Qt (the main event queue, the thread
// pool) is ordered by Qt's own locks. Debian's Qt is not built for
// ThreadSanitizer and its mutexes wait on futexes the sanitizer cannot see, so
// without help every hand-over would look like a race, or none would be checked.
// In a ThreadSanitizer build these two calls tell it what Qt's queue guarantees:
// everything the sender did before handOver(token) comes before everything the
// receiver does after takeOver(token). The token is the address of the object
// that carries the work; in every other build the calls are nothing.

#if defined(__SANITIZE_THREAD__)
#define VANTREL_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VANTREL_THREAD_SANITIZER 1
#endif
#endif

#ifdef VANTREL_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace vantrel::dispatch {

// On the sending thread, after the carrier is complete and before Qt may deliver it.
inline void handOver([[maybe_unused]] const void* token)
{
#ifdef VANTREL_THREAD_SANITIZER
    __tsan_release(const_cast<void*>(token));
#endif
}

// On the receiving thread, before anything of the carrier is read.
inline void takeOver([[maybe_unused]] const void* token)
{
#ifdef VANTREL_THREAD_SANITIZER
    __tsan_acquire(const_cast<void*>(token));
#endif
}

} // namespace vantrel::dispatch
