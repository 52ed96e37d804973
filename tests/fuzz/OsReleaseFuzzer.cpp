// The os-release reader on arbitrary text: it always gives a name.

#include "oslinux/files/OsRelease.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view contents(reinterpret_cast<const char*>(data), size);
    const auto release = vantrel::os::parseOsRelease(contents);
    if (release.name.empty() || release.name.size() > size + 5 || release.versionId.size() > size) {
        __builtin_trap();
    }
    return 0;
}
