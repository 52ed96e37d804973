#pragma once
// The desktop agent's usage events leave through a short-lived child of its own
// (the events part run with cli::usageEventCourierArgument), so the network
// library and its TLS stack never load into the agent. The reporter's worker
// hands each built record over in order; the first one starts the child, and
// the records that follow go to the same child while it runs. The child posts
// them in the order they came, as the agent did itself, and says on its output
// how many exchanges have ended. Once every record it was given has ended, the
// agent ends the child's input and the child exits; records that come while it
// is exiting wait in order for the next child. One child runs at a time.

#include "reporting/EventServerSettings.h"
#include "reporting/NetworkRecords.h"

#include <filesystem>
#include <memory>

namespace vantrel {

class UsageEventCourier {
public:
    // `program` is the events part (ProgramParts.h).
    explicit UsageEventCourier(std::filesystem::path program);
    // Stops listening at once; a child still posting finishes on its own.
    ~UsageEventCourier();
    UsageEventCourier(const UsageEventCourier&) = delete;
    UsageEventCourier& operator=(const UsageEventCourier&) = delete;

    // From any thread; returns once the record is with the child (or waiting for the next one).
    void post(const reporting::EventServerSettings& server, const reporting::EventParameters& record);

private:
    struct State;
    std::shared_ptr<State> state_;
};

// The child's side, in the events part: posts what comes on standard input
// until it ends, then waits for the last exchange; the exit code.
int postCourierUsageEvents();

} // namespace vantrel
