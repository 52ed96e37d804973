#pragma once
// XML property lists: the format of bundle information (Info.plist) and of the
// UI configuration files. Reading is all-or-nothing: a file that is malformed,
// truncated or holds an element the format does not know gives no dictionary.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantrel::os {

struct PlistValue;
using PlistArray = std::vector<PlistValue>;
using PlistDictionary = std::map<std::string, PlistValue, std::less<>>;
using PlistData = std::vector<std::uint8_t>;
using PlistDate = std::chrono::sys_seconds;

struct PlistValue {
    std::variant<std::string, std::int64_t, double, bool, PlistDate, PlistData, PlistArray, PlistDictionary> value;

    const std::string* string() const { return std::get_if<std::string>(&value); }
    const std::int64_t* integer() const { return std::get_if<std::int64_t>(&value); }
    const double* real() const { return std::get_if<double>(&value); }
    const bool* boolean() const { return std::get_if<bool>(&value); }
    const PlistDate* date() const { return std::get_if<PlistDate>(&value); }
    const PlistData* data() const { return std::get_if<PlistData>(&value); }
    const PlistArray* array() const { return std::get_if<PlistArray>(&value); }
    const PlistDictionary* dictionary() const { return std::get_if<PlistDictionary>(&value); }

    // A number of either kind, as a double.
    std::optional<double> number() const;
};

// The top-level dictionary of a property list held in memory.
std::optional<PlistDictionary> parsePropertyList(std::string_view xml);

// The top-level dictionary of the file at path; none when it cannot be read or parsed.
std::optional<PlistDictionary> readPropertyList(const std::filesystem::path& path);

// The text under key, when the dictionary has one there.
std::optional<std::string> stringForKey(const PlistDictionary& dictionary, std::string_view key);

} // namespace vantrel::os
