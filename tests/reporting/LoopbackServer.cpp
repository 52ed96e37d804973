#include "reporting/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

namespace vantrel::testing {
namespace {

// Owns one descriptor.
class Descriptor {
public:
    // -1 means empty; release hands the descriptor on and leaves nothing to close.
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Port 0 lets the kernel choose a free port, which getsockname reads back into port, and on
// failure the Descriptor closes the socket as the exception leaves. The backlog of 1024 lets a
// burst of clients queue while serve handles one connection at a time.
int listeningSocket(int& port)
{
    Descriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0) {
        throw std::runtime_error("socket");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(socket.get(), 1024) != 0 ||
        ::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("bind/listen");
    }
    port = ntohs(address.sin_port);
    return socket.release();
}

// True only when poll reports an event before the timeout; a timeout or a poll error both give
// false.
bool waitReadable(int fd, int milliseconds)
{
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, milliseconds) > 0;
}

// MSG_NOSIGNAL keeps a peer that has gone away from raising SIGPIPE. On a send error or a zero
// return, the rest is dropped silently.
void sendAll(int fd, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const auto written = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(written);
    }
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Lines run from the first CRLF up to the blank line, or to the end if there is none. For example,
// "POST / HTTP/1.1\r\nHost: x\r\n\r\n" reads the line at 17 to 24 as ("host", "x") and stops at
// end 24. Names are lowercased, and only leading spaces are trimmed from values.
std::vector<std::pair<std::string, std::string>> headersOf(const std::string& request)
{
    std::vector<std::pair<std::string, std::string>> headers;
    const auto end = request.find("\r\n\r\n");
    std::size_t position = request.find("\r\n");
    while (position != std::string::npos && position < end) {
        const auto next = request.find("\r\n", position + 2);
        const std::string line = request.substr(position + 2, next - position - 2);
        if (const auto colon = line.find(':'); colon != std::string::npos) {
            auto value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            headers.emplace_back(lower(line.substr(0, colon)), value);
        }
        position = next;
    }
    return headers;
}

// Reads one request: the headers, then as many body bytes as Content-Length says.
std::string readRequest(int fd)
{
    // Each wait lasts up to 10 s, and a timeout, a closed peer or an error ends the read with
    // whatever arrived. Without Content-Length the body counts as complete at zero bytes; a
    // non-numeric value makes std::stoul throw.
    std::string request;
    char buffer[65536];
    while (waitReadable(fd, 10000)) {
        const auto received = ::recv(fd, buffer, sizeof buffer, 0);
        if (received <= 0) {
            break;
        }
        request.append(buffer, static_cast<std::size_t>(received));
        const auto end = request.find("\r\n\r\n");
        if (end == std::string::npos) {
            continue;
        }
        const auto length = headerOf(request, "Content-Length");
        if (request.size() - end - 4 >= (length ? std::stoul(*length) : 0)) {
            break;
        }
    }
    return request;
}

} // namespace

LoopbackServer::LoopbackServer(std::string replyBytes, Mode mode, std::chrono::milliseconds replyDelay)
    : replyBytes_(std::move(replyBytes)), mode_(mode), replyDelay_(replyDelay)
{
    listener_ = listeningSocket(port_);
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe");
    }
    wakeRead_ = pipeEnds[0];
    wakeWrite_ = pipeEnds[1];
    // The thread starts last, once listener_ and both pipe ends are set, since serve reads them.
    thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer()
{
    // The byte is never read, so the pipe stays readable: serve returns at its next poll, and an
    // endlessBody loop stops at its next check. Joining before closing keeps serve from using
    // closed descriptors.
    const char stop = 1;
    static_cast<void>(::write(wakeWrite_, &stop, 1));
    thread_.join();
    for (int connection : openConnections_) {
        ::close(connection);
    }
    ::close(listener_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

std::vector<std::string> LoopbackServer::requests() const
{
    // Returns a copy taken under the lock, since the serve thread appends while tests read.
    std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackServer::serve()
{
    while (true) {
        pollfd entries[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        // Waits without limit; a failed poll, such as one interrupted by a signal, just retries.
        if (::poll(entries, 2, -1) < 0) {
            continue;
        }
        // The wake pipe is checked before accept, so a stop wins even when a connection is
        // waiting.
        if (entries[1].revents != 0) {
            return;
        }
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            ++connections_;
            // handle runs on this thread, so a replyDelay_ or an endless body holds back every
            // later connection.
            handle(connection);
        }
    }
}

void LoopbackServer::handle(int connection)
{
    Descriptor owned(connection);
    auto request = readRequest(connection);
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
    }
    switch (mode_) {
    case Mode::reply:
        std::this_thread::sleep_for(replyDelay_);
        // After the reply, shutdown ends the write side, so a client reading until end of stream
        // sees the end.
        sendAll(connection, replyBytes_);
        ::shutdown(connection, SHUT_WR);
        // Lets the client read everything before the socket goes.
        while (waitReadable(connection, 1000)) {
            char drain[256];
            if (::recv(connection, drain, sizeof drain, 0) <= 0) {
                break;
            }
        }
        break;
    case Mode::neverAnswer: {
        std::lock_guard lock(mutex_);
        // The descriptor moves to openConnections_, which the destructor closes, so the client
        // waits with no reply.
        openConnections_.push_back(owned.release());
        break;
    }
    case Mode::endlessBody: {
        sendAll(connection, replyBytes_);
        const std::string chunk(16384, 'x');
        pollfd entry{wakeRead_, POLLIN, 0};
        // A zero-timeout check of the wake pipe runs between chunks. The stop byte ends the
        // stream, as does a failed send once the client closes.
        while (::poll(&entry, 1, 0) == 0) {
            if (::send(connection, chunk.data(), chunk.size(), MSG_NOSIGNAL) <= 0) {
                break;
            }
        }
        break;
    }
    }
}

// For example, ("200 OK", "application/json", "{}") gives the status line, Content-Type,
// "Content-Length: 2" and "Connection: close" headers, a blank line, then {}. An empty contentType
// omits that header.
std::string LoopbackServer::httpReply(const std::string& statusLine, const std::string& contentType,
                                      const std::string& body)
{
    std::string reply = "HTTP/1.1 " + statusLine + "\r\n";
    if (!contentType.empty()) {
        reply += "Content-Type: " + contentType + "\r\n";
    }
    reply += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    return reply;
}

int LoopbackServer::deadPort()
{
    int port = 0;
    Descriptor socket(listeningSocket(port));
    return port; // closed on return: nothing listens there any more
}

// Names compare case-insensitively, and the first match wins.
std::optional<std::string> headerOf(const std::string& request, const std::string& name)
{
    for (const auto& [key, value] : headersOf(request)) {
        if (key == lower(name)) {
            return value;
        }
    }
    return std::nullopt;
}

// Counts repeats of one header, case-insensitively, so tests can check that a header was sent only
// once.
std::size_t headerCount(const std::string& request, const std::string& name)
{
    const auto headers = headersOf(request);
    return static_cast<std::size_t>(
        std::count_if(headers.begin(), headers.end(), [&](const auto& header) { return header.first == lower(name); }));
}

std::string requestLine(const std::string& request)
{
    return request.substr(0, request.find("\r\n"));
}

// Returns everything after the first blank line, or an empty string when the headers never ended.
std::string bodyOf(const std::string& request)
{
    const auto end = request.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : request.substr(end + 4);
}

} // namespace vantrel::testing
