#pragma once
// What goes to the event server and what comes back.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vantrel::reporting {

// The posted record: text keys, text values.
using EventParameters = std::map<std::string, std::string>;

// The reply handed to a post's completion: the server's JSON object unchanged, or
// the client's own error record ({"error": ...} and, after a status other than
// 201, "errorCode").
using ReplyRecord = std::map<std::string, nlohmann::json>;
using ReplyCompletion = std::function<void(ReplyRecord reply)>;

// How one exchange ended, as the transport saw it.
struct ExchangeOutcome {
    std::optional<std::string> transportError; // the transport's own description
    std::optional<long> statusCode;            // none: no HTTP response
    std::optional<std::string> body;           // none: the response carried no body
};

} // namespace vantrel::reporting
