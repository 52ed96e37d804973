#pragma once
// How a controller's blocks reach it later: a block queued for the main queue,
// a timer or a completion that may come after the controller is gone holds it
// weakly, and one gone by then is left alone. The controller keeps a WeakSelf
// of itself as a member, so the hold ends when the controller does.
//
// Blocks ask for the controller on the main thread, where the controller is
// made and destroyed: a controller found there lives while the block runs.

#include <memory>
#include <utility>

namespace plinth {

template <typename Controller> class WeakSelf {
public:
    // What a block holds: it finds the controller while it exists.
    class Handle {
    public:
        // The controller, or null once it is gone. Main thread only.
        Controller* lock() const
        {
            const auto self = self_.lock();
            return self ? *self : nullptr;
        }

    private:
        friend class WeakSelf;
        explicit Handle(std::weak_ptr<Controller*> self) : self_(std::move(self)) {}
        std::weak_ptr<Controller*> self_;
    };

    explicit WeakSelf(Controller& controller) : self_(std::make_shared<Controller*>(&controller)) {}
    WeakSelf(const WeakSelf&) = delete;
    WeakSelf& operator=(const WeakSelf&) = delete;

    Handle handle() const { return Handle(self_); }

    // block(controller, arguments...) run only while the controller exists; for
    // blocks that have nothing to do without it.
    template <typename Block> auto guarded(Block block) const
    {
        return [self = handle(), block = std::move(block)](auto&&... arguments) {
            if (Controller* controller = self.lock()) {
                block(*controller, std::forward<decltype(arguments)>(arguments)...);
            }
        };
    }

private:
    std::shared_ptr<Controller*> self_;
};

} // namespace plinth
