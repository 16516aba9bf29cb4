// The content library: files read once and kept, folders in name order, prefabs from files, the
// reload that picks up an edit (and keeps the last good content when the edit is broken), and the
// check of a whole folder that --check-content runs.
#include "engine/content/ContentLibrary.h"
#include "engine/content/Document.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using engine::content::ContentLibrary;
using engine::content::Document;
namespace fs = std::filesystem;

// The library's cache and root are static and outlive a test, so both are reset on each side of
// it. Each test reads from its own temporary folder, and the empty root set at the end brings back
// the default assets folder.
class ContentLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ContentLibrary::clear();
        ContentLibrary::setRoot(folder.path());
    }
    void TearDown() override {
        ContentLibrary::clear();
        ContentLibrary::setRoot({});
    }

    void write(const std::string& relative, const std::string& text) {
        fs::create_directories((folder / relative).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the library is asked for it. Binary mode keeps '\n' as one byte, and trunc
        // replaces an earlier version of the file.
        std::ofstream(folder / relative, std::ios::binary | std::ios::trunc) << text;
    }

    /// A file of one object called `name`.
    static std::string one(const std::string& name) {
        // The name is pasted in as it is, so it must not hold quotes or backslashes, which JSON
        // would need escaped.
        return R"({"content": 1, "objects": [{"name": ")" + name + R"("}]})";
    }

    testing_support::TestWorld world;
    testing_support::TempFolder folder{"content"};
};

TEST_F(ContentLibraryTest, RootIsTheSourceTreesAssetsUnlessSet) {
    ContentLibrary::setRoot({});
    EXPECT_EQ(ContentLibrary::root(), fs::path(TARMAC_SOURCE_DIR) / "assets");
    ContentLibrary::setRoot(folder.path());
    EXPECT_EQ(ContentLibrary::root(), folder.path());
}

TEST_F(ContentLibraryTest, AFileIsReadOnceAndKeptUntilReload) {
    write("levels/a.json", one("First"));
    auto doc = ContentLibrary::get("levels/a.json");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->objects()[0].name, "First");
    write("levels/a.json", one("Second"));
    // The same pointer must come back although the file on disk now says "Second"; an edit is seen
    // only through reload().
    EXPECT_EQ(ContentLibrary::get("levels/a.json"), doc) << "read once per process, not per use";
    // reload() returns how many documents changed: 1 for the edit here, and 0 further down, when
    // the file is the same as at the last reload.
    EXPECT_EQ(ContentLibrary::reload(), 1);
    auto again = ContentLibrary::get("levels/a.json");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->objects()[0].name, "Second");
    EXPECT_EQ(ContentLibrary::reload(), 0) << "an unchanged file is no change";
}

TEST_F(ContentLibraryTest, ABrokenEditKeepsTheLastGoodDocumentAndSaysSo) {
    write("a.json", one("Good"));
    auto good = ContentLibrary::get("a.json");
    ASSERT_NE(good, nullptr);
    int reloads = 0;
    ContentLibrary::onReload([&] { ++reloads; });
    engine::clearLogLines();
    // The first line is sound and the value is missing on the second, hence the ":2:" in the
    // expected log line. The document stays the same pointer, so holders of the old content are
    // not affected.
    write("a.json", "{\"content\": 1,\n \"objects\": [ {\"name\": } ]}");
    EXPECT_EQ(ContentLibrary::reload(), 0);
    // A reload that changes nothing does not run the callback; the corrected file below runs it
    // once.
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(ContentLibrary::get("a.json"), good);
    // Logged paths start with the root folder's own name, not its full path, so the expected text
    // is built from filename() and the relative path.
    EXPECT_TRUE(engine::logContains(fs::path(folder.path().filename() / "a.json").generic_string() +
                                    ":2: syntax error"));
    EXPECT_TRUE(engine::logContains("keeps its last good content"));
    write("a.json", one("Better"));
    EXPECT_EQ(ContentLibrary::reload(), 1);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(ContentLibrary::get("a.json")->objects()[0].name, "Better");
}

TEST_F(ContentLibraryTest, AMissingOrBrokenFileIsNullLoggedOnceAndLeftOutOfItsFolder) {
    // The files are written out of order, so the sorted listing cannot come from the order of
    // creation.
    write("levels/02.json", one("Two"));
    write("levels/01.json", one("One"));
    write("levels/03.json", R"({"content": 1, "objects": [{"name": "Three", "colour": 1}]})");
    write("levels/notes.txt", "not content");
    write("levels/sub/04.json", one("Four"));
    // A listing names the .json files directly in the folder: the text file and the one in the
    // subfolder are left out. It does not parse them, so the broken 03.json is still listed.
    EXPECT_EQ(ContentLibrary::listFolder("levels"),
              (std::vector<std::string>{"levels/01.json", "levels/02.json", "levels/03.json"}));
    engine::clearLogLines();
    const auto docs = ContentLibrary::folder("levels");
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(docs[0]->objects()[0].name, "One");
    EXPECT_EQ(docs[1]->objects()[0].name, "Two");
    // 03.json has already failed inside folder(). Asking again gives null once more, and the count
    // below shows that it adds no second log line.
    EXPECT_EQ(ContentLibrary::get("levels/03.json"), nullptr);
    EXPECT_EQ(ContentLibrary::get("levels/missing.json"), nullptr);
    size_t lines = 0;
    for (const std::string& line : engine::logLines()) {
        lines += line.find("unknown key 'colour'") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1u) << "a broken file is logged when read, not at every use";
    EXPECT_TRUE(ContentLibrary::listFolder("nowhere").empty());
}

TEST_F(ContentLibraryTest, PrefabsOfAFileInstantiateAndABrokenOneBuildsNothing) {
    write("prefabs.json", R"({"content": 1, "prefabs": [
        {"name": "TestGate", "components": [{"kind": "BoxCollider", "size": [4, 2, 1]}]},
        {"name": "TestBroken", "components": [{"kind": "BoxCollider", "isTrigger": true}],
         "children": [{"name": "Post", "prefab": "NoSuchPrefab"}]}
    ]})");
    auto doc = ContentLibrary::get("prefabs.json");
    // The file parses although TestBroken names a prefab that does not exist; that only comes to
    // light when the prefab is instantiated.
    ASSERT_NE(doc, nullptr);
    ContentLibrary::registerPrefabs(doc);
    const engine::Prefab gate = engine::PrefabRegistry::find("TestGate");
    ASSERT_TRUE(gate.valid());
    engine::GameObject* built = world->instantiate(gate);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->getComponent<engine::BoxCollider>()->size(), engine::Vec3(4, 2, 1));
    engine::clearLogLines();
    // The count is taken before the failing instantiate and compared after a step, so a half-built
    // object may wait for the step to be removed but must not survive it.
    const size_t before = world->objectCount();
    EXPECT_EQ(world->instantiate(engine::PrefabRegistry::find("TestBroken")), nullptr);
    EXPECT_TRUE(engine::logContains("unknown prefab 'NoSuchPrefab'"));
    world.step();
    EXPECT_EQ(world->objectCount(), before);

    // A reload that changes the file gives the prefab its new definition.
    write("prefabs.json", R"({"content": 1, "prefabs": [
        {"name": "TestGate", "components": [{"kind": "BoxCollider", "size": [8, 2, 1]}]}]})");
    // registerPrefabs is not called again: the registry has to hand out the reloaded definition by
    // itself, so the collider's width goes from 4 to 8.
    EXPECT_EQ(ContentLibrary::reload(), 1);
    engine::GameObject* rebuilt = world->instantiate(engine::PrefabRegistry::find("TestGate"));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->getComponent<engine::BoxCollider>()->size(), engine::Vec3(8, 2, 1));
}

TEST_F(ContentLibraryTest, CheckAllReportsEveryProblemOfEveryFileAndLeavesTheWorldAlone) {
    write("good.json", R"({"content": 1, "objects": [{"name": "Placed", "parent": "City/Placements",
        "components": [{"kind": "BoxCollider", "size": [1, 1, 1]}]}],
        "prefabs": [{"name": "Kept", "children": [{"name": "Inside"}]}]})");
    write("city/bad.json", R"({"content": 1, "objects": [{"name": "A", "positon": [1, 2, 3]},
        {"name": "B", "components": [{"kind": "Rocket"}]}]})");
    write("city/worse.json", "{\n\"content\": 1,\n\"objects\": [\n");
    // The lone bracket would be a syntax error if this file were read as content; the count of
    // three files shows that it is passed over.
    write("readme.txt", "{");
    world.make("Mine");
    const size_t before = world->objectCount();
    engine::clearLogLines();
    std::vector<std::string> problems;
    int files = 0;
    // The return value counts broken files, not problems: bad.json has two problems and worse.json
    // one, which makes 2 files and 3 problems. The good file is counted in files alone.
    EXPECT_EQ(ContentLibrary::checkAll(folder.path(), problems, &files), 2);
    EXPECT_EQ(files, 3);
    const std::string base = folder.path().filename().generic_string();
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0], base + "/city/bad.json: A: unknown key 'positon'");
    EXPECT_EQ(problems[1], base + "/city/bad.json: B > components[0]: unknown component kind 'Rocket'");
    // rfind with position 0 tests for a prefix, since the parser's own wording follows the part
    // that is fixed here.
    EXPECT_EQ(problems[2].rfind(base + "/city/worse.json:4: syntax error", 0), 0u) << problems[2];
    // The check may build objects to find problems, but the current world, its object count and
    // its paths must be as they were before.
    EXPECT_EQ(engine::World::current(), &world.world());
    EXPECT_EQ(world->objectCount(), before);
    EXPECT_EQ(world->findByPath("Placed"), nullptr);
    EXPECT_TRUE(engine::logLines().empty()) << "a check prints its problems itself";
    EXPECT_EQ(ContentLibrary::get("good.json"), ContentLibrary::get("good.json"));
}

} // namespace
