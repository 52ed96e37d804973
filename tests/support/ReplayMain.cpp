// Without libFuzzer (gcc builds): runs the fuzz target once on every file of
// the folders and files named on the command line.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Defined by the fuzz target built with this file; it is called once per input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void replay(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    // Reads the whole file as raw bytes; an unreadable file gives zero bytes, which are still
    // passed on.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(stream)), {});
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

int main(int argc, char* argv[])
{
    int files = 0;
    for (int index = 1; index < argc; ++index) {
        const std::filesystem::path path(argv[index]);
        // A folder is walked recursively and only its regular files are replayed; a named path
        // that is neither is skipped without a message.
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
                if (entry.is_regular_file()) {
                    replay(entry.path());
                    ++files;
                }
            }
        } else if (std::filesystem::is_regular_file(path)) {
            replay(path);
            ++files;
        }
    }
    std::printf("replayed %d inputs\n", files);
    // Exits 1 when nothing was replayed, so a wrong path or an empty corpus folder fails the run
    // instead of passing unnoticed.
    return files > 0 ? 0 : 1;
}
