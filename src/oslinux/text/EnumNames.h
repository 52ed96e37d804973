#pragma once
// An enumeration's values with the names they are written as (settings, JSON
// members, configuration files), in one table read both ways, so a name and its
// reading cannot drift apart:
//   constexpr auto kModes = enumNames<Mode>({{Mode::light, "light"}, {Mode::dark, "dark"}});
//   static_assert(kModes.coversUpTo(Mode::dark));
//   kModes.name(Mode::dark) == "dark"; kModes.named("dark") == Mode::dark

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace vantrel::os::text {

template <typename Enum, std::size_t Count> class EnumNames {
public:
    using Entry = std::pair<Enum, std::string_view>;

    constexpr explicit EnumNames(const Entry (&entries)[Count])
    {
        for (std::size_t index = 0; index < Count; ++index) {
            entries_[index] = entries[index];
        }
    }

    // The name of value; "" for a value the table does not hold (one cast from a
    // number that no enumerator has).
    constexpr std::string_view name(Enum value) const
    {
        for (const auto& [known, text] : entries_) {
            if (known == value) {
                return text;
            }
        }
        return {};
    }

    // The value named exactly name; none for any other text.
    constexpr std::optional<Enum> named(std::string_view name) const
    {
        for (const auto& [value, known] : entries_) {
            if (known == name) {
                return value;
            }
        }
        return std::nullopt;
    }

    // The same in any letter case ("Dark" reads as "dark").
    constexpr std::optional<Enum> namedIgnoringCase(std::string_view name) const
    {
        for (const auto& [value, known] : entries_) {
            if (equalIgnoringCase(known, name)) {
                return value;
            }
        }
        return std::nullopt;
    }

    // Whether every enumerator from the first (0) to last has a name: checked where
    // the table is made, so a value added to the enumeration cannot go nameless.
    constexpr bool coversUpTo(Enum last) const
    {
        using Number = std::underlying_type_t<Enum>;
        for (Number number = 0; number <= static_cast<Number>(last); ++number) {
            bool found = false;
            for (const auto& entry : entries_) {
                found = found || entry.first == static_cast<Enum>(number);
            }
            if (!found) {
                return false;
            }
        }
        return true;
    }

    constexpr const std::array<Entry, Count>& entries() const { return entries_; }

private:
    static constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

    static constexpr bool equalIgnoringCase(std::string_view left, std::string_view right)
    {
        if (left.size() != right.size()) {
            return false;
        }
        for (std::size_t index = 0; index < left.size(); ++index) {
            if (lower(left[index]) != lower(right[index])) {
                return false;
            }
        }
        return true;
    }

    std::array<Entry, Count> entries_{};
};

// The table's size comes from the list: enumNames<Mode>({{Mode::a, "a"}, ...}).
template <typename Enum, std::size_t Count>
constexpr EnumNames<Enum, Count> enumNames(const std::pair<Enum, std::string_view> (&entries)[Count])
{
    return EnumNames<Enum, Count>(entries);
}

} // namespace vantrel::os::text
