#pragma once
// The kit's two palettes, for widgets that the configuration does not style.

#include <QPalette>

namespace plinth {

QPalette lightPalette();
QPalette darkPalette();
QPalette themePalette(bool dark);

// Whether a palette looks dark: its window is darker than its text.
bool isDarkPalette(const QPalette& palette);

} // namespace plinth
