// The agent's own sources of a usage event record.

#include "reporting/UsageEventRecord.h"

#include "app/UserSettingService.h"
#include "metrics/System.h"
#include "oslinux/files/UserFolders.h"
#include "platform/PlinthUITools/PlinthSwitchLanguageHelper.h"
#include "reporting/EventTime.h"

namespace vantrel {

// Wires each source to the running machine. The clock and the user ID are lambdas, so each record
// reads them when it is built, and the user ID comes fresh from the settings service every time.
UsageEventSources UsageEventSources::system()
{
    return {
        .now = [] { return std::chrono::system_clock::now(); },
        .localeName = currentLocaleName,
        .timeZoneIdentifier = currentTimeZoneIdentifier,
        .applicationsFolder = os::applicationsFolder,
        .userID = [] { return UserSettingService::shared().userID(); },
        .hardwareModel = metrics::System::hardwareModel,
        .operatingSystemVersion = os::operatingSystemVersion,
        .currentLanguage = plinth::PlinthSwitchLanguageHelper::getCurrentLanguage,
    };
}

} // namespace vantrel
