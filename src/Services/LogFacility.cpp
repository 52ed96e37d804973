/*
 * Sends each log call to two destinations. One is a system-log logger at debug level that writes
 * synchronously and shows the thread name. The other, present only when a path is given, is a file
 * logger at info level that hands its lines to BackgroundFileSink. Each logger filters by its own
 * level, so debug lines reach only the system log. The application-details lines go straight to
 * the system log but are held by the file sink as its launch header. The file sink reports its
 * failures through the system logger.
 */
#include "Services/LogFacility.h"

#include "Services/BackgroundFileSink.h"
#include "oslinux/kernel/OperatingSystemVersion.h"
#include "oslinux/logging/SystemLog.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/version.h>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <mutex>

#ifndef VANTREL_VERSION
// These fallbacks apply when the build defines neither macro.
#define VANTREL_VERSION "0"
#endif
#ifndef VANTREL_BUILD_NUMBER
#define VANTREL_BUILD_NUMBER "0"
#endif

namespace vantrel {
namespace {

// Fixed identifiers of the destinations; they are not shown in lines.
constexpr const char* kSystemLogIdentifier = "com.corvish.vantrelmenu.syslog";
constexpr const char* kFileIdentifier = "com.corvish.vantrelmenu.file";
// Used as the sink's appendMarker, it separates this launch's lines from an earlier launch's when
// the file already holds lines.
constexpr const char* kAppendMarker = "-- Relauched App --";

// %N: the calling thread's name.
class ThreadNameFlag final : public spdlog::custom_flag_formatter {
public:
    // The name is read when the line is formatted. The system sink formats on the caller's thread,
    // so the name is the caller's.
    void format(const spdlog::details::log_msg&, const std::tm&, spdlog::memory_buf_t& destination) override
    {
        const std::string name = os::currentThreadName();
        destination.append(name.data(), name.data() + name.size());
    }
    // spdlog clones custom flags whenever it copies the formatter, so the clone must also be a
    // ThreadNameFlag.
    std::unique_ptr<custom_flag_formatter> clone() const override { return std::make_unique<ThreadNameFlag>(); }
};

class SystemLogSink final : public spdlog::sinks::base_sink<std::mutex> {
protected:
    void sink_it_(const spdlog::details::log_msg& message) override
    {
        spdlog::memory_buf_t formatted;
        formatter_->format(message, formatted);
        std::string_view line(formatted.data(), formatted.size());
        // The pattern formatter ends each line with a newline, and the system log takes one entry
        // per call, so trailing newlines are cut off.
        while (!line.empty() && line.back() == '\n') {
            line.remove_suffix(1);
        }
        os::writeSystemLog("vantrelmenu", priorityOf(message.level), line);
    }
    void flush_() override {}

private:
    static os::SystemLogPriority priorityOf(spdlog::level::level_enum level)
    {
        // With spdlog's order trace < debug < info < warn < err < critical, err and critical map
        // to error, info and warn to info, and trace and debug to debug.
        if (level >= spdlog::level::err) {
            return os::SystemLogPriority::error;
        }
        return level >= spdlog::level::info ? os::SystemLogPriority::info : os::SystemLogPriority::debug;
    }
};

// Date, level, file, line and function on both destinations; the thread name on the system log only.
std::unique_ptr<spdlog::formatter> lineFormat(bool withThreadName)
{
    auto formatter = std::make_unique<spdlog::pattern_formatter>();
    // The flag is added before set_pattern, which compiles the pattern and must already know %N.
    formatter->add_flag<ThreadNameFlag>('N');
    // %g is the source file, %# the line and %! the function.
    formatter->set_pattern(withThreadName ? "%Y-%m-%d %H:%M:%S.%e [%l] [%N] %g:%# %! - %v"
                                          : "%Y-%m-%d %H:%M:%S.%e [%l] %g:%# %! - %v");
    return formatter;
}

} // namespace

LogFacility::LogFacility(const std::filesystem::path& logPath)
{
    auto systemSink = std::make_shared<SystemLogSink>();
    systemSink->set_formatter(lineFormat(true));
    systemLogger_ = std::make_shared<spdlog::logger>(kSystemLogIdentifier, std::move(systemSink));
    systemLogger_->set_level(spdlog::level::debug);
    // Without a path, fileSink_ and fileLogger_ stay null, and log, flush and the launch calls
    // check for that.
    if (logPath.empty()) {
        return;
    }
    // The file destination's troubles go to the system log, which goes on alone.
    auto report = [systemLogger = systemLogger_](const std::string& message) {
        // The lambda holds its own shared_ptr to the system logger, so reports made while the sink
        // shuts down still have a logger to reach.
        systemLogger->log(spdlog::source_loc{"Services/LogFacility", __LINE__, "fileDestination"}, spdlog::level::err,
                          message);
    };
    fileSink_ = std::make_shared<BackgroundFileSink>(
        BackgroundFileSink::Settings{.path = logPath, .appendMarker = kAppendMarker, .report = std::move(report)});
    // The formatter is set before any line can be queued, so every line in the file uses the
    // format without a thread name.
    fileSink_->set_formatter(lineFormat(false));
    fileLogger_ = std::make_shared<spdlog::logger>(kFileIdentifier, fileSink_);
    fileLogger_->set_level(spdlog::level::info);
}

LogFacility::~LogFacility() = default;

// The same message goes to both loggers, and each level filter decides on its own: a debug message
// reaches only the system log.
void LogFacility::log(spdlog::source_loc origin, spdlog::level::level_enum level, const std::string& message)
{
    systemLogger_->log(origin, level, message);
    if (fileLogger_) {
        fileLogger_->log(origin, level, message);
    }
}

void LogFacility::writeApplicationDetails()
{
    const spdlog::source_loc facility{"Services/LogFacility", __LINE__, "writeApplicationDetails"};
    // FMT_VERSION packs major, minor and patch into one number: 100201 splits into 10.2.1.
    const std::string details[] = {
        fmt::format("{} {} (build {}) started, pid {}", os::programName(), VANTREL_VERSION, VANTREL_BUILD_NUMBER,
                    ::getpid()),
        fmt::format("libraries: spdlog {}.{}.{}, fmt {}.{}.{}, nlohmann-json {}.{}.{}", SPDLOG_VER_MAJOR,
                    SPDLOG_VER_MINOR, SPDLOG_VER_PATCH, FMT_VERSION / 10000, FMT_VERSION / 100 % 100, FMT_VERSION % 100,
                    NLOHMANN_JSON_VERSION_MAJOR, NLOHMANN_JSON_VERSION_MINOR, NLOHMANN_JSON_VERSION_PATCH),
        fmt::format("operating system: Linux {}", os::kernelRelease()),
    };
    for (const auto& line : details) {
        systemLogger_->log(facility, spdlog::level::info, line);
        // The file gets the block only with the launch's first line of its own.
        if (fileSink_) {
            // A log_msg under the file destination's identifier is built here because the line
            // skips the file logger and goes straight into the held header.
            fileSink_->holdForLaunchHeader(
                spdlog::details::log_msg(facility, kFileIdentifier, spdlog::level::info, line));
        }
    }
}

void LogFacility::openFileForLaunch()
{
    if (fileSink_) {
        fileSink_->openForLaunch();
    }
}

void LogFacility::flush()
{
    // Only the file destination queues lines; the system-log sink writes each line at once and has
    // an empty flush.
    if (fileLogger_) {
        fileLogger_->flush();
    }
}

} // namespace vantrel
