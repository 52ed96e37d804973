/*
 * Keeps observers by name in a map keyed by a growing token, under a mutex. Because tokens only
 * grow, walking the map visits observers in the order they were added.
 */
#include "oslinux/desktop/NotificationCenter.h"

#include <vector>

namespace vantrel::os {

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::addObserver(std::string name, Observer observer)
{
    std::lock_guard lock(mutex_);
    // Tokens start at 1 and are never reused.
    const Token token = nextToken_++;
    observers_.emplace(token, Registration{std::move(name), std::move(observer)});
    return token;
}

void NotificationCenter::removeObserver(Token token)
{
    std::lock_guard lock(mutex_);
    observers_.erase(token);
}

void NotificationCenter::postNotificationName(std::string_view name)
{
    // Observers run outside the lock, so that they may add or remove observers.
    std::vector<Observer> receivers;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [token, registration] : observers_) {
            if (registration.name == name) {
                // Copied out, so an observer removed while the post runs is still called this
                // time.
                receivers.push_back(registration.observer);
            }
        }
    }
    for (const auto& receiver : receivers) {
        receiver(name);
    }
}

} // namespace vantrel::os
