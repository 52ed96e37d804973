#include "Services/BackgroundFileSink.h"

namespace vantrel {

BackgroundFileSink::BackgroundFileSink(const std::filesystem::path& path)
{
    file_.open(path.string(), false);
    writer_ = std::jthread([this](std::stop_token stop) { writeLoop(stop); });
}

BackgroundFileSink::~BackgroundFileSink()
{
    writer_.request_stop();
    queueChanged_.notify_all();
    writer_.join();
}

void BackgroundFileSink::sink_it_(const spdlog::details::log_msg& message)
{
    spdlog::memory_buf_t formatted;
    formatter_->format(message, formatted);
    bool wake = false;
    {
        std::lock_guard lock(queueMutex_);
        queue_.emplace_back(formatted.data(), formatted.size());
        wake = writerSleeping_;
        writerSleeping_ = false;
    }
    if (wake) {
        queueChanged_.notify_one();
    }
}

void BackgroundFileSink::writeLoop(std::stop_token stop)
{
    std::vector<std::string> batch;
    for (;;) {
        {
            std::unique_lock lock(queueMutex_);
            writerSleeping_ = queue_.empty();
            queueChanged_.wait(lock, stop, [this] { return !queue_.empty(); });
            writerSleeping_ = false;
            if (queue_.empty()) {
                return; // stop was requested and nothing is left to write
            }
            batch.swap(queue_);
        }
        for (const auto& line : batch) {
            spdlog::memory_buf_t buffer;
            buffer.append(line.data(), line.data() + line.size());
            file_.write(buffer);
        }
        // Flushed per batch, so a crash loses at most the lines being written.
        file_.flush();
        batch.clear();
    }
}

} // namespace vantrel
