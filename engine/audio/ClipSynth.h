#pragma once
// The game's sounds, synthesised in code at start until real recordings are chosen.
#include "engine/audio/AudioClip.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

/// Built-in clips, each made once per process on first use and then shared. Mono, 22,050 Hz.
class ClipSynth {
public:
    static constexpr int kSampleRate = 22050; ///< Hz, every built-in clip

    static std::shared_ptr<AudioClip> click();      ///< interface button, 40 ms
    static std::shared_ptr<AudioClip> coin();       ///< pick-up chime, two notes, 0.35 s
    static std::shared_ptr<AudioClip> beep();       ///< bomb and countdown beep, 0.15 s
    static std::shared_ptr<AudioClip> explosion();  ///< crash and bomb, 1.6 s
    static std::shared_ptr<AudioClip> engineLoop(); ///< car engine at idle, 1 s, loops without a seam
    static std::shared_ptr<AudioClip> siren();      ///< police wail, 2 s, loops without a seam
    static std::shared_ptr<AudioClip> nitrous();    ///< boost whoosh, 1.5 s

    /// The clip called `name` ("click", "coin", "beep", "explosion", "engine", "siren", "nitrous"),
    /// or null with a log line.
    static std::shared_ptr<AudioClip> byName(std::string_view name);
    /// Every built-in name.
    static std::vector<std::string_view> names();
};

} // namespace engine
