/*
 * setView applies the current theme to this view through the shared theme helper and records that
 * it ran, which isViewSet reports.
 */
#include "platform/PlinthUI/PlinthReusableView.h"

#include "platform/PlinthUITools/PlinthSwitchThemeHelper.h"

namespace plinth {

PlinthReusableView::PlinthReusableView(QWidget* parent) : QWidget(parent) {}

void PlinthReusableView::setView()
{
    PlinthSwitchThemeHelper::defaultHelper().setThemeModeForSpecificResponder(*this);
    viewSet_ = true;
}

} // namespace plinth
