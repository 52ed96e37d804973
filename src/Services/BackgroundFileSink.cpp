/*
 * Queues log lines from callers and writes them to the log file on one background thread. The
 * calling threads format each line and append it to queue_ under queueMutex_. writeLoop swaps out
 * the whole queue as a batch, and write turns the batch into a single append. queuedLines_ and
 * finishedLines_ count lines in and lines done, so flush_ can wait for exactly the lines queued
 * before it was called. On destruction the writer drains whatever is left before it returns.
 */
#include "Services/BackgroundFileSink.h"

#include "oslinux/dispatch/Dispatch.h"

#include <exception>
#include <utility>

namespace vantrel {

// settings_ is declared before file_, so it is already filled when file_ is built from its path
// and size limit.
BackgroundFileSink::BackgroundFileSink(Settings settings)
    : settings_(std::move(settings)), file_(settings_.path, settings_.sizeLimit)
{
    // The thread starts last, in the body, once every member it uses exists.
    writer_ = std::jthread(
        [this](std::stop_token stop) { dispatch::runContained("the log file's writer", [&] { writeLoop(stop); }); });
}

BackgroundFileSink::~BackgroundFileSink()
{
    writer_.request_stop();
    queueChanged_.notify_all();
    // The writer empties the queue before it returns, so this join returns only when every queued
    // line has been written or given up.
    writer_.join();
}

// This runs outside the sink's own lock, so formatter_ is used under mutex_ here. The text then
// goes to launchHeader_, which the writer reads under queueMutex_.
void BackgroundFileSink::holdForLaunchHeader(const spdlog::details::log_msg& message)
{
    spdlog::memory_buf_t formatted;
    {
        std::lock_guard lock(mutex_);
        formatter_->format(message, formatted);
    }
    std::lock_guard lock(queueMutex_);
    launchHeader_.append(formatted.data(), formatted.size());
}

void BackgroundFileSink::openForLaunch()
{
    // An empty line writes nothing itself, but its batch opens the file and writes the header.
    enqueue({});
}

// base_sink calls this with mutex_ already held, so formatter_ needs no lock of its own here.
void BackgroundFileSink::sink_it_(const spdlog::details::log_msg& message)
{
    spdlog::memory_buf_t formatted;
    formatter_->format(message, formatted);
    enqueue(std::string(formatted.data(), formatted.size()));
}

void BackgroundFileSink::enqueue(std::string line)
{
    bool wake = false;
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back(std::move(line));
        ++queuedLines_;
        // Only the first line after the writer went to sleep sends a notify: a burst of 100 lines
        // costs one wake-up.
        wake = writerSleeping_;
        writerSleeping_ = false;
    }
    if (wake) {
        queueChanged_.notify_one();
    }
}

void BackgroundFileSink::flush_()
{
    std::unique_lock lock(queueMutex_);
    // Lines queued after this point do not lengthen the wait.
    const auto target = queuedLines_;
    if (writerSleeping_ && !queue_.empty()) {
        writerSleeping_ = false;
        queueChanged_.notify_one();
    }
    // finishedLines_ also counts lines that were lost to a failed write, so flush_ returns even
    // while the file is failing.
    queueChanged_.wait(lock, [&] { return finishedLines_ >= target; });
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
            // The wait ends either when lines arrive or when a stop is requested, so an empty
            // queue here means a stop with nothing left to write.
            if (queue_.empty()) {
                return; // stop was requested and nothing is left to write
            }
            batch.swap(queue_);
        }
        try {
            write(batch);
        } catch (const std::exception& error) {
            tell(std::string("File logging failed: ") + error.what());
        } catch (...) {
            tell("File logging failed.");
        }
        {
            std::lock_guard lock(queueMutex_);
            // A batch that threw or failed still counts as done, or flush_ would wait forever.
            finishedLines_ += batch.size();
        }
        queueChanged_.notify_all(); // flush_ waits on it too
        batch.clear();
    }
}

// One write per batch (the header and marker with the launch's first), so a
// crash loses at most the lines being written.
void BackgroundFileSink::write(const std::vector<std::string>& batch)
{
    std::string bytes;
    std::string reason;
    // The file is opened again for each batch while it fails; failing_ keeps a run of failures
    // down to one report.
    if (!file_.open(reason)) {
        if (!failing_) {
            tell("File logging failed, its lines are lost until it works again: " + reason);
            failing_ = true;
        }
        return;
    }
    // The header stays pending until an append succeeds, so a failed first batch sends it again
    // with the next batch.
    if (!launchHeaderWritten_) {
        // The marker goes in only when the file already holds bytes from an earlier launch.
        if (file_.size() > 0 && !settings_.appendMarker.empty()) {
            bytes += settings_.appendMarker;
            bytes += '\n';
        }
        std::lock_guard lock(queueMutex_);
        bytes += launchHeader_;
    }
    for (const auto& line : batch) {
        bytes += line;
    }
    if (!file_.append(bytes, reason)) {
        if (!failing_) {
            tell("File logging failed, its lines are lost until it works again: " + reason);
            failing_ = true;
        }
        return;
    }
    launchHeaderWritten_ = true;
    if (failing_) {
        failing_ = false;
        tell("File logging works again: " + file_.path().string());
    }
}

// noexcept, because the writer thread must not throw out of its reporting.
void BackgroundFileSink::tell(const std::string& message) noexcept
{
    try {
        if (settings_.report) {
            settings_.report(message);
        }
    } catch (...) {
        // The report goes to the system log; if even that fails there is nobody left to tell.
    }
}

} // namespace vantrel
