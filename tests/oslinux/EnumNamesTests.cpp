// The table that turns enumerators into the names they are written as and back.

#include "oslinux/text/EnumNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace vantrel::os::text {
namespace {

enum class Shade { light, dark, system };

// Each enumerator is paired with its written name at compile time. coversUpTo checks that every
// value up to the given one has an entry, so a gap fails the static_assert.
constexpr auto kShades = enumNames<Shade>({{Shade::light, "light"}, {Shade::dark, "dark"}, {Shade::system, "system"}});
static_assert(kShades.coversUpTo(Shade::system));
static_assert(!enumNames<Shade>({{Shade::light, "light"}, {Shade::system, "system"}}).coversUpTo(Shade::system),
              "a value left out in the middle is found");

TEST(EnumNames, ReadsBothWaysAndRefusesWhatItDoesNotHold)
{
    for (const auto& [shade, name] : kShades.entries()) {
        EXPECT_EQ(kShades.name(shade), name);
        EXPECT_EQ(kShades.named(name), shade);
    }
    // 7 names no enumerator, and name answers it with an empty string.
    EXPECT_EQ(kShades.name(static_cast<Shade>(7)), "");

    const struct {
        std::string_view text;
        std::optional<Shade> exact;
        std::optional<Shade> anyCase;
    } cases[] = {
        {"dark", Shade::dark, Shade::dark},      {"Dark", std::nullopt, Shade::dark},
        {"SYSTEM", std::nullopt, Shade::system}, {"dar", std::nullopt, std::nullopt},
        {"darker", std::nullopt, std::nullopt},  {"", std::nullopt, std::nullopt},
    };
    // named matches the whole text exactly, and namedIgnoringCase differs from it only in letter
    // case. Neither accepts a prefix, a longer word or an empty text.
    for (const auto& entry : cases) {
        EXPECT_EQ(kShades.named(entry.text), entry.exact) << entry.text;
        EXPECT_EQ(kShades.namedIgnoringCase(entry.text), entry.anyCase) << entry.text;
    }
}

} // namespace
} // namespace vantrel::os::text
