#include "Services/LogService.h"

#include "Services/LogFacility.h"
#include "oslinux/files/UserFolders.h"

namespace vantrel {
namespace {

// Every line names the wrapper as its origin, whoever called it.
constexpr const char* kSourceFile = "Services/LogService";
const spdlog::source_loc kDebugOrigin{kSourceFile, 80, "logDebug(_:)"};
const spdlog::source_loc kInfoOrigin{kSourceFile, 84, "logInfo(_:)"};
const spdlog::source_loc kErrorOrigin{kSourceFile, 92, "logError(_:)"};

// <Application Support>/com.corvish.vantrel/Logs/com.corvish.vantrel.log, named after
// the main application, whose support folder it is. The folder is made with the
// file, at the first line that goes there: a run that logs nothing to the file
// leaves the disk as it was.
std::filesystem::path workOutLogPath()
{
    auto support = os::applicationSupportFolder();
    if (!support) {
        return {};
    }
    return *support / "com.corvish.vantrel" / "Logs" / "com.corvish.vantrel.log";
}

LogServiceConfigure build()
{
    LogServiceConfigure configure;
    configure.logPath = workOutLogPath();
    configure.log = std::make_shared<LogFacility>(configure.logPath);
    configure.log->writeApplicationDetails();
    return configure;
}

} // namespace

LogServiceConfigure LogServiceConfigure::shared()
{
    static const LogServiceConfigure instance = build();
    return instance;
}

void openLogFileForLaunch()
{
    LogServiceConfigure::shared().log->openFileForLaunch();
}

void writeLogMessage(LogLevel level, std::string message)
{
    const auto configure = LogServiceConfigure::shared();
    switch (level) {
    case LogLevel::debug:
        configure.log->log(kDebugOrigin, spdlog::level::debug, message);
        break;
    case LogLevel::info:
        configure.log->log(kInfoOrigin, spdlog::level::info, message);
        break;
    case LogLevel::error:
        configure.log->log(kErrorOrigin, spdlog::level::err, message);
        break;
    }
}

} // namespace vantrel
