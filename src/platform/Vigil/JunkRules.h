#pragma once
// Which files are junk on Linux.
//
// The user's junk folders are
//   - the cache folder ($XDG_CACHE_HOME, default ~/.cache): every regular file in it
//     is a cache by definition, and programs rebuild what they miss;
//   - the state folder ($XDG_STATE_HOME, default ~/.local/state) and the X server's
//     log folder ($XDG_DATA_HOME/xorg): there, ONLY log files count, named
//     "<name>.log", "<name>.log.<n>", "<name>.log.gz", "<name>.log.<n>.gz" or
//     "<name>.log.old". Shell and editor history, recently-used lists, session
//     and other state live beside them and are never junk.
// A scanned folder gets the every-file rule only when it is the cache folder or
// lies inside it (by device and inode); every other folder, whoever asks for it,
// gets the log-file rule. A cache folder that the folder check refuses (a
// mistaken XDG_CACHE_HOME naming the home folder, a system folder, someone
// else's folder; see JunkFolderCheck.h) is no cache at all.

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace vantrel::vigil {

enum class JunkRule { everyFile, logFilesOnly };

struct JunkFolder {
    std::filesystem::path path;
    JunkRule rule = JunkRule::logFilesOnly;
};

bool isLogFileName(std::string_view name);

bool admits(JunkRule rule, std::string_view fileName);

JunkRule ruleForFolder(const std::filesystem::path& folder);

// A folder named by a file URL ("file:///home/ada/.cache", percent-encoded, host
// empty or "localhost") or by an absolute path; none for anything else. Whether
// the folder may be scanned is the folder check's to say, "/" included.
std::optional<std::filesystem::path> folderOfURL(std::string_view url);

// The user's junk folders as their variables name them, in the order the panels
// show them; the scan refuses those that are not the user's own.
std::vector<std::filesystem::path> userJunkFolders();

} // namespace vantrel::vigil
