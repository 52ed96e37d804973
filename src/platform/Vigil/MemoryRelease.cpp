/*
 * Releases memory by the route the caller picks and reports the result as text. Free memory is
 * read before and after, and the release is made either directly or through the privileged helper.
 * The gain becomes an amount string. Every failure turns into one sentence for the user in
 * ReleaseOutcome::error, and no amount is measured then.
 */
#include "platform/Vigil/MemoryRelease.h"

#include "oslinux/privilege/KernelMemoryRelease.h"
#include "platform/Vigil/MemoryUse.h"
#include "oslinux/files/OsRoot.h"
#include "oslinux/privilege/PrivilegedHelper.h"
#include "oslinux/text/ByteCountFormatter.h"

namespace vantrel::vigil {
namespace {

// Ends each failure sentence in which memory was left as it was; a helper that ran and failed ends
// with a plain period instead.
constexpr const char* nothingReleased = "; nothing was released.";

std::string withDiagnostics(std::string text, const std::string& diagnostics)
{
    // Diagnostics appear in parentheses only when there are any, e.g. "... did not grant
    // (details)".
    if (!diagnostics.empty()) {
        text += " (" + diagnostics + ")";
    }
    return text;
}

// Why the helper did not release, in words for the user; none when it did.
std::optional<std::string> releaseThroughHelper()
{
    const auto helper = releaseHelperPath();
    const auto run = os::runPrivilegedHelper(helper);
    using Outcome = os::HelperRun::Outcome;
    // launchFailed, and any value the switch does not name, falls through to the sentence after
    // it.
    switch (run.outcome) {
    case Outcome::succeeded:
        return std::nullopt;
    case Outcome::launcherMissing:
        return std::string("Releasing memory needs administrator rights, and pkexec (polkit) is not installed") +
               nothingReleased;
    case Outcome::helperMissing:
        return "Releasing memory needs administrator rights, and the release helper is not installed at " +
               helper.string() + nothingReleased;
    case Outcome::declined:
        return std::string("Releasing memory needs administrator rights, and the authentication was dismissed") +
               nothingReleased;
    case Outcome::notAuthorized:
        return withDiagnostics("Releasing memory needs administrator rights, which polkit did not grant",
                               run.diagnostics) +
               nothingReleased;
    case Outcome::helperFailed:
        return withDiagnostics("The memory release helper failed with exit code " + std::to_string(run.exitCode),
                               run.diagnostics) +
               ".";
    case Outcome::launchFailed:
        break;
    }
    return withDiagnostics("The memory release helper could not be started", run.diagnostics) + nothingReleased;
}

} // namespace

ReleaseRoute routeForThisProcess()
{
    return os::isAdministrator() ? ReleaseRoute::direct : ReleaseRoute::helper;
}

std::filesystem::path releaseHelperPath()
{
    return os::systemPath(VANTREL_RELEASE_HELPER_PATH);
}

std::string releasedAmountText(std::uint64_t kibibytes)
{
    return os::kibibyteAmountText(kibibytes);
}

ReleaseOutcome releaseMemory(ReleaseRoute route)
{
    const auto before = readMemoryUse();
    // Without a first reading no gain could be measured, so the release is not tried at all.
    if (!before) {
        return {.error = std::string("Memory figures cannot be read from /proc/meminfo") + nothingReleased};
    }
    std::optional<std::string> failure;
    if (route == ReleaseRoute::direct) {
        if (auto detail = os::releaseKernelMemory()) {
            failure = "Releasing memory failed: " + *detail + ".";
        }
    } else {
        failure = releaseThroughHelper();
    }
    if (failure) {
        return {.error = std::move(failure)};
    }
    // Other programs keep allocating meanwhile; a release that shows no gain reports zero.
    const auto after = readMemoryUse();
    // Free memory of 1000000 KiB before and 1200000 after gives 200000; a missing second reading
    // or a drop gives 0, still reported as released.
    const std::uint64_t gained = after && after->freeKiB > before->freeKiB ? after->freeKiB - before->freeKiB : 0;
    return {.released = true, .amount = releasedAmountText(gained)};
}

} // namespace vantrel::vigil
