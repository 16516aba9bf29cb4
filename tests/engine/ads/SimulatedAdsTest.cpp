// The desktop's simulated networks: load latency and fill, initialisation, the full-screen overlay
// with its countdown and controls (working while the game is paused), rewards only for ads watched to
// their end, banner strips kept across scene loads, and the script commands.
#include "engine/ads/SimulatedAds.h"
#include "engine/ads/AdNetworks.h"
#include "engine/ads/AdsSystem.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace engine {

// Counts frame calls; runs `once` in its next update (to call into the ads from inside the frame,
// as game code does).
class AdTestTicker : public Component {
    ENGINE_COMPONENT(AdTestTicker, Component)
public:
    // Frames in which this component ran; it stands still while the world is paused.
    int updates = 0;
    std::function<void()> once;
    void update() override {
        ++updates;
        if (once) {
            // Taken out and cleared before the call, so it runs one time only and the function may
            // itself set a new `once`. A moved-from std::function is in an unspecified state, so
            // the explicit null is needed.
            auto fn = std::move(once);
            once = nullptr;
            fn();
        }
    }
};
ENGINE_REFLECT(AdTestTicker) {
    r.field("updates", &AdTestTicker::updates);
}

} // namespace engine

namespace {

using namespace engine;

// Short, round times that the tests count against: a load takes 1 s, an interstitial can be closed
// after 5 s, and a rewarded ad pays after 8 s.
AdsSettings quickSettings() {
    AdsSettings s;
    s.latencySeconds = 1.0;
    s.interstitialSeconds = 5.0;
    s.rewardedSeconds = 8.0;
    return s;
}

class SimulatedAdsTest : public ::testing::Test {
protected:
    SimulatedAdsTest() : sim(quickSettings()) {
        AdNetworks::setCurrent(&sim, &sim);
        ui = &UiSystem::install(tw.world());
        tw->addSystem(std::make_unique<AdsSystem>());
        // Records the pauses and resumes in order instead of touching the real sound, so that a
        // test can compare the whole sequence.
        AdsSystem::setAudioPauseHook([this](bool paused) { audio.push_back(paused); });
        ticker = tw.make("Ticker")->addComponent<AdTestTicker>();
    }
    ~SimulatedAdsTest() override {
        // The hook captures `this`, so it must be gone before the fixture is.
        AdsSystem::setAudioPauseHook(nullptr);
        AdNetworks::setCurrent(nullptr, nullptr);
    }
    const AdOverlay& overlay() { return tw->system<AdsSystem>()->overlay(); }
    // Presses and releases at the middle of the button through the interface's own hit test, so
    // whatever lies on top gets the tap. The assertions leave only this helper: the calling test
    // runs on after a failure here.
    void tap(Button* b) {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->gameObject().activeInHierarchy()) << b->name() << " is not on screen";
        const Vec2 c = b->rect().center();
        ui->pointerDown(1, c);
        ui->pointerUp(1, c);
    }
    // A network A ad of `format`, loaded (latency passes in frames).
    std::shared_ptr<NetworkAAd> loaded(AdFormat format) {
        auto ad =
            format == AdFormat::Rewarded ? sim.createRewarded("unit-r") : sim.createInterstitial("unit-i");
        ad->onAdClosed = [this] { ++closed; };
        ad->onUserEarnedReward = [this](const AdReward&) { ++earned; };
        ad->load();
        // Just over the 1 s latency of quickSettings(). A test that raises the latency or turns
        // off network A's fill cannot use this helper.
        tw.advance(1.05f);
        EXPECT_TRUE(ad->isLoaded());
        return ad;
    }
    // Shows `ad` from inside a component's frame call, as the game does.
    void showFromGame(const std::shared_ptr<NetworkAAd>& ad) {
        // The lambda holds its own shared pointer, so the ad lives at least until the ticker has
        // run it in the step below.
        ticker->once = [ad] { ad->show(); };
        tw.step();
    }

    testing_support::TestWorld tw;
    SimulatedAds sim;
    UiSystem* ui = nullptr;
    AdTestTicker* ticker = nullptr;
    std::vector<bool> audio;
    // Both counters add up over every ad made by loaded(), so a test that loops over ads must
    // reset them.
    int closed = 0;
    int earned = 0;
};

TEST_F(SimulatedAdsTest, LoadsAnswerAfterTheLatencyWithTheConfiguredFill) {
    auto filled = sim.createInterstitial("a");
    filled->load();
    // 58 frames fall just short of the 1 s latency, and the 3 after them pass it.
    tw.step(58);
    EXPECT_EQ(filled->state(), NetworkAAd::State::Loading);
    tw.step(3);
    EXPECT_TRUE(filled->isLoaded());

    sim.setFill(AdNetwork::A, false);
    sim.setLatency(0.0);
    auto empty = sim.createRewarded("b");
    AdError error;
    empty->onAdFailedToLoad = [&](const AdError& e) { error = e; };
    empty->load();
    EXPECT_EQ(empty->state(), NetworkAAd::State::Loading); // even with no latency, never inside the call
    tw.step();
    EXPECT_EQ(empty->state(), NetworkAAd::State::Failed);
    EXPECT_EQ(error.code, 3);
}

// Uses a simulation of its own that is never installed as the current network, so no frame drives
// it. The test does a frame's work by hand: tick() lets the loads fall due, which they do at once
// with no latency, and deliver() runs the queued answers.
TEST_F(SimulatedAdsTest, AFillRateIsAReproducibleShare) {
    const auto outcomes = [](uint64_t seed) {
        AdsSettings s;
        s.latencySeconds = 0.0;
        s.fillRate[0] = 0.5;
        s.seed = seed;
        SimulatedAds local(s);
        std::vector<std::shared_ptr<NetworkAAd>> ads;
        for (int i = 0; i < 40; ++i) {
            ads.push_back(local.createInterstitial("u"));
            ads.back()->load();
        }
        local.tick(0.0);
        AdNetworks::deliver();
        std::vector<bool> out;
        for (const auto& a : ads) {
            out.push_back(a->isLoaded());
        }
        return out;
    };
    const auto first = outcomes(7);
    const auto filled = std::count(first.begin(), first.end(), true);
    // Half of 40 is 20. The bounds are wide because only a share is promised, not an exact number;
    // they rule out a rate that works as all or nothing.
    EXPECT_GT(filled, 5);
    EXPECT_LT(filled, 35);
    // Compares the outcome of each ad in turn, not just the total, so the same seed must fill the
    // very same requests.
    EXPECT_EQ(first, outcomes(7));
}

TEST_F(SimulatedAdsTest, InitialisationCompletesOnlyWhenAllowed) {
    sim.setInitCompletes(AdNetwork::A, false);
    sim.setInitCompletes(AdNetwork::B, false);
    int readyA = 0;
    int readyB = 0;
    sim.initialize([&] { ++readyA; });
    sim.initialize("game-1", true, {[&] { ++readyB; }, {}});
    // Long past the 1 s latency, to show that a network held back stays unready and is not merely
    // slow.
    tw.step(120);
    EXPECT_EQ(readyA + readyB, 0);
    EXPECT_FALSE(sim.isInitialized());
    // Loading before initialisation is refused by network B.
    NetworkBLoadError why = NetworkBLoadError::Unknown;
    sim.load("Interstitial_Android",
             {{}, [&](const std::string&, NetworkBLoadError e, const std::string&) { why = e; }});
    tw.step();
    EXPECT_EQ(why, NetworkBLoadError::Initialization);

    sim.setInitCompletes(AdNetwork::A, true);
    sim.setInitCompletes(AdNetwork::B, true);
    // Allowing it does not complete it inside the call. The two requests made earlier are still
    // waiting, and finish in the next frame without being made again.
    EXPECT_EQ(readyA + readyB, 0);
    tw.step();
    EXPECT_EQ(readyA, 1);
    EXPECT_EQ(readyB, 1);
    EXPECT_TRUE(sim.isInitialized());
    EXPECT_EQ(sim.gameIdB(), "game-1");
    EXPECT_TRUE(sim.testModeB());
}

TEST_F(SimulatedAdsTest, AnInterstitialPausesTheGameUntilItsCloseControlIsTapped) {
    auto ad = loaded(AdFormat::Interstitial);
    showFromGame(ad);
    EXPECT_EQ(sim.shownCount(AdKind::AInterstitial), 1);
    EXPECT_TRUE(tw->paused());
    // Exactly one entry: the sound is paused once, not again in each frame the ad is up.
    EXPECT_EQ(audio, std::vector<bool>{true});
    // Taken once the ad is up, as the marks that must not move while it is.
    const int updates = ticker->updates;
    const double gameTime = tw->time();

    ASSERT_NE(overlay().fullScreen(), nullptr);
    EXPECT_TRUE(overlay().fullScreen()->activeInHierarchy());
    EXPECT_EQ(overlay().title()->text, "Advertisement");
    EXPECT_FALSE(overlay().closeButton()->gameObject().activeInHierarchy());
    tw.advance(2.0f);
    // 5 s less the 2 s passed leaves 3.
    EXPECT_EQ(overlay().countdown()->text, "Close in 3");
    EXPECT_FALSE(overlay().closeButton()->gameObject().activeInHierarchy());
    // 2.0 + 3.1 = 5.1 s, just past the 5 s wait.
    tw.advance(3.1f);
    EXPECT_TRUE(overlay().closeButton()->gameObject().activeInHierarchy());
    // While it was on screen no component ran and no game time passed.
    EXPECT_EQ(ticker->updates, updates);
    EXPECT_EQ(tw->time(), gameTime);
    EXPECT_EQ(closed, 0);

    tap(overlay().closeButton());
    // The tap ends the ad, but onAdClosed is delivered like any other answer, in a frame.
    tw.step();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(tw->paused());
    EXPECT_EQ(audio, (std::vector<bool>{true, false}));
    EXPECT_FALSE(overlay().fullScreen()->activeInHierarchy());
    tw.step();
    EXPECT_GT(ticker->updates, updates);
    EXPECT_EQ(ad->state(), NetworkAAd::State::Closed);
}

TEST_F(SimulatedAdsTest, SoundIsPausedUnderTheAdAndLeftAsTheGameHadIt) {
    // Replaces the fixture's recorder, which would keep the pause from reaching AudioListener.
    AdsSystem::setAudioPauseHook(nullptr); // the audio layer's own pause
    for (const bool pausedBefore : {false, true}) {
        SCOPED_TRACE(pausedBefore ? "the game had paused its sound" : "sound playing");
        AudioListener::setPause(pausedBefore);
        auto ad = loaded(AdFormat::Interstitial);
        showFromGame(ad);
        EXPECT_TRUE(AudioListener::pause());
        sim.finishShowing();
        tw.step();
        EXPECT_FALSE(tw->paused());
        // The state from before the ad comes back, rather than a plain resume: a game that had
        // paused its own sound must not hear it start again.
        EXPECT_EQ(AudioListener::pause(), pausedBefore);
    }
    // The pause outlives the test, and the last round leaves it on.
    AudioListener::setPause(false);
}

TEST_F(SimulatedAdsTest, TheOverlayIsDrawnOverTheGameAndTakesItsTaps) {
    Canvas* hud = makeCanvas(tw.world(), "HUD", 500);
    int taps = 0;
    Button* pause = makeButton(tw.world(), hud, "Pause", {1080, 24, 176, 64}, "II", {0.2f, 0.4f, 1, 1});
    pause->onClick.addListener([&] { ++taps; });
    auto ad = loaded(AdFormat::Interstitial);
    showFromGame(ad);
    // The list is in drawing order, so its last widget lies on top of the others.
    const std::vector<Widget*> drawn = ui->drawList();
    ASSERT_FALSE(drawn.empty());
    // Everything after the game's widgets belongs to the overlay: it is drawn last, on top.
    EXPECT_TRUE(drawn.back()->gameObject().isDescendantOf(*overlay().root()));
    EXPECT_EQ(ui->hitTest(pause->rect().center())->gameObject().isDescendantOf(*overlay().root()), true);
    const Vec2 c = pause->rect().center();
    ui->pointerDown(2, c);
    ui->pointerUp(2, c);
    EXPECT_EQ(taps, 0); // the countdown's backdrop takes the tap; the close control is not up yet
    tw.advance(5.1f);
    tap(overlay().closeButton()); // the close control sits where the pause button is
    tw.step(2);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(closed, 1);
    // The same point reaches the pause button once the ad has gone, which shows that the overlay
    // took the earlier taps and that the button itself worked.
    ui->pointerDown(2, c);
    ui->pointerUp(2, c);
    EXPECT_EQ(taps, 1);
}

TEST_F(SimulatedAdsTest, ARewardedAdPaysOnlyWhenWatchedToItsEnd) {
    // Four ways for a rewarded ad to end. The two that leave before the 8 s are up pay nothing;
    // the two that see it through pay once.
    enum class End { SkipControl, CloseEarly, WaitThenCloseControl, Finish };
    struct Case {
        const char* name;
        End end;
        int earned;
    };
    for (const Case c :
         {Case{"skip control", End::SkipControl, 0}, Case{"closed early", End::CloseEarly, 0},
          Case{"watched, then closed", End::WaitThenCloseControl, 1}, Case{"finish", End::Finish, 1}}) {
        SCOPED_TRACE(c.name);
        // The fixture's counters run on across ads, and each case here expects its own figures.
        earned = 0;
        closed = 0;
        auto ad = loaded(AdFormat::Rewarded);
        showFromGame(ad);
        ASSERT_TRUE(tw->paused());
        EXPECT_EQ(overlay().countdown()->text, "Reward in 8");
        EXPECT_TRUE(overlay().skipButton()->gameObject().activeInHierarchy());
        EXPECT_FALSE(overlay().closeButton()->gameObject().activeInHierarchy());
        switch (c.end) {
        case End::SkipControl:
            // Half a second short of the 8 s: nearly all of the ad still pays nothing.
            tw.advance(7.5f);
            EXPECT_EQ(earned, 0);
            tap(overlay().skipButton());
            break;
        case End::CloseEarly:
            tw.advance(1.0f);
            EXPECT_TRUE(sim.closeShowing());
            break;
        case End::WaitThenCloseControl:
            // 0.1 s past the end, so the countdown is over but the ad stays up until it is closed.
            tw.advance(8.1f);
            EXPECT_EQ(earned, 1); // earned while still on screen, before it closes
            EXPECT_EQ(closed, 0);
            EXPECT_EQ(overlay().countdown()->text, "Reward earned");
            EXPECT_FALSE(overlay().skipButton()->gameObject().activeInHierarchy());
            tap(overlay().closeButton());
            break;
        case End::Finish:
            // Ends the ad as if it had been watched, without waiting: the reward and the close
            // both follow.
            EXPECT_TRUE(sim.finishShowing());
            break;
        }
        tw.step(2);
        EXPECT_EQ(earned, c.earned);
        // One close for each show, whether or not it paid.
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(tw->paused());
    }
    // A show counts when it starts, so the two that paid nothing are in the figure as well.
    EXPECT_EQ(sim.shownCount(AdKind::ARewarded), 4);
}

TEST_F(SimulatedAdsTest, NetworkBReportsCompletedOnlyForAShowSeenThrough) {
    // Network B refuses loads until it is initialised, so this must come first.
    sim.initialize("game", false, {});
    tw.step();
    struct Case {
        const char* name;
        bool finish;
        NetworkBCompletion expected;
    };
    for (const Case c : {Case{"finished", true, NetworkBCompletion::Completed},
                         Case{"skipped", false, NetworkBCompletion::Skipped}}) {
        SCOPED_TRACE(c.name);
        sim.load("Rewarded_Android", {});
        // Starts empty, so a completion that never came differs from both expected values.
        std::optional<NetworkBCompletion> state;
        int starts = 0;
        // Shown while its load is still under way: it starts as soon as the load has finished.
        sim.show("Rewarded_Android", {[&](const std::string&) { ++starts; },
                                      [&](const std::string&, NetworkBCompletion s) { state = s; },
                                      {}});
        EXPECT_EQ(sim.showing(), nullptr);
        // Past the 1 s latency, so the load finishes and the waiting show starts by itself.
        tw.advance(1.1f);
        ASSERT_NE(sim.showing(), nullptr);
        EXPECT_EQ(sim.showing()->kind, AdKind::BRewarded);
        tw.step();
        EXPECT_EQ(starts, 1);
        EXPECT_TRUE(tw->paused());
        c.finish ? sim.finishShowing() : sim.skipShowing();
        tw.step();
        EXPECT_EQ(state, c.expected);
        EXPECT_FALSE(tw->paused());
    }
    // A placement never loaded, and a network set to fail its shows, both report a show failure.
    std::vector<NetworkBShowError> failures;
    NetworkBShowListener failing{
        {}, {}, [&](const std::string&, NetworkBShowError e, const std::string&) { failures.push_back(e); }};
    // This placement was never loaded, so the answer is NotReady.
    sim.show("Interstitial_Android", failing);
    // setSettings() takes a whole set, so the current one is copied and a single field changed; a
    // fresh AdsSettings would lose the quick timings.
    AdsSettings s = sim.settings();
    s.showFailsB = true;
    sim.setSettings(s);
    // Still not loaded, yet the error is now Internal: the switch that fails shows comes before
    // the question of whether an ad is ready.
    sim.show("Interstitial_Android", failing);
    tw.step();
    EXPECT_EQ(failures,
              (std::vector<NetworkBShowError>{NetworkBShowError::NotReady, NetworkBShowError::Internal}));
    EXPECT_EQ(sim.shownCount(AdKind::BRewarded), 2);
}

TEST_F(SimulatedAdsTest, BannersAreStripsAtTheirPositionKeptAcrossSceneLoads) {
    tw->setBuildList({{"First", [](SceneBuild&) {}}, {"Second", [](SceneBuild&) {}}});
    tw->loadScene("First");
    tw.step();
    auto bottom = sim.createBanner("banner-1", BannerSize::Standard, BannerPosition::Bottom);
    auto top = sim.createBanner("banner-2", BannerSize::FullWidth, BannerPosition::Top);
    bottom->load();
    top->load();
    // A strip appears only once its load is answered, not when the banner is created.
    EXPECT_TRUE(overlay().bannerStrips().empty());
    tw.advance(1.05f);
    ASSERT_EQ(overlay().bannerStrips().size(), 2u);
    EXPECT_EQ(sim.shownCount(AdKind::ABanner), 2);
    const Rect r1 = overlay().bannerStrips()[0]->getComponent<Image>()->rect();
    const Rect r2 = overlay().bannerStrips()[1]->getComponent<Image>()->rect();
    // Centred along the bottom edge of the 1280 by 720 canvas: x = (1280 - 468) / 2 = 406 and y =
    // 720 - 60 = 660.
    EXPECT_EQ(r1, (Rect{(1280.0f - 468.0f) / 2, 720.0f - 60.0f, 468.0f, 60.0f}));
    EXPECT_EQ(r2, (Rect{0.0f, 0.0f, 1280.0f, 60.0f}));
    EXPECT_FALSE(tw->paused()); // banners never pause the game

    tw->loadScene("Second");
    tw.step(2);
    EXPECT_EQ(tw->activeSceneName(), "Second");
    EXPECT_EQ(overlay().bannerStrips().size(), 2u);

    bottom->destroy();
    tw.step(2);
    ASSERT_EQ(overlay().bannerStrips().size(), 1u);
    // The strip is named after its unit, which proves that the destroyed banner's strip went and
    // the other stayed.
    EXPECT_EQ(overlay().bannerStrips()[0]->name(), "Banner banner-2");
}

TEST(BuiltInSimulation, ServesWhenNoNetworksAreSetAndARelaunchStartsItAfresh) {
    // Declared outside the block because the commands after the world's end use it too.
    std::string message;
    {
        testing_support::TestWorld tw;
        tw->addSystem(std::make_unique<AdsSystem>());
        // With no network set, the service falls back to the built-in simulation, which the next
        // two checks confirm.
        AdNetworks::setCurrent(nullptr, nullptr);
        ASSERT_EQ(&AdNetworks::a(), static_cast<NetworkAService*>(&AdNetworks::builtIn()));
        ASSERT_EQ(AdsSystem::currentSimulation(), &AdNetworks::builtIn());
        AdNetworks::builtIn().setLatency(0.0);
        auto ad = AdNetworks::a().createInterstitial("u");
        ad->load();
        tw.step();
        ad->show();
        tw.step();
        EXPECT_TRUE(tw->paused());
        EXPECT_TRUE(AdNetworks::builtIn().scriptCommand("expect A.interstitial 1", message)) << message;
    } // the test world's end resets process state, as a relaunch does
    // The ad was still up when the world ended. A new run must not begin with it on screen, nor
    // with its show counted.
    EXPECT_EQ(AdNetworks::builtIn().showing(), nullptr);
    EXPECT_TRUE(AdNetworks::builtIn().scriptCommand("expect A.interstitial 0", message)) << message;
    EXPECT_DOUBLE_EQ(AdNetworks::builtIn().settings().latencySeconds, 0.0); // settings are kept
    // The built-in simulation outlives this test and keeps its settings, so the zero latency has
    // to be undone for the tests that follow.
    AdNetworks::builtIn().setSettings(AdsSettings{});
}

TEST_F(SimulatedAdsTest, ScriptCommands) {
    struct Case {
        const char* command;
        bool ok;
    };
    // The lines run one after another on the same simulation, so the accepted ones add up; the
    // checks after the loop read what they left. "finish", "skip" and "close now" fail here while
    // no ad is up.
    const Case cases[] = {
        {"fill A off", true},
        {"fill B on", true},
        {"fill C on", false},
        {"fill A", false},
        {"latency 0", true},
        {"latency -2", false},
        {"latency soon", false},
        {"init B off", true},
        {"init A on", true},
        {"finish", false},
        {"skip", false},
        {"close now", false},
        {"expect A.interstitial 0", true},
        {"expect A.interstitial 1", false},
        {"expect a.interstitial 0", false},
        {"expect B.rewarded -1", false},
        {"teleport", false},
        {"", false},
    };
    for (const Case& c : cases) {
        std::string message;
        EXPECT_EQ(sim.scriptCommand(c.command, message), c.ok) << c.command << ": " << message;
        // There is a message for success as well as for failure.
        EXPECT_FALSE(message.empty()) << c.command;
    }
    EXPECT_DOUBLE_EQ(sim.settings().fillRate[0], 0.0);
    EXPECT_FALSE(sim.settings().initCompletes[1]);
    // "latency 0" was taken, and the two bad latency lines after it changed nothing.
    EXPECT_DOUBLE_EQ(sim.settings().latencySeconds, 0.0);

    std::string message;
    // "fill A off" still holds from the table, and with it this load would fail. The latency is
    // still 0, so one step is enough to load.
    sim.setFill(AdNetwork::A, true);
    auto ad = sim.createInterstitial("u");
    ad->load();
    tw.step();
    ad->show();
    // No frame has passed since show(): the count goes up inside the call.
    EXPECT_TRUE(sim.scriptCommand("expect A.interstitial 1", message)) << message;
    EXPECT_TRUE(sim.scriptCommand("close", message)) << message;
    // The first "close" took the ad down, so there is nothing left to close.
    EXPECT_FALSE(sim.scriptCommand("close", message));
}

} // namespace

namespace {

TEST_F(SimulatedAdsTest, InTheBackgroundAnAdCountsNoTimeAndNoAnswerArrives) {
    auto ad = loaded(AdFormat::Interstitial);
    showFromGame(ad);
    tw.advance(2.0f);
    ASSERT_EQ(overlay().countdown()->text, "Close in 3");
    auto later = sim.createRewarded("unit-r");
    // Started two seconds into the ad, so a countdown and a load are both under way when the app
    // is suspended.
    later->load();
    tw->setSuspended(true);
    // Far more than either needs, so any time counted while suspended would show up in the checks.
    tw.advance(30.0f);
    EXPECT_EQ(overlay().countdown()->text, "Close in 3") << "the countdown stood still";
    EXPECT_FALSE(later->isLoaded()) << "the load under way waits too";
    tw->setSuspended(false);
    // 2.0 + 2.9 = 4.9 s on the ad, still short of its 5 s, while the other load has had more than
    // its 1 s.
    tw.advance(2.9f);
    EXPECT_FALSE(overlay().closeButton()->gameObject().activeInHierarchy());
    EXPECT_TRUE(later->isLoaded()) << "and answers once the app is back";
    // 5.1 s in all, so the close control is up.
    tw.advance(0.2f);
    EXPECT_TRUE(overlay().closeButton()->gameObject().activeInHierarchy());
}

TEST(AdsSystemClock, ARealClockCountsNothingOfTheBackground) {
    testing_support::TestWorld tw;
    SimulatedAds sim(quickSettings());
    AdNetworks::setCurrent(&sim, &sim);
    // The clock reads in nanoseconds: 200'000'000 is 0.2 s.
    int64_t now = 0;
    auto* system = tw->addSystem(std::make_unique<AdsSystem>());
    // From here the system takes its time from `now`, which moves only when the test moves it.
    system->setClock([&] { return now; });
    auto ad = sim.createInterstitial("u");
    ad->load();
    tw.step(); // first reading: no time yet
    // The first 0.2 s that count towards the load.
    now += 200'000'000;
    tw.step();
    tw->setSuspended(true);
    // 10 frames of 0.2 s, two seconds in all: twice the latency, so counting them would finish the
    // load.
    for (int i = 0; i < 10; ++i) {
        now += 200'000'000;
        tw.step();
    }
    tw->setSuspended(false);
    // Back after two seconds away: the first frame is a new first reading, then time runs on.
    now += 200'000'000;
    tw.step();
    // Three more frames of 0.2 s, which with the one before the suspension make 0.8 s.
    for (int i = 0; i < 3; ++i) {
        now += 200'000'000;
        tw.step();
    }
    EXPECT_EQ(ad->state(), NetworkAAd::State::Loading) << "0.8 s of the 1 s latency counted";
    // 0.8 + 0.25 = 1.05 s, past the latency.
    now += 250'000'000;
    tw.step();
    EXPECT_TRUE(ad->isLoaded());
    // `sim` is local to the test, so it must stop being the current network before it is
    // destroyed.
    AdNetworks::setCurrent(nullptr, nullptr);
}

TEST(AdsSystemClock, ARealClockCanDriveTheCountdownAndLongFramesAreCapped) {
    testing_support::TestWorld tw;
    SimulatedAds sim(quickSettings());
    AdNetworks::setCurrent(&sim, &sim);
    int64_t now = 0;
    auto* system = tw->addSystem(std::make_unique<AdsSystem>());
    system->setClock([&] { return now; });
    auto ad = sim.createInterstitial("u");
    ad->load();
    tw.step(); // first reading: no time yet
    now += 400'000'000;
    // The cap keeps one long stall from swallowing a whole wait.
    tw.step(); // 0.4 s on the clock counts as 0.25 s
    EXPECT_EQ(ad->state(), NetworkAAd::State::Loading);
    for (int i = 0; i < 3; ++i) {
        now += 250'000'000;
        tw.step();
    }
    // 0.25 + 3 × 0.25 = 1.0 s: the load is answered as soon as the latency is reached, with no
    // need to pass it.
    EXPECT_TRUE(ad->isLoaded());
    AdNetworks::setCurrent(nullptr, nullptr);
}

} // namespace
