#pragma once
// The agent's logging: every line goes to the system log (debug and above, written
// on the calling thread) and to the log file in the main application's support
// folder (info and above, written in order on one background thread).
//
//   logDebug(value), logInfo(value), logError(value)
//     take any printable value: a text unchanged, a number, a JSON value or a
//     map of texts to JSON values (printed on one line), or anything with
//     operator<<. Callable from any thread. Every line names the wrapper, not
//     its caller, as its origin.

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace vantrel {

class LogFacility;

// The process-wide configuration, built at the first log call, once, even when
// several threads log at that moment; it lives until the process ends.
struct LogServiceConfigure {
    std::shared_ptr<LogFacility> log;
    std::filesystem::path logPath; // empty when the user has no support folder

    static LogServiceConfigure shared();
};

enum class LogLevel { debug, info, error };

// The printed form of a value, as the wrappers write it.
template <typename Value> std::string describe(const Value& value)
{
    using Plain = std::remove_cvref_t<Value>;
    if constexpr (std::is_convertible_v<const Value&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<Plain, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_arithmetic_v<Plain>) {
        std::ostringstream stream;
        stream << value;
        return stream.str();
    } else if constexpr (std::is_same_v<Plain, nlohmann::json>) {
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } else if constexpr (std::is_constructible_v<nlohmann::json, const Value&>) {
        return nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } else {
        std::ostringstream stream;
        stream << value;
        return stream.str();
    }
}

// The desktop agent's launch makes the log file and writes its launch header at
// once; a headless command leaves the file alone until a line goes to it.
void openLogFileForLaunch();

// Writes one message at a level with the wrapper's origin; the wrappers call it.
void writeLogMessage(LogLevel level, std::string message);

template <typename Value> void logDebug(const Value& value)
{
    writeLogMessage(LogLevel::debug, describe(value));
}

template <typename Value> void logInfo(const Value& value)
{
    writeLogMessage(LogLevel::info, describe(value));
}

template <typename Value> void logError(const Value& value)
{
    writeLogMessage(LogLevel::error, describe(value));
}

} // namespace vantrel
