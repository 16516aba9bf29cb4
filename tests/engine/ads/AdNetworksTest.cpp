// The delivery rules every network obeys: callbacks on the main thread, in order, never inside the
// call that caused them, and never to an object or network that is gone.
#include "engine/ads/AdNetworks.h"
#include "engine/ads/AdsSystem.h"
#include "engine/ads/FakeAdNetworks.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace engine;

// Checks how ad callbacks are queued: work given to AdNetworks::post, and the answers of a fake
// network, run when the test world steps a frame. The fixture installs one fake as both networks
// and adds an AdsSystem to the world, so a test makes its call, sees that nothing has happened
// yet, steps, and looks again. The current networks are process-wide state, so the fixture clears
// them at its end, and the test that swaps in another fake puts the shared one back.
class AdNetworksTest : public ::testing::Test {
protected:
    AdNetworksTest() {
        AdNetworks::setCurrent(&fake, &fake);
        tw->addSystem(std::make_unique<AdsSystem>());
    }
    // The body runs before the members are destroyed, so the process stops pointing at `fake`
    // while it still exists.
    ~AdNetworksTest() override { AdNetworks::setCurrent(nullptr, nullptr); }
    testing_support::TestWorld tw;
    FakeAdNetworks fake;
};

TEST_F(AdNetworksTest, CallbacksRunInPostingOrderAndLaterPostsWaitAFrame) {
    std::vector<std::string> order;
    AdNetworks::post(this, [&] {
        order.push_back("first");
        AdNetworks::post(this, [&] { order.push_back("posted while delivering"); });
    });
    std::thread other([&] { AdNetworks::post(this, [&] { order.push_back("from another thread"); }); });
    // Joining before the step fixes the order: the thread's post is in the queue, second, by the
    // time the frame delivers.
    other.join();
    EXPECT_TRUE(order.empty());
    tw.step();
    // The nested post was made during this delivery, so it is left for the next step. Otherwise a
    // callback that posts again could keep one frame busy without end.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "from another thread"}));
    tw.step();
    EXPECT_EQ(order.back(), "posted while delivering");
}

TEST_F(AdNetworksTest, ALoadIsAnsweredAtTheNextFrameNotInsideTheCall) {
    auto ad = AdNetworks::a().createInterstitial("unit");
    int loaded = 0;
    ad->onAdLoaded = [&] { ++loaded; };
    ad->load();
    EXPECT_EQ(ad->state(), NetworkAAd::State::Loading);
    EXPECT_EQ(loaded, 0);
    tw.step();
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(ad->isLoaded());
}

TEST_F(AdNetworksTest, NothingReachesAnObjectDestroyedBeforeDelivery) {
    auto ad = AdNetworks::a().createRewarded("unit");
    int events = 0;
    ad->onAdLoaded = [&] { ++events; };
    ad->onAdFailedToLoad = [&](const AdError&) { ++events; };
    ad->load();
    ad->destroy();
    // Two frames, so that an answer arriving one frame late would be caught as well.
    tw.step(2);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(ad->isDestroyed());
    ad->load(); // a spent object ignores calls
    tw.step();
    EXPECT_EQ(events, 0);
}

TEST_F(AdNetworksTest, ShowingAnUnloadedAdDoesNothing) {
    auto ad = AdNetworks::a().createInterstitial("unit");
    ad->show();
    EXPECT_FALSE(fake.showingFullScreen());
    EXPECT_EQ(fake.shownCount(AdKind::AInterstitial), 0);
}

TEST_F(AdNetworksTest, ANetworkDestroyedWithAnswersQueuedDeliversNone) {
    int answers = 0;
    // Declared outside the block so that the ad outlives the network that made it.
    std::shared_ptr<NetworkAAd> ad;
    {
        FakeAdNetworks shortLived;
        AdNetworks::setCurrent(&shortLived, &shortLived);
        shortLived.initialize([&] { ++answers; });
        ad = shortLived.createInterstitial("unit");
        ad->onAdLoaded = [&] { ++answers; };
        ad->load();
        // The shared fake goes back in before `shortLived` is destroyed, so the current network
        // never dangles.
        AdNetworks::setCurrent(&fake, &fake);
    }
    tw.step();
    EXPECT_EQ(answers, 0);
    ad->load(); // its network is gone: ignored with a log line, no crash
    ad->show();
    tw.step();
    EXPECT_EQ(answers, 0);
}

TEST_F(AdNetworksTest, HeldAnswersComeOnlyWhenTheTestGivesThem) {
    fake.setLoadAnswer(AdNetwork::A, FakeAdNetworks::Answer::Hold);
    auto ad = AdNetworks::a().createInterstitial("unit");
    bool failed = false;
    // Only code 3 sets the flag, so a failure with another code would fail the test too.
    ad->onAdFailedToLoad = [&](const AdError& e) { failed = e.code == 3; };
    ad->load();
    tw.step(5);
    EXPECT_EQ(ad->state(), NetworkAAd::State::Loading);
    fake.answerLoads(AdNetwork::A, false);
    // Giving the answer only queues it; the callback still waits for the next frame.
    EXPECT_FALSE(failed);
    tw.step();
    EXPECT_TRUE(failed);
}

TEST_F(AdNetworksTest, TheConsentRecordAndTheScriptNamesOfKinds) {
    AdNetworks::b().setMetaData(NetworkBMetaData::consent(true));
    const NetworkBMetaData* record = fake.metaData("gdpr");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->entries, (std::map<std::string, std::string>{{"consent", "true"}}));
    for (const AdKind k : {AdKind::AInterstitial, AdKind::ARewarded, AdKind::ABanner, AdKind::BInterstitial,
                           AdKind::BRewarded}) {
        EXPECT_EQ(parseAdKind(adKindName(k)), k);
    }
    EXPECT_EQ(adKindName(AdKind::BRewarded), "B.rewarded");
    EXPECT_EQ(parseAdKind("B.Rewarded"), std::nullopt);
    EXPECT_EQ(completionName(NetworkBCompletion::Completed), "completed");
}

} // namespace
