#pragma once
// The kit's two palettes, for widgets that the configuration does not style.

#include <QPalette>

namespace plinth {

QPalette lightPalette();
QPalette darkPalette();

} // namespace plinth
