#pragma once
// The classic panel, laid out as the agent shows it and styled only through
// the kit (configuration keys, localized texts), with sample figures. The
// dashboard and the feature view are the agent's own (GalleryDashboard.h).

#include "platform/PlinthUI/HoverButton.h"
#include "platform/PlinthUI/PlinthCircleProcessView.h"
#include "platform/PlinthUI/PlinthScanView.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <string>

namespace gallery {

// The classic panel: title, memory card with its gauge, junk-files card, launcher.
class ClassicPanel : public QWidget {
public:
    ClassicPanel(const std::string& language, int memoryPercent, QWidget* parent);

private:
    QLabel titleLabel{this};
    QWidget memoryUsageView{this};
    QWidget memoryUsageProgressView{&memoryUsageView};
    std::unique_ptr<plinth::PlinthCircleProcessView> circleProgressView;
    QLabel memoryUsageLabel{&memoryUsageView}, memoryUsageInfoLabel{&memoryUsageView};
    QWidget leftLine{&memoryUsageView};
    plinth::HoverButton memoryUsageCleanButton{&memoryUsageView};
    QWidget junkFilesView{this};
    QLabel junkFilesLabel{&junkFilesView}, junkFilesInfoLabel{&junkFilesView};
    QWidget rightLine{&junkFilesView};
    plinth::HoverButton junkFilesCleanButton{&junkFilesView};
    plinth::HoverButton launcherButton{this};
    QPushButton preferenceButton{this};
};

} // namespace gallery
