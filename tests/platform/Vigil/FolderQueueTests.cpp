#include "platform/Vigil/FolderQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

// A worker that throws on a helper thread must not end the process (an exception
// leaving a thread does): the walk ends for every thread and the failure comes
// back on the calling thread, where the global queue contains it.
TEST(FolderQueue, AWorkerThatThrowsEndsTheWalkOnTheCallingThread)
{
    vantrel::vigil::FolderQueue<int> queue;
    for (int folder = 0; folder < 64; ++folder) {
        queue.add(folder);
    }
    const auto callingThread = std::this_thread::get_id();
    const auto worker = [&] {
        int folder = 0;
        while (queue.take(folder)) {
            if (std::this_thread::get_id() != callingThread) {
                throw std::runtime_error("a folder's fault");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            queue.finish();
        }
    };
    EXPECT_THROW(queue.runOnThreads(4, worker), std::runtime_error);
}
