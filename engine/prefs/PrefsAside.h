#pragma once
// Keeping a prefs.dat the game could not use beside it, before anything may replace it.
#include <filesystem>
#include <string>

namespace engine {

/// How the entry at prefs.dat is kept when the game cannot use what it holds. It is kept under the
/// first free name prefs.dat.damaged-<n> (n from 1), or, when every such name is taken, under a new
/// unique prefs.dat.damaged-XXXXXX; an existing name is never written over.
class PrefsAside {
public:
    /// What is done with the entry.
    enum class Kind {
        Copy, // the file was read but is damaged: its bytes are copied and prefs.dat stays in place,
              // so a sound prefs.dat exists until the rewrite of what was read replaces it
        Move, // the entry is no readable file (a pipe, a device, a folder, a link to nothing usable, a
              // file too large or unreadable): the entry itself is renamed, its target never touched
    };

    /// An aside of kind `kind`; for Copy, `bytes` are the file's bytes as read.
    PrefsAside(Kind kind, std::string bytes) : m_kind(kind), m_bytes(std::move(bytes)) {}

    /// Keeps the entry at `file` aside. A copy is flushed to disk, folder included, before this
    /// returns, so replacing `file` afterwards cannot lose it even to a power cut. Returns the path
    /// it is kept at, or an empty path with `error` set (a partial copy is removed).
    std::filesystem::path keep(const std::filesystem::path& file, std::string& error) const;

    /// The kind given at construction.
    Kind kind() const { return m_kind; }

private:
    std::filesystem::path copy(const std::filesystem::path& file, std::string& error) const;
    std::filesystem::path move(const std::filesystem::path& file, std::string& error) const;

    Kind m_kind;
    std::string m_bytes;
};

} // namespace engine
