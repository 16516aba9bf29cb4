// The notices of the driving scenes as a player meets them: the cards of the speed cameras, the
// mission offer and the results stand clear of the speedometer, NITRO and each other; a payment
// rises as a note while the cash counts to it; and the sound button after the mission circle is the
// one that matches the sound.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <fmt/core.h>

#include <string>
#include <vector>

using testing_support::GameSession;

namespace {

/// The game with the driver's `drive` command.
class DrivingGame : public GameSession {
public:
    DrivingGame() : GameSession(Setup{.drive = true}) {}
};

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string describe(const engine::Rect& r) {
    return fmt::format("({}, {}, {} x {})", r.x, r.y, r.w, r.h);
}

/// The screen rectangle of the widget at `path` (shown or hidden).
engine::Rect rectOf(GameSession& g, const std::string& path) {
    engine::GameObject* o = g.world().findByPath(path);
    if (o == nullptr || o->getComponent<engine::Widget>() == nullptr) {
        ADD_FAILURE() << "no widget at " << path;
        return {};
    }
    return o->getComponent<engine::Widget>()->rect();
}

/// A driving scene's fixed instruments, and the cards that come and go over it.
struct DrivingScreen {
    const char* setUp;
    std::vector<std::string> instruments; ///< the speedometer and NITRO, never covered
    std::vector<std::string> notices;     ///< may be up together: never over each other
    std::vector<std::string> results;     ///< one at a time, over the notices' place
};

} // namespace

TEST(DrivingNotices, CardsStandClearOfTheSpeedometerNitroAndEachOther) {
    const std::vector<DrivingScreen> screens = {
        {"pref set int mode 1\nload Gameplay\nframes 2",
         {"GameplayHUD/DrivingUI/Speedometer", "GameplayHUD/DrivingUI/Boost",
          "GameplayHUD/DrivingUI/BoostGlow", "GameplayHUD/DrivingUI/BoostGauge"},
         {"GameplayPanels/SpeedCaptured/Card", "GameplayPanels/TooSlow/Card",
          "GameplayPanels/MissionOffer/Card", "GameplayPanels/CashToast/Card"},
         {"GameplayPanels/LevelComplete/Card", "GameplayPanels/LevelFailed/Card",
          "GameplayPanels/Busted/Card", "GameplayPanels/MissionFailed/Card", "GameplayPanels/Briefing/Card",
          "GameplayHUD/TakeDown"}},
        {"pref set int modes 1\nload VT_Gameplay\nframes 2",
         {"VtGameplayHUD/DrivingUI/Speedometer", "VtGameplayHUD/DrivingUI/Boost",
          "VtGameplayHUD/DrivingUI/BoostGauge"},
         {"VtGameplayPanels/CashToast/Card"},
         {"VtGameplayPanels/LevelComplete/Card", "VtGameplayPanels/LevelFailed/Card",
          "VtGameplayPanels/Continue/Card", "VtGameplayPanels/DriftResults/Card",
          "VtGameplayPanels/RideOver/Card"}},
        {"pref set int Mode 1\nload GamePlay\nframes 2",
         {"GamePlayHUD/DrivingUI/Speedometer", "GamePlayHUD/DrivingUI/Boost"},
         {"GamePlayPanels/CashToast/Card"},
         {"GamePlayPanels/LevelComplete/Card", "GamePlayPanels/LevelFailed/Card"}},
    };
    for (const DrivingScreen& screen : screens) {
        SCOPED_TRACE(screen.setUp);
        GameSession g;
        ASSERT_TRUE(g.play(screen.setUp));
        std::vector<std::string> cards = screen.notices;
        cards.insert(cards.end(), screen.results.begin(), screen.results.end());
        for (const std::string& card : cards) {
            const engine::Rect r = rectOf(g, card);
            EXPECT_GT(r.w * r.h, 0.0f) << card;
            for (const std::string& instrument : screen.instruments) {
                const engine::Rect i = rectOf(g, instrument);
                EXPECT_FALSE(overlaps(r, i))
                    << card << " " << describe(r) << " covers " << instrument << " " << describe(i);
            }
        }
        for (size_t a = 0; a < screen.notices.size(); ++a) {
            for (size_t b = a + 1; b < screen.notices.size(); ++b) {
                const engine::Rect ra = rectOf(g, screen.notices[a]);
                const engine::Rect rb = rectOf(g, screen.notices[b]);
                EXPECT_FALSE(overlaps(ra, rb)) << screen.notices[a] << " " << describe(ra) << " covers "
                                               << screen.notices[b] << " " << describe(rb);
            }
        }
    }
}

TEST(DrivingNotices, AFreeRoamDrivePaysWithANoteAndLeavesTheCircleWithTheRightSoundButton) {
    for (bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "muted" : "sound on");
        DrivingGame g;
        ASSERT_TRUE(g.play("pref set int PolicyAgreed 1\nads fill A off\nads fill B off\n"
                           "pref set int mode 1\npref set int GoldAmount 0\nload Gameplay\nseconds 4.5\n"
                           "expect shown GameplayHUD/DrivingUI/SoundOn\n"
                           "expect hidden GameplayHUD/DrivingUI/SoundOff\n"));
        if (muted) {
            ASSERT_TRUE(g.play("click GameplayHUD/DrivingUI/SoundOn\nframes 1\n"
                               "expect shown GameplayHUD/DrivingUI/SoundOff\n"
                               "expect hidden GameplayHUD/DrivingUI/SoundOn\n"));
        }
        // The speed camera ahead: through it fast, and the photo's CONTINUE pays.
        ASSERT_TRUE(g.play("press Up\nuntil expect shown GameplayPanels/SpeedCaptured within 25\nrelease Up\n"
                           "expect hidden GameplayPanels/CashToast/Card\n"
                           "expect text GameplayHUD/DrivingUI/Cash/Amount \"0\"\n"
                           "click GameplayPanels/SpeedCaptured/Card/Continue\nframes 1\n"
                           "pref expect int GoldAmount 150\n"
                           "expect shown GameplayPanels/CashToast/Card\n"
                           "expect text GameplayPanels/CashToast/Card/Text \"+150 CASH\"\n"));
        // The cash on the HUD counts up to the balance rather than jumping to it.
        engine::GameObject* cash = g.world().findByPath("GameplayHUD/DrivingUI/Cash/Amount");
        ASSERT_NE(cash, nullptr);
        const int counted = std::stoi(cash->getComponent<engine::Text>()->text);
        EXPECT_GT(counted, 0);
        EXPECT_LT(counted, 150);
        ASSERT_TRUE(g.play("seconds 1\nexpect text GameplayHUD/DrivingUI/Cash/Amount \"150\"\n"
                           "seconds 1.5\nexpect hidden GameplayPanels/CashToast/Card\n"));

        // Into the mission circle and out of it again without taking the mission.
        ASSERT_TRUE(
            g.play("press Up\nuntil expect shown GameplayPanels/MissionOffer within 20\n"
                   "expect hidden GameplayHUD/DrivingUI/SoundOn\n"
                   "expect hidden GameplayHUD/DrivingUI/SoundOff\n"
                   "until expect hidden GameplayPanels/MissionOffer within 20\nrelease Up\nframes 1\n"));
        const std::string on = muted ? "hidden" : "shown";
        const std::string off = muted ? "shown" : "hidden";
        ASSERT_TRUE(g.play("expect " + on + " GameplayHUD/DrivingUI/SoundOn\nexpect " + off +
                           " GameplayHUD/DrivingUI/SoundOff\n"));
        // The button still works the sound it shows.
        ASSERT_TRUE(g.play(std::string("click GameplayHUD/DrivingUI/") + (muted ? "SoundOff" : "SoundOn") +
                           "\nframes 1\nexpect " + off + " GameplayHUD/DrivingUI/SoundOn\nexpect " + on +
                           " GameplayHUD/DrivingUI/SoundOff\n"));
    }
}
