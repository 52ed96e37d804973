// The anchor for the agent's start and footprint: the least a Qt 6 Widgets
// program does to put an icon into the tray and show a six-label panel when it
// is pressed. bench/app/compare-start runs it beside the agent.

#include <QApplication>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QWidget>

#include <array>
#include <memory>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QPixmap image(22, 22);
    image.fill(Qt::darkCyan);
    QSystemTrayIcon icon{QIcon(image)};

    // Built when first shown, as the agent builds its panel.
    std::unique_ptr<QWidget> panel;
    QObject::connect(&icon, &QSystemTrayIcon::activated, [&panel, &icon] {
        if (!panel) {
            panel = std::make_unique<QWidget>(nullptr, Qt::Popup);
            auto* layout = new QGridLayout(panel.get()); // owned by the panel
            const std::array<const char*, 6> names{"CPU", "RAM", "Storage", "Down", "Up", "Battery"};
            for (int row = 0; row < static_cast<int>(names.size()); ++row) {
                layout->addWidget(new QLabel(QString::fromLatin1(names[row]), panel.get()), row, 0);
            }
        }
        if (panel->isVisible()) {
            panel->hide();
            return;
        }
        const QRect place = icon.geometry();
        panel->adjustSize();
        panel->move(place.left(), place.bottom() + 1);
        panel->show();
    });
    icon.show();
    return QApplication::exec();
}
