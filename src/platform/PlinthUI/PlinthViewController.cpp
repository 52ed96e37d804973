#include "platform/PlinthUI/PlinthViewController.h"

namespace plinth {

PlinthViewController::~PlinthViewController()
{
    // The view calls back into its controller, so it goes with it, whether or
    // not a parent still holds it (a widget leaves its parent when deleted).
    const std::unique_ptr<QWidget> owned(view_.data());
}

QWidget& PlinthViewController::view()
{
    if (view_.isNull()) {
        view_ = loadView().release();
        viewDidLoad();
    }
    return *view_;
}

} // namespace plinth
