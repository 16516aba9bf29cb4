#pragma once
// The template garage's customization screen: colours, tyre sets and spoilers at 100 coins each,
// previewed on the car on show and stored per car for every place that shows it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace engine {
class Image;
}

namespace game {

class PlayerCustomization;

/// One car of the showroom, in the order of the selection screen's cars (`VT_Customization::Players`).
struct playerStats {
    ENGINE_RECORD(playerStats)
    /// Names of the car's body materials. Materials are shared, so painting them paints every copy
    /// of the model, in the showroom and in the driving scene.
    std::vector<std::string> playerMat;
};

class VT_Customization : public engine::Component {
    ENGINE_COMPONENT(VT_Customization, engine::Component)

    /// Price of any colour, tyre set or spoiler in "coins".
    static constexpr int kPrice = 100;

    engine::Ref<engine::Image> defaultColor; ///< shows the car's own colour
    /// Colours on sale by index; entry 0 becomes the car's own colour when the screen opens.
    std::vector<engine::Vec4> allColors;
    /// One choice button per colour, tyre set and spoiler; child 0 of each holds its price text.
    std::vector<engine::Ref<engine::GameObject>> UI_ColorsObj, UI_TyresObj, UI_SpoilerObj;
    std::vector<engine::Ref<engine::GameObject>> allSpoilers; ///< spoilers of the showroom car
    std::vector<playerStats> Players;                         ///< one record per car
    engine::Ref<engine::GameObject> insufficentCash, successfullyPurchased;
    engine::Ref<engine::GameObject> buyColorsBtn, buyTyresBtn, buySpoilerBtn;
    engine::Ref<engine::GameObject> colorBar, tyreBar;
    /// Where the showroom camera goes for each view.
    engine::Ref<engine::GameObject> cameraColorPosition, cameraTyrePosition, cameraEnginePosition;
    bool colorPosition = false, tyrePosition = false, spoilerPosition = false; ///< the active view
    int activeColorID = 0;                                                     ///< colour on show
    int activeSpoilerID = 0;                                                   ///< spoiler on show

    VT_Customization();

    /// Opens on the colour view with the car's own colour as entry 0 and the stored spoiler shown.
    void onEnable() override;
    /// The showroom camera eases back to the selection view.
    void onDisable() override;
    /// Eases the showroom camera toward the active view's position.
    void update() override;

    // View tabs.
    void colors();
    void tyres();
    void spoiler();
    void engines();
    // Choice buttons: preview `id`; an owned (or the free first) choice is stored at once.
    void updateColor(int id);
    void updateTyres(int id);
    void updateSpoiler(int id);
    // Buy buttons: the choice on show for kPrice coins; too few coins shows insufficentCash.
    void buyColor();
    void buyTyres();
    void buySpoiler();
    /// Undoes every preview and goes back to the car selection.
    void backBtn();
    void playBtnSound();
    /// Writes "Purchased" or "Price:100" into the colour / tyre / spoiler buttons (button 0, the car's
    /// own part, reads "Free").
    void isColorPurchased();
    void isTyrePurchased();
    void isSpoilerPurchased();
    /// Shows the stored spoiler of the car on show on the showroom spoilers.
    void checkSpolier();
    /// Hides all three buy buttons.
    void allBuyBtns();
    /// Shows the colour bar.
    void onStart();

private:
    playerStats* currentRecord();
    PlayerCustomization* currentCar() const;
    int currentCarId() const;
    void paintCurrent(int colourIndex);
    bool pay();
    void setView(bool color, bool tyre, bool spoilerView);
};

} // namespace game
