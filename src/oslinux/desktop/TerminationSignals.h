#pragma once
// SIGTERM, SIGINT and SIGHUP (EndingSignals.h) as ordinary events of the main
// loop, so that a service manager's stop, a Ctrl-C or a closed terminal ends the
// agent through its normal termination (a clean stopped between two files and
// logged, the log file's queue written out) instead of killing it mid-write.

#include "oslinux/files/FileDescriptor.h"

#include <functional>
#include <memory>

class QSocketNotifier;

namespace vantrel::os {

class TerminationSignals {
public:
    // Blocks the signals for the calling thread and every thread it starts
    // afterwards, so make it before any other thread exists (Qt's application
    // object starts some).
    TerminationSignals();
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the kernel gave no signal descriptor; the signals then keep
    // their default action.
    bool isWatching() const { return descriptor_.isOpen(); }

    // From now on a signal calls callback with its number, on the calling
    // thread's event loop (which needs a Qt application object).
    void onSignal(std::function<void(int signal)> callback);

private:
    void readSignal();

    std::function<void(int)> callback_;
    FileDescriptor descriptor_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace vantrel::os
