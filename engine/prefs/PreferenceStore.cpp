#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefsFile.h"
#include "engine/prefs/PrefsWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace engine {
namespace {

static_assert(sizeof(int) == sizeof(std::int32_t), "stored ints are 32-bit and the game's int must match");

enum class ReadOutcome {
    Read,    // bytes hold the whole file
    Missing, // no file yet: a first start
    Failed,  // the file exists but cannot be read
};

ReadOutcome readFile(const std::filesystem::path& path, std::string& bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return ReadOutcome::Missing;
        }
        error = std::error_code(errno, std::generic_category()).message();
        return ReadOutcome::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    }
    std::array<char, 65536> chunk{};
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = std::error_code(errno, std::generic_category()).message();
            ::close(fd);
            return ReadOutcome::Failed;
        }
        bytes.append(chunk.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadOutcome::Read;
}

// Renames a damaged file to the first free prefs.dat.damaged-<n>; returns the new path or empty.
std::filesystem::path moveAside(const std::filesystem::path& file) {
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path aside = file;
        aside += ".damaged-" + std::to_string(n);
        std::error_code ec;
        if (std::filesystem::exists(aside, ec)) {
            continue;
        }
        if (::rename(file.c_str(), aside.c_str()) == 0) {
            return aside;
        }
        return {};
    }
    return {};
}

} // namespace

PreferenceStore::PreferenceStore(std::filesystem::path folder) : m_folder(std::move(folder)) {
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    if (ec) {
        // Not fatal: the store works in memory and the writer tries to make the folder again.
        log().warn("Preferences: cannot create the folder {}: {}", m_folder.string(), ec.message());
    }
    // A temporary file left by a write that a crash cut short holds nothing the real file lacks.
    ::unlink(PrefsWriter::tempPath(m_folder).c_str());

    const std::filesystem::path file = PrefsWriter::filePath(m_folder);
    std::string bytes;
    std::string error;
    PrefsFileContents contents;
    bool writeNow = false;
    switch (readFile(file, bytes, error)) {
    case ReadOutcome::Missing:
        break;
    case ReadOutcome::Failed: {
        // Never write over a file that might still hold the player's progress: set it aside first.
        const std::filesystem::path aside = moveAside(file);
        log().warn("Preferences: cannot read {} ({}); kept it as {} and starting with no stored values",
                   file.string(), error, aside.empty() ? "(could not move it)" : aside.string());
        break;
    }
    case ReadOutcome::Read:
        contents = PrefsFile::decode(bytes);
        if (!contents.intact) {
            const std::filesystem::path aside = moveAside(file);
            log().warn("Preferences: {} is damaged ({}); kept it as {} and loaded the {} whole entries "
                       "before the damage",
                       file.string(), contents.problem,
                       aside.empty() ? "(could not move it)" : aside.string(), contents.entries.size());
            // Save what was read at once, so the next start finds a sound file; but never over
            // the damaged file itself while it could not be set aside.
            writeNow = !aside.empty();
        }
        break;
    }

    m_values.reserve(contents.entries.size());
    for (const auto& [key, value] : contents.entries) {
        m_values.insert_or_assign(key, value);
    }
    m_writer = std::make_unique<PrefsWriter>(m_folder, std::move(contents.entries), writeNow);
}

PreferenceStore::~PreferenceStore() {
    // Changes made after the last frame (a quit handler, say) are still the player's: save them too.
    endFrame();
    if (!m_writer->flush()) {
        log().error("Preferences: closing with changes that could not be saved to {}",
                    PrefsWriter::filePath(m_folder).string());
    }
}

int PreferenceStore::getInt(const std::string& key, int def) const {
    const auto it = m_values.find(key);
    if (it == m_values.end()) {
        return def;
    }
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v != nullptr ? *v : def;
}

float PreferenceStore::getFloat(const std::string& key, float def) const {
    const auto it = m_values.find(key);
    if (it == m_values.end()) {
        return def;
    }
    const auto* v = std::get_if<float>(&it->second);
    return v != nullptr ? *v : def;
}

std::string PreferenceStore::getString(const std::string& key, std::string def) const {
    const auto it = m_values.find(key);
    if (it == m_values.end()) {
        return def;
    }
    const auto* v = std::get_if<std::string>(&it->second);
    return v != nullptr ? *v : def;
}

bool PreferenceStore::hasKey(const std::string& key) const {
    return m_values.contains(key);
}

void PreferenceStore::setInt(const std::string& key, int value) {
    set(key, std::int32_t{value});
}

void PreferenceStore::setFloat(const std::string& key, float value) {
    set(key, value);
}

void PreferenceStore::setString(const std::string& key, std::string value) {
    set(key, std::move(value));
}

void PreferenceStore::set(const std::string& key, PrefValue value) {
    const auto it = m_values.find(key);
    if (it != m_values.end()) {
        if (samePrefValue(it->second, value)) {
            return;
        }
        it->second = std::move(value);
    } else {
        m_values.emplace(key, std::move(value));
    }
    m_dirtyKeys.insert(key);
}

void PreferenceStore::deleteKey(const std::string& key) {
    if (m_values.erase(key) != 0) {
        m_dirtyKeys.insert(key);
    }
}

void PreferenceStore::deleteAll() {
    if (m_values.empty()) {
        return; // keys set and deleted again this frame are already in m_dirtyKeys as deletions
    }
    m_values.clear();
    m_dirtyKeys.clear();
    m_clearedAll = true;
}

void PreferenceStore::endFrame() {
    if (m_dirtyKeys.empty() && !m_clearedAll) {
        m_writer->poll();
        return;
    }
    PrefsBatch batch;
    batch.clearAll = m_clearedAll;
    batch.changes.reserve(m_dirtyKeys.size());
    // Keys move out of the set rather than being copied: this loop is most of a busy frame's cost.
    while (!m_dirtyKeys.empty()) {
        auto node = m_dirtyKeys.extract(m_dirtyKeys.begin());
        const auto it = m_values.find(node.value());
        if (it != m_values.end()) {
            batch.changes.emplace_back(std::move(node.value()), it->second);
        } else {
            batch.changes.emplace_back(std::move(node.value()), std::nullopt);
        }
    }
    m_clearedAll = false;
    m_writer->submit(std::move(batch));
}

bool PreferenceStore::flush() {
    return m_writer->flush();
}

void PreferenceStore::setRetryInterval(std::chrono::milliseconds interval) {
    m_writer->setRetryInterval(interval);
}

std::uint64_t PreferenceStore::writesCompleted() const {
    return m_writer->writesCompleted();
}

} // namespace engine
