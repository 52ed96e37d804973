#pragma once
// A feature presented with the animated scan, a title and a line of
// explanation, laid out in its interface file. Its own part is to give the scan
// its colour keys once the kit has loaded it.

#include "platform/PlinthUI/PlinthReusableView.h"
#include "platform/PlinthUI/PlinthScanView.h"

#include <QLabel>
#include <QPointer>

#include <memory>

namespace Ui {
class VTLDiskAnalysisFeatureView;
}

namespace vantrel::panel {

class VTLDiskAnalysisFeatureView : public plinth::PlinthReusableView {
public:
    explicit VTLDiskAnalysisFeatureView(QWidget* parent = nullptr);
    ~VTLDiskAnalysisFeatureView() override;

    // The base first, then the scan's colour callback.
    void setView() override;

    // Outlets of the interface file.
    QPointer<plinth::PlinthScanView> scanView;
    QPointer<QLabel> featureTitleLabel;
    QPointer<QLabel> featureInfoLabel;

private:
    std::unique_ptr<Ui::VTLDiskAnalysisFeatureView> ui_;
};

} // namespace vantrel::panel
