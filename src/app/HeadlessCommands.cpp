#include "app/HeadlessCommands.h"

#include <array>

namespace vantrel::cli {

std::span<const HeadlessCommand> headlessCommands()
{
    static const std::array<HeadlessCommand, 0> commands{};
    return commands;
}

} // namespace vantrel::cli
