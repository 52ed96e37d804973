/*
 * Reads the process's mount table from /proc/self/mountinfo. parseMountLine keeps mount point,
 * file system type and source for the list of visible volumes; the kernel's views, images,
 * container layers and mounts under /proc, /sys, /dev and /run are dropped from it.
 * parseMountEntry keeps mount id, device number, root and mount point for mountEntries.
 * volumeHolding finds the mount that holds a folder. volumeResourceValues adds a label from
 * /dev/disk/by-label, removability from /sys/class/block, and locality from the file system type.
 */
#include "oslinux/kernel/MountedVolumes.h"

#include "oslinux/text/KernelText.h"
#include "oslinux/files/OsRoot.h"
#include "oslinux/files/UserFolders.h"
#include "oslinux/kernel/SystemFiles.h"

#include <sys/sysmacros.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace vantrel::os {
namespace {

// File systems that hold no one's files: the kernel's views of itself and memory,
// read-only images (snaps' squashfs, erofs), container layers (overlay, aufs), and
// FUSE views of other things (the document portal, lxcfs, gvfs, snapfuse).
constexpr std::array<std::string_view, 33> kPseudoFileSystems = {"proc",
                                                                 "sysfs",
                                                                 "devtmpfs",
                                                                 "devpts",
                                                                 "tmpfs",
                                                                 "ramfs",
                                                                 "securityfs",
                                                                 "cgroup",
                                                                 "cgroup2",
                                                                 "pstore",
                                                                 "bpf",
                                                                 "debugfs",
                                                                 "tracefs",
                                                                 "configfs",
                                                                 "fusectl",
                                                                 "hugetlbfs",
                                                                 "mqueue",
                                                                 "autofs",
                                                                 "binfmt_misc",
                                                                 "efivarfs",
                                                                 "nsfs",
                                                                 "rpc_pipefs",
                                                                 "selinuxfs",
                                                                 "squashfs",
                                                                 "erofs",
                                                                 "overlay",
                                                                 "aufs",
                                                                 "fuse.portal",
                                                                 "fuse.lxcfs",
                                                                 "fuse.snapfuse",
                                                                 "fuse.gvfsd-fuse",
                                                                 "fuse.squashfuse",
                                                                 "fuse.xdg-document-portal"};

// A mount is hidden whatever its type when it sits at or below one of these folders. A folder that
// only shares the letters, such as /devices, is not hidden.
constexpr std::array<std::string_view, 4> kHiddenTrees = {"/proc", "/sys", "/dev", "/run"};

// Only these types count as not local. Every other type, FUSE ones included, is treated as local
// by volumeResourceValues.
constexpr std::array<std::string_view, 15> kNetworkFileSystems = {
    "nfs",       "nfs4", "cifs",       "smb3",  "smbfs",       "ncpfs",     "afs",   "ceph",
    "glusterfs", "9p",   "fuse.sshfs", "davfs", "fuse.rclone", "fuse.s3fs", "lustre"};

// mountinfo writes blanks, tabs, line ends and backslashes as octal escapes (\040).
std::string unescapedOctal(std::string_view field)
{
    const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    std::string text;
    for (std::size_t at = 0; at < field.size(); ++at) {
        // Only a backslash followed by three octal digits is decoded: \040 gives 0*64+4*8+0 = 32,
        // a blank. A backslash near the end, or one before other characters, is copied as is.
        if (field[at] == '\\' && at + 3 < field.size() && isOctal(field[at + 1]) && isOctal(field[at + 2]) &&
            isOctal(field[at + 3])) {
            text.push_back(
                static_cast<char>((field[at + 1] - '0') * 64 + (field[at + 2] - '0') * 8 + (field[at + 3] - '0')));
            at += 3;
            continue;
        }
        text.push_back(field[at]);
    }
    return text;
}

// by-label names write unusual characters as \xHH.
std::string unescapedHex(std::string_view name)
{
    std::string text;
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t at = 0; at < name.size(); ++at) {
        // \x20 gives 2*16+0 = 32, a blank. A lone backslash or one followed by non-hex digits is
        // kept literally.
        if (name[at] == '\\' && at + 3 < name.size() && name[at + 1] == 'x' && hex(name[at + 2]) >= 0 &&
            hex(name[at + 3]) >= 0) {
            text.push_back(static_cast<char>(hex(name[at + 2]) * 16 + hex(name[at + 3])));
            at += 3;
            continue;
        }
        text.push_back(name[at]);
    }
    return text;
}

// Splits on blanks only and skips runs of them, so no field is ever empty. Tabs would stay inside
// a field.
std::vector<std::string_view> fields(std::string_view line)
{
    std::vector<std::string_view> parts;
    while (!line.empty()) {
        const auto start = line.find_first_not_of(' ');
        if (start == std::string_view::npos) {
            break;
        }
        line.remove_prefix(start);
        const auto end = line.find(' ');
        parts.push_back(line.substr(0, end));
        line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    }
    return parts;
}

bool isHidden(const MountedVolume& volume)
{
    if (std::find(kPseudoFileSystems.begin(), kPseudoFileSystems.end(), volume.fileSystemType) !=
        kPseudoFileSystems.end()) {
        return true;
    }
    // A mount point is hidden when it equals a tree or lies below it by a whole path component.
    return std::any_of(kHiddenTrees.begin(), kHiddenTrees.end(), [&](std::string_view tree) {
        return volume.mountPoint == tree ||
               (volume.mountPoint.starts_with(tree) && volume.mountPoint.size() > tree.size() &&
                volume.mountPoint[tree.size()] == '/');
    });
}

// "36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw"
std::optional<MountedVolume> parseMountLine(std::string_view line)
{
    // Field 4 (counting from zero) is the mount point. The first lone "-" separates the optional
    // fields from type, source and super options. At least six fields must come before it and two
    // after it. In the sample line this gives /mnt/parent, ext3 and /dev/root.
    const auto parts = fields(line);
    const auto separator = std::find(parts.begin(), parts.end(), "-");
    if (parts.size() < 5 || separator == parts.end() || parts.end() - separator < 3 || separator - parts.begin() < 6 ||
        !parts[4].starts_with('/')) {
        return std::nullopt;
    }
    // The mount point and source are octal-unescaped; the type is taken as written.
    return MountedVolume{unescapedOctal(parts[4]), std::string(*(separator + 1)), unescapedOctal(*(separator + 2))};
}

std::optional<std::uint64_t> wholeNumber(std::string_view text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits. "12x", an empty string, a sign, a leading blank or a value
    // past 64 bits all fail.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw"
std::optional<MountEntry> parseMountEntry(std::string_view line)
{
    const auto parts = fields(line);
    // The separator is not looked for here, so a line without "-" can still be accepted. Field 3
    // is the mount's root within its file system, and field 4 is its mount point.
    if (parts.size() < 5 || !parts[3].starts_with('/') || !parts[4].starts_with('/')) {
        return std::nullopt;
    }
    const auto colon = parts[2].find(':');
    const auto id = wholeNumber(parts[0]);
    // Field 2 is "major:minor". If there is no colon or either half is not a number, the entry is
    // dropped. In the sample line, 98:0 becomes makedev(98, 0).
    const auto major = colon == std::string_view::npos ? std::nullopt : wholeNumber(parts[2].substr(0, colon));
    const auto minor = colon == std::string_view::npos ? std::nullopt : wholeNumber(parts[2].substr(colon + 1));
    if (!id || !major || !minor) {
        return std::nullopt;
    }
    return MountEntry{.mountId = *id,
                      .device = makedev(static_cast<unsigned>(*major), static_cast<unsigned>(*minor)),
                      .root = unescapedOctal(parts[3]),
                      .mountPoint = unescapedOctal(parts[4])};
}

std::filesystem::path canonicalUnderRoot(std::string_view absolutePath)
{
    std::error_code error;
    // The path is mapped under the system root, and weakly_canonical resolves symlinks on it. An
    // error yields an empty path, which callers treat as unknown.
    auto path = std::filesystem::weakly_canonical(systemPath(absolutePath), error);
    return error ? std::filesystem::path() : path;
}

std::optional<std::string> labelOf(const std::string& source)
{
    if (!source.starts_with("/dev/")) {
        return std::nullopt;
    }
    const auto device = canonicalUnderRoot(source);
    if (device.empty()) {
        return std::nullopt;
    }
    std::error_code error;
    // Each by-label link is resolved and compared with the device. The first match with a
    // non-empty label wins, and a failed walk ends with no label.
    for (std::filesystem::directory_iterator entry(systemPath("/dev/disk/by-label"), error), end;
         !error && entry != end; entry.increment(error)) {
        std::error_code resolveError;
        const auto target = std::filesystem::weakly_canonical(entry->path(), resolveError);
        if (!resolveError && target == device) {
            const auto label = unescapedHex(entry->path().filename().string());
            if (!label.empty()) {
                return label;
            }
        }
    }
    return std::nullopt;
}

bool isRemovable(const std::string& source)
{
    if (!source.starts_with("/dev/")) {
        return false;
    }
    // Only the resolved device's last component is kept, such as sda1 for a node named /dev/sda1.
    const auto device = canonicalUnderRoot(source).filename().string();
    if (device.empty()) {
        return false;
    }
    // A partition's own folder has no "removable"; its disk's folder, one up, has.
    const std::string block = "/sys/class/block/" + device;
    auto flag = readSystemLine(block + "/removable");
    if (!flag) {
        // The partition's sysfs entry is resolved and its parent folder's removable file is tried.
        // relative() turns that resolved host path back into a root-relative path that
        // readSystemLine can take.
        const auto partition = canonicalUnderRoot(block);
        if (!partition.empty()) {
            std::error_code error;
            const auto relative =
                std::filesystem::relative(partition.parent_path() / "removable", systemPath("/"), error);
            if (!error) {
                flag = readSystemLine("/" + relative.string());
            }
        }
    }
    // Only the exact text "1" counts. A missing or unreadable flag means not removable.
    return flag == "1";
}

std::string nameOf(const MountedVolume& volume, const std::optional<std::string>& label)
{
    if (label) {
        return *label;
    }
    const std::filesystem::path mountPoint(volume.mountPoint);
    const std::string last = mountPoint.filename().string();
    // Without a label, the last component of the mount point names the volume: /media/usb gives
    // usb. "/" has no filename, so it is named "/".
    return last.empty() ? volume.mountPoint : last;
}

std::optional<std::vector<MountedVolume>> mountTableInKernelOrder()
{
    // A failed read makes the whole list absent rather than empty.
    const auto contents = readSystemFile("/proc/self/mountinfo", 16 * 1024 * 1024);
    if (!contents) {
        return std::nullopt;
    }
    return visibleVolumesOfMountTable(*contents);
}

bool holds(std::string_view mountPoint, std::string_view folder)
{
    // The root holds every absolute folder. Any other mount point holds itself and folders below
    // it, so /home holds /home/u but not /homework.
    if (mountPoint == "/") {
        return folder.starts_with('/');
    }
    return folder.starts_with(mountPoint) && (folder.size() == mountPoint.size() || folder[mountPoint.size()] == '/');
}

} // namespace

// Lines that parseMountEntry refuses are skipped, so the result keeps the kernel's order of the
// entries that parsed.
std::vector<MountEntry> mountEntriesOfMountTable(std::string_view contents)
{
    std::vector<MountEntry> entries;
    std::string_view rest = contents;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        if (auto entry = parseMountEntry(rest.substr(0, end))) {
            entries.push_back(std::move(*entry));
        }
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return entries;
}

std::optional<std::vector<MountEntry>> mountEntries()
{
    const auto contents = readSystemFile("/proc/self/mountinfo", 16 * 1024 * 1024);
    if (!contents) {
        return std::nullopt;
    }
    return mountEntriesOfMountTable(*contents);
}

// Unparsable and hidden lines are dropped and the rest keep mountinfo's order. The functions below
// rely on that order so a later mount on the same point hides an earlier one.
std::vector<MountedVolume> visibleVolumesOfMountTable(std::string_view contents)
{
    std::vector<MountedVolume> volumes;
    std::string_view rest = contents;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const auto volume = parseMountLine(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (volume && !isHidden(*volume)) {
            volumes.push_back(*volume);
        }
    }
    return volumes;
}

std::optional<std::vector<MountedVolume>> mountedVolumeURLs()
{
    auto volumes = mountTableInKernelOrder();
    if (!volumes) {
        return std::nullopt;
    }
    // The start-up volume first; a later mount on "/" hides an earlier one, so take the last.
    const auto root = std::find_if(volumes->rbegin(), volumes->rend(),
                                   [](const MountedVolume& volume) { return volume.mountPoint == "/"; });
    if (root != volumes->rend()) {
        MountedVolume first = *root;
        // std::next(root).base() is the forward iterator to the element root points at. Erasing it
        // before inserting the copy keeps "/" from appearing twice. With no "/" entry, the order
        // is left unchanged.
        volumes->erase(std::next(root).base());
        volumes->insert(volumes->begin(), std::move(first));
    }
    return volumes;
}

std::string resolvedHomeFolder()
{
    const auto folder = homeFolder();
    // A home folder that is absent or relative falls back to "/".
    const std::string home = folder && folder->is_absolute() ? folder->string() : "/";
    // A linked home (/home -> /var/home) lives on the volume of the link's target.
    std::error_code error;
    const auto root = std::filesystem::weakly_canonical(systemPath("/"), error);
    const auto resolved = error ? std::filesystem::path() : std::filesystem::weakly_canonical(systemPath(home), error);
    if (error || resolved.empty()) {
        return home;
    }
    // The resolved home is expressed relative to the resolved root; if the result is empty or
    // starts with "..", the unresolved home is kept. For example, /home/u resolving to /var/home/u
    // gives "/var/home/u", and a home equal to the root gives "." and so "/".
    const auto relative = resolved.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") {
        return home;
    }
    const std::string inside = relative.string();
    return inside == "." ? "/" : "/" + inside;
}

MountedVolume volumeHolding(const std::string& folder)
{
    // The deepest mount point above the folder; of two on one point, the later hides the earlier.
    std::optional<MountedVolume> holder;
    if (const auto volumes = mountTableInKernelOrder()) {
        for (const auto& volume : *volumes) {
            // Using ">=" lets a later mount on the same point replace an earlier one. For /home/u
            // with mounts at /, /home and /home again, the second /home wins.
            if (holds(volume.mountPoint, folder) &&
                (!holder || volume.mountPoint.size() >= holder->mountPoint.size())) {
                holder = volume;
            }
        }
    }
    // A missing mount table ends up here too, with the folder standing for the volume and empty
    // type and source.
    if (holder) {
        return *holder;
    }
    // A chroot or a container lists no mount above its own root: the folder stands for its volume.
    return MountedVolume{folder, "", ""};
}

VolumeResourceValues volumeResourceValues(const MountedVolume& volume, const FileSystemFigures& figures)
{
    VolumeResourceValues values;
    // labelOf and isRemovable give nothing or false for a source outside /dev, such as a network
    // share or tmpfs, so such volumes are named by their mount point.
    const auto label = labelOf(volume.source);
    values.name = nameOf(volume, label);
    values.totalCapacity = figures.totalBytes;
    values.availableCapacity = figures.availableBytes;
    values.isRemovable = isRemovable(volume.source);
    // Locality is judged by file system type alone. The icon then prefers remote over removable
    // over a fixed disk.
    values.isLocal = std::find(kNetworkFileSystems.begin(), kNetworkFileSystems.end(), volume.fileSystemType) ==
                     kNetworkFileSystems.end();
    values.iconName = !values.isLocal      ? "folder-remote"
                      : values.isRemovable ? "drive-removable-media"
                                           : "drive-harddisk";
    return values;
}

} // namespace vantrel::os
