#pragma once
// Memory: how much is in use, and asking the kernel to give some back.

#include <functional>
#include <optional>
#include <string>

namespace vantrel::vigil {

class RAMService {
public:
    // released: whether the release went through; amount: what it gave back, a
    // number, a blank and "KB", "MB" or "GB" ("512.3 MB"); error: why it failed.
    using FreeUpRamFinish =
        std::function<void(bool released, const std::string& amount, const std::optional<std::string>& error)>;

    // The fraction of memory in use, (MemTotal - MemAvailable) / MemTotal, always
    // finite and within 0 to 1; none when the figures cannot be read.
    static std::optional<double> getRamPercent();

    // On a worker of the global queue: measures free memory, flushes dirty pages,
    // drops clean caches, compacts memory and measures again; then calls `finish`
    // exactly once, on that worker. An administrator releases directly; anyone else
    // goes through the project's privileged helper under pkexec, and without that
    // right the release fails with an error text and changes nothing. A caller that
    // wants the answer on the main thread wraps finish in dispatch::onMainThread.
    static void freeUpRam(FreeUpRamFinish finish);
};

} // namespace vantrel::vigil
