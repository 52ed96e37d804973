/*
 * Gives the process one panel state, built on first call, and sums a junk list's sizes.
 */
#include "classic/ClassicPanelState.h"

namespace vantrel::classic {

ClassicPanelState& ClassicPanelState::shared()
{
    static ClassicPanelState state;
    return state;
}

std::int64_t totalSize(const vigil::JunkFileList& files)
{
    return files.totalSize();
}

} // namespace vantrel::classic
