#pragma once
// The usage event record: fourteen texts that name an event, carry up to two
// texts of detail and describe the installation. Every member is always present.

#include "oslinux/files/OsRelease.h"
#include "oslinux/kernel/OperatingSystemVersion.h"
#include "reporting/NetworkRecords.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::reporting {

// Where each part of the record comes from. The program's assembly wires the
// machine's own; tests give fixed ones. Only `now` is asked on the caller's
// thread; the others may be asked on any thread, each once per record.
struct UsageEventSources {
    std::function<std::chrono::system_clock::time_point()> now;
    std::function<std::string()> localeName;         // ICU locale id
    std::function<std::string()> timeZoneIdentifier; // IANA identifier
    // The main application's bundle folders, in the order they are looked at.
    std::function<std::vector<std::filesystem::path>()> mainApplicationPlaces;
    std::function<std::string()> userID;
    std::function<std::string()> hardwareModel;
    std::function<std::optional<os::OsRelease>()> osRelease;
    std::function<os::OperatingSystemVersion()> kernelVersion; // used where os-release is missing
    std::function<std::string()> currentLanguage;
};

// What the caller hands over at the moment of the action.
struct UsageEventCall {
    std::string event;
    std::string eventInfo;
    std::string eventInfo1;
    std::chrono::system_clock::time_point time;
};

// The text used for a version that cannot be read.
inline constexpr std::string_view unknownVersion = "UnKnown";

// "browserVersion" names the version of the system's own browser bundle, which
// the platform the record was designed on installs at a fixed place. A Linux
// system has no such bundle to read (its browsers are packages, none of them
// the system's), so the member is always the unknown version's text, as the
// event server has always received it from Linux machines.
inline constexpr std::string_view browserVersion = unknownVersion;

// The platform the event comes from, in "OperationType".
inline constexpr std::string_view operationType = "Linux";

// CFBundleShortVersionString of the Info.plist in a bundle folder; "UnKnown"
// when the information or the text is missing.
std::string bundleShortVersion(const std::filesystem::path& bundleFolder);

// The version of the first place that holds an Info.plist; "UnKnown" when none does.
std::string installedApplicationVersion(const std::vector<std::filesystem::path>& places);

// "os" and "osVersion": the distribution's NAME, and NAME with VERSION_ID
// ("Debian GNU/Linux" and "Debian GNU/Linux 12"); without os-release, "Linux"
// and the kernel's three numbers, all always written ("Linux 6.1.0").
struct OperatingSystemTexts {
    std::string os;
    std::string osVersion;
};
OperatingSystemTexts operatingSystemTexts(const std::optional<os::OsRelease>& release,
                                          const os::OperatingSystemVersion& kernel);

// Builds the record for a call, reading every other source afresh.
EventParameters usageEventRecord(const UsageEventCall& call, const UsageEventSources& sources);

// The same, with the time taken from the sources now.
EventParameters usageEventRecord(std::string_view event, std::string_view eventInfo, std::string_view eventInfo1,
                                 const UsageEventSources& sources);

} // namespace vantrel::reporting
