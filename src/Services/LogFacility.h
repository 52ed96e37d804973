#pragma once
// The logger behind the wrappers: one synchronous system-log destination and one
// file destination that writes on a background thread. Built by LogServiceConfigure.

#include <filesystem>
#include <memory>
#include <string>

#include <spdlog/logger.h>

namespace vantrel {

class BackgroundFileSink;

class LogFacility {
public:
    // The file destination is left out when logPath is empty. The file is opened
    // at the first line that goes to it, not before.
    explicit LogFacility(const std::filesystem::path& logPath);
    ~LogFacility();
    LogFacility(const LogFacility&) = delete;
    LogFacility& operator=(const LogFacility&) = delete;

    void log(spdlog::source_loc origin, spdlog::level::level_enum level, const std::string& message);

    // The program's details, written once per launch to every destination (to the
    // file just before the launch's first line there).
    void writeApplicationDetails();

    // The desktop agent's launch: the file and its launch header come into being
    // now rather than at the first line for the file.
    void openFileForLaunch();

    // Waits until the file destination has written (or given up) every line so far.
    void flush();

    // The logger's own fixed identifier; like the destinations', it is not shown in lines.
    static constexpr const char* identifier = "com.corvish.vantrelmenu.log";

private:
    std::shared_ptr<spdlog::logger> systemLogger_;
    std::shared_ptr<BackgroundFileSink> fileSink_;
    std::shared_ptr<spdlog::logger> fileLogger_;
};

} // namespace vantrel
