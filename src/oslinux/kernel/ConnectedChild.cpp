/*
 * Runs a program whose standard input and output are both one end of a Unix stream socket pair,
 * and keeps the other end for talking with it. start creates the pair close-on-exec, has
 * posix_spawn dup2 the far end onto descriptors 0 and 1, and returns an object that owns the near
 * end and the child's pid. send, receive, endInput and disconnect all act on that near end. wait
 * reaps the child and sets child_ to -1, after which the destructor's non-blocking reap is
 * skipped.
 */
#include "oslinux/kernel/ConnectedChild.h"

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

extern char** environ;

namespace vantrel::os {

std::optional<ConnectedChild> ConnectedChild::start(const std::filesystem::path& program, const char* argument,
                                                    std::error_code& error)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        error = std::error_code(errno, std::generic_category());
        return std::nullopt;
    }
    // Both ends are owned from here, so each early return closes them. far is released when start
    // returns, which leaves the child's copies as the only far end, so receive sees end of stream
    // once the child closes its output or exits.
    FileDescriptor near(ends[0]);
    FileDescriptor far(ends[1]);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copies; the originals close at exec.
    ::posix_spawn_file_actions_adddup2(&actions, far.get(), STDIN_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, far.get(), STDOUT_FILENO);
    // argv[0] is the file name alone: "/usr/libexec/helper" gives "helper". The strings are copied
    // because posix_spawn takes non-const char* arguments.
    std::string name = program.filename().string();
    std::string given = argument;
    char* arguments[] = {name.data(), given.data(), nullptr};
    pid_t child = -1;
    const int failure = ::posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
        // posix_spawn returns its error number instead of setting errno.
        error = std::error_code(failure, std::generic_category());
        return std::nullopt;
    }
    return ConnectedChild(std::move(near), child);
}

ConnectedChild::ConnectedChild(ConnectedChild&& other) noexcept
    : socket_(std::move(other.socket_)), child_(std::exchange(other.child_, -1))
{
}

ConnectedChild::~ConnectedChild()
{
    // The socket is closed before the reap, so a child blocked reading its input sees end of
    // stream and can exit.
    socket_.reset();
    if (child_ > 0) {
        // Collected now if it has ended; otherwise it ends on its own.
        ::waitpid(child_, nullptr, WNOHANG);
    }
}

bool ConnectedChild::send(std::string_view bytes) const
{
    while (!bytes.empty()) {
        // A partial send leaves the rest of bytes for the next turn of the loop. MSG_NOSIGNAL
        // turns a write to a closed peer into EPIPE.
        const ssize_t sent = ::send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        // A result of zero, or any error other than EINTR, counts as the child no longer reading.
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void ConnectedChild::endInput() const
{
    ::shutdown(socket_.get(), SHUT_WR);
}

void ConnectedChild::disconnect() const
{
    ::shutdown(socket_.get(), SHUT_RDWR);
}

std::size_t ConnectedChild::receive(char* buffer, std::size_t capacity) const
{
    while (true) {
        const ssize_t received = ::recv(socket_.get(), buffer, capacity, 0);
        if (received < 0 && errno == EINTR) {
            continue;
        }
        // Every error other than EINTR is reported as 0, the same as end of stream.
        return received > 0 ? static_cast<std::size_t>(received) : 0;
    }
}

void ConnectedChild::wait()
{
    if (child_ <= 0) {
        return;
    }
    // Only EINTR is retried; any other failure, such as ECHILD, also leaves the child marked as
    // waited for.
    while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
}

} // namespace vantrel::os
