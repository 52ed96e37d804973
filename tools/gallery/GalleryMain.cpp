// vantrel_gallery <folder>: renders the dashboard, the classic panel and the
// feature view, styled by each UI configuration file in each language that
// uses it, on a light and a dark desktop, to <folder>/<file>_<language>.png.
// The dashboard keeps its light appearance on the dark desktop.

#include "GalleryDashboard.h"
#include "GalleryPanels.h"

#include "platform/PlinthUITools/PlinthLocalization.h"
#include "platform/PlinthUITools/PlinthPalette.h"
#include "platform/PlinthUITools/PlinthStyling.h"
#include "platform/PlinthUITools/PlinthUIAdapter.h"

#include "oslinux/files/Bundle.h"
#include "oslinux/files/OsRoot.h"

#include <QApplication>
#include <QPixmap>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// The languages each file serves, as the loader chooses them.
const std::vector<std::pair<std::string, std::vector<std::string>>> kFiles{
    {"VantrelUI", {"en"}},
    {"VantrelUI_it", {"it", "nl", "pl", "pt-PT"}},
    {"VantrelUI_min", {"fr", "es", "de", "ar"}},
    {"VantrelUI_ru", {"ru"}},
};

bool render(const std::filesystem::path& file, const std::string& language, bool dark,
            const std::filesystem::path& output)
{
    if (!plinth::PlinthUIAdapter::defaultAdapter().loadConfigurationFile(file)) {
        return false;
    }
    QWidget backdrop;
    backdrop.setLayoutDirection(plinth::isRightToLeftLanguage(language) ? Qt::RightToLeft : Qt::LeftToRight);
    backdrop.setPalette(dark ? plinth::darkPalette() : plinth::lightPalette());
    backdrop.setAutoFillBackground(true);
    QPalette backdropPalette = backdrop.palette();
    backdropPalette.setColor(QPalette::Window, dark ? QColor(0x0D, 0x0F, 0x13) : QColor(0xD8, 0xDE, 0xE7));
    backdrop.setPalette(backdropPalette);
    backdrop.setFixedSize(24 + 340 + 24 + 340 + 24 + 180 + 24, 24 + 330 + 24);

    // The agent's own panel reads the interface language as the agent does:
    // from the desktop's LANGUAGE, with no user choice stored.
    vantrel::os::Roots roots = vantrel::os::roots();
    roots.environment["LANGUAGE"] = language;
    roots.environment["XDG_CONFIG_HOME"] = (output.parent_path() / "no-settings").string();
    const vantrel::os::ScopedRoots speaking(roots);

    gallery::GalleryDashboard dashboard(backdrop);
    gallery::ClassicPanel classic(language, 63, &backdrop);
    const auto feature = gallery::loadFeatureView(backdrop);
    int x = 24;
    for (QWidget* panel : {&dashboard.view(), static_cast<QWidget*>(&classic), static_cast<QWidget*>(feature.get())}) {
        const int left = backdrop.isRightToLeft() ? backdrop.width() - x - panel->width() : x;
        panel->move(left, 24);
        x += panel->width() + 24;
    }
    backdrop.ensurePolished();
    return backdrop.grab().save(QString::fromStdString(output.string()), "PNG");
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const std::filesystem::path folder = argc > 1 ? argv[1] : "gallery";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const auto bundle = vantrel::os::Bundle::mainBundle();
    int failures = 0;
    for (const auto& [base, languages] : kFiles) {
        for (const bool dark : {false, true}) {
            const std::string name = dark ? base + "_Dark" : base;
            const auto file = bundle.pathForResource(name, "plist");
            for (const auto& language : languages) {
                const auto output = folder / (name + "_" + language + ".png");
                if (!file || !render(*file, language, dark, output)) {
                    std::fprintf(stderr, "could not render %s\n", output.c_str());
                    ++failures;
                    continue;
                }
                std::printf("%s\n", output.c_str());
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
