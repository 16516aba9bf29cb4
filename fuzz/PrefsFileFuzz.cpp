// Fuzz target: the preferences file reader, fed any bytes where prefs.dat should be.
//
// Whatever the bytes, decode() must return (no crash, no sanitizer report, no exception), say
// whether the file was sound, and hand back records the game can store again: what was read,
// written back the way the store writes it, must read back whole and unchanged.
//
// Mutated bytes almost never carry valid checksums, and the reader stops at the first record
// whose CRC fails; so each input is also read a second time "sealed": with every checksum and
// the body length recomputed over the mutated bytes, which lets the fuzzer reach the length,
// type and value checks behind the CRCs.
#include "engine/core/Log.h"
#include "engine/prefs/PrefsFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "prefs file fuzz: %s\n", what);
    std::abort();
}

std::uint32_t getU32(const std::string& in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    }
    return v;
}

void putU32(std::string& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFFU);
    }
}

void putU64(std::string& out, std::size_t at, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFFU);
    }
}

// The body hash of the file format (FNV-1a, 64-bit), as PrefsFile.h describes it.
std::uint64_t bodyHash(std::string_view body) {
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (const char ch : body) {
        h = (h ^ static_cast<unsigned char>(ch)) * 0x100000001B3ULL;
    }
    return h;
}

// `bytes` with every checksum made to match: each record's CRC as far as the length fields lead
// through the body, then the header's body length, body hash and CRC. Magic, version, record
// count, types, key lengths and values stay as the fuzzer made them.
std::string sealed(std::string_view bytes) {
    constexpr std::size_t kHeader = engine::PrefsFile::kHeaderSize;
    std::string out(bytes);
    if (out.size() < kHeader) {
        return out;
    }
    std::size_t at = kHeader;
    while (out.size() - at >= 4) {
        const std::uint32_t length = getU32(out, at);
        // A record holds at least its type, key length and CRC after the length field.
        if (length < 9 || length > out.size() - at - 4) {
            break;
        }
        const std::size_t crcAt = at + 4 + length - 4;
        putU32(out, crcAt, engine::PrefsFile::crc32(std::string_view(out).substr(at, crcAt - at)));
        at = crcAt + 4;
    }
    const std::string_view body = std::string_view(out).substr(kHeader);
    putU64(out, 16, body.size());
    putU64(out, 24, bodyHash(body));
    putU32(out, kHeader - 4, engine::PrefsFile::crc32(std::string_view(out).substr(0, kHeader - 4)));
    return out;
}

void check(std::string_view bytes) {
    const engine::PrefsFileContents contents = engine::PrefsFile::decode(bytes);
    if (contents.intact != contents.problem.empty()) {
        fail("a damaged file must say what is wrong, a sound one nothing");
    }

    // The store keeps the last value read for a key; the writer saves them in key order.
    engine::PrefMap kept;
    for (const auto& [key, value] : contents.entries) {
        kept.insert_or_assign(key, value);
    }
    const engine::PrefsFileContents again = engine::PrefsFile::decode(engine::PrefsFile::encode(kept));
    if (!again.intact) {
        fail("the records read do not make a sound file when written back");
    }
    if (again.entries.size() != kept.size()) {
        fail("written back, the records read do not all come back");
    }
    auto it = kept.begin();
    for (const auto& [key, value] : again.entries) {
        if (key != it->first || !engine::samePrefValue(value, it->second)) {
            fail("written back, a record comes back changed");
        }
        ++it;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check(bytes);
    check(sealed(bytes));
    return 0;
}
