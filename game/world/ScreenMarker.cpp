/*
 * Projects a followed object's position, raised by an offset, through the main camera and writes
 * the result into the Widget on its own object. An inactive, too distant or behind-camera target
 * moves the widget to (-1000, -1000) rather than switching anything off, so a later frame can
 * bring it straight back.
 */
#include "game/world/ScreenMarker.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widget.h"

#include <glm/geometric.hpp>

namespace game {

ENGINE_REFLECT(ScreenMarker) {
    r.field("target", &ScreenMarker::target);
    r.field("offset", &ScreenMarker::offset);
    r.field("maxDistance", &ScreenMarker::maxDistance);
}

void ScreenMarker::lateUpdate() {
    engine::GameObject* followed = target.get();
    if (followed == nullptr) {
        // A marker whose target has not been set yet is left alone; losing a target it once had
        // destroys it.
        if (m_hadTarget) {
            world().destroy(&gameObject());
        }
        return;
    }
    m_hadTarget = true;
    auto* widget = gameObject().getComponent<engine::Widget>();
    if (widget == nullptr) {
        return;
    }
    // Placed over the 3D view in the screen's own terms: measured from the whole canvas the screen
    // shows, not kept to an edge.
    widget->followScreenEdges = false;
    widget->anchor = {0.0f, 0.0f};
    widget->pivot = {0.5f, 0.5f};
    const engine::Camera* camera = engine::Camera::main();
    const engine::Vec3 at = followed->transform().position() + offset;
    // With no main camera z stays -1, which fails the depth test below and parks the widget.
    engine::Vec3 screen{-1000.0f, -1000.0f, -1.0f};
    if (camera) {
        const engine::Rect shown = engine::Canvas::visibleRect();
        screen = camera->worldToScreenPoint(at, shown.w, shown.h);
    }
    const bool visible = followed->activeInHierarchy() && screen.z > 0.0f && screen.z < maxDistance;
    widget->position = visible ? engine::Vec2(screen.x, screen.y) : engine::Vec2(-1000.0f, -1000.0f);
}

} // namespace game
