// The kernel-text helpers on arbitrary text: every view they hand back or leave
// behind must lie inside the text they were given.

#include "oslinux/text/KernelText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

bool inside(std::string_view part, std::string_view whole)
{
    return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace text = vantrel::os::text;
    const std::string_view contents(reinterpret_cast<const char*>(data), size);

    // Numbers one after another, as the readers take them; each step consumes text or stops.
    std::string_view cursor = contents;
    for (bool decimal = false;; decimal = !decimal) {
        const std::size_t before = cursor.size();
        const bool read = decimal ? text::nextDecimal(cursor).has_value() : text::nextUnsigned(cursor).has_value();
        check(inside(cursor, contents));
        if (!read) {
            break;
        }
        check(cursor.size() < before);
    }

    const auto trimmed = text::trimmed(contents);
    check(inside(trimmed, contents));
    if (!trimmed.empty()) {
        check(trimmed.front() != ' ' && trimmed.back() != ' ' && trimmed.back() != '\n');
    }
    (void)text::wholeNumber(contents);

    // The first line's text (up to a colon) is the key to look for.
    const std::string_view key = contents.substr(0, contents.find_first_of(":\n"));
    if (const auto line = text::lineAfterKey(contents, key)) {
        check(inside(*line, contents) && line->find('\n') == std::string_view::npos);
    }
    return 0;
}
