#pragma once
// The persistent key-value store: every key in memory, each frame's changes saved off the main thread.
#include "engine/prefs/PrefValue.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class PrefsWriter;

/// Keeps int, float and string values by case-sensitive key, all in memory, and persists them in
/// `folder/prefs.dat`. Changes made during a frame are handed to a background writer by endFrame()
/// and land on disk together: the file always holds the state at the end of some whole frame.
/// A damaged file is copied aside as prefs.dat.damaged-<n> and the store starts with the whole
/// records that could be read, which replace it at once; anything at prefs.dat that is no regular
/// file of a sane size is renamed aside unread. Nothing the game could not read is replaced before
/// it is kept aside. A link at prefs.dat is followed: the file it leads to is read and replaced.
/// Failed writes keep the changes in memory and are retried.
/// All members are called from the main thread only.
class PreferenceStore {
public:
    /// Reads `folder/prefs.dat` once (creating `folder` if missing) and starts the writer thread.
    /// Never blocks on what is at prefs.dat (a pipe, a device) and logs every case it sets aside.
    explicit PreferenceStore(std::filesystem::path folder);
    /// Hands over changes made since the last endFrame() as one last frame, waits for them to be
    /// written (one final try if writes are failing) and stops the writer.
    ~PreferenceStore();
    /// Not copyable or movable: one store owns a folder and its writer thread.
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The int stored under `key`, or `def` when the key is missing or holds another type.
    int getInt(const std::string& key, int def = 0) const;
    /// The float stored under `key` (bit-exact), or `def` when missing or of another type.
    float getFloat(const std::string& key, float def = 0.0F) const;
    /// The string stored under `key`, or `def` when missing or of another type.
    std::string getString(const std::string& key, std::string def = {}) const;
    /// True when `key` holds a value of any type.
    bool hasKey(const std::string& key) const;

    /// Stores an int under `key`, replacing a value of any type. Storing the value the key already
    /// holds (same type, same bits) changes nothing and causes no write; the same goes for the
    /// other setters.
    void setInt(const std::string& key, int value);
    /// Stores a float under `key`; the exact bits are kept (NaN payloads, -0.0, denormals).
    void setFloat(const std::string& key, float value);
    /// Stores a string of any bytes (NUL, newlines, non-UTF-8) under `key`.
    void setString(const std::string& key, std::string value);
    /// Removes `key`; a missing key changes nothing.
    void deleteKey(const std::string& key);
    /// Removes every key.
    void deleteAll();

    /// Called by the frame loop once at the end of every frame. Hands this frame's changes (only
    /// the changed keys, never the whole store) to the writer; a frame without changes costs
    /// nearly nothing. After a failed write, also asks for a retry once the retry interval passed.
    void endFrame();
    /// Blocks until everything handed over by endFrame() so far is written, trying again at once
    /// if an earlier write failed. Returns true when the file holds all of it.
    bool flush();

    /// Time between retries after a failed write (default 1 s; checked on each endFrame()).
    void setRetryInterval(std::chrono::milliseconds interval);
    /// Number of successful writes of the file since the store was opened (for tests and tools).
    std::uint64_t writesCompleted() const;
    /// The folder holding prefs.dat.
    const std::filesystem::path& folder() const { return m_folder; }

private:
    void set(const std::string& key, PrefValue value);

    std::filesystem::path m_folder;
    std::unordered_map<std::string, PrefValue> m_values;
    // What the current frame changed: endFrame() sends only these keys.
    std::unordered_set<std::string> m_dirtyKeys;
    bool m_clearedAll = false;
    std::unique_ptr<PrefsWriter> m_writer;
};

} // namespace engine
