#pragma once
// Where every read of the operating system starts. Production reads the real
// machine; a test points the roots at a fixture tree and sees exactly its files.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::os {

struct Roots {
    // Prefix of every absolute system path (/proc, /sys, /etc).
    std::filesystem::path system = "/";
    // Replaces the process environment for the variables it names (HOME, XDG_*).
    std::map<std::string, std::string> environment;
    // Root of the agent's own bundle (Info.plist, Resources/); empty: beside the executable.
    std::filesystem::path mainBundle;
};

// The roots in force. Read-mostly: set once at start or by a test's ScopedRoots.
const Roots& roots();

// The system path under the current root: systemPath("/proc/stat").
std::filesystem::path systemPath(std::string_view absolutePath);

// An environment variable, with the roots' overrides taking precedence; empty counts as unset.
std::optional<std::string> environmentValue(const std::string& name);

// Installs other roots for the lifetime of the object (tests only); restores the previous ones.
class ScopedRoots {
public:
    explicit ScopedRoots(Roots replacement);
    ~ScopedRoots();
    ScopedRoots(const ScopedRoots&) = delete;
    ScopedRoots& operator=(const ScopedRoots&) = delete;

private:
    Roots previous_;
};

} // namespace vantrel::os
