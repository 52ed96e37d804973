#pragma once
// The machine's model name, as the firmware tells it: the DMI product name on PCs,
// the device-tree model on boards without DMI.

#include <cstddef>

namespace vantrel::os {

// Like sysctl {CTL_HW, HW_MODEL}: copies the NUL-terminated model into buffer and sets
// length to the bytes written (NUL included). Returns 0, or -1 when no model is published
// or when it does not fit in length bytes.
int sysctlHardwareModel(char* buffer, std::size_t& length);

} // namespace vantrel::os
