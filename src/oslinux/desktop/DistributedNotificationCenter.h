#pragma once
// Notifications between applications of the same desktop session, carried as a
// D-Bus signal on the session bus:
//   path      /com/corvish/DistributedNotificationCenter
//   interface com.corvish.DistributedNotificationCenter
//   member    Notification, arguments (name: string, object: string)
// Any process of the session may post one, e.g. with dbus-send --session
// --type=signal /com/corvish/DistributedNotificationCenter
// com.corvish.DistributedNotificationCenter.Notification string:NAME string:OBJECT

#include <functional>
#include <memory>
#include <string>

namespace vantrel::os {

inline constexpr const char* distributedNotificationPath = "/com/corvish/DistributedNotificationCenter";
inline constexpr const char* distributedNotificationInterface = "com.corvish.DistributedNotificationCenter";
inline constexpr const char* distributedNotificationMember = "Notification";

// Calls its callback, on the main thread, for every notification with exactly
// this name and object; others never reach it (the bus filters them too, so
// they do not even wake the process). Stops observing when destroyed.
class DistributedNotificationObserver {
public:
    DistributedNotificationObserver(std::string name, std::string object, std::function<void()> callback);
    ~DistributedNotificationObserver();
    DistributedNotificationObserver(const DistributedNotificationObserver&) = delete;
    DistributedNotificationObserver& operator=(const DistributedNotificationObserver&) = delete;

    // False when there is no session bus or the bus refused the subscription.
    bool isObserving() const;

    class Receiver;

private:
    std::unique_ptr<Receiver> receiver_;
};

// Sends one notification; false when there is no session bus.
bool postDistributedNotification(const std::string& name, const std::string& object);

} // namespace vantrel::os
