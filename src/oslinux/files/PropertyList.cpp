/*
 * Parses an XML property list with pugixml into a tree of PlistValue variants and requires a
 * single dict as the content, either bare or wrapped in one plist element. parseValue dispatches
 * on the element name and recurses through parseDictionary and parseArray, carrying a depth
 * counter. Each helper returns none on a bad piece, and that none travels up to the top, so one
 * bad element rejects the whole file. Scalar text is converted by separate helpers for integers,
 * reals, ISO dates and base64 data.
 */
#include "oslinux/files/PropertyList.h"

#include "oslinux/files/SmallFileRead.h"

#include <pugixml.hpp>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace vantrel::os {
namespace {

// Nesting deeper than this is refused rather than recursed into: a hostile file
// must not be able to exhaust the stack.
constexpr int kMaxDepth = 128;

// Declared ahead because dictionaries and arrays recurse back into it.
std::optional<PlistValue> parseValue(const pugi::xml_node& node, int depth);

std::optional<std::int64_t> parseInteger(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    // A leading plus is removed because from_chars refuses it. A minus is left for from_chars, and
    // an out-of-range value such as 9223372036854775808 gives result_out_of_range and so none.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    std::int64_t result = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    // The empty test catches text that was only blanks or a lone plus. The end test refuses
    // trailing characters, as in 12abc.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return result;
}

std::optional<double> parseReal(const std::string& text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    // strtod skips leading white space itself and also accepts forms such as 1e3, inf and
    // hexadecimal. Only trailing white space is skipped here before the end of the string is
    // required.
    double result = std::strtod(text.c_str(), &end);
    while (end != nullptr && *end != '\0' && std::isspace(static_cast<unsigned char>(*end))) {
        ++end;
    }
    if (end == text.c_str() || end == nullptr || *end != '\0') {
        return std::nullopt;
    }
    return result;
}

// ISO 8601 in UTC, the only form property lists write: 2001-01-01T00:00:00Z.
std::optional<PlistDate> parseDate(std::string_view text)
{
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::string copy(text);
    char zone = 0;
    // All seven conversions and a final Z are needed, so an offset such as +01:00 leaves zone as
    // '+' and is refused.
    if (std::sscanf(copy.c_str(), "%4d-%2u-%2uT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &zone) !=
            7 ||
        zone != 'Z') {
        return std::nullopt;
    }
    std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    // ok() rejects days such as February 30. A second of 60 is let through for a leap second and
    // rolls into the next minute in the sum below.
    if (!date.ok() || hour > 23 || minute > 59 || second > 60 || hour < 0 || minute < 0 || second < 0) {
        return std::nullopt;
    }
    return std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
           std::chrono::seconds(second);
}

std::optional<PlistData> parseData(std::string_view text)
{
    // Maps the standard base64 alphabet onto 0..63 and anything else onto -1.
    auto sextet = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    PlistData bytes;
    std::uint32_t accumulator = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            continue;
        }
        if (c == '=') {
            padding = true;
            continue;
        }
        int value = sextet(c);
        // Once an '=' has been seen, any later alphabet character fails. White space and more '='
        // are still skipped.
        if (value < 0 || padding) {
            return std::nullopt;
        }
        // Each character adds six bits, and once eight are held the top byte is emitted. "TWE="
        // gives 18 bits and the bytes 0x4D 0x61, with two bits left over. At most 13 low bits are
        // in use, so bits shifted off the top of the accumulator do not matter.
        accumulator = (accumulator << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>((accumulator >> bits) & 0xFF));
        }
    }
    return bytes;
}

// Text, CDATA and comments are allowed, so a key or a scalar holding a nested element is refused.
bool hasOnlyText(const pugi::xml_node& node)
{
    for (const auto& child : node.children()) {
        if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata &&
            child.type() != pugi::node_comment) {
            return false;
        }
    }
    return true;
}

// The element children of a container; none when it holds stray text or markup
// other than elements, white space and comments.
std::optional<std::vector<pugi::xml_node>> elementChildren(const pugi::xml_node& node)
{
    std::vector<pugi::xml_node> elements;
    for (const auto& child : node.children()) {
        if (child.type() == pugi::node_element) {
            elements.push_back(child);
        } else if (child.type() == pugi::node_comment) {
            continue;
        } else if (child.type() != pugi::node_pcdata ||
                   std::strspn(child.value(), " \t\r\n") != std::strlen(child.value())) {
            return std::nullopt;
        }
    }
    return elements;
}

std::optional<PlistValue> parseDictionary(const pugi::xml_node& node, int depth)
{
    const auto children = elementChildren(node);
    if (!children || children->size() % 2 != 0) {
        return std::nullopt; // stray text, or a key without its value
    }
    PlistDictionary dictionary;
    for (std::size_t i = 0; i < children->size(); i += 2) {
        const auto& key = (*children)[i];
        // Even positions must be key elements holding only text, and each is followed by its
        // value.
        if (std::strcmp(key.name(), "key") != 0 || !hasOnlyText(key)) {
            return std::nullopt;
        }
        auto value = parseValue((*children)[i + 1], depth + 1);
        if (!value) {
            return std::nullopt;
        }
        // A repeated key keeps its last value, since insert_or_assign overwrites.
        dictionary.insert_or_assign(key.text().get(), std::move(*value));
    }
    return PlistValue{std::move(dictionary)};
}

std::optional<PlistValue> parseArray(const pugi::xml_node& node, int depth)
{
    const auto children = elementChildren(node);
    if (!children) {
        return std::nullopt;
    }
    PlistArray array;
    for (const auto& child : *children) {
        auto value = parseValue(child, depth + 1);
        if (!value) {
            return std::nullopt;
        }
        array.push_back(std::move(*value));
    }
    return PlistValue{std::move(array)};
}

std::optional<PlistValue> parseValue(const pugi::xml_node& node, int depth)
{
    // Depth is 0 for the top dict and grows by one per container level. A value at depth 129 gives
    // none, and so does the whole list.
    if (depth > kMaxDepth) {
        return std::nullopt;
    }
    const std::string_view name = node.name();
    if (name == "dict") {
        return parseDictionary(node, depth);
    }
    if (name == "array") {
        return parseArray(node, depth);
    }
    if (name == "true" || name == "false") {
        // true and false must have no child node at all; even a comment inside is refused.
        if (node.first_child()) {
            return std::nullopt;
        }
        return PlistValue{name == "true"};
    }
    if (!hasOnlyText(node)) {
        return std::nullopt;
    }
    const std::string text = node.text().get();
    if (name == "string") {
        return PlistValue{text};
    }
    if (name == "integer") {
        if (auto integer = parseInteger(text)) {
            return PlistValue{*integer};
        }
        return std::nullopt;
    }
    if (name == "real") {
        if (auto real = parseReal(text)) {
            return PlistValue{*real};
        }
        return std::nullopt;
    }
    if (name == "date") {
        if (auto date = parseDate(text)) {
            return PlistValue{*date};
        }
        return std::nullopt;
    }
    if (name == "data") {
        if (auto data = parseData(text)) {
            return PlistValue{std::move(*data)};
        }
        return std::nullopt;
    }
    // An element name the format does not know, including a misspelt one, gives none.
    return std::nullopt;
}

} // namespace

std::optional<double> PlistValue::number() const
{
    // An integer is widened to double, which cannot hold every value above 2^53 exactly.
    if (const auto* asInteger = integer()) {
        return static_cast<double>(*asInteger);
    }
    if (const auto* asReal = real()) {
        return *asReal;
    }
    return std::nullopt;
}

std::optional<PlistDictionary> parsePropertyList(std::string_view xml)
{
    pugi::xml_document document;
    // Entities are not expanded beyond the five predefined ones, so a file cannot
    // make the parser reach outside itself.
    const auto result = document.load_buffer(xml.data(), xml.size(),
                                             pugi::parse_default | pugi::parse_declaration | pugi::parse_comments);
    if (!result) {
        return std::nullopt;
    }
    // Comments and the declaration may sit beside the document element, but a second element is
    // refused.
    pugi::xml_node top;
    for (const auto& child : document.children()) {
        if (child.type() == pugi::node_element) {
            if (top) {
                return std::nullopt; // two document elements
            }
            top = child;
        }
    }
    if (!top) {
        return std::nullopt;
    }
    pugi::xml_node content = top;
    // Inside plist exactly one element child is allowed, and a bare dict with no plist wrapper is
    // accepted too.
    if (std::strcmp(top.name(), "plist") == 0) {
        content = pugi::xml_node();
        for (const auto& child : top.children()) {
            if (child.type() == pugi::node_element) {
                if (content) {
                    return std::nullopt;
                }
                content = child;
            }
        }
    }
    if (!content || std::strcmp(content.name(), "dict") != 0) {
        return std::nullopt;
    }
    auto value = parseValue(content, 0);
    // Content was already checked to be a dict, so parseValue can only return a dictionary here.
    // The check guards the std::get that follows.
    if (!value || value->dictionary() == nullptr) {
        return std::nullopt;
    }
    return std::get<PlistDictionary>(std::move(value->value));
}

std::optional<PlistDictionary> readPropertyList(const std::filesystem::path& path)
{
    // readSmallFile refuses a file that is not regular or is over its size limit, so such a file
    // gives none before any parsing.
    const auto contents = readSmallFile(path);
    if (!contents) {
        return std::nullopt;
    }
    return parsePropertyList(*contents);
}

std::optional<std::string> stringForKey(const PlistDictionary& dictionary, std::string_view key)
{
    // The map's transparent comparator lets the string_view key be looked up without building a
    // std::string.
    auto found = dictionary.find(key);
    if (found == dictionary.end()) {
        return std::nullopt;
    }
    // A key holding another type, such as an integer, gives none rather than a converted text.
    if (const auto* text = found->second.string()) {
        return *text;
    }
    return std::nullopt;
}

} // namespace vantrel::os
