// Durability: a game killed at any moment leaves a sound file holding one whole, recent frame.
#include "engine/prefs/PreferenceStore.h"

#include "tests/engine/prefs/PrefsTestSupport.h"

#include <poll.h>
#include <signal.h>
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
    prefs_test::TempFolder temp(crashTestParent());
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const auto stopBy = Clock::now() + 25s;
    int runs = 0;
    int runsWithADueFrame = 0;
    for (; runs < 40 && Clock::now() < stopBy; ++runs) {
        const std::filesystem::path folder = temp.path() / ("run-" + std::to_string(runs));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            playFrames(folder, fds[1]);
        }
        ::close(fds[1]);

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

} // namespace
} // namespace engine
