#pragma once
// The log file's destination: lines are formatted on the caller's thread and
// written, in order, by one background thread. The writer is woken only when it
// sleeps, so a burst of lines costs the callers one wake-up, not one per line.
// Everything queued is written before the sink is destroyed.
//
// Nothing touches the disk before the first line for the file arrives: then the
// file is opened (LogFile), and the launch's header (the append marker, when the
// file already has lines, and the held application-details lines) goes before it.
// A write that fails loses its batch only: the failure is reported once, and
// the next batch opens the file afresh, so logging resumes once the disk allows.
// Nothing the writer meets leaves its thread.

#include "Services/LogFile.h"

#include <spdlog/sinks/base_sink.h>

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantrel {

class BackgroundFileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    struct Settings {
        std::filesystem::path path;
        std::uintmax_t sizeLimit = LogFile::defaultSizeLimit;
        // Written before this launch's first line when the file already holds lines.
        std::string appendMarker;
        // Told, on the writer thread, when file logging fails (once until it works
        // again) and when it works again.
        std::function<void(const std::string& message)> report;
    };

    explicit BackgroundFileSink(Settings settings);
    ~BackgroundFileSink() override;

    // Holds a line to be written before this launch's first line in the file,
    // and not at all when no line ever goes to the file.
    void holdForLaunchHeader(const spdlog::details::log_msg& message);

    // Opens the file and writes the launch header now, without a line of its own.
    void openForLaunch();

protected:
    void sink_it_(const spdlog::details::log_msg& message) override;
    // Waits until every line queued so far has been written or given up.
    void flush_() override;

private:
    void enqueue(std::string line);
    void writeLoop(std::stop_token stop);
    void write(const std::vector<std::string>& batch);
    void tell(const std::string& message) noexcept;

    Settings settings_;
    LogFile file_;                     // writer thread only
    bool launchHeaderWritten_ = false; // writer thread only
    bool failing_ = false;             // writer thread only

    std::mutex queueMutex_;
    std::condition_variable_any queueChanged_;
    std::vector<std::string> queue_;  // guarded by queueMutex_
    std::string launchHeader_;        // guarded by queueMutex_
    std::uint64_t queuedLines_ = 0;   // lines queued, guarded by queueMutex_
    std::uint64_t finishedLines_ = 0; // lines written or given up, guarded by queueMutex_
    bool writerSleeping_ = false;     // guarded by queueMutex_
    std::jthread writer_;             // last: started after everything it uses exists
};

} // namespace vantrel
