/*
 * Parses a UI configuration property list into colours and per-key styles. The Colors section is
 * read first and takes only hex values; the Keys section is read next, and each attribute of each
 * key goes through KeyReader, which matches it against its tables and can resolve colour names
 * against the colours already read. The first problem anywhere turns into a refusal with a
 * message, and the half-built configuration is dropped. readUIConfiguration adds a size limit
 * before and after reading the file.
 */
#include "platform/PlinthUITools/UIConfiguration.h"

#include "oslinux/files/PropertyList.h"
#include "oslinux/text/EnumNames.h"

#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <system_error>

namespace plinth {
namespace {

using vantrel::os::PlistDictionary;
using vantrel::os::PlistValue;

// Inclusive bound for X and Y in both directions, and the upper bound of Width, Height and
// CornerRadius.
constexpr double kMaxCoordinate = 4096;

struct Refusal {
    std::string reason;
};

// For example, where("Close", "X") gives: key "Close", attribute "X".
std::string where(std::string_view key, std::string_view attribute)
{
    return "key \"" + std::string(key) + "\", attribute \"" + std::string(attribute) + "\"";
}

// Either case is accepted: 'b' and 'B' both give 11; any other character gives -1.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Bounds are inclusive, so a FontSize of 1 or 200 is taken while 0.5 is refused; NaN and
// infinities are refused before the range test.
std::optional<double> numberIn(const PlistValue& value, double lowest, double highest)
{
    auto number = value.number();
    if (!number || !std::isfinite(*number) || *number < lowest || *number > highest) {
        return std::nullopt;
    }
    return number;
}

template <typename Enumeration, std::size_t Count>
std::optional<Enumeration> named(const PlistValue& value, const vantrel::os::text::EnumNames<Enumeration, Count>& names)
{
    // A non-string value gives none, as does text the table does not name.
    const auto* text = value.string();
    return text != nullptr ? names.named(*text) : std::nullopt;
}

constexpr auto kWeights = vantrel::os::text::enumNames<FontWeight>({
    {FontWeight::light, "light"},
    {FontWeight::regular, "regular"},
    {FontWeight::medium, "medium"},
    {FontWeight::semibold, "semibold"},
    {FontWeight::bold, "bold"},
});
static_assert(kWeights.coversUpTo(FontWeight::bold));

constexpr auto kAlignments = vantrel::os::text::enumNames<TextAlignment>({
    {TextAlignment::natural, "natural"},
    {TextAlignment::left, "left"},
    {TextAlignment::center, "center"},
    {TextAlignment::right, "right"},
});
static_assert(kAlignments.coversUpTo(TextAlignment::right));

// Reads one attribute of one key into a KeyStyle. It holds references to the configuration being
// built and to the key's name, so it is made per key inside the parse loop and must not outlive
// either.
class KeyReader {
public:
    KeyReader(const UIConfiguration& configuration, std::string_view key) : colors_(configuration), key_(key) {}

    std::optional<Refusal> read(std::string_view attribute, const PlistValue& value, KeyStyle& style) const
    {
        using Number = std::optional<double> KeyStyle::*;
        using Color = std::optional<Rgba> KeyStyle::*;
        struct NumberAttribute {
            std::string_view name;
            Number member;
            double lowest;
            double highest;
        };
        // Each entry pairs an attribute name with the KeyStyle member it fills and its inclusive
        // range, so adding a numeric attribute needs only a new row.
        static const std::array numbers{
            NumberAttribute{"X", &KeyStyle::x, -kMaxCoordinate, kMaxCoordinate},
            NumberAttribute{"Y", &KeyStyle::y, -kMaxCoordinate, kMaxCoordinate},
            NumberAttribute{"Width", &KeyStyle::width, 0, kMaxCoordinate},
            NumberAttribute{"Height", &KeyStyle::height, 0, kMaxCoordinate},
            NumberAttribute{"CornerRadius", &KeyStyle::cornerRadius, 0, kMaxCoordinate},
            NumberAttribute{"BorderWidth", &KeyStyle::borderWidth, 0, 64},
            NumberAttribute{"FontSize", &KeyStyle::fontSize, 1, 200},
        };
        static const std::array<std::pair<std::string_view, Color>, 4> colors{{
            {"BackgroundColor", &KeyStyle::backgroundColor},
            {"BorderColor", &KeyStyle::borderColor},
            {"TextColor", &KeyStyle::textColor},
            {"ProgressColor", &KeyStyle::progressColor},
        }};
        for (const auto& entry : numbers) {
            if (attribute == entry.name) {
                auto number = numberIn(value, entry.lowest, entry.highest);
                if (!number) {
                    return Refusal{where(key_, attribute) + " needs a number within range"};
                }
                style.*entry.member = number;
                return std::nullopt;
            }
        }
        for (const auto& [name, member] : colors) {
            if (attribute == name) {
                auto color = colorFor(value);
                if (!color) {
                    return Refusal{where(key_, attribute) + " needs a defined colour key or #RRGGBB[AA]"};
                }
                style.*member = color;
                return std::nullopt;
            }
        }
        if (attribute == "FontFamily") {
            const auto* text = value.string();
            if (text == nullptr || text->empty() || text->size() > 128) {
                return Refusal{where(key_, attribute) + " needs a font family name"};
            }
            style.fontFamily = *text;
            return std::nullopt;
        }
        if (attribute == "FontWeight") {
            // The field is assigned before the check, so a bad name clears it; the whole file is
            // refused in that case anyway.
            style.fontWeight = named(value, kWeights);
            return style.fontWeight ? std::nullopt
                                    : std::optional(Refusal{where(key_, attribute) +
                                                            " needs light, regular, medium, semibold or bold"});
        }
        if (attribute == "Alignment") {
            style.alignment = named(value, kAlignments);
            return style.alignment
                       ? std::nullopt
                       : std::optional(Refusal{where(key_, attribute) + " needs natural, left, center or right"});
        }
        // Names are compared exactly, so a differently cased name such as "x" ends here too.
        return Refusal{where(key_, attribute) + " is not an attribute the kit knows"};
    }

private:
    std::optional<Rgba> colorFor(const PlistValue& value) const
    {
        const auto* text = value.string();
        if (text == nullptr) {
            return std::nullopt;
        }
        // A defined colour key is looked up before hex parsing, so a key whose name is itself hex
        // text wins over the literal value.
        if (const auto* defined = colors_.color(*text)) {
            return *defined;
        }
        return parseHexColor(*text);
    }

    const UIConfiguration& colors_;
    std::string_view key_;
};

UIConfigurationResult refuse(std::string reason)
{
    return {std::nullopt, std::move(reason)};
}

} // namespace

const Rgba* UIConfiguration::color(std::string_view key) const
{
    auto found = colors.find(key);
    // The pointer stays valid while the configuration's map is left unchanged.
    return found == colors.end() ? nullptr : &found->second;
}

const KeyStyle* UIConfiguration::style(std::string_view key) const
{
    auto found = keys.find(key);
    return found == keys.end() ? nullptr : &found->second;
}

std::optional<Rgba> parseHexColor(std::string_view text)
{
    // The length test comes first, so an empty text never reaches front().
    if ((text.size() != 7 && text.size() != 9) || text.front() != '#') {
        return std::nullopt;
    }
    std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
    // For "#FF8000" the loop runs at i = 0, 2, 4 and reads the pairs at 1-2, 3-4 and 5-6, giving
    // 255, 128, 0 with alpha left at 255; for a 9-character text a fourth pass at i = 6 fills
    // alpha.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = hexDigit(text[i + 1]);
        const int low = hexDigit(text[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        channels[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return Rgba{channels[0], channels[1], channels[2], channels[3]};
}

UIConfigurationResult parseUIConfiguration(std::string_view xml)
{
    auto root = vantrel::os::parsePropertyList(xml);
    if (!root) {
        return refuse("not a well-formed property list");
    }
    UIConfiguration configuration;

    auto colorsEntry = root->find("Colors");
    if (colorsEntry == root->end() || colorsEntry->second.dictionary() == nullptr) {
        return refuse("\"Colors\" needs to be a dictionary");
    }
    // Colour values here may only be hex: a colour cannot name another colour key.
    for (const auto& [key, value] : *colorsEntry->second.dictionary()) {
        const auto* text = value.string();
        auto color = text ? parseHexColor(*text) : std::nullopt;
        if (key.empty() || !color) {
            return refuse("colour \"" + key + "\" needs #RRGGBB or #RRGGBBAA");
        }
        configuration.colors.emplace(key, *color);
    }

    // Keys is read after Colors so that KeyReader can resolve colour keys against the table
    // already built.
    auto keysEntry = root->find("Keys");
    if (keysEntry == root->end() || keysEntry->second.dictionary() == nullptr) {
        return refuse("\"Keys\" needs to be a dictionary");
    }
    for (const auto& [key, value] : *keysEntry->second.dictionary()) {
        const auto* attributes = value.dictionary();
        if (key.empty() || attributes == nullptr) {
            return refuse("key \"" + key + "\" needs a dictionary of attributes");
        }
        KeyStyle style;
        const KeyReader reader(configuration, key);
        for (const auto& [attribute, attributeValue] : *attributes) {
            if (auto refusal = reader.read(attribute, attributeValue, style)) {
                return refuse(std::move(refusal->reason));
            }
        }
        configuration.keys.emplace(key, std::move(style));
    }
    // On success the error text stays empty, as the result type requires.
    return {std::move(configuration), {}};
}

UIConfigurationResult readUIConfiguration(const std::filesystem::path& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // A missing path or a directory fails here and is reported as unreadable.
    if (error) {
        return refuse("cannot be read");
    }
    if (size > kMaxConfigurationFileSize) {
        return refuse("is larger than a configuration file can be");
    }
    // Binary mode hands the bytes to the parser unchanged.
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return refuse("cannot be read");
    }
    std::string contents(std::istreambuf_iterator<char>(stream), {});
    // Checked again because the file may have grown between the size query and the read.
    if (contents.size() > kMaxConfigurationFileSize) {
        return refuse("is larger than a configuration file can be");
    }
    return parseUIConfiguration(contents);
}

} // namespace plinth
