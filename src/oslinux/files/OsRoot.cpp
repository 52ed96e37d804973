/*
 * Keeps one process-wide Roots behind a shared mutex. systemPath and environmentValue read it, and
 * ScopedRoots swaps it under an exclusive lock, putting the old value back when destroyed. Several
 * ScopedRoots have to be destroyed in reverse order of creation, or an older one restores roots
 * that a newer one has since replaced.
 */
#include "oslinux/files/OsRoot.h"

#include <cstdlib>
#include <mutex>
#include <shared_mutex>

namespace vantrel::os {
namespace {

// The one place the roots live; swapped only by ScopedRoots in tests.
struct RootsStore {
    std::shared_mutex mutex;
    Roots roots;
};

RootsStore& store()
{
    static RootsStore instance;
    return instance;
}

} // namespace

const Roots& roots()
{
    std::shared_lock lock(store().mutex);
    return store().roots;
}

std::filesystem::path systemPath(std::string_view absolutePath)
{
    const auto& root = roots().system;
    std::string_view relative = absolutePath;
    // Every leading slash is dropped because joining an absolute path would discard the root:
    // systemPath("//proc") under root /tmp/f gives /tmp/f/proc.
    while (!relative.empty() && relative.front() == '/') {
        relative.remove_prefix(1);
    }
    return root / relative;
}

std::optional<std::string> environmentValue(const std::string& name)
{
    const auto& overrides = roots().environment;
    if (auto found = overrides.find(name); found != overrides.end()) {
        // An override set to an empty string hides the real variable instead of falling back to
        // the process environment.
        if (found->second.empty()) {
            return std::nullopt;
        }
        return found->second;
    }
    const char* value = std::getenv(name.c_str());
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

ScopedRoots::ScopedRoots(Roots replacement)
{
    std::unique_lock lock(store().mutex);
    previous_ = std::move(store().roots);
    store().roots = std::move(replacement);
}

ScopedRoots::~ScopedRoots()
{
    std::unique_lock lock(store().mutex);
    store().roots = std::move(previous_);
}

} // namespace vantrel::os
