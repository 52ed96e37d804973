#include "reporting/NetworkUtil.h"

#include "oslinux/dispatch/Dispatch.h"
#include "reporting/CurlHandles.h"
#include "reporting/RequestBody.h"
#include "reporting/TransferEngine.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vantrel {
namespace {

// A header value never ends the header: line breaks and other control characters are dropped.
std::string headerValue(std::string value)
{
    value.erase(std::remove_if(value.begin(), value.end(),
                               [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }),
                value.end());
    return value;
}

ReplyRecord errorRecord(std::string message)
{
    return {{"error", std::move(message)}};
}

ReplyRecord errorRecord(long statusCode, std::string message)
{
    return {{"errorCode", std::to_string(statusCode)}, {"error", std::move(message)}};
}

// The body as JSON, the way the server's replies are read: the top level must be
// an object or an array; a bare value is a parse failure, not a value.
nlohmann::json parseReply(const std::string& body)
{
    auto value = nlohmann::json::parse(body);
    if (!value.is_object() && !value.is_array()) {
        throw std::invalid_argument("JSON text did not start with an array or an object.");
    }
    return value;
}

} // namespace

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
        std::string url = baseURL + "/classes/" + className;
        if (!formsURL(url)) {
            completion(errorRecord(std::string(wrongURL)));
            return;
        }
        HttpPost post{
            .url = std::move(url),
            .headers = {"X-Parse-Application-Id: " + headerValue(std::move(applicationId)),
                        "Content-Type: application/json", "Accept-encoding: gzip"},
            .body = jsonBody(parameters),
            .timeout = timeout,
        };
        TransferEngine::shared().submit(std::move(post), [completion = std::move(completion)](ExchangeOutcome outcome) {
            handleReply(outcome, completion);
        });
    });
}

void NetworkUtil::handleReply(const ExchangeOutcome& outcome, const ReplyCompletion& completion)
{
    if (outcome.transportError) {
        completion(errorRecord(std::string(connectErrorPrefix) + *outcome.transportError));
        return;
    }
    if (!outcome.statusCode) {
        return;
    }
    const long status = *outcome.statusCode;
    const bool created = status == 201;
    if (outcome.body) {
        nlohmann::json value;
        try {
            value = parseReply(*outcome.body);
        } catch (const std::exception& error) {
            completion(created ? errorRecord(error.what())
                               : errorRecord(status, std::string(parseErrorPrefix) + error.what()));
            return;
        }
        if (value.is_object()) {
            completion(value.get<ReplyRecord>());
            return;
        }
    }
    completion(created ? errorRecord(std::string(dataParseFailCreated))
                       : errorRecord(status, std::string(dataParseFailOther)));
}

} // namespace vantrel
