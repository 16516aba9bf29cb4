#pragma once
// The main game's settings panel: graphics quality, steering method and sound, each a group of
// options of which the chosen one shows its selected look.
#include "engine/core/Component.h"

#include <array>

namespace game {

/// Every option field holds two objects: [0] the option's selected look, [1] its unselected look.
/// Choosing an option shows [0] and hides [1] of it, and does the opposite for the other options of
/// its group. Quality and sound are stored ("QualityLevel", "sound") and applied again when the panel
/// starts; the steering method lasts for the running game only.
class graphics_chnager : public engine::Component {
    ENGINE_COMPONENT(graphics_chnager, engine::Component)

    using Looks = std::array<engine::Ref<engine::GameObject>, 2>;

    Looks lowGraphic, mediumGraphic, highGraphic;
    Looks steering, tilt, arrows;
    Looks soundon, soundoff;

    /// loadcontroller(), loadGraphic(), loadsound(stored "sound").
    void start() override;

    /// 0 low, 1 medium, 2 high: sets the engine's quality level (1, 3, 4), stores "Low", "Medium"
    /// or "High", clicks and shows the look; other values do nothing.
    void updateGraphics(int graphicID);
    void acticveLowGraphics();
    void acticveMediumGraphics();
    void acticveHighGraphics();

    void stering_controller();
    void tilt_controller();
    void arrow_controller();
    void acticvesteering();
    void acticvetilt();
    void acticvearrows();

    /// 1: stores "sound" = 1, master volume 1, the on look; 0: stores 0, master volume 0, the off
    /// look; other values do nothing.
    void soundmanage(int a);
    void activatesound();
    void disactivatesound();

    /// Shows the look of the driving package's current mobile-control mode.
    void loadcontroller();
    /// Applies the stored quality ("High" when none is stored, which is then stored).
    void loadGraphic();
    /// a >= 1: master volume 1 and the on look; a = 0: the off look (volume untouched).
    virtual void loadsound(float a);

private:
    void showQuality(int id);
    static void choose(Looks& chosen, std::initializer_list<Looks*> others);
};

} // namespace game
