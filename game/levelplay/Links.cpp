/*
 * Helpers for scene references that may be unset: a missing object costs one warning per call, and
 * the caller carries on.
 */
#include "game/levelplay/Links.h"

#include "engine/core/Log.h"

namespace game::links {

void setShown(const engine::Ref<engine::GameObject>& object, bool shown, const engine::Component& owner,
              std::string_view field) {
    if (engine::GameObject* o = object.get()) {
        o->setActive(shown);
        return;
    }
    reportMissing(owner, field);
}

engine::GameObject& objectOf(engine::Collider& other) {
    // Colliders attached to one body all resolve to that body's object; a collider without one
    // stands for itself.
    engine::GameObject* body = other.attachedBody();
    return body ? *body : other.gameObject();
}

void reportMissing(const engine::Component& owner, std::string_view field) {
    engine::log().warn("{} on '{}': {} is not set; skipped", owner.typeInfo().name(),
                       owner.gameObject().path(), field);
}

} // namespace game::links
