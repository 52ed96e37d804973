/*
 * Probes whether a Wayland compositor or an X server accepts a connection, taking the socket or
 * display from the environment. Each probe opens a connection and closes it at once. A missing
 * variable or any failed step yields false.
 */
#include "oslinux/desktop/DisplayServer.h"

#include "oslinux/files/FileDescriptor.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <memory>
#include <string_view>

#include <sys/socket.h>
#include <sys/un.h>

namespace vantrel::os {
namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

bool waylandDisplayAnswers()
{
    std::string socketPath = environment("WAYLAND_DISPLAY");
    if (socketPath.empty()) {
        return false;
    }
    // A relative name such as "wayland-0" is resolved under XDG_RUNTIME_DIR, giving e.g.
    // /run/user/1000/wayland-0.
    if (socketPath.front() != '/') {
        const std::string runtime = environment("XDG_RUNTIME_DIR");
        if (runtime.empty()) {
            return false;
        }
        socketPath = runtime + "/" + socketPath;
    }
    sockaddr_un address{};
    // sun_path must also hold the terminating NUL, so a path of exactly its size is refused rather
    // than cut short.
    if (socketPath.size() >= sizeof(address.sun_path)) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    return socket.isOpen() &&
           ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
}

bool x11DisplayAnswers()
{
    if (environment("DISPLAY").empty()) {
        return false;
    }
    // With null arguments xcb_connect reads DISPLAY itself and returns a connection object even
    // when it fails, so the error check decides; the deleter disconnects in both cases.
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr),
                                                                                  &xcb_disconnect);
    return connection && xcb_connection_has_error(connection.get()) == 0;
}

} // namespace vantrel::os
