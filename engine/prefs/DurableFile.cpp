/*
 * Wraps the POSIX write and folder flush steps and reports failure by return value; opening,
 * flushing and closing the written file stay with the caller.
 */
#include "engine/prefs/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

bool DurableFile::writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A short write moves the start on: if 4 of 10 bytes went out, the next call sends the
        // remaining 6 from offset 4.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool DurableFile::syncFolder(const std::filesystem::path& folder, std::string& error) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        error = "cannot open the folder to flush it: " + errnoText(errno);
        return false;
    }
    // File systems that cannot flush a folder say EINVAL; their renames need nothing more.
    const bool ok = ::fsync(dir) == 0 || errno == EINVAL;
    if (!ok) {
        // The text is built before close(), which may overwrite errno.
        error = "cannot flush the folder to disk: " + errnoText(errno);
    }
    ::close(dir);
    return ok;
}

std::string DurableFile::errnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

} // namespace engine
