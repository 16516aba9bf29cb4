/*
 * Hands the type description of each component kind under game/ to engine::TypeRegistry, and
 * connects the save data's ad call to the ad manager. Both functions are start-up steps that keep
 * no state of their own: what they pass on lives in the registry and in VT_SaveData. This is the
 * one place that has to see every game folder at once, which is why the include list is so long.
 * The calls are grouped by folder, and no call passes anything to another.
 */
#include "game/GameKinds.h"
#include "game/levelplay/Custom.h"
#include "game/levelplay/VT_GameController.h"
#include "game/levelplay/animcontroller.h"
#include "game/world/DrivenCarFitting.h"
#include "game/world/GameTriggers.h"
#include "game/world/ScoreManager.h"
#include "game/world/SkidEffects.h"
#include "game/world/jump.h"
#include "game/world/respawn.h"

#include "engine/core/Reflection.h"
#include "game/ads/AdCalls.h"
#include "game/ads/AdsInitializer.h"
#include "game/ads/CrossPromotion.h"
#include "game/ads/DisableAdUi.h"
#include "game/ads/InterstitialAdExample.h"
#include "game/ads/LoadCp.h"
#include "game/ads/NativeAd.h"
#include "game/ads/RewardedAdsButton.h"
#include "game/ads/Store_Panel.h"
#include "game/ads/cpManager.h"
#include "game/ads/daily_reward.h"
#include "game/ads/daily_reward1.h"
#include "game/garage/CarSelection.h"
#include "game/garage/CarsManager.h"
#include "game/garage/ColorPicker.h"
#include "game/garage/NotEnoughCash.h"
#include "game/garage/PlayerCustomization.h"
#include "game/garage/Turntable.h"
#include "game/garage/TyreManager.h"
#include "game/garage/TyreSet.h"
#include "game/garage/VT_Customization.h"
#include "game/garage/VT_PlayerSelection.h"
#include "game/garage/WatchAd.h"
#include "game/garage/garageset.h"
#include "game/garage/playerSelection11.h"
#include "game/levelplay/CarWreck.h"
#include "game/levelplay/Carblast.h"
#include "game/levelplay/Countdown_Timer.h"
#include "game/levelplay/Customs.h"
#include "game/levelplay/Dialough.h"
#include "game/levelplay/GameManager.h"
#include "game/levelplay/Gamplay.h"
#include "game/levelplay/KeyBinding.h"
#include "game/levelplay/StartCountdown.h"
#include "game/levelplay/Timer.h"
#include "game/levelplay/double_coins.h"
#include "game/levelplay/levelcomplete.h"
#include "game/levelplay/levelfailed.h"
#include "game/levelplay/noscontroller.h"
#include "game/menus/LevelManager.h"
#include "game/menus/LevelScreenBackKey.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/LoadScene.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MainMenu2.h"
#include "game/menus/MainPanel.h"
#include "game/menus/MenuOrbitCamera.h"
#include "game/menus/ModeSelection.h"
#include "game/menus/PrivacyPolicy.h"
#include "game/menus/SceneChange.h"
#include "game/menus/SplashPanel.h"
#include "game/menus/VT_LevelSelection.h"
#include "game/menus/VT_SoundManager.h"
#include "game/menus/buttonsanim.h"
#include "game/menus/camerascrolling.h"
#include "game/menus/checkok.h"
#include "game/menus/firsttime.h"
#include "game/menus/openlink.h"
#include "game/menus/splashScreen.h"
#include "game/settings/Audio.h"
#include "game/settings/Controls.h"
#include "game/settings/StoredSound.h"
#include "game/settings/VT_GraphicSetting.h"
#include "game/settings/graphics_chnager.h"
#include "game/state/CashToast.h"
#include "game/state/CashUpdate.h"
#include "game/state/Coin_Amount.h"
#include "game/state/CoinsAmount.h"
#include "game/state/GamePlayDataManager.h"
#include "game/state/VT_SaveData.h"
#include "game/state/cashUpdate.h"
#include "game/world/AutoHide.h"
#include "game/world/ChaseCameraLens.h"
#include "game/world/DownForce.h"
#include "game/world/EndlessDrive.h"
#include "game/world/EngineNote.h"
#include "game/world/FollowPlayerCar.h"
#include "game/world/HealthBar.h"
#include "game/world/Health_freemode.h"
#include "game/world/LightAdjuster.h"
#include "game/world/MiniMap.h"
#include "game/world/Missions_Trigger.h"
#include "game/world/PEDestoryTimed.h"
#include "game/world/ParticleManager.h"
#include "game/world/PhotoCamera.h"
#include "game/world/PlayerDetection.h"
#include "game/world/PoliceStars.h"
#include "game/world/PoliceTrigger.h"
#include "game/world/PursuitDriver.h"
#include "game/world/Rotate.h"
#include "game/world/Rotation_off.h"
#include "game/world/Rotator.h"
#include "game/world/Scale.h"
#include "game/world/ScreenMarker.h"
#include "game/world/SpeedCamera.h"
#include "game/world/SpeedCapture.h"
#include "game/world/TextWrap.h"
#include "game/world/WaypointController.h"
#include "game/world/destroy.h"
#include "game/world/realSpeedOMeter.h"
#include "game/world/rotateit.h"
#include "game/world/slowmoacript.h"
#include "game/world/weaponRotate.h"

namespace game {

// Each line asks a class for its staticType() and hands the result to the registry. A new
// component kind needs two edits here, its include and its add line. Forgetting the include stops
// the build, but forgetting the add line does not, and the gap shows up only when something looks
// the kind up by name. The same holds in reverse when a class is removed: both lines have to go.
void registerGameKinds() {
    // ads/
    engine::TypeRegistry::add(AdCalls::staticType());
    // AdsInitializer is a separate kind from AdCalls, which starts both networks through
    // engine::AdNetworks and does not refer to this class.
    engine::TypeRegistry::add(AdsInitializer::staticType());
    engine::TypeRegistry::add(cpManager::staticType());
    engine::TypeRegistry::add(CrossPromotion::staticType());
    engine::TypeRegistry::add(DisableAdUi::staticType());
    // AdCalls reaches this kind through its static instance when it wants a network B
    // interstitial. With no such component in the scene it logs that and loads nothing.
    engine::TypeRegistry::add(InterstitialAdExample::staticType());
    engine::TypeRegistry::add(LoadCp::staticType());
    engine::TypeRegistry::add(NativeAd::staticType());
    // AdCalls::RewardVideo uses this kind's static instance as its network B path. If the instance
    // is null, the request ends without an ad.
    engine::TypeRegistry::add(RewardedAdsButton::staticType());
    engine::TypeRegistry::add(Store_Panel::staticType());
    engine::TypeRegistry::add(daily_reward::staticType());
    // daily_reward and daily_reward1 are two classes with their own headers, so each needs its own
    // line; registering one does not cover the other.
    engine::TypeRegistry::add(daily_reward1::staticType());

    // garage/
    engine::TypeRegistry::add(CarSelection::staticType());
    engine::TypeRegistry::add(CarsManager::staticType());
    engine::TypeRegistry::add(ColorPicker::staticType());
    engine::TypeRegistry::add(garageset::staticType());
    engine::TypeRegistry::add(NotEnoughCash::staticType());
    engine::TypeRegistry::add(PlayerCustomization::staticType());
    engine::TypeRegistry::add(playerSelection11::staticType());
    engine::TypeRegistry::add(Turntable::staticType());
    engine::TypeRegistry::add(TyreManager::staticType());
    engine::TypeRegistry::add(TyreSet::staticType());
    engine::TypeRegistry::add(VT_Customization::staticType());
    // VT_PlayerSelection, playerSelection11 and CarSelection are three separate classes despite
    // the similar names. Check which one is meant before renaming or removing any of them.
    engine::TypeRegistry::add(VT_PlayerSelection::staticType());
    engine::TypeRegistry::add(WatchAd::staticType());

    // levelplay/
    engine::TypeRegistry::add(animcontroller::staticType());
    engine::TypeRegistry::add(Carblast::staticType());
    engine::TypeRegistry::add(CarWreck::staticType());
    // Custom and Customs, a few lines below, differ by one letter but are different classes from
    // different headers. A slip between them still compiles, because both names are valid here,
    // and it would leave one kind registered twice and the other not at all.
    engine::TypeRegistry::add(Custom::staticType());
    engine::TypeRegistry::add(VT_GameController::staticType());
    engine::TypeRegistry::add(Countdown_Timer::staticType());
    engine::TypeRegistry::add(Customs::staticType());
    engine::TypeRegistry::add(Dialough::staticType());
    engine::TypeRegistry::add(double_coins::staticType());
    engine::TypeRegistry::add(Gamplay::staticType());
    // The spelling of Gamplay, Dialough and similar names is part of the C++ identifier.
    // Correcting it here alone breaks the build, and correcting it everywhere must also take into
    // account whatever looks the kind up by name.
    engine::TypeRegistry::add(GameManager::staticType());
    engine::TypeRegistry::add(KeyBinding::staticType());
    engine::TypeRegistry::add(levelcomplete::staticType());
    engine::TypeRegistry::add(levelfailed::staticType());
    engine::TypeRegistry::add(noscontroller::staticType());
    engine::TypeRegistry::add(StartCountdown::staticType());
    engine::TypeRegistry::add(Timer::staticType());

    // menus/
    engine::TypeRegistry::add(buttonsanim::staticType());
    engine::TypeRegistry::add(camerascrolling::staticType());
    engine::TypeRegistry::add(checkok::staticType());
    engine::TypeRegistry::add(firsttime::staticType());
    engine::TypeRegistry::add(LevelScreenBackKey::staticType());
    engine::TypeRegistry::add(LevelManager::staticType());
    // LevelSelection and VT_LevelSelection, near the end of this group, are both registered and
    // are unrelated as far as this list goes.
    engine::TypeRegistry::add(LevelSelection::staticType());
    engine::TypeRegistry::add(LoadScene::staticType());
    engine::TypeRegistry::add(MainPanel::staticType());
    engine::TypeRegistry::add(MainMenu::staticType());
    // MainMenu, MainMenu2 and MainPanel each have their own header and type, so none of them
    // stands in for another.
    engine::TypeRegistry::add(MainMenu2::staticType());
    engine::TypeRegistry::add(MenuOrbitCamera::staticType());
    engine::TypeRegistry::add(ModeSelection::staticType());
    engine::TypeRegistry::add(openlink::staticType());
    engine::TypeRegistry::add(PrivacyPolicy::staticType());
    engine::TypeRegistry::add(SceneChange::staticType());
    engine::TypeRegistry::add(SplashPanel::staticType());
    // splashScreen and SplashPanel are separate kinds too, and the lower-case first letter is part
    // of the class name.
    engine::TypeRegistry::add(splashScreen::staticType());
    engine::TypeRegistry::add(VT_LevelSelection::staticType());
    engine::TypeRegistry::add(VT_SoundManager::staticType());

    // settings/
    engine::TypeRegistry::add(Audio::staticType());
    engine::TypeRegistry::add(Controls::staticType());
    engine::TypeRegistry::add(graphics_chnager::staticType());
    engine::TypeRegistry::add(StoredSound::staticType());
    engine::TypeRegistry::add(VT_GraphicSetting::staticType());

    // state/
    engine::TypeRegistry::add(CashToast::staticType());
    engine::TypeRegistry::add(CashUpdate::staticType());
    // CashUpdate and cashUpdate are two classes whose names, and whose header names, differ only
    // in the case of the first letter. C++ keeps them apart, but a file system that ignores case
    // cannot hold both headers in one folder, so the sources need a case-sensitive one. Any lookup
    // by name must keep the case as well.
    engine::TypeRegistry::add(cashUpdate::staticType());
    engine::TypeRegistry::add(Coin_Amount::staticType());
    // Coin_Amount and CoinsAmount are likewise two kinds, each with its own header.
    engine::TypeRegistry::add(CoinsAmount::staticType());
    // VT_SaveData.h is included with the other state headers, yet the class has no line in this
    // group. This file uses it only in installGameHooks.
    engine::TypeRegistry::add(GamePlayDataManager::staticType());

    // world/
    engine::TypeRegistry::add(AutoHide::staticType());
    engine::TypeRegistry::add(ScoreManager::staticType());
    engine::TypeRegistry::add(ChaseCameraLens::staticType());
    engine::TypeRegistry::add(destroy::staticType());
    engine::TypeRegistry::add(DownForce::staticType());
    engine::TypeRegistry::add(DrivenCarFitting::staticType());
    engine::TypeRegistry::add(EngineNote::staticType());
    engine::TypeRegistry::add(GameTriggers::staticType());
    engine::TypeRegistry::add(FollowPlayerCar::staticType());
    engine::TypeRegistry::add(Health_freemode::staticType());
    // HealthBar and Health_freemode are registered separately; neither line covers the other.
    engine::TypeRegistry::add(HealthBar::staticType());
    engine::TypeRegistry::add(jump::staticType());
    engine::TypeRegistry::add(LightAdjuster::staticType());
    engine::TypeRegistry::add(MiniMap::staticType());
    engine::TypeRegistry::add(Missions_Trigger::staticType());
    engine::TypeRegistry::add(PEDestoryTimed::staticType());
    engine::TypeRegistry::add(PhotoCamera::staticType());
    engine::TypeRegistry::add(PoliceStars::staticType());
    engine::TypeRegistry::add(PoliceTrigger::staticType());
    engine::TypeRegistry::add(PursuitDriver::staticType());
    engine::TypeRegistry::add(realSpeedOMeter::staticType());
    engine::TypeRegistry::add(respawn::staticType());
    engine::TypeRegistry::add(Rotate::staticType());
    // Rotate, rotateit, Rotator, Rotation_off and weaponRotate are five distinct classes. They are
    // spread over this group rather than listed together, so search for the exact name before
    // adding what looks like a missing one.
    engine::TypeRegistry::add(rotateit::staticType());
    engine::TypeRegistry::add(SkidEffects::staticType());
    engine::TypeRegistry::add(Rotation_off::staticType());
    engine::TypeRegistry::add(Rotator::staticType());
    engine::TypeRegistry::add(Scale::staticType());
    engine::TypeRegistry::add(ScreenMarker::staticType());
    engine::TypeRegistry::add(slowmoacript::staticType());
    engine::TypeRegistry::add(SpeedCamera::staticType());
    engine::TypeRegistry::add(SpeedCapture::staticType());
    engine::TypeRegistry::add(TextWrap::staticType());
    engine::TypeRegistry::add(PlayerDetection::staticType());
    engine::TypeRegistry::add(ParticleManager::staticType());
    engine::TypeRegistry::add(EndlessDrive::staticType());
    engine::TypeRegistry::add(WaypointController::staticType());
    engine::TypeRegistry::add(weaponRotate::staticType());
}

// VT_SaveData belongs to state/, and passing it a function here lets it ask for an ad without
// including anything from ads/. The dependency is therefore confined to this file.
void installGameHooks() {
    // showAdBetweenScreens is a static method, so its plain address can be stored without tying
    // the hook to one manager object. It looks up AdCalls::instance on each call and returns at
    // once when that is null, so the hook can be installed before any manager has started and
    // stays valid when the manager is replaced.
    VT_SaveData::setShowAdHook(&AdCalls::showAdBetweenScreens);
}

} // namespace game
