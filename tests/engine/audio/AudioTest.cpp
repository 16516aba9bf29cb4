// Sound without a device: the synthesised clips, the mixer's pitch, volume and pause, sources'
// play/stop/one-shot state in game time, the silent fallback, and the engine note following speed.
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/EngineSound.h"
#include "engine/core/Log.h"
#include "support/TestWorld.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioMixer;
using engine::AudioSource;
using engine::ClipSynth;

// Each sample holds the same value, so mixed output depends on the gains alone, whatever the pitch
// or position. The clip lasts samples / rate seconds: 22050 samples at 22050 Hz make one second,
// 100 samples at 1000 Hz make 0.1 s.
std::shared_ptr<AudioClip> constantClip(int samples, int rate, float value = 0.5f) {
    return AudioClip::fromSamples("test", rate, std::vector<float>(size_t(samples), value));
}

// The listener's volume and pause are static, so a value left behind would reach the tests that
// run later in this program. The destructor puts both back even when an ASSERT returns early, so
// declare one before the first change to the listener.
struct ListenerReset {
    ~ListenerReset() {
        AudioListener::setVolume(1.0f);
        AudioListener::setPause(false);
    }
};

TEST(ClipSynthTest, EveryBuiltInClipIsAudibleWithHeadroomAndTheLoopsCloseCleanly) {
    struct Case {
        const char* name;
        float minSeconds;
        float maxSeconds;
        bool loops;
    };
    for (auto [name, lo, hi, loops] :
         {Case{"click", 0.02f, 0.1f, false}, Case{"coin", 0.2f, 0.6f, false}, Case{"beep", 0.1f, 0.3f, false},
          Case{"explosion", 1.0f, 3.0f, false}, Case{"engine", 0.5f, 2.0f, true},
          Case{"siren", 1.0f, 4.0f, true}, Case{"nitrous", 0.8f, 3.0f, false}}) {
        SCOPED_TRACE(name);
        auto clip = ClipSynth::byName(name);
        ASSERT_NE(clip, nullptr);
        // This compares pointers, not samples: a second call has to hand back the same clip
        // object.
        EXPECT_EQ(clip, ClipSynth::byName(name)) << "made once and shared";
        EXPECT_GE(clip->length(), lo);
        EXPECT_LE(clip->length(), hi);
        float peak = 0.0f;
        double energy = 0.0;
        for (float s : clip->samples()) {
            peak = std::max(peak, std::abs(s));
            // The sum is divided by the sample count below, which gives the mean square. The limit
            // of 1e-4 is an RMS of 0.01, so one loud peak in an otherwise empty clip does not pass
            // as audible.
            energy += double(s) * double(s);
        }
        EXPECT_GT(peak, 0.2f);
        EXPECT_LE(peak, 0.95f) << "no headroom for sounds on top of each other";
        EXPECT_GT(energy / double(clip->sampleCount()), 1e-4) << "nearly silent";
        if (loops) {
            // The step from the last sample back to the first is no bigger than steps inside the clip.
            const auto& s = clip->samples();
            float largestStep = 0.0f;
            for (size_t i = 1; i < s.size(); ++i) {
                largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
            }
            // The wrap from back to front is one more step of the waveform. It is measured against
            // the clip's own largest step, with 1% to spare for rounding, because a fixed limit
            // would not suit both a smooth and a rough loop.
            EXPECT_LE(std::abs(s.front() - s.back()), largestStep * 1.01f) << "the loop point clicks";
        }
    }
}

TEST(ClipSynthTest, UnknownNameIsLoggedAndGivesNoClip) {
    engine::clearLogLines();
    EXPECT_EQ(ClipSynth::byName("trumpet"), nullptr);
    EXPECT_TRUE(engine::logContains("trumpet"));
    EXPECT_EQ(AudioClip::fromSamples("empty", 22050, {}), nullptr);
}

TEST(AudioMixerTest, PitchChangesHowLongAClipLastsAndVolumeScalesTheOutput) {
    ListenerReset reset;
    struct Case {
        float pitch;
        int framesToEnd;
    };
    // Clip and mixer both run at 1000 Hz, so the clip's 100 samples last 100 / pitch frames: 50 at
    // pitch 2 and 200 at pitch 0.5.
    for (auto [pitch, framesToEnd] : {Case{1.0f, 100}, Case{2.0f, 50}, Case{0.5f, 200}}) {
        SCOPED_TRACE(pitch);
        AudioMixer mixer(1000);
        const int v = mixer.start(constantClip(100, 1000), 1.0f, pitch, false);
        std::vector<float> out(size_t(framesToEnd - 1), 0.0f);
        // Mixing stops one frame short of the end, and the two frames mixed next step past it. At
        // pitch 2 that is sample 98 after 49 frames, still inside the clip, and 102 after 51, so
        // the end is pinned without depending on the exact boundary frame.
        mixer.mix(out.data(), framesToEnd - 1, 1);
        EXPECT_TRUE(mixer.playing(v)) << "ended early";
        std::vector<float> more(2, 0.0f);
        mixer.mix(more.data(), 2, 1);
        EXPECT_FALSE(mixer.playing(v)) << "still playing past its end";
    }
    AudioMixer mixer(1000);
    mixer.start(constantClip(100, 1000, 0.5f), 0.5f, 1.0f, true);
    AudioListener::setVolume(0.4f);
    float out[4] = {};
    // Two frames of two channels fill the four floats. Each should be 0.5 x 0.5 x 0.4 = 0.1; the
    // voice loops, so the clip's end cannot affect the result.
    mixer.mix(out, 2, 2);
    for (float s : out) {
        EXPECT_NEAR(s, 0.5f * 0.5f * 0.4f, 1e-5f) << "voice volume x master volume, on every channel";
    }
}

TEST(AudioMixerTest, GlobalPauseHoldsEveryVoiceWhereItIs) {
    ListenerReset reset;
    AudioMixer mixer(1000);
    const int v = mixer.start(constantClip(1000, 1000), 1.0f, 1.0f, false);
    mixer.advance(0.25);
    AudioListener::setPause(true);
    // Ten seconds is ten times the clip's length, so a voice that ignored the pause would be
    // finished by now.
    mixer.advance(10.0);
    float out[8] = {};
    // Mixing must not move a paused voice either. These 8 frames are 8 ms at 1000 Hz, more than
    // the 1 ms tolerance on the position below.
    mixer.mix(out, 8, 1);
    EXPECT_FLOAT_EQ(out[0], 0.0f) << "heard while paused";
    EXPECT_TRUE(mixer.playing(v));
    EXPECT_NEAR(mixer.position(v), 0.25f, 1e-3f);
    AudioListener::setPause(false);
    // The voice goes on from 0.25 s, and 0.25 + 0.8 = 1.05 s is just past the end of the
    // one-second clip. Had the pause sent it back to the start, it would still be playing.
    mixer.advance(0.8);
    EXPECT_FALSE(mixer.playing(v));
}

TEST(AudioListenerTest, VolumeIsClampedAndNaNIgnored) {
    ListenerReset reset;
    AudioListener::setVolume(0.3f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
    // The volume is 0.3 beforehand so that ignoring NaN can be told apart from clamping it to 0 or
    // 1.
    AudioListener::setVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
    AudioListener::setVolume(7.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::setVolume(-1.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
}

TEST(AudioSystemTest, WithoutADeviceItLogsOneLineAndPlaysSilently) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::clearLogLines();
    auto system = engine::AudioSystem::openDefault();
    // The variable is restored before the first check, so a failing ASSERT cannot leave later
    // tests with a driver that does not exist. A variable that was unset is unset again, not set
    // to an empty text.
    if (previous) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->isSilent());
    EXPECT_EQ(system->backend().name(), "silent");
    int lines = 0;
    for (const std::string& l : engine::logLines()) {
        lines += l.find("playing silently") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
}

// These tests use a silent audio system, so voices move on with the world's time through
// tw.advance and not with a device's clock.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override { tw->addSystem(engine::AudioSystem::silent()); }
    AudioSource* makeSource(std::shared_ptr<AudioClip> clip, bool loop = false) {
        AudioSource* s = nullptr;
        // The fields are set inside the build callback because playOnAwake is on by default, and a
        // source that has a clip would otherwise start by itself.
        tw.build([&] {
            s = tw.make("Speaker")->addComponent<AudioSource>();
            s->clip = std::move(clip);
            s->loop = loop;
            s->playOnAwake = false;
        });
        return s;
    }
    testing_support::TestWorld tw;
};

TEST_F(AudioSourceTest, AOneShotClipPlaysForItsLengthInRealTime) {
    AudioSource* s = makeSource(constantClip(22050, 22050)); // one second
    s->play();
    EXPECT_TRUE(s->isPlaying());
    tw.advance(0.9f);
    EXPECT_TRUE(s->isPlaying());
    tw.advance(0.2f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PitchSetWhilePlayingShortensTheRest) {
    AudioSource* s = makeSource(constantClip(22050, 22050));
    s->play();
    // The pitch changes after play(), so it has to reach a voice that is already running. At the
    // old pitch the clip would still have 0.45 s left after the advance below.
    s->pitch = 2.0f;
    tw.advance(0.55f);
    EXPECT_FALSE(s->isPlaying()) << "a second at double speed lasts half a second";
}

TEST_F(AudioSourceTest, LoopKeepsPlayingUntilStoppedAndHidingTheObjectStopsEverything) {
    AudioSource* s = makeSource(ClipSynth::siren(), true);
    s->play();
    s->playOneShot(ClipSynth::beep());
    // Five seconds outlasts the beep, at most 0.3 s, and also one pass of the siren, at most 4 s,
    // so the siren is playing only because it loops.
    tw.advance(5.0f);
    EXPECT_TRUE(s->isPlaying());
    s->playOneShot(ClipSynth::explosion());
    EXPECT_EQ(s->oneShotsPlaying(), 1) << "the first beep has ended";
    s->gameObject().setActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->oneShotsPlaying(), 0);
    // The mixer is asked as well as the source: a voice the source had merely forgotten would
    // still be counted here.
    EXPECT_EQ(tw->system<engine::AudioSystem>()->mixer().voiceCount(), 0);
}

TEST_F(AudioSourceTest, OneShotsLeaveTheClipAloneAndHiddenSourcesStaySilent) {
    AudioSource* s = makeSource(ClipSynth::engineLoop(), true);
    s->playOneShot(ClipSynth::coin());
    EXPECT_FALSE(s->isPlaying()) << "a one-shot is not the source's clip";
    EXPECT_EQ(s->oneShotsPlaying(), 1);
    s->stop();
    s->gameObject().setActive(false);
    // Both ways of starting a sound are tried on a hidden object, and neither may add a voice to
    // the mixer.
    s->playOneShot(ClipSynth::coin());
    s->play();
    EXPECT_EQ(tw->system<engine::AudioSystem>()->mixer().voiceCount(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenShownAndGlobalPauseFreezesTime) {
    ListenerReset reset;
    AudioSource* s = nullptr;
    // playOnAwake keeps its default here and play() is not called, so the start comes from the
    // object being shown when the build ends.
    tw.build([&] {
        s = tw.make("Music")->addComponent<AudioSource>();
        s->clip = constantClip(22050, 22050);
    });
    EXPECT_TRUE(s->isPlaying());
    AudioListener::setPause(true);
    tw.advance(3.0f);
    EXPECT_TRUE(s->isPlaying()) << "paused sounds keep their place";
    AudioListener::setPause(false);
    tw.advance(1.1f);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSourceWithoutSystemTest, SourcesKeepGameTimeThroughTheSharedSilentMixer) {
    // A plain TEST without the fixture: no audio system is added to this world, yet the source
    // must still end on time.
    testing_support::TestWorld tw;
    AudioSource* s = nullptr;
    tw.build([&] {
        s = tw.make("Speaker")->addComponent<AudioSource>();
        s->clip = constantClip(11025, 22050); // half a second
        s->playOnAwake = false;
    });
    s->play();
    tw.advance(0.4f);
    EXPECT_TRUE(s->isPlaying());
    tw.advance(0.2f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, EnginePitchFollowsTheSpeedTheCarReports) {
    engine::EngineSound* engineSound = nullptr;
    // Only EngineSound is added; the AudioSource found below comes with it, already looping and
    // playing.
    tw.build([&] { engineSound = tw.make("Car")->addComponent<engine::EngineSound>(); });
    AudioSource* s = engineSound->gameObject().getComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(s->loop);
    struct Case {
        float kmh;
        float pitch;
    };
    // The expected pitches lie on 0.8 + 1.4 x |km/h| / 180. So 90 gives 0.8 + 0.7 = 1.5, 180 gives
    // 2.2, 400 is held at 2.2, and reversing at -90 sounds like 90.
    for (auto [kmh, pitch] :
         {Case{0.0f, 0.8f}, Case{90.0f, 1.5f}, Case{180.0f, 2.2f}, Case{400.0f, 2.2f}, Case{-90.0f, 1.5f}}) {
        SCOPED_TRACE(kmh);
        engineSound->setSpeed(kmh);
        // Two seconds pass before the pitch is read, so it may approach its goal gradually.
        tw.advance(2.0f);
        EXPECT_NEAR(s->pitch, pitch, 0.01f);
    }
}

} // namespace

namespace {

// The device path: SDL's dummy driver runs a real audio thread that pulls from the mixer, so a
// short clip ends in real time. Bounded: gives up after 3 s.
TEST(MixerBackendTest, TheDeviceThreadPullsVoicesToTheirEnd) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto system = engine::AudioSystem::openDefault();
    if (previous) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    if (system->isSilent()) {
        GTEST_SKIP() << "SDL has no dummy audio driver here";
    }
    EXPECT_EQ(system->backend().name(), "sdl-mixer");
    const int v = system->mixer().start(constantClip(2205, 22050), 1.0f, 1.0f, false); // 0.1 s
    const uint32_t start = SDL_GetTicks();
    // The unsigned subtraction gives the right elapsed time even if the tick counter wraps. The
    // limit keeps a stalled device from hanging the test, and the check after the loop then fails.
    while (system->mixer().playing(v) && SDL_GetTicks() - start < 3000) {
        SDL_Delay(10);
    }
    EXPECT_FALSE(system->mixer().playing(v)) << "the device never consumed the clip";
}

} // namespace
