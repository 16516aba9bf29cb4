// The file format on its own: exact round trips, and damage of every kind read safely.
#include "engine/prefs/PrefsFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <limits>
#include <random>

namespace engine {
namespace {

using Entries = std::vector<std::pair<std::string, PrefValue>>;

float floatFromBits(std::uint32_t bits) {
    return std::bit_cast<float>(bits);
}

// Values chosen to break a careless format: bit patterns text would lose, separators inside
// strings and keys, an empty key and value, a value longer than a small buffer.
PrefMap trickyValues() {
    using namespace std::string_literals;
    PrefMap m;
    m["GoldAmount"] = std::int32_t{300};
    m["min"] = std::int32_t{INT_MIN};
    m["max"] = std::int32_t{INT_MAX};
    m["nan.quiet"] = floatFromBits(0x7FC00000U);
    m["nan.payload"] = floatFromBits(0xFFA5A5A5U);
    m["minus.zero"] = -0.0f;
    m["denormal"] = floatFromBits(0x00000001U);
    m["inf"] = -std::numeric_limits<float>::infinity();
    m["text"] = "line one\nline \"two\"\r\n\ttab"s;
    m["binary"] = "\0\xff\xfe\x80 nul\0end"s;
    m["empty"] = std::string{};
    m[""] = std::int32_t{7};
    m["key with\0nul and\nnewline"s] = std::string(5000, 'x');
    return m;
}

// Asserts `got` is the first got.size() entries of `want`, each value bit-identical.
void expectPrefixOf(const Entries& got, const PrefMap& want) {
    ASSERT_LE(got.size(), want.size());
    auto it = want.begin();
    for (const auto& [key, value] : got) {
        EXPECT_EQ(key, it->first);
        EXPECT_TRUE(samePrefValue(value, it->second)) << "value of key '" << key << "' changed";
        ++it;
    }
}

// Asserts `got` holds entries of `want` in key order, each value bit-identical: none invented,
// repeated or out of order, though damage may have dropped some.
void expectSubsetOf(const Entries& got, const PrefMap& want) {
    auto it = want.begin();
    for (const auto& [key, value] : got) {
        while (it != want.end() && it->first != key) {
            ++it;
        }
        ASSERT_NE(it, want.end()) << "key '" << key << "' was invented, repeated or out of order";
        EXPECT_TRUE(samePrefValue(value, it->second)) << "value of key '" << key << "' changed";
        ++it;
    }
}

// Where each record of encode(values) begins and ends, measured independently of the reader: the
// file of the first k entries ends where record k ends.
std::vector<std::pair<std::size_t, std::size_t>> recordSpans(const PrefMap& values) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    PrefMap head;
    std::size_t begin = PrefsFile::kHeaderSize;
    for (const auto& [key, value] : values) {
        head.emplace(key, value);
        const std::size_t end = PrefsFile::encode(head).size();
        spans.emplace_back(begin, end);
        begin = end;
    }
    return spans;
}

TEST(PrefsFileTest, RoundTripKeepsEveryValueBitExact) {
    const PrefMap values = trickyValues();
    const PrefsFileContents read = PrefsFile::decode(PrefsFile::encode(values));
    EXPECT_TRUE(read.intact) << read.problem;
    ASSERT_EQ(read.entries.size(), values.size());
    expectPrefixOf(read.entries, values);

    const PrefsFileContents empty = PrefsFile::decode(PrefsFile::encode({}));
    EXPECT_TRUE(empty.intact) << empty.problem;
    EXPECT_TRUE(empty.entries.empty());
}

TEST(PrefsFileTest, EveryTruncationKeepsExactlyTheWholeRecords) {
    const PrefMap values = trickyValues();
    const std::string file = PrefsFile::encode(values);
    // Where each record ends, measured independently: the file of the first k entries ends there.
    std::vector<std::size_t> recordEnds;
    PrefMap head;
    for (const auto& [key, value] : values) {
        head.emplace(key, value);
        recordEnds.push_back(PrefsFile::encode(head).size());
    }
    ASSERT_EQ(recordEnds.back(), file.size());

    for (std::size_t length = 0; length < file.size(); ++length) {
        const PrefsFileContents read = PrefsFile::decode(std::string_view(file).substr(0, length));
        const auto whole = static_cast<std::size_t>(std::count_if(
            recordEnds.begin(), recordEnds.end(), [&](std::size_t end) { return end <= length; }));
        EXPECT_FALSE(read.intact) << "length " << length;
        EXPECT_FALSE(read.problem.empty());
        EXPECT_EQ(read.entries.size(), whole) << "length " << length;
        expectPrefixOf(read.entries, values);
    }
}

TEST(PrefsFileTest, EverySingleBitFlipIsDetectedAndLosesOnlyItsRecord) {
    PrefMap values;
    values["GoldAmount"] = std::int32_t{300};
    values["mode"] = std::int32_t{1};
    values["player"] = std::string("Ana");
    values["unlockedLevel"] = std::int32_t{7};
    values["volume"] = 0.75f;
    const std::string file = PrefsFile::encode(values);
    const auto spans = recordSpans(values);
    for (std::size_t byte = 0; byte < file.size(); ++byte) {
        // A flip in the magic makes a foreign file; in the rest of the header every record is
        // still read; in a record, that record alone is lost and the ones after it are found again.
        Entries expected;
        if (byte >= 8) {
            std::size_t index = 0;
            for (const auto& [key, value] : values) {
                if (byte < spans[index].first || byte >= spans[index].second) {
                    expected.emplace_back(key, value);
                }
                ++index;
            }
        }
        for (int bit = 0; bit < 8; ++bit) {
            std::string damaged = file;
            damaged[byte] = static_cast<char>(damaged[byte] ^ (1 << bit));
            const PrefsFileContents read = PrefsFile::decode(damaged);
            EXPECT_FALSE(read.intact) << "flip at byte " << byte << " bit " << bit;
            ASSERT_EQ(read.entries.size(), expected.size()) << "flip at byte " << byte << " bit " << bit;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(read.entries[i].first, expected[i].first) << "flip at byte " << byte;
                EXPECT_TRUE(samePrefValue(read.entries[i].second, expected[i].second))
                    << "flip at byte " << byte;
            }
        }
    }
}

TEST(PrefsFileTest, GarbageNeverYieldsInventedRecordsAndLosesNoneOutsideIt) {
    const PrefMap values = trickyValues();
    const std::string file = PrefsFile::encode(values);
    const auto spans = recordSpans(values);
    std::mt19937 rng(20240601);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        const int shape = round % 3;
        std::size_t noiseBegin = 0;
        std::size_t noiseEnd = 0;
        if (shape == 0) {
            // Pure noise of any small length.
            bytes.resize(rng() % 400);
            for (char& c : bytes) {
                c = static_cast<char>(rng());
            }
        } else {
            // A real file with a window overwritten by noise (and, for some, cut short as well).
            bytes = file;
            const std::size_t at = rng() % bytes.size();
            const std::size_t span = 1 + rng() % 64;
            for (std::size_t i = at; i < std::min(bytes.size(), at + span); ++i) {
                bytes[i] = static_cast<char>(rng());
            }
            noiseBegin = at;
            noiseEnd = at + span;
            if (shape == 2) {
                bytes.resize(rng() % bytes.size());
            }
        }
        const PrefsFileContents read = PrefsFile::decode(bytes);
        if (shape != 0 && bytes != file) {
            EXPECT_FALSE(read.intact) << "round " << round;
            expectSubsetOf(read.entries, values);
            if (noiseBegin < 8) {
                continue; // a damaged magic makes it a foreign file
            }
            // Every record untouched by the noise and not cut off is read, however much went before.
            std::size_t index = 0;
            for (const auto& [key, value] : values) {
                const auto [begin, end] = spans[index++];
                const bool whole = end <= bytes.size() && (end <= noiseBegin || begin >= noiseEnd);
                const bool found = std::any_of(read.entries.begin(), read.entries.end(),
                                               [&key = key](const auto& e) { return e.first == key; });
                EXPECT_TRUE(!whole || found)
                    << "round " << round << ": lost the whole record '" << key << "'";
            }
        }
    }
}

TEST(PrefsFileTest, ForeignOrNewerFilesYieldNothing) {
    PrefMap values;
    values["GoldAmount"] = std::int32_t{300};
    std::string newer = PrefsFile::encode(values);
    newer[8] = 2; // format version 2, with a header checksum that matches it
    const std::uint32_t crc = PrefsFile::crc32(std::string_view(newer).substr(0, PrefsFile::kHeaderSize - 4));
    for (int i = 0; i < 4; ++i) {
        newer[PrefsFile::kHeaderSize - 4 + i] = static_cast<char>((crc >> (8 * i)) & 0xFFU);
    }
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;
    };
    for (const auto& [name, bytes, problem] :
         {Case{"newer version", newer, "version 2"}, Case{"empty", "", "empty"},
          Case{"text file", "GoldAmount=300\nmode=1\n and some more text to pass the header",
               "not a preferences"},
          Case{"trailing bytes", PrefsFile::encode(values) + "x", "after its end"}}) {
        const PrefsFileContents read = PrefsFile::decode(bytes);
        EXPECT_FALSE(read.intact) << name;
        EXPECT_NE(read.problem.find(problem), std::string::npos) << name << ": " << read.problem;
        if (std::string_view(name) != "trailing bytes") {
            EXPECT_TRUE(read.entries.empty()) << name;
        }
    }
}

TEST(PrefsFileTest, ARecordFromAnotherWriteIsDetected) {
    // A disk that keeps an old block of the file: each record still checks itself, only the body
    // checksum tells the mixture apart.
    PrefMap before;
    before["a.GoldAmount"] = std::int32_t{300};
    before["b.mode"] = std::int32_t{1};
    PrefMap after = before;
    after["a.GoldAmount"] = std::int32_t{999};
    const std::string oldFile = PrefsFile::encode(before);
    std::string mixed = PrefsFile::encode(after);
    ASSERT_EQ(mixed.size(), oldFile.size());
    const std::size_t firstRecordEnd = PrefsFile::encode({*after.begin()}).size();
    mixed.replace(PrefsFile::kHeaderSize, firstRecordEnd - PrefsFile::kHeaderSize,
                  oldFile.substr(PrefsFile::kHeaderSize, firstRecordEnd - PrefsFile::kHeaderSize));
    const PrefsFileContents read = PrefsFile::decode(mixed);
    EXPECT_FALSE(read.intact);
    EXPECT_NE(read.problem.find("checksum"), std::string::npos) << read.problem;
}

TEST(PrefsFileTest, Crc32MatchesTheStandardCheckValue) {
    EXPECT_EQ(PrefsFile::crc32("123456789"), 0xCBF43926U);
}

} // namespace
} // namespace engine
