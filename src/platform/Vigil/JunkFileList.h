#pragma once
// The files of a scan, held compactly: the agent keeps a scan's result for as
// long as it runs, and a cache can hold hundreds of thousands of files.
//
// Each folder on the way from a scanned folder down to its files is kept once
// (its device, inode, name and the folder above it), each file as one small
// fixed record (inode, size, the two times) and its name in one shared block of
// names. Files come in runs of the same folder, so a file names no folder of its
// own, and its device is its folder's: the scan keeps only files of their
// folder's file system, and the clean finds them the same way.
//
// The list hands its files out as FileModel values, in the order they were added.

#include "oslinux/files/GrowingBlock.h"
#include "platform/Vigil/FileModel.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <vector>

namespace vantrel::vigil {

class JunkFileList {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = FileModel;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = FileModel;

        Iterator() = default;
        FileModel operator*() const;
        Iterator& operator++();
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return file_ == other.file_; }

    private:
        friend class JunkFileList;
        Iterator(const JunkFileList* list, std::size_t file) : list_(list), file_(file) {}

        const JunkFileList* list_ = nullptr;
        std::size_t file_ = 0;
        std::size_t nameOffset_ = 0;
        std::size_t run_ = 0;
        std::uint32_t inRun_ = 0;
    };

    // A scanned folder (`parent` noFolder, `name` its whole path) or a folder
    // inside one (`name` one path component); returns its index.
    std::uint32_t addFolder(std::uint32_t parent, std::string_view name, std::uint64_t device, std::uint64_t inode);
    // `folder` may be one of another list's that this one's files are later joined to
    // (see joined); `identity.device` must be the folder's own, and is not kept.
    void addFile(std::uint32_t folder, std::string_view name, const os::FileIdentity& identity);

    // Adds the files of `part`, whose folder indices are this list's own, after
    // this list's files.
    void appendFiles(const JunkFileList& part);
    // Forgets the files, keeping the folders and the room already taken.
    void clearFiles();
    // Keeps only the folders that hold files and the folders on the way down to
    // them (numbered anew, in their order), and gives back the spare room.
    void compact();

    // One list of `folders`' folders (those that hold files, and the folders on the
    // way down to them) and the files of `parts`, whose folder indices are
    // `folders`' own, in the parts' order. Nothing is held beyond what it needs;
    // the parts are emptied on the way.
    static JunkFileList joined(JunkFileList folders, std::vector<JunkFileList>& parts);

    std::size_t size() const { return files_.size(); }
    bool empty() const { return files_.empty(); }
    // The sum of the files' sizes in bytes.
    std::int64_t totalSize() const { return totalSize_; }
    Iterator begin() const;
    Iterator end() const { return Iterator(this, files_.size()); }

    std::size_t folderCount() const { return folders_.size(); }
    std::string_view folderName(std::uint32_t folder) const; // NUL-terminated
    std::uint32_t parentOf(std::uint32_t folder) const { return folders_[folder].parent; }
    std::uint64_t deviceOf(std::uint32_t folder) const { return folders_[folder].device; }
    std::uint64_t inodeOf(std::uint32_t folder) const { return folders_[folder].inode; }
    // The scanned folder `folder` lies in (itself for a scanned folder).
    std::uint32_t scannedFolderOf(std::uint32_t folder) const;
    std::filesystem::path folderPath(std::uint32_t folder) const;
    // The file's path; its name alone for a file in no folder of this list.
    std::filesystem::path path(const FileModel& file) const;

    // The bytes the list holds on the heap, its spare room included.
    std::size_t heldBytes() const;

private:
    struct Folder {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::uint64_t nameOffset = 0; // into folderNames_
        std::uint32_t parent = noFolder;
    };
    // The identity of a file without its device, which is its folder's.
    struct File {
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedSeconds = 0;
        std::int64_t changedSeconds = 0;
        std::uint32_t modifiedNanoseconds = 0;
        std::uint32_t changedNanoseconds = 0;
    };
    // Files that follow each other in one folder.
    struct Run {
        std::uint32_t folder = noFolder;
        std::uint32_t files = 0;
    };

    // The files grow without ever being copied: a scan's list is the largest
    // thing it holds, and a copy while growing would double it for a moment.
    std::vector<Folder> folders_;
    std::vector<char> folderNames_; // each name followed by a NUL
    os::GrowingArray<Run> runs_;
    os::GrowingArray<File> files_;
    os::GrowingArray<char> names_; // the files' names in the files' order, each followed by a NUL
    std::int64_t totalSize_ = 0;
};

} // namespace vantrel::vigil
