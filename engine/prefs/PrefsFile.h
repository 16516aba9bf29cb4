#pragma once
// The bytes of prefs.dat: a checked header, then one self-checking record per key.
#include "engine/prefs/PrefValue.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// What could be read from a preferences file.
struct PrefsFileContents {
    /// Every whole record found, in file order: those before damage and those after it.
    std::vector<std::pair<std::string, PrefValue>> entries;
    /// True when the file is exactly as the game wrote it (header, every record, checksums, length).
    bool intact = true;
    /// When not intact: one short phrase saying what is wrong, for the log.
    std::string problem;
};

/// Encodes and decodes the preferences file format (version 1, little-endian):
///   header (36 bytes): magic "TARMACPF", u32 version, u32 record count, u64 body length,
///                      u64 FNV-1a hash of the body, u32 CRC-32 of the preceding 32 header bytes;
///   body: records, each u32 length of what follows, u8 type (1 int, 2 float, 3 string),
///         u32 key length, key bytes, value (4 bytes for int and float bits, the rest for a
///         string), u32 CRC-32 of the record from its length field to the end of its value.
/// Each record checks itself, so a file cut short or damaged part-way still yields every whole
/// record outside the damage and never a partial one: past a damaged record the reader finds the
/// next whole record and reads on from there. The body hash catches what the records cannot
/// see, such as an intact record left over from an older write; it is not a CRC-32 because a CRC-32
/// over records that each end in their own CRC-32 comes out the same whatever they hold.
class PrefsFile {
public:
    /// Current format version written into the header.
    static constexpr std::uint32_t kVersion = 1;
    /// Size of the fixed header in bytes.
    static constexpr std::size_t kHeaderSize = 36;
    /// The largest file the game reads (64 MiB), and so the largest it writes; far above what the
    /// game stores, it keeps a file of another kind from filling the memory at start.
    static constexpr std::size_t kMaxFileSize = std::size_t{64} << 20;

    /// The complete file bytes for `entries`, in map (key) order.
    static std::string encode(const PrefMap& entries);

    /// Reads `bytes` as a preferences file. Never throws on any input, and its time grows in
    /// proportion to the input's size; damaged or foreign input gives intact == false with the
    /// whole records that could still be found.
    static PrefsFileContents decode(std::string_view bytes);

    /// CRC-32 (IEEE 802.3, the one zip and PNG use) of `bytes`, continuing from `crc`.
    static std::uint32_t crc32(std::string_view bytes, std::uint32_t crc = 0);
};

} // namespace engine
