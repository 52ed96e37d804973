#pragma once
// The event server's upload client: posts a record of texts as a new object of a
// class and hands the outcome, as one reply record, to the caller's completion.

#include "reporting/NetworkRecords.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vantrel::reporting {

class NetworkUtil {
public:
    // Client error texts.
    static constexpr std::string_view wrongURL = "WRONG URL!";
    static constexpr std::string_view connectErrorPrefix = "Connect Error! Connection Process Error: ";
    static constexpr std::string_view parseErrorPrefix = "Parse Error:";
    static constexpr std::string_view dataParseFailCreated = "Data Parse Fail";
    static constexpr std::string_view dataParseFailOther = "Data Parse Fail!";

    static constexpr std::chrono::seconds timeout{5};
    // Replies nested deeper than this many levels of objects and arrays are
    // refused as parse failures: nothing that recurses ever meets a hostile depth.
    static constexpr std::size_t replyNestingLimit = 64;

    // POSTs parameters to baseURL + "/classes/" + className and returns at once:
    // the calling thread only queues the work on the global queue. The completion
    // runs at most once, never on the main thread, and not at all when the
    // exchange ends without an HTTP response.
    static void postObject(std::string baseURL, std::string className, std::string applicationId,
                           EventParameters parameters, ReplyCompletion completion);

    // What postObject queues, run on the calling thread, for a caller that is a
    // worker already: forms the URL (a "WRONG URL!" reply comes on this thread)
    // and hands the request to the network thread, without waiting for it.
    // `ended`, when given, runs once the exchange has ended however it ended,
    // after the completion.
    static void sendObject(const std::string& baseURL, const std::string& className, std::string applicationId,
                           const EventParameters& parameters, ReplyCompletion completion,
                           std::function<void()> ended = {});

    // Turns how an exchange ended into the reply record (first matching rule wins)
    // and gives it to the completion; gives nothing when there was no HTTP response.
    static void handleReply(const ExchangeOutcome& outcome, const ReplyCompletion& completion);

    // Sets the network library up on the calling thread. A program calls it from
    // main before any other thread runs, as libcurl asks: OpenSSL then keeps the
    // state of its setting up for the main thread, which it frees at exit, not
    // for a worker of the global queue, whose state it cannot free once its own
    // exit handler has run before that worker ends. Else the first post does it.
    static void prepare();

    // Whether a text parses as an absolute URL.
    static bool formsURL(const std::string& text);
};

} // namespace vantrel::reporting
