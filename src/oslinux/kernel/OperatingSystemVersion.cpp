/*
 * Reads the running kernel's release line and takes its leading dotted numbers. Parsing stops at
 * the first character that does not fit, so "6.1.0-18-amd64" gives 6, 1 and 0 and ignores
 * "-18-amd64".
 */
#include "oslinux/kernel/OperatingSystemVersion.h"

#include "oslinux/kernel/SystemFiles.h"

#include <charconv>

namespace vantrel::os {
namespace {

// Reads the decimal number at the front of text and drops it; 0 when there is none.
int takeNumber(std::string_view& text)
{
    // With no digits, a negative number or an overflow, the text is left unconsumed, so the
    // following takeDot fails; "6.x" gives 6.0.0.
    int value = 0;
    const auto* begin = text.data();
    const auto* end = begin + text.size();
    auto [next, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || value < 0) {
        return 0;
    }
    text.remove_prefix(static_cast<std::size_t>(next - begin));
    return value;
}

bool takeDot(std::string_view& text)
{
    if (text.empty() || text.front() != '.') {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

} // namespace

std::string kernelRelease()
{
    return readSystemLine("/proc/sys/kernel/osrelease").value_or("");
}

OperatingSystemVersion parseKernelRelease(std::string_view release)
{
    OperatingSystemVersion version;
    version.major = takeNumber(release);
    // Minor is read only after a dot, and patch only after a second one.
    if (takeDot(release)) {
        version.minor = takeNumber(release);
        if (takeDot(release)) {
            version.patch = takeNumber(release);
        }
    }
    return version;
}

OperatingSystemVersion operatingSystemVersion()
{
    return parseKernelRelease(kernelRelease());
}

} // namespace vantrel::os
