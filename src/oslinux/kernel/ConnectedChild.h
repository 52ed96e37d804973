#pragma once
// A child process that talks with this one over a connected socket: its standard
// input and output are the socket's far end, this process holds the near one.
// Writes never raise SIGPIPE: a child that has gone makes them fail instead.

#include "oslinux/files/FileDescriptor.h"

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace vantrel::os {

class ConnectedChild {
public:
    // Runs `program` with the one argument; none when it could not be started.
    static std::optional<ConnectedChild> start(const std::filesystem::path& program, const char* argument,
                                               std::error_code& error);

    ConnectedChild(ConnectedChild&& other) noexcept;
    ConnectedChild& operator=(ConnectedChild&&) = delete;
    ConnectedChild(const ConnectedChild&) = delete;
    ConnectedChild& operator=(const ConnectedChild&) = delete;
    // Closes the socket; a child still running is left to end on its own.
    ~ConnectedChild();

    // Writes all of bytes; false when the child no longer reads.
    bool send(std::string_view bytes) const;
    // The child's standard input ends here; its output can still be read.
    void endInput() const;
    // Ends both ways at once: a reader blocked in receive returns.
    void disconnect() const;
    // Blocks for what the child writes; 0 once it has closed its output or gone.
    std::size_t receive(char* buffer, std::size_t capacity) const;
    // Waits for the child to exit.
    void wait();

private:
    ConnectedChild(FileDescriptor socket, pid_t child) : socket_(std::move(socket)), child_(child) {}

    FileDescriptor socket_;
    pid_t child_ = -1; // -1 once waited for
};

} // namespace vantrel::os
