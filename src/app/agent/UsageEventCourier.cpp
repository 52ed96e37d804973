#include "app/agent/UsageEventCourier.h"

#include "Services/LogService.h"
#include "app/commandline/ProgramParts.h"
#include "oslinux/kernel/ConnectedChild.h"
#include "reporting/CourierMessage.h"

#include <charconv>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace vantrel {

struct UsageEventCourier::State {
    const std::filesystem::path program;
    std::mutex mutex;
    // Guarded by mutex:
    std::optional<os::ConnectedChild> child;
    bool inputEnded = false;         // the child was told that nothing more comes
    std::size_t given = 0;           // records the child was given
    std::deque<std::string> waiting; // records for the next child, in order
    bool listening = false;          // the listener runs
    bool stopping = false;
    std::thread listener;

    explicit State(std::filesystem::path path) : program(std::move(path)) {}

    // With the mutex held. False when no child could be started.
    bool startChild()
    {
        std::error_code error;
        auto started = os::ConnectedChild::start(program, cli::usageEventCourierArgument, error);
        child.reset();
        if (started) {
            child.emplace(std::move(*started));
        }
        if (!child) {
            logError("The usage event courier could not start: " + error.message());
            waiting.clear();
            return false;
        }
        inputEnded = false;
        given = 0;
        while (!waiting.empty()) {
            if (!child->send(waiting.front())) {
                break;
            }
            ++given;
            waiting.pop_front();
        }
        return true;
    }

    // The listener: follows each child's count of ended exchanges, ends its
    // input once all it was given have ended, and starts the next child for
    // whatever came in the meantime.
    static void listen(const std::shared_ptr<State>& state)
    {
        while (true) {
            const os::ConnectedChild* child = nullptr;
            {
                std::lock_guard lock(state->mutex);
                child = &*state->child;
            }
            std::string line;
            char buffer[64];
            std::size_t ended = 0;
            for (std::size_t received = 0; (received = child->receive(buffer, sizeof buffer)) > 0;) {
                for (std::size_t index = 0; index < received; ++index) {
                    if (buffer[index] != '\n') {
                        line += buffer[index];
                        continue;
                    }
                    std::from_chars(line.data(), line.data() + line.size(), ended);
                    line.clear();
                    std::lock_guard lock(state->mutex);
                    if (ended >= state->given && !state->inputEnded) {
                        state->inputEnded = true;
                        state->child->endInput();
                    }
                }
            }
            std::unique_lock lock(state->mutex);
            state->inputEnded = true;
            if (ended < state->given && !state->stopping) {
                logError("The usage event courier ended with " + std::to_string(state->given - ended) +
                         " usage events not sent.");
            }
            if (!state->stopping) {
                lock.unlock();
                state->child->wait();
                lock.lock();
            }
            state->child.reset();
            // A child that ended nothing could not post at all: the next one would fare
            // no better, so what waits is dropped rather than handed to child after child.
            if (ended == 0 && !state->waiting.empty() && !state->stopping) {
                logError("The usage event courier could not post; " + std::to_string(state->waiting.size()) +
                         " usage events not sent.");
                state->waiting.clear();
            }
            if (state->stopping || state->waiting.empty() || !state->startChild()) {
                state->listening = false;
                return;
            }
        }
    }
};

UsageEventCourier::UsageEventCourier(std::filesystem::path program)
    : state_(std::make_shared<State>(std::move(program)))
{
}

UsageEventCourier::~UsageEventCourier()
{
    std::thread listener;
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        if (state_->child) {
            state_->child->disconnect();
        }
        listener = std::move(state_->listener);
    }
    if (listener.joinable()) {
        listener.join();
    }
}

void UsageEventCourier::post(const reporting::EventServerSettings& server, const reporting::EventParameters& record)
{
    auto message = reporting::courierMessage(server, record);
    std::lock_guard lock(state_->mutex);
    if (state_->stopping) {
        return;
    }
    if (state_->child && !state_->inputEnded) {
        if (state_->child->send(message)) {
            ++state_->given;
            return;
        }
        // The child has gone; the listener sees it end and starts the next one.
        state_->inputEnded = true;
    }
    state_->waiting.push_back(std::move(message));
    if (state_->listening) {
        return;
    }
    if (state_->listener.joinable()) {
        // The last listener has returned, or is about to: it left `listening`.
        state_->listener.join();
    }
    if (state_->startChild()) {
        state_->listening = true;
        state_->listener = std::thread([state = state_] { State::listen(state); });
    }
}

} // namespace vantrel
