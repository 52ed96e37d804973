/*
 * Builds and reads the compact list of a scan's files. addFolder and addFile append records:
 * consecutive files of one folder share a Run, and each name is stored once, followed by a NUL, in
 * one block. The iterator walks three things in step: the file records, the runs, and an offset
 * into the name block. joined moves one list's folders in, appends each part's files in order, and
 * then compacts the folders down to those that lead to files, renumbering the runs to match.
 */
#include "platform/Vigil/JunkFileList.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>
#include <stdexcept>

namespace vantrel::vigil {
namespace {

void appendName(std::vector<char>& names, std::string_view name)
{
    names.insert(names.end(), name.begin(), name.end());
    names.push_back('\0');
}

void appendName(os::GrowingArray<char>& names, std::string_view name)
{
    names.append(name.data(), name.size());
    names.push_back('\0');
}

// noFolder marks "no folder", so a real index must stay below it; this also keeps folders_.size()
// at or below noFolder, which the loops in compact rely on.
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
    // The device comes from the file's folder; a run whose folder lies outside this list, such as
    // noFolder after compact, gives device 0.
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
    // Steps past the current name and its NUL, so "a.log" advances the offset by 6; names_ must
    // stay in the same order as files_.
    nameOffset_ += std::strlen(list_->names_.data() + nameOffset_) + 1;
    ++file_;
    // Moves to the next run once this run's count of files has been handed out.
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
    appendName(folderNames_, name);
    return index;
}

void JunkFileList::addFile(std::uint32_t folder, std::string_view name, const os::FileIdentity& identity)
{
    // Starts a new run when the folder changes or the current run's 32-bit count is full, so a run
    // never overflows its count.
    if (runs_.empty() || runs_.back().folder != folder ||
        runs_.back().files == std::numeric_limits<std::uint32_t>::max()) {
        runs_.push_back(Run{.folder = folder});
    }
    // Nanoseconds are kept as 32-bit values to keep the record small.
    files_.push_back(File{.inode = identity.inode,
                          .size = identity.size,
                          .modifiedSeconds = identity.modifiedSeconds,
                          .changedSeconds = identity.changedSeconds,
                          .modifiedNanoseconds = static_cast<std::uint32_t>(identity.modifiedNanoseconds),
                          .changedNanoseconds = static_cast<std::uint32_t>(identity.changedNanoseconds)});
    appendName(names_, name);
    ++runs_.back().files;
    totalSize_ += identity.size;
}

void JunkFileList::appendFiles(const JunkFileList& part)
{
    for (const Run& run : part.runs_) {
        // Merges with the last run when both are the same folder and the sum still fits; a last
        // run of 10 files in folder 3 followed by a part's run of 4 files in folder 3 becomes one
        // run of 14.
        if (!runs_.empty() && runs_.back().folder == run.folder &&
            runs_.back().files <= std::numeric_limits<std::uint32_t>::max() - run.files) {
            runs_.back().files += run.files;
        } else {
            runs_.push_back(run);
        }
    }
    // Records and names are appended in the same order, so name offsets stay aligned with files.
    files_.append(part.files_.data(), part.files_.size());
    names_.append(part.names_.data(), part.names_.size());
    totalSize_ += part.totalSize_;
}

void JunkFileList::clearFiles()
{
    runs_.clear();
    files_.clear();
    names_.clear();
    totalSize_ = 0;
}

void JunkFileList::compact()
{
    // A folder is kept when it holds files, or holds a kept folder.
    std::vector<std::uint32_t> renumbered(folders_.size(), noFolder);
    // Marks each run's folder and every folder above it. The walk stops at an already marked
    // folder, so each chain is walked once, and it stops at an index outside the list, which
    // covers noFolder.
    for (const Run& run : runs_) {
        for (std::uint32_t folder = run.folder; folder < folders_.size() && renumbered[folder] == noFolder;
             folder = folders_[folder].parent) {
            renumbered[folder] = 0; // kept; numbered below
        }
    }
    // A folder comes before the folders inside it, so its parent is numbered first;
    // moving each kept folder down over the dropped ones overwrites only what was read.
    std::uint32_t kept = 0;
    std::size_t namesKept = 0;
    for (std::size_t index = 0; index < folders_.size(); ++index) {
        if (renumbered[index] == noFolder) {
            continue;
        }
        Folder folder = folders_[index];
        // The length counts the NUL. memmove is used because the kept names slide down within the
        // same buffer.
        const std::size_t nameLength = std::strlen(folderNames_.data() + folder.nameOffset) + 1;
        std::memmove(folderNames_.data() + namesKept, folderNames_.data() + folder.nameOffset, nameLength);
        folder.nameOffset = namesKept;
        folder.parent = folder.parent == noFolder ? noFolder : renumbered[folder.parent];
        folders_[kept] = folder;
        renumbered[index] = kept++;
        namesKept += nameLength;
    }
    folders_.resize(kept);
    folders_.shrink_to_fit();
    folderNames_.resize(namesKept);
    folderNames_.shrink_to_fit();
    for (Run& run : std::span(runs_.data(), runs_.size())) {
        // A run whose folder is not in this list is set to noFolder, so later lookups go through
        // the out-of-range paths.
        run.folder = run.folder < renumbered.size() ? renumbered[run.folder] : noFolder;
    }
    runs_.shrink_to_fit();
    files_.shrink_to_fit();
    names_.shrink_to_fit();
}

JunkFileList JunkFileList::joined(JunkFileList folders, std::vector<JunkFileList>& parts)
{
    JunkFileList list = std::move(folders);
    // Drops any files the folders list still held, so only the parts' files end up in the result.
    list.clearFiles();
    for (auto& part : parts) {
        list.appendFiles(part);
        // Empties each part as soon as it is copied, so its memory is released before the next
        // part is appended.
        part = JunkFileList{};
    }
    list.compact();
    return list;
}

std::string_view JunkFileList::folderName(std::uint32_t folder) const
{
    return std::string_view(folderNames_.data() + folders_[folder].nameOffset);
}

std::uint32_t JunkFileList::scannedFolderOf(std::uint32_t folder) const
{
    // Follows parent links until reaching a folder with no parent.
    while (folders_[folder].parent != noFolder) {
        folder = folders_[folder].parent;
    }
    return folder;
}

std::filesystem::path JunkFileList::folderPath(std::uint32_t folder) const
{
    const std::uint32_t parent = folders_[folder].parent;
    // A scanned folder's name is its whole path, so the recursion ends there. For example,
    // "/home/u/.cache" with "app" and then "logs" below it gives "/home/u/.cache/app/logs".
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
    // Counts capacity rather than size, so spare room is included.
    return folders_.capacity() * sizeof(Folder) + folderNames_.capacity() + runs_.capacity() * sizeof(Run) +
           files_.capacity() * sizeof(File) + names_.capacity();
}

} // namespace vantrel::vigil
