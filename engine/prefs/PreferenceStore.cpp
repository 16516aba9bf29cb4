#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefsFile.h"
#include "engine/prefs/PrefsWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <system_error>

namespace engine {
namespace {

static_assert(sizeof(int) == sizeof(std::int32_t), "stored ints are 32-bit and the game's int must match");

enum class ReadOutcome {
    Read,    // bytes hold the whole file
    Missing, // no file yet: a first start
    Failed,  // something is there but it is no file the game can read; error says what
};

std::string errnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

std::string notAFile(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "it is a folder, not a file";
    }
    if (S_ISFIFO(mode)) {
        return "it is a pipe, not a regular file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "it is a device, not a regular file";
    }
    if (S_ISSOCK(mode)) {
        return "it is a socket, not a regular file";
    }
    return "it is not a regular file";
}

std::string tooLarge(std::uint64_t size) {
    return "it holds " + std::to_string(size) + " bytes, more than the " +
           std::to_string(PrefsFile::kMaxFileSize) + " a preferences file may hold";
}

ReadOutcome readFile(const std::filesystem::path& path, std::string& bytes, std::string& error) {
    // Without O_NONBLOCK, opening a pipe waits for a writer that never comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return ReadOutcome::Missing;
        }
        error = errnoText(errno);
        return ReadOutcome::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = errnoText(errno);
        ::close(fd);
        return ReadOutcome::Failed;
    }
    // Only a regular file of a sane size is read: a device never ends and a huge file fills memory.
    if (!S_ISREG(info.st_mode)) {
        error = notAFile(info.st_mode);
        ::close(fd);
        return ReadOutcome::Failed;
    }
    if (static_cast<std::uint64_t>(info.st_size) > PrefsFile::kMaxFileSize) {
        error = tooLarge(static_cast<std::uint64_t>(info.st_size));
        ::close(fd);
        return ReadOutcome::Failed;
    }
    bytes.reserve(static_cast<std::size_t>(info.st_size));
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
            error = errnoText(errno);
            ::close(fd);
            return ReadOutcome::Failed;
        }
        bytes.append(chunk.data(), static_cast<std::size_t>(n));
        // It may be growing while it is read.
        if (bytes.size() > PrefsFile::kMaxFileSize) {
            error = tooLarge(bytes.size());
            bytes.clear();
            ::close(fd);
            return ReadOutcome::Failed;
        }
    }
    ::close(fd);
    return ReadOutcome::Read;
}

bool isFolder(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

PreferenceStore::PreferenceStore(std::filesystem::path folder) : m_folder(std::move(folder)) {
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    if (ec) {
        // Not fatal: the store works in memory and the writer tries to make the folder again.
        log().warn("Preferences: cannot create the folder {}: {}", m_folder.string(), ec.message());
    }
    PrefsWriter::removeLeftovers(m_folder);

    const std::filesystem::path file = PrefsWriter::filePath(m_folder);
    std::string linkProblem;
    const std::filesystem::path target = PrefsWriter::targetPath(m_folder, linkProblem);
    const bool linked = !target.empty() && target != file;
    if (linked) {
        log().info("Preferences: {} is a link to {}; the game reads and saves that file", file.string(),
                   target.lexically_normal().string());
    }

    std::string bytes;
    std::string error;
    PrefsFileContents contents;
    bool writeNow = false;
    std::optional<PrefsAside> aside;
    switch (readFile(file, bytes, error)) {
    case ReadOutcome::Missing:
        if (!linked) {
            break;
        }
        if (isFolder(target.parent_path())) {
            // The player pointed the link where the stored state should live: make the file there.
            log().info("Preferences: {} leads to {}, which does not exist yet; starting with no stored "
                       "values and saving there",
                       file.string(), target.lexically_normal().string());
            break;
        }
        // The link leads into a folder that is not there (a drive that is not mounted, say). Keep the
        // link aside for the player to restore and keep this run's progress in the folder itself.
        error = "it is a link to " + target.lexically_normal().string() + ", in a folder that does not exist";
        aside.emplace(PrefsAside::Kind::Move, std::string());
        break;
    case ReadOutcome::Failed:
        // Never write over a file that might still hold the player's progress: set it aside first.
        aside.emplace(PrefsAside::Kind::Move, std::string());
        break;
    case ReadOutcome::Read:
        contents = PrefsFile::decode(bytes);
        if (!contents.intact) {
            // Save what was read at once, so the next start finds a sound file, but keep a copy of the
            // damaged one first. Copying (not renaming) leaves prefs.dat in place until the rewrite
            // replaces it, so a crash or a full disk in between never leaves the folder without one.
            aside.emplace(PrefsAside::Kind::Copy, std::move(bytes));
            writeNow = true;
        }
        break;
    }

    if (aside) {
        std::string asideError;
        const std::filesystem::path kept = aside->keep(file, asideError);
        if (aside->kind() == PrefsAside::Kind::Copy) {
            log().warn("Preferences: {} is damaged ({}); loaded the {} whole entries it still holds and {}",
                       file.string(), contents.problem, contents.entries.size(),
                       kept.empty() ? "could not keep a copy (" + asideError +
                                          "), so it is not replaced until a copy is kept"
                                    : "kept a copy as " + kept.string());
        } else {
            log().warn("Preferences: cannot read {} ({}); starting with no stored values and {}",
                       file.string(), error,
                       kept.empty()
                           ? "could not set it aside (" + asideError + "), so nothing replaces it until it is"
                           : "kept it as " + kept.string());
        }
        if (!kept.empty()) {
            aside.reset();
        }
    }

    m_values.reserve(contents.entries.size());
    for (const auto& [key, value] : contents.entries) {
        m_values.insert_or_assign(key, value);
    }
    m_writer =
        std::make_unique<PrefsWriter>(m_folder, std::move(contents.entries), writeNow, std::move(aside));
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
