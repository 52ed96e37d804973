// The walk over the kernel's rtnetlink answer to an IPv6 route dump, on arbitrary
// bytes: the first four are the request's sequence number, the rest is one
// received datagram. Whatever the lengths inside claim, the walk stays within
// the datagram, and every interface index it gives was read from it.

#include "oslinux/kernel/DefaultRoutes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t sequence = 0;
    if (size < sizeof sequence) {
        return 0;
    }
    std::memcpy(&sequence, data, sizeof sequence);
    const std::size_t length = size - sizeof sequence;
    // A heap block exactly as long as the datagram, so that AddressSanitizer sees
    // any read past its end; operator new aligns it at least as nlmsghdr needs.
    const std::vector<unsigned char> datagram(data + sizeof sequence, data + size);

    std::vector<int> indexes;
    vantrel::os::defaultRouteIndexesOfRouteReply(reinterpret_cast<const nlmsghdr*>(datagram.data()), length, sequence,
                                                 indexes);
    // An index takes at least eight bytes of the reply (an attribute's or a hop's header and the number).
    check(indexes.size() <= length / 8);
    return 0;
}
