#include "platform/PlinthUITools/PlinthSwitchLanguageHelper.h"

#include "oslinux/files/OsRoot.h"
#include "platform/PlinthUITools/PlinthKitSettings.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace plinth {
namespace {

// Regions the kit ships texts of their own for; every other region falls back
// to its bare language.
constexpr std::array kRegionalVariants{std::string_view("pt-PT")};

bool isLetters(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

std::string lowered(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return result;
}

std::string uppered(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return result;
}

// The first language the desktop names. LANGUAGE is a colon-separated list of
// preferences; the others hold one locale name each.
std::string desktopLanguage()
{
    if (auto list = vantrel::os::environmentValue("LANGUAGE")) {
        std::string_view rest(*list);
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            auto code = PlinthSwitchLanguageHelper::normalizedCode(rest.substr(0, colon));
            if (!code.empty()) {
                return code;
            }
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (auto value = vantrel::os::environmentValue(variable)) {
            // The first variable that is set decides, even when it says "C".
            return PlinthSwitchLanguageHelper::normalizedCode(*value);
        }
    }
    return {};
}

} // namespace

std::string PlinthSwitchLanguageHelper::normalizedCode(std::string_view localeName)
{
    // language[_territory][.codeset][@modifier], or a BCP 47 tag language[-Script][-REGION]
    auto name = localeName.substr(0, std::min(localeName.find('.'), localeName.find('@')));
    const auto separator = name.find_first_of("_-");
    const auto language = name.substr(0, separator);
    if (language.size() < 2 || language.size() > 3 || !isLetters(language)) {
        return {};
    }
    auto code = lowered(language);
    if (separator == std::string_view::npos) {
        return code;
    }
    // The region is the first two-letter part after the language (a script such as "Latn" is skipped).
    auto rest = name.substr(separator + 1);
    while (!rest.empty()) {
        const auto next = rest.find_first_of("_-");
        const auto part = rest.substr(0, next);
        if (part.size() == 2 && isLetters(part)) {
            const auto regional = code + "-" + uppered(part);
            if (std::find(kRegionalVariants.begin(), kRegionalVariants.end(), regional) != kRegionalVariants.end()) {
                return regional;
            }
            break;
        }
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    }
    return code;
}

std::string PlinthSwitchLanguageHelper::getCurrentLanguage()
{
    if (auto chosen = PlinthKitSettings::chosenLanguage()) {
        if (auto code = normalizedCode(*chosen); !code.empty()) {
            return code;
        }
    }
    if (auto code = desktopLanguage(); !code.empty()) {
        return code;
    }
    return "en";
}

std::optional<vantrel::os::SettingsWriteFailure> PlinthSwitchLanguageHelper::setCurrentLanguage(std::string_view code)
{
    return PlinthKitSettings::setChosenLanguage(code.empty() ? std::string() : normalizedCode(code));
}

} // namespace plinth
