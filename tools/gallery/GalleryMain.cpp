// vantrel_gallery <folder>: renders the dashboard, the classic panel and the
// feature view, styled by each UI configuration file in each language that
// uses it, on a light and a dark desktop, to <folder>/<file>_<language>.png,
// and the card details beside each other to <folder>/<file>_<language>_details.png.
// The dashboard keeps its light appearance on the dark desktop; the classic
// panel follows the kit's theme.

#include "GalleryCardDetails.h"
#include "GalleryClassic.h"
#include "GalleryDashboard.h"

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
    gallery::GalleryClassic classic(backdrop, dark, output.parent_path());
    const auto feature = gallery::loadFeatureView(backdrop);
    int x = 24;
    for (QWidget* panel : {&dashboard.view(), &classic.view(), static_cast<QWidget*>(feature.get())}) {
        const int left = backdrop.isRightToLeft() ? backdrop.width() - x - panel->width() : x;
        panel->move(left, 24);
        x += panel->width() + 24;
    }
    backdrop.ensurePolished();
    if (!backdrop.grab().save(QString::fromStdString(output.string()), "PNG")) {
        return false;
    }

    // The card details on the same desktop, in the popup's palette (the panel's).
    QWidget detailsBackdrop;
    detailsBackdrop.setLayoutDirection(backdrop.layoutDirection());
    detailsBackdrop.setPalette(backdropPalette);
    detailsBackdrop.setAutoFillBackground(true);
    const auto sheet = gallery::makeCardDetailsSheet(detailsBackdrop);
    sheet->setPalette(dark ? plinth::darkPalette() : plinth::lightPalette());
    sheet->move(12, 12);
    detailsBackdrop.setFixedSize(sheet->width() + 24, sheet->height() + 24);
    detailsBackdrop.ensurePolished();
    auto detailsOutput = output;
    detailsOutput.replace_extension();
    detailsOutput += "_details.png";
    return detailsBackdrop.grab().save(QString::fromStdString(detailsOutput.string()), "PNG");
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
