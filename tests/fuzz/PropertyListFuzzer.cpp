// The property-list reader on arbitrary bytes: it must refuse or accept without
// crashing, and what it accepts must be a tree no deeper than it allows.

#include "oslinux/files/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

// Walks the tree without recursion and returns its depth.
std::size_t depthOf(const vantrel::os::PlistDictionary& top)
{
    std::size_t deepest = 0;
    std::vector<std::pair<const vantrel::os::PlistValue*, std::size_t>> pending;
    for (const auto& [key, value] : top) {
        pending.emplace_back(&value, 1);
    }
    while (!pending.empty()) {
        const auto [value, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        if (const auto* array = value->array()) {
            for (const auto& item : *array) {
                pending.emplace_back(&item, depth + 1);
            }
        } else if (const auto* dictionary = value->dictionary()) {
            for (const auto& [key, item] : *dictionary) {
                pending.emplace_back(&item, depth + 1);
            }
        }
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto dictionary = vantrel::os::parsePropertyList(bytes);
    if (!dictionary) {
        return 0;
    }
    check(depthOf(*dictionary) <= 130);
    for (const auto& [key, value] : *dictionary) {
        const auto text = vantrel::os::stringForKey(*dictionary, key);
        check(text.has_value() == (value.string() != nullptr));
        if (auto number = value.number()) {
            check(value.integer() != nullptr || value.real() != nullptr);
        }
    }
    return 0;
}
