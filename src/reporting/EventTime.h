#pragma once
// The "eventTime" text of a usage event: ICU's date formatting with the pattern
// "yyyy-MM-dd HH:mm:sss" in a locale (and so its calendar) and a time zone.
// "yyyy" is the calendar year: the week-based "YYYY" would date the last days of
// December into the next year (and early January into the last) wherever the
// locale's week crosses New Year. "sss" is the second in three digits, which is
// what the server has always stored and its readers expect.

#include <chrono>
#include <string>
#include <string_view>

namespace vantrel::reporting {

inline constexpr std::string_view eventTimePattern = "yyyy-MM-dd HH:mm:sss";

// A new formatter per call, as each report makes its own. An unknown locale
// formats as the root locale; an unknown zone as GMT.
std::string formatEventTime(std::chrono::system_clock::time_point when, const std::string& localeName,
                            const std::string& timeZoneIdentifier);

// ICU's default locale, from the process's environment (LC_ALL, LANG, ...).
std::string currentLocaleName();

// The host's time zone as an IANA identifier ("Europe/Rome"), detected afresh; "GMT" when unknown.
std::string currentTimeZoneIdentifier();

} // namespace vantrel::reporting
