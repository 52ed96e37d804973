#pragma once
// A view made by the kit: the subclass lays out its contents when constructed
// (what an interface file would hold), then the kit calls setView() once.
// Subclasses override setView() and call the base first.

#include <QWidget>

#include <memory>

namespace plinth {

class PlinthReusableView : public QWidget {
public:
    explicit PlinthReusableView(QWidget* parent = nullptr);

    // The kit's part: the view takes the current theme.
    virtual void setView();

    bool isViewSet() const { return viewSet_; }

    // Makes a View with its contents and calls its setView(). Hand it to a
    // parent with setParent(), then release() the pointer to the parent.
    template <typename View> static std::unique_ptr<View> load()
    {
        auto view = std::make_unique<View>();
        static_cast<PlinthReusableView&>(*view).setView();
        return view;
    }

private:
    bool viewSet_ = false;
};

} // namespace plinth
