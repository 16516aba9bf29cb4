// Every screen of the game as it is built: its buttons carry their styled labels however the screen
// is shown, the ad banner kept at the bottom of every screen covers none of them, and on every screen
// shape from a 4:3 tablet to a 21:9 phone every control is inside the safe area, reachable at its
// centre and clear of the others.
#include "engine/ads/AdsSystem.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Control.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/menus/LoadScene.h"
#include "scenes/BuildList.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <fmt/core.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using testing_support::GameSession;

namespace {

/// One button of a screen and the label size the screen gave it.
struct StyledButton {
    const char* path;
    int fontSize;
};

/// Each scene with one button per screen (the hidden screens included: they are styled when built).
struct SceneButtons {
    const char* setUp; ///< driver lines that open the scene
    std::vector<StyledButton> buttons;
};

const std::vector<SceneButtons>& everyScreen() {
    static const std::vector<SceneButtons> scenes = {
        {"scene VT_Splash", {{"SplashCanvas/Privacy/Card/Accept", 32}}},
        {"load LoadingScene", {{"LoadingCanvas/Continue", 26}}},
        {"load MainMenu\nuntil scene MainMenu within 5",
         {
             {"MenuCanvas/MainMenu/Play", 60},
             {"MenuCanvas/CarSelection/Shop/Back", 26},
             {"MenuCanvas/CarSelection/Shop/SelectGroup/Select", 40},
             {"MenuCanvas/CarSelection/Paint/Back", 26},
             {"MenuCanvas/CarSelection/Paint/NextGroup/Next", 40},
             {"MenuCanvas/CarSelection/Paint/BuyGroup/WatchAd", 22},
             {"MenuCanvas/ModeSelection/Back", 26},
             {"MenuCanvas/LevelSelection/Home", 26},
             {"MenuCanvas/Settings/Card/Close", 30},
             {"MenuCanvas/Exit/Card/No", 32},
             {"MenuCanvas/CrossPromotion/Card/Close", 30},
             {"MenuCanvas/MainMenu/StuntGarage", 26},
             {"MenuCanvas/MainMenu/DailyReward", 24},
             {"MenuCanvas/MainMenu/HourlyReward", 24},
             {"MenuCanvas/DailyReward/Card/Close", 30},
             {"MenuCanvas/DailyReward/Card/Day 1", 22},
             {"MenuCanvas/HourlyReward/Card/Close", 30},
             {"MenuCanvas/HourlyReward/Card/FreeCash/Claim", 26},
             {"MenuCanvas/HourlyReward/Card/StoreOffer/Claim", 26},
             {"MenuCanvas/MainMenu/LevelRun", 26},
             {"MenuCanvas/LevelList/MainMenu/Play", 60},
             {"MenuCanvas/LevelList/MainMenu/Endless", 40},
             {"MenuCanvas/LevelList/CarSelection/Shop/Buy", 44},
             {"MenuCanvas/LevelList/CarSelection/Shop/Select", 44},
             {"MenuCanvas/LevelList/CarSelection/NotEnoughCash/Card/Ok", 32},
             {"MenuCanvas/LevelList/CarSelection/ShowRoom/Continue", 40},
             {"MenuCanvas/LevelList/ModeSelection/Levels/Play", 34},
             {"MenuCanvas/LevelList/LevelSelection/Play", 50},
             {"MenuCanvas/LevelList/Settings/Card/Close", 30},
             {"MenuCanvas/LevelList/Exit/Card/No", 32},
             {"MenuCanvas/LevelList/Promotion/Card/Close", 30},
             {"MenuCanvas/HourlyReward/Card/Step 1", 38},
         }},
        {"load VT_MainMenu\nframes 1",
         {
             {"VtMenuCanvas/MainMenu/Play", 60},
             {"VtMenuCanvas/MainMenu/Back", 26},
             {"VtMenuCanvas/MainMenu/Settings", 26},
             {"VtMenuCanvas/MainMenu/FreeCoins/VideoAd", 26},
             {"VtMenuCanvas/Settings/Card/Close", 30},
             {"VtMenuCanvas/Exit/Card/No", 32},
             {"VtMenuCanvas/MainMenu/DailyReward", 24},
             {"VtMenuCanvas/MainMenu/HourlyReward", 24},
             {"VtMenuCanvas/DailyReward/Card/Close", 30},
             {"VtMenuCanvas/DailyReward/Card/Day 7", 22},
             {"VtMenuCanvas/HourlyReward/Card/Close", 30},
             {"VtMenuCanvas/HourlyReward/Card/FreeCash/Claim", 26},
             {"VtMenuCanvas/HourlyReward/Card/StoreOffer/Claim", 26},
             {"VtMenuCanvas/HourlyReward/Card/Step 5", 38},
         }},
        {"load VT_PlayerSelection\nframes 1",
         {
             {"GarageCanvas/Selection/Play", 40},
             {"GarageCanvas/Selection/Back", 26},
             {"GarageCanvas/Selection/BuyWithAd", 26},
             {"GarageCanvas/Customization/Back", 26},
             {"GarageCanvas/Customization/Spoilers/Buy", 30},
             {"GarageCanvas/StuntShowroom/TestDrive", 26},
             {"GarageCanvas/StuntShowroom/Select", 40},
         }},
        {"load VT_LevelSelection\nframes 1",
         {
             {"LevelSelectCanvas/ModeSelection/Back", 26},
             {"LevelSelectCanvas/ModeSelection/Stunt", 24},
             {"LevelSelectCanvas/ModeSelection/TestDrive", 24},
             {"LevelSelectCanvas/ModeSelection/EndlessLock/Unlock", 18},
             {"LevelSelectCanvas/ModeSelection/Play", 60},
             {"LevelSelectCanvas/LevelSelection/Back", 26},
             // The level buttons shrink to fit the 35 stunt levels, their captions with them.
             {"LevelSelectCanvas/LevelSelection/LevelsPanel/1", 19},
             {"LevelSelectCanvas/LevelSelection/Play", 50},
             {"LevelSelectCanvas/LoadingScreen/Continue", 26},
         }},
        {"pref set int mode 1\nload Gameplay\nframes 2",
         {
             {"GameplayHUD/DrivingUI/Pause", 34},
             {"GameplayPanels/Pause/Card/Resume", 32},
             {"GameplayPanels/LevelComplete/Card/Next", 30},
             {"GameplayPanels/LevelFailed/Card/Restart", 30},
             {"GameplayPanels/TooSlow/Card/Ok", 26},
         }},
        {"pref set int modes 1\nload VT_Gameplay\nframes 2",
         {
             {"VtGameplayHUD/DrivingUI/Pause", 34},
             {"VtGameplayPanels/Pause/Card/Resume", 32},
             {"VtGameplayPanels/Pause/Card/Menu", 28},
             {"VtGameplayPanels/LevelComplete/Card/Next", 30},
             {"VtGameplayPanels/LevelComplete/Card/Menu", 28},
             {"VtGameplayPanels/LevelFailed/Card/Retry", 30},
         }},
        {"pref set int Mode 1\nload GamePlay\nframes 2",
         {
             {"GamePlayHUD/DrivingUI/Pause", 34},
             {"GamePlayHUD/DrivingUI/Boost", 28},
             {"GamePlayPanels/Pause/Card/Resume", 32},
             {"GamePlayPanels/Pause/Card/Menu", 28},
             {"GamePlayPanels/LevelComplete/Card/Next", 30},
             {"GamePlayPanels/LevelFailed/Card/Restart", 30},
         }},
        {"pref set int Mode 2\nload EndlessMode\nframes 2",
         {
             {"GamePlayHUD/DrivingUI/Pause", 34},
             {"GamePlayPanels/Pause/Card/Restart", 28},
         }},
    };
    return scenes;
}

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string describe(const engine::Rect& r) {
    return fmt::format("({}, {}, {} x {})", r.x, r.y, r.w, r.h);
}

/// Shows `control`'s screen and nothing else of its canvas (its own object and every object above
/// it shown, their siblings hidden), as the screen is when the player is on it; undone on leaving.
class ScreenOf {
public:
    explicit ScreenOf(engine::Control& control) : m_control(control), m_wasEnabled(control.enabled()) {
        for (engine::GameObject* o = &control.gameObject(); o->parent() != nullptr; o = o->parent()) {
            engine::GameObject* parent = o->parent();
            for (size_t k = 0; k < parent->childCount(); ++k) {
                engine::GameObject* sibling = parent->child(k);
                m_states.push_back({sibling, sibling->activeSelf()});
            }
            if (parent->parent() == nullptr) {
                m_states.push_back({parent, parent->activeSelf()});
            }
        }
        for (auto& [object, active] : m_states) {
            object->setActive(false);
        }
        // From the canvas down: a screen that hides some of its buttons when it opens (buy buttons
        // before a choice) has opened before its button is shown.
        std::vector<engine::GameObject*> chain;
        for (engine::GameObject* o = &control.gameObject(); o != nullptr; o = o->parent()) {
            chain.push_back(o);
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            (*it)->setActive(true);
        }
        // A locked level's button is switched off until its level opens; where it sits counts all the same.
        control.setEnabled(true);
    }
    ~ScreenOf() {
        m_control.setEnabled(m_wasEnabled);
        for (auto it = m_states.rbegin(); it != m_states.rend(); ++it) {
            it->first->setActive(it->second);
        }
    }
    ScreenOf(const ScreenOf&) = delete;
    ScreenOf& operator=(const ScreenOf&) = delete;

private:
    engine::Control& m_control;
    bool m_wasEnabled;
    std::vector<std::pair<engine::GameObject*, bool>> m_states;
};

} // namespace

/// A screen as the player meets it: `root` and every object above it shown, their siblings and every
/// other canvas hidden, what lies below `root` as the game left it. Undone on leaving.
class ScreenAt {
public:
    ScreenAt(engine::World& world, engine::GameObject& root) {
        engine::GameObject* top = &root;
        for (engine::GameObject* o = &root; o->parent() != nullptr; o = o->parent()) {
            engine::GameObject* parent = o->parent();
            for (size_t k = 0; k < parent->childCount(); ++k) {
                remember(parent->child(k));
            }
            top = parent;
        }
        for (engine::GameObject* r : world.roots()) {
            if (r != top && r->getComponent<engine::Canvas>() != nullptr) {
                remember(r);
            }
        }
        remember(top);
        for (auto& [object, active] : m_states) {
            object->setActive(false);
        }
        std::vector<engine::GameObject*> chain;
        for (engine::GameObject* o = &root; o != nullptr; o = o->parent()) {
            chain.push_back(o);
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            (*it)->setActive(true);
        }
    }
    ~ScreenAt() {
        for (auto it = m_states.rbegin(); it != m_states.rend(); ++it) {
            it->first->setActive(it->second);
        }
    }
    ScreenAt(const ScreenAt&) = delete;
    ScreenAt& operator=(const ScreenAt&) = delete;

private:
    void remember(engine::GameObject* o) { m_states.push_back({o, o->activeSelf()}); }
    std::vector<std::pair<engine::GameObject*, bool>> m_states;
};

/// A screen shape and the edges its device hides (screen pixels: left, top, right, bottom).
struct Shape {
    const char* size;
    const char* safeArea;
};

// The reference layout first: what the others are compared with.
const Shape kShapes[] = {
    {"1280x720", "0 0 0 0"},     // 16:9, the reference layout
    {"2048x1536", "0 0 0 0"},    // a 4:3 tablet
    {"2400x1080", "110 0 0 0"},  // a 20:9 phone with its camera notch on the left
    {"2520x1080", "66 0 66 40"}, // 21:9 with rounded corners and a home bar
};

bool within(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float kSlack = 0.01f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.w <= outer.x + outer.w + kSlack && inner.y + inner.h <= outer.y + outer.h + kSlack;
}

/// The nearest object both are at or under (the root when they share nothing else).
const engine::GameObject* commonAncestor(const engine::GameObject& a, const engine::GameObject& b) {
    for (const engine::GameObject* o = &a; o != nullptr; o = o->parent()) {
        if (o == &b || b.isDescendantOf(*o)) {
            return o;
        }
    }
    return &a;
}

bool related(const engine::GameObject& a, const engine::GameObject& b) {
    return &a == &b || a.isDescendantOf(b) || b.isDescendantOf(a);
}

TEST(ScreenLayout, TheAdBannerCoversNoControlOfAnyScreen) {
    GameSession g;
    // A later launch on a phone the ad manager serves: the banner comes up at the bottom centre and
    // stays across scenes.
    ASSERT_TRUE(g.play(R"(
device os "Android OS 12 / API-31"
device memory 4096
device online
pref set int firstrun 1
pref set int PolicyAgreed 1
until ads expect A.banner 1 within 5
)"));
    auto* ads = g.world().system<engine::AdsSystem>();
    ASSERT_NE(ads, nullptr);
    game::LoadScene::SceneName = "MainMenu"; // where the loading screen leads
    int checked = 0;
    for (const engine::SceneDef& scene : scenes::buildList()) {
        SCOPED_TRACE(scene.name);
        ASSERT_TRUE(g.play("load " + scene.name));
        ASSERT_EQ(g.world().activeSceneName(), scene.name);
        const std::vector<engine::GameObject*> banners = ads->overlay().bannerStrips();
        ASSERT_EQ(banners.size(), 1u);
        const engine::Rect banner = banners[0]->getComponent<engine::Widget>()->rect();
        engine::UiSystem* ui = engine::UiSystem::current(g.world());
        ASSERT_NE(ui, nullptr);
        for (engine::Control* control : g.world().findObjectsOfType<engine::Control>(true)) {
            if (ads->overlay().root() != nullptr &&
                control->gameObject().isDescendantOf(*ads->overlay().root())) {
                continue; // the ad's own close and skip controls
            }
            SCOPED_TRACE(control->gameObject().path());
            ScreenOf screen(*control);
            const engine::Rect r = control->rect();
            const engine::Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
            EXPECT_EQ(ui->controlAt(centre), control) << "its centre " << describe(r);
            EXPECT_FALSE(overlaps(r, banner)) << describe(r) << " under the banner " << describe(banner);
            ++checked;
        }
    }
    EXPECT_GT(checked, 100) << "every scene's controls were visited";
}

TEST(ScreenLayout, EveryScreensButtonsCarryTheirStyledLabels) {
    for (const SceneButtons& scene : everyScreen()) {
        SCOPED_TRACE(scene.setUp);
        GameSession g;
        game::LoadScene::SceneName = "MainMenu"; // where the loading screen leads
        ASSERT_TRUE(g.play(scene.setUp));
        for (const StyledButton& b : scene.buttons) {
            SCOPED_TRACE(b.path);
            engine::GameObject* object = g.world().findByPath(b.path);
            ASSERT_NE(object, nullptr);
            auto* button = object->getComponent<engine::Button>();
            ASSERT_NE(button, nullptr);
            // Looked up shown or hidden, whatever the screen is now.
            const engine::Text* label = object->getComponentInChildren<engine::Text>(true);
            if (label == nullptr) {
                ADD_FAILURE() << "no label found";
                continue;
            }
            EXPECT_TRUE(label->bold);
            EXPECT_EQ(label->fontSize, b.fontSize);
        }
    }
}

// Every control alone on its screen (as the player meets it, a button a screen shows only after a
// choice too) lies inside the safe area and is reached at its centre, on every shape. And every
// screen as built (each panel, card and canvas a control sits under, with what the game left shown
// below it): no shape makes two of its controls overlap, or one cover another, where the 16:9
// reference layout does not. As built, a screen also shows what the game shows one at a time (a buy
// button where the select button goes, the arrows and the wheel, a lock over its mode's button), and
// on 16:9 those share their place by design.
TEST(ScreenLayout, EveryControlOfEveryScreenFitsEveryScreenShape) {
    GameSession g;
    ASSERT_TRUE(
        g.play("pref set int firstrun 1\npref set int PolicyAgreed 1\nads fill A off\nads fill B off"));
    game::LoadScene::SceneName = "MainMenu"; // where the loading screen leads
    std::vector<std::string> problems;
    int screensChecked = 0;
    for (const engine::SceneDef& scene : scenes::buildList()) {
        SCOPED_TRACE(scene.name);
        ASSERT_TRUE(g.play("load " + scene.name));
        engine::UiSystem* ui = engine::UiSystem::current(g.world());
        ASSERT_NE(ui, nullptr);
        std::vector<engine::Control*> controls = g.world().findObjectsOfType<engine::Control>(true);
        // Every object a control sits under is a screen (a panel, its card, the canvas itself).
        std::set<std::string> seen;
        std::vector<engine::GameObject*> roots;
        for (engine::Control* c : controls) {
            for (engine::GameObject* o = c->gameObject().parent(); o != nullptr; o = o->parent()) {
                if (seen.insert(o->path()).second) {
                    roots.push_back(o);
                }
            }
        }
        // What the reference layout already has, screen by screen: "screen|a|b" overlaps, "screen|a" covered.
        std::set<std::string> onReference;
        // Where each control of such a pair sits from the other on 16:9.
        std::map<std::string, engine::Vec2> referenceOffsets;
        bool reference = true;
        for (const Shape& shape : kShapes) {
            ASSERT_TRUE(
                g.play(fmt::format("window size {}\ndevice safe-area {}", shape.size, shape.safeArea)));
            const engine::Rect safe = engine::Canvas::safeRect();
            const auto report = [&](const std::string& what) {
                problems.push_back(fmt::format("{} at {}: {}", scene.name, shape.size, what));
            };
            for (engine::Control* c : controls) {
                ScreenOf screen(*c);
                const engine::Rect r = c->rect();
                if (!within(r, safe)) {
                    report(fmt::format("{} {} outside the safe area {}", c->gameObject().path(), describe(r),
                                       describe(safe)));
                }
                if (ui->controlAt(r.center()) != c) {
                    report(fmt::format("{} {} not hit at its centre", c->gameObject().path(), describe(r)));
                }
            }
            for (engine::GameObject* root : roots) {
                ScreenAt screen(g.world(), *root);
                std::vector<engine::Control*> shown;
                for (engine::Control* c : root->getComponentsInChildren<engine::Control>()) {
                    if (c->enabled()) {
                        shown.push_back(c);
                    }
                }
                const auto found = [&](const std::string& key, const std::string& what) {
                    if (reference) {
                        onReference.insert(key);
                    } else if (onReference.count(key) == 0) {
                        report(fmt::format("on {}: {}", root->path(), what));
                    }
                };
                for (size_t i = 0; i < shown.size(); ++i) {
                    const engine::GameObject& a = shown[i]->gameObject();
                    const engine::Rect r = shown[i]->rect();
                    if (ui->controlAt(r.center()) != shown[i]) {
                        engine::Widget* hit = ui->hitTest(r.center());
                        found(root->path() + "|" + a.path(),
                              fmt::format("{} {} covered by {}", a.path(), describe(r),
                                          hit ? hit->gameObject().path() : "nothing"));
                    }
                    for (size_t j = i + 1; j < shown.size(); ++j) {
                        const engine::GameObject& b = shown[j]->gameObject();
                        if (related(a, b)) {
                            continue;
                        }
                        const engine::Rect rb = shown[j]->rect();
                        const std::string pair = root->path() + "|" + a.path() + "|" + b.path();
                        if (overlaps(r.inset(0.01f), rb.inset(0.01f))) {
                            found(pair, fmt::format("{} {} overlaps {} {}", a.path(), describe(r), b.path(),
                                                    describe(rb)));
                        }
                        // What shares its place on 16:9 within one screen (a lock over its button)
                        // keeps sharing it. Whole screens of a canvas shown together as built are not
                        // one screen.
                        if (commonAncestor(a, b)->parent() == nullptr) {
                            continue;
                        }
                        const engine::Vec2 offset = rb.min() - r.min();
                        if (reference && overlaps(r.inset(0.01f), rb.inset(0.01f))) {
                            referenceOffsets[pair] = offset;
                        } else if (auto it = referenceOffsets.find(pair);
                                   it != referenceOffsets.end() && glm::length(it->second - offset) > 0.5f) {
                            report(fmt::format("on {}: {} {} no longer where it was on {} {}", root->path(),
                                               b.path(), describe(rb), a.path(), describe(r)));
                        }
                    }
                }
                ++screensChecked;
            }
            reference = false;
        }
    }
    ASSERT_TRUE(g.play("window size 1280x720\ndevice safe-area 0 0 0 0"));
    EXPECT_GT(screensChecked, 100) << "every scene's screens were visited";
    for (size_t k = 0; k < std::min<size_t>(problems.size(), 60); ++k) {
        ADD_FAILURE() << problems[k];
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems";
}
