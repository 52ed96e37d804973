/*
 * Sends messages to syslog, or to a ScopedSystemLogWriter's writer while one lives, and names the
 * current thread and the program for log lines. Both paths meet in writeSystemLog, which checks
 * the shared writer under a reader lock before falling back to syslog.
 */
#include "oslinux/logging/SystemLog.h"

#include <pthread.h>
#include <syslog.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <shared_mutex>

namespace vantrel::os {
namespace {

struct WriterStore {
    std::shared_mutex mutex;
    ScopedSystemLogWriter::Writer writer;
};

WriterStore& writerStore()
{
    // Created on first use, so the store exists before any writer is set or read.
    static WriterStore store;
    return store;
}

int syslogPriority(SystemLogPriority priority)
{
    switch (priority) {
    case SystemLogPriority::debug:
        return LOG_DEBUG;
    case SystemLogPriority::info:
        return LOG_INFO;
    case SystemLogPriority::error:
        return LOG_ERR;
    }
    // Reached only by a value outside the enumeration.
    return LOG_INFO;
}

} // namespace

ScopedSystemLogWriter::ScopedSystemLogWriter(Writer writer)
{
    std::unique_lock lock(writerStore().mutex);
    writerStore().writer = std::move(writer);
}

ScopedSystemLogWriter::~ScopedSystemLogWriter()
{
    std::unique_lock lock(writerStore().mutex);
    // Clears the writer rather than restoring one that an outer scope had set.
    writerStore().writer = nullptr;
}

void writeSystemLog(std::string_view identifier, SystemLogPriority priority, std::string_view message)
{
    {
        // The shared lock lets threads log at once, while a writer cannot be swapped in the middle
        // of a call.
        std::shared_lock lock(writerStore().mutex);
        if (writerStore().writer) {
            writerStore().writer(priority, message);
            return;
        }
    }
    // openlog keeps the pointer it is given: the identifier must outlive the process's logging.
    static const std::string kIdentifier(identifier);
    static std::once_flag opened;
    std::call_once(opened, [] { openlog(kIdentifier.c_str(), LOG_PID, LOG_USER); });
    // The length-bounded %.*s prints a message that is not NUL-terminated, and any '%' in the
    // message stays literal text.
    syslog(syslogPriority(priority), "%.*s", static_cast<int>(message.size()), message.data());
}

std::string currentThreadName()
{
    // Asked once per thread: the answer takes three system calls, and threads are
    // named when they start.
    thread_local const std::string name = [] {
        // The process's first thread has a thread id equal to the process id.
        if (gettid() == getpid()) {
            return std::string("main");
        }
        char buffer[32] = {};
        if (pthread_getname_np(pthread_self(), buffer, sizeof buffer) != 0 || buffer[0] == '\0') {
            return std::string("thread");
        }
        return std::string(buffer);
    }();
    return name;
}

std::string programName()
{
    return program_invocation_short_name != nullptr ? program_invocation_short_name : "vantrelmenu";
}

} // namespace vantrel::os
