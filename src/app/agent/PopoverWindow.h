#pragma once
// The popover's top-level window: frameless, a tool window (no taskbar entry,
// still a normal window to assistive technology, unlike a Qt::Popup), light
// palette whatever the desktop's theme. With translucency it paints a white
// rounded rectangle and leaves the corners clear; without it the corners are
// square, since an X server without a compositor shows clear pixels black.

#include <QWidget>

#include <functional>

namespace vantrel {

class PopoverWindow final : public QWidget {
public:
    PopoverWindow(bool translucent, double cornerRadius);

    bool isTranslucent() const { return translucent_; }
    // Puts the content view in the window, which takes the view's size.
    void setContentView(QWidget& view);
    void setEscapeHandler(std::function<void()> handler) { escape_ = std::move(handler); }
    // Told when the shown window takes another size.
    void setResizeHandler(std::function<void()> handler) { resized_ = std::move(handler); }
    // Told when the shown window is somewhere else, whoever moved it.
    void setMoveHandler(std::function<void()> handler) { moved_ = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    bool translucent_;
    double cornerRadius_;
    std::function<void()> escape_;
    std::function<void()> resized_;
    std::function<void()> moved_;
};

} // namespace vantrel
