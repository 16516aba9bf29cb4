// The store: values across reloads, whole frames on disk, no needless writes, damaged files, and
// writes that fail and recover without losing anything.
#include "engine/prefs/PreferenceStore.h"

#include "engine/prefs/PrefsFile.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <climits>
#include <functional>
#include <limits>
#include <thread>

namespace engine {
namespace {

using prefs_test::logCount;
using prefs_test::readBytes;
using prefs_test::writeBytes;
using namespace std::string_literals;

std::uint32_t bitsOf(float f) {
    return std::bit_cast<std::uint32_t>(f);
}
float floatFromBits(std::uint32_t bits) {
    return std::bit_cast<float>(bits);
}

class PreferenceStoreTest : public ::testing::Test {
public:
    // A folder that does not exist yet, so every test also covers the store creating it.
    std::filesystem::path folder() const { return m_temp.path() / "Tarmac"; }
    std::filesystem::path file() const { return folder() / "prefs.dat"; }
    std::filesystem::path temp() const { return folder() / "prefs.dat.tmp"; }

    // What is on disk now, read with the file format alone.
    PrefsFileContents onDisk() const { return PrefsFile::decode(readBytes(file())); }

protected:
    void SetUp() override { clearLogLines(); }

    prefs_test::TempFolder m_temp;
};

// ---- values ---------------------------------------------------------------------------------------

struct IntCase {
    const char* key;
    int value;
};
struct FloatCase {
    const char* key;
    std::uint32_t bits;
};
struct StringCase {
    std::string key;
    std::string value;
};

const IntCase kInts[] = {{"GoldAmount", 300}, {"min", INT_MIN}, {"max", INT_MAX}, {"zero", 0}};
const FloatCase kFloats[] = {{"nan", 0x7FC00000U},        {"nan.payload", 0xFFA5A5A5U},
                             {"minus.zero", 0x80000000U}, {"denormal", 0x00000001U},
                             {"inf", 0x7F800000U},        {"volume", bitsOf(0.1f)}};
const StringCase kStrings[] = {{"empty", ""},
                               {"lines", "one\ntwo\r\nthree \"quoted\" 'single' \\ back"},
                               {"nul", "before\0after\0"s},
                               {"binary", "\xff\xfe\x80\x01 not utf-8 \xc3("s},
                               {"key\nwith\0odd bytes"s, "value"},
                               {"long", std::string(100000, 'L')}};

TEST_F(PreferenceStoreTest, ValuesSurviveAReloadBitExact) {
    {
        PreferenceStore store(folder());
        for (const auto& [key, value] : kInts) {
            store.setInt(key, value);
        }
        for (const auto& [key, bits] : kFloats) {
            store.setFloat(key, floatFromBits(bits));
        }
        for (const auto& [key, value] : kStrings) {
            store.setString(key, value);
        }
        store.endFrame();
    }
    const PreferenceStore store(folder());
    for (const auto& [key, value] : kInts) {
        EXPECT_EQ(store.getInt(key, 12345), value) << key;
    }
    for (const auto& [key, bits] : kFloats) {
        EXPECT_EQ(bitsOf(store.getFloat(key, 1.5f)), bits) << key;
    }
    for (const auto& [key, value] : kStrings) {
        EXPECT_EQ(store.getString(key, "default"), value) << key;
    }
    EXPECT_FALSE(logContains("damaged"));
}

TEST_F(PreferenceStoreTest, MissingKeysAndOtherTypesGiveTheDefault) {
    PreferenceStore store(folder());
    store.setInt("i", 5);
    store.setFloat("f", 2.5f);
    store.setString("s", "text");

    EXPECT_EQ(store.getInt("missing", -7), -7);
    EXPECT_EQ(store.getFloat("missing", 0.25f), 0.25f);
    EXPECT_EQ(store.getString("missing", "def"), "def");
    EXPECT_EQ(store.getInt("missing"), 0);
    EXPECT_EQ(store.getString("missing"), "");
    // Keys are case-sensitive.
    EXPECT_FALSE(store.hasKey("I"));
    EXPECT_EQ(store.getInt("I", -1), -1);
    // A key read as another type is not converted.
    EXPECT_EQ(store.getInt("f", -1), -1);
    EXPECT_EQ(store.getInt("s", -1), -1);
    EXPECT_EQ(store.getFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.getString("i", "def"), "def");
    EXPECT_TRUE(store.hasKey("i"));
    EXPECT_TRUE(store.hasKey("f"));
    EXPECT_TRUE(store.hasKey("s"));
}

TEST_F(PreferenceStoreTest, TypeReplacementAndDeletionPersist) {
    {
        PreferenceStore store(folder());
        store.setInt("mode", 1);
        store.setString("mode", "night"); // one key, one type: the string replaces the int
        store.setInt("gone", 1);
        store.setInt("kept", 2);
        store.endFrame();
        store.deleteKey("gone");
        store.deleteKey("never there");
        store.endFrame();
    }
    {
        PreferenceStore store(folder());
        EXPECT_EQ(store.getString("mode"), "night");
        EXPECT_EQ(store.getInt("mode", -1), -1);
        EXPECT_FALSE(store.hasKey("gone"));
        EXPECT_EQ(store.getInt("kept"), 2);
        EXPECT_EQ(onDisk().entries.size(), 2U);

        // Deleting everything and setting a key in the same frame leaves just that key.
        store.deleteAll();
        EXPECT_FALSE(store.hasKey("kept"));
        store.setInt("fresh", 9);
        store.endFrame();
    }
    const PreferenceStore store(folder());
    EXPECT_FALSE(store.hasKey("mode"));
    EXPECT_FALSE(store.hasKey("kept"));
    EXPECT_EQ(store.getInt("fresh"), 9);
}

TEST_F(PreferenceStoreTest, ChangesAfterTheLastFrameAreSavedOnClose) {
    {
        PreferenceStore store(folder());
        store.setInt("GoldAmount", 300); // a quit handler, after the last endFrame()
    }
    EXPECT_EQ(PreferenceStore(folder()).getInt("GoldAmount"), 300);
}

// ---- frames ---------------------------------------------------------------------------------------

TEST_F(PreferenceStoreTest, TheFileHoldsTheStateAtTheEndOfAFrame) {
    PreferenceStore store(folder());
    store.setInt("a", 1);
    store.setInt("b", 1);
    store.endFrame();
    // Part-way through the next frame: these must not reach the disk yet, even when the writer runs.
    store.setInt("a", 2);
    store.deleteKey("b");
    ASSERT_TRUE(store.flush());
    PrefsFileContents disk = onDisk();
    ASSERT_TRUE(disk.intact);
    ASSERT_EQ(disk.entries.size(), 2U);
    EXPECT_TRUE(samePrefValue(disk.entries[0].second, std::int32_t{1}));
    EXPECT_TRUE(samePrefValue(disk.entries[1].second, std::int32_t{1}));

    store.setInt("b", 2);
    store.endFrame();
    ASSERT_TRUE(store.flush());
    disk = onDisk();
    ASSERT_EQ(disk.entries.size(), 2U);
    EXPECT_TRUE(samePrefValue(disk.entries[0].second, std::int32_t{2}));
    EXPECT_TRUE(samePrefValue(disk.entries[1].second, std::int32_t{2}));
}

TEST_F(PreferenceStoreTest, ManyQuickFramesEndWithTheNewestState) {
    PreferenceStore store(folder());
    for (int frame = 1; frame <= 300; ++frame) {
        store.setInt("frame", frame);
        store.setInt("k" + std::to_string(frame % 7), frame);
        store.endFrame();
    }
    ASSERT_TRUE(store.flush());
    const PreferenceStore reloaded(folder());
    EXPECT_EQ(reloaded.getInt("frame"), 300);
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(reloaded.getInt("k" + std::to_string(k)), 294 + k)
            << k; // the last frame with frame % 7 == k
    }
}

TEST_F(PreferenceStoreTest, TheFileIsOnlyEverReplacedWholeByARename) {
    PreferenceStore store(folder());
    store.setInt("GoldAmount", 0);
    store.endFrame();
    ASSERT_TRUE(store.flush());

    // Watch every change to the folder's files while the store writes a few frames.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(
        ::inotify_add_watch(watch, folder().c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO),
        0);
    constexpr int kFrames = 10;
    for (int frame = 1; frame <= kFrames; ++frame) {
        store.setInt("GoldAmount", frame);
        store.setString("garage", std::string(static_cast<std::size_t>(frame) * 10000, 'g'));
        store.endFrame();
        ASSERT_TRUE(store.flush());
    }
    std::vector<std::pair<std::uint32_t, std::string>> events;
    alignas(inotify_event) char buffer[65536];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            events.emplace_back(e->mask, e->len > 0 ? std::string(e->name) : std::string());
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
    ::close(watch);

    // prefs.dat itself is never created, opened for writing or written in place: it only appears
    // by rename, each time after the temporary file was completely written and closed.
    int renames = 0;
    bool tempClosed = false;
    for (const auto& [mask, name] : events) {
        if (name == "prefs.dat.tmp") {
            if ((mask & (IN_CREATE | IN_MODIFY)) != 0) {
                tempClosed = false;
            }
            if ((mask & IN_CLOSE_WRITE) != 0) {
                tempClosed = true;
            }
        } else if (name == "prefs.dat") {
            EXPECT_EQ(mask & ~IN_MOVED_TO, 0U)
                << "prefs.dat was changed in place (event mask " << mask << ")";
            EXPECT_TRUE(tempClosed) << "renamed before the temporary file was complete";
            tempClosed = false;
            ++renames;
        }
    }
    EXPECT_EQ(renames, kFrames);
}

struct Mutation {
    const char* name;
    std::function<void(PreferenceStore&)> apply;
};

struct FileIdentity {
    ino_t inode = 0;
    std::int64_t mtimeNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return {};
    }
    return {info.st_ino, std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec};
}

TEST_F(PreferenceStoreTest, SettingWhatIsStoredAlreadyTouchesNothing) {
    PreferenceStore store(folder());
    store.setInt("GoldAmount", 300);
    store.setFloat("nan", floatFromBits(0x7FC00001U));
    store.setFloat("zero", 0.0f);
    store.setString("player", "Ana\0"s);
    store.endFrame();
    ASSERT_TRUE(store.flush());

    const Mutation unchanged[] = {
        {"same int", [](PreferenceStore& s) { s.setInt("GoldAmount", 300); }},
        {"same NaN bits", [](PreferenceStore& s) { s.setFloat("nan", floatFromBits(0x7FC00001U)); }},
        {"same string", [](PreferenceStore& s) { s.setString("player", "Ana\0"s); }},
        {"delete a missing key", [](PreferenceStore& s) { s.deleteKey("missing"); }},
        {"no calls at all", [](PreferenceStore&) {}},
    };
    for (const auto& [name, apply] : unchanged) {
        const std::uint64_t writes = store.writesCompleted();
        const FileIdentity before = identityOf(file());
        apply(store);
        store.endFrame();
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(store.writesCompleted(), writes) << name;
        EXPECT_TRUE(identityOf(file()) == before) << name;
    }

    // Values that look alike but differ in type or bits are real changes.
    const Mutation changed[] = {
        {"other NaN payload", [](PreferenceStore& s) { s.setFloat("nan", floatFromBits(0x7FC00002U)); }},
        {"-0.0 over 0.0", [](PreferenceStore& s) { s.setFloat("zero", -0.0f); }},
        {"float 300 over int 300", [](PreferenceStore& s) { s.setFloat("GoldAmount", 300.0f); }},
        {"string without its NUL", [](PreferenceStore& s) { s.setString("player", "Ana"); }},
    };
    for (const auto& [name, apply] : changed) {
        const std::uint64_t writes = store.writesCompleted();
        apply(store);
        store.endFrame();
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(store.writesCompleted(), writes + 1) << name;
    }
}

TEST_F(PreferenceStoreTest, ClearingAnEmptyStoreWritesNothing) {
    PreferenceStore store(folder());
    store.deleteAll();
    store.setInt("brief", 1);
    store.deleteKey("brief");
    store.endFrame();
    ASSERT_TRUE(store.flush());
    // A key set and deleted again within the frame may or may not cost a write, but nothing stays.
    store.deleteAll();
    const std::uint64_t writes = store.writesCompleted();
    store.endFrame();
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(store.writesCompleted(), writes);
    EXPECT_TRUE(PrefsFile::decode(readBytes(file())).entries.empty());
}

// ---- damaged files --------------------------------------------------------------------------------

TEST_F(PreferenceStoreTest, EveryTruncationLoadsTheWholeRecordsAndKeepsTheFileAside) {
    {
        PreferenceStore store(folder());
        store.setInt("a.GoldAmount", 300);
        store.setFloat("b.volume", 0.5f);
        store.setString("c.player", "Ana\nB");
        store.setInt("d.mode", 2);
        store.endFrame();
    }
    const std::string full = readBytes(file());
    const char* keys[] = {"a.GoldAmount", "b.volume", "c.player", "d.mode"};

    setLogToConsole(false); // one warning per length would drown the test output
    std::size_t lastCount = 0;
    for (std::size_t length = 0; length < full.size(); ++length) {
        const std::filesystem::path dir = m_temp.path() / ("cut-" + std::to_string(length));
        std::filesystem::create_directories(dir);
        writeBytes(dir / "prefs.dat", full.substr(0, length));
        clearLogLines();
        std::size_t count = 0;
        {
            PreferenceStore store(dir);
            // The keys read must be a head of the file's records, in order, with exact values.
            while (count < 4 && store.hasKey(keys[count])) {
                ++count;
            }
            for (std::size_t k = count; k < 4; ++k) {
                EXPECT_FALSE(store.hasKey(keys[k])) << "length " << length;
            }
            if (count > 0) {
                EXPECT_EQ(store.getInt("a.GoldAmount"), 300);
            }
            if (count > 2) {
                EXPECT_EQ(store.getString("c.player"), "Ana\nB");
            }
            EXPECT_TRUE(store.flush());
        }
        // Cutting a byte never gains or loses more than one record; the last cut loses exactly one.
        EXPECT_TRUE(count == lastCount || count == lastCount + 1) << "length " << length;
        lastCount = count;
        EXPECT_EQ(logCount("is damaged"), 1) << "length " << length;
        EXPECT_EQ(readBytes(dir / "prefs.dat.damaged-1"), full.substr(0, length)) << "length " << length;
        // What was read is saved again as a sound file.
        const PrefsFileContents rewritten = PrefsFile::decode(readBytes(dir / "prefs.dat"));
        EXPECT_TRUE(rewritten.intact) << "length " << length;
        EXPECT_EQ(rewritten.entries.size(), count) << "length " << length;
    }
    setLogToConsole(true);
    EXPECT_EQ(lastCount, 3U);
}

TEST_F(PreferenceStoreTest, ADamagedFileNeverOverwritesOneKeptEarlier) {
    std::filesystem::create_directories(folder());
    writeBytes(folder() / "prefs.dat.damaged-1", "older damage");
    writeBytes(file(), "not a preferences file at all, but long enough for a header");
    const PreferenceStore store(folder());
    EXPECT_EQ(readBytes(folder() / "prefs.dat.damaged-1"), "older damage");
    EXPECT_EQ(readBytes(folder() / "prefs.dat.damaged-2"),
              "not a preferences file at all, but long enough for a header");
    EXPECT_TRUE(logContains("prefs.dat.damaged-2"));
}

TEST_F(PreferenceStoreTest, AnUnreadableFileIsSetAsideNotOverwritten) {
    std::filesystem::create_directories(file() / "player-data"); // reading a folder fails
    PreferenceStore store(folder());
    EXPECT_TRUE(logContains("cannot read"));
    EXPECT_TRUE(std::filesystem::exists(folder() / "prefs.dat.damaged-1" / "player-data"));
    store.setInt("GoldAmount", 300);
    store.endFrame();
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(onDisk().intact);
}

TEST_F(PreferenceStoreTest, ALeftoverTemporaryFileIsIgnoredAndRemoved) {
    {
        PreferenceStore store(folder());
        store.setInt("GoldAmount", 300);
    }
    writeBytes(temp(), "half a write from a crash");
    const PreferenceStore store(folder());
    EXPECT_EQ(store.getInt("GoldAmount"), 300);
    EXPECT_FALSE(std::filesystem::exists(temp()));
    EXPECT_FALSE(logContains("damaged"));
}

// ---- failing writes -------------------------------------------------------------------------------

class PreferenceStoreFailureTest;

struct FailureCase {
    const char* name;
    bool onTmpfs;       // the folder is a small tmpfs mounted by the test (skipped where mounting fails)
    bool oldFileStays;  // the case leaves the old file in place to be checked
    bool tempIsBlocker; // the temporary file's path is taken by the breakage itself
    std::function<bool(PreferenceStoreFailureTest&)> breakIt;
    std::function<void(PreferenceStoreFailureTest&)> repair;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class PreferenceStoreFailureTest : public PreferenceStoreTest,
                                   public ::testing::WithParamInterface<FailureCase> {
public:
    bool mountTmpfs() {
        std::filesystem::create_directories(folder());
        m_mounted = ::mount("tmpfs", folder().c_str(), "tmpfs", 0, "size=64k") == 0;
        return m_mounted;
    }
    bool remount(bool readOnly) {
        const unsigned long flags = MS_REMOUNT | (readOnly ? static_cast<unsigned long>(MS_RDONLY) : 0UL);
        return ::mount("tmpfs", folder().c_str(), "tmpfs", flags, "size=64k") == 0;
    }
    // Fills the file system until a write fails for lack of space.
    bool fill() {
        const int fd = ::open((folder() / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) {
            return false;
        }
        const std::string block(4096, 'f');
        bool full = false;
        for (int i = 0; i < 1000 && !full; ++i) {
            full = ::write(fd, block.data(), block.size()) < 0 && errno == ENOSPC;
        }
        ::close(fd);
        return full;
    }

protected:
    void TearDown() override {
        if (m_mounted) {
            ::umount2(folder().c_str(), MNT_DETACH);
        }
    }
    bool m_mounted = false;
};

const FailureCase kFailures[] = {
    {"TemporaryPathTaken", false, true, true,
     [](PreferenceStoreFailureTest& t) {
         return std::filesystem::create_directories(t.temp() / "in-the-way");
     },
     [](PreferenceStoreFailureTest& t) { std::filesystem::remove_all(t.temp()); }},
    {"FolderReplacedByAFile", false, false, false,
     [](PreferenceStoreFailureTest& t) {
         std::filesystem::remove_all(t.folder());
         writeBytes(t.folder(), "a file where the folder was");
         return std::filesystem::is_regular_file(t.folder());
     },
     [](PreferenceStoreFailureTest& t) { std::filesystem::remove(t.folder()); }},
    {"ReadOnlyFileSystem", true, true, false, [](PreferenceStoreFailureTest& t) { return t.remount(true); },
     [](PreferenceStoreFailureTest& t) { ASSERT_TRUE(t.remount(false)); }},
    {"FullFileSystem", true, true, false, [](PreferenceStoreFailureTest& t) { return t.fill(); },
     [](PreferenceStoreFailureTest& t) { std::filesystem::remove(t.folder() / "filler"); }},
};

TEST_P(PreferenceStoreFailureTest, KeepsChangesAndTheOldFileUntilWritingWorksAgain) {
    const FailureCase& c = GetParam();
    if (c.onTmpfs && !mountTmpfs()) {
        GTEST_SKIP() << "cannot mount a tmpfs here";
    }
    {
        PreferenceStore store(folder());
        store.setInt("GoldAmount", 300);
        store.setString("player", "Ana");
        store.endFrame();
        ASSERT_TRUE(store.flush());
        const std::string before = readBytes(file());
        clearLogLines();
        ASSERT_TRUE(c.breakIt(*this)) << "could not break the folder";

        for (int frame = 1; frame <= 5; ++frame) {
            store.setInt("GoldAmount", 300 + frame);
            store.setString("garage", std::string(3000 * frame, 'g'));
            store.endFrame();
            EXPECT_FALSE(store.flush()) << "frame " << frame;
        }
        EXPECT_EQ(logCount("could not save"), 1);
        if (c.oldFileStays) {
            EXPECT_EQ(readBytes(file()), before);
        }
        if (!c.tempIsBlocker) {
            EXPECT_FALSE(std::filesystem::exists(temp()));
        }
        EXPECT_EQ(store.getInt("GoldAmount"), 305);

        c.repair(*this);
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(logCount("again; nothing was lost"), 1);
        EXPECT_EQ(logCount("could not save"), 1);
    }
    clearLogLines();
    const PreferenceStore reloaded(folder());
    EXPECT_EQ(reloaded.getInt("GoldAmount"), 305);
    EXPECT_EQ(reloaded.getString("player"), "Ana");
    EXPECT_EQ(reloaded.getString("garage").size(), 15000U);
    EXPECT_FALSE(logContains("damaged"));
}

INSTANTIATE_TEST_SUITE_P(Breakages, PreferenceStoreFailureTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& p) { return p.param.name; });

TEST_F(PreferenceStoreTest, AFailedWriteIsRetriedFromEndFrameAlone) {
    PreferenceStore store(folder());
    store.setRetryInterval(std::chrono::milliseconds(0)); // retry on every frame after a failure
    store.setInt("GoldAmount", 300);
    store.endFrame();
    ASSERT_TRUE(store.flush());
    const std::uint64_t writes = store.writesCompleted();
    std::filesystem::create_directories(temp() / "in-the-way");

    for (int frame = 1; frame <= 20; ++frame) {
        store.setInt("GoldAmount", 300 + frame);
        store.endFrame();
    }
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(logCount("could not save"), 1) << "a failing disk must not flood the log";

    std::filesystem::remove_all(temp());
    // No flush from here on: frames without changes must bring the retry about by themselves.
    // The writer is a real thread, so wait for it, bounded in count and time.
    for (int frame = 0; frame < 5000 && store.writesCompleted() == writes; ++frame) {
        store.endFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(store.writesCompleted(), writes + 1);
    const PrefsFileContents disk = onDisk();
    ASSERT_EQ(disk.entries.size(), 1U);
    EXPECT_TRUE(samePrefValue(disk.entries[0].second, std::int32_t{320}));
}

TEST_F(PreferenceStoreTest, AFolderRemovedWhileRunningIsMadeAgain) {
    PreferenceStore store(folder());
    store.setInt("GoldAmount", 300);
    store.endFrame();
    ASSERT_TRUE(store.flush());
    std::filesystem::remove_all(folder());
    store.setInt("mode", 1);
    store.endFrame();
    EXPECT_TRUE(store.flush());
    const PrefsFileContents disk = onDisk();
    EXPECT_TRUE(disk.intact);
    EXPECT_EQ(disk.entries.size(), 2U);
}

} // namespace
} // namespace engine
