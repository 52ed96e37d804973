#pragma once
// The release behind RAMService::freeUpRam, synchronous, with the way to the
// kernel chosen by the caller (tests take each way on purpose).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vantrel::vigil {

enum class ReleaseRoute {
    direct, // this process writes the kernel's control files itself (administrators)
    helper, // the privileged helper does it, started through pkexec
};

// direct for an administrator, helper for everyone else.
ReleaseRoute routeForThisProcess();

struct ReleaseOutcome {
    bool released = false;
    std::string amount = "0 KB";
    std::optional<std::string> error;
};

ReleaseOutcome releaseMemory(ReleaseRoute route);

// Where the privileged helper is installed, under the system root.
std::filesystem::path releaseHelperPath();

// 300 -> "300 KB", 524600 -> "512.3 MB", 1572864 -> "1.50 GB" (powers of 1024).
std::string releasedAmountText(std::uint64_t kibibytes);

} // namespace vantrel::vigil
