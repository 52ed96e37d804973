#include "metrics/System.h"

#include "oslinux/HardwareModel.h"

#include <array>

namespace vantrel::metrics {

std::string System::hardwareModel()
{
    std::array<char, 128> buffer{};
    std::size_t length = buffer.size();
    if (os::sysctlHardwareModel(buffer.data(), length) != 0) {
        return "";
    }
    return std::string(buffer.data());
}

} // namespace vantrel::metrics
