/*
 * Parses pressure stall files: lineAfterKey finds the "some " and "full " lines, and parseLine
 * reads the three averages and the total from each, in a fixed order. PressureFile keeps its
 * resource's file open and rereads it into a stack buffer on each call.
 */
#include "oslinux/kernel/Pressure.h"

#include "oslinux/text/KernelText.h"

namespace vantrel::os {
namespace {

std::string_view pathOf(PressureResource resource)
{
    switch (resource) {
    case PressureResource::cpu:
        return "/proc/pressure/cpu";
    case PressureResource::memory:
        return "/proc/pressure/memory";
    case PressureResource::io:
        return "/proc/pressure/io";
    }
    // Reached only by a value outside the enumerators; it gives an empty path.
    return {};
}

bool takeKey(std::string_view& cursor, std::string_view key)
{
    // Spaces and tabs before each key are skipped, so either may separate the fields.
    while (!cursor.empty() && (cursor.front() == ' ' || cursor.front() == '\t')) {
        cursor.remove_prefix(1);
    }
    if (!cursor.starts_with(key)) {
        return false;
    }
    cursor.remove_prefix(key.size());
    return true;
}

std::optional<double> share(std::string_view& cursor, std::string_view key)
{
    if (!takeKey(cursor, key)) {
        return std::nullopt;
    }
    const auto value = text::nextDecimal(cursor);
    // The negated range test also rejects NaN; an average outside 0 to 100 makes the whole line
    // absent.
    if (!value || !(*value >= 0.0 && *value <= 100.0)) {
        return std::nullopt;
    }
    return value;
}

// "avg10=0.52 avg60=1.20 avg300=0.80 total=123456"
std::optional<PressureLine> parseLine(std::string_view cursor)
{
    const auto avg10 = share(cursor, "avg10=");
    const auto avg60 = share(cursor, "avg60=");
    const auto avg300 = share(cursor, "avg300=");
    // The keys must come in this order; any missing or reordered key makes the line absent.
    if (!avg10 || !avg60 || !avg300 || !takeKey(cursor, "total=")) {
        return std::nullopt;
    }
    const auto total = text::nextUnsigned(cursor);
    if (!total) {
        return std::nullopt;
    }
    return PressureLine{*avg10, *avg60, *avg300, *total};
}

} // namespace

Pressure parsePressure(std::string_view contents)
{
    Pressure pressure;
    // A line that fails to parse leaves only its own part absent.
    if (const auto some = text::lineAfterKey(contents, "some ")) {
        pressure.some = parseLine(*some);
    }
    if (const auto full = text::lineAfterKey(contents, "full ")) {
        pressure.full = parseLine(*full);
    }
    return pressure;
}

PressureFile::PressureFile(PressureResource resource) : file_(pathOf(resource)) {}

std::optional<Pressure> PressureFile::read()
{
    char buffer[512];
    const auto contents = file_.readInto(buffer, sizeof buffer);
    if (!contents) {
        return std::nullopt;
    }
    Pressure pressure = parsePressure(*contents);
    // A file without a parsable "some" line counts as publishing no pressure, even when a "full"
    // line parsed.
    if (!pressure.some) {
        return std::nullopt;
    }
    return pressure;
}

} // namespace vantrel::os
