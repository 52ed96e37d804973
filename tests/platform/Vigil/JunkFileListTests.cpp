#include "JunkFixture.h"

#include "platform/Vigil/JunkCleaner.h"
#include "platform/Vigil/JunkFileList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vantrel;
using vigil::JunkFileList;
using vigil::noFolder;
namespace fs = std::filesystem;

namespace {

os::FileIdentity identity(std::uint64_t device, std::uint64_t inode, std::int64_t size)
{
    return {.device = device,
            .inode = inode,
            .size = size,
            .modifiedSeconds = 1700000000 + static_cast<std::int64_t>(inode),
            .modifiedNanoseconds = 999999999,
            .changedSeconds = -5,
            .changedNanoseconds = 1};
}

struct Seen {
    std::string path;
    os::FileIdentity identity;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> seen(const JunkFileList& files)
{
    std::vector<Seen> all;
    for (const auto& file : files) {
        EXPECT_EQ(file.fileSize, file.identity.size);
        all.push_back(Seen{files.path(file).string(), file.identity});
    }
    return all;
}

} // namespace

TEST(JunkFileList, JoinedKeepsEveryFileAsFoundAndOnlyTheFoldersOnTheirWay)
{
    // The scan's table of folders, shared by its threads, and one list of files per thread.
    JunkFileList folders;
    const auto cache = folders.addFolder(noFolder, "/home/ada/.cache", 7, 100);
    const auto empty = folders.addFolder(cache, "empty", 7, 101);
    folders.addFolder(empty, "emptier", 7, 102);
    const auto odd = folders.addFolder(cache, "new\nline \xff", 7, 103);
    const auto deep = folders.addFolder(odd, "deep", 7, 104);
    const auto state = folders.addFolder(noFolder, "/home/ada/.local/state", 9, 200);
    std::vector<JunkFileList> parts(2);
    parts[0].addFile(deep, "a.bin", identity(7, 1, 10));
    parts[0].addFile(deep, std::string(200, 'x'), identity(7, 2, 0));
    parts[0].addFile(cache, "b", identity(7, 3, 30));
    parts[1].addFile(cache, "c", identity(7, 4, 40)); // the same folder as the part before ends with
    parts[1].addFile(state, "app.log", identity(9, 5, 50));

    const auto list = JunkFileList::joined(std::move(folders), parts);
    EXPECT_EQ(list.size(), 5u);
    EXPECT_EQ(list.totalSize(), 130);
    EXPECT_EQ(list.folderCount(), 4u); // the empty folders are gone
    const std::vector<Seen> expected{
        {"/home/ada/.cache/new\nline \xff/deep/a.bin", identity(7, 1, 10)},
        {"/home/ada/.cache/new\nline \xff/deep/" + std::string(200, 'x'), identity(7, 2, 0)},
        {"/home/ada/.cache/b", identity(7, 3, 30)},
        {"/home/ada/.cache/c", identity(7, 4, 40)},
        {"/home/ada/.local/state/app.log", identity(9, 5, 50)},
    };
    EXPECT_EQ(seen(list), expected);
    for (const auto& file : list) {
        EXPECT_EQ(list.folderName(list.scannedFolderOf(file.folder)).front(), '/');
    }
    EXPECT_TRUE(parts[0].empty() && parts[1].empty());

    std::vector<JunkFileList> none;
    EXPECT_TRUE(JunkFileList::joined(JunkFileList{}, none).empty());
}

TEST(JunkFileList, TheCleanTakesAFoldersFilesFromEverySpanAndNeverAFileOfNoFolder)
{
    vantrel::testing::JunkHome home;
    home.write("home/.cache/one/a.bin", "a");
    home.write("home/.cache/one/b.bin", "bb");
    home.write("home/.cache/two/c.bin", "ccc");
    home.write("home/.cache/d.bin", "dddd");
    const auto found = home.scan();
    ASSERT_EQ(found.size(), 4u);

    // The files again, each folder's split in two spans with others between them.
    JunkFileList files;
    std::vector<std::uint32_t> renumbered(found.folderCount(), noFolder);
    for (std::uint32_t folder = 0; folder < found.folderCount(); ++folder) {
        const auto parent = found.parentOf(folder);
        renumbered[folder] = files.addFolder(parent == noFolder ? noFolder : renumbered[parent],
                                             found.folderName(folder), found.deviceOf(folder), found.inodeOf(folder));
    }
    std::vector<vigil::FileModel> order(found.begin(), found.end());
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    files.addFile(noFolder, "d.bin", order[3].identity); // a name with no folder: never deleted
    for (std::size_t index : {0u, 2u, 3u, 1u}) {
        files.addFile(renumbered[order[index].folder], order[index].name, order[index].identity);
    }
    std::vector<std::string> reached;
    const auto report = vigil::cleanFiles(files, {.threads = 1, .beforeRemoving = [&](const vigil::FileModel& file) {
                                                      reached.emplace_back(file.name);
                                                  }});
    EXPECT_EQ(report.deletedFiles, 4u);
    EXPECT_EQ(report.deletedBytes, 10);
    EXPECT_EQ(report.keptChanged, 1u);
    EXPECT_EQ(reached.size(), 4u);
    EXPECT_FALSE(fs::exists(home.cache() / "one/a.bin"));
    EXPECT_FALSE(fs::exists(home.cache() / "one/b.bin"));
}
