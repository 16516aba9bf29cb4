/*
 * Forwards each call to the current world, looked up afresh every time, so callers follow
 * whichever world is current.
 */
#include "engine/core/Time.h"

#include "engine/core/Assert.h"
#include "engine/core/World.h"

namespace engine {
namespace {

World& needWorld() {
    World* world = World::current();
    ENGINE_ASSERT(world != nullptr, "no current world");
    return *world;
}

} // namespace

float Time::deltaTime() {
    return needWorld().deltaTime();
}
float Time::unscaledDeltaTime() {
    return needWorld().unscaledDeltaTime();
}
float Time::time() {
    // From 8192 s up, neighbouring floats lie about 1 ms or more apart, so the difference of two
    // readings gets coarser as the game runs.
    return static_cast<float>(needWorld().time());
}
float Time::unscaledTime() {
    return static_cast<float>(needWorld().unscaledTime());
}
float Time::timeScale() {
    return needWorld().timeScale();
}
void Time::setTimeScale(float scale) {
    needWorld().setTimeScale(scale);
}
float Time::fixedDeltaTime() {
    return needWorld().fixedDeltaTime();
}
int64_t Time::frameCount() {
    return needWorld().frameCount();
}

} // namespace engine
