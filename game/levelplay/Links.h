#pragma once
// Guards for the scene references the level components switch on and off. A reference the scene
// left unset is a content fault: it is logged with the component and field it belongs to, and the
// step that needed it is skipped, so a half-built level never takes the game down.
#include "engine/core/Collider.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <string_view>

namespace game::links {

/// Shows or hides `object`; when it is unset (or destroyed) logs "<Kind> on '<path>': <field> is
/// not set" and does nothing.
void setShown(const engine::Ref<engine::GameObject>& object, bool shown, const engine::Component& owner,
              std::string_view field);

/// The object a trigger contact stands for: the other collider's rigid body's object when it moves
/// with one (a car whose collider sits on a child), else the collider's own object. Tags are read
/// from it, as collisions report the body's object.
engine::GameObject& objectOf(engine::Collider& other);

/// Logs that `field` of `owner` is missing and that the step needing it is skipped.
void reportMissing(const engine::Component& owner, std::string_view field);

} // namespace game::links
