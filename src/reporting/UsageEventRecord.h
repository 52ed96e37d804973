#pragma once
// The usage event record: fourteen texts that name an event, carry up to two
// texts of detail and describe the installation. Every member is always present.

#include "oslinux/kernel/OperatingSystemVersion.h"
#include "reporting/NetworkRecords.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vantrel {

// Where each part of the record comes from. system() is the agent's wiring;
// tests give fixed ones.
struct UsageEventSources {
    std::function<std::chrono::system_clock::time_point()> now;
    std::function<std::string()> localeName;         // ICU locale id
    std::function<std::string()> timeZoneIdentifier; // IANA identifier
    std::function<std::filesystem::path()> applicationsFolder;
    std::function<std::string()> userID;
    std::function<std::string()> hardwareModel;
    std::function<os::OperatingSystemVersion()> operatingSystemVersion;
    std::function<std::string()> currentLanguage;

    static UsageEventSources system();
};

// The text used for a version that cannot be read.
inline constexpr std::string_view unknownVersion = "UnKnown";

// CFBundleShortVersionString of the application bundle at <applications>/<name>.app;
// "UnKnown" when the bundle, its information or the text is missing.
std::string applicationShortVersion(const std::filesystem::path& applicationsFolder, std::string_view name);

// "OSX " and the three numbers, all always written: 14.0 -> "OSX 14.0.0".
std::string osVersionText(const os::OperatingSystemVersion& version);

// Builds the record, reading every source afresh.
EventParameters usageEventRecord(std::string_view event, std::string_view eventInfo, std::string_view eventInfo1,
                                 const UsageEventSources& sources);

} // namespace vantrel
