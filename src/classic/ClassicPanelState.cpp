#include "classic/ClassicPanelState.h"

#include <numeric>

namespace vantrel::classic {

ClassicPanelState& ClassicPanelState::shared()
{
    static ClassicPanelState state;
    return state;
}

std::int64_t totalSize(const std::vector<vigil::FileModel>& files)
{
    return std::accumulate(files.begin(), files.end(), std::int64_t{0},
                           [](std::int64_t sum, const vigil::FileModel& file) { return sum + file.fileSize; });
}

} // namespace vantrel::classic
