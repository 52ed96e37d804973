#pragma once
// The detail texts of the junk clean's two usage events, as the event server's
// reports read them.

#include "platform/Vigil/JunkFileScanService.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel::classic {

// "MenuAssistant:CleanJunkFiles": the total in thousands of bytes, the shortest
// decimal that reads back to the same double, always with a fraction
// (5000 -> "5.0", 1234567 -> "1234.567"); "0" below one byte.
std::string cleanJunkFilesEventInfo(std::int64_t totalBytes);

// "MenuAssistant:CleanJunkFilesResult": the pair as the maintenance library's
// own language prints it, "(Vigil.JunkFileScanService.DeleteStatus.failed,
// \"a \\\"quoted\\\" message\")": the message quoted, with backslash escapes for
// quotes, backslashes and control characters.
std::string cleanResultEventInfo(vigil::JunkFileScanService::DeleteStatus status, std::string_view message);

// The message in double quotes with those escapes.
std::string quotedText(std::string_view text);

} // namespace vantrel::classic
