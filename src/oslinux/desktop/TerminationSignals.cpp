/*
 * Turns the ending signals into readable events. The constructor opens a non-blocking signalfd for
 * the set and then blocks the set; onSignal puts a Qt socket notifier on that descriptor;
 * readSignal drains it into the callback; the destructor unblocks the set.
 */
#include "oslinux/desktop/TerminationSignals.h"

#include "oslinux/desktop/EndingSignals.h"

#include <QSocketNotifier>

#include <csignal>

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace vantrel::os {
namespace {

// One source for the set, so that the constructor and destructor block and unblock the same
// signals.
sigset_t terminationSet()
{
    return endingSignals();
}

} // namespace

TerminationSignals::TerminationSignals()
{
    const sigset_t set = terminationSet();
    // Opened before blocking: if signalfd fails, nothing is blocked and the signals keep their
    // default action.
    descriptor_.reset(signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK));
    if (!descriptor_.isOpen()) {
        return;
    }
    // Only blocked signals stay pending for the descriptor instead of taking their default action.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void TerminationSignals::onSignal(std::function<void(int)> callback)
{
    callback_ = std::move(callback);
    // A later call only swaps the callback; the notifier is made once.
    if (descriptor_.isOpen() && !notifier_) {
        notifier_ = std::make_unique<QSocketNotifier>(descriptor_.get(), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readSignal(); });
    }
}

TerminationSignals::~TerminationSignals()
{
    notifier_.reset();
    if (descriptor_.isOpen()) {
        const sigset_t set = terminationSet();
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    }
}

void TerminationSignals::readSignal()
{
    signalfd_siginfo info{};
    // Each read takes one queued signal until the non-blocking read fails, so several signals that
    // arrived together each reach the callback.
    while (::read(descriptor_.get(), &info, sizeof(info)) == static_cast<ssize_t>(sizeof(info))) {
        if (callback_) {
            callback_(static_cast<int>(info.ssi_signo));
        }
    }
}

} // namespace vantrel::os
