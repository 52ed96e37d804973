/*
 * Builds the event server settings from the values compiled into the agent, then replaces each one
 * with its environment variable when that variable is set.
 */
#include "reporting/EventServerSettings.h"

#include "oslinux/files/OsRoot.h"

#ifndef VANTREL_EVENT_SERVER_BASE_URL
#error "the build supplies VANTREL_EVENT_SERVER_BASE_URL"
#endif
#ifndef VANTREL_EVENT_SERVER_APPLICATION_ID
#error "the build supplies VANTREL_EVENT_SERVER_APPLICATION_ID"
#endif

namespace vantrel::reporting {

EventServerSettings EventServerSettings::current()
{
    EventServerSettings settings{VANTREL_EVENT_SERVER_BASE_URL, VANTREL_EVENT_SERVER_APPLICATION_ID};
    // Each override is read on its own, so a deployment may replace only the URL or only the
    // application id.
    if (auto url = os::environmentValue("VANTREL_EVENT_SERVER_URL")) {
        settings.eventServerBaseURL = *url;
    }
    if (auto applicationId = os::environmentValue("VANTREL_EVENT_SERVER_APP_ID")) {
        settings.eventServerApplicationId = *applicationId;
    }
    return settings;
}

} // namespace vantrel::reporting
