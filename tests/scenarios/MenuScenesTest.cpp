// The start, loading and hub scenes as the game builds them, driven through the game's host.
#include "app/GameHost.h"
#include "app/ScriptDriver.h"
#include "engine/ads/AdNetworks.h"
#include "engine/ads/AdTypes.h"
#include "engine/ads/SimulatedAds.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Text.h"
#include "game/menus/LoadScene.h"
#include "game/state/Keys.h"
#include "game/state/VT_SaveData.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace keys = game::keys;
using engine::Preferences;

namespace {

using Game = testing_support::GameSession;

/// Records the loading screen late in every frame, so the frame in which the next scene opens is
/// seen too.
class LoadingWatch : public engine::Component {
    // The watch sits on the loader's own object, so its getComponent finds the LoadScene it
    // records. Both pointers start null and are used unchecked, so they must be set before the
    // first frame runs.
    ENGINE_COMPONENT(LoadingWatch, engine::Component)
    std::vector<std::string>* texts = nullptr;
    int* lastValue = nullptr;
    void lateUpdate() override {
        auto* loader = gameObject().getComponent<game::LoadScene>();
        texts->push_back(loader->Loadingtext->getComponent<engine::Text>()->text);
        *lastValue = loader->loadingvalue;
    }
};

ENGINE_REFLECT(LoadingWatch) {}

// Driver lines for a returning player: with both prefs set, the start scene goes on to MainMenu
// without a click on the privacy card, which a fresh install has to answer first.
const char* kToTheHub = R"(
device os "Android OS 8.1.0 / API-27"
device memory 1024
pref set int firstrun 1
pref set int PolicyAgreed 1
until scene MainMenu within 5
frames 1
)";

} // namespace

TEST(LoadingScreen, FollowsTheHubsRealLoadToOneHundredPercent) {
    // SceneName is static and must be set before the session is built, because the session opens
    // LoadingScene straight away; the session is therefore asked to keep the process state.
    game::LoadScene::SceneName = "MainMenu";
    Game g(Game::Setup{.startScene = "LoadingScene", .keepProcessState = true});
    ASSERT_EQ(g.world().activeSceneName(), "LoadingScene");
    std::vector<std::string> texts;
    int lastValue = -1;
    auto* watch = g.world().findObjectOfType<game::LoadScene>()->gameObject().addComponent<LoadingWatch>();
    watch->texts = &texts;
    watch->lastValue = &lastValue;
    // The limit of 120 frames turns a load that never ends into a failed check below instead of a
    // hang.
    for (int f = 0; f < 120 && g.world().activeSceneName() == "LoadingScene"; ++f) {
        g.host().frame();
    }
    EXPECT_EQ(g.world().activeSceneName(), "MainMenu");
    // Guards the back() calls: three texts leave at least two to parse below, so values cannot be
    // empty either.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts.back(), "100%");
    // The caption and the counter are separate: in the last recorded frame the text reads 100%
    // while loadingvalue stands at 89.
    EXPECT_EQ(lastValue, 89);
    // The bar moved through the hub's build steps: rising percentages, several of them.
    std::vector<int> values;
    // The last text is left out, as it is the 100% checked above. stoi stops at the percent sign,
    // and a value repeated over several frames counts once: 10%, 10%, 25%, 100% gives 10 and 25.
    // Writing k + 1 on the left keeps an empty list from wrapping round.
    for (size_t k = 0; k + 1 < texts.size(); ++k) {
        const int v = std::stoi(texts[k]);
        if (values.empty() || v != values.back()) {
            values.push_back(v);
        }
    }
    EXPECT_GE(values.size(), 6u);
    // Neighbouring values already differ, so sorted here means strictly rising.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_LT(values.back(), 100);
}

TEST(Settings, QualityAndSoundChosenInOneRunAreAppliedInTheNext) {
    struct Case {
        const char* quality; // the option's object name
        const char* sound;
        int level;
        float volume;
        const char* stored;
    };
    for (auto [quality, sound, level, volume, stored] :
         {Case{"Low", "SoundOff", 1, 0.0f, "Low"}, Case{"Medium", "SoundOn", 3, 1.0f, "Medium"}}) {
        SCOPED_TRACE(quality);
        Game g;
        // Each raw string after a name starts with a line break, which ends the click command the
        // name completes.
        ASSERT_TRUE(g.play(std::string(kToTheHub) + R"(
click MenuCanvas/MainMenu/Settings
frames 1
click MenuCanvas/Settings/Card/)" +
                           quality + R"(
click MenuCanvas/Settings/Card/)" +
                           sound + R"(
frames 1
)"));
        EXPECT_EQ(engine::QualitySettings::qualityLevel(), level);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), volume);
        EXPECT_EQ(Preferences::getString(keys::QualityLevel), stored);

        // A new process starts at the highest quality and full volume.
        g.host().relaunch();
        // Set by hand to the top level, so that the 1 or 3 read further down can only come from
        // the stored choice.
        engine::QualitySettings::setQualityLevel(engine::QualitySettings::levelCount() - 1);
        // Shows that the relaunch dropped the volume of the first run; in the Low case the next
        // frame must take it from 1 back to 0.
        ASSERT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
        g.host().frame();
        // The stored sound is in effect from the start scene on.
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), volume);
        ASSERT_TRUE(g.play(R"(
until scene MainMenu within 5
frames 1
click MenuCanvas/MainMenu/Settings
frames 1
expect shown MenuCanvas/Settings/Card/)" +
                           std::string(quality) + R"(/Selected
expect shown MenuCanvas/Settings/Card/)" +
                           sound + R"(/Selected
)"));
        EXPECT_EQ(engine::QualitySettings::qualityLevel(), level);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), volume);
        EXPECT_EQ(Preferences::getString(keys::QualityLevel), stored) << "applied, not rewritten";
    }
}

TEST(Hub, AFreshInstallStartsOnHighQualityWithSoundOn) {
    Game g;
    // Starts from the lowest level, so the 4 expected below must have been set by the game and
    // cannot be left over.
    engine::QualitySettings::setQualityLevel(0);
    ASSERT_TRUE(g.play(R"(
frames 1
click SplashCanvas/Privacy/Card/Agree
frames 1
click SplashCanvas/Privacy/Card/Accept
until scene MainMenu within 4
frames 1
pref expect string QualityLevel "High"
pref expect int sound 1
)"));
    EXPECT_EQ(engine::QualitySettings::qualityLevel(), 4);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
}

TEST(Settings, TheTemplateVolumeSettingMovesTheRealMasterVolume) {
    Game g;
    ASSERT_TRUE(g.play(kToTheHub));
    // Zero is among the values because silence is a real setting and must be stored and applied
    // like the others.
    for (float volume : {0.3f, 0.0f, 1.0f}) {
        SCOPED_TRACE(volume);
        game::VT_SaveData::Instance().setsoundVolume(volume);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), volume);
        EXPECT_FLOAT_EQ(Preferences::getFloat(keys::SoundVolume), volume);
    }
    // A new launch builds its systems afresh, and the setting still reaches the sound.
    g.host().relaunch();
    // The instance is fetched again after the relaunch; one kept from before might belong to the
    // previous run.
    game::VT_SaveData::Instance().setsoundVolume(0.6f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.6f);
    // The listener's volume is reached through static calls, so it is put back to full for the
    // tests that follow.
    engine::AudioListener::setVolume(1.0f);
}

TEST(Consent, AFirstRunAsksNoAdNetworkAnythingUntilThePlayerAccepts) {
    testing_support::GameSession g;
    const engine::SimulatedAds& ads = engine::AdNetworks::builtIn();
    // Looks through the log lines kept since the last clear, so where the log is cleared decides
    // which stretch of the run it answers for.
    const auto networkStarted = [] {
        return engine::logContains("ads: network A initialising") ||
               engine::logContains("ads: network B initialising");
    };
    engine::clearLogLines();
    // A phone the ad manager serves, on its first run: the consent panel waits for the player.
    ASSERT_TRUE(g.play(R"(
device os "Android OS 12 / API-31"
device memory 4096
device online
frames 1
expect shown SplashCanvas/Privacy
seconds 5
expect AdCalls.waitingForConsent true
expect AdCalls.bannerView1 none
expect AdCalls.interstitial none
expect AdCalls.rewardedAd none
ads expect A.banner 0
)"));
    EXPECT_EQ(ads.metaData("gdpr"), nullptr) << "no consent told before it is given";
    EXPECT_FALSE(networkStarted());
    EXPECT_TRUE(ads.visibleBanners().empty());

    // Only the banner is waited for; the interstitial and the rewarded ad must already be loaded
    // by the time it shows.
    ASSERT_TRUE(g.play(R"(
click SplashCanvas/Privacy/Card/Agree
frames 1
click SplashCanvas/Privacy/Card/Accept
frames 1
expect AdCalls.waitingForConsent false
until ads expect A.banner 1 within 3
expect AdCalls.interstitial loaded
expect AdCalls.rewardedAd loaded
)"));
    // Stops the test here if no consent was passed on, since the next line dereferences the
    // pointer.
    ASSERT_NE(ads.metaData("gdpr"), nullptr);
    EXPECT_EQ(ads.metaData("gdpr")->entries.at("consent"), "true");
    EXPECT_TRUE(networkStarted());

    // The next launch starts the networks at once, as the player agreed before.
    g.host().relaunch();
    engine::clearLogLines();
    ASSERT_TRUE(g.play(R"(
frames 1
expect hidden SplashCanvas/Privacy
expect AdCalls.waitingForConsent false
until ads expect A.banner 1 within 3
)"));
    EXPECT_EQ(ads.metaData("gdpr")->entries.at("consent"), "true");
}
