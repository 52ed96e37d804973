/*
 * Turns the kernel's power supplies into peripheral battery records: a name, a percent or else a
 * coarse level, and whether the battery charges. Two name tables map ChargeLevel both ways. One
 * uses the kernel's capitalized words and parses capacity_level. The other uses lowercase words
 * and names a level for output.
 */
#include "metrics/PeripheralBatteries.h"

#include "oslinux/text/EnumNames.h"

namespace vantrel::metrics {
namespace {

// As the kernel writes them in capacity_level.
constexpr auto kKernelLevels = os::text::enumNames<ChargeLevel>({
    {ChargeLevel::full, "Full"},
    {ChargeLevel::high, "High"},
    {ChargeLevel::normal, "Normal"},
    {ChargeLevel::low, "Low"},
    {ChargeLevel::critical, "Critical"},
    {ChargeLevel::unknown, "Unknown"},
});

// As the snapshot and the card details write them.
constexpr auto kLevelNames = os::text::enumNames<ChargeLevel>({
    {ChargeLevel::full, "full"},
    {ChargeLevel::high, "high"},
    {ChargeLevel::normal, "normal"},
    {ChargeLevel::low, "low"},
    {ChargeLevel::critical, "critical"},
    {ChargeLevel::unknown, "unknown"},
});
// Checked at compile time: both tables must cover the levels up to unknown, the last enumerator.
static_assert(kKernelLevels.coversUpTo(ChargeLevel::unknown) && kLevelNames.coversUpTo(ChargeLevel::unknown));

} // namespace

std::vector<PeripheralBattery> peripheralBatteries(const std::vector<os::PowerSupply>& supplies)
{
    std::vector<PeripheralBattery> batteries;
    for (const auto& supply : supplies) {
        // Only Device-scope supplies count; one with no type is taken as a battery, and any other
        // type is skipped.
        if (supply.scope != "Device" || supply.type.value_or("Battery") != "Battery") {
            continue;
        }
        PeripheralBattery battery;
        if (supply.modelName) {
            // Many drivers put the maker in the model name already ("Logitech G305").
            battery.name = supply.manufacturer && !supply.modelName->starts_with(*supply.manufacturer)
                               ? *supply.manufacturer + " " + *supply.modelName
                               : *supply.modelName;
        } else {
            battery.name = supply.name;
        }
        // A percent outside 0...100 is dropped and the level is tried instead; a level the table
        // does not know reads unknown. With neither, both percent and level stay empty.
        if (supply.capacity && *supply.capacity >= 0 && *supply.capacity <= 100) {
            battery.percent = static_cast<int>(*supply.capacity);
        } else if (supply.capacityLevel) {
            battery.level = kKernelLevels.named(*supply.capacityLevel).value_or(ChargeLevel::unknown);
        }
        // Any other status, or none, reads as not charging.
        battery.charging = supply.status == "Charging";
        batteries.push_back(std::move(battery));
    }
    return batteries;
}

std::string_view chargeLevelName(ChargeLevel level)
{
    return kLevelNames.name(level);
}

} // namespace vantrel::metrics
