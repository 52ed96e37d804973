#pragma once
// The log file's destination: lines are formatted on the caller's thread and
// written, in order, by one background thread. The writer is woken only when it
// sleeps, so a burst of lines costs the callers one wake-up, not one per line.
// Everything queued is written before the sink is destroyed.

#include <spdlog/details/file_helper.h>
#include <spdlog/sinks/base_sink.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantrel {

class BackgroundFileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    // Opens the file for appending; throws spdlog::spdlog_ex when it cannot.
    explicit BackgroundFileSink(const std::filesystem::path& path);
    ~BackgroundFileSink() override;

protected:
    void sink_it_(const spdlog::details::log_msg& message) override;
    void flush_() override {}

private:
    void writeLoop(std::stop_token stop);

    spdlog::details::file_helper file_;
    std::mutex queueMutex_;
    std::condition_variable_any queueChanged_;
    std::vector<std::string> queue_;
    bool writerSleeping_ = false;
    std::jthread writer_; // last: started after everything it uses exists
};

} // namespace vantrel
