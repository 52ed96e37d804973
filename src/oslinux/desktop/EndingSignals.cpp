/*
 * Turns SIGTERM, SIGINT and SIGHUP into callbacks on a thread of its own: the signals are blocked
 * and then read from a signalfd, and an eventfd wakes the thread when it must end. If either
 * descriptor fails to open, nothing is blocked and no thread is made.
 */
#include "oslinux/desktop/EndingSignals.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>

namespace vantrel::os {

sigset_t endingSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

EndingSignalWatch::EndingSignalWatch(std::function<void(int)> onSignal)
{
    const sigset_t set = endingSignals();
    signals_.reset(::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK));
    wake_.reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!signals_.isOpen() || !wake_.isOpen()) {
        return;
    }
    // Blocking makes the signals wait for the signalfd instead of taking their default action;
    // watcher_ and every later thread inherit the mask.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    watcher_ = std::thread([this, onSignal = std::move(onSignal)] {
        std::array<pollfd, 2> watched{pollfd{signals_.get(), POLLIN, 0}, pollfd{wake_.get(), POLLIN, 0}};
        // EINTR restarts the poll; any other poll error ends the thread.
        while (::poll(watched.data(), watched.size(), -1) >= 0 || errno == EINTR) {
            // A wake from the destructor wins over signals pending at the same moment.
            if ((watched[1].revents & POLLIN) != 0) {
                return;
            }
            signalfd_siginfo info{};
            // Drains the nonblocking descriptor, one record per pending signal.
            while (::read(signals_.get(), &info, sizeof(info)) == static_cast<ssize_t>(sizeof(info))) {
                onSignal(static_cast<int>(info.ssi_signo));
            }
        }
    });
}

EndingSignalWatch::~EndingSignalWatch()
{
    if (!watcher_.joinable()) {
        return;
    }
    const std::uint64_t one = 1;
    while (::write(wake_.get(), &one, sizeof(one)) < 0 && errno == EINTR) {
    }
    // Unblocks only after the join, so no signal arrives unread in between.
    watcher_.join();
    const sigset_t set = endingSignals();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

} // namespace vantrel::os
