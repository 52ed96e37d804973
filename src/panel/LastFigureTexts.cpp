/*
 * Holds the process-wide last figure texts. Each setter replaces its fields under mutex_, and
 * texts() returns a copy of all six taken under the same lock, so a reader never sees one rate of
 * a pair updated and the other not.
 */
#include "panel/LastFigureTexts.h"

#include <utility>

namespace vantrel::panel {

LastFigureTexts& LastFigureTexts::shared()
{
    // A function-local static: built on the first call, and only once even when several threads
    // call together.
    static LastFigureTexts texts;
    return texts;
}

LastFigureTexts::Texts LastFigureTexts::texts() const
{
    std::lock_guard lock(mutex_);
    return texts_;
}

void LastFigureTexts::setCpuLoadText(std::string text)
{
    std::lock_guard lock(mutex_);
    texts_.lastCpuLoadText = std::move(text);
}

void LastFigureTexts::setCpuTempText(std::string text)
{
    std::lock_guard lock(mutex_);
    texts_.lastCpuTempText = std::move(text);
}

void LastFigureTexts::setStorageText(std::string text)
{
    std::lock_guard lock(mutex_);
    texts_.lastStorageText = std::move(text);
}

void LastFigureTexts::setRamText(std::string text)
{
    std::lock_guard lock(mutex_);
    texts_.lastRamText = std::move(text);
}

void LastFigureTexts::setNetworkTexts(std::string download, std::string upload)
{
    std::lock_guard lock(mutex_);
    texts_.lastDownloadText = std::move(download);
    texts_.lastUploadText = std::move(upload);
}

} // namespace vantrel::panel
