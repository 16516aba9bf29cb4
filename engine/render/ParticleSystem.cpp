/*
 * Runs an emitter in time steps: update() picks the scaled or unscaled frame time and simulate()
 * ages, moves and removes particles, then emits new ones if playing. Timed emission and bursts
 * both go through emit(), which enforces the cap before each spawn(). Stopping ends only the timed
 * emission, so simulate() keeps moving particles already out unless they are cleared.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REFLECT(ParticleSystem) {
    r.field("duration", &ParticleSystem::duration);
    r.field("looping", &ParticleSystem::looping);
    r.field("playOnAwake", &ParticleSystem::playOnAwake);
    r.field("rateOverTime", &ParticleSystem::rateOverTime);
    r.field("startLifetime", &ParticleSystem::startLifetime);
    r.field("startSpeed", &ParticleSystem::startSpeed);
    r.field("startSize", &ParticleSystem::startSize);
    r.field("endSizeFactor", &ParticleSystem::endSizeFactor);
    r.field("startColor", &ParticleSystem::startColor);
    r.field("endColor", &ParticleSystem::endColor);
    r.field("gravityModifier", &ParticleSystem::gravityModifier);
    r.field("coneAngle", &ParticleSystem::coneAngle);
    r.field("shapeRadius", &ParticleSystem::shapeRadius);
    r.field("maxParticles", &ParticleSystem::maxParticles);
    r.field("additive", &ParticleSystem::additive);
    r.field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
    r.field("simulationSpace", &ParticleSystem::simulationSpace);
    r.op("Play", &ParticleSystem::play);
    r.op("Stop", &ParticleSystem::stopKeep);
    r.op("Emit", &ParticleSystem::emit);
    r.op("Clear", &ParticleSystem::clear);
}

void ParticleSystem::onEnable() {
    // Reseeded on every enable from the id alone, so the same component repeats its random
    // sequence each time it is switched on.
    m_random.seed(id() * 0x9E3779B97F4A7C15ull);
    if (playOnAwake) {
        clear();
        play();
    }
}

void ParticleSystem::onDisable() {
    stop(true);
}

void ParticleSystem::play() {
    // Calling this while already playing changes nothing; the cycle time and the owed fraction
    // restart only from a stopped state.
    if (!m_playing) {
        m_time = 0.0f;
        m_emitDebt = 0.0f;
    }
    m_playing = true;
}

void ParticleSystem::stop(bool clearParticles) {
    m_playing = false;
    if (clearParticles) {
        clear();
    }
}

void ParticleSystem::stopKeep() {
    stop(false);
}

void ParticleSystem::clear() {
    m_particles.clear();
}

void ParticleSystem::emit(int count) {
    // The cap is tested again for each particle, so a burst of 50 with 180 of 200 alive adds 20. A
    // zero or negative count adds none.
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
        spawn();
    }
}

void ParticleSystem::spawn() {
    // A direction inside the cone around +Z, then into the chosen space.
    const float spread = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
    // The square root pushes angles outwards, so directions do not bunch around the axis: with a
    // 25 degree cone, a random value of 0.25 gives 12.5 degrees, not 6.25.
    const float polar = spread * std::sqrt(m_random.value());
    const float azimuth = m_random.range(0.0f, 6.2831853f);
    const Vec3 local(std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth),
                     std::cos(polar));
    const Vec3 offset =
        Vec3(m_random.range(-1.0f, 1.0f), m_random.range(-1.0f, 1.0f), m_random.range(-1.0f, 1.0f)) *
        shapeRadius;
    Particle p;
    // World particles take the object's pose once, at birth, and ignore its later movement. Local
    // ones store untransformed values.
    if (simulationSpace == SimulationSpace::World) {
        const Quat rot = transform().rotation();
        p.position = transform().position() + rot * offset;
        p.velocity = rot * local * startSpeed;
    } else {
        p.position = offset;
        p.velocity = local * startSpeed;
    }
    // Lifetimes vary from 80% to 100% of startLifetime, so a burst does not vanish all at once;
    // the floor keeps them above zero.
    p.lifetime = std::max(0.01f, startLifetime * m_random.range(0.8f, 1.0f));
    p.size = startSize;
    m_particles.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0.0f) {
        return;
    }
    const Vec3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, so their places under maxParticles are free for this
    // step's new ones.
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!m_playing) {
        return;
    }
    m_time += dt;
    // Carries the fraction of a particle between steps. At 10 per second, full detail and 0.016 s
    // steps, 0.16 is added each time; the seventh step reaches 1.12, emits one and keeps 0.12.
    // Particles refused by the cap are not owed later.
    m_emitDebt += std::max(0.0f, rateOverTime) * QualitySettings::current().effectDetail * dt;
    const int whole = static_cast<int>(m_emitDebt);
    m_emitDebt -= float(whole);
    emit(whole);
    if (m_time >= duration) {
        if (looping) {
            // Keeps the overshoot: with a duration of 5, a time of 5.02 becomes 0.02. The lower
            // bound avoids fmod by zero.
            m_time = std::fmod(m_time, std::max(duration, 0.001f));
        } else {
            m_playing = false;
        }
    }
}

void ParticleSystem::update() {
    simulate(useUnscaledTime ? world().unscaledDeltaTime() : world().deltaTime());
}

} // namespace engine
