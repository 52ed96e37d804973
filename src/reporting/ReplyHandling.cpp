// How an exchange's outcome becomes the reply record. Kept apart from the
// transport so that the fuzz target can take it on its own.

#include "reporting/NetworkUtil.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace vantrel::reporting {
namespace {

ReplyRecord errorRecord(std::string message)
{
    return {{"error", std::move(message)}};
}

ReplyRecord errorRecord(long statusCode, std::string message)
{
    return {{"errorCode", std::to_string(statusCode)}, {"error", std::move(message)}};
}

class NestedTooDeeply final : public std::runtime_error {
public:
    NestedTooDeeply()
        : std::runtime_error("The reply is nested deeper than " + std::to_string(NetworkUtil::replyNestingLimit) +
                             " levels.")
    {
    }
};

// The body as JSON, the way the server's replies are read: the top level must be
// an object or an array; a bare value is a parse failure, not a value.
// Copying, printing and logging a JSON value recurse once per level, so a reply
// nested deeper than the limit is refused while it is read, before any of that
// runs (the parser itself keeps its levels on the heap).
nlohmann::json parseReply(const std::string& body)
{
    const nlohmann::json::parser_callback_t limitNesting = [](int depth, nlohmann::json::parse_event_t event,
                                                              nlohmann::json&) {
        // depth counts the levels around the one that starts, so the top level starts at 0.
        const bool starts =
            event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start;
        if (starts && depth >= static_cast<int>(NetworkUtil::replyNestingLimit)) {
            throw NestedTooDeeply();
        }
        return true;
    };
    auto value = nlohmann::json::parse(body, limitNesting);
    if (!value.is_object() && !value.is_array()) {
        throw std::invalid_argument("JSON text did not start with an array or an object.");
    }
    return value;
}

} // namespace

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

} // namespace vantrel::reporting
