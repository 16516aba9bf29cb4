#pragma once
// The small steps of writing a file so that it survives a crash: whole writes, flushed folders, and
// the system's reason in words when a step fails.
#include <filesystem>
#include <string>

namespace engine {

/// Helpers shared by the store's writer and by keeping a damaged file aside.
class DurableFile {
public:
    /// Writes all of `bytes` to the open descriptor `fd`, retrying interrupted and short writes.
    /// Returns false on the first real failure, with errno left as the system set it.
    static bool writeAll(int fd, const std::string& bytes);
    /// Flushes the folder's own entry list to disk, so a name just created or renamed in it stays
    /// after a power cut. File systems that cannot flush a folder count as done. On failure returns
    /// false with `error` set.
    static bool syncFolder(const std::filesystem::path& folder, std::string& error);
    /// The system's text for the error number `err` ("No space left on device").
    static std::string errnoText(int err);
};

} // namespace engine
