#include "app/modules/ModuleLoader.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <system_error>

namespace vantrel::modules {
namespace {

// Code another user could change is not run: the module must belong to root or
// to the user running it, and be writable by its owner alone.
bool safelyOwned(const std::filesystem::path& path, std::string& problem)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        problem = "it is missing";
        return false;
    }
    if ((status.st_uid != 0 && status.st_uid != ::geteuid()) || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        problem = "others than its owner may change it, or it belongs to another user";
        return false;
    }
    return true;
}

template <typename Table> const Table* load(const char* file, const char* entry)
{
    const auto path = modulePath(file);
    std::string problem;
    // A relative path would make dlopen look in the current folder.
    if (!path.is_absolute()) {
        std::fprintf(stderr, "vantrelmenu: cannot find its own folder to load %s\n", file);
        return nullptr;
    }
    if (!safelyOwned(path, problem)) {
        std::fprintf(stderr, "vantrelmenu: cannot load %s: %s\n", path.c_str(), problem.c_str());
        return nullptr;
    }
    // RTLD_LOCAL: the module's copies of the shared code stay its own.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        std::fprintf(stderr, "vantrelmenu: cannot load %s: %s\n", path.c_str(), ::dlerror());
        return nullptr;
    }
    using EntryPoint = const Table* (*)();
    const auto entryPoint = reinterpret_cast<EntryPoint>(::dlsym(handle, entry));
    const Table* table = entryPoint != nullptr ? entryPoint() : nullptr;
    if (table == nullptr || table->interface != moduleInterface) {
        std::fprintf(stderr, "vantrelmenu: %s belongs to another build of vantrelmenu\n", path.c_str());
        return nullptr;
    }
    return table;
}

} // namespace

std::filesystem::path modulePath(const char* file)
{
    // The program's own file, as the kernel started it: not a fixture, so not under the fixture root.
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute()) {
        return {};
    }
    return (program.parent_path() / moduleFolder / file).lexically_normal();
}

const DesktopModule* desktopModule()
{
    static const DesktopModule* const table = load<DesktopModule>(desktopModuleFile, desktopModuleEntry);
    return table;
}

const CommandsModule* commandsModule()
{
    static const CommandsModule* const table = load<CommandsModule>(commandsModuleFile, commandsModuleEntry);
    return table;
}

const EventsModule* eventsModule()
{
    static const EventsModule* const table = load<EventsModule>(eventsModuleFile, eventsModuleEntry);
    return table;
}

} // namespace vantrel::modules
