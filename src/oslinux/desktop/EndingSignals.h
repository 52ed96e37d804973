#pragma once
// The signals that ask a process to end: SIGTERM (a service manager's stop),
// SIGINT (Ctrl-C) and SIGHUP (the terminal or the session went away). Work that
// must not be cut off mid-file (a clean) turns each of them into a stop request.

#include "oslinux/files/FileDescriptor.h"

#include <csignal>
#include <functional>
#include <thread>

namespace vantrel::os {

// SIGTERM, SIGINT and SIGHUP.
sigset_t endingSignals();

// For a command without an event loop: while the watch lives, each ending signal
// calls onSignal with its number, on a thread of the watch's own, instead of
// ending the process. It blocks the signals for the calling thread and every
// thread started afterwards, so make it before any other thread exists. A signal
// the process ignores (nohup) stays ignored.
class EndingSignalWatch {
public:
    explicit EndingSignalWatch(std::function<void(int signal)> onSignal);
    ~EndingSignalWatch();
    EndingSignalWatch(const EndingSignalWatch&) = delete;
    EndingSignalWatch& operator=(const EndingSignalWatch&) = delete;

private:
    FileDescriptor signals_;
    FileDescriptor wake_; // written at the end to let the thread go
    std::thread watcher_;
};

} // namespace vantrel::os
