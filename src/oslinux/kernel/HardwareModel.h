#pragma once
// The machine's model name, as the firmware tells it: the DMI product name on PCs,
// the device-tree model on boards without DMI.

#include <optional>
#include <string>

namespace vantrel::os {

// The first model name published, without its line end; absent when none is.
std::optional<std::string> readHardwareModel();

} // namespace vantrel::os
