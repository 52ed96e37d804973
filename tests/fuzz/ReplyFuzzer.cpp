// The event server's reply on arbitrary bytes: the first byte picks the status
// (or no body at all), the rest is the body. Every outcome must give exactly one
// reply record that can be copied and printed the way the log prints it.

#include "Services/LogService.h"
#include "reporting/NetworkUtil.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    constexpr long statuses[] = {201, 200, 400, 404, 500};
    vantrel::reporting::ExchangeOutcome outcome;
    outcome.statusCode = statuses[data[0] % std::size(statuses)];
    if (data[0] < 0xf0) {
        outcome.body = std::string(reinterpret_cast<const char*>(data + 1), size - 1);
    }
    int replies = 0;
    vantrel::reporting::NetworkUtil::handleReply(outcome, [&](vantrel::reporting::ReplyRecord reply) {
        ++replies;
        const vantrel::reporting::ReplyRecord copy = reply;
        check(!vantrel::describe(copy).empty());
    });
    check(replies == 1);
    return 0;
}
