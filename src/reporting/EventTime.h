#pragma once
// The "eventTime" text of a usage event: ICU's date formatting with the pattern
// "YYYY-MM-dd HH:mm:sss" in a locale (and so its calendar) and a time zone.
// "YYYY" is the week-based year and "sss" the second in three digits, as the
// pattern says; both are what the server has always stored.

#include <chrono>
#include <string>
#include <string_view>

namespace vantrel {

inline constexpr std::string_view eventTimePattern = "YYYY-MM-dd HH:mm:sss";

// A new formatter per call, as each report makes its own. An unknown locale
// formats as the root locale; an unknown zone as GMT.
std::string formatEventTime(std::chrono::system_clock::time_point when, const std::string& localeName,
                            const std::string& timeZoneIdentifier);

// ICU's default locale, from the process's environment (LC_ALL, LANG, ...).
std::string currentLocaleName();

// The host's time zone as an IANA identifier ("Europe/Rome"), detected afresh; "GMT" when unknown.
std::string currentTimeZoneIdentifier();

} // namespace vantrel
