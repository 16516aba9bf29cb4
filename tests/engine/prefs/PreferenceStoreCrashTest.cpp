// Durability: a game killed at any moment leaves a sound file holding one whole, recent frame, and
// one killed while it rewrites a damaged file loses nothing that could be read from it.
#include "engine/prefs/PreferenceStore.h"

#include "engine/prefs/PrefsFile.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <thread>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kKeys = 50;

// The child: every frame writes its number into all keys, ends the frame, then tells the parent
// the frame was handed over. Bounded in frames and time in case the parent never kills it.
[[noreturn]] void playFrames(const std::filesystem::path& folder, int report) {
    setLogToConsole(false);
    PreferenceStore store(folder);
    const auto giveUp = Clock::now() + 10s;
    for (std::int32_t frame = 1; frame <= 100000 && Clock::now() < giveUp; ++frame) {
        for (int k = 0; k < kKeys; ++k) {
            store.setInt("k" + std::to_string(k), frame);
        }
        store.setInt("frame", frame);
        store.endFrame();
        if (::write(report, &frame, sizeof frame) != sizeof frame) {
            break;
        }
        std::this_thread::sleep_for(1ms);
    }
    ::_exit(0);
}

/// Starts a child playing frames in `folder`; its reports arrive on fds[0], the parent's end (the
/// child's end is closed here). Returns the child's id, or -1 when no child could be started.
pid_t startPlayer(const std::filesystem::path& folder, int (&fds)[2]) {
    if (::pipe(fds) != 0) {
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        playFrames(folder, fds[1]);
    }
    ::close(fds[1]);
    return child;
}

struct Report {
    Clock::time_point at;
    std::int32_t frame;
};

// Collects the child's frame reports with the time each arrived, until `until`.
void collectReports(int fd, Clock::time_point until, std::vector<Report>& reports, std::string& partial) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) {
            return;
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            return;
        }
        partial.append(buffer, static_cast<std::size_t>(n));
        const auto now = Clock::now();
        while (partial.size() >= sizeof(std::int32_t)) {
            std::int32_t frame = 0;
            std::memcpy(&frame, partial.data(), sizeof frame);
            partial.erase(0, sizeof frame);
            reports.push_back({now, frame});
        }
    }
}

// A killed process leaves its written pages in the page cache, so flushing to disk plays no part in
// what a kill can lose. A RAM-backed folder keeps the 100 ms check about the store's own hand-over
// and not about other programs sharing the disk (bench/PrefsBench.cpp measures the real disk).
std::filesystem::path crashTestParent() {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                         : std::filesystem::temp_directory_path();
}

TEST(PreferenceStoreCrashTest, AKilledGameLeavesOneWholeRecentFrame) {
    testing_support::TempFolder temp("prefs", crashTestParent());
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const auto stopBy = Clock::now() + 25s;
    int runs = 0;
    int runsWithADueFrame = 0;
    for (; runs < 40 && Clock::now() < stopBy; ++runs) {
        const std::filesystem::path folder = temp.path() / ("run-" + std::to_string(runs));
        int fds[2];
        const pid_t child = startPlayer(folder, fds);
        ASSERT_GE(child, 0);

        std::vector<Report> reports;
        std::string partial;
        const auto killAt = Clock::now() + std::chrono::milliseconds(20 + rng() % 280);
        collectReports(fds[0], killAt, reports, partial);
        const auto killedAt = Clock::now();
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed, run " << runs;

        // Every frame handed over more than 100 ms before the kill must be on disk.
        std::int32_t due = 0;
        for (const Report& r : reports) {
            if (r.at + 100ms <= killedAt) {
                due = std::max(due, r.frame);
            }
        }
        runsWithADueFrame += due > 0 ? 1 : 0;

        clearLogLines();
        const PreferenceStore store(folder);
        EXPECT_FALSE(logContains("damaged")) << "run " << runs;
        EXPECT_EQ(prefs_test::countFiles(folder, "prefs.dat.damaged"), 0) << "run " << runs;
        const int frame = store.getInt("frame", 0);
        EXPECT_GE(frame, due)
            << "run " << runs << ": frame " << due
            << " was handed over more than 100 ms before the kill, but the file holds frame " << frame;
        int mixed = 0;
        for (int k = 0; k < kKeys; ++k) {
            const std::string key = "k" + std::to_string(k);
            mixed += frame == 0 ? (store.hasKey(key) ? 1 : 0) : (store.getInt(key, -1) != frame ? 1 : 0);
        }
        EXPECT_EQ(mixed, 0) << "run " << runs << ": keys of frame " << frame << " are from other frames";
    }
    EXPECT_GE(runs, 10);
    EXPECT_GE(runsWithADueFrame, 3) << "too few runs lived long enough to check durability";
}

// A file of 20 records with one of them damaged, as the game might find it on a worn disk.
std::string damagedFile() {
    PrefMap values;
    for (int r = 0; r < 20; ++r) {
        values["r" + std::to_string(r)] = std::int32_t{1000 + r};
    }
    std::string bytes = PrefsFile::encode(values);
    const std::size_t at = bytes.find("r13") + 3; // the value of record "r13"
    bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
    return bytes;
}

// Waits for `count` changes to the folder's entries (or `until`), so a kill lands right after them.
void waitForChanges(int watch, int count, Clock::time_point until) {
    alignas(inotify_event) char buffer[4096];
    while (count > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) {
            return;
        }
        pollfd p{watch, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) {
            continue;
        }
        const ssize_t n = ::read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n && count > 0; --count) {
            at += static_cast<ssize_t>(sizeof(inotify_event) +
                                       reinterpret_cast<inotify_event*>(buffer + at)->len);
        }
    }
}

TEST(PreferenceStoreCrashTest, AKillDuringTheFirstSaveAfterADamagedLoadLosesNothing) {
    // A real disk: its flushes make the steps of that first save last long enough to be hit.
    testing_support::TempFolder temp("prefs");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const std::string damaged = damagedFile();
    const PrefsFileContents readable = PrefsFile::decode(damaged);
    ASSERT_FALSE(readable.intact);
    ASSERT_FALSE(readable.entries.empty());

    const auto stopBy = Clock::now() + 25s;
    int runs = 0;
    int runsBeforeTheRewrite = 0;
    for (; runs < 40 && Clock::now() < stopBy; ++runs) {
        const std::filesystem::path folder = temp.path() / ("run-" + std::to_string(runs));
        std::filesystem::create_directories(folder);
        prefs_test::writeBytes(folder / "prefs.dat", damaged);
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, folder.c_str(),
                                      IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                                          IN_DELETE),
                  0);
        int fds[2];
        const pid_t child = startPlayer(folder, fds);
        ASSERT_GE(child, 0);

        // Half the runs kill right after one of the first steps on disk (keeping the damaged file,
        // writing the file of what was read, renaming it), the other half at some moment early on.
        const auto until = Clock::now() + std::chrono::milliseconds(runs % 2 == 0 ? 2000 : rng() % 40);
        waitForChanges(watch, runs % 2 == 0 ? 1 + static_cast<int>(rng() % 10) : 1000, until);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(fds[0]);
        ::close(watch);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed, run " << runs;

        // A preferences file is always there, and what could not be read is still kept somewhere.
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / "prefs.dat")) << "run " << runs;
        const bool beforeTheRewrite = prefs_test::readBytes(folder / "prefs.dat") == damaged;
        runsBeforeTheRewrite += beforeTheRewrite ? 1 : 0;
        bool damageKept = beforeTheRewrite;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            damageKept = damageKept || (entry.path().filename().string().starts_with("prefs.dat.damaged-") &&
                                        prefs_test::readBytes(entry.path()) == damaged);
        }
        EXPECT_TRUE(damageKept) << "run " << runs << ": the damaged file is lost";

        // Every record that could be read from the damaged file is still loaded.
        clearLogLines();
        const PreferenceStore store(folder);
        int lost = 0;
        for (const auto& [key, value] : readable.entries) {
            lost += store.getInt(key, -1) == std::get<std::int32_t>(value) ? 0 : 1;
        }
        EXPECT_EQ(lost, 0) << "run " << runs << ": records readable before the kill were lost";
        const int frame = store.getInt("frame", 0);
        int mixed = 0;
        for (int k = 0; k < kKeys; ++k) {
            const std::string key = "k" + std::to_string(k);
            mixed += frame == 0 ? (store.hasKey(key) ? 1 : 0) : (store.getInt(key, -1) != frame ? 1 : 0);
        }
        EXPECT_EQ(mixed, 0) << "run " << runs << ": keys of frame " << frame << " are from other frames";
    }
    EXPECT_GE(runs, 10);
    EXPECT_GE(runsBeforeTheRewrite, 2) << "too few kills landed before the damaged file was replaced";
}

} // namespace
} // namespace engine
