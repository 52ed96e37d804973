#pragma once
// The system version: on Linux, the leading numbers of the running kernel's release.

#include <string>
#include <string_view>

namespace vantrel::os {

struct OperatingSystemVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;

    bool operator==(const OperatingSystemVersion&) const = default;
};

// The kernel's release text ("6.1.0-18-amd64"), from /proc/sys/kernel/osrelease
// under the system root; "" when unreadable.
std::string kernelRelease();

// The leading "major.minor.patch" numbers of a release text ("6.1.0-18-amd64" -> 6.1.0);
// a missing number counts as 0, so "14.0" -> 14.0.0.
OperatingSystemVersion parseKernelRelease(std::string_view release);

// The running kernel's (kernelRelease()); 0.0.0 when it cannot be read.
OperatingSystemVersion operatingSystemVersion();

} // namespace vantrel::os
