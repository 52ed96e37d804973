/*
 * Encodes a server's settings and an event record as length-prefixed texts and reads them back
 * from a byte stream. courierMessage writes the base URL, application id and member count, then
 * each key and value. CourierMessageReader::next parses from the start of its pending bytes and
 * keeps them until a whole message is there. It stops for good on malformed input.
 */
#include "reporting/CourierMessage.h"

#include <charconv>

namespace vantrel::reporting {
namespace {

// Longer texts than any record holds are taken for a broken stream.
constexpr std::size_t longestText = 1024 * 1024;
// A member count above this marks the stream as broken.
constexpr std::size_t mostMembers = 1024;

void appendText(std::string& message, std::string_view text)
{
    // "abc" is written as "3:abc".
    message += std::to_string(text.size());
    message += ':';
    message += text;
}

enum class Step { text, incomplete, broken };

// Reads one text at `at`, advancing past it.
Step readText(std::string_view bytes, std::size_t& at, std::string& text)
{
    const auto colon = bytes.find(':', at);
    if (colon == std::string_view::npos) {
        // With no colon yet, more than eight pending bytes cannot be a length still arriving, so
        // the stream is broken; fewer means wait for more.
        return bytes.size() - at > 8 ? Step::broken : Step::incomplete;
    }
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(bytes.data() + at, bytes.data() + colon, length);
    // A length must be all digits, non-empty and at most longestText.
    if (error != std::errc() || end != bytes.data() + colon || colon == at || length > longestText) {
        return Step::broken;
    }
    if (bytes.size() - colon - 1 < length) {
        return Step::incomplete;
    }
    text.assign(bytes.substr(colon + 1, length));
    at = colon + 1 + length;
    return Step::text;
}

} // namespace

std::string courierMessage(const EventServerSettings& server, const EventParameters& record)
{
    std::string message;
    appendText(message, server.eventServerBaseURL);
    appendText(message, server.eventServerApplicationId);
    appendText(message, std::to_string(record.size()));
    // Base "u", id "i" and record {a: b} give "1:u1:i1:11:a1:b".
    for (const auto& [key, value] : record) {
        appendText(message, key);
        appendText(message, value);
    }
    return message;
}

std::optional<CourierPost> CourierMessageReader::next()
{
    if (broken_) {
        return std::nullopt;
    }
    const std::string_view bytes = pending_;
    std::size_t at = 0;
    CourierPost post;
    std::string members;
    std::size_t count = 0;
    Step step = readText(bytes, at, post.server.eventServerBaseURL);
    if (step == Step::text) {
        step = readText(bytes, at, post.server.eventServerApplicationId);
    }
    if (step == Step::text) {
        step = readText(bytes, at, members);
        if (step == Step::text) {
            const auto [end, error] = std::from_chars(members.data(), members.data() + members.size(), count);
            if (error != std::errc() || end != members.data() + members.size() || count > mostMembers) {
                step = Step::broken;
            }
        }
    }
    for (std::size_t member = 0; step == Step::text && member < count; ++member) {
        std::string key;
        std::string value;
        step = readText(bytes, at, key);
        if (step == Step::text) {
            step = readText(bytes, at, value);
        }
        if (step == Step::text) {
            // A key given twice keeps its last value.
            post.record.insert_or_assign(std::move(key), std::move(value));
        }
    }
    if (step == Step::broken) {
        broken_ = true;
        pending_.clear();
        return std::nullopt;
    }
    // An incomplete message consumes nothing, and the next call parses again from the start.
    if (step == Step::incomplete) {
        return std::nullopt;
    }
    pending_.erase(0, at);
    return post;
}

} // namespace vantrel::reporting
