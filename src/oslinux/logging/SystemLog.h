#pragma once
// The system log (syslog(3); journald gathers it on systemd machines), and the
// names the log lines carry.

#include <functional>
#include <string>
#include <string_view>

namespace vantrel::os {

enum class SystemLogPriority { debug, info, error };

// Replaces syslog(3) as the system log's writer while the object lives (tests).
class ScopedSystemLogWriter {
public:
    using Writer = std::function<void(SystemLogPriority, std::string_view)>;
    explicit ScopedSystemLogWriter(Writer writer);
    ~ScopedSystemLogWriter();
    ScopedSystemLogWriter(const ScopedSystemLogWriter&) = delete;
    ScopedSystemLogWriter& operator=(const ScopedSystemLogWriter&) = delete;
};

// One message to the system log, under the identifier given at the first call.
void writeSystemLog(std::string_view identifier, SystemLogPriority priority, std::string_view message);

// The calling thread's name ("main" for the process's first thread when it has none).
std::string currentThreadName();

// The program's short name (what ps shows).
std::string programName();

} // namespace vantrel::os
