/*
 * Finds display texts in compiled Qt translation files, one per language, in the bundle's
 * localizations folder. localizedString tries the asked language, then "pt-PT" for a bare "pt",
 * then English, and last gives the key back unchanged. lookUp screens each code and asks
 * TranslationCache, which loads each file at most once and keeps its translator for the whole
 * process under a mutex. shippedLanguages reads the same folder and turns file names back into
 * codes, the reverse of fileCode.
 */
#include "platform/PlinthUITools/PlinthLocalization.h"

#include "oslinux/files/Bundle.h"
#include "platform/PlinthUITools/PlinthSwitchLanguageHelper.h"

#include <QLocale>
#include <QString>
#include <QTranslator>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace plinth {
namespace {

constexpr auto kContext = "Localizable";
constexpr std::string_view kFilePrefix = "VantrelMenu_";
constexpr std::string_view kFileSuffix = ".qm";

// The files name regions with an underscore: "pt-PT" becomes "pt_PT", read from
// VantrelMenu_pt_PT.qm.
std::string fileCode(std::string_view language)
{
    std::string code(language);
    std::replace(code.begin(), code.end(), '-', '_');
    return code;
}

// Compiled texts, loaded once per file and kept for the process: a panel asks
// for a dozen texts at every opening.
class TranslationCache {
public:
    static TranslationCache& shared()
    {
        static TranslationCache cache;
        return cache;
    }

    // The translator of the language's file in folder; null when there is none.
    const QTranslator* translator(const std::filesystem::path& folder, std::string_view language)
    {
        const auto path = folder / (std::string(kFilePrefix) + fileCode(language) + std::string(kFileSuffix));
        std::lock_guard lock(mutex_);
        // The entry goes in empty first, so a file that fails to load stays null and is never
        // tried again; the lock is held through the load so two threads never load one file twice.
        auto [entry, inserted] = translators_.try_emplace(path.string());
        if (inserted) {
            auto translator = std::make_unique<QTranslator>();
            if (translator->load(QString::fromStdString(path.string()))) {
                entry->second = std::move(translator);
            }
        }
        // Entries are never removed, so the pointer stays valid for the process.
        return entry->second.get();
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::unique_ptr<QTranslator>> translators_;
};

// A language code names a file: nothing in it may reach outside the folder.
bool isLanguageCode(std::string_view language)
{
    // Letters, '-' and '_' only, so '/' and '.' cannot appear; an empty code is refused, so an
    // empty current language goes on to English.
    return !language.empty() && language.size() <= 16 && std::all_of(language.begin(), language.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    });
}

std::optional<QString> lookUp(const std::filesystem::path& folder, std::string_view language, const QByteArray& key)
{
    if (!isLanguageCode(language)) {
        return std::nullopt;
    }
    const auto* translator = TranslationCache::shared().translator(folder, language);
    if (translator == nullptr) {
        return std::nullopt;
    }
    QString text = translator->translate(kContext, key.constData());
    // An empty translation counts as missing, so the next candidate is tried.
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return text;
}

} // namespace

std::filesystem::path localizationsFolder()
{
    return vantrel::os::Bundle::mainBundle().root() / "Resources" / "Localizations";
}

std::string localizedString(std::string_view key)
{
    return localizedString(key, PlinthSwitchLanguageHelper::getCurrentLanguage());
}

QString localizedText(std::string_view key)
{
    return QString::fromStdString(localizedString(key));
}

std::string localizedString(std::string_view key, std::string_view language)
{
    const auto folder = localizationsFolder();
    // Built with an explicit size because a string_view need not end in a zero; the QByteArray's
    // data does.
    const QByteArray keyBytes(key.data(), static_cast<qsizetype>(key.size()));
    // "pt" tries "pt", "pt-PT", then "en", and gives the key itself when none has it.
    std::vector<std::string> candidates{std::string(language)};
    // A bare language reads the one regional variant shipped for it (Portuguese).
    if (language == "pt") {
        candidates.emplace_back("pt-PT");
    }
    candidates.emplace_back("en");
    for (const auto& candidate : candidates) {
        if (auto text = lookUp(folder, candidate, keyBytes)) {
            return text->toStdString();
        }
    }
    return std::string(key);
}

std::vector<std::string> shippedLanguages()
{
    std::vector<std::string> languages;
    std::error_code error;
    // The error_code form: a missing folder gives an empty list instead of an exception, and the
    // walk stops at the first error.
    for (std::filesystem::directory_iterator it(localizationsFolder(), error), end; !error && it != end;
         it.increment(error)) {
        const auto name = it->path().filename().string();
        // Longer than prefix and suffix together, so "VantrelMenu_.qm" with no code is skipped;
        // "VantrelMenu_pt_PT.qm" gives "pt-PT".
        if (name.size() > kFilePrefix.size() + kFileSuffix.size() && name.starts_with(kFilePrefix) &&
            name.ends_with(kFileSuffix)) {
            auto code = name.substr(kFilePrefix.size(), name.size() - kFilePrefix.size() - kFileSuffix.size());
            std::replace(code.begin(), code.end(), '_', '-');
            languages.push_back(std::move(code));
        }
    }
    std::sort(languages.begin(), languages.end());
    return languages;
}

bool isRightToLeftLanguage(std::string_view language)
{
    return QLocale(QString::fromUtf8(language.data(), static_cast<qsizetype>(language.size()))).textDirection() ==
           Qt::RightToLeft;
}

} // namespace plinth
