#pragma once
// The kit's shared adapter: holds the configuration file that every key lookup
// reads. The agent hands it one file at launch; until then, or when a file is
// refused, it keeps what it had (nothing at launch).

#include "platform/PlinthUITools/UIConfiguration.h"

#include <filesystem>
#include <memory>
#include <mutex>

namespace plinth {

class PlinthUIAdapter {
public:
    // The one adapter of the process, made on first use.
    static PlinthUIAdapter& defaultAdapter();

    // Reads and takes the file at path. A file that cannot be read or is refused
    // writes one error line and leaves the loaded configuration as it was.
    bool loadConfigurationFile(const std::filesystem::path& path);

    // The configuration in force; an empty one before any file was taken. Never null.
    std::shared_ptr<const UIConfiguration> configuration() const;

    // The file in force; empty before any file was taken.
    std::filesystem::path loadedPath() const;

    // Forgets the loaded file, as at launch (tests, and a host that starts over).
    void clear();

private:
    PlinthUIAdapter();

    mutable std::mutex mutex_;
    std::shared_ptr<const UIConfiguration> configuration_;
    std::filesystem::path loadedPath_;
};

} // namespace plinth
