#pragma once
// The game's way to its stored values: static calls that forward to the store the app opened.
#include <string>

namespace engine {

class PreferenceStore;

/// Static front for the current PreferenceStore, so game code can write
/// `Preferences::setInt("GoldAmount", 300)`. With no current store, getters return their default
/// and setters do nothing (logging that once until a store is set). Main thread only.
class Preferences {
public:
    /// Makes `store` the one every call forwards to; nullptr detaches. Not owned: the caller keeps
    /// it alive while it is current and detaches it before destroying it.
    static void setCurrent(PreferenceStore* store);
    /// The store calls forward to, or nullptr.
    static PreferenceStore* current();

    /// PreferenceStore::getInt on the current store; `def` without one.
    static int getInt(const std::string& key, int def = 0);
    /// PreferenceStore::getFloat on the current store; `def` without one.
    static float getFloat(const std::string& key, float def = 0.0F);
    /// PreferenceStore::getString on the current store; `def` without one.
    static std::string getString(const std::string& key, std::string def = {});
    /// PreferenceStore::hasKey on the current store; false without one.
    static bool hasKey(const std::string& key);

    /// PreferenceStore::setInt on the current store; ignored (logged once) without one.
    static void setInt(const std::string& key, int value);
    /// PreferenceStore::setFloat on the current store; ignored (logged once) without one.
    static void setFloat(const std::string& key, float value);
    /// PreferenceStore::setString on the current store; ignored (logged once) without one.
    static void setString(const std::string& key, std::string value);
    /// PreferenceStore::deleteKey on the current store; ignored (logged once) without one.
    static void deleteKey(const std::string& key);
    /// PreferenceStore::deleteAll on the current store; ignored (logged once) without one.
    static void deleteAll();
};

} // namespace engine
