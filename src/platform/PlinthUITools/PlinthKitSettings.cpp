#include "platform/PlinthUITools/PlinthKitSettings.h"

#include "oslinux/files/SettingsDomain.h"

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
    if (path.empty()) {
        return std::nullopt;
    }
    QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
    const QVariant value = settings.value(QString::fromLatin1(key));
    if (!value.isValid() || value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return value.toString().trimmed();
}

void writeText(const char* key, const QString& text)
{
    const auto path = PlinthKitSettings::filePath();
    if (path.empty()) {
        return;
    }
    QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
    if (text.isEmpty()) {
        settings.remove(QString::fromLatin1(key));
    } else {
        settings.setValue(QString::fromLatin1(key), text);
    }
    settings.sync();
}

} // namespace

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

void PlinthKitSettings::setChosenLanguage(std::string_view code)
{
    writeText(kLanguageKey, QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size())));
}

ThemeMode PlinthKitSettings::themeMode()
{
    const auto text = readText(kThemeModeKey);
    if (text && text->compare(QLatin1String("light"), Qt::CaseInsensitive) == 0) {
        return ThemeMode::light;
    }
    if (text && text->compare(QLatin1String("dark"), Qt::CaseInsensitive) == 0) {
        return ThemeMode::dark;
    }
    return ThemeMode::followSystem;
}

void PlinthKitSettings::setThemeMode(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::followSystem:
        writeText(kThemeModeKey, QString());
        break;
    case ThemeMode::light:
        writeText(kThemeModeKey, QStringLiteral("light"));
        break;
    case ThemeMode::dark:
        writeText(kThemeModeKey, QStringLiteral("dark"));
        break;
    }
}

PanelDesign PlinthKitSettings::panelDesign()
{
    const auto text = readText(kPanelDesignKey);
    if (text && text->compare(QLatin1String("classic"), Qt::CaseInsensitive) == 0) {
        return PanelDesign::classic;
    }
    return PanelDesign::dashboard;
}

void PlinthKitSettings::setPanelDesign(PanelDesign design)
{
    writeText(kPanelDesignKey,
              design == PanelDesign::classic ? QStringLiteral("classic") : QStringLiteral("dashboard"));
}

} // namespace plinth
