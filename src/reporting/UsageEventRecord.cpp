#include "reporting/UsageEventRecord.h"

#include "app/AgentIdentifiers.h"
#include "oslinux/files/Bundle.h"
#include "reporting/EventTime.h"

namespace vantrel {

std::string applicationShortVersion(const std::filesystem::path& applicationsFolder, std::string_view name)
{
    const os::Bundle bundle(applicationsFolder / (std::string(name) + ".app") / "Contents");
    const auto info = bundle.infoDictionary();
    if (!info || info->empty()) {
        return std::string(unknownVersion);
    }
    return os::stringForKey(*info, "CFBundleShortVersionString").value_or(std::string(unknownVersion));
}

std::string osVersionText(const os::OperatingSystemVersion& version)
{
    return "OSX " + std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(version.patch);
}

EventParameters usageEventRecord(std::string_view event, std::string_view eventInfo, std::string_view eventInfo1,
                                 const UsageEventSources& sources)
{
    const std::string name(identifiers::mainAppName);
    const auto applications = sources.applicationsFolder();
    // Read once, so that the time and the zone named beside it agree.
    const auto timeZone = sources.timeZoneIdentifier();

    EventParameters record;
    record["event"] = event;
    record["eventInfo"] = eventInfo;
    record["eventInfo1"] = eventInfo1;
    record["eventTime"] = formatEventTime(sources.now(), sources.localeName(), timeZone);
    record["name"] = name;
    record["version"] = applicationShortVersion(applications, name);
    record["userID"] = sources.userID();
    record["device"] = sources.hardwareModel();
    record["os"] = "Mac OSX";
    record["browserVersion"] = applicationShortVersion(applications, "Safari");
    record["osVersion"] = osVersionText(sources.operatingSystemVersion());
    record["userArea"] = timeZone;
    record["OperationType"] = "MacOS";
    record["language"] = sources.currentLanguage();
    return record;
}

} // namespace vantrel
