// Cross-promotion: the manager's two download routines (one request open each, side by side, in
// order), failures that leave entries alone, the tiles, the link that is opened only when safe, the
// promotion window, and the shipped offline defaults.
#include "game/ads/CrossPromotion.h"
#include "engine/core/Log.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiBuilder.h"
#include "game/ads/CrossPromoSettings.h"
#include "game/ads/LoadCp.h"
#include "game/ads/LoopbackHttpServer.h"
#include "game/ads/cpManager.h"
#include "support/TestWorld.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <thread>

namespace {

using game::cpManager;
using game::LoadCp;
using testing_support::LoopbackHttpServer;
using testing_support::TestWorld;

// Draws one opaque colour into a surface, saves it as tile.png in `folder` and returns the bytes
// of that file, so the routes serve a picture that a real decoder can read. A second call with the
// same folder overwrites the file.
std::string pngOf(const std::filesystem::path& folder, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
    const auto file = folder / "tile.png";
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One world, one loopback server and one PNG that every picture route shares. A test builds a
// manager or a tile, steps frames with stepUntil and then reads either the entries in `_links` or
// the server's record of requests.
class CrossPromotionTest : public ::testing::Test {
protected:
    CrossPromotionTest() {
        // Added before any manager or tile exists, so the system is already in the world when the
        // first download is asked for.
        tw->addSystem(std::make_unique<engine::WebRequest::System>());
        // The width of 8 is what the first test looks for in the downloaded textures.
        png = pngOf(tw.dataDir(), 8, 4);
        // maxOpen() answers 0 for a prefix that was not tracked before the requests came in.
        // Pictures and texts are tracked apart, so one of each open together counts as 1 and 1,
        // not as 2.
        server.track("/img/");
        server.track("/txt/");
    }
    // The downloads run on a real thread: frames are stepped until `done`, bounded in time.
    bool stepUntil(const std::function<bool()>& done) {
        // A steady clock keeps the ten-second limit independent of changes to the system time.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            // The frame comes before the check, so `done` sees the state after at least one step,
            // even if it was true on entry.
            tw.step();
            if (done()) {
                return true;
            }
            // Gives the download and server threads time to move on, instead of running thousands
            // of frames while they wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Running out of time is only reported to the caller; the tests wrap the call in
        // ASSERT_TRUE so that they stop there.
        return false;
    }
    // Paths count from 1 but `_links` counts from 0: "/img/3" and "/txt/3" belong to `_links[2]`.
    // The routes are registered before the manager is built, because the server answers an unknown
    // path with 404. With `hold` each answer waits for its own release() call, at most ten
    // seconds.
    cpManager* makeManager(int entries, bool hold) {
        for (int i = 1; i <= entries; ++i) {
            server.route("/img/" + std::to_string(i), {200, png, "image/png", hold});
            server.route("/txt/" + std::to_string(i),
                         {200, "https://tarmac.example/app" + std::to_string(i), "text/plain", hold});
        }
        cpManager* m = nullptr;
        // The entries are added inside the build step, so the component has its links before it
        // awakes.
        tw.build([&] {
            m = tw.make("CrossPromoManager")->addComponent<cpManager>();
            for (int i = 1; i <= entries; ++i) {
                game::Links l;
                l.name = "app " + std::to_string(i);
                l.ImageUrl = server.url("/img/" + std::to_string(i));
                l.TextUrl = server.url("/txt/" + std::to_string(i));
                m->_links.push_back(l);
            }
        });
        return m;
    }
    // A tile: the picture widget carries the button and, as child 0, the frame; the tile component
    // sits on the same object.
    LoadCp* makeTile(int id) {
        LoadCp* tile = nullptr;
        tw.build([&] {
            // The first tile of a test creates the canvas and later tiles share it.
            if (!canvas) {
                canvas = engine::makeCanvas(tw.world(), "Menu");
            }
            engine::RawImage* art = engine::makeRawImage(tw.world(), canvas, "Tile" + std::to_string(id),
                                                         {0, 0, 256, 144}, nullptr);
            // The button starts off, the frame below starts inactive and the picture starts
            // without a texture, so shown() can turn true only through the work of the tile
            // component.
            art->gameObject().addComponent<engine::Button>()->interactable = false;
            engine::makePanel(tw.world(), art, "Frame", {0, 0, 256, 144}, {1, 1, 1, 1})
                ->gameObject()
                .setActive(false);
            tile = art->gameObject().addComponent<LoadCp>();
            tile->CpID = id;
            tile->YourRawImage = art;
        });
        return tile;
    }
    // A tile counts as shown only when all four parts agree: widget enabled, texture set, button
    // usable, frame active. The tile must come from makeTile(), since the button and child 0 are
    // used without a check.
    static bool shown(const LoadCp* tile) {
        const engine::RawImage* art = tile->YourRawImage.get();
        return art->enabled() && art->texture != nullptr &&
               art->gameObject().getComponent<engine::Button>()->interactable &&
               art->gameObject().child(0)->activeSelf();
    }
    // Counts each request that has arrived for `path`, answered or still open, on a copy taken
    // under the server's lock.
    int count(const std::string& path) const {
        const auto r = server.requests();
        return static_cast<int>(std::count(r.begin(), r.end(), path));
    }

    // Members are destroyed in reverse order, so the server stops, and lets go of answers it still
    // holds, while the world is still there.
    TestWorld tw;
    LoopbackHttpServer server;
    std::string png;
    engine::Canvas* canvas = nullptr;
};

// Holding every answer makes the order visible: a request stays in open() until the test releases
// it, so the set shows exactly what each routine is waiting for.
TEST_F(CrossPromotionTest, PicturesAndTextsDownloadOneAtATimeEachSideBySide) {
    cpManager* m = makeManager(3, true);
    tw.step();
    ASSERT_TRUE(server.waitForRequests(2));
    // Comparing the whole set also proves that nothing for entry 2 has been asked for yet.
    EXPECT_EQ(server.open(), (std::multiset<std::string>{"/img/1", "/txt/1"}));

    // Answer in an order that interleaves the two routines; after each answer only the routine that
    // was answered asks for its next entry.
    struct Step {
        // The path to release, and the complete set of requests that must be open afterwards.
        const char* answer;
        std::multiset<std::string> openAfter;
    };
    // For example, releasing "/img/1" must bring "/img/2" while "/txt/1" stays open. After
    // "/img/3" the picture routine has no entry left, so only "/txt/2" remains.
    const Step steps[] = {
        {"/img/1", {"/img/2", "/txt/1"}}, {"/img/2", {"/img/3", "/txt/1"}}, {"/txt/1", {"/img/3", "/txt/2"}},
        {"/img/3", {"/txt/2"}},           {"/txt/2", {"/txt/3"}},           {"/txt/3", {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.answer);
        server.release(s.answer);
        // Polled, because the server drops a path from the open set before it sends the answer.
        // After "/img/1" the set is briefly just "/txt/1", until the request for "/img/2" arrives.
        ASSERT_TRUE(stepUntil([&] { return server.open() == s.openAfter; }));
    }
    // The open set is already empty before the last answer is on its way, so the third entry may
    // still be unfilled at this point and needs a wait of its own.
    ASSERT_TRUE(stepUntil([&] { return !m->_links[2].Link.empty() && m->_links[2].CpTexture; }));
    EXPECT_EQ(server.maxOpen("/img/"), 1);
    EXPECT_EQ(server.maxOpen("/txt/"), 1);
    std::vector<std::string> pictures, texts;
    // How the two routines interleave depends on the releases above, so the order is checked
    // within each kind only.
    for (const auto& p : server.requests()) {
        (p.starts_with("/img/") ? pictures : texts).push_back(p);
    }
    EXPECT_EQ(pictures, (std::vector<std::string>{"/img/1", "/img/2", "/img/3"}));
    EXPECT_EQ(texts, (std::vector<std::string>{"/txt/1", "/txt/2", "/txt/3"}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m->_links[i].Link, "https://tarmac.example/app" + std::to_string(i + 1));
        ASSERT_NE(m->_links[i].CpTexture, nullptr);
        EXPECT_EQ(m->_links[i].CpTexture->width, 8);
        EXPECT_TRUE(engine::logContains("https://tarmac.example/app" + std::to_string(i + 1)));
    }
}

TEST_F(CrossPromotionTest, AFailedDownloadLeavesItsEntryAndTheNextOneGoesOn) {
    cpManager* m = makeManager(3, false);
    // Replaces the good answers that makeManager registered. The server looks a route up when the
    // request arrives, so this must be in place before the manager reaches entry 2.
    server.route("/img/2", {404, "gone", "text/plain"});
    server.route("/txt/2", {500, "broken", "text/plain"});
    // A filled third entry shows that both routines have gone past the failed one.
    ASSERT_TRUE(stepUntil([&] { return m->_links[2].CpTexture && !m->_links[2].Link.empty(); }));
    // Further frames give a retry the chance to reach the server before the requests are counted.
    tw.step(30);
    EXPECT_EQ(m->_links[1].CpTexture, nullptr);
    // The 500 answer did carry the text "broken"; an error's body must not end up as the link.
    EXPECT_TRUE(m->_links[1].Link.empty());
    EXPECT_NE(m->_links[0].CpTexture, nullptr);
    EXPECT_EQ(m->_links[0].Link, "https://tarmac.example/app1");
    for (const char* path : {"/img/1", "/img/2", "/img/3", "/txt/1", "/txt/2", "/txt/3"}) {
        EXPECT_EQ(count(path), 1) << path << " (never retried)";
    }
}

TEST_F(CrossPromotionTest, ATileWhoseEntryIsCompleteShowsAtOnceWithoutARequest) {
    cpManager* m = nullptr;
    tw.build([&] {
        m = tw.make("CrossPromoManager")->addComponent<cpManager>();
        game::Links l;
        // These paths have no route, but a request would still be noticed: the server records a
        // path before it looks for its route.
        l.ImageUrl = server.url("/img/1");
        l.TextUrl = server.url("/txt/1");
        l.CpTexture = engine::Picture::solid(4, 4, {0, 1, 0, 1});
        l.Link = "https://tarmac.example/ready";
        m->_links.push_back(l);
        m->setEnabled(false); // no downloads of its own: only the tile could reach the server
    });
    LoadCp* tile = makeTile(0);
    tw.step();
    EXPECT_TRUE(shown(tile));
    EXPECT_EQ(tile->YourRawImage->texture, m->_links[0].CpTexture);
    EXPECT_EQ(tile->link, "https://tarmac.example/ready");
    // A late request would appear within these frames.
    tw.step(10);
    EXPECT_TRUE(server.requests().empty());
}

// The manager and the tile each make their own request for the same path, so the server sees every
// address twice.
TEST_F(CrossPromotionTest, ATileMadeWhileItsPictureDownloadsFetchesItToo) {
    cpManager* m = makeManager(1, true);
    tw.step();
    ASSERT_TRUE(server.waitForRequests(2)); // the manager's picture and text
    LoadCp* tile = makeTile(0);
    tw.step();
    EXPECT_FALSE(tile->YourRawImage->enabled()); // hidden until there is a picture
    // The third request can only be the tile's, as the manager's two are still held.
    ASSERT_TRUE(server.waitForRequests(3));
    EXPECT_EQ(count("/img/1"), 2);
    // One release lets one held answer go. Two are needed here, and it doesn't matter whether the
    // manager or the tile is answered first.
    server.release("/img/1");
    server.release("/img/1");
    ASSERT_TRUE(stepUntil([&] { return shown(tile); }));
    EXPECT_NE(m->_links[0].CpTexture, nullptr);
    // The tile found no link yet, so it asks for the text itself as well.
    ASSERT_TRUE(server.waitForRequests(4));
    EXPECT_EQ(count("/txt/1"), 2);
    server.release("/txt/1");
    server.release("/txt/1");
    // An empty open set alone is not enough, because a path leaves it before its answer has been
    // received.
    ASSERT_TRUE(stepUntil([&] { return server.open().empty() && !m->_links[0].Link.empty(); }));
    EXPECT_EQ(m->_links[0].Link, "https://tarmac.example/app1");
}

TEST_F(CrossPromotionTest, TheDownloadedLinkIsOpenedOnlyWhenSafe) {
    cpManager* m = nullptr;
    tw.build([&] {
        m = tw.make("CrossPromoManager")->addComponent<cpManager>();
        game::Links l;
        l.CpTexture = engine::Picture::solid(2, 2, {1, 1, 1, 1});
        l.Link = "https://tarmac.example/first";
        m->_links.push_back(l);
        m->setEnabled(false);
    });
    LoadCp* tile = makeTile(0);
    tw.step();
    ASSERT_EQ(tile->link, "https://tarmac.example/first");
    // A link to put into the entry, and whether OpenLink() should hand it to the device.
    struct Case {
        const char* link;
        bool opened;
    };
    const Case cases[] = {
        {"https://tarmac.example/app", true},
        {"http://tarmac.example/app", true},
        {"market://details?id=com.tarmac.x", false}, // not until the store's scheme is allowed
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"", false},
        {"https://tarmac.example/a b", false},
        {"https://tarmac.example/app\n", false},
        {"intent://scan/#Intent;end", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // Without this, a "refused" line from an earlier case would satisfy the check for the
        // current one.
        engine::clearLogLines();
        m->_links[0].Link = c.link; // the entry's current link is used, not the tile's copy
        // The device's list grows over the whole loop, so each case is judged by the difference:
        // one more address or none.
        const size_t before = tw.device().openedUrls().size();
        tile->OpenLink();
        // The link is logged in either case, also when it is then refused.
        EXPECT_TRUE(engine::logContains("link is "));
        ASSERT_EQ(tw.device().openedUrls().size() - before, c.opened ? 1u : 0u);
        if (c.opened) {
            EXPECT_EQ(tw.device().openedUrls().back(), c.link);
        } else {
            EXPECT_TRUE(engine::logContains("refused"));
        }
    }
    game::CrossPromoSettings settings;
    settings.storeSchemes = {"market"};
    // The tile is never given this settings object, so the permission takes effect outside it. The
    // market link that the table above saw refused now opens.
    settings.allowStoreSchemes();
    m->_links[0].Link = "market://details?id=com.tarmac.x";
    tile->OpenLink();
    EXPECT_EQ(tw.device().openedUrls().back(), "market://details?id=com.tarmac.x");
}

TEST_F(CrossPromotionTest, ThePromotionWindowIsAlwaysTheFirst) {
    game::CrossPromotion* promo = nullptr;
    engine::GameObject* first = tw.make("Window1");
    engine::GameObject* second = tw.make("Window2");
    tw.build([&] { promo = tw.make("Promo")->addComponent<game::CrossPromotion>(); });
    promo->AdsArray = {first, second};
    for (int i = 0; i < 20; ++i) {
        // Both windows are closed before each call, so every round must open the first one anew.
        // Twenty rounds would expose a choice that varies.
        first->setActive(false);
        second->setActive(false);
        promo->CallCrossPromoAd();
        EXPECT_TRUE(first->activeSelf());
        EXPECT_FALSE(second->activeSelf());
    }
    // With no windows to choose from, the call must end with a log line and not reach for a first
    // element.
    promo->AdsArray.clear();
    engine::clearLogLines();
    promo->CallCrossPromoAd();
    EXPECT_TRUE(engine::logContains("no promotion window"));
}

TEST_F(CrossPromotionTest, ASettingsPathThatIsNotAFileGivesNoEntriesWithALogLine) {
    std::filesystem::create_directories(tw.dataDir() / "crosspromo.conf");
    // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
    // does here. A load that opened it without checking the file type would hang the test.
    ASSERT_EQ(::mkfifo((tw.dataDir() / "pipe.conf").c_str(), 0600), 0);
    for (const char* name : {"crosspromo.conf", "pipe.conf"}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so the pipe can't pass on the line logged for the directory.
        engine::clearLogLines();
        const auto settings = game::CrossPromoSettings::load(tw.dataDir() / name); // the pipe must not block
        EXPECT_TRUE(settings.links.empty());
        EXPECT_TRUE(engine::logContains("is not a file; no entries"));
    }
}

TEST_F(CrossPromotionTest, SettingsFileAddressesAndTheShippedDefaultsWorkOffline) {
    // The space in the folder name is there to check that a local path is escaped when it becomes
    // an address.
    const auto file = tw.dataDir() / "promo folder" / "promo.conf";
    std::filesystem::create_directories(file.parent_path());
    {
        std::ofstream out(file);
        out << "# test\nstore_scheme = market\nentry = Web | https://tarmac.example/l.txt | "
               "http://tarmac.example/p.png\n"
               "entry = Local | link.txt | art.png\nentry = broken | only-one-address\nnonsense\n";
    }
    engine::clearLogLines();
    const auto custom = game::CrossPromoSettings::load(file);
    // Bad lines are dropped one by one; the two good entries around them are kept in file order.
    ASSERT_EQ(custom.links.size(), 2u);
    EXPECT_EQ(custom.links[0].TextUrl, "https://tarmac.example/l.txt");
    EXPECT_EQ(custom.links[0].ImageUrl, "http://tarmac.example/p.png");
    EXPECT_EQ(custom.links[1].name, "Local");
    EXPECT_TRUE(custom.links[1].ImageUrl.starts_with("file:///"));
    // A relative name is resolved against the folder of the settings file, with the space written
    // as %20.
    EXPECT_NE(custom.links[1].ImageUrl.find("promo%20folder/art.png"), std::string::npos)
        << custom.links[1].ImageUrl;
    EXPECT_TRUE(engine::logContains(":5: expected"));
    EXPECT_TRUE(engine::logContains(":6: expected"));
    EXPECT_EQ(custom.storeSchemes, std::vector<std::string>{"market"});

    const auto shipped = game::CrossPromoSettings::load(game::CrossPromoSettings::defaultFile());
    ASSERT_EQ(shipped.links.size(), 3u);
    // The first shipped entry leads to a market link, which OpenLink() would otherwise refuse at
    // the end of this test.
    shipped.allowStoreSchemes();
    cpManager* m = nullptr;
    tw.build([&] {
        m = tw.make("CrossPromoManager")->addComponent<cpManager>();
        m->_links = shipped.links;
    });
    ASSERT_TRUE(stepUntil([&] {
        return std::all_of(m->_links.begin(), m->_links.end(),
                           [](const game::Links& l) { return l.CpTexture && !l.Link.empty(); });
    }));
    EXPECT_EQ(m->_links[0].Link, "market://details?id=com.tarmac.nitrodash");
    // Made only after every entry is complete, so a single frame is enough for it to show.
    LoadCp* tile = makeTile(0);
    tw.step();
    EXPECT_TRUE(shown(tile));
    tile->OpenLink();
    EXPECT_EQ(tw.device().openedUrls().back(), "market://details?id=com.tarmac.nitrodash");
}

} // namespace
