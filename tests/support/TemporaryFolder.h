#pragma once
// A fresh folder for one test, removed with everything in it afterwards.

#include <filesystem>
#include <string_view>

namespace vantrel::testing {

class TemporaryFolder {
public:
    // In $TMPDIR (the suite gives every test one of the build tree's own), or in `parent`.
    TemporaryFolder();
    explicit TemporaryFolder(const std::filesystem::path& parent);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes a file below the folder, making its parents; returns its full path.
    std::filesystem::path write(const std::filesystem::path& relative, std::string_view contents) const;

private:
    std::filesystem::path path_;
};

// The tests' fixture folder (tests/fixtures of the area being tested).
std::filesystem::path fixturePath(const std::filesystem::path& relative);

// A fixture that tests of more than one folder read (tests/support/fixtures).
std::filesystem::path sharedFixturePath(const std::filesystem::path& relative);

} // namespace vantrel::testing
