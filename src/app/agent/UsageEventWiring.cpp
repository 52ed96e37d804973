/*
 * Builds the agent's usage-event reporter from three parts. The source callbacks are called for
 * each record. The event server settings are captured once, when the reporter is made. A sender
 * hands every record to one UsageEventCourier.
 */
#include "app/agent/UsageEventWiring.h"

#include "Services/identity/AgentIdentifiers.h"
#include "app/agent/UsageEventCourier.h"
#include "Services/identity/UserSettingService.h"
#include "metrics/System.h"
#include "oslinux/files/InstalledBundles.h"
#include "platform/PlinthUITools/PlinthSwitchLanguageHelper.h"
#include "reporting/EventTime.h"

#include <filesystem>
#include <memory>

namespace vantrel {

reporting::UsageEventSources agentUsageEventSources()
{
    return {
        .now = [] { return std::chrono::system_clock::now(); },
        .localeName = reporting::currentLocaleName,
        .timeZoneIdentifier = reporting::currentTimeZoneIdentifier,
        .mainApplicationPlaces = [] { return os::installedBundlePlaces(identifiers::mainAppBundleFolder); },
        .userID = [] { return UserSettingService::shared().userID(); },
        .hardwareModel = metrics::System::hardwareModel,
        .osRelease = os::readOsRelease,
        .kernelVersion = os::operatingSystemVersion,
        .currentLanguage = plinth::PlinthSwitchLanguageHelper::getCurrentLanguage,
    };
}

reporting::UsageEventReporter agentUsageEventReporter(const std::filesystem::path& courierProgram)
{
    // The courier is owned only through the sender lambda's shared_ptr. It lives as long as any
    // copy of the reporter, and its destructor runs when the last copy is destroyed.
    auto courier = std::make_shared<UsageEventCourier>(courierProgram);
    return reporting::UsageEventReporter(
        agentUsageEventSources(), reporting::EventServerSettings::current(),
        [courier](const reporting::EventServerSettings& server, reporting::EventParameters record) {
            courier->post(server, record);
        });
}

} // namespace vantrel
