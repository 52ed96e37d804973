#pragma once
// The logger behind the wrappers: one synchronous system-log destination and one
// file destination that writes on a background thread. Built by LogServiceConfigure.

#include <filesystem>
#include <memory>
#include <string>

#include <spdlog/logger.h>
#include <spdlog/async_logger.h>
#include <spdlog/details/thread_pool.h>

namespace vantrel {

class LogFacility {
public:
    // The file destination is left out when logPath is empty or the file cannot be opened.
    explicit LogFacility(const std::filesystem::path& logPath);
    ~LogFacility();

    void log(spdlog::source_loc origin, spdlog::level::level_enum level, const std::string& message);

    // The program's details, written once per launch to every destination.
    void writeApplicationDetails();

    bool hasFileDestination() const { return fileLogger_ != nullptr; }

private:
    // Declared first so it is destroyed last: its worker drains the queued lines.
    std::shared_ptr<spdlog::details::thread_pool> fileQueue_;
    std::shared_ptr<spdlog::logger> systemLogger_;
    std::shared_ptr<spdlog::logger> fileLogger_;
};

} // namespace vantrel
