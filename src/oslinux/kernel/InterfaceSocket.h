#pragma once
// A socket kept open for the interface ioctls. It answers for the network
// namespace the process lives in, which /sys/class/net does not: sysfs shows the
// namespace it was mounted in, so a sandbox with a network of its own (unshare -n,
// firejail --net) would see the host's interfaces there.

#include "oslinux/files/FileDescriptor.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantrel::os {

class InterfaceSocket {
public:
    // The interface's flags (IFF_UP, IFF_RUNNING, ...); absent when there is no such interface.
    std::optional<unsigned> flagsOf(std::string_view name);
    // The interface's name from its index; absent when no interface has that index.
    std::optional<std::string> nameOf(int index);

private:
    bool open();

    FileDescriptor fd_;
};

} // namespace vantrel::os
