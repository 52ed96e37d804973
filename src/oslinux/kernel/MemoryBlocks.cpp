/*
 * Sizes the installed memory as block size times the number of online blocks. block_size_bytes
 * gives the size in hexadecimal, and each memoryN folder whose online file reads 1 adds one block.
 * An unreadable size, no online block or an implausible product makes the answer absent.
 */
#include "oslinux/kernel/MemoryBlocks.h"

#include "oslinux/files/OsRoot.h"
#include "oslinux/kernel/SystemFiles.h"

#include <charconv>
#include <filesystem>
#include <string>

namespace vantrel::os {

std::optional<MemoryBlocks> readMemoryBlocks()
{
    const auto sizeText = readSystemLine("/sys/devices/system/memory/block_size_bytes");
    if (!sizeText) {
        return std::nullopt;
    }
    MemoryBlocks blocks;
    // Hexadecimal, without a 0x.
    const char* digits = sizeText->data();
    const auto [end, error] = std::from_chars(digits, digits + sizeText->size(), blocks.blockSizeBytes, 16);
    if (error != std::errc() || end != digits + sizeText->size()) {
        return std::nullopt;
    }
    // A failing directory walk ends the loop quietly. The blocks counted so far are kept and
    // judged by the check below.
    std::error_code walkError;
    for (std::filesystem::directory_iterator entry(systemPath("/sys/devices/system/memory"), walkError), last;
         !walkError && entry != last; entry.increment(walkError)) {
        const std::string name = entry->path().filename().string();
        if (name.starts_with("memory") && readSystemNumber("/sys/devices/system/memory/" + name + "/online") == 1) {
            ++blocks.onlineBlocks;
        }
    }
    // A block size beyond 1 TiB or a product beyond 2^63 bytes is garbage.
    if (blocks.blockSizeBytes == 0 || blocks.blockSizeBytes > (std::uint64_t{1} << 40) || blocks.onlineBlocks == 0 ||
        blocks.onlineBlocks > (std::uint64_t{1} << 62) / blocks.blockSizeBytes) {
        // The count is compared with 2^62 divided by the block size, so no multiplication can
        // overflow. For example, 128 MiB (2^27) blocks allow at most 2^35 of them.
        return std::nullopt;
    }
    return blocks;
}

} // namespace vantrel::os
