/*
 * Keeps the process's UI configuration behind a mutex, together with the path it came from.
 * Loading parses outside the lock and then swaps in a new shared pointer, so callers already
 * holding the old configuration keep a valid, unchanged copy.
 */
#include "platform/PlinthUITools/PlinthUIAdapter.h"

#include "Services/LogService.h"

namespace plinth {

PlinthUIAdapter::PlinthUIAdapter() : configuration_(std::make_shared<const UIConfiguration>()) {}

PlinthUIAdapter& PlinthUIAdapter::defaultAdapter()
{
    static PlinthUIAdapter adapter;
    return adapter;
}

bool PlinthUIAdapter::loadConfigurationFile(const std::filesystem::path& path)
{
    auto result = readUIConfiguration(path);
    if (!result.configuration) {
        vantrel::logError("UI configuration " + path.filename().string() + " was refused: " + result.error);
        return false;
    }
    // Built before the lock is taken, so a slow copy never blocks readers.
    auto configuration = std::make_shared<const UIConfiguration>(std::move(*result.configuration));
    std::lock_guard lock(mutex_);
    // A refused file returns early above, so the configuration and its path only ever change
    // together.
    configuration_ = std::move(configuration);
    loadedPath_ = path;
    return true;
}

std::shared_ptr<const UIConfiguration> PlinthUIAdapter::configuration() const
{
    std::lock_guard lock(mutex_);
    return configuration_;
}

std::filesystem::path PlinthUIAdapter::loadedPath() const
{
    std::lock_guard lock(mutex_);
    return loadedPath_;
}

void PlinthUIAdapter::clear()
{
    // As in loading, the new object is made outside the lock; the constructor's empty
    // configuration keeps configuration() non-null.
    auto empty = std::make_shared<const UIConfiguration>();
    std::lock_guard lock(mutex_);
    configuration_ = std::move(empty);
    loadedPath_.clear();
}

} // namespace plinth
