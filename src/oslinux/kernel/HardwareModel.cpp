/*
 * Tries the DMI and device-tree model files in kModelFiles' order and returns the first one
 * readSystemLine yields, so on a PC the DMI name wins over a device-tree model.
 */
#include "oslinux/kernel/HardwareModel.h"

#include "oslinux/kernel/SystemFiles.h"

#include <array>
#include <string_view>

namespace vantrel::os {
namespace {

// Firmware places that name the machine, best first.
constexpr std::array<std::string_view, 4> kModelFiles = {
    "/sys/class/dmi/id/product_name",
    "/sys/devices/virtual/dmi/id/product_name",
    "/proc/device-tree/model",
    "/sys/firmware/devicetree/base/model",
};

} // namespace

std::optional<std::string> readHardwareModel()
{
    for (const auto file : kModelFiles) {
        if (auto model = readSystemLine(file)) {
            return model;
        }
    }
    return std::nullopt;
}

} // namespace vantrel::os
