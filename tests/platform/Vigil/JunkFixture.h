#pragma once
// A user's home in a temporary folder, with its cache and state folders and a
// folder "outside" that no scan may touch, installed as the process's XDG roots.

#include "oslinux/files/OsRoot.h"
#include "oslinux/dispatch/VirtualDispatcher.h"
#include "platform/Vigil/JunkFileList.h"
#include "support/TemporaryFolder.h"

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::testing {

class JunkHome {
public:
    // As root, the cleaner enters only root's home and the system's temporary
    // folders, so root's test home lies in /tmp (removed like any other).
    JunkHome();

    const std::filesystem::path& root() const { return folder_.path(); }
    std::filesystem::path home() const { return root() / "home"; }
    std::filesystem::path cache() const { return home() / ".cache"; }
    std::filesystem::path state() const { return home() / ".local/state"; }
    std::filesystem::path outside() const { return root() / "outside"; }

    // Writes a file below the temporary root (paths like "home/.cache/a.bin").
    std::filesystem::path write(const std::filesystem::path& relative, std::string_view contents) const
    {
        return folder_.write(relative, contents);
    }

    // The public scan of the user's junk folders, run to its single completion.
    vigil::JunkFileList scan();

    // The files' paths relative to the temporary root.
    std::set<std::string> relativePaths(const vigil::JunkFileList& files) const;

private:
    TemporaryFolder folder_;
    os::ScopedRoots roots_;
    dispatch::VirtualDispatcher dispatcher_;
    dispatch::ScopedDispatcher installed_;
};

} // namespace vantrel::testing
