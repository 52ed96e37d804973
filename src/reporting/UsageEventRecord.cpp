/*
 * Builds the fourteen-text usage event record from a caller's event and a set of injected sources,
 * so tests can pass fixed ones. The version comes from the first bundle folder holding an
 * Info.plist, and the system texts come from os-release or, without it, from the kernel's numbers.
 * Every source other than the clock is asked once per record. Any text that cannot be read falls
 * back to a fixed text rather than leaving a member out.
 */
#include "reporting/UsageEventRecord.h"

#include "Services/identity/AgentIdentifiers.h"
#include "oslinux/files/Bundle.h"
#include "reporting/EventTime.h"

#include <system_error>

namespace vantrel::reporting {

std::string bundleShortVersion(const std::filesystem::path& bundleFolder)
{
    const auto info = os::Bundle(bundleFolder).infoDictionary();
    // A missing dictionary and an empty one both give the unknown version, as does a dictionary
    // that lacks the key.
    if (!info || info->empty()) {
        return std::string(unknownVersion);
    }
    return os::stringForKey(*info, "CFBundleShortVersionString").value_or(std::string(unknownVersion));
}

std::string installedApplicationVersion(const std::vector<std::filesystem::path>& places)
{
    for (const auto& place : places) {
        // The error_code overload keeps an unreadable place from throwing: such a place is simply
        // passed over.
        std::error_code error;
        if (std::filesystem::is_regular_file(place / "Info.plist", error)) {
            // The first place holding the file decides, even when its version cannot be read;
            // later places are not tried.
            return bundleShortVersion(place);
        }
    }
    return std::string(unknownVersion);
}

OperatingSystemTexts operatingSystemTexts(const std::optional<os::OsRelease>& release,
                                          const os::OperatingSystemVersion& kernel)
{
    if (release) {
        // An empty VERSION_ID makes both members the bare NAME.
        return {release->name, release->versionId.empty() ? release->name : release->name + " " + release->versionId};
    }
    return {"Linux", "Linux " + std::to_string(kernel.major) + "." + std::to_string(kernel.minor) + "." +
                         std::to_string(kernel.patch)};
}

EventParameters usageEventRecord(const UsageEventCall& call, const UsageEventSources& sources)
{
    const std::string name(identifiers::mainAppName);
    // Read once, so that the time and the zone named beside it agree.
    const auto timeZone = sources.timeZoneIdentifier();
    auto system = operatingSystemTexts(sources.osRelease(), sources.kernelVersion());

    EventParameters record;
    record["event"] = call.event;
    record["eventInfo"] = call.eventInfo;
    record["eventInfo1"] = call.eventInfo1;
    record["eventTime"] = formatEventTime(call.time, sources.localeName(), timeZone);
    record["name"] = name;
    record["version"] = installedApplicationVersion(sources.mainApplicationPlaces());
    record["userID"] = sources.userID();
    record["device"] = sources.hardwareModel();
    record["os"] = std::move(system.os);
    record["browserVersion"] = browserVersion;
    record["osVersion"] = std::move(system.osVersion);
    record["userArea"] = timeZone;
    record["OperationType"] = operationType;
    record["language"] = sources.currentLanguage();
    return record;
}

EventParameters usageEventRecord(std::string_view event, std::string_view eventInfo, std::string_view eventInfo1,
                                 const UsageEventSources& sources)
{
    // now() is read here, on the caller's thread, so the time marks the call rather than whenever
    // the other sources answer.
    return usageEventRecord(
        UsageEventCall{std::string(event), std::string(eventInfo), std::string(eventInfo1), sources.now()}, sources);
}

} // namespace vantrel::reporting
