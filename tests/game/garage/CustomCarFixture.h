#pragma once
// A small template car for the customization tests: the standard car model with a named paint,
// three tyre sets, three spoilers, its own wheels under a TyreManager, and a PlayerCustomization.
#include "engine/core/GameObject.h"
#include "engine/render/CarModel.h"
#include "engine/render/Material.h"
#include "game/garage/PlayerCustomization.h"
#include "game/garage/TyreManager.h"
#include "support/TestWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace garage_test {

inline const engine::Vec4 kOwnPaint{0.2f, 0.7f, 0.3f, 1.0f};

struct CustomCar {
    std::shared_ptr<engine::Material> paint;
    engine::Ref<engine::GameObject> car;
    engine::Ref<game::PlayerCustomization> custom;
    engine::Ref<game::TyreManager> own;
    std::vector<engine::Ref<engine::GameObject>> tyreSets, spoilers, wheels;

    /// Builds the car inside the caller's build scope. `paintName` names the body paint.
    CustomCar(testing_support::TestWorld& w, const std::string& paintName, int playerID, bool gamePlay,
              engine::GameObject* parent = nullptr)
        : paint(engine::Material::create(paintName, kOwnPaint)) {
        car = w.make("Car " + std::to_string(playerID), parent);
        engine::CarModel::standard().build(w.world(), car.get(), paint);
        for (const char* wheel : {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"}) {
            wheels.push_back(car->findChild(wheel));
        }
        for (int i = 0; i < 3; ++i) {
            tyreSets.push_back(w.make("Tyres " + std::to_string(i), car.get()));
            spoilers.push_back(w.make("Spoiler " + std::to_string(i), car.get()));
        }
        own = car->addComponent<game::TyreManager>();
        own->thisModelTyres = wheels;
        own->OtherTyres = {tyreSets[1], tyreSets[2]};
        own->GAMEPLAY = gamePlay;
        custom = car->addComponent<game::PlayerCustomization>();
        custom->playerID = playerID;
        custom->tyresModels = tyreSets;
        custom->allSpoiler = spoilers;
        custom->_defaultModel = own.get();
        custom->gamePlay = gamePlay;
    }

    /// Which of `parts` are shown, as their indexes ("02" = parts 0 and 2).
    static std::string shown(const std::vector<engine::Ref<engine::GameObject>>& parts) {
        std::string out;
        for (size_t i = 0; i < parts.size(); ++i) {
            if (parts[i]->activeSelf()) {
                out += std::to_string(i);
            }
        }
        return out;
    }
    std::string tyresShown() const { return shown(tyreSets); }
    std::string spoilerShown() const { return shown(spoilers); }
    bool ownWheelsShown() const {
        for (const auto& wheel : wheels) {
            if (!wheel->activeSelf()) {
                return false;
            }
        }
        return true;
    }
};

} // namespace garage_test
