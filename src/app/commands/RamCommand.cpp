/*
 * Releases memory through the RAM service under a temporary dispatcher and turns the callback's
 * answer into output and an exit code.
 */
#include "app/commands/RamCommand.h"

#include "app/commands/CommandDispatcher.h"
#include "platform/Vigil/RAMService.h"

#include <cstdio>
#include <future>
#include <optional>
#include <string>

namespace vantrel::cli {
namespace {

// Holds the callback's three arguments, copied so they outlive it.
struct ReleaseResult {
    bool released = false;
    std::string amount;
    std::optional<std::string> error;
};

} // namespace

int runRamCommand(const RamRequest&)
{
    CommandDispatcher dispatcher;
    std::promise<ReleaseResult> answer;
    auto result = answer.get_future();
    vigil::RAMService::freeUpRam(
        [&answer](bool released, const std::string& amount, const std::optional<std::string>& error) {
            answer.set_value(ReleaseResult{released, amount, error});
        });
    // Blocks until the callback sets the promise.
    const auto outcome = result.get();
    if (!outcome.released) {
        // Without an error text, a fixed message is printed.
        std::fprintf(stderr, "vantrelmenu: %s\n", outcome.error.value_or("Releasing memory failed.").c_str());
        return 1;
    }
    std::printf("Released %s.\n", outcome.amount.c_str());
    return 0;
}

} // namespace vantrel::cli
