#pragma once
// The look a player chose for a template car in the garage: colour, tyre set and spoiler, stored
// per car identifier ("PlayerColor" + id, "PlayerTyres" + id, "PlayerSpoiler" + id). The garage
// writes them and every place that shows a car model (the showroom, the driving scene) applies them
// through here, so a choice shows the same everywhere and after a restart.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class PlayerCustomization;

/// Reading, writing and applying a car's stored look. Main thread only (it uses the store).
class StoredLook {
public:
    /// Template body colours by index. Index 0 stands for the car's own colour (the model's
    /// `defaultColor`); the entry here is only used when a car has none. The garage's colour list
    /// starts from this table, and the driving scene paints with it.
    static constexpr std::array<engine::Vec4, 6> kColors{{
        {1.0f, 1.0f, 1.0f, 1.0f},
        {1.0f, 0.0f, 0.0f, 1.0f},
        {0.0f, 0.3f, 1.0f, 1.0f},
        {1.0f, 0.92156863f, 0.015686275f, 1.0f},
        {0.05f, 0.05f, 0.05f, 1.0f},
        {0.1f, 0.7f, 0.2f, 1.0f},
    }};

    /// Stored colour index of car `carId`; a car never customized since the per-car keys came in
    /// reads the older shared "PlayerColorplayerStats", then 0.
    static int colorOf(int carId);
    /// Stored spoiler index of car `carId`; falls back to "PlayerSpoilerplayerStats", then 0.
    static int spoilerOf(int carId);
    /// Stored tyre set of car `carId` ("PlayerTyres" + id, default 0).
    static int tyresOf(int carId);
    static void storeColor(int carId, int index);
    static void storeSpoiler(int carId, int index);
    static void storeTyres(int carId, int index);

    /// Hides every object of `parts` and shows the one at `index`. An index outside the list shows
    /// part 0 (the stock part) and is logged under `what`; returns the index shown (-1: empty list).
    static int showOnly(const std::vector<engine::Ref<engine::GameObject>>& parts, int index,
                        const char* what);
    /// The colour at `index` of `colors` into `out`; false (and `out` unchanged) outside the list.
    static bool colorAt(const std::vector<engine::Vec4>& colors, int index, engine::Vec4& out);
    /// Paints the live materials called `materialNames` with `colour` (materials are shared, so
    /// every copy of the model changes). Unknown names are logged; returns how many were painted.
    static int paint(const std::vector<std::string>& materialNames, const engine::Vec4& colour);

    /// Applies the stored look to the car model `model`: finds its PlayerCustomization (on it or a
    /// child) and shows the stored tyres and spoiler, then paints the body (the first material of
    /// the model's first renderer) with the stored colour from `colors` (entry 0: the car's own
    /// colour). Without a PlayerCustomization it logs and changes nothing. Returns whether it applied.
    static bool apply(engine::GameObject& model, const std::vector<engine::Vec4>& colors = palette());
    /// The same for a model whose customization is known.
    static void apply(PlayerCustomization& car, const std::vector<engine::Vec4>& colors = palette());

    /// kColors as a list.
    static std::vector<engine::Vec4> palette();
};

} // namespace game
