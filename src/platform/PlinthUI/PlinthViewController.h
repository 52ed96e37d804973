#pragma once
// The kit's view controller: a view loaded once from its interface file, and
// the calls its presenter (the popover) makes around showing and closing it.
//
// The presenter asks for view() when it first shows the controller, places the
// view in its window, and calls viewWillAppear() before every show and
// viewWillDisappear() before every close, in that order.

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace plinth {

class PlinthViewController {
public:
    PlinthViewController() = default;
    virtual ~PlinthViewController();
    PlinthViewController(const PlinthViewController&) = delete;
    PlinthViewController& operator=(const PlinthViewController&) = delete;

    // The view, made at the first call: loadView(), then viewDidLoad().
    QWidget& view();
    bool isViewLoaded() const { return !view_.isNull(); }

    virtual void viewWillAppear() {}
    virtual void viewWillDisappear() {}

protected:
    // Builds the view from the controller's interface file.
    virtual std::unique_ptr<QWidget> loadView() = 0;
    virtual void viewDidLoad() {}

    // A button of the view sends its clicks to an action of the controller,
    // which gets the button clicked. The connection ends with the button.
    template <typename Controller>
    void connectAction(QAbstractButton& button, void (Controller::*action)(QAbstractButton&))
    {
        Controller& controller = static_cast<Controller&>(*this);
        QObject::connect(&button, &QAbstractButton::clicked, &button,
                         [&controller, &button, action] { (controller.*action)(button); });
    }

private:
    // The controller owns its view; a parent that the presenter gives it may
    // delete it first, which the guarded pointer notices.
    QPointer<QWidget> view_;
};

} // namespace plinth
