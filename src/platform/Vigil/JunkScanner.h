#pragma once
// The junk scan: walks each folder below a handle of its own, reading every
// directory once (getdents64) and stating every entry once (statx relative to
// its folder's handle, or on the opened handle for a subfolder). Several threads share one queue of
// folders still to read, so a wide tree keeps them all busy.
//
// Below a scanned folder it never follows a symbolic link (links are skipped,
// not counted; only a scanned folder given as a link is followed once), never
// leaves a scanned folder and never enters anything mounted inside it (an entry
// that is the root of a mount, bind mounts included, or whose device differs
// from its scanned folder's, is skipped).
// Folders it may not read are counted, not thrown.
//
// Only folders that JunkFolderCheck accepts are scanned; the others are listed
// with the reason. A folder lying inside another scanned folder, or named twice,
// is scanned once, on its own and with its own rule.

#include "platform/Vigil/JunkFileList.h"
#include "platform/Vigil/JunkRules.h"

#include <cstddef>
#include <filesystem>
#include <stop_token>
#include <string>
#include <vector>

namespace vantrel::vigil {

struct ScanOptions {
    unsigned threads = 0; // 0: one per core, at most eight
    std::stop_token stop; // checked between entries: a stopped scan reports what it found so far
};

struct RefusedFolder {
    std::filesystem::path folder; // as it was asked for
    std::string reason;           // "a system folder", "owned by another user", ...
};

struct ScanReport {
    JunkFileList files;
    std::size_t unreadableFolders = 0;
    std::vector<RefusedFolder> refusedFolders;
};

ScanReport scanFolders(const std::vector<JunkFolder>& folders, ScanOptions options = {});

} // namespace vantrel::vigil
