#pragma once
// Desktop notifications (org.freedesktop.Notifications on the session bus), with
// actions. The server's signals are listened to only while one of ours is out:
// servers broadcast every application's action and close signals, and the
// agent must not wake for other programs' notifications.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::os {

struct DesktopNotification {
    std::string applicationName;
    std::string iconName;     // an icon-theme name, or empty
    std::string desktopEntry; // the launcher entry's name without .desktop, or empty
    std::string summary;
    std::string body;
    // Pairs of (key, label), in the order the server shows them.
    std::vector<std::pair<std::string, std::string>> actions;
};

// How a notification ended: the key of the chosen action, or empty when it was
// closed (expired, dismissed) without one.
using NotificationOutcome = std::function<void(const std::string& actionKey)>;

class DesktopNotifications {
public:
    DesktopNotifications();
    ~DesktopNotifications();
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    // Sends the notification without waiting for the server (a slow server never
    // holds the main thread); replaces one of ours still shown. shown, on the main
    // thread, says whether the server took it. outcome runs once, on the main thread.
    void show(const DesktopNotification& notification, std::function<void(bool)> shown, NotificationOutcome outcome);

    // Whether one of ours is out and not yet answered.
    bool isShowing() const;

    class Listener;

private:
    std::unique_ptr<Listener> listener_;
};

} // namespace vantrel::os
