#!/usr/bin/env python3
"""Writes the eight UI configuration files of the agent's bundle from the tables
below: one design, four language groups, each light and dark.

    tools/uiconfig/generate_ui_configuration.py   (writes src/resources/Resources/VantrelUI*.plist)

Edit the tables here, not the files: the files are generated and committed."""

import copy
import pathlib
import plistlib

OUT = pathlib.Path(__file__).resolve().parents[2] / "src/resources/Resources"

# Colour roles. Color-1, Color-2 and Color-9 to Color-14 are named by the panels
# (window, gauge track, scan view); the others are the design's own.
LIGHT = {
    "Color-1": "#FFFFFF",   # surface (scan disc, classic window)
    "Color-2": "#E4E9F0",   # gauge track
    "Color-3": "#F3F5F8",   # panel background
    "Color-4": "#1E2229",   # primary text
    "Color-5": "#5B6370",   # secondary text
    "Color-6": "#8A919C",   # tertiary text
    "Color-7": "#E2E6EC",   # hairlines
    "Color-8": "#2F7BF5",   # accent
    "Color-9": "#1FB57A",   # scan: found items
    "Color-10": "#2F7BF5",  # scan: sweep
    "Color-11": "#8DB8FA",  # scan: sweep tail
    "Color-12": "#1F5FD0",  # scan: centre
    "Color-13": "#CFE0FB",  # scan: outer ring
    "Color-14": "#E6EEFB",  # scan: inner rings
    "Color-15": "#1F66DB",  # accent, pointer inside
    "Color-16": "#FFFFFF",  # text on accent
    "Color-17": "#FFFFFF",  # card
    "Color-18": "#EAF1FE",  # soft accent (start buttons)
}
DARK = {
    "Color-1": "#252A33",
    "Color-2": "#353C48",
    "Color-3": "#1A1D23",
    "Color-4": "#ECEEF2",
    "Color-5": "#A7AEBA",
    "Color-6": "#7B8390",
    "Color-7": "#323844",
    "Color-8": "#4C8DFF",
    "Color-9": "#34D399",
    "Color-10": "#4C8DFF",
    "Color-11": "#2B5499",
    "Color-12": "#8AB4FF",
    "Color-13": "#34466A",
    "Color-14": "#2B3342",
    "Color-15": "#6DA3FF",
    "Color-16": "#FFFFFF",
    "Color-17": "#242932",
    "Color-18": "#22324F",
}

FONT = "Noto Sans"

# The design at its base sizes (English and the other short languages).
BASE = {
    # Dashboard
    "PlinthPopupMenuView": {"Width": 340, "Height": 316, "BackgroundColor": "Color-3", "CornerRadius": 12},
    "PlinthPopupMenuCardView": {"Width": 150, "Height": 116, "BackgroundColor": "Color-17", "CornerRadius": 10,
                                "BorderColor": "Color-7", "BorderWidth": 1},
    "PlinthPopupMenuCardTitleLabel": {"FontFamily": FONT, "FontSize": 13, "FontWeight": "medium",
                                      "TextColor": "Color-5", "Alignment": "natural"},
    "PlinthPopupMenuCardValueLabel": {"FontFamily": FONT, "FontSize": 18, "FontWeight": "semibold",
                                      "TextColor": "Color-4", "Alignment": "natural"},
    "PlinthPopupMenuCardSubTitleLabel": {"FontFamily": FONT, "FontSize": 11, "FontWeight": "regular",
                                         "TextColor": "Color-6", "Alignment": "natural"},
    "PlinthPopupMenuLaunchButton": {"Width": 270, "Height": 34, "BackgroundColor": "Color-8", "CornerRadius": 8,
                                    "FontFamily": FONT, "FontSize": 14, "FontWeight": "semibold",
                                    "TextColor": "Color-16"},
    # Classic panel
    "VTLPopupMenuView": {"Width": 340, "Height": 318, "BackgroundColor": "Color-3", "CornerRadius": 10},
    "VTLPopupMenuTitleLabel": {"FontFamily": FONT, "FontSize": 15, "FontWeight": "semibold",
                               "TextColor": "Color-4", "Alignment": "natural"},
    "VTLPopupMenuCardView": {"Width": 150, "Height": 206, "BackgroundColor": "Color-17", "CornerRadius": 12},
    "VTLPopupMenuCardTitleLabel": {"FontFamily": FONT, "FontSize": 18, "FontWeight": "semibold",
                                   "TextColor": "Color-4", "Alignment": "center"},
    "VTLPopupMenuCardInfoLabel": {"FontFamily": FONT, "FontSize": 12, "FontWeight": "regular",
                                  "TextColor": "Color-5", "Alignment": "center"},
    "VTLPopupMenuCardStartButtonOff": {"Width": 126, "Height": 32, "BackgroundColor": "Color-18", "CornerRadius": 8,
                                       "FontFamily": FONT, "FontSize": 13, "FontWeight": "semibold",
                                       "TextColor": "Color-8"},
    "VTLPopupMenuCardStartButtonOn": {"Width": 126, "Height": 32, "BackgroundColor": "Color-8", "CornerRadius": 8,
                                      "FontFamily": FONT, "FontSize": 13, "FontWeight": "semibold",
                                      "TextColor": "Color-16"},
    "VTLPopupMenuLaunchButtonOff": {"Width": 270, "Height": 34, "BackgroundColor": "Color-8", "CornerRadius": 8,
                                    "FontFamily": FONT, "FontSize": 14, "FontWeight": "semibold",
                                    "TextColor": "Color-16"},
    "VTLPopupMenuLaunchButtonOn": {"Width": 270, "Height": 34, "BackgroundColor": "Color-15", "CornerRadius": 8,
                                   "FontFamily": FONT, "FontSize": 14, "FontWeight": "semibold",
                                   "TextColor": "Color-16"},
    "LineView": {"Width": 126, "Height": 1, "BackgroundColor": "Color-7"},
    "PlinthCircleProcessView": {"ProgressColor": "Color-8"},
}

# Changes per language group: the longer Italian, Dutch, Polish and Portuguese
# texts get smaller titles and room for a second line; French, Spanish, German
# and Arabic tighter fonts; Russian sizes for long Cyrillic words.
VARIANTS = {
    "VantrelUI": {},
    "VantrelUI_it": {
        "PlinthPopupMenuCardTitleLabel": {"FontSize": 12},
        "PlinthPopupMenuCardView": {"Height": 122},
        "PlinthPopupMenuView": {"Height": 328},
        "PlinthPopupMenuLaunchButton": {"FontSize": 13},
        "VTLPopupMenuCardInfoLabel": {"FontSize": 11},
        "VTLPopupMenuCardStartButtonOff": {"FontSize": 12},
        "VTLPopupMenuCardStartButtonOn": {"FontSize": 12},
        "VTLPopupMenuLaunchButtonOff": {"FontSize": 13},
        "VTLPopupMenuLaunchButtonOn": {"FontSize": 13},
    },
    "VantrelUI_min": {
        "PlinthPopupMenuCardTitleLabel": {"FontSize": 12},
        "PlinthPopupMenuCardValueLabel": {"FontSize": 17},
        "PlinthPopupMenuCardSubTitleLabel": {"FontSize": 10},
        "PlinthPopupMenuLaunchButton": {"FontSize": 13},
        "VTLPopupMenuCardTitleLabel": {"FontSize": 17},
        "VTLPopupMenuCardInfoLabel": {"FontSize": 11},
        "VTLPopupMenuCardStartButtonOff": {"FontSize": 12},
        "VTLPopupMenuCardStartButtonOn": {"FontSize": 12},
        "VTLPopupMenuLaunchButtonOff": {"FontSize": 13},
        "VTLPopupMenuLaunchButtonOn": {"FontSize": 13},
    },
    "VantrelUI_ru": {
        "PlinthPopupMenuCardTitleLabel": {"FontSize": 12},
        "PlinthPopupMenuCardView": {"Height": 122},
        "PlinthPopupMenuView": {"Height": 328},
        "PlinthPopupMenuLaunchButton": {"FontSize": 13},
        "VTLPopupMenuTitleLabel": {"FontSize": 15},
        "VTLPopupMenuCardTitleLabel": {"FontSize": 17},
        "VTLPopupMenuCardInfoLabel": {"FontSize": 11},
        "VTLPopupMenuCardStartButtonOff": {"FontSize": 12},
        "VTLPopupMenuCardStartButtonOn": {"FontSize": 12},
        "VTLPopupMenuLaunchButtonOff": {"FontSize": 13},
        "VTLPopupMenuLaunchButtonOn": {"FontSize": 13},
    },
}


def build(variant, colors):
    keys = copy.deepcopy(BASE)
    for key, changes in VARIANTS[variant].items():
        keys[key].update(changes)
    return {"Colors": colors, "Keys": keys}


def main():
    for variant in VARIANTS:
        for suffix, colors in (("", LIGHT), ("_Dark", DARK)):
            path = OUT / f"{variant}{suffix}.plist"
            with open(path, "wb") as file:
                plistlib.dump(build(variant, colors), file, fmt=plistlib.FMT_XML, sort_keys=True)
            print(path.relative_to(OUT.parents[2]))


if __name__ == "__main__":
    main()
