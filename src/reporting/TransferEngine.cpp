#include "reporting/TransferEngine.h"

#include "Services/LogService.h"
#include "oslinux/dispatch/Dispatch.h"
#include "oslinux/kernel/ProcessThreads.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

namespace vantrel::reporting {

struct TransferEngine::Transfer {
    curl::EasyHandle easy;
    curl::HeaderList headers;
    std::string body;
    std::string reply;
    bool replyTooLarge = false;
    std::array<char, CURL_ERROR_SIZE> errorText{};
    Finished finished;
};

namespace {

bool hasHeader(CURL* easy, const char* name)
{
    struct curl_header* header = nullptr;
    return curl_easy_header(easy, name, 0, CURLH_HEADER, -1, &header) == CURLHE_OK;
}

// Whether the response carried a message body at all. A declared length of zero
// or an empty chunked body is an empty body; a response that declares nothing and
// sends nothing after its headers, or a status that never has one, has none.
bool responseHasBody(CURL* easy, long status, const std::string& reply)
{
    if (status == 204 || status == 304 || (status >= 100 && status < 200)) {
        return false;
    }
    return !reply.empty() || hasHeader(easy, "Content-Length") || hasHeader(easy, "Transfer-Encoding");
}

// curl_slist_append gives the list's head, or null (and leaves the list alone) when out of memory.
void appendHeader(curl::HeaderList& list, const char* header)
{
    if (curl_slist* head = curl_slist_append(list.get(), header)) {
        static_cast<void>(list.release());
        list.reset(head);
    }
}

// libcurl's detailed text where it has one. A timeout is told as a timeout: a post
// still waiting for a connection at its deadline would otherwise read as a failed
// name lookup.
std::string transportErrorText(CURLcode result, const char* detail)
{
    if (result != CURLE_OPERATION_TIMEDOUT && detail != nullptr && *detail != '\0') {
        return detail;
    }
    return curl_easy_strerror(result);
}

} // namespace

TransferEngine& TransferEngine::shared()
{
    static TransferEngine engine;
    return engine;
}

TransferEngine::TransferEngine()
{
    // Completions log. Statics are destroyed in reverse order of construction, so
    // the logging configuration is built first and outlives this engine.
    LogServiceConfigure::shared();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_.reset(curl_multi_init());
    if (multi_) {
        curl_multi_setopt(multi_.get(), CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(runningLimit));
        curl_multi_setopt(multi_.get(), CURLMOPT_MAXCONNECTS, static_cast<long>(runningLimit));
    } else {
        logError("The network transfer engine could not be created; usage events are not sent.");
    }
    thread_ = std::thread([this] { run(); });
}

TransferEngine::~TransferEngine()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    if (multi_) {
        curl_multi_wakeup(multi_.get());
    }
    idle_.notify_all();
    thread_.join();
}

void TransferEngine::submit(HttpPost post, Finished finished)
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || !multi_) {
            return; // ends without a response: nobody is called
        }
        ++unfinished_;
        // What a completion throws stays in it: the thread and the other posts go on.
        Finished contained = [finished = std::move(finished)](ExchangeOutcome outcome) {
            dispatch::runContained("a post's completion", [&] { finished(std::move(outcome)); });
        };
        incoming_.push_back({std::move(post), std::move(contained), Clock::now()});
    }
    curl_multi_wakeup(multi_.get());
}

bool TransferEngine::waitUntilIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return unfinished_ == 0; });
}

void TransferEngine::markFinished(std::size_t count)
{
    std::lock_guard lock(mutex_);
    unfinished_ -= count;
    if (unfinished_ == 0) {
        idle_.notify_all();
    }
}

std::size_t TransferEngine::collectReply(char* data, std::size_t size, std::size_t count, void* context)
{
    auto& transfer = *static_cast<Transfer*>(context);
    const std::size_t length = size * count;
    if (transfer.reply.size() + length > replyBodyLimit) {
        transfer.replyTooLarge = true;
        return 0; // less than given: libcurl ends the transfer
    }
    transfer.reply.append(data, length);
    return length;
}

// A post that waited behind a server that kept answering gets its whole timeout;
// one that waited while nothing answered has only what is left of it.
std::chrono::milliseconds TransferEngine::timeoutFromNow(const Handover& handover) const
{
    if (lastResponse_ >= handover.handedOver) {
        return handover.post.timeout;
    }
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - handover.handedOver);
    return std::max(handover.post.timeout - waited, std::chrono::milliseconds(1));
}

void TransferEngine::start(Handover handover)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->easy.reset(curl_easy_init());
    transfer->body = std::move(handover.post.body);
    transfer->finished = std::move(handover.finished);
    CURL* easy = transfer->easy.get();
    if (easy == nullptr) {
        transfer->finished({.transportError = "the transfer could not be created"});
        markFinished(1);
        return;
    }
    for (const auto& header : handover.post.headers) {
        appendHeader(transfer->headers, header.c_str());
    }
    // libcurl adds "Expect: 100-continue" to large bodies; the server answers at once anyway.
    appendHeader(transfer->headers, "Expect:");

    curl_easy_setopt(easy, CURLOPT_URL, handover.post.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers.get());
    // Decodes a gzip reply; the request's own header already asks for it.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip");
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutFromNow(handover).count()));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(replyBodyLimit));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &TransferEngine::collectReply);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText.data());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

    if (const CURLMcode added = curl_multi_add_handle(multi_.get(), easy); added != CURLM_OK) {
        transfer->finished({.transportError = curl_multi_strerror(added)});
        markFinished(1);
        return;
    }
    running_.emplace(easy, std::move(transfer));
}

void TransferEngine::finish(CURL* easy, CURLcode result)
{
    auto found = running_.find(easy);
    if (found == running_.end()) {
        return;
    }
    auto transfer = std::move(found->second);
    running_.erase(found);

    ExchangeOutcome outcome;
    if (transfer->replyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        outcome.transportError = "The reply is larger than " + std::to_string(replyBodyLimit) + " bytes.";
    } else if (result != CURLE_OK) {
        outcome.transportError = transportErrorText(result, transfer->errorText.data());
    } else {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (status > 0) {
            lastResponse_ = Clock::now();
            outcome.statusCode = status;
            if (responseHasBody(easy, status, transfer->reply)) {
                outcome.body = std::move(transfer->reply);
            }
        }
    }
    curl_multi_remove_handle(multi_.get(), easy);
    transfer->finished(std::move(outcome));
    markFinished(1);
}

void TransferEngine::startWaiting()
{
    while (running_.size() < runningLimit && !waiting_.empty()) {
        auto handover = std::move(waiting_.front());
        waiting_.pop_front();
        start(std::move(handover));
    }
}

void TransferEngine::expireWaiting()
{
    const auto now = Clock::now();
    for (auto next = waiting_.begin(); next != waiting_.end();) {
        const auto timeout = next->post.timeout;
        if (now - next->handedOver < timeout || now - lastResponse_ < timeout) {
            ++next;
            continue;
        }
        auto finished = std::move(next->finished);
        next = waiting_.erase(next);
        finished({.transportError = curl_easy_strerror(CURLE_OPERATION_TIMEDOUT)});
        markFinished(1);
    }
}

void TransferEngine::dropAll()
{
    std::size_t dropped = running_.size() + waiting_.size();
    for (auto& [easy, transfer] : running_) {
        curl_multi_remove_handle(multi_.get(), easy);
    }
    running_.clear();
    waiting_.clear();
    {
        std::lock_guard lock(mutex_);
        dropped += incoming_.size();
        incoming_.clear();
    }
    markFinished(dropped);
}

void TransferEngine::run()
{
    os::setCurrentThreadName("vantrel-network");
    if (!multi_) {
        return;
    }
    bool stopping = false;
    while (!stopping) {
        // A failure in one round is written to the system log and the thread goes on.
        dispatch::runContained("the network thread", [&] {
            {
                std::lock_guard lock(mutex_);
                if (stopping_) {
                    stopping = true;
                    return;
                }
                std::move(incoming_.begin(), incoming_.end(), std::back_inserter(waiting_));
                incoming_.clear();
            }
            startWaiting();

            int stillRunning = 0;
            curl_multi_perform(multi_.get(), &stillRunning);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_.get(), &queued)) {
                if (message->msg == CURLMSG_DONE) {
                    finish(message->easy_handle, message->data.result);
                }
            }
            expireWaiting();
            startWaiting();
        });
        if (stopping) {
            break;
        }
        // Posts that wait are looked at again soon; running ones wake the thread
        // through their sockets and libcurl's own timers. With nothing to do, only
        // new work (curl_multi_wakeup) wakes it: an idle agent makes no wakeups.
        constexpr int idleMilliseconds = 24 * 60 * 60 * 1000;
        const int pollMilliseconds = !waiting_.empty() ? 100 : (running_.empty() ? idleMilliseconds : 1000);
        curl_multi_poll(multi_.get(), nullptr, 0, pollMilliseconds, nullptr);
    }
    // The process is ending: unfinished exchanges end without a reply.
    dropAll();
}

} // namespace vantrel::reporting
