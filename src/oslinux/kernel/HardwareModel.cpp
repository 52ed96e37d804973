#include "oslinux/kernel/HardwareModel.h"

#include "oslinux/kernel/SystemFiles.h"

#include <array>
#include <cstring>
#include <optional>
#include <string>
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

int sysctlHardwareModel(char* buffer, std::size_t& length)
{
    for (const auto file : kModelFiles) {
        const std::optional<std::string> model = readSystemLine(file);
        if (!model) {
            continue;
        }
        if (model->size() + 1 > length) {
            return -1; // ENOMEM: the name does not fit the caller's buffer
        }
        std::memcpy(buffer, model->c_str(), model->size() + 1);
        length = model->size() + 1;
        return 0;
    }
    return -1;
}

} // namespace vantrel::os
