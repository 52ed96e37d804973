// The history graph draws what was measured and leaves the rest as a gap.

#include "panel/HistoryGraph.h"

#include "support/QtTestApplication.h"

#include <QImage>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using figures::HistoryFigure;

// Whether column x inside the plot holds a pixel of the (blue) first line: the
// frame, the hatching and the background are all grey, and antialiasing
// lightens the line but keeps its hue.
bool lineIn(const QImage& image, const QRect& area, int x)
{
    for (int y = area.top() + 1; y <= area.bottom(); ++y) {
        const QColor pixel = image.pixelColor(x, y);
        if (pixel.blue() - pixel.red() > 60) {
            return true;
        }
    }
    return false;
}

TEST(HistoryGraph, AGapIsDrawnAsAGapNotAsZeros)
{
    testing::qtApplication();
    // Measured from 10 min ago for 2 min, nothing for 4 min, then to now.
    std::vector<figures::HistorySample> samples;
    for (double time = 0.0; time <= 120.0; time += 2.0) {
        auto sample = figures::emptySample(time);
        sample.cpuLoad = 40.0;
        samples.push_back(sample);
    }
    for (double time = 360.0; time <= 600.0; time += 2.0) {
        auto sample = figures::emptySample(time);
        sample.cpuLoad = 0.0;
        samples.push_back(sample);
    }
    panel::HistoryGraph graph;
    graph.resize(300, 80);
    graph.setHistory(samples, {HistoryFigure::cpuLoad}, panel::HistoryScale::percent, 600.0);
    QImage image(graph.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    graph.render(&image);

    const QRect area = graph.plotArea();
    const auto xAt = [&area](double time) { return area.left() + static_cast<int>(time / 600.0 * area.width()); };
    EXPECT_TRUE(lineIn(image, area, xAt(60.0)));
    EXPECT_TRUE(lineIn(image, area, xAt(500.0))); // a measured 0 is drawn, at the bottom
    for (const double time : {150.0, 240.0, 330.0}) {
        EXPECT_FALSE(lineIn(image, area, xAt(time))) << time;
    }
    EXPECT_EQ(graph.scaleTop(), 100.0);
    // Told in words too: the latest, the highest, and the 4 minutes without data.
    EXPECT_EQ(graph.accessibleDescription(), QStringLiteral("CPU load: now 0%, highest 40%, no data for 4 min"));
}

TEST(HistoryGraph, SaysSoWithoutAnyDataAndScalesRatesToARoundTop)
{
    testing::qtApplication();
    panel::HistoryGraph graph;
    graph.setHistory({}, {HistoryFigure::downloadRate, HistoryFigure::uploadRate}, panel::HistoryScale::rate, 600.0);
    EXPECT_EQ(graph.accessibleName(), QStringLiteral("Last 10 minutes"));
    EXPECT_EQ(graph.accessibleDescription(), QStringLiteral("Download: No data; Upload: No data"));

    auto sample = figures::emptySample(598.0);
    sample.downloadRate = 1.3e6;
    sample.uploadRate = 2e4;
    graph.setHistory({sample}, {HistoryFigure::downloadRate, HistoryFigure::uploadRate}, panel::HistoryScale::rate,
                     600.0);
    EXPECT_EQ(graph.scaleTop(), 2.0 * 1048576.0); // "2.0 MB/s"
}

} // namespace
} // namespace vantrel
