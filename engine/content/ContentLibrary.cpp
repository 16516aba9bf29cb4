/*
 * Keeps parsed content documents in one process-wide cache, keyed by their path under the content
 * root, and refreshes them when their text changes. get() fills the cache and folder() goes
 * through it; reload() compares text hashes, swaps in documents that parse, registers their
 * prefabs again and then runs the listeners. One mutex guards this shared state, but files are
 * read and listeners called with it released. checkAll() stands apart: it bypasses the cache and
 * builds each file in a scratch world.
 */
#include "engine/content/ContentLibrary.h"

#include "engine/content/ContentBuilder.h"
#include "engine/content/Document.h"
#include "engine/content/Report.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>

namespace engine::content {

namespace fs = std::filesystem;

namespace {

// What is known about one cached path. A null `doc` with `read` set means the text was there but
// did not parse; with `read` unset the file could not be read.
struct Entry {
    std::shared_ptr<const Document> doc; ///< the last good document, or null
    size_t textHash = 0;                 ///< of the text last read (good or not)
    bool read = false;                   ///< a text was read at all
    bool prefabs = false;                ///< its prefabs are registered (again after a reload)
};

// `mutex` guards the other members and is not recursive, so code holding it must not call root(),
// get() or registerPrefabs(), which lock it themselves.
struct Library {
    std::mutex mutex;
    fs::path root;
    std::map<std::string, Entry, std::less<>> cache;
    std::vector<std::function<void()>> listeners;
};

Library& library() {
    static Library l;
    return l;
}

/// The name a file goes by in reports: from its content folder's name down ("assets/levels/a.json").
std::string displayName(const fs::path& folder, const std::string& relative) {
    // A folder written with a trailing slash has an empty filename(): "game/assets/" falls back to
    // its parent path "game/assets" and so still gives "assets".
    const fs::path base = folder.filename().empty() ? folder.parent_path().filename() : folder.filename();
    return (base / relative).generic_string();
}

/// Reads and parses one file; `hash` gets the text's hash when it could be read.
std::shared_ptr<const Document> load(const fs::path& folder, const std::string& relative, bool& read,
                                     size_t& hash) {
    Report report(displayName(folder, relative));
    std::string text;
    read = Document::readText(folder / relative, text, report);
    if (!read) {
        return nullptr;
    }
    // Set before parsing, so a text that fails to parse still leaves its hash for reload() to
    // compare.
    hash = std::hash<std::string>{}(text);
    return Document::parse(text, report.file(), report);
}

} // namespace

fs::path ContentLibrary::root() {
    {
        Library& l = library();
        std::lock_guard lock(l.mutex);
        if (!l.root.empty()) {
            return l.root;
        }
    }
    const char* env = std::getenv("TARMAC_SOURCE_DIR");
    // An environment variable that is set but empty counts as unset, and the compiled-in path is
    // used.
    const fs::path source = env && *env ? env : TARMAC_SOURCE_DIR;
    return source / "assets";
}

void ContentLibrary::setRoot(fs::path folder) {
    Library& l = library();
    std::lock_guard lock(l.mutex);
    l.root = std::move(folder);
}

std::shared_ptr<const Document> ContentLibrary::get(const std::string& relative) {
    // Taken before the lock below, since root() locks the same mutex.
    const fs::path folder = root();
    Library& l = library();
    {
        std::lock_guard lock(l.mutex);
        if (auto it = l.cache.find(relative); it != l.cache.end()) {
            return it->second.doc;
        }
    }
    // Reading and parsing run unlocked, so a slow file does not hold up other threads. A null
    // document is cached too: a missing or broken file is not tried again until reload() or
    // clear().
    Entry e;
    e.doc = load(folder, relative, e.read, e.textHash);
    std::lock_guard lock(l.mutex);
    // Another thread may have read it meanwhile: the first one kept wins, so everyone shares it.
    auto [it, added] = l.cache.emplace(relative, std::move(e));
    return it->second.doc;
}

std::vector<std::string> ContentLibrary::listFolder(const std::string& relative) {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path base = relative.empty() ? fs::path() : fs::path(relative);
    // The error_code forms do not throw for a missing folder: the loop is skipped and the list
    // comes back empty. Subfolders are not entered.
    for (fs::directory_iterator it(root() / relative, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileError;
        if (it->is_regular_file(fileError) && it->path().extension() == ".json") {
            out.push_back((base / it->path().filename()).generic_string());
        }
    }
    // Directory iteration has no guaranteed order; sorting makes the result the same on each
    // machine.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::shared_ptr<const Document>> ContentLibrary::folder(const std::string& relative) {
    std::vector<std::shared_ptr<const Document>> out;
    for (const std::string& file : listFolder(relative)) {
        if (auto doc = get(file)) {
            out.push_back(std::move(doc));
        }
    }
    return out;
}

void ContentLibrary::registerPrefabs(const std::shared_ptr<const Document>& doc) {
    if (doc == nullptr) {
        return;
    }
    {
        Library& l = library();
        std::lock_guard lock(l.mutex);
        // Marks the entry holding this very document, found by pointer, so that reload() registers
        // its successor. A document that is not in the cache is registered all the same, but no
        // reload will renew it.
        for (auto& [path, entry] : l.cache) {
            if (entry.doc == doc) {
                entry.prefabs = true;
            }
        }
    }
    for (size_t i = 0; i < doc->prefabs().size(); ++i) {
        const std::string& name = doc->prefabs()[i].name;
        // The builder captures the shared pointer and an index, so the document stays alive as
        // long as the registration does, even after clear() or a reload has dropped it from the
        // cache.
        PrefabRegistry::add({name, [doc, i](World& world) -> GameObject* {
                                 const ObjectItem& item = doc->prefabs()[i];
                                 Report report(doc->file());
                                 GameObject* built = buildObject(*doc, item, world, report);
                                 if (built == nullptr) {
                                     log().warn("{}: prefab '{}' has {} problem(s); nothing built",
                                                doc->file(), item.name, report.size());
                                 }
                                 return built;
                             }});
    }
}

int ContentLibrary::reload() {
    const fs::path folder = root();
    Library& l = library();
    // The paths are copied so that the lock is not held while files are read, and the loop does
    // not depend on map iterators staying valid.
    std::vector<std::string> paths;
    {
        std::lock_guard lock(l.mutex);
        for (const auto& [path, entry] : l.cache) {
            paths.push_back(path);
        }
    }
    int changed = 0;
    std::vector<std::shared_ptr<const Document>> registerAgain;
    for (const std::string& path : paths) {
        bool read = false;
        size_t hash = 0;
        {
            // Unchanged text is not parsed again.
            Report quiet(displayName(folder, path), false);
            std::string text;
            read = Document::readText(folder / path, text, quiet);
            hash = read ? std::hash<std::string>{}(text) : 0;
            std::lock_guard lock(l.mutex);
            auto it = l.cache.find(path);
            // Skips an entry that clear() removed meanwhile, and a text equal to the last one
            // read. A file that could not be read last time, or cannot be now, goes on to load(),
            // which reports through a logging Report.
            if (it == l.cache.end() || (read && it->second.read && it->second.textHash == hash)) {
                continue;
            }
        }
        auto doc = load(folder, path, read, hash);
        std::lock_guard lock(l.mutex);
        Entry& e = l.cache[path];
        // Stored even when parsing failed, so a broken text is reported once and then skipped by
        // later reloads until it is edited.
        e.read = read;
        e.textHash = hash;
        if (doc == nullptr) {
            if (e.doc) {
                log().warn("{}: keeps its last good content", displayName(folder, path));
            }
            continue;
        }
        // Holders of the old document keep it through their own shared pointers; only later get()
        // calls see the new one.
        e.doc = doc;
        ++changed;
        if (e.prefabs) {
            registerAgain.push_back(doc);
        }
    }
    // Done after the loop, where the lock is free for registerPrefabs() to take, and before the
    // listeners, so that a scene they rebuild uses the new definitions.
    for (const auto& doc : registerAgain) {
        registerPrefabs(doc);
    }
    if (changed > 0) {
        std::vector<std::function<void()>> listeners;
        {
            // The listeners run from a copy with the lock released, so one may call get() or even
            // onReload() without deadlocking.
            std::lock_guard lock(l.mutex);
            listeners = l.listeners;
        }
        for (const auto& listener : listeners) {
            listener();
        }
    }
    return changed;
}

void ContentLibrary::onReload(std::function<void()> listener) {
    Library& l = library();
    std::lock_guard lock(l.mutex);
    l.listeners.push_back(std::move(listener));
}

// The folder given to setRoot() stays, and so do prefabs already registered.
void ContentLibrary::clear() {
    Library& l = library();
    std::lock_guard lock(l.mutex);
    l.cache.clear();
    l.listeners.clear();
}

int ContentLibrary::checkAll(const fs::path& folder, std::vector<std::string>& problems, int* files) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code fileError;
        if (it->is_regular_file(fileError) && it->path().extension() == ".json") {
            found.push_back(it->path());
        }
    }
    if (ec) {
        // A listing error goes into `problems` only; the returned number counts files.
        problems.push_back(folder.generic_string() + ": cannot list the folder: " + ec.message());
    }
    std::sort(found.begin(), found.end());
    if (files) {
        *files = static_cast<int>(found.size());
    }

    // A world of its own: the caller's (the current one) sees nothing of the check. Builders that
    // reach for the current world get the scratch one while it runs.
    World* callersWorld = World::current();
    int failing = 0;
    {
        World scratch;
        World::setCurrent(&scratch);
        for (const fs::path& path : found) {
            Report report(displayName(folder, fs::relative(path, folder, ec).generic_string()), false);
            if (auto doc = Document::read(path, report)) {
                // Nothing built here awakes: it is hidden before the scope closes, then destroyed.
                World::ConstructionScope scope(scratch);
                std::vector<GameObject*> built =
                    build(*doc, scratch, report, nullptr, MissingParent::BuildAsRoot);
                for (const ObjectItem& prefab : doc->prefabs()) {
                    if (GameObject* o = buildObject(*doc, prefab, scratch, report)) {
                        built.push_back(o);
                    }
                }
                // Must happen while `scope` is still open, as its end is what would wake active
                // objects.
                for (GameObject* o : built) {
                    o->setActive(false);
                }
            }
            // Emptied after each file, so that one file's objects cannot satisfy a path in the
            // next.
            scratch.clear();
            for (const Problem& p : report.problems()) {
                problems.push_back(p.text());
            }
            // A file counts once however many problems it has: three problems in one file add
            // three texts but only 1 here.
            failing += report.empty() ? 0 : 1;
        }
        // Restored while `scratch` still exists, so the current world is not left pointing at a
        // destroyed one.
        World::setCurrent(callersWorld);
    }
    return failing;
}

} // namespace engine::content
