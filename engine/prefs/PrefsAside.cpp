#include "engine/prefs/PrefsAside.h"

#include "engine/prefs/DurableFile.h"

#include <fcntl.h>
#include <stdio.h> // renameat2
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {
namespace {

// Numbered names are easy for a player to find; past these the names are made unique instead.
constexpr int kNumberedNames = 9999;

std::filesystem::path numbered(const std::filesystem::path& file, int n) {
    std::filesystem::path aside = file;
    aside += ".damaged-" + std::to_string(n);
    return aside;
}

std::string uniquePattern(const std::filesystem::path& file) {
    return file.string() + ".damaged-XXXXXX";
}

} // namespace

std::filesystem::path PrefsAside::keep(const std::filesystem::path& file, std::string& error) const {
    return m_kind == Kind::Copy ? copy(file, error) : move(file, error);
}

std::filesystem::path PrefsAside::copy(const std::filesystem::path& file, std::string& error) const {
    std::filesystem::path aside;
    int fd = -1;
    for (int n = 1; n <= kNumberedNames && fd < 0; ++n) {
        aside = numbered(file, n);
        // O_EXCL: an earlier aside, or anything else at that name, is never written over.
        fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) {
            error = "cannot create " + aside.filename().string() + ": " + DurableFile::errnoText(errno);
            return {};
        }
    }
    if (fd < 0) {
        std::string pattern = uniquePattern(file);
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) {
            error = "every numbered name is taken and cannot create a unique one: " +
                    DurableFile::errnoText(errno);
            return {};
        }
        aside = pattern;
        ::fchmod(fd, 0644);
    }

    bool ok = DurableFile::writeAll(fd, m_bytes);
    if (!ok) {
        error = "cannot write " + aside.filename().string() + ": " + DurableFile::errnoText(errno);
    } else if (::fsync(fd) != 0) {
        ok = false;
        error = "cannot flush " + aside.filename().string() + " to disk: " + DurableFile::errnoText(errno);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = "cannot close " + aside.filename().string() + ": " + DurableFile::errnoText(errno);
    }
    if (ok) {
        // The new name must reach the disk before the file it protects may be replaced.
        ok = DurableFile::syncFolder(file.parent_path(), error);
    }
    if (!ok) {
        // A partial copy would look like a kept file that is not one.
        ::unlink(aside.c_str());
        return {};
    }
    return aside;
}

// Nothing readable is lost if a power cut undoes a rename aside, so the folder is not flushed for it:
// the rename has happened either way and must be reported as done.
std::filesystem::path PrefsAside::move(const std::filesystem::path& file, std::string& error) const {
    for (int n = 1; n <= kNumberedNames; ++n) {
        const std::filesystem::path aside = numbered(file, n);
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            return aside;
        }
        if (errno == EEXIST) {
            continue;
        }
        if (errno != EINVAL && errno != ENOSYS) {
            error = "cannot rename it to " + aside.filename().string() + ": " + DurableFile::errnoText(errno);
            return {};
        }
        // A file system without no-replace renames: look first (a small race, but no worse).
        struct stat info {};
        if (::lstat(aside.c_str(), &info) == 0) {
            continue;
        }
        if (::rename(file.c_str(), aside.c_str()) != 0) {
            error = "cannot rename it to " + aside.filename().string() + ": " + DurableFile::errnoText(errno);
            return {};
        }
        return aside;
    }

    // Every numbered name is taken: reserve a unique one, then rename onto the reservation, which a
    // rename may replace as it is the same kind of entry (a folder for a folder, else a file).
    struct stat info {};
    const bool isFolder = ::lstat(file.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    std::string pattern = uniquePattern(file);
    if (isFolder) {
        if (::mkdtemp(pattern.data()) == nullptr) {
            error = "every numbered name is taken and cannot create a unique one: " +
                    DurableFile::errnoText(errno);
            return {};
        }
    } else {
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) {
            error = "every numbered name is taken and cannot create a unique one: " +
                    DurableFile::errnoText(errno);
            return {};
        }
        ::close(fd);
    }
    if (::rename(file.c_str(), pattern.c_str()) != 0) {
        error = "cannot rename it to " + std::filesystem::path(pattern).filename().string() + ": " +
                DurableFile::errnoText(errno);
        if (isFolder) {
            ::rmdir(pattern.c_str());
        } else {
            ::unlink(pattern.c_str());
        }
        return {};
    }
    return pattern;
}

} // namespace engine
