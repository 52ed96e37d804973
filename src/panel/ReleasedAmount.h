#pragma once
// The released amount of a memory release, as the usage event carries it: the
// maintenance library's text ("512.3 MB") in kilobytes as decimal text.
//   "300 KB" -> "300", "2 MB" -> "2000", "1.5 GB" -> "1000000", "12 bytes" -> "0"
// Megabytes and gigabytes lose their fraction before the multiplication (512.7 MB
// gives 512000): the event server's reports have always been counted that way.
// Only " kb", " mb" and " gb" with their blank are units; "300kb" stays "300kb"
// and "2mb" gives "0".

#include <string>
#include <string_view>

namespace vantrel::panel {

std::string kilobytesFromReleasedAmount(std::string_view amount);

} // namespace vantrel::panel
