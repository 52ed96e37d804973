// What the agent keeps per junk file once a scan has answered, on a generated
// cache of 200,000 files in 10,000 folders (VANTREL_JUNK_BENCH_FILES and
// VANTREL_JUNK_BENCH_FOLDERS change the numbers), half of them named like a
// browser's cache entries (40 hex digits), half short. The anchor is the
// agent's earlier shape of a result: a record per file with the name in a
// string of its own and a shared record per folder, built from the same scan.
//
//   build/bin/vigil_benchmarks
//
// Counters, per file: listBytes (what the list itself counts), heapBytes (what
// malloc handed out and has not taken back while the result is held) and
// anonymousBytes (the process's anonymous resident memory, the same way).
// The tree lies in the temporary folder (/tmp for root, whom the scan admits
// only there) and is removed at the end.

#include "platform/Vigil/JunkScanner.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vantrel::vigil::JunkFileList;

long setting(const char* name, long fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && std::atol(value) > 0 ? std::atol(value) : fallback;
}

// The generated cache, made on first use and removed when the program ends.
class JunkTree {
public:
    JunkTree()
    {
        const fs::path parent = ::geteuid() == 0 ? fs::path("/tmp") : fs::temp_directory_path();
        std::string pattern = (parent / "vigil-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("no temporary folder for the junk tree");
        }
        root_ = pattern;
        generate(setting("VANTREL_JUNK_BENCH_FILES", 200000), setting("VANTREL_JUNK_BENCH_FOLDERS", 10000));
    }
    ~JunkTree()
    {
        std::error_code error;
        fs::remove_all(root_, error);
    }
    JunkTree(const JunkTree&) = delete;
    JunkTree& operator=(const JunkTree&) = delete;

    const fs::path& root() const { return root_; }

    static JunkTree& shared()
    {
        static JunkTree tree;
        return tree;
    }

private:
    void generate(long files, long folders)
    {
        std::mt19937 random(42);
        std::uniform_int_distribution<int> size(0, 512);
        std::uniform_int_distribution<int> digit(0, 15);
        const std::string contents(512, 'j');
        const long filesPerFolder = std::max(1L, files / folders);
        for (long folder = 0; folder < folders; ++folder) {
            const auto place = root_ / "cache" / ("top" + std::to_string(folder % 16)) /
                               ("group" + std::to_string(folder / 50)) / ("entries" + std::to_string(folder));
            fs::create_directories(place);
            for (long file = 0; file < filesPerFolder; ++file) {
                std::string name;
                if (file % 2 == 0) {
                    name = "cache" + std::to_string(file) + ".bin";
                } else {
                    for (int i = 0; i < 40; ++i) {
                        name += "0123456789ABCDEF"[digit(random)];
                    }
                }
                std::ofstream(place / name, std::ios::binary).write(contents.data(), size(random));
            }
        }
    }

    fs::path root_;
};

struct Held {
    long long heapBytes = 0;
    long long anonymousBytes = 0;
};

Held heldNow()
{
    Held held;
    const auto heap = mallinfo2();
    held.heapBytes = static_cast<long long>(heap.uordblks + heap.hblkhd);
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("RssAnon:")) {
            held.anonymousBytes = std::atoll(line.c_str() + 8) * 1024;
        }
    }
    return held;
}

JunkFileList scanTree()
{
    return vantrel::vigil::scanFolders({{JunkTree::shared().root() / "cache", vantrel::vigil::JunkRule::everyFile}})
        .files;
}

void report(benchmark::State& state, const Held& before, const Held& after, std::size_t files)
{
    const double count = std::max<double>(1, static_cast<double>(files));
    state.counters["files"] = static_cast<double>(files);
    state.counters["heapBytes"] = static_cast<double>(after.heapBytes - before.heapBytes) / count;
    state.counters["anonymousBytes"] = static_cast<double>(after.anonymousBytes - before.anonymousBytes) / count;
}

void HeldScanResult(benchmark::State& state)
{
    JunkTree::shared();
    for (auto _ : state) {
        state.PauseTiming();
        const Held before = heldNow();
        state.ResumeTiming();
        auto files = std::make_shared<const JunkFileList>(scanTree());
        state.PauseTiming();
        const Held after = heldNow();
        report(state, before, after, files->size());
        state.counters["listBytes"] = static_cast<double>(files->heldBytes()) / static_cast<double>(files->size());
        files.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(HeldScanResult)->Unit(benchmark::kMillisecond)->Iterations(3);

// The earlier shape of one junk file and of the folders on its way.
struct EarlierFolder {
    std::shared_ptr<const EarlierFolder> parent;
    std::string name;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

struct EarlierFile {
    std::int64_t fileSize = 0;
    std::string name;
    std::shared_ptr<const EarlierFolder> folder;
    vantrel::os::FileIdentity identity;
};

std::vector<EarlierFile> earlierShape(const JunkFileList& files)
{
    std::vector<std::shared_ptr<const EarlierFolder>> folders(files.folderCount());
    for (std::uint32_t index = 0; index < files.folderCount(); ++index) {
        const auto parent = files.parentOf(index);
        folders[index] = std::make_shared<const EarlierFolder>(
            EarlierFolder{.parent = parent == vantrel::vigil::noFolder ? nullptr : folders[parent],
                          .name = std::string(files.folderName(index)),
                          .device = files.deviceOf(index),
                          .inode = files.inodeOf(index)});
    }
    std::vector<EarlierFile> earlier;
    earlier.reserve(files.size()); // exact: the scan's own lists had room to spare
    for (const auto& file : files) {
        earlier.push_back(EarlierFile{.fileSize = file.fileSize,
                                      .name = std::string(file.name),
                                      .folder = folders[file.folder],
                                      .identity = file.identity});
    }
    return earlier;
}

void HeldScanResultEarlierShape(benchmark::State& state)
{
    JunkTree::shared();
    for (auto _ : state) {
        state.PauseTiming();
        const Held before = heldNow();
        state.ResumeTiming();
        std::vector<EarlierFile> earlier;
        {
            const auto files = scanTree();
            earlier = earlierShape(files);
        }
        state.PauseTiming();
        const Held after = heldNow();
        report(state, before, after, earlier.size());
        std::vector<EarlierFile>().swap(earlier);
        state.ResumeTiming();
    }
}
BENCHMARK(HeldScanResultEarlierShape)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
