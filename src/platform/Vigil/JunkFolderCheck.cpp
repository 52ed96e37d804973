#include "platform/Vigil/JunkFolderCheck.h"

#include "oslinux/files/OsRoot.h"
#include "oslinux/files/UserFolders.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <string_view>

namespace vantrel::vigil {
namespace {

// Deeper than any real tree; a walk up that goes on longer is not trusted.
constexpr int deepestWalkUp = 4096;
// Links a path may pass through, as the kernel's own limit.
constexpr int mostLinksOnTheWay = 40;

// Refused with everything inside them.
constexpr std::string_view systemTrees[] = {"/etc", "/usr",   "/var",   "/boot",   "/opt", "/srv",  "/bin", "/sbin",
                                            "/lib", "/lib32", "/lib64", "/libx32", "/dev", "/proc", "/sys", "/snap"};
// Refused themselves; what lies inside them is judged on its own.
constexpr std::string_view systemFolders[] = {"/",    "/root",  "/tmp",       "/run", "/run/user",
                                              "/mnt", "/media", "/run/media", "/home"};
// Inside a system tree, yet holding the users' own folders.
constexpr std::string_view openInsideTrees[] = {"/var/tmp", "/var/home"};
// The temporary folders, where anyone, root included, may keep a folder of their own.
constexpr std::string_view temporaryFolders[] = {"/tmp", "/var/tmp"};

bool contains(const std::vector<FolderIdentity>& identities, const FolderIdentity& identity)
{
    return std::find(identities.begin(), identities.end(), identity) != identities.end();
}

bool containsAny(const std::vector<FolderIdentity>& identities, const std::vector<FolderIdentity>& candidates)
{
    return std::any_of(candidates.begin(), candidates.end(),
                       [&](const FolderIdentity& candidate) { return contains(identities, candidate); });
}

FolderIdentity identityOf(const os::FileStatus& status)
{
    return {status.identity.device, status.identity.inode};
}

// The folder at `path`, every link followed; none when there is no folder there.
std::optional<FolderIdentity> folderAt(const std::filesystem::path& path, os::FileDescriptor* keep = nullptr)
{
    std::error_code error;
    auto handle = os::openFolderLocation(path, error);
    if (!handle.isOpen()) {
        return std::nullopt;
    }
    const auto status = os::statusOf(handle, error);
    if (!status) {
        return std::nullopt;
    }
    if (keep != nullptr) {
        *keep = std::move(handle);
    }
    return identityOf(*status);
}

void addSystemFolder(std::vector<FolderIdentity>& identities, std::string_view path)
{
    if (auto folder = folderAt(os::systemPath(path))) {
        identities.push_back(*folder);
    }
}

struct UserEntry {
    std::string name;
    std::uint32_t group = 0;
    std::optional<std::filesystem::path> home;
};

std::optional<UserEntry> passwordEntry(uid_t user)
{
    struct passwd entry {};
    struct passwd* result = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(user, &entry, buffer.data(), buffer.size(), &result) != 0 || result == nullptr ||
        result->pw_name == nullptr) {
        return std::nullopt;
    }
    UserEntry found{.name = result->pw_name, .group = result->pw_gid};
    if (result->pw_dir != nullptr && *result->pw_dir != '\0') {
        found.home = std::filesystem::path(result->pw_dir);
    }
    return found;
}

// A group named after the user that lists nobody else: group write there grants no one else anything.
bool isPrivateGroupOf(const UserEntry& user)
{
    struct group entry {};
    struct group* result = nullptr;
    std::vector<char> buffer(65536);
    if (getgrgid_r(user.group, &entry, buffer.data(), buffer.size(), &result) != 0 || result == nullptr ||
        result->gr_name == nullptr || user.name != result->gr_name) {
        return false;
    }
    for (char** member = result->gr_mem; member != nullptr && *member != nullptr; ++member) {
        if (user.name != *member) {
            return false;
        }
    }
    return true;
}

// A trailing separator would make the kernel follow a link at the folder itself.
std::filesystem::path withoutTrailingSeparator(const std::filesystem::path& folder)
{
    auto normal = folder.lexically_normal();
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path()) {
        normal = normal.parent_path();
    }
    return normal;
}

bool isLinkAt(const os::FileDescriptor& parent, const std::filesystem::path& path)
{
    std::error_code error;
    const auto status = os::statusAt(parent, path.c_str(), error);
    return status && status->kind == os::EntryKind::symbolicLink;
}

// A folder reached by a walk, or why the walk stopped.
struct Walk {
    os::FileDescriptor folder; // a location handle; closed when the walk stopped
    std::string refusal;
    std::error_code error;

    void stop(std::error_code cause)
    {
        folder = {};
        error = cause;
    }
};

// Walks `path` (absolute, or relative to `start`) one component at a time to the
// folder it names, following a link on the way only when the user or root owns it.
Walk walkTo(const os::FileDescriptor& start, const std::filesystem::path& path, std::uint32_t user, int& linksLeft)
{
    Walk walk;
    std::deque<std::string> parts;
    for (const auto& part : path.relative_path()) {
        parts.push_back(part.string());
    }
    walk.folder = path.is_absolute() ? os::openFolderLocation("/", walk.error)
                                     : os::openSubfolderLocation(start, ".", walk.error);
    while (!parts.empty() && walk.folder.isOpen()) {
        const std::string part = std::move(parts.front());
        parts.pop_front();
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            walk.folder = os::openParentLocation(walk.folder, walk.error);
            continue;
        }
        auto next = os::openSubfolderLocation(walk.folder, part, walk.error);
        if (next.isOpen()) {
            walk.folder = std::move(next);
            continue;
        }
        if (walk.error != std::errc::too_many_symbolic_link_levels && walk.error != std::errc::not_a_directory) {
            walk.stop(walk.error);
            return walk;
        }
        std::error_code error;
        const auto link = os::openLinkAt(walk.folder, part, error);
        const auto linkStatus = link.isOpen() ? os::statusOf(link, error) : std::nullopt;
        if (!linkStatus || linkStatus->kind != os::EntryKind::symbolicLink) {
            walk.stop(error ? error : walk.error);
            return walk;
        }
        if (linkStatus->owner != user && linkStatus->owner != 0) {
            walk.refusal = "a link owned by another user";
            walk.stop({});
            return walk;
        }
        const auto target = --linksLeft < 0 ? std::nullopt : os::linkTarget(link, error);
        if (!target) {
            walk.stop(error ? error : std::make_error_code(std::errc::too_many_symbolic_link_levels));
            return walk;
        }
        const std::filesystem::path targetPath(*target);
        const auto relative = targetPath.relative_path();
        std::vector<std::string> targetParts;
        for (const auto& targetPart : relative) {
            targetParts.push_back(targetPart.string());
        }
        parts.insert(parts.begin(), targetParts.begin(), targetParts.end());
        if (targetPath.is_absolute()) {
            walk.folder = os::openFolderLocation("/", walk.error);
        }
    }
    return walk;
}

// A last component the walk cannot open on its own: the folder itself is reached by the walk.
bool namesNoEntry(const std::string& last)
{
    return last.empty() || last == "." || last == "..";
}

// Opens `path` (relative to `start`) for reading; a link as its last component is refused (ELOOP).
os::FileDescriptor openLast(const os::FileDescriptor& start, const std::filesystem::path& path, std::uint32_t user,
                            int& linksLeft, Walk& walk)
{
    const std::string last = path.filename().string();
    walk = walkTo(start, namesNoEntry(last) ? path : path.parent_path(), user, linksLeft);
    if (!walk.folder.isOpen()) {
        return {};
    }
    return os::openSubfolder(walk.folder, namesNoEntry(last) ? "." : last, walk.error);
}

std::optional<FileSystemPlace> placeOf(const std::optional<std::vector<os::MountEntry>>& mounts,
                                       const os::FileDescriptor& handle, const os::FileStatus& status)
{
    std::error_code error;
    const auto path = mounts && status.mountId != 0 ? os::kernelPathOf(handle, error) : std::nullopt;
    if (!path) {
        return std::nullopt;
    }
    return fileSystemPlace(*mounts, status.mountId, *path);
}

void addPlace(std::vector<FileSystemPlace>& places, const std::optional<std::vector<os::MountEntry>>& mounts,
              std::string_view path)
{
    std::error_code error;
    const auto handle = os::openFolderLocation(os::systemPath(path), error);
    const auto status = handle.isOpen() ? os::statusOf(handle, error) : std::nullopt;
    if (!status) {
        return;
    }
    if (auto place = placeOf(mounts, handle, *status)) {
        places.push_back(std::move(*place));
    }
}

bool liesAtOrIn(const FileSystemPlace& folder, const FileSystemPlace& tree)
{
    if (folder.device != tree.device) {
        return false;
    }
    const auto relative = folder.path.lexically_relative(tree.path);
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

std::optional<FileSystemPlace> fileSystemPlace(const std::vector<os::MountEntry>& mounts, std::uint64_t mountId,
                                               const std::filesystem::path& path)
{
    const auto mount = std::find_if(mounts.begin(), mounts.end(),
                                    [&](const os::MountEntry& entry) { return entry.mountId == mountId; });
    if (mount == mounts.end()) {
        return std::nullopt;
    }
    const auto below = path.lexically_normal().lexically_relative(std::filesystem::path(mount->mountPoint));
    if (below.empty() || *below.begin() == "..") {
        return std::nullopt;
    }
    return FileSystemPlace{.device = mount->device,
                           .path = (std::filesystem::path(mount->root) / below).lexically_normal()};
}

std::vector<FileSystemPlace> placesMountedInSystemTrees(const std::vector<os::MountEntry>& mounts)
{
    const auto atOrIn = [](const std::filesystem::path& path, std::string_view tree) {
        const auto relative = path.lexically_normal().lexically_relative(std::filesystem::path(tree));
        return !relative.empty() && *relative.begin() != "..";
    };
    std::vector<FileSystemPlace> places;
    for (const auto& mount : mounts) {
        const std::filesystem::path mountPoint(mount.mountPoint);
        const auto inTree = [&](std::string_view tree) { return atOrIn(mountPoint, tree); };
        if (std::any_of(std::begin(systemTrees), std::end(systemTrees), inTree) &&
            std::none_of(std::begin(openInsideTrees), std::end(openInsideTrees), inTree)) {
            places.push_back({.device = mount.device, .path = std::filesystem::path(mount.root).lexically_normal()});
        }
    }
    return places;
}

bool liesInsideSystemTree(const FileSystemPlace& folder, const std::vector<FileSystemPlace>& systemTrees,
                          const std::vector<FileSystemPlace>& openInsideTrees)
{
    const auto in = [&](const FileSystemPlace& tree) { return liesAtOrIn(folder, tree); };
    const auto strictlyIn = [&](const FileSystemPlace& tree) {
        return liesAtOrIn(folder, tree) && folder.path.lexically_normal() != tree.path.lexically_normal();
    };
    return std::any_of(systemTrees.begin(), systemTrees.end(), in) &&
           std::none_of(openInsideTrees.begin(), openInsideTrees.end(), strictlyIn);
}

std::optional<std::vector<FolderIdentity>> ancestorsOf(const os::FileDescriptor& folder, std::error_code& error)
{
    auto status = os::statusOf(folder, error);
    if (!status) {
        return std::nullopt;
    }
    std::vector<FolderIdentity> ancestors;
    auto previous = identityOf(*status);
    auto current = os::openParentLocation(folder, error);
    for (int step = 0; step < deepestWalkUp && current.isOpen(); ++step) {
        status = os::statusOf(current, error);
        if (!status) {
            return std::nullopt;
        }
        const auto identity = identityOf(*status);
        if (identity == previous) {
            return ancestors;
        }
        ancestors.push_back(identity);
        previous = identity;
        current = os::openParentLocation(current, error);
    }
    if (!error) {
        error = std::make_error_code(std::errc::too_many_links);
    }
    return std::nullopt;
}

JunkFolderCheck::JunkFolderCheck() : user_(::geteuid())
{
    for (const auto path : systemTrees) {
        addSystemFolder(systemTrees_, path);
    }
    for (const auto path : systemFolders) {
        addSystemFolder(systemFolders_, path);
    }
    // The user's runtime folder holds live sockets and state; folders inside it may be the user's own.
    addSystemFolder(systemFolders_, "/run/user/" + std::to_string(user_));
    for (const auto path : openInsideTrees) {
        addSystemFolder(openInsideTrees_, path);
    }
    for (const auto path : temporaryFolders) {
        addSystemFolder(rootsPlaces_, path);
    }
    mounts_ = os::mountEntries();
    for (const auto path : systemTrees) {
        addPlace(systemTreePlaces_, mounts_, path);
    }
    for (const auto path : openInsideTrees) {
        addPlace(openInsideTreePlaces_, mounts_, path);
    }
    if (mounts_) {
        const auto mountedInTrees = placesMountedInSystemTrees(*mounts_);
        systemTreePlaces_.insert(systemTreePlaces_.end(), mountedInTrees.begin(), mountedInTrees.end());
    }
    addSystemFolder(rootsPlaces_, "/run/user/0");

    const auto entry = passwordEntry(user_);
    if (entry && isPrivateGroupOf(*entry)) {
        privateGroup_ = entry->group;
    }
    std::vector<std::filesystem::path> homes;
    if (auto home = os::homeFolder()) {
        homes.push_back(*home);
    }
    if (entry && entry->home) {
        homes.push_back(*entry->home);
    }
    for (const auto& home : homes) {
        os::FileDescriptor handle;
        const auto identity = folderAt(home, &handle);
        if (!identity) {
            continue;
        }
        homes_.push_back(*identity);
        std::error_code error;
        const auto ancestors = ancestorsOf(handle, error);
        if (!ancestors) {
            continue;
        }
        holdersOfHomes_.insert(holdersOfHomes_.end(), ancestors->begin(), ancestors->end());
        // A home at "/" or inside a system tree is no place root may clean.
        if (!ancestors->empty() && !contains(systemTrees_, *identity) && !containsAny(systemTrees_, *ancestors)) {
            rootsPlaces_.push_back(*identity);
        }
    }

    if (auto cache = os::cachesFolder(); cache && cache->is_absolute()) {
        if (const auto access = open(*cache); access.allowed()) {
            cache_ = access.identity();
        }
    }
}

JunkFolderAccess JunkFolderCheck::open(const std::filesystem::path& folder) const
{
    JunkFolderAccess access;
    const auto path = withoutTrailingSeparator(folder);
    int linksLeft = mostLinksOnTheWay;
    std::error_code error;
    const auto workingFolder = os::openFolderLocation(".", error);
    Walk walk;
    auto handle = openLast(workingFolder, path, user_, linksLeft, walk);
    access.error = walk.error;
    if (!walk.refusal.empty()) {
        access.refusal = std::move(walk.refusal);
        return access;
    }
    // A link at the folder itself (refused with ELOOP, or ENOTDIR for a folder open): followed once, if it is the
    // user's.
    if (!handle.isOpen() && walk.folder.isOpen() &&
        (access.error == std::errc::too_many_symbolic_link_levels || access.error == std::errc::not_a_directory)) {
        const auto last = path.filename().string();
        const auto link = os::openLinkAt(walk.folder, last, error);
        const auto linkStatus = link.isOpen() ? os::statusOf(link, error) : std::nullopt;
        if (!linkStatus || linkStatus->kind != os::EntryKind::symbolicLink) {
            access.error = error ? error : access.error;
            return access;
        }
        if (linkStatus->owner != user_) {
            access.refusal = "a link owned by another user";
            return access;
        }
        const auto target = os::linkTarget(link, error);
        if (!target) {
            access.error = error;
            return access;
        }
        const auto targetPath = withoutTrailingSeparator(*target);
        Walk targetWalk;
        handle = openLast(walk.folder, targetPath, user_, linksLeft, targetWalk);
        access.error = targetWalk.error;
        if (!targetWalk.refusal.empty()) {
            access.refusal = std::move(targetWalk.refusal);
            return access;
        }
        if (!handle.isOpen() && targetWalk.folder.isOpen() &&
            (access.error == std::errc::too_many_symbolic_link_levels ||
             (access.error == std::errc::not_a_directory && isLinkAt(targetWalk.folder, targetPath.filename())))) {
            access.refusal = "a link to a link";
            return access;
        }
    }
    if (!handle.isOpen()) {
        return access;
    }
    const auto status = os::statusOf(handle, access.error);
    if (!status) {
        return access;
    }
    access.status = *status;
    auto ancestors = ancestorsOf(handle, error);
    if (!ancestors) {
        access.refusal = "where it lies cannot be checked (" + error.message() + ")";
        return access;
    }
    access.ancestors = std::move(*ancestors);
    if (auto refusal = refusalOf(access.status, access.ancestors)) {
        access.refusal = std::move(*refusal);
        return access;
    }
    if (comesFromSystemTree(handle, access.status)) {
        access.refusal = "inside a system folder";
        return access;
    }
    access.handle = std::move(handle);
    return access;
}

bool JunkFolderCheck::comesFromSystemTree(const os::FileDescriptor& handle, const os::FileStatus& status) const
{
    const auto place = placeOf(mounts_, handle, status);
    return place && liesInsideSystemTree(*place, systemTreePlaces_, openInsideTreePlaces_);
}

JunkRule JunkFolderCheck::ruleFor(const JunkFolderAccess& access) const
{
    if (cache_ && (access.identity() == *cache_ || contains(access.ancestors, *cache_))) {
        return JunkRule::everyFile;
    }
    return JunkRule::logFilesOnly;
}

std::optional<std::string> JunkFolderCheck::refusalOf(const os::FileStatus& status,
                                                      const std::vector<FolderIdentity>& ancestors) const
{
    const auto identity = identityOf(status);
    if (contains(systemFolders_, identity) || contains(systemTrees_, identity) ||
        contains(openInsideTrees_, identity)) {
        return "a system folder";
    }
    if (contains(homes_, identity)) {
        return "the home folder";
    }
    if (contains(holdersOfHomes_, identity)) {
        return "holds the home folder";
    }
    for (const auto& ancestor : ancestors) {
        if (contains(openInsideTrees_, ancestor)) {
            break;
        }
        if (contains(systemTrees_, ancestor)) {
            return "inside a system folder";
        }
    }
    if (status.owner != user_) {
        return "owned by another user";
    }
    if ((status.permissions & S_IWOTH) != 0) {
        return "writable by every user";
    }
    if ((status.permissions & S_IWGRP) != 0 && !isPrivateGroup(status.group)) {
        return "writable by its group";
    }
    if (user_ == 0 && !containsAny(rootsPlaces_, ancestors)) {
        return "outside root's home and the temporary folders";
    }
    return std::nullopt;
}

bool JunkFolderCheck::isPrivateGroup(std::uint32_t group) const
{
    return privateGroup_ && *privateGroup_ == group;
}

} // namespace vantrel::vigil
