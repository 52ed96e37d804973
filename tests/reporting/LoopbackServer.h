#pragma once
// A scripted HTTP server on 127.0.0.1 for the upload client's tests: every
// connection gets the same raw reply bytes (or none at all), and each request's
// raw bytes are kept for the test to read.

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::testing {

class LoopbackServer {
public:
    enum class Mode {
        reply,       // send the reply bytes, then close
        neverAnswer, // read the request and keep the connection open, silent
        endlessBody, // send the reply bytes, then body bytes without end
    };

    // Connections are served one at a time; replyDelay holds each reply back (a busy server).
    explicit LoopbackServer(std::string replyBytes, Mode mode = Mode::reply,
                            std::chrono::milliseconds replyDelay = std::chrono::milliseconds(0));
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port_) + "/parse"; }

    std::size_t connectionCount() const { return connections_.load(); }
    std::vector<std::string> requests() const;

    // A full HTTP/1.1 reply with the given status line, headers and body (Content-Length added).
    static std::string httpReply(const std::string& statusLine, const std::string& contentType,
                                 const std::string& body);

    // A port on 127.0.0.1 on which nothing listens.
    static int deadPort();

private:
    void serve();
    void handle(int connection);

    std::string replyBytes_;
    Mode mode_;
    std::chrono::milliseconds replyDelay_;
    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int port_ = 0;
    std::atomic<std::size_t> connections_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::vector<int> openConnections_;
    std::thread thread_;
};

// A request's header value (name matched without regard to case), and how many times the header appears.
std::optional<std::string> headerOf(const std::string& request, const std::string& name);
std::size_t headerCount(const std::string& request, const std::string& name);
std::string requestLine(const std::string& request);
std::string bodyOf(const std::string& request);

} // namespace vantrel::testing
