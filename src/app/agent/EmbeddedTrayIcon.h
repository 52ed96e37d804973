#pragma once
// The icon as a window of the agent's own, embedded in the X11 system tray
// (XEmbed). Qt's tray icon would go to a StatusNotifierItem host whenever one
// is registered; this one goes to the XEmbed tray even then, which GNOME
// Shell's AppIndicator extension keeps beside its StatusNotifierItem host. That
// extension passes every single press on an XEmbed icon on as a real X press,
// and the icon's window tells where it is, which its StatusNotifierItem host
// does not (it toggles the item's menu on a press and sends Activate only for a
// double press).

#include <QIcon>
#include <QRect>
#include <QWidget>

#include <functional>

namespace vantrel {
namespace os {
class X11Desktop;
}

class EmbeddedTrayIcon final : public QWidget {
public:
    using PressHandler = std::function<void(Qt::MouseButton button)>;

    EmbeddedTrayIcon(os::X11Desktop& desktop, PressHandler pressed);

    // Asks the tray to embed the window; false when no tray runs.
    bool embed();
    void setIcon(const QIcon& icon);
    // Where the tray put the icon, on the screen; invalid while it is not embedded.
    QRect screenGeometry() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    os::X11Desktop& desktop_;
    PressHandler pressed_;
    QIcon icon_;
    bool embedded_ = false;
};

} // namespace vantrel
