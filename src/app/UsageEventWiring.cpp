/*
 * Builds the agent's usage-event reporter from the current event server settings and a set of
 * callbacks it calls for the time, locale, time zone, installed places, user ID, hardware, OS and
 * language. Free functions are passed as they are; values that need an argument or a shared
 * service are wrapped in lambdas.
 */
#include "app/UsageEventWiring.h"

#include "Services/identity/AgentIdentifiers.h"
#include "Services/identity/UserSettingService.h"
#include "metrics/System.h"
#include "oslinux/files/InstalledBundles.h"
#include "oslinux/files/UserFolders.h"
#include "platform/PlinthUITools/PlinthSwitchLanguageHelper.h"
#include "reporting/EventTime.h"

namespace vantrel {

UsageEventSources agentUsageEventSources()
{
    return {
        .now = [] { return std::chrono::system_clock::now(); },
        .localeName = currentLocaleName,
        .timeZoneIdentifier = currentTimeZoneIdentifier,
        .mainApplicationPlaces = [] { return os::installedBundlePlaces(identifiers::mainAppBundleFolder); },
        .applicationsFolder = os::applicationsFolder,
        .userID = [] { return UserSettingService::shared().userID(); },
        .hardwareModel = metrics::System::hardwareModel,
        .osRelease = os::readOsRelease,
        .kernelVersion = os::operatingSystemVersion,
        .currentLanguage = plinth::PlinthSwitchLanguageHelper::getCurrentLanguage,
    };
}

UsageEventReporter agentUsageEventReporter()
{
    return UsageEventReporter(agentUsageEventSources(), EventServerSettings::current());
}

} // namespace vantrel
