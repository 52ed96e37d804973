/*
 * Loads VTLDiskAnalysisFeatureView through PlinthReusableView::load and checks that it has its
 * scan view, with seven colour keys in a fixed order, and its title and info texts.
 */
#include "panel/VTLDiskAnalysisFeatureView.h"

#include "support/QtTestApplication.h"

#include <gtest/gtest.h>

namespace vantrel::panel {
namespace {

TEST(VTLDiskAnalysisFeatureView, LoadedFromItsFileItGivesTheScanItsSevenColourKeysAndKeepsItsTexts)
{
    // A Qt application must exist before any widget is made.
    testing::qtApplication();
    const auto view = plinth::PlinthReusableView::load<VTLDiskAnalysisFeatureView>();
    ASSERT_TRUE(view->scanView);
    EXPECT_EQ(view->scanView->colorKeys(), (std::array<std::string, 7>{"Color-1", "Color-13", "Color-14", "Color-10",
                                                                       "Color-11", "Color-9", "Color-12"}));
    EXPECT_EQ(view->featureTitleLabel->text().toStdString(), "Disk Analysis");
    EXPECT_FALSE(view->featureInfoLabel->text().isEmpty());
}

} // namespace
} // namespace vantrel::panel
