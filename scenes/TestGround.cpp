#include "scenes/TestGround.h"

#include "engine/ui/UiBuilder.h"
#include "game/state/CoinsAmount.h"

namespace scenes {

void buildTestGround(engine::SceneBuild& build) {
    engine::World& world = build.world();
    engine::GameObject* ground = world.createObject("Ground");
    ground->transform().setLocalScale({200.0f, 1.0f, 200.0f});

    build.step([&world] {
        engine::Canvas* hud = engine::makeCanvas(world, "HUD", 0);
        engine::makeText(world, hud, "Title", {20, 20, 600, 50}, "Tarmac test ground", 36, engine::kWhite,
                         engine::TextAlign::Left);
        engine::Image* bar = engine::makePanel(world, hud, "CashBar", {1000, 20, 260, 60}, {0.0f, 0.0f, 0.0f, 0.55f});
        engine::Text* cash = engine::makeText(world, bar, "Cash", {10, 5, 240, 50}, "0", 32, {1.0f, 0.85f, 0.2f, 1.0f},
                                              engine::TextAlign::Right);
        cash->gameObject().addComponent<game::CoinsAmount>()->CashAmount = cash;
    });
}

} // namespace scenes
