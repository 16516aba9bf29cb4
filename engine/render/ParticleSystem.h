#pragma once
// Sparks, smoke, flames and coin bursts: particles simulated on the CPU, drawn as camera-facing quads.
#include "engine/core/Component.h"
#include "engine/core/Random.h"

#include <vector>

namespace engine {

/// Where emitted particles live once they are out.
enum class SimulationSpace {
    Local, ///< they move with the emitter's object
    World, ///< they stay where they were emitted (exhaust smoke behind a moving car)
};

/// A particle emitter. It emits `rateOverTime` particles a second while playing (for `duration`
/// seconds, again and again when looping), plus bursts from emit(n). Simulated in update() with the
/// scaled frame duration (unscaled when `useUnscaledTime`), so slow motion slows it and a time scale
/// of 0 freezes it. The quality level's effect detail scales the emission rate (never bursts).
class ParticleSystem : public Component {
    ENGINE_COMPONENT(ParticleSystem, Component)

public:
    /// One live particle, in the emitter's space (Local) or world space (World).
    struct Particle {
        Vec3 position{0.0f};   ///< metres, in the system's simulation space
        Vec3 velocity{0.0f};   ///< metres per second
        float age = 0.0f;      ///< seconds since emitted
        float lifetime = 1.0f; ///< seconds it lives
        float size = 0.2f;     ///< metres across at birth
    };

    float duration = 5.0f;                 ///< seconds of one emission cycle
    bool looping = true;                   ///< start the next cycle at once when one ends
    bool playOnAwake = true;               ///< begin playing when first enabled
    float rateOverTime = 10.0f;            ///< particles per second while playing
    float startLifetime = 1.0f;            ///< seconds
    float startSpeed = 2.0f;               ///< metres per second along the emission cone
    float startSize = 0.3f;                ///< metres
    float endSizeFactor = 1.5f;            ///< size at the end of life relative to the start
    Vec4 startColor{1.0f};                 ///< colour at birth (alpha fades to endColor's)
    Vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f}; ///< colour at the end of life
    float gravityModifier = 0.0f;          ///< 1 = falls with standard gravity
    float coneAngle = 25.0f;               ///< degrees either side of the object's forward (+Z) axis
    float shapeRadius = 0.1f;              ///< metres: particles start within this sphere
    int maxParticles = 200;                ///< further particles are not emitted
    bool additive = false;                 ///< glow (flames, sparks) instead of alpha blending (smoke)
    bool useUnscaledTime = false;          ///< keep going in slow motion and while time is frozen
    SimulationSpace simulationSpace = SimulationSpace::World; ///< where particles live once emitted

    /// Showing the object (or enabling the component) with playOnAwake clears and plays; hiding it
    /// stops and clears, as an effect object switched off and on again bursts anew.
    /// Starts (or resumes) emitting from the start of a cycle. Particles already out carry on.
    void play();
    /// Stops emitting; live particles finish their lives. With `clear`, they vanish at once.
    void stop(bool clear = false);
    /// Emits `count` particles at once (capped by maxParticles), playing or not.
    void emit(int count);
    /// Removes every live particle.
    void clear();
    /// True while emitting (between play() and stop() or the end of a non-looping cycle).
    bool isPlaying() const { return m_playing; }
    /// True while playing or any particle is still alive.
    bool isAlive() const { return m_playing || !m_particles.empty(); }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& particles() const { return m_particles; }
    /// Seconds into the current cycle.
    float time() const { return m_time; }

    /// Advances the simulation by `dt` seconds (update() calls it with the frame duration).
    void simulate(float dt);

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void spawn();
    void stopKeep(); ///< the scripted "Stop": stop(false)

    std::vector<Particle> m_particles;
    bool m_playing = false;
    float m_time = 0.0f;
    float m_emitDebt = 0.0f;
    Random m_random; ///< its own, so effects never shift the game's random sequence
};

} // namespace engine
