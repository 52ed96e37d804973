#pragma once
// The junk clean: deletes the files of a scan that are still the very files the
// scan found, where the scan found them, and keeps and counts everything else.
//
// Each scanned folder is checked again as the scan checked it (JunkFolderCheck.h):
// a folder that is no longer one the clean may work in keeps all its files.
//
// It walks down from each scanned folder through directory handles, on a few
// threads sharing one queue of folders (FolderQueue.h). Every folder is opened
// with O_NOFOLLOW relative to its parent and entered only if it is still the
// folder the scan saw (device and inode, and not a mount root); a folder that
// became a link, was replaced or moved, or has something mounted over it is not
// entered, and its files are kept. A file is deleted (unlinkat relative to its
// folder's handle) only when its device, inode, size, modification time and
// status-change time are still those of the scan (see FileIdentity). Folders
// themselves always stay. Permission and other errors are counted, never thrown.
//
// An open handle follows its folder wherever it is moved, so a handle alone
// would go on deleting in a folder moved out of the cache. The clean therefore
// keeps the chain of handles from the scanned folder down, and makes sure before
// each unlink that every folder of the chain still stands under its name in the
// folder above, and the scanned folder at its path (its device and inode, not
// following a link within the chain). It watches the chain below the scanned
// folder for moves (inotify; the kernel announces a rename before the renaming
// call returns), looks at the whole chain once when it starts on a folder, and
// again before a file only when a move was announced; the scanned folder's
// path it looks at before every file. Where the chain cannot be watched, the
// whole chain is looked at before every file. A broken chain keeps the folder's
// remaining files and everything below it.
//
// What the kernel cannot offer: nothing locks a folder against a rename, so a
// rename that lands between that check and the unlink (well under a microsecond,
// against several for a whole step) still loses the one file each thread is
// deleting at that moment; and a file renamed over the checked name in that
// window, inside the same folder, is removed in its place.
//
// A stop asked for through the options ends the clean between two files; what it
// did not reach is counted as left.

#include "platform/Vigil/JunkFileList.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

namespace vantrel::vigil {

struct CleanReport {
    std::size_t deletedFiles = 0;
    std::int64_t deletedBytes = 0;
    std::size_t keptChanged = 0;      // changed, replaced or moved since the scan
    std::size_t alreadyGone = 0;      // no longer there; nothing to do
    std::size_t permissionDenied = 0; // not deleted: no right to
    std::size_t otherErrors = 0;      // not deleted: any other failure
    std::size_t keptRefused = 0;      // not deleted: their folder is not the user's own cache or log folder
    std::size_t left = 0;             // not reached: the clean was stopped first

    std::size_t failures() const { return permissionDenied + otherErrors + keptRefused; }
    bool stopped() const { return left > 0; }
};

struct CleanOptions {
    unsigned threads = 0; // 0: one per core, at most eight; deleting waits on the disk, so threads overlap the waits
    std::stop_token stop; // checked before every file
    // Called for each file before it is checked and removed (tests use it to slow
    // the clean, or to move folders under it).
    std::function<void(const FileModel&)> beforeRemoving;
};

CleanReport cleanFiles(const JunkFileList& files, CleanOptions options = {});

// "Deleted 3 files (1.2 MB). Kept 1 file that changed since the scan. ..." (sizes as the
// panels show them, NSByteCountFormatter's defaults); a stopped clean ends with
// "Stopped with 5 files left."
std::string describeClean(const CleanReport& report);

} // namespace vantrel::vigil
