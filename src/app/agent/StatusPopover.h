#pragma once
// The popover that the status item opens: a frameless top-level tool window
// (no taskbar entry, readable by assistive technology), light whatever the
// desktop's theme, with rounded corners where a compositor can show them and
// square ones where it cannot. It shows one panel controller, made by the
// factory at the first show and kept for every later one.

#include "platform/PlinthUI/PlinthViewController.h"

#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>

class QWidget;

namespace vantrel {

class PopoverWindow;

class StatusPopover {
public:
    using ControllerFactory = std::function<std::unique_ptr<plinth::PlinthViewController>()>;

    // Told around every show and close, like the platform popover's delegate.
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void popoverWillShow() = 0;
        // The shown popover took another size (its first layout on screen).
        virtual void popoverDidResize() {}
        // The shown popover is somewhere else (the compositor moved it).
        virtual void popoverDidMove() {}
        virtual void popoverDidClose() = 0;
    };

    static constexpr double cornerRadius = 20.0;

    explicit StatusPopover(ControllerFactory contentFactory);
    ~StatusPopover();
    StatusPopover(const StatusPopover&) = delete;
    StatusPopover& operator=(const StatusPopover&) = delete;

    void setDelegate(Delegate* delegate) { delegate_ = delegate; }
    // Called when the user asks the popover itself to close (Escape).
    void setCloseRequestHandler(std::function<void()> handler) { closeRequest_ = std::move(handler); }

    bool isShown() const;
    plinth::PlinthViewController* contentViewController() const { return content_.get(); }

    // Shows the content: made with the factory if there is none yet, told it will
    // appear, then the window is mapped (the delegate places it in between).
    // translucent: a compositor can show rounded corners.
    void show(bool translucent);
    // Tells the content it will disappear, unmaps the window, tells the delegate.
    void performClose();

    // The window the content is shown in; none before the first show.
    QWidget* window() const;
    void setFrame(const QRect& frame);
    QSize contentSize() const;

private:
    void makeWindow(bool translucent);

    ControllerFactory contentFactory_;
    std::unique_ptr<plinth::PlinthViewController> content_;
    std::unique_ptr<PopoverWindow> window_;
    Delegate* delegate_ = nullptr;
    std::function<void()> closeRequest_;
};

} // namespace vantrel
