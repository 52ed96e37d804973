#include "app/UsageEventWiring.h"

#include "Services/identity/AgentIdentifiers.h"
#include "app/UsageEventCourier.h"
#include "Services/identity/UserSettingService.h"
#include "metrics/System.h"
#include "oslinux/files/InstalledBundles.h"
#include "platform/PlinthUITools/PlinthSwitchLanguageHelper.h"
#include "reporting/EventTime.h"

#include <filesystem>
#include <memory>
#include <system_error>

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

reporting::UsageEventReporter agentUsageEventReporter()
{
    // The agent's own file, as the kernel started it (not a fixture, so not under the fixture root).
    std::error_code error;
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    auto courier = std::make_shared<UsageEventCourier>(error ? std::filesystem::path("/proc/self/exe") : program);
    return reporting::UsageEventReporter(
        agentUsageEventSources(), reporting::EventServerSettings::current(),
        [courier](const reporting::EventServerSettings& server, reporting::EventParameters record) {
            courier->post(server, record);
        });
}

} // namespace vantrel
