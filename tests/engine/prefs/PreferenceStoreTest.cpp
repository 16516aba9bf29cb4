// The store: values across reloads, whole frames on disk, no needless writes, damaged files, and
// writes that fail and recover without losing anything.
#include "engine/prefs/PreferenceStore.h"

#include "engine/prefs/PrefsFile.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <climits>
#include <functional>
#include <limits>
#include <thread>

// A store that read what it should not (a device, a huge file) must make its test fail, not take the
// machine's memory: allocations past this size end the program with a report.
extern "C" const char* __asan_default_options() {
    return "max_allocation_size_mb=256";
}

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

    testing_support::TempFolder m_temp{"prefs"};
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
    writeBytes(folder() / "prefs.dat.tmp-Ab12Cd", "half a write through another temporary name");
    writeBytes(folder() / "prefs.dat.tmp-notes", "not a name the store makes");
    const PreferenceStore store(folder());
    EXPECT_EQ(store.getInt("GoldAmount"), 300);
    EXPECT_FALSE(std::filesystem::exists(temp()));
    EXPECT_FALSE(std::filesystem::exists(folder() / "prefs.dat.tmp-Ab12Cd"));
    EXPECT_TRUE(std::filesystem::exists(folder() / "prefs.dat.tmp-notes"));
    EXPECT_FALSE(logContains("damaged"));
}

// Seven small records and a long one after them, cut short inside the long one: what a reader can
// recover is the seven.
PrefMap sevenAndALongOne(std::size_t longLength) {
    PrefMap values;
    for (int k = 0; k < 7; ++k) {
        values["a" + std::to_string(k)] = std::int32_t{100 + k};
    }
    values["z.long"] = std::string(longLength, 'z');
    return values;
}
std::string cutInTheLongOne(std::size_t longLength) {
    const std::string full = PrefsFile::encode(sevenAndALongOne(longLength));
    return full.substr(0, full.size() - 10);
}
void expectTheSeven(const PreferenceStore& store, const char* when) {
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(store.getInt("a" + std::to_string(k), -1), 100 + k) << when;
    }
    EXPECT_FALSE(store.hasKey("z.long")) << when;
}

// Every inotify event on the folder's entries since the watch began: mask and name.
std::vector<std::pair<std::uint32_t, std::string>> readEvents(int watch) {
    std::vector<std::pair<std::uint32_t, std::string>> events;
    alignas(inotify_event) char buffer[65536];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            events.emplace_back(e->mask, e->len > 0 ? std::string(e->name) : std::string());
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
    return events;
}

TEST_F(PreferenceStoreTest, ADamagedFileStaysInPlaceUntilWhatWasReadReplacesIt) {
    std::filesystem::create_directories(folder());
    const std::string damaged = cutInTheLongOne(100);
    writeBytes(file(), damaged);

    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, folder().c_str(), IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE), 0);
    {
        PreferenceStore store(folder());
        expectTheSeven(store, "after the damaged load");
        ASSERT_TRUE(store.flush());
    }
    const auto events = readEvents(watch);
    ::close(watch);

    // prefs.dat never leaves: it is only ever replaced, by the rename of a complete file.
    int replaced = 0;
    for (const auto& [mask, name] : events) {
        if (name == "prefs.dat") {
            EXPECT_EQ(mask, static_cast<std::uint32_t>(IN_MOVED_TO))
                << "prefs.dat was moved away or removed (event mask " << mask << ")";
            ++replaced;
        }
    }
    EXPECT_EQ(replaced, 1);
    EXPECT_TRUE(readBytes(folder() / "prefs.dat.damaged-1") == damaged) << "no copy of the damaged file";
    EXPECT_TRUE(onDisk().intact);
    EXPECT_EQ(onDisk().entries.size(), 7U);
}

TEST_F(PreferenceStoreTest, AFlippedByteLosesOnlyTheRecordItHits) {
    PrefMap values;
    values["GoldAmount"] = std::int32_t{300};
    values["Level"] = std::int32_t{4};
    values["player"] = std::string("Ana");
    values["unlockedLevel"] = std::int32_t{9};
    values["volume"] = 0.5f;
    std::string bytes = PrefsFile::encode(values);
    // The last byte of "player"'s value: the records after it must still be read.
    const std::size_t at = bytes.find("Ana") + 2;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
    std::filesystem::create_directories(folder());
    writeBytes(file(), bytes);
    {
        const PreferenceStore store(folder());
        EXPECT_EQ(store.getInt("GoldAmount"), 300);
        EXPECT_EQ(store.getInt("Level"), 4);
        EXPECT_FALSE(store.hasKey("player"));
        EXPECT_EQ(store.getInt("unlockedLevel"), 9);
        EXPECT_EQ(store.getFloat("volume"), 0.5f);
        EXPECT_EQ(logCount("is damaged"), 1);
        EXPECT_TRUE(logContains("loaded the 4 whole entries"));
    }
    EXPECT_TRUE(readBytes(folder() / "prefs.dat.damaged-1") == bytes) << "no copy of the damaged file";
    EXPECT_TRUE(onDisk().intact);
    EXPECT_EQ(onDisk().entries.size(), 4U);
}

TEST_F(PreferenceStoreTest, WithEveryNumberedAsideNameTakenTheEntryIsStillKept) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make; // puts the entry at prefs.dat
        std::function<bool(const std::filesystem::path&)> isIt; // true when a path holds that entry
    };
    const std::string damaged = cutInTheLongOne(100);
    const Case cases[] = {
        {"damaged file", [&](const std::filesystem::path& at) { writeBytes(at, damaged); },
         [&](const std::filesystem::path& at) {
             return std::filesystem::is_regular_file(at) && readBytes(at) == damaged;
         }},
        {"folder",
         [](const std::filesystem::path& at) {
             std::filesystem::create_directories(at);
             writeBytes(at / "save", "x");
         },
         [](const std::filesystem::path& at) { return readBytes(at / "save") == "x"; }},
    };
    setLogToConsole(false);
    for (const auto& [name, make, isIt] : cases) {
        const std::filesystem::path dir = m_temp.path() / name;
        std::filesystem::create_directories(dir);
        for (int n = 1; n <= 9999; ++n) {
            writeBytes(dir / ("prefs.dat.damaged-" + std::to_string(n)), "older");
        }
        make(dir / "prefs.dat");
        clearLogLines();
        {
            PreferenceStore store(dir);
            store.setInt("GoldAmount", 300);
            store.endFrame();
            EXPECT_TRUE(store.flush()) << name;
        }
        // The entry is kept under a unique name of the same family, and nothing older is touched.
        int kept = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const std::string file = entry.path().filename().string();
            if (file.starts_with("prefs.dat.damaged-") && file.size() == 24 && isIt(entry.path())) {
                ++kept;
                EXPECT_TRUE(logContains(entry.path().string())) << name;
            }
        }
        EXPECT_EQ(kept, 1) << name;
        EXPECT_EQ(readBytes(dir / "prefs.dat.damaged-1"), "older") << name;
        EXPECT_EQ(readBytes(dir / "prefs.dat.damaged-9999"), "older") << name;
        const PrefsFileContents disk = PrefsFile::decode(readBytes(dir / "prefs.dat"));
        EXPECT_TRUE(disk.intact) << name;
        EXPECT_EQ(PreferenceStore(dir).getInt("GoldAmount"), 300) << name;
    }
    setLogToConsole(true);
}

// ---- entries that are no plain file ---------------------------------------------------------------

// Runs `body` in a child process and returns what it reported: empty when every check held. A child
// that hangs is ended by its alarm and one that crashes by its signal; both are reported.
std::string inChild(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return "pipe failed";
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return "fork failed";
    }
    if (child == 0) {
        ::close(fds[0]);
        ::alarm(60); // only ever reached when the store hangs
#if !defined(__SANITIZE_ADDRESS__)
        // A store that reads what it should not must fail here, not take the machine's memory.
        // (The sanitized build bounds allocations itself: see __asan_default_options.)
        const rlimit memory{std::size_t{2} << 30, std::size_t{2} << 30};
        ::setrlimit(RLIMIT_AS, &memory);
#endif
        setLogToConsole(false);
        const std::string failures = body();
        const bool sent =
            ::write(fds[1], failures.data(), failures.size()) == static_cast<ssize_t>(failures.size());
        ::_exit(sent ? 0 : 3);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) {
        report +=
            "the child was ended by signal " + std::to_string(WTERMSIG(status)) + " (it hung or crashed)";
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        report += "the child exited with status " + std::to_string(WEXITSTATUS(status));
    }
    return report;
}

mode_t typeAt(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

TEST_F(PreferenceStoreTest, WhatIsNoRegularFileIsSetAsideUnread) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make; // puts the entry at prefs.dat
        const char* reason;                                     // in the log line
        mode_t keptType;                                        // what prefs.dat.damaged-1 is then
    };
    const std::filesystem::path elsewhere = m_temp.path() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    const std::uint64_t eightGb = std::uint64_t{8} << 30;
    const Case cases[] = {
        {"pipe", [](const std::filesystem::path& at) { ::mkfifo(at.c_str(), 0644); }, "it is a pipe",
         S_IFIFO},
        {"link to a device",
         [](const std::filesystem::path& at) { std::filesystem::create_symlink("/dev/zero", at); },
         "it is a device", S_IFLNK},
        {"link to a pipe",
         [&](const std::filesystem::path& at) {
             ::mkfifo((elsewhere / "pipe").c_str(), 0644);
             std::filesystem::create_symlink(elsewhere / "pipe", at);
         },
         "it is a pipe", S_IFLNK},
        {"8 GB sparse file",
         [&](const std::filesystem::path& at) {
             const int fd = ::open(at.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
             EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(eightGb)), 0);
             ::close(fd);
         },
         "bytes, more than the 67108864", S_IFREG},
        {"one byte too large",
         [](const std::filesystem::path& at) {
             const int fd = ::open(at.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
             EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(PrefsFile::kMaxFileSize + 1)), 0);
             ::close(fd);
         },
         "bytes, more than the 67108864", S_IFREG},
    };
    for (const auto& [name, make, reason, keptType] : cases) {
        const std::filesystem::path dir = m_temp.path() / name;
        std::filesystem::create_directories(dir);
        make(dir / "prefs.dat");
        const std::string failures = inChild([&dir, reason = reason]() {
            std::string found;
            PreferenceStore store(dir);
            if (logCount("cannot read") != 1 || !logContains(reason) || !logContains("prefs.dat.damaged-1")) {
                found += "no log line saying what was set aside and why; ";
            }
            store.setInt("GoldAmount", 300);
            store.endFrame();
            if (!store.flush()) {
                found += "the first save failed; ";
            }
            return found;
        });
        EXPECT_EQ(failures, "") << name;
        // Read only a small file: opening a pipe left in place would wait for ever.
        if (typeAt(dir / "prefs.dat") != S_IFREG ||
            std::filesystem::file_size(dir / "prefs.dat") > PrefsFile::kMaxFileSize) {
            ADD_FAILURE() << name << ": prefs.dat is still what it was";
            continue;
        }
        EXPECT_TRUE(PrefsFile::decode(readBytes(dir / "prefs.dat")).intact) << name;
        EXPECT_EQ(typeAt(dir / "prefs.dat.damaged-1"), keptType) << name;
    }
    // What links led to is left as it was.
    EXPECT_EQ(typeAt(elsewhere / "pipe"), static_cast<mode_t>(S_IFIFO));
    EXPECT_EQ(std::filesystem::read_symlink(m_temp.path() / "link to a device" / "prefs.dat.damaged-1"),
              "/dev/zero");
    EXPECT_EQ(std::filesystem::file_size(m_temp.path() / "8 GB sparse file" / "prefs.dat.damaged-1"),
              eightGb);
}

TEST_F(PreferenceStoreTest, ALinkedFileIsReadAndReplacedThroughTheLink) {
    struct Case {
        const char* name;
        std::filesystem::path link;   // what prefs.dat holds
        std::filesystem::path target; // the file it leads to
        std::filesystem::path hop;    // a second link on the way, if any
    };
    const std::filesystem::path saves = m_temp.path() / "saves";
    const Case cases[] = {
        {"absolute link", saves / "a.dat", saves / "a.dat", {}},
        {"relative link", "../saves/b.dat", saves / "b.dat", {}},
        {"two links", saves / "hop", saves / "c.dat", saves / "hop"},
    };
    std::filesystem::create_directories(saves);
    for (const auto& [name, link, target, hop] : cases) {
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
        PrefMap before;
        before["GoldAmount"] = std::int32_t{300};
        writeBytes(target, PrefsFile::encode(before));
        if (!hop.empty()) {
            std::filesystem::create_symlink(target, hop);
        }
        std::filesystem::create_symlink(link, file());
        const ino_t inode = identityOf(target).inode;
        clearLogLines();
        {
            PreferenceStore store(folder());
            EXPECT_EQ(store.getInt("GoldAmount"), 300) << name;
            EXPECT_TRUE(logContains("is a link to " + target.string())) << name;
            store.setInt("GoldAmount", 301);
            store.endFrame();
            EXPECT_TRUE(store.flush()) << name;
        }
        // The links stay; the file they lead to was replaced whole, by a rename beside it.
        EXPECT_EQ(std::filesystem::read_symlink(file()), link) << name;
        if (!hop.empty()) {
            EXPECT_EQ(std::filesystem::read_symlink(hop), target) << name;
        }
        EXPECT_NE(identityOf(target).inode, inode) << name << ": written in place";
        EXPECT_EQ(prefs_test::countFiles(saves, target.filename().string() + ".tmp"), 0) << name;
        EXPECT_EQ(prefs_test::countFiles(folder(), "prefs.dat"), 1) << name;
        const PrefsFileContents disk = PrefsFile::decode(readBytes(target));
        EXPECT_TRUE(disk.intact) << name;
        ASSERT_EQ(disk.entries.size(), 1U) << name;
        EXPECT_TRUE(samePrefValue(disk.entries[0].second, std::int32_t{301})) << name;
    }
}

TEST_F(PreferenceStoreTest, ADanglingLinkIsToldAndNothingIsLost) {
    const std::filesystem::path saves = m_temp.path() / "saves";
    std::filesystem::create_directories(saves);
    std::filesystem::create_directories(folder());

    // Its folder exists: the file is made where the link says.
    std::filesystem::create_symlink(saves / "new.dat", file());
    {
        PreferenceStore store(folder());
        EXPECT_TRUE(logContains("which does not exist yet"));
        store.setInt("GoldAmount", 300);
    }
    EXPECT_EQ(std::filesystem::read_symlink(file()), saves / "new.dat");
    EXPECT_EQ(PreferenceStore(folder()).getInt("GoldAmount"), 300);

    // Its folder does not (a drive that is not there): the link is kept aside for the player and this
    // run's progress lives in the folder itself.
    std::filesystem::remove(file());
    std::filesystem::create_symlink(m_temp.path() / "unplugged" / "prefs.dat", file());
    clearLogLines();
    {
        PreferenceStore store(folder());
        EXPECT_TRUE(logContains("in a folder that does not exist"));
        EXPECT_TRUE(logContains("prefs.dat.damaged-1"));
        EXPECT_FALSE(store.hasKey("GoldAmount"));
        store.setInt("GoldAmount", 5);
    }
    EXPECT_EQ(std::filesystem::read_symlink(folder() / "prefs.dat.damaged-1"),
              m_temp.path() / "unplugged" / "prefs.dat");
    EXPECT_EQ(typeAt(file()), static_cast<mode_t>(S_IFREG));
    EXPECT_EQ(PreferenceStore(folder()).getInt("GoldAmount"), 5);
    EXPECT_FALSE(std::filesystem::exists(m_temp.path() / "unplugged"));
}

TEST_F(PreferenceStoreTest, SomethingAtTheTemporaryPathDoesNotStopSaving) {
    struct Case {
        const char* name;
        std::function<void(PreferenceStoreTest&)> block;
        std::function<bool(PreferenceStoreTest&)> untouched;
    };
    const std::filesystem::path victim = m_temp.path() / "victim";
    const Case cases[] = {
        {"folder",
         [](PreferenceStoreTest& t) {
             std::filesystem::create_directories(t.temp());
             writeBytes(t.temp() / "keep", "mine");
         },
         [](PreferenceStoreTest& t) { return readBytes(t.temp() / "keep") == "mine"; }},
        {"link to another file",
         [&](PreferenceStoreTest& t) {
             writeBytes(victim, "mine");
             std::filesystem::create_symlink(victim, t.temp());
         },
         [&](PreferenceStoreTest& t) {
             return readBytes(victim) == "mine" && std::filesystem::is_symlink(t.temp());
         }},
    };
    for (const auto& [name, block, untouched] : cases) {
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
        block(*this);
        clearLogLines();
        {
            PreferenceStore store(folder());
            for (int frame = 1; frame <= 3; ++frame) {
                store.setInt("GoldAmount", 300 + frame);
                store.endFrame();
                EXPECT_TRUE(store.flush()) << name << ", frame " << frame;
            }
        }
        EXPECT_EQ(logCount("is in the way"), 1) << name;
        EXPECT_TRUE(untouched(*this)) << name;
        EXPECT_EQ(prefs_test::countFiles(folder(), "prefs.dat.tmp-"), 0) << name;
        EXPECT_EQ(typeAt(file()), static_cast<mode_t>(S_IFREG)) << name;
        EXPECT_EQ(PreferenceStore(folder()).getInt("GoldAmount"), 303) << name;
    }
}

// ---- failing writes -------------------------------------------------------------------------------

// A store folder that can be a small tmpfs of its own, to fill it or make it read-only.
class PreferenceStoreTmpfsTest : public PreferenceStoreTest {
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
    // Frees `bytes` of the filler again.
    bool unfill(std::size_t bytes) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(folder() / "filler", ec);
        return !ec && size >= bytes &&
               ::truncate((folder() / "filler").c_str(), static_cast<off_t>(size - bytes)) == 0;
    }

protected:
    void TearDown() override {
        if (m_mounted) {
            ::umount2(folder().c_str(), MNT_DETACH);
        }
    }
    bool m_mounted = false;
};

class PreferenceStoreFailureTest;

struct FailureCase {
    const char* name;
    bool onTmpfs;      // the folder is a small tmpfs mounted by the test (skipped where mounting fails)
    bool oldFileStays; // the case leaves the old file in place to be checked
    std::function<bool(PreferenceStoreFailureTest&)> breakIt;
    std::function<void(PreferenceStoreFailureTest&)> repair;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class PreferenceStoreFailureTest : public PreferenceStoreTmpfsTest,
                                   public ::testing::WithParamInterface<FailureCase> {};

const FailureCase kFailures[] = {
    // A folder put at the temporary path no longer stops saving (another name is used), but one
    // put where prefs.dat was cannot be renamed over.
    {"FileReplacedByAFolder", false, false,
     [](PreferenceStoreFailureTest& t) {
         std::filesystem::remove(t.file());
         return std::filesystem::create_directories(t.file() / "in-the-way");
     },
     [](PreferenceStoreFailureTest& t) { std::filesystem::remove_all(t.file()); }},
    {"FolderReplacedByAFile", false, false,
     [](PreferenceStoreFailureTest& t) {
         std::filesystem::remove_all(t.folder());
         writeBytes(t.folder(), "a file where the folder was");
         return std::filesystem::is_regular_file(t.folder());
     },
     [](PreferenceStoreFailureTest& t) { std::filesystem::remove(t.folder()); }},
    {"ReadOnlyFileSystem", true, true, [](PreferenceStoreFailureTest& t) { return t.remount(true); },
     [](PreferenceStoreFailureTest& t) { ASSERT_TRUE(t.remount(false)); }},
    {"FullFileSystem", true, true, [](PreferenceStoreFailureTest& t) { return t.fill(); },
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
        EXPECT_FALSE(std::filesystem::exists(temp()));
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

TEST_F(PreferenceStoreTmpfsTest, ADamagedFileIsNeverReplacedBeforeACopyOfItFits) {
    if (!mountTmpfs()) {
        GTEST_SKIP() << "cannot mount a tmpfs here";
    }
    // A third of the file system: the copy needs as much again.
    const std::string damaged = cutInTheLongOne(20000);
    writeBytes(file(), damaged);
    ASSERT_TRUE(fill());

    // A full disk: no copy, so no rewrite, and the damaged file with its seven records stays.
    {
        PreferenceStore store(folder());
        expectTheSeven(store, "full disk");
        EXPECT_TRUE(logContains("could not keep a copy"));
        EXPECT_FALSE(store.flush());
    }
    EXPECT_TRUE(readBytes(file()) == damaged) << "the damaged file was replaced";
    clearLogLines();

    // Room for the small rewritten file but not for the copy: still nothing replaces it, not even
    // an ordinary save of a new value.
    ASSERT_TRUE(unfill(8192));
    {
        PreferenceStore store(folder());
        expectTheSeven(store, "a little room");
        store.setInt("GoldAmount", 999);
        store.endFrame();
        EXPECT_FALSE(store.flush());
        EXPECT_TRUE(readBytes(file()) == damaged) << "the damaged file was replaced";
        EXPECT_EQ(prefs_test::countFiles(folder(), "prefs.dat.damaged"), 0) << "a partial copy was left";

        // Room for both: the copy is kept, then the rewrite lands, and the new value with it.
        std::filesystem::remove(folder() / "filler");
        EXPECT_TRUE(store.flush());
        EXPECT_TRUE(logContains("kept a copy of the damaged"));
    }
    EXPECT_TRUE(readBytes(folder() / "prefs.dat.damaged-1") == damaged) << "no copy of the damaged file";
    clearLogLines();
    const PreferenceStore store(folder());
    expectTheSeven(store, "after the disk had room again");
    EXPECT_EQ(store.getInt("GoldAmount"), 999);
    EXPECT_FALSE(logContains("damaged"));
}

TEST_F(PreferenceStoreTest, AFailedWriteIsRetriedFromEndFrameAlone) {
    PreferenceStore store(folder());
    store.setRetryInterval(std::chrono::milliseconds(0)); // retry on every frame after a failure
    store.setInt("GoldAmount", 300);
    store.endFrame();
    ASSERT_TRUE(store.flush());
    const std::uint64_t writes = store.writesCompleted();
    std::filesystem::remove(file());
    std::filesystem::create_directories(file() / "in-the-way");

    for (int frame = 1; frame <= 20; ++frame) {
        store.setInt("GoldAmount", 300 + frame);
        store.endFrame();
    }
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(logCount("could not save"), 1) << "a failing disk must not flood the log";

    std::filesystem::remove_all(file());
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
