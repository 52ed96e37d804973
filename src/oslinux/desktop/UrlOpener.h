#pragma once
// Opening a URL with the desktop's handler for its scheme, as a file manager
// would: xdg-open with the URL as its one argument (an argument vector, never a
// shell line). Whether a handler exists and what it does is the desktop's
// business; nothing here examines it. A caller that must know when the URL has
// been handed over (xdg-open exited) watches the opening's exit descriptor.

#include "oslinux/files/FileDescriptor.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::os {

// One xdg-open on its way. Owns the child: a child still running when the
// opening goes is collected by a small thread of its own, so none is waited for
// and no zombie stays.
class UrlOpening {
public:
    // Made by startOpeningURL for the child it started.
    UrlOpening(pid_t child, FileDescriptor exitDescriptor) : child_(child), exitDescriptor_(std::move(exitDescriptor))
    {
    }
    ~UrlOpening();
    UrlOpening(const UrlOpening&) = delete;
    UrlOpening& operator=(const UrlOpening&) = delete;

    // Readable once xdg-open has exited; none (-1) where the kernel has no pidfd.
    int exitDescriptor() const { return exitDescriptor_.get(); }
    // Collects the exit if it has happened, without waiting; true once it has.
    bool collectExit();

private:
    pid_t child_;
    FileDescriptor exitDescriptor_;
    bool collected_ = false;
};

// Starts xdg-open for url. The child sees the process environment with the
// roots' overrides applied (HOME, XDG_*). None when the start itself failed.
std::unique_ptr<UrlOpening> startOpeningURL(std::string_view url);

// Starts xdg-open for url and leaves it to run; whether the start worked.
bool openURL(std::string_view url);

// The environment a started program sees: the process environment, with every
// variable that the roots name replaced by the roots' value.
std::vector<std::string> childEnvironment();

} // namespace vantrel::os
