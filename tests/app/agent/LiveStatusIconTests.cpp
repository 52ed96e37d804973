/*
 * Tests the live status icon and the history it feeds. liveIconLayout places a CPU bar and a
 * memory bar, plus a logo in a wide icon, and fills them from shares; liveIconImage draws that
 * layout; LiveStatusIcon turns sampler readings into redraws and tooltips on a timer. Time is
 * virtual: a VirtualDispatcher installed through ScopedDispatcher runs timers only when advance is
 * called, so every count of ticks is exact. HistoryRecorder is checked to store one moment per
 * sampler reading, whether the icon or the recorder keeps the sampler running.
 */
#include "app/agent/HistoryRecorder.h"
#include "app/agent/LiveStatusIcon.h"
#include "app/agent/StatusItem.h"

#include "oslinux/dispatch/VirtualDispatcher.h"
#include "support/QtTestApplication.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

TEST(LiveIconBars, FillsRiseFromTheBottomInProportionClampedAndEmptyWhenUnknown)
{
    const QSize square(32, 32);
    const auto empty = liveIconLayout(square, false, 0.0, 0.0);
    // A full bar fills the track minus 2 px, and a fill ends 1 px above the track's bottom, as the
    // check below shows.
    const int inside = empty.cpuTrack.height() - 2;
    ASSERT_GT(inside, 20);
    const struct {
        double share;
        int height;
    } cases[] = {{0.0, 0},          {1.0, inside}, {0.5, static_cast<int>(std::lround(inside * 0.5))},
                 {std::nan(""), 0}, {1.7, inside}, {-0.2, 0}};
    for (const auto& [share, height] : cases) {
        // The memory share is only the complement; just the CPU fill is checked.
        const auto layout = liveIconLayout(square, false, share, 1.0 - (std::isnan(share) ? 1.0 : share));
        EXPECT_EQ(layout.cpuFill.height(), height) << share;
        if (height > 0) {
            EXPECT_EQ(layout.cpuFill.bottom(), layout.cpuTrack.bottom() - 1) << share;
        }
        // An empty fill may sit anywhere, so only a non-empty one must lie within its track.
        EXPECT_TRUE(layout.cpuTrack.contains(layout.cpuFill) || layout.cpuFill.isEmpty());
    }
    // Both bars inside the icon, side by side; the logo only in a wide icon.
    EXPECT_TRUE(QRect(QPoint(), square).contains(empty.memoryTrack));
    EXPECT_LT(empty.cpuTrack.right(), empty.memoryTrack.left());
    EXPECT_TRUE(empty.logo.isEmpty());
    // At 64x32 the logo takes the left 32x32 square and the bars start right of it; a memory share
    // of 0.6 over a CPU share of 0.3 gives the taller fill.
    const auto wide = liveIconLayout(QSize(64, 32), true, 0.3, 0.6);
    EXPECT_EQ(wide.logo, QRect(0, 0, 32, 32));
    EXPECT_GE(wide.cpuTrack.left(), 32);
    EXPECT_GT(wide.memoryFill.height(), wide.cpuFill.height());
}

double relativeLuminance(QColor color)
{
    // Linearises each sRGB channel and weights them into relative luminance: white gives 1.0,
    // black 0.0.
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

double contrast(QColor first, QColor second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    // Contrast ratio from 1 to 21, independent of argument order; white against black is 1.05 /
    // 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST(LiveIconBars, FullBarsKeepTheirContrastOnLightAndDarkPanels)
{
    testing::qtApplication();
    const QSize size(32, 32);
    const auto layout = liveIconLayout(size, false, 1.0, 1.0);
    const struct {
        bool dark;
        const char* panels[3];
    } cases[] = {{false, {"#ffffff", "#e8e8e7", "#d6d6d6"}}, {true, {"#000000", "#202020", "#31363b"}}};
    for (const auto& [dark, panels] : cases) {
        const QImage image = liveIconImage(layout, size, dark, QIcon());
        for (const QRect& fill : {layout.cpuFill, layout.memoryFill}) {
            // Sampled at each fill's centre, and it must be fully opaque so the panel does not
            // show through.
            const QColor drawn = image.pixelColor(fill.center());
            ASSERT_EQ(drawn.alpha(), 255);
            for (const char* panel : panels) {
                // Graphics that carry meaning need 3:1 against what is behind them.
                EXPECT_GE(contrast(drawn, QColor(panel)), 3.0) << panel << " dark=" << dark;
            }
        }
        // The top row above the CPU track is transparent: the image draws no background of its
        // own.
        EXPECT_EQ(image.pixelColor(layout.cpuTrack.center().x(), 0).alpha(), 0); // no background of its own
    }
}

TEST(LiveStatusIcon, UploadsOnlyWhenABarMovesAndGivesBackTheLogoWhenStopped)
{
    testing::qtApplication();
    dispatch::VirtualDispatcher dispatcher;
    dispatch::ScopedDispatcher installed(dispatcher);
    metrics::LiveSampler sampler;
    StatusItem item(StatusItem::Hosts::embeddingTrayOnly);
    item.setToolTip(QStringLiteral("VantrelMenu"));
    LiveFigures figures{10.0, 4.0, 16.0, 16.0};
    int samples = 0;
    // Turns each reading into figures and counts the calls; each reading must include both CPU
    // load and memory.
    auto icon = std::make_unique<LiveStatusIcon>(item, false, sampler, [&](const metrics::LiveReading& reading) {
        EXPECT_TRUE(has(reading.taken, metrics::Need::cpuLoad) && has(reading.taken, metrics::Need::memory));
        ++samples;
        return figures;
    });
    icon->start();
    // start takes one base reading at once, but the figures callback first runs at a tick, so no
    // icon is uploaded yet.
    EXPECT_EQ(sampler.readings(), 1u); // the base reading
    EXPECT_EQ(samples, 0);
    EXPECT_EQ(icon->iconUploads(), 0);
    dispatcher.advance(LiveStatusIcon::redrawInterval);
    EXPECT_EQ(icon->iconUploads(), 1);
    // The tooltip is the item's own tooltip followed by one line for CPU and one for RAM used,
    // with the total in brackets.
    EXPECT_EQ(item.toolTip(), QStringLiteral("VantrelMenu\nCPU 10%\nRAM 4.00 GB (16GB)"));

    // 10.4 % gives the same bar height as 10 %, so no upload happens, though the tooltip is still
    // rewritten.
    figures.cpuLoad = 10.4; // the same bar to the pixel: no new icon, a new tooltip
    dispatcher.advance(LiveStatusIcon::redrawInterval);
    EXPECT_EQ(icon->iconUploads(), 1);
    figures.cpuLoad = 80.0;
    dispatcher.advance(LiveStatusIcon::redrawInterval);
    EXPECT_EQ(icon->iconUploads(), 2);
    // Three ticks, three figure calls, but only two uploads.
    EXPECT_EQ(samples, 3);

    // A mouse's battery joins the tooltip; a listener hears each tick on the icon's own wakeup.
    int ticksHeard = 0;
    // The listener runs on the icon's own ticks, from the next one on.
    icon->setTickListener([&ticksHeard] { ++ticksHeard; });
    figures.peripheralBatteries = {{"Logitech MX Master 3", 80, std::nullopt, false}};
    dispatcher.advance(LiveStatusIcon::redrawInterval);
    EXPECT_EQ(ticksHeard, 1);
    EXPECT_EQ(item.toolTip(), QStringLiteral("VantrelMenu\nCPU 80%\nRAM 4.00 GB (16GB)\nLogitech MX Master 3  80%"));

    icon.reset();
    // Destroying the icon puts back the original tooltip and stops the sampler.
    EXPECT_EQ(item.toolTip(), QStringLiteral("VantrelMenu"));
    EXPECT_FALSE(sampler.isRunning());
    dispatcher.advance(60);
    // After a minute more of virtual time the counts have not moved: no tick survived the icon.
    EXPECT_EQ(samples, 4);
    EXPECT_EQ(ticksHeard, 1);
}

// Whatever the agent reads goes into the history, one moment per reading: the
// live icon's ticks (no rates), and with the switch on the dashboard's figures;
// nothing is read once both are off.
TEST(HistoryRecorder, EveryReadingIsOneMomentAndTheSwitchKeepsTheSamplerReading)
{
    testing::qtApplication();
    dispatch::VirtualDispatcher dispatcher;
    dispatch::ScopedDispatcher installed(dispatcher);
    metrics::LiveSampler sampler;
    // The history's clock is the virtual one, so sample times are exact seconds.
    figures::FigureHistory history([&dispatcher] { return dispatcher.now(); });
    HistoryRecorder recorder(history, sampler);
    // Creating the recorder starts no reading; only a consumer such as the icon or start() does.
    EXPECT_FALSE(sampler.isRunning()); // watching alone reads nothing
    StatusItem item(StatusItem::Hosts::embeddingTrayOnly);
    auto icon = std::make_unique<LiveStatusIcon>(item, false, sampler, LiveStatusIcon::systemFigures());
    icon->start();
    dispatcher.advance(10.0);
    icon.reset();
    EXPECT_FALSE(sampler.isRunning());
    auto samples = history.samples(dispatcher.now());
    // Ten seconds of two-second ticks give five readings, plus the base one at 0, so times run 0,
    // 2, ... 10.
    ASSERT_EQ(samples.size(), 6u); // the base reading and five ticks
    EXPECT_EQ(samples[1].time, 2.0);
    EXPECT_EQ(samples.back().time, 10.0);
    EXPECT_TRUE(std::isfinite(samples.back().usedMemoryBytes) && samples.back().usedMemoryBytes > 0.0);
    // The icon's readings carry no rates, so the download rate is stored as NaN.
    EXPECT_TRUE(std::isnan(samples.back().downloadRate));

    recorder.start();
    recorder.start(); // a second start adds no subscription
    // The recorder's start adds one base reading (7); the second start adds none.
    EXPECT_EQ(sampler.readings(), 7u);
    EXPECT_TRUE(sampler.isRunning());
    dispatcher.advance(20.0);
    samples = history.samples(dispatcher.now());
    // Twenty more seconds add ten readings: 7 + 10 = 17.
    ASSERT_EQ(samples.size(), 17u);
    for (std::size_t index = 7; index < samples.size(); ++index) {
        EXPECT_TRUE(std::isfinite(samples[index].usedMemoryBytes) && samples[index].usedMemoryBytes > 0.0);
        // Written as not below zero, so NaN passes where nothing is counted.
        EXPECT_FALSE(samples[index].downloadRate < 0.0); // NaN where no interface counts (a sandbox)
    }
    recorder.stop();
    dispatcher.advance(60.0);
    // After stop no timer is left, and another minute adds no moment.
    EXPECT_EQ(dispatcher.pendingCount(), 0u);
    EXPECT_EQ(history.samples(dispatcher.now()).size(), 17u);
}

} // namespace
} // namespace vantrel
