#pragma once
// The two panels and the feature view, laid out as the agent shows them and
// styled only through the kit (configuration keys, localized texts), with
// sample figures.

#include "platform/PlinthUI/HoverButton.h"
#include "platform/PlinthUI/PlinthCircleProcessView.h"
#include "platform/PlinthUI/PlinthScanView.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <string>

namespace gallery {

// The dashboard: four cards, the open button and the preference button.
class DashboardPanel : public QWidget {
public:
    DashboardPanel(const std::string& language, QWidget* parent);

private:
    QWidget cardView1{this}, cardView2{this}, cardView3{this}, cardView4{this};
    QLabel cpuLoadLabel{&cardView1}, cpuLoadValueLabel{&cardView1}, cpuTempLabel{&cardView1},
        cpuTempValueLabel{&cardView1};
    QLabel networkLabel{&cardView2}, downImage{&cardView2}, downValueLabel{&cardView2}, upImage{&cardView2},
        upValueLabel{&cardView2};
    QLabel storageLabel{&cardView3}, storageTotalLabel{&cardView3}, storageValueLabel{&cardView3};
    QPushButton releaseStorageButton{&cardView3};
    QLabel ramLabel{&cardView4}, ramTotalLabel{&cardView4}, ramValueLabel{&cardView4};
    QPushButton releaseRamButton{&cardView4};
    QPushButton openAppButton{this};
    QPushButton preferenceButton{this};
};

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

// The feature view with its scan.
class FeaturePanel : public QWidget {
public:
    FeaturePanel(const std::string& language, QWidget* parent);

private:
    plinth::PlinthScanView scanView{this};
    QLabel featureTitleLabel{this}, featureInfoLabel{this};
};

} // namespace gallery
