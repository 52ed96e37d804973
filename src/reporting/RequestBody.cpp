/*
 * Serialises a record into one compact JSON object of strings.
 */
#include "reporting/RequestBody.h"

#include <algorithm>

namespace vantrel::reporting {
namespace {

std::string withoutNul(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    return text;
}

} // namespace

std::string jsonBody(const EventParameters& parameters)
{
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : parameters) {
        // Removing NULs can make two keys equal; the one later in map order overwrites the
        // earlier.
        object[withoutNul(key)] = withoutNul(value);
    }
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace vantrel::reporting
