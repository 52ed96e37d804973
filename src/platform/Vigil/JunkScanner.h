#pragma once
// The junk scan: walks each folder below a handle of its own, reading every
// directory once (getdents64) and stating every entry once (statx relative to
// its folder's handle, or on the opened handle for a subfolder). Several threads share one queue of
// folders still to read, so a wide tree keeps them all busy.
//
// It never follows a symbolic link (links are skipped, not counted), never
// leaves a scanned folder and never enters anything mounted inside it (an entry
// that is the root of a mount, bind mounts included, or whose device differs
// from its scanned folder's, is skipped).
// Folders it may not read are counted, not thrown.

#include "platform/Vigil/FileModel.h"
#include "platform/Vigil/JunkRules.h"

#include <cstddef>
#include <vector>

namespace vantrel::vigil {

struct ScanOptions {
    unsigned threads = 0; // 0: one per core, at most eight
};

struct ScanReport {
    std::vector<FileModel> files;
    std::size_t unreadableFolders = 0;
};

ScanReport scanFolders(const std::vector<JunkFolder>& folders, ScanOptions options = {});

} // namespace vantrel::vigil
