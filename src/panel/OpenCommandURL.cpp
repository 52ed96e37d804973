#include "panel/OpenCommandURL.h"

#include "oslinux/desktop/UrlOpener.h"

#include <QString>
#include <QUrl>

namespace vantrel::panel {
namespace {

class DesktopWorkspace final : public Workspace {
public:
    void openURL(const std::string& url) override { os::openURL(url); }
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

void openCommandURL(std::string_view url, std::string_view event, const UsageEventReporter& reportUsageEvent,
                    Workspace& workspace)
{
    if (!formsURL(url)) {
        return;
    }
    reportUsageEvent(event, "", "");
    workspace.openURL(std::string(url));
}

} // namespace vantrel::panel
