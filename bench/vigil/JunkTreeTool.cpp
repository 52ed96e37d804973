// The junk scan and clean as a command, for timing against du and rm:
//   vigil_junk_tree generate <folder> [files] [folders]   lays out a test tree
//   vigil_junk_tree scan <folder> [threads]               prints files and bytes, and what the
//                                                         held result and the scan's peak cost per file
//   vigil_junk_tree clean <folder> [threads]              scans, then deletes every file; exits 1 unless
//                                                         it found files and deleted every one
// The tree is uneven on purpose: top-level folder k holds k+1 shares of the
// leaf folders, so a thread per top-level folder would wait on the largest.

#include "platform/Vigil/JunkCleaner.h"
#include "platform/Vigil/JunkScanner.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int topFolders = 16;

// What the process holds: its anonymous resident memory (kB, from its status file)
// and the bytes malloc has handed out and not taken back (large blocks included).
struct Held {
    long anonymousKiB = 0;
    long residentKiB = 0;
    long peakResidentKiB = 0; // the process's high-water mark so far
    long long heapBytes = 0;
};

Held heldNow()
{
    Held held;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("RssAnon:")) {
            held.anonymousKiB = std::atol(line.c_str() + 8);
        } else if (line.starts_with("VmRSS:")) {
            held.residentKiB = std::atol(line.c_str() + 6);
        } else if (line.starts_with("VmHWM:")) {
            held.peakResidentKiB = std::atol(line.c_str() + 6);
        }
    }
    const auto heap = mallinfo2();
    held.heapBytes = static_cast<long long>(heap.uordblks + heap.hblkhd);
    return held;
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int generate(const fs::path& root, long files, long folders)
{
    std::mt19937 random(42);
    std::uniform_int_distribution<int> size(0, 512);
    const long shares = topFolders * (topFolders + 1) / 2;
    const long filesPerFolder = files / folders;
    const std::string contents(512, 'j');
    long made = 0;
    for (int top = 0; top < topFolders; ++top) {
        const long leaves = top + 1 == topFolders ? folders - made : folders * (top + 1) / shares;
        for (long leaf = 0; leaf < leaves; ++leaf, ++made) {
            const auto folder = root / ("top" + std::to_string(top)) / ("group" + std::to_string(leaf / 50)) /
                                ("leaf" + std::to_string(leaf));
            fs::create_directories(folder);
            for (long file = 0; file < filesPerFolder; ++file) {
                std::ofstream(folder / ("cache" + std::to_string(file) + ".bin"), std::ios::binary)
                    .write(contents.data(), size(random));
            }
        }
    }
    std::printf("%ld files in %ld leaf folders under %s\n", made * filesPerFolder, made, root.c_str());
    return 0;
}

vantrel::vigil::ScanReport scan(const fs::path& root, unsigned threads)
{
    return vantrel::vigil::scanFolders({{root, vantrel::vigil::JunkRule::everyFile}}, {.threads = threads});
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: vigil_junk_tree generate|scan|clean <folder> [count...]\n", stderr);
        return 2;
    }
    const std::string action = argv[1];
    const fs::path root = argv[2];
    const auto number = [&](int index, long fallback) { return argc > index ? std::atol(argv[index]) : fallback; };
    if (action == "generate") {
        return generate(root, number(3, 200000), number(4, 10000));
    }
    const auto threads = static_cast<unsigned>(number(3, 0));
    const Held before = heldNow();
    const auto start = Clock::now();
    const auto report = scan(root, threads);
    const double scanSeconds = secondsSince(start);
    const std::int64_t bytes = report.files.totalSize();
    if (action == "scan") {
        const Held after = heldNow();
        const double files = std::max<double>(1, static_cast<double>(report.files.size()));
        std::printf("%zu files, %lld bytes (%.3f s)\n", report.files.size(), static_cast<long long>(bytes),
                    scanSeconds);
        std::printf("held: %.0f bytes per file in use on the heap, %.0f bytes per file of anonymous memory\n",
                    static_cast<double>(after.heapBytes - before.heapBytes) / files,
                    static_cast<double>(after.anonymousKiB - before.anonymousKiB) * 1024 / files);
        std::printf("peak: %.0f bytes per file resident above the start (%ld kB at the peak)\n",
                    static_cast<double>(after.peakResidentKiB - before.residentKiB) * 1024 / files,
                    after.peakResidentKiB);
        return 0;
    }
    if (action == "clean") {
        const auto cleanStart = Clock::now();
        const auto cleaned = vantrel::vigil::cleanFiles(report.files);
        std::fprintf(stderr, "scan %.3f s, clean %.3f s: %s\n", scanSeconds, secondsSince(cleanStart),
                     vantrel::vigil::describeClean(cleaned).c_str());
        // A clean that found nothing, or left some of what it found, is not the
        // work being timed: fail it rather than let its time stand.
        if (report.files.empty() || cleaned.deletedFiles != report.files.size() || cleaned.failures() != 0) {
            std::fprintf(stderr, "the clean deleted %zu of the %zu files scanned under %s\n", cleaned.deletedFiles,
                         report.files.size(), root.c_str());
            return 1;
        }
        return 0;
    }
    return 2;
}
