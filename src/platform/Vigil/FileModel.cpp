/*
 * Builds filesystem paths for scanned folders and files by walking parent links up to the top
 * folder and joining the names on the way down.
 */
#include "platform/Vigil/FileModel.h"

namespace vantrel::vigil {

std::filesystem::path ScannedFolder::path() const
{
    if (!parent) {
        return name;
    }
    // Recursion goes up one parent per call, so the top folder's name comes first in the result.
    return parent->path() / name;
}

const ScannedFolder& ScannedFolder::scanned() const
{
    const ScannedFolder* folder = this;
    while (folder->parent) {
        folder = folder->parent.get();
    }
    return *folder;
}

std::filesystem::path FileModel::path() const
{
    // A file without a folder yields just its own name.
    return folder ? folder->path() / name : std::filesystem::path(name);
}

std::filesystem::path FileModel::scannedFolder() const
{
    return folder ? std::filesystem::path(folder->scanned().name) : std::filesystem::path();
}

} // namespace vantrel::vigil
