#pragma once
// The content files of the game, read once and kept: the folder they live in, a cache of parsed
// documents by path, the prefabs they define, and the reload that picks up edited files.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::content {

class Document;
class Report;

class ContentLibrary {
public:
    /// The shipped content folder: assets/ of the source tree (TARMAC_SOURCE_DIR, from the
    /// environment when set, as the tests set it).
    static std::filesystem::path root();
    /// Sets another folder (tests, tools); an empty path goes back to root()'s default.
    static void setRoot(std::filesystem::path folder);

    /// The document at `relative` (to the root: "levels/stunt/01.json"), parsed once and kept.
    /// Null when it does not exist or has problems (logged once per read). A later reload() reads
    /// it again; until then the same document is returned.
    static std::shared_ptr<const Document> get(const std::string& relative);
    /// The files of a folder under the root ("levels/stunt"), sorted by name, that end in .json.
    static std::vector<std::string> listFolder(const std::string& relative);
    /// The documents of a folder in name order; files with problems are left out (and logged).
    static std::vector<std::shared_ptr<const Document>> folder(const std::string& relative);

    /// Registers the prefabs `doc` defines, each building its definition from the document (a
    /// prefab whose build has a problem gives a null root, logged).
    static void registerPrefabs(const std::shared_ptr<const Document>& doc);

    /// Reads every cached file again. A file that now has problems keeps its last good document
    /// (logged); returns the number of files that changed and read well. Listeners then run.
    static int reload();
    /// Called after a reload that changed something (the window program rebuilds the scene).
    static void onReload(std::function<void()> listener);
    /// Forgets every cached document and listener (tests).
    static void clear();

    /// Reads and builds every .json file under `folder` (and its folders) into a scratch world of its
    /// own, adding the text of every problem to `problems`; returns the number of files with
    /// problems, and counts the files read into `files` when given. Objects whose "parent" the
    /// scratch world lacks are built as roots. For `--check-content`; nothing is logged or cached.
    static int checkAll(const std::filesystem::path& folder, std::vector<std::string>& problems,
                        int* files = nullptr);
};

} // namespace engine::content
