#pragma once
// The style and colour keys the panels look up in the UI configuration, in one
// place, so the panels, their tests, the benchmarks and the gallery cannot drift
// apart from each other or from the shipped configuration files.

#include <array>
#include <string_view>

namespace plinth::keys {

// Keys given to setFrame.
inline constexpr std::array<std::string_view, 10> frameKeys{"PlinthPopupMenuView",
                                                            "PlinthPopupMenuCardView",
                                                            "PlinthPopupMenuLaunchButton",
                                                            "VTLPopupMenuView",
                                                            "VTLPopupMenuCardView",
                                                            "VTLPopupMenuCardStartButtonOn",
                                                            "VTLPopupMenuCardStartButtonOff",
                                                            "VTLPopupMenuLaunchButtonOn",
                                                            "VTLPopupMenuLaunchButtonOff",
                                                            "LineView"};

// Keys given to setTextStyle or setTitleStyle.
inline constexpr std::array<std::string_view, 11> textKeys{
    "PlinthPopupMenuCardTitleLabel", "PlinthPopupMenuCardValueLabel", "PlinthPopupMenuCardSubTitleLabel",
    "PlinthPopupMenuLaunchButton",   "VTLPopupMenuTitleLabel",        "VTLPopupMenuCardTitleLabel",
    "VTLPopupMenuCardInfoLabel",     "VTLPopupMenuCardStartButtonOn", "VTLPopupMenuCardStartButtonOff",
    "VTLPopupMenuLaunchButtonOn",    "VTLPopupMenuLaunchButtonOff"};

// The scan view's seven colours, in the order the view declares its keys.
struct ScanViewColorKeys {
    std::string_view background;
    std::string_view outerRing;
    std::string_view innerRing;
    std::string_view sweep;
    std::string_view sweepTail;
    std::string_view item;
    std::string_view center;
};

// The junk card's scan.
inline constexpr ScanViewColorKeys junkScanColors{
    .background = "Color-1",
    .outerRing = "Color-13",
    .innerRing = "Color-14",
    .sweep = "Color-10",
    .sweepTail = "Color-11",
    .item = "Color-9",
    .center = "Color-12",
};

// The memory gauge's ring.
inline constexpr std::string_view memoryGaugeColor = "Color-2";

// Every colour key the panels name.
inline constexpr std::array<std::string_view, 8> colorKeys{
    junkScanColors.background, memoryGaugeColor,      junkScanColors.item,      junkScanColors.sweep,
    junkScanColors.sweepTail,  junkScanColors.center, junkScanColors.outerRing, junkScanColors.innerRing};

// Gives a scan view (PlinthScanView, a layer above this header) its seven keys;
// meant for its colour callback.
template <typename ScanView> void setScanViewColorKeys(ScanView& view, const ScanViewColorKeys& colors = junkScanColors)
{
    view.backgroundColorKey = colors.background;
    view.outerRingColorKey = colors.outerRing;
    view.innerRingColorKey = colors.innerRing;
    view.sweepColorKey = colors.sweep;
    view.sweepTailColorKey = colors.sweepTail;
    view.itemColorKey = colors.item;
    view.centerColorKey = colors.center;
}

} // namespace plinth::keys
