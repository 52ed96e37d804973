/*
 * Builds the kit's light and dark QPalettes from nine tones each: paletteOf spreads a Tones over
 * the palette's roles, reusing the text tone for every text role and the disabled tone for
 * placeholders and disabled text. isDarkPalette tells the two apart again by comparing window and
 * text lightness.
 */
#include "platform/PlinthUITools/PlinthPalette.h"

#include <QColor>

namespace plinth {
namespace {

struct Tones {
    QColor window, text, base, alternate, button, mid, highlight, highlightedText, disabled;
};

QPalette paletteOf(const Tones& tones)
{
    QPalette palette;
    palette.setColor(QPalette::Window, tones.window);
    palette.setColor(QPalette::WindowText, tones.text);
    palette.setColor(QPalette::Base, tones.base);
    palette.setColor(QPalette::AlternateBase, tones.alternate);
    palette.setColor(QPalette::Text, tones.text);
    palette.setColor(QPalette::Button, tones.button);
    palette.setColor(QPalette::ButtonText, tones.text);
    palette.setColor(QPalette::Mid, tones.mid);
    palette.setColor(QPalette::Highlight, tones.highlight);
    palette.setColor(QPalette::HighlightedText, tones.highlightedText);
    palette.setColor(QPalette::ToolTipBase, tones.base);
    palette.setColor(QPalette::ToolTipText, tones.text);
    palette.setColor(QPalette::PlaceholderText, tones.disabled);
    // After the all-groups colours above, so these three roles differ only in the Disabled group.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, tones.disabled);
    }
    return palette;
}

} // namespace

QPalette lightPalette()
{
    // The nine colours fill Tones in its declared order, window first and disabled last;
    // reordering the struct changes every palette.
    return paletteOf({QColor(0xF4, 0xF6, 0xF9), QColor(0x1F, 0x23, 0x2B), QColor(0xFF, 0xFF, 0xFF),
                      QColor(0xEE, 0xF1, 0xF5), QColor(0xFF, 0xFF, 0xFF), QColor(0xD5, 0xDA, 0xE1),
                      QColor(0x2F, 0x7B, 0xF5), QColor(0xFF, 0xFF, 0xFF), QColor(0x9A, 0xA1, 0xAC)});
}

QPalette darkPalette()
{
    return paletteOf({QColor(0x1B, 0x1E, 0x24), QColor(0xE8, 0xEA, 0xEE), QColor(0x23, 0x27, 0x2F),
                      QColor(0x2A, 0x2F, 0x38), QColor(0x2A, 0x2F, 0x38), QColor(0x3A, 0x40, 0x4B),
                      QColor(0x4D, 0x8F, 0xFF), QColor(0xFF, 0xFF, 0xFF), QColor(0x6B, 0x72, 0x7E)});
}

QPalette themePalette(bool dark)
{
    return dark ? darkPalette() : lightPalette();
}

bool isDarkPalette(const QPalette& palette)
{
    // The light palette's window is lighter than its text, giving false; the dark one gives true.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

} // namespace plinth
