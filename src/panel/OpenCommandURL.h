#pragma once
// Asking the main application to do something: report the click as a usage
// event, then hand the command URL to the desktop, which starts the
// application registered for the cvsvtl scheme. Nobody checks whether that
// application exists; the URL is the whole conversation.

#include <functional>
#include <string>
#include <string_view>

namespace vantrel::panel {

// Reports one usage event: the event name and its two detail texts.
using UsageEventReport =
    std::function<void(std::string_view event, std::string_view eventInfo, std::string_view eventInfo1)>;

// What opens URLs: the desktop in the agent, a recorder in tests.
class Workspace {
public:
    virtual ~Workspace() = default;
    // Asks the desktop to open url; the answer is not examined.
    virtual void openURL(const std::string& url) = 0;

    // The desktop's workspace (xdg-open through the Linux layer). It opens one
    // URL at a time, in the order asked: the next once the desktop has taken the
    // previous one.
    static Workspace& sharedWorkspace();
};

// Reports event (with empty details), then opens url. A text that does not form
// a URL with a scheme does nothing at all.
void openCommandURL(std::string_view url, std::string_view event, const UsageEventReport& reportUsageEvent,
                    Workspace& workspace);

// What both panels' buttons and menu items ask of the main application.
enum class MainAppCommand { launch, scanJunkFiles, about, feedback, preference };

// openCommandURL with the command's URL and usage event. About first launches
// the main application, so that it is up before its About page is asked for.
void runMainAppCommand(MainAppCommand command, const UsageEventReport& reportUsageEvent, Workspace& workspace);

} // namespace vantrel::panel
