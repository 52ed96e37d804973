#include "app/agent/StatusPopover.h"

#include "app/agent/PopoverWindow.h"

#include <QCoreApplication>
#include <QEvent>

namespace vantrel {

StatusPopover::StatusPopover(ControllerFactory contentFactory) : contentFactory_(std::move(contentFactory)) {}

StatusPopover::~StatusPopover()
{
    // The window goes first and takes the content's view with it; the
    // controller notices that its view is gone.
    window_.reset();
}

bool StatusPopover::isShown() const
{
    return window_ && window_->isVisible();
}

QWidget* StatusPopover::window() const
{
    return window_.get();
}

void StatusPopover::makeWindow(bool translucent)
{
    // Translucency is fixed when the native window is made, so a compositor
    // that came or went since the last show needs a new window; the content
    // view moves over.
    if (window_ && window_->isTranslucent() == translucent) {
        return;
    }
    window_ = std::make_unique<PopoverWindow>(translucent, cornerRadius);
    window_->setEscapeHandler([this] {
        if (closeRequest_) {
            closeRequest_();
        }
    });
    // A panel whose size comes from its layout alone may settle only once the
    // window is on screen: placed again at its real size, it stays on screen.
    window_->setResizeHandler([this] {
        if (delegate_) {
            delegate_->popoverDidResize();
        }
    });
    window_->setMoveHandler([this] {
        if (delegate_) {
            delegate_->popoverDidMove();
        }
    });
    if (content_) {
        window_->setContentView(content_->view());
    }
}

void StatusPopover::show(bool translucent)
{
    if (isShown()) {
        return;
    }
    if (!content_ && contentFactory_) {
        content_ = contentFactory_();
    }
    if (window_ && content_ && content_->isViewLoaded() && window_->isTranslucent() != translucent) {
        content_->view().setParent(nullptr); // keep the view while its old window goes
    }
    makeWindow(translucent);
    if (content_ && (!content_->isViewLoaded() || content_->view().parentWidget() != window_.get())) {
        window_->setContentView(content_->view());
    }
    if (content_) {
        content_->viewWillAppear();
        // The build step of the appearing sets the view's size from the
        // configuration in force; the placement needs that size.
        window_->adjustSize();
    }
    // The content sized itself while appearing; the window takes that size now,
    // with its layouts settled, before it is placed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window_->adjustSize();
    if (delegate_) {
        delegate_->popoverWillShow();
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void StatusPopover::performClose()
{
    if (!isShown()) {
        return;
    }
    if (content_) {
        content_->viewWillDisappear();
    }
    window_->hide();
    if (delegate_) {
        delegate_->popoverDidClose();
    }
}

void StatusPopover::setFrame(const QRect& frame)
{
    if (window_) {
        window_->setGeometry(frame);
    }
}

QSize StatusPopover::contentSize() const
{
    return window_ ? window_->size() : QSize();
}

} // namespace vantrel
