/*
 * Forwards static calls to the store last given to setCurrent(), held as a raw pointer in
 * file-local state. Reads test that pointer themselves and fall back silently, while changes go
 * through storeForChange(), which logs the first one dropped. Both statics are plain variables
 * without locking.
 */
#include "engine/prefs/Preferences.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {
namespace {

PreferenceStore* s_current = nullptr;
// Limits the log to one line between two setCurrent() calls, however many changes are dropped.
bool s_reportedMissing = false;

// A change with nowhere to go is a wiring fault in the app; one line says so without flooding.
PreferenceStore* storeForChange(const std::string& key) {
    if (s_current == nullptr && !s_reportedMissing) {
        s_reportedMissing = true;
        log().error("Preferences: no store is open; the change to '{}' (and any further change) is not kept",
                    key);
    }
    return s_current;
}

} // namespace

void Preferences::setCurrent(PreferenceStore* store) {
    s_current = store;
    // Cleared for nullptr too, so a change dropped after a later detach is reported again.
    s_reportedMissing = false;
}

PreferenceStore* Preferences::current() {
    return s_current;
}

int Preferences::getInt(const std::string& key, int def) {
    return s_current != nullptr ? s_current->getInt(key, def) : def;
}

float Preferences::getFloat(const std::string& key, float def) {
    return s_current != nullptr ? s_current->getFloat(key, def) : def;
}

std::string Preferences::getString(const std::string& key, std::string def) {
    // Only the chosen branch is evaluated, so def has not been moved from when it is returned
    // here.
    return s_current != nullptr ? s_current->getString(key, std::move(def)) : def;
}

bool Preferences::hasKey(const std::string& key) {
    return s_current != nullptr && s_current->hasKey(key);
}

void Preferences::setInt(const std::string& key, int value) {
    if (auto* store = storeForChange(key)) {
        store->setInt(key, value);
    }
}

void Preferences::setFloat(const std::string& key, float value) {
    if (auto* store = storeForChange(key)) {
        store->setFloat(key, value);
    }
}

void Preferences::setString(const std::string& key, std::string value) {
    if (auto* store = storeForChange(key)) {
        store->setString(key, std::move(value));
    }
}

void Preferences::deleteKey(const std::string& key) {
    if (auto* store = storeForChange(key)) {
        store->deleteKey(key);
    }
}

void Preferences::deleteAll() {
    // Fills the key's place in the log line only; the store never sees this text.
    if (auto* store = storeForChange("(all keys)")) {
        store->deleteAll();
    }
}

} // namespace engine
