/*
 * Maps a settings domain name to an INI file in the config folder and reads single text values
 * from it through QSettings. open refuses names that could leave the folder. standard uses a fixed
 * name and falls back to an empty path when there is no config folder, and with that path every
 * read gives none.
 */
#include "oslinux/files/SettingsDomain.h"

#include "oslinux/files/SmallFileRead.h"
#include "oslinux/files/UserFolders.h"
#include "oslinux/text/KernelText.h"

#include <QSettings>
#include <QString>
#include <QVariant>

namespace vantrel::os {
namespace {

constexpr std::string_view kStandardDomain = "com.corvish.vantrelmenu";

bool isSafeDomainName(std::string_view name)
{
    // A slash, "." or ".." would step out of the config folder, and a NUL would cut the path short
    // at the system call.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

} // namespace

std::optional<SettingsDomain> SettingsDomain::open(std::string_view name)
{
    if (!isSafeDomainName(name)) {
        return std::nullopt;
    }
    auto folder = configFolder();
    if (!folder) {
        return std::nullopt;
    }
    return SettingsDomain((*folder / (std::string(name) + ".conf")).string());
}

SettingsDomain SettingsDomain::standard()
{
    auto folder = configFolder();
    std::string path = folder ? (*folder / (std::string(kStandardDomain) + ".conf")).string() : std::string();
    return SettingsDomain(std::move(path));
}

std::optional<std::string> SettingsDomain::stringForKey(std::string_view key) const
{
    // smallFileProblem turns away a file that is not regular or is too large before QSettings
    // opens it. A missing file raises no problem and simply yields no value.
    if (filePath_.empty() || key.empty() || smallFileProblem(filePath_)) {
        return std::nullopt;
    }
    // A QSettings object per read: nothing is cached, so a value stored by the
    // other application meanwhile is seen at the next read.
    QSettings settings(QString::fromStdString(filePath_), QSettings::IniFormat);
    const QVariant value = settings.value(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
    // A value that QSettings decodes as some other type, such as a list, gives none.
    if (!value.isValid() || value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return value.toString().toStdString();
}

std::optional<std::string> SettingsDomain::trimmedStringForKey(std::string_view key) const
{
    // Trimming comes after the type test, so a value of only blanks gives an empty string rather
    // than none.
    auto value = stringForKey(key);
    if (value) {
        *value = std::string(text::trimmed(*value));
    }
    return value;
}

} // namespace vantrel::os
