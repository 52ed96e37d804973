/*
 * Tests the Plinth UI kit against a fixture configuration: gauge painting and clamping, hover
 * callbacks, scan view colour keys and animation, frame and text styling, controller actions and
 * weak handles, colour lookup and shadows. The Kit fixture starts an offscreen Qt application,
 * loads Kit.plist into the default adapter before each test and clears it afterwards, and points
 * the XDG data and config folders at a temporary folder. Several tests render widgets into an
 * image and sample its pixels to check what was actually painted.
 */
#include "support/QtTestApplication.h"

#include "platform/PlinthUI/HoverButton.h"
#include "platform/PlinthUI/PlinthCircleProcessView.h"
#include "platform/PlinthUI/PlinthReusableView.h"
#include "platform/PlinthUI/PlinthScanView.h"
#include "platform/PlinthUI/PlinthViewController.h"
#include "platform/PlinthUI/WeakSelf.h"
#include "platform/PlinthUITools/PlinthShadowView.h"
#include "platform/PlinthUITools/PlinthStyleKeys.h"
#include "platform/PlinthUITools/PlinthStyling.h"
#include "platform/PlinthUITools/PlinthUIAdapter.h"

#include "oslinux/files/OsRoot.h"
#include "support/TemporaryFolder.h"

#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// The kit with the fixture configuration loaded, in an offscreen application.
class Kit : public ::testing::Test {
protected:
    // The application must exist before any widget is built; a failed load stops the test, since
    // every expected value comes from the fixture file.
    void SetUp() override
    {
        vantrel::testing::qtApplication();
        ASSERT_TRUE(plinth::PlinthUIAdapter::defaultAdapter().loadConfigurationFile(
            vantrel::testing::fixturePath("Kit.plist")));
    }
    void TearDown() override { plinth::PlinthUIAdapter::defaultAdapter().clear(); }

    // Declared before roots_ so the folder exists when its path is handed to ScopedRoots, and is
    // removed only after the roots are restored.
    vantrel::testing::TemporaryFolder folder_;
    vantrel::os::ScopedRoots roots_{
        {.environment = {{"XDG_DATA_HOME", folder_.path().string()}, {"XDG_CONFIG_HOME", folder_.path().string()}}}};
};

// Allows 40 per channel and needs alpha above 200, so faint anti-aliased pixels count as neither
// colour.
bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40 && a.alpha() > 200;
}

TEST_F(Kit, TheGaugeAt63PaintsThatShareOfItsRingInItsColourFromTwelveClockwise)
{
    const QColor track(0, 255, 0);
    // The ring is 124 by 124 with a 10-pixel line; its colour comes from the "Gauge" key, red
    // here, while the given green is the track behind it.
    plinth::PlinthCircleProcessView gauge(QRect(0, 0, 124, 124), 10, track, "Gauge");
    gauge.setProgress(63);
    EXPECT_EQ(gauge.ringColor(), QColor(255, 0, 0));

    QImage image(gauge.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    gauge.render(&image);

    // Walk the middle of the ring in 0.25-degree steps, clockwise from twelve o'clock.
    const QPointF centre(62, 62);
    // Samples the middle of the 10-pixel stroke: (124 - 10) / 2 = 57 pixels from the centre.
    const double radius = (124 - 10) / 2.0;
    constexpr int kSteps = 1440;
    std::vector<bool> ring(kSteps);
    int inRingColour = 0;
    int inTrackColour = 0;
    for (int step = 0; step < kSteps; ++step) {
        // Subtracting 90 degrees puts step 0 at twelve o'clock, and since image y grows downward,
        // a rising angle moves clockwise.
        const double radians = (step * 360.0 / kSteps - 90.0) * std::numbers::pi / 180.0;
        const QColor pixel = image.pixelColor(static_cast<int>(std::floor(centre.x() + radius * std::cos(radians))),
                                              static_cast<int>(std::floor(centre.y() + radius * std::sin(radians))));
        ring[step] = near(pixel, QColor(255, 0, 0));
        inRingColour += ring[step] ? 1 : 0;
        inTrackColour += near(pixel, track) ? 1 : 0;
    }
    // 63% of 1440 steps is about 907 red samples; red and green together must cover every sample,
    // so no sample lands off the ring.
    EXPECT_NEAR(inRingColour / double(kSteps), 0.63, 0.01);
    EXPECT_EQ(inRingColour + inTrackColour, kSteps);
    // One stretch: starting at twelve, going clockwise.
    EXPECT_TRUE(ring[4]);
    EXPECT_TRUE(ring[kSteps / 4]);      // three o'clock
    EXPECT_TRUE(ring[kSteps / 2]);      // six o'clock
    EXPECT_FALSE(ring[kSteps * 3 / 4]); // nine o'clock
    EXPECT_FALSE(ring[kSteps - 4]);
}

TEST_F(Kit, TheGaugeHoldsItsPercentWithinTheRing)
{
    // Progress is clamped to 0 to 100, so -5 is held as 0 and 250 as 100.
    plinth::PlinthCircleProcessView gauge(QRect(0, 0, 60, 60), 10, Qt::gray, "NoSuchKey");
    for (const auto& [given, held] :
         std::vector<std::pair<int, int>>{{-5, 0}, {0, 0}, {45, 45}, {100, 100}, {250, 100}}) {
        gauge.setProgress(given);
        EXPECT_EQ(gauge.progress(), held) << given;
    }
    // A key without a ring colour paints in the kit's accent rather than nothing.
    EXPECT_TRUE(gauge.ringColor().isValid());
    EXPECT_EQ(gauge.ringColor().alpha(), 255);
}

TEST_F(Kit, TheHoverCallbackFiresWithTheButtonOnEnterAndLeave)
{
    plinth::HoverButton button;
    std::vector<std::pair<plinth::HoverButton*, bool>> calls;
    button.setHoverCallback([&](plinth::HoverButton& sender, bool inside) { calls.emplace_back(&sender, inside); });

    // The event gives the same point as local, scene and global position; sendEvent delivers
    // synchronously, so both calls are recorded before the assertions.
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QApplication::sendEvent(&button, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);

    ASSERT_EQ(calls.size(), 2U);
    EXPECT_EQ(calls[0], std::make_pair(&button, true));
    EXPECT_EQ(calls[1], std::make_pair(&button, false));
}

// A feature view as the panels make one: the base's setView first, then the scan view's colours.
class FeatureView : public plinth::PlinthReusableView {
public:
    FeatureView() { scanView.resize(80, 80); }

    // The base setView runs first and the colour callback is set afterwards, matching how panels
    // build a feature view.
    void setView() override
    {
        PlinthReusableView::setView();
        scanView.setColorCallback([](plinth::PlinthScanView& view) { plinth::keys::setScanViewColorKeys(view); });
    }

    plinth::PlinthScanView scanView{this};
};

TEST_F(Kit, TheScanViewsSevenKeysReadInDeclarationOrderAfterItsCallback)
{
    // load must call setView, and the seven keys must then come back in exactly this order.
    auto view = plinth::PlinthReusableView::load<FeatureView>();
    EXPECT_TRUE(view->isViewSet());
    const std::array<std::string, 7> expected{"Color-1",  "Color-13", "Color-14", "Color-10",
                                              "Color-11", "Color-9",  "Color-12"};
    EXPECT_EQ(view->scanView.colorKeys(), expected);
    // A change of theme asks the callback again, with the same answer.
    view->scanView.setPalette(QPalette(Qt::black));
    EXPECT_EQ(view->scanView.colorKeys(), expected);
}

TEST_F(Kit, TheScanViewAnimatesOnlyWhileVisible)
{
    FeatureView view;
    // Animation follows whether the scan view is really visible: hiding the view itself or its
    // parent stops it, showing both starts it.
    EXPECT_FALSE(view.scanView.isAnimating());
    view.show();
    EXPECT_TRUE(view.scanView.isAnimating());
    view.scanView.hide();
    EXPECT_FALSE(view.scanView.isAnimating());
    view.scanView.show();
    EXPECT_TRUE(view.scanView.isAnimating());
    view.hide();
    EXPECT_FALSE(view.scanView.isAnimating());
}

TEST_F(Kit, SetFrameTakesTheKeysSizeAndPlaceAndLeavesAMissingKeyAlone)
{
    QWidget parent;
    QWidget card(&parent);
    card.setGeometry(5, 6, 40, 30);
    // The "Card" key gives a 150 by 116 size, also set as the minimum so a layout cannot shrink
    // it, plus a white background and 10px corners, and leaves the position at (5, 6).
    plinth::setFrame(card, "Card");
    EXPECT_EQ(card.size(), QSize(150, 116));
    EXPECT_EQ(card.minimumSize(), QSize(150, 116)); // a layout keeps it
    EXPECT_EQ(card.pos(), QPoint(5, 6));
    EXPECT_TRUE(card.styleSheet().contains("rgba(255, 255, 255"));
    EXPECT_TRUE(card.styleSheet().contains("border-radius: 10px"));

    // "Placed" moves the card to (12, -4) as well as sizing it.
    plinth::setFrame(card, "Placed");
    EXPECT_EQ(card.pos(), QPoint(12, -4));
    EXPECT_EQ(card.size(), QSize(150, 116));

    const QString sheet = card.styleSheet();
    // A missing key changes neither geometry nor style sheet.
    plinth::setFrame(card, "NoSuchKey");
    EXPECT_EQ(card.geometry(), QRect(12, -4, 150, 116));
    EXPECT_EQ(card.styleSheet(), sheet);
}

TEST_F(Kit, SetTextStyleGivesFontColourAlignmentAndWrapping)
{
    QLabel label("CPU Load");
    // "Title" must give 13-pixel DemiBold Noto Sans, the key's text colour, horizontal centring
    // and word wrapping.
    plinth::setTextStyle(label, "Title", false, plinth::LineBreakMode::byWordWrapping);
    EXPECT_EQ(label.font().pixelSize(), 13);
    EXPECT_EQ(label.font().weight(), QFont::DemiBold);
    EXPECT_TRUE(label.font().families().contains("Noto Sans"));
    EXPECT_TRUE(label.styleSheet().contains("color: rgba(17, 34, 51"));
    EXPECT_TRUE(label.alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(label.wordWrap());

    // The frame's look and the text style live side by side.
    plinth::setFrame(label, "Card");
    EXPECT_TRUE(label.styleSheet().contains("color: rgba(17, 34, 51"));
    EXPECT_TRUE(label.styleSheet().contains("background-color"));

    QLabel untouched("x");
    const QFont font = untouched.font();
    // A missing key leaves font and style sheet untouched.
    plinth::setTextStyle(untouched, "NoSuchKey", false, plinth::LineBreakMode::byWordWrapping);
    EXPECT_EQ(untouched.font(), font);
    EXPECT_TRUE(untouched.styleSheet().isEmpty());
}

TEST_F(Kit, StyledTextSetsTheTextThenItsStyleAndAnUnchangedTextIsNotStyledAgain)
{
    QLabel label;
    plinth::setStyledText(label, QStringLiteral("CPU Load"), "Title");
    EXPECT_EQ(label.text(), QStringLiteral("CPU Load"));
    EXPECT_EQ(label.font().pixelSize(), 13);
    EXPECT_TRUE(label.wordWrap());

    // A mark the kit would overwrite shows whether the style was applied again.
    label.setStyleSheet(QStringLiteral("/* mark */"));
    // The same text as before must skip styling, so the mark survives; a new text applies the
    // style again.
    plinth::updateStyledText(label, QStringLiteral("CPU Load"), "Title");
    EXPECT_EQ(label.styleSheet(), QStringLiteral("/* mark */"));
    plinth::updateStyledText(label, QStringLiteral("12%"), "Title");
    EXPECT_EQ(label.text(), QStringLiteral("12%"));
    EXPECT_TRUE(label.styleSheet().contains("color: rgba(17, 34, 51"));
}

// A controller with one button and a block it hands out for later.
class OneButtonController : public plinth::PlinthViewController {
public:
    // Set by buttonAction to the sender, and blocksRun is raised by the block, so the test can see
    // both reached the controller.
    QAbstractButton* clicked = nullptr;
    int blocksRun = 0;

    void buttonAction(QAbstractButton& sender) { clicked = &sender; }
    // The block runs its body with the controller only while the controller exists, given through
    // self_.
    std::function<void(int)> blockForLater() const
    {
        return self_.guarded([](OneButtonController& controller, int count) { controller.blocksRun += count; });
    }
    plinth::WeakSelf<OneButtonController>::Handle handle() const { return self_.handle(); }
    QPushButton* button() const { return button_; }

protected:
    // The button exists only after this runs; the view owns it, and connectAction routes its click
    // to buttonAction.
    std::unique_ptr<QWidget> loadView() override
    {
        auto view = std::make_unique<QWidget>();
        button_ = new QPushButton(view.get()); // owned by the view
        connectAction(*button_, &OneButtonController::buttonAction);
        return view;
    }

private:
    QPushButton* button_ = nullptr;
    // Bound to this controller, so blocks and handles from it can tell when the controller is
    // gone.
    plinth::WeakSelf<OneButtonController> self_{*this};
};

TEST_F(Kit, AButtonReachesItsActionAndALaterBlockItsControllerOnlyWhileItExists)
{
    auto controller = std::make_unique<OneButtonController>();
    // Asking for the view loads it; without this, button() would still be null.
    controller->view();
    controller->button()->click();
    EXPECT_EQ(controller->clicked, controller->button());

    const auto block = controller->blockForLater();
    const auto handle = controller->handle();
    block(2);
    EXPECT_EQ(controller->blocksRun, 2);
    EXPECT_EQ(handle.lock(), controller.get());

    // After the controller is destroyed, the handle locks to null and the block must do nothing.
    controller.reset();
    EXPECT_EQ(handle.lock(), nullptr);
    block(3); // finds no controller and does nothing
}

TEST_F(Kit, NaturalAlignmentFollowsTheInterfacesDirectionNotTheTexts)
{
    for (const auto& [direction, expected] : std::vector<std::pair<Qt::LayoutDirection, Qt::Alignment>>{
             {Qt::LeftToRight, Qt::AlignLeft}, {Qt::RightToLeft, Qt::AlignRight}}) {
        QLabel figure("23%");
        figure.setLayoutDirection(direction);
        // The "Natural" key aligns to the widget's layout direction, not the text's; AlignAbsolute
        // keeps left meaning left even in right-to-left layouts.
        plinth::setTextStyle(figure, "Natural", false, plinth::LineBreakMode::byWordWrapping);
        EXPECT_EQ(figure.alignment() & Qt::AlignHorizontal_Mask, expected | Qt::AlignAbsolute);
    }
}

TEST_F(Kit, ColoursByKeyWithAlphaAndTheDocumentedDefault)
{
    // The given alpha replaces the colour's own, so "Color-8" comes back fully opaque at 1.0.
    EXPECT_EQ(plinth::uiColor("Color-2", 1.0), QColor(0, 255, 0));
    EXPECT_EQ(plinth::uiColor("Color-1", 0.0), QColor(255, 255, 255, 0));
    // The file's own alpha gives way to the asked one.
    EXPECT_EQ(plinth::uiColor("Color-8", 1.0), QColor(255, 0, 0, 255));
    // An unknown key gives kMissingColor with the asked alpha, here 0.5.
    QColor missing = plinth::kMissingColor;
    missing.setAlphaF(0.5F);
    EXPECT_EQ(plinth::uiColor("Color-404", 0.5), missing);
    // An alpha above one or NaN gives a fully opaque colour.
    EXPECT_EQ(plinth::uiColor("Color-1", 7.0).alpha(), 255);
    EXPECT_EQ(plinth::uiColor("Color-1", std::nan("")).alpha(), 255);
}

TEST_F(Kit, AddShadowPutsTheShadowBelowTheView)
{
    QWidget card;
    // A widget without a parent gets a drop-shadow effect; the offset's height is negated, so -1
    // becomes 1 pixel downward, below the view.
    plinth::addShadow(card, QColor(0, 0, 0, 102), 1.0, QSizeF(0, -1));
    const auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(card.graphicsEffect());
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->offset(), QPointF(0, 1));
    EXPECT_EQ(shadow->blurRadius(), 1.0);
    EXPECT_EQ(shadow->color(), QColor(0, 0, 0, 102));
}

TEST_F(Kit, AViewInAParentGetsItsShadowPaintedBehindItFollowingIt)
{
    QWidget parent;
    parent.resize(200, 200);
    QWidget card(&parent);
    card.setGeometry(50, 50, 100, 80);
    // A widget with a parent gets no graphics effect but one PlinthShadowView among the parent's
    // children, and a second call must not add another.
    plinth::addShadow(card, QColor(0, 0, 0, 102), 1.0, QSizeF(0, -1));
    plinth::addShadow(card, QColor(0, 0, 0, 102), 1.0, QSizeF(0, -1)); // a second opening: still one shadow
    EXPECT_EQ(card.graphicsEffect(), nullptr);
    const auto children = parent.findChildren<QWidget*>();
    EXPECT_EQ(std::count_if(children.begin(), children.end(),
                            [](QWidget* child) { return dynamic_cast<plinth::PlinthShadowView*>(child) != nullptr; }),
              1);

    // Renders the parent with its children into a fresh transparent image and returns the alpha at
    // one point.
    const auto shadowAlpha = [&](QPoint point) {
        QImage image(parent.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        parent.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return qAlpha(image.pixel(point));
    };
    // Below the card's bottom edge, not above its top edge.
    EXPECT_GT(shadowAlpha(QPoint(100, 130)), 0);
    EXPECT_EQ(shadowAlpha(QPoint(100, 48)), 0);
    // After moving to (20, 20) the card ends at y 100, so the shadow must be found at y 100 and
    // gone from its old place at y 130.
    card.move(20, 20);
    EXPECT_GT(shadowAlpha(QPoint(70, 100)), 0);
    EXPECT_EQ(shadowAlpha(QPoint(100, 130)), 0);
}

} // namespace
