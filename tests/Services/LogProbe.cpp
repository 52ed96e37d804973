// A process that logs the way the agent does, for tests that need a fresh
// process (the configuration is built once per process). What the system-log
// destination writes is appended to the file named by VANTREL_PROBE_SYSTEM_LOG.
//
//   log_probe levels       one line at each level, and a map on one line
//   log_probe threads N    N threads make the first log call at the same moment

#include "Services/LogFacility.h"
#include "Services/LogService.h"
#include "oslinux/logging/SystemLog.h"

#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv)
{
    const char* systemLogPath = std::getenv("VANTREL_PROBE_SYSTEM_LOG");
    std::mutex systemLogMutex;
    std::ofstream systemLog(systemLogPath != nullptr ? systemLogPath : "/dev/null", std::ios::app);
    vantrel::os::ScopedSystemLogWriter capture([&](vantrel::os::SystemLogPriority, std::string_view line) {
        std::lock_guard lock(systemLogMutex);
        systemLog << line << '\n' << std::flush;
    });

    const std::string scenario = argc > 1 ? argv[1] : "";
    if (scenario == "levels") {
        vantrel::logDebug("a debug line");
        vantrel::logInfo(std::string("an info line"));
        vantrel::logError(42);
        vantrel::logInfo(
            std::map<std::string, nlohmann::json>{{"objectId", "x1"}, {"code", 201}, {"nested", {{"a", 1}}}});
        return 0;
    }
    if (scenario == "threads" && argc > 2) {
        const int count = std::atoi(argv[2]);
        std::barrier start(count);
        std::mutex facilitiesMutex;
        std::set<const vantrel::LogFacility*> facilities;
        std::vector<std::jthread> threads;
        for (int i = 0; i < count; ++i) {
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                vantrel::logInfo("thread " + std::to_string(i));
                std::lock_guard lock(facilitiesMutex);
                facilities.insert(vantrel::LogServiceConfigure::shared().log.get());
            });
        }
        threads.clear();
        std::printf("configurations: %zu\n", facilities.size());
        return 0;
    }
    std::fputs("usage: log_probe levels | threads N\n", stderr);
    return 2;
}
