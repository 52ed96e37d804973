#pragma once
// Where usage events go. Both settings are fixed when the agent is built (the
// CMake cache options eventServerBaseURL and eventServerApplicationId) and a
// deployment may override them when the agent starts (the environment variables
// VANTREL_EVENT_SERVER_URL and VANTREL_EVENT_SERVER_APP_ID). The application id
// is a key: it is never logged or shown.

#include <string>

namespace vantrel::reporting {

struct EventServerSettings {
    std::string eventServerBaseURL;       // the REST root, ".../parse", no trailing slash
    std::string eventServerApplicationId; // sent as X-Parse-Application-Id

    // The build's settings with the environment's overrides, read afresh.
    static EventServerSettings current();
};

// The class under which every usage event is stored.
inline constexpr const char* usageEventClassName = "McrEvent";

} // namespace vantrel::reporting
