#include "Services/identity/UserSettingService.h"

#include "Services/identity/AgentIdentifiers.h"
#include "oslinux/files/Bundle.h"
#include "oslinux/files/SettingsDomain.h"

namespace vantrel {

UserSettingService& UserSettingService::shared()
{
    static UserSettingService instance;
    return instance;
}

std::string UserSettingService::suiteName() const
{
    const auto info = os::Bundle::mainBundle().infoDictionary();
    if (info && !info->empty()) {
        if (auto host = os::stringForKey(*info, identifiers::hostBundleIdentifierKey)) {
            return *host + std::string(identifiers::suiteNameSuffix);
        }
    }
    return std::string(identifiers::defaultSuiteName);
}

std::string UserSettingService::userID() const
{
    // A name that could leave the config folder is refused the way the platform
    // refuses a domain it will not open: the standard settings are read instead.
    const auto domain = os::SettingsDomain::open(suiteName()).value_or(os::SettingsDomain::standard());
    return domain.stringForKey(suiteName() + std::string(identifiers::userIDKeySuffix)).value_or("");
}

} // namespace vantrel
