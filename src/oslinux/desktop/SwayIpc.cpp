/*
 * Sends sway commands over the Unix socket named by SWAYSOCK, framed in the i3 IPC way. Each call
 * opens a fresh connection with 0.3 s send and receive timeouts, writes a 14-byte header and then
 * the payload, and reads a 14-byte reply header and then the reply. Success is judged by scanning
 * the reply's JSON text. No connection is kept between calls.
 */
#include "oslinux/desktop/SwayIpc.h"

#include "oslinux/files/FileDescriptor.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace vantrel::os {
namespace {

// Opens every header in both directions; a header is these six bytes, then a 4-byte length, then a
// 4-byte type.
constexpr std::string_view magic = "i3-ipc";
// The RUN_COMMAND message type.
constexpr std::uint32_t runCommand = 0;

FileDescriptor connectToSway()
{
    const char* path = std::getenv("SWAYSOCK");
    sockaddr_un address{};
    // An unset or empty SWAYSOCK means no session. A path whose length equals or exceeds sun_path
    // leaves no room for the terminating NUL, so it is refused and the strcpy below stays in
    // bounds.
    if (path == nullptr || *path == '\0' || std::strlen(path) >= sizeof(address.sun_path)) {
        return {};
    }
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path);
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.isOpen() ||
        ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        return {};
    }
    // 0 s plus 300000 µs: a read or write that waits longer fails, and readAll or writeAll then
    // return false, so a silent sway blocks a call for about that long per transfer.
    const timeval timeout{0, 300'000};
    ::setsockopt(socket.get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    ::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
    return socket;
}

// Loops because one write may take fewer bytes than asked. A zero or negative result (error,
// timeout, closed peer) stops with false, possibly after part of the data went out.
bool writeAll(int socket, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(socket, bytes, size);
        if (written <= 0) {
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Like writeAll; a result of 0 means sway closed the socket before size bytes came, which counts
// as failure.
bool readAll(int socket, void* data, std::size_t size)
{
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = ::read(socket, bytes, size);
        if (got <= 0) {
            return false;
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

// Only tries to connect; nothing is sent.
bool swaySessionAnswers()
{
    return connectToSway().isOpen();
}

bool runSwayCommand(const std::string& command)
{
    const FileDescriptor socket = connectToSway();
    if (!socket.isOpen()) {
        return false;
    }
    // Header: the magic, then the payload's length and the message type in the
    // host's byte order.
    std::array<char, 14> header{};
    // Bytes 0–5 hold the magic, 6–9 the length and 10–13 the type, 6 + 4 + 4 = 14. For example,
    // "floating enable" writes a length of 15.
    std::memcpy(header.data(), magic.data(), magic.size());
    const auto length = static_cast<std::uint32_t>(command.size());
    std::memcpy(header.data() + 6, &length, 4);
    std::memcpy(header.data() + 10, &runCommand, 4);
    // The reply header is read into the same buffer and overwrites the request's header; its magic
    // and type are not checked, only its length.
    if (!writeAll(socket.get(), header.data(), header.size()) ||
        !writeAll(socket.get(), command.data(), command.size()) ||
        !readAll(socket.get(), header.data(), header.size())) {
        return false;
    }
    std::uint32_t replyLength = 0;
    std::memcpy(&replyLength, header.data() + 6, 4);
    // A length above 64 KiB is refused before any allocation, so a garbled header cannot ask for
    // up to 4 GiB.
    if (replyLength > 65536) {
        return false;
    }
    // The JSON is matched as text, with and without a space after the colon; an empty reply has no
    // "success" key and so counts as failure.
    std::string reply(replyLength, '\0');
    if (!readAll(socket.get(), reply.data(), reply.size())) {
        return false;
    }
    // A list of results, one per command part: every one must have succeeded.
    return reply.find("\"success\": false") == std::string::npos &&
           reply.find("\"success\":false") == std::string::npos && reply.find("\"success\"") != std::string::npos;
}

} // namespace vantrel::os
