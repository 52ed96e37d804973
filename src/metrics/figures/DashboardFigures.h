#pragma once
// The dashboard's figures of one moment, read and turned into texts by the rules
// of FigureTexts.h: what the dashboard shows, the classic panel reuses and the
// snapshot command prints.

#include "metrics/MemoryFigures.h"
#include "metrics/VolumeInfo.h"
#include "metrics/figures/FigureTexts.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantrel::figures {

struct CPUFigures {
    double load = 0.0; // percent busy (cpuLoad); NaN when unknown
    std::string text;  // the one-shot text ("12%", "0%", "–")
};

// Memory in gigabytes of 1073741824 bytes; NaN where unknown.
struct RAMFigures {
    double usedGigabytes = 0.0;
    double totalGigabytes = 0.0;
    std::string usedText;  // "7.52 GB"
    std::string totalText; // "(16GB)"
};

struct StorageFigures {
    std::string name;
    std::optional<std::int64_t> freeBytes; // absent without a volume
    std::optional<std::int64_t> capacityBytes;
    std::string freeText = std::string("GB");
    std::string capacityText = std::string("()");
};

// Rates in bytes per second; NaN before a rate could be measured.
struct NetworkFigures {
    double downloadRate = 0.0;
    double uploadRate = 0.0;
    std::string downloadText{kInitialRateText};
    std::string uploadText{kInitialRateText};
};

struct DashboardFigures {
    CPUFigures cpu;
    RAMFigures ram;
    StorageFigures storage;
    NetworkFigures network;
};

// Used memory from one reading of the kernel's statistics, against total, the
// memory the total label names.
RAMFigures ramFigures(const metrics::MemoryFigures& memory, double totalGigabytes);

// The memory the total label names, in gigabytes: the installed memory where the
// kernel lists its memory blocks (16 GB on a 16 GB laptop, whatever firmware,
// kernel and graphics keep for themselves), else the memory the kernel manages
// (MemTotal); NaN when neither can be read.
double memoryTotalGigabytes();

// The volume's free space and capacity; the initial texts without a volume.
StorageFigures storageFigures(const metrics::VolumeInfo* volume);

// Rates from byte growth over elapsedSeconds; unknownRates() unless time passed.
NetworkFigures networkFigures(double receivedGrowth, double sentGrowth, double elapsedSeconds);
// NaN rates and their text, "0 KB/s": no reading.
NetworkFigures unknownRates();

} // namespace vantrel::figures
