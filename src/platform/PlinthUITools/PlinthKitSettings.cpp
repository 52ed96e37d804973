#include "platform/PlinthUITools/PlinthKitSettings.h"

#include "oslinux/files/SettingsDomain.h"
#include "oslinux/files/SmallFileRead.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include <QSettings>
#include <QString>
#include <QVariant>

namespace plinth {
namespace {

constexpr auto kLanguageKey = "PlinthUI/Language";
constexpr auto kThemeModeKey = "PlinthUI/ThemeMode";
constexpr auto kPanelDesignKey = "PlinthUI/PanelDesign";

std::optional<QString> readText(const char* key)
{
    const auto path = PlinthKitSettings::filePath();
    if (path.empty() || vantrel::os::smallFileProblem(path)) {
        return std::nullopt;
    }
    QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
    const QVariant value = settings.value(QString::fromLatin1(key));
    if (!value.isValid() || value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return value.toString().trimmed();
}

// An empty text removes the key.
std::optional<vantrel::os::SettingsWriteFailure> writeText(const char* key, std::string_view text)
{
    return vantrel::os::writeSettingText(PlinthKitSettings::filePath(), key,
                                         text.empty() ? std::nullopt : std::optional(text));
}

constexpr std::array<std::pair<ThemeMode, std::string_view>, 3> kThemeModeNames{{
    {ThemeMode::followSystem, "system"},
    {ThemeMode::light, "light"},
    {ThemeMode::dark, "dark"},
}};

bool equalIgnoringCase(std::string_view left, std::string_view right)
{
    return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

std::string_view themeModeName(ThemeMode mode)
{
    for (const auto& [known, name] : kThemeModeNames) {
        if (known == mode) {
            return name;
        }
    }
    return "system";
}

std::optional<ThemeMode> themeModeNamed(std::string_view name)
{
    for (const auto& [mode, known] : kThemeModeNames) {
        if (equalIgnoringCase(name, known)) {
            return mode;
        }
    }
    return std::nullopt;
}

std::string PlinthKitSettings::filePath()
{
    return vantrel::os::SettingsDomain::standard().filePath();
}

std::optional<std::string> PlinthKitSettings::chosenLanguage()
{
    auto text = readText(kLanguageKey);
    if (!text || text->isEmpty()) {
        return std::nullopt;
    }
    return text->toStdString();
}

std::optional<vantrel::os::SettingsWriteFailure> PlinthKitSettings::setChosenLanguage(std::string_view code)
{
    return writeText(kLanguageKey, code);
}

ThemeMode PlinthKitSettings::themeMode()
{
    const auto text = readText(kThemeModeKey);
    return text ? themeModeNamed(text->toStdString()).value_or(ThemeMode::followSystem) : ThemeMode::followSystem;
}

std::optional<vantrel::os::SettingsWriteFailure> PlinthKitSettings::setThemeMode(ThemeMode mode)
{
    // Following the system is the absence of a choice.
    return writeText(kThemeModeKey, mode == ThemeMode::followSystem ? std::string_view() : themeModeName(mode));
}

PanelDesign PlinthKitSettings::panelDesign()
{
    const auto text = readText(kPanelDesignKey);
    if (text && text->compare(QLatin1String("classic"), Qt::CaseInsensitive) == 0) {
        return PanelDesign::classic;
    }
    return PanelDesign::dashboard;
}

std::optional<vantrel::os::SettingsWriteFailure> PlinthKitSettings::setPanelDesign(PanelDesign design)
{
    return writeText(kPanelDesignKey, design == PanelDesign::classic ? "classic" : "dashboard");
}

} // namespace plinth
