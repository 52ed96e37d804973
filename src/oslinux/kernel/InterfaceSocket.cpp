#include "oslinux/kernel/InterfaceSocket.h"

#include <cstring>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace vantrel::os {

bool InterfaceSocket::open()
{
    if (fd_.isOpen()) {
        return true;
    }
    // The kernel hands interface ioctls of any socket family to the device layer;
    // a local socket needs no network family compiled in and no address.
    fd_ = FileDescriptor(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!fd_.isOpen()) {
        fd_ = FileDescriptor(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    }
    return fd_.isOpen();
}

std::optional<unsigned> InterfaceSocket::flagsOf(std::string_view name)
{
    if (name.empty() || name.size() >= IFNAMSIZ || !open()) {
        return std::nullopt;
    }
    ifreq request{};
    std::memcpy(request.ifr_name, name.data(), name.size());
    if (::ioctl(fd_.get(), SIOCGIFFLAGS, &request) != 0) {
        return std::nullopt;
    }
    return static_cast<unsigned>(static_cast<unsigned short>(request.ifr_flags));
}

std::optional<std::string> InterfaceSocket::nameOf(int index)
{
    if (index <= 0 || !open()) {
        return std::nullopt;
    }
    ifreq request{};
    request.ifr_ifindex = index;
    if (::ioctl(fd_.get(), SIOCGIFNAME, &request) != 0) {
        return std::nullopt;
    }
    return std::string(request.ifr_name, ::strnlen(request.ifr_name, IFNAMSIZ));
}

} // namespace vantrel::os
