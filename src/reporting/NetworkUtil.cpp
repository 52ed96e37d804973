/*
 * Implements the upload client. postObject moves its work onto the global queue, and sendObject
 * builds the URL and request and hands them to the shared transfer engine. The engine's completion
 * passes through handleReply and then `ended`. The usage event reporter's default post path is
 * also defined here.
 */
#include "reporting/NetworkUtil.h"

#include "oslinux/dispatch/Dispatch.h"
#include "reporting/CurlHandles.h"
#include "reporting/ReportUsageEvent.h"
#include "reporting/RequestBody.h"
#include "reporting/TransferEngine.h"

#include <algorithm>
#include <utility>

namespace vantrel::reporting {
namespace {

// A header value never ends the header: line breaks and other control characters are dropped.
std::string headerValue(std::string value)
{
    // Bytes below 0x20 and DEL are removed, so a CR or LF in the application id cannot begin a new
    // header line. Bytes from 0x80 up are kept.
    value.erase(std::remove_if(value.begin(), value.end(),
                               [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }),
                value.end());
    return value;
}

} // namespace

void NetworkUtil::prepare()
{
    // Only constructing the singleton matters: its constructor runs curl_global_init on the
    // calling thread.
    TransferEngine::shared();
}

bool NetworkUtil::formsURL(const std::string& text)
{
    curl::UrlHandle url(curl_url());
    return url && curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) == CURLUE_OK;
}

void NetworkUtil::postObject(std::string baseURL, std::string className, std::string applicationId,
                             EventParameters parameters, ReplyCompletion completion)
{
    dispatch::current().asyncGlobal([baseURL = std::move(baseURL), className = std::move(className),
                                     applicationId = std::move(applicationId), parameters = std::move(parameters),
                                     completion = std::move(completion)]() mutable {
        sendObject(baseURL, className, std::move(applicationId), parameters, std::move(completion));
    });
}

void NetworkUtil::sendObject(const std::string& baseURL, const std::string& className, std::string applicationId,
                             const EventParameters& parameters, ReplyCompletion completion, std::function<void()> ended)
{
    // The base must have no trailing slash; a base that has one gives a double slash before
    // "classes".
    std::string url = baseURL + "/classes/" + className;
    // A bad URL is answered on this thread, and `ended` runs after it, in the same order the
    // transport path uses.
    if (!formsURL(url)) {
        completion({{"error", std::string(wrongURL)}});
        if (ended) {
            ended();
        }
        return;
    }
    HttpPost post{
        .url = std::move(url),
        .headers = {"X-Parse-Application-Id: " + headerValue(std::move(applicationId)),
                    "Content-Type: application/json", "Accept-encoding: gzip"},
        .body = jsonBody(parameters),
        .timeout = timeout,
    };
    TransferEngine::shared().submit(
        std::move(post), [completion = std::move(completion), ended = std::move(ended)](ExchangeOutcome outcome) {
            // handleReply may call nothing when there is no HTTP response, but `ended` still runs,
            // so a waiter sees every exchange end.
            handleReply(outcome, completion);
            if (ended) {
                ended();
            }
        });
}

UsageEventReporter::UsageEventReporter(UsageEventSources sources, EventServerSettings server)
    : UsageEventReporter(
          std::move(sources), std::move(server),
          [](const EventServerSettings& to, EventParameters record) { postUsageEventRecord(to, std::move(record)); })
{
}

void reportUsageEvent(std::string_view event, std::string_view eventInfo, std::string_view eventInfo1,
                      const UsageEventSources& sources, const EventServerSettings& server)
{
    // The reporter is temporary, but its wiring is shared with the worker, so the record is still
    // built and posted after this returns.
    UsageEventReporter(sources, server).reportUsageEvent(event, eventInfo, eventInfo1);
}

void postUsageEventRecord(const EventServerSettings& server, EventParameters record, std::function<void()> ended)
{
    // Every reply goes to logUsageEventReply. sendObject serialises the record before it returns,
    // so passing it by reference is enough.
    NetworkUtil::sendObject(server.eventServerBaseURL, usageEventClassName, server.eventServerApplicationId, record,
                            logUsageEventReply, std::move(ended));
}

} // namespace vantrel::reporting
