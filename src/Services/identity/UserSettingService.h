#pragma once
// The settings domain shared with the main application, and the user id stored in it.
// Everything is read afresh on each call: an id stored while the agent runs is used
// from the next call on.

#include <string>

namespace vantrel {

class UserSettingService {
public:
    static UserSettingService& shared();

    // "<Host Bundle Identifier>.UserDefaults" from the agent's bundle information,
    // else "com.corvish.vantrel.UserDefaults".
    std::string suiteName() const;

    // The text under "<suiteName>.UserIDKey" in that domain; "" when none is stored.
    std::string userID() const;

private:
    UserSettingService() = default;
};

} // namespace vantrel
