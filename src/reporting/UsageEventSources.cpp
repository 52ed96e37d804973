// The agent's own sources of a usage event record.

#include "reporting/UsageEventRecord.h"

#include "app/UserSettingService.h"
#include "oslinux/UserFolders.h"
#include "reporting/EventTime.h"

namespace vantrel {

UsageEventSources UsageEventSources::system()
{
    return {
        .now = [] { return std::chrono::system_clock::now(); },
        .localeName = currentLocaleName,
        .timeZoneIdentifier = currentTimeZoneIdentifier,
        .applicationsFolder = os::applicationsFolder,
        .userID = [] { return UserSettingService::shared().userID(); },
        .hardwareModel = [] { return std::string(); },
        .operatingSystemVersion = os::operatingSystemVersion,
        .currentLanguage = [] { return std::string(); },
    };
}

} // namespace vantrel
