#include "engine/prefs/PrefsWriter.h"

#include "engine/core/Log.h"
#include "engine/prefs/DurableFile.h"
#include "engine/prefs/PrefsFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

std::filesystem::path PrefsWriter::filePath(const std::filesystem::path& folder) {
    return folder / "prefs.dat";
}

std::filesystem::path PrefsWriter::tempPath(const std::filesystem::path& file) {
    std::filesystem::path temp = file;
    temp += ".tmp";
    return temp;
}

std::filesystem::path PrefsWriter::targetPath(const std::filesystem::path& folder, std::string& problem) {
    std::filesystem::path at = filePath(folder);
    // The same bound the system puts on links followed while opening a path.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return at;
        }
        std::error_code ec;
        const std::filesystem::path to = std::filesystem::read_symlink(at, ec);
        if (ec) {
            problem = "cannot read the link " + at.string() + ": " + ec.message();
            return {};
        }
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    problem = filePath(folder).string() + " is a loop of links";
    return {};
}

void PrefsWriter::removeLeftovers(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> temps{tempPath(filePath(folder))};
    std::string problem;
    const std::filesystem::path target = targetPath(folder, problem);
    if (!target.empty() && target != filePath(folder)) {
        temps.push_back(tempPath(target));
    }
    for (const std::filesystem::path& temp : temps) {
        // Something else than a file at the usual name (a folder, say) is not ours to remove.
        struct stat info {};
        if (::lstat(temp.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            ::unlink(temp.c_str());
        }
        // Unique names used while the usual one was in the way: "<temp>-" and six characters.
        const std::string prefix = temp.filename().string() + "-";
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(temp.parent_path(), ec)) {
            const std::string name = entry.path().filename().string();
            std::error_code typeError;
            if (name.size() == prefix.size() + 6 && name.starts_with(prefix) &&
                entry.is_regular_file(typeError) && !entry.is_symlink(typeError)) {
                ::unlink(entry.path().c_str());
            }
        }
    }
}

PrefsWriter::PrefsWriter(std::filesystem::path folder, std::vector<std::pair<std::string, PrefValue>> onDisk,
                         bool writeNow, std::optional<PrefsAside> unkept)
    : m_folder(std::move(folder)), m_unsaved(writeNow), m_unkept(std::move(unkept)),
      m_attemptsRequested(writeNow ? 1 : 0) {
    m_thread = std::thread(&PrefsWriter::run, this, std::move(onDisk));
}

PrefsWriter::~PrefsWriter() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void PrefsWriter::submit(PrefsBatch batch) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(batch));
    }
    m_wake.notify_one();
    poll();
}

void PrefsWriter::poll() {
    if (!m_failingFlag.load(std::memory_order_relaxed)) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(m_mutex);
    // One retry per interval: none while a pass runs or a request is already waiting for one.
    if (m_failing && !m_writing && m_attemptsRequested == m_attemptsStarted &&
        now - m_failedAt >= m_retryInterval) {
        ++m_attemptsRequested;
        m_wake.notify_one();
    }
}

bool PrefsWriter::flush() {
    std::unique_lock lock(m_mutex);
    const std::uint64_t ticket = ++m_attemptsRequested;
    m_wake.notify_one();
    // The pass that answers this ticket began after every batch submitted so far was queued.
    m_done.wait(lock, [&] { return m_attemptsFinished >= ticket; });
    return !m_failing;
}

void PrefsWriter::apply(PrefsBatch& batch) {
    if (batch.clearAll) {
        m_unsaved = m_unsaved || !m_state.empty();
        m_state.clear();
    }
    for (auto& [key, value] : batch.changes) {
        if (value) {
            m_state.insert_or_assign(std::move(key), std::move(*value));
        } else {
            m_state.erase(key);
        }
        m_unsaved = true;
    }
}

void PrefsWriter::run(std::vector<std::pair<std::string, PrefValue>> onDisk) {
    for (auto& [key, value] : onDisk) {
        m_state.insert_or_assign(std::move(key), std::move(value));
    }
    onDisk = {};

    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock,
                    [this] { return m_stop || !m_queue.empty() || m_attemptsRequested > m_attemptsStarted; });
        if (m_stop) {
            return;
        }
        std::vector<PrefsBatch> batches;
        batches.swap(m_queue);
        const std::uint64_t pass = m_attemptsRequested;
        const bool requested = pass > m_attemptsStarted;
        m_attemptsStarted = pass;
        m_writing = true;
        lock.unlock();

        // Every queued frame is applied before writing, so a backlog costs one write of the newest state.
        for (auto& batch : batches) {
            apply(batch);
        }
        batches.clear();
        // While writes fail, new frames only join the unsaved state; the next try waits for a
        // request (retry interval or flush) so a full disk is not hammered every frame.
        // m_failing is written by this thread only, so reading it unlocked here is safe.
        bool attempted = false;
        bool ok = false;
        if (m_unsaved && (!m_failing || requested)) {
            attempted = true;
            std::string error;
            ok = replaceFile(PrefsFile::encode(m_state), error);
            if (ok) {
                m_unsaved = false;
                if (m_failing) {
                    log().info("Preferences: saved {} again; nothing was lost", filePath(m_folder).string());
                }
            } else if (!m_failing) {
                log().warn("Preferences: could not save {}: {}; the changes stay in memory and saving "
                           "is retried",
                           filePath(m_folder).string(), error);
            }
        }
        // Logged before the pass is marked finished, so a returning flush() has its line in the log.
        lock.lock();
        m_writing = false;
        if (attempted) {
            if (ok) {
                m_writesCompleted.fetch_add(1, std::memory_order_release);
                m_failing = false;
            } else {
                m_failing = true;
                m_failedAt = std::chrono::steady_clock::now();
            }
            m_failingFlag.store(m_failing, std::memory_order_relaxed);
        }
        m_attemptsFinished = pass;
        m_done.notify_all();
    }
}

int PrefsWriter::openTemp(const std::filesystem::path& target, std::filesystem::path& temp,
                          std::string& error) {
    temp = tempPath(target);
    // No following a link planted at the temporary name, and no waiting on a pipe put there.
    constexpr int kFlags = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(temp.c_str(), kFlags, 0644);
    if (fd < 0 && errno == ENOENT && target == filePath(m_folder)) {
        // The folder was removed while the game ran: make it again. A link's folder is not ours to
        // make: it may be a drive that is not there now.
        std::error_code ec;
        std::filesystem::create_directories(m_folder, ec);
        if (ec) {
            error = "cannot create the folder: " + ec.message();
            return -1;
        }
        fd = ::open(temp.c_str(), kFlags, 0644);
    }
    std::string inTheWay;
    if (fd >= 0) {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
            inTheWay = "it is not a file";
            ::close(fd);
            fd = -1;
        }
    } else if (errno == EISDIR) {
        inTheWay = "it is a folder";
    } else if (errno == ELOOP) {
        inTheWay = "it is a link";
    } else if (errno == ENXIO || errno == ETXTBSY || errno == EWOULDBLOCK) {
        inTheWay = "it is not a file";
    } else {
        error = "cannot create " + temp.string() + ": " + DurableFile::errnoText(errno);
        return -1;
    }
    if (fd >= 0) {
        return fd;
    }

    // What is at the usual name belongs to someone: leave it and write under a name of our own.
    if (!m_toldTempInTheWay) {
        m_toldTempInTheWay = true;
        log().warn("Preferences: {} is in the way ({}); left it alone and saving through a temporary "
                   "file of another name",
                   temp.string(), inTheWay);
    }
    std::string pattern = temp.string() + "-XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        error =
            "cannot create a temporary file beside " + target.string() + ": " + DurableFile::errnoText(errno);
        return -1;
    }
    ::fchmod(fd, 0644);
    temp = pattern;
    return fd;
}

bool PrefsWriter::replaceFile(const std::string& bytes, std::string& error) {
    if (bytes.size() > PrefsFile::kMaxFileSize) {
        // The game would refuse such a file on its next start; the old one is worth more.
        error = "the stored values take " + std::to_string(bytes.size()) + " bytes, more than the " +
                std::to_string(PrefsFile::kMaxFileSize) + " the game reads back";
        return false;
    }
    if (m_unkept) {
        struct stat info {};
        const std::filesystem::path file = filePath(m_folder);
        if (m_unkept->kind() == PrefsAside::Kind::Move && ::lstat(file.c_str(), &info) != 0 &&
            errno == ENOENT) {
            m_unkept.reset(); // gone meanwhile: nothing is left there to write over
        } else {
            std::string asideError;
            const std::filesystem::path aside = m_unkept->keep(file, asideError);
            if (aside.empty()) {
                error = "cannot keep what " + file.filename().string() + " holds aside (" + asideError +
                        "), so it is not replaced";
                return false;
            }
            if (m_unkept->kind() == PrefsAside::Kind::Copy) {
                log().info("Preferences: kept a copy of the damaged {} as {}", file.string(), aside.string());
            } else {
                log().info("Preferences: kept the unreadable {} as {}", file.string(), aside.string());
            }
            m_unkept.reset();
        }
    }

    std::string problem;
    const std::filesystem::path target = targetPath(m_folder, problem);
    if (target.empty()) {
        error = problem;
        return false;
    }
    std::filesystem::path temp;
    const int fd = openTemp(target, temp, error);
    if (fd < 0) {
        return false;
    }

    bool ok = DurableFile::writeAll(fd, bytes);
    if (!ok) {
        error = "cannot write " + temp.filename().string() + ": " + DurableFile::errnoText(errno);
    } else if (::fsync(fd) != 0) {
        ok = false;
        error = "cannot flush " + temp.filename().string() + " to disk: " + DurableFile::errnoText(errno);
    }
    // Some file systems report a failed write only when the file is closed.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = "cannot close " + temp.filename().string() + ": " + DurableFile::errnoText(errno);
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = "cannot replace " + target.string() + ": " + DurableFile::errnoText(errno);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }

    // Until the folder itself is on disk, a power cut could still bring back the old name.
    return DurableFile::syncFolder(target.parent_path(), error);
}

} // namespace engine
