#pragma once
// What the classic panel keeps between openings, for the whole process: the
// memory percent last put on the gauge and the junk files of the last completed
// scan, so that a panel opening again starts from them. Main thread only.

#include "platform/Vigil/JunkFileList.h"

#include <cstdint>
#include <memory>

namespace vantrel::classic {

struct ClassicPanelState {
    int lastMemoryPercent = 0;
    // Shared and never changed in place: a clean running on a worker keeps the
    // list it was handed while a new scan result replaces this one.
    std::shared_ptr<const vigil::JunkFileList> junkFileList = std::make_shared<const vigil::JunkFileList>();
    // A scan asked for and not yet answered: opening the panel again waits for
    // its answer instead of starting a second walk over the same folders.
    bool scanRunning = false;
    // A clean handed to a worker and not yet answered: the card keeps its
    // cleaning text and its button stays disabled over a reopening.
    bool cleanRunning = false;

    // The process's own state.
    static ClassicPanelState& shared();
};

// The sum of the files' sizes in bytes.
std::int64_t totalSize(const vigil::JunkFileList& files);

} // namespace vantrel::classic
