#pragma once
// A push button that tells its hover callback when the pointer enters (true)
// and leaves (false).

#include <QPushButton>

#include <functional>

namespace plinth {

class HoverButton : public QPushButton {
public:
    using HoverCallback = std::function<void(HoverButton& button, bool inside)>;

    explicit HoverButton(QWidget* parent = nullptr);

    void setHoverCallback(HoverCallback callback);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    HoverCallback hoverCallback_;
};

} // namespace plinth
