#include "engine/prefs/PrefsFile.h"

#include <array>
#include <bit>
#include <cstring>

namespace engine {
namespace {

constexpr std::string_view kMagic = "TARMACPF";
constexpr std::uint8_t kTypeInt = 1;
constexpr std::uint8_t kTypeFloat = 2;
constexpr std::uint8_t kTypeString = 3;
// Length field + type + key length + CRC: the smallest possible record, before key and value.
constexpr std::size_t kRecordOverhead = 4 + 1 + 4 + 4;

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}
constexpr auto kCrcTable = makeCrcTable();

std::uint64_t fnv1a64(std::string_view bytes) {
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (const char ch : bytes) {
        h = (h ^ static_cast<unsigned char>(ch)) * 0x100000001B3ULL;
    }
    return h;
}

void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFU));
    }
}

void putU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFU));
    }
}

// Callers check the bounds first; reads are byte by byte so alignment and host order never matter.
std::uint32_t getU32(std::string_view in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    }
    return v;
}

std::uint64_t getU64(std::string_view in, std::size_t at) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    }
    return v;
}

void appendRecord(std::string& out, const std::string& key, const PrefValue& value) {
    const std::size_t start = out.size();
    putU32(out, 0); // length, patched below once the record is complete
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        out.push_back(static_cast<char>(kTypeInt));
        putU32(out, static_cast<std::uint32_t>(key.size()));
        out += key;
        putU32(out, static_cast<std::uint32_t>(*i));
    } else if (const auto* f = std::get_if<float>(&value)) {
        out.push_back(static_cast<char>(kTypeFloat));
        putU32(out, static_cast<std::uint32_t>(key.size()));
        out += key;
        putU32(out, std::bit_cast<std::uint32_t>(*f));
    } else {
        out.push_back(static_cast<char>(kTypeString));
        putU32(out, static_cast<std::uint32_t>(key.size()));
        out += key;
        out += std::get<std::string>(value);
    }
    // The length counts what follows the length field, including the CRC appended below.
    const auto length = static_cast<std::uint32_t>(out.size() - start);
    for (int i = 0; i < 4; ++i) {
        out[start + i] = static_cast<char>((length >> (8 * i)) & 0xFFU);
    }
    putU32(out, PrefsFile::crc32(std::string_view(out).substr(start)));
}

// Reads one record at `at`. Returns its total size, or 0 when the record is cut short or damaged.
// With `budget`, the checksum may cover at most that many bytes, which are taken from it; a record
// it cannot afford counts as damaged and leaves the budget at 0.
std::size_t readRecord(std::string_view body, std::size_t at, std::pair<std::string, PrefValue>& entry,
                       std::size_t* budget) {
    const std::size_t left = body.size() - at;
    if (left < kRecordOverhead) {
        return 0;
    }
    const std::uint32_t length = getU32(body, at);
    if (length < kRecordOverhead - 4 || length > left - 4) {
        return 0;
    }
    const std::size_t total = 4 + std::size_t{length};
    const std::size_t crcAt = at + total - 4;
    // The layout is checked before the checksum: it is cheap and turns away most noise.
    const auto type = static_cast<std::uint8_t>(body[at + 4]);
    const std::uint32_t keyLength = getU32(body, at + 5);
    const std::size_t keyAt = at + 9;
    if (keyLength > crcAt - keyAt) {
        return 0;
    }
    const std::size_t valueAt = keyAt + keyLength;
    const std::size_t valueLength = crcAt - valueAt;
    if (type != kTypeInt && type != kTypeFloat && type != kTypeString) {
        return 0;
    }
    if (type != kTypeString && valueLength != 4) {
        return 0;
    }
    if (budget != nullptr) {
        if (*budget < total) {
            *budget = 0;
            return 0;
        }
        *budget -= total;
    }
    if (PrefsFile::crc32(body.substr(at, total - 4)) != getU32(body, crcAt)) {
        return 0;
    }
    PrefValue value;
    switch (type) {
    case kTypeInt:
        value = static_cast<std::int32_t>(getU32(body, valueAt));
        break;
    case kTypeFloat:
        value = std::bit_cast<float>(getU32(body, valueAt));
        break;
    default:
        value = std::string(body.substr(valueAt, valueLength));
        break;
    }
    entry.first.assign(body.substr(keyAt, keyLength));
    entry.second = std::move(value);
    return total;
}

} // namespace

std::uint32_t PrefsFile::crc32(std::string_view bytes, std::uint32_t crc) {
    crc = ~crc;
    for (const char ch : bytes) {
        crc = kCrcTable[(crc ^ static_cast<unsigned char>(ch)) & 0xFFU] ^ (crc >> 8);
    }
    return ~crc;
}

std::string PrefsFile::encode(const PrefMap& entries) {
    std::string body;
    std::size_t estimate = 0;
    for (const auto& [key, value] : entries) {
        estimate += kRecordOverhead + key.size() + 4;
        if (const auto* s = std::get_if<std::string>(&value)) {
            estimate += s->size();
        }
    }
    body.reserve(estimate);
    for (const auto& [key, value] : entries) {
        appendRecord(body, key, value);
    }

    std::string out;
    out.reserve(kHeaderSize + body.size());
    out += kMagic;
    putU32(out, kVersion);
    putU32(out, static_cast<std::uint32_t>(entries.size()));
    putU64(out, body.size());
    putU64(out, fnv1a64(body));
    putU32(out, crc32(out));
    out += body;
    return out;
}

PrefsFileContents PrefsFile::decode(std::string_view bytes) {
    PrefsFileContents result;
    auto damaged = [&result](std::string problem) {
        // Keep the first problem found: it is the one that explains the rest.
        if (result.intact) {
            result.intact = false;
            result.problem = std::move(problem);
        }
    };

    if (bytes.size() < kHeaderSize) {
        damaged(bytes.empty() ? "the file is empty" : "the file is shorter than its header");
        return result;
    }
    if (bytes.substr(0, kMagic.size()) != kMagic) {
        damaged("the file is not a preferences file");
        return result;
    }
    const bool headerOk = crc32(bytes.substr(0, kHeaderSize - 4)) == getU32(bytes, kHeaderSize - 4);
    const std::uint32_t version = getU32(bytes, 8);
    const std::uint32_t count = getU32(bytes, 12);
    const std::uint64_t bodyLength = getU64(bytes, 16);
    const std::uint64_t bodyHash = getU64(bytes, 24);
    const std::string_view body = bytes.substr(kHeaderSize);
    if (!headerOk) {
        // The header's fields cannot be trusted, but every record checks itself: read on.
        damaged("the header is damaged");
    } else if (version != kVersion) {
        damaged("the file has format version " + std::to_string(version) + ", this game reads " +
                std::to_string(kVersion));
        return result;
    } else if (bodyLength != body.size()) {
        damaged(bodyLength > body.size() ? "the file is cut short" : "the file has bytes after its end");
    } else if (fnv1a64(body) != bodyHash) {
        damaged("the checksum does not match");
    }

    std::size_t at = 0;
    std::pair<std::string, PrefValue> entry;
    // Past a damaged record its length cannot be trusted, so the next record is searched for byte by
    // byte; each record's CRC-32 keeps the search from taking noise for a record. Noise can make many
    // places look like the start of a long record, each costing a checksum over its claimed length,
    // so the search gets a budget proportional to the file and gives up on the rest beyond it.
    std::size_t searchBudget = 4 * body.size() + 65536;
    bool searching = false;
    while (at < body.size()) {
        const std::size_t used = readRecord(body, at, entry, searching ? &searchBudget : nullptr);
        if (used == 0) {
            if (!searching) {
                damaged("a record is damaged");
                searching = true;
            } else if (searchBudget == 0) {
                break;
            }
            ++at;
            continue;
        }
        searching = false;
        result.entries.push_back(std::move(entry));
        at += used;
    }
    if (headerOk && result.intact && result.entries.size() != count) {
        damaged("the record count does not match");
    }
    return result;
}

} // namespace engine
