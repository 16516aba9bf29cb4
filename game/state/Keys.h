#pragma once
// Every stored key of the game, in one place. The texts are the stored names, letter for letter:
// several look alike on purpose ("mode", "Mode", "modes"; "Cash", "coins", "GoldAmount") and each
// screen set keeps its own. Composite keys are a prefix followed by a decimal number with no
// leading zeros ("car" + 3 is "car3").
#include <string>

namespace game::keys {

// ---- wallets and scores ----
inline constexpr const char* coins = "coins";           ///< int: cash of the template screens
inline constexpr const char* gems = "gems";             ///< int: second template currency
inline constexpr const char* GoldAmount = "GoldAmount"; ///< int: cash of the main game
inline constexpr const char* Cash = "Cash";             ///< int: cash of the level-list game
inline constexpr const char* coinscount = "coinscount"; ///< int: coins picked up in this stunt level
inline constexpr const char* failtime = "failtime";     ///< int: respawns used in this stunt level
inline constexpr const char* highscore = "highscore";   ///< int: best bomb-mode score

// ---- modes and level progress ----
inline constexpr const char* mode = "mode";               ///< int: main gameplay mode 1..4
inline constexpr const char* modes = "modes";             ///< int: stunt/template scene mode 1..4
inline constexpr const char* playMode = "playMode";       ///< int (default 1): last template mode
inline constexpr const char* Mode = "Mode";               ///< int: level-list scene set-up switch
inline constexpr const char* stuntLevels = "stuntLevels"; ///< int: stunt level to play next
inline constexpr const char* unlockedStuntLevel = "unlockedStuntLevel"; ///< int: highest open stunt level
inline constexpr const char* Level = "Level"; ///< int (default 1): highest open template level
inline constexpr const char* LevelSelected = "LevelSelected"; ///< int: level-list level to play
inline constexpr const char* unlockedLevel = "unlockedLevel"; ///< int: highest open level-list level
inline constexpr const char* UnlockMode3 = "UnlockMode3";     ///< int: 2 = template mode 3 open
inline constexpr const char* UnlockMode4 = "UnlockMode4";     ///< int: 2 = template mode 4 open
inline constexpr const char* policemode = "policemode";       ///< int: 1 = pursuit mode open
inline constexpr const char* bombmode = "bombmode";           ///< int: 1 = bomb mode open
inline constexpr const char* stuntmode = "stuntmode";         ///< int: 1 = stunt mode open
inline constexpr const char* gotolevel = "gotolevel";         ///< int: 1 = open the level list directly
inline constexpr const char* StuntLevelSelected = "StuntLevelSelected"; ///< int: never written
inline constexpr const char* Playablelevels1 = "Playablelevels1";       ///< int: template level count
inline constexpr const char* Playablelevels = "Playablelevels";         ///< int: stunt level count - 1
inline constexpr const char* selectedVehicle = "selectedVehicle";       ///< int: never written

// ---- garage ----
inline constexpr const char* UnlockedPlayerPrefix = "UnlockedPlayer"; ///< string "Purchased" + car id
inline constexpr const char* Purchased = "Purchased";                 ///< the owned marker value
inline constexpr const char* carnum = "carnum";                 ///< int: car the stunt/template scene spawns
inline constexpr const char* precar = "precar";                 ///< int: car to return to after a test drive
inline constexpr const char* startgame = "startgame";           ///< int: 3 after the first garage visit
inline constexpr const char* selectedPlayer = "selectedPlayer"; ///< int: template car choice
inline constexpr const char* selectedCar = "selectedCar";       ///< int: main game car index
inline constexpr const char* carPrefix = "car";                 ///< int 1 = main-game car at index owned
inline constexpr const char* Car = "Car";                       ///< int: level-list car index
inline constexpr const char* unlockedCarPrefix = "unlockedCar"; ///< int 1 = level-list car owned
inline constexpr const char* selectedcolor = "selectedcolor";   ///< int: main-game body colour 0..5
inline constexpr const char* colorPrefix = "color";             ///< int 1 = main-game colour owned
inline constexpr const char* colorPurchasedPrefix = "colorPurchased";     ///< int 2 = template colour owned
inline constexpr const char* tyrePurchasedPrefix = "tyrePurchased";       ///< int 2 = tyre set owned
inline constexpr const char* spoilerPurchasedPrefix = "spoilerPurchased"; ///< int 2 = spoiler owned
inline constexpr const char* PlayerColorplayerStats = "PlayerColorplayerStats";     ///< int: template colour
inline constexpr const char* PlayerSpoilerplayerStats = "PlayerSpoilerplayerStats"; ///< int: template spoiler
inline constexpr const char* PlayerColorPrefix = "PlayerColor";     ///< int + car id: template colour
inline constexpr const char* PlayerSpoilerPrefix = "PlayerSpoiler"; ///< int + car id: spoiler shown
inline constexpr const char* PlayerTyresPrefix = "PlayerTyres";     ///< int + car id: tyre set

// ---- settings ----
inline constexpr const char* QualityLevel = "QualityLevel"; ///< string "Low", "Medium" or "High"
inline constexpr const char* Graphics = "Graphics";         ///< int 1..3: level-list quality
inline constexpr const char* sound = "sound";               ///< int 0 off, 1 on
inline constexpr const char* SoundVolume = "SoundVolume";   ///< float (default 1.0): template volume
inline constexpr const char* Stearing = "Stearing";         ///< int 0 buttons, 1 wheel (level-list)
inline constexpr const char* BtnControll = "BtnControll";   ///< int: a steering choice exists

// ---- first run, consent and interstitial pacing ----
inline constexpr const char* firstrun = "firstrun";         ///< int: 1 once the privacy panel showed
inline constexpr const char* accepted = "accepted";         ///< int: privacy toggle accepted
inline constexpr const char* PolicyAgreed = "PolicyAgreed"; ///< int: 1 skips the consent panel
inline constexpr const char* zerostart = "zerostart";       ///< int: 1 just after a launch with network
inline constexpr const char* zerostart1 = "zerostart1";     ///< int: 1 until the first play of a launch

// ---- timed rewards (date-time text) ----
inline constexpr const char* datetimeold = "datetimeold";       ///< string: start of the 60-minute wait
inline constexpr const char* date = "date";                     ///< string: last seven-day claim
inline constexpr const char* current_button = "current_button"; ///< int: next calendar day
inline constexpr const char* datetimeold1 = "datetimeold1";     ///< string: start of the free-cash wait

/// A composite key: prefix followed by the number in plain decimal ("car" + 3 = "car3").
inline std::string withNumber(const char* prefix, int number) {
    return std::string(prefix) + std::to_string(number);
}

inline std::string car(int index) {
    return withNumber(carPrefix, index);
}
inline std::string unlockedCar(int index) {
    return withNumber(unlockedCarPrefix, index);
}
inline std::string color(int index) {
    return withNumber(colorPrefix, index);
}
inline std::string UnlockedPlayer(int carId) {
    return withNumber(UnlockedPlayerPrefix, carId);
}
inline std::string colorPurchased(int index) {
    return withNumber(colorPurchasedPrefix, index);
}
inline std::string tyrePurchased(int index) {
    return withNumber(tyrePurchasedPrefix, index);
}
inline std::string spoilerPurchased(int index) {
    return withNumber(spoilerPurchasedPrefix, index);
}
inline std::string PlayerColor(int carId) {
    return withNumber(PlayerColorPrefix, carId);
}
inline std::string PlayerSpoiler(int carId) {
    return withNumber(PlayerSpoilerPrefix, carId);
}
inline std::string PlayerTyres(int carId) {
    return withNumber(PlayerTyresPrefix, carId);
}

} // namespace game::keys
