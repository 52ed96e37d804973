/*
 * Formats event timestamps with ICU and reports the host's locale and time zone. Two local helpers
 * convert between UTF-8 std::string and ICU's UnicodeString.
 */
#include "reporting/EventTime.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace vantrel::reporting {
namespace {

std::string utf8(const icu::UnicodeString& text)
{
    std::string result;
    text.toUTF8String(result);
    return result;
}

icu::UnicodeString unicode(std::string_view text)
{
    // ICU takes the length as int32_t, so the size is narrowed to that type.
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

} // namespace

std::string formatEventTime(std::chrono::system_clock::time_point when, const std::string& localeName,
                            const std::string& timeZoneIdentifier)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(unicode(eventTimePattern), icu::Locale(localeName.c_str()), status);
    // ICU calls do nothing when handed a failing status, so the status is reset before the
    // root-locale retry.
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        formatter = icu::SimpleDateFormat(unicode(eventTimePattern), icu::Locale::getRoot(), status);
    }
    // An identifier ICU does not know gives its "Etc/Unknown" zone, which behaves as GMT.
    formatter.adoptTimeZone(icu::TimeZone::createTimeZone(unicode(timeZoneIdentifier)));
    // ICU's UDate counts milliseconds since the Unix epoch, so any sub-millisecond part of the
    // time is dropped.
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch());
    icu::UnicodeString text;
    formatter.format(static_cast<UDate>(milliseconds.count()), text);
    return utf8(text);
}

std::string currentLocaleName()
{
    return icu::Locale::getDefault().getName();
}

std::string currentTimeZoneIdentifier()
{
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    if (!zone) {
        return "GMT";
    }
    icu::UnicodeString identifier;
    icu::UnicodeString unknown;
    zone->getID(identifier);
    icu::TimeZone::getUnknown().getID(unknown);
    // An empty id and ICU's unknown zone both report as GMT, which is what formatEventTime does
    // with an identifier it does not know.
    if (identifier.isEmpty() || identifier == unknown) {
        return "GMT";
    }
    return utf8(identifier);
}

} // namespace vantrel::reporting
