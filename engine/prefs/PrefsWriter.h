#pragma once
// The background thread that puts the preferences on disk, one whole frame at a time.
#include "engine/prefs/PrefValue.h"
#include "engine/prefs/PrefsAside.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

/// One frame's changes, handed from the main thread to the writer.
struct PrefsBatch {
    /// The frame deleted every key; applied before `changes`.
    bool clearAll = false;
    /// Each key changed in the frame with its value at the end of the frame (nullopt: deleted).
    std::vector<std::pair<std::string, std::optional<PrefValue>>> changes;
};

/// Owns the writer thread and its own copy of the stored state. Each write puts the state after
/// some whole frame into `folder/prefs.dat`: a new temporary file, flushed to disk, renamed over
/// the old one, then the folder flushed. When prefs.dat is a link, the file it leads to is written
/// that way instead, with the temporary file beside it, and the link stays. Batches queued while a
/// write runs are merged into one write of the newest state. A failed write leaves the old file
/// untouched, keeps the changes, logs once until a write succeeds again, and is retried after the
/// retry interval. Every member except the thread itself is called from the main thread only.
class PrefsWriter {
public:
    /// Starts the thread. `onDisk` is what the file holds now; with `writeNow` the state is written
    /// at once (used after a damaged file, so the readable part is saved again). With `unkept`, the
    /// entry at prefs.dat holds what the game could not read and could not yet be kept aside: every
    /// write first tries to keep it and fails, leaving prefs.dat as it is, until that works.
    PrefsWriter(std::filesystem::path folder, std::vector<std::pair<std::string, PrefValue>> onDisk,
                bool writeNow, std::optional<PrefsAside> unkept = std::nullopt);
    /// Stops and joins the thread. Does not write what is still queued: call flush() first.
    ~PrefsWriter();
    /// Not copyable or movable: it owns a thread that points back at it.
    PrefsWriter(const PrefsWriter&) = delete;
    PrefsWriter& operator=(const PrefsWriter&) = delete;

    /// Hands over one frame's changes; returns at once. Also runs the retry check of poll().
    void submit(PrefsBatch batch);
    /// Called once a frame: after a failed write, asks for a retry once the retry interval has
    /// passed since the failure. Costs one atomic load while writes succeed.
    void poll();
    /// Blocks until everything submitted so far has been written, trying once more at once if the
    /// last write failed. Returns true when the file holds all of it.
    bool flush();
    /// Time between retries after a failed write (default 1 s; tests use 0 to retry every frame).
    void setRetryInterval(std::chrono::milliseconds interval) { m_retryInterval = interval; }
    /// Number of successful file replacements so far.
    [[nodiscard]] std::uint64_t writesCompleted() const {
        return m_writesCompleted.load(std::memory_order_acquire);
    }
    /// Path of the preferences file in `folder`.
    static std::filesystem::path filePath(const std::filesystem::path& folder);
    /// Path of the temporary file a write goes through before its rename, beside `file`. When
    /// something other than a file is in the way there, writes use a unique name `<that>-XXXXXX`.
    static std::filesystem::path tempPath(const std::filesystem::path& file);
    /// The file a write replaces: prefs.dat in `folder`, or where its chain of links leads (the
    /// file need not exist). Empty, with `problem` set, when the links go round in a loop.
    static std::filesystem::path targetPath(const std::filesystem::path& folder, std::string& problem);
    /// Removes the temporary files a write that a crash cut short may have left beside the target;
    /// they hold nothing the real file lacks. Called before the writer starts.
    static void removeLeftovers(const std::filesystem::path& folder);

private:
    void run(std::vector<std::pair<std::string, PrefValue>> onDisk);
    void apply(PrefsBatch& batch);
    bool replaceFile(const std::string& bytes, std::string& error);
    int openTemp(const std::filesystem::path& target, std::filesystem::path& temp, std::string& error);

    const std::filesystem::path m_folder;
    std::chrono::milliseconds m_retryInterval{1000}; // main thread only

    // Writer thread only: the state as the writer knows it and whether the file lags behind it.
    PrefMap m_state;
    bool m_unsaved = false;
    std::optional<PrefsAside> m_unkept;
    bool m_toldTempInTheWay = false;

    // Shared between the threads, guarded by m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_wake; // writer waits for batches, attempt requests or stop
    std::condition_variable m_done; // flush waits for its attempt to finish
    std::vector<PrefsBatch> m_queue;
    std::uint64_t m_attemptsRequested = 0; // a request makes the writer try even while failing
    std::uint64_t m_attemptsStarted = 0;   // value of m_attemptsRequested when the last pass began
    std::uint64_t m_attemptsFinished = 0;  // value of m_attemptsRequested when the last pass ended
    bool m_writing = false;
    bool m_failing = false;
    std::chrono::steady_clock::time_point m_failedAt;
    bool m_stop = false;

    std::atomic<bool> m_failingFlag{false}; // mirrors m_failing so poll() need not lock
    std::atomic<std::uint64_t> m_writesCompleted{0};
    std::thread m_thread; // last: starts after every member above exists
};

} // namespace engine
