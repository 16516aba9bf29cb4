/*
 * Checks the path from first launch to the menu: the privacy panel holds the player until it is
 * accepted, then the splash runs and loads the next scene. ConsentScene builds that start scene
 * and opens it, and the tests act through the toggle and the policy's click handlers, stepping a
 * frame so the components can react. What is remembered between launches lives in Preferences, so
 * a test that imitates a returning player writes the keys before it builds the scene. The consent
 * sent to the ad network is read back from the network's own record.
 */
#include "engine/ads/AdNetworks.h"
#include "engine/ads/SimulatedAds.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/menus/MenuTestSupport.h"
#include "game/menus/PrivacyPolicy.h"
#include "game/menus/SplashPanel.h"
#include "game/menus/checkok.h"
#include "game/menus/firsttime.h"
#include "game/state/Keys.h"

#include <gtest/gtest.h>

using engine::Preferences;
using engine::Ref;
using menus_test::markerScene;
using menus_test::sceneOf;
using testing_support::TestWorld;

namespace keys = game::keys;

namespace {

/// The consent part of a start scene: the privacy panel (shown by default) with its toggle and accept
/// button, the first-run component, and the splash it reveals.
struct ConsentScene {
    Ref<engine::GameObject> panel, game;
    Ref<engine::Toggle> toggle;
    Ref<engine::Button> accept;
    Ref<game::PrivacyPolicy> policy;

    // Resets the network, sets the build list and opens scene 0, in that order. The scene builder
    // captures `this` and fills the fields when the scene opens, so this object has to be alive
    // and in the same place whenever "Start" is built.
    explicit ConsentScene(TestWorld& w) {
        // The simulated network lives for the whole process: forget what earlier tests sent it.
        engine::AdNetworks::builtIn().setMetaData({"gdpr", {}});
        w->setBuildList(
            {sceneOf("Start", [this](engine::World& world) { build(world); }), markerScene("Menu")});
        menus_test::open(w, 0);
    }
    void build(engine::World& world) {
        game = world.createObject("Game");
        // The splash sits on a hidden object, so its countdown cannot begin until the policy shows
        // that object.
        game->setActive(false);
        game->addComponent<game::SplashPanel>();
        panel = world.createObject("Privacy");
        policy = panel->addComponent<game::PrivacyPolicy>();
        policy->Game = game.get();
        engine::GameObject* acceptObject = world.createObject("Accept", panel.get());
        accept = acceptObject->addComponent<engine::Button>();
        engine::GameObject* toggleObject = world.createObject("Agree", panel.get());
        toggle = toggleObject->addComponent<engine::Toggle>();
        // checkok shares the toggle's object and is given the accept button, which it enables or
        // disables from the toggle.
        toggleObject->addComponent<game::checkok>()->button1 = acceptObject;
        auto* first = world.createObject("FirstRun")->addComponent<game::firsttime>();
        first->privacypolicy = panel.get();
    }
};

// The constructor leaves an empty record behind, so "nothing sent" reads as a record without
// entries. The pointer goes straight to the network's data and has to be fetched again after a
// change.
const engine::NetworkBMetaData* consentRecord() {
    return engine::AdNetworks::builtIn().metaData("gdpr");
}

} // namespace

// The first run stores its marks and turns the sound on, but neither counts as an answer: no
// agreement is stored and no consent is sent, however long the panel stays open.
TEST(Consent, AFreshInstallWaitsOnThePanelAndTheSplashDoesNotRun) {
    TestWorld w;
    ConsentScene s(w);
    w.step();
    EXPECT_EQ(Preferences::getInt(keys::firstrun), 1);
    EXPECT_EQ(Preferences::getInt(keys::sound), 1);
    EXPECT_TRUE(s.panel->activeInHierarchy());
    EXPECT_FALSE(s.game->activeSelf());
    EXPECT_FALSE(s.accept->interactable) << "the accept button waits for the toggle";
    // Far past the splash's 3 s: an unanswered panel keeps the player here.
    w.advance(10.0f);
    EXPECT_EQ(w->activeSceneName(), "Start");
    EXPECT_FALSE(Preferences::hasKey(keys::PolicyAgreed));
    EXPECT_FALSE(Preferences::hasKey(keys::zerostart));
    EXPECT_TRUE(consentRecord()->entries.empty());
}

TEST(Consent, AcceptingRevealsTheSplashWhichMovesOnThreeSecondsLater) {
    TestWorld w;
    ConsentScene s(w);
    w.step();
    s.toggle->setIsOn(true);
    // The toggle takes effect within a frame. It enables the button and stores `accepted`, while
    // PolicyAgreed is stored only by the continue click.
    w.step();
    EXPECT_TRUE(s.accept->interactable);
    EXPECT_EQ(Preferences::getInt(keys::accepted), 1);
    s.policy->OnClickContinueButton();
    w.step();
    EXPECT_EQ(Preferences::getInt(keys::PolicyAgreed), 1);
    EXPECT_FALSE(s.panel->activeSelf());
    EXPECT_TRUE(s.game->activeSelf());
    ASSERT_NE(consentRecord(), nullptr);
    EXPECT_EQ(consentRecord()->entries.at("consent"), "true");
    // One frame has already passed since the click, so 2.8 s more is still short of the splash's 3
    // s, and another 0.3 s is past it.
    w.advance(2.8f);
    EXPECT_EQ(w->activeSceneName(), "Start");
    w.advance(0.3f);
    EXPECT_EQ(w->activeSceneName(), "Menu");
}

TEST(Consent, AfterAgreeingTheNextLaunchSkipsThePanelAndResendsConsent) {
    TestWorld w;
    // Both keys must be stored before the scene is built, because the components read them as the
    // scene starts.
    Preferences::setInt(keys::firstrun, 1);
    Preferences::setInt(keys::PolicyAgreed, 1);
    ConsentScene s(w);
    w.step();
    EXPECT_FALSE(s.panel->activeSelf());
    EXPECT_TRUE(s.game->activeSelf());
    // The constructor has just emptied the record, so this entry was sent during the present
    // launch.
    EXPECT_EQ(consentRecord()->entries.at("consent"), "true");
    w.advance(3.1f);
    EXPECT_EQ(w->activeSceneName(), "Menu");
}

TEST(Consent, QuittingOnTheFirstRunShowsThePanelAgainNextTime) {
    TestWorld w;
    {
        ConsentScene s(w);
        w.step();
        s.policy->OnClickQuitButton();
        EXPECT_TRUE(w.device().quitRequested());
    }
    // Relaunching keeps the stored preferences, so the second scene meets the marks the first one
    // left.
    w.relaunch();
    ConsentScene again(w);
    w.step();
    // "firstrun" is already 1, yet the panel stays up until the player agrees.
    EXPECT_TRUE(again.panel->activeInHierarchy());
    EXPECT_FALSE(again.game->activeSelf());
}

TEST(Consent, ThePrivacyButtonOpensThePolicyDocument) {
    TestWorld w;
    ConsentScene s(w);
    w.step();
    s.policy->OnClickPrivayButton();
    ASSERT_EQ(w.device().openedUrls().size(), 1u);
    EXPECT_EQ(w.device().openedUrls()[0], game::PrivacyPolicy::PrivacyPolicyLink);
}

// Two things are checked: the button follows the toggle in both directions, while the stored
// acceptance goes only from unset to 1. After the relaunch that stored value alone switches the
// toggle on and opens the button.
TEST(checkok, TheToggleGatesTheButtonAndAcceptanceIsRemembered) {
    TestWorld w;
    {
        ConsentScene s(w);
        w.step();
        s.toggle->setIsOn(true);
        w.step();
        s.toggle->setIsOn(false);
        w.step();
        EXPECT_FALSE(s.accept->interactable);
        EXPECT_EQ(Preferences::getInt(keys::accepted), 1) << "switching off never takes acceptance back";
    }
    w.relaunch();
    ConsentScene again(w);
    w.step();
    EXPECT_TRUE(again.toggle->isOn());
    EXPECT_TRUE(again.accept->interactable);
}

// With no earlier run the panel is shown and the sound becomes 1. With an earlier run the hidden
// panel stays hidden and a stored sound of 0 is left alone.
TEST(firsttime, OnlyTheFirstRunTurnsTheSoundOnAndShowsThePanel) {
    struct Case {
        bool seenBefore;
        bool panelShown;
        int sound;
    };
    for (auto [seenBefore, panelShown, sound] : {Case{false, true, 1}, Case{true, false, 0}}) {
        TestWorld w;
        if (seenBefore) {
            Preferences::setInt(keys::firstrun, 1);
            Preferences::setInt(keys::sound, 0);
        }
        Ref<engine::GameObject> panel;
        w.build([&] {
            panel = w.make("Privacy");
            // Hidden here, unlike in ConsentScene, so that a shown panel is the work of firsttime.
            panel->setActive(false);
            w.make("FirstRun")->addComponent<game::firsttime>()->privacypolicy = panel.get();
        });
        w.step();
        EXPECT_EQ(panel->activeSelf(), panelShown);
        EXPECT_EQ(Preferences::getInt(keys::sound), sound);
        EXPECT_EQ(Preferences::getInt(keys::firstrun), 1);
    }
}
