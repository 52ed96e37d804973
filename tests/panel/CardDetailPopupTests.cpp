/*
 * Tests the panel's card detail popup and the text builders behind it. The popup takes the panel
 * and its four card widgets, gives them accessible names and tab focus, and shows a card's details
 * on hover or keyboard focus, hiding them on leave. Its reads go through the installed virtual
 * dispatcher, so the tests run them with runUntilIdle or advance. batteryDetailText and
 * cardDetailText are checked directly against hand-built figures, down to exact row layout and
 * rounding.
 */
#include "panel/CardDetailPopup.h"

#include "oslinux/dispatch/VirtualDispatcher.h"
#include "oslinux/files/OsRoot.h"
#include "support/QtTestApplication.h"
#include "support/TemporaryFolder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace vantrel {
namespace {

QString shownText(const panel::CardDetailPopup& popup)
{
    // The last QLabel child of the popup window holds the shown text; an empty string comes back
    // if there is no label.
    const auto labels = popup.window()->findChildren<QLabel*>();
    return labels.isEmpty() ? QString() : labels.back()->text();
}

TEST(CardDetailPopup, ShowsTheHoveredCardsDetailsAndReadsOnlyWhileShown)
{
    testing::qtApplication();
    os::Roots roots;
    roots.system = testing::sharedFixturePath("processes");
    // System paths resolve into the shared processes fixture, so the expected figures come from
    // those files and not from the host.
    os::ScopedRoots fixture(roots);
    dispatch::VirtualDispatcher dispatcher;
    dispatch::ScopedDispatcher installed(dispatcher);

    QWidget panel;
    // The cards are passed in this order; the checks show that index 1 is network, 2 is storage
    // and 3 is RAM.
    QWidget cards[4];
    for (auto& card : cards) {
        card.setParent(&panel);
    }
    panel::CardDetailPopup popup(panel, {&cards[0], &cards[1], &cards[2], &cards[3]});
    EXPECT_EQ(cards[3].accessibleName(), QStringLiteral("RAM"));
    EXPECT_EQ(cards[3].focusPolicy(), Qt::TabFocus);

    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&cards[3], &enter);
    // The Enter event sets shownCard at once, but visibility and text are checked only after the
    // queued work has run.
    ASSERT_EQ(popup.shownCard(), figures::Card::ram);
    dispatcher.runUntilIdle();
    EXPECT_TRUE(popup.window()->isVisible());
    // PSS where the kernel gives it, else RSS; the largest first; swap from meminfo.
    const QString text = shownText(popup);
    // The largest process comes first, and a name with spaces and parentheses comes through whole.
    EXPECT_TRUE(text.startsWith(QStringLiteral("62.7 MB  my (odd) name\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("  systemd\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nSwap in use  512 MB\n"))) << text.toStdString();
    // Where the kernel publishes pressure stall information, in plain words; a
    // stall too short to round to 1 % is not "0".
    EXPECT_TRUE(text.endsWith(QStringLiteral("Memory: tasks waited 3 % of the last 10 s, <1 % of the last 60 s")))
        << text.toStdString();

    // Another card takes the popup over; leaving it hides the popup and stops reading.
    QCoreApplication::sendEvent(&cards[2], &enter);
    EXPECT_EQ(popup.shownCard(), figures::Card::storage);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&cards[2], &leave);
    EXPECT_FALSE(popup.shownCard().has_value());
    EXPECT_FALSE(popup.window()->isVisible());
    // After ten refresh intervals nothing is queued, so no repeating read outlives the hide.
    dispatcher.advance(10 * panel::CardDetailPopup::refreshInterval);
    EXPECT_EQ(dispatcher.pendingCount(), 0u);
}

// The focus the panel's window gives its first card when it opens shows nothing;
// the keyboard moving onto a card does.
TEST(CardDetailPopup, OnlyKeyboardFocusShowsDetails)
{
    testing::qtApplication();
    dispatch::VirtualDispatcher dispatcher;
    dispatch::ScopedDispatcher installed(dispatcher);
    QWidget panel;
    QWidget cards[4];
    for (auto& card : cards) {
        card.setParent(&panel);
    }
    panel::CardDetailPopup popup(panel, {&cards[0], &cards[1], &cards[2], &cards[3]});

    // Focus from window activation, from other causes and from the mouse all leave the popup
    // hidden.
    for (const auto reason : {Qt::ActiveWindowFocusReason, Qt::OtherFocusReason, Qt::MouseFocusReason}) {
        QFocusEvent focus(QEvent::FocusIn, reason);
        QCoreApplication::sendEvent(&cards[0], &focus);
        EXPECT_FALSE(popup.shownCard().has_value()) << reason;
    }
    QFocusEvent tab(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&cards[1], &tab);
    EXPECT_EQ(popup.shownCard(), figures::Card::network);
}

} // namespace
} // namespace vantrel

namespace vantrel {
namespace {

TEST(CardDetailPopup, BatteryRowSaysChargeStateTimeAndHealth)
{
    testing::qtApplication();
    metrics::BatteryStatus battery;
    battery.chargePercent = 86.9;
    battery.state = metrics::BatteryState::discharging;
    battery.minutesToEmpty = 125;
    battery.healthPercent = 91.6;
    // A charge of 86.9 shows as 86%, so charge is cut down, while health 91.6 rounds to 92%; 125
    // minutes prints as 2:05.
    EXPECT_EQ(panel::batteryDetailText(battery), QStringLiteral("Battery  86%, discharging, 2:05 left, health 92%"));
    battery.state = metrics::BatteryState::charging;
    battery.minutesToEmpty.reset();
    battery.minutesToFull = 9;
    battery.healthPercent.reset();
    battery.uninterruptiblePowerSupply = true;
    // With the supply flag set the label changes, a missing health drops its part, and charging
    // shows minutesToFull, 9 as 0:09.
    EXPECT_EQ(panel::batteryDetailText(battery), QStringLiteral("UPS  86%, charging, full in 0:09"));

    figures::CardDetails details;
    details.battery = battery;
    details.cpuPressure = figures::PressureShare{0.0, 12.4};
    // The 60 s share of 12.4 prints as 12 %, and a share of exactly 0.0 prints as 0 %.
    const QString cpu = panel::cardDetailText(figures::Card::cpu, details);
    EXPECT_TRUE(cpu.contains(QStringLiteral("\nCPU: tasks waited 0 % of the last 10 s, 12 % of the last 60 s\n"
                                            "UPS  86%, charging, full in 0:09\n")))
        << cpu.toStdString();
    // Without pressure stall information and without a battery, the rows are not there at all;
    // a machine without sensors says so.
    EXPECT_EQ(panel::cardDetailText(figures::Card::cpu, figures::CardDetails{}),
              QStringLiteral("Measuring…\nTemperatures  No sensor"));
}

TEST(CardDetailPopup, SensorDevicesAndDiskUserRowsGoWhereAUserLooks)
{
    testing::qtApplication();
    figures::CardDetails details;
    details.topCPU = {{"firefox", 12.0}};
    details.peripheralBatteries = {{"Logitech MX Master 3", 80, std::nullopt, false},
                                   {"Logitech K810", std::nullopt, metrics::ChargeLevel::low, true}};
    details.sensors.processor = {{"Package id 0", 52.4, 100.0, 100.0}, {"Core 0", 49.0, {}, {}}};
    details.sensors.graphics = {{"amdgpu edge", 48.0, {}, 100.0}};
    details.sensors.fans = {{"thinkpad fan1", 2745}};
    details.sensors.drives = {{"nvme0n1", 38.85}};
    details.disks = {{"nvme0n1", 1048576.0, 2048.0}};
    details.topDisk = {{"rsync", 1048576.0, 524288.0}};
    // The CPU card lists the busiest processes, then peripheral batteries, then temperatures and
    // fans; the drive temperature set above does not appear on it. A peripheral without a
    // percentage shows its level and the charging flag.
    EXPECT_EQ(panel::cardDetailText(figures::Card::cpu, details),
              QStringLiteral("12%  firefox\n"
                             "Devices\n  Logitech MX Master 3  80%\n  Logitech K810  low, charging\n"
                             "Temperatures\n  Package id 0  52°C\n  Core 0  49°C\n  amdgpu edge  48°C\n"
                             "Fans\n  thinkpad fan1  2745 RPM"));
    // Many cores share one row with their coolest and hottest.
    details.sensors = {};
    // A package row plus eight cores at 50 to 57 °C; with this many cores they fold into one range
    // row.
    details.sensors.processor = {{"Package id 0", 60.0, {}, {}}};
    for (int core = 0; core < 8; ++core) {
        details.sensors.processor.push_back({"Core " + std::to_string(core), 50.0 + core, {}, {}});
    }
    EXPECT_TRUE(panel::cardDetailText(figures::Card::cpu, details)
                    .endsWith(QStringLiteral("Temperatures\n  Package id 0  60°C\n  8 cores  50°C to 57°C")));
    // 38.85 rounds to 39 °C on the storage card.
    details.sensors.drives = {{"nvme0n1", 38.85}};
    // 1048576 bytes per second prints as 1.0 MB/s and 2048 as 2.0 KB/s, so the units step by 1024.
    EXPECT_EQ(panel::cardDetailText(figures::Card::storage, details),
              QStringLiteral("nvme0n1  read 1.0 MB/s  write 2.0 KB/s\nnvme0n1  temperature 39°C\n"
                             "Busiest on disk\n  rsync  read 1.0 MB/s  write 512.0 KB/s"));
}

} // namespace
} // namespace vantrel
