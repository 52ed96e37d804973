// A process that logs the way the agent does, for tests that need a fresh
// process (the configuration is built once per process). What the system-log
// destination writes is appended to the file named by VANTREL_PROBE_SYSTEM_LOG.
//
//   log_probe levels       one line at each level, and a map on one line
//   log_probe threads N    N threads make the first log call at the same moment
//   log_probe debug        debug lines only
//   log_probe full-disk    writes that fail (the file may not grow, as on a full
//                          disk), then room again

#include "Services/LogFacility.h"
#include "Services/LogService.h"
#include "oslinux/logging/SystemLog.h"

#include <sys/resource.h>

#include <barrier>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

int runScenario(int argc, char** argv)
{
    const std::string scenario = argc > 1 ? argv[1] : "";
    if (scenario == "levels") {
        vantrel::logDebug("a debug line");
        vantrel::logInfo(std::string("an info line"));
        vantrel::logError(42);
        vantrel::logInfo(
            std::map<std::string, nlohmann::json>{{"objectId", "x1"}, {"code", 201}, {"nested", {{"a", 1}}}});
        return 0;
    }
    if (scenario == "debug") {
        vantrel::logDebug("a debug line");
        vantrel::logDebug("another debug line");
        return 0;
    }
    if (scenario == "full-disk") {
        const auto log = vantrel::LogServiceConfigure::shared().log;
        vantrel::logInfo("before the disk filled up");
        log->flush();
        // The file may not grow past its size: every write fails with EFBIG, as one
        // on a full disk fails with ENOSPC.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit full{
            static_cast<rlim_t>(std::filesystem::file_size(vantrel::LogServiceConfigure::shared().logPath)),
            limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
        for (int i = 0; i < 3; ++i) {
            vantrel::logInfo("lost line " + std::to_string(i));
            log->flush();
        }
        setrlimit(RLIMIT_FSIZE, &limit);
        vantrel::logInfo("after the disk had room again");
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
    std::fputs("usage: log_probe levels | threads N | debug | full-disk\n", stderr);
    return 2;
}

} // namespace

// The system log's lines are kept in memory while the scenario runs (a scenario
// may forbid files to grow) and written out once every file line has been written.
int main(int argc, char** argv)
{
    std::mutex systemLogMutex;
    std::vector<std::string> systemLines;
    int status = 0;
    {
        vantrel::os::ScopedSystemLogWriter capture([&](vantrel::os::SystemLogPriority, std::string_view line) {
            std::lock_guard lock(systemLogMutex);
            systemLines.emplace_back(line);
        });
        status = runScenario(argc, argv);
        vantrel::LogServiceConfigure::shared().log->flush();
    }
    const char* systemLogPath = std::getenv("VANTREL_PROBE_SYSTEM_LOG");
    std::ofstream systemLog(systemLogPath != nullptr ? systemLogPath : "/dev/null", std::ios::app);
    for (const auto& line : systemLines) {
        systemLog << line << '\n';
    }
    return status;
}
