#pragma once
// How a usage event record travels from the desktop agent to the child that
// posts it: the server's settings and the record's texts, each text as its
// length, a colon and its bytes, so that every byte arrives as it was given.

#include "reporting/EventServerSettings.h"
#include "reporting/NetworkRecords.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::reporting {

struct CourierPost {
    EventServerSettings server;
    EventParameters record;
};

std::string courierMessage(const EventServerSettings& server, const EventParameters& record);

// Takes the bytes as they come and hands out whole messages, in order.
class CourierMessageReader {
public:
    void add(std::string_view bytes) { pending_.append(bytes); }
    // The next whole message; none until one has arrived whole, and none ever
    // again once the bytes broke the format (broken() then says so).
    std::optional<CourierPost> next();
    bool broken() const { return broken_; }
    // Bytes received that do not make a whole message yet.
    bool holdsPart() const { return !pending_.empty(); }

private:
    std::string pending_;
    bool broken_ = false;
};

} // namespace vantrel::reporting
