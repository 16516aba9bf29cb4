/*
 * Computes the built-in sounds from formulas, as mono float samples. Each clip function hands a
 * per-sample function to render(), scales the result with normalise() and wraps it with make(). A
 * function-local static keeps the clip, so the work is done on the first call and later callers
 * share one object. Some sounds keep filter or noise state between samples and depend on render()
 * calling them in time order.
 */
#include "engine/audio/ClipSynth.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

namespace engine {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kRate = float(ClipSynth::kSampleRate);

// A fixed noise source, so every run makes exactly the same sounds.
struct Noise {
    uint32_t state = 0x1234567u;
    float next() {
        // A linear congruential step; the unsigned product wraps modulo 2^32, which is well
        // defined and part of the sequence.
        state = state * 1664525u + 1013904223u;
        // The low eight bits of such a generator repeat quickly, so they are dropped. The
        // remaining 24 bits run from 0 to 16777215; dividing by 2^23 = 8388608 and subtracting 1
        // gives a value from -1 to just under 1.
        return float(state >> 8) / float(1u << 23) - 1.0f;
    }
};

// Calls `fn` once per sample, in order, with the time in seconds and the sample's index. 0.04 s at
// 22050 Hz gives 882 samples; the last one lies one sample before `seconds`, so a loop does not
// play its starting point twice.
std::vector<float> render(float seconds, const std::function<float(float t, int i)>& fn) {
    const auto n = static_cast<size_t>(std::lround(seconds * kRate));
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) {
        out[i] = fn(float(i) / kRate, int(i));
    }
    return out;
}

// Scales so the loudest sample reaches `peak`, leaving headroom for several sounds at once.
std::vector<float> normalise(std::vector<float> s, float peak) {
    float m = 0.0f;
    for (float v : s) {
        m = std::max(m, std::abs(v));
    }
    // A silent or empty clip has no peak to scale by and is returned as it came, which avoids
    // dividing by zero.
    if (m > 0.0f) {
        for (float& v : s) {
            v *= peak / m;
        }
    }
    return s;
}

std::shared_ptr<AudioClip> make(const char* name, std::vector<float> samples) {
    return AudioClip::fromSamples(name, ClipSynth::kSampleRate, std::move(samples));
}

} // namespace

std::shared_ptr<AudioClip> ClipSynth::click() {
    static const auto clip = [] {
        // A generator of its own, so the samples do not depend on which clips were made earlier.
        Noise noise;
        return make("click", normalise(render(0.04f,
                                              [&](float t, int) {
                                                  // Falls by a factor of e every 1/160 s, about 6 ms.
                                                  // At the 40 ms end exp(-6.4) leaves under 0.2 %, so
                                                  // the clip stops close to silence.
                                                  const float env = std::exp(-t * 160.0f);
                                                  return (std::sin(kTwoPi * 1900.0f * t) * 0.7f +
                                                          noise.next() * 0.3f) *
                                                         env;
                                              }),
                                       0.6f));
    }();
    return clip;
}

std::shared_ptr<AudioClip> ClipSynth::coin() {
    static const auto clip = [] {
        return make("coin", normalise(render(0.35f,
                                             [](float t, int) {
                                                 // B5 then E6, each a soft square (odd harmonics) that rings
                                                 // down.
                                                 const bool second = t >= 0.08f;
                                                 const float f = second ? 1318.5f : 987.8f;
                                                 // Time since the current note began, so that each
                                                 // note has its own attack and decay.
                                                 const float local = second ? t - 0.08f : t;
                                                 // The attack climbs from 0 to full in 1/400 s = 2.5
                                                 // ms, so the second note does not start at full
                                                 // level. The first note fades at 30 per second, to
                                                 // about 9 % when the second takes over at 0.08 s;
                                                 // the second rings longer, at 9 per second, and
                                                 // reaches about 9 % at the end of the clip.
                                                 const float env =
                                                     std::exp(-local * (second ? 9.0f : 30.0f)) *
                                                     std::min(1.0f, local * 400.0f);
                                                 const float w = std::sin(kTwoPi * f * t) +
                                                                 std::sin(3.0f * kTwoPi * f * t) / 3.0f;
                                                 return w * env;
                                             }),
                                      0.55f));
    }();
    return clip;
}

std::shared_ptr<AudioClip> ClipSynth::beep() {
    static const auto clip = [] {
        return make("beep",
                    normalise(render(0.15f,
                                     [](float t, int) {
                                         // A trapezoid: 1/200 s = 5 ms ramps at both ends and full
                                         // level between them, so the tone neither starts nor
                                         // stops with a jump. At t = 0.0025 the level is 0.5.
                                         const float env = std::min({1.0f, t * 200.0f, (0.15f - t) * 200.0f});
                                         return std::sin(kTwoPi * 880.0f * t) * env;
                                     }),
                              0.5f));
    }();
    return clip;
}

std::shared_ptr<AudioClip> ClipSynth::explosion() {
    static const auto clip = [] {
        Noise noise;
        // Filter memory, captured by reference so that it carries over from one sample to the
        // next.
        float low = 0.0f;
        float lower = 0.0f;
        return make("explosion", normalise(render(1.6f,
                                                  [&](float t, int) {
                                                      // Noise through two one-pole low-passes whose cut-off
                                                      // falls as the blast dies away.
                                                      const float cut = 0.05f + 0.4f * std::exp(-t * 6.0f);
                                                      // Each stage closes the fraction `cut` of the gap to
                                                      // its input: 0.45 at the start, falling towards
                                                      // 0.05, which lets less and less of the high
                                                      // frequencies through. The second stage reads the
                                                      // first one's new value, so these two lines must
                                                      // keep their order.
                                                      low += (noise.next() - low) * cut;
                                                      lower += (low - lower) * cut;
                                                      const float env =
                                                          std::exp(-t * 2.6f) * std::min(1.0f, t * 300.0f);
                                                      // This decay is multiplied by `env` below, so the 48
                                                      // Hz tone fades at 3.5 + 2.6 = 6.1 per second in
                                                      // all.
                                                      const float rumble = std::sin(kTwoPi * 48.0f * t) *
                                                                           std::exp(-t * 3.5f) * 0.5f;
                                                      return (lower * 2.5f + rumble) * env;
                                                  }),
                                           0.9f));
    }();
    return clip;
}

std::shared_ptr<AudioClip> ClipSynth::engineLoop() {
    static const auto clip = [] {
        // 1 s at 55 Hz: a whole number of cycles of every partial, so the loop point is seamless.
        // A four-cylinder beat: firing pulses at twice the rotation, warmed by a few harmonics.
        return make("engine",
                    normalise(render(1.0f,
                                     [](float t, int) {
                                         const float f = 55.0f;
                                         float s = 0.0f;
                                         for (int h = 1; h <= 7; ++h) {
                                             // Harmonic h has the level 1/h, so the higher ones
                                             // add colour without dominating. The offset of 0.7 h
                                             // radians keeps the partials from all crossing zero
                                             // together at the start.
                                             s += std::sin(kTwoPi * f * float(h) * t + float(h) * 0.7f) /
                                                  float(h);
                                         }
                                         const float pulse = 0.6f + 0.4f * std::sin(kTwoPi * f * 0.5f * t);
                                         return s * pulse + 0.3f * std::sin(kTwoPi * 27.5f * t);
                                     }),
                              0.45f));
    }();
    return clip;
}

std::shared_ptr<AudioClip> ClipSynth::siren() {
    static const auto clip = [] {
        // A wail between 650 and 1000 Hz over 2 s. The phase is the integral of the frequency, and
        // 825 Hz x 2 s is a whole number of cycles, so the loop closes without a click.
        const float period = 2.0f;
        return make("siren",
                    normalise(render(period,
                                     [=](float t, int) {
                                         // The slope of this phase is 825 + 175 sin(2 pi t /
                                         // period) Hz: 825 at the start, 1000 at 0.5 s and 650 at
                                         // 1.5 s. The cosine is back at its first value after one
                                         // period, which leaves 825 x 2 = 1650 whole cycles. A new
                                         // centre frequency or period must keep that product
                                         // whole.
                                         const float phase =
                                             kTwoPi * (825.0f * t - 175.0f * period / kTwoPi *
                                                                        std::cos(kTwoPi * t / period));
                                         return std::sin(phase) * 0.8f + std::sin(2.0f * phase) * 0.2f;
                                     }),
                              0.45f));
    }();
    return clip;
}

std::shared_ptr<AudioClip> ClipSynth::nitrous() {
    static const auto clip = [] {
        Noise noise;
        float band = 0.0f;
        float prev = 0.0f;
        return make("nitrous", normalise(render(1.5f,
                                                [&](float t, int) {
                                                    // A hiss: high-passed noise, swelling in and fading out.
                                                    const float n = noise.next();
                                                    // `band` follows the noise with its sharpest changes
                                                    // smoothed; its change from one sample to the next
                                                    // then removes the slow part and leaves the hiss.
                                                    // `prev` must be updated after the subtraction, or
                                                    // the difference would be zero.
                                                    band += (n - band) * 0.35f;
                                                    const float hiss = band - prev;
                                                    prev = band;
                                                    // Rises to full in 1/8 s, holds until 0.4 s, then
                                                    // fades at 2.5 per second to about 6 % at 1.5 s.
                                                    const float env =
                                                        std::min(1.0f, t * 8.0f) *
                                                        std::exp(-std::max(0.0f, t - 0.4f) * 2.5f);
                                                    return hiss * env;
                                                }),
                                         0.5f));
    }();
    return clip;
}

// Names match exactly, including case, and only the clip asked for is synthesised.
std::shared_ptr<AudioClip> ClipSynth::byName(std::string_view name) {
    if (name == "click")
        return click();
    if (name == "coin")
        return coin();
    if (name == "beep")
        return beep();
    if (name == "explosion")
        return explosion();
    if (name == "engine")
        return engineLoop();
    if (name == "siren")
        return siren();
    if (name == "nitrous")
        return nitrous();
    log().warn("audio: there is no built-in sound called '{}'", name);
    return nullptr;
}

// Kept in step with byName() by hand: a new sound has to be added in both places.
std::vector<std::string_view> ClipSynth::names() {
    return {"click", "coin", "beep", "explosion", "engine", "siren", "nitrous"};
}

} // namespace engine
