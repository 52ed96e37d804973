#include "platform/Vigil/JunkFileList.h"

#include "oslinux/files/MemoryAdvice.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace vantrel::vigil {
namespace {

// A scan fills its lists in few, large steps over huge pages: at a few hundred
// thousand files, page faults are a fair share of a scan's time. A small first
// step keeps small scans small; the next one is large at once.
template <typename Item> void reserveForFilling(std::vector<Item>& items, std::size_t capacity)
{
    std::vector<Item> larger;
    larger.reserve(capacity);
    os::prepareForFilling(larger.data(), larger.capacity() * sizeof(Item));
    larger.insert(larger.end(), items.begin(), items.end());
    items = std::move(larger);
}

template <typename Item> void makeRoom(std::vector<Item>& items, std::size_t more, std::size_t firstBytes)
{
    const std::size_t needed = items.size() + more;
    if (needed <= items.capacity()) {
        return;
    }
    const std::size_t first = std::max<std::size_t>(1, firstBytes / sizeof(Item));
    const std::size_t capacity = items.capacity();
    const std::size_t next = capacity == 0 ? first : capacity < 64 * first ? 64 * first : capacity * 2;
    reserveForFilling(items, std::max(needed, next));
}

constexpr std::size_t firstFilesBytes = 160 * 1024;
constexpr std::size_t firstNamesBytes = 64 * 1024;

void appendName(std::vector<char>& names, std::string_view name, std::size_t firstBytes)
{
    makeRoom(names, name.size() + 1, firstBytes);
    names.insert(names.end(), name.begin(), name.end());
    names.push_back('\0');
}

std::uint32_t checkedIndex(std::size_t index)
{
    if (index >= noFolder) {
        throw std::length_error("too many folders for one junk file list");
    }
    return static_cast<std::uint32_t>(index);
}

} // namespace

FileModel JunkFileList::Iterator::operator*() const
{
    const File& file = list_->files_[file_];
    const std::uint32_t folder = list_->runs_[run_].folder;
    FileModel model{.fileSize = file.size,
                    .name = std::string_view(list_->names_.data() + nameOffset_),
                    .folder = folder,
                    .identity =
                        os::FileIdentity{.device = folder < list_->folders_.size() ? list_->folders_[folder].device : 0,
                                         .inode = file.inode,
                                         .size = file.size,
                                         .modifiedSeconds = file.modifiedSeconds,
                                         .modifiedNanoseconds = file.modifiedNanoseconds,
                                         .changedSeconds = file.changedSeconds,
                                         .changedNanoseconds = file.changedNanoseconds}};
    return model;
}

JunkFileList::Iterator& JunkFileList::Iterator::operator++()
{
    nameOffset_ += std::strlen(list_->names_.data() + nameOffset_) + 1;
    ++file_;
    if (++inRun_ == list_->runs_[run_].files) {
        ++run_;
        inRun_ = 0;
    }
    return *this;
}

JunkFileList::Iterator JunkFileList::begin() const
{
    return Iterator(this, 0);
}

std::uint32_t JunkFileList::addFolder(std::uint32_t parent, std::string_view name, std::uint64_t device,
                                      std::uint64_t inode)
{
    const std::uint32_t index = checkedIndex(folders_.size());
    folders_.push_back(Folder{.device = device, .inode = inode, .nameOffset = folderNames_.size(), .parent = parent});
    appendName(folderNames_, name, 0);
    return index;
}

void JunkFileList::addFile(std::uint32_t folder, std::string_view name, const os::FileIdentity& identity)
{
    if (runs_.empty() || runs_.back().folder != folder ||
        runs_.back().files == std::numeric_limits<std::uint32_t>::max()) {
        runs_.push_back(Run{.folder = folder});
    }
    makeRoom(files_, 1, firstFilesBytes);
    files_.push_back(File{.inode = identity.inode,
                          .size = identity.size,
                          .modifiedSeconds = identity.modifiedSeconds,
                          .changedSeconds = identity.changedSeconds,
                          .modifiedNanoseconds = static_cast<std::uint32_t>(identity.modifiedNanoseconds),
                          .changedNanoseconds = static_cast<std::uint32_t>(identity.changedNanoseconds)});
    appendName(names_, name, firstNamesBytes);
    ++runs_.back().files;
    totalSize_ += identity.size;
}

JunkFileList JunkFileList::joined(JunkFileList folders, std::vector<JunkFileList>& parts)
{
    // Only folders that hold files, and the folders above them, are kept.
    std::vector<std::uint32_t> renumbered(folders.folders_.size(), noFolder);
    std::size_t keptFolders = 0;
    std::size_t keptFolderNames = 0;
    std::size_t files = 0;
    std::size_t names = 0;
    std::size_t runs = 0;
    for (const auto& part : parts) {
        for (const Run& run : part.runs_) {
            for (std::uint32_t folder = run.folder; folder != noFolder && renumbered[folder] == noFolder;
                 folder = folders.folders_[folder].parent) {
                renumbered[folder] = 0; // kept; numbered below
                ++keptFolders;
                keptFolderNames += folders.folderName(folder).size() + 1;
            }
        }
        files += part.files_.size();
        names += part.names_.size();
        runs += part.runs_.size();
    }

    JunkFileList list;
    list.folders_.reserve(keptFolders);
    list.folderNames_.reserve(keptFolderNames);
    // A folder comes before the folders inside it, so its parent is numbered first.
    for (std::size_t index = 0; index < folders.folders_.size(); ++index) {
        if (renumbered[index] == noFolder) {
            continue;
        }
        const Folder& folder = folders.folders_[index];
        renumbered[index] =
            list.addFolder(folder.parent == noFolder ? noFolder : renumbered[folder.parent],
                           folders.folderName(static_cast<std::uint32_t>(index)), folder.device, folder.inode);
    }
    folders = JunkFileList{};

    list.runs_.reserve(runs);
    reserveForFilling(list.files_, files);
    reserveForFilling(list.names_, names);
    for (auto& part : parts) {
        for (const Run& run : part.runs_) {
            const std::uint32_t folder = run.folder == noFolder ? noFolder : renumbered[run.folder];
            if (!list.runs_.empty() && list.runs_.back().folder == folder &&
                list.runs_.back().files <= std::numeric_limits<std::uint32_t>::max() - run.files) {
                list.runs_.back().files += run.files;
            } else {
                list.runs_.push_back(Run{.folder = folder, .files = run.files});
            }
        }
        list.files_.insert(list.files_.end(), part.files_.begin(), part.files_.end());
        list.names_.insert(list.names_.end(), part.names_.begin(), part.names_.end());
        list.totalSize_ += part.totalSize_;
        part = JunkFileList{};
    }
    list.runs_.shrink_to_fit();
    return list;
}

std::string_view JunkFileList::folderName(std::uint32_t folder) const
{
    return std::string_view(folderNames_.data() + folders_[folder].nameOffset);
}

std::uint32_t JunkFileList::scannedFolderOf(std::uint32_t folder) const
{
    while (folders_[folder].parent != noFolder) {
        folder = folders_[folder].parent;
    }
    return folder;
}

std::filesystem::path JunkFileList::folderPath(std::uint32_t folder) const
{
    const std::uint32_t parent = folders_[folder].parent;
    if (parent == noFolder) {
        return std::filesystem::path(folderName(folder));
    }
    return folderPath(parent) / folderName(folder);
}

std::filesystem::path JunkFileList::path(const FileModel& file) const
{
    if (file.folder >= folders_.size()) {
        return std::filesystem::path(file.name);
    }
    return folderPath(file.folder) / file.name;
}

std::size_t JunkFileList::heldBytes() const
{
    return folders_.capacity() * sizeof(Folder) + folderNames_.capacity() + runs_.capacity() * sizeof(Run) +
           files_.capacity() * sizeof(File) + names_.capacity();
}

} // namespace vantrel::vigil
