#include "engine/prefs/PrefsWriter.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefsFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {
namespace {

std::string errnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::filesystem::path PrefsWriter::filePath(const std::filesystem::path& folder) {
    return folder / "prefs.dat";
}

std::filesystem::path PrefsWriter::tempPath(const std::filesystem::path& folder) {
    return folder / "prefs.dat.tmp";
}

PrefsWriter::PrefsWriter(std::filesystem::path folder, std::vector<std::pair<std::string, PrefValue>> onDisk,
                         bool writeNow)
    : m_folder(std::move(folder)), m_unsaved(writeNow), m_attemptsRequested(writeNow ? 1 : 0) {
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

bool PrefsWriter::replaceFile(const std::string& bytes, std::string& error) const {
    const std::filesystem::path target = filePath(m_folder);
    const std::filesystem::path temp = tempPath(m_folder);

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ENOENT) {
        // The folder was removed while the game ran: make it again.
        std::error_code ec;
        std::filesystem::create_directories(m_folder, ec);
        if (ec) {
            error = "cannot create the folder: " + ec.message();
            return false;
        }
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    if (fd < 0) {
        error = "cannot create " + temp.filename().string() + ": " + errnoText(errno);
        return false;
    }

    bool ok = writeAll(fd, bytes);
    if (!ok) {
        error = "cannot write " + temp.filename().string() + ": " + errnoText(errno);
    } else if (::fsync(fd) != 0) {
        ok = false;
        error = "cannot flush " + temp.filename().string() + " to disk: " + errnoText(errno);
    }
    // Some file systems report a failed write only when the file is closed.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = "cannot close " + temp.filename().string() + ": " + errnoText(errno);
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = "cannot replace " + target.filename().string() + ": " + errnoText(errno);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }

    // Until the folder itself is on disk, a power cut could still bring back the old name.
    const int dir = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        error = "cannot open the folder to flush it: " + errnoText(errno);
        return false;
    }
    // File systems that cannot flush a folder say EINVAL; their renames need nothing more.
    const bool dirOk = ::fsync(dir) == 0 || errno == EINVAL;
    if (!dirOk) {
        error = "cannot flush the folder to disk: " + errnoText(errno);
    }
    ::close(dir);
    return dirOk;
}

} // namespace engine
