#pragma once
// The boost (nitrous) button: holding it spends the gauge and pushes the player's car forward with
// screen effects, exhaust trails and flames; releasing it, or running dry, ends them. The gauge
// refills slowly while the button is up.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/ui/Image.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class Gamplay;

class noscontroller : public engine::Component {
    ENGINE_COMPONENT(noscontroller, engine::Component)

    /// The live boost controller; set when it is created.
    static engine::Ref<noscontroller> instance;

    engine::Ref<engine::GameObject> nos_button;   ///< the boost button as shown when idle
    engine::Ref<engine::GameObject> nos_button1;  ///< a second button object, hidden when a boost ends
    engine::Ref<engine::GameObject> _img;         ///< carries the gauge image (fill = fuel)
    engine::Ref<engine::GameObject> _gas;         ///< the throttle button, held down while boosting
    engine::Ref<engine::GameObject> _drvCam;      ///< the chase camera; its animation gets "zoomOut"
    engine::Ref<engine::AudioSource> nosaudio;    ///< boost sound; its object is on while held
    std::shared_ptr<engine::AudioClip> nosaudio1; ///< played once when a boost starts
    engine::Ref<engine::PostProcessVolume> vol;   ///< screen effects driven while boosting
    std::vector<engine::Ref<engine::GameObject>> trails, trails1; ///< exhaust trails, pairwise
    std::vector<engine::Ref<engine::GameObject>> fireparticles;   ///< [0]'s first two children flame
    engine::Ref<engine::GameObject> cameraObject;                 ///< carries the camera newwfunc() widens
    /// Exhaust flames shown for as long as the boost burns (held with fuel left), hidden the moment
    /// it stops; unlike the short burst of fireparticles when the button goes down.
    std::vector<engine::Ref<engine::GameObject>> burnFlames;
    bool nos = false;  ///< the button is held
    bool stop = false; ///< the gauge ran dry

    void awake() override;
    void onDestroy() override;
    void update() override;
    /// Releases the throttle and zooms the camera back out.
    void onDisable() override;

    /// Pointer down on the boost button.
    void mouseDown();
    /// Pointer up on the boost button (and the gauge running dry).
    void mouseUp();
    /// Sets the field of view of the camera on cameraObject to 90.
    void newwfunc();

    /// The car body the boost pushes: the stunt controller's `corolla_car` in the template driving
    /// scene, else the level controller's player car in the main driving scene; null with neither.
    engine::Rigidbody* carBody() const;
    /// The gauge image, or null.
    engine::Image* gauge() const;

private:
    engine::Routine offfire();
    engine::Routine closing();
    void setEffects(bool boosting);
    void setTrails(bool emitting);
    void setBurning(bool burning);
    void holdThrottle(bool held);
    void zoomOut();
    std::string clipName() const { return nosaudio1 ? nosaudio1->name() : ""; }
    void setClipName(std::string name);

    mutable engine::Ref<Gamplay> m_level; ///< the level controller, found on first use
};

} // namespace game
