#pragma once
// The one way a completion that may arrive on any thread (the maintenance
// library's memory release and junk scan, the upload client's reply) reaches a
// caller on the main thread. The caller wraps its completion once; calling the
// wrapper from any thread copies the arguments and queues the completion on the
// main queue of the installed dispatcher. It always queues, even on the main
// thread, so a completion never runs inside the call that delivers it.
//
//     vigil::RAMService::freeUpRam(dispatch::onMainThread(
//         [this](bool released, const std::string& amount, const std::optional<std::string>& error) { ... }));

#include "oslinux/dispatch/Dispatch.h"

#include <type_traits>
#include <utility>

namespace vantrel::dispatch {

template <typename Completion> auto onMainThread(Completion completion)
{
    return [completion = std::move(completion)](auto&&... arguments) {
        current().asyncMain([completion, ... values = std::decay_t<decltype(arguments)>(
                                             std::forward<decltype(arguments)>(arguments))]() mutable {
            completion(std::move(values)...);
        });
    };
}

} // namespace vantrel::dispatch
