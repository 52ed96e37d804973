/*
 * Makes a uniquely named folder for a test with mkdtemp, writes files into it and removes it with
 * all its contents on destruction. The destructor first gives the owner full rights on every
 * folder below, since a test may leave read-only folders that remove_all could not empty.
 * fixturePath and sharedFixturePath only join a relative path onto a fixture root and check
 * nothing on disk.
 */
#include "support/TemporaryFolder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace vantrel::testing {

TemporaryFolder::TemporaryFolder() : TemporaryFolder(std::filesystem::temp_directory_path()) {}

TemporaryFolder::TemporaryFolder(const std::filesystem::path& parent)
{
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer, and
    // the string afterwards holds the folder's real name.
    std::string pattern = (parent / "vantrel-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code error;
    // Tests may leave read-only folders behind; give the owner its rights back first.
    for (auto it = std::filesystem::recursive_directory_iterator(
             path_, std::filesystem::directory_options::skip_permission_denied, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // The iterator visits a folder before it descends into it, so its rights are restored in
        // time for the descent; links are skipped so that no folder outside path_ has its rights
        // changed.
        if (it->is_directory(error) && !it->is_symlink(error)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
        }
    }
    // The top folder is not visited by the iterator, and if it was unreadable the loop stopped at
    // once; its rights are restored here, and every call takes error_code, so the destructor never
    // throws.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(path_, error);
}

std::filesystem::path TemporaryFolder::write(const std::filesystem::path& relative, std::string_view contents) const
{
    const auto full = path_ / relative;
    // Missing parents are made first; unlike the destructor, this call throws when it fails.
    std::filesystem::create_directories(full.parent_path());
    std::ofstream file(full, std::ios::binary | std::ios::trunc);
    file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return full;
}

std::filesystem::path fixturePath(const std::filesystem::path& relative)
{
    const char* root = std::getenv("VANTREL_FIXTURES");
    // With VANTREL_FIXTURES unset, fixturePath("a.json") gives "fixtures/a.json", relative to the
    // current working folder.
    return std::filesystem::path(root != nullptr ? root : "fixtures") / relative;
}

std::filesystem::path sharedFixturePath(const std::filesystem::path& relative)
{
    return std::filesystem::path(VANTREL_SHARED_FIXTURES) / relative;
}

} // namespace vantrel::testing
