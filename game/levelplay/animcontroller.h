#pragma once
// The three-shot intro camera of a template stunt level: three cameras for 3 s each with a fade
// 0.1 s into each shot and an overlay over the picture, then the start countdown of Custom.
#include "engine/core/Component.h"

namespace game {

class animcontroller : public engine::Component {
    ENGINE_COMPONENT(animcontroller, engine::Component)

    /// The live intro, set when it starts.
    static engine::Ref<animcontroller> instance;

    engine::Ref<engine::GameObject> camera1, camera2, camera3;
    engine::Ref<engine::GameObject> uibuttons, upsdown, fadeobj; ///< taken from Custom when it starts
    bool skipanim = false;

    void onDestroy() override;
    void start() override;

    void fade();
    void camera2shift();
    void camera3shift();
    void cameraend();
    /// Stops the intro: every shot and overlay hidden; calls already scheduled still run, but the
    /// end no longer hands over.
    void skipanimation();

private:
    void show(const engine::Ref<engine::GameObject>& object, bool shown, const char* field);
};

} // namespace game
