#include "JunkFixture.h"

#include "platform/Vigil/JunkFileScanService.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace vantrel::testing {
namespace {

os::Roots homeRoots(const std::filesystem::path& root)
{
    const auto home = root / "home";
    return os::Roots{.environment = {{"HOME", home.string()},
                                     {"XDG_CACHE_HOME", (home / ".cache").string()},
                                     {"XDG_STATE_HOME", (home / ".local/state").string()},
                                     {"XDG_DATA_HOME", (home / ".local/share").string()}}};
}

std::filesystem::path parentFolder()
{
    return ::geteuid() == 0 ? std::filesystem::path("/tmp") : std::filesystem::temp_directory_path();
}

} // namespace

JunkHome::JunkHome() : folder_(parentFolder()), roots_(homeRoots(folder_.path())), installed_(dispatcher_)
{
    std::filesystem::create_directories(cache());
    std::filesystem::create_directories(state());
    std::filesystem::create_directories(outside());
}

vigil::JunkFileList JunkHome::scan()
{
    int calls = 0;
    vigil::JunkFileList found;
    vigil::JunkFileScanService::scanJunkFile(vigil::JunkFileScanService::userJunkFolderURLs(),
                                             [&](vigil::JunkFileList files) {
                                                 ++calls;
                                                 found = std::move(files);
                                             });
    dispatcher_.runUntilIdle();
    EXPECT_EQ(calls, 1);
    return found;
}

std::set<std::string> JunkHome::relativePaths(const vigil::JunkFileList& files) const
{
    std::set<std::string> paths;
    for (const auto& file : files) {
        paths.insert(files.path(file).lexically_relative(root()).string());
    }
    return paths;
}

} // namespace vantrel::testing
