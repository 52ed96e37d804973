#pragma once
// How a volume's capacity divides into storage categories. It starts with two
// entries, the part still to be calculated and the free part; categories
// recorded later are settled, and the remainder is what none of them covers.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vantrel::metrics {

// Every case before Calculating is a settled category; Calculating is the open remainder.
enum class FileTypeName {
    Apps,
    Music,
    Movie,
    Picture,
    Mail,
    IOS,
    iCloud,
    iTunes,
    Document,
    Other,
    Available,
    Calculating
};
std::string_view rawValue(FileTypeName name);
std::optional<FileTypeName> fileTypeNameFromRawValue(std::string_view raw);

// a - b, held at the int64 limits instead of overflowing.
std::int64_t saturatingDifference(std::int64_t a, std::int64_t b);

struct FileType {
    FileTypeName name = FileTypeName::Other;
    std::int64_t bytes = 0;
    double percent = 0.0; // share of the capacity as a fraction (0.25 is a quarter)
};

struct FileDistribution {
    std::int64_t capacity = 0;
    std::int64_t available = 0;
    std::vector<FileType> distribution;

    FileDistribution() = default;
    // Calculating (capacity - available, 1 - r) then Available (available, r), r = available / capacity.
    FileDistribution(std::int64_t capacity, std::int64_t available);

    // Bytes of the settled categories (Available included).
    std::int64_t settledBytes() const;
    // Other, holding what no settled category covers.
    FileType otherShare() const;
};

} // namespace vantrel::metrics
