#include "panel/OpenCommandURL.h"

#include "oslinux/desktop/UrlOpener.h"
#include "oslinux/dispatch/Dispatch.h"
#include "panel/CommandURLs.h"
#include "reporting/UsageEventNames.h"

#include <QSocketNotifier>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

namespace vantrel::panel {
namespace {

// The desktop's workspace opens one URL at a time. Two xdg-opens started
// together reach the scheme's handler in either order, and About must reach
// the main application after the URL that brings it up: the next URL starts
// when the previous xdg-open has exited, having handed its URL over, or after
// handOverBound at the latest (xdg-open outside a desktop session runs the
// handler itself and lives as long as it does; on a busy machine xdg-open alone
// can take more than a second). Nothing blocks the main thread:
// the exit comes back through the event loop.
class DesktopWorkspace final : public Workspace {
public:
    static constexpr double handOverBound = 5.0;

    void openURL(const std::string& url) override
    {
        state_->waiting.push_back(url);
        if (!state_->opening) {
            startNext(state_);
        }
    }

private:
    struct Opening {
        std::unique_ptr<os::UrlOpening> process;
        std::unique_ptr<QSocketNotifier> exited;
        std::uint64_t sequence = 0;
    };
    struct State {
        std::deque<std::string> waiting;
        std::optional<Opening> opening;
        std::uint64_t nextSequence = 1;
    };

    static void startNext(const std::shared_ptr<State>& state)
    {
        state->opening.reset();
        while (!state->opening && !state->waiting.empty()) {
            const std::string url = std::move(state->waiting.front());
            state->waiting.pop_front();
            auto process = os::startOpeningURL(url);
            if (!process) {
                continue; // nothing started, nothing to wait for
            }
            Opening opening{std::move(process), nullptr, state->nextSequence++};
            const std::weak_ptr<State> weak = state;
            const auto sequence = opening.sequence;
            const auto handedOver = [weak, sequence] {
                const auto held = weak.lock();
                if (held && held->opening && held->opening->sequence == sequence) {
                    startNext(held);
                }
            };
            if (opening.process->exitDescriptor() >= 0) {
                opening.exited =
                    std::make_unique<QSocketNotifier>(opening.process->exitDescriptor(), QSocketNotifier::Read);
                QObject::connect(opening.exited.get(), &QSocketNotifier::activated,
                                 [weak, sequence, handedOver](QSocketDescriptor, QSocketNotifier::Type) {
                                     const auto held = weak.lock();
                                     if (held && held->opening && held->opening->sequence == sequence) {
                                         held->opening->exited->setEnabled(false);
                                         held->opening->process->collectExit();
                                         // Not from inside the notifier's own signal: the next
                                         // opening replaces this notifier.
                                         dispatch::current().asyncMain(handedOver);
                                     }
                                 });
            }
            dispatch::current().asyncAfterMain(handOverBound, handedOver);
            state->opening = std::move(opening);
        }
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

bool formsURL(std::string_view text)
{
    const QUrl url(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty();
}

} // namespace

Workspace& Workspace::sharedWorkspace()
{
    static DesktopWorkspace workspace;
    return workspace;
}

void openCommandURL(std::string_view url, std::string_view event, const UsageEventReport& reportUsageEvent,
                    Workspace& workspace)
{
    if (!formsURL(url)) {
        return;
    }
    reportUsageEvent(event, "", "");
    workspace.openURL(std::string(url));
}

void runMainAppCommand(MainAppCommand command, const UsageEventReport& reportUsageEvent, Workspace& workspace)
{
    switch (command) {
    case MainAppCommand::launch:
        openCommandURL(kMainCommandURL, reporting::kLaunchMainAppEvent, reportUsageEvent, workspace);
        return;
    case MainAppCommand::scanJunkFiles:
        openCommandURL(kJunkScanCommandURL, reporting::kScanJunkFilesEvent, reportUsageEvent, workspace);
        return;
    case MainAppCommand::about:
        runMainAppCommand(MainAppCommand::launch, reportUsageEvent, workspace);
        openCommandURL(kAboutCommandURL, reporting::kOpenAboutEvent, reportUsageEvent, workspace);
        return;
    case MainAppCommand::feedback:
        openCommandURL(kFeedbackCommandURL, reporting::kOpenFeedbackEvent, reportUsageEvent, workspace);
        return;
    case MainAppCommand::preference:
        openCommandURL(kPreferenceCommandURL, reporting::kOpenPreferenceEvent, reportUsageEvent, workspace);
        return;
    }
}

} // namespace vantrel::panel
