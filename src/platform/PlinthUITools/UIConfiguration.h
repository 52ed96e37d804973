#pragma once
// What a UI configuration file says, and the parser that reads one. Plain C++
// (no Qt), so the parser can be fuzzed on its own.
//
// The file is an XML property list whose top-level dictionary holds:
//   Colors  a dictionary from colour key ("Color-1", ...) to "#RRGGBB" or "#RRGGBBAA"
//   Keys    a dictionary from configuration key to a dictionary of attributes:
//     X, Y, Width, Height            numbers (points): the frame setFrame gives a widget;
//                                    each one is optional and only what is given changes
//     BackgroundColor, BorderColor   colour key or "#RRGGBB[AA]"
//     CornerRadius, BorderWidth      numbers
//     FontFamily                     text;  FontSize  number;  FontWeight  light|regular|medium|semibold|bold
//     TextColor                      colour key or "#RRGGBB[AA]"
//     Alignment                      natural|left|center|right (natural follows the language's direction)
//     ProgressColor                  colour key or "#RRGGBB[AA]" (the gauge's ring)
// A file is taken whole or not at all: malformed XML, a missing or wrongly
// typed section, an unknown attribute, a value of the wrong kind, a number out
// of range or a colour that names no defined key refuses the file.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace plinth {

struct Rgba {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
    bool operator==(const Rgba&) const = default;
};

enum class FontWeight { light, regular, medium, semibold, bold };
enum class TextAlignment { natural, left, center, right };

// Everything one configuration key may say; what it leaves out stays as the widget has it.
struct KeyStyle {
    std::optional<double> x;
    std::optional<double> y;
    std::optional<double> width;
    std::optional<double> height;
    std::optional<Rgba> backgroundColor;
    std::optional<Rgba> borderColor;
    std::optional<double> cornerRadius;
    std::optional<double> borderWidth;
    std::optional<std::string> fontFamily;
    std::optional<double> fontSize;
    std::optional<FontWeight> fontWeight;
    std::optional<Rgba> textColor;
    std::optional<TextAlignment> alignment;
    std::optional<Rgba> progressColor;

    bool hasFrame() const { return x || y || width || height; }
    bool hasLook() const { return backgroundColor || borderColor || cornerRadius || borderWidth; }
    bool hasText() const { return fontFamily || fontSize || fontWeight || textColor || alignment; }
};

struct UIConfiguration {
    std::map<std::string, Rgba, std::less<>> colors;
    std::map<std::string, KeyStyle, std::less<>> keys;

    const Rgba* color(std::string_view key) const;
    const KeyStyle* style(std::string_view key) const;
};

// A parsed file, or why it was refused.
struct UIConfigurationResult {
    std::optional<UIConfiguration> configuration;
    std::string error; // empty when configuration holds a value
};

// Files larger than this are refused unread: no configuration comes near it.
inline constexpr std::uintmax_t kMaxConfigurationFileSize = 1024 * 1024;

UIConfigurationResult parseUIConfiguration(std::string_view xml);
UIConfigurationResult readUIConfiguration(const std::filesystem::path& path);

// "#RRGGBB" or "#RRGGBBAA" (either case); none for anything else.
std::optional<Rgba> parseHexColor(std::string_view text);

} // namespace plinth
