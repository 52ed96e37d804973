#pragma once
// In-process notifications by name, delivered synchronously on the posting
// thread, like the platform's default notification centre.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace vantrel::os {

class NotificationCenter {
public:
    using Observer = std::function<void(std::string_view name)>;
    using Token = std::uint64_t;

    // The process's centre, made on first use.
    static NotificationCenter& defaultCenter();

    Token addObserver(std::string name, Observer observer);
    void removeObserver(Token token);
    // Calls every observer of name, in the order they were added.
    void postNotificationName(std::string_view name);

private:
    struct Registration {
        std::string name;
        Observer observer;
    };
    std::mutex mutex_;
    Token nextToken_ = 1;
    std::map<Token, Registration> observers_;
};

// Removes an observer when it goes out of scope.
class ScopedObserver {
public:
    ScopedObserver(NotificationCenter& center, std::string name, NotificationCenter::Observer observer)
        : center_(center), token_(center.addObserver(std::move(name), std::move(observer)))
    {
    }
    ~ScopedObserver() { center_.removeObserver(token_); }
    ScopedObserver(const ScopedObserver&) = delete;
    ScopedObserver& operator=(const ScopedObserver&) = delete;

private:
    NotificationCenter& center_;
    NotificationCenter::Token token_;
};

} // namespace vantrel::os
