// The configuration parser on arbitrary bytes: it must refuse or accept
// without crashing, and whatever it accepts must hold only what the kit can
// apply (finite numbers within their ranges).

#include "platform/PlinthUITools/UIConfiguration.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

void checkNumber(const std::optional<double>& value, double lowest, double highest)
{
    if (value) {
        check(std::isfinite(*value) && *value >= lowest && *value <= highest);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto result = plinth::parseUIConfiguration(bytes);
    check(result.configuration.has_value() == result.error.empty());
    if (!result.configuration) {
        return 0;
    }
    for (const auto& [key, style] : result.configuration->keys) {
        check(!key.empty());
        checkNumber(style.x, -4096, 4096);
        checkNumber(style.y, -4096, 4096);
        checkNumber(style.width, 0, 4096);
        checkNumber(style.height, 0, 4096);
        checkNumber(style.cornerRadius, 0, 4096);
        checkNumber(style.borderWidth, 0, 64);
        checkNumber(style.fontSize, 1, 200);
        if (style.fontFamily) {
            check(!style.fontFamily->empty());
        }
    }
    return 0;
}
