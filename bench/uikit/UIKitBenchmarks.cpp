// What a panel opening costs the kit: reading a configuration file, looking up
// display texts, styling labels, painting the gauge and a frame of the scan.
//   QT_QPA_PLATFORM=offscreen build/bin/uikit_bench

#include "platform/PlinthUI/PlinthCircleProcessView.h"
#include "platform/PlinthUI/PlinthScanView.h"
#include "platform/PlinthUITools/PlinthStyleKeys.h"
#include "platform/PlinthUITools/PlinthLocalization.h"
#include "platform/PlinthUITools/PlinthStyling.h"
#include "platform/PlinthUITools/PlinthUIAdapter.h"
#include "platform/PlinthUITools/UIConfiguration.h"

#include "oslinux/files/OsRoot.h"

#include <QApplication>
#include <QImage>
#include <QLabel>

#include <benchmark/benchmark.h>

namespace {

// The bundle path comes from the build as a macro, and every benchmark below reads the same dark
// configuration file under its Resources folder.
const std::filesystem::path kBundle = VANTREL_BUNDLE;
const std::filesystem::path kFile = kBundle / "Resources/VantrelUI_min_Dark.plist";

// One QApplication serves every benchmark that makes widgets. It is built on the first call and
// kept until the program ends, and its argc and argv are static because Qt requires them to stay
// valid for the application's lifetime.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "uikit_bench";
    static char* argv[] = {name, nullptr};
    static QApplication instance(argc, argv);
    return instance;
}

// Each iteration parses the whole file again; DoNotOptimize keeps the result from being discarded
// as unused.
void ReadConfigurationFile(benchmark::State& state)
{
    for (auto _ : state) {
        auto result = plinth::readUIConfiguration(kFile);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(ReadConfigurationFile);

void LocalizedString(benchmark::State& state)
{
    // The roots are set once, outside the loop, so that only the lookup of one key in one language
    // is timed.
    vantrel::os::ScopedRoots roots({.mainBundle = kBundle});
    for (auto _ : state) {
        auto text = plinth::localizedString("menu_junk_files_calculate_label", "ar");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(LocalizedString);

void StyleALabel(benchmark::State& state)
{
    application();
    // The configuration is loaded before the loop, so that the styling is timed without the file
    // read.
    plinth::PlinthUIAdapter::defaultAdapter().loadConfigurationFile(kFile);
    QLabel label("23%");
    for (auto _ : state) {
        // The text is set again before each restyle, as it would be for a label showing a fresh
        // value.
        label.setText("24%");
        plinth::setTextStyle(label, "PlinthPopupMenuCardValueLabel", false, plinth::LineBreakMode::byWordWrapping);
    }
}
BENCHMARK(StyleALabel);

void PaintTheGauge(benchmark::State& state)
{
    application();
    plinth::PlinthUIAdapter::defaultAdapter().loadConfigurationFile(kFile);
    plinth::PlinthCircleProcessView gauge(QRect(0, 0, 100, 100), 10, Qt::gray, "PlinthCircleProcessView");
    // The progress is set once; each iteration times only the painting into an image the size of
    // the widget.
    gauge.setProgress(63);
    QImage image(gauge.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        gauge.render(&image);
    }
}
BENCHMARK(PaintTheGauge);

void PaintAScanFrame(benchmark::State& state)
{
    application();
    plinth::PlinthUIAdapter::defaultAdapter().loadConfigurationFile(kFile);
    plinth::PlinthScanView scan;
    scan.resize(132, 132);
    scan.setColorCallback([](plinth::PlinthScanView& view) { plinth::keys::setScanViewColorKeys(view); });
    QImage image(scan.size(), QImage::Format_ARGB32_Premultiplied);
    double angle = 0;
    for (auto _ : state) {
        // The angle grows by 4 on every frame, so each render paints a new sweep; after 90 frames
        // it has reached 360.
        scan.setSweepAngle(angle += 4);
        scan.render(&image);
    }
}
BENCHMARK(PaintAScanFrame);

} // namespace
