#include "app/PanelFactory.h"

#include "platform/PlinthUITools/PlinthUIAdapter.h"

#include <QWidget>

namespace vantrel {
namespace {

// The dashboard's size when the configuration in force does not give one.
constexpr QSize fallbackPanelSize(340, 316);

QSize dashboardPanelSize()
{
    const auto configuration = plinth::PlinthUIAdapter::defaultAdapter().configuration();
    const auto* style = configuration->style("PlinthPopupMenuView");
    if (style == nullptr || !style->width || !style->height) {
        return fallbackPanelSize;
    }
    return QSize(static_cast<int>(*style->width), static_cast<int>(*style->height));
}

// Stands in for the dashboard until it is built: an empty view of its size.
class EmptyPanelController final : public plinth::PlinthViewController {
protected:
    std::unique_ptr<QWidget> loadView() override
    {
        auto view = std::make_unique<QWidget>();
        view->setAccessibleName(QStringLiteral("VantrelMenu panel"));
        view->setFixedSize(dashboardPanelSize());
        return view;
    }
};

} // namespace

StatusPopover::ControllerFactory dashboardPanelFactory()
{
    return [] { return std::make_unique<EmptyPanelController>(); };
}

} // namespace vantrel
